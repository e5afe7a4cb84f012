/*
 * Finds the HTML page for a help topic and shows it in a single, reused browser window. A topic
 * reaches PokazPomoc from a direct call or from an application-wide F1 filter, which reads the
 * topic UstawTemat stored as properties on a window. StronaTematu turns it into a file name,
 * looked up in the folder set by UstawPlikPomocy or, when that is empty, in the embedded
 * resources. The folder and the window are shared through function-local statics, and a second
 * event filter moves the window out of a modal owner that hides.
 */
#include "core/ui/uPomoc.h"

#include "core/ZDutils/Komunikat.h"

#include <QDir>
#include <QApplication>
#include <algorithm>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The pages live in the core library: registered once, before the first use
// (outside any namespace, as the registration requires).
static void zarejestrujStronyPomocy()
{
    // The static's initialiser runs on the first call alone, so folder() can call this each time.
    // Resources in a static library need this explicit call, or the linker may drop them.
    static const bool zrobione = [] {
        Q_INIT_RESOURCE(pomoc);
        return true;
    }();
    Q_UNUSED(zrobione);
}

namespace {

const QString wbudowane = QStringLiteral(":/pomoc");

QString &sciezkaPomocy()
{
    static QString s;
    return s;
}

// The window deletes itself on close; QPointer then turns null, so PokazPomoc builds a new one
// instead of using a dead pointer.
QPointer<QWidget> &oknoPomocy()
{
    static QPointer<QWidget> w;
    return w;
}

// The help window's size and place on the screen of the window in use (or
// the primary one): its usual size, smaller on a small screen, centred.
void ustawNaEkranie(QWidget *okno)
{
    QScreen *ekran = nullptr;
    if (QWidget *aktywne = QApplication::activeWindow(); aktywne && aktywne != okno)
        ekran = aktywne->screen();
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!ekran)
        return;
    // An available area of 1920 by 1040 gives 760 by 600; one of 800 by 600 gives 760 by 520.
    const QRect dostepne = ekran->availableGeometry();
    // Room for the window's frame and title bar.
    const QSize rozmiar(std::min(760, dostepne.width() - 40), std::min(600, dostepne.height() - 80));
    okno->resize(rozmiar);
    okno->move(dostepne.center() - QPoint(rozmiar.width() / 2, rozmiar.height() / 2));
}

const char *const kTemat = "orvenaTematPomocy";
const char *const kBezNumeru = "orvenaTematPomocyBezNumeru";

// The help window, shown while a modal window is open, belongs to that
// window (a window it owns is not blocked by it); when that window hides,
// the help window goes on by itself.
class WlascicielPomocy : public QObject {
public:
    explicit WlascicielPomocy(QObject *rodzic) : QObject(rodzic) {}
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Hide && obiekt->isWidgetType()) {
            QWidget *okno = oknoPomocy();
            if (okno && okno->parentWidget() == obiekt) {
                // setParent hides a widget, so visibility and geometry are read before it and
                // restored after. Detaching also keeps the help window from being deleted along
                // with its former owner.
                const bool widoczne = okno->isVisible();
                const QRect g = okno->geometry();
                okno->setParent(nullptr, Qt::Window);
                okno->setGeometry(g);
                if (widoczne)
                    okno->show();
            }
            // The filter is needed for one hiding only; przypiszDoModalnego installs it again at
            // the next request.
            obiekt->removeEventFilter(this);
        }
        return QObject::eventFilter(obiekt, zdarzenie);
    }
};

void przypiszDoModalnego(QWidget *okno)
{
    QWidget *modalne = QApplication::activeModalWidget();
    if (!modalne || modalne == okno || okno->parentWidget() == modalne)
        return;
    const QRect g = okno->geometry();
    // A window not yet visible needs no geometry restored here. The hiding done by setParent is
    // undone by the show() in PokazPomoc.
    const bool nowe = !okno->isVisible();
    okno->setParent(modalne, Qt::Window);
    if (!nowe)
        okno->setGeometry(g);
    static WlascicielPomocy *wlasciciel = new WlascicielPomocy(qApp);
    modalne->installEventFilter(wlasciciel);
}

// F1: the topic of the focused widget's window or of a window owning it.
class KlawiszPomocy : public QObject {
public:
    explicit KlawiszPomocy(QObject *rodzic) : QObject(rodzic) {}
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() != QEvent::KeyPress || !obiekt->isWidgetType())
            return QObject::eventFilter(obiekt, zdarzenie);
        const auto *k = static_cast<QKeyEvent *>(zdarzenie);
        // F1 with Shift, Ctrl or Alt passes through untouched; the keypad flag alone does not
        // count as a modifier.
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) != Qt::NoModifier)
            return QObject::eventFilter(obiekt, zdarzenie);
        QString temat;
        bool bezNumeru = true;
        // parentWidget() also leads from a dialog to its owner, so the nearest topic wins. If none
        // is found, the empty topic leads to index.html.
        for (QWidget *w = static_cast<QWidget *>(obiekt); w; w = w->parentWidget())
            if (const QVariant t = w->property(kTemat); t.isValid()) {
                temat = t.toString();
                bezNumeru = w->property(kBezNumeru).toBool();
                break;
            }
        uPomoc::PokazPomoc(temat, bezNumeru);
        // Consuming the key stops it from travelling on to parent widgets, which would open the
        // help again.
        return true;
    }
};

QString folder()
{
    zarejestrujStronyPomocy();
    return sciezkaPomocy().isEmpty() ? wbudowane : sciezkaPomocy();
}

} // namespace

namespace uPomoc {

void UstawPlikPomocy(const QString &sciezka)
{
    sciezkaPomocy() = sciezka;
}

QString PlikPomocy()
{
    return folder();
}

QString StronaTematu(const QString &temat, bool usunNumer)
{
    QString t = temat;
    t.replace(QLatin1Char('"'), QLatin1Char(' ')).replace(QLatin1Char('/'), QLatin1Char(' '));
    if (usunNumer) {
        int i = 0;
        // "3.3 Dodawanie" loses its first four characters and becomes "Dodawanie.html". Digits
        // that begin the title itself go too: "3.3 2 kroki" gives "kroki.html".
        while (i < t.size() && (t.at(i).isDigit() || t.at(i) == QLatin1Char('.') || t.at(i) == QLatin1Char(' ')))
            ++i;
        t.remove(0, i);
    }
    if (t.isEmpty())
        return QStringLiteral("index.html");
    return t + QStringLiteral(".html");
}

void PokazPomoc(const QString &temat, bool usunNumer)
{
    const QString katalog = folder();
    // Requiring index.html here guarantees that the fallback for an unknown topic below has a page
    // to show.
    if (!QFileInfo(katalog).isDir() || !QFileInfo::exists(QDir(katalog).filePath(QStringLiteral("index.html")))) {
        ZDutils::KomunikatX(QStringLiteral("Brak zainstalowanego HTML Help"),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        return;
    }
    QString strona = StronaTematu(temat, usunNumer);
    if (!QFileInfo::exists(QDir(katalog).filePath(strona))) {
        // chopped(5) takes off ".html", so the message shows the cleaned topic rather than the
        // file name.
        ZDutils::KomunikatX(QStringLiteral("W pomocy programu nie ma tematu „%1”. Zostanie pokazany spis treści pomocy.")
                                .arg(strona.chopped(5)),
                            ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
        strona = QStringLiteral("index.html");
    }

    QWidget *okno = oknoPomocy();
    QTextBrowser *przegladarka = okno ? okno->findChild<QTextBrowser *>(QStringLiteral("przegladarka")) : nullptr;
    if (!okno || !przegladarka) {
        okno = new QWidget(nullptr, Qt::Window);
        okno->setAttribute(Qt::WA_DeleteOnClose);
        okno->setObjectName(QStringLiteral("frmPomoc"));
        okno->setWindowTitle(QStringLiteral("Pomoc"));
        auto *l = new QVBoxLayout(okno);
        l->setContentsMargins(0, 0, 0, 0);
        przegladarka = new QTextBrowser(okno);
        przegladarka->setObjectName(QStringLiteral("przegladarka"));
        przegladarka->setOpenExternalLinks(true);
        l->addWidget(przegladarka);
        // Esc closes the help window, as it closes the program's other windows.
        auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), okno);
        esc->setContext(Qt::WindowShortcut);
        QObject::connect(esc, &QShortcut::activated, okno, &QWidget::close);
        oknoPomocy() = okno;
        ustawNaEkranie(okno);
    }
    // This must come before show(), as a window without this owner would be blocked by the open
    // modal one.
    przypiszDoModalnego(okno);
    przegladarka->setSearchPaths({katalog});
    const QString sciezka = QDir(katalog).filePath(strona);
    QUrl adres;
    // Resource paths need the qrc scheme: ":/pomoc/index.html" becomes "qrc:/pomoc/index.html".
    // Setting the path separately keeps a "?" or "#" in a topic part of the file name.
    if (sciezka.startsWith(QLatin1Char(':'))) {
        adres.setScheme(QStringLiteral("qrc"));
        adres.setPath(sciezka.mid(1));
    } else {
        adres = QUrl::fromLocalFile(sciezka);
    }
    przegladarka->setSource(adres);
    okno->show();
    okno->raise();
    okno->activateWindow();
}

void UstawTemat(QWidget &okno, const QString &temat, bool usunNumer)
{
    okno.setProperty(kTemat, temat);
    okno.setProperty(kBezNumeru, usunNumer);
}

void WlaczKlawiszPomocy()
{
    static QPointer<KlawiszPomocy> filtr;
    // The filter belongs to the application object, so repeated calls install it once. Before that
    // object exists the call does nothing, and a later one can still install it.
    if (!filtr && qApp) {
        filtr = new KlawiszPomocy(qApp);
        qApp->installEventFilter(filtr);
    }
}

void ZamknijPomoc()
{
    if (QWidget *w = oknoPomocy())
        w->close();
    // Deletion after close() is deferred, so the pointer is cleared at once and a later request
    // builds a new window. Clearing the folder returns the help to the embedded pages.
    oknoPomocy() = nullptr;
    sciezkaPomocy().clear();
}

} // namespace uPomoc
