/*
 * Builds the modal accounts dialog over a TdtmUser module: the grids and edits work on the
 * module's data sources, and the handlers pass the user's actions back to it. PokazUzytkownikow
 * opens the module, constructs the dialog and runs it. The module's signals about its mode and the
 * selected user then decide which controls are enabled or shown. On closing, done() writes out the
 * edits and closes the module before the dialog itself ends. The module must outlive the dialog,
 * which keeps a reference to it and leaves two callbacks in it until the destructor clears them.
 */
#include "core/ui/UsersDlg.h"

#include "core/Ask.h"
#include "core/DmUser.h"
#include "core/ui/KolumnySiatki.h"
#include "core/ui/Nawigator.h"
#include "core/ui/PoleWyboru.h"
#include "core/ui/PokazModalnie.h"
#include "core/Users.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/ui/uPomoc.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Table.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// Shows only the named fields, with their captions (and widths in characters).
struct Kolumna {
    QString nazwa, etykieta;
    // Zero leaves the field's display width as it is.
    int szerokosc = 0;
};

// Hides every field first and then shows the listed ones, so a field missing from the list
// disappears from view. Names are compared without regard to case, and a listed name that matches
// no field is passed over in silence.
void pokazPola(db::DataSet &ds, const QList<Kolumna> &pola)
{
    for (const auto &f : ds.fieldList()) {
        f->setVisible(false);
        for (const Kolumna &k : pola)
            if (f->fieldName().compare(k.nazwa, Qt::CaseInsensitive) == 0) {
                f->setVisible(true);
                f->setDisplayLabel(k.etykieta);
                if (k.szerokosc)
                    f->setDisplayWidth(k.szerokosc);
            }
    }
}

// A check-box column that toggles the Boolean field "Zapis" of the row.
TPoleWyboru *kolumnaZapisu(db::DataGrid *siatka, db::MemTable *lista, QObject *wlasciciel)
{
    // The delegate belongs to `wlasciciel`. Both callers pass the grid itself, so the callback,
    // which holds the grid's pointer, goes away together with it.
    auto *d = new TPoleWyboru(wlasciciel);
    d->przelacz = [siatka, lista](int wiersz) {
        // Checked here as well as in the delegate, because the dialog's eventFilter calls this
        // callback directly for Space and so skips the delegate's own test for a disabled cell.
        if (lista->readOnly() || !siatka->isEnabled())
            return;
        try {
            // The edit below works on the list's current record, so the row must become current
            // first; without this the tick could change in another row. If the move is refused,
            // nothing is edited.
            if (!siatka->dataModel()->setCurrentRow(wiersz))
                return;
            lista->edit();
            db::Field &f = lista->fieldByName(QStringLiteral("Zapis"));
            f.setAsBoolean(!f.asBoolean());
            lista->post();
        } catch (...) {
            // The callback runs inside Qt's event delivery, which an exception must not pass
            // through, so errors are handled here.
            ZDutils::ObsluzBlad(QStringLiteral("TUsersDlg"), QString(), true, QString(), true);
        }
    };
    const int kolumna = siatka->dataModel()->columnOf(QStringLiteral("Zapis"));
    // A negative number means the grid has no such column. The delegate is then created but
    // attached to nothing.
    if (kolumna >= 0)
        siatka->setItemDelegateForColumn(kolumna, d);
    return d;
}

} // namespace

TUsersDlg::TUsersDlg(TdtmUser &modul, bool administrator, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_modul(modul),
      m_administrator(administrator)
{
    setObjectName(QStringLiteral("UsersDlg"));
    setWindowTitle(QStringLiteral("Użytkownicy ..."));
    setModal(true);

    // The visible fields, captions and widths are set before the grids are created over the same
    // data sets.
    pokazPola(*modul.TblUsr, {{QStringLiteral("USERID"), QStringLiteral("Identyfikator"), 12},
                              {QStringLiteral("IMIE"), QStringLiteral("Imię")},
                              {QStringLiteral("NAZWISKO"), QStringLiteral("Nazwisko")},
                              {QStringLiteral("Rok"), QStringLiteral("Rok")},
                              {QStringLiteral("Kwartal"), QStringLiteral("Okres")},
                              {QStringLiteral("LOGIN"), QStringLiteral("Login")}});
    pokazPola(*modul.TblRights,
              {{QStringLiteral("OPCJA"), QStringLiteral("Opcja"), 24}, {QStringLiteral("VAL1"), QStringLiteral("Prawo"), 6}});
    pokazPola(*modul.memJB, {{QStringLiteral("ID_JB"), QStringLiteral("ID_JB")},
                             {QStringLiteral("URZAD"), QStringLiteral("Nazwa"), 30},
                             {QStringLiteral("Zapis"), QStringLiteral("Edycja")}});
    pokazPola(*modul.memSpr, {{QStringLiteral("Spr"), QStringLiteral("Spr")},
                              {QStringLiteral("Nazwa"), QStringLiteral("Nazwa"), 30},
                              {QStringLiteral("Zapis"), QStringLiteral("Edycja")}});

    auto *glowny = new QVBoxLayout(this);
    PageUsers = new QTabWidget(this);
    PageUsers->setObjectName(QStringLiteral("PageUsers"));
    glowny->addWidget(PageUsers);
    auto *TabUser = new QWidget(PageUsers);
    TabUser->setObjectName(QStringLiteral("TabUser"));
    PageUsers->addTab(TabUser, QStringLiteral("Użytkownicy"));
    auto *strona = new QHBoxLayout(TabUser);

    // The users and the selected user's data.
    auto *lewa = new QVBoxLayout;
    strona->addLayout(lewa, 3);
    gridUzytkownikow = new db::DataGrid(modul.SrcUsr, TabUser);
    gridUzytkownikow->setObjectName(QStringLiteral("GridUsers"));
    // The grid only selects a user; the values are changed in the edits below, which are bound to
    // the same data source.
    gridUzytkownikow->setReadOnly(true);
    gridUzytkownikow->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridUzytkownikow->setToolTip(QStringLiteral("lista osób zarejestrowanych w systemie"));
    UstawKolejnoscKolumn(gridUzytkownikow, {QStringLiteral("USERID"), QStringLiteral("IMIE"), QStringLiteral("NAZWISKO"),
                                            QStringLiteral("Rok"), QStringLiteral("Kwartal"), QStringLiteral("LOGIN")});
    lewa->addWidget(gridUzytkownikow);
    nawigator = new TNawigator(modul.SrcUsr, TNawigator::Ruch | TNawigator::Edycja, TabUser);
    nawigator->setObjectName(QStringLiteral("NavigUsers"));
    lewa->addWidget(nawigator);

    auto *dane = new QFormLayout;
    lewa->addLayout(dane);
    edImie = new QLineEdit(TabUser);
    edImie->setObjectName(QStringLiteral("edImie"));
    edNazwisko = new QLineEdit(TabUser);
    edNazwisko->setObjectName(QStringLiteral("edNazwisko"));
    EdUID = new QLineEdit(TabUser);
    EdUID->setObjectName(QStringLiteral("EdUID"));
    EdUID->setReadOnly(true);
    // This capitalization changes only how the text is drawn: "abc" looks like "ABC", while the
    // edit's text and the bound field keep their letters.
    QFont wielkie = EdUID->font();
    wielkie.setCapitalization(QFont::AllUppercase);
    EdUID->setFont(wielkie);
    EdStan = new QLineEdit(TabUser);
    EdStan->setObjectName(QStringLiteral("EdStan"));
    edUser = new QLineEdit(TabUser);
    edUser->setObjectName(QStringLiteral("edUser"));
    dane->addRow(QStringLiteral("Imię"), edImie);
    dane->addRow(QStringLiteral("Nazwisko"), edNazwisko);
    dane->addRow(QStringLiteral("Identyfikator"), EdUID);
    dane->addRow(QStringLiteral("Stanowisko"), EdStan);
    dane->addRow(QStringLiteral("Login"), edUser);
    // The filter makes Enter in these edits move the focus on instead of pressing a button of the
    // dialog.
    for (QLineEdit *e : {edImie, edNazwisko, EdUID, EdStan, edUser})
        e->installEventFilter(this);
    // The binder ties each edit to one field of the users' source. Text still waiting in an edit
    // is written out by updateRecord() in done().
    m_pola = new db::FieldBinder(modul.SrcUsr, this);
    m_pola->bind(edImie, QStringLiteral("IMIE"));
    m_pola->bind(edNazwisko, QStringLiteral("NAZWISKO"));
    m_pola->bind(EdUID, QStringLiteral("USERID"));
    m_pola->bind(EdStan, QStringLiteral("POSITION_"));
    m_pola->bind(edUser, QStringLiteral("LOGIN"));

    auto *przyciskiDanych = new QHBoxLayout;
    lewa->addLayout(przyciskiDanych);
    BtnPass = new QPushButton(QStringLiteral("Hasło ..."), TabUser);
    BtnPass->setObjectName(QStringLiteral("BtnPass"));
    connect(BtnPass, &QPushButton::clicked, this, &TUsersDlg::BtnPassClick);
    przyciskiDanych->addWidget(BtnPass);
    // A second navigator with only save and cancel. It starts hidden, and poZmianieTrybu shows it
    // just while a new user is being entered.
    Navig1 = new TNawigator(modul.SrcUsr, TNawigator::Zapisz | TNawigator::Anuluj, TabUser);
    Navig1->setObjectName(QStringLiteral("Navig1"));
    Navig1->hide();
    przyciskiDanych->addWidget(Navig1);
    przyciskiDanych->addStretch();

    // The rights and the access lists.
    auto *prawa = new QGroupBox(QStringLiteral("Prawa dostępu"), TabUser);
    prawa->setObjectName(QStringLiteral("grpPrawa"));
    strona->addWidget(prawa, 2);
    auto *prawaL = new QVBoxLayout(prawa);
    CPrawa = new QComboBox(prawa);
    CPrawa->setObjectName(QStringLiteral("CPrawa"));
    CPrawa->addItems({QStringLiteral("Uprawnienia"), QStringLiteral("JST")});
    // Although hidden, the chooser is still used: its first entry names the group passed to the
    // module at the end of the constructor.
    CPrawa->setVisible(false);
    // Connected after the entries are added: adding the first one moves the index from -1 to 0 and
    // would otherwise run the handler in the middle of construction.
    connect(CPrawa, &QComboBox::currentIndexChanged, this, &TUsersDlg::CPrawaChange);
    prawaL->addWidget(CPrawa);
    GridPrawa = new db::DataGrid(modul.SrcRights, prawa);
    GridPrawa->setObjectName(QStringLiteral("GridPrawa"));
    GridPrawa->setReadOnly(true);
    GridPrawa->setSelectionBehavior(QAbstractItemView::SelectRows);
    // This delegate gets no `przelacz`, so it only draws the tick and refuses every event. A right
    // is switched through GridPrawaDblClick, by a double click or from the keyboard.
    auto *tik = new TPoleWyboru(GridPrawa);
    const int kolumnaPrawa = GridPrawa->dataModel()->columnOf(QStringLiteral("VAL1"));
    if (kolumnaPrawa >= 0)
        GridPrawa->setItemDelegateForColumn(kolumnaPrawa, tik);
    connect(GridPrawa, &QAbstractItemView::doubleClicked, this, &TUsersDlg::GridPrawaDblClick);
    prawaL->addWidget(GridPrawa, 1);

    stronyDostepu = new QTabWidget(prawa);
    stronyDostepu->setObjectName(QStringLiteral("PageDostep"));
    prawaL->addWidget(stronyDostepu, 1);
    auto *stronaJB = new QWidget(stronyDostepu);
    auto *jbL = new QVBoxLayout(stronaJB);
    auto *sort = new QHBoxLayout;
    sort->addWidget(new QLabel(QStringLiteral("Sortowanie"), stronaJB));
    cmbIndex = new QComboBox(stronaJB);
    cmbIndex->setObjectName(QStringLiteral("cmbIndex"));
    cmbIndex->addItems({QStringLiteral("ID_JB"), QStringLiteral("Nazwa")});
    // As with CPrawa, connected after filling, so that building the dialog does not ask the module
    // to sort.
    connect(cmbIndex, &QComboBox::currentIndexChanged, this, &TUsersDlg::cmbIndexChange);
    sort->addWidget(cmbIndex);
    sort->addStretch();
    jbL->addLayout(sort);
    dbgJB = new db::DataGrid(modul.srcMemJB, stronaJB);
    dbgJB->setObjectName(QStringLiteral("dbgJB"));
    dbgJB->setReadOnly(true);
    kolumnaZapisu(dbgJB, modul.memJB, dbgJB);
    // The units' names take what the list's other columns leave.
    if (const int nazwa = dbgJB->dataModel()->columnOf(QStringLiteral("URZAD")); nazwa >= 0)
        dbgJB->horizontalHeader()->setSectionResizeMode(nazwa, QHeaderView::Stretch);
    jbL->addWidget(dbgJB);
    stronyDostepu->addTab(stronaJB, QStringLiteral("JB"));
    // This grid is itself the page of the tab, with no widget around it as the units have.
    dbgSpr = new db::DataGrid(modul.srcMemSpr, stronyDostepu);
    dbgSpr->setObjectName(QStringLiteral("dbgSpr"));
    dbgSpr->setReadOnly(true);
    kolumnaZapisu(dbgSpr, modul.memSpr, dbgSpr);
    stronyDostepu->addTab(dbgSpr, QStringLiteral("Sprawozdania"));

    // The bottom panel.
    auto *dol = new QHBoxLayout;
    glowny->addLayout(dol);
    auto *pomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    pomoc->setObjectName(QStringLiteral("HelpBtn"));
    connect(pomoc, &QPushButton::clicked, this, &TUsersDlg::HelpBtnClick);
    uPomoc::UstawTemat(*this, QStringLiteral("3.3 Dodawanie użytkowników i ustawianie uprawnień"));
    dol->addWidget(pomoc);
    dol->addStretch();
    auto *zamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    zamknij->setObjectName(QStringLiteral("BtnZamknij"));
    // accept() ends in done(), so this button saves and can be refused in the same way as Esc.
    connect(zamknij, &QPushButton::clicked, this, &QDialog::accept);
    dol->addWidget(zamknij);

    // The grids' keys (eventFilter): Enter is the row's own, never the
    // dialog's default button ("Hasło ...").
    for (db::DataGrid *siatka : {gridUzytkownikow, GridPrawa, dbgJB, dbgSpr})
        siatka->installEventFilter(this);

    // Changing pages is refused while a new user is being entered.
    connect(PageUsers, &QTabWidget::currentChanged, this, [this](int i) {
        // The signal comes after the page has changed, so refusing means switching back. That
        // switch raises the signal again, this time with the users' page, and the condition stops
        // it there.
        if (m_modul.tryb() == TdtmUser::Wstawianie && i != m_stronaUzytkownikow)
            PageUsers->setCurrentIndex(m_stronaUzytkownikow);
    });
    connect(&modul, &TdtmUser::zmianaTrybu, this, &TUsersDlg::poZmianieTrybu);
    connect(&modul, &TdtmUser::zmianaUzytkownika, this, &TUsersDlg::poZmianieUzytkownika);
    // Both callbacks hold `this`, so they may stay in the module only as long as the dialog lives;
    // the destructor clears them. Each brings up the users' page first, since an edit on a hidden
    // page could not take the focus.
    modul.PokazPoleLoginu = [this] {
        PageUsers->setCurrentIndex(m_stronaUzytkownikow);
        edUser->setFocus();
    };
    modul.PokazPoleIdentyfikatora = [this] {
        PageUsers->setCurrentIndex(m_stronaUzytkownikow);
        EdUID->setFocus();
    };

    // Activation: group 0, the password button for administrators, the lists by the selected user.
    modul.UstawGrupe(CPrawa->itemText(0));
    BtnPass->setEnabled(m_administrator);
    PageUsers->setCurrentIndex(m_stronaUzytkownikow);
    // The module was opened before the signals were connected, so both handlers are run once by
    // hand to bring the controls in line with its present state.
    poZmianieTrybu();
    poZmianieUzytkownika();
    resize(900, 560);
}

// The module lives on after the dialog, and a call through either callback would then reach a
// destroyed object.
TUsersDlg::~TUsersDlg()
{
    m_modul.PokazPoleLoginu = nullptr;
    m_modul.PokazPoleIdentyfikatora = nullptr;
}

// Sets the controls from the module's current mode and not from what changed, so it can be run at
// any time, as the constructor does. Entering a new user opens the login, shows save and cancel,
// and locks the rights; leaving that mode reverses each of these.
void TUsersDlg::poZmianieTrybu()
{
    const bool wstawianie = m_modul.tryb() == TdtmUser::Wstawianie;
    // A login is fixed once saved: editable only while a new user is entered.
    edUser->setReadOnly(!wstawianie);
    CPrawa->setEnabled(!wstawianie);
    GridPrawa->setEnabled(!wstawianie);
    Navig1->setVisible(wstawianie);
    // The focus moves only when the users' page is the one in view.
    if (wstawianie && PageUsers->currentIndex() == m_stronaUzytkownikow)
        edUser->setFocus();
}

// Each access list is enabled by the module's answer about the matching right over everything:
// "Wszystkie JB" for the units, "Wszystkie sprawozdania" for the reports. The names must match
// what the module looks up. A disabled grid also stops the toggle made in kolumnaZapisu.
void TUsersDlg::poZmianieUzytkownika()
{
    dbgJB->setEnabled(m_modul.PrawoWybranegoNie(QStringLiteral("Wszystkie JB")));
    dbgSpr->setEnabled(m_modul.PrawoWybranegoNie(QStringLiteral("Wszystkie sprawozdania")));
}

void TUsersDlg::BtnPassClick()
{
    db::Table *t = m_modul.TblUsr;
    // A closed, empty or read-only table has no record that could be edited, so the question is
    // not even asked.
    if (!t->active() || t->isEmpty() || t->readOnly())
        return;
    // The administrator sets a new password without knowing the old one.
    QString haslo;
    Ask::ZmienHaslo(haslo, [t](const QString &nowy) {
        t->edit();
        // PTYPE goes with the password: 0 for an empty one, 1 for any other. Both fields are set
        // in one edit and posted together, so they cannot drift apart.
        t->fieldByName(QStringLiteral("PTYPE")).setValue(nowy.isEmpty() ? 0 : 1);
        t->fieldByName(QStringLiteral("PAS")).setValue(nowy);
        t->post();
    });
}

// Switches the module's current right, not a row handed in by the signal. The keyboard path in
// eventFilter comes here too, so the read-only test and the error handling cover both.
void TUsersDlg::GridPrawaDblClick()
{
    if (m_modul.TblRights->readOnly())
        return;
    try {
        m_modul.PrzelaczPrawo();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TUsersDlg.GridPrawaDblClick"), QString(), true, QString(), true);
    }
}

// The text of the entry itself is what the module receives, so changing a caption in CPrawa also
// changes the group asked for.
void TUsersDlg::CPrawaChange()
{
    m_modul.UstawGrupe(CPrawa->currentText());
}

// Here too the entry's text is the argument: "ID_JB" or "Nazwa" must stay names that the module's
// sorting accepts.
void TUsersDlg::cmbIndexChange()
{
    m_modul.SortujJednostki(cmbIndex->currentText());
}

void TUsersDlg::HelpBtnClick()
{
    // The same topic is given to UstawTemat in the constructor; the two strings have to be changed
    // together.
    uPomoc::PokazPomoc(QStringLiteral("3.3 Dodawanie użytkowników i ustawianie uprawnień"), true);
}

// Accepting and rejecting both pass through here. The edits must be written to the record before
// the module closes, or text typed last would be lost. An error in either step is reported and the
// method returns before QDialog::done, which is what keeps the dialog open.
void TUsersDlg::done(int wynik)
{
    try {
        m_pola->updateRecord();
        m_modul.Zamknij();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("TUsersDlg.FormClose"), QString(), true, QString(), true);
        return;
    }
    QDialog::done(wynik);
}

// Takes the keys of the four grids and the five edits before the widgets see them. True means the
// key is used up; whatever is not decided here goes on to the base class.
bool TUsersDlg::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (zdarzenie->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(zdarzenie);
        const int klawisz = k->key();
        const bool enter = klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter;
        auto *siatka = qobject_cast<db::DataGrid *>(obiekt);
        // Enter on the numeric keypad carries the keypad modifier, so that one is ignored. With
        // any other modifier, such as Ctrl+Enter or Shift+Space, the key is left to the grid.
        if (siatka && (enter || klawisz == Qt::Key_Space) && (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (siatka == GridPrawa) {
                // Space and Enter switch the current right, as a double click does.
                GridPrawaDblClick();
                return true;
            }
            if (klawisz == Qt::Key_Space && (siatka == dbgJB || siatka == dbgSpr)) {
                // Space switches the row's "Edycja" from whichever column the cursor stands in.
                const int kolumna = siatka->dataModel()->columnOf(QStringLiteral("Zapis"));
                // Takes the callback from the column's delegate, so Space does the same as a click
                // on the box, with the same checks.
                auto *pole = kolumna >= 0 ? qobject_cast<TPoleWyboru *>(siatka->itemDelegateForColumn(kolumna)) : nullptr;
                // In an empty list there is no valid current row: nothing is switched, but the key
                // still counts as handled.
                if (pole && pole->przelacz && siatka->currentIndex().isValid())
                    pole->przelacz(siatka->currentIndex().row());
                return true;
            }
            // Enter on a user or a list row does nothing of the dialog's.
            if (enter)
                return true;
        }
        // Only the edits get here, since a grid makes `siatka` non-null. Modifiers are not looked
        // at, so Shift+Enter moves forward as well.
        if (enter && !siatka) {
            // Enter moves on (from the post to the login) and is not passed to the dialog.
            if (obiekt == EdStan)
                edUser->setFocus();
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(obiekt, zdarzenie);
}

// ---- Users::PokazUzytkownikow -----------------------------------------------------------------------

namespace Users {

void PokazUzytkownikow()
{
    ui::BusyCursor kursor;
    // Declared before the dialog, so it is destroyed after it: the dialog's destructor still
    // writes to the module.
    auto modul = std::make_unique<TdtmUser>();
    const bool administrator = MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Administrator"), QString());
    // The same administrator flag goes to the module and to the dialog, where it decides on the
    // password button.
    modul->Otworz(administrator);
    TUsersDlg okno(*modul, administrator);
    // The normal cursor must be back before the modal loop starts, because this function does not
    // return until the dialog is closed.
    kursor.restore();
    PokazModalnie(okno);
}

} // namespace Users
