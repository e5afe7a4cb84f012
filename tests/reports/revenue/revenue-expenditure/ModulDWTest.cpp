// The revenue and expenditure module on both storages: its lifetime, loading
// doubled classifications, the control number and the sums, saving a version
// (one transaction, refused when approved), the group sums and the sums of
// partial reports.
#include "ModulDWFixture.h"

#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "support/GolePolaczenie.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using Modul = ModulSprawozdan<TdtmSprawJB_DW>;

// An empty subclass, there to give the suite its name. The lifetime test below is a plain TEST
// outside this fixture, because it counts the users of the shared module itself and needs to start
// from none.
class ModulDW : public ModulDWFixture {};

// Reads one amount by row number and field name, so a check can look at any row without first
// making it the current one.
double kwota(const db::DataSet &ds, int wiersz, const char *pole)
{
    return ds.rowValue(wiersz, ds.fieldByName(QLatin1String(pole)).index()).toDouble();
}

// A new D row typed into the memory table.
void dopiszD(db::MemTable &mem, const char *dzial, const char *rozdzial, const char *par, const char *par4, double r4,
             double r11r = 0)
{
    // Fields left out here, such as the remarks, stay as append() leaves them. When the
    // classification is already in the table, EAbort comes out of this helper with the record
    // still being entered, so the caller has to cancel() it before going on.
    mem.append();
    mem.fieldByName(QStringLiteral("DZIAL")).setValue(QString::fromLatin1(dzial));
    mem.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QString::fromLatin1(rozdzial));
    mem.fieldByName(QStringLiteral("PAR")).setValue(QString::fromLatin1(par));
    mem.fieldByName(QStringLiteral("PAR4")).setValue(QString::fromLatin1(par4));
    mem.fieldByName(QStringLiteral("R4")).setValue(r4);
    mem.fieldByName(QStringLiteral("R11R")).setValue(r11r);
    mem.post();
}

} // namespace

TEST(ModulDWZycie, AcquireAndReleaseCountUsersAndKeepTheCurrentModule)
{
    // Starts with no current module, so that the check of dtmSprawJB() below can pass only if
    // Acquire itself made the new module the current one.
    UstawDtmSprawJB(nullptr);
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Acquire());
    TdtmSprawJB_DW *m = ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(dtmSprawJB(), m);
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Acquire());
    EXPECT_EQ(Modul::Licznik(), 2);
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy(), m);   // one instance for both

    // Another family's module became current in between: it stays current.
    TdtmSprawJB inny;
    UstawDtmSprawJB(&inny);
    // The first of two releases only lowers the count from 2 to 1. The instance has to live on for
    // the remaining user, and the current module, now inny, must not be touched.
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Release());
    EXPECT_EQ(Modul::Licznik(), 1);
    EXPECT_EQ(Modul::Instancja(), m);
    EXPECT_EQ(dtmSprawJB(), &inny);
    // The count reaches 0 and the instance goes. The current pointer is emptied only when it
    // points at the module being released, so here it still holds inny.
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Release());
    EXPECT_EQ(Modul::Instancja(), nullptr);
    EXPECT_EQ(dtmSprawJB(), &inny);

    // The last release of the current module empties the current module.
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Acquire());
    // This Acquire took the place of inny as the current module. Without that, the release below
    // would leave the pointer on inny instead of null.
    EXPECT_EQ(Modul::Licznik(), 1);
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Release());
    EXPECT_EQ(dtmSprawJB(), nullptr);
    // A release without a module (a session given up early) does no harm.
    EXPECT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Release());
    // The surplus release must not push the count below zero: had it gone to -1, this Acquire
    // would give 0 and the check for 1 would fail.
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Acquire());
    EXPECT_EQ(Modul::Licznik(), 1);
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Release());
}

// Each case writes rows of one classification straight into the storage, loads them and compares
// the whole PAR column, so a lost row and a wrong suffix both show.
TEST_F(ModulDW, DoubledClassificationsAreSuffixedAndNoRowIsLost)
{
    const struct {
        const char *opis;
        QStringList zapisane;   // PAR of rows 600/60014, fourth digit 0, in the order written
        QStringList wczytane;   // PAR after the load, in classification order
    } przypadki[] = {
        {"twice", {"431", "431"}, {"431", "431_1"}},
        {"three times", {"431", "431", "431"}, {"431", "431_1", "431_2"}},
        {"the next suffix is taken", {"431", "431_1", "431"}, {"431", "431_1", "431_2"}},
        {"431_9 doubled", {"431_9", "431_9"}, {"431_10", "431_9"}},
        // "431_1000" would not fit the column: the lowest free suffix instead of a lost row.
        {"no room for the next suffix", {"431_999", "431_999"}, {"431_1", "431_999"}},
    };
    int wersja = 0;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case gets a version of its own, so the rows written for earlier cases stay out of
        // this load.
        const int id = naglowek(kJb, wersja++);
        for (const QString &par : p.zapisane)
            wierszD(id, "600", "60014", par, QStringLiteral("0"), 1.5);
        ASSERT_TRUE(modul->Wczytaj(QStringLiteral("D"), id)) << modul->OstatniBlad().toStdString();
        EXPECT_TRUE(modul->Podwojone);
        // Rows come in classification order, and PAR is compared as text. That is why doubling
        // 431_9 gives 431_10 first: at the fifth character '1' sorts before '9'.
        EXPECT_EQ(kolumna(*modul->MemD2, "PAR"), p.wczytane);
        // After a load the mode has to be 1, so that a doubled row typed in by the user from then
        // on is refused with its message and not silently.
        EXPECT_EQ(modul->TrybBleduDopisania, 1);
    }
    // A doubled expenditure group row (no paragraph) comes in as well.
    const int w = naglowek(kJb, 0, true, QStringLiteral("W"));
    wierszW(w, "801", "80101", QStringLiteral("GR1"), QString(), QString(), 10, 0);
    wierszW(w, "801", "80101", QStringLiteral("GR1"), QString(), QString(), 20, 0);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("W"), w)) << modul->OstatniBlad().toStdString();
    EXPECT_TRUE(modul->Podwojone);
    // Both amounts stay in rows of their own, 10 and 20, neither merged into 30 nor cut to one
    // row. The group code gets no suffix, unlike a paragraph.
    EXPECT_EQ(kolumna(*modul->MemW2, "R1"), (QStringList{"10", "20"}));
    EXPECT_EQ(kolumna(*modul->MemW2, "KOD_GRPAR"), (QStringList{"GR1", "GR1"}));

    // Distinct classifications load as they are.
    const int id = naglowek(kJb, wersja);
    // The two rows differ only in the fourth digit, 0 and 2, which is enough to make them distinct
    // classifications.
    wierszD(id, "600", "60014", QStringLiteral("431"), QStringLiteral("0"), 1);
    wierszD(id, "600", "60014", QStringLiteral("431"), QStringLiteral("2"), 1);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("D"), id));
    // The flag tells of the latest load only: the loads before this one set it, and this one has
    // to clear it.
    EXPECT_FALSE(modul->Podwojone);
    EXPECT_EQ(modul->MemD2->recordCount(), 2);
}

// Every record loaded carries the head its stored row holds (the key and the
// unit's codes, written alike into the rows of a version by the program's own
// save, but not by every writer): rows of one head, one row's code another,
// one code with a trailing space.
TEST_F(ModulDW, EachLoadedRowKeepsItsStoredHead)
{
    struct Przypadek {
        const char *opis;
        const char *zmiana;   // an UPDATE of the second row, or none
    };
    const Przypadek przypadki[] = {
        {"one head", nullptr},
        {"another REGON", "UPDATE JBW2 SET REGON = '123456789' WHERE IDD = ?"},
        {"another WK and ROK", "UPDATE JBW2 SET WK = '14', ROK = '18' WHERE IDD = ?"},
        {"a trailing space", "UPDATE JBW2 SET REGON = '12 ' WHERE IDD = ?"},
        {"an empty code", "UPDATE JBW2 SET REGON_2 = NULL, PT = NULL WHERE IDD = ?"},
    };
    int wersja = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int w = naglowek(kJb, wersja++, true, QStringLiteral("W"));
        // The rows are written in ascending paragraph order, so the order of their IDD is also the
        // classification order of the load. The comparison below pairs rows by position and
        // depends on this.
        wierszW(w, "801", "80101", QString(), QStringLiteral("421"), QStringLiteral("0"), 10, 0);
        wierszW(w, "801", "80101", QString(), QStringLiteral("430"), QStringLiteral("0"), 20, 0);
        wierszW(w, "801", "80101", QString(), QStringLiteral("431"), QStringLiteral("0"), 30, 0);
        // First gives all three rows the same head. The case's own UPDATE then changes only the
        // middle one, paragraph 430, so a head carried over from a neighbouring row would show in
        // row 1 or row 2.
        wykonaj(QStringLiteral("UPDATE JBW2 SET REGON = '12', REGON_2 = '00001', WK = '02', PK = '01', GK = '01', GT = '1', "
                               "PT = '1' WHERE IDSPRAW = ?"),
                {w});
        if (p.zmiana)
            wykonaj(QString::fromLatin1(p.zmiana),
                    {liczba(QStringLiteral("SELECT MIN(IDD) FROM JBW2 WHERE IDSPRAW = ? AND PAR = '430'"), {w})});
        ASSERT_TRUE(modul->Wczytaj(QStringLiteral("W"), w)) << modul->OstatniBlad().toStdString();
        db::Statement st(baza(), QStringLiteral("SELECT * FROM JBW2 WHERE IDSPRAW = :IDSPRAW ORDER BY IDD"));
        st.bind(QStringLiteral("IDSPRAW"), w);
        st.exec();
        const db::MemTable &mem = *modul->MemW2;
        int r = 0;
        for (; st.next(); ++r) {
            // Stops the test before a row is read past the end of the memory table, should the
            // load have brought in fewer rows than are stored.
            ASSERT_LT(r, mem.recordCount());
            // Goes through whatever columns the table has and finds the memory field by name, so a
            // column added to JBW2 is compared too and must have a field of that name in MemW2.
            for (int k = 0; k < st.columns().size(); ++k) {
                const QString &pole = st.columns().at(k).name;
                const QVariant zapisana = st.value(k), wczytana = mem.rowValue(r, mem.fieldByName(pole).index());
                // NULL is checked apart from the text, because a NULL and an empty string both
                // read as an empty text and the next check alone would take them for equal.
                EXPECT_EQ(wczytana.isNull(), zapisana.isNull()) << "row " << r << " " << pole.toStdString();
                EXPECT_EQ(wczytana.toString(), zapisana.toString()) << "row " << r << " " << pole.toStdString();
            }
        }
        // Three rows must have been read from the storage as well. Without this check an empty
        // result would leave the loop without a single comparison and the case would pass.
        EXPECT_EQ(r, 3);
        EXPECT_EQ(mem.recordCount(), 3);
    }
}

TEST_F(ModulDW, ADoubledRowTypedInIsAbandonedSilentlyOrWithItsMessage)
{
    db::MemTable &mem = *modul->MemD2;
    dopiszD(mem, "600", "60014", "431", "0", 1);
    // Mode 0 gives up the row in silence and mode 1 shows the message first. EAbort is thrown in
    // both, so the calling code is interrupted either way.
    for (const int tryb : {0, 1}) {
        SCOPED_TRACE(tryb);
        // Clears the texts of the previous round, so the list compared below holds only what this
        // attempt showed.
        dialogs->clear();
        modul->TrybBleduDopisania = tryb;
        EXPECT_THROW(dopiszD(mem, "600", "60014", "431", "0", 2), EAbort);
        // Drops the record that could not be posted. The table is then back to its single row and
        // the next round can append again.
        mem.cancel();
        EXPECT_EQ(mem.recordCount(), 1);
        EXPECT_EQ(dialogs->texts(), tryb == 1 ? QStringList{QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!")}
                                              : QStringList{});
    }
}

TEST_F(ModulDW, TheControlNumberAndTheSumsOfARozdzial)
{
    // The control number adds dział, rozdział and every paragraph read as a number: 600 + 60014 +
    // 690 + 970 = 62274. The leading zeros count for nothing.
    EXPECT_EQ(TdtmSprawJB_DW::LiczbaKontrolna(QStringLiteral("600"), QStringLiteral("60014"),
                                              {QStringLiteral("0690"), QStringLiteral("0970")}),
              62274);
    // A text that is no number (a suffixed paragraph) counts 0.
    EXPECT_EQ(TdtmSprawJB_DW::LiczbaKontrolna(QStringLiteral("600"), QStringLiteral("60014"), {QStringLiteral("431_10")}),
              60614);

    db::MemTable &mem = *modul->MemD2;
    // Paragraph 069 with fourth digit 0 counts as 0690, so the rows of 60014 give the same 62274
    // as above. For the third row it is 756 + 75601 + 970 = 77327.
    dopiszD(mem, "600", "60014", "069", "0", 0.1);
    dopiszD(mem, "600", "60014", "097", "0", 0.2);
    dopiszD(mem, "756", "75601", "097", "0", 1000000.01);
    modul->PrzeliczSumyD2();
    db::MemTable &sumy = *modul->MemD2Sum;
    ASSERT_EQ(sumy.recordCount(), 2);
    // Fields beginning with A hold the computed sums, and those without it the manual ones. A sum
    // row just created gets the same values in both.
    EXPECT_EQ(kolumna(sumy, "APAR"), (QStringList{"62274", "77327"}));
    EXPECT_EQ(kolumna(sumy, "PAR"), (QStringList{"62274", "77327"}));
    // Summed to the cent: 0.1 + 0.2 is 0.30.
    EXPECT_EQ(kwota(sumy, 0, "AR4"), 0.3);
    EXPECT_EQ(kwota(sumy, 0, "R4"), 0.3);
    EXPECT_EQ(kwota(sumy, 1, "AR4"), 1000000.01);
}

TEST_F(ModulDW, SavingWritesRowsManualAndAutomaticSumsAndTheControlSum)
{
    const int id = naglowek(kJb, 0);
    db::MemTable &mem = *modul->MemD2;
    dopiszD(mem, "600", "60014", "069", "0", 100, 1.25);
    dopiszD(mem, "600", "60014", "097", "0", 50, 0);
    modul->PrzeliczSumyD2();
    // A manual sum kept by hand differs from the computed one.
    db::MemTable &sumy = *modul->MemD2Sum;
    // There is one rozdział and so one sum row, which makes it the row being edited. The change
    // touches only the manual R11R; the computed AR11R stays 1.25, and the two can be told apart
    // after the save.
    sumy.edit();
    sumy.fieldByName(QStringLiteral("R11R")).setValue(5.0);
    sumy.post();
    ASSERT_TRUE(modul->ZapiszWTransakcji(id, true, klucz(QStringLiteral("D")))) << modul->OstatniBlad().toStdString();
    // Rows 151.25, manual sums R4 150 + R11R 5.
    EXPECT_DOUBLE_EQ(modul->SumaKontrolna(), 306.25);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND STATUS='0'"), {id}), 2);
    // Manual sums are kept in the same table as the rows, marked with STATUS '1' and with the
    // control number in PAR. Any count or sum over JBD2 therefore has to choose by STATUS.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT PAR FROM JBD2 WHERE IDSPRAW=? AND STATUS='1'"), {id}).toString(), "62274");
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT R11R FROM JBD2 WHERE IDSPRAW=? AND STATUS='1'"), {id}).toDouble(), 5.0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT REGON FROM JBD2 WHERE IDSPRAW=? AND STATUS='1'"), {id}).toString(), "123456789");
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT AR11R FROM JBD2SUM WHERE IDSPRAW=?"), {id}).toDouble(), 1.25);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT APAR FROM JBD2SUM WHERE IDSPRAW=?"), {id}).toString(), "62274");

    // Loads the version back into the same tables. The STATUS '1' row must come back as part of
    // the sum row, joined with the computed values from JBD2SUM, and not as a third row of MemD2.
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("D"), id));
    EXPECT_EQ(kolumna(mem, "PAR"), (QStringList{"069", "097"}));
    ASSERT_EQ(sumy.recordCount(), 1);
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "R11R"), 5.0);
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "AR11R"), 1.25);
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "R4"), 150.0);

    // Stored automatic sums without their manual row: manual sums 0, control number "0".
    wykonaj(QStringLiteral("DELETE FROM JBD2 WHERE IDSPRAW=? AND STATUS='1'"), {id});
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("D"), id));
    ASSERT_EQ(sumy.recordCount(), 1);
    EXPECT_EQ(kolumna(sumy, "PAR"), QStringList{"0"});
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "R4"), 0.0);
    // The computed sum still comes from JBD2SUM, 150, though the manual row is gone, so a sum row
    // appears when either of its halves is stored.
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "AR4"), 150.0);
}

TEST_F(ModulDW, AnApprovedVersionIsNotSaved)
{
    // The date in the last argument is what sets this header apart from those that can be saved:
    // it marks the version as approved.
    const int id = naglowek(kJb, 0, true, QStringLiteral("D"), 0, QDate(2019, 2, 15));
    wierszD(id, "600", "60014", QStringLiteral("069"), QStringLiteral("0"), 7);
    db::MemTable &mem = *modul->MemD2;
    dopiszD(mem, "600", "60014", "097", "0", 100);
    EXPECT_FALSE(modul->ZapiszWTransakcji(id, true, klucz(QStringLiteral("D"))));
    // The stored row 069 is still the only one. A save that cleared the old rows before finding
    // the approval would leave 0 rows here, or the new 097.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=?"), {id}), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT PAR FROM JBD2 WHERE IDSPRAW=?"), {id}).toString(), "069");
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2SUM WHERE IDSPRAW=?"), {id}), 0);
}

TEST_F(ModulDW, AFailedSaveLeavesTheStoredVersionAsItWas)
{
    const int id = naglowek(kJb, 0);
    wierszD(id, "600", "60014", QStringLiteral("069"), QStringLiteral("0"), 7);
    wierszD(id, "600", "60014", QStringLiteral("62264"), QString(), 7, {}, "1");
    // Loaded before the table is dropped below, since the load reads the computed sums from
    // JBD2SUM too.
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("D"), id));
    db::MemTable &mem = *modul->MemD2;
    dopiszD(mem, "756", "75601", "097", "0", 100);
    modul->PrzeliczSumyD2();
    // The automatic sums cannot be written: the rows and the manual sums written before stay unwritten.
    wykonaj(QStringLiteral("DROP TABLE JBD2SUM"));
    EXPECT_FALSE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("D"))));
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    // The memory table held two rows at the save, 069 as loaded and the new 097. One stored row
    // shows that the rows already written were rolled back together with the step that failed.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND STATUS='0'"), {id}), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT PAR FROM JBD2 WHERE IDSPRAW=? AND STATUS='1'"), {id}).toString(), "62264");
}

TEST_F(ModulDW, GroupSumsCountOnlyCurrentVersionsOfRealMembers)
{
    constexpr int kGrupa = 90001;
    dodajJednostke(kGrupa, QStringLiteral("G"), QStringLiteral("G"));
    // The group is listed as a member of itself and must not count its own report. Unit 104 is a
    // member with no report at all, and 103 belongs to the group only in period 3.
    for (const auto &[czlonek, okres] : {std::pair{101, "4"}, {102, "4"}, {kGrupa, "4"}, {104, "4"}, {103, "3"}})
        wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', ?, 0)"),
                {kGrupa, czlonek, kJst, QString::fromLatin1(okres)});
    // Version 0 of unit 101 is not the current one. If its 10 were counted, paragraph 097 would
    // come to 360 and not 350.
    const int stara = naglowek(101, 0, false);
    wierszD(stara, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 10);
    const int w101 = naglowek(101, 1);
    wierszD(w101, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 100);
    wierszD(w101, "756", "75601", QStringLiteral("069"), QStringLiteral("0"), 1);
    wierszD(w101, "756", "75601", QStringLiteral("62000"), QString(), 999, {}, "1");   // its manual sums
    const int w102 = naglowek(102, 0);
    wierszD(w102, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 250);
    wierszD(naglowek(kGrupa, 0), "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 1000);   // the group's own
    wierszD(naglowek(103, 0), "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 7);         // another period's member
    wierszD(naglowek(105, 0), "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 9);         // no member
    // A partial report of member 101, for part 2. It stays out of the sums for part 0 and is the
    // only one to count when part 2 is asked for.
    wierszD(naglowek(101, 0, true, QStringLiteral("D"), 2), "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 3);

    // The call below is given no unit: it takes the group from the shared context, which therefore
    // has to be set first.
    kontekst.ID_JB = kGrupa;
    ASSERT_TRUE(modul->LiczZbiorcze(QStringLiteral("D"), 0)) << modul->OstatniBlad().toStdString();
    db::MemTable &mem = *modul->MemD2;
    EXPECT_EQ(kolumna(mem, "PAR"), (QStringList{"069", "097"}));
    // Paragraph 097 is 100 from unit 101 plus 250 from unit 102. Each amount that must be left out
    // (10, 999, 1000, 7, 9, 3) is different, so a wrong total points to the row that slipped in.
    EXPECT_DOUBLE_EQ(kwota(mem, 1, "R4"), 350.0);
    ASSERT_EQ(modul->MemD2Sum->recordCount(), 1);
    // 350 for paragraph 097 and 1 for 069. The stored manual 999 is not taken over: the manual sum
    // starts out equal to the computed one.
    EXPECT_DOUBLE_EQ(kwota(*modul->MemD2Sum, 0, "AR4"), 351.0);
    EXPECT_DOUBLE_EQ(kwota(*modul->MemD2Sum, 0, "R4"), 351.0);
    // The part's own members' reports.
    ASSERT_TRUE(modul->LiczZbiorcze(QStringLiteral("D"), 2));
    EXPECT_EQ(kolumna(mem, "R4"), QStringList{"3"});

    // The expenditure report after the revenue one: its columns and its paragraph groups.
    const int w1 = naglowek(101, 0, true, QStringLiteral("W"));
    // A group row has a group code, no paragraph and an amount in R1; a paragraph row has amounts
    // in R4 and R14 and no group code.
    wierszW(w1, "801", "80101", QStringLiteral("GR1"), QString(), QString(), 500, 0);
    wierszW(w1, "801", "80101", QString(), QStringLiteral("401"), QStringLiteral("0"), 0, 20, 4);
    const int w2 = naglowek(102, 0, true, QStringLiteral("W"));
    wierszW(w2, "801", "80101", QStringLiteral("GR1"), QString(), QString(), 250, 0);
    wierszW(w2, "801", "80101", QStringLiteral("GR2"), QString(), QString(), 1, 0);
    wierszW(w2, "801", "80101", QString(), QStringLiteral("401"), QStringLiteral("0"), 0, 22, 6);
    ASSERT_TRUE(modul->LiczZbiorcze(QStringLiteral("W"), 0)) << modul->OstatniBlad().toStdString();
    db::MemTable &w = *modul->MemW2;
    EXPECT_EQ(kolumna(w, "KOD_GRPAR"), (QStringList{"", "GR1", "GR2"}));
    // Group rows are matched by their code as they have no paragraph: GR1 is 500 + 250 = 750 and
    // GR2 keeps its 1. The paragraph row, with an empty code, comes first.
    EXPECT_EQ(kolumna(w, "R1"), (QStringList{"0", "750", "1"}));
    EXPECT_EQ(kolumna(w, "R4"), (QStringList{"42", "0", "0"}));
    // The paragraph rows of both members meet in one row: R4 is 20 + 22 = 42 and R14 is 4 + 6 =
    // 10.
    EXPECT_EQ(kolumna(w, "R14"), (QStringList{"10", "0", "0"}));
    ASSERT_EQ(modul->MemW2Sum->recordCount(), 1);
    EXPECT_DOUBLE_EQ(kwota(*modul->MemW2Sum, 0, "AR1"), 751.0);
    EXPECT_DOUBLE_EQ(kwota(*modul->MemW2Sum, 0, "AR14"), 10.0);
    // Group rows add 0 to the control number.
    EXPECT_EQ(kolumna(*modul->MemW2Sum, "APAR"), QStringList{QString::number(801 + 80101 + 4010)});

    // A group without members gives an empty report.
    wykonaj(QStringLiteral("DELETE FROM JBGRUPS"));
    // MemD2 still holds the row of part 2 at this point, so the call has to empty the tables even
    // though it finds nothing to put in them.
    ASSERT_TRUE(modul->LiczZbiorcze(QStringLiteral("D"), 0));
    EXPECT_TRUE(mem.isEmpty());
    EXPECT_TRUE(modul->MemD2Sum->isEmpty());
}

TEST_F(ModulDW, PartialReportsAreSummedWithTheirRemarksJoined)
{
    const KluczSprawozdania calosc = klucz(QStringLiteral("D"));
    // The result is the number of partial reports summed, 0 when there are none. That is not an
    // error, and the tables are left empty.
    EXPECT_EQ(modul->SumujCzastkowe(QStringLiteral("D"), calosc), 0);
    EXPECT_TRUE(modul->MemD2->isEmpty());

    const int stara = naglowek(kJb, 0, false, QStringLiteral("D"), 1);
    wierszD(stara, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 1000, QStringLiteral("Stara"));
    const int c1 = naglowek(kJb, 1, true, QStringLiteral("D"), 1);
    wierszD(c1, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 100.10, QStringLiteral("Pierwsza"));
    wierszD(c1, "756", "75601", QStringLiteral("069"), QStringLiteral("0"), 1);
    const int c2 = naglowek(kJb, 0, true, QStringLiteral("D"), 2);
    wierszD(c2, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 200.20, QStringLiteral("Druga"));
    wierszD(c2, "756", "75601", QStringLiteral("069"), QStringLiteral("0"), 2, QStringLiteral("   "));
    wierszD(c2, "756", "75601", QStringLiteral("1"), QString(), 300.30, {}, "1");   // manual sums do not count

    // Two reports, not the number of their rows: the replaced version of part 1 is left out,
    // otherwise it would be 3 and paragraph 097 would grow by 1000.
    ASSERT_EQ(modul->SumujCzastkowe(QStringLiteral("D"), calosc), 2) << modul->OstatniBlad().toStdString();
    db::MemTable &mem = *modul->MemD2;
    EXPECT_EQ(kolumna(mem, "PAR"), (QStringList{"069", "097"}));
    EXPECT_DOUBLE_EQ(kwota(mem, 0, "R4"), 3.0);
    EXPECT_DOUBLE_EQ(kwota(mem, 1, "R4"), 300.30);
    // Remarks are joined in the order of the parts with a line break between them. A remark of
    // spaces only counts as none, so paragraph 069 gets neither text nor an empty line.
    EXPECT_EQ(kolumna(mem, "UWAGI"), (QStringList{"", "Pierwsza\r\nDruga"}));
    // JESTU follows the joined remark: "U" where there is a text, empty where there is none.
    EXPECT_EQ(kolumna(mem, "JESTU"), (QStringList{"", "U"}));

    // The expenditure partial reports keep their paragraph groups apart.
    const int w1 = naglowek(kJb, 0, true, QStringLiteral("W"), 1);
    wierszW(w1, "801", "80101", QStringLiteral("GR1"), QString(), QString(), 10, 0);
    wierszW(w1, "801", "80101", QString(), QStringLiteral("401"), QStringLiteral("0"), 0, 5, 1, QStringLiteral("W1"));
    const int w2 = naglowek(kJb, 0, true, QStringLiteral("W"), 2);
    wierszW(w2, "801", "80101", QStringLiteral("GR1"), QString(), QString(), 20, 0, 0, QStringLiteral("Grupa"));
    ASSERT_EQ(modul->SumujCzastkowe(QStringLiteral("W"), klucz(QStringLiteral("W"))), 2);
    db::MemTable &w = *modul->MemW2;
    EXPECT_EQ(kolumna(w, "KOD_GRPAR"), (QStringList{"", "GR1"}));
    EXPECT_EQ(kolumna(w, "R1"), (QStringList{"0", "30"}));
    // R14 comes from the paragraph row of part 1 alone. Were the rows matched by dział and
    // rozdział only, the group row would have been added into it.
    EXPECT_EQ(kolumna(w, "R14"), (QStringList{"1", "0"}));
    EXPECT_EQ(kolumna(w, "UWAGI"), (QStringList{"W1", "Grupa"}));
}

TEST_F(ModulDW, ThePartialReportsPrintoutReadsTheNamesValidInThePeriod)
{
    slowniki();
    const QVariant od = data(QDate(2019, 1, 1)), doDnia = data(QDate(2019, 12, 31));
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (1, 'Szkoła', ?, ?)"), {od, doDnia});
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (2, 'Przedszkole', ?, ?)"), {od, doDnia});
    // A part no longer valid at the period's end drops out.
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (3, 'Żłobek', ?, ?)"),
            {od, data(QDate(2019, 6, 30))});
    for (const int czast : {1, 2, 3}) {
        const int id = naglowek(kJb, 0, true, QStringLiteral("D"), czast);
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET CZAST=? WHERE IDSPRAW=?"), {czast, id});
        // Amounts of 10, 20 and 30 tell the parts apart in the printout. Part 3 has a report and
        // rows like the others, so only the validity of its name can keep it out.
        wierszD(id, "756", "75601", QStringLiteral("097"), QStringLiteral("0"), 10.0 * czast);
    }
    ASSERT_TRUE(modul->RaportCzastkowych(QStringLiteral("D"), klucz(QStringLiteral("D"))))
        << modul->OstatniBlad().toStdString();
    db::Query &q = *modul->qrPrintPar;
    // Rows are ordered by the name of the part, not by its number: Przedszkole is part 2 with 20
    // and comes before Szkoła, part 1 with 10.
    EXPECT_EQ(kolumna(q, "NAZWA"), (QStringList{"Przedszkole", "Szkoła"}));
    EXPECT_EQ(kolumna(q, "NAZWA_PAR"), (QStringList{"Paragraf 097", "Paragraf 097"}));
    EXPECT_EQ(kolumna(q, "R4"), (QStringList{"20", "10"}));
    // No partial report was written under this key, and the call says so by returning false.
    EXPECT_FALSE(modul->RaportCzastkowych(QStringLiteral("D"), klucz(QStringLiteral("D"), 777)));
}

TEST_F(ModulDW, SumRowsOfRozdzialyWithoutRowsGo)
{
    db::MemTable &mem = *modul->MemD2;
    dopiszD(mem, "600", "60014", "069", "0", 1);
    dopiszD(mem, "756", "75601", "097", "0", 2);
    modul->PrzeliczSumyD2();
    ASSERT_EQ(modul->MemD2Sum->recordCount(), 2);
    // The manual sums stay as kept when only the computed ones are renewed.
    db::MemTable &sumy = *modul->MemD2Sum;
    sumy.first();
    sumy.edit();
    // Sets the manual sum to 11, a value that no adding up of the rows below would give, so it can
    // survive only if the recalculation leaves it alone.
    sumy.fieldByName(QStringLiteral("R4")).setValue(11.0);
    sumy.post();
    ASSERT_TRUE(mem.locate(QStringLiteral("ROZDZIAL"), QStringLiteral("75601")));
    mem.deleteRecord();
    dopiszD(mem, "600", "60014", "097", "0", 4);
    // With false only the computed sums are renewed: AR4 becomes 1 + 4 = 5 while the manual R4
    // keeps its 11. The sum row of 75601 goes, as its only row was deleted.
    modul->PrzeliczSumy(QStringLiteral("D"), false);
    ASSERT_EQ(sumy.recordCount(), 1);
    EXPECT_EQ(kolumna(sumy, "ROZDZIAL"), QStringList{"60014"});
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "AR4"), 5.0);
    EXPECT_DOUBLE_EQ(kwota(sumy, 0, "R4"), 11.0);
    // One rozdział recomputed alone.
    dopiszD(mem, "600", "60016", "069", "0", 8);
    // Recomputes a single rozdział and creates its sum row if there is none yet. The row of 60014
    // stays beside it.
    modul->PrzeliczRozdzial(QStringLiteral("D"), QStringLiteral("600"), QStringLiteral("60016"), true);
    EXPECT_EQ(kolumna(sumy, "ROZDZIAL"), (QStringList{"60014", "60016"}));
    // The call names no rozdział, yet it must leave the sums on 60016, the rozdział of the row
    // typed in last.
    EXPECT_TRUE(modul->PokazSumeRozdzialu(QStringLiteral("D")));
    EXPECT_EQ(sumy.fieldByName(QStringLiteral("ROZDZIAL")).asString(), "60016");
}

// The dictionaries a form opens are kept for its next opening: every write
// since, from this workstation or another (a connection of its own), and
// only a write that stands, shows at the next opening, in every module.
TEST_F(ModulDW, TheDictionariesOpenedAgainShowEveryWriteStandingSince)
{
    slowniki();
    slownikiW();
    const auto paragrafy = [](const db::DataSet &ds) {
        QStringList l;
        // The paragraph is trimmed so that padding from a fixed-width column cannot make the lists
        // differ between the two storages.
        for (int r = 0; r < ds.recordCount(); ++r)
            l << QStringLiteral("%1 %2").arg(ds.rowValue(r, ds.fieldByName(QStringLiteral("PAR")).index()).toString().trimmed(),
                                             ds.rowValue(r, ds.fieldByName(QStringLiteral("NAZWA")).index()).toString());
        return l;
    };
    // The dictionary is already open here, so the cases below test opening it again and not the
    // first reading.
    ASSERT_EQ(paragrafy(*modul->rxqrS_ParW), (QStringList{"421 Wydatek 421", "430 Wydatek 430"}));
    {
        // The handle lives only in this block, while the connection stays registered under its
        // name. Qt wants no handle or query left in use when removeDatabase() is called at the
        // end.
        QSqlDatabase d = testing_support::golePolaczenie(baza().settings(), QStringLiteral("INNA_STACJA"));
        ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
    }
    // The cases run in order on the same table and build on each other: widoczne is the state
    // after all the writes so far, so a case cannot be moved or removed alone.
    const struct Przypadek {
        const char *opis;
        bool innaStacja;
        bool wycofany;
        const char *sql;
        QStringList widoczne;
    } przypadki[] = {
        {"nothing written", false, false, nullptr, {"421 Wydatek 421", "430 Wydatek 430"}},
        {"a paragraph added here", false, false,
         "INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES ('440', 0, 'Wydatek 440', 'GMPW', '2000-01-01', "
         "'2099-12-31')",
         {"421 Wydatek 421", "430 Wydatek 430", "440 Wydatek 440"}},
        {"a name changed by another workstation", true, false, "UPDATE S_PARW SET NAZWA = 'Zakup usług' WHERE PAR = '421'",
         {"421 Zakup usług", "430 Wydatek 430", "440 Wydatek 440"}},
        {"a paragraph deleted by another workstation", true, false, "DELETE FROM S_PARW WHERE PAR = '430'",
         {"421 Zakup usług", "440 Wydatek 440"}},
        {"a name changed back to the one read before", true, false, "UPDATE S_PARW SET NAZWA = 'Wydatek 421' WHERE PAR = '421'",
         {"421 Wydatek 421", "440 Wydatek 440"}},
        {"a kind taken away here, rolled back", false, true, "UPDATE S_PARW SET GPW = 'S' WHERE PAR = '440'",
         {"421 Wydatek 421", "440 Wydatek 440"}},
        {"a kind taken away by another workstation", true, false, "UPDATE S_PARW SET GPW = 'S' WHERE PAR = '440'",
         {"421 Wydatek 421"}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.sql && p.innaStacja) {
            // Runs on the other connection, outside any transaction of the module's own, so the
            // write stands at once and the module can learn of it only from the database.
            QSqlQuery q(QSqlDatabase::database(QStringLiteral("INNA_STACJA")));
            ASSERT_TRUE(q.exec(QString::fromUtf8(p.sql))) << q.lastError().text().toStdString();
        } else if (p.sql) {
            baza().startTransaction();
            wykonaj(QString::fromUtf8(p.sql));
            if (p.wycofany) {
                // Opened in the transaction (SQLite: on its connection), the
                // write is seen; once rolled back, gone.
                if (!serwer()) {
                    // This opening reads a state that is about to be undone. What it read must not
                    // be kept as the current dictionary, or paragraph 440 would still be missing
                    // after the rollback.
                    ASSERT_TRUE(modul->OtworzParagrafyWydatkow());
                    EXPECT_FALSE(paragrafy(*modul->rxqrS_ParW).contains(QStringLiteral("440 Wydatek 440")));
                }
                baza().rollback();
            } else {
                baza().commit();
            }
        }
        ASSERT_TRUE(modul->OtworzParagrafyWydatkow());
        EXPECT_EQ(paragrafy(*modul->rxqrS_ParW), p.widoczne);
        // A second module is made anew in every case and has to show the same list, so neither an
        // old copy nor one read inside a transaction may reach it.
        TdtmSprawJB_DW drugi(nullptr, &kontekst);
        ASSERT_TRUE(drugi.OtworzParagrafyWydatkow());
        EXPECT_EQ(paragrafy(*drugi.rxqrS_ParW), p.widoczne);
    }
    // By now the handle and the queries on this connection have gone out of scope, so it can be
    // removed and its name is free again.
    QSqlDatabase::removeDatabase(QStringLiteral("INNA_STACJA"));
}
