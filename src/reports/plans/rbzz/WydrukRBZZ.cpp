/*
 * Fills a print engine with the data sets of the report and sets which template pages are visible.
 * UstawZbiory reads the stored rows through the WydrukRB50 helpers, computes the totals of parts A
 * and B in memory with sumyDzialow, and hands the sets to the engine under the names the templates
 * use. Its return value says whether there are remarks and fits the `uwagi` argument of
 * UstawStrony, so the data has to be read before the pages are set.
 */
#include "reports/plans/rbzz/WydrukRBZZ.h"

#include "reports/plans/rbzz/SzablonyRBZZ.h"
#include "reports/plans/rbzz/dmInpRBZZJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/print/SilnikWydruku.h"

#include <QMap>

namespace WydrukRBZZ {

namespace {

// Per dział of a part's rows: the control number from its rozdziały and the totals.
druk::ZbiorDanych sumyDzialow(const druk::ZbiorDanych &wiersze)
{
    struct Dzial {
        QStringList rozdzialy;
        double r2 = 0, r5 = 0, r6 = 0;
    };
    // The map is sorted by its key, so the totals come out in dział order whatever the order of
    // the input rows. The first row of a dział creates its entry with zero totals.
    QMap<QString, Dzial> dzialy;
    for (int i = 0; i < wiersze.liczbaWierszy(); ++i) {
        Dzial &d = dzialy[wiersze.wartosc(i, QStringLiteral("DZIAL")).toString()];
        d.rozdzialy << wiersze.wartosc(i, QStringLiteral("ROZDZIAL")).toString();
        d.r2 += wiersze.wartosc(i, QStringLiteral("R2")).toDouble();
        d.r5 += wiersze.wartosc(i, QStringLiteral("R5")).toDouble();
        d.r6 += wiersze.wartosc(i, QStringLiteral("R6")).toDouble();
    }
    druk::ZbiorDanych z(QStringList{QStringLiteral("DZIAL"), QStringLiteral("AROZDZIAL"), QStringLiteral("AR2"),
                                    QStringLiteral("AR5"), QStringLiteral("AR6"), QStringLiteral("CNT")});
    // Adding doubles leaves binary residue, so the totals are rounded to two decimals at the end:
    // 0.1 + 0.2 gives slightly more than 0.3, times 100 rounds to 30, and 30 / 100 is 0.3 again.
    const auto grosze = [](double v) { return double(qRound64(v * 100)) / 100; };
    for (auto d = dzialy.cbegin(); d != dzialy.cend(); ++d)
        z.dodajWiersz({d.key(), LiczbaKontrolnaDzialuDU(d.key(), d->rozdzialy), grosze(d->r2), grosze(d->r5), grosze(d->r6),
                       int(d->rozdzialy.size())});
    return z;
}

} // namespace

bool UstawZbiory(druk::SilnikWydruku &s, db::Database &baza, const Parametry &p, const db::DataSet *naglowek)
{
    // `bufor` is inserted directly behind `:IDSPRAW` in the queries below, so its text has to
    // continue a WHERE clause by itself, with its own leading space and AND.
    const QString zz = WydrukRB50::Tabela(p, "JBRBZZ"), du = WydrukRB50::Tabela(p, "JBRBZZDU"), bufor = WydrukRB50::WarunekBufora(p);
    s.ustawZbior(QStringLiteral("frDBqryRBZZ"),
                 WydrukRB50::Czytaj(baza,
                        QStringLiteral("SELECT IDSPRAW, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R2, R4, R11, R12, R10, R5, R6 "
                                       "FROM %1 WHERE IDSPRAW = :IDSPRAW%2 ORDER BY DZIAL, ROZDZIAL, STATUS, PAR")
                            .arg(zz, bufor),
                        p));
    // Only STATUS '0' rows are summed. The table also holds the sum rows, and including them would
    // count the amounts twice.
    s.ustawZbior(QStringLiteral("frDBqryRBZZSum"),
                 WydrukRB50::Czytaj(baza,
                        QStringLiteral("SELECT DZIAL, SUM(R1) SUMR1, SUM(R2) SUMR2, SUM(R4) SUMR4, SUM(R11) SUMR11, "
                                       "SUM(R12) SUMR12, SUM(R10) SUMR10, SUM(R5) SUMR5, SUM(R6) SUMR6, COUNT(*) CNT FROM %1 "
                                       "WHERE IDSPRAW = :IDSPRAW%2 AND STATUS = '0' GROUP BY DZIAL HAVING COUNT(*) > 0 "
                                       "ORDER BY DZIAL")
                            .arg(zz, bufor),
                        p));
    druk::ZbiorDanych uwagi = WydrukRB50::ZUwagami(WydrukRB50::Czytaj(
        baza,
        QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW = :IDSPRAW%2 "
                       "AND UWAGI IS NOT NULL ORDER BY DZIAL, ROZDZIAL, PAR")
            .arg(zz, bufor),
        p),
        QStringLiteral("dmDrukJB.qryUwagiBlobRBZZFilterRecord"));
    // Counted before the set is moved into the engine on the next line; afterwards `uwagi` no
    // longer has a dependable content.
    bool saUwagi = uwagi.liczbaWierszy() > 0;
    s.ustawZbior(QStringLiteral("frDBQryRBZZUwagi"), std::move(uwagi));
    // Each pass registers three sets whose names carry the part letter; for "A" they are
    // frdsDUAsum, frdsqDUA and frdsDUAuwagi.
    for (const char *czesc : {"A", "B"}) {
        const QVariantMap du_{{QStringLiteral("DU"), QLatin1String(czesc)}};
        druk::ZbiorDanych wiersze =
            WydrukRB50::Czytaj(baza,
                   QStringLiteral("SELECT IDSPRAW, STATUS, DZIAL, ROZDZIAL, R2, R5, R6 FROM %1 WHERE STATUS = '0' AND "
                                  "IDSPRAW = :IDSPRAW%2 AND DU = :DU ORDER BY DZIAL, ROZDZIAL, STATUS")
                       .arg(du, bufor),
                   p, du_);
        // The totals are computed while `wiersze` still holds its rows, because the next statement
        // moves them away.
        s.ustawZbior(QStringLiteral("frdsDU%1sum").arg(QLatin1String(czesc)), sumyDzialow(wiersze));
        s.ustawZbior(QStringLiteral("frdsqDU%1").arg(QLatin1String(czesc)), std::move(wiersze));
        druk::ZbiorDanych u = WydrukRB50::ZUwagami(
            WydrukRB50::Czytaj(baza,
                   QStringLiteral("SELECT IDSPRAW, DZIAL, ROZDZIAL, UWAGI FROM %1 WHERE STATUS = '0' AND IDSPRAW = :IDSPRAW%2 "
                                  "AND UWAGI IS NOT NULL AND DU = :DU ORDER BY DZIAL, ROZDZIAL")
                       .arg(du, bufor),
                   p, du_),
            QStringLiteral("TdtmDrukJB.qryUwagiBlobRBZZduFilterRecord"));
        saUwagi = saUwagi || u.liczbaWierszy() > 0;
        s.ustawZbior(QStringLiteral("frdsDU%1uwagi").arg(QLatin1String(czesc)), std::move(u));
    }
    // Called in a statement of its own: written directly into the `||` below, it would be skipped
    // once `saUwagi` is true, and the header remark's set would not be registered.
    const bool uwagaNaglowka = WydrukRB50::UstawUwageNaglowka(s, QStringLiteral("frDBQryRBZZUwaga"), p.IDSPRAW, naglowek);
    return saUwagi || uwagaNaglowka;
}

void UstawStrony(druk::Szablon &szablon, const QDate &koniecOkresu, bool uwagi)
{
    // Starting with all pages visible makes the result independent of an earlier call on the same
    // template, since the steps below only hide pages.
    for (int i = 0; i < szablon.strony.size(); ++i)
        szablon.ustawWidocznoscStrony(i, true);
    if (!SzablonyRBZZ::ZDanymiUzupelniajacymi(koniecOkresu)) {
        szablon.ustawWidocznoscStrony(SzablonyRBZZ::StronaDUA, false);
        szablon.ustawWidocznoscStrony(SzablonyRBZZ::StronaDUB, false);
    }
    if (!uwagi)
        szablon.ustawWidocznoscStrony(SzablonyRBZZ::StronaUwag, false);
}

} // namespace WydrukRBZZ
