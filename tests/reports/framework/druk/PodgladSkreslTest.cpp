// The strike-out preview: its toggle, the variable the template reads, and
// the printout's own variable handler before and after.
#include "../../../core/ScriptedUi.h"
#include "core/ui/PokazModalnie.h"
#include "platform/print/CzytnikSzablonu.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"

#include <QFile>
#include <QTemporaryDir>

#include <QToolButton>

namespace {

// Drives the strike-out preview without a user. SetUp replaces the modal display with a handler
// that counts windows and passes each to the test's wPokazaniu, and loads raport with a small
// template and a variable handler. A test sets wPokazaniu first and then calls Wyswietl, so its
// checks run while the preview is open; what must hold after closing is checked once Wyswietl
// returns. The template folder and the editing callback outlive a test, so tests that set them
// also reset them.
class PodgladSkresl : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        poprzednie = UstawPokazywanieModalne([this](QDialog &okno) {
            ++pokazania;
            // The cast is unchecked, so a test using this handler may show only strike-out
            // previews.
            if (wPokazaniu)
                wPokazaniu(static_cast<TPodgladSkreslForm &>(okno));
            return int(QDialog::Accepted);
        });
        // The line is printed only while SKRESLAJ_NIEPOTRZEBNE is true, so counting lines shows
        // the toggle's state. The text object's name is the marker that enables the toggle for
        // type D.
        raport.Silnik.ustawSzablon(druk::CzytnikSzablonu::czytajTekst(QStringLiteral(
            "strona\npasmo tytul wysokosc=5\n"
            " tekst nazwa=FrfZeSkresleniami_D w=50 h=5 | [nazwa_jb]\n"
            " linia w=50 h=0 jesli=SKRESLAJ_NIEPOTRZEBNE\n")));
        raport.Silnik.ustawObslugeZmiennych([](const QString &n, QVariant &w) {
            if (n != QLatin1String("nazwa_jb"))
                return false;
            w = QStringLiteral("Jednostka");
            return true;
        });
    }
    void TearDown() override
    {
        // The installed handler captures this fixture, so it must be gone before the fixture is
        // destroyed.
        UstawPokazywanieModalne(poprzednie);
        ScriptedUi::TearDown();
    }
    static int linie(const druk::PrzygotowanyWydruk &w)
    {
        // value(0) gives an empty page when the printout has none, so the count is then 0.
        int n = 0;
        for (const auto &e : w.strony.value(0).elementy)
            n += e.rodzaj == druk::ElementWydruku::Rodzaj::Linia;
        return n;
    }

    PokazywanieModalne poprzednie;
    std::function<void(TPodgladSkreslForm &)> wPokazaniu;
    int pokazania = 0;
    TRaportJB raport;
};

} // namespace

TEST_F(PodgladSkresl, TheToggleRebuildsThePreviewWithTheVariable)
{
    TPodglad_D okno;
    okno.TrybProjektowania = false;
    wPokazaniu = [&](TPodgladSkreslForm &o) {
        EXPECT_TRUE(o.ButtonSkresl->isEnabled());
        EXPECT_EQ(linie(o.wydruk()), 0);
        EXPECT_EQ(o.wydruk().teksty(), QStringList{"Jednostka"});   // other names go to the printout's handler
        o.ButtonSkresl->click();
        EXPECT_EQ(linie(o.wydruk()), 1);
        QVariant w;
        // Asked in lower case while the template writes it in capitals: the name is matched
        // regardless of case.
        EXPECT_TRUE(o.PodajZmienna(QStringLiteral("skreslaj_niepotrzebne"), w));
        EXPECT_EQ(w, true);
        o.ButtonSkresl->click();
        EXPECT_EQ(linie(o.wydruk()), 0);
    };
    okno.Wyswietl(raport);
    EXPECT_EQ(pokazania, 1);
    EXPECT_EQ(okno.ButtonSkresl->text(), "Skreśl niepotrzebne");
    EXPECT_EQ(okno.ButtonSkresl->toolTip(), "Niepotrzebne skreśl");
    EXPECT_EQ(okno.TypSprawozdania, "D");
    // Closed: the printout's own handler answers again, and only it.
    QVariant w;
    // The handler set in SetUp knows only nazwa_jb, so false here shows that the preview's own
    // answer went away with the window.
    EXPECT_FALSE(raport.Silnik.obslugaZmiennych()(QStringLiteral("SKRESLAJ_NIEPOTRZEBNE"), w));
    EXPECT_TRUE(raport.Silnik.obslugaZmiennych()(QStringLiteral("nazwa_jb"), w));
}

TEST_F(PodgladSkresl, ATemplateWithoutTheMarkerDisablesTheToggle)
{
    TPodglad_W okno;   // the marker of the expenditure report is missing
    okno.TrybProjektowania = false;
    wPokazaniu = [&](TPodgladSkreslForm &o) { EXPECT_FALSE(o.ButtonSkresl->isEnabled()); };
    okno.Wyswietl(raport);
    EXPECT_EQ(pokazania, 1);
    EXPECT_EQ(okno.TypSprawozdania, "W");
}

TEST_F(PodgladSkresl, DesignModeEditsTheTemplateBeforeThePreview)
{
    QTemporaryDir dir;
    SzablonyWydrukow::UstawFoldery({dir.path()});
    {
        // The block closes the file, which flushes it, before the template is read.
        QFile f(dir.filePath(QStringLiteral("t.frf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("strona\npasmo tytul\n tekst w=50 h=5 | przed\n");
    }
    ASSERT_TRUE(raport.WczytajWydruk(QStringLiteral("t.frf")));
    int edycje = 0;
    // The callback rewrites the file on disk, so the preview can show "po edycji" only if the
    // template is read again after editing.
    SzablonyWydrukow::UstawEdycjeSzablonu([&](const QString &sciezka) {
        ++edycje;
        EXPECT_EQ(pokazania, 0);   // before the preview
        QFile f(sciezka);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("strona\npasmo tytul\n tekst w=50 h=5 | po edycji\n");
    });
    TPodglad_D okno;
    okno.TrybProjektowania = true;
    wPokazaniu = [&](TPodgladSkreslForm &o) { EXPECT_EQ(o.wydruk().teksty(), QStringList{"po edycji"}); };
    okno.Wyswietl(raport);
    // Without the switch the preview opens directly.
    okno.TrybProjektowania = false;
    // The same check runs again: the edited text stays, while edycje remains 1.
    okno.Wyswietl(raport);
    // The callback holds a reference to the local edycje and must not outlive it.
    SzablonyWydrukow::UstawEdycjeSzablonu(nullptr);
    SzablonyWydrukow::UstawFoldery({});
    EXPECT_EQ(edycje, 1);
    EXPECT_EQ(pokazania, 2);
}

TEST_F(PodgladSkresl, ZoomSelectorsAndDesignModeOfThePrintButtons)
{
    // Selectors go in pairs to codes 0 to 3, so 5 gives 2; 8 and 9 fall back to 0.
    const int oczekiwane[] = {0, 0, 1, 1, 2, 2, 3, 3, 0, 0};
    for (int s = 0; s < 10; ++s)
        EXPECT_EQ(ZDutils::KodZoomu(quint8(s)), oczekiwane[s]) << s;

    QTemporaryDir dir;
    SzablonyWydrukow::UstawFoldery({dir.path()});
    {
        QFile f(dir.filePath(QStringLiteral("t.frf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("strona\npasmo tytul\n tekst w=50 h=5 | t\n");
    }
    ASSERT_TRUE(raport.WczytajWydruk(QStringLiteral("t.frf")));
    int edycje = 0;
    SzablonyWydrukow::UstawEdycjeSzablonu([&](const QString &) { ++edycje; });
    QString widok;
    // Replaces the fixture's handler, so pokazania does not count here; TearDown still restores
    // the one saved in SetUp. Buttons are found by name, whatever the form's type.
    UstawPokazywanieModalne([&](QDialog &okno) {
        okno.show();   // the first view is chosen when the window shows
        // widok keeps its old value if no button is checked. Consecutive calls below expect
        // different views, so a stale value would fail.
        for (const char *b : {"ButtonWidok100", "ButtonSzerokoscStrony", "ButtonCalaStrona", "ButtonDwieStrony"})
            if (okno.findChild<QToolButton *>(QString::fromLatin1(b))->isChecked())
                widok = QString::fromLatin1(b);
        okno.hide();
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(ZDutils::PokazRaportZoom(raport, 5));
    EXPECT_EQ(widok, "ButtonCalaStrona");
    EXPECT_TRUE(ZDutils::PokazRaport(raport));
    EXPECT_EQ(widok, "ButtonSzerokoscStrony");
    EXPECT_EQ(edycje, 0);   // the test program runs without the switch
    // The 1 asks for design mode, which runs the editing callback once; the 0 after it selects the
    // 100% view.
    EXPECT_TRUE(ZDutils::DrukujRaport(raport, 1, 0, false));
    EXPECT_EQ(widok, "ButtonWidok100");
    EXPECT_EQ(edycje, 1);
    // Here 3 is the zoom code itself: as a selector it would map to 1, not to the two-page view.
    EXPECT_TRUE(ZDutils::DrukujRaport(raport, 0, 3, false));
    EXPECT_EQ(widok, "ButtonDwieStrony");
    EXPECT_EQ(edycje, 1);
    SzablonyWydrukow::UstawEdycjeSzablonu(nullptr);
    SzablonyWydrukow::UstawFoldery({});
}
