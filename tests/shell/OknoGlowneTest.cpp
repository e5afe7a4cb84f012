// The main window on the storage under test: launchers and their openers,
// the dispatch of current reports, logging out, the period choice, the
// searches, keeping the place around launchers, the hidden reveals, the
// version texts, help, and the whole start to the login in one go.
#include "OknoFixture.h"

#include "shell/About.h"
#include "core/Konfiguracja.h"
#include "core/ui/OknoPleaseWait.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"
#include "core/schema/WersjaBazy.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QRadioButton>
#include <QPointer>
#include <QScreen>
#include <functional>
#include <QThread>
#include <QTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextStream>
#include <QToolButton>

namespace {

// What an opener was called with.
struct Wywolanie {
    // Name the opener was registered under. One list holds the calls of several openers, so this
    // is what tells a test which form was chosen.
    QString otwieracz;
    ArgumentyOtwarcia argumenty;
};

// Fixture with a session that already has data. A test registers recording openers, logs in, works
// the window's buttons or handlers, and then reads `wywolania` to see which form was asked for and
// with what arguments.
class OknoGlowne : public OknoFixture {
protected:
    void SetUp() override
    {
        OknoFixture::SetUp();
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // half-prepared session.
        ASSERT_TRUE(sesjaZDanymi());
    }
    // Registers an opener that notes its calls (and runs `dodatkowo`).
    void zarejestruj(const char *nazwa, std::function<void()> dodatkowo = {})
    {
        // The name is copied into a QString and captured by value, as is `dodatkowo`, because the
        // opener is kept in the registry and runs long after this call has returned. It also
        // captures `this`, so it may run only while the fixture exists.
        const QString n = QString::fromLatin1(nazwa);
        RejestrOtwieraczy::Zarejestruj(n, [this, n, dodatkowo](const ArgumentyOtwarcia &a) {
            // Noted before `dodatkowo` runs, so a call is counted even when the extra step throws.
            wywolania.append({n, a});
            if (dodatkowo)
                dodatkowo();
        });
    }
    QTabWidget &strony() { return *oknoGlowne().pgMain; }

    // The calls in the order they were made. They pile up during a test, so one that checks
    // several rounds has to clear the list between them.
    QList<Wywolanie> wywolania;
};

// One launcher is taken through both states: first without an opener, when it is off and its
// tooltip says why, then with one, when it is on, has no tooltip and opens its form.
TEST_F(OknoGlowne, ALauncherWithoutItsOpenerIsDisabledAndSaysSo)
{
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    QPushButton *d = przycisk("BtnInpD");
    EXPECT_FALSE(d->isEnabled());
    EXPECT_EQ(d->toolTip(), RejestrOtwieraczy::TekstNiedostepnej);
    // The program's own functions are there.
    EXPECT_TRUE(przycisk("UserButton")->isEnabled());
    EXPECT_TRUE(przycisk("RxSpeedButton1")->isEnabled());
    EXPECT_TRUE(przycisk("BtmHelp")->isEnabled());
    EXPECT_FALSE(przycisk("btnZestPor")->isEnabled());
    // So are the administration's windows: the system parameters and a new period.
    for (const char *k : {"btnParam", "BtnAddKwart"}) {
        EXPECT_TRUE(oknoGlowne().Dostepny(QLatin1String(k))) << k;
        EXPECT_NE(przycisk(k)->toolTip(), RejestrOtwieraczy::TekstNiedostepnej) << k;
    }

    // The opener leaves the unit list on its last row on purpose. Finding it on row 1 afterwards
    // then shows that the list was rebuilt after the call and not merely left alone.
    zarejestruj("InpD2JB.OtworzSprawozdanie", [] { dmMainJB::dtmMainJB()->rxqrJBObs->last(); });
    // The opener was registered after the login had set the launchers, so their state has to be
    // worked out again before the click. The pointer `d` stays good, as the same button is updated
    // in place.
    oknoGlowne().UstawUprawnienia();
    EXPECT_TRUE(d->isEnabled());
    EXPECT_TRUE(d->toolTip().isEmpty());
    d->click();
    ASSERT_EQ(wywolania.size(), 1);
    EXPECT_EQ(wywolania.first().argumenty.czastkowe, -1);
    EXPECT_FALSE(wywolania.first().argumenty.zBufora);
    EXPECT_EQ(wywolania.first().argumenty.idBufora, 0);
    // Wrapped in the rebuild of the unit list: back on its first row.
    EXPECT_EQ(lista().recNo(), 1);
}

// Both forms of the receivables are registered, so a wrong choice would be recorded under the
// other name instead of just leaving the button off. The session's period is in 2019, which calls
// for InpN21JB.
TEST_F(OknoGlowne, ReceivablesOpenTheFormOfThePeriod)
{
    zarejestruj("InpN21JB.OtworzSprawozdanie");
    zarejestruj("InpN2JB.OtworzSprawozdanie");
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    przycisk("BtnInpN")->click();
    ASSERT_EQ(wywolania.size(), 1);
    EXPECT_EQ(wywolania.first().otwieracz, QStringLiteral("InpN21JB.OtworzSprawozdanie"));
}

TEST_F(OknoGlowne, ACurrentReportOpensOnlyThroughItsEnabledLauncher)
{
    // The openers are registered before the login. With all of them present, a launcher that is
    // off can only be off because of the rights or the period table.
    for (const char *n : {"InpRB31JB.OtworzSprawozdanie", "InpRB34JB.OtworzSprawozdanie", "InpD2JB.OtworzSprawozdanie"})
        zarejestruj(n);
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    strony().setCurrentIndex(2);   // "Rb-3x, 50, 27ZZ,ZN"
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    db::Table &t = biezace();
    // Rb-31 is not owed in the period (here without its row of the period
    // table): its launcher is off and the row opens nothing.
    sqlSesji("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'RB31' AND OKRES = '4'");
    // The period table was changed directly in the database, so the remembered types of the period
    // are dropped first and the rights set second. In the other order the launchers would be set
    // from what was remembered before the change.
    UprawnieniaOkna::ZapomnijTypyOkresu();
    oknoGlowne().UstawUprawnienia();
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    ASSERT_TRUE(t.locate("TYPSPR", QStringLiteral("RB31")));
    EXPECT_FALSE(przycisk("BtnInpRb31")->isEnabled());
    oknoGlowne().BtnOpenSprawClick();
    EXPECT_TRUE(wywolania.isEmpty());
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // Rb-34 is: its plan row's subtype goes with it.
    ASSERT_TRUE(t.locate("TYPSPR", QStringLiteral("RB34")));
    // The signal carries an empty index, yet Rb-34 opens: the report is taken from the current row
    // of the data, located just above, and not from the cell that was clicked.
    oknoGlowne().siatkiSprawozdan.at(1)->doubleClicked(QModelIndex());
    ASSERT_EQ(wywolania.size(), 1);
    EXPECT_EQ(wywolania.last().otwieracz, QStringLiteral("InpRB34JB.OtworzSprawozdanie"));
    EXPECT_EQ(wywolania.last().argumenty.podtyp, 5);
    // The button itself opens subtype 0.
    przycisk("BtnInpRb34")->click();
    EXPECT_EQ(wywolania.last().argumenty.podtyp, 0);

    // Once Rb-31 is owed, the same row opens its form for subtype 7.
    sqlSesji("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES ('RB31', '4', 0, 'G', '1', '0', '0')");
    UprawnieniaOkna::ZapomnijTypyOkresu();
    oknoGlowne().UstawUprawnienia();
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    ASSERT_TRUE(t.locate("TYPSPR", QStringLiteral("RB31")));
    oknoGlowne().BtnOpenSprawClick();
    EXPECT_EQ(wywolania.last().otwieracz, QStringLiteral("InpRB31JB.OtworzSprawozdanie"));
    EXPECT_EQ(wywolania.last().argumenty.podtyp, 7);
    // The three calls are the double click on Rb-34, its button, and the Rb-31 row once it is
    // owed. The first try on Rb-31 added none.
    EXPECT_EQ(wywolania.size(), 3);
}

// The liabilities and receivables buttons open the forms of the session
// period: those before 2008 for a period ending before 2008-01-01.
TEST_F(OknoGlowne, LiabilitiesAndReceivablesOpenTheFormsOfTheSessionPeriod)
{
    // The two quarters touch at the boundary: one ends on 2007-12-31 and the other starts the next
    // day, so a limit wrong by a single day would pick the wrong forms for one of them.
    for (const auto &[rok, od, doDnia] : {std::tuple{"07", QDate(2007, 10, 1), QDate(2007, 12, 31)},
                                         std::tuple{"08", QDate(2008, 1, 1), QDate(2008, 3, 31)}}) {
        // `rok` is a plain character pointer. Comparing it with a std::string compares the text,
        // where comparing two pointers would compare addresses.
        const char *okres = rok == std::string("07") ? "4" : "1";
        wstawOkresD(rok, okres, 0, "B", od, doDnia);
        wstawJst(rok, okres);
        wstawJednostke(rok, okres, 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
    }
    // Both generations of the forms are registered, so each button stays enabled in either year
    // and a wrong choice shows up as a wrong name.
    for (const char *n : {"InpZ21JB.OtworzSprawozdanie", "InpZ2JB.OtworzSprawozdanie", "InpN21JB.OtworzSprawozdanie",
                          "InpN2JB.OtworzSprawozdanie"})
        zarejestruj(n);
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    TMainForm &o = oknoGlowne();
    const struct {
        const char *rok, *z, *n;
    } przypadki[] = {
        {"07", "InpZ2JB.OtworzSprawozdanie", "InpN2JB.OtworzSprawozdanie"},
        {"08", "InpZ21JB.OtworzSprawozdanie", "InpN21JB.OtworzSprawozdanie"},
    };
    for (const auto &p : przypadki) {
        o.WybierzRok(o.lcRok->findData(QString::fromLatin1(p.rok)));
        // The choice is made by the position in the combo box, which findData gives as -1 for a
        // year that is not listed. This stops the case if the session did not really move to the
        // year.
        ASSERT_EQ(sesjaRekord().fieldByName("ROK").asString(), QString::fromLatin1(p.rok));
        ASSERT_TRUE(lista().locate("ID_JB", 1)) << p.rok;
        // Emptied for each year, so that positions 0 and 1 below are this year's clicks,
        // liabilities first and receivables second.
        wywolania.clear();
        for (const char *k : {"BtnInpZ", "BtnInpN"}) {
            ASSERT_TRUE(przycisk(k)->isEnabled()) << k << " " << p.rok << " " << przycisk(k)->toolTip().toStdString();
            przycisk(k)->click();
        }
        ASSERT_EQ(wywolania.size(), 2) << p.rok;
        EXPECT_EQ(wywolania.at(0).otwieracz, QString::fromLatin1(p.z)) << p.rok;
        EXPECT_EQ(wywolania.at(1).otwieracz, QString::fromLatin1(p.n)) << p.rok;
    }
}

// The reports of the plans and the lost income in a new installation's
// period table: for a commune's unit the lost-income request up to 2003
// (half-year and year-end periods), Rb-32 up to its form of 2006, Rb-31
// in every quarter; each launcher on in such a period, off after it.
TEST_F(OknoGlowne, TheLaunchersOfReportsOwedInEarlierYearsAreOnInTheirYears)
{
    // Every launcher looked at below gets its opener. Without one it would be off in any year, and
    // the test would say nothing about the period table.
    for (const char *n : {"InpD2JB.OtworzSprawozdanie", "InpU2JB.OtworzSprawozdanie", "InpRB30JB.OtworzSprawozdanie",
                          "InpRB31JB.OtworzSprawozdanie", "InpRB32JB.OtworzSprawozdanie"})
        zarejestruj(n);
    const struct {
        const char *rok, *okres;
        QDate od, doDnia;
        // Whether the launchers of lost income, Rb-32 and Rb-31 are expected to be on. The rows
        // stand on both sides of each change: the second quarter of 2003 has all three, the last
        // quarters of 2004 and 2005 have lost the first, and from the first quarter of 2006 only
        // Rb-31 is left.
        bool u, rb32, rb31;
    } okresy[] = {
        {"03", "2", QDate(2003, 4, 1), QDate(2003, 6, 30), true, true, true},
        {"04", "4", QDate(2004, 10, 1), QDate(2004, 12, 31), false, true, true},
        {"05", "4", QDate(2005, 10, 1), QDate(2005, 12, 31), false, true, true},
        {"06", "1", QDate(2006, 1, 1), QDate(2006, 3, 31), false, false, true},
        {"10", "4", QDate(2010, 10, 1), QDate(2010, 12, 31), false, false, true},
        {"11", "1", QDate(2011, 1, 1), QDate(2011, 3, 31), false, false, true},
    };
    for (const auto &p : okresy) {
        wstawOkresD(p.rok, p.okres, 0, "B", p.od, p.doDnia);
        wstawJst(p.rok, p.okres);
        wstawJednostke(p.rok, p.okres, 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
    }
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    TMainForm &o = oknoGlowne();
    for (const auto &p : okresy) {
        SCOPED_TRACE(p.rok);
        o.WybierzRok(o.lcRok->findData(QString::fromLatin1(p.rok)));
        ASSERT_EQ(sesjaRekord().fieldByName("ROK").asString(), QString::fromLatin1(p.rok));
        ASSERT_TRUE(lista().locate("ID_JB", 1));
        EXPECT_EQ(przycisk("BtnInpU")->isEnabled(), p.u);
        // The lost-income launcher is also hidden when it is not owed, not just greyed. isHidden
        // reports the button's own setting, whereas isVisible would be false for any button whose
        // page or window is not on the screen.
        EXPECT_EQ(!przycisk("BtnInpU")->isHidden(), p.u);
        EXPECT_EQ(przycisk("BtnInpRb32")->isEnabled(), p.rb32);
        EXPECT_EQ(przycisk("BtnInpRb31")->isEnabled(), p.rb31);
        // The reports of every year.
        EXPECT_TRUE(przycisk("BtnInpD")->isEnabled());
        EXPECT_TRUE(przycisk("BtnInpRb30")->isEnabled());
    }
}

TEST_F(OknoGlowne, LoggingOutDisablesEveryGuardedLauncher)
{
    // The openers come from the program's own table of buttons, so a launcher added there is
    // covered without touching this test. Entries for which the table gives no name are skipped.
    for (const auto &p : PrzyciskiGlowne::Przyciski())
        if (const QString n = PrzyciskiGlowne::Otwieracz(p, true); !n.isEmpty())
            zarejestruj(n.toLatin1().constData());
    // The two forms of the earlier periods are added by hand. They record nothing, because this
    // test looks only at the state of the launchers.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpN2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &) {});
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpZ2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &) {});
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    EXPECT_TRUE(przycisk("BtnInpD")->isEnabled());
    EXPECT_TRUE(przycisk("btnInpnws")->isEnabled());
    EXPECT_FALSE(strony().isTabVisible(4) == false);   // the balance-sheet tab is there

    // The first keystroke in the user field logs out.
    oknoGlowne().ActiveUser->setText(QStringLiteral("ADMI"));
    // The text is now the login without its last letter, so it no longer names the user who is
    // logged in. Handling the change releases the toggle and clears the user's identifier.
    oknoGlowne().ActiveUserChange();
    EXPECT_FALSE(oknoGlowne().SetUser->isChecked());
    EXPECT_TRUE(Users::PodajIdUzytkownika().isEmpty());
    for (const QString &k : PrzyciskiGlowne::WylaczanePrzyciski())
        EXPECT_FALSE(oknoGlowne().przycisk(k)->isEnabled()) << k.toStdString();
    // These launchers do not depend on a login: they stay on with nobody logged in, as long as
    // their openers are registered.
    for (const char *k : {"btnZestPor", "btnDrukZbiorowek", "btnHTTP", "Button2", "btnGrupowe"})
        EXPECT_TRUE(przycisk(k)->isEnabled()) << k;

    // Logging in and releasing the toggle: the same, and the user field is emptied.
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    // setChecked changes the state but does not emit the clicked signal, so the click handler is
    // called separately in the next line, after the toggle is already up, just as it would be
    // after a real click.
    oknoGlowne().SetUser->setChecked(false);
    oknoGlowne().SetUserClick();
    EXPECT_TRUE(oknoGlowne().ActiveUser->text().isEmpty());
    EXPECT_FALSE(przycisk("BtnInpW")->isEnabled());
    EXPECT_TRUE(lista().isEmpty());
}

// Walks through the year and period boxes and checks after each step that the session row, the
// unit list and the period box moved together. The data of a period item is a four-character code,
// such as 4000 for the fourth quarter.
TEST_F(OknoGlowne, ChoosingYearAndPeriod)
{
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    TMainForm &o = oknoGlowne();
    ASSERT_EQ(o.lcRok->count(), 2);
    EXPECT_EQ(o.lcRok->currentText(), QStringLiteral("2019"));
    EXPECT_EQ(o.lcOkres->count(), 3);
    EXPECT_EQ(o.lcOkres->currentData().toString(), QStringLiteral("4000"));
    EXPECT_EQ(o.edGmina->text(), QStringLiteral("Bolesławiec"));

    // Another year: its first open period, and the lists of that period.
    o.WybierzRok(o.lcRok->findData(QStringLiteral("18")));
    EXPECT_EQ(sesjaRekord().fieldByName("ROK").asString(), QStringLiteral("18"));
    EXPECT_EQ(sesjaRekord().fieldByName("OKRES").asString(), QStringLiteral("4"));
    EXPECT_EQ(sesjaRekord().fieldByName("DKON").asDate(), QDate(2018, 12, 31));
    EXPECT_EQ(kolumna(lista(), "ID_JB"), QStringList({"2"}));
    EXPECT_EQ(o.lcOkres->count(), 1);

    // The second month of the first quarter: its month code, selector 0.
    o.WybierzRok(o.lcRok->findData(QStringLiteral("19")));
    EXPECT_EQ(sesjaRekord().fieldByName("OKRES").asString(), QStringLiteral("B"));   // the first row of 2019
    // The session already stands in February at this point, so the quarter itself is chosen first.
    // Otherwise the choice of 1100 below would change nothing and prove nothing.
    o.WybierzOkres(o.lcOkres->findData(QStringLiteral("1000")));
    EXPECT_EQ(sesjaRekord().fieldByName("OKRES").asString(), QStringLiteral("1"));
    // The quarter has no units of its own here. The empty list shows that the rows of the previous
    // period do not linger.
    EXPECT_TRUE(lista().isEmpty());
    o.WybierzOkres(o.lcOkres->findData(QStringLiteral("1100")));
    EXPECT_EQ(sesjaRekord().fieldByName("OKRES").asString(), QStringLiteral("B"));
    EXPECT_EQ(sesjaRekord().fieldByName("Okres2").asInteger(), 0);
    EXPECT_EQ(sesjaRekord().fieldByName("OkresOkres2").asString(), QStringLiteral("1100"));
    EXPECT_EQ(sesjaRekord().fieldByName("DPOCZ").asDate(), QDate(2019, 2, 1));
    EXPECT_EQ(kolumna(lista(), "ID_JB"), QStringList({"1", "2"}));
    EXPECT_EQ(o.lcOkres->currentData().toString(), QStringLiteral("1100"));
    // The balance sheets are not owed in February: their tab goes.
    EXPECT_FALSE(strony().isTabVisible(4));
}

TEST_F(OknoGlowne, SearchingTheUnitList)
{
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    TMainForm &o = oknoGlowne();
    strony().setCurrentIndex(0);
    // The cases run in order on one list and lean on each other: "zesp" moves to unit 2, so the
    // empty text has to move back to 1, and "nic takiego" is expected on 90001 only because "grupa
    // o" left the list there.
    const struct {
        QLineEdit *pole;
        const char *tekst;
        int jednostka;
    } przypadki[] = {
        {o.edLocJB, "zesp", 2},       {o.edLocJB, "", 1},        {o.edLocJB, "grupa o", 90001},
        {o.edLocJB, "nic takiego", 90001},   // nothing found: the row stays
        {o.edLocReg, "3333", 3},      {o.edLocJBid, "9", 90001},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst);
        p.pole->setText(QString::fromUtf8(p.tekst));
        // Each search box has its own handler, called here directly after its text is set.
        if (p.pole == o.edLocJB)
            o.edLocJBChange();
        else if (p.pole == o.edLocReg)
            o.edLocRegChange();
        else
            o.edLocJBidChange();
        EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), p.jednostka);
    }
    // The search for "nic takiego" found nothing and still raised no message: a miss is silent.
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // Leaving an edit clears it.
    QFocusEvent wyjscie(QEvent::FocusOut);
    // The event is sent straight to the edit, so the window need not be active or have the focus.
    // sendEvent returns only after it has been handled, so the text can be checked at once.
    QCoreApplication::sendEvent(o.edLocReg, &wyjscie);
    EXPECT_TRUE(o.edLocReg->text().isEmpty());
}

TEST_F(OknoGlowne, FiltersApplyAndTheOrderIsRemembered)
{
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    TMainForm &o = oknoGlowne();
    o.btnFiltry->setChecked(true);
    o.chkNazwa->setChecked(true);
    o.edNazwa->setText(QStringLiteral("szk"));
    // The position of the radio button, counted from 0, is the number that is stored: the third
    // one gives 2.
    o.rgSortowanie.at(2)->setChecked(true);
    o.Button1Click();
    EXPECT_FALSE(o.btnFiltry->isChecked());
    EXPECT_EQ(kolumna(lista(), "ID_JB"), QStringList({"1", "2"}));
    // The order is checked twice, in the running configuration and in the settings file, since
    // only the latter survives to the next start.
    EXPECT_EQ(Konfiguracja().ListaJBSort, 2);
    EXPECT_EQ(ini("Settings", "ListaJBSort"), QStringLiteral("2"));
}

TEST_F(OknoGlowne, ThePlaceInTheUnitListIsKeptAroundALauncher)
{
    // Captured by reference, so the one registered opener only notes the first click and deletes
    // the unit on the second, when the flag has been turned on in between.
    bool usun = false;
    zarejestruj("SprawPlanJB.PokazWykazSprawozdan", [&] {
        if (usun)
            dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM JBOBS WHERE ID_JB = 3");
    });
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    strony().setCurrentIndex(2);
    // Unit 3 is not where a rebuilt list starts, so finding it again after the click cannot be
    // chance.
    ASSERT_TRUE(lista().locate("ID_JB", 3));
    ASSERT_TRUE(przycisk("BtnPlanSpraw")->isEnabled());
    przycisk("BtnPlanSpraw")->click();
    ASSERT_EQ(wywolania.size(), 1);
    // The list was rebuilt (which starts on its first row), and the place found again.
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), 3);
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 3);

    // The launcher deleted the unit: the first unit that is not a group.
    usun = true;
    przycisk("BtnPlanSpraw")->click();
    // With unit 3 gone its place cannot be found again. The list and the session row must then
    // agree on the same replacement, or the next report would open for a unit other than the one
    // shown.
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), 1);
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 1);
    EXPECT_EQ(lista().recordCount(), 3);
}

TEST_F(OknoGlowne, AFailingOpenerStillGetsItsWrappers)
{
    // The opener fails with a database error. The error has to be caught inside the click, since
    // Qt does not support exceptions passing through its signal delivery. The user gets one
    // message, and the list is still rebuilt.
    zarejestruj("InpW2JB.OtworzSprawozdanie", [] { throw EDatabaseError(QStringLiteral("awaria formularza")); });
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    lista().last();
    // Read from the last row before the click and not written as a number. A rebuild starts on the
    // first row, so equality afterwards means that the place was restored.
    const int wybrana = lista().fieldByName("ID_JB").asInteger();
    przycisk("BtnInpW")->click();
    // Rebuilt, and the unit the user chose is still the chosen one.
    EXPECT_EQ(lista().fieldByName("ID_JB").asInteger(), wybrana);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("awaria formularza")));
}

TEST_F(OknoGlowne, HiddenRevealsAndTheRecountBoxes)
{
    ASSERT_TRUE(zaloguj(QStringLiteral("jan")));   // no rights at all
    TMainForm &o = oknoGlowne();
    QPushButton *funSpec = przycisk("btnFunSpec");
    EXPECT_TRUE(funSpec->isHidden());
    o.Label1Click();
    o.Label1Click();
    // Two clicks are not enough; the third one reveals the button.
    EXPECT_TRUE(funSpec->isHidden());
    o.Label1Click();
    EXPECT_FALSE(funSpec->isHidden());
    QPushButton *mapa = przycisk("btnBilMap");
    // The three clicks on the label did not reveal this button. It answers to three double clicks
    // on a different part of the window.
    EXPECT_TRUE(mapa->isHidden());
    for (int i = 0; i < 3; ++i)
        o.grpLDblClick();
    EXPECT_FALSE(mapa->isHidden());

    // All sixteen boxes, hidden ones too; the never-recounted ones add no type.
    o.btnOdznaczAllClick();
    // Everything is cleared first, so the fourteen types below come from the "select all" step
    // alone and not from boxes that were ticked at the start.
    EXPECT_TRUE(o.TypyDoPrzeliczenia().isEmpty());
    o.btnZaznaczAllClick();
    // Thirteen boxes are shown and three are hidden, yet fourteen types come out, so a hidden box
    // can still add its type.
    EXPECT_EQ(o.polaPrzeliczania.size(), 16);
    EXPECT_EQ(o.TypyDoPrzeliczenia(), QStringList({"D", "W", "Z", "N", "P", "RB30", "RB31", "RB32", "RB33", "RB34", "RB50",
                                                   "RBZZ", "PRBN", "PRBZ"}));
    EXPECT_TRUE(o.polaPrzeliczania.value("chbDochPodat")->isHidden());
    // The shown boxes stand two a row in the recount's order, with their captions.
    QGroupBox *grupa = o.findChild<QGroupBox *>(QStringLiteral("grpPrzeliczanie"));
    ASSERT_NE(grupa, nullptr);
    QGridLayout *siatka = grupa->findChild<QGridLayout *>();
    ASSERT_NE(siatka, nullptr);
    QStringList pola;
    for (int i = 0; i < siatka->count(); ++i) {
        int r = 0, k = 0, rs = 0, ks = 0;
        siatka->getItemPosition(i, &r, &k, &rs, &ks);
        auto *c = qobject_cast<QCheckBox *>(siatka->itemAt(i)->widget());
        ASSERT_NE(c, nullptr);
        // The position is row times two plus column: the box with index 5, chbRB31, has to be in
        // row 2, column 1. Boxes in a different order or a gap in the grid would break the
        // equality.
        EXPECT_EQ(r * 2 + k, i);
        pola << c->objectName() + QLatin1Char('=') + c->text();
    }
    EXPECT_EQ(pola, QStringList({"chbDochody=dochody", "chbWydatki=wydatki", "chbZobowiazan=zobowiązania",
                                 "chbNaleznosci=należności", "chbRB30=Rb-30", "chbRB31=Rb-31", "chbRB32=Rb-32",
                                 "chbRB33=Rb-33", "chbRB34=Rb-34", "ChbRB50=Rb-50", "ChbRBZZ=Rb-27ZZ",
                                 "ChkPRBN=należności (DDP)", "ChkPRBZ=zobowiązania (DDP)"}));
    // The hidden boxes are missing from the list above because they are not placed in the grid at
    // all, so they leave no empty cells there.
    for (const char *ukryte : {"chbNadwyzDefic", "chbDochPodat", "chbDochUtrac"})
        EXPECT_TRUE(o.polaPrzeliczania.value(QLatin1String(ukryte))->isHidden()) << ukryte;
}

TEST_F(OknoGlowne, ClosingAsksAndNoKeepsTheProgramRunning)
{
    TMainForm &o = oknoGlowne();
    // The window is made known as the main one for this test and withdrawn at the end, so that
    // nothing keeps a pointer to it after the fixture is gone.
    ui::setMainWindow(&o);
    const struct {
        const char *opis;
        ui::Button odpowiedz;
        bool zamkniete;
    } przypadki[] = {{"No", ui::Button::No, false}, {"Yes", ui::Button::Yes, true}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        o.show();
        dialogs->clear();
        dialogs->answer(p.odpowiedz);
        // close returns whether the window accepted it, so "No" must give false and leave the
        // window on the screen. That case comes first, and the window is shown again for "Yes".
        EXPECT_EQ(o.close(), p.zamkniete);
        EXPECT_EQ(o.isVisible(), !p.zamkniete);
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().first().text, QStringLiteral("Koniec programu ?"));
        EXPECT_EQ(dialogs->messages().first().buttons, QList<ui::Button>({ui::Button::Yes, ui::Button::No}));
    }

    // After a fatal stop the window closes with the stop's one message.
    o.show();
    dialogs->clear();
    // The stop closes the window, says its message and leaves by throwing EAbort. The single
    // message afterwards proves that the question about ending the program was not asked as well.
    EXPECT_THROW(Main::ZatrzymajProgram(QStringLiteral("Awaria.")), EAbort);
    EXPECT_FALSE(o.isVisible());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.startsWith(QStringLiteral("Awaria.")));
    ui::setMainWindow(nullptr);
    // The stop is remembered outside the window, so it is cleared here. Left set, it would reach
    // into the tests that follow in the same process.
    Main::WyczyscZatrzymanie();
}

// Closing the main window ends the program even when another window of it
// is still shown (a wait window left by a failed step, any stray window).
TEST_F(OknoGlowne, TheProgramEndsWithItsMainWindow)
{
    TMainForm &o = oknoGlowne();
    ui::setMainWindow(&o);
    const struct {
        const char *opis;
        // Shows the other window and returns it, so that the loop can remove it whichever kind it
        // is.
        std::function<QWidget *()> pokaz;
    } przypadki[] = {
        {"wait window",
         [] {
             PleaseWait::PleaseWaitPokaz(true);
             return static_cast<QWidget *>(PleaseWait::PleaseWaitFrm());
         }},
        {"stray window",
         [] {
             auto *w = new QWidget;
             w->setAttribute(Qt::WA_DeleteOnClose);
             w->show();
             return w;
         }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        o.show();
        // A guarded pointer, because the stray window deletes itself when closed. The pointer then
        // turns null, and the delete at the end of the round does nothing instead of freeing the
        // window twice.
        QPointer<QWidget> obce = p.pokaz();
        dialogs->clear();
        dialogs->answer(ui::Button::Yes);
        // The close is put off until the event loop runs. A request to quit made before exec would
        // be lost, and the loop would then wait for the fallback timer.
        QTimer::singleShot(0, &o, [&o] { o.close(); });
        QTimer awaryjnie;
        awaryjnie.setSingleShot(true);
        // The way out if the program goes on: after three seconds the loop ends with 7, so the
        // test fails on the comparison with 0 instead of hanging.
        QObject::connect(&awaryjnie, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        awaryjnie.start(3000);
        EXPECT_EQ(QCoreApplication::exec(), 0) << "the program went on after its main window closed";
        awaryjnie.stop();
        EXPECT_FALSE(o.isVisible());
        PleaseWait::PleaseWaitPokaz(false);
        delete obce.data();
    }
    ui::setMainWindow(nullptr);
}

TEST_F(OknoGlowne, VersionTexts)
{
    Konfiguracja().DataKompilacji = QStringLiteral("20.02.2019");
    Konfiguracja().WersjaBazy = QStringLiteral("4.0.91");
    // Called after the configuration has been filled, since the version labels take the build date
    // and the database version from it at this moment.
    oknoGlowne().PrzygotujPoStarcie();
    // The letter after the version depends on the kind of database the tests run on: "i" on a
    // server, "p" otherwise.
    const QString rodzaj = serwer() ? QStringLiteral("i") : QStringLiteral("p");
    EXPECT_EQ(oknoGlowne().LblVer->text(), QStringLiteral("Wersja: 3.11.1") + rodzaj + QStringLiteral(" build: 0\n(20.02.2019)"));
    EXPECT_EQ(oknoGlowne().LblVerB->text(), QStringLiteral("baza: 4.0.91"));
    EXPECT_EQ(About::TekstWersji(false, "4.0.91", "20.02.2019"), QStringLiteral("3.11.1.0/p\r\nBaza: 4.0.91\r\n(20.02.2019)"));
    TAboutForm about;
    // The text itself separates its lines with a carriage return and a line feed, but the label
    // has plain line feeds, so the form converts them.
    EXPECT_EQ(about.lblWersjaTekst->text(), QStringLiteral("3.11.1.0/") + rodzaj + QStringLiteral("\nBaza: 4.0.91\n(20.02.2019)"));
}

TEST_F(OknoGlowne, HelpShowsTheTopicsPageOrSaysWhatIsMissing)
{
    uPomoc::PokazPomoc(QStringLiteral("3.3 Dodawanie użytkowników i ustawianie uprawnień"), true);
    QTextBrowser *p = nullptr;
    // The help is a separate top-level window, reached here by its object name. The browser found
    // in it is used for the later topics too, so they must replace the page in the same window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmPomoc"))
            p = w->findChild<QTextBrowser *>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->toPlainText().contains(QStringLiteral("Nie można usunąć samego siebie")));
    // On the screen, whatever its size.
    const QRect ekran = p->window()->screen()->availableGeometry();
    // The frame is included in the measurement, so the title bar and borders have to fit on the
    // screen as well as the contents.
    EXPECT_TRUE(ekran.contains(p->window()->frameGeometry())) << ekran.width() << "x" << ekran.height();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // The start page.
    uPomoc::PokazPomoc();
    EXPECT_TRUE(p->toPlainText().contains(QStringLiteral("Okno główne programu")));
    // A topic without its page: said, then the start page.
    uPomoc::PokazPomoc(QStringLiteral("9.9 Nie ma takiego tematu"));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("Nie ma takiego tematu")));
    // No help folder at all.
    uPomoc::UstawPlikPomocy(dir.filePath("brak-pomocy"));
    uPomoc::PokazPomoc();
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Brak zainstalowanego HTML Help"));
}

#ifdef Q_OS_UNIX
TEST_F(OknoGlowne, TheExternalExporterGetsTheUserAndRunsFromTheFolderAbove)
{
    QDir().mkpath(dir.filePath("prog/JB"));
    const QString wynik = dir.filePath("wynik.txt");
    const QString skrypt = dir.filePath("prog/JB/EksportBestia");
    {
        // The inner block closes the file before it is run, as the system can refuse to execute a
        // file that is still open for writing. The text stream is a temporary, so it is flushed at
        // the end of its own statement.
        QFile f(skrypt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QTextStream(&f) << "#!/bin/sh\necho \"$1|$2|$(pwd)\" > '" << wynik << "'\n";
    }
    QFile::setPermissions(skrypt, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Konfiguracja().PathMain = dir.filePath("prog/JB");
    dialogs->answerText(QStringLiteral("haslo"));
    ASSERT_TRUE(zaloguj(QStringLiteral("NOWAK")));
    przycisk("Button3")->click();
    QElapsedTimer t;
    t.start();
    // The exporter is a process of its own: its line is whole once it ends
    // in a newline.
    QByteArray linia;
    // The result is opened anew in each round because it may not exist yet or may be half written.
    // After a minute the loop gives up, and the comparison below then fails with what was read.
    while (!linia.endsWith('\n') && t.elapsed() < 60000) {
        QThread::msleep(20);
        QFile f(wynik);
        if (f.open(QIODevice::ReadOnly))
            linia = f.readAll();
    }
    // The script prints its first two arguments and its working folder. The program's folder is
    // prog/JB, so the folder printed is prog. The canonical path is compared because the temporary
    // folder may be reached through a symbolic link.
    EXPECT_EQ(QString::fromUtf8(linia).trimmed(),
              QStringLiteral("NOWA|0,|") + QFileInfo(dir.filePath("prog")).canonicalFilePath());

    // A missing exporter: the launcher is disabled and says what is missing.
    Konfiguracja().PathMain = dir.filePath("nie-ma");
    oknoGlowne().UstawUprawnienia();
    EXPECT_FALSE(przycisk("Button3")->isEnabled());
    EXPECT_EQ(przycisk("Button3")->toolTip(),
              QStringLiteral("Nie zainstalowano programu eksportu: ") + QDir::toNativeSeparators(dir.filePath("nie-ma/EksportBestia")));
}
#endif

// ---- the whole start ------------------------------------------------------------------------------------

class StartOkna : public OknoFixture {};

// The program's start with a stand-in for the new-period wizard.
class StartZOkresem : public TStartProgramu {
public:
    // Takes the wizard as a function, so each test can decide what the new period contains.
    StartZOkresem(TAppException *logger, std::function<bool()> kreatorOkresu)
        : TStartProgramu(logger), m_kreatorOkresu(std::move(kreatorOkresu))
    {
    }

protected:
    // Replaces only the step that opens the first period; the rest of the start is the program's
    // own. The result says whether a period was opened.
    bool otworzPierwszyOkres() override { return m_kreatorOkresu(); }

private:
    std::function<bool()> m_kreatorOkresu;
};

// Runs the real start on an empty database, with both wizards replaced by functions that write
// rows directly. It then follows the data up to the grids: one login dialog, the year 2019, two
// units, and the reports of the chosen unit and period.
TEST_F(StartOkna, FreshDatabaseFirstPeriodLoginUnitPeriodAndItsCurrentReports)
{
    // The first-run wizard writes the installation; the new-period wizard
    // opens 2019 Q4 with its December for the JST's units.
    uslugi().daj<UslugiSesji>().PierwszeUruchomienie = [] {
        db::SqlScript &s = dmMainJB::dtmMainJB()->sqlMain;
        for (const char *p : {"typuzytk", "typjst", "jedb", "regon", "wk", "pk", "gk", "gt", "pt", "nazwa", "wojewodztwo",
                              "powiat", "gmina", "typgminy"})
            s.params().paramByName(QLatin1String(p)).setAsString(QStringLiteral("G"));
        s.params().paramByName("idjst").setAsInteger(7);
        // Has to come after the loop, which gives every text parameter, this one included, the
        // value G.
        s.params().paramByName("nazwa").setAsString(QStringLiteral("Gmina Testowa"));
        s.execute(0);
        return true;
    };
    const auto kreatorOkresu = [] {
        db::Database &b = *dmMainJB::dtmMainJB()->DB_JB;
        // Both periods end on 2019-12-31 and differ in their start and selector: 4000 begins in
        // October, 4050 in December. In the unit and report tables below, December is stored under
        // its own code L with selector 0.
        for (const auto &[okres, okres2, opZam, od] : {std::tuple{"4", 0, "4000", QDate(2019, 10, 1)}, {"4", -50, "4050", QDate(2019, 12, 1)}})
            b.execute("INSERT INTO OKRESD (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) VALUES ('19', ?, ?, 'K', ?, 'B', ?, ?)",
                      {QString::fromLatin1(okres), okres2, QString::fromLatin1(opZam), od, QDate(2019, 12, 31)});
        for (const char *okres : {"4", "L"}) {
            b.execute("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA, TYPJST, GMINA) VALUES ('19', ?, 0, 7, 'Gmina Testowa', 'G', 'Testowo')",
                      {QString::fromLatin1(okres)});
            for (const auto &[id, nazwa] : {std::pair{1, "Urząd Gminy"}, {2, "Szkoła Podstawowa"}})
                b.execute("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, TYP_JB) VALUES ('19', ?, 0, 7, ?, ?, 'J')",
                          {QString::fromLatin1(okres), id, QString::fromUtf8(nazwa)});
        }
        // Raised before each use, so the numbers are 501 to 503 for the quarter and 504 and 505
        // for December, which has no balance sheet. The skipped pair leaves no gap, because the
        // number is raised after the check.
        int idSpraw = 500;
        for (const char *okres : {"4", "L"})
            for (const char *typ : {"D", "W", "BILJ"}) {
                if (QLatin1String(okres) == QLatin1String("L") && QLatin1String(typ) == QLatin1String("BILJ"))
                    continue;
                ++idSpraw;
                // The reports all belong to unit 2, the school. Each gets a row here and one in
                // JBSPRAWOZD with the same IDSPRAW, which ties the two together.
                b.execute("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                          "VALUES (2, 7, '19', ?, 0, ?, 0, 0, ?, '1', 0)",
                          {QString::fromLatin1(okres), QString::fromLatin1(typ), idSpraw});
                b.execute("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, CZAST) "
                          "VALUES (?, 2, 7, '19', ?, 0, ?, 0, 0, ?, 0)",
                          {idSpraw, QString::fromLatin1(okres), QString::fromLatin1(typ), QDate(1899, 12, 30)});
            }
        if (b.isServer() && b.inTransaction())
            b.commit();
        return true;
    };
    // The login dialog: the initial administrator's login typed in lower case.
    // The main window is made only after it.
    QStringList okna;
    // The dialog handler is set before the start object exists, so it reaches the object through
    // this pointer, captured by reference and still null until the start is created.
    const TStartProgramu *uruchamiany = nullptr;
    UstawPokazywanieModalne([&](QDialog &d) {
        // The title is noted before the kind of dialog is looked at. A dialog that was not
        // expected is rejected, but it still shows in the list compared below.
        okna << d.windowTitle();
        if (auto *l = qobject_cast<TfrmUserPass *>(&d)) {
            EXPECT_EQ(uruchamiany ? uruchamiany->OknoGlowne() : nullptr, nullptr);
            const QWidgetList okienka = QApplication::topLevelWidgets();
            EXPECT_TRUE(std::none_of(okienka.begin(), okienka.end(), [](QWidget *w) { return qobject_cast<TMainForm *>(w); }));
            l->eUser->setText(QStringLiteral("admin"));
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    zamknijPomocnicza();
    StartZOkresem start(logger.get(), kreatorOkresu);
    uruchamiany = &start;
    ASSERT_TRUE(start.Uruchom());
    EXPECT_EQ(okna, QStringList({"Użytkownik i hasło "}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // The window passes from the start object to the fixture, which owns it from here on.
    okno = start.ZabierzOknoGlowne();
    ASSERT_NE(okno, nullptr);
    TMainForm &o = *okno;

    EXPECT_TRUE(o.SetUser->isChecked());
    EXPECT_EQ(o.ActiveUser->text(), QStringLiteral("admin"));
    // The login was typed as "admin" and stays so in the field, while the user is identified by
    // ADM.
    EXPECT_EQ(Users::PodajIdUzytkownika(), QStringLiteral("ADM"));
    EXPECT_EQ(o.pgMain->currentIndex(), 1);
    EXPECT_TRUE(o.przycisk("UserButton")->isEnabled());
    EXPECT_EQ(o.lcRok->currentText(), QStringLiteral("2019"));
    EXPECT_EQ(o.lcNazwajedn->count(), 2);

    // December, then the school.
    o.WybierzOkres(o.lcOkres->findData(QStringLiteral("4050")));
    EXPECT_EQ(dmMainJB::OkresSesji(), QStringLiteral("L"));
    // The signal is emitted by hand, as the combo box sends it only when a user makes a choice.
    // The unit is found by name, so its position in the list does not matter.
    o.lcNazwajedn->activated(o.lcNazwajedn->findText(QStringLiteral("Szkoła Podstawowa")));
    EXPECT_EQ(sesjaRekord().fieldByName("ID_JB").asInteger(), 2);

    db::DataGrid *siatka = o.siatkiSprawozdan.first();
    db::DataSetModel *m = siatka->dataModel();
    // December has two reports, D and W. The three of the quarter must not mix in.
    ASSERT_EQ(m->rowCount(), 2);
    const int nazwa = m->columnOf(QStringLiteral("PelnaNazwa"));
    const int stan = m->columnOf(QStringLiteral("StatusSpraw"));
    // A missing column would give -1, and every name read through it would be empty, so the test
    // stops here instead.
    ASSERT_GE(nazwa, 0);
    QStringList nazwy;
    for (int r = 0; r < m->rowCount(); ++r) {
        nazwy << m->data(m->index(r, nazwa)).toString();
        EXPECT_EQ(m->data(m->index(r, stan)).toString(), QStringLiteral("Otwarte"));
    }
    EXPECT_EQ(nazwy, QStringList({"Rb-27S", "Rb-28S"}));
    EXPECT_EQ(m->headerData(nazwa, Qt::Horizontal).toString(), QStringLiteral("Wykaz aktualnych sprawozdań"));
    // Position on the screen, which may differ from the column's number in the model: the name has
    // to be displayed first.
    EXPECT_EQ(siatka->horizontalHeader()->visualIndex(nazwa), 0);

    // The quarter shows the balance sheet too, on its own tab.
    o.WybierzOkres(o.lcOkres->findData(QStringLiteral("4000")));
    o.lcNazwajedn->activated(o.lcNazwajedn->findText(QStringLiteral("Szkoła Podstawowa")));
    o.pgMain->setCurrentIndex(4);
    // The rows of the current reports follow the chosen tab. The quarter's three are split between
    // BILJ on this tab and the other two on tab 1, checked after going back.
    EXPECT_EQ(kolumna(biezace(), "TYPSPR"), QStringList({"BILJ"}));
    o.pgMain->setCurrentIndex(1);
    EXPECT_EQ(m->rowCount(), 2);
}

TEST_F(StartOkna, CancellingTheLoginDialogEndsTheProgram)
{
    wstawDane();
    // Every dialog is refused, so the start cannot get past the login.
    UstawPokazywanieModalne([](QDialog &) { return int(QDialog::Rejected); });
    zamknijPomocnicza();
    TStartProgramu start(logger.get());
    EXPECT_FALSE(start.Uruchom());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.startsWith(QStringLiteral("Rezygnacja z użytkowania programu.")));
    // The login form must be gone as well once the start has failed, not kept for a later try.
    EXPECT_EQ(UserPass::Formularz(), nullptr);
    // A failed start leaves no main window behind.
    EXPECT_EQ(start.OknoGlowne(), nullptr);
}

} // namespace
