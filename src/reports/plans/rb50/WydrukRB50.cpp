/*
 * Reads the stored Rb-50 rows by SQL and hands them to the print engine as named data sets, then
 * switches the template's pages on or off. Each query goes through Czytaj; Tabela and
 * WarunekBufora shape its text from a Zrodlo, and Czytaj binds the parameters from a Zrodlo too,
 * so one query needs the same one throughout. UstawZbiory fills the sets for four symbols on two
 * levels, and its answer about remarks is the fact UstawStrony takes as `uwagi`.
 */
#include "reports/plans/rb50/WydrukRB50.h"

#include "reports/plans/rb50/SzablonyRB50.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/print/SilnikWydruku.h"

namespace WydrukRB50 {

QString Tabela(const Zrodlo &z, const char *nazwa)
{
    return (z.bufor ? QStringLiteral("BUF_") : QString()) + QLatin1String(nazwa);
}

QString WarunekBufora(const Zrodlo &z)
{
    // The text opens with AND, so it can only follow a condition already standing in the WHERE
    // clause. Its BUF_ID parameter is bound by Czytaj under the same `bufor` test.
    return z.bufor ? QStringLiteral(" AND BUF_ID = :BUF_ID") : QString();
}

druk::ZbiorDanych Czytaj(db::Database &baza, const QString &sql, const Zrodlo &z, const QVariantMap &wartosci)
{
    db::Statement st(baza, sql);
    st.bind(QStringLiteral("IDSPRAW"), z.IDSPRAW);
    if (z.bufor)
        st.bind(QStringLiteral("BUF_ID"), z.BUF_ID);
    for (auto w = wartosci.cbegin(); w != wartosci.cend(); ++w)
        st.bind(w.key(), w.value());
    std::vector<QVector<QVariant>> wiersze = st.exec().rows();
    // The column names are cut from the query text: 7 is the length of "SELECT ", and the list
    // ends at the first " FROM ". A query must therefore start with exactly that word and one
    // space, and have no comma inside an expression, since the list is split at commas.
    const QString lista = sql.mid(7, sql.indexOf(QLatin1String(" FROM ")) - 7);
    QStringList nazwy;
    // The last word names the column: "SUM(KW1) SUMKW1" gives SUMKW1 and plain "DZIAL" gives
    // DZIAL, so an expression needs an alias.
    for (const QString &k : lista.split(QLatin1Char(',')))
        nazwy << k.trimmed().section(QLatin1Char(' '), -1).toUpper();
    druk::ZbiorDanych wynik(nazwy);
    for (QVector<QVariant> &w : wiersze) {
        for (QVariant &v : w)
            if (v.typeId() == QMetaType::QString)
                v = v.toString().trimmed();
        wynik.dodajWiersz(std::move(w));
    }
    return wynik;
}

druk::ZbiorDanych ZUwagami(const druk::ZbiorDanych &z, const QString &kontekst)
{
    return dmDrukJB::UwagiZTrescia(z, kontekst);
}

bool UstawUwageNaglowka(druk::SilnikWydruku &silnik, const QString &zbior, int IDSPRAW, const db::DataSet *naglowek)
{
    druk::ZbiorDanych uwaga(QStringList{QStringLiteral("IDSPRAW"), QStringLiteral("UWAGI")});
    QString tekstUwagi;
    if (naglowek && naglowek->active() && !naglowek->isEmpty())
        if (const db::Field *f = naglowek->findField(QStringLiteral("UWAGI")); f && !f->isNull())
            tekstUwagi = f->asString();
    // The row goes in even without a remark, so the set holds exactly one row. The answer looks at
    // the trimmed text, so a remark made of blanks counts as none.
    uwaga.dodajWiersz({IDSPRAW, tekstUwagi});
    silnik.ustawZbior(zbior, std::move(uwaga));
    return !tekstUwagi.trimmed().isEmpty();
}

bool UstawZbiory(druk::SilnikWydruku &s, db::Database &baza, const Parametry &p, const db::DataSet *naglowek)
{
    const QString kolumny = QStringLiteral("IDSPRAW, KODN, SYMBOL, KOD, STATUS, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2");
    // The rounded printout lists the data rows alone, the chapters' sums beside them.
    const QString wiersze = QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW = :IDSPRAW%3 AND KODN = :KODN AND SYMBOL = :SYMBOL%4 "
                                           "ORDER BY DZIAL, ROZDZIAL, STATUS, PAR, PAR4")
                                .arg(kolumny, Tabela(p, "JBRB50"), WarunekBufora(p),
                                     p.zaokraglony ? QStringLiteral(" AND STATUS = '0'") : QString());
    const QString rozdzialy = QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW = :IDSPRAW%3 AND KODN = :KODN AND SYMBOL = :SYMBOL "
                                             "AND STATUS = '1' ORDER BY DZIAL, ROZDZIAL")
                                  .arg(kolumny, Tabela(p, "JBRB50"), WarunekBufora(p));
    // Data rows and chapter sum rows lie in the same table, so the totals must take one STATUS.
    // Data rows of 100 and 50 with their sum row of 150 would otherwise add up to 300.
    const QString dzialy = QStringLiteral("SELECT DZIAL, SUM(KW1) SUMKW1, SUM(KW2) SUMKW2, COUNT(*) CNT FROM %1 "
                                          "WHERE IDSPRAW = :IDSPRAW%2 AND KODN = :KODN AND SYMBOL = :SYMBOL "
                                          "AND STATUS = :parSTATUS GROUP BY DZIAL HAVING COUNT(*) > 0 ORDER BY DZIAL")
                               .arg(Tabela(p, "JBRB50"), WarunekBufora(p));
    const QString status = SzablonyRB50::StatusSumDzialow(p.zaokraglony, p.sumowanieReczne);
    // The templates look the sets up by these names, so the uneven spelling (frDBqryRBD50 beside
    // frDBqryRB50DP) has to stay as it is.
    struct Rodzaj {
        const char *symbol, *zbior, *zbiorP, *suma, *sumaP;
    } rodzaje[] = {{"D", "frDBqryRBD50", "frDBqryRB50DP", "frDBqryRB50DSum", "frDBqryRB50DPSum"},
                   {"W", "frDBqryRBW50", "frDBqryRB50WP", "frDBqryRB50WSum", "frDBqryRB50WPSum"},
                   {"A", "frDBqryRBWA50", "frDBqryRB50WAP", "frDBqryRB50WASum", "frDBqryRB50WAPSum"},
                   {"B", "frDBqryRBWB50", "frDBqryRB50WBP", "frDBqryRB50WBSum", "frDBqryRB50WBPSum"}};
    for (const Rodzaj &r : rodzaje) {
        const QString symbol = QLatin1String(r.symbol);
        // Pages 0 to 7 print the level of the report; pages 8 to 15 the powiat part (empty unless a city).
        const QVariantMap poziom{{QStringLiteral("KODN"), p.KODN}, {QStringLiteral("SYMBOL"), symbol}};
        // The powiat queries run for other kinds too, with "-" as the level, so that their data
        // sets exist with column names though without rows.
        const QVariantMap powiat{{QStringLiteral("KODN"), p.miastoNaPrawachPowiatu ? QStringLiteral("P") : QStringLiteral("-")},
                                 {QStringLiteral("SYMBOL"), symbol}};
        s.ustawZbior(QLatin1String(r.zbior), Czytaj(baza, wiersze, p, poziom));
        s.ustawZbior(QLatin1String(r.zbiorP), Czytaj(baza, wiersze, p, powiat));
        s.ustawZbior(QLatin1String(r.zbior) + QStringLiteral("_1"), Czytaj(baza, rozdzialy, p, poziom));
        s.ustawZbior(QLatin1String(r.zbiorP) + QStringLiteral("_1"), Czytaj(baza, rozdzialy, p, powiat));
        // Copies, because parSTATUS is a parameter of the section query alone; the row and chapter
        // queries get the maps without it.
        QVariantMap sumyPoziomu = poziom, sumyPowiatu = powiat;
        sumyPoziomu.insert(QStringLiteral("parSTATUS"), status);
        sumyPowiatu.insert(QStringLiteral("parSTATUS"), status);
        s.ustawZbior(QLatin1String(r.suma), Czytaj(baza, dzialy, p, sumyPoziomu));
        s.ustawZbior(QLatin1String(r.sumaP), Czytaj(baza, dzialy, p, sumyPowiatu));
    }

    // Remarks of the rows: only those that say something.
    druk::ZbiorDanych uwagiWierszy = Czytaj(
        baza,
        QStringLiteral("SELECT IDSPRAW, KODN, SYMBOL, KOD, DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW = :IDSPRAW%2 "
                       "AND UWAGI IS NOT NULL ORDER BY KODN, SYMBOL, DZIAL, ROZDZIAL, PAR, PAR4")
            .arg(Tabela(p, "JBRB50"), WarunekBufora(p)),
        p, {});
    druk::ZbiorDanych uwagi = ZUwagami(uwagiWierszy);
    // Counted before the set is moved into the engine; afterwards `uwagi` no longer holds the
    // rows.
    const bool saUwagiWierszy = uwagi.liczbaWierszy() > 0;
    s.ustawZbior(QStringLiteral("frDBQryRB50Uwagi"), std::move(uwagi));

    // Called on its own line, not inside the `||` below: with row remarks present the call would
    // be skipped and the header's data set left unset.
    const bool uwagaNaglowka = UstawUwageNaglowka(s, QStringLiteral("frDBQryRB50Uwaga"), p.IDSPRAW, naglowek);
    return saUwagiWierszy || uwagaNaglowka;
}

void UstawStrony(druk::Szablon &szablon, bool miastoNaPrawachPowiatu, bool uwagi)
{
    // Everything is switched on first, so pages hidden by an earlier call for another report come
    // back.
    for (int i = 0; i < szablon.strony.size(); ++i)
        szablon.ustawWidocznoscStrony(i, true);
    if (!miastoNaPrawachPowiatu)
        for (int i = SzablonyRB50::PierwszaStronaPowiatu; i <= SzablonyRB50::OstatniaStronaPowiatu; ++i)
            szablon.ustawWidocznoscStrony(i, false);
    if (!uwagi)
        szablon.ustawWidocznoscStrony(SzablonyRB50::StronaUwag, false);
}

} // namespace WydrukRB50
