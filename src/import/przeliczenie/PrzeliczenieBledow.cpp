#include "import/przeliczenie/PrzeliczenieBledow.h"

#include "core/OkresSprawozdawczy.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <memory>
#include <vector>

namespace import {

namespace {

// The module's data sources a report type is verified over and the buffer
// table of each; the debt-by-title liabilities go through their joined rows.
struct ZrodloBufora {
    const char *zrodlo;
    const char *tabela;
};

QList<ZrodloBufora> zrodlaTypu(const QString &typ, const OkresSprawozdawczy &okres)
{
    if (typ == QLatin1String("N")) {
        if (okres.odDnia(TypySprawozdan::PoczatekFormularzy2008))
            return {{"N21", "BUF_JBN21"}, {"N21B", "BUF_JBN21B"}};
        return {{"N2", "BUF_JBN2"}};
    }
    static const struct {
        const char *typ;
        ZrodloBufora z;
    } kTypy[] = {
        {"D", {"D2", "BUF_JBD2"}},       {"W", {"W2", "BUF_JBW2"}},       {"P", {"P2", "BUF_JBP2"}},
        {"U", {"U2", "BUF_JBU2"}},       {"ST", {"ST", "BUF_JBRBST"}},    {"ZS", {"ZS", "BUF_JBZS"}},
        {"FJ", {"FJ", "BUF_JBFJ"}},      {"WS", {"WS", "BUF_JBWS"}},      {"UN", {"UN", "BUF_JBUN"}},
        {"UZ", {"UZ", "BUF_JBUZ"}},      {"Z", {"Z2", "BUF_JBZ2"}},       {"RB30", {"Rb30", "BUF_JBRB30"}},
        {"RB31", {"Rb31", "BUF_JBRB31"}}, {"RB32", {"Rb32", "BUF_JBRB32"}}, {"RB33", {"Rb33", "BUF_JBRB33"}},
        {"PRBN", {"PRBN", "BUF_JBPRBN"}}, {"BILJ", {"BILJ", "BUF_JBBILJ"}}, {"BILL", {"BILJ", "BUF_JBBILJ"}},
    };
    for (const auto &t : kTypy)
        if (typ == QLatin1String(t.typ))
            return {t.z};
    return {};
}

} // namespace

PrzeliczenieBledow::PrzeliczenieBledow(db::Database &bufor, TDataModule1JB &modul, int bufId)
    : m_bufor(bufor), m_modul(modul), m_bufId(bufId)
{
}

int PrzeliczenieBledow::PrzeliczBledy()
{
    const QString plik = PlikSkryptu.isEmpty() ? bladDMJB::PlikRegul(QStringLiteral("definicjaJB.pas")) : PlikSkryptu;

    // The headers the list shows, read before anything is written.
    db::Statement naglowki(m_bufor, QStringLiteral("SELECT * FROM BUF_JBSPRAWOZD WHERE BUF_ID = ? ORDER BY IDSPRAW"));
    naglowki.bind(0, m_bufId);
    naglowki.exec();
    QList<QVariantMap> doPrzeliczenia;
    const auto &kolumny = naglowki.columns();
    while (naglowki.next()) {
        QVariantMap n;
        for (int i = 0; i < kolumny.size(); ++i)
            n.insert(kolumny.at(i).name.toUpper(), naglowki.value(i));
        if (!FiltrListy || FiltrListy(n))
            doPrzeliczenia.append(n);
    }

    m_modul.UstawBufId(m_bufId);
    m_modul.TrybBufora(true);

    int przeliczone = 0;
    const int wszystkie = int(doPrzeliczenia.size());
    const bool wlasna = !m_bufor.inTransaction();
    if (wlasna)
        m_bufor.startTransaction();
    try {
        for (int i = 0; i < wszystkie; ++i) {
            if (Postep)
                Postep(i, wszystkie);
            const QVariantMap &n = doPrzeliczenia.at(i);
            const int id = n.value(QStringLiteral("IDSPRAW")).toInt();
            const QString typ = n.value(QStringLiteral("TYPSPR")).toString().trimmed().toUpper();
            const OkresSprawozdawczy okres(Rok(n.value(QStringLiteral("ROK")).toString().trimmed()),
                                           KodOkresu(n.value(QStringLiteral("OKRES")).toString().trimmed()),
                                           n.value(QStringLiteral("OKRES2")).toInt());
            // The report's own buffered rows, under the data sources the rules read.
            std::vector<std::unique_ptr<db::Query>> zbiory;
            QStringList podlaczone;
            // The module lets go of the datasets before they are freed, also
            // when opening one of them or the verification fails.
            struct Odlacz {
                TDataModule1JB &modul;
                const QStringList &zrodla;
                ~Odlacz()
                {
                    for (const QString &z : zrodla)
                        modul.PodlaczZrodlo(z, nullptr);
                }
            } odlacz{m_modul, podlaczone};
            auto podlacz = [&](const QStringList &zrodla, const QString &sql) {
                auto q = std::make_unique<db::Query>(nullptr, &m_bufor);
                q->setSql(sql);
                q->paramByName(QStringLiteral("IDSPRAW")).setValue(id);
                q->paramByName(QStringLiteral("BUF_ID")).setValue(m_bufId);
                q->open();
                for (const QString &z : zrodla) {
                    m_modul.PodlaczZrodlo(z, q.get());
                    podlaczone << z;
                }
                zbiory.push_back(std::move(q));
            };
            if (typ == QLatin1String("PRBZ")) {
                podlacz({QStringLiteral("PRBZ"), QStringLiteral("PRBZF")},
                        QStringLiteral("SELECT * FROM BUF_JBPRBZE E JOIN BUF_JBPRBZF F ON (E.IDSPRAW = F.IDSPRAW AND "
                                       "F.BUF_ID = E.BUF_ID) WHERE E.IDSPRAW = :IDSPRAW AND E.BUF_ID = :BUF_ID "
                                       "ORDER BY E.ROK, E.KWARTAL"));
            } else {
                const auto zrodla = zrodlaTypu(typ, okres);
                if (zrodla.isEmpty())
                    continue;   // a type without buffered rows to verify over
                for (const ZrodloBufora &z : zrodla)
                    podlacz({QLatin1String(z.zrodlo)},
                            QStringLiteral("SELECT * FROM ") + QLatin1String(z.tabela)
                                + QStringLiteral(" WHERE IDSPRAW = :IDSPRAW AND BUF_ID = :BUF_ID ORDER BY ROK, KWARTAL"));
            }
            m_modul.UstawOkres(okres);
            // The buffered report's own unit and JST, so that the rules that
            // look at the unit's other reports find them in the buffer.
            m_modul.SprawdzFormularz(id, typ, TypJst, QStringLiteral("JST"), plik, n.value(QStringLiteral("ID_JST")).toInt(),
                                     n.value(QStringLiteral("ID_JB")).toInt());
            if (!m_modul.OstatniBlad().isEmpty())
                throw EAbstractError(m_modul.OstatniBlad());
            ++przeliczone;
        }
        if (Postep)
            Postep(wszystkie, wszystkie);
        if (wlasna)
            m_bufor.commit();
    } catch (...) {
        if (wlasna) {
            try {
                m_bufor.rollback();
            } catch (...) {
            }
        }
        throw;
    }
    return przeliczone;
}

bool SaNiewczytywalne(db::Database &bufor, int bufId)
{
    db::Statement q(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE ZDARZIMP < 0 AND BUF_ID = ?"));
    q.bind(0, bufId);
    return q.scalar().toInt() > 0;
}

} // namespace import
