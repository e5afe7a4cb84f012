// The planned-report list "Wykaz sprawozdań" worked as a person works it:
// opened from the main window's button, tabs clicked, positions added with
// "&Utwórz pozycję" and confirmed with "&Potwierdź zmiany w zest." from the
// keyboard, the choosers set with the arrow keys, every question answered on
// the real message box; then the reports of the new positions begun from
// their own launchers.
#include "OknoDlugu.h"

#include "admin/NowyOkres.h"
#include "core/Konfiguracja.h"
#include "core/ui/uPomoc.h"
#include "reports/framework/formularz/komorki/FormularzKomorek.h"
#include "reports/framework/formularz/pozycje/FormularzPozycji.h"
#include "reports/plans/planned-reports/SprawPlanJB.h"
#include "reports/plans/planned-reports/dmSprawPlanJB.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QPushButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QScreen>
#include <QAbstractItemView>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QStyle>

namespace {

class KlawiaturaWykazu : public OknoDlugu {
protected:
    // The unit group named by the data's PRBN position.
    // The main window shown, ADMIN logged in, the units' group type in the dictionary.
    void oknoAdministratora()
    {
        ASSERT_NE(otworzSesje(), nullptr);
        TMainForm &o = oknoGlowne();
        ui::setMainWindow(&o);
        o.show();
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        grupaJednostek();
    }
    void grupaJednostek() { sqlSesji("INSERT INTO S_DDP (PT, NAZWA, NAZWASKROT) VALUES ('3', 'Jednostki oświatowe', 'Oświata')"); }
    // Opens the list from its button on the Rb-3x page (or the debt page's).
    bool otworzWykaz(const std::function<void(TfrmSprawPlanJB &)> &krok, const char *launcher = "BtnPlanSpraw")
    {
        return otworzOkno(
            launcher, [](QWidget *gora) -> QWidget * { return qobject_cast<TfrmSprawPlanJB *>(gora); },
            [&](QWidget &w) { krok(*qobject_cast<TfrmSprawPlanJB *>(&w)); });
    }
    // A click on the tab with this caption.
    static void zakladka(TfrmSprawPlanJB &f, const QString &napis)
    {
        QTabBar *bar = f.pcTypy->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == napis) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                klawiatura::czekaj(20);
                return;
            }
        ADD_FAILURE() << "no tab " << napis.toStdString();
    }
    // The chooser gets the focus and the arrow moves it `ile` items down.
    static void wybierz(QComboBox *c, int ile = 1)
    {
        c->setFocus();
        klawiatura::czekaj(10);
        for (int i = 0; i < ile; ++i)
            klawiatura::nacisnij(Qt::Key_Down);
    }
    // The plan rows of unit 1 of a type: VAL1, DZIAL, ROZDZIAL, VAL3.
    QList<QVariantList> plan(const char *typ)
    {
        return wierszeSesji("SELECT COALESCE(VAL1, ''), COALESCE(DZIAL, ''), COALESCE(ROZDZIAL, ''), COALESCE(VAL3, '') FROM "
                            "JBSPRAWPLAN WHERE ID_JB = 1 AND ROK = '19' AND KWARTAL = '4' AND TYPSPR = ? ORDER BY PODTYP",
                            {QString::fromLatin1(typ)});
    }
    int podtyp(const char *typ)
    {
        return wierszeSesji("SELECT MAX(PODTYP) FROM JBSPRAWPLAN WHERE ID_JB = 1 AND ROK = '19' AND KWARTAL = '4' AND TYPSPR = ?",
                            {QString::fromLatin1(typ)})
            .value(0)
            .value(0)
            .toInt();
    }
    // A button's Alt shortcut: the button shows its press and clicks itself
    // a moment later; waited for until no button is held down, however busy
    // the machine.
    static void alt(Qt::Key k)
    {
        klawiatura::nacisnij(k, Qt::AltModifier);
        klawiatura::czekajNa(
            [] {
                for (QAbstractButton *b : QApplication::activeWindow()
                                              ? QApplication::activeWindow()->findChildren<QAbstractButton *>()
                                              : QList<QAbstractButton *>{})
                    if (b->isDown())
                        return false;
                return true;
            },
            15000);
        klawiatura::czekaj(20);
    }
};

TEST_F(KlawiaturaWykazu, ANewInstallationPlansRbZnPrbnAndPrbzAndThenBeginsEachFromItsButton)
{
    przygotuj({"ZN", "PRBN", "PRBZ"});
    if (HasFatalFailure())
        return;
    sqlSesji("DELETE FROM JBSPRAWPLAN WHERE TYPSPR IN ('ZN', 'PRBN', 'PRBZ')");
    const QVariant czesc = wierszeSesji("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = '85/02'").value(0).value(0);
    ASSERT_TRUE(czesc.isValid());

    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wykaz sprawozdań"));
        // Rb-ZN: the budget part chosen with the arrow.
        zakladka(f, QStringLiteral("Rb-ZN"));
        ASSERT_EQ(f.PodajTypSprawozdania(), QStringLiteral("ZN"));
        alt(Qt::Key_U);
        ASSERT_TRUE(f.btnAdd->isChecked());
        wybierz(f.LkupComboCzescB);
        EXPECT_TRUE(f.LkupComboCzescB->currentText().startsWith(QStringLiteral("85/02 Województwo dolnośląskie")))
            << f.LkupComboCzescB->currentText().toStdString();
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_FALSE(f.btnAdd->isChecked());

        // Rb-N(BP) and Rb-Z(BP): no group of units to choose, a position of
        // a report not filled in, after the question.
        for (const char *napis : {"Rb-N(BP)", "Rb-Z(BP)"}) {
            zakladka(f, QString::fromLatin1(napis));
            alt(Qt::Key_U);
            ASSERT_TRUE(f.btnAdd->isChecked()) << napis;
            odpowiedzi->dodaj(QStringLiteral("bez określonej grupy jednostek"), QStringLiteral("Tak"));
            odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
            alt(Qt::Key_P);
            EXPECT_FALSE(f.btnAdd->isChecked()) << napis;
        }
        EXPECT_EQ(f.grdSprawPlanBP->model()->rowCount(), 1);
        alt(Qt::Key_Z);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !f.isVisible(); }));
    });
    ASSERT_TRUE(otwarta);
    EXPECT_EQ(plan("ZN"), (QList<QVariantList>{{"85/02", "", "", czesc.toString()}}));
    EXPECT_EQ(plan("PRBN"), (QList<QVariantList>{{"", "", "", ""}}));
    EXPECT_EQ(plan("PRBZ"), (QList<QVariantList>{{"", "", "", ""}}));
    // Closing registered a report for each position.
    for (const char *typ : {"ZN", "PRBN", "PRBZ"})
        EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWAKT WHERE ID_JB = 1 AND ROK = '19' AND OKRES = '4' AND PODTYP = ?",
                               {podtyp(typ)})
                      .value(0)
                      .value(0)
                      .toInt(),
                  1)
            << typ;

    // Each report is begun from its launcher on its position.
    const struct {
        const char *typ, *launcher;
    } raporty[] = {{"ZN", "BtnInpZN"}, {"PRBN", "BtnInpPRBN"}, {"PRBZ", "BtnInpPRBZ"}};
    for (const auto &r : raporty) {
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        bool forma = false;
        const bool otwarte = otworzOkno(
            r.launcher,
            [](QWidget *gora) -> QWidget * {
                return qobject_cast<TFrmInpPozycjiJB *>(gora) || qobject_cast<TFrmKomorkiJB *>(gora) ? gora : nullptr;
            },
            [&](QWidget &) { forma = true; });
        EXPECT_TRUE(otwarte && forma) << r.typ;
        EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ID_JB = 1 AND ROK = '19' AND OKRES = '4' AND PODTYP = ? "
                               "AND WERSJA >= 0",
                               {podtyp(r.typ)})
                      .value(0)
                      .value(0)
                      .toInt(),
                  1)
            << r.typ;
    }
}

// The program ships no unit groups for the debt-by-title reports: an empty
// dictionary is told on their tabs; a group written into it with the
// README's own statement is offered there, planned, and its reports are
// begun, keyed, verified, saved and shown again.
TEST_F(KlawiaturaWykazu, AnEmptyUnitGroupDictionaryIsToldAndAGroupWrittenAsTheReadmeSaysIsPlannedAndKeyed)
{
    przygotuj({"PRBN", "PRBZ"});
    if (HasFatalFailure())
        return;
    sqlSesji("DELETE FROM JBSPRAWPLAN WHERE TYPSPR IN ('PRBN', 'PRBZ')");
    sqlSesji("DELETE FROM S_DDP");

    ASSERT_TRUE(otworzWykaz([&](TfrmSprawPlanJB &f) {
        for (const char *napis : {"Rb-N(BP)", "Rb-Z(BP)"}) {
            zakladka(f, QString::fromLatin1(napis));
            EXPECT_TRUE(f.lblBrakGrup->isVisible()) << napis;
            EXPECT_EQ(f.LkupComboGrJedn->count(), 1) << napis;
        }
        EXPECT_EQ(f.lblBrakGrup->text(), TfrmSprawPlanJB::TekstBrakGrup);
        zakladka(f, QStringLiteral("Rb 30"));
        EXPECT_FALSE(f.lblBrakGrup->isVisible());
        alt(Qt::Key_Z);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !f.isVisible(); }));
    }));

    // The statement the README gives the administrator for the server's
    // database (the local one takes the same text through sqlite3).
    QFile readme(qEnvironmentVariable("ORVENA_SOURCE_DIR") + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    QString wpis;
    for (const QString &w : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n')))
        if (w.trimmed().startsWith(QLatin1String("INSERT INTO S_DDP"))) {
            wpis = w.trimmed();
            break;
        }
    ASSERT_FALSE(wpis.isEmpty());
    wpis.chop(wpis.endsWith(QLatin1Char(';')) ? 1 : 0);
    sqlSesji(wpis);
    const QList<QVariantList> grupy = wierszeSesji("SELECT PT, NAZWA, NAZWASKROT FROM S_DDP");
    ASSERT_EQ(grupy.size(), 1);
    const QString pt = grupy[0][0].toString();
    EXPECT_EQ(grupy[0][1].toString(), QStringLiteral("Jednostki oświatowe"));

    ASSERT_TRUE(otworzWykaz([&](TfrmSprawPlanJB &f) {
        for (const char *napis : {"Rb-N(BP)", "Rb-Z(BP)"}) {
            zakladka(f, QString::fromLatin1(napis));
            EXPECT_FALSE(f.lblBrakGrup->isVisible()) << napis;
            alt(Qt::Key_U);
            ASSERT_TRUE(f.btnAdd->isChecked()) << napis;
            wybierz(f.LkupComboGrJedn);
            EXPECT_EQ(f.LkupComboGrJedn->currentData().toString(), pt) << napis;
            EXPECT_TRUE(f.LkupComboGrJedn->currentText().contains(QStringLiteral("Jednostki oświatowe")))
                << f.LkupComboGrJedn->currentText().toStdString();
            odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
            alt(Qt::Key_P);
            EXPECT_FALSE(f.btnAdd->isChecked()) << napis;
        }
        alt(Qt::Key_Z);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !f.isVisible(); }));
    }));
    EXPECT_EQ(plan("PRBN"), (QList<QVariantList>{{pt, "", "", ""}}));
    EXPECT_EQ(plan("PRBZ"), (QList<QVariantList>{{pt, "", "", ""}}));

    // Each report of the group begun from its launcher, an amount keyed into
    // its first cell (the total) and the next (its first item, so that the
    // total of the caption holds), verified, closed (saved) and opened again.
    const struct {
        const char *typ, *launcher, *tabela;
    } raporty[] = {{"PRBN", "BtnInpPRBN", "JBPRBN"}, {"PRBZ", "BtnInpPRBZ", "JBPRBZE"}};
    for (const auto &r : raporty) {
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        QString komorkaKwoty;
        ASSERT_TRUE(otworzFormularz(r.launcher, [&](TFrmKomorkiJB &f) {
            ASSERT_TRUE(klawiatura::czekajNa([] { return komorka() != nullptr; }));
            QLineEdit *e = komorkaDoWpisania();
            ASSERT_NE(e, nullptr);
            komorkaKwoty = pole(e);
            klawiatura::wpisz(QStringLiteral("1234,56\n1234,56\n"));
            EXPECT_DOUBLE_EQ(kwota(e), 1234.56) << e->text().toStdString();
            odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
            ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
            EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << r.typ;
            EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Zamknij")));
        })) << r.typ;
        ASSERT_FALSE(komorkaKwoty.isEmpty()) << r.typ;
        ASSERT_TRUE(otworzFormularz(r.launcher, [&](TFrmKomorkiJB &f) {
            EXPECT_DOUBLE_EQ(kwota(f.Komorka(komorkaKwoty)), 1234.56) << r.typ;
        })) << r.typ;
        const QList<QVariantList> zapisane = wierszeSesji(
            QStringLiteral("SELECT PT, %1 FROM %2 WHERE ID_JB = 1 AND IDSPRAW IN (SELECT IDSPRAW FROM JBSPRAWOZD "
                           "WHERE ID_JB = 1 AND ROK = '19' AND OKRES = '4' AND TYPSPR = ? AND WERSJA >= 0)")
                .arg(komorkaKwoty, QLatin1String(r.tabela)),
            {QString::fromLatin1(r.typ)});
        ASSERT_EQ(zapisane.size(), 1) << r.typ;
        EXPECT_EQ(zapisane[0][0].toString().trimmed(), pt) << r.typ;
        EXPECT_DOUBLE_EQ(zapisane[0][1].toDouble(), 1234.56) << r.typ;
    }
}

TEST_F(KlawiaturaWykazu, ANegativeRb30PositionGivesWayToARegularOneWhichIsRemovedWithItsReportAfterTheQuestion)
{
    przygotuj({"RB30"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 30"));
        ASSERT_EQ(f.PodajNrZakladki(), 0);
        EXPECT_EQ(f.eVal1Rb->text(), QStringLiteral("100"));

        // The first position may stay without chapter and section: a report not filled in.
        alt(Qt::Key_U);
        odpowiedzi->dodaj(QStringLiteral("nie będzie wypełniane w JST"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        ASSERT_EQ(plan("RB30"), (QList<QVariantList>{{"100", "", "", ""}}));

        // A second one without them is refused and stays pending; a tab
        // change meanwhile is refused too.
        alt(Qt::Key_U);
        odpowiedzi->dodaj(QStringLiteral("Wprowadź wartości w pola \"Dział\" i \"Rozdział\""), QStringLiteral("OK"));
        alt(Qt::Key_P);
        EXPECT_TRUE(f.btnAdd->isChecked());
        odpowiedzi->dodaj(QStringLiteral("Przed zmianą typu sprawozdania"), QStringLiteral("OK"));
        zakladka(f, QStringLiteral("Rb 50"));
        EXPECT_EQ(f.PodajNrZakladki(), 0);

        // With chapter and section: the negative position goes after the question.
        wybierz(f.lcDzial);
        wybierz(f.lcRozdzial);
        const QString dzial = f.lcDzial->currentData().toString(), rozdzial = f.lcRozdzial->currentData().toString();
        ASSERT_FALSE(dzial.isEmpty());
        ASSERT_FALSE(rozdzial.isEmpty());
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("usunięcie sprawozdania negatywnego"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_FALSE(f.btnAdd->isChecked());
        EXPECT_EQ(plan("RB30"), (QList<QVariantList>{{"100", dzial, rozdzial, ""}}));

        // The same position again: refused as a repetition.
        alt(Qt::Key_U);
        wybierz(f.lcDzial);
        wybierz(f.lcRozdzial);
        odpowiedzi->dodaj(QStringLiteral("Powtórzenie wartości"), QStringLiteral("OK"));
        alt(Qt::Key_P);
        EXPECT_TRUE(f.btnAdd->isChecked());
        QTest::mouseClick(f.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(f.btnAdd->isChecked());
        EXPECT_EQ(plan("RB30").size(), 1);

        // Marked for deletion: closing is refused, yet the report is registered.
        QTest::mouseClick(f.btnDelete, Qt::LeftButton);
        EXPECT_TRUE(f.btnDelete->isChecked());
        odpowiedzi->dodaj(QStringLiteral("Przed zamknięciem formularza"), QStringLiteral("OK"));
        alt(Qt::Key_Z);
        klawiatura::czekaj(50);
        EXPECT_TRUE(f.isVisible());
        const int p = podtyp("RB30");
        EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = ?", {p}).value(0).value(0).toInt(), 1);

        // Confirmed: the position goes with its report.
        odpowiedzi->dodaj(QStringLiteral("UWAGA! Usunięcie pozycji ze spisu"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_FALSE(f.btnDelete->isChecked());
        EXPECT_TRUE(plan("RB30").isEmpty());
        EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = ?", {p}).value(0).value(0).toInt(), 0);
        EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP = ?", {p}).value(0).value(0).toInt(), 0);
    });
    ASSERT_TRUE(otwarta);
}

TEST_F(KlawiaturaWykazu, TheRb34SummaryPositionIsCreatedOnce)
{
    przygotuj({"RB34"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 34"));
        ASSERT_TRUE(f.btnSumaryczne->isVisible());
        // After 2011 partial Rb-34 reports are locked: no position by chapter
        // and section, and the greyed button says why; another tab's button
        // has its own hint again.
        EXPECT_FALSE(f.btnAdd->isEnabled());
        EXPECT_TRUE(f.btnAdd->toolTip().contains(QStringLiteral("Rb34sCzast=tak"))) << f.btnAdd->toolTip().toStdString();
        EXPECT_FALSE(f.lcDzial->isVisible());
        zakladka(f, QStringLiteral("Rb 30"));
        EXPECT_TRUE(f.btnAdd->isEnabled());
        EXPECT_EQ(f.btnAdd->toolTip(), QStringLiteral("Utworzenie nowej pozycji w wykazie sprawozdań"));
        zakladka(f, QStringLiteral("Rb 34"));
        EXPECT_FALSE(f.btnAdd->isEnabled());
        QTest::mouseClick(f.btnSumaryczne, Qt::LeftButton);
        QTest::mouseClick(f.btnSumaryczne, Qt::LeftButton);
    });
    ASSERT_TRUE(otwarta);
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE ID_JB = 1 AND TYPSPR = 'RB34' AND VAL1 = '0' AND DZIAL = '0' "
                           "AND ROZDZIAL = '0'")
                  .value(0)
                  .value(0)
                  .toInt(),
              1);
}

// With collective reports switched on: a collective Rb-30 position, a
// component linked to it (its report registered as not sent alone), a second
// collective refused, and the collective's removal setting the component free.
TEST_F(KlawiaturaWykazu, ACollectiveRb30PositionTakesTheOthersAsComponentsUntilItIsRemoved)
{
    przygotuj({"RB30"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    Konfiguracja().RB30Sum = true;
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 30"));
        ASSERT_TRUE(f.rgRB30Sum->isVisible());
        // The collective.
        alt(Qt::Key_U);
        EXPECT_TRUE(f.rbSkladnik->isChecked());
        wybierz(f.lcDzial);
        wybierz(f.lcRozdzial);
        QTest::mouseClick(f.rbZbiorcze, Qt::LeftButton, Qt::NoModifier, QPoint(5, f.rbZbiorcze->height() / 2));
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        // A component: another section.
        alt(Qt::Key_U);
        wybierz(f.lcDzial);
        wybierz(f.lcRozdzial, 2);
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        // A second collective is refused on the spot.
        alt(Qt::Key_U);
        odpowiedzi->dodaj(QStringLiteral("Może być tylko jedno sprawozdanie sumaryczne"), QStringLiteral("OK"));
        QTest::mouseClick(f.rbZbiorcze, Qt::LeftButton, Qt::NoModifier, QPoint(5, f.rbZbiorcze->height() / 2));
        klawiatura::czekaj(50);
        EXPECT_TRUE(f.rbSkladnik->isChecked());
        QTest::mouseClick(f.btnCancel, Qt::LeftButton);
        alt(Qt::Key_Z);
    });
    ASSERT_TRUE(otwarta);
    const QList<QVariantList> plan = wierszeSesji(
        "SELECT PODTYP, COALESCE(VAL2, ''), IVAL4 FROM JBSPRAWPLAN WHERE ID_JB = 1 AND TYPSPR = 'RB30' ORDER BY IVAL4");
    ASSERT_EQ(plan.size(), 2);
    const int zbiorcze = plan.at(0).at(0).toInt(), skladnik = plan.at(1).at(0).toInt();
    EXPECT_EQ(plan.at(0), (QVariantList{zbiorcze, "Zbiorcze", -1}));
    EXPECT_EQ(plan.at(1), (QVariantList{skladnik, "", zbiorcze}));
    auto przekaz = [&](int p) { return wierszeSesji("SELECT PRZEKAZ FROM JBSPRAWAKT WHERE PODTYP = ?", {p}).value(0).value(0); };
    EXPECT_EQ(przekaz(skladnik).toString(), QStringLiteral("0"));

    // The collective removed: the component stands alone and is sent again.
    const bool znowu = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 30"));
        db::DataGrid &g = *f.grdSprawPlan;
        int wiersz = -1;
        for (int r = 0; r < g.model()->rowCount(); ++r)
            for (int c = 0; c < g.model()->columnCount(); ++c)
                if (g.model()->index(r, c).data().toString() == QStringLiteral("Zbiorcze"))
                    wiersz = r;
        ASSERT_GE(wiersz, 0);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.visualRect(g.model()->index(wiersz, 0)).center());
        QTest::mouseClick(f.btnDelete, Qt::LeftButton);
        odpowiedzi->dodaj(QStringLiteral("UWAGA! Usunięcie pozycji ze spisu"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        alt(Qt::Key_Z);
    });
    ASSERT_TRUE(znowu);
    EXPECT_EQ(wierszeSesji("SELECT PODTYP, COALESCE(VAL2, ''), IVAL4 FROM JBSPRAWPLAN WHERE ID_JB = 1 AND TYPSPR = 'RB30'"),
              (QList<QVariantList>{{skladnik, "", 0}}));
    EXPECT_EQ(przekaz(skladnik).toString(), QStringLiteral("1"));
    EXPECT_FALSE(przekaz(zbiorcze).isValid());
}

// The whole-fund Rb-33 position "300" replaces the positions by chapter and
// section, their reports and Rb-33 rows with them, after the warning.
TEST_F(KlawiaturaWykazu, TheWholeFundRb33PositionRemovesThePositionsByChapterWithTheirReports)
{
    przygotuj({"RB33"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    sqlSesji("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, IVAL4) "
             "VALUES (95, 7, 1, '19', '4', 0, 'RB33', '801', '80101', '300', 0)");
    sqlSesji("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
             "VALUES (195, 1, 7, '19', '4', 0, 'RB33', 95, 0, 0)");
    sqlSesji("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
             "VALUES (1, 7, '19', '4', 0, 'RB33', 95, 0, 195, 0)");
    sqlSesji("INSERT INTO JBRB33 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL, KOD, PAR, R1) "
             "VALUES (195, 1, 7, '19', '4', '300', '801', '80101', 'G', '083', 10)");
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 33"));
        ASSERT_EQ(f.PodajTypSprawozdania(), QStringLiteral("RB33"));
        alt(Qt::Key_U);
        // The symbol the new row takes is the one shown, chosen: the section
        // and chapter may be chosen (here they are left empty).
        EXPECT_EQ(f.lcSymbol->currentData().toString(), QStringLiteral("300"));
        EXPECT_TRUE(f.lcDzial->isEnabled());
        odpowiedzi->dodaj(QStringLiteral("nie będzie wypełniane w JST"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("usunięcie sprawozdań  z wykazu"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_EQ(f.grdSprawPlan->model()->rowCount(), 1);
        alt(Qt::Key_Z);
    });
    ASSERT_TRUE(otwarta);
    EXPECT_EQ(wierszeSesji("SELECT VAL1, COALESCE(DZIAL, '') FROM JBSPRAWPLAN WHERE ID_JB = 1 AND TYPSPR = 'RB33'"),
              (QList<QVariantList>{{"300", ""}}));
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBRB33").value(0).value(0).toInt(), 0);
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP = 95").value(0).value(0).toInt(), 0);
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = 95").value(0).value(0).toInt(), 0);
}

// An Rb-33 position by section and chapter, with the fund's symbol the list
// shows (the one the dictionary ships): the section and the chapter are
// chosen at once, and the position is added after the one question.
TEST_F(KlawiaturaWykazu, AnRb33PositionBySectionAndChapterIsAddedWithTheSymbolShown)
{
    przygotuj({"RB33"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 33"));
        alt(Qt::Key_U);
        ASSERT_TRUE(f.lcDzial->isEnabled());
        ASSERT_TRUE(f.lcRozdzial->isEnabled());
        wybierz(f.lcDzial);
        wybierz(f.lcRozdzial);
        const QString dzial = f.lcDzial->currentData().toString(), rozdzial = f.lcRozdzial->currentData().toString();
        ASSERT_FALSE(dzial.isEmpty());
        ASSERT_FALSE(rozdzial.isEmpty());
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_FALSE(f.btnAdd->isChecked());
        EXPECT_EQ(plan("RB33"), (QList<QVariantList>{{"300", dzial, rozdzial, ""}}));
        alt(Qt::Key_Z);
    });
    ASSERT_TRUE(otwarta);
}

// The list as it opens: every grid with its titles in their order at once
// (not the table's own columns until a tab is changed), the section chooser
// wide enough for its code, its dropped-down list for its names; closing
// registers the positions still without a report, and only those.
TEST_F(KlawiaturaWykazu, TheGridsShowTheirTitlesInOrderFromTheStartAndTheChoosersTheirCodes)
{
    przygotuj({"RB30", "RB50"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const auto tytuly = [](const db::DataGrid *g) {
        QStringList t;
        const QHeaderView *h = g->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (const int l = h->logicalIndex(v); !h->isSectionHidden(l))
                t << g->model()->headerData(l, Qt::Horizontal).toString();
        return t;
    };
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        ASSERT_EQ(f.PodajNrZakladki(), 0);
        EXPECT_EQ(tytuly(f.grdSprawPlan), (QStringList{QStringLiteral("Symb. zakł. budż."), QStringLiteral("Dział"),
                                                      QStringLiteral("Rozdział"), QStringLiteral(" - "),
                                                      QStringLiteral("Do usunięcia")}));
        const QStringList czesci{QStringLiteral("Symbol"), QStringLiteral("Nazwa części budżetowej"), QStringLiteral("Do usunięcia")};
        EXPECT_EQ(tytuly(f.grdSprawPlan50), czesci);
        EXPECT_EQ(tytuly(f.grdSprawPlanBP), (QStringList{QStringLiteral("PT"), QStringLiteral("Nazwa grupy jednostek"),
                                                        QStringLiteral("Do usunięcia")}));
        zakladka(f, QStringLiteral("Rb 33"));
        EXPECT_EQ(tytuly(f.grdSprawPlan), (QStringList{QStringLiteral("Symb. fund. celow."), QStringLiteral("Dział"),
                                                      QStringLiteral("Rozdział"), QStringLiteral("Do usunięcia")}));
        zakladka(f, QStringLiteral("Rb 50"));
        EXPECT_EQ(tytuly(f.grdSprawPlan50), czesci);

        // A section chosen: the chooser shows its whole code, its list every name whole.
        zakladka(f, QStringLiteral("Rb 30"));
        alt(Qt::Key_U);
        ASSERT_TRUE(f.btnAdd->isChecked());
        wybierz(f.lcDzial);
        wybierz(f.lcRozdzial);
        const QString rozdzial = f.lcRozdzial->currentData().toString();
        ASSERT_EQ(rozdzial.size(), 5);
        const QFontMetrics fm(f.lcRozdzial->font());
        EXPECT_GT(f.lcRozdzial->width(), fm.horizontalAdvance(rozdzial + QStringLiteral(" - ")) + 30) << f.lcRozdzial->width();
        for (QComboBox *c : {f.lcDzial, f.lcRozdzial}) {
            c->showPopup();
            klawiatura::czekaj(20);
            const QWidget *lista = c->view()->window();
            int najdluzsza = 0;
            for (int i = 0; i < c->count(); ++i)
                najdluzsza = std::max(najdluzsza, c->view()->fontMetrics().horizontalAdvance(c->itemText(i)));
            EXPECT_GE(lista->width(), std::min(najdluzsza, c->screen()->availableGeometry().width() - 40))
                << c->objectName().toStdString();
            EXPECT_LE(lista->width(), c->screen()->availableGeometry().width()) << c->objectName().toStdString();
            c->hidePopup();
            klawiatura::czekaj(20);
        }
        QTest::mouseClick(f.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(f.btnAdd->isChecked());
    });
    ASSERT_TRUE(otwarta);
}

// While the rows are browsed, the section and chapter choosers show the
// current row's codes (the chapters of its section listed), row by row.
TEST_F(KlawiaturaWykazu, TheChoosersShowTheSectionAndChapterOfTheRowShown)
{
    przygotuj({"RB30"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const QList<QVariantList> rozdzialy = wierszeSesji("SELECT DZIAL, ROZDZIAL FROM S_ROZDZ ORDER BY DZIAL, ROZDZIAL");
    ASSERT_GE(rozdzialy.size(), 2);
    const QVariantList pierwszy = rozdzialy.first(), drugi = rozdzialy.last();
    ASSERT_NE(pierwszy.value(0).toString(), drugi.value(0).toString());
    for (const auto &[podtyp, val1, r] : {std::tuple{31, "100", pierwszy}, {32, "200", drugi}})
        sqlSesji("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
                 "VALUES (?, 7, 1, '19', '4', 0, 'RB30', ?, ?, ?, '')",
                 {podtyp, r.value(0).toString().trimmed(), r.value(1).toString().trimmed(), QString::fromLatin1(val1)});
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 30"));
        // Every title whole ("Dział", not "Dzial" with its stroke cut off),
        // also in bold, as the header draws the title of a selected column.
        const QHeaderView *h = f.grdSprawPlan->horizontalHeader();
        const int margines = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        QFont pogrubiona = h->font();
        pogrubiona.setBold(true);
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c)) {
                const QString t = f.grdSprawPlan->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_GE(h->sectionSize(c), QFontMetrics(pogrubiona).horizontalAdvance(t) + margines) << t.toStdString();
            }
        f.grdSprawPlan->setFocus();
        klawiatura::czekaj(20);
        klawiatura::nacisnij(Qt::Key_Home, Qt::ControlModifier);
        QStringList widziane;
        for (int i = 0; i < 2; ++i) {
            widziane << f.lcDzial->currentData().toString() + QLatin1Char('/') + f.lcRozdzial->currentData().toString();
            klawiatura::nacisnij(Qt::Key_Down);
        }
        EXPECT_EQ(widziane, (QStringList{pierwszy.value(0).toString().trimmed() + QLatin1Char('/') + pierwszy.value(1).toString().trimmed(),
                                         drugi.value(0).toString().trimmed() + QLatin1Char('/') + drugi.value(1).toString().trimmed()}));
        klawiatura::nacisnij(Qt::Key_Up);
        EXPECT_EQ(f.lcRozdzial->currentData().toString(), pierwszy.value(1).toString().trimmed());
    });
    ASSERT_TRUE(otwarta);
}

// F1 in the list opens its help page; the help window belongs to the list
// while it is open (so both can be used), stays when the list closes and
// closes on Esc.
TEST_F(KlawiaturaWykazu, F1OpensTheListsHelpUsableBesideIt)
{
    przygotuj({"RB30"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const auto pomoc = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPomoc") && w->isVisible())
                return w;
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("frmPomoc") && w->isVisible())
                return w;
        return static_cast<QWidget *>(nullptr);
    };
    QPointer<QWidget> okno;
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        f.grdSprawPlan->setFocus();
        klawiatura::nacisnij(Qt::Key_F1);
        klawiatura::czekaj(50);
        okno = pomoc();
        ASSERT_NE(okno, nullptr);
        EXPECT_EQ(okno->parentWidget(), &f);
        EXPECT_TRUE(okno->isWindow());
        const auto *przegladarka = okno->findChild<QTextBrowser *>(QStringLiteral("przegladarka"));
        ASSERT_NE(przegladarka, nullptr);
        EXPECT_TRUE(przegladarka->source().toString().endsWith(QStringLiteral("Wykaz sprawozdań.html")))
            << przegladarka->source().toString().toStdString();
        EXPECT_TRUE(f.isVisible());
        // Back in the list (a click on it), closed from the keyboard.
        f.activateWindow();
        f.grdSprawPlan->setFocus();
        klawiatura::czekaj(20);
        alt(Qt::Key_Z);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return !f.isVisible(); }));
        // The help stays, a window of its own.
        ASSERT_FALSE(okno.isNull());
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(okno->parentWidget(), nullptr);
        // Esc in the help window closes it, as in the program's other windows.
        okno->activateWindow();
        okno->findChild<QTextBrowser *>(QStringLiteral("przegladarka"))->setFocus();
        ASSERT_TRUE(klawiatura::czekajNa([&] { return QApplication::activeWindow() == okno.data(); }));
        klawiatura::nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return okno.isNull() || !okno->isVisible(); })) << "Esc left the help open";
    });
    ASSERT_TRUE(otwarta);
    uPomoc::ZamknijPomoc();
}

// Rb 50: a position without a budget part (a report not filled in) gives
// way, after the question, to a position with one.
TEST_F(KlawiaturaWykazu, ABudgetPartPositionReplacesTheRb50PositionWithoutOne)
{
    przygotuj({"RB50"});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 50"));
        ASSERT_EQ(f.PodajTypSprawozdania(), QStringLiteral("RB50"));
        alt(Qt::Key_U);
        odpowiedzi->dodaj(QStringLiteral("bez określonej części budżetowej"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_EQ(plan("RB50"), (QList<QVariantList>{{"", "", "", ""}}));
        // A second one without a part is refused.
        alt(Qt::Key_U);
        odpowiedzi->dodaj(QStringLiteral("Wprowadź wartość w pole \"Nazwa części budżetowej\""), QStringLiteral("OK"));
        alt(Qt::Key_P);
        EXPECT_TRUE(f.btnAdd->isChecked());
        wybierz(f.LkupComboCzescB, 2);
        odpowiedzi->dodaj(QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("usunięcie sprawozdania negatywnego"), QStringLiteral("Tak"));
        alt(Qt::Key_P);
        EXPECT_FALSE(f.btnAdd->isChecked());
        EXPECT_EQ(f.grdSprawPlan50->model()->rowCount(), 1);
        alt(Qt::Key_Z);
    });
    ASSERT_TRUE(otwarta);
    const QVariant czesc = wierszeSesji("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = '85/04'").value(0).value(0);
    EXPECT_EQ(plan("RB50"), (QList<QVariantList>{{"85/04", "", "", czesc.toString()}}));
}

// A removal the database refuses: the error box, and the position with its
// report stays, still marked for deletion.
TEST_F(KlawiaturaWykazu, ARefusedRemovalIsToldAndLeavesThePositionAndItsReport)
{
    wstawDane();
    sql("INSERT INTO S_DDP (PT, NAZWA, NAZWASKROT) VALUES ('3', 'Jednostki oświatowe', 'Oświata')");
    sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, IVAL4) "
        "VALUES (96, 7, 1, '19', '4', 0, 'RB30', '801', '80101', '100', 0)");
    sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
        "VALUES (196, 1, 7, '19', '4', 0, 'RB30', 96, 0, 0)");
    sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
        "VALUES (1, 7, '19', '4', 0, 'RB30', 96, 0, 196, 0)");
    if (serwer()) {
        sql("CREATE EXCEPTION TEST_BLOKADA 'blokada'");
        sql("CREATE TRIGGER TEST_BLOKADA FOR JBSPRAWPLAN BEFORE DELETE AS BEGIN EXCEPTION TEST_BLOKADA; END");
    } else {
        sql("CREATE TRIGGER TEST_BLOKADA BEFORE DELETE ON JBSPRAWPLAN BEGIN SELECT RAISE(ABORT, 'blokada'); END");
    }
    ASSERT_NE(otworzSesje(), nullptr);
    TMainForm &o = oknoGlowne();
    ui::setMainWindow(&o);
    o.show();
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 30"));
        QTest::mouseClick(f.btnDelete, Qt::LeftButton);
        odpowiedzi->dodaj(QStringLiteral("UWAGA! Usunięcie pozycji ze spisu"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("nic nie zostało usunięte"), QStringLiteral("OK"));
        alt(Qt::Key_P);
        EXPECT_TRUE(f.btnDelete->isChecked());
        // Given up: the mark cleared, the form closes.
        QTest::mouseClick(f.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(f.btnDelete->isChecked());
        alt(Qt::Key_Z);
    });
    ASSERT_TRUE(otwarta);
    EXPECT_EQ(wierszeSesji("SELECT COALESCE(TYMCZ, '') FROM JBSPRAWPLAN WHERE PODTYP = 96"), (QList<QVariantList>{{""}}));
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWOZD WHERE PODTYP = 96").value(0).value(0).toInt(), 1);
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM JBSPRAWAKT WHERE PODTYP = 96").value(0).value(0).toInt(), 1);
}

// The list moved to the group pseudo-unit: "Generuj zbiorcze" shows on the
// Rb 30 tab (the main window's unit list tells the open list) and copies the
// members' positions the group lacks, once.
TEST_F(KlawiaturaWykazu, AGroupChosenInTheListGeneratesItsPositionsFromItsMembers)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    grupaJednostek();
    for (int jb : {1, 2})
        sqlSesji("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, '19', '4', 0, 7)", {jb});
    sqlSesji("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, IVAL4) "
             "VALUES (90, 7, 2, '19', '4', 0, 'RB30', '801', '80101', '100', 0)");
    const bool otwarta = otworzWykaz([&](TfrmSprawPlanJB &f) {
        zakladka(f, QStringLiteral("Rb 30"));
        EXPECT_FALSE(f.btnZbiorczeGen->isVisible());
        // The group chosen with the arrow keys in the unit chooser.
        const int grupa = f.lcJednostka->findData(90001);
        ASSERT_GE(grupa, 0);
        f.lcJednostka->setFocus();
        klawiatura::czekaj(10);
        while (f.lcJednostka->currentIndex() < grupa)
            klawiatura::nacisnij(Qt::Key_Down);
        while (f.lcJednostka->currentIndex() > grupa)
            klawiatura::nacisnij(Qt::Key_Up);
        ASSERT_EQ(f.lcJednostka->currentData().toInt(), 90001);
        EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger(), 90001);
        EXPECT_TRUE(f.CzyGenerowacZbiorcze());
        ASSERT_TRUE(f.btnZbiorczeGen->isVisible());
        QTest::mouseClick(f.btnZbiorczeGen, Qt::LeftButton);
        QTest::mouseClick(f.btnZbiorczeGen, Qt::LeftButton);
        EXPECT_EQ(f.grdSprawPlan->model()->rowCount(), 1);
        // Rb 50 is one of the tabs of a group's generation too.
        zakladka(f, QStringLiteral("Rb 50"));
        EXPECT_TRUE(f.btnZbiorczeGen->isVisible());
    });
    ASSERT_TRUE(otwarta);
    EXPECT_EQ(wierszeSesji("SELECT DZIAL, ROZDZIAL, VAL1 FROM JBSPRAWPLAN WHERE ID_JB = 90001 AND TYPSPR = 'RB30'"),
              (QList<QVariantList>{{"801", "80101", "100"}}));
}

// Opening 2019 Q2 in the wizard with the planned-report list copied and
// "Przepisz plany finansowe…" ticked: the unit's Rb-30 position of Q1 comes
// over with the plan figures of its report, the copy counted as a save of
// the new version; then the list of the new period opens, as the wizard's
// "Określenie wykazu sprawozdań Rb30 - Rb33" says.
TEST_F(KlawiaturaWykazu, TheNewPeriodWizardCopiesThePlansAndOpensTheList)
{
    wstawDane();
    wstawJednostke("19", "1", 1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("SP1"), "J", "111111111");
    sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1) "
        "VALUES (80, 7, 1, '19', '1', 0, 'RB30', '801', '80101', '100')");
    sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
        "VALUES (180, 1, 7, '19', '1', 0, 'RB30', 80, 0, 0)");
    sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
        "VALUES (1, 7, '19', '1', 0, 'RB30', 80, 0, 180, 0)");
    sql("INSERT INTO JBRB30 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, KOD, PAR, PAR4, R1, R4) "
        "VALUES (180, 1, 7, '19', '1', '801', '80101', 'G', '083', '0', 1500.75, 20)");
    oknoAdministratora();
    if (HasFatalFailure())
        return;

    // The list of the new period, when it shows, is looked at and closed.
    bool lista = false;
    QString okresListy;
    QTimer czujka;
    czujka.setInterval(30);
    QObject::connect(&czujka, &QTimer::timeout, &czujka, [&] {
        auto *f = qobject_cast<TfrmSprawPlanJB *>(QApplication::activeModalWidget());
        if (!f || !f->isVisible() || lista)
            return;
        lista = true;
        okresListy = dmMainJB::dtmMainJB()->MemMain->fieldByName(QStringLiteral("OKRES")).asString();
        QTimer::singleShot(50, f, [f] { QTest::mouseClick(f->btnZamknij, Qt::LeftButton); });
    });
    czujka.start();

    const bool kreator = otworz("BtnAddKwart1", QStringLiteral("Otwarcie nowego okresu"), [&](QWidget &w) {
        auto *k = qobject_cast<TfrmNowyOkres *>(&w);
        ASSERT_NE(k, nullptr);
        k->eRok->setFocus();
        klawiatura::nacisnij(Qt::Key_A, Qt::ControlModifier);
        klawiatura::wpisz(QStringLiteral("2019"));
        k->cOkres->setFocus();
        klawiatura::nacisnij(Qt::Key_Home);
        klawiatura::nacisnij(Qt::Key_Down);
        ASSERT_EQ(k->cOkres->currentText(), QStringLiteral("II kwartał"));
        ASSERT_TRUE(k->ChkPrzepiszPlan->isVisible());
        ASSERT_TRUE(k->chkPlanRb->isVisible());
        EXPECT_TRUE(k->chkPlanRb->isChecked());
        QTest::mouseClick(k->ChkPrzepiszWykazRb3x, Qt::LeftButton, Qt::NoModifier, QPoint(5, k->ChkPrzepiszWykazRb3x->height() / 2));
        QTest::mouseClick(k->ChkPrzepiszPlan, Qt::LeftButton, Qt::NoModifier, QPoint(5, k->ChkPrzepiszPlan->height() / 2));
        ASSERT_TRUE(k->ChkPrzepiszWykazRb3x->isChecked());
        ASSERT_TRUE(k->ChkPrzepiszPlan->isChecked());
        alt(Qt::Key_D);
        EXPECT_EQ(k->lblPlanRb3x->text(), QStringLiteral("Chcę określić teraz wykaz sprawozdań Rb-30 - Rb-33"));
        EXPECT_FALSE(k->lblPrzepiszPlan->text().isEmpty());
        alt(Qt::Key_Z);
    });
    klawiatura::czekajNa([&] { return lista && !QApplication::activeModalWidget(); }, 20000);
    czujka.stop();
    ASSERT_TRUE(kreator);
    EXPECT_TRUE(lista);
    EXPECT_EQ(okresListy, QStringLiteral("2"));

    const QList<QVariantList> nowy = wierszeSesji(
        "SELECT P.PODTYP, A.IDSPRAW FROM JBSPRAWPLAN P, JBSPRAWAKT A WHERE P.ID_JB = 1 AND P.ROK = '19' AND P.KWARTAL = '2' "
        "AND P.TYPSPR = 'RB30' AND A.PODTYP = P.PODTYP AND A.ROK = '19' AND A.OKRES = '2'");
    ASSERT_EQ(nowy.size(), 1);
    const QVariant id = nowy.first().at(1);
    EXPECT_EQ(wierszeSesji("SELECT KOD, PAR, R1, R4 FROM JBRB30 WHERE IDSPRAW = ?", {id}),
              (QList<QVariantList>{{"G", "083", 1500.75, 0.0}}));
    EXPECT_EQ(wierszeSesji("SELECT WERSJA, COALESCE(ZMIANA, 0) FROM JBSPRAWOZD WHERE IDSPRAW = ?", {id}),
              (QList<QVariantList>{{0, 1}}));
}

// The wizard's confirmation page names each option as chosen: the option's
// text when ticked, "Nie" when not, never a blank; back on the first page,
// the options ticked with the space bar read so on the way forward again.
TEST_F(KlawiaturaWykazu, TheNewPeriodWizardsConfirmationShowsEveryChoice)
{
    wstawDane();
    oknoAdministratora();
    if (HasFatalFailure())
        return;
    const QString okres = dmMainJB::dtmMainJB()->MemMain->fieldByName(QStringLiteral("OKRES")).asString();
    int przeszlo = 0;
    const bool kreator = otworz("BtnAddKwart1", QStringLiteral("Otwarcie nowego okresu"), [&](QWidget &w) {
        auto *k = qobject_cast<TfrmNowyOkres *>(&w);
        ASSERT_NE(k, nullptr);
        ASSERT_TRUE(k->chkPlanRb->isVisible());
        ASSERT_TRUE(k->ChkPrzepiszWykazRb3x->isVisible());
        ASSERT_TRUE(k->ChkPrzepiszPlan->isVisible());
        const struct {
            bool zaznaczone;
            QString wykaz, plan, plany;
        } przebiegi[] = {
            {false, "Nie", "Nie", "Nie"},
            {true, "Chcę przepisania wykazu sprawozdań Rb-3x i innych", "Chcę określić teraz wykaz sprawozdań Rb-30 - Rb-33",
             "Chcę przepisania planów finansowych ze sprawozdań z poprzednich okresów sprawozd."},
        };
        for (const auto &p : przebiegi) {
            for (QCheckBox *c : {k->ChkPrzepiszWykazRb3x, k->chkPlanRb, k->ChkPrzepiszPlan})
                if (c->isChecked() != p.zaznaczone) {
                    c->setFocus();
                    klawiatura::nacisnij(Qt::Key_Space);
                    ASSERT_EQ(c->isChecked(), p.zaznaczone) << c->text().toStdString();
                }
            alt(Qt::Key_D);
            ASSERT_TRUE(klawiatura::czekajNa([&] { return k->wzrdNowyOkres->currentIndex() == 1; }));
            EXPECT_EQ(k->lblRok->text(), QString::number(k->eRok->value()));
            EXPECT_EQ(k->lblOkres->text(), k->cOkres->currentText());
            EXPECT_EQ(k->lblPrzepiszWykaz->text(), p.wykaz);
            EXPECT_EQ(k->lblPlanRb3x->text(), p.plan);
            EXPECT_EQ(k->lblPrzepiszPlan->text(), p.plany);
            ++przeszlo;
            alt(Qt::Key_C);
            ASSERT_TRUE(klawiatura::czekajNa([&] { return k->wzrdNowyOkres->currentIndex() == 0; }));
        }
        alt(Qt::Key_A);
    });
    ASSERT_TRUE(kreator);
    EXPECT_EQ(przeszlo, 2);
    EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName(QStringLiteral("OKRES")).asString(), okres)
        << "the cancelled wizard changed the session's period";
}

// Which tabs a period shows: Rb 32 only for periods ending before 2006,
// Rb 34 from the middle of 2005, Rb-ZN from the year "10".
class ZakladkiOkresu : public KlawiaturaWykazu {
protected:
    void sprawdz(const char *rok, bool rb32, bool rb34, bool zn)
    {
        sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'RB32' AND OKRES = '4' AND OKRES2 = 0");
        sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ) VALUES ('RB32', '4', 0, 'GMPWZ', '1')");
        if (QLatin1String(rok) == QLatin1String("19"))
            przygotuj({});
        else
            przygotujRok(rok, {});
        if (HasFatalFailure())
            return;
        grupaJednostek();
        bool widziane = false;
        otworzWykaz([&](TfrmSprawPlanJB &f) {
            widziane = true;
            EXPECT_EQ(f.pcTypy->isTabVisible(2), rb32);
            EXPECT_EQ(f.pcTypy->isTabVisible(4), rb34);
            EXPECT_EQ(f.pcTypy->isTabVisible(9), zn);
            EXPECT_TRUE(f.pcTypy->isTabVisible(0));
            EXPECT_EQ(f.PodajNrZakladki(), 0);
        });
        EXPECT_TRUE(widziane);
    }
};

TEST_F(ZakladkiOkresu, In2004Rb32ButNeitherRb34NorRbZn)
{
    sprawdz("04", true, false, false);
}

TEST_F(ZakladkiOkresu, In2019Rb34AndRbZnButNotRb32)
{
    sprawdz("19", false, true, true);
}

} // namespace
