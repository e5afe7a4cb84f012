// Moving between the fields of a report laid out as a field table.
#include "reports/framework/formularz/MacierzPol.h"
#include "reports/framework/formularz/NawigacjaPol.h"
#include "reports/framework/formularz/uMMUtilsJB.h"

#include "core/ScriptedUi.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <set>

namespace {

using namespace klawisze;

// One field row of 96 fields in columns of 8; the control index of tab
// order t is 100 + t.
TabelaPol tabela96()
{
    TabelaPol t;
    std::vector<int> k;
    for (int i = 0; i < 96; ++i)
        k.push_back(100 + i);
    t.dodajWiersz(8, k);
    return t;
}

class NawigacjaPolTest : public ScriptedUi {};

TEST_F(NawigacjaPolTest, TableHasTheShapeOfItsRows)
{
    const TabelaPol t = tabela96();
    ASSERT_EQ(t.wiersze.size(), 2u);
    EXPECT_EQ(t.wiersze[0][1], 8);
    EXPECT_EQ(t.wiersze[1].size(), 97u);
    EXPECT_EQ(t.najwyzszaKolejnosc(1), 95);
    EXPECT_EQ(t.kontrolka(1, 95), 195);
    EXPECT_EQ(t.kolejnosc(1, 110), 10);
    EXPECT_EQ(t.kontrolka(1, 96), -1);
}

TEST_F(NawigacjaPolTest, MovesByTheLayoutOfTheRow)
{
    const TabelaPol kolumny = tabela96();
    TabelaPol wiersze;   // rows of 8 across
    {
        std::vector<int> k;
        for (int i = 0; i < 24; ++i)
            k.push_back(i);
        wiersze.dodajWiersz(-8, k);
    }
    struct Przypadek {
        const TabelaPol *tabela;
        int t;
        KlawiszPola klawisz;
        int cel;
        int wynik;
        bool zuzyty;
    } przypadki[] = {
        // columns of 8: Down from the last field of a column goes on to the next column
        {&kolumny, 7, {Dol}, 8, 0, true},
        {&kolumny, 7, {Enter}, 8, 0, true},
        {&kolumny, 7, {Prawo, true}, 15, 0, true},
        {&kolumny, 15, {Lewo, true}, 7, 0, true},
        {&kolumny, 8, {Gora}, 7, 0, true},
        {&kolumny, 88, {Prawo, true}, -1, 2, false},   // last column: Ctrl+Right ends the row
        {&kolumny, 87, {Prawo, true}, 95, 0, true},    // the field with tab order M can be reached
        {&kolumny, 3, {Lewo, true}, -1, 1, false},
        {&kolumny, 40, {Home, true}, 0, 0, true},
        {&kolumny, 40, {End, true}, 95, 0, true},
        // without Ctrl, or with Shift too, the side keys are not ours
        {&kolumny, 40, {Prawo}, -1, 0, false},
        {&kolumny, 40, {Home}, -1, 0, false},
        {&kolumny, 40, {Prawo, true, true}, -1, 0, false},
        {&kolumny, 40, {65}, -1, 0, false},
        // rows of 8: Up and Down by 8, Enter as Ctrl+Right
        {&wiersze, 3, {Dol}, 11, 0, true},
        {&wiersze, 11, {Gora}, 3, 0, true},
        {&wiersze, 3, {Enter}, 4, 0, true},
        {&wiersze, 20, {Dol}, -1, 0, true},   // beyond M: the key is taken and the focus stays
        {&wiersze, 23, {Dol}, -1, 2, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(testing::Message() << "t=" << p.t << " key=" << p.klawisz.kod << " ctrl=" << p.klawisz.ctrl);
        const RuchPola r = NawigacjaPol(*p.tabela).przejdz(1, p.t, p.klawisz, true);
        EXPECT_EQ(r.cel, p.cel);
        EXPECT_EQ(r.wynik, p.wynik);
        EXPECT_EQ(r.zuzyty, p.zuzyty);
    }
    EXPECT_TRUE(dialogs->records().isEmpty());
}

TEST_F(NawigacjaPolTest, FirstAndLastFieldTellTheUserUnlessSilent)
{
    const TabelaPol t = tabela96();
    const NawigacjaPol n(t);
    EXPECT_EQ(n.przejdz(1, 0, {Gora}, true).wynik, 1);
    EXPECT_TRUE(dialogs->texts().isEmpty());

    const RuchPola r = n.przejdz(1, 0, {Gora}, false);
    EXPECT_EQ(r.wynik, 1);
    EXPECT_FALSE(r.zuzyty);
    EXPECT_EQ(n.przejdz(1, 95, {Dol}, false).wynik, 2);
    EXPECT_EQ(dialogs->texts(), QStringList({QStringLiteral("To jest pierwsze pole sprawozdania."),
                                             QStringLiteral("To już ostatnie pole sprawozdania.")}));
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages()[0].kind, ui::DialogKind::Information);

    // a second field row: its first field is not the report's first one
    TabelaPol dwa = t;
    dwa.dodajWiersz(8, {1, 2, 3});
    dialogs->clear();
    EXPECT_EQ(NawigacjaPol(dwa).przejdz(2, 0, {Gora}, false).wynik, 1);
    EXPECT_EQ(NawigacjaPol(dwa).przejdz(1, 95, {Dol}, false).wynik, 2);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(NawigacjaPolTest, SkippedFieldsArePassedInEveryDirection)
{
    const TabelaPol t = tabela96();
    const std::set<int> pominiete = {100 + 9, 100 + 16, 100 + 24, 100 + 31};
    const NawigacjaPol n(t, [&](int k) { return pominiete.count(k) > 0; });
    EXPECT_EQ(n.przejdz(1, 8, {Dol}, true).cel, 10);
    EXPECT_EQ(n.przejdz(1, 10, {Gora}, true).cel, 8);
    EXPECT_EQ(n.przejdz(1, 8, {Prawo, true}, true).cel, 17);    // 16 skipped: on to 17
    EXPECT_EQ(n.przejdz(1, 39, {Lewo, true}, true).cel, 30);    // 31 skipped: back to 30
    // Home and End go straight to the ends
    const NawigacjaPol wszystko(t, [](int) { return true; });
    EXPECT_EQ(wszystko.przejdz(1, 40, {Home, true}, true).cel, 0);
    EXPECT_EQ(wszystko.przejdz(1, 40, {Dol}, true).cel, -1);
    EXPECT_EQ(wszystko.przejdz(1, 40, {Gora}, true).cel, -1);
}

TEST_F(NawigacjaPolTest, MatrixNamesItsEditsAndMovesTheFocus)
{
    QWidget okno;
    auto *siatka = new QGridLayout(&okno);
    auto *obce = new QLineEdit(&okno);   // a field before the matrix keeps its place
    obce->setObjectName(QStringLiteral("Ed_Inne"));
    UkladMacierzy u{{QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3")},
                    {QStringLiteral("_A"), QStringLiteral("_B")}, true, {}};
    MacierzPol m(u, &okno, siatka);
    ASSERT_TRUE(m.pole(QStringLiteral("Ed_W2_B")));
    EXPECT_EQ(m.polaWgKolejnosci().size(), 6);
    EXPECT_EQ(m.polaWgKolejnosci()[3]->objectName(), QStringLiteral("Ed_W1_B"));   // down the columns
    EXPECT_EQ(m.tabela().kodUkladu(m.wierszTabeli()), 3);

    // Up from W2 reaches W1; a hidden W1 keeps the focus where it was, a
    // read-only one is passed over only when asked
    QLineEdit *w1a = m.pole(QStringLiteral("W1"), QStringLiteral("_A"));
    QLineEdit *w2a = m.pole(QStringLiteral("W2"), QStringLiteral("_A"));
    QLineEdit *w3a = m.pole(QStringLiteral("W3"), QStringLiteral("_A"));
    okno.show();
    int klawisz = Qt::Key_Up;
    w2a->setFocus();
    EXPECT_EQ(uMMUtilsJB::NawigujPola(&okno, klawisz, m.tabela(), Qt::NoModifier, w2a, 1), 0);
    EXPECT_EQ(klawisz, 0);
    EXPECT_EQ(okno.focusWidget(), w1a);

    w2a->setReadOnly(true);
    klawisz = Qt::Key_Down;
    uMMUtilsJB::PrzejdzDoPola(&okno, klawisz, m.tabela(), true, true, Qt::NoModifier, w1a, 1);
    EXPECT_EQ(okno.focusWidget(), w3a);
    klawisz = Qt::Key_Down;
    uMMUtilsJB::NawigujPola(&okno, klawisz, m.tabela(), Qt::NoModifier, w1a, 1);
    EXPECT_EQ(okno.focusWidget(), w2a);

    // a key typed into the matrix goes through its filter and its navigation
    w3a->setFocus();
    QKeyEvent ctrlHome(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::sendEvent(w3a, &ctrlHome);
    EXPECT_EQ(okno.focusWidget(), w1a);
    QKeyEvent litera(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent cyfra(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QKeyEvent kropka(QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, QStringLiteral("."));
    QCoreApplication::sendEvent(w1a, &litera);
    QCoreApplication::sendEvent(w1a, &cyfra);
    QCoreApplication::sendEvent(w1a, &kropka);
    // the letter goes on to the amount's text, which reads or refuses it
    EXPECT_EQ(w1a->text(), QStringLiteral("a1") + QLocale().decimalPoint());
}

} // namespace
