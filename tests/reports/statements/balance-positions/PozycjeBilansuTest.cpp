// The balance positions module over the pre-built database of both storages:
// order numbers, the synchronisation with the dictionary, adding, deleting
// or withdrawing, moving and re-parenting, the copy of last year's positions,
// and the save that writes everything or nothing.
#include "../../framework/BazaTestowa.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"
#include "support/TestDb.h"

#include "platform/ui/DialogService.h"

#include <gtest/gtest.h>

using bilanse::PozycjaBilansu;
using bilanse::TdtmBilPozJB;

// ---- order numbers, without a database -------------------------------------------------------------------

TEST(KolejPozycji, TheNextNumberOfAChild)
{
    QList<int> sto;
    for (int i = 1; i <= 99; ++i)
        sto << 2100 + i;
    const struct {
        QList<int> dzieci;
        int k;
        int nastepna;
        bool przenumeruj;
    } przypadki[] = {
        {{}, 2100, 2101, false},
        {{2101, 2102, 2105}, 2100, 2106, false},
        {{2101, 2199}, 2100, 2103, true},       // reached k + 99: renumbered, the new one follows
        {{2150}, 2100, 2151, false},
        {{2000}, 2100, 2101, false},            // never below k + 1
        {sto, 2100, -1, false},                 // 99 children: refused
    };
    for (const auto &p : przypadki) {
        bool przenumeruj = false;
        EXPECT_EQ(bilanse::NastepnaKolej(p.dzieci, p.k, &przenumeruj), p.nastepna) << p.dzieci.size();
        EXPECT_EQ(przenumeruj, p.przenumeruj) << p.dzieci.size();
    }
}

// ---- over a database -------------------------------------------------------------------------------------

class PozycjeBilansu : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        modul = std::make_unique<TdtmBilPozJB>(&kontekst);
        modul->Rok = QStringLiteral("19");
        modul->IdJst = kJst;
    }
    void TearDown() override
    {
        modul.reset();
        BazaTestowa::TearDown();
    }
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
    int zapisane(const QString &warunek = QStringLiteral("1=1"), const QVariantList &p = {})
    {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE %1").arg(warunek), p);
    }
    // The row of the dictionary position `idS` (common to all units).
    int wiersz(int idS) const
    {
        for (const PozycjaBilansu &p : modul->Wiersze())
            if (p.ID_S_BILPOZ == idS && p.ID_JB == 0)
                return p.ID_BILPOZ;
        return 0;
    }
    // The open module synchronised and saved; its rows read again.
    void otwarte()
    {
        modul->AktualizujBilPoz();
        ASSERT_TRUE(modul->Zapisz());
    }
    // A unit balance sheet of the year with an amount of a position; approved when `dataZak` is given.
    void bilans(int idSpraw, int idBilPoz, double spocz, const QDate &dataZak = {})
    {
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK) "
                               "VALUES (?, ?, ?, '19', '4', 0, 'BILJ', 0, ?, ?)"),
                {idSpraw, kJb, kJst, idSpraw, dataZak.isValid() ? data(dataZak) : QVariant(QMetaType(QMetaType::QString))});
        wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ID_JST, ID_JB, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON) "
                               "VALUES (?, ?, ?, '19', '4', ?, ?, 0)"),
                {idSpraw, kJst, kJb, idBilPoz, spocz});
    }
    std::unique_ptr<TdtmBilPozJB> modul;
};

TEST_F(PozycjeBilansu, TheOpeningSynchronisationIsWrittenOnlyBySaving)
{
    modul->AktualizujBilPoz();
    // The positions of 2019: those of 2018 on, both sides.
    EXPECT_EQ(modul->Widok(QStringLiteral("A")).size(), 40);
    EXPECT_EQ(modul->Widok(QStringLiteral("P")).size(), 25);
    EXPECT_EQ(zapisane(), 0);
    EXPECT_TRUE(modul->Zmieniony());
    // Parents resolved to the rows; never a row under itself.
    const PozycjaBilansu *grunty = modul->Pozycja(wiersz(301));
    ASSERT_NE(grunty, nullptr);
    EXPECT_EQ(grunty->PARENT, wiersz(5));
    for (const PozycjaBilansu &p : modul->Wiersze())
        EXPECT_NE(p.PARENT, p.ID_BILPOZ);
    EXPECT_EQ(modul->NazwaRodzica(wiersz(244)), QStringLiteral("D. Zobowiazania i rezerwy na zobowiązania"));

    // Leaving without saving: nothing written. Saving: every row, once.
    TdtmBilPozJB inny(&kontekst);
    inny.Rok = QStringLiteral("19");
    inny.IdJst = kJst;
    inny.AktualizujBilPoz();
    EXPECT_EQ(zapisane(), 0);
    ASSERT_TRUE(modul->Zapisz());
    EXPECT_EQ(zapisane(), 65);
    EXPECT_FALSE(modul->Zmieniony());
    EXPECT_EQ(zapisane(QStringLiteral("PARENT = ID_BILPOZ")), 0);
    EXPECT_EQ(zapisane(QStringLiteral("STATUS = 'B' AND MAP = 'T' AND ID_JB = 0")), 65);
    // A second synchronisation changes nothing.
    modul->AktualizujBilPoz();
    EXPECT_FALSE(modul->Zmieniony());
}

TEST_F(PozycjeBilansu, APositionTheDictionaryWithdrawsInThePeriodIsDeletedOrWithdrawn)
{
    otwarte();
    const int gotowe = wiersz(224), towary = wiersz(225);
    // Both end on the period's last day, beginning on it.
    wykonaj(QStringLiteral("UPDATE S_BILANSPOZ SET DPOCZ = ?, DKON = ? WHERE ID_S_BILPOZ IN (224, 225)"),
            {data(QDate(2019, 12, 31)), data(QDate(2019, 12, 31))});
    bilans(801, towary, 12.5);   // a non-zero amount keeps it
    modul->AktualizujBilPoz();
    EXPECT_EQ(modul->Pozycja(gotowe), nullptr);
    ASSERT_NE(modul->Pozycja(towary), nullptr);
    EXPECT_EQ(modul->Pozycja(towary)->STATUS, QStringLiteral("D"));
    EXPECT_EQ(modul->Pozycja(towary)->WIDOCZNE, QStringLiteral("N"));
    ASSERT_TRUE(modul->Zapisz());
    EXPECT_EQ(zapisane(QStringLiteral("ID_BILPOZ = ?"), {gotowe}), 0);
    EXPECT_EQ(zapisane(QStringLiteral("ID_BILPOZ = ? AND STATUS = 'D'"), {towary}), 1);
}

TEST_F(PozycjeBilansu, AddingUnderADictionaryPositionOrBesideAUserPosition)
{
    otwarte();
    modul->IdJb = kJb;
    const int pozostale = wiersz(229);   // "4. Pozostałe należności", may not take children
    EXPECT_EQ(modul->DodajPozycje(pozostale, QStringLiteral("x")), 0);
    EXPECT_EQ(dialogs->texts().value(0), QStringLiteral("Do tej pozycji nie można dodać nowej podpozycji."));

    const int budynki = wiersz(6);       // "1.2. Budynki ...", may
    QList<int> nowe;
    const QString nazwa = QStringLiteral("Budynek 'Ratusz' przy ul. O'Hary");
    EXPECT_EQ(modul->DodajPozycje(budynki, nazwa, &nowe), 0);
    ASSERT_EQ(nowe.size(), 1);
    const PozycjaBilansu *ratusz = modul->Pozycja(nowe.at(0));
    EXPECT_EQ(ratusz->PARENT, budynki);
    EXPECT_EQ(ratusz->KOLEJ, 601);
    EXPECT_EQ(ratusz->STATUS, QStringLiteral("U"));
    EXPECT_EQ(ratusz->ID_JB, kJb);
    EXPECT_FALSE(ratusz->MAP);
    // Beside a user position: a sibling, the next number.
    nowe.clear();
    EXPECT_EQ(modul->DodajPozycje(ratusz->ID_BILPOZ, QStringLiteral("Magazyn"), &nowe), 0);
    ASSERT_EQ(nowe.size(), 1);
    EXPECT_EQ(modul->Pozycja(nowe.at(0))->PARENT, budynki);
    EXPECT_EQ(modul->Pozycja(nowe.at(0))->KOLEJ, 602);
    // The same name again: refused with a warning.
    EXPECT_EQ(modul->DodajPozycje(budynki, QStringLiteral("Magazyn")), 1);
    EXPECT_TRUE(dialogs->texts().last().contains(QStringLiteral("\"Magazyn\"")));

    ASSERT_TRUE(modul->Zapisz());
    const int id = liczba(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE NAZWA = ?"), {nazwa});
    EXPECT_GT(id, 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT ID_S_BILPOZ FROM JBBILPOZ WHERE ID_BILPOZ = ?"), {id}), id + 10000);
    EXPECT_EQ(liczba(QStringLiteral("SELECT PARENT FROM JBBILPOZ WHERE ID_BILPOZ = ?"), {id}), budynki);
    ASSERT_NE(modul->Pozycja(id), nullptr);
    EXPECT_EQ(modul->Pozycja(id)->NAZWA, nazwa);
    // The apostrophes work in the order numbers of the database too.
    EXPECT_EQ(bilanse::PodajNastepnaKolej(baza(), budynki, 0, kJb), 603);
    EXPECT_EQ(bilanse::PodajNastepnaKolej(baza(), budynki, 0, 0), 601);   // another unit's children do not count
}

TEST_F(PozycjeBilansu, AddingForAllUnitsPassesOverTheUnitsThatHaveTheName)
{
    dodajJednostke(101);
    dodajJednostke(102);
    dodajDaneJednostki(kJb, QDate(2019, 1, 1), QDate(2080, 12, 31), {}, {});
    dodajDaneJednostki(101, QDate(2019, 1, 1), QDate(2080, 12, 31), {}, {});
    dodajDaneJednostki(102, QDate(2019, 1, 1), QDate(2080, 12, 31), {}, {});
    otwarte();
    const int budynki = wiersz(6);
    modul->IdJb = 101;
    modul->DodajPozycje(budynki, QStringLiteral("Hala"));
    modul->IdJb = 102;
    modul->DodajPozycje(budynki, QStringLiteral("Hala"));
    modul->IdJb = 0;
    QList<int> nowe;
    EXPECT_EQ(modul->DodajPozycje(budynki, QStringLiteral("Hala"), &nowe), 2);
    ASSERT_EQ(nowe.size(), 1);
    EXPECT_EQ(modul->Pozycja(nowe.at(0))->ID_JB, kJb);
}

TEST_F(PozycjeBilansu, APositionInAReportIsWithdrawnAndADeletedOneTakesItsMappingAlong)
{
    otwarte();
    modul->IdJb = kJb;
    QList<int> nowe;
    for (const char *n : {"Kwota", "Zatwierdzona", "Zero", "Zmapowana"})
        modul->DodajPozycje(wiersz(6), QString::fromLatin1(n), &nowe);
    ASSERT_TRUE(modul->Zapisz());
    auto id = [&](const char *n) { return liczba(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE NAZWA = ?"), {QString::fromLatin1(n)}); };
    bilans(901, id("Kwota"), 0.004);                       // rounds to no cent: still zero
    bilans(902, id("Kwota"), 0.01);
    bilans(903, id("Zatwierdzona"), 0, QDate(2020, 2, 1));
    bilans(904, id("Zero"), 0);
    wykonaj(QStringLiteral("INSERT INTO BILMAP (ID_JST, ID_JB, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) VALUES (?, ?, '19', '4', 0, ?, 7, 100)"),
            {kJst, kJb, id("Zmapowana")});
    wykonaj(QStringLiteral("INSERT INTO BILMAP (ID_JST, ID_JB, ROK, OKRES, OKRES2, POLE1, POLE2, CZESC) VALUES (?, ?, '18', '4', 0, ?, 7, 100)"),
            {kJst, kJb, id("Zmapowana")});

    EXPECT_FALSE(modul->UsunLubWycofaj(id("Kwota"), true));
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Nie można usunąć pozycji, dla której wprowadzono w sprawozdaniu \r\nniezerową wartość!"));
    EXPECT_FALSE(modul->UsunLubWycofaj(id("Zatwierdzona"), true));
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Nie można usunąć pozycji, znajdującej się w zatwierdzonym sprawozdaniu!"));
    EXPECT_TRUE(modul->UsunLubWycofaj(id("Zero"), true));
    EXPECT_TRUE(modul->UsunLubWycofaj(id("Zmapowana"), true));
    ASSERT_TRUE(modul->Zapisz());
    EXPECT_EQ(zapisane(QStringLiteral("NAZWA IN ('Kwota', 'Zatwierdzona') AND STATUS = 'D' AND WIDOCZNE = 'N'")), 2);
    EXPECT_EQ(zapisane(QStringLiteral("NAZWA IN ('Zero', 'Zmapowana')")), 0);
    // The year's mapping of the deleted position is gone; another year's stays.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ROK = '19'")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BILMAP WHERE ROK = '18'")), 1);
}

TEST_F(PozycjeBilansu, MovingAndReParentingNeverMakeARowItsOwnAncestor)
{
    otwarte();
    modul->IdJb = kJb;
    QList<int> nowe;
    modul->DodajPozycje(wiersz(6), QStringLiteral("Pierwsza"), &nowe);
    modul->DodajPozycje(wiersz(6), QStringLiteral("Druga"), &nowe);
    ASSERT_EQ(nowe.size(), 2);
    const int a = nowe.at(0), b = nowe.at(1);
    EXPECT_TRUE(modul->PrzesunWDol(a));
    EXPECT_EQ(modul->Pozycja(a)->KOLEJ, 602);
    EXPECT_EQ(modul->Pozycja(b)->KOLEJ, 601);
    EXPECT_FALSE(modul->PrzesunWGore(b));          // a dictionary row above it
    EXPECT_FALSE(modul->PrzesunWDol(wiersz(6)));   // dictionary rows do not move
    // A new parent: never itself, never a descendant.
    EXPECT_FALSE(modul->ZmienRodzica(a, a));
    modul->Pozycja(a);
    EXPECT_TRUE(modul->ZmienRodzica(b, wiersz(7)));
    EXPECT_EQ(modul->Pozycja(b)->PARENT, wiersz(7));
    EXPECT_FALSE(modul->ZmienRodzica(wiersz(7), b));
    // The picker: a row that takes no children gives -1, a user row its parent.
    EXPECT_EQ(modul->RodzicZWybranej(wiersz(229)), -1);
    EXPECT_EQ(modul->RodzicZWybranej(wiersz(8)), wiersz(8));
    EXPECT_EQ(modul->RodzicZWybranej(a), wiersz(6));
    EXPECT_FALSE(modul->UstawDaty(a, QDate(2019, 12, 31), QDate(2019, 1, 1)));
    EXPECT_EQ(dialogs->texts().last(),
              QStringLiteral("Data końca obowiązywania wpisu nie może być wcześniejsza niż data początku obowiązywania."));
}

TEST_F(PozycjeBilansu, LastYearsUserPositionsAreCopiedUnderTheirParents)
{
    // Last year: a user position under "1.2. Budynki" and one under that user position.
    TdtmBilPozJB zeszly(&kontekst);
    zeszly.Rok = QStringLiteral("18");
    zeszly.IdJst = kJst;
    zeszly.IdJb = kJb;
    zeszly.AktualizujBilPoz();
    int budynki18 = 0;
    for (const PozycjaBilansu &p : zeszly.Wiersze())
        if (p.ID_S_BILPOZ == 6)
            budynki18 = p.ID_BILPOZ;
    QList<int> nowe;
    zeszly.DodajPozycje(budynki18, QStringLiteral("Ratusz"), &nowe);
    ASSERT_TRUE(zeszly.Zapisz());
    const int ratusz = liczba(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE NAZWA = 'Ratusz'"));
    wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, "
                           "TYPSPR, STATUS, MAP, ID_S_BILPOZ) VALUES (?, ?, '18', '4', 0, 'A', 'Skrzydło', 'T', 'T', 602, ?, 'BILJ', "
                           "'U', 'N', 99999)"),
            {kJst, kJb, ratusz});

    otwarte();
    modul->IdJb = kJb;
    modul->DodajPozycje(wiersz(7), QStringLiteral("Tegoroczna"));   // removed by the copy
    dialogs->answer(ui::Button::Yes);
    ASSERT_TRUE(modul->ImportujZPoprzedniegoRoku());
    EXPECT_EQ(modul->PominieteWImporcie(), 1);
    EXPECT_TRUE(dialogs->texts().last().endsWith(QStringLiteral("1/2")));
    ASSERT_TRUE(modul->Zapisz());
    EXPECT_EQ(zapisane(QStringLiteral("ROK = '19' AND NAZWA = 'Ratusz' AND PARENT = ? AND KOLEJ = 601"), {wiersz(6)}), 1);
    EXPECT_EQ(zapisane(QStringLiteral("ROK = '19' AND NAZWA IN ('Skrzydło', 'Tegoroczna')")), 0);
    EXPECT_EQ(zapisane(QStringLiteral("ROK = '18'")), 67);   // last year untouched
}

TEST_F(PozycjeBilansu, AFailingSaveWritesNothing)
{
    otwarte();
    modul->IdJb = kJb;
    modul->DodajPozycje(wiersz(6), QStringLiteral("Nowa"));
    modul->WycofajPozycje(wiersz(7));
    // A name the column cannot hold makes the server refuse; on both, a
    // missing table does.
    wykonaj(QStringLiteral("DROP TABLE BILMAP"));
    modul->UsunPozycje(wiersz(8));
    EXPECT_FALSE(modul->Zapisz());
    EXPECT_EQ(zapisane(QStringLiteral("NAZWA = 'Nowa'")), 0);
    EXPECT_EQ(zapisane(QStringLiteral("STATUS = 'D'")), 0);
    EXPECT_EQ(zapisane(), 65);
    EXPECT_TRUE(modul->Zmieniony());   // the changes are still held
}

TEST_F(PozycjeBilansu, ASaveFailingInsideACallersTransactionAsksNothingAndLeavesItToTheOwner)
{
    otwarte();
    modul->IdJb = kJb;
    modul->DodajPozycje(wiersz(6), QStringLiteral("Nowa"));
    wykonaj(QStringLiteral("DROP TABLE BILMAP"));
    modul->UsunPozycje(wiersz(8));
    dialogs->clear();
    db::Database &b = *kontekst.DB_JB;   // the module's database
    b.startTransaction();
    EXPECT_THROW(modul->Zapisz(), std::exception);
    // No box while the caller's transaction holds its locks, and the
    // transaction is still the caller's to roll back.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(b.inTransaction());
    b.rollback();
    EXPECT_EQ(zapisane(QStringLiteral("NAZWA = 'Nowa'")), 0);
    EXPECT_EQ(zapisane(), 65);
}
