// The classification-grid forms keyed as a person keys them: begun from the
// main window's launcher, the first key in the new report's empty row, and
// the empty-report question answered on the real message box.
#include "FormularzeKlasyfikacji.h"

namespace {

using namespace klawiatura;

class PierwszyKlawisz : public OknoKlasyfikacji,
                        public ::testing::WithParamInterface<std::tuple<FormaKlasyfikacji, const char *>> {};

// The first key of a new report goes into the Dział cell and asks nothing
// (the view is opening the cell's editor then); leaving the cell empty asks
// whether to leave the report empty, and every answer leaves the program
// running and the form usable: "Tak" leaves it without rows, "Nie" and Esc
// give the row the first dział and open the section list.
TEST_P(PierwszyKlawisz, OfANewReportAndEachAnswerToTheEmptyReportQuestion)
{
    const auto &[f, odpowiedzParam] = GetParam();
    const char *const odpowiedz = odpowiedzParam;
    slowniki();
    przygotuj({QString::fromLatin1(f.typ)});
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    bool dotarlo = false;
    ASSERT_TRUE(otworz(f.launcher, QString::fromLatin1(f.tytul), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("7"));
        czekaj(100);
        EXPECT_EQ(odpowiedzi->pytania().size(), 1) << "the first key asked something";
        QWidget *edytor = fokus();
        ASSERT_TRUE(edytor && forma.Grid->isAncestorOf(edytor)) << "the key did not open the cell's editor";
        EXPECT_FALSE(forma.Lista->isVisible());

        // The typed digit dropped, the empty cell left.
        nacisnij(Qt::Key_Escape);
        odpowiedzi->dodaj(QStringLiteral("Dział pusty! Czy chcesz pozostawić sprawozdanie pustym?"), QString::fromLatin1(odpowiedz));
        nacisnij(Qt::Key_Tab);
        czekaj(100);
        EXPECT_EQ(odpowiedzi->oczekujace(), 0);
        if (QLatin1String(odpowiedz) == QLatin1String("Tak")) {
            EXPECT_EQ(forma.Wiersze()->recordCount(), 0);
            EXPECT_FALSE(forma.Lista->isVisible());
        } else {
            EXPECT_TRUE(forma.Lista->isVisible());
            EXPECT_EQ(pole(forma, "DZIAL"), QStringLiteral("801"));
            // Enter takes the dział the list stands on.
            nacisnij(Qt::Key_Return);
            EXPECT_FALSE(forma.Lista->isVisible());
            EXPECT_EQ(pole(forma, "DZIAL"), QStringLiteral("801"));
            EXPECT_EQ(forma.focusWidget(), forma.Grid);
        }
        dotarlo = true;
    }));
    EXPECT_TRUE(dotarlo);
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDW, PierwszyKlawisz,
                         ::testing::Combine(::testing::ValuesIn(kFormyKlasyfikacji), ::testing::Values("Tak", "Nie", "Esc")));

// A unit whose reports are closed to editing (its latest version EDYCJA "N"):
// its launcher offers no new report, the error box says why, and no version
// of a report is written.
class ZamknietaJednostkaDW : public OknoKlasyfikacji, public ::testing::WithParamInterface<FormaKlasyfikacji> {};

TEST_P(ZamknietaJednostkaDW, IsOfferedNoNewReport)
{
    const FormaKlasyfikacji &f = GetParam();
    const QString typ = QString::fromLatin1(f.typ);
    slowniki();
    przygotuj({typ});
    sqlSesji(QStringLiteral("UPDATE JBDOP SET EDYCJA = 'N' WHERE ID_JB = 1"));
    odpowiedzi->dodaj(QStringLiteral("Sprawozdania tej jednostki nie podlegają edycji."), QStringLiteral("OK"));
    EXPECT_FALSE(otworz(f.launcher, QString::fromLatin1(f.tytul), [](QWidget &) {}));
    EXPECT_EQ(odpowiedzi->oczekujace(), 0);
    ASSERT_EQ(odpowiedzi->pytania().size(), 1);
    EXPECT_TRUE(odpowiedzi->pytania().first().tekst.startsWith(QStringLiteral("Brak sprawozdania za ")))
        << odpowiedzi->pytania().first().tekst.toStdString();
    EXPECT_TRUE(odpowiedzi->pytania().first().tekst.endsWith(QStringLiteral("Nowe sprawozdanie nie zostanie utworzone.")));
    // At most the registered "not begun" placeholder (version -1), as when the rights refuse it.
    for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT"})
        EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_JB = 1 AND TYPSPR = ? AND WERSJA > -1").arg(QLatin1String(t)),
                               {typ})
                      .first()
                      .value(0)
                      .toInt(),
                  0)
            << t;
}

INSTANTIATE_TEST_SUITE_P(KlawiaturaDW, ZamknietaJednostkaDW, ::testing::ValuesIn(kFormyKlasyfikacji));

// The open report a unit began before it was closed to editing opens
// read-only: unchanged (no " *" in its title), the typed keys change
// nothing, and it closes without asking or writing.
class RaportZamknietejJednostki : public OknoKlasyfikacji {};

TEST_F(RaportZamknietejJednostki, BegunBeforeTheUnitWasClosedOpensUnchanged)
{
    slowniki();
    przygotuj({QStringLiteral("D")});
    // Begun while the unit was open: one row typed, closed.
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworz("BtnInpD", QStringLiteral("Rb-27S"), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        forma.Grid->setFocus();
        wpisz(QStringLiteral("801\t80101\t083\t0\t100\t"));
        wpisz(QStringLiteral("25"));
        nacisnij(Qt::Key_Up);
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    const auto stan = [&] {
        return wierszeSesji(QStringLiteral("SELECT h.WERSJA, h.DATAZAK, h.NODATA, d.PAR, d.R1 FROM JBSPRAWOZD h JOIN JBD2 d ON "
                                           "d.IDSPRAW = h.IDSPRAW WHERE h.ID_JB = 1 AND h.TYPSPR = 'D' AND d.STATUS = '0'"));
    };
    const auto przed = stan();
    ASSERT_EQ(przed.size(), 1);
    const int pytaniaPrzed = int(odpowiedzi->pytania().size());

    sqlSesji(QStringLiteral("UPDATE JBDOP SET EDYCJA = 'N' WHERE ID_JB = 1"));
    bool dotarlo = false;
    ASSERT_TRUE(otworz("BtnInpD", QStringLiteral("Rb-27S"), [&](QWidget &w) {
        TfrmInpKlasyfikacji &forma = OknoKlasyfikacji::forma(w);
        EXPECT_FALSE(forma.windowTitle().endsWith(QLatin1String(" *"))) << forma.windowTitle().toStdString();
        forma.Grid->setFocus();
        wpisz(QStringLiteral("852"));
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("7"));
        czekaj(100);
        EXPECT_EQ(forma.Wiersze()->recordCount(), 1);
        EXPECT_FALSE(forma.Wiersze()->isEditing());
        EXPECT_FALSE(forma.windowTitle().endsWith(QLatin1String(" *"))) << forma.windowTitle().toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
        dotarlo = true;
    }));
    EXPECT_TRUE(dotarlo);
    EXPECT_EQ(int(odpowiedzi->pytania().size()), pytaniaPrzed) << odpowiedzi->pytania().last().tekst.toStdString();
    EXPECT_EQ(stan(), przed);
}

} // namespace
