// The report grid on the clipboard, the column helpers of data grids and the
// values of selected rows.
#include "reports/framework/formularz/TDoSchowka.h"
#include "reports/framework/formularz/TPrzesunOkno.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/ZDutilsSiatki.h"

#include "core/ScriptedUi.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include "platform/ui/ScreenCursor.h"

#include <QClipboard>
#include <QStatusBar>
#include <QGuiApplication>

namespace {

using db::FieldType;

// Checks the copying of a report grid to the clipboard, the column arithmetic on a grid layout,
// the joining of selected rows into one text, and the cursor and window helpers. The fixture puts
// a two-row memory table behind the layout u, which lists the columns with their captions and
// visibility. The table is left on its second row, so a helper that walks the rows must visibly
// return there. The copiers gather their output in Tekst, which the tests split on line ends and
// tabs to see which value stands under which header.
class SchowekTest : public ScriptedUi {
protected:
    db::MemTable t;
    UkladSiatki u;

    void SetUp() override
    {
        ScriptedUi::SetUp();
        t.addField(QStringLiteral("IDD"), FieldType::Integer);
        t.addField(QStringLiteral("DZIAL"), FieldType::String, 3);
        t.addField(QStringLiteral("ROZDZIAL"), FieldType::String, 5);
        t.addField(QStringLiteral("PAR"), FieldType::String, 3);
        t.addField(QStringLiteral("PAR4"), FieldType::String, 1);
        // The order matters: records are filled by position, and the amounts start right after the
        // five key and classification fields.
        for (const char *r : {"R1", "R10", "R4", "R11", "R12U", "R12B", "R14", "R9"})
            t.addField(QString::fromLatin1(r), FieldType::Float);
        t.addField(QStringLiteral("RNAZWA"), FieldType::String, 20);
        t.createTable();
        // Thirteen values for fourteen fields: R1 is 100, R10 is 50, R4 is 40 and so on to R9 with
        // 5, while RNAZWA gets none.
        t.appendRecord({1, "600", "60016", "421", "0", 100.0, 50.0, 40.0, 1.0, 2.0, 3.0, 4.0, 5.0});
        // PAR4 and R10 are null here, to try a paragraph without its fourth digit and an amount
        // that must leave an empty cell.
        t.appendRecord({2, "750", "75023", "430", QVariant(), 200.0, QVariant(), 150.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        t.first();
        t.next();
        u.dane = &t;
        // Captions equal the field names except for R10, which shows whether a header was taken
        // from the caption or from the field.
        for (const QString &p : t.fieldNames())
            u.kolumny.append({p, p == QLatin1String("R10") ? QStringLiteral("Zaang.") : p});
        u.kolumny[0].widoczna = false;   // IDD
    }

    // Only the visibility flag changes; the column stays in the list, so the indexes of the others
    // do not shift.
    void ukryj(const QString &pole)
    {
        for (KolumnaSiatki &k : u.kolumny)
            if (k.pole == pole)
                k.widoczna = false;
    }
};

TEST_F(SchowekTest, TextIsBuiltWithoutDoubledTabsOrLines)
{
    // The second Tabulator and the second NowaLinia add nothing, so the six calls leave a, one
    // tab, b and one CRLF.
    TDoSchowka s;
    s.Dodaj(QStringLiteral("a"));
    s.Tabulator();
    s.Tabulator();
    s.Dodaj(QStringLiteral("b"));
    s.NowaLinia();
    s.NowaLinia();
    EXPECT_EQ(s.Tekst, QStringLiteral("a\tb\r\n"));
    // This is the default confirmation, which DoSchowka then shows as an information message.
    EXPECT_EQ(s.Potwierdzenie, QStringLiteral("Kwoty ze sprawozdania skopiowano do schowka windowsowego"));
    s.DoSchowka();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\tb\r\n"));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages()[0].text, s.Potwierdzenie);
    EXPECT_EQ(dialogs->messages()[0].icon, ui::Icon::Information);
}

TEST_F(SchowekTest, PlainCopyTakesTheAmountColumnsFromTheFifthOn)
{
    {
        // The copier gets its own block, so the row and the controls are checked after its
        // destructor has run.
        TDoSchowkaDW s(u, QStringLiteral("09"));
        // Year 09 does not yet count as after 2009, while 10 in the next test does.
        EXPECT_FALSE(s.JestPo2009());
        s.KopiujZGrida();
        const QStringList linie = s.Tekst.split(QStringLiteral("\r\n"));
        // A header, two rows and the empty piece after the closing CRLF make four.
        ASSERT_EQ(linie.size(), 4);
        // Three classification columns with fixed numbered titles are followed by the eight
        // amounts under their grid captions, eleven in all.
        EXPECT_EQ(linie[0], QStringLiteral("1 (Dział)\t2 (Rozdział)\t3 (Paragraf)\tR1\tZaang.\tR4\tR11\tR12U\tR12B\tR14\tR9"));
        // PAR 421 and PAR4 0 are joined into the single paragraph 4210.
        EXPECT_TRUE(linie[1].startsWith(QStringLiteral("600\t60016\t4210\t100")));
        EXPECT_EQ(linie[2].split(QLatin1Char('\t')).size(), 11);   // empty values keep their column
        EXPECT_TRUE(linie[2].startsWith(QStringLiteral("750\t75023\t430\t200")));
        EXPECT_TRUE(linie[3].isEmpty());
        // KopiujZGrida fills the clipboard itself, with no separate DoSchowka call.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), s.Tekst);
    }
    // the grid comes back to its row
    EXPECT_EQ(t.fieldByName(QStringLiteral("IDD")).asInteger(), 2);
    // Controls left disabled would keep the grid from following the table after the copy.
    EXPECT_FALSE(t.controlsDisabled());
}

TEST_F(SchowekTest, ExpenditureLayoutFollowsTheVisibleColumns)
{
    ukryj(QStringLiteral("R10"));
    TDoSchowkaDW s(u, QStringLiteral("10"));
    EXPECT_TRUE(s.JestPo2009());
    s.KopiujWydatki();
    const QStringList linie = s.Tekst.split(QStringLiteral("\r\n"));
    ASSERT_EQ(linie.size(), 4);
    const QStringList naglowek = linie[0].split(QLatin1Char('\t'));
    // Three classification columns and the seven amounts still visible; hiding R10 removes its
    // header and its cells together.
    EXPECT_EQ(naglowek.size(), 10);
    EXPECT_EQ(naglowek.mid(0, 5), QStringList({"Dział", "Rozdział", "Paragraf", "Plan (po zmianach)", "Wydatki wykonane"}));
    EXPECT_FALSE(naglowek.contains(QStringLiteral("Zaangażowanie")));
    EXPECT_TRUE(naglowek.last().startsWith(QStringLiteral("Wydatki, które nie wygasły")));
    const QStringList w1 = linie[1].split(QLatin1Char('\t'));
    ASSERT_EQ(w1.size(), 10);
    EXPECT_EQ(w1[2], QStringLiteral("4210"));
    const QStringList w2 = linie[2].split(QLatin1Char('\t'));
    ASSERT_EQ(w2.size(), 10);
    EXPECT_EQ(w2[2], QStringLiteral("430"));   // no fourth digit: the paragraph alone
}

TEST_F(SchowekTest, EmptyValuesStayUnderTheirHeaders)
{
    TDoSchowkaDW s(u, QStringLiteral("10"));
    s.KopiujWydatki2010();
    const QStringList linie = s.Tekst.split(QStringLiteral("\r\n"));
    const QStringList naglowek = linie[0].split(QLatin1Char('\t'));
    const QStringList w2 = linie[2].split(QLatin1Char('\t'));
    // R10 is null in the second row. If its cell were dropped, the 150 of R4 would slide from
    // position 5 to 4 and stand under the wrong header.
    ASSERT_EQ(w2.size(), naglowek.size());
    EXPECT_EQ(naglowek[4], QStringLiteral("Zaangażowanie"));
    EXPECT_TRUE(w2[4].isEmpty());
    EXPECT_EQ(naglowek[5], QStringLiteral("Wydatki wykonane"));
    EXPECT_TRUE(w2[5].startsWith(QStringLiteral("150")));
}

TEST_F(SchowekTest, RevenueLayoutAndGridWithoutData)
{
    db::MemTable d;
    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
        d.addField(QString::fromLatin1(p), FieldType::String, 5);
    for (const char *r : {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11Z", "R11R"})
        d.addField(QString::fromLatin1(r), FieldType::Float);
    d.createTable();
    // Sixteen fields give fifteen columns, because PAR 031 and PAR4 0 merge into 0310. The amounts
    // run from 1 to 12, so the last cell must begin with 12.
    d.appendRecord({"756", "75615", "031", "0", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0});
    UkladSiatki ud;
    ud.dane = &d;
    for (const QString &p : d.fieldNames())
        ud.kolumny.append({p, p});
    TDoSchowkaDW s(ud, QStringLiteral("11"));
    s.KopiujDochody();
    const QStringList linie = s.Tekst.split(QStringLiteral("\r\n"));
    const QStringList naglowek = linie[0].split(QLatin1Char('\t'));
    ASSERT_EQ(naglowek.size(), 15);
    EXPECT_EQ(naglowek[4], QStringLiteral("Należności (salda początkowe plus przypisy minus odpisy)"));
    EXPECT_TRUE(naglowek[14].endsWith(QStringLiteral("ograniczenie poboru")));
    const QStringList w = linie[1].split(QLatin1Char('\t'));
    ASSERT_EQ(w.size(), 15);
    EXPECT_EQ(w[2], QStringLiteral("0310"));
    EXPECT_TRUE(w[14].startsWith(QStringLiteral("12")));
    EXPECT_TRUE(linie[1].endsWith(w[14]));   // no tab after the last column

    UkladSiatki pusta;
    try {
        // The constructor itself refuses a layout whose dane is not set, before any copying
        // starts.
        TDoSchowkaDW bez(pusta, QStringLiteral("10"));
        // FAIL records the failure and returns from the test, so the handler below cannot hide it.
        FAIL() << "a grid without data";
    } catch (const EAbort &e) {
        EXPECT_EQ(e.message(), QStringLiteral("\"Siatka danych\" nie ma określonego źródła danych."));
    }
}

TEST_F(SchowekTest, ColumnArithmetic)
{
    UkladSiatki s;
    // A and C are hidden, which leaves B, D and E at indexes 1, 3 and 4.
    s.kolumny = {{"A", "A", 10, false}, {"B", "B"}, {"C", "C", 10, false}, {"D", "D"}, {"E", "E"}};
    EXPECT_EQ(ZDutils::IloscWidocznychKolumn(s), 3);
    EXPECT_EQ(ZDutils::PierwszaKolumnaPoStalych(s), 1);
    s.stale = 2;
    // Two fixed columns pass over A and B, and the hidden C is skipped as well, so the answer is D
    // at index 3.
    EXPECT_EQ(ZDutils::PierwszaKolumnaPoStalych(s), 3);
    // The result counts visible columns from zero: B is 0, so D at index 3 becomes 1.
    EXPECT_EQ(ZDutils::NumerWidocznejKolumny(s, 3), 1);
    EXPECT_EQ(ZDutils::NumerWidocznejKolumny(s, 1), 0);
    EXPECT_EQ(ZDutils::NumerWidocznejKolumny(s, 2), -1);   // hidden
    EXPECT_EQ(ZDutils::NumerWidocznejKolumny(s, 9), -1);   // absent
    // Field names are matched without regard to case.
    EXPECT_EQ(ZDutils::GetFieldCol(s, QStringLiteral("d")), 3);
    EXPECT_EQ(ZDutils::GetFieldCol(s, QStringLiteral("X")), -1);

    // five visible columns, three shown at once: the room to the right is 2
    UkladSiatki g;
    g.kolumny = {{"A", "A"}, {"B", "B"}, {"C", "C"}, {"H", "H", 10, false}, {"D", "D"}, {"E", "E"}};
    // biezaca and wynik are indexes in the full list, hidden H at 3 included. An empty wynik means
    // that the key gives no column move, as with Home and End pressed without Ctrl.
    struct Przypadek {
        int biezaca;
        int klawisz;
        Qt::KeyboardModifiers mod;
        std::optional<int> wynik;
    } przypadki[] = {
        {0, Qt::Key_Right, Qt::NoModifier, 1},
        {2, Qt::Key_Right, Qt::NoModifier, 2},   // no room beyond
        {0, Qt::Key_Right, Qt::ControlModifier, 2},
        {0, Qt::Key_End, Qt::ControlModifier, 2},
        {4, Qt::Key_Left, Qt::NoModifier, 2},    // over the hidden column
        {0, Qt::Key_Left, Qt::NoModifier, 0},
        {4, Qt::Key_Left, Qt::ControlModifier, 0},
        {4, Qt::Key_Home, Qt::ControlModifier, 0},
        {4, Qt::Key_Home, Qt::NoModifier, std::nullopt},
        {4, Qt::Key_End, Qt::NoModifier, std::nullopt},
        {4, Qt::Key_Up, Qt::NoModifier, std::nullopt},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.biezaca << " " << p.klawisz);
        g.biezacaKolumna = p.biezaca;
        EXPECT_EQ(ZDutils::NawigacjaKolumn(g, p.klawisz, p.mod, 3), p.wynik);
    }
}

TEST_F(SchowekTest, SelectedRowsAsOneText)
{
    int przewiniecia = 0;
    t.afterScroll = [&](db::DataSet &) { ++przewiniecia; };
    t.first();
    const db::Bookmark pierwszy = t.getBookmark();
    t.next();
    const db::Bookmark drugi = t.getBookmark();
    // The moves made to collect the two bookmarks fired the handler too, so the count starts again
    // from zero.
    przewiniecia = 0;
    using namespace ZDutils;
    // With nothing selected the current row is used, which is the one with IDD 2.
    EXPECT_EQ(Multiselect2string(t, {}, QStringLiteral("IDD"), false, TylkoTekst), QStringLiteral("2"));
    // The same empty selection with the flag set gives an empty text instead of the current row.
    EXPECT_EQ(Multiselect2string(t, {}, QStringLiteral("IDD"), true, TylkoTekst), QString());
    // The values follow the order of the bookmarks, not of the table, and TylkoTekst leaves
    // integers unquoted.
    EXPECT_EQ(Multiselect2string(t, {drugi, pierwszy}, QStringLiteral("IDD"), false, TylkoTekst), QStringLiteral("2, 1"));
    // Zawsze quotes integers as well.
    EXPECT_EQ(Multiselect2string(t, {pierwszy, drugi}, QStringLiteral("IDD"), true, Zawsze), QStringLiteral("'1', '2'"));
    EXPECT_EQ(Multiselect2string(t, {pierwszy, drugi}, QStringLiteral("DZIAL"), true, TylkoTekst),
              QStringLiteral("'600', '750'"));
    EXPECT_EQ(Multiselect2string(t, {pierwszy}, QStringLiteral("DZIAL"), true, Nigdy), QStringLiteral("600"));
    // The walk over the rows must not fire afterScroll, yet the handler has to be in place again
    // afterwards.
    EXPECT_EQ(przewiniecia, 0);
    EXPECT_EQ(t.recNo(), 2);
    EXPECT_FALSE(t.controlsDisabled());
    ASSERT_TRUE(t.afterScroll);

    // An unknown field gives an empty text and a message instead of an exception, and the table
    // still returns to its row.
    EXPECT_EQ(Multiselect2string(t, {pierwszy}, QStringLiteral("BRAK"), true, Nigdy), QString());
    EXPECT_TRUE(dialogs->texts().join(QLatin1Char(' ')).contains(QStringLiteral("Błąd w trakcie tworzenia parametrów wydruku.")));
    EXPECT_EQ(t.recNo(), 2);
}

TEST_F(SchowekTest, WindowHelpers)
{
    // A shape other than the default arrow shows that the destructor restores the earlier cursor
    // and does not merely reset it.
    ui::ScreenCursor::setShape(Qt::IBeamCursor);
    QStatusBar pasek;
    {
        TZapiszKursor k(&pasek);
        k.Czekaj();
        EXPECT_EQ(ui::ScreenCursor::shape(), Qt::WaitCursor);
        EXPECT_EQ(pasek.currentMessage(), QStringLiteral("Proszę czekać..."));
    }
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::IBeamCursor);
    EXPECT_TRUE(pasek.currentMessage().isEmpty());

    QWidget okno;
    okno.move(100, 100);
    auto *p = new TPrzesunOkno(&okno);
    p->MouseMove(false, 10, 10);
    // The move without the button set the reference point at 10, 10. Dragging to 25, 5 shifts the
    // window by 15 and -5, from 100, 100 to 115, 95.
    p->MouseMove(true, 25, 5);
    EXPECT_EQ(okno.pos(), QPoint(115, 95));
    p->MouseMove(false, 40, 40);
    EXPECT_EQ(okno.pos(), QPoint(115, 95));
}

} // namespace
