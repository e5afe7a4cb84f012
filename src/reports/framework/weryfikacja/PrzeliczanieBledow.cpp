/*
 * Verifies a unit's current reports of a given type again, one after another, and sums the counts
 * stored for each. The period is set on the module once, at construction; PrzeliczBledyTypu can
 * then be called for several types with the same counters, which it only adds to. For each report
 * it attaches queries over the saved rows to the module, runs the check, and reads the resulting
 * counts back from the database. Komunikat turns the sums into text.
 */
#include "reports/framework/weryfikacja/PrzeliczanieBledow.h"

#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

QString LicznikiPrzeliczenia::Komunikat() const
{
    // Findings are added only after a report is counted, so with none verified just the missing
    // ones are told.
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
    // Held by reference: the database and the module must outlive this object, while the period is
    // a copy.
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

// Defined here, where Stan is complete, because unique_ptr cannot delete an incomplete type.
PrzeliczanieBledow::~PrzeliczanieBledow() = default;

namespace {
// The saved rows the rules of a stored report of the type read in the period.
QVector<OpisTypuSprawozdania::ZrodlaZlaczone> zrodlaTypu(const QString &typ, const OkresSprawozdawczy &okres)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, okres.koniec());
    return opis ? opis->zrodlaZapisanych : QVector<OpisTypuSprawozdania::ZrodlaZlaczone>();
}
} // namespace

void PrzeliczanieBledow::PrzeliczBledyTypu(const QString &typ, LicznikiPrzeliczenia &l)
{
    db::Statement akt(d->baza, QStringLiteral("SELECT WERSJA, IDSPRAW FROM JBSPRAWAKT WHERE ID_JB = ? AND ID_JST = ? AND ROK = ? "
                                              "AND OKRES = ? AND OKRES2 = ? AND TYPSPR = ? ORDER BY PODTYP, CZAST"));
    akt.bindAll({d->IdJb, d->IdJst, d->okres.ROK, d->okres.OKRES, d->okres.OKRES2, typ}).exec();
    const auto wiersze = akt.rows();
    for (const auto &w : wiersze) {
        // A null version counts as missing just like a negative one; version 0 is verified.
        if (w.value(0).isNull() || w.value(0).toInt() < 0) {
            ++l.brakujace;
            continue;
        }
        const int id = w.value(1).toInt();
        const auto zrodla = zrodlaTypu(typ, d->okres);
        // Has to stay declared before `odlacz`: locals are destroyed in reverse order, so the
        // sources are detached while the queries still exist.
        std::vector<std::unique_ptr<db::Query>> zapytania;
        // The module lets go of the queries before they are freed, also when
        // opening one of them fails.
        struct Odlacz {
            TDataModule1JB &modul;
            const QVector<OpisTypuSprawozdania::ZrodlaZlaczone> &zrodla;
            ~Odlacz()
            {
                for (const OpisTypuSprawozdania::ZrodlaZlaczone &z : zrodla)
                    for (const QString &zrodlo : z.zrodla)
                        modul.PodlaczZrodlo(zrodlo, nullptr);
            }
        } odlacz{d->modul, zrodla};
        for (const OpisTypuSprawozdania::ZrodlaZlaczone &z : zrodla) {
            auto q = std::make_unique<db::Query>(nullptr, &d->baza);
            q->setSql(bladDMJB::ZapytanieZapisanych(z.tabela, z.dolaczona));
            q->paramByName(QStringLiteral("IDSPRAW")).setValue(id);
            q->open();
            for (const QString &zrodlo : z.zrodla)
                d->modul.PodlaczZrodlo(zrodlo, q.get());
            // Moving the unique_ptr leaves the query at its address, so the pointers the module
            // was given stay valid.
            zapytania.push_back(std::move(q));
        }
        d->modul.SprawdzFormularz(id, typ, d->TypJst, QStringLiteral("JB"), d->plik, d->IdJst, d->IdJb);
        if (!d->modul.OstatniBlad().isEmpty())
            throw EAbstractError(d->modul.OstatniBlad());
        // Reached only when the check left no error, so a failing report is not counted.
        ++l.przeliczone;
        const auto ilosci = db::selectRows(d->baza, QStringLiteral("SELECT COUNTB, COUNTI, COUNTO FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {id});
        // A report without a row here still counts as verified but adds no findings.
        if (!ilosci.isEmpty()) {
            l.bledy += ilosci[0].value(0).toInt();
            l.krytyczne += ilosci[0].value(1).toInt();
            l.ostrzezenia += ilosci[0].value(2).toInt();
        }
    }
}
