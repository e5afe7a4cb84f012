// The wizard page control: page turns, the buttons' texts and visibility,
// the labels per page, the events that may redirect a turn, and closing the
// wizard's dialog from the last page.
#include "core/ui/WizardNotebook.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// A dialog with a notebook of n pages, its buttons and labels.
struct Kreator {
    explicit Kreator(int strony)
    {
        auto *u = new QVBoxLayout(&okno);
        naglowek = new QLabel(QStringLiteral("(pusty)"), &okno);
        info = new QLabel(QStringLiteral("(pusty)"), &okno);
        nb = new TWizardNotebook(&okno);
        // Pages go in before the buttons are attached: the one-page test reads "&Zakończ" straight
        // after construction, without calling setStartPage.
        for (int i = 0; i < strony; ++i)
            nb->addWidget(new QWidget(nb));
        dalej = new QPushButton(QStringLiteral("x"), &okno);
        wstecz = new QPushButton(QStringLiteral("<< &Cofnij"), &okno);
        for (QWidget *w : std::initializer_list<QWidget *>{naglowek, info, nb, dalej, wstecz})
            u->addWidget(w);
        nb->setBtnNext(dalej);
        nb->setBtnBack(wstecz);
        nb->setLblHeader(naglowek);
        nb->setLblInfo(info);
    }
    // isHidden() rather than isVisible(): most tests never show the dialog, and a child of an
    // unshown window is not visible even when nothing has hidden it.
    bool widacWstecz() const { return !wstecz->isHidden(); }

    // Parent of the widgets below, directly or through the notebook, so they are deleted with it
    // and the raw pointers need no delete.
    QDialog okno;
    TWizardNotebook *nb;
    QPushButton *dalej, *wstecz;
    QLabel *naglowek, *info;
};

// With one page the first page is also the last: the button ends the wizard at once and there is
// no way back.
TEST(TWizardNotebook, JednaStronaKonczyOdRazuIniePrzewraca)
{
    Kreator k(1);
    EXPECT_EQ(k.dalej->text(), QStringLiteral("&Zakończ"));
    EXPECT_FALSE(k.widacWstecz());
    QList<bool> koncowe;
    // The flag tells whether the click was made on the last page, so here the first click already
    // brings true.
    k.nb->OnButtonNextClick = [&](TWizardNotebook &, bool f) { koncowe << f; };
    k.nb->NextClick();
    EXPECT_EQ(koncowe, QList<bool>{true});
    EXPECT_EQ(k.nb->currentIndex(), 0);
    EXPECT_EQ(k.okno.result(), QDialog::Accepted);
}

TEST(TWizardNotebook, PrzyciskiIEtykietyPrzyKolejnychStronach)
{
    Kreator k(3);
    // A header list shorter than the pages: the last page keeps the label it had.
    k.nb->setHeaderCaption({QStringLiteral("N0"), QStringLiteral("N1")});
    k.nb->setInfoCaption({QStringLiteral("I0"), QStringLiteral("I1"), QStringLiteral("I2")});
    k.nb->setStartPage(0);
    EXPECT_EQ(k.naglowek->text(), QStringLiteral("N0"));
    EXPECT_EQ(k.dalej->text(), QStringLiteral("&Dalej >>"));
    EXPECT_FALSE(k.widacWstecz());

    k.dalej->click();
    EXPECT_EQ(k.nb->currentIndex(), 1);
    EXPECT_EQ(k.naglowek->text(), QStringLiteral("N1"));
    EXPECT_TRUE(k.widacWstecz());
    EXPECT_EQ(k.dalej->text(), QStringLiteral("&Dalej >>"));

    k.dalej->click();
    EXPECT_EQ(k.nb->currentIndex(), 2);
    EXPECT_EQ(k.naglowek->text(), QStringLiteral("N1"));
    EXPECT_EQ(k.info->text(), QStringLiteral("I2"));
    EXPECT_EQ(k.dalej->text(), QStringLiteral("&Zakończ"));
    // The result the next click would give follows the page: mrOk on the last one, and mrNone
    // again after the step back below.
    EXPECT_EQ(k.nb->NextModalResult(), TWizardNotebook::mrOk);
    // Reaching the last page does not close the dialog yet.
    EXPECT_EQ(k.okno.result(), 0);

    k.wstecz->click();
    EXPECT_EQ(k.nb->currentIndex(), 1);
    EXPECT_EQ(k.dalej->text(), QStringLiteral("&Dalej >>"));
    EXPECT_EQ(k.nb->NextModalResult(), TWizardNotebook::mrNone);
    k.wstecz->click();
    EXPECT_EQ(k.nb->currentIndex(), 0);
    EXPECT_FALSE(k.widacWstecz());
    EXPECT_EQ(k.naglowek->text(), QStringLiteral("N0"));
}

TEST(TWizardNotebook, PominietaStronaJestCelemPowrotu)
{
    Kreator k(4);
    // The third argument is the target page, passed by reference. Page 0 redirects to 2, while on
    // other pages the handler leaves the target alone.
    k.nb->OnButtonBeforeNextClick = [](TWizardNotebook &n, bool f, int &nowa) {
        EXPECT_FALSE(f);
        if (n.currentIndex() == 0)
            nowa = 2;
    };
    k.nb->NextClick();
    EXPECT_EQ(k.nb->currentIndex(), 2);
    k.nb->BackClick();
    // Back goes to the page before the current one by number, 2 - 1 = 1, and not to page 0 from
    // which the turn was made: the skipped page is shown.
    EXPECT_EQ(k.nb->currentIndex(), 1);
}

TEST(TWizardNotebook, StronaStartowaPozaZakresemToPierwsza)
{
    Kreator k(3);
    // Leaving page 0 first makes the check meaningful: index 0 afterwards proves that start page 5
    // of 3 was turned into the first page and not merely ignored.
    k.nb->setCurrentIndex(1);
    k.nb->setStartPage(5);
    EXPECT_EQ(k.nb->currentIndex(), 0);
    EXPECT_EQ(k.nb->StartPage(), 0);
    k.nb->setStartPage(-1);
    EXPECT_EQ(k.nb->currentIndex(), 0);
    // Starting on the last page: "&Zakończ" and the way back.
    k.nb->setHeaderCaption({QStringLiteral("N0"), QStringLiteral("N1"), QStringLiteral("N2")});
    k.nb->setStartPage(2);
    EXPECT_EQ(k.dalej->text(), QStringLiteral("&Zakończ"));
    EXPECT_TRUE(k.widacWstecz());
    EXPECT_EQ(k.naglowek->text(), QStringLiteral("N2"));
}

TEST(TWizardNotebook, OstatniaStronaZamykaOknoZWynikiemObslugi)
{
    struct Przypadek {
        const char *opis;
        int wynikObslugi;   // -1: the handler leaves the result as the button set it
        bool otwarte;
        int wynikOkna;
    };
    // Setting mrNone in the handler keeps the dialog open, mrCancel closes it as rejected, and
    // leaving the result alone closes it as accepted.
    const Przypadek przypadki[] = {
        {"zwykłe zakończenie", -1, false, QDialog::Accepted},
        {"obsługa zatrzymuje kreator", TWizardNotebook::mrNone, true, 0},
        {"obsługa anuluje", TWizardNotebook::mrCancel, false, QDialog::Rejected},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        Kreator k(2);
        // The dialog has to be visible here, or a closed one could not be told from one left open.
        k.okno.show();
        QList<bool> koncowe;
        k.nb->OnButtonNextClick = [&](TWizardNotebook &n, bool f) {
            koncowe << f;
            // The result is set only on the finishing click, and only when the case asks for one;
            // -1 cannot be confused with mrNone, which is itself one of the cases.
            if (f && p.wynikObslugi >= 0)
                n.setModalResult(p.wynikObslugi);
        };
        // This click turns page 0 to page 1 and reports false although page 1 is the last: the
        // flag describes the page being left. The second click reports true and ends the wizard.
        k.nb->NextClick();
        EXPECT_TRUE(k.okno.isVisible()) << "przejście na ostatnią stronę nie zamyka okna";
        k.nb->NextClick();
        EXPECT_EQ(koncowe, (QList<bool>{false, true}));
        EXPECT_EQ(k.okno.isVisible(), p.otwarte);
        // A dialog left open has not finished, so its result is compared only in the cases that
        // close it.
        if (!p.otwarte) {
            EXPECT_EQ(k.okno.result(), p.wynikOkna);
        }
    }
}

TEST(TWizardNotebook, WyjatekWObsludzePowrotuNieBlokujePrzyciskow)
{
    Kreator k(3);
    k.nb->setStartPage(2);
    int wywolania = 0;
    // Only the first call throws, so the second BackClick shows how the notebook recovers.
    k.nb->OnButtonBeforeBackClick = [&](TWizardNotebook &, int &) {
        if (++wywolania == 1)
            throw std::runtime_error("błąd");
    };
    EXPECT_THROW(k.nb->BackClick(), std::runtime_error);
    // The page is shown even though the event raised, and the next click works.
    EXPECT_EQ(k.nb->currentIndex(), 1);
    // If the block on clicks during handling outlived the exception, this click would be dropped
    // and the page would stay at 1.
    k.nb->BackClick();
    EXPECT_EQ(k.nb->currentIndex(), 0);
    EXPECT_EQ(wywolania, 2);
}

TEST(TWizardNotebook, KlikniecieWTrakcieObslugiJestPomijane)
{
    Kreator k(3);
    int przed = 0;
    k.nb->OnButtonBeforeNextClick = [&](TWizardNotebook &n, bool, int &) {
        ++przed;
        // Were the nested click obeyed, it would call this handler again without end; as it is
        // dropped, the count stays 1 and the page moves by one.
        n.NextClick();   // a second click while the first is handled
    };
    k.nb->NextClick();
    EXPECT_EQ(przed, 1);
    EXPECT_EQ(k.nb->currentIndex(), 1);
}

} // namespace
