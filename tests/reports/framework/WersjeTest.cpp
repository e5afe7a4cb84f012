// Report versions and the header lifecycle on the storage under test: adding
// and registering headers, loading the versions, writing the header back,
// new versions, approval and its undoing, deleting versions; every writing
// operation one transaction.
#include "BazaTestowa.h"
#include "core/StampCod.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/ObslugaWersji.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"


namespace {

// Runs a module's report operations against a real database and checks each outcome in two places:
// the stored tables and the module's memory tables. JBSPRAWOZD keeps one header per version, and a
// JBSPRAWAKT row names the version in force, so most tests compare the two. A report goes from
// WERSJA -1 (registered) to 0 (begun), is approved, and then gets a correction under the next
// number. The operations build on each other: versions are loaded before the current one, and the
// current one is loaded before it is saved or corrected through the module. The helpers return
// stored values, so a test can tell what was written from what is held in memory.
class Wersje : public BazaTestowa {
protected:
    void SetUp() override
    {
        // The base is set up before the module because the module is handed the address of
        // kontekst. TearDown undoes this in the opposite order.
        BazaTestowa::SetUp();
        modul = std::make_unique<ModulTestowy>(&kontekst, QStringLiteral("JBRBST"), QStringLiteral("ST"), true);
    }
    void TearDown() override
    {
        // Without this reset the unique_ptr would keep the module alive until the fixture object
        // itself is destroyed, which is after the base's TearDown has run.
        modul.reset();
        BazaTestowa::TearDown();
    }

    // Returns the id of the added header, or 0 when the module refuses. The -1 stands where other
    // tests pass a plan row's PODTYP and means that none is chosen, which is why a planned type
    // such as RB30 gets 0 here.
    int dodaj(const QString &typ = QStringLiteral("ST"), bool tylkoNowy = false, int czast = 0)
    {
        return modul->DodajNaglowek(klucz(typ, kJb, czast, -1), tylkoNowy);
    }
    // Returns the number of versions loaded. This is not a plain read: for a report that is not
    // registered yet it adds the header first, so a test may start with this call instead of
    // dodaj().
    int wersje(const QString &typ = QStringLiteral("ST"), int czast = 0)
    {
        return modul->WczytajWersje(klucz(typ, kJb, czast, -1));
    }
    // Filters by type and unit alone, not by part, plan row or month selector. It suits tests with
    // one registry row per type and unit; those with several query JBSPRAWAKT themselves under a
    // narrower condition.
    QVariant rejestr(const QString &kolumna, const QString &typ = QStringLiteral("ST"))
    {
        return wartosc(QStringLiteral("SELECT %1 FROM JBSPRAWAKT WHERE TYPSPR=? AND ID_JB=?").arg(kolumna), {typ, kJb});
    }
    // The column name is pasted into the SQL because a name cannot be bound as a parameter, so
    // pass literals here. The id is bound.
    QVariant naglowek(int id, const QString &kolumna)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kolumna), {id});
    }
    // Counts headers of the type across all units, periods and parts. In a test that keeps a
    // single report of the type this equals its number of versions.
    int naglowki(const QString &typ = QStringLiteral("ST"))
    {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR=?"), {typ});
    }
    // A report begun (version 0) with one stored row whose RJST is `kwota`.
    int rozpocznij(double kwota)
    {
        // The steps depend on each other: the header starts at -1, activation makes it 0, loading
        // the versions fills MemSprawozd, and loading the current one leaves a row in Mem that
        // edit() can change. The checks are EXPECT and not ASSERT because a fatal assertion needs
        // a function returning void, and this one returns the id.
        const int id = dodaj();
        EXPECT_GT(id, 0);
        EXPECT_TRUE(modul->AktywujWersjePierwotna(klucz(QStringLiteral("ST"))));
        EXPECT_EQ(wersje(), 1);
        EXPECT_TRUE(modul->WczytajBiezace(QStringLiteral("ST")));
        modul->Mem->edit();
        modul->Mem->fieldByName(QStringLiteral("RJST")).setValue(kwota);
        modul->Mem->post();
        EXPECT_TRUE(modul->ZapiszBiezace(QStringLiteral("ST"), true)) << modul->OstatniBlad().toStdString();
        return id;
    }

    // Held by pointer so that a test can replace it with a module for another table and type, as
    // the JBD2 and JBBILJ tests do.
    std::unique_ptr<ModulTestowy> modul;
};

TEST_F(Wersje, FirstHeaderRegistersTheReportAsAWorkingVersionMinusOne)
{
    const int id = dodaj();
    ASSERT_GT(id, 0) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowek(id, QStringLiteral("WERSJA")).toInt(), -1);
    EXPECT_EQ(naglowek(id, QStringLiteral("STAMP")).toString(), QStringLiteral("wersja robocza"));
    EXPECT_EQ(naglowek(id, QStringLiteral("NODATA")).toString(), QStringLiteral("T"));
    EXPECT_EQ(naglowek(id, QStringLiteral("ZRODLODAN")).toString(), QStringLiteral("M"));
    // The fixture's period is the fourth quarter of 2019, so a new header gets the last day of
    // that quarter as its report date.
    EXPECT_EQ(naglowek(id, QStringLiteral("DAT_SKW")).toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(naglowek(id, QStringLiteral("DATAROZP")).toDate(), QDate::currentDate());
    // The registry row must repeat the header's number and point to its id, since later operations
    // find the version in force through it.
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), -1);
    EXPECT_EQ(rejestr(QStringLiteral("IDSPRAW")).toInt(), id);
    EXPECT_EQ(rejestr(QStringLiteral("RODZSPR")).toString(), QStringLiteral("J"));
    // Copied from the type's period settings.
    EXPECT_EQ(rejestr(QStringLiteral("PRZEKAZ")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rejestr(QStringLiteral("PRZEKPUSTE")).toString(), QStringLiteral("1"));
}

TEST_F(Wersje, AUnitsRb3xReportTiedToACollectiveStatementIsNotPassedOn)
{
    const int wolny = dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"), {}, QStringLiteral("801"),
                                QStringLiteral("80101"));
    const int zwiazany = dodajPlan(QStringLiteral("RB30"), QStringLiteral("S2"), {}, QStringLiteral("801"),
                                   QStringLiteral("80101"));
    // IVAL4 of the second plan row is set to the PODTYP of the first. That reference is what makes
    // the second report a tied one: its registry row must get PRZEKAZ "0", while the first, whose
    // IVAL4 is left alone, keeps "1".
    wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET IVAL4=? WHERE PODTYP=?"), {wolny, zwiazany});
    for (const auto &[podtyp, przekaz] : {std::pair{wolny, QStringLiteral("1")}, std::pair{zwiazany, QStringLiteral("0")}}) {
        ASSERT_GT(modul->DodajNaglowek(klucz(QStringLiteral("RB30"), kJb, 0, podtyp), false), 0)
            << modul->OstatniBlad().toStdString();
        EXPECT_EQ(wartosc(QStringLiteral("SELECT PRZEKAZ FROM JBSPRAWAKT WHERE PODTYP=?"), {podtyp}).toString(), przekaz);
    }
    // A planned type without a plan row chosen registers nothing.
    EXPECT_EQ(dodaj(QStringLiteral("RB30")), 0);
}

TEST_F(Wersje, OnlyNewRefusesARegisteredReportAndChangesNothing)
{
    ASSERT_GT(dodaj(), 0);
    // With the second argument true a registered report is refused with 0 and a message. Without
    // it the same call would add the next version, as the two-workstation test shows.
    EXPECT_EQ(dodaj(QStringLiteral("ST"), true), 0);
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), -1);
}

TEST_F(Wersje, ASecondWorkstationSavingTheSameVersionMeanwhileIsToldToSaveAgain)
{
    // Two workstations need two connections; the local storage shares one
    // connection per file within a program.
    if (!serwer())
        GTEST_SKIP() << "jedno połączenie z plikiem bazy lokalnej";
    // The two stations differ in nothing but their connection. The assertion that follows guards
    // the premise: on one shared connection, station B would see A's rows at once and there would
    // be no conflict to detect.
    NaglowkiSprawozdan stacjaA(*kontekst.DB_JB), stacjaB(*kontekst.DBi_JB);
    ASSERT_NE(kontekst.DB_JB, kontekst.DBi_JB);
    // The two passes cover both ways of colliding. In the first no registry row exists and both
    // stations want to create it; in the second it stands at -1 and both want to move it to 0.
    for (const bool zarejestrowane : {false, true}) {
        SCOPED_TRACE(zarejestrowane ? "nowa wersja" : "rejestracja");
        // Station B has begun its save (and read the registry as it was)
        // when station A saves the same report's next version.
        kontekst.DBi_JB->startTransaction();
        const int przed = naglowki();
        EXPECT_GT(stacjaA.dodajNaglowek(klucz(QStringLiteral("ST")), false), 0);
        try {
            // This call has to throw. If it returns, the next line records the failure, because a
            // catch block that is never entered would otherwise let the test pass.
            stacjaB.dodajNaglowek(klucz(QStringLiteral("ST")), false);
            ADD_FAILURE() << "zapis drugiej stacji przyjęty";
        } catch (const EAbstractError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Inna stacja robocza zapisała w tym czasie nową wersję tego "
                                                  "sprawozdania; zapisz ponownie."));
        }
        kontekst.DBi_JB->rollback();
        // Station A's header is the single one added in each pass, and station B's attempt leaves
        // nothing after its rollback. The registry reads -1 after the first pass and 0 after the
        // second.
        EXPECT_EQ(naglowki(), przed + 1);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE TYPSPR='ST'")), 1);
        EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), zarejestrowane ? 0 : -1);
    }
    // Saved again, it is the next version.
    EXPECT_GT(stacjaB.dodajNaglowek(klucz(QStringLiteral("ST")), false), 0);
    // Two passes brought the version to 0, so station B's repeated save, now outside the old
    // transaction, continues with 1.
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), 1);
}

TEST_F(Wersje, HeadersAreAddedOnlyForTypesOwedByTheUnitsKind)
{
    // "P" is owed by communes and cities only; the unit 200 has no row in the period.
    wykonaj(QStringLiteral("UPDATE JBOBS SET TYPJST='P' WHERE ID_JB=?"), {kJb});
    EXPECT_FALSE(modul->TypDozwolony(klucz(QStringLiteral("P"))));
    EXPECT_TRUE(modul->TypDozwolony(klucz(QStringLiteral("ST"))));
    EXPECT_FALSE(modul->TypDozwolony(klucz(QStringLiteral("ST"), 200)));
    // Adding a header applies the same rule as TypDozwolony, and the refusal comes without a
    // registry row being left behind.
    EXPECT_EQ(dodaj(QStringLiteral("P")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 0);
}

TEST_F(Wersje, LoadingAnUnregisteredReportRegistersIt)
{
    ASSERT_EQ(wersje(), 1);
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("WERSJA")).asInteger(), -1);
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("Stamp")).asString(), QStringLiteral("wersja robocza"));
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("ZDOPIS")).asString(), QStringLiteral("Edycja"));
    // JESTU is null for a header without remarks. The next test finds "U" in it after a header
    // with remarks has been written back and loaded again.
    EXPECT_TRUE(modul->MemSprawozd->fieldByName(QStringLiteral("JESTU")).isNull());
    EXPECT_EQ(wersje(), 1);   // loading again adds nothing
    EXPECT_EQ(naglowki(), 1);
}

TEST_F(Wersje, HeaderWriteBackWritesNothingForAWorkingVersionAndActivatesASingleVersionZero)
{
    ASSERT_EQ(wersje(), 1);
    const int id = modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    modul->MemSprawozd->edit();
    modul->MemSprawozd->fieldByName(QStringLiteral("CountB")).setValue(3);
    modul->MemSprawozd->post();
    // Success is reported although nothing is stored: a version at -1 is skipped, not treated as
    // an error. The null COUNTB in the next check is what proves the skip.
    EXPECT_TRUE(modul->ZapiszNaglowek());
    EXPECT_TRUE(naglowek(id, QStringLiteral("COUNTB")).isNull());

    modul->MemSprawozd->edit();
    // Setting the number in memory is enough to begin the version, since the write-back also moves
    // the registry from -1 to 0. CountB is not set again here; the 3 posted earlier stayed in the
    // memory table and is stored now, with the version at 0.
    modul->MemSprawozd->fieldByName(QStringLiteral("WERSJA")).setValue(0);
    modul->MemSprawozd->fieldByName(QStringLiteral("Uwagi")).setValue(QStringLiteral("Korekta na wniosek RIO"));
    modul->MemSprawozd->fieldByName(QStringLiteral("DOPOPR")).setValue(QStringLiteral("T"));
    modul->MemSprawozd->fieldByName(QStringLiteral("DOKIEDY")).setValue(QDate(2020, 1, 15));
    modul->MemSprawozd->post();
    ASSERT_TRUE(modul->ZapiszNaglowek()) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowek(id, QStringLiteral("WERSJA")).toInt(), 0);
    EXPECT_EQ(naglowek(id, QStringLiteral("COUNTB")).toInt(), 3);
    EXPECT_EQ(naglowek(id, QStringLiteral("UWAGI")).toString(), QStringLiteral("Korekta na wniosek RIO"));
    EXPECT_EQ(naglowek(id, QStringLiteral("DOPOPR")).toString(), QStringLiteral("T"));
    EXPECT_EQ(naglowek(id, QStringLiteral("DOKIEDY")).toDate(), QDate(2020, 1, 15));
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), 0);

    ASSERT_EQ(wersje(), 1);
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("JESTU")).asString(), QStringLiteral("U"));
}

TEST_F(Wersje, NoNewVersionWhileOneIsOpen)
{
    const int id = rozpocznij(10);
    // Version 0 was begun but never approved, so it is still open, and a request for another
    // version returns 0 without touching the headers or the registry.
    EXPECT_EQ(modul->UtworzWersje(id, klucz(QStringLiteral("ST"), kJb, 0, -1)), 0);
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(rejestr(QStringLiteral("IDSPRAW")).toInt(), id);
}

TEST_F(Wersje, ApprovalStampsTheVersionAndACorrectionTakesTheNextNumberAndTheRows)
{
    const int id = rozpocznij(1234.56);
    EXPECT_DOUBLE_EQ(modul->SumaKwot, 1234.56);
    // The report date moved after the registry took it: the approval settles it.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DAT_SKW=? WHERE IDSPRAW=?"),
            {serwer() ? QVariant(QDate(2020, 1, 10)) : QVariant(QStringLiteral("2020-01-10")), id});
    ASSERT_TRUE(modul->Zatwierdz(id)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowek(id, QStringLiteral("DATAZAK")).toDate(), QDate::currentDate());
    EXPECT_EQ(rejestr(QStringLiteral("DAT_SKW")).toDate(), QDate(2020, 1, 10));
    QString rok, okres, typ;
    // Both variables start from values the stamp is not expected to give, so the later checks for
    // 0 and kJb prove that the reader really filled them in.
    int wersja = -5, jb = 0;
    ASSERT_TRUE(StampCod::OdczytajZnacznik(naglowek(id, QStringLiteral("STAMP")).toString(), rok, okres, typ, wersja, jb));
    EXPECT_EQ(rok, QStringLiteral("19"));
    EXPECT_EQ(okres, QStringLiteral("4"));
    EXPECT_EQ(typ, QString());   // "ST" has no stamp number
    EXPECT_EQ(wersja, 0);
    EXPECT_EQ(jb, kJb);

    // An approved version is not saved, and the family is not asked.
    ASSERT_EQ(wersje(), 1);
    // The family's save counter is remembered so that the test can show the refusal happens before
    // the family is called, not after it has written rows.
    const int wywolania = modul->rodzina().wywolaniaZapisz;
    EXPECT_FALSE(modul->ZapiszBiezace(QStringLiteral("ST"), false));
    EXPECT_EQ(modul->rodzina().wywolaniaZapisz, wywolania);

    // The rows have to be in memory before the correction, because the new version's rows are
    // written from there by the family's save.
    ASSERT_TRUE(modul->WczytajBiezace(QStringLiteral("ST")));
    const int nowy = modul->UtworzKorekte(QStringLiteral("ST"));
    ASSERT_GT(nowy, 0) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowek(nowy, QStringLiteral("WERSJA")).toInt(), 1);
    // The correction takes over the date 2020-01-10 from the approved version's header, not the
    // 2019-12-31 that a first header would get.
    EXPECT_EQ(naglowek(nowy, QStringLiteral("DAT_SKW")).toDate(), QDate(2020, 1, 10));
    EXPECT_EQ(rejestr(QStringLiteral("IDSPRAW")).toInt(), nowy);
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), 1);
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT RJST FROM JBRBST WHERE IDSPRAW=?"), {nowy}).toDouble(), 1234.56);
    EXPECT_EQ(modul->MemSprawozd->recordCount(), 2);
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), nowy);
}

TEST_F(Wersje, ACorrectionWhoseRowsCannotBeWrittenLeavesNoHeaderBehind)
{
    const int id = rozpocznij(5);
    ASSERT_TRUE(modul->Zatwierdz(id));
    ASSERT_EQ(wersje(), 1);
    ASSERT_TRUE(modul->WczytajBiezace(QStringLiteral("ST")));
    // The flag is set after the versions and rows are loaded, so it hits the save made for the
    // correction. That save fails after writing its rows, so the new header, the registry change
    // and the rows all have to be rolled back: one header, one row and version 0 remain.
    modul->rodzina().zawiedzPoZapisie = true;
    EXPECT_EQ(modul->UtworzKorekte(QStringLiteral("ST")), 0);
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(rejestr(QStringLiteral("IDSPRAW")).toInt(), id);
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBST")), 1);
    // The versions in memory are the stored ones again.
    EXPECT_EQ(modul->MemSprawozd->recordCount(), 1);
}

TEST_F(Wersje, TheUserIsToldToCheckANewVersionOnlyWhenTheFamilyAlignedItsPositions)
{
    const int id = rozpocznij(5);
    ASSERT_TRUE(modul->Zatwierdz(id));
    ASSERT_EQ(wersje(), 1);
    // The first case has changed positions but goes through the module directly, which just
    // records the change; showing the message is left to the session's routine. The second uses
    // that routine with nothing changed, and the third has both, so it alone expects a message.
    const struct {
        bool przezSesje;   // the session's routine, else the module alone
        int zmiany;
        bool komunikat;
    } przypadki[] = {{false, 3, false}, {true, 0, false}, {true, 3, true}};
    for (const auto &p : przypadki) {
        dialogs->clear();
        ASSERT_TRUE(modul->WczytajBiezace(QStringLiteral("ST")));
        modul->rodzina().zmianyPozycji = p.zmiany;
        const int nowy = p.przezSesje ? ObslugaWersji::UtworzKorekte(*modul, QStringLiteral("ST"))
                                      : modul->UtworzKorekte(QStringLiteral("ST"));
        ASSERT_GT(nowy, 0) << modul->OstatniBlad().toStdString();
        EXPECT_EQ(modul->PozycjeZmienione(), p.zmiany > 0);
        if (p.komunikat) {
            ASSERT_EQ(dialogs->messages().size(), 1);
            EXPECT_EQ(dialogs->messages().at(0).text,
                      QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane"));
        } else {
            EXPECT_TRUE(dialogs->messages().isEmpty()) << p.przezSesje << " " << p.zmiany;
        }
        // Each pass approves what it created, because the next correction would be refused while a
        // version is open.
        ASSERT_TRUE(modul->Zatwierdz(nowy));
    }
    // The begun version plus one correction from each of the three cases makes four headers.
    EXPECT_EQ(naglowki(), 4);
}

TEST_F(Wersje, ActivatingTheFirstVersionTouchesOnlyTheReportOfThatMonthSelector)
{
    // The same report kept for the quarter's first month (OKRES2 -200),
    // registered before the quarter's own.
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                           "VALUES (?, ?, '19', '4', -200, 'ST', 0, -1, 0)"),
            {kJb, kJst});
    // The insert leaves IDSPRAW to the database, so the id is read back here for the registry row
    // and the later checks.
    const int miesiac = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE OKRES2=-200"));
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                           "IDSPRAW) VALUES (?, ?, '19', '4', -200, 'ST', 0, 0, -1, ?)"),
            {kJb, kJst, miesiac});
    const int kwartal = dodaj();
    ASSERT_GT(kwartal, 0);

    // Both reports stand at -1 and share type, unit, quarter and part, so OKRES2 is all that
    // separates them. An activation that ignored it could move the monthly report, which was
    // registered first, instead of the quarter's own or together with it.
    ASSERT_TRUE(modul->AktywujWersjePierwotna(klucz(QStringLiteral("ST")))) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowek(kwartal, QStringLiteral("WERSJA")).toInt(), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW=?"), {kwartal}), 0);
    EXPECT_EQ(naglowek(miesiac, QStringLiteral("WERSJA")).toInt(), -1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT WERSJA FROM JBSPRAWAKT WHERE IDSPRAW=?"), {miesiac}), -1);
    // Activated already: nothing more to activate.
    EXPECT_FALSE(modul->AktywujWersjePierwotna(klucz(QStringLiteral("ST"))));
    EXPECT_EQ(modul->OstatniBlad(), QStringLiteral("Sprawozdanie nie jest zarejestrowaną, nierozpoczętą wersją."));
}

TEST_F(Wersje, UndoingAnApprovalAsksAndClearsDateAndStamp)
{
    const int id = rozpocznij(5);
    ASSERT_TRUE(modul->Zatwierdz(id));
    dialogs->answer(ui::Button::No);
    EXPECT_FALSE(ObslugaWersji::CofnijZatwierdzenie(*modul, id));
    EXPECT_TRUE(naglowek(id, QStringLiteral("DATAZAK")).toDate().isValid());

    dialogs->answer(ui::Button::Yes);
    ASSERT_TRUE(ObslugaWersji::CofnijZatwierdzenie(*modul, id)) << modul->OstatniBlad().toStdString();
    EXPECT_TRUE(naglowek(id, QStringLiteral("DATAZAK")).isNull());
    EXPECT_TRUE(naglowek(id, QStringLiteral("STAMP")).isNull());
    // Each call asked once: the first was answered No, the second Yes. A version without
    // signatures gets no second question.
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages().at(0).text, QStringLiteral("Czy cofnąc zatwierdzenie sprawozdania?"));
}

TEST_F(Wersje, UndoingTheApprovalOfASignedVersionAsksTwiceAndRemovesTheSignatures)
{
    const int id = rozpocznij(5);
    ASSERT_TRUE(modul->Zatwierdz(id));
    // The XML row comes first because the signature row refers to it through ID_SPRAWXML.
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW) VALUES (1, ?)"), {id});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, PODPISUJACY, DATA_WAZNOSCI, ID_SPRAWXML) "
                           "VALUES (1, ?, 'Jan Kowalski', ?, 1)"),
            {id, QDate(2020, 1, 20)});

    // Answers are used in the order they are queued: Yes to undoing the approval, then Cancel to
    // losing the signatures. Cancelling at the second question must leave the approval date as
    // well as the signature.
    dialogs->answer(ui::Button::Yes);
    dialogs->answer(ui::Button::Cancel);
    EXPECT_FALSE(ObslugaWersji::CofnijZatwierdzenie(*modul, id));
    EXPECT_TRUE(naglowek(id, QStringLiteral("DATAZAK")).toDate().isValid());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS")), 1);

    // Clearing drops the messages of the cancelled attempt, so the count of two below belongs to
    // the second attempt alone.
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    dialogs->answer(ui::Button::Ok);
    ASSERT_TRUE(ObslugaWersji::CofnijZatwierdzenie(*modul, id));
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages().at(1).text,
              QStringLiteral("Cofnięcie zatwierdzenia spowoduje usniecie podpisów elektronicznych"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDEPODPIS")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML")), 0);
    EXPECT_TRUE(naglowek(id, QStringLiteral("DATAZAK")).isNull());
}

TEST_F(Wersje, DeletingTheOnlyVersionLeavesAFreshWorkingHeader)
{
    const int id = rozpocznij(7);
    wykonaj(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, IDU, UWAGIA1) VALUES (?, 1, 'x')"), {id});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA) VALUES (?, 'P')"), {id});
    ASSERT_TRUE(modul->UsunWersje(id, 0)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowki(), 1);
    // The header count alone cannot tell a deleted and replaced header from one left in place, as
    // both give 1. The different id in the registry is what proves the replacement.
    const int nowy = rejestr(QStringLiteral("IDSPRAW")).toInt();
    EXPECT_NE(nowy, id);
    EXPECT_EQ(naglowek(nowy, QStringLiteral("WERSJA")).toInt(), -1);
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), -1);
    // Nothing of the deleted version stays behind.
    for (const char *t : {"JBRBST", "JBUWAGI", "JBSPRAWOZDPARAMS"})
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=?").arg(QLatin1String(t)), {id}), 0) << t;
}

TEST_F(Wersje, DeletingTheCurrentOfSeveralVersionsHandsTheRegistryToTheHighestRemaining)
{
    const int v0 = rozpocznij(7);
    ASSERT_TRUE(modul->Zatwierdz(v0));
    ASSERT_EQ(wersje(), 1);
    ASSERT_TRUE(modul->WczytajBiezace(QStringLiteral("ST")));
    const int v1 = modul->UtworzKorekte(QStringLiteral("ST"));
    ASSERT_GT(v1, 0);
    // The date is changed in version 0's header alone, behind the registry's back. Finding
    // 2020-02-03 in the registry after the deletion shows that it was taken afresh from the
    // remaining header. Dates are bound as QDate on a server and as ISO text for the local file.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DAT_SKW=? WHERE IDSPRAW=?"),
            {serwer() ? QVariant(QDate(2020, 2, 3)) : QVariant(QStringLiteral("2020-02-03")), v0});

    ASSERT_TRUE(modul->UsunWersje(v1, 0)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(rejestr(QStringLiteral("IDSPRAW")).toInt(), v0);
    EXPECT_EQ(rejestr(QStringLiteral("WERSJA")).toInt(), 0);
    EXPECT_EQ(rejestr(QStringLiteral("DAT_SKW")).toDate(), QDate(2020, 2, 3));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBST WHERE IDSPRAW=?"), {v1}), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBST WHERE IDSPRAW=?"), {v0}), 1);
}

TEST_F(Wersje, ADispatchedVersionCannotBeDeleted)
{
    const int id = rozpocznij(7);
    // A filled DATAWYSLANIA is what marks the version as dispatched. Apart from that it is an
    // ordinary open version 0, which another test deletes without trouble.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=? WHERE IDSPRAW=?"),
            {serwer() ? QVariant(QDateTime(QDate(2020, 1, 20), QTime(10, 0))) : QVariant(QStringLiteral("2020-01-20 10:00:00")),
             id});
    EXPECT_FALSE(modul->UsunWersje(id, 0));
    // An id of 0 and an id that no header has are refused like the dispatched version, and the
    // stored header and row stay as they were.
    EXPECT_FALSE(modul->UsunWersje(0, 0));
    EXPECT_FALSE(modul->UsunWersje(999999, 0));
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBST WHERE IDSPRAW=?"), {id}), 1);
}

TEST_F(Wersje, CorrectingAPartialReportOpensACorrectionOfTheApprovedWholeReport)
{
    // The whole unit's revenue report, approved, with one row and a remark.
    modul = std::make_unique<ModulTestowy>(&kontekst, QStringLiteral("JBD2"), QStringLiteral("D"));
    const int calosc = dodaj(QStringLiteral("D"));
    ASSERT_GT(calosc, 0);
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, DZIAL, ROZDZIAL, STATUS, PAR, R1, UWAGI) VALUES "
                           "(?, ?, ?, '801', '80101', '0', '069', 100, 'uwaga')"),
            {calosc, kJb, kJst});
    // The whole report is approved straight from -1, without being activated first, so the
    // correction opened later in this test carries number 0 and not 1.
    ASSERT_TRUE(modul->Zatwierdz(calosc));
    // Partial report 1, approved too.
    const int czesc = dodaj(QStringLiteral("D"), false, 1);
    ASSERT_GT(czesc, 0);
    ASSERT_TRUE(modul->Zatwierdz(czesc));
    ASSERT_EQ(wersje(QStringLiteral("D"), 1), 1);

    // The correction is asked for part 1, yet it must also open one of the whole report, whose
    // CZAST is 0. The return value is the part's new id, so the whole report's has to be looked up
    // separately.
    const int korekta = modul->UtworzWersje(czesc, klucz(QStringLiteral("D"), kJb, 1, -1));
    ASSERT_GT(korekta, 0) << modul->OstatniBlad().toStdString();
    // The condition on CZAST is needed because both the part and the whole now have a registry row
    // for type D, and rejestr() cannot tell them apart.
    const int nowaCalosc = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE TYPSPR='D' AND CZAST=0"));
    EXPECT_NE(nowaCalosc, calosc);
    EXPECT_EQ(naglowek(nowaCalosc, QStringLiteral("WERSJA")).toInt(), 0);
    EXPECT_TRUE(naglowek(nowaCalosc, QStringLiteral("DATAZAK")).isNull());
    // The new whole report must carry its own copy of the approved one's row, including the
    // remark, under the new id.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND PAR='069' AND R1=100"), {nowaCalosc}), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGI FROM JBD2 WHERE IDSPRAW=?"), {nowaCalosc}).toString(),
              QStringLiteral("uwaga"));
}

} // namespace

namespace {

TEST_F(Wersje, AnotherUnitsNewestBalanceSheetLoadsIntoTheCurrentHeader)
{
    modul = std::make_unique<ModulTestowy>(&kontekst, QStringLiteral("JBBILJ"), QStringLiteral("BILJ"));
    dodajJednostke(200);
    dodajJednostke(300);
    // Loading the versions makes the fixture unit's own header the current one, so the checks
    // after WczytajNaglowekJednostki show that it was replaced by unit 200's.
    ASSERT_EQ(wersje(QStringLiteral("BILJ")), 1);
    const int inny = modul->DodajNaglowek(klucz(QStringLiteral("BILJ"), 200, 0, -1), false);
    ASSERT_GT(inny, 0);
    ASSERT_TRUE(modul->AktywujWersjePierwotna(klucz(QStringLiteral("BILJ"), 200)));
    wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ID_JB, ID_JST, ID_BILPOZ, SKON) VALUES (?, 200, ?, 7, 5)"),
            {inny, kJst});
    // Unit 300 gets a header but no activation, so it stays at -1. That is the case the refusal
    // below relies on: being registered is not enough to be loaded.
    ASSERT_GT(modul->DodajNaglowek(klucz(QStringLiteral("BILJ"), 300, 0, -1), false), 0);

    ASSERT_TRUE(modul->WczytajNaglowekJednostki(200, QStringLiteral("BILJ"), 0)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), inny);
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("ID_JB")).asInteger(), 200);
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("WERSJA")).asInteger(), 0);
    ASSERT_EQ(modul->Mem->recordCount(), 1);
    EXPECT_DOUBLE_EQ(modul->Mem->fieldByName(QStringLiteral("SKON")).asFloat(), 5.0);
    // A unit whose report was never begun has nothing to load.
    EXPECT_FALSE(modul->WczytajNaglowekJednostki(300, QStringLiteral("BILJ"), 0));
    // A unit group's is its combined balance sheet, asked for by either type.
    dodajJednostke(90001);
    const int laczny = modul->DodajNaglowek(klucz(QStringLiteral("BILL"), 90001, 0, -1), false);
    ASSERT_GT(laczny, 0) << modul->OstatniBlad().toStdString();
    ASSERT_TRUE(modul->AktywujWersjePierwotna(klucz(QStringLiteral("BILL"), 90001)));
    // The group's sheet is stored as BILL. Asking for BILJ has to reach the same header, and
    // TYPSPR in memory shows the stored type, not the requested one.
    for (const char *typ : {"BILJ", "BILL"}) {
        ASSERT_TRUE(modul->WczytajNaglowekJednostki(90001, QString::fromLatin1(typ), 0)) << typ;
        EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), laczny) << typ;
        EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("TYPSPR")).asString(), QStringLiteral("BILL")) << typ;
    }
    // A unit's, asked for as the combined type, is still its own.
    ASSERT_TRUE(modul->WczytajNaglowekJednostki(200, QStringLiteral("BILL"), 0));
    EXPECT_EQ(modul->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), inny);
}

} // namespace
