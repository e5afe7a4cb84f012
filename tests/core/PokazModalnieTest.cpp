// Modal windows are kept within the screen they open on: a window larger than
// the screen is shrunk and moved in, one that fits is left as it is.
#include "core/ui/PokazModalnie.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Checks how dialogs are fitted to the screen, both through PokazModalnie and by calling
// DopasujDoEkranu directly. For the first, the function that shows the dialog is replaced by one
// that shows it without a modal loop, measures it and returns a known result. That replacement is
// global, so the previous function is put back after every case.
TEST(PokazModalnie, AWindowIsKeptWithinTheScreen)
{
    // Sizes are derived from the real screen, so the cases hold whatever its resolution.
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *opis;
        QSize rozmiar;
        QSize minimum;      // the layout's minimum (a wide label)
        bool zmieniony;
    } przypadki[] = {
        {"fits", QSize(400, 300), QSize(), false},
        {"wider and taller than the screen", ekran.size() + QSize(400, 300), QSize(), true},
        {"its layout asks for more than the screen", QSize(300, 200), QSize(ekran.width() + 200, 50), true},
    };
    for (const auto &p : przypadki) {
        QDialog okno;
        auto *uklad = new QVBoxLayout(&okno);
        auto *etykieta = new QLabel(QStringLiteral("Treść okna"), &okno);
        // A default QSize is invalid, so only the last case sets a minimum on the label.
        if (p.minimum.isValid())
            etykieta->setMinimumSize(p.minimum);
        uklad->addWidget(etykieta);
        okno.resize(p.rozmiar);
        // Starting 50 pixels in, a window larger than the screen runs over the right and bottom
        // edges, so shrinking it is not enough: it must be moved as well.
        okno.move(ekran.topLeft() + QPoint(50, 50));
        int wynik = -1;
        const PokazywanieModalne poprzednie = UstawPokazywanieModalne([&](QDialog &d) {
            d.show();
            // The frame geometry counts the title bar and borders, which must fit on the screen
            // too.
            const QRect g = d.frameGeometry();
            EXPECT_TRUE(ekran.contains(g)) << p.opis << ": " << g.width() << "x" << g.height() << " at " << g.x() << ","
                                          << g.y();
            if (!p.zmieniony) {
                EXPECT_EQ(d.size(), p.rozmiar) << p.opis;
            }
            d.hide();
            // A number unlike the initial -1, to show that PokazModalnie hands back the result of
            // the showing function.
            return 7;
        });
        wynik = PokazModalnie(okno);
        UstawPokazywanieModalne(poprzednie);
        EXPECT_EQ(wynik, 7) << p.opis;
    }
}

TEST(PokazModalnie, AWindowOpensWideEnoughForItsTitle)
{
    const QRect ekran = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *opis;
        QString tytul;
        bool szerszy;
    } przypadki[] = {
        {"a short title", QStringLiteral("Metka"), false},
        {"a long title", QStringLiteral("Dodatkowe informacje do sprawozdania"), true},
        {"a title longer than the screen", QStringLiteral("Sprawozdanie ").repeated(60), true},
    };
    for (const auto &p : przypadki) {
        QDialog okno;
        okno.setWindowTitle(p.tytul);
        okno.resize(200, 150);
        DopasujDoEkranu(okno);
        // The dialog starts 200 wide, so anything above that means it was widened for its title.
        // The height must not change.
        EXPECT_EQ(okno.width() > 200, p.szerszy) << p.opis;
        EXPECT_EQ(okno.height(), 150) << p.opis;
        EXPECT_LE(okno.width(), ekran.width()) << p.opis;
        // A window close to the screen's width may have been cut to fit, so the full title width
        // plus 100 is demanded only where there was room.
        if (p.szerszy && okno.width() < ekran.width() - 100) {
            EXPECT_GE(okno.width(), okno.fontMetrics().horizontalAdvance(p.tytul) + 100) << p.opis;
        }
    }
}
