/*
 * Builds and shows the modal window about the program and composes the version text it displays.
 * PokazOProgramie creates the dialog, whose constructor lays out all the widgets and reads the
 * session and the configuration once, so the text does not change while the window is open. The
 * widgets and the timer are children of the dialog and go with it. The functions in About that
 * return version strings need no window and can be called separately.
 */
#include "shell/About.h"

#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/ui/PokazModalnie.h"
#include "core/dmMainJB.h"
#include "core/schema/WersjaBazy.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {

// Replaces only CR LF pairs; the texts here are written with them, while the labels are given
// plain line feeds.
QString naLinie(QString t)
{
    return t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// With CustomizeWindowHint the title bar has only the parts listed here, so no minimise or
// maximise button is requested.
TAboutForm::TAboutForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint
                          | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("O programie ..."));
    auto *l = new QGridLayout(this);

    auto *ikona = new QLabel(this);
    ikona->setObjectName(QStringLiteral("ProgramIcon"));
    // The standard computer icon stands in when neither the window nor the application has an
    // icon.
    const QIcon ik = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : windowIcon();
    ikona->setPixmap(ik.pixmap(48, 48));
    // eventFilter recognises this label by its object name, so the name set above and the one
    // compared there must stay the same.
    ikona->installEventFilter(this);
    l->addWidget(ikona, 0, 0, 2, 1, Qt::AlignTop);

    auto *tytul = new QLabel(naLinie(QStringLiteral("System sprawozdawczości\r\nbudżetowej\r\nSprawozdania jednostkowe")), this);
    tytul->setObjectName(QStringLiteral("ProductName"));
    QFont f = tytul->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    tytul->setFont(f);
    l->addWidget(tytul, 0, 1);

    // One arg call fills both links, because it replaces every occurrence of %1.
    auto *producent = new QLabel(QStringLiteral("<a href=\"%1\">Welmora</a><br><a href=\"%1\">www.welmora.pl</a>")
                                     .arg(StronaProducenta()),
                                 this);
    producent->setObjectName(QStringLiteral("lblProducent"));
    producent->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label does not open links by itself; it only emits linkActivated, so this connection is
    // what makes them work.
    connect(producent, &QLabel::linkActivated, this, [](const QString &adres) { QDesktopServices::openUrl(QUrl(adres)); });
    l->addWidget(producent, 1, 1);

    l->addWidget(new QLabel(QStringLiteral("Wersja"), this), 2, 0, Qt::AlignTop);
    lblWersjaTekst = new QLabel(this);
    lblWersjaTekst->setObjectName(QStringLiteral("lblWersjaTekst"));
    lblWersjaTekst->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const TdtmMainJB *sesja = dmMainJB::dtmMainJB();
    const TKonfiguracja &k = Konfiguracja();
    // The session may be null, which gives the "/p" form of the text. An empty database version in
    // the configuration is replaced by WersjaBazy().
    lblWersjaTekst->setText(naLinie(About::TekstWersji(sesja && sesja->IsInterbase(),
                                                       k.WersjaBazy.isEmpty() ? WersjaBazy() : k.WersjaBazy,
                                                       k.DataKompilacji)));
    l->addWidget(lblWersjaTekst, 2, 1);

    // The credits, scrolling slowly.
    auto *przewijane = new QScrollArea(this);
    przewijane->setObjectName(QStringLiteral("Credits"));
    przewijane->setFixedHeight(110);
    przewijane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *tekst = new QLabel(naLinie(QStringLiteral(
                                 "%1\r\n\r\nSystem sprawozdawczości budżetowej jednostek samorządu terytorialnego:\r\n"
                                 "sprawozdania jednostkowe, plany finansowe, dług publiczny,\r\n"
                                 "bilanse i ich przekazywanie do jednostki nadrzędnej.\r\n\r\n"
                                 "Projekt, programowanie i testy: zespół firmy Welmora.\r\n"
                                 "Dziękujemy użytkownikom za uwagi i zgłoszenia.\r\n\r\n"
                                 "Pomoc techniczna: www.welmora.pl"))
                                 .arg(Main::TytulAplikacji()),
                             przewijane);
    tekst->setAlignment(Qt::AlignHCenter);
    tekst->setMargin(8);
    // Long lines wrap inside the window (the horizontal bar is off).
    tekst->setWordWrap(true);
    przewijane->setWidget(tekst);
    // Lets the label take the width of the viewport, which the word wrap needs.
    przewijane->setWidgetResizable(true);
    l->addWidget(przewijane, 3, 0, 1, 2);
    auto *zegar = new QTimer(this);
    // Moves one step every 60 ms, about 16 steps a second, and jumps back to the top after
    // reaching the end. If the text fits without scrolling, the maximum is 0 and the value stays
    // 0.
    connect(zegar, &QTimer::timeout, przewijane, [przewijane] {
        QScrollBar *s = przewijane->verticalScrollBar();
        s->setValue(s->value() >= s->maximum() ? 0 : s->value() + 1);
    });
    zegar->start(60);

    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    przyciski->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    l->addWidget(przyciski, 4, 0, 1, 2);
}

// Receives every event of the icon label. Only a double click is consumed; the rest goes on to the
// base class, so the label still paints and behaves normally.
bool TAboutForm::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::MouseButtonDblClick && obiekt->objectName() == QLatin1String("ProgramIcon")) {
        QDesktopServices::openUrl(QUrl(StronaProducenta()));
        return true;
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

namespace About {

void PokazOProgramie()
{
    std::unique_ptr<TAboutForm> okno;
    {
        // The block ends the busy cursor before the modal window opens; otherwise it would stay
        // for as long as the window is shown.
        ui::BusyCursor kursor;
        okno = std::make_unique<TAboutForm>(ui::mainWindow());
    }
    PokazModalnie(*okno);
}

QString NumerKompilacji()
{
    const QStringList czesci = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    bool ok = false;
    const int n = czesci.size() == 4 ? czesci.at(3).toInt(&ok) : 0;
    return QString::number(ok ? n : 0);
}

QString WersjaPliku()
{
    return Main::WersjaProgramu() + QLatin1Char('.') + NumerKompilacji();
}

QString TekstWersji(bool serwer, const QString &wersjaBazy, const QString &dataKompilacji)
{
    return WersjaPliku() + (serwer ? QStringLiteral("/i") : QStringLiteral("/p")) + QStringLiteral("\r\nBaza: ") + wersjaBazy
        + QStringLiteral("\r\n(") + dataKompilacji + QLatin1Char(')');
}

} // namespace About
