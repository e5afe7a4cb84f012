// The SQL of the summaries by paragraph groups: the text of a query for its
// code letters on each storage, the layouts of the summing orders, the pages
// a template prints and the names under which font sizes are kept.
#include "platform/base/Errors.h"
#include "summaries/grupy-paragrafow/ZestawGrP.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

using ZestawGrP::Opcje;

// The tests compare texts and lists only; no statement is run. ZestawGrP::Uklad turns a summing
// order and the two name options into a list of queries, each with letters for select, group by
// and order by, and ZbudujSQL turns those letters, the Opcje and the storage flag into a
// statement. One test pins four whole statements, another checks rules over every combination of
// options. The rest cover refused input, the layout codes, StronyWydruku, NazwaUstawienia and the
// cached lookup of the fourth digit's name.
Opcje opcje(const char *strona, bool rb50 = false, bool gmina = false, bool powiat = false, bool planWyk = false)
{
    // The summing order and the two options that drop names keep their defaults here; a test that
    // depends on them sets them itself.
    Opcje o;
    o.strona = QString::fromLatin1(strona);
    o.rb50 = rb50;
    o.rb50Gmina = gmina;
    o.rb50Powiat = powiat;
    o.planWykonanie = planWyk;
    return o;
}

// The texts as the storages run them, each read against the rules of the
// code letters: keys in the fixed order, sums by source, the group view
// joined on the side, its validity and the fourth-digit flags, one version
// of the unit joined, every value a parameter.
TEST(ZbudujSQL, GoldenTextsPerStorage)
{
    Opcje w = opcje("W");
    w.kolejnosc = 1;
    Opcje rb50 = opcje("D", true, true);
    // Without names the layout is djgK/djg/djKg, so the expected text has no JBDOP join and no
    // sNAZWA_GRP, yet the group view stays joined for the identifier and the code.
    rb50.bezNazwJednostek = rb50.bezNazwGrup = true;
    // Plan and execution narrows the sums to R1 and R4.
    const Opcje planD = opcje("D", false, false, false, true);
    const struct {
        const char *opis;
        Opcje o;
        // The first number picks the order for Uklad, the second is the index from 0 in its list,
        // so level 2 is index 1.
        int kolejnosc, zapytanie;
        // The storages differ in the order by part: the server text repeats the expression, as in
        // MIN(GP.KOD_GRPAR), while the local one sorts by the alias KOD_GRP.
        bool serwer;
        // The comparison is exact, so the blanks at line ends, the indented second join and the
        // missing final newline all belong to the expected text.
        const char *sql;
    } przypadki[] = {
        {"Rb-28S, order 1, level 2, server", w, 1, 1, true, R"SQL(select
W.DZIAL, 
W.ROZDZIAL, 
W.ID_JB, 
GP.ID_GRPAR, 
SUM(W.R1) R1, SUM(W.R4) R4, SUM(W.R11) R11, SUM(W.R12U) R12U, SUM(W.R12B) R12B
,MIN(GP.NAZWA) as sNAZWA_GRP
,MIN(GP.KOD_GRPAR) KOD_GRP
from
JBW2 W
left join GRUPYPARS_GRPAR_W GP on (W.PAR = GP.PAR
and GP.PRZEPLYW = :PRZEPLYW
and (((GP.DPOCZ is null) or (GP.DPOCZ <= :DKON)) and
((GP.DKON is null)  or (GP.DKON >= :DPOCZ)))
and ((W.PAR4 = '0' and GP.PAR4_0 = 'T') or
(W.PAR4 = '1' and GP.PAR4_1 = 'T') or
(W.PAR4 = '2' and GP.PAR4_2 = 'T') or
(W.PAR4 = '3' and GP.PAR4_3 = 'T') or
(W.PAR4 = '4' and GP.PAR4_4 = 'T') or
(W.PAR4 = '5' and GP.PAR4_5 = 'T') or
(W.PAR4 = '6' and GP.PAR4_6 = 'T') or
(W.PAR4 = '7' and GP.PAR4_7 = 'T') or
(W.PAR4 = '8' and GP.PAR4_8 = 'T') or
(W.PAR4 = '9' and GP.PAR4_9 = 'T')
)
)
inner join JBSPRAWOZD S on (W.IDSPRAW = S.IDSPRAW)
  inner join JBSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)
where SA.WERSJA > -1
and W.ID_JST = :ID_JST and S.CZAST=0 
and S.ROK = :ROK
and S.OKRES = :OKRES
and S.OKRES2 = :OKRES2
and W.STATUS = '0' 
group by
W.DZIAL
,W.ROZDZIAL
,W.ID_JB
,GP.ID_GRPAR
order by
W.DZIAL
,W.ROZDZIAL
,W.ID_JB
,MIN(GP.KOD_GRPAR)
,MIN(GP.NAZWA)
,GP.ID_GRPAR)SQL"},
        {"Rb-28S, order 1, level 2, local", w, 1, 1, false, R"SQL(select
W.DZIAL, 
W.ROZDZIAL, 
W.ID_JB, 
GP.ID_GRPAR, 
SUM(W.R1) R1, SUM(W.R4) R4, SUM(W.R11) R11, SUM(W.R12U) R12U, SUM(W.R12B) R12B
,MIN(GP.NAZWA) as sNAZWA_GRP
,MIN(GP.KOD_GRPAR) KOD_GRP
from
JBW2 W
left join GRUPYPARS_GRPAR_W GP on (W.PAR = GP.PAR
and GP.PRZEPLYW = :PRZEPLYW
and (((GP.DPOCZ is null) or (GP.DPOCZ <= :DKON)) and
((GP.DKON is null)  or (GP.DKON >= :DPOCZ)))
and ((W.PAR4 = '0' and GP.PAR4_0 = 'T') or
(W.PAR4 = '1' and GP.PAR4_1 = 'T') or
(W.PAR4 = '2' and GP.PAR4_2 = 'T') or
(W.PAR4 = '3' and GP.PAR4_3 = 'T') or
(W.PAR4 = '4' and GP.PAR4_4 = 'T') or
(W.PAR4 = '5' and GP.PAR4_5 = 'T') or
(W.PAR4 = '6' and GP.PAR4_6 = 'T') or
(W.PAR4 = '7' and GP.PAR4_7 = 'T') or
(W.PAR4 = '8' and GP.PAR4_8 = 'T') or
(W.PAR4 = '9' and GP.PAR4_9 = 'T')
)
)
inner join JBSPRAWOZD S on (W.IDSPRAW = S.IDSPRAW)
  inner join JBSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)
where SA.WERSJA > -1
and W.ID_JST = :ID_JST and S.CZAST=0 
and S.ROK = :ROK
and S.OKRES = :OKRES
and S.OKRES2 = :OKRES2
and W.STATUS = '0' 
group by
W.DZIAL
,W.ROZDZIAL
,W.ID_JB
,GP.ID_GRPAR
order by
W.DZIAL
,W.ROZDZIAL
,W.ID_JB
,KOD_GRP
,sNAZWA_GRP
,GP.ID_GRPAR)SQL"},
        {"Rb-50 income gmina, order 2, level 2, no names, local", rb50, 2, 1, false, R"SQL(select
D.DZIAL, 
D.ID_JB, 
GP.ID_GRPAR, 
SUM(D.KW1) R1, SUM(D.KW2) R4
,MIN(GP.KOD_GRPAR) KOD_GRP
from
JBRB50 D
left join GRUPYPARS_GRPAR_D GP on (D.PAR = GP.PAR
and GP.PRZEPLYW = :PRZEPLYW
and (((GP.DPOCZ is null) or (GP.DPOCZ <= :DKON)) and
((GP.DKON is null)  or (GP.DKON >= :DPOCZ)))
and ((D.PAR4 = '0' and GP.PAR4_0 = 'T') or
(D.PAR4 = '1' and GP.PAR4_1 = 'T') or
(D.PAR4 = '2' and GP.PAR4_2 = 'T') or
(D.PAR4 = '3' and GP.PAR4_3 = 'T') or
(D.PAR4 = '4' and GP.PAR4_4 = 'T') or
(D.PAR4 = '5' and GP.PAR4_5 = 'T') or
(D.PAR4 = '6' and GP.PAR4_6 = 'T') or
(D.PAR4 = '7' and GP.PAR4_7 = 'T') or
(D.PAR4 = '8' and GP.PAR4_8 = 'T') or
(D.PAR4 = '9' and GP.PAR4_9 = 'T')
)
)
inner join JBSPRAWOZD S on (D.IDSPRAW = S.IDSPRAW)
  inner join JBSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)
where SA.WERSJA > -1
and D.SYMBOL = :SYMBOL 
and (D.KODN = 'G')
and D.ID_JST = :ID_JST and S.CZAST=0 
and S.ROK = :ROK
and S.OKRES = :OKRES
and S.OKRES2 = :OKRES2
and D.STATUS = '0' 
group by
D.DZIAL
,D.ID_JB
,GP.ID_GRPAR
order by
D.DZIAL
,D.ID_JB
,KOD_GRP
,GP.ID_GRPAR)SQL"},
        {"Rb-27S plan and execution, order 0, server", planD, 0, 0, true, R"SQL(select
D.DZIAL, 
D.ROZDZIAL, 
D.ID_JB, 
D.PAR, 
D.PAR4, 
SUM(D.R1) R1, SUM(D.R4) R4
,SUBSTRING(MIN(JB.URZAD) from 1 for 40) as sNAZWA_JB
from
JBD2 D
left join JBDOP JB on (D.ID_JB = JB.ID_JB
and ((JB.DPOCZ is null) or (JB.DPOCZ <= :DKON)) and ((JB.DKON is null) or (JB.DKON >= :DPOCZ))
and not exists (select JB2.ID_JB from JBDOP JB2 where JB2.ID_JB = JB.ID_JB
and ((JB2.DPOCZ is null) or (JB2.DPOCZ <= :DKON)) and ((JB2.DKON is null) or (JB2.DKON >= :DPOCZ))
and ((JB2.DPOCZ > JB.DPOCZ) or ((JB.DPOCZ is null) and (JB2.DPOCZ is not null)))))
inner join JBSPRAWOZD S on (D.IDSPRAW = S.IDSPRAW)
  inner join JBSPRAWAKT SA on (S.IDSPRAW = SA.IDSPRAW)
where SA.WERSJA > -1
and D.ID_JST = :ID_JST and S.CZAST=0 
and S.ROK = :ROK
and S.OKRES = :OKRES
and S.OKRES2 = :OKRES2
and D.STATUS = '0' 
and ((JB.ID_JB is not null) or not exists (select JB3.ID_JB from JBDOP JB3 where JB3.ID_JB = D.ID_JB))
group by
D.DZIAL
,D.ROZDZIAL
,D.ID_JB
,D.PAR
,D.PAR4
order by
D.DZIAL
,D.ROZDZIAL
, SUBSTRING(MIN(JB.URZAD) from 1 for 40)
,D.ID_JB
,D.PAR
,D.PAR4)SQL"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Uklad returns a temporary list, so the query is copied out of it before the list is
        // gone.
        const ZestawGrP::Zapytanie z = ZestawGrP::Uklad(p.kolejnosc, p.o.bezNazwJednostek, p.o.bezNazwGrup).at(p.zapytanie);
        EXPECT_EQ(ZestawGrP::ZbudujSQL(p.o, z.wybor, z.grupowanie, z.porzadek, p.serwer).toStdString(), std::string(p.sql));
    }
}

// Every layout of every order, side, source and name option: the values
// bound, only fixed constants quoted, the pieces that the options ask for.
TEST(ZbudujSQL, EveryLayoutSideSourceAndNameOption)
{
    // A parameter with a new name fails here until it is added, which keeps the set of values a
    // caller must bind known.
    static const QSet<QString> parametry{"DPOCZ", "DKON", "ID_JST", "ROK", "OKRES", "OKRES2", "PRZEPLYW", "SYMBOL"};
    // The digits serve the PAR4 conditions and the zero also STATUS, T the group flags, G and P
    // the KODN filter. Any other quoted text would mean that a value was written into the
    // statement instead of being bound.
    static const QSet<QString> stale{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "T", "G", "P"};
    // The loops give 4 x 2 x 5 x 4 x 2 = 320 combinations, and each runs through all queries of
    // its layout.
    for (int kolejnosc = 0; kolejnosc < 4; ++kolejnosc)
        for (const char *strona : {"D", "W"})
            for (int zrodlo = 0; zrodlo < 5; ++zrodlo)
                for (int flagi = 0; flagi < 4; ++flagi)
                    for (const bool serwer : {true, false}) {
                        // 0 own, 1 own plan and execution, 2 Rb-50 gmina, 3 powiat, 4 both
                        Opcje o = opcje(strona, zrodlo >= 2, zrodlo == 2 || zrodlo == 4, zrodlo >= 3, zrodlo == 1);
                        o.kolejnosc = kolejnosc;
                        // Bit 1 of flagi drops the unit names and bit 2 the group names, so 3
                        // drops both.
                        o.bezNazwJednostek = flagi & 1;
                        o.bezNazwGrup = flagi & 2;
                        for (const ZestawGrP::Zapytanie &z : ZestawGrP::Uklad(kolejnosc, o.bezNazwJednostek, o.bezNazwGrup)) {
                            const QString sql = ZestawGrP::ZbudujSQL(o, z.wybor, z.grupowanie, z.porzadek, serwer);
                            SCOPED_TRACE(sql.toStdString());
                            const QRegularExpression par(QStringLiteral(":([A-Z_0-9]+)"));
                            for (auto it = par.globalMatch(sql); it.hasNext();)
                                EXPECT_TRUE(parametry.contains(it.next().captured(1)));
                            const QRegularExpression lit(QStringLiteral("'([^']*)'"));
                            for (auto it = lit.globalMatch(sql); it.hasNext();)
                                EXPECT_TRUE(stale.contains(it.next().captured(1)));
                            // The own reports read JBD2 or JBW2, Rb-50 reads JBRB50 for both
                            // sides. The alias is the side's letter in either case.
                            const QString tabela = o.rb50 ? QStringLiteral("JBRB50 ") : QStringLiteral("JB") + o.strona + QStringLiteral("2 ");
                            EXPECT_TRUE(sql.contains(QStringLiteral("\nfrom\n") + tabela + o.strona + QLatin1Char('\n')));
                            // Only the own reports without the plan-and-execution option carry the
                            // full columns; R12U marks the set of W and R10 that of D.
                            const bool pelne = !o.rb50 && !o.planWykonanie;
                            EXPECT_EQ(sql.contains(QStringLiteral("R12U")), pelne && o.strona == QLatin1String("W"));
                            EXPECT_EQ(sql.contains(QStringLiteral("R10")), pelne && o.strona == QLatin1String("D"));
                            // Rb-50 sums KW1 and KW2 under the names R1 and R4, so its results
                            // carry the same column names as the own reports.
                            EXPECT_EQ(sql.contains(QStringLiteral("KW1) R1")), o.rb50);
                            // Capital J asks for the unit's name, small j for its identifier. Only
                            // the name needs the JBDOP join, so the alias and the join must come
                            // and go together.
                            const bool j = z.wybor.contains(QLatin1Char('J'));
                            EXPECT_FALSE(j && o.bezNazwJednostek);
                            EXPECT_EQ(sql.contains(QStringLiteral("sNAZWA_JB")), j);
                            EXPECT_EQ(sql.contains(QStringLiteral("left join JBDOP JB")), j);
                            // In the same way G is the group's name, g its identifier and K its
                            // code. Any of the three needs the group view.
                            EXPECT_EQ(sql.contains(QStringLiteral("sNAZWA_GRP")), z.wybor.contains(QLatin1Char('G')));
                            EXPECT_EQ(sql.contains(QStringLiteral("GRUPYPARS_GRPAR_") + o.strona + QStringLiteral(" GP")),
                                      z.wybor.contains(QRegularExpression(QStringLiteral("[gGK]"))));
                            // In the select list MIN(GP.NAZWA) is followed by its alias, so
                            // finding it at a line's end, or at the end of the text, means it is a
                            // sort term. Only the server text sorts by the expression.
                            EXPECT_EQ(sql.contains(QStringLiteral("MIN(GP.NAZWA)\n")) || sql.endsWith(QStringLiteral("MIN(GP.NAZWA)")),
                                      serwer && z.porzadek.contains(QLatin1Char('G')));
                            // The alias must open its line after an optional comma and a blank.
                            // The select list has it at the end of the SUBSTRING line, so that use
                            // does not match.
                            EXPECT_EQ(sql.contains(QRegularExpression(QStringLiteral("\\n,? sNAZWA_JB(\\n|$)"))), !serwer && z.porzadek.contains(QLatin1Char('J')));
                            EXPECT_EQ(sql.contains(QStringLiteral("SYMBOL = :SYMBOL")), o.rb50);
                            // With both Rb-50 parts on, the statement must name both codes, so the
                            // two checks are independent.
                            EXPECT_EQ(sql.contains(QStringLiteral(".KODN = 'G'")), o.rb50Gmina);
                            EXPECT_EQ(sql.contains(QStringLiteral(".KODN = 'P'")), o.rb50Powiat);
                            // The key columns in the fixed order d, r, j, g, p, 4.
                            const QStringList linie = sql.split(QLatin1Char('\n'));
                            QString klucze;
                            for (int i = 1; i < linie.size() && linie.at(i).endsWith(QLatin1String(", ")); ++i)
                                klucze += linie.at(i);
                            int poprzedni = -1;
                            // The dot in front and the comma behind keep the names apart: .PAR,
                            // matches neither .PAR4, nor GP.ID_GRPAR,.
                            for (const char *k : {".DZIAL,", ".ROZDZIAL,", ".ID_JB,", "GP.ID_GRPAR,", ".PAR,", ".PAR4,"}) {
                                const int i = klucze.indexOf(QLatin1String(k));
                                // Keys absent from a layout are skipped; those present must stand
                                // at rising positions, and the start at -1 lets the first one
                                // stand at 0.
                                if (i >= 0) {
                                    EXPECT_GT(i, poprzedni) << k;
                                    poprzedni = i;
                                }
                            }
                        }
                    }
}

TEST(ZbudujSQL, OnlyTheTwoSidesAndTheListedLettersAreBuilt)
{
    // The side becomes part of the table and alias names, which cannot be bound as parameters, so
    // a text other than D or W must raise an error before a statement exists.
    EXPECT_THROW(ZestawGrP::ZbudujSQL(opcje("X"), "d", "d", "d", true), EAbstractError);
    EXPECT_THROW(ZestawGrP::ZbudujSQL(opcje("D' or 1=1 --"), "d", "d", "d", true), EAbstractError);
    EXPECT_THROW(ZestawGrP::ZbudujSQL(opcje("W"), "dx", "d", "d", false), EAbstractError);
    // J is a letter of the select and order lists only; a grouping takes the identifier j, so the
    // capital is refused there.
    EXPECT_THROW(ZestawGrP::ZbudujSQL(opcje("W"), "d", "dJ", "d", false), EAbstractError);
    // Empty grouping and order lists are accepted.
    EXPECT_NO_THROW(ZestawGrP::ZbudujSQL(opcje("W"), "d", "", "", false));
}

TEST(UkladZestawien, TheCodesOfEachSummingOrder)
{
    // Writes each query as name:select/group/order, so that one string shows the whole layout
    // along with the sequence of its queries.
    auto kody = [](int k, bool bj, bool bg) {
        QStringList w;
        for (const auto &z : ZestawGrP::Uklad(k, bj, bg))
            w << z.nazwa + QLatin1Char(':') + z.wybor + QLatin1Char('/') + z.grupowanie + QLatin1Char('/') + z.porzadek;
        return w.join(QLatin1Char(' '));
    };
    // In the order part J stands before j: units sort by name, and the identifier separates units
    // of the same name.
    EXPECT_EQ(kody(0, false, false), QStringLiteral("1:drjp4J/drjp4/drJjp4"));
    // Order 1 is the only one with subtotals by D and by J next to its three levels. The queries
    // reaching down to p4 carry no names, and DGP sorts by p4 alone although it groups by djgp4.
    EXPECT_EQ(kody(1, false, false),
              QStringLiteral("1:drjJ/drj/drJj 2:drjgGK/drjg/drjKGg 3:drjgp4/drjgp4/drjgp4 D:djJ/dj/dJj DG:djgGK/djg/djKGg "
                             "DGP:djgp4/djgp4/p4 J:jJ/j/Jj JG:jgJGK/jg/JjKGg JGP:jgp4/jgp4/jp4"));
    // Level 2 sorts groups by code, then name, then identifier (KGg), so groups sharing a code and
    // a name still come in a fixed sequence.
    EXPECT_EQ(kody(2, false, false), QStringLiteral("1:djJ/dj/dJj 2:djgGKJ/djg/dJjKGg"));
    EXPECT_EQ(kody(3, false, false), QStringLiteral("1:dj4J/dj4/dJj4"));
    // Both options: units by identifier, groups by code and identifier.
    EXPECT_EQ(kody(2, true, true), QStringLiteral("1:dj/dj/dj 2:djgK/djg/djKg"));
    // Order 4 lies past the last one and gives an empty list, not an error, so a caller has to
    // check before taking an element.
    EXPECT_TRUE(ZestawGrP::Uklad(4, false, false).isEmpty());
}

TEST(UkladZestawien, ThePagesPrintedByOrderColumnSetAndSource)
{
    // Each order has its own pages for the full columns and for plan and execution: order 1 prints
    // 2 to 4 or 5 to 7, order 2 prints 8 or 9. In a template of 13 pages index 12 belongs to no
    // layout; it gets -1 for the own reports and 0 under Rb-50.
    const struct {
        bool rb50, planWyk;
        int kolejnosc, stron;
        QVector<int> strony;
    } przypadki[] = {
        {false, false, 0, 13, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1}},
        {false, true, 0, 12, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {false, false, 1, 12, {0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {false, true, 1, 12, {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}},
        {false, false, 2, 12, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {false, true, 3, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        // Rb-50: the plan-and-execution pages whatever the option; later pages off too.
        {true, false, 1, 13, {0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0}},
        {true, true, 2, 12, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {true, false, 0, 12, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &p : przypadki) {
        // The gmina flag follows rb50, so an Rb-50 row has one part chosen.
        Opcje o = opcje("W", p.rb50, p.rb50, false, p.planWyk);
        o.kolejnosc = p.kolejnosc;
        EXPECT_EQ(ZestawGrP::StronyWydruku(o, p.stron), p.strony) << p.rb50 << p.planWyk << p.kolejnosc;
    }
}

TEST(UkladZestawien, TheNameOfEachLayoutsFontSize)
{
    // A name joins report, side and layout, then _PW for plan and execution or _JB for Rb-50,
    // where the plan option changes nothing. Rb-50 of W in order 0 breaks the pattern with JB in
    // the middle. Font sizes are stored under these names, so altering one would leave the size
    // saved under it unread. Order -1 has no name.
    const struct {
        const char *strona;
        bool rb50, planWyk;
        int kolejnosc;
        const char *nazwa;
    } przypadki[] = {
        {"D", false, false, 0, "Rb-27S_D_DRJP"},    {"D", false, false, 1, "Rb-27S_D_DRJGP"},
        {"D", false, true, 2, "Rb-27S_D_DG_PW"},    {"D", false, true, 3, "Rb-27S_D_D4_PW"},
        {"D", true, false, 0, "Rb-50_D_DRJP_JB"},   {"D", true, true, 3, "Rb-50_D_D4_JB"},
        {"W", false, false, 1, "Rb-28S_W_DRJGP"},   {"W", false, true, 0, "Rb-28S_W_DRJP_PW"},
        {"W", true, false, 0, "Rb-50_JB_W_DRJP"},   {"W", true, false, 1, "Rb-50_W_DRJGP_JB"},
        {"W", true, true, 2, "Rb-50_W_DG_JB"},      {"W", false, false, -1, ""},
    };
    for (const auto &p : przypadki) {
        Opcje o = opcje(p.strona, p.rb50, p.rb50, false, p.planWyk);
        o.kolejnosc = p.kolejnosc;
        EXPECT_EQ(ZestawGrP::NazwaUstawienia(o), QString::fromLatin1(p.nazwa));
    }
}

TEST(UkladZestawien, TheFourthDigitNameIsLookedUpOnlyWhenTheDigitChanges)
{
    const QHash<QString, QString> slownik{{"0", "zero"}, {"2", "dwa"}};
    ZestawGrP::TRelacjaS_PAR4 r(&slownik);
    EXPECT_TRUE(r.Odswiez("0"));
    EXPECT_TRUE(r.Odswiez("0"));
    // The second call with the same digit is answered from the kept result, so the counter stays
    // at 1.
    EXPECT_EQ(r.Wyszukania, 1);
    EXPECT_EQ(r.NazwaPAR4, QStringLiteral("zero"));
    // A digit missing from the dictionary returns false and clears the name; otherwise "zero"
    // would stay beside digit 7.
    EXPECT_FALSE(r.Odswiez("7"));
    EXPECT_EQ(r.NazwaPAR4, QString());
    EXPECT_TRUE(r.Odswiez("2"));
    EXPECT_EQ(r.NazwaPAR4, QStringLiteral("dwa"));
    // The lookups were for 0, 7 and 2: the failed one counts, the repeated 0 does not.
    EXPECT_EQ(r.Wyszukania, 3);
}

} // namespace
