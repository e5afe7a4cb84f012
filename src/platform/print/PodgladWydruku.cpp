/*
 * Shows a prepared printout in a dialog where it can be paged, zoomed, searched, printed, exported
 * or replaced by one read from a file. The dialog holds the printout, the index of the first
 * visible page and the zoom mode; the page area keeps no copy and reads them when it measures or
 * paints itself. Toolbar, zoom menu and keys lead to the same few methods, with skala() as the one
 * source of the scale. After a change of scale the page area must be resized, which
 * odswiezStrony() does; a change of page needs just a repaint.
 */
#include "platform/print/PodgladWydruku.h"

#include "platform/print/EksportWydruku.h"
#include "platform/print/RysowanieWydruku.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QActionGroup>
#include <QDir>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace druk {

// The pages as painted: one or two side by side, on a grey ground.
class ObszarStron : public QWidget {
public:
    explicit ObszarStron(PodgladWydruku *p) : QWidget(p), m_p(p) {}
    QSize sizeHint() const override { return rozmiar(); }
    // Size in pixels, with a 10 pixel gap around and between the pages. The gaps add up to 20 for
    // one page and 30 for two, the same amounts skala() takes off the viewport, so keep the two in
    // step. At 96 dpi and scale 1 a 210 x 297 mm page gives 813 x 1142.
    QSize rozmiar() const
    {
        const double s = m_p->skala() * logicalDpiX() / 25.4;
        const int ile = m_p->m_tryb == PodgladWydruku::Tryb::Dwie ? 2 : 1;
        return QSize(int(m_p->m_wydruk.szerokosc * s * ile) + 10 * (ile + 1), int(m_p->m_wydruk.wysokosc * s) + 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const double s = m_p->skala();
        // Pixels per millimetre on this screen, used to place the sheets; the drawing call below
        // gets the bare zoom factor s instead.
        const double mm = s * logicalDpiX() / 25.4;
        const int ile = m_p->m_tryb == PodgladWydruku::Tryb::Dwie ? 2 : 1;
        for (int k = 0; k < ile; ++k) {
            // In the two-page mode the last page has no right-hand neighbour, and an empty
            // printout has no page at all; the loop then stops and the grey ground remains.
            const int indeks = m_p->m_strona + k;
            if (indeks >= m_p->m_wydruk.strony.size())
                break;
            const QRectF papier(10 + k * (m_p->m_wydruk.szerokosc * mm + 10), 10, m_p->m_wydruk.szerokosc * mm,
                                m_p->m_wydruk.wysokosc * mm);
            p.fillRect(papier, Qt::white);
            // The page is drawn from its own top-left corner. Restoring the painter keeps this
            // shift from adding to that of the second page.
            p.save();
            p.translate(papier.topLeft());
            RysowanieWydruku::rysujStrone(p, m_p->m_wydruk, indeks, s);
            p.restore();
        }
    }
    void contextMenuEvent(QContextMenuEvent *e) override { m_p->m_menu->popup(e->globalPos()); }

private:
    PodgladWydruku *m_p;
};

namespace {

QToolButton *dodajPrzycisk(QWidget *rodzic, QLayout *uklad, const char *nazwa, const QString &napis, const QString &podpowiedz)
{
    auto *b = new QToolButton(rodzic);
    // The object name is the key by which przycisk() finds the button again, so a name changed
    // here must change in those look-ups too.
    b->setObjectName(QString::fromLatin1(nazwa));
    b->setText(napis);
    b->setToolTip(podpowiedz);
    b->setAutoRaise(true);
    uklad->addWidget(b);
    return b;
}

} // namespace

PodgladWydruku::PodgladWydruku(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setMinimumSize(640, 480);
    setWindowState(Qt::WindowMaximized);
    auto *glowny = new QVBoxLayout(this);
    glowny->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlGora"));
    auto *pasek = new QHBoxLayout(m_panel);
    pasek->setContentsMargins(2, 2, 2, 2);
    glowny->addWidget(m_panel);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    auto *grupa = new QActionGroup(m_menu);
    // Creates a checkable menu entry in the shared group; its object name is what pozycjaMenu()
    // and ZaznaczZoom() go by.
    const auto pozycja = [&](const char *nazwa, const QString &napis) {
        QAction *a = m_menu->addAction(napis);
        a->setObjectName(QString::fromLatin1(nazwa));
        a->setCheckable(true);
        grupa->addAction(a);
        return a;
    };
    for (int pr : {200, 150, 100, 75, 50, 25, 10}) {
        // The name is N, the percentage and a final 1, so 100% is N1001. The 1 is appended
        // separately because arg() would read %11 as place marker 11. The temporary byte array
        // lives until the call ends, and the name is copied within it.
        QAction *a = pozycja((QStringLiteral("N%1").arg(pr) + QLatin1Char('1')).toLatin1().constData(), QStringLiteral("%1%").arg(pr));
        connect(a, &QAction::triggered, this, [this, pr, a] {
            UstawZoom(pr);
            ZaznaczZoom(a);
        });
    }
    m_menu->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction *miSzer = pozycja("miSzerokoscStrony", QStringLiteral("Szerokość strony"));
    QAction *miCala = pozycja("miCalaStrona", QStringLiteral("Cała strona"));
    QAction *miDwie = pozycja("miDwieStrony", QStringLiteral("Dwie strony"));

    QToolButton *zoom = dodajPrzycisk(m_panel, pasek, "ButtonZoom", QStringLiteral("100%"), QStringLiteral("Wybierz powiększenie"));
    connect(zoom, &QToolButton::clicked, this, [this, zoom] { m_menu->popup(zoom->mapToGlobal(QPoint(0, zoom->height()))); });
    QToolButton *w100 = dodajPrzycisk(m_panel, pasek, "ButtonWidok100", QStringLiteral("100%"), QStringLiteral("Widok 100%"));
    QToolButton *szer = dodajPrzycisk(m_panel, pasek, "ButtonSzerokoscStrony", QStringLiteral("Szerokość"), QStringLiteral("Widok na szerokość strony"));
    QToolButton *cala = dodajPrzycisk(m_panel, pasek, "ButtonCalaStrona", QStringLiteral("Strona"), QStringLiteral("Widok całej strony"));
    QToolButton *dwie = dodajPrzycisk(m_panel, pasek, "ButtonDwieStrony", QStringLiteral("Dwie"), QStringLiteral("Widok dwóch stron"));
    for (QToolButton *b : {w100, szer, cala, dwie})
        b->setCheckable(true);
    QToolButton *pierwsza = dodajPrzycisk(m_panel, pasek, "ButtonPierwszaStrona", QStringLiteral("|<"), QStringLiteral("Idź do pierwszej strony"));
    QToolButton *poprz = dodajPrzycisk(m_panel, pasek, "ButtonPoprzedniaStrona", QStringLiteral("<"), QStringLiteral("Idź do poprzedniej strony"));
    QToolButton *nast = dodajPrzycisk(m_panel, pasek, "ButtonNastepnaStrona", QStringLiteral(">"), QStringLiteral("Idź do następnej strony"));
    QToolButton *ost = dodajPrzycisk(m_panel, pasek, "ButtonOstatniaStrona", QStringLiteral(">|"), QStringLiteral("Idź do ostatniej strony"));
    QToolButton *ustaw = dodajPrzycisk(m_panel, pasek, "ButtonUstawieniaStrony", QStringLiteral("Ustawienia"), QStringLiteral("Ustawienia strony"));
    QToolButton *drukujB = dodajPrzycisk(m_panel, pasek, "ButtonDrukuj", QStringLiteral("Drukuj"), QStringLiteral("Drukuj"));
    QToolButton *znajdzB = dodajPrzycisk(m_panel, pasek, "ButtonZnajdz", QStringLiteral("Znajdź"), QStringLiteral("Znajdź tekst"));
    QToolButton *otworzB = dodajPrzycisk(m_panel, pasek, "ButtonOtworz", QStringLiteral("Otwórz"), QStringLiteral("Otwórz wydruk"));
    QToolButton *zapiszB = dodajPrzycisk(m_panel, pasek, "ButtonZapisz", QStringLiteral("Zapisz"), QStringLiteral("Zapisz wydruk"));
    pasek->addStretch(1);
    auto *prawy = new QWidget(m_panel);
    prawy->setObjectName(QStringLiteral("pnlGoraPrawy"));
    auto *ukladPrawy = new QHBoxLayout(prawy);
    ukladPrawy->setContentsMargins(0, 0, 0, 0);
    QToolButton *zakoncz = dodajPrzycisk(prawy, ukladPrawy, "ButtonZakoncz", QStringLiteral("Zakończ"), QStringLiteral("Zakończ podgląd wydruku"));
    pasek->addWidget(prawy);

    // m_obszar must be set before the page area is put into it: setWidget() asks for the size
    // hint, which goes through skala() to the viewport of m_obszar.
    m_obszar = new QScrollArea(this);
    m_obszar->setObjectName(QStringLiteral("frPreview"));
    m_obszar->setAlignment(Qt::AlignHCenter);
    // Without focus the scroll area does not take the arrow and paging keys for itself, so
    // keyPressEvent() of the dialog can handle them.
    m_obszar->setFocusPolicy(Qt::NoFocus);
    m_strony = new ObszarStron(this);
    m_obszar->setWidget(m_strony);
    glowny->addWidget(m_obszar, 1);

    // A click toggles a checkable button, so clicking the active view would release it.
    // ZaznaczZoom() runs last and sets the pressed state again.
    connect(w100, &QToolButton::clicked, this, [this] {
        UstawZoom(100);
        ZaznaczZoom(pozycjaMenu(QStringLiteral("N1001")));
    });
    // The mode has to be set first: UstawZoom(-1) leaves it alone and just writes the resulting
    // percentage on the zoom button. The next two handlers follow the same order.
    connect(szer, &QToolButton::clicked, this, [this, miSzer] {
        ustawTryb(Tryb::Szerokosc);
        UstawZoom(-1);
        ZaznaczZoom(miSzer);
    });
    connect(cala, &QToolButton::clicked, this, [this, miCala] {
        ustawTryb(Tryb::Cala);
        UstawZoom(-1);
        ZaznaczZoom(miCala);
    });
    connect(dwie, &QToolButton::clicked, this, [this, miDwie] {
        ustawTryb(Tryb::Dwie);
        UstawZoom(-1);
        ZaznaczZoom(miDwie);
    });
    // The menu entries click the matching buttons, so both routes run one handler and the marks in
    // menu and toolbar stay alike.
    connect(miSzer, &QAction::triggered, szer, &QToolButton::click);
    connect(miCala, &QAction::triggered, cala, &QToolButton::click);
    connect(miDwie, &QAction::triggered, dwie, &QToolButton::click);
    // The targets may lie outside the printout, for instance -1 before the first page;
    // idzDoStrony() limits them.
    connect(pierwsza, &QToolButton::clicked, this, [this] { idzDoStrony(0); });
    connect(poprz, &QToolButton::clicked, this, [this] { idzDoStrony(m_strona - 1); });
    connect(nast, &QToolButton::clicked, this, [this] { idzDoStrony(m_strona + 1); });
    connect(ost, &QToolButton::clicked, this, [this] { idzDoStrony(int(m_wydruk.strony.size()) - 1); });
    connect(ustaw, &QToolButton::clicked, this, &PodgladWydruku::ustawieniaStrony);
    connect(drukujB, &QToolButton::clicked, this, &PodgladWydruku::drukuj);
    connect(znajdzB, &QToolButton::clicked, this, &PodgladWydruku::znajdz);
    connect(otworzB, &QToolButton::clicked, this, &PodgladWydruku::otworz);
    connect(zapiszB, &QToolButton::clicked, this, &PodgladWydruku::zapisz);
    connect(zakoncz, &QToolButton::clicked, this, &QDialog::accept);
}

// The search goes through nested children, so it also finds the button in the right-hand panel.
// The result is null for an unknown name.
QToolButton *PodgladWydruku::przycisk(const QString &nazwa) const { return findChild<QToolButton *>(nazwa); }
QAction *PodgladWydruku::pozycjaMenu(const QString &nazwa) const { return m_menu->findChild<QAction *>(nazwa); }

void PodgladWydruku::UstawRaport(const PrzygotowanyWydruk &w)
{
    m_wydruk = w;
    // The current page is kept if the new printout has it; otherwise the last one is shown, so
    // index 7 becomes 2 with three pages. An empty printout gives index 0.
    m_strona = std::clamp(m_strona, 0, std::max(0, int(m_wydruk.strony.size()) - 1));
    odswiezStrony();
}

// The scale as a factor, where 1.0 is true size by the screen's logical dpi. The fitting modes
// compute it afresh from the viewport, so it changes with the window while m_procent stays as it
// was.
double PodgladWydruku::skala() const
{
    const double mm = logicalDpiX() / 25.4;
    const QSize v = m_obszar->viewport()->size();
    switch (m_tryb) {
    case Tryb::Procent:
        break;
    case Tryb::Szerokosc:
        // At 96 dpi a 210 mm page is 793.7 pixels wide, so a viewport of 1000 gives 980 / 793.7 =
        // 1.23. The lower limit keeps the scale positive when the viewport is smaller than the
        // gaps.
        return std::max(0.05, (v.width() - 20) / (m_wydruk.szerokosc * mm));
    case Tryb::Cala:
        // The smaller ratio wins, so that both sides fit: a 210 x 297 mm page in 1000 x 600 pixels
        // gets 580 / 1122.5 = 0.52 from its height, not 1.23 from its width.
        return std::max(0.05, std::min((v.width() - 20) / (m_wydruk.szerokosc * mm), (v.height() - 20) / (m_wydruk.wysokosc * mm)));
    case Tryb::Dwie:
        return std::max(0.05, std::min((v.width() - 30) / (2 * m_wydruk.szerokosc * mm), (v.height() - 20) / (m_wydruk.wysokosc * mm)));
    }
    return m_procent / 100.0;
}

int PodgladWydruku::zoom() const { return int(std::lround(skala() * 100)); }

void PodgladWydruku::ustawTryb(Tryb t)
{
    // The label of the zoom button is not refreshed here; callers follow up with UstawZoom(-1).
    m_tryb = t;
    odswiezStrony();
}

void PodgladWydruku::odswiezStrony()
{
    // The scroll area does not resize its widget by itself, so the size is set here. The extra
    // update() matters when the size stays the same but the content differs, as with a new
    // printout of equal format.
    m_strony->resize(static_cast<ObszarStron *>(m_strony)->rozmiar());
    m_strony->update();
}

void PodgladWydruku::UstawZoom(int procent)
{
    // Zero or more switches to a fixed percentage, with 0 raised to 1. A negative value keeps the
    // mode and only refreshes the label.
    if (procent > -1) {
        m_tryb = Tryb::Procent;
        m_procent = std::max(1, procent);
        odswiezStrony();
    }
    przycisk(QStringLiteral("ButtonZoom"))->setText(QStringLiteral("%1%").arg(zoom(), 2));
}

void PodgladWydruku::ZaznaczZoom(QAction *pozycja)
{
    // Marks one menu entry and the toolbar button that belongs to it. With null the menu marks are
    // cleared and the buttons stay as they are.
    for (QAction *a : m_menu->actions())
        a->setChecked(false);
    if (!pozycja)
        return;
    pozycja->setChecked(true);
    const QString n = pozycja->objectName();
    // Percentages other than 100 have no button of their own, so b stays null and WcisnijWidok()
    // releases all four.
    QToolButton *b = nullptr;
    if (n == QLatin1String("N1001")) b = przycisk(QStringLiteral("ButtonWidok100"));
    else if (n == QLatin1String("miSzerokoscStrony")) b = przycisk(QStringLiteral("ButtonSzerokoscStrony"));
    else if (n == QLatin1String("miCalaStrona")) b = przycisk(QStringLiteral("ButtonCalaStrona"));
    else if (n == QLatin1String("miDwieStrony")) b = przycisk(QStringLiteral("ButtonDwieStrony"));
    WcisnijWidok(b);
}

void PodgladWydruku::WcisnijWidok(QToolButton *przyciskWidoku)
{
    for (const char *n : {"ButtonWidok100", "ButtonSzerokoscStrony", "ButtonCalaStrona", "ButtonDwieStrony"}) {
        QToolButton *b = przycisk(QString::fromLatin1(n));
        // setChecked() does not emit clicked, so the view handlers are not run again from here.
        b->setChecked(b == przyciskWidoku);
    }
}

void PodgladWydruku::idzDoStrony(int indeks)
{
    if (m_wydruk.strony.isEmpty())
        return;
    // In the two-page mode the index names the left page and moves by one: after pages 3 and 4
    // come 4 and 5. The pages share one size, so a repaint is enough.
    m_strona = std::clamp(indeks, 0, int(m_wydruk.strony.size()) - 1);
    m_strony->update();
}

void PodgladWydruku::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    static const char *const przyciski[] = {"ButtonWidok100", "ButtonSzerokoscStrony", "ButtonCalaStrona", "ButtonDwieStrony"};
    // The value indexes the list above, so their order must stay matched; anything outside 0 to 3
    // falls back to the 100% view.
    const int w = m_widokPoczatkowy >= 0 && m_widokPoczatkowy <= 3 ? m_widokPoczatkowy : 0;
    // Clicking the button sets mode, label and marks in one go. As this happens on each show
    // event, showing the dialog again returns it to the initial view.
    przycisk(QString::fromLatin1(przyciski[w]))->click();
}

void PodgladWydruku::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    // In the fitting modes the scale follows the viewport, so both the page area and the
    // percentage label have to be renewed after a resize.
    odswiezStrony();
    if (QToolButton *b = przycisk(QStringLiteral("ButtonZoom")))
        b->setText(QStringLiteral("%1%").arg(zoom(), 2));
}

void PodgladWydruku::przesun(QScrollBar *pasek, int krok)
{
    // krok is signed: a negative step moves up or left.
    pasek->setValue(std::clamp(pasek->value() + krok, pasek->minimum(), pasek->maximum()));
}

void PodgladWydruku::keyPressEvent(QKeyEvent *e)
{
    QScrollBar *pion = m_obszar->verticalScrollBar();
    QScrollBar *poziom = m_obszar->horizontalScrollBar();
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_PageUp:
        // With Ctrl the paging keys change the page, without it they scroll within the visible
        // one. Home and End change the page either way.
        ctrl ? idzDoStrony(m_strona - 1) : przesun(pion, -pion->pageStep());
        return;
    case Qt::Key_PageDown:
        ctrl ? idzDoStrony(m_strona + 1) : przesun(pion, pion->pageStep());
        return;
    case Qt::Key_Home:
        idzDoStrony(0);
        return;
    case Qt::Key_End:
        idzDoStrony(int(m_wydruk.strony.size()) - 1);
        return;
    case Qt::Key_Left:
        przesun(poziom, -2 * poziom->singleStep());
        return;
    case Qt::Key_Right:
        przesun(poziom, 2 * poziom->singleStep());
        return;
    case Qt::Key_Up:
        przesun(pion, -2 * pion->singleStep());
        return;
    case Qt::Key_Down:
        przesun(pion, 2 * pion->singleStep());
        return;
    default:
        // Other keys must reach the base class, which among other things closes the dialog on
        // Escape.
        QDialog::keyPressEvent(e);
    }
}

void PodgladWydruku::drukuj()
{
    QPrinter drukarka(QPrinter::HighResolution);
    QPrintDialog d(&drukarka, this);
    // The upper limit is at least 1, so the range stays valid for an empty printout.
    d.setMinMax(1, std::max(1, int(m_wydruk.strony.size())));
    if (d.exec() != QDialog::Accepted)
        return;
    if (!RysowanieWydruku::drukuj(m_wydruk, drukarka))
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Nie udało się wydrukować."));
}

void PodgladWydruku::ustawieniaStrony()
{
    // This printer object merely carries the orientation into the dialog and back; the prepared
    // pages are not laid out again.
    QPrinter drukarka(QPrinter::HighResolution);
    drukarka.setPageOrientation(m_wydruk.orientacja);
    QPageSetupDialog d(&drukarka, this);
    if (d.exec() == QDialog::Accepted)
        m_wydruk.orientacja = drukarka.pageLayout().orientation();
}

void PodgladWydruku::znajdz()
{
    ui::TextPromptRequest r;
    r.caption = QStringLiteral("Znajdź tekst");
    r.label = QStringLiteral("Szukany tekst:");
    const auto t = ui::dialogs().textPrompt(r);
    if (!t || t->isEmpty())
        return;
    const int n = int(m_wydruk.strony.size());
    // The search starts on the following page and ends with the current one, so repeating it moves
    // on through the hits. With five pages and index 3 the order is 4, 0, 1, 2, 3. Without pages
    // the loop does not run, so the remainder by zero is not reached.
    for (int k = 1; k <= n; ++k) {
        const int i = (m_strona + k) % n;
        // Each element is searched by itself, so a phrase split between two elements is not found.
        for (const ElementWydruku &e : m_wydruk.strony.at(i).elementy)
            if (e.tekst.contains(*t, Qt::CaseInsensitive)) {
                idzDoStrony(i);
                return;
            }
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Nie znaleziono tekstu."));
}

QString PodgladWydruku::nazwaPliku() const
{
    // The name set for the file comes before the title; if neither gives one, the fixed name below
    // is used.
    QString n = m_nazwaPliku.isEmpty() ? m_wydruk.tytul : m_nazwaPliku;
    // No characters a file name may not hold.
    static const QRegularExpression zakazane(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    // A whole run of forbidden characters and blanks becomes one underscore: "Raport: A/B" gives
    // Raport_A_B.
    n.replace(zakazane, QStringLiteral("_"));
    return n.isEmpty() ? QStringLiteral("wydruk") : n;
}

void PodgladWydruku::zapisz()
{
    ui::FileRequest r;
    r.caption = QStringLiteral("Zapisz wydruk");
    r.fileName = nazwaPliku() + QStringLiteral(".pdf");
    r.filter = QStringLiteral("PDF (*.pdf);;CSV (*.csv);;RTF (*.rtf);;Tekst (*.txt);;Wydruk (*.owd)");
    r.defaultSuffix = QStringLiteral("pdf");
    const auto plik = ui::dialogs().saveFileName(r);
    if (!plik)
        return;
    ui::BusyCursor kursor;
    bool ok;
    // The ending of the chosen name decides the format, not the filter picked in the dialog. A
    // name with another ending, or none, is written as PDF.
    if (plik->endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        ok = EksportWydruku::zapisz(EksportWydruku::csv(m_wydruk), *plik);
    else if (plik->endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
        ok = EksportWydruku::zapisz(EksportWydruku::rtf(m_wydruk), *plik);
    else if (plik->endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        ok = EksportWydruku::zapisz(EksportWydruku::tekst(m_wydruk), *plik);
    else if (plik->endsWith(QLatin1String(".owd"), Qt::CaseInsensitive))
        ok = m_wydruk.zapiszPlik(*plik);
    else
        ok = RysowanieWydruku::zapiszPdf(m_wydruk, *plik);
    if (!ok) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Nie udało się zapisać pliku %1.").arg(*plik));
        return;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Zapisano plik:\n%1").arg(QDir::toNativeSeparators(*plik)));
}

void PodgladWydruku::otworz()
{
    ui::FileRequest r;
    r.caption = QStringLiteral("Otwórz wydruk");
    r.filter = QStringLiteral("Wydruk (*.owd)");
    const auto plik = ui::dialogs().openFileName(r);
    if (!plik)
        return;
    const auto w = PrzygotowanyWydruk::wczytajPlik(*plik);
    // The file is read completely before anything is replaced, so after a failure the current
    // printout stays on screen.
    if (!w) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Nie udało się odczytać wydruku z pliku %1.").arg(*plik));
        return;
    }
    // UstawRaport() keeps the page index where it can, so it is reset first to open the new
    // printout at its beginning.
    m_strona = 0;
    UstawRaport(*w);
}

} // namespace druk
