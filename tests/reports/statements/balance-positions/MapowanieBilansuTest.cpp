// The mapping of unit balance positions to consolidated ones over the
// pre-built database of both storages: the window's module opens with the
// stored assignments, assigns each pair once with the share 100, and
// replaces the year's assignments in one transaction.
#include "../../framework/BazaTestowa.h"
#include "reports/statements/balance-positions/dmBilMapJB.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"
#include "reports/statements/balance-positions/uPozycjeOkresu.h"

#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using bilanse::TdtmBilMapJB;

// The fixture prepares both sides of a mapping for one JST and the year "19": unit positions in
// JBBILPOZ, produced by the positions module, and three consolidated positions in BILPOZ, inserted
// directly. The mapping tests then drive `modul` through load, assign, save and reopen, and check
// the outcome both in its lists and in BILMAP. A second module object on the same context stands
// for reopening the window, so it sees only what was saved. The remaining tests use the same data
// for the period loader and for filling BILPOZ from the dictionary; the rounding test needs no
// database.
class MapowanieBilansu : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // AktualizujBilPoz only fills the module's memory; without Zapisz the JBBILPOZ table would
        // stay empty and every lookup by name in the tests would find nothing.
        bilanse::TdtmBilPozJB pozycje(&kontekst);
        pozycje.Rok = QStringLiteral("19");
        pozycje.IdJst = kJst;
        pozycje.AktualizujBilPoz();
        ASSERT_TRUE(pozycje.Zapisz());
        // All three rows get the same dictionary id, 1, and the same end date, so they differ only
        // in name and start date. The shared id is what lets a single default pair match two
        // positions later; the December start puts C. outside a period that begins in January.
        for (const PozSkons &p : {PozSkons{"A. Aktywa trwałe", QDate(2018, 1, 1)}, PozSkons{"B. Aktywa obrotowe", QDate(2018, 1, 1)},
                                  PozSkons{"C. Nowa od grudnia", QDate(2019, 12, 1)}})
            wykonaj(QStringLiteral("INSERT INTO BILPOZ (ID_JST, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, "
                                   "TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, '19', '4', 0, 'A', ?, 'N', 'T', 100, 0, "
                                   "'BILS', ?, ?, 'B', 'T', 1)"),
                    {kJst, QString::fromUtf8(p.nazwa), data(p.od), data(QDate(2080, 12, 31))});
        // The module is a member built before SetUp runs, so its year and JST have to be set here,
        // ahead of the first load.
        modul.Rok = QStringLiteral("19");
        modul.IdJst = kJst;
    }
    struct PozSkons {
        const char *nazwa;
        QDate od;
    };
    // The server takes a real date, the other storage an ISO text; both must match the form
    // already in the tables or the date comparisons in SQL would go wrong.
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
    // Ids are assigned by the database, so tests find positions by name. The A. and B. names occur
    // on both sides, hence one lookup per table.
    int jednostkowa(const char *nazwa)
    {
        return liczba(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE NAZWA = ?"), {QString::fromUtf8(nazwa)});
    }
    int skonsolidowana(const char *nazwa)
    {
        return liczba(QStringLiteral("SELECT ID_BILPOZ FROM BILPOZ WHERE NAZWA = ?"), {QString::fromUtf8(nazwa)});
    }
    TdtmBilMapJB modul{&kontekst};
};

TEST_F(MapowanieBilansu, TheAssignmentsMakeTheRoundTripAndOpenAsStored)
{
    modul.WczytajPozycjeIMapowanie();
    EXPECT_EQ(modul.Jednostkowe().size(), 65);
    EXPECT_EQ(modul.Skonsolidowane().size(), 2);   // the one from December is not in force for the whole period
    // Nothing is stored yet, and the dictionary id 1 given in SetUp matches none of the shipped
    // default pairs, so the list opens empty.
    EXPECT_TRUE(modul.Przypisania().isEmpty());
    const int grunty = jednostkowa("1.1. Grunty"), zapasy = jednostkowa("I. Zapasy");
    const int trwale = skonsolidowana("A. Aktywa trwałe"), obrotowe = skonsolidowana("B. Aktywa obrotowe");
    EXPECT_TRUE(modul.Przypisz(grunty, trwale));
    // Repeating a pair still reports success; the size of 2 checked below shows that no second row
    // was added.
    EXPECT_TRUE(modul.Przypisz(grunty, trwale));   // kept once
    EXPECT_TRUE(modul.Przypisz(zapasy, obrotowe));
    // The id exists in BILPOZ, but the position is not among those loaded for the period, so the
    // pair is refused.
    EXPECT_FALSE(modul.Przypisz(zapasy, skonsolidowana("C. Nowa od grudnia")));
    ASSERT_EQ(modul.Przypisania().size(), 2);
    EXPECT_EQ(modul.Przypisania().at(0).CZESC, 100.0);
    EXPECT_EQ(modul.Nazwa1(modul.Przypisania().at(0)), QStringLiteral("1.1. Grunty"));
    EXPECT_EQ(modul.Nazwa2(modul.Przypisania().at(0)), QStringLiteral("A. Aktywa trwałe"));
    EXPECT_EQ(modul.NazwaJednostki(modul.Przypisania().at(0).ID_JB), QStringLiteral("Wszystkie"));
    EXPECT_EQ(modul.PrzypisaneDoJednostkowej(grunty), QList<int>{trwale});
    ASSERT_TRUE(modul.ZapiszMapowanie());

    // Defaults in the dictionary do not replace what is stored on opening. A
    // default pairs dictionary ids: here the stocks with the dictionary id of
    // both consolidated positions in force.
    wykonaj(QStringLiteral("INSERT INTO S_BILANSMAP (POLE1, POLE2, CZESC) VALUES (73, 1, 100)"));
    TdtmBilMapJB ponownie(&kontekst);
    ponownie.Rok = QStringLiteral("19");
    ponownie.IdJst = kJst;
    ponownie.WczytajPozycjeIMapowanie();
    ASSERT_EQ(ponownie.Przypisania().size(), 2);
    EXPECT_EQ(ponownie.Przypisania(), modul.Przypisania());
    // Loading the defaults on request replaces the list: the pair of "1.1. Grunty" disappears, and
    // the one dictionary pair (73, 1) becomes two rows, stocks to A. and stocks to B.
    ponownie.WczytajDomyslne();
    ASSERT_EQ(ponownie.Przypisania().size(), 2);
    EXPECT_EQ(ponownie.Przypisania().at(0).POLE1, zapasy);
    EXPECT_EQ(ponownie.Przypisania().at(1).POLE1, zapasy);
    EXPECT_EQ(ponownie.PrzypisaneDoJednostkowej(zapasy).size(), 2);
    // This returns to the stored list. Both lists have two rows, so the size alone proves little;
    // the removal of the pair (grunty, trwale) below succeeds only because the stored pairs are
    // back.
    ponownie.PobierzAktualne();
    EXPECT_EQ(ponownie.Przypisania().size(), 2);

    // Removing, and saving an empty list, deletes the year's assignments only.
    wykonaj(QStringLiteral("INSERT INTO BILMAP (ID_JST, ID_JB, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) VALUES (?, 0, '18', '4', 0, 1, 2, 100)"),
            {kJst});
    EXPECT_TRUE(ponownie.UsunPrzypisanie(grunty, trwale));
    EXPECT_FALSE(ponownie.UsunPrzypisanie(grunty, trwale));
    EXPECT_TRUE(ponownie.UsunPrzypisanie(zapasy, obrotowe));
    ASSERT_TRUE(ponownie.ZapiszMapowanie());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ROK = '19'")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ROK = '18'")), 1);
}

// The dictionary ids are changed before the load because default pairs are resolved to the JST's
// own position ids at that moment.
TEST_F(MapowanieBilansu, AJstWithoutItsOwnAssignmentsOpensWithTheDefaults)
{
    // The consolidated positions as the dictionary's: A. (451), B. (463), and C. (469) not in force.
    wykonaj(QStringLiteral("UPDATE BILPOZ SET ID_S_BILPOZ = 451 WHERE NAZWA = ?"), {QStringLiteral("A. Aktywa trwałe")});
    wykonaj(QStringLiteral("UPDATE BILPOZ SET ID_S_BILPOZ = 463 WHERE NAZWA = ?"), {QStringLiteral("B. Aktywa obrotowe")});
    wykonaj(QStringLiteral("UPDATE BILPOZ SET ID_S_BILPOZ = 469 WHERE NAZWA = ?"), {QStringLiteral("C. Nowa od grudnia")});
    modul.WczytajPozycjeIMapowanie();
    const int trwaleJ = jednostkowa("A. Aktywa trwałe"), obrotoweJ = jednostkowa("B. Aktywa obrotowe");
    const int trwaleS = skonsolidowana("A. Aktywa trwałe"), obrotoweS = skonsolidowana("B. Aktywa obrotowe");
    // Of the shipped pairs only those with both positions in force for the period.
    ASSERT_EQ(modul.Przypisania().size(), 2);
    EXPECT_EQ(modul.PrzypisaneDoJednostkowej(trwaleJ), QList<int>{trwaleS});
    EXPECT_EQ(modul.PrzypisaneDoJednostkowej(obrotoweJ), QList<int>{obrotoweS});
    for (const auto &p : modul.Przypisania()) {
        EXPECT_EQ(p.ID_JST, kJst);
        EXPECT_EQ(p.ROK, QStringLiteral("19"));
        EXPECT_EQ(p.CZESC, 100.0);
    }
    ASSERT_TRUE(modul.ZapiszMapowanie());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ROK = '19' AND ID_JST = ?"), {kJst}), 2);

    // Once the JST keeps its own (here one pair fewer), that is what opens.
    ASSERT_TRUE(modul.UsunPrzypisanie(obrotoweJ, obrotoweS));
    // The earlier save left two rows, so reopening with one shows that saving replaces the rows
    // instead of adding to them, and that the defaults do not bring the removed pair back.
    ASSERT_TRUE(modul.ZapiszMapowanie());
    TdtmBilMapJB ponownie(&kontekst);
    ponownie.Rok = QStringLiteral("19");
    ponownie.IdJst = kJst;
    ponownie.WczytajPozycjeIMapowanie();
    ASSERT_EQ(ponownie.Przypisania().size(), 1);
    EXPECT_EQ(ponownie.Przypisania().at(0).POLE2, trwaleS);
}

// ---- the period's positions in memory, and the roundings ----------------------------------------------------

TEST(ZaokraglenieKwot, HalvesGoAwayFromZeroAndThousandsRoundTwice)
{
    const struct {
        double x;
        qint32 calosc, tysiace;
    } przypadki[] = {
        {0.5, 1, 0}, {-0.5, -1, 0}, {0.49, 0, 0}, {2.5, 3, 0}, {-2.5, -3, 0},
        {1500, 1500, 2}, {-2500, -2500, -3}, {1499.5, 1500, 2}, {1499.4, 1499, 1},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(uPozycjeOkresu::ZaokraglijPolowkiOdZera(p.x), p.calosc) << p.x;
        EXPECT_EQ(uPozycjeOkresu::ZaokraglijDoTysiecy(p.x), p.tysiace) << p.x;
    }
}

TEST_F(MapowanieBilansu, ThePeriodsPositionsInForceAreLoadedByFieldNameAndCopiedBack)
{
    db::Query q(nullptr);
    q.setDatabase(kontekst.DB_JB);
    q.setSql(QStringLiteral("SELECT * FROM BILPOZ WHERE TYPSPR='BILS' AND ROK=:Rok AND OKRES=:Okres AND OKRES2=:Okres2 AND ID_JST=:idjst"));
    db::MemTable m;
    m.addField(QStringLiteral("NAZWA"), db::FieldType::String, 252);
    m.addField(QStringLiteral("ID_BILPOZ"), db::FieldType::Integer);
    m.addField(QStringLiteral("DKON"), db::FieldType::Date);
    // The flag chooses between only the positions in force for the whole period (true) and all of
    // the year's positions (false). The second call finds 3 rows, not 5, so each load replaces the
    // table's contents.
    uPozycjeOkresu::WczytajPozycjeOkresu(q, m, QStringLiteral("19"), true, kJst, QStringLiteral("4"), kontekst.DPOCZ, kontekst.DKON);
    EXPECT_EQ(m.recordCount(), 2);   // the position from December is left out
    uPozycjeOkresu::WczytajPozycjeOkresu(q, m, QStringLiteral("19"), false, kJst, QStringLiteral("4"), kontekst.DPOCZ, kontekst.DKON);
    EXPECT_EQ(m.recordCount(), 3);
    // All three rows share this end date, so the check holds whichever record is current.
    EXPECT_EQ(m.fieldByName(QStringLiteral("DKON")).value().toDate(), QDate(2080, 12, 31));

    db::MemTable kopia;
    kopia.addField(QStringLiteral("A"), db::FieldType::String, 252);
    kopia.addField(QStringLiteral("B"), db::FieldType::Integer);
    kopia.open();
    // The copy goes by position, not by name: NAZWA lands in A and ID_BILPOZ in B, while the third
    // field, DKON, has no counterpart in the target.
    uPozycjeOkresu::KopiujDoTabeli(m, kopia);   // field i into field i
    ASSERT_EQ(kopia.recordCount(), 3);
    kopia.first();
    EXPECT_FALSE(kopia.fieldByName(QStringLiteral("A")).asString().isEmpty());
    EXPECT_GT(kopia.fieldByName(QStringLiteral("B")).asInteger(), 0);
}

TEST_F(MapowanieBilansu, AJstWithoutConsolidatedPositionsGetsThemFromTheDictionaryOnce)
{
    wykonaj(QStringLiteral("DELETE FROM BILPOZ"));
    const auto d = [this](const QDate &x) { return data(x); };
    // The expected count is taken from the dictionary itself, as the positions in force on the
    // last day of 2019, so it does not depend on how many are shipped. The check that it exceeds
    // zero keeps the comparisons from passing on an empty dictionary.
    const int wSlowniku = liczba(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR='BILS' AND DPOCZ <= ? AND DKON >= ?"),
                                 {d(QDate(2019, 12, 31)), d(QDate(2019, 12, 31))});
    ASSERT_GT(wSlowniku, 0);
    EXPECT_EQ(modul.UzupelnijPozycjeSkonsolidowane(), wSlowniku);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILPOZ WHERE ID_JST=? AND ROK='19' AND TYPSPR='BILS'"), {kJst}), wSlowniku);
    // Every parent is the JST's own position of the dictionary parent.
    const QList<QVariantList> rodzice = db::selectRows(
        baza(), QStringLiteral("SELECT S.PARENT, R.ID_S_BILPOZ FROM BILPOZ P JOIN S_BILANSPOZ S ON S.ID_S_BILPOZ = P.ID_S_BILPOZ "
                               "AND S.TYPSPR = 'BILS' LEFT JOIN BILPOZ R ON R.ID_BILPOZ = P.PARENT AND R.ID_JST = P.ID_JST "
                               "WHERE P.ID_JST = ? AND S.DPOCZ <= ? AND S.DKON >= ?"),
        {kJst, d(QDate(2019, 12, 31)), d(QDate(2019, 12, 31))});
    int dzieci = 0;
    for (const QVariantList &r : rodzice) {
        // A dictionary parent of 0 marks a top-level position, which has nothing to compare.
        if (r.value(0).toInt() == 0)
            continue;
        ++dzieci;
        EXPECT_EQ(r.value(1).toInt(), r.value(0).toInt());
    }
    // Without at least one child the loop would have compared nothing and still passed.
    EXPECT_GT(dzieci, 0);
    // Filled once: the JST's positions are its own from then on.
    EXPECT_EQ(modul.UzupelnijPozycjeSkonsolidowane(), 0);
    // Opening the mapping must not add positions either, so the count is checked again after the
    // load.
    modul.WczytajPozycjeIMapowanie();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILPOZ WHERE ID_JST=?"), {kJst}), wSlowniku);
}
