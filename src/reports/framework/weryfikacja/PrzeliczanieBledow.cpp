#include "reports/framework/weryfikacja/PrzeliczanieBledow.h"

#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

QString LicznikiPrzeliczenia::Komunikat() const
{
    if (przeliczone > 0)
        return QStringLiteral("Przeliczono %1 sprawozdań i wykryto: \r\n%2 błędów, \r\n%3 błędów krytycznych\r\n%4 ostrzeżeń.\r\nBrak %5 "
                              "sprawozdań zaznaczonych typów.")
            .arg(przeliczone)
            .arg(bledy)
            .arg(krytyczne)
            .arg(ostrzezenia)
            .arg(brakujace);
    return QStringLiteral("Nie przeliczono żadnego sprawozdania.\r\nBrak %1 sprawozdań zaznaczonych typów.").arg(brakujace);
}

struct PrzeliczanieBledow::Stan {
    db::Database &baza;
    TDataModule1JB &modul;
    OkresSprawozdawczy okres;
    int IdJb, IdJst;
    QString TypJst, plik;
};

PrzeliczanieBledow::PrzeliczanieBledow(db::Database &baza, TDataModule1JB &modul, const OkresSprawozdawczy &okres, int IdJb,
                                       int IdJst, QString TypJst, QString plikSkryptu)
    : d(new Stan{baza, modul, okres, IdJb, IdJst, std::move(TypJst), std::move(plikSkryptu)})
{
    d->modul.UstawOkres(okres);
}

PrzeliczanieBledow::~PrzeliczanieBledow() = default;

namespace {
// The row queries a row type's verification iterates: (data source, table).
QList<std::pair<QString, QString>> zrodlaTypu(const QString &typ)
{
    if (typ == QLatin1String("N"))
        return {{QStringLiteral("N2"), QStringLiteral("JBN2")}};
    if (typ == QLatin1String("Z"))
        return {{QStringLiteral("Z2"), QStringLiteral("JBZ2")}, {QStringLiteral("Z2KP"), QStringLiteral("JBZ2KP")}};
    if (typ == QLatin1String("PRBN"))
        return {{QStringLiteral("PRBN"), QStringLiteral("JBPRBN")}};
    if (typ == QLatin1String("PRBZ"))
        return {{QStringLiteral("PRBZ"), QStringLiteral("JBPRBZE")}};
    return {};
}
} // namespace

void PrzeliczanieBledow::PrzeliczBledyTypu(const QString &typ, LicznikiPrzeliczenia &l)
{
    db::Statement akt(d->baza, QStringLiteral("SELECT WERSJA, IDSPRAW FROM JBSPRAWAKT WHERE ID_JB = ? AND ID_JST = ? AND ROK = ? "
                                              "AND OKRES = ? AND OKRES2 = ? AND TYPSPR = ? ORDER BY PODTYP, CZAST"));
    akt.bindAll({d->IdJb, d->IdJst, d->okres.ROK, d->okres.OKRES, d->okres.OKRES2, typ}).exec();
    const auto wiersze = akt.rows();
    for (const auto &w : wiersze) {
        if (w.value(0).isNull() || w.value(0).toInt() < 0) {
            ++l.brakujace;
            continue;
        }
        const int id = w.value(1).toInt();
        std::vector<std::unique_ptr<db::Query>> zapytania;
        for (const auto &[zrodlo, tabela] : zrodlaTypu(typ)) {
            auto q = std::make_unique<db::Query>(nullptr, &d->baza);
            q->setSql(QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE IDSPRAW = :IDSPRAW ORDER BY ROK, KWARTAL"));
            q->paramByName(QStringLiteral("IDSPRAW")).setValue(id);
            q->open();
            d->modul.PodlaczZrodlo(zrodlo, q.get());
            zapytania.push_back(std::move(q));
        }
        d->modul.SprawdzFormularz(id, typ, d->TypJst, QStringLiteral("JB"), d->plik, d->IdJst, d->IdJb);
        for (const auto &[zrodlo, tabela] : zrodlaTypu(typ))
            d->modul.PodlaczZrodlo(zrodlo, nullptr);
        if (!d->modul.OstatniBlad().isEmpty())
            throw EAbstractError(d->modul.OstatniBlad());
        ++l.przeliczone;
        const auto ilosci = db::selectRows(d->baza, QStringLiteral("SELECT COUNTB, COUNTI, COUNTO FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {id});
        if (!ilosci.isEmpty()) {
            l.bledy += ilosci[0].value(0).toInt();
            l.krytyczne += ilosci[0].value(1).toInt();
            l.ostrzezenia += ilosci[0].value(2).toInt();
        }
    }
}
