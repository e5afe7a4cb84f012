// The unit list and the current reports on the storage under test: the
// rights filter, the name filters and orders, the current reports per tab
// with their computed columns, the report types of a period, keeping the
// place, and the session unit.
#include "OknoFixture.h"

#include "core/Konfiguracja.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSource.h"
#include "reports/framework/TypyTestowe.h"
#include "reports/framework/druk/UslugiDruku.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

namespace {

// The cases run on the data of wstawDane() with its session open. They drive the list object
// directly and read its effect in the datasets lista(), biezace() and sesjaRekord(), so no window
// is built here.
class ListaJednostekDb : public OknoFixture {
protected:
    void SetUp() override
    {
        // The base clears the registries and builds the database, so it has to run before the
        // session is opened on the inserted data. The list object is asked for last, when the
        // session exists. A failed ASSERT here makes the test framework skip the test body, so the
        // tests may use lj without checking it again.
        OknoFixture::SetUp();
        ZadeklarujRodzajeTypow();
        ASSERT_TRUE(sesjaZDanymi());
        lj = dmMainJB::ListaJednostek();
        ASSERT_NE(lj, nullptr);
    }
    void zalogujAdministratora()
    {
        // The user has to be set before the rights are opened, as OtworzPrawa() takes no argument
        // and works on the user set last.
        Users::UstawUzytkownika(QStringLiteral("ADM"), QStringLiteral("ADMIN"));
        Users::OtworzPrawa();
    }
    // Rebuilds the list from a default filter on which the caller changes single fields, so
    // nothing of an earlier call's filter is carried over. An empty function means the default
    // filter itself.
    void przebuduj(std::function<void(TListaJednostek::Filtr &)> zmien = {})
    {
        TListaJednostek::Filtr f;
        if (zmien)
            zmien(f);
        lj->filtr = f;
        lj->OdswiezListeJednostek();
    }
    // The current reports of the tab (unit 1 made the session unit).
    QStringList typyNaStronie(TListaJednostek::Strona s)
    {
        // The tab is set before the refresh because the tab decides which types the refresh shows.
        // The sorting makes the comparison independent of the dataset's own order, while a type
        // shown twice would still appear twice.
        lj->UstawStrone(s);
        lj->OdswiezBiezaceSprawozdania();
        QStringList t = kolumna(biezace(), "TYPSPR");
        t.sort();
        return t;
    }
    QString wartosc(const char *typ, const char *pole)
    {
        // Moves the cursor of the current reports to the type's row and returns the formatted
        // text, so DAT_SKW reads "15.01.2020". The marker text for a row that is not found keeps a
        // missing row apart from an empty column, which several cases expect.
        db::Table &t = biezace();
        if (!t.locate("TYPSPR", QString::fromLatin1(typ)))
            return QStringLiteral("<brak wiersza>");
        return t.fieldByName(QLatin1String(pole)).displayText();
    }

    // Set by SetUp() from the data module and not deleted by the fixture.
    TListaJednostek *lj = nullptr;
};

// The kind comes first in descending order, J, then G, then B, which gives 1, 2, 90001, 3. The
// three orders agree on the inserted data because unit 1 precedes unit 2 by identifier, by name
// and by short name; the rename near the end tells them apart.
TEST_F(ListaJednostekDb, NameFiltersAndOrders)
{
    zalogujAdministratora();
    const struct {
        const char *opis;
        std::function<void(TListaJednostek::Filtr &)> filtr;
        QStringList jednostki;
    } przypadki[] = {
        {"type - identifier", {}, {"1", "2", "90001", "3"}},
        {"type - name", [](TListaJednostek::Filtr &f) { f.sortowanie = 1; }, {"1", "2", "90001", "3"}},
        {"type - short name", [](TListaJednostek::Filtr &f) { f.sortowanie = 2; }, {"1", "2", "90001", "3"}},
        {"name contains szk, in any letter case",
         [](TListaJednostek::Filtr &f) {
             // Found in "Szkoła Podstawowa nr 1" at the start and in "Zespół Szkół 'Orły'" inside
             // the name, so the match is neither tied to the beginning nor to the letter case.
             f.wNazwie = true;
             f.nazwa = QStringLiteral("szk");
         },
         {"1", "2"}},
        {"Polish letters fold too",
         [](TListaJednostek::Filtr &f) {
             f.wNazwie = true;
             f.nazwa = QStringLiteral("ZESPÓŁ");
         },
         {"2"}},
        {"a quote is a character like any other",
         [](TListaJednostek::Filtr &f) {
             // The text runs across the end of "Szkół", the space, the quote and the start of
             // "Orły" in the name of unit 2. It is found only if the quote reaches the comparison
             // unchanged.
             f.wNazwie = true;
             f.nazwa = QStringLiteral("ł 'or");
         },
         {"2"}},
        {"an injected condition finds nothing",
         [](TListaJednostek::Filtr &f) {
             f.wNazwie = true;
             f.nazwa = QStringLiteral("x' OR '1'='1");
         },
         {}},
        {"% and _ are characters, not wildcards",
         [](TListaJednostek::Filtr &f) {
             // Read as a wildcard, the underscore would match the P of "SP1" and unit 1 would be
             // listed. No short name holds an underscore, so the right answer is an empty list.
             f.wSkroconej = true;
             f.skrocona = QStringLiteral("S_");
         },
         {}},
        {"short name",
         [](TListaJednostek::Filtr &f) {
             // "SP1" and "ZS" hold the letter, "BIB" and "GRO" do not. The order by short name is
             // combined with the filter here to show that the two work together.
             f.wSkroconej = true;
             f.skrocona = QStringLiteral("s");
             f.sortowanie = 2;
         },
         {"1", "2"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        przebuduj(p.filtr);
        EXPECT_EQ(kolumna(lista(), "ID_JB"), p.jednostki);
    }
    // Order by name within the kind: two units of kind J swap when named so.
    sqlSesji("UPDATE JBOBS SET NAZWA = 'Żłobek' WHERE ID_JB = 1");
    // "Żłobek" follows "Zespół Szkół 'Orły'" in the Polish alphabet, so unit 2 now leads unit 1.
    // Both stay ahead of the group and the library because the kind still outranks the name.
    przebuduj([](TListaJednostek::Filtr &f) { f.sortowanie = 1; });
    EXPECT_EQ(kolumna(lista(), "ID_JB"), QStringList({"2", "1", "90001", "3"}));
    // The full number is REGON followed by REGON_2: "222222222" and "00012" give the fourteen
    // digits of unit 2, now the first row.
    EXPECT_EQ(kolumna(lista(), "REGONPelny").value(0), QStringLiteral("22222222200012"));
}

// The expected sets follow from the ten reports of unit 1 in wstawDane(). BILL is absent from the
// tabs of a plain unit, which is why the import tab shows nine types and the management tab ten.
TEST_F(ListaJednostekDb, CurrentReportsPerTab)
{
    zalogujAdministratora();
    przebuduj();
    lj->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    lj->UstawJednostkeSesji();
    using S = TListaJednostek::Strona;
    EXPECT_EQ(typyNaStronie(S::Sprawozdania), QStringList({"D", "N", "W", "Z"}));
    EXPECT_EQ(typyNaStronie(S::Rb3x), QStringList({"RB31", "RB34"}));
    EXPECT_EQ(typyNaStronie(S::DlugPubliczny), QStringList({"PRBN"}));
    EXPECT_EQ(typyNaStronie(S::Bilans), QStringList({"BILJ", "ZS"}));
    EXPECT_EQ(typyNaStronie(S::WysylkaImport), QStringList({"BILJ", "D", "N", "PRBN", "RB31", "RB34", "W", "Z", "ZS"}));
    EXPECT_EQ(typyNaStronie(S::Zarzadzanie).size(), 10);
    // A unit group's balance-sheet tab shows the combined balance sheet.
    ASSERT_TRUE(lista().locate("ID_JB", 90001));
    lj->UstawJednostkeSesji();
    // The group has no reports of its own, so those of unit 1 are handed to it in the registry
    // table. The refresh inside typyNaStronie() then reads them for the group, and BILL takes the
    // place that BILJ had for unit 1.
    sqlSesji("UPDATE JBSPRAWAKT SET ID_JB = 90001 WHERE ID_JB = 1");
    EXPECT_EQ(typyNaStronie(S::Bilans), QStringList({"BILL", "ZS"}));
}

TEST_F(ListaJednostekDb, ComputedColumnsOfTheCurrentReports)
{
    zalogujAdministratora();
    przebuduj();
    // This tab shows the ten reports together, so one setting serves the cases of every type
    // below.
    lj->UstawStrone(TListaJednostek::Strona::Zarzadzanie);
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    lj->UstawJednostkeSesji();
    // The type names are read from the dictionary instead of being written out, so the checks on
    // PelnaNazwa depend only on what is appended to the name.
    const QString rb34 = wierszeSesji("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = 'RB34'").value(0).value(0).toString();
    const QString rb31 = wierszeSesji("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = 'RB31'").value(0).value(0).toString();
    const QString prbn = wierszeSesji("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = 'PRBN'").value(0).value(0).toString();
    // The counts come from the report number: W is 102, so 102 % 7 = 4, 102 % 5 = 2 and 102 % 3 =
    // 0. Version 0 reads "Pierwotne", 2 reads "Korekta 2" and -1 reads "Brak". Z also has -1 in
    // its registry row but no header, and its columns stay empty, so the version text comes from
    // the header. The remark of D is two spaces and does not count as a remark.
    const struct {
        const char *typ, *pole, *wartosc;
    } przypadki[] = {
        {"W", "WersjaSl", "Korekta 2"},    {"W", "StatusSpraw", "Zatwierdzone"}, {"W", "DataWysl", "11.01.2020 10:30"},
        {"W", "bDoPopr", "Tak"},           {"W", "bUwaga", "U"},                  {"W", "Uwagi", "Do sprawdzenia"},
        {"W", "Wysylka", "Wysłane"},       {"W", "CountB", "4"},                  {"W", "CountO", "2"},
        {"W", "CountI", "0"},              {"D", "WersjaSl", "Pierwotne"},        {"D", "StatusSpraw", "Otwarte"},
        {"D", "bUwaga", ""},               {"D", "bDoPopr", ""},                  {"D", "DataWysl", ""},
        {"D", "Wysylka", "Nie wysłane"},   {"BILJ", "Wysylka", "Nie dotyczy"},    {"BILJ", "StatusSpraw", "Zatwierdzone"},
        {"ZS", "WersjaSl", "Korekta 1"},   {"N", "WersjaSl", "Brak"},             {"N", "StatusSpraw", "Brak"},
        {"Z", "WersjaSl", ""},             {"Z", "StatusSpraw", ""},              {"Z", "CountB", ""},
        {"D", "DAT_SKW", "15.01.2020"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(wartosc(p.typ, p.pole), QString::fromUtf8(p.wartosc)) << p.typ << " " << p.pole;
    // What follows the name depends on the type: RB34 shows the DZIAL and ROZDZIAL of plan row 5
    // but not its VAL1 "S1" or VAL2 "85", RB31 shows both values of row 7 as well, and PRBN shows
    // the VAL1 of row 6 as its group.
    EXPECT_EQ(wartosc("RB34", "PelnaNazwa"), rb34 + QStringLiteral(" D-801 R-80101"));
    EXPECT_EQ(wartosc("RB31", "PelnaNazwa"), rb31 + QStringLiteral(" S-G D-900 R-90001 x"));
    EXPECT_EQ(wartosc("PRBN", "PelnaNazwa"), prbn + QStringLiteral(" Grupa: 3"));
    EXPECT_FALSE(wartosc("Z", "PelnaNazwa").isEmpty());   // only the name without its header
    // A plan row that is gone leaves the type's name alone.
    sqlSesji("DELETE FROM JBSPRAWPLAN WHERE PODTYP = 5");
    lj->OdswiezBiezaceSprawozdania();
    EXPECT_EQ(wartosc("RB34", "PelnaNazwa"), rb34);
    // What another workstation did shows at the next refresh.
    sqlSesji("UPDATE JBSPRAWOZD SET COUNTB = 42 WHERE IDSPRAW = 101");
    // Report 101 was inserted with 101 % 7 = 3 in COUNTB, so 42 can only come from a new read of
    // the header.
    lj->OdswiezBiezaceSprawozdania();
    EXPECT_EQ(wartosc("D", "CountB"), QStringLiteral("42"));
}

TEST_F(ListaJednostekDb, ReportTypesOfThePeriodAreReadOncePerPeriod)
{
    zalogujAdministratora();
    // The counter runs on through the test program, so the checks compare with the value found
    // here and not with zero.
    const int przed = UprawnieniaOkna::LiczbaOdczytowTypowOkresu();
    EXPECT_TRUE(UprawnieniaOkna::TypSprWOkresie("D"));
    EXPECT_TRUE(UprawnieniaOkna::TypSprWOkresie("BILJ"));
    EXPECT_FALSE(UprawnieniaOkna::TypSprWOkresie("BILS"));
    // Three questions about the session period, one of them answered with no, cost a single read.
    EXPECT_EQ(UprawnieniaOkna::LiczbaOdczytowTypowOkresu(), przed + 1);
    // A row added meanwhile is seen only when the types are read again.
    sqlSesji("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('BILS', '4', 0, 'G', '1', '0', '0')");
    EXPECT_FALSE(UprawnieniaOkna::TypSprWOkresie("BILS"));
    // One period's types are kept at a time. Asking for "1" replaces those of the session period,
    // so the next question without a period reads again and then finds the BILS row inserted
    // above.
    EXPECT_FALSE(UprawnieniaOkna::TypSprWOkresie("BILJ", "1"));   // another period: read for it
    EXPECT_EQ(UprawnieniaOkna::LiczbaOdczytowTypowOkresu(), przed + 2);
    EXPECT_TRUE(UprawnieniaOkna::TypSprWOkresie("BILS"));         // and for the session period again
    EXPECT_EQ(UprawnieniaOkna::LiczbaOdczytowTypowOkresu(), przed + 3);
    // A kind of JST that does not owe the type; the lost income (shipped
    // for the communes) from 2004 on.
    sqlSesji("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('F', '4', 0, 'P', '1', '0', '0')");
    // The types of the session period are held at this point, so without forgetting them the new
    // row for F would not be looked at. F stays out because its row is for the kind 'P', while the
    // inserted JST is of kind 'G'.
    UprawnieniaOkna::ZapomnijTypyOkresu();
    EXPECT_FALSE(UprawnieniaOkna::TypSprWOkresie("U"));
    EXPECT_FALSE(UprawnieniaOkna::TypSprWOkresie("F"));
    EXPECT_TRUE(UprawnieniaOkna::TypySprWOkresie().contains("BILS"));
    EXPECT_TRUE(UprawnieniaOkna::TypySprWOkresie().contains("RB31"));
    EXPECT_FALSE(UprawnieniaOkna::TypySprWOkresie().contains("U"));
}

TEST_F(ListaJednostekDb, EmptyReportsAndEditableUnits)
{
    zalogujAdministratora();
    przebuduj();
    EXPECT_TRUE(UprawnieniaOkna::PrzekazujPuste("D"));   // PRZEKPUSTE "1"
    sqlSesji("UPDATE JBS_TYPOKR SET PRZEKPUSTE = '0' WHERE TYPSPR = 'D'");
    // The changed flag shows at once, with no ZapomnijTypyOkresu() in between, unlike the set of
    // types that the test above finds kept. A type without a row, such as XX, answers no.
    EXPECT_FALSE(UprawnieniaOkna::PrzekazujPuste("D"));
    EXPECT_FALSE(UprawnieniaOkna::PrzekazujPuste("XX"));
    lj->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    lj->UstawJednostkeSesji();
    // Unit 1 has a single version, with EDYCJA 'T'. Unit 2 below has 'T' in version 0 and 'N' in
    // version 1, and the higher HISTORIA decides.
    EXPECT_TRUE(UprawnieniaOkna::JednostkaEdytowalna());
    ASSERT_TRUE(lista().locate("ID_JB", 2));   // its latest version is closed for editing
    lj->UstawJednostkeSesji();
    EXPECT_FALSE(UprawnieniaOkna::JednostkaEdytowalna());
}

TEST_F(ListaJednostekDb, KeepingAndRestoringThePlace)
{
    zalogujAdministratora();
    lj->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    przebuduj();
    ASSERT_TRUE(lista().locate("ID_JB", 2));
    // The rebuild that follows puts the list on its first row, unit 1. Restoring must bring back
    // both the list's place and the session unit, so both are checked.
    lj->ZapamietajJednostke();
    przebuduj();
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), 1);
    lj->PrzywrocJednostke();
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), 2);
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 2);

    // The kept unit is gone: the first unit that is not a group.
    sqlSesji("UPDATE JBOBS SET TYP_JB = 'G' WHERE ID_JB = 1");
    // The list still stands on unit 2, which is remembered and then deleted. With unit 1 turned
    // into a group, the groups 1 and 90001 come before unit 3 of kind B, so the first row is the
    // wrong answer and the search has to pass over both.
    lj->ZapamietajJednostke();
    sqlSesji("DELETE FROM JBOBS WHERE ID_JB = 2");
    przebuduj([](TListaJednostek::Filtr &f) { f.sortowanie = 1; });
    lj->PrzywrocJednostke();
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), 3);
    // Without a kept place, the same.
    lista().first();
    // The list was just moved to its first row, a group, so the check would fail if the call
    // simply left the cursor where it is.
    lj->PrzywrocJednostke();
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), 3);
}

TEST_F(ListaJednostekDb, MovingThroughTheUnitListChangesTheSessionUnitOnlyOffItsTab)
{
    zalogujAdministratora();
    lj->UstawStrone(TListaJednostek::Strona::WykazJednostek);
    przebuduj();
    // Taken after the rebuild, so the comparison measures the move to the next row alone and not
    // what the rebuild itself did to the session unit.
    const QVariant przed = sesjaRekord().fieldByName("ID_JB").value();
    lista().next();
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").value(), przed);
    EXPECT_EQ(dmMainJB::dtmMainJB()->memTemp->fieldByName("ID_JB").asInteger(), 2);   // remembered all the same
    lj->UstawJednostkeSesji();   // leaving the tab
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 2);
    EXPECT_EQ(sesjaRekord().fieldByName("REGON").asString(), QStringLiteral("222222222"));
    EXPECT_EQ(sesjaRekord().fieldByName("REGON_2").asString(), QStringLiteral("00012"));

    int zmiany = 0;
    // Connected before the tab changes, so the expected count of one covers both the change of tab
    // and the move to 90001. The change of tab adds nothing, as unit 2 is already the session
    // unit.
    QObject::connect(lj, &TListaJednostek::jednostkaSesjiZmieniona, [&] { ++zmiany; });
    lj->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    lista().next();
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 90001);
    EXPECT_EQ(zmiany, 1);
    // The current reports follow the session unit.
    EXPECT_TRUE(biezace().isEmpty());
    // The inserted reports belong to unit 1, so the group shows none and the return to the first
    // row fills the table again without an explicit refresh.
    lista().first();
    EXPECT_FALSE(biezace().isEmpty());
}

TEST_F(ListaJednostekDb, PrintoutsReadTheChosenUnitsDetailsOfThePeriod)
{
    zalogujAdministratora();
    ZarejestrujDaneJednostkiWydrukow();
    sqlSesji("UPDATE JBDOP SET RODZ_JEDN = 'ZB', TELEFON = '75 612 00 00', MIEJSC = 'Kruszyn', ULICA = 'ul. Szkolna 4', "
             "KODPOCZ = '59-700', POCZTA = 'Bolesławiec' WHERE ID_JB = 1");
    sqlSesji("UPDATE JBDOP SET RODZ_JEDN = 'GP', TELEFON = '75 000 11 22', MIEJSC = 'Bolesławiec', ULICA = 'Rynek 1', "
             "KODPOCZ = '59-700', POCZTA = 'Bolesławiec' WHERE ID_JB = 2");
    lj->UstawStrone(TListaJednostek::Strona::Sprawozdania);
    przebuduj();
    const bool tel = Konfiguracja().IsTel;
    Konfiguracja().IsTel = true;
    // Returns the variable's text and reports an unknown name by itself. EXPECT is needed because
    // ASSERT returns without a value and cannot stand in a function that gives one back.
    const auto zmienna = [](const char *nazwa) {
        QVariant v;
        EXPECT_TRUE(uRTUtilsJB::PodajZmiennaWydruku(QString::fromLatin1(nazwa), v, QStringLiteral("D"))) << nazwa;
        return v.toString();
    };
    // The address of unit 1 names the village, the street and the post office. For unit 2 MIEJSC
    // equals POCZTA, so the place is not written twice and the address begins with the street.
    const struct {
        int jednostka;
        const char *rodzaj, *opis, *telefon, *adres;
    } przypadki[] = {
        {1, "ZB", "zakład budżetowy", "75 612 00 00", "Kruszyn, ul. Szkolna 4, 59-700 Bolesławiec"},
        // Another unit chosen: its own row, not the one read before.
        {2, "GP", "gospodarstwo pomocnicze", "75 000 11 22", "Rynek 1, 59-700 Bolesławiec"},
    };
    for (const auto &p : przypadki) {
        ASSERT_TRUE(lista().locate("ID_JB", p.jednostka));
        lj->UstawJednostkeSesji();
        EXPECT_EQ(zmienna("Rodz_JB"), QString::fromUtf8(p.rodzaj)) << p.jednostka;
        EXPECT_EQ(zmienna("Rodz_JB_opis"), QString::fromUtf8(p.opis)) << p.jednostka;
        EXPECT_EQ(zmienna("telefon"), QString::fromUtf8(p.telefon)) << p.jednostka;
        EXPECT_EQ(zmienna("adres_jb"), QString::fromUtf8(p.adres)) << p.jednostka;
    }
    // Without the print option the telephone stays off the printout.
    Konfiguracja().IsTel = false;
    // The session unit is still unit 2, whose telephone is filled in, so the empty text is the
    // work of the option alone.
    EXPECT_EQ(zmienna("telefon"), QString());
    Konfiguracja().IsTel = tel;
    // The print services are reached through uslugi() and wyczysc() does not touch them, so what
    // the test registered there is taken out here.
    uslugi().daj<UslugiDruku>().WierszJednostki = nullptr;
}

} // namespace
