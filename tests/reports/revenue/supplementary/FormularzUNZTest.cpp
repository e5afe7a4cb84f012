// The Rb-UN and Rb-UZ form over a session on both storages: parent sums by
// code, the rounded views, the row totals and pages of Rb-UZ, the columns of
// the period, the keys, the group fill, the print variables, the printouts
// and the workbooks.
#include "../../framework/formularz/OdczytXlsx.h"
#include "SesjaUNZ.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "../../framework/druk/PodgladTestowy.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/revenue/supplementary/dmUZ.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QFrame>

namespace {

// Drives the form the way a user does, through typed rows, keys, buttons and closing, and compares
// the grids, the stored rows, the printed text and the workbook with worked amounts. A test opens
// a session, shows the form over it, types into a page's table and lets the form work out totals
// and parents. Answers to dialogs and the preview hook must be set before the click that opens the
// window. The form is destroyed before its session is closed, because it works on the session's
// module and tables.
class FormularzUNZ : public SesjaUNZ {
protected:
    // Sends a key press straight to the widget and returns once it has been handled, so no wait
    // for the event queue is needed to see its direct effect. No release follows the press.
    static void klawisz(QWidget *w, int kod, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString &tekst = {})
    {
        QKeyEvent k(QEvent::KeyPress, kod, mod, tekst);
        QApplication::sendEvent(w, &k);
    }
    // The title of a grid column of a field; empty when the column is hidden or missing.
    // A column's title as read, whatever lines the heading is laid out in.
    static QString tytulKolumny(db::DataGrid *siatka, const char *pole)
    {
        // A grid without a model skips the loop and gives an empty title, the same answer as for a
        // hidden column.
        db::DataSetModel *model = siatka->dataModel();
        for (int c = 0; model && c < model->columnCount(); ++c)
            if (model->field(c) && model->field(c)->fieldName() == QLatin1String(pole))
                return siatka->isColumnHidden(c) ? QString() : model->headerData(c, Qt::Horizontal).toString().simplified();
        return {};
    }
    // Gives the position of a field's column, hidden or not, and -1 when the grid has none. The
    // tests use it both to set the current cell and to check where a key led.
    static int kolumna(db::DataGrid *siatka, const char *pole)
    {
        db::DataSetModel *model = siatka->dataModel();
        for (int c = 0; model && c < model->columnCount(); ++c)
            if (model->field(c) && model->field(c)->fieldName() == QLatin1String(pole))
                return c;
        return -1;
    }
    // The printouts shown in the preview.
    QList<druk::PrzygotowanyWydruk> podglady;
    // Sends previews into the list instead of showing them, so it must run before the first print.
    // The list is not emptied between prints, which is why the expected sizes in one test grow
    // from 1 upwards.
    void przechwytujPodglad() { okno = podglad_testowy::Przechwytuj(podglady); }
    static QString tekstStron(const druk::PrzygotowanyWydruk &w) { return podglad_testowy::TekstStron(w); }
};

} // namespace

// Both reports' caption is the symbol and the unit; the navigator goes to the
// next row but neither inserts nor deletes; a look at the import buffer
// offers no reopening.
TEST_F(FormularzUNZ, TheCaptionNavigatorAndButtonsAreTheFormsOwn)
{
    // Both types are shown twice, as an ordinary report and as a look at the import buffer, with a
    // session of their own for each of the four passes.
    for (const QString &typ : {QStringLiteral("UN"), QStringLiteral("UZ")}) {
        SCOPED_TRACE(typ.toStdString());
        for (const bool bufor : {false, true}) {
            ASSERT_TRUE(otworzUNZ(typ));
            // The form is built by hand here because the buffer mark must be set before the form
            // is shown; the buttons are then checked as they stand on the shown form.
            auto f = std::make_unique<TfrmUNZ>(*SesjaSprawozdania::Biezaca());
            f->Sterownik().ZBufora = bufor;
            f = pokazany(std::move(f));
            QString tytul;
            uRTUtilsJB::NazwaSprawozdania(typ, tytul, true);
            EXPECT_EQ(f->windowTitle(), tytul);
            EXPECT_EQ(f->btnView->text(), QStringLiteral("&Drukuj"));
            EXPECT_EQ(f->btnView->menu(), nullptr);
            // The list is compared whole and in order, so an added insert or delete button would
            // fail as surely as a missing one.
            EXPECT_EQ(przyciskiNawigatora(f->DBNavigator1), (QStringList{"NavNext", "NavEdit", "NavPost", "NavCancel", "NavRefresh"}));
            EXPECT_EQ(f->BtnZakoncz->isVisibleTo(f.get()), !bufor);
            EXPECT_EQ(f->BtnZakoncz->isEnabled(), !bufor);
            // Only the buffer view is judged here: its navigator must be disabled, while for an
            // ordinary report this line demands nothing.
            EXPECT_FALSE(f->DBNavigator1->isEnabled() && bufor);
            if (bufor) {
                EXPECT_FALSE(f->btnOtworzSpr->isVisibleTo(f.get()));
            }
            // The form goes first, as it still refers to the session that the next line closes.
            f.reset();
            zamknij(typ);
            dialogs->clear();
        }
    }
}

// Parents are found by code, and a change in a child must climb to the top. The rounded views are
// then checked against the exact amounts, with values chosen so that rounding first and adding
// later would give another result.
TEST_F(FormularzUNZ, RbUnParentsAreSumsByCodeAndRoundedViewsRoundEachExactSum)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UN"));
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    auto f = pokaz();
    ASSERT_EQ(f->LiczbaStron(), 1);
    EXPECT_FALSE(m->SumyWstrzymane);
    EXPECT_FALSE(f->Siatka(0)->readOnly());
    // These four codes have children, so the form fills them itself; A05 is a leaf and stays open
    // for typing.
    for (const char *kod : {"A02", "A03", "A04", "A15"})
        EXPECT_TRUE(f->Sumy(0).JestSuma(QString::fromLatin1(kod))) << kod;
    EXPECT_FALSE(f->Sumy(0).JestSuma(QStringLiteral("A05")));
    // The form stands on the first row that may be typed into.
    EXPECT_EQ(m->MemUNZ->fieldByName(QStringLiteral("KOD")).asString(), QStringLiteral("A05"));
    EXPECT_EQ(tytulKolumny(f->Siatka(0), "KWOTA1"), QStringLiteral("papiery wartościowe"));

    // Two leaves of 1499.49 make 2998.98 in A04 and A03. The -0.5 under A15 then brings A02 to
    // 2998.48.
    wpisz(*m->MemUNZ, QStringLiteral("A05"), {{"KWOTA1", 1499.49}});
    wpisz(*m->MemUNZ, QStringLiteral("A06"), {{"KWOTA1", 1499.49}});
    wpisz(*m->MemUNZ, QStringLiteral("A16"), {{"KWOTA1", -0.5}});
    // Every ancestor, a grandparent adding its children's new sums.
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A04")), 2998.98);
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A03")), 2998.98);
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A15")), -0.5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A02")), 2998.48);

    // A parent of a rounded view is its exact sum rounded, not the sum of its rounded children.
    const struct {
        // View 1 shows whole units and view 2 thousands. In thousands both leaves of 1499.49
        // become 1, yet A04 must be 3, from 2998.98, and not 1 + 1 = 2. In whole units -0.5 goes
        // to -1, so halves are rounded away from zero.
        int widok;
        const char *kod;
        double oczekiwana;
    } przypadki[] = {{2, "A05", 1}, {2, "A04", 3}, {2, "A02", 3}, {1, "A16", -1}, {1, "A15", -1}, {1, "A02", 2998}};
    for (const auto &p : przypadki) {
        f->RoundComboChange(p.widok);
        // A rounded view puts another table behind the page, so the exact rows in MemUNZ are left
        // alone while it is shown.
        ASSERT_EQ(f->DaneStrony(0), m->MemUNZR);
        EXPECT_DOUBLE_EQ(kwota(*m->MemUNZR, QString::fromLatin1(p.kod)), p.oczekiwana) << p.widok << " " << p.kod;
    }
    // The last case left the table on A02 in whole units. The shown text has no decimals and a
    // no-break space between the thousands.
    EXPECT_EQ(m->MemUNZR->fieldByName(QStringLiteral("KWOTA1")).displayText(), QStringLiteral("2\u00a0998"));
    const int przed = int(komunikaty().size());
    // Editing is refused by an exception, so the caller stops at once, while the message to the
    // user comes later through the event queue. The count taken before tells this message from
    // earlier ones.
    EXPECT_THROW(m->MemUNZR->edit(), EAbort);
    QCoreApplication::processEvents();   // told from the event loop
    ASSERT_EQ(komunikaty().size(), przed + 1);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu")));

    // Going back to the exact view must bring the original table with its grosze, not the rounded
    // amounts.
    f->RoundComboChange(0);
    EXPECT_EQ(f->DaneStrony(0), m->MemUNZ);
    EXPECT_DOUBLE_EQ(kwota(*m->MemUNZ, QStringLiteral("A05")), 1499.49);
    // Closing saves the rows with their sums.
    f->close();
    QApplication::processEvents();
    // The parent's sum is read from the storage, where closing the form must have put it. The
    // session is still open here, so the report's id can be asked for.
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UN"), idSpraw(), QStringLiteral("A02")), 2998.48);
    f.reset();
    zamknijUNZ(QStringLiteral("UN"));
}

// Each page adds its own columns in its own way: page B sums currencies, the C pages sum
// maturities and page A has no row total. The row total has to be ready before the parents are
// summed, since the parents show it too.
TEST_F(FormularzUNZ, RbUzPagesTotalTheirRowsAndSumTheirParents)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    auto f = pokaz();
    ASSERT_EQ(f->LiczbaStron(), 6);
    EXPECT_EQ(f->StronyRbU->tabText(1), QStringLiteral(" Str.1 &B "));
    EXPECT_EQ(f->TytulStrony(4)->text(),
              QStringLiteral("C3 wg pierwotnego terminu zapadalności  - stan na koniec okresu sprawozdawczego  (wg w. nominalnej)"));
    // The pages' tables are taken by reference and belong to the shown form, so they are used only
    // until the form is destroyed.
    db::DataSet &a = *f->DaneStrony(TdtmUZ::Str1A);
    db::DataSet &b = *f->DaneStrony(TdtmUZ::Str1B);
    db::DataSet &c2 = *f->DaneStrony(TdtmUZ::Str2C2);
    // A case types some amounts into one row and then lists the fields to check, which may lie in
    // that row or in its parents on the same page.
    struct Przypadek {
        const char *opis;
        db::DataSet *strona;
        const char *kod;
        QList<std::pair<const char *, double>> kwoty;
        QList<std::tuple<const char *, const char *, double>> oczekiwane;
    };
    // The cases build on one another and must keep their order. B03 totals 100 + 50.50 + 10 =
    // 160.50, with the 99 of KWOTA7 left out; B05 then adds its 0.25 from KWOTA6, which does
    // count, and B02 becomes 160.75.
    const Przypadek przypadki[] = {
        {"page B: PLN, EUR and CHF make the total; the arithmetic-mean currencies stay outside it",
         &b,
         "B03",
         {{"KWOTA2", 100}, {"KWOTA3", 50.50}, {"KWOTA5", 10}, {"KWOTA7", 99}},
         {{"B03", "KWOTA1", 160.50}, {"B02", "KWOTA1", 160.50}, {"B02", "KWOTA7", 99}, {"B02", "KWOTA3", 50.50}}},
        {"a second child of B adds to the parent", &b, "B05", {{"KWOTA6", 0.25}}, {{"B05", "KWOTA1", 0.25}, {"B02", "KWOTA1", 160.75}}},
        {"page C2: the three maturities make the total, up the tree",
         &c2,
         "C205",
         {{"KWOTA2", 1}, {"KWOTA3", 2}, {"KWOTA4", 3}},
         {{"C205", "KWOTA1", 6}, {"C204", "KWOTA1", 6}, {"C203", "KWOTA1", 6}, {"C202", "KWOTA1", 6}, {"C202", "KWOTA4", 3}}},
        {"page A has no row total: the typed amount is the amount", &a, "A05", {{"KWOTA1", 5}}, {{"A05", "KWOTA1", 5}, {"A02", "KWOTA1", 5}}},
    };
    for (const Przypadek &p : przypadki) {
        wpisz(*p.strona, QString::fromLatin1(p.kod), p.kwoty);
        for (const auto &[kod, pole, oczekiwana] : p.oczekiwane)
            EXPECT_DOUBLE_EQ(kwota(*p.strona, QString::fromLatin1(kod), pole), oczekiwana) << p.opis << ": " << kod << " " << pole;
    }
    // The "ogółem" and "łącznie" columns are computed, never typed.
    EXPECT_TRUE(b.fieldByName(QStringLiteral("KWOTA1")).readOnly());
    EXPECT_FALSE(b.fieldByName(QStringLiteral("KWOTA2")).readOnly());
    EXPECT_FALSE(a.fieldByName(QStringLiteral("KWOTA1")).readOnly());
    // Page A keeps the numbers read with the report, the other pages number their own rows.
    EXPECT_TRUE(naPozycji(a, QStringLiteral("A02")));
    // Page A starts at 2, so its first row A02 has that number. On page B the rows B02, B03 and
    // B04 are numbered 1, 2 and 3.
    EXPECT_EQ(a.fieldByName(QStringLiteral("LP")).asInteger(), 2);
    EXPECT_TRUE(naPozycji(b, QStringLiteral("B04")));
    EXPECT_EQ(b.fieldByName(QStringLiteral("LP")).asInteger(), 3);

    // A remark typed on a page is saved with its row.
    f->UstawStrone(TdtmUZ::Str1B);
    // The remark goes to the current row of the current page, so both are set before the button is
    // clicked.
    ASSERT_TRUE(naPozycji(b, QStringLiteral("B03")));
    wpiszUwage(QStringLiteral("kredyt w CHF"));
    f->ButtonUwagi->click();
    EXPECT_EQ(b.fieldByName(QStringLiteral("UWAGI")).asString(), QStringLiteral("kredyt w CHF"));

    f->close();
    QApplication::processEvents();
    const int id = idSpraw();
    // After closing, the stored values must include the totals and parents that were only computed
    // on the pages, which needs the pages merged before the save.
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("B02")), 160.75);
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("B02"), "KWOTA7"), 99);
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("UZ"), id, QStringLiteral("C202")), 6);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGI FROM JBUZ WHERE IDSPRAW=? AND KOD='B03'"), {id}).toString(),
              QStringLiteral("kredyt w CHF"));
    // All rows of the six pages are in the storage, with none lost or doubled by the merge.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUZ WHERE IDSPRAW=?"), {id}), 85);
    f.reset();
    zamknijUNZ(QStringLiteral("UZ"));
}

// The columns and the rows of page B depend on the report's period. The same form is opened for
// 2019 and then for 2012, and the titles are read from the grid as the user sees them.
TEST_F(FormularzUNZ, TheSeventhAmountOfPageBShowsFromTheFourthQuarterOf2013)
{
    // The period of 2012 comes second because okres2012 changes the fixture and nothing here
    // changes it back. The empty title expected there for KWOTA7 stands for a hidden column.
    const struct {
        const char *opis;
        bool przed2013;
        QString kwota6, kwota7;
        int wierszyB;
    } przypadki[] = {
        {"2019", false, QStringLiteral("Pozostałe waluty wg średniego kursu NBP"),
         QStringLiteral("Pozostałe waluty wg średniej arytmetycznej"), 5},
        {"2012", true, QStringLiteral("Pozostałe waluty"), QString(), 3},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.przed2013)
            okres2012();
        // The period must be set before this line, as the report opened here takes its rows and
        // layout from it: five rows on page B in 2019 but three in 2012.
        TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
        ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = pokaz();
        db::DataGrid *b = f->Siatka(TdtmUZ::Str1B);
        EXPECT_EQ(tytulKolumny(b, "KWOTA6"), p.kwota6);
        EXPECT_EQ(tytulKolumny(b, "KWOTA7"), p.kwota7);
        // The title of the total is the same in both periods, even though the seventh amount is
        // hidden in the earlier one.
        EXPECT_EQ(tytulKolumny(b, "KWOTA1"), QStringLiteral("ogółem (kol.3+4+5+6+7)"));
        EXPECT_EQ(tytulKolumny(f->Siatka(TdtmUZ::Str2C3), "NAZWA"), QStringLiteral("kredyty i pożyczki - wierzyciele"));
        // The C pages use only three amounts beside the total, so KWOTA5 must not be visible
        // there.
        EXPECT_TRUE(tytulKolumny(f->Siatka(TdtmUZ::Str2C3), "KWOTA5").isEmpty());
        EXPECT_EQ(f->DaneStrony(TdtmUZ::Str1B)->recordCount(), p.wierszyB);
        f.reset();
        zamknijUNZ(QStringLiteral("UZ"));
    }
}

// The form handles Enter, Up and Down itself so that the cursor stays on cells that can be typed
// into. Page B suits this test, having a sum row on top, B02, and a computed first amount.
TEST_F(FormularzUNZ, EnterWalksTheColumnsAndTheKeysPassOverSumRows)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    auto f = pokaz();
    f->UstawStrone(TdtmUZ::Str1B);
    db::DataGrid *siatka = f->Siatka(TdtmUZ::Str1B);
    db::DataSet &b = *f->DaneStrony(TdtmUZ::Str1B);
    // After the last amount of B03, Enter goes to KWOTA2 of B04 and passes over KWOTA1, which is
    // computed. Up from B03 finds only the sum row B02 above it and stays where it is.
    const struct {
        const char *opis;
        const char *odKodu;
        const char *odPola;
        int klawisz;
        const char *doKodu;
        const char *doPola;
    } przypadki[] = {
        {"Enter: the next column", "B03", "KWOTA2", Qt::Key_Return, "B03", "KWOTA3"},
        {"Enter in the last column: the next row's first column typed into", "B03", "KWOTA7", Qt::Key_Return, "B04", "KWOTA2"},
        {"Down from the last row stays", "B06", "KWOTA2", Qt::Key_Down, "B06", "KWOTA2"},
        {"Up over the sum row stays on the first typed row", "B03", "KWOTA4", Qt::Key_Up, "B03", "KWOTA4"},
        {"Right passes to the grid", "B04", "KWOTA2", Qt::Key_Right, "B04", "KWOTA3"},
    };
    for (const auto &p : przypadki) {
        ASSERT_TRUE(naPozycji(b, QString::fromLatin1(p.odKodu))) << p.opis;
        // The row comes from the table, which naPozycji has just moved, and the column from the
        // field's name. Each case sets its own start, so a failed case does not move the start of
        // the next.
        siatka->setCurrentIndex(siatka->dataModel()->index(b.currentRow(), kolumna(siatka, p.odPola)));
        siatka->setFocus();
        klawisz(siatka, p.klawisz);
        QApplication::processEvents();
        // The table's current row and the grid's current column are checked apart, as a key could
        // move one of them and not the other.
        EXPECT_EQ(b.fieldByName(QStringLiteral("KOD")).asString(), QString::fromLatin1(p.doKodu)) << p.opis;
        EXPECT_EQ(siatka->currentIndex().column(), kolumna(siatka, p.doPola)) << p.opis;
    }
    f.reset();
    zamknijUNZ(QStringLiteral("UZ"));
}

// The members' sums arrive in the rows of the whole report, so the form still has to split them
// over its pages and work out totals and parents again.
TEST_F(FormularzUNZ, AGroupFillPutsTheMembersSumsOnEveryPageWithTotalsAndParents)
{
    grupa(900, {201});
    // The member's 999 in the first amount of B03 is a row total and must not be taken over: the
    // form computes 10 + 5 = 15 instead. C405 likewise gets its total, 4, from its only maturity.
    raportJednostki(QStringLiteral("UZ"), 201, 0, true,
                    {{QStringLiteral("A05"), {7}}, {QStringLiteral("B03"), {999, 10, 5}}, {QStringLiteral("C405"), {0, 0, 0, 4}}});
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    auto f = pokaz();
    ASSERT_TRUE(f->ButtonSum->isVisibleTo(f.get()));
    ASSERT_TRUE(f->ButtonSum->isEnabled());

    // The button asks first, so the answer is queued before the click. After a refusal the amount
    // must still be 0.
    dialogs->answer(ui::Button::No);
    f->ButtonSum->click();
    EXPECT_EQ(kwota(*f->DaneStrony(TdtmUZ::Str1A), QStringLiteral("A05")), 0);

    dialogs->answer(ui::Button::Yes);
    f->ButtonSum->click();
    const struct {
        // The pages A, B and C4 are each checked in a leaf and in the top row, so a fill that
        // reached the rows but not their parents would fail.
        int strona;
        const char *kod;
        double oczekiwana;
    } przypadki[] = {{TdtmUZ::Str1A, "A05", 7},  {TdtmUZ::Str1A, "A02", 7},  {TdtmUZ::Str1B, "B03", 15},
                     {TdtmUZ::Str1B, "B02", 15}, {TdtmUZ::Str2C4, "C405", 4}, {TdtmUZ::Str2C4, "C402", 4}};
    for (const auto &p : przypadki)
        EXPECT_DOUBLE_EQ(kwota(*f->DaneStrony(p.strona), QString::fromLatin1(p.kod)), p.oczekiwana) << p.kod;
    // The last message is checked, since the question before the fill may stand in the same list.
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Sumy kwot z jednostek budżetowych wchodzących w\r\n"
                                                  "skład grupy zostały wprowadzone do sprawozdania."));
    f.reset();
    zamknijUNZ(QStringLiteral("UZ"));

    // A unit that is not a group has no "Sumuj JB".
    kontekst.ID_JB = kJb;
    ASSERT_TRUE(otworzUNZ(QStringLiteral("UZ")));
    auto g = pokaz();
    EXPECT_FALSE(g->ButtonSum->isVisibleTo(g.get()));
    g.reset();
    zamknijUNZ(QStringLiteral("UZ"));
}

// A template may ask for a position by its code and gets KWOTA1, which on page B is the row total.
// The name may be in small letters or followed by spaces, and the position may lie on a page other
// than the one typed into.
TEST_F(FormularzUNZ, APrintVariableNamedByAPositionsCodeGivesItsFirstAmount)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    auto f = pokaz();
    // Both amounts count in the total, so B05 must give 12.5 + 1 = 13.5 and not the first amount
    // typed.
    wpisz(*f->DaneStrony(TdtmUZ::Str1B), QStringLiteral("B05"), {{"KWOTA2", 12.5}, {"KWOTA4", 1}});
    const struct {
        const char *nazwa;
        bool znana;
        QVariant wartosc;
    } przypadki[] = {{"B05", true, 13.5},      {"b05", true, 13.5},    {"B05   ", true, 13.5},
                     {"A02", true, 0.0},       {"ZAOKRAGLENIE", true, 0}, {"OKRES", true, QStringLiteral("4")},
                     {"X99", false, QVariant()}};
    for (const auto &p : przypadki) {
        // A fresh variable for each name keeps the value of the case before from passing as the
        // answer to this one.
        QVariant w;
        EXPECT_EQ(f->ZmiennaWydruku(QString::fromLatin1(p.nazwa), w), p.znana) << p.nazwa;
        if (p.znana) {
            // The values are compared as text, so a zero given as a whole number and one given as
            // a fraction are equal. For an unknown name only the returned false is checked.
            EXPECT_EQ(w.toString(), p.wartosc.toString()) << p.nazwa;
        }
    }
    f.reset();
    zamknijUNZ(QStringLiteral("UZ"));
}

// Prints four times into one list of previews and looks for phrases and amounts in the text of
// each. The phrases show which template was chosen for the type and the period, and the amounts
// show that the page's totals reached it.
TEST_F(FormularzUNZ, ThePrintoutsLookLikeTheStatutoryForms)
{
    // The text of the printed pages is read with this tool, so the test is skipped where it can't
    // be found.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    przechwytujPodglad();
    {
        TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UN"));
        ASSERT_TRUE(m);
        auto f = pokaz();
        wpisz(*m->MemUNZ, QStringLiteral("A05"), {{"KWOTA1", 1234567.89}});
        f->BtnViewClick();
        ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        const QString tekst = tekstStron(podglady.last());
        for (const char *t : {"Rb-UN", "roczne sprawozdanie", "stanie należności",
                              "A. Należności z tytułu papierów wartościowych", "papiery wartościowe", "A1.1.1. grupa I",
                              "1 234 567,89", "(kierownik jednostki)", "31 grudnia 2019"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
        // No remark was typed into this report, so the section of remarks must be left out
        // altogether.
        EXPECT_FALSE(tekst.contains(QStringLiteral("Uwagi do sprawozdania")));
        f.reset();
        zamknijUNZ(QStringLiteral("UN"));
    }
    {
        TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
        ASSERT_TRUE(m);
        auto f = pokaz();
        wpisz(*f->DaneStrony(TdtmUZ::Str1B), QStringLiteral("B03"),
              {{"KWOTA2", 100}, {"KWOTA3", 50.50}, {"KWOTA5", 10}, {"KWOTA7", 99}});
        wpisz(*f->DaneStrony(TdtmUZ::Str2C2), QStringLiteral("C205"), {{"KWOTA2", 1}, {"KWOTA3", 2}, {"KWOTA4", 3}});
        // This remark is written straight into the row's field, without the dialog, because only
        // its way to the printout matters here.
        db::DataSet &c4 = *f->DaneStrony(TdtmUZ::Str2C4);
        ASSERT_TRUE(naPozycji(c4, QStringLiteral("C416")));
        c4.edit();
        c4.fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("Kredyt z EBI"));
        c4.post();
        f->BtnViewClick();
        // The list still holds the Rb-UN preview, so the second print makes two and the newest is
        // the last.
        ASSERT_EQ(podglady.size(), 2) << komunikaty().join(QLatin1Char('|')).toStdString();
        const QString tekst = tekstStron(podglady.last());
        // The form of 2013 for a period of 2019, with its seventh column and B3, B4.
        for (const char *t : {"Rb-UZ", "roczne sprawozdanie", "dłużnych", "A. Zobowiązania z tytułu papierów",
                              "B. Struktura walutowa", "arytmetycznej", "B3 przyjęte depozyty",
                              "160,50", "99,00", "C2. Papiery wartościowe według pozostałego terminu", "C4. Kredyty i pożyczki",
                              "6,00", "Uwagi do sprawozdania Rb-UZ", "Kredyt z EBI", "(kierownik jednostki)"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
        // "E-Podpis" prints the e-signed template of the period, without a "&Drukuj" before it.
        f->Drukuj(true);
        // The signed variant is printed from the same open form, so the amounts typed for the
        // ordinary print must be found in it as well.
        ASSERT_EQ(podglady.size(), 3);
        const QString podpisany = tekstStron(podglady.last());
        for (const char *t : {"Główny księgowy / Skarbnik", "Kierownik jednostki", "arytmetycznej", "160,50"})
            EXPECT_TRUE(podpisany.contains(QString::fromUtf8(t))) << t << "\n" << podpisany.toStdString();
        f.reset();
        zamknijUNZ(QStringLiteral("UZ"));
    }
    {
        // Before the fourth quarter of 2013: the older form, one column of other currencies, no B3 and B4.
        okres2012();
        // The period has been moved back by now and is not restored, so this block has to come
        // last.
        ASSERT_TRUE(otworzUNZ(QStringLiteral("UZ")));
        auto f = pokaz();
        // The sixth amount counts in the total of the older form too: 100 + 0.5 gives the 100,50
        // looked for below.
        wpisz(*f->DaneStrony(TdtmUZ::Str1B), QStringLiteral("B03"), {{"KWOTA2", 100}, {"KWOTA6", 0.5}});
        f->BtnViewClick();
        ASSERT_EQ(podglady.size(), 4);
        const QString tekst = tekstStron(podglady.last());
        for (const char *t : {"B. Struktura walutowa", "pozostałe waluty", "B2 kredyty i pożyczki", "100,50", "31 grudnia 2012"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
        // These phrases belong to the newer form only, so finding one would mean that the wrong
        // template was chosen.
        for (const char *t : {"arytmetycznej", "B3 przyjęte depozyty"})
            EXPECT_FALSE(tekst.contains(QString::fromUtf8(t))) << t;
        f.reset();
        zamknijUNZ(QStringLiteral("UZ"));
    }
}

// Data of the printout that cannot be read (the rows' remarks of a report
// printed from the import buffer, whose column the storage no longer has):
// "Błąd dostępu do danych dla drukowania." under the form's context, nothing
// printed, and the form prints again once the data can be read.
TEST_F(FormularzUNZ, DataThatCannotBeReadForThePrintoutIsToldAndNothingIsPrinted)
{
    // The test prints three times: once with the data in order, once with a column renamed and
    // once with the name put back. The first print shows that the setup works, so the failure of
    // the second can come only from the column.
    przechwytujPodglad();
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UN"));
    ASSERT_TRUE(m);
    // The session's print module on the test's database, reading the buffer's copies.
    ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));
    // The destructor releases the print module also when an assertion leaves the test early. It is
    // declared before the form, and since locals are destroyed in reverse order, the form is gone
    // by then.
    struct Zwolnij {
        ~Zwolnij() { dmDrukJB::DtmDrukJBZwolnij(); }
    } zwolnij;
    ASSERT_TRUE(SesjaSprawozdania::Biezaca()->UtworzModulDruku(true, 1));
    TdtmDrukJB *druk = SesjaSprawozdania::Biezaca()->ModulDruku();
    ASSERT_TRUE(druk);
    // These two settings make the print module read the copies in the buffer tables, and the
    // column renamed below belongs to one of them.
    druk->TrybBufora = true;
    druk->BufId = 1;
    auto f = pokaz();
    wpisz(*m->MemUNZ, QStringLiteral("A05"), {{"KWOTA1", 12.5}});
    f->BtnViewClick();
    ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    // Renames a column of the buffer's table. The two storages write this statement differently,
    // so the text depends on which one the test runs on.
    const auto kolumnaUwag = [&](const char *z, const char *na) {
        wykonaj((serwer() ? QStringLiteral("ALTER TABLE BUF_JBUN ALTER COLUMN %1 TO %2")
                          : QStringLiteral("ALTER TABLE BUF_JBUN RENAME COLUMN %1 TO %2"))
                    .arg(QLatin1String(z), QLatin1String(na)));
    };
    kolumnaUwag("UWAGI", "UWAGI_X");
    // Earlier messages are dropped, so the count below covers only the second print and must be
    // exactly one.
    dialogs->clear();
    f->BtnViewClick();
    // The count is still that of the first print: the failed one must not open a preview, not even
    // an empty one.
    EXPECT_EQ(podglady.size(), 1);
    const QStringList bledy = komunikaty();
    ASSERT_EQ(bledy.size(), 1) << bledy.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(bledy.first().startsWith(QStringLiteral("Błąd dostępu do danych dla drukowania."))) << bledy.first().toStdString();
    EXPECT_TRUE(bledy.first().contains(QStringLiteral("TfrmUNZ.OtworzTabeleDruk"))) << bledy.first().toStdString();
    kolumnaUwag("UWAGI_X", "UWAGI");
    dialogs->clear();
    // The same form prints again without being reopened, so the failure must not have left it or
    // its print tables in a state that blocks the next try.
    f->BtnViewClick();
    EXPECT_EQ(podglady.size(), 2) << komunikaty().join(QLatin1Char('|')).toStdString();
    f.reset();
    zamknijUNZ(QStringLiteral("UN"));
}

// The export walks through the units of the period and writes one sheet for each, laid out in
// sections by page. The test finds the sections by their titles and then works out from the row
// counts where the other cells must be.
TEST_F(FormularzUNZ, TheRbUzWorkbookHasASectionPerPageForEveryUnit)
{
    TdtmSprawJB_UNZ *m = otworzUNZ(QStringLiteral("UZ"));
    ASSERT_TRUE(m);
    auto f = pokaz();
    f->SzablonXlsx = odczyt_xlsx::szablon();
    // The total of B03 becomes 100 + 50.5 = 150.5, the amount expected on the first sheet.
    wpisz(*f->DaneStrony(TdtmUZ::Str1B), QStringLiteral("B03"), {{"KWOTA2", 100}, {"KWOTA3", 50.5}});
    // Another unit of the period with its own report.
    dodajJednostke(101);
    // This report is stored with a single row, so its other pages are empty, and their sections
    // must still be written with a title and a header.
    raportJednostki(QStringLiteral("UZ"), 101, 0, true, {{QStringLiteral("B03"), {7, 7}}});
    QTemporaryDir folder;
    const QString plik = folder.path() + QStringLiteral("/uz.xlsx");
    dialogs->answerFile(plik);
    ASSERT_EQ(f->EksportXlsxWszystkie(), plik);
    const QJsonObject w = odczyt_xlsx::komorki(plik);
    // The reader gives its own error under this key, so it is checked before any cell is looked
    // at.
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    const QJsonArray arkusze = w.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 2);
    // The other unit's report holds one row only (B03 named "poz").
    const struct {
        int arkusz;
        QList<int> wierszy;   // rows of the pages A to C3
        const char *nazwaB03;
        double ogolemB03;
    } przypadki[] = {{0, {16, 5, 16, 16, 16}, "B1 papiery wartościowe", 150.5}, {1, {0, 1, 0, 0, 0}, "poz", 7}};
    for (const auto &p : przypadki) {
        const QString nazwa = arkusze.at(p.arkusz).toString();
        SCOPED_TRACE(nazwa.toStdString());
        const QJsonObject k = w.value(QStringLiteral("komorki")).toObject().value(nazwa).toObject();
        EXPECT_EQ(k.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
        // The six sections in page order: the page's title, its header, its rows.
        QList<int> tytuly;
        // Rows 1 to 199 are searched for the pages' titles. A title that is missing or written
        // twice changes the count of six expected below.
        for (int r = 1; r < 200; ++r) {
            const QString a = k.value(QStringLiteral("A%1").arg(r)).toString();
            for (int s = 0; s < f->LiczbaStron(); ++s)
                if (a == f->TytulStrony(s)->text())
                    tytuly << r;
        }
        ASSERT_EQ(tytuly.size(), 6);
        EXPECT_EQ(tytuly.first(), 8);
        // A section takes its title, its header and its rows. On the first sheet page A begins in
        // row 8 and has 16 rows, so page B begins in row 26; on the second page A is empty and
        // page B begins in row 10.
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(tytuly.at(s + 1) - tytuly.at(s), p.wierszy.at(s) + 2) << s;
        const int b = tytuly.at(1);
        EXPECT_EQ(k.value(QStringLiteral("A%1").arg(b + 1)).toString(), QStringLiteral("Wyszczególnienie"));
        EXPECT_EQ(k.value(QStringLiteral("B%1").arg(b + 1)).toString(), QStringLiteral("ogółem (kol.3+4+5+6+7)"));
        // Column A holds the name and B to H the seven amounts, so the seventh amount of page B
        // falls in H.
        EXPECT_EQ(k.value(QStringLiteral("H%1").arg(b + 1)).toString(), QStringLiteral("Pozostałe waluty wg średniej arytmetycznej"));
        EXPECT_EQ(k.value(QStringLiteral("E%1").arg(tytuly.at(2) + 1)).toString(), QStringLiteral("5. zapadalność - pow. 5"));
        // The rows begin two below the title. On the first sheet B02 stands before B03, which puts
        // B03 in row 26 + 2 + 1 = 29; on the second B03 is the only row and stands in row 10 + 2 =
        // 12.
        const int wierszB03 = b + 2 + (p.wierszy.at(1) > 1 ? 1 : 0);
        EXPECT_EQ(k.value(QStringLiteral("A%1").arg(wierszB03)).toString(), QString::fromUtf8(p.nazwaB03));
        EXPECT_DOUBLE_EQ(k.value(QStringLiteral("B%1").arg(wierszB03)).toDouble(), p.ogolemB03);
    }
    // The current unit's report is back in the form, on its pages.
    EXPECT_DOUBLE_EQ(kwota(*f->DaneStrony(TdtmUZ::Str1B), QStringLiteral("B03")), 150.5);
    f.reset();
    zamknijUNZ(QStringLiteral("UZ"));
}

// The openers do the whole round by themselves: they open the session, show the form and release
// everything once it is closed. The test takes no part between the call and its return except
// through the hook.
TEST_F(FormularzUNZ, TheOpenersShowTheFormAndAlwaysCloseTheSession)
{
    for (const QString &typ : {QStringLiteral("UN"), QStringLiteral("UZ")}) {
        SCOPED_TRACE(typ.toStdString());
        dialogs->answer(ui::Button::Yes);   // a new report
        int stron = 0;
        // The hook gets the dialog in place of the user and rejects it, so the call returns
        // without waiting for input. A dialog that is not this form leaves the page count as it
        // was.
        okno = [&](QDialog &d) {
            if (auto *f = qobject_cast<TfrmUNZ *>(&d))
                stron = f->LiczbaStron();
            return int(QDialog::Rejected);
        };
        typ == QLatin1String("UN") ? UN::OtworzSprawozdanie() : UZ::OtworzSprawozdanie();
        // The count would still be 0 if the form had never been shown.
        EXPECT_EQ(stron, typ == QLatin1String("UN") ? 1 : 6);
        // No module may be left after the opener returns; one still held here would mean an
        // acquire without its release.
        EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja(), nullptr);
        // The table is counted without naming a report, so the new report's rows must be the only
        // ones in it, and they stay stored although the form was rejected.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JB%1").arg(typ)), typ == QLatin1String("UN") ? 16 : 85);
    }
}
