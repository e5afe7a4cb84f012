// What a version carries besides its rows: signatories (with their defaults
// from the unit), parameters (with the defaults of Rb-WS and Rb-34), remarks
// records, and the presence of electronic signatures.
#include "BazaTestowa.h"
#include "platform/db/Query.h"

namespace {

// Each test starts with one WS version of unit kJb already registered, its identifier in id. The
// module is built anew for each test, so memory tables and rights do not carry over from one to
// the next.
class Dodatki : public BazaTestowa {
protected:
    void SetUp() override
    {
        // The base comes first: the module is built on its context, and DodajNaglowek writes to
        // the test database.
        BazaTestowa::SetUp();
        modul = std::make_unique<ModulTestowy>(&kontekst, QStringLiteral("JBWS"), QStringLiteral("WS"));
        id = modul->DodajNaglowek(klucz(QStringLiteral("WS"), kJb, 0, -1), false);
        ASSERT_GT(id, 0) << modul->OstatniBlad().toStdString();
    }
    void TearDown() override
    {
        // The module holds a pointer to the context, so it is released before the base takes its
        // own things down.
        modul.reset();
        BazaTestowa::TearDown();
    }
    QString podpis(const char *pole)
    {
        return modul->MemSprawozdPodpisy->fieldByName(QString::fromLatin1(pole)).asString();
    }
    // Approves the version by writing DATAZAK straight to the table, past the module. The date is
    // bound as a QDate on a server database and as ISO text otherwise.
    void zatwierdz()
    {
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"),
                {serwer() ? QVariant(QDate(2020, 1, 5)) : QVariant(QStringLiteral("2020-01-05")), id});
    }

    std::unique_ptr<ModulTestowy> modul;
    int id = 0;
};

// Loading picks the unit's data by validity, not by mere presence: both versions belong to kJb,
// and an open end (a null date) counts as still valid.
TEST_F(Dodatki, AnOpenReportTakesTheSignatoriesOfTheUnitValidAtThePeriodEnd)
{
    // The version of 2018 ended before the period; the current one has no end.
    dodajDaneJednostki(kJb, QDate(2018, 1, 1), QDate(2018, 12, 31), QStringLiteral("Stary Dyrektor"),
                       QStringLiteral("Stara Księgowa"), 1);
    dodajDaneJednostki(kJb, QDate(2019, 1, 1), QVariant(), QStringLiteral("Anna Nowak"),
                       QStringLiteral("Zofia Wiśniewska"), 2);
    ASSERT_TRUE(modul->JBSprawozdPodpisyWczytaj(id));
    EXPECT_EQ(podpis("PRZEWZARZ"), QStringLiteral("Anna Nowak"));
    EXPECT_EQ(podpis("SKARBNIK"), QStringLiteral("Zofia Wiśniewska"));
    // The load itself stores the defaults: the row is there before JBSprawozdPodpisyZapisz has
    // been called.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {id}), 1);
    // The record in memory already carries the identifier of its stored row.
    EXPECT_GT(modul->MemSprawozdPodpisy->fieldByName(QStringLiteral("ID")).asInteger(), 0);

    // Kept and written back.
    modul->MemSprawozdPodpisy->edit();
    modul->MemSprawozdPodpisy->fieldByName(QStringLiteral("SKARBNIK")).setValue(QStringLiteral("Ewa Zając"));
    modul->MemSprawozdPodpisy->post();
    ASSERT_TRUE(modul->JBSprawozdPodpisyZapisz(id));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT SKARBNIK FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {id}).toString(),
              QStringLiteral("Ewa Zając"));
    // Counted over all versions this time: the save changed the existing row and added no second
    // one.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPODPISY")), 1);
}

// The unit has valid signatories throughout, so an empty field can only come from the approval in
// the first half and from the missing right in the second.
TEST_F(Dodatki, NoDefaultSignatoriesForAnApprovedReportOrWithoutTheRight)
{
    dodajDaneJednostki(kJb, QDate(2019, 1, 1), QVariant(), QStringLiteral("Anna Nowak"), QStringLiteral("Zofia"));
    zatwierdz();
    // Approval does not make the load fail. It succeeds and just leaves the fields empty, while
    // the save below is refused and writes nothing.
    ASSERT_TRUE(modul->JBSprawozdPodpisyWczytaj(id));
    EXPECT_EQ(podpis("PRZEWZARZ"), QString());
    EXPECT_FALSE(modul->JBSprawozdPodpisyZapisz(id));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPODPISY")), 0);

    // The approval is lifted again so that the missing right alone is tested.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL WHERE IDSPRAW=?"), {id});
    // Refuses just the pair Uprawnienia/Modyfikacja and grants every other right, so nothing else
    // can hold the defaults back.
    kontekst.MaUprawnienie = [](const QString &grupa, const QString &opcja) {
        return !(grupa == QLatin1String("Uprawnienia") && opcja == QLatin1String("Modyfikacja"));
    };
    ASSERT_TRUE(modul->JBSprawozdPodpisyWczytaj(id));
    EXPECT_EQ(podpis("PRZEWZARZ"), QString());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPODPISY")), 0);
}

// For WS the parameter's name is the same in both years and only its description depends on the
// period's end: 2013 expects the wording with "łącznym", 2019 the one with "skonsolidowanym
// zbiorczym". An empty name in a case means that the type has no default.
TEST_F(Dodatki, ParameterDefaultsFollowTheTypeAndThePeriod)
{
    struct Przypadek {
        QString typ;
        QDate koniec;
        QString nazwa, opis;
    };
    const Przypadek przypadki[] = {
        {QStringLiteral("WS"), QDate(2019, 12, 31), QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"),
         QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem skonsolidowanym zbiorczym")},
        {QStringLiteral("WS"), QDate(2013, 12, 31), QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"),
         QStringLiteral("Liczba sprawozdań jednostkowych objętych sprawozdaniem łącznym")},
        {QStringLiteral("RB34"), QDate(2019, 12, 31), QStringLiteral("SUMY_ROZP"),
         QStringLiteral("sumy według rozporządzenia")},
        {QStringLiteral("ST"), QDate(2019, 12, 31), QString(), QString()},
    };
    for (const Przypadek &p : przypadki) {
        // The end date is changed in the context the module already points to, so the module need
        // not be rebuilt for each case.
        kontekst.DKON = p.koniec;
        // The type comes from the argument, not from the version, which stays a WS one. Since all
        // cases share one id, each load must also replace the previous result: ST runs after RB34
        // and still expects an empty table.
        ASSERT_TRUE(modul->WczytajParametry(id, p.typ));
        if (p.nazwa.isEmpty()) {
            EXPECT_TRUE(modul->MemSprawozdparams->isEmpty()) << p.typ.toStdString();
            // With no record there are no field values to compare.
            continue;
        }
        ASSERT_EQ(modul->MemSprawozdparams->recordCount(), 1) << p.typ.toStdString();
        EXPECT_EQ(modul->MemSprawozdparams->fieldByName(QStringLiteral("NAZWA")).asString(), p.nazwa);
        EXPECT_EQ(modul->MemSprawozdparams->fieldByName(QStringLiteral("OPIS")).asString(), p.opis);
        EXPECT_EQ(modul->MemSprawozdparams->fieldByName(QStringLiteral("IDSPRAWOZD")).asInteger(), id);
    }
}

// The stored value 12 tells the stored record from a default, as both have the same name.
TEST_F(Dodatki, StoredParametersSuppressTheDefaultAndASaveReplacesThem)
{
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC, OPIS) VALUES (?, "
                           "'ILOSC_JEDNOSTEK_SPRAWOZDANIA', '12', 'opis')"),
            {id});
    ASSERT_TRUE(modul->WczytajParametry(id, QStringLiteral("WS")));
    ASSERT_EQ(modul->MemSprawozdparams->recordCount(), 1);
    EXPECT_EQ(modul->MemSprawozdparams->fieldByName(QStringLiteral("WARTOSC")).asString(), QStringLiteral("12"));
    EXPECT_GT(modul->MemSprawozdparams->fieldByName(QStringLiteral("IDSPRAWOZDPARAMS")).asInteger(), 0);

    modul->MemSprawozdparams->append();
    modul->MemSprawozdparams->fieldByName(QStringLiteral("NAZWA")).setValue(QStringLiteral("DRUGI"));
    modul->MemSprawozdparams->post();
    ASSERT_TRUE(modul->ZapiszParametry(id));
    // One loaded record and one appended make 2. A save that only inserted would leave 3, with the
    // loaded one doubled.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=?"), {id}), 2);

    // An emptied table is a valid state to save here: it deletes the stored parameters. Remarks
    // behave the other way, see AnEmptyRemarksRecordKeepsTheStoredOne.
    modul->MemSprawozdparams->emptyTable();
    ASSERT_TRUE(modul->ZapiszParametry(id));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=?"), {id}), 0);
}

TEST_F(Dodatki, RemarksRecordsAreSavedForTheGivenVersionAndLoadedInOrder)
{
    // Adds one remarks record with an IDSPRAW that is deliberately not this version's; the save
    // has to replace it with the identifier it is given.
    auto uwaga = [this](int idu, const QString &a1, double f5) {
        modul->MemUwagi->append();
        // A record loaded from another version carries its own identifiers.
        modul->MemUwagi->fieldByName(QStringLiteral("IDSPRAW")).setValue(id + 1000);
        modul->MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(idu);
        modul->MemUwagi->fieldByName(QStringLiteral("UwagiA1")).setValue(a1);
        modul->MemUwagi->fieldByName(QStringLiteral("UwagiM1")).setValue(QStringLiteral("Uzasadnienie korekty"));
        modul->MemUwagi->fieldByName(QStringLiteral("UwagiF5")).setValue(f5);
        modul->MemUwagi->post();
    };
    modul->MemUwagi->open();
    // Added with IDU 2 before 1, so that the order checked after loading must come from IDU and
    // not from the order of insertion.
    uwaga(2, QStringLiteral("druga"), 2.5);
    uwaga(1, QStringLiteral("pierwsza"), 1.25);
    ASSERT_TRUE(modul->ZapiszUwagi(id, klucz(QStringLiteral("WS"))))
        << modul->OstatniBlad().toStdString();
    // The records in memory were given no type, unit, REGON or quarter, so these columns can only
    // have been filled by the save.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=? AND TYPSPR='WS' AND ID_JB=? AND "
                                    "REGON='123456789' AND KWARTAL='4'"),
                     {id, kJb}),
              2);

    // Emptied so that what is checked next was read from the database and is not left over from
    // the entry above.
    modul->MemUwagi->emptyTable();
    ASSERT_TRUE(modul->WczytajUwagi(id));
    ASSERT_EQ(modul->MemUwagi->recordCount(), 2);
    modul->MemUwagi->first();
    EXPECT_EQ(modul->MemUwagi->fieldByName(QStringLiteral("UwagiA1")).asString(), QStringLiteral("pierwsza"));
    // The version's own identifier comes back, not the id + 1000 put in memory.
    EXPECT_EQ(modul->MemUwagi->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);
    EXPECT_DOUBLE_EQ(modul->MemUwagi->fieldByName(QStringLiteral("UwagiF5")).asFloat(), 1.25);
    EXPECT_EQ(modul->MemUwagi->fieldByName(QStringLiteral("UwagiM1")).asString(), QStringLiteral("Uzasadnienie korekty"));
}

// An empty memory table is not an order to delete. The save succeeds in both states, open without
// records and closed, and leaves the database alone.
TEST_F(Dodatki, AnEmptyRemarksRecordKeepsTheStoredOne)
{
    modul->MemUwagi->open();
    modul->MemUwagi->append();
    modul->MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(1);
    modul->MemUwagi->fieldByName(QStringLiteral("UwagiA1")).setValue(QStringLiteral("zapisana"));
    modul->MemUwagi->post();
    ASSERT_TRUE(modul->ZapiszUwagi(id, klucz(QStringLiteral("WS")))) << modul->OstatniBlad().toStdString();

    // Nothing in memory (none loaded, none typed): the stored record stays.
    modul->MemUwagi->emptyTable();
    ASSERT_TRUE(modul->ZapiszUwagi(id, klucz(QStringLiteral("WS"))));
    modul->MemUwagi->close();
    ASSERT_TRUE(modul->ZapiszUwagi(id, klucz(QStringLiteral("WS"))));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(), QStringLiteral("zapisana"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=?"), {id}), 1);
}

// A missing table counts as "no signatures": both calls answer false without throwing, and the
// user is shown no message.
TEST_F(Dodatki, WithoutSignatureTablesThereAreNoElectronicSignatures)
{
    // A database from before the signature tables.
    wykonaj(QStringLiteral("DROP TABLE JBSPRAWOZDEPODPIS"));
    EXPECT_FALSE(modul->EPodpisyCzyJest(id));
    EXPECT_FALSE(modul->EPodpisyOtworz(id));
    EXPECT_EQ(dialogs->messages().size(), 0);

    // Recreated with just the two columns this test fills. The same module then finds the
    // signature, so it does not hold on to its earlier answer that there is none.
    wykonaj(QStringLiteral("CREATE TABLE JBSPRAWOZDEPODPIS (ID_EPODPIS INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER)"));
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS VALUES (1, ?)"), {id});
    EXPECT_TRUE(modul->EPodpisyCzyJest(id));
    EXPECT_FALSE(modul->EPodpisyCzyJest(id + 1));
    // While open, the answer is for the version it was opened for.
    ASSERT_TRUE(modul->EPodpisyOtworz(id));
    // Version id + 1 has no signature row and was answered with false above. The true here comes
    // from the set opened for id, so a caller asking about another version must close it first.
    EXPECT_TRUE(modul->EPodpisyCzyJest(id + 1));
    modul->EPodpisyZamknij();
}

} // namespace
