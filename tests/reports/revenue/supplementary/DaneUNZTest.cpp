// The Rb-UN/Rb-UZ data module and the Rb-UZ page tables on both storages: a
// new report made of the dictionary's positions, a version's rows and remarks
// record saved together or not at all, an approved version left alone, the
// group fill (absolute sums, members only, nothing half-filled), and the
// pages keeping every row through a split and a merge.
#include "SesjaUNZ.h"
#include "core/ui/PasekKrokowy.h"
#include "core/ui/PleaseWait2.h"
#include "reports/revenue/supplementary/OknoSumowaniaUNZ.h"
#include "reports/revenue/supplementary/RejestracjaUNZ.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/revenue/supplementary/dmUZ.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

// Checks the module that holds a report's rows in memory against what the storage keeps, without
// showing the form. A test changes the dictionary or the members' reports by SQL, opens a report,
// changes rows in memory, then saves or runs the group fill and compares memory with the tables.
// Both report types go through one shared module, so a test closes its report before it opens
// another. The dictionary and the member reports must be in place before the step that reads them,
// and a direct change to stored rows needs a reload to reach memory.
class DaneUNZ : public SesjaUNZ {
protected:
    // The group 900 of members 201 and 202 (the group is listed as its own
    // member too); 204 is a unit of the period outside the group.
    void grupaZCzlonkami() { grupa(900, {201, 202, 900}); }
    // Leaves one remarks record in memory, numbered 1, with the text in its first field. Nothing
    // is stored here; the record reaches JBUWAGI with the next save of the report.
    void uwagi(TdtmSprawJB_UNZ *m, const QString &tekst)
    {
        m->MemUwagi->open();
        // Emptying first keeps the record single when a test calls this twice, as the one with
        // "pierwsza" and "druga" does.
        m->MemUwagi->emptyTable();
        m->MemUwagi->append();
        m->MemUwagi->fieldByName(QStringLiteral("IDU")).setValue(1);
        m->MemUwagi->fieldByName(QStringLiteral("UwagiA1")).setValue(tekst);
        m->MemUwagi->post();
    }
};

} // namespace

// The fourth quarter runs from 1 October to 31 December 2019, and a position counts only when it
// is valid on both of those days. The two extra positions each miss one end, so neither may show
// up in the stored rows, in memory or in the count.
TEST_F(DaneUNZ, ANewReportHoldsThePositionsValidOverTheWholePeriodInOrder)
{
    for (const QString &typ : {QStringLiteral("UN"), QStringLiteral("UZ")}) {
        // The extra positions go in before the report is opened, because opening is what makes the
        // new report's rows from the dictionary. The ids differ by type since both passes of the
        // loop insert into the same table.
        SCOPED_TRACE(typ.toStdString());
        // A position that begins inside the quarter and one that ends inside it get no row.
        wykonaj(QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, "
                               "MNOZNIKSUM) VALUES (?, ?, 9991, 'A91', 'A02', 'Od listopada', ?, ?, 'N', 1)"),
                {typ == QLatin1String("UN") ? 9901 : 9903, typ, data(QDate(2019, 11, 1)), data(QDate(2080, 12, 31))});
        wykonaj(QStringLiteral("INSERT INTO S_UNZPOZ (ID_S_POZ, TYPSPR, KOLEJ, KOD, PARENT, NAZWA, DPOCZ, DKON, POGRUB, "
                               "MNOZNIKSUM) VALUES (?, ?, 9992, 'A92', 'A02', 'Do listopada', ?, ?, 'N', 1)"),
                {typ == QLatin1String("UN") ? 9902 : 9904, typ, data(QDate(2010, 1, 1)), data(QDate(2019, 11, 30))});
        TdtmSprawJB_UNZ *m = otworzUNZ(typ);
        ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m->Typ(), typ);
        // A91 begins on 1 November, after the first day of the quarter, and A92 ends on 30
        // November, before the last one, so this condition drops both.
        const int w = liczba(QStringLiteral("SELECT COUNT(*) FROM S_UNZPOZ WHERE TYPSPR=? AND DPOCZ<=? AND DKON>=?"),
                             {typ, data(QDate(2019, 10, 1)), data(QDate(2019, 12, 31))});
        // The fixed numbers guard the query itself: with an empty dictionary the comparisons below
        // would hold as 0 = 0.
        EXPECT_EQ(w, typ == QLatin1String("UN") ? 16 : 85);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JB%1 WHERE IDSPRAW=?").arg(typ), {idSpraw()}), w);
        EXPECT_EQ(m->MemUNZ->recordCount(), w);
        EXPECT_EQ(m->MemS_UNZpoz->recordCount(), w);
        EXPECT_FALSE(naPozycji(*m->MemUNZ, QStringLiteral("A91")));
        EXPECT_FALSE(naPozycji(*m->MemUNZ, QStringLiteral("A92")));
        // In KOLEJ order, numbered from 2, every amount 0 (Rb-UN without a seventh), the unit's codes.
        int kolej = -1;
        // The counter is raised before it is compared, so the first row must carry 2. Numbering by
        // the form's own rows starts at 1 only on the pages after A.
        int lp = 1;
        for (m->MemUNZ->first(); !m->MemUNZ->eof(); m->MemUNZ->next()) {
            // The comparison is strict, so two rows with the same KOLEJ fail as well as two in the
            // wrong order.
            EXPECT_GT(m->MemUNZ->fieldByName(QStringLiteral("KOLEJ")).asInteger(), kolej);
            kolej = m->MemUNZ->fieldByName(QStringLiteral("KOLEJ")).asInteger();
            EXPECT_EQ(m->MemUNZ->fieldByName(QStringLiteral("LP")).asInteger(), ++lp);
            for (int i = 1; i <= 6; ++i)
                EXPECT_EQ(m->MemUNZ->fieldByName(QStringLiteral("KWOTA%1").arg(i)).value(), QVariant(0.0));
            // One expectation covers both types: the seventh amount must be null for UN and must
            // not be null for UZ.
            EXPECT_EQ(m->MemUNZ->fieldByName(QStringLiteral("KWOTA7")).isNull(), typ == QLatin1String("UN"));
        }
        m->MemUNZ->first();
        EXPECT_EQ(m->MemUNZ->fieldByName(QStringLiteral("KOD")).asString(), QStringLiteral("A02"));
        // The query counts stored rows that break a condition, so 0 means that no row has a first
        // or sixth amount, a foreign REGON or another quarter.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JB%1 WHERE IDSPRAW=? AND (KWOTA1<>0 OR KWOTA6<>0 OR "
                                        "REGON<>'123456789' OR KWARTAL<>'4')")
                             .arg(typ),
                         {idSpraw()}),
                  0);
        zamknijUNZ(typ);
    }
}

// Acquires are counted: two calls of Pobierz need two of Zwolnij before the module goes away. The
// second acquire does not make a second module but changes the type of the one in use, so a
// pointer kept from the first acquire now works for UZ.
TEST_F(DaneUNZ, OneModuleServesBothTypesAndTakesTheTypeOfEveryAcquire)
{
    const RodzinaSesji rodzina = RodzinaSesjiUNZ();
    ASSERT_TRUE(rodzina.Pobierz(QStringLiteral("UN")));
    TdtmSprawJB_UNZ *m = ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja();
    ASSERT_TRUE(rodzina.Pobierz(QStringLiteral("UZ")));
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja(), m);
    EXPECT_EQ(m->Typ(), QStringLiteral("UZ"));
    // The general accessor must give the same object, as code that knows no report type reaches
    // the module through it.
    EXPECT_EQ(dtmSprawJB(), m);
    ASSERT_TRUE(rodzina.Zwolnij());
    // One acquire is still open after the first release, so the module has to stand. After the
    // second release the test only asks for the instance and no longer touches m.
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja(), m);
    ASSERT_TRUE(rodzina.Zwolnij());
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja(), nullptr);
}

// A first save sets a known stored state, then a second save is made to fail at the remarks. If
// the rows were committed on their own, B03 would show 200 in the storage.
TEST_F(DaneUNZ, RowsAndTheRemarksRecordAreSavedTogetherOrNotAtAll)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    const int id = idSpraw();
    m->SumyWstrzymane = true;
    wpisz(*m->MemUNZ, QStringLiteral("B03"), {{"KWOTA2", 100}, {"KWOTA7", 4.5}});
    uwagi(m, QStringLiteral("pierwsza"));
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("UZ"), false)) << m->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("B03"), "KWOTA2"), 100);
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("B03"), "KWOTA7"), 4.5);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=? AND TYPSPR='UZ'"), {id}).toString(),
              QStringLiteral("pierwsza"));

    // The remarks record cannot be written: the rows stay as they were stored.
    wpisz(*m->MemUNZ, QStringLiteral("B03"), {{"KWOTA2", 200}});
    uwagi(m, QStringLiteral("druga"));
    // The table goes only after the first save has succeeded and the new amount and remark are in
    // memory, so the failure falls in the save itself and not in the preparation.
    wykonaj(QStringLiteral("DROP TABLE JBUWAGI"));
    EXPECT_FALSE(m->ZapiszBiezace(QStringLiteral("UZ"), false));
    EXPECT_FALSE(m->OstatniBlad().isEmpty());
    // Memory holds 200 at this point while the storage must still hold 100.
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("B03"), "KWOTA2"), 100);
    // A save that removed the old rows before it wrote new ones would show up here as missing
    // rows, even if the amount above were right.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUZ WHERE IDSPRAW=?"), {id}), m->MemUNZ->recordCount());
    zamknijUNZ(QStringLiteral("UZ"));
}

// The closing date decides whether a version may be written: with no date or with 31 December 1998
// the save goes through, with 1 February 2020 it is refused. A refusal must show both in the
// returned value and in the stored amount.
TEST_F(DaneUNZ, AnApprovedVersionIsNotWritten)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UN"));
    ASSERT_TRUE(m);
    const int id = idSpraw();
    m->SumyWstrzymane = true;
    const struct {
        QVariant DATAZAK;
        bool zapisane;
    } przypadki[] = {{QVariant(), true}, {data(QDate(1998, 12, 31)), true}, {data(QDate(2020, 2, 1)), false}};
    double k = 0;
    for (const auto &p : przypadki) {
        // The date changes in the table while the report is open, so the refusal in the last case
        // has to come from the stored date and not from what was read at opening.
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {p.DATAZAK, id});
        const double przed = zapisane(QStringLiteral("UN"), id, QStringLiteral("A05"));
        // The amount grows with each case, so a write can't be mistaken for the value left by the
        // one before. The cases type 1, 2 and 3; the third is refused and the stored amount stays
        // 2.
        wpisz(*m->MemUNZ, QStringLiteral("A05"), {{"KWOTA1", ++k}});
        EXPECT_EQ(m->ZapiszWTransakcji(id, false, klucz(QStringLiteral("UN"))), p.zapisane) << p.DATAZAK.toString().toStdString();
        EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UN"), id, QStringLiteral("A05")), p.zapisane ? k : przed);
    }
    zamknijUNZ(QStringLiteral("UN"));
}

// The fill adds up the current reports of the group's members, position by position, into the rows
// of the open report. Each report prepared here is one that must be counted or one that must be
// left out, with an amount that would visibly spoil the sum.
TEST_F(DaneUNZ, AGroupFillSumsTheCurrentReportsOfMembersAbsoluteWhereThePositionSaysSo)
{
    grupaZCzlonkami();
    // The multipliers: -999 and 999 absolute, 0 and 1 a plain sum.
    for (const auto &[kod, mnoznik] : {std::pair{"B03", -999}, std::pair{"B04", 0}, std::pair{"A05", 1}, std::pair{"A06", 999}})
        wykonaj(QStringLiteral("UPDATE S_UNZPOZ SET MNOZNIKSUM=? WHERE TYPSPR='UZ' AND KOD=?"), {mnoznik, QString::fromLatin1(kod)});
    // Counting this older version as well would raise B03 from 170 to 1170.
    raportJednostki(QStringLiteral("UZ"), 201, 0, false, {{QStringLiteral("B03"), {0, 1000}}});   // superseded
    // The amounts are listed from KWOTA1 on, so B03 gets -150 in its second amount and -5 in its
    // seventh. The negative values are what tells an absolute sum from a plain one.
    raportJednostki(QStringLiteral("UZ"), 201, 1, true,
                    {{QStringLiteral("B03"), {0, -150, 0, 0, 0, 0, -5}},
                     {QStringLiteral("B04"), {0, -150}},
                     {QStringLiteral("A05"), {-150}},
                     {QStringLiteral("A06"), {-150}},
                     {QStringLiteral("A07"), {3}}});
    // Together with unit 201 this gives 150 + 20 = 170 where absolute values are added and -150 +
    // 20 = -130 where they are not.
    raportJednostki(QStringLiteral("UZ"), 202, 0, true,
                    {{QStringLiteral("B03"), {0, 20, 0, 0, 0, 0, 2}},
                     {QStringLiteral("B04"), {0, 20}},
                     {QStringLiteral("A05"), {20}},
                     {QStringLiteral("A06"), {20}}});
    // This amount would turn the 170 of B03 into 503.
    raportJednostki(QStringLiteral("UZ"), 204, 0, true, {{QStringLiteral("B03"), {0, 333}}});   // not a member

    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    // The group's own stored report lists it as a member of itself: it adds nothing.
    wykonaj(QStringLiteral("UPDATE JBUZ SET KWOTA2=500 WHERE IDSPRAW=? AND KOD='B03'"), {idSpraw()});
    // The group's report is entered among the current ones unless it is there already; otherwise
    // it could be skipped merely for not being current. Were it counted, its 500 would turn 170
    // into 670.
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                           "SELECT IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST FROM JBSPRAWOZD "
                           "WHERE IDSPRAW=? AND NOT EXISTS (SELECT 1 FROM JBSPRAWAKT A WHERE A.IDSPRAW=?)"),
            {idSpraw(), idSpraw()});
    // A position no longer in the dictionary for the period gets zeros.
    m->SumyWstrzymane = true;
    // The row starts with 42 and member 201 reported 3 for it, so the expected 0 shows that
    // neither the old amount nor the member's one stays.
    wpisz(*m->MemUNZ, QStringLiteral("A07"), {{"KWOTA1", 42}});
    // The position is ended only after the report was opened, so the report still has its A07 row
    // while the dictionary of the period no longer has that position.
    wykonaj(QStringLiteral("UPDATE S_UNZPOZ SET DKON=? WHERE TYPSPR='UZ' AND KOD='A07'"), {data(QDate(2018, 12, 31))});
    // The switch is off when the fill starts, so the check after the fill shows that it is handed
    // back in the same state.
    m->SumyWstrzymane = false;

    ASSERT_TRUE(m->SumujJBwGrupie({.tabela = QStringLiteral("JBUZ"), .ROK = QStringLiteral("19"), .KWARTAL = QStringLiteral("4"),
                                   .ID_JST = kJst, .ID_GRUPY = 900, .postep = OknoSumowaniaUNZ()}))
        << komunikaty().join(QLatin1Char('|')).toStdString();
    const struct {
        const char *kod;
        const char *pole;
        double oczekiwana;
    } przypadki[] = {
        {"B03", "KWOTA2", 170},   // -999: |-150| + |20|
        {"B03", "KWOTA7", 7},     // every amount of Rb-UZ, the seventh too
        {"B04", "KWOTA2", -130},  // 0 counts as 1
        {"A05", "KWOTA1", -130},  // 1
        {"A06", "KWOTA1", 170},   // 999
        {"A07", "KWOTA1", 0},     // not in the dictionary of the period
        {"A08", "KWOTA1", 0},     // no member reported it
    };
    for (const auto &p : przypadki)
        EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QString::fromLatin1(p.kod), p.pole), p.oczekiwana) << p.kod << " " << p.pole;
    EXPECT_FALSE(m->SumyWstrzymane);
    zamknijUNZ(QStringLiteral("UZ"));
}

// Rb-UN has no seventh amount of its own, so its fill must not touch that field, while the fill of
// Rb-UZ sums it. Unit 202 has no report here and simply adds nothing, which leaves the 10.25 of
// unit 201.
TEST_F(DaneUNZ, AGroupFillOfRbUnKeepsTheSeventhAmount)
{
    grupaZCzlonkami();
    raportJednostki(QStringLiteral("UN"), 201, 0, true, {{QStringLiteral("A05"), {10.25}}});
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UN"));
    ASSERT_TRUE(m);
    m->SumyWstrzymane = true;
    // A new Rb-UN report has null in this field, so a value is typed first to give the fill
    // something it could overwrite.
    wpisz(*m->MemUNZ, QStringLiteral("A05"), {{"KWOTA7", 7}});
    ASSERT_TRUE(m->SumujJBwGrupie({.tabela = QStringLiteral("JBUN"), .ROK = QStringLiteral("19"), .KWARTAL = QStringLiteral("4"),
                                   .ID_JST = kJst, .ID_GRUPY = 900, .postep = OknoSumowaniaUNZ()}));
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A05")), 10.25);
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A05"), "KWOTA7"), 7);
    zamknijUNZ(QStringLiteral("UN"));
}

// Two ways of breaking off the fill, by the user and by a failed read, must both give false and
// leave the rows, the two switches and the table's state as they were before.
TEST_F(DaneUNZ, AStoppedOrFailedGroupFillLeavesTheReportAsItWasAndItsSwitchesBack)
{
    grupaZCzlonkami();
    // The first row has a member's amount: a fill that wrote as it went would change it before the stop.
    raportJednostki(QStringLiteral("UZ"), 201, 0, true,
                    {{QStringLiteral("A02"), {5}}, {QStringLiteral("B03"), {0, 10}}, {QStringLiteral("C105"), {0, 1}}});
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    m->SumyWstrzymane = true;
    wpisz(*m->MemUNZ, QStringLiteral("A05"), {{"KWOTA1", 42}});
    // Declared outside the loop because the timer's function writes to it through a reference, and
    // it is checked after both cases have run.
    QString komentarzOkna;   // what the wait window says meanwhile
    const struct {
        const char *opis;
        std::function<void()> przygotuj;
        bool komunikat;
    } przypadki[] = {
        {"stopped with Anuluj at the third row",
         [this, &komentarzOkna] {
             // The answer is queued beforehand, since the click on the button opens the question
             // while the fill is still running. The timer is needed for a similar reason: the wait
             // window does not exist yet at this point.
             dialogs->answer(ui::Button::Yes);   // "... Czy przerwać?"
             // The user presses "Anuluj" once the first bar shows the third row done.
             QTimer::singleShot(0, [&komentarzOkna] {
                 for (QWidget *w : QApplication::allWidgets())
                     if (auto *okno = qobject_cast<TPleaseWait2Frm *>(w)) {
                         komentarzOkna = okno->LabelKomentarz()->text();
                         // The window is also the context of the connection, so the connection
                         // ends with the window and the function can't run on a deleted one.
                         QObject::connect(okno->PasekPostepu(), &QProgressBar::valueChanged, okno, [okno](int n) {
                             if (n == 3)
                                 okno->ButtonCzyPrzerwac()->click();
                         });
                     }
             });
         },
         false},
        {"the members' table cannot be read", [this] { wykonaj(QStringLiteral("DROP TABLE JBGRUPS")); }, true},
    };
    // The order of the cases matters: the second drops JBGRUPS, which is not put back, and the
    // first needs that table to get as far as the third row.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Both switches get a known value before the fill, sums not held and number checking on,
        // so that the checks below can tell whether they came back.
        m->SumyWstrzymane = false;
        dtmInpJB()->KontrolaLiczb = true;
        dialogs->clear();
        p.przygotuj();
        EXPECT_FALSE(m->SumujJBwGrupie({.tabela = QStringLiteral("JBUZ"), .ROK = QStringLiteral("19"),
                                        .KWARTAL = QStringLiteral("4"), .ID_JST = kJst, .ID_GRUPY = 900,
                                        .postep = OknoSumowaniaUNZ()}));
        QApplication::processEvents();
        // Member 201 reported 5 for this first row and 10 for B03, while A05 held a typed 42.
        // Zeros and the 42 together show that no sum was written and no row was cleared.
        EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A02")), 0);
        EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A05")), 42);
        EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("B03"), "KWOTA2"), 0);
        EXPECT_FALSE(m->SumyWstrzymane);
        EXPECT_TRUE(dtmInpJB()->KontrolaLiczb);
        // One message of this text counts as told. A stop by the user is not an error, so the
        // first case expects none.
        const bool blad = komunikaty().filter(QStringLiteral("Błąd w trakcie wprowadzania w sprawozdanie sum kwot")).size() == 1;
        EXPECT_EQ(blad, p.komunikat) << komunikaty().join(QLatin1Char('|')).toStdString();
        // A row left open for editing would carry a half-made change into whatever is done with
        // the table next.
        EXPECT_EQ(m->MemUNZ->isEditing(), false);
    }
    // The text was noted in the first case only, and it would be empty had the timer not found the
    // window.
    EXPECT_EQ(komentarzOkna, QStringLiteral("Sumowanie kwot z JB wchodzących w skład grupy..."));
    // No progress window is left behind.
    QApplication::processEvents();
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_FALSE(qobject_cast<TPleaseWait2Frm *>(w));
    dtmInpJB()->KontrolaLiczb = false;
    zamknijUNZ(QStringLiteral("UZ"));
}

// The pages are separate tables filled from the report's rows, and merging writes them back. Rows
// that belong to no page must survive that round trip, or a save would silently drop them from the
// storage.
TEST_F(DaneUNZ, ThePagesOfRbUzKeepEveryRowThroughASplitAndAMerge)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    const int id = idSpraw();
    // A stored row whose code names no part of the form.
    wykonaj(QStringLiteral("INSERT INTO JBUZ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PARENT, NAZWA, KOLEJ, KWOTA1, KWOTA2, "
                           "KWOTA3, KWOTA4, KWOTA5, KWOTA6, KWOTA7) VALUES (?, ?, ?, '19', '4', 'D01', '', 'Poza częściami', "
                           "999, 12.5, 0, 0, 0, 0, 0, 0)"),
            {id, kJb, kJst});
    // The row was inserted straight into the storage after the report had been opened, so it must
    // be read again before the pages are made from memory.
    ASSERT_TRUE(m->WczytajBiezace(QStringLiteral("UZ")));
    TdtmUZ strony(*m->MemUNZ);
    // The pages hold 16 + 5 + 4 × 16 = 85 rows, the whole dictionary of the period, and the row
    // D01 stays outside them. Only page A numbers its rows from 2.
    const struct {
        int strona;
        int wierszy;
        const char *pierwszy;
        int pierwszeLp;
    } przypadki[] = {{TdtmUZ::Str1A, 16, "A02", 2},  {TdtmUZ::Str1B, 5, "B02", 1},   {TdtmUZ::Str2C1, 16, "C102", 1},
                     {TdtmUZ::Str2C2, 16, "C202", 1}, {TdtmUZ::Str2C3, 16, "C302", 1}, {TdtmUZ::Str2C4, 16, "C402", 1}};
    for (const auto &p : przypadki) {
        db::MemTable &t = strony.Tabela(p.strona);
        EXPECT_EQ(t.recordCount(), p.wierszy) << p.pierwszy;
        t.first();
        EXPECT_EQ(t.fieldByName(QStringLiteral("KOD")).asString(), QString::fromLatin1(p.pierwszy));
        // The row number is checked by index: page A must run from 2 to 17 and page B from 1 to 5.
        for (int r = 0; r < t.recordCount(); ++r)
            EXPECT_EQ(t.rowValue(r, t.fieldByName(QStringLiteral("LP")).index()).toInt(), p.pierwszeLp + r) << p.pierwszy;
    }
    EXPECT_EQ(strony.WierszyPozaStronami(), 1);
    // A code gets a page only when it names a part the form has, so C5 is refused although it
    // begins like the codes of the C pages.
    EXPECT_EQ(TdtmUZ::StronaKodu(QStringLiteral("D01")), -1);
    EXPECT_EQ(TdtmUZ::StronaKodu(QStringLiteral("C5")), -1);

    // A change on a page comes back with every row, the one on no page included.
    wpisz(strony.Tabela(TdtmUZ::Str2C3), QStringLiteral("C305"), {{"KWOTA2", 3}});
    // The change so far lives in the page's own table. Without the merge the save would write the
    // report's rows without it.
    strony.ScalStrony();
    EXPECT_EQ(m->MemUNZ->recordCount(), 85 + 1);
    ASSERT_TRUE(m->ZapiszBiezace(QStringLiteral("UZ"), false)) << m->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("C305"), "KWOTA2"), 3);
    // The row on no page keeps its amount in the storage, not only its place in the count.
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("D01")), 12.5);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUZ WHERE IDSPRAW=?"), {id}), 85 + 1);
    zamknijUNZ(QStringLiteral("UZ"));
}
