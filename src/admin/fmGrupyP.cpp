/*
 * Shows the modal window where paragraph groups are edited and paragraphs assigned to them, with
 * separate sets for income ("D") and expenditure ("W"). Data comes from the shared dmGrupyP module
 * into m_grupy, m_paragrafy and m_przypisania, whose indexes match the grid rows. An edit moves
 * m_stan out of Przegladanie, and changing the row, the flow or the tab, or closing, first goes
 * through Zapisz, which can refuse. While m_wczytywanie is set, signals raised by filling the
 * widgets are not taken for user actions. The assignment list is read for m_tagPrzypisan, so that
 * field must be set before wczytajPrzypisania runs.
 */
#include "admin/fmGrupyP.h"

#include "admin/dmGrupyP.h"
#include "core/ui/PokazModalnie.h"
#include "core/StanSesji.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ZDutils;

namespace {

// The key of the paragraph code in the rows of both the paragraph list and the assignment list.
const QString kPar = QStringLiteral("PAR");

// A null date gives an empty cell, which is how a version without an end date appears.
QString tekstDaty(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// The inactive flag travels with the cell under this role, because the delegate cannot tell from
// the background alone what the yellow means.
constexpr int rolaNieaktywny = Qt::UserRole + 1;

// A version not valid in the period: yellow background, and a yellow font
// while its cell is selected (the selection hides the background).
class KolorNieaktywnych : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *opcje, const QModelIndex &indeks) const override
    {
        // The base call fills the palette from the item, so it has to come first; done later it
        // would overwrite the yellow text.
        QStyledItemDelegate::initStyleOption(opcje, indeks);
        if (indeks.data(rolaNieaktywny).toBool())
            opcje->palette.setColor(QPalette::HighlightedText, Qt::yellow);
    }
};

// Sets the background and the flag together so that both states agree; passing false also clears
// an earlier mark, which repainting existing cells relies on.
void oznaczNieaktywny(QTableWidgetItem *i, bool nieaktywny)
{
    i->setBackground(nieaktywny ? QBrush(Qt::yellow) : QBrush());
    i->setData(rolaNieaktywny, nieaktywny);
}

// The caller must hand the item to a table with setItem, which then owns it; until then nobody
// frees it. Cells are read-only unless asked otherwise, since Qt makes items editable by default.
QTableWidgetItem *komorka(const QString &tekst, bool edytowalna = false)
{
    auto *i = new QTableWidgetItem(tekst);
    if (!edytowalna)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// Builds the common look of the two paragraph lists: read-only, one selected cell, no rows yet.
// The header stays clickable because a click on the first column starts the quick search.
QTableWidget *lista(const QStringList &kolumny, QWidget *rodzic)
{
    auto *t = new QTableWidget(0, int(kolumny.size()), rodzic);
    t->setHorizontalHeaderLabels(kolumny);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setDefaultSectionSize(20);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setStretchLastSection(false);
    t->horizontalHeader()->setSectionsClickable(true);
    const QString podpowiedz = QStringLiteral("Szybkie wyszukiwanie paragrafu - kliknij na tytuł kolumny \"Paragraf\".\n"
                                              "Szybkie wyszukiwanie po dowolnej kolumnie - klawisz F3.");
    t->setToolTip(podpowiedz);
    // setItemDelegate does not take ownership, so the table is given as the delegate's parent and
    // frees it.
    t->setItemDelegate(new KolorNieaktywnych(t));
    return t;
}

} // namespace

namespace fmGrupyP {

// Opens the window and returns when it is closed. Errors are reported here and not passed to the
// caller.
void PokazGrupyParagrafow()
{
    ui::BusyCursor kursor;
    if (!dmGrupyP::CreateDmGrupyP())
        return;
    // Declared after a successful Create, so a failed one is not matched by a Free. The window
    // lives inside the try block and is destroyed before this guard, so its calls to modul() still
    // find the module.
    struct Zwolnij {
        ~Zwolnij() { dmGrupyP::FreeDmGrupyP(); }
    } zwolnij;
    try {
        TfrmGrupyP okno;
        // The wait cursor covers building and loading only; the modal loop must run with the
        // normal one.
        kursor.restore();
        PokazModalnie(okno);
    } catch (...) {
        kursor.restore();
        ObsluzBladKontekst(QStringLiteral("fmGrupyP.PokazGrupyParagrafow"));
    }
    // The module may outlive this window if it has other users. With Przeplyw left at "D", the
    // next window's UstawPrzeplyw("D") would see no change and skip loading. This runs before the
    // guard above releases the module.
    if (TdtmGrupyP *m = dmGrupyP::dtmGrupyP())
        m->Przeplyw.clear();
}

} // namespace fmGrupyP

// Both pages are built before UstawPrzeplyw, which touches widgets of each of them: the radio
// buttons and grid of the first, the filter and paragraph list of the second.
TfrmGrupyP::TfrmGrupyP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGrupyP"));
    setWindowTitle(QStringLiteral("Grupy paragrafów"));
    resize(760, 560);
    auto *glowny = new QVBoxLayout(this);

    const auto &okres = StanSesji().okres;
    auto *gora = new QHBoxLayout;
    gora->addWidget(new QLabel(QStringLiteral("Okres sprawozdawczy"), this));
    // The year is kept without its century: ROK "24" is shown as "2024", followed by the period's
    // name. An empty period leaves the label blank.
    lblOkres = new QLabel(okres.pusty() ? QString()
                                        : QStringLiteral("20%1  %2").arg(okres.ROK, uOkresy::NazwaOkresu(okres.OKRES)),
                          this);
    lblOkres->setObjectName(QStringLiteral("lblOkres"));
    QFont pogrubiona = lblOkres->font();
    pogrubiona.setBold(true);
    lblOkres->setFont(pogrubiona);
    gora->addWidget(lblOkres);
    gora->addStretch();
    glowny->addLayout(gora);

    Zakladki = new QTabWidget(this);
    Zakladki->addTab(zbudujGrupy(), QStringLiteral("&Grupy"));
    Zakladki->addTab(zbudujParagrafy(), QStringLiteral("&Paragrafy"));
    glowny->addWidget(Zakladki);
    // Connected after the tabs are added, because adding the first tab already changes the current
    // index and would call zmianaZakladki before any data is loaded.
    connect(Zakladki, &QTabWidget::currentChanged, this, &TfrmGrupyP::zmianaZakladki);

    ButtonDopiszGrupyUstawowe->setVisible(TdtmGrupyP::OfertaGrupUstawowych());
    Zakladki->setCurrentIndex(0);
    // This makes the first load, as the cleared Przeplyw of the module differs from "D".
    UstawPrzeplyw(QStringLiteral("D"));
}

TfrmGrupyP::~TfrmGrupyP() = default;

// Dereferences without a check, so it may be called only between Create and Free of the module, as
// PokazGrupyParagrafow arranges.
TdtmGrupyP &TfrmGrupyP::modul() const
{
    return *dmGrupyP::dtmGrupyP();
}

// Builds the groups page and wires it so that cell, digit and remark changes reach doEdycji, while
// row and flow changes go through Zapisz first.
QWidget *TfrmGrupyP::zbudujGrupy()
{
    auto *strona = new QWidget(this);
    auto *l = new QVBoxLayout(strona);

    auto *przeplyw = new QHBoxLayout;
    rbDochody = new QRadioButton(QStringLiteral("&Dochody"), strona);
    rbWydatki = new QRadioButton(QStringLiteral("&Wydatki"), strona);
    for (QRadioButton *r : {rbDochody, rbWydatki}) {
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        przeplyw->addWidget(r);
    }
    // Checked before the toggled signals are connected, so building the page does not start a
    // load.
    rbDochody->setChecked(true);
    przeplyw->addStretch();
    l->addLayout(przeplyw);
    // By the time this runs the radio button has already switched. If the group in edit cannot be
    // saved, the button of the module's current flow is checked again, with signals blocked so
    // that putting it back does not call this handler once more.
    auto zmienPrzeplyw = [this](const QString &p) {
        if (m_wczytywanie || p == modul().Przeplyw)
            return;
        if (!Zapisz()) {
            const QSignalBlocker b1(rbDochody), b2(rbWydatki);
            (modul().Przeplyw == QLatin1String("W") ? rbWydatki : rbDochody)->setChecked(true);
            return;
        }
        UstawPrzeplyw(p);
    };
    // A switch emits toggled from both buttons, one going off and one coming on; reacting to the
    // latter handles each switch once.
    connect(rbDochody, &QRadioButton::toggled, this, [zmienPrzeplyw](bool on) {
        if (on)
            zmienPrzeplyw(QStringLiteral("D"));
    });
    connect(rbWydatki, &QRadioButton::toggled, this, [zmienPrzeplyw](bool on) {
        if (on)
            zmienPrzeplyw(QStringLiteral("W"));
    });

    grdGrupy = new QTableWidget(0, 3, strona);
    grdGrupy->setObjectName(QStringLiteral("grdGrupy"));
    grdGrupy->setHorizontalHeaderLabels({QStringLiteral("KOD"), QStringLiteral("NAZWA"), QStringLiteral("4-ta CYFRA")});
    grdGrupy->verticalHeader()->setVisible(false);
    grdGrupy->verticalHeader()->setDefaultSectionSize(20);
    grdGrupy->setSelectionMode(QAbstractItemView::SingleSelection);
    grdGrupy->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grdGrupy->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdGrupy->setColumnWidth(0, 70);
    grdGrupy->setColumnWidth(2, 90);
    l->addWidget(grdGrupy, 1);
    // Filling the grid emits this signal too; doEdycji ignores it while m_wczytywanie is set.
    connect(grdGrupy, &QTableWidget::itemChanged, this, [this] { doEdycji(); });
    // Moving between columns of the same row is not a change of group and is ignored.
    connect(grdGrupy, &QTableWidget::currentCellChanged, this, [this](int wiersz, int, int, int) {
        if (m_wczytywanie || wiersz == m_wiersz)
            return;
        // A refused save keeps the user on the edited group: the selection goes back to m_wiersz,
        // under the flag so that the move does not re-enter this handler.
        if (m_stan != Stan::Przegladanie && !Zapisz()) {
            m_wczytywanie = true;
            grdGrupy->setCurrentCell(m_wiersz, 0);
            m_wczytywanie = false;
            return;
        }
        if (m_stan == Stan::Przegladanie && wiersz != m_wiersz) {
            m_wiersz = wiersz;
            pokazGrupe();
        }
    });

    auto *nawigacja = new QHBoxLayout;
    auto przycisk = [&](const char *tekst, const char *nazwa, auto akcja) {
        auto *b = new QPushButton(QString::fromUtf8(tekst), strona);
        b->setObjectName(QLatin1String(nazwa));
        // Buttons in a QDialog are auto-default, so Enter pressed in a field could trigger one of
        // them; this turns that off.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, akcja);
        nawigacja->addWidget(b);
        return b;
    };
    // The navigation buttons need no range check of their own: IdzDo ignores a row outside the
    // grid, such as -1 from the first row.
    przycisk("Pierwszy", "btnPierwszy", [this] { IdzDo(0); });
    przycisk("Poprzedni", "btnPoprzedni", [this] { IdzDo(grdGrupy->currentRow() - 1); });
    przycisk("Następny", "btnNastepny", [this] { IdzDo(grdGrupy->currentRow() + 1); });
    przycisk("Ostatni", "btnOstatni", [this] { IdzDo(grdGrupy->rowCount() - 1); });
    przycisk("Odśwież", "btnOdswiez", [this] { Odswiez(); });
    nawigacja->addSpacing(16);
    przycisk("Wstaw", "btnWstaw", [this] { Wstaw(); });
    przycisk("Usuń", "btnUsun", [this] { Usun(); });
    przycisk("Edytuj", "btnEdytuj", [this] { Edytuj(); });
    przycisk("Zapisz", "btnZapisz", [this] { Zapisz(); });
    przycisk("Anuluj", "btnAnuluj", [this] { Anuluj(); });
    nawigacja->addStretch();
    l->addLayout(nawigacja);

    auto *rzadCyfr = new QHBoxLayout;
    rzadCyfr->addWidget(new QLabel(QStringLiteral("Zawiera paragrafy z 4-tą cyfrą równą: "), strona));
    for (int n = 0; n < 10; ++n) {
        auto *c = new QCheckBox(QString::number(n), strona);
        c->setObjectName(QStringLiteral("cbCyfra%1").arg(n));
        cbCyfry[std::size_t(n)] = c;
        // Uses clicked and not toggled, since setChecked in pokazCyfry does not emit clicked.
        // Showing a group therefore does not start an edit, while the user's click or click()
        // called from zaznaczCyfry does.
        connect(c, &QCheckBox::clicked, this, [this, c](bool zaznaczona) {
            QFont f = c->font();
            f.setBold(zaznaczona);
            c->setFont(f);
            doEdycji();
        });
        rzadCyfr->addWidget(c);
    }
    rzadCyfr->addStretch();
    l->addLayout(rzadCyfr);

    auto *rzadZaznacz = new QHBoxLayout;
    rzadZaznacz->addWidget(new QLabel(QStringLiteral("Zaznacz 4-te cyfry paragrafów: "), strona));
    // Each button names the digits to be left checked; the others get cleared, so the empty string
    // unchecks all ten.
    const struct {
        const char *tekst;
        const char *cyfry;
    } wzory[] = {{"wszystkie", "0123456789"}, {"żadna", ""}, {"tylko 0", "0"}, {"większe od 0", "123456789"}, {"tylko 8 i 9", "89"}};
    for (const auto &w : wzory) {
        auto *b = new QPushButton(QString::fromUtf8(w.tekst), strona);
        b->setAutoDefault(false);
        // Points to a string literal, so the copy captured below stays valid after the local array
        // is gone.
        const char *ktore = w.cyfry;
        connect(b, &QPushButton::clicked, this, [this, ktore] { zaznaczCyfry(ktore); });
        rzadZaznacz->addWidget(b);
    }
    rzadZaznacz->addStretch();
    l->addLayout(rzadZaznacz);

    l->addWidget(new QLabel(QStringLiteral("Uwagi: "), strona));
    memUwagi = new QPlainTextEdit(strona);
    memUwagi->setObjectName(QStringLiteral("memUwagi"));
    memUwagi->setMaximumHeight(70);
    // Lets Tab leave the remarks field instead of being typed into the text.
    memUwagi->setTabChangesFocus(true);
    connect(memUwagi, &QPlainTextEdit::textChanged, this, [this] { doEdycji(); });
    l->addWidget(memUwagi);

    auto *dol = new QHBoxLayout;
    ButtonDopiszGrupyUstawowe = new QPushButton(QStringLiteral("Dopisz wg. ust. z 27-08-2009r."), strona);
    ButtonDopiszGrupyUstawowe->setObjectName(QStringLiteral("ButtonDopiszGrupyUstawowe"));
    ButtonDopiszGrupyUstawowe->setAutoDefault(false);
    ButtonDopiszGrupyUstawowe->setToolTip(QStringLiteral("Dodanie do słownika grup paragrafów wynikających z ustawy z dnia 27 sierpnia "
                                                         "2009 r. o finansach publicznych (Dz. U. z dnia 24 września 2009 r.)"));
    connect(ButtonDopiszGrupyUstawowe, &QPushButton::clicked, this, &TfrmGrupyP::ButtonDopiszGrupyUstawoweClick);
    dol->addWidget(ButtonDopiszGrupyUstawowe);
    dol->addStretch();
    auto *zamknij = new QPushButton(QStringLiteral("&Zamknij"), strona);
    zamknij->setAutoDefault(false);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::close);
    dol->addWidget(zamknij);
    l->addLayout(dol);
    return strona;
}

// Builds the assignment page: the paragraph list above, the selected group's paragraphs below,
// then the buttons, the foldable filter and the search field.
QWidget *TfrmGrupyP::zbudujParagrafy()
{
    auto *strona = new QWidget(this);
    auto *l = new QVBoxLayout(strona);

    auto *dzielnik = new QSplitter(Qt::Vertical, strona);
    grdParagrafy = lista({QStringLiteral("Paragraf"), QStringLiteral("Nazwa"), QStringLiteral("OD"), QStringLiteral("DO")}, dzielnik);
    grdParagrafy->setObjectName(QStringLiteral("grdParagrafy"));
    grdParagrafy->setMinimumHeight(84);
    grdParagrafy->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    auto *srodek = new QWidget(dzielnik);
    auto *ls = new QVBoxLayout(srodek);
    ls->setContentsMargins(0, 0, 0, 0);
    lblGrupa = new QLabel(srodek);
    lblGrupa->setObjectName(QStringLiteral("lblGrupa"));
    ls->addWidget(lblGrupa);
    ls->addWidget(new QLabel(QStringLiteral("Paragrafy w grupie: "), srodek));
    grdPrzypisania = lista({QStringLiteral("Paragraf"), QStringLiteral("Nazwa"), QStringLiteral("Od"), QStringLiteral("Do")}, srodek);
    grdPrzypisania->setObjectName(QStringLiteral("grdPrzypisania"));
    grdPrzypisania->setMinimumHeight(84);
    grdPrzypisania->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ls->addWidget(grdPrzypisania);
    dzielnik->addWidget(grdParagrafy);
    dzielnik->addWidget(srodek);
    dzielnik->setChildrenCollapsible(false);
    l->addWidget(dzielnik, 1);

    // The event filter gives both lists the Enter and F3 keys. A header click starts the search on
    // the first column alone; the other columns are reached with F3.
    for (QTableWidget *t : {grdParagrafy, grdPrzypisania}) {
        t->installEventFilter(this);
        connect(t->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, t](int kolumna) {
            if (kolumna == 0)
                zacznijSzukanie(t, 0);
        });
    }
    // Double-clicking calls the same routines as the buttons, so a double-click above assigns and
    // one below removes.
    connect(grdParagrafy, &QTableWidget::itemDoubleClicked, this, [this] { btnDodajParagrafClick(); });
    connect(grdPrzypisania, &QTableWidget::itemDoubleClicked, this, [this] { btnUsunParagrafClick(); });

    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    btnDodajParagraf = new QPushButton(QStringLiteral("Dodaj paragraf"), strona);
    btnDodajParagraf->setObjectName(QStringLiteral("btnDodajParagraf"));
    btnUsunParagraf = new QPushButton(QStringLiteral("Usuń przypisanie"), strona);
    btnUsunParagraf->setObjectName(QStringLiteral("btnUsunParagraf"));
    for (QPushButton *b : {btnDodajParagraf, btnUsunParagraf}) {
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    connect(btnDodajParagraf, &QPushButton::clicked, this, &TfrmGrupyP::btnDodajParagrafClick);
    connect(btnUsunParagraf, &QPushButton::clicked, this, &TfrmGrupyP::btnUsunParagrafClick);
    przyciski->addStretch();
    auto *zamknij = new QPushButton(QStringLiteral("&Zamknij"), strona);
    zamknij->setAutoDefault(false);
    connect(zamknij, &QPushButton::clicked, this, &QDialog::close);
    przyciski->addWidget(zamknij);
    l->addLayout(przyciski);

    btnFiltr = new QToolButton(strona);
    btnFiltr->setObjectName(QStringLiteral("btnFiltr"));
    btnFiltr->setText(QStringLiteral("Filtr listy paragrafów"));
    btnFiltr->setCheckable(true);
    btnFiltr->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnFiltr->setArrowType(Qt::RightArrow);
    l->addWidget(btnFiltr);
    pnlFiltr = new QFrame(strona);
    pnlFiltr->setFrameShape(QFrame::StyledPanel);
    auto *lf = new QHBoxLayout(pnlFiltr);
    lf->addWidget(new QLabel(QStringLiteral(" Pokaż na liście: "), pnlFiltr));
    const char *tryby[] = {"wszystkie", "tylko dla bieżącego okresu", "wg stanu na dzień:"};
    auto *grupa = new QButtonGroup(pnlFiltr);
    for (int i = 0; i < 3; ++i) {
        rbFiltr[i] = new QRadioButton(QString::fromUtf8(tryby[i]), pnlFiltr);
        rbFiltr[i]->setObjectName(QStringLiteral("rbFiltr%1").arg(i));
        // The button's id is the filter mode itself: 0 for all, 1 for the current period, 2 for a
        // chosen day. It goes unchanged through UstawFiltrParagrafow to the module, so the order
        // of the captions matters.
        grupa->addButton(rbFiltr[i], i);
        lf->addWidget(rbFiltr[i]);
    }
    // Set before idToggled is connected, so the first read is left to UstawPrzeplyw.
    rbFiltr[1]->setChecked(true);
    edDataFiltru = new QDateEdit(QDate::currentDate(), pnlFiltr);
    edDataFiltru->setObjectName(QStringLiteral("edDataFiltru"));
    edDataFiltru->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edDataFiltru->setCalendarPopup(true);
    edDataFiltru->setVisible(false);
    lf->addWidget(edDataFiltru);
    lf->addStretch();
    pnlFiltr->setVisible(false);
    l->addWidget(pnlFiltr);
    connect(btnFiltr, &QToolButton::toggled, this, [this](bool on) {
        pnlFiltr->setVisible(on);
        btnFiltr->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    });
    // The id going off is skipped, and so is the reset to mode 1 that UstawPrzeplyw makes under
    // the flag before forcing its own load.
    connect(grupa, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_wczytywanie)
            UstawFiltrParagrafow(id);
    });
    // The date counts in mode 2 only. It is stored in the module before the list is read again.
    connect(edDataFiltru, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (m_wczytywanie || m_tagFiltru != 2)
            return;
        modul().DataFiltru = d;
        wczytajParagrafy();
        ustawPrzyciski();
    });

    // A child of the dialog and not of the page or a list, because it is laid over a column header
    // at a position worked out in dialog coordinates.
    edSzukaj = new QLineEdit(this);
    edSzukaj->setObjectName(QStringLiteral("edSzukaj"));
    edSzukaj->setVisible(false);
    edSzukaj->installEventFilter(this);
    connect(edSzukaj, &QLineEdit::textChanged, this, &TfrmGrupyP::szukaj);
    return strona;
}

// ---- groups --------------------------------------------------------------------------------------------

int TfrmGrupyP::idBiezacej() const
{
    // Gives 0 both when no row is selected and for a new group not yet saved, whose ID_GRPAR is 0.
    // Callers therefore test for an id above 0 before working on stored data.
    if (m_wiersz < 0 || m_wiersz >= m_grupy.size())
        return 0;
    return m_grupy.at(m_wiersz).value(QStringLiteral("ID_GRPAR")).toInt();
}

// Returns the row as loaded, without changes still sitting in the widgets; Zapisz collects those
// itself.
QVariantMap TfrmGrupyP::BiezacaGrupa() const
{
    return m_wiersz >= 0 && m_wiersz < m_grupy.size() ? m_grupy.at(m_wiersz) : QVariantMap();
}

// Rereads the groups and drops any edit in progress, so callers save first if the edit matters. A
// negative id keeps the current group selected; an id not found, such as 0 after a flow change,
// selects the first row.
void TfrmGrupyP::wczytajGrupy(int idDoWskazania)
{
    if (idDoWskazania < 0)
        idDoWskazania = idBiezacej();
    // Covers the itemChanged and currentCellChanged signals raised by the refill, which would
    // otherwise start an edit or a save halfway through loading.
    m_wczytywanie = true;
    m_stan = Stan::Przegladanie;
    m_grupy = modul().Grupy();
    grdGrupy->setRowCount(0);
    grdGrupy->setRowCount(int(m_grupy.size()));
    int wskazany = m_grupy.isEmpty() ? -1 : 0;
    const QColor tlo = QApplication::palette().color(QPalette::ToolTipBase);
    for (int r = 0; r < m_grupy.size(); ++r) {
        const QVariantMap &g = m_grupy.at(r);
        grdGrupy->setItem(r, 0, komorka(g.value(QStringLiteral("KOD_GRPAR")).toString().trimmed(), true));
        grdGrupy->setItem(r, 1, komorka(g.value(QStringLiteral("NAZWA")).toString(), true));
        // The fourth-digit text is read-only and tinted: it is changed through the check boxes,
        // not in the grid.
        auto *c = komorka(g.value(QStringLiteral("PAR4G")).toString().trimmed());
        c->setBackground(tlo);
        grdGrupy->setItem(r, 2, c);
        if (g.value(QStringLiteral("ID_GRPAR")).toInt() == idDoWskazania)
            wskazany = r;
    }
    m_wiersz = wskazany;
    if (wskazany >= 0)
        grdGrupy->setCurrentCell(wskazany, grdGrupy->currentColumn() < 0 ? 0 : grdGrupy->currentColumn());
    m_wczytywanie = false;
    // Called after the flag is cleared, because pokazGrupe sets and clears the same flag itself.
    pokazGrupe();
}

// Shows the digits and remarks of the current row. The flag keeps setPlainText from counting as an
// edit; being a plain bool it does not nest and is false on return, even if the caller had set it.
void TfrmGrupyP::pokazGrupe()
{
    m_wczytywanie = true;
    const QVariantMap g = BiezacaGrupa();
    pokazCyfry(g);
    memUwagi->setPlainText(g.value(QStringLiteral("UWAGI")).toString());
    m_wczytywanie = false;
    ustawPrzyciski();
}

// A digit is checked when its PAR4_n column holds "T" after trimming; an empty row, meaning no
// group, clears them all. The bold font is set here because the click handler that normally sets
// it does not run.
void TfrmGrupyP::pokazCyfry(const QVariantMap &grupa)
{
    for (int n = 0; n < 10; ++n) {
        QCheckBox *c = cbCyfry[std::size_t(n)];
        const QSignalBlocker b(c);
        const bool t = !grupa.isEmpty() && grupa.value(QStringLiteral("PAR4_%1").arg(n)).toString().trimmed() == QLatin1String("T");
        c->setChecked(t);
        QFont f = c->font();
        f.setBold(t);
        c->setFont(f);
    }
}

// The array index is the digit itself, so c[4] tells whether the group takes paragraphs whose
// fourth digit is 4.
std::array<bool, 10> TfrmGrupyP::cyfry() const
{
    std::array<bool, 10> c{};
    for (std::size_t n = 0; n < 10; ++n)
        c[n] = cbCyfry[n]->isChecked();
    return c;
}

void TfrmGrupyP::zaznaczCyfry(const char *ktore)
{
    const QString wybrane = QString::fromLatin1(ktore);
    for (int n = 0; n < 10; ++n) {
        QCheckBox *c = cbCyfry[std::size_t(n)];
        const bool t = wybrane.contains(QChar(u'0' + n));
        // Clicks the box instead of setting it, so its handler updates the font and starts the
        // edit. With "89", boxes 8 and 9 are clicked if clear and 0 to 7 if checked; boxes already
        // right are left alone, so a pattern that changes nothing starts no edit.
        if (c->isChecked() != t)
            c->click();
    }
}

void TfrmGrupyP::doEdycji()
{
    // Only browsing turns into editing. A row being inserted stays in Wstawianie, which Anuluj and
    // Usun rely on to tell a new group from a stored one.
    if (m_wczytywanie || m_stan != Stan::Przegladanie || m_wiersz < 0)
        return;
    m_stan = Stan::Edycja;
}

void TfrmGrupyP::Edytuj()
{
    if (m_wiersz < 0)
        return;
    doEdycji();
    grdGrupy->setFocus();
    // Opens the name cell if the cursor is there, else the code cell, since the third column
    // cannot be edited.
    grdGrupy->editItem(grdGrupy->item(m_wiersz, grdGrupy->currentColumn() == 1 ? 1 : 0));
}

void TfrmGrupyP::Wstaw()
{
    // The group in edit is saved first; if that is refused, no new row appears.
    if (!Zapisz())
        return;
    // Kept so that Anuluj can return to this group, as the new row has no id to find it by.
    m_idPrzedWstawieniem = idBiezacej();
    m_wczytywanie = true;
    const int r = int(m_grupy.size());
    // The new row exists only in memory, with id 0 and all ten digits set to "T", until Zapisz
    // stores it.
    m_grupy.append(QVariantMap{{QStringLiteral("ID_GRPAR"), 0}, {QStringLiteral("PRZEPLYW"), modul().Przeplyw}});
    for (int n = 0; n < 10; ++n)
        m_grupy.last().insert(QStringLiteral("PAR4_%1").arg(n), QStringLiteral("T"));
    grdGrupy->setRowCount(r + 1);
    grdGrupy->setItem(r, 0, komorka(QString(), true));
    grdGrupy->setItem(r, 1, komorka(QString(), true));
    grdGrupy->setItem(r, 2, komorka(QString()));
    // Set together with the cursor under the flag, so that the row handler does not try to save
    // the group being left.
    m_wiersz = r;
    grdGrupy->setCurrentCell(r, 0);
    m_wczytywanie = false;
    pokazGrupe();
    // Set before the editor opens; in Przegladanie, the first typed text would turn the new row
    // into an ordinary edit.
    m_stan = Stan::Wstawianie;
    grdGrupy->setFocus();
    grdGrupy->editItem(grdGrupy->item(r, 0));
}

// True means there is nothing left to save, whether it was stored now or nothing was in edit;
// false means refused, and the caller must stay where it is. Exceptions from the module pass
// through to the caller.
bool TfrmGrupyP::Zapisz()
{
    if (m_stan == Stan::Przegladanie || m_wiersz < 0)
        return true;
    // An open cell editor hands its text over first.
    if (QWidget *ed = QApplication::focusWidget(); ed && ed != grdGrupy && grdGrupy->isAncestorOf(ed))
        ed->clearFocus();
    // Works on a copy, so after a refusal m_grupy still holds the loaded values, while the grid
    // keeps what the user typed for correcting.
    QVariantMap g = m_grupy.at(m_wiersz);
    g.insert(QStringLiteral("KOD_GRPAR"), grdGrupy->item(m_wiersz, 0) ? grdGrupy->item(m_wiersz, 0)->text() : QString());
    g.insert(QStringLiteral("NAZWA"), grdGrupy->item(m_wiersz, 1) ? grdGrupy->item(m_wiersz, 1)->text() : QString());
    g.insert(QStringLiteral("UWAGI"), memUwagi->toPlainText());
    if (g.value(QStringLiteral("PRZEPLYW")).toString().trimmed().isEmpty())
        g.insert(QStringLiteral("PRZEPLYW"), modul().Przeplyw);
    // An id of 0 or less means the group was not stored; m_stan is then left as it was, so the
    // edit goes on.
    const int id = modul().ZapiszGrupe(g, cyfry());
    if (id <= 0)
        return false;
    m_stan = Stan::Przegladanie;
    // Selects by id and not by row, since a changed code or name can move the group within the
    // reread list.
    wczytajGrupy(id);
    return true;
}

void TfrmGrupyP::Anuluj()
{
    // The id must be taken before the reload. A cancelled insertion goes back to the group
    // selected before it, a cancelled edit to the same group with its stored values.
    const int id = m_stan == Stan::Wstawianie ? m_idPrzedWstawieniem : idBiezacej();
    m_stan = Stan::Przegladanie;
    wczytajGrupy(id);
}

void TfrmGrupyP::Usun()
{
    // A row still being inserted has nothing stored to delete, so deleting it amounts to
    // cancelling.
    if (m_stan == Stan::Wstawianie) {
        Anuluj();
        return;
    }
    const int id = idBiezacej();
    if (id <= 0)
        return;
    if (modul().UsunGrupe(id)) {
        // The position is remembered because wczytajGrupy moves m_wiersz to the first row. The
        // next group then takes the deleted one's place: deleting row 4 of 5 (counted from 0)
        // leaves 4 rows and selects min(4, 3) = 3.
        const int r = m_wiersz;
        m_stan = Stan::Przegladanie;
        wczytajGrupy(0);
        if (!m_grupy.isEmpty())
            IdzDo(std::min(r, int(m_grupy.size()) - 1));
    }
}

void TfrmGrupyP::Odswiez()
{
    // Reloading discards edits, so a refused save also stops the refresh.
    if (Zapisz())
        wczytajGrupy(idBiezacej());
}

void TfrmGrupyP::IdzDo(int wiersz)
{
    if (wiersz < 0 || wiersz >= grdGrupy->rowCount())
        return;
    // Changes just the grid's cursor; the currentCellChanged handler then saves the old row and
    // shows the new one, as with a mouse click.
    grdGrupy->setCurrentCell(wiersz, std::max(0, grdGrupy->currentColumn()));
}

// Switches the whole window to income or expenditure. Callers must have saved already, because the
// reload drops an edit in progress. With the flow unchanged, it only shows the current group
// again.
void TfrmGrupyP::UstawPrzeplyw(const QString &przeplyw)
{
    {
        // Blocked so that setting the button does not come back here through zmienPrzeplyw.
        const QSignalBlocker b1(rbDochody), b2(rbWydatki);
        (przeplyw == QLatin1String("W") ? rbWydatki : rbDochody)->setChecked(true);
    }
    if (przeplyw != modul().Przeplyw) {
        // Set before the lists are read, as Wstaw and wczytajPrzypisania take the flow from the
        // module.
        modul().Przeplyw = przeplyw;
        wczytajGrupy(0);
        m_wczytywanie = true;
        rbFiltr[1]->setChecked(true);
        m_wczytywanie = false;
        // No group has the id -1, so the next visit to the assignment tab rereads the list even if
        // the group's id looks the same.
        m_tagPrzypisan = -1;
        // Forced, because mode 1 is often the one already set and the paragraphs would then stay
        // those of the other flow.
        UstawFiltrParagrafow(1, true);
        if (grdParagrafy->rowCount() > 0)
            grdParagrafy->setCurrentCell(0, 0);
    }
    pokazGrupe();
}

void TfrmGrupyP::ButtonDopiszGrupyUstawoweClick()
{
    try {
        // The reload below would drop an unsaved edit, so it is stored first or the action is
        // given up.
        if (!Zapisz())
            return;
        if (modul().DopiszGrupyUstawowe()) {
            ButtonDopiszGrupyUstawowe->setVisible(false);
            wczytajGrupy();
            // The added groups may bring assignments with them, so those are read again on the
            // next visit to the tab.
            m_tagPrzypisan = -1;
        }
    } catch (...) {
        ObsluzBladKontekst(QStringLiteral("TfrmGrupyP.ButtonDopiszGrupyUstawoweClick"));
    }
}

// ---- tabs ------------------------------------------------------------------------------------------------

void TfrmGrupyP::zmianaZakladki(int indeks)
{
    if (m_wczytywanie)
        return;
    // Leaving the groups page saves the edit, so the assignment page works with a stored group. On
    // refusal the tab is switched back under the flag, and m_zakladka stays 0.
    if (m_zakladka == 0 && indeks != 0 && !Zapisz()) {
        m_wczytywanie = true;
        Zakladki->setCurrentIndex(0);
        m_wczytywanie = false;
        return;
    }
    m_zakladka = indeks;
    zakonczSzukanie();
    if (indeks == 1) {
        const QVariantMap g = BiezacaGrupa();
        lblGrupa->setText(QStringLiteral("Grupa: ") + g.value(QStringLiteral("KOD_GRPAR")).toString().trimmed() + QStringLiteral("  ")
                          + g.value(QStringLiteral("NAZWA")).toString());
        // The assignments are read again only if the group differs from the one last shown;
        // switching back and forth on one group makes no new read.
        if (idBiezacej() != m_tagPrzypisan) {
            m_tagPrzypisan = idBiezacej();
            wczytajPrzypisania();
        }
        // Needs m_przypisania of the group now shown, so it follows the read above.
        pokolorujParagrafy();
        grdParagrafy->setFocus();
        if (grdParagrafy->currentRow() < 0 && grdParagrafy->rowCount() > 0)
            grdParagrafy->setCurrentCell(0, 0);
    }
    ustawPrzyciski();
}

void TfrmGrupyP::ustawPrzyciski()
{
    // The buttons belong to the second page, so a call made before that page exists does nothing.
    if (!btnDodajParagraf)
        return;
    // A group without an id cannot take paragraphs, as an assignment refers to ID_GRPAR.
    btnDodajParagraf->setEnabled(grdParagrafy->rowCount() > 0 && !m_grupy.isEmpty() && idBiezacej() > 0);
    btnUsunParagraf->setEnabled(!m_przypisania.isEmpty());
}

// ---- paragraphs ----------------------------------------------------------------------------------------

void TfrmGrupyP::UstawFiltrParagrafow(int tryb, bool wymus)
{
    // Choosing the day mode afresh starts from today and not from a date left over from earlier
    // use.
    if (tryb == 2 && !edDataFiltru->isVisible() && edDataFiltru->date() != QDate::currentDate() && m_tagFiltru != 2) {
        const QSignalBlocker b(edDataFiltru);
        edDataFiltru->setDate(QDate::currentDate());
    }
    edDataFiltru->setVisible(tryb == 2);
    // Choosing the mode already set does not reread the list unless forced, as after a flow
    // change.
    if (tryb != m_tagFiltru || wymus) {
        m_tagFiltru = tryb;
        if (tryb == 2)
            modul().DataFiltru = edDataFiltru->date();
        wczytajParagrafy();
    }
    ustawPrzyciski();
}

void TfrmGrupyP::wczytajParagrafy()
{
    QString par;
    // Remembers the selected paragraph by code and version, since its row number changes with the
    // filter. This must happen before m_paragrafy is replaced below.
    int hist = -1;
    if (const int r = grdParagrafy->currentRow(); r >= 0 && r < m_paragrafy.size()) {
        par = m_paragrafy.at(r).value(kPar).toString();
        hist = m_paragrafy.at(r).value(QStringLiteral("HIST")).toInt();
    }
    m_paragrafy = modul().Paragrafy(m_tagFiltru);
    grdParagrafy->setRowCount(0);
    grdParagrafy->setRowCount(int(m_paragrafy.size()));
    int wskazany = m_paragrafy.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_paragrafy.size(); ++r) {
        const QVariantMap &p = m_paragrafy.at(r);
        grdParagrafy->setItem(r, 0, komorka(p.value(kPar).toString().trimmed()));
        grdParagrafy->setItem(r, 1, komorka(p.value(QStringLiteral("NAZWA")).toString()));
        grdParagrafy->setItem(r, 2, komorka(tekstDaty(p.value(QStringLiteral("DPOCZ")))));
        grdParagrafy->setItem(r, 3, komorka(tekstDaty(p.value(QStringLiteral("DKON")))));
        if (p.value(kPar).toString() == par && p.value(QStringLiteral("HIST")).toInt() == hist)
            wskazany = r;
    }
    if (wskazany >= 0)
        grdParagrafy->setCurrentCell(wskazany, 0);
    // The refill creates new items without marks, so the colours have to be put on again.
    pokolorujParagrafy();
}

void TfrmGrupyP::pokolorujParagrafy()
{
    QSet<QString> przypisane;
    // A version is identified by code and HIST joined with a slash. The separator keeps pairs
    // apart: "401/2" and "40/12" would both read "4012" without it.
    for (const QVariantMap &p : std::as_const(m_przypisania))
        przypisane.insert(p.value(kPar).toString().trimmed() + QLatin1Char('/') + p.value(QStringLiteral("HIST")).toString());
    const QColor szary = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QColor tekst = QApplication::palette().color(QPalette::Text);
    for (int r = 0; r < m_paragrafy.size(); ++r) {
        const QVariantMap &p = m_paragrafy.at(r);
        const bool jest = przypisane.contains(p.value(kPar).toString().trimmed() + QLatin1Char('/') + p.value(QStringLiteral("HIST")).toString());
        const bool nieaktywny = modul().NieaktywnyWOkresie(p.value(QStringLiteral("DPOCZ")), p.value(QStringLiteral("DKON")));
        for (int k = 0; k < 4; ++k) {
            QTableWidgetItem *i = grdParagrafy->item(r, k);
            if (!i)
                continue;
            QFont f = i->font();
            // Italics and grey mark paragraphs already in the group. They are set both ways
            // because this also runs on existing cells, where a removed assignment must lose its
            // mark.
            f.setItalic(jest);
            i->setFont(f);
            i->setForeground(jest ? szary : tekst);
            oznaczNieaktywny(i, nieaktywny);
        }
    }
}

// Reads the assignments of m_tagPrzypisan, or clears the list when that is not a real id. The
// first argument is ignored; par and hist name the row to select, and par must come trimmed to
// match. When no row matches, the first one is selected.
void TfrmGrupyP::wczytajPrzypisania(int, const QString &par, int hist)
{
    m_przypisania = m_tagPrzypisan > 0 ? modul().Przypisania(m_tagPrzypisan) : QList<QVariantMap>();
    // An assignment row carries names and dates for both flows, told apart by suffix: for
    // expenditure the start is read from DPOCZ_W, otherwise from DPOCZ_D.
    const QString s = modul().Przeplyw == QLatin1String("W") ? QStringLiteral("_W") : QStringLiteral("_D");
    grdPrzypisania->setRowCount(0);
    grdPrzypisania->setRowCount(int(m_przypisania.size()));
    int wskazany = m_przypisania.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_przypisania.size(); ++r) {
        const QVariantMap &p = m_przypisania.at(r);
        const QVariant od = p.value(QStringLiteral("DPOCZ") + s), doDnia = p.value(QStringLiteral("DKON") + s);
        grdPrzypisania->setItem(r, 0, komorka(p.value(kPar).toString().trimmed()));
        grdPrzypisania->setItem(r, 1, komorka(p.value(QStringLiteral("NAZWA") + s).toString()));
        grdPrzypisania->setItem(r, 2, komorka(tekstDaty(od)));
        grdPrzypisania->setItem(r, 3, komorka(tekstDaty(doDnia)));
        if (modul().NieaktywnyWOkresie(od, doDnia))
            for (int k = 0; k < 4; ++k)
                oznaczNieaktywny(grdPrzypisania->item(r, k), true);
        if (p.value(kPar).toString().trimmed() == par && p.value(QStringLiteral("HIST")).toInt() == hist)
            wskazany = r;
    }
    if (wskazany >= 0)
        grdPrzypisania->setCurrentCell(wskazany, 0);
}

void TfrmGrupyP::btnDodajParagrafClick()
{
    // Enter and double-click call this directly, past the button, so its enabled state is checked
    // here as well.
    if (!btnDodajParagraf->isEnabled())
        return;
    try {
        const int r = grdParagrafy->currentRow();
        const QVariantMap p = r >= 0 && r < m_paragrafy.size() ? m_paragrafy.at(r) : QVariantMap();
        const QString par = p.value(kPar).toString().trimmed();
        const int hist = p.value(QStringLiteral("HIST")).toInt();
        // Uses the group whose assignments are shown, so the duplicate check below and the
        // insertion concern the same group.
        const int id = m_tagPrzypisan;
        bool jest = false;
        for (const QVariantMap &a : std::as_const(m_przypisania))
            jest = jest || (a.value(kPar).toString().trimmed() == par && a.value(QStringLiteral("HIST")).toInt() == hist);
        // A paragraph version already in the group is not added twice; it is only selected in the
        // lower list.
        if (jest && !par.isEmpty()) {
            wczytajPrzypisania(0, par, hist);
        } else if (!par.isEmpty() && id > 0) {
            modul().DodajPrzypisanie(par, hist, id);
            wczytajPrzypisania(0, par, hist);
        } else {
            KomunikatX(QStringLiteral("Pusty paragraf lub grupa - przypisanie anulowane."), KomunikatFlaga::Blad | KomunikatFlaga::Ok);
        }
        pokolorujParagrafy();
        // Moves on to the next paragraph, so pressing Enter repeatedly assigns consecutive ones;
        // on the last row the cursor stays.
        if (r + 1 < grdParagrafy->rowCount())
            grdParagrafy->setCurrentCell(r + 1, std::max(0, grdParagrafy->currentColumn()));
        ustawPrzyciski();
    } catch (...) {
        ObsluzBladKomunikat(QStringLiteral("TfrmGrupyP.btnDodajParagrafClick"), QStringLiteral("Błąd w trakcie przypisywania paragrafu do grupy."));
    }
}

void TfrmGrupyP::btnUsunParagrafClick()
{
    const int r = grdPrzypisania->currentRow();
    if (r < 0 || r >= m_przypisania.size())
        return;
    try {
        // A reference into the list, valid only until wczytajPrzypisania replaces it, so the
        // delete call is the last to use it.
        const QVariantMap &p = m_przypisania.at(r);
        modul().UsunPrzypisanie(p.value(kPar).toString(), p.value(QStringLiteral("ID_GRPAR")).toInt(), p.value(QStringLiteral("HIST")).toInt());
        wczytajPrzypisania();
        // Keeps the cursor near the removed row: taking row 2 of 3 leaves 2 rows and selects
        // min(2, 1) = 1.
        if (!m_przypisania.isEmpty())
            grdPrzypisania->setCurrentCell(std::min(r, int(m_przypisania.size()) - 1), 0);
        // The removed paragraph loses its grey italics in the upper list.
        pokolorujParagrafy();
        ustawPrzyciski();
    } catch (...) {
        ObsluzBladKomunikat(QStringLiteral("TfrmGrupyP.btnUsunParagrafClick"), QStringLiteral("Błąd w trakcie usuwania przypisania."));
    }
}

// ---- quick search --------------------------------------------------------------------------------------

void TfrmGrupyP::zacznijSzukanie(QTableWidget *lista, int kolumna)
{
    if (!lista || kolumna < 0)
        return;
    m_szukanaLista = lista;
    m_szukanaKolumna = kolumna;
    QHeaderView *h = lista->horizontalHeader();
    // The header works in its own coordinates and the field in the dialog's, so the column's left
    // edge is converted before the field is laid over it.
    const QPoint p = h->mapTo(this, QPoint(h->sectionViewportPosition(kolumna), 0));
    edSzukaj->setGeometry(p.x(), p.y(), h->sectionSize(kolumna), h->height());
    // Three characters are enough for a paragraph code; the other columns take longer text.
    edSzukaj->setMaxLength(kolumna == 0 ? 3 : 256);
    // Cleared before it is shown, so that szukaj, which ignores a hidden field, does not move the
    // selection.
    edSzukaj->clear();
    edSzukaj->show();
    edSzukaj->raise();
    edSzukaj->setFocus();
}

void TfrmGrupyP::szukaj(const QString &tekst)
{
    if (!m_szukanaLista || !edSzukaj->isVisible())
        return;
    const QString t = tekst.trimmed();
    for (int r = 0; r < m_szukanaLista->rowCount(); ++r) {
        const QTableWidgetItem *i = m_szukanaLista->item(r, m_szukanaKolumna);
        // Selects the first row whose text begins with what was typed, ignoring case: "40" stops
        // at the first entry starting with 40. Without a match the selection stays, and empty text
        // matches the first row.
        if (i && i->text().startsWith(t, Qt::CaseInsensitive)) {
            m_szukanaLista->setCurrentCell(r, m_szukanaKolumna);
            m_szukanaLista->scrollToItem(i);
            return;
        }
    }
}

void TfrmGrupyP::zakonczSzukanie()
{
    // Makes repeated calls harmless: Enter closes the field, and the loss of focus that follows
    // asks for the same again.
    if (!edSzukaj || !edSzukaj->isVisible())
        return;
    edSzukaj->hide();
    if (m_szukanaLista)
        m_szukanaLista->setFocus();
}

bool TfrmGrupyP::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // Enter and Escape end the search and are swallowed here, otherwise Escape would go on to the
    // dialog and close it. Losing focus also ends the search, but that event is passed on, as the
    // field needs it too.
    if (obiekt == edSzukaj) {
        if (zdarzenie->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(zdarzenie)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape) {
                zakonczSzukanie();
                return true;
            }
        } else if (zdarzenie->type() == QEvent::FocusOut) {
            zakonczSzukanie();
        }
        return QDialog::eventFilter(obiekt, zdarzenie);
    }
    if ((obiekt == grdParagrafy || obiekt == grdPrzypisania) && zdarzenie->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(zdarzenie)->key();
        // Enter assigns in the upper list and removes in the lower one; returning true keeps the
        // key from reaching the table and the dialog.
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (obiekt == grdParagrafy)
                btnDodajParagrafClick();
            else
                btnUsunParagrafClick();
            return true;
        }
        if (k == Qt::Key_F3) {
            auto *t = static_cast<QTableWidget *>(obiekt);
            // An empty list has no current column and reports -1, so the search falls back to the
            // first one.
            zacznijSzukanie(t, std::max(0, t->currentColumn()));
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- closing -------------------------------------------------------------------------------------------

void TfrmGrupyP::closeEvent(QCloseEvent *zdarzenie)
{
    // A group in edit is written; a refused one has been told and is given up.
    try {
        Zapisz();
    } catch (...) {
        ObsluzBladKontekst(QStringLiteral("TfrmGrupyP.FormClose"));
    }
    // QDialog::closeEvent calls reject() on a visible dialog, which calls Zapisz again. With the
    // state back at Przegladanie that second call does nothing; otherwise a refused group would be
    // tried and reported twice.
    m_stan = Stan::Przegladanie;
    QDialog::closeEvent(zdarzenie);
}

void TfrmGrupyP::reject()
{
    // While the search field is open, the first cancel closes only that field and the window
    // stays.
    if (edSzukaj && edSzukaj->isVisible()) {
        zakonczSzukanie();
        return;
    }
    try {
        Zapisz();
    } catch (...) {
        ObsluzBladKontekst(QStringLiteral("TfrmGrupyP.FormClose"));
    }
    // Gives up a group that could not be saved, so that nothing tries to store it while the dialog
    // closes.
    m_stan = Stan::Przegladanie;
    QDialog::reject();
}
