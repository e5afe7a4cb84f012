// The shipped dictionaries of the balance positions in the pre-built database
// of both storages: the unit balance sheet of 2018 with the ids the upgrade
// steps rely on, the ended positions, the earmarked funds; the position
// tables and the mapping tables empty; the unit balance sheet of October
// 2012 to 2017 whole, an earlier year without its form.
#include "../../framework/BazaTestowa.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"

#include <gtest/gtest.h>

// Adds nothing to the base fixture and gives these tests their own suite name. They read the
// dictionaries as the test database brings them; the last test also runs the balance module over
// them.
class SlownikBilansu : public BazaTestowa {};

TEST_F(SlownikBilansu, TheUnitBalanceSheetOf2018StandsWithItsIdsAndNames)
{
    // The same day is bound to both placeholders, which picks the positions valid on that day,
    // both limits included.
    const QString wMocy = QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR = 'BILJ' AND DPOCZ <= ? AND DKON >= ?");
    const QVariant koniec2018 = serwer() ? QVariant(QDate(2018, 12, 31)) : QVariant(QStringLiteral("2018-12-31"));
    const QVariant koniec2015 = serwer() ? QVariant(QDate(2015, 12, 31)) : QVariant(QStringLiteral("2015-12-31"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR = 'BILJ'")), 75);
    EXPECT_EQ(liczba(wMocy, {koniec2018, koniec2018}), 65);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR = 'BILJ' AND TYP = 'A' AND DKON > ?"), {koniec2018}), 40);
    // The positions of 2012 still in force then: 242 and 243, ended with 2017.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (242, 243, 254) AND DKON >= ?"),
                     {koniec2015}),
              3);
    // Each id is pinned to its name, its place in the order and its parent, where parent 0 marks a
    // root. For example, 241 comes at 500 under 19, while 54, the total of one side, is a root at
    // 9000.
    const struct {
        int id;
        const char *nazwa;
        int kolej, parent;
    } spot[] = {
        {1, "A. Aktywa trwałe", 100, 0},
        {6, "1.2. Budynki, lokale i obiekty inżynierii lądowej i wodnej", 600, 4},
        {241, "2. Strata netto (-)", 500, 19},
        {244, "I. Zobowiązania długoterminowe", 2100, 308},
        {308, "D. Zobowiazania i rezerwy na zobowiązania", 730, 0},
        {304, "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)", 600, 17},
        {312, "IV. Rozliczenia międzyokresowe", 3200, 308},
        {54, "Suma pasywów", 9000, 0},
    };
    for (const auto &s : spot) {
        // trimmed() forgives blanks at the ends and nothing else: a changed letter or inner space,
        // such as the two spaces after "III." in 304, fails the test.
        EXPECT_EQ(wartosc(QStringLiteral("SELECT NAZWA FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}).toString().trimmed(),
                  QString::fromUtf8(s.nazwa))
            << s.id;
        EXPECT_EQ(liczba(QStringLiteral("SELECT KOLEJ FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}), s.kolej) << s.id;
        EXPECT_EQ(liczba(QStringLiteral("SELECT PARENT FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}), s.parent) << s.id;
    }
    // Every parent of a position of 2018 is a position of 2018.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ S WHERE S.DPOCZ = ? AND S.PARENT <> 0 AND NOT EXISTS "
                                    "(SELECT 1 FROM S_BILANSPOZ P WHERE P.ID_S_BILPOZ = S.PARENT AND P.DKON > ?)"),
                     {serwer() ? QVariant(QDate(2018, 1, 1)) : QVariant(QStringLiteral("2018-01-01")), koniec2018}),
              0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT DOPUSZCZAZNAK FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 241")), -1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_FUNDCELOW")), 2);
    for (const char *t : {"JBBILPOZ", "BILPOZ", "BILMAP", "BUF_JBBILPOZ"})
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
}

TEST_F(SlownikBilansu, TheBudgetExecutionAndConsolidatedBalanceSheetsOf2018AndTheDefaultMapping)
{
    const QVariant koniec2018 = serwer() ? QVariant(QDate(2018, 12, 31)) : QVariant(QStringLiteral("2018-12-31"));
    const QString ile = QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR = ? AND TYP = ? AND DPOCZ <= ? AND DKON >= ?");
    // The unit sheet has 75 of these 150. The four counts below give 12 + 17 + 23 + 23 = 75, which
    // is the whole rest, so each position of the other two sheets is in force at the end of 2018
    // and the dictionary holds no further sheet.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ")), 150);
    EXPECT_EQ(liczba(ile, {QStringLiteral("BILB"), QStringLiteral("A"), koniec2018, koniec2018}), 12);
    EXPECT_EQ(liczba(ile, {QStringLiteral("BILB"), QStringLiteral("P"), koniec2018, koniec2018}), 17);
    EXPECT_EQ(liczba(ile, {QStringLiteral("BILS"), QStringLiteral("A"), koniec2018, koniec2018}), 23);
    EXPECT_EQ(liczba(ile, {QStringLiteral("BILS"), QStringLiteral("P"), koniec2018, koniec2018}), 23);
    const struct {
        int id;
        const char *typSpr, *nazwa;
        int kolej, parent;
    } spot[] = {
        {204, "BILB", "1.2. Pozostałe środki pieniężne", 400, 149},
        {205, "BILB", "1. Wynik wykonania budżetu (+,-)", 800, 167},
        {208, "BILB", "1.3. Niewykonane wydatki (-)", 830, 205},
        {212, "BILB", "5. Skumulowany wynik budżetu (+, -)", 1300, 167},
        {314, "BILB", "III. Rozliczenia międzyokresowe", 1200, 0},
        {160, "BILB", "Suma aktywów", 9000, 0},
        {213, "BILS", "II. Skumulowany wynik budżetu(+,-)", 300, 64},
        {216, "BILS", "VI. Kapitały mniejszości", 1100, 64},
        {302, "BILS", "1.4. Środki trwałe w budowie (inwestycje)", 700, 184},
        {303, "BILS", "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)", 800, 184},
        {184, "BILS", "III. Rzeczowe aktywa trwałe", 400, 451},
        {486, "BILS", "E. Ujemna wartość firmy jednostek podporządkowanych", 2200, 0},
        {69, "BILS", "Suma pasywów", 9000, 0},
    };
    for (const auto &s : spot) {
        EXPECT_EQ(wartosc(QStringLiteral("SELECT NAZWA FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}).toString().trimmed(),
                  QString::fromUtf8(s.nazwa))
            << s.id;
        // The sheets share one table and one range of ids (212 is BILB, 213 is BILS), so the id
        // alone does not tell the sheet.
        EXPECT_EQ(wartosc(QStringLiteral("SELECT TYPSPR FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}).toString().trimmed(),
                  QLatin1String(s.typSpr))
            << s.id;
        EXPECT_EQ(liczba(QStringLiteral("SELECT KOLEJ FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}), s.kolej) << s.id;
        EXPECT_EQ(liczba(QStringLiteral("SELECT PARENT FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ?"), {s.id}), s.parent) << s.id;
    }
    // A parent is a position of the same balance sheet.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ S WHERE S.TYPSPR IN ('BILB', 'BILS') AND S.PARENT <> 0 AND "
                                    "NOT EXISTS (SELECT 1 FROM S_BILANSPOZ P WHERE P.ID_S_BILPOZ = S.PARENT AND P.TYPSPR = S.TYPSPR)")),
              0);
    // The default mapping joins unit positions to consolidated ones of the same side, whole.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSMAP")), 30);
    // The inner joins drop a mapping row whose unit or consolidated position is missing, and the
    // conditions drop one that crosses sides or carries a part other than 100. Getting 30 again,
    // the same as the bare count, shows that no row was lost.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSMAP M JOIN S_BILANSPOZ J ON J.ID_S_BILPOZ = M.POLE1 "
                                    "JOIN S_BILANSPOZ S ON S.ID_S_BILPOZ = M.POLE2 WHERE J.TYPSPR = 'BILJ' AND S.TYPSPR = 'BILS' "
                                    "AND J.TYP = S.TYP AND M.CZESC = 100")),
              30);
    EXPECT_EQ(liczba(QStringLiteral("SELECT POLE2 FROM S_BILANSMAP WHERE POLE1 = 217")), 302);
}

// The unit balance sheet of the forms from October 2012 to 2017 in a new
// installation: both sides whole, the liabilities and provisions under
// their C (the form of 2018 hangs them under D), the side totals; an earlier
// year has no whole form and the dictionary says so.
TEST_F(SlownikBilansu, TheUnitBalanceSheetFromOctober2012IsWholeAndAnEarlierYearIsNot)
{
    // The dates sit on both sides of the change: 30 September 2012 is the last day before the form
    // begins, and 31 December 2012 the first year end inside it. The 2019 date falls under the
    // later form, which must be whole too.
    const struct {
        QDate dzien;
        bool pelny;
    } dni[] = {{QDate(2011, 12, 31), false}, {QDate(2012, 9, 30), false}, {QDate(2012, 12, 31), true},
               {QDate(2015, 12, 31), true},  {QDate(2017, 12, 31), true}, {QDate(2019, 12, 31), true}};
    for (const auto &d : dni)
        EXPECT_EQ(bilanse::SlownikBilansuPelny(baza(), QStringLiteral("BILJ"), d.dzien), d.pelny) << qPrintable(d.dzien.toString());

    kontekst.ROK = QStringLiteral("15");
    kontekst.DPOCZ = QDate(2015, 10, 1);
    kontekst.DKON = QDate(2015, 12, 31);
    bilanse::TdtmBilPozJB modul(&kontekst);
    modul.Rok = QStringLiteral("15");
    modul.IdJst = kJst;
    // Builds the module's rows for the last quarter of 2015, so the context and Rok are set before
    // it and the views and lookups are read after it.
    modul.AktualizujBilPoz();
    EXPECT_EQ(modul.Widok(QStringLiteral("A")).size(), 39);
    EXPECT_EQ(modul.Widok(QStringLiteral("P")).size(), 21);
    // Translates a dictionary id into the id of the module's own row, since NazwaRodzica is asked
    // by row id. It returns 0 when the period has no such position.
    auto wiersz = [&](int idS) {
        for (const bilanse::PozycjaBilansu &p : modul.Wiersze())
            if (p.ID_S_BILPOZ == idS)
                return p.ID_BILPOZ;
        return 0;
    };
    // Every position under its parent of the same year; the roots are the sections and the totals.
    QStringList korzenie;
    // A row with parent 0 is gathered as a root with its side in front. For any other row the
    // parent must be found among the module's rows, so a parent that exists in another year alone
    // would fail here.
    for (const bilanse::PozycjaBilansu &p : modul.Wiersze()) {
        if (p.PARENT == 0)
            korzenie << QStringLiteral("%1 %2").arg(p.TYP, p.NAZWA);
        else
            EXPECT_NE(modul.Pozycja(p.PARENT), nullptr) << p.ID_S_BILPOZ;
    }
    // Sorting makes the comparison independent of row order, so the expected list has to be kept
    // in sorted order too. Comparing whole lists also catches an extra root.
    korzenie.sort();
    EXPECT_EQ(korzenie, (QStringList{"A A. Aktywa trwałe", "A B. Aktywa obrotowe", "A Suma aktywów", "P A. Fundusze",
                                     "P B. Państwowe fundusze celowe", "P C. Zobowiązania i rezerwy na zobowiązania",
                                     "P D. Fundusze specjalne", "P Suma pasywów"}));
    // The dictionary stores 308, the D section, as the parent of 244, as the first test checks.
    // For 2015 the same position must come out under C, so the parent has to depend on the year
    // and cannot simply be copied from that column.
    for (int idS : {244, 245, 253})
        EXPECT_EQ(modul.NazwaRodzica(wiersz(idS)), QStringLiteral("C. Zobowiązania i rezerwy na zobowiązania")) << idS;
    // III. is not among the roots listed above, so this parent is itself nested.
    EXPECT_EQ(modul.NazwaRodzica(wiersz(233)), QStringLiteral("III. Krótkoterminowe aktywa finansowe"));
}
