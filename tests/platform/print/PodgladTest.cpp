// The preview window: the first view, the zoom menu and the view buttons,
// page moves and the keys.
#include "platform/print/PodgladWydruku.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using druk::PodgladWydruku;

namespace {

// Pages without elements are enough here, since the tests look at the number of pages and the view
// but not at what is drawn.
druk::PrzygotowanyWydruk strony(int ile)
{
    druk::PrzygotowanyWydruk w;
    w.strony.resize(ile);
    return w;
}

// Names the view buttons that are pressed, in the fixed order of the list. Comparing the whole
// list shows both that the right one is down and that the others are up; it is empty after a zoom
// by percentage.
QStringList wcisniete(const PodgladWydruku &p)
{
    QStringList n;
    for (const char *b : {"ButtonWidok100", "ButtonSzerokoscStrony", "ButtonCalaStrona", "ButtonDwieStrony"})
        if (p.przycisk(QString::fromLatin1(b))->isChecked())
            n << QString::fromLatin1(b);
    return n;
}

// The same for the zoom menu. An item's name is its percentage with a 1 after it: N751 is 75% and
// N1001 is 100%.
QStringList zaznaczone(const PodgladWydruku &p)
{
    QStringList n;
    for (const char *a : {"N2001", "N1501", "N1001", "N751", "N501", "N251", "N101", "miSzerokoscStrony", "miCalaStrona",
                          "miDwieStrony"})
        if (p.pozycjaMenu(QString::fromLatin1(a))->isChecked())
            n << QString::fromLatin1(a);
    return n;
}

// Sends the key straight to the window, whatever has the focus. sendEvent returns after the key
// has been handled, so the next line can check the result.
void klawisz(PodgladWydruku &p, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, m);
    QCoreApplication::sendEvent(&p, &e);
}

} // namespace

TEST(Podglad, TheFirstViewIsChosenByTheReportsZoom)
{
    PodgladWydruku p;
    p.resize(900, 700);
    p.UstawRaport(strony(3));
    // Chosen before show(), so the window must open with this view and not with the default of
    // 100%.
    p.ustawWidokPoczatkowy(PodgladWydruku::SzerokoscStrony);
    p.show();
    EXPECT_EQ(wcisniete(p), QStringList{"ButtonSzerokoscStrony"});
    EXPECT_EQ(zaznaczone(p), QStringList{"miSzerokoscStrony"});
    EXPECT_EQ(p.przycisk(QStringLiteral("ButtonZoom"))->text(), QStringLiteral("%1%").arg(p.zoom()));
    // Shows that the zoom was really worked out from the width of the window and not left at 100.
    EXPECT_NE(p.zoom(), 100);
    EXPECT_EQ(p.windowTitle(), "Podgląd wydruku");
}

TEST(Podglad, AZoomFromTheMenuReleasesTheViewButtons)
{
    PodgladWydruku p;
    p.UstawRaport(strony(1));
    p.show();
    EXPECT_EQ(wcisniete(p), QStringList{"ButtonWidok100"});
    // A menu percentage belongs to no view button, so the button pressed until now must come up.
    p.pozycjaMenu(QStringLiteral("N751"))->trigger();
    EXPECT_EQ(zaznaczone(p), QStringList{"N751"});
    EXPECT_TRUE(wcisniete(p).isEmpty());
    EXPECT_EQ(p.zoom(), 75);
    EXPECT_EQ(p.przycisk(QStringLiteral("ButtonZoom"))->text(), "75%");
    p.pozycjaMenu(QStringLiteral("miDwieStrony"))->trigger();
    EXPECT_EQ(wcisniete(p), QStringList{"ButtonDwieStrony"});
    EXPECT_EQ(zaznaczone(p), QStringList{"miDwieStrony"});
    // The button and the menu item N1001 stand for the same view, so a click on one must tick the
    // other.
    p.przycisk(QStringLiteral("ButtonWidok100"))->click();
    EXPECT_EQ(zaznaczone(p), QStringList{"N1001"});
    EXPECT_EQ(p.zoom(), 100);
}

// Pages are counted from 0, so the last of three is 2. At each end the move is tried once more and
// must leave the page where it is.
TEST(Podglad, PagesMoveByButtonsAndKeysWithinTheirRange)
{
    PodgladWydruku p;
    p.UstawRaport(strony(3));
    p.show();
    p.przycisk(QStringLiteral("ButtonNastepnaStrona"))->click();
    EXPECT_EQ(p.biezacaStrona(), 1);
    p.przycisk(QStringLiteral("ButtonOstatniaStrona"))->click();
    // Already on the last page, so this click must change nothing.
    p.przycisk(QStringLiteral("ButtonNastepnaStrona"))->click();
    EXPECT_EQ(p.biezacaStrona(), 2);
    klawisz(p, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(p.biezacaStrona(), 1);
    klawisz(p, Qt::Key_Home);
    EXPECT_EQ(p.biezacaStrona(), 0);
    klawisz(p, Qt::Key_End);
    EXPECT_EQ(p.biezacaStrona(), 2);
    p.przycisk(QStringLiteral("ButtonPierwszaStrona"))->click();
    p.przycisk(QStringLiteral("ButtonPoprzedniaStrona"))->click();
    EXPECT_EQ(p.biezacaStrona(), 0);
}

TEST(Podglad, RightAtTheFarRightLeavesTheViewWhereItIs)
{
    PodgladWydruku p;
    p.resize(700, 500);
    p.UstawRaport(strony(1));
    p.show();
    p.pozycjaMenu(QStringLiteral("N2001"))->trigger();
    QScrollBar *poziom = p.obszar()->horizontalScrollBar();
    // Without something to scroll, the checks below would pass with no movement at all.
    ASSERT_GT(poziom->maximum(), 0);
    poziom->setValue(poziom->maximum());
    klawisz(p, Qt::Key_Right);
    EXPECT_EQ(poziom->value(), poziom->maximum());
    klawisz(p, Qt::Key_Left);
    // One press of Left moves by two single steps of the scroll bar.
    EXPECT_EQ(poziom->value(), poziom->maximum() - 2 * poziom->singleStep());
}

// Saving: the dialog proposes the printout's name in the folder last used (the
// first time in the user's documents, not the folder the program runs in) and,
// once written, the user is told where the file went.
TEST(PodgladZapis, TheSaveDialogProposesTheNameInTheLastFolderAndTellsWhereItWrote)
{
    auto dialogs = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride zastepstwo(dialogs);
    QTemporaryDir dir;
    // The folder is static and may hold a value from another test; cleared, it makes the first
    // pass a first save.
    ui::DialogService::setLastSaveFolder(QString());
    PodgladWydruku p;
    druk::PrzygotowanyWydruk w = strony(1);
    // The title is proposed as the file name as long as the report's window sets none, which is
    // the first row.
    w.tytul = QStringLiteral("Rb-27S");
    p.UstawRaport(w);
    const struct {
        const char *nazwa;     // set by the report's window; empty: none
        // In the second row spaces become underscores, the colon is dropped and Polish letters
        // stay. The title is not put in front of the given name.
        const char *proponowana;
    } przypadki[] = {
        {"", "Rb-27S.pdf"},
        {"Rb-27S_Szkoła Podstawowa: nr 1_2019_kwartal_4", "Rb-27S_Szkoła_Podstawowa_nr_1_2019_kwartal_4.pdf"},
    };
    QString folder;
    for (const auto &c : przypadki) {
        p.ustawNazwePliku(QString::fromUtf8(c.nazwa));
        const QString plik = dir.filePath(QString::fromUtf8(c.proponowana));
        // The answer is queued before the click, because the click runs the dialog through to its
        // end.
        dialogs->answerFile(plik);
        p.przycisk(QStringLiteral("ButtonZapisz"))->click();
        ASSERT_FALSE(dialogs->records().isEmpty());
        // A successful save leaves two records, the file question and then the message, so the
        // question is the last but one.
        const auto &pytanie = dialogs->records().at(dialogs->records().size() - 2).file;
        EXPECT_EQ(pytanie.fileName, QString::fromUtf8(c.proponowana));
        // Empty in the first pass only; the second pass expects the folder the first one saved to.
        if (folder.isEmpty()) {
            // The first save: a folder of the user's, never the one the program runs in.
            EXPECT_FALSE(pytanie.directory.isEmpty());
            // Canonical paths are compared, so a symbolic link or another spelling cannot make one
            // folder look like two.
            EXPECT_NE(QFileInfo(pytanie.directory).canonicalFilePath(), QFileInfo(QDir::currentPath()).canonicalFilePath());
            EXPECT_TRUE(QFileInfo(pytanie.directory).isDir()) << pytanie.directory.toStdString();
        } else {
            EXPECT_EQ(pytanie.directory, folder);
        }
        EXPECT_TRUE(QFile::exists(plik));
        ASSERT_FALSE(dialogs->messages().isEmpty());
        EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Zapisano plik:\n") + QDir::toNativeSeparators(plik));
        folder = dir.path();
    }
    // The file's extension picks the format: RTF among them.
    {
        const QString plik = dir.filePath(QStringLiteral("wydruk.rtf"));
        dialogs->answerFile(plik);
        p.przycisk(QStringLiteral("ButtonZapisz"))->click();
        EXPECT_TRUE(dialogs->records().at(dialogs->records().size() - 2).file.filter.contains(QLatin1String("RTF (*.rtf)")));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first bytes prove that the content is RTF, not another format under an .rtf name.
        EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));
    }
    // A cancelled dialog writes nothing and says nothing.
    const int komunikaty = dialogs->messages().size();
    dialogs->answerFile(std::nullopt);
    p.przycisk(QStringLiteral("ButtonZapisz"))->click();
    EXPECT_EQ(dialogs->messages().size(), komunikaty);
    // Cleared so that later tests do not start from a temporary folder that is about to be
    // deleted.
    ui::DialogService::setLastSaveFolder(QString());
}
