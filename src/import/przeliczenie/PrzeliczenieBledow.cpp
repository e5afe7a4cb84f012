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

// The module's data sources a buffered report of the type is verified over
// and the buffer table of each, as its declaration for the report's period
// names them.
QVector<OpisTypuSprawozdania::ZrodloBufora> zrodlaTypu(const QString &typ, const OkresSprawozdawczy &okres)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, okres.koniec());
    return opis ? opis->zrodlaBufora : QVector<OpisTypuSprawozdania::ZrodloBufora>();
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
            const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, okres.koniec());
            if (opis && !opis->zrodlaBuforaZlaczone.zrodla.isEmpty()) {
                const OpisTypuSprawozdania::ZrodlaZlaczone &z = opis->zrodlaBuforaZlaczone;
                podlacz(z.zrodla, QStringLiteral("SELECT * FROM BUF_%1 E JOIN BUF_%2 F ON (E.IDSPRAW = F.IDSPRAW AND "
                                                 "F.BUF_ID = E.BUF_ID) WHERE E.IDSPRAW = :IDSPRAW AND E.BUF_ID = :BUF_ID "
                                                 "ORDER BY E.ROK, E.KWARTAL")
                                      .arg(z.tabela, z.dolaczona));
            } else {
                const auto zrodla = zrodlaTypu(typ, okres);
                if (zrodla.isEmpty())
                    continue;   // a type without buffered rows to verify over
                for (const OpisTypuSprawozdania::ZrodloBufora &z : zrodla)
                    podlacz({z.zrodlo}, QStringLiteral("SELECT * FROM BUF_") + z.tabela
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
                // The failure raised below is told; a failed rollback leaves the transaction to the engine.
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
