/*
 * Shows a modal window for the dictionary of partial reports and for assigning them to units. Rows
 * read through m_modul are kept in m_czastki and m_jednostki, and a table row number is the index
 * into its list, so tables and lists must be refilled together. Choosing a part in grdCzastki
 * drives the rest: pokazCzastke fills the fields and then the list of assigned units. Parts are
 * written by their own "Zapisz" button, while changed assignments stay with the module until
 * ZapiszPrzypisania is called on export or on closing with btnZamknij. The m_zarzadzanie flag
 * decides whether editing is possible at all.
 */
#include "admin/fmSlownikSprCzast.h"

#include "admin/WspolneAdmin.h"

#include "core/Konfiguracja.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/base/Errors.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both quick searches show this when no row begins with the typed text.
const QString bladWyszukiwania = QStringLiteral("Błąd wyszukiwania. Spróbuj ponownie! ");

using admin::siatka;

// Items are read-only unless asked otherwise, because a new QTableWidgetItem is editable by
// default. The table that receives the item through setItem owns it and deletes it.
QTableWidgetItem *komorkaSlownikaCzast(const QString &t, bool edytowalna = false)
{
    auto *i = new QTableWidgetItem(t);
    if (!edytowalna)
        i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// Gives the text of a database value for a cell or a field. A key absent from the row map yields a
// null QVariant and so an empty string, which lets pokazCzastke work with an empty map.
QString tekstSlownikaCzast(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Dates go through TekstDaty so that they look the same here as in the assignment table, which
    // calls it directly.
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return TdtmSlownikSprCzast::TekstDaty(v.toDate());
    return v.toString().trimmed();
}

// A QDateEdit always holds some date and cannot be left blank, so callers must choose a substitute
// when the stored date is missing, as pokazCzastke does.
QDateEdit *poleDaty(QWidget *rodzic, const char *nazwa)
{
    auto *d = new QDateEdit(rodzic);
    d->setObjectName(QLatin1String(nazwa));
    d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    d->setCalendarPopup(true);
    d->setMinimumDate(QDate(1900, 1, 1));
    return d;
}

} // namespace

namespace fmSlownikSprCzast {

// Returns false at once, with no window, when the Czastkowe setting is off; otherwise true when
// the window ended with Accepted, which is how ZamknijClick closes it.
bool PokazSlownikSprCzast()
{
    if (!Konfiguracja().Czastkowe)
        return false;
    ui::BusyCursor kursor;
    TfrmSlownikSprCzast okno;
    // The constructor loads all the data, hence the busy cursor around it. It has to be restored
    // before the modal loop starts, or it would stay on for as long as the window is open.
    kursor.restore();
    return PokazModalnie(okno) == QDialog::Accepted;
}

} // namespace fmSlownikSprCzast

// Builds both tabs, connects the signals and loads the data last, because the loading methods
// write straight into the tables, fields and buttons created here. An exception thrown while
// loading is not caught here and reaches the caller.
TfrmSlownikSprCzast::TfrmSlownikSprCzast(QWidget *parent)
    : QDialog(parent), m_modul(std::make_unique<TdtmSlownikSprCzast>()), m_zarzadzanie(Konfiguracja().CzastkoweEdycja)
{
    setObjectName(QStringLiteral("frmSlownikSprCzast"));
    setWindowTitle(QStringLiteral("Słownik sprawozdań cząstkowych"));
    resize(900, 680);
    auto *uklad = new QVBoxLayout(this);

    grdCzastki = siatka(this, "grdCzastki", {QStringLiteral("CZAST"), QStringLiteral("Nazwa"), QStringLiteral("Data początkowa"),
                                             QStringLiteral("Data końcowa")});
    uklad->addWidget(grdCzastki, 2);
    lblNazwa = new QLabel(this);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    QFont gruba = lblNazwa->font();
    gruba.setBold(true);
    lblNazwa->setFont(gruba);
    uklad->addWidget(lblNazwa);

    auto *gora = new QHBoxLayout;
    auto *lSzukaj = new QLabel(QStringLiteral("&Szukaj:"), this);
    edSzukaj = new QLineEdit(this);
    edSzukaj->setObjectName(QStringLiteral("edSzukaj"));
    lSzukaj->setBuddy(edSzukaj);
    gora->addWidget(lSzukaj);
    gora->addWidget(edSzukaj, 1);
    // The button pointer is taken by reference, so the call itself sets the member variable.
    auto przycisk = [this](QBoxLayout *l, QPushButton *&p, const char *nazwa, const QString &napis) {
        admin::przycisk(this, l, p, nazwa, napis);
    };
    przycisk(gora, btnEksport, "btnEksport", QStringLiteral("Eksport"));
    przycisk(gora, btnImport, "btnImport", QStringLiteral("Import"));
    przycisk(gora, btnZamknij, "btnZamknij", QStringLiteral("Zamknij"));
    uklad->addLayout(gora);

    strony = new QTabWidget(this);
    strony->setObjectName(QStringLiteral("strony"));
    uklad->addWidget(strony, 5);

    // "Cząstkowe"
    auto *czastkowe = new QWidget(strony);
    auto *fc = new QFormLayout(czastkowe);
    // Creates a field of the form, stores it in the member passed by reference and limits its
    // length. The limit holds for text set by code too: QLineEdit cuts setText to the maximum
    // length.
    auto pole = [&](QLineEdit *&e, const char *nazwa, const QString &etykieta, int dlugosc) {
        e = new QLineEdit(czastkowe);
        e->setObjectName(QLatin1String(nazwa));
        e->setMaxLength(dlugosc);
        fc->addRow(etykieta, e);
    };
    pole(edNazwa, "edNazwa", QStringLiteral("Nazwa"), 255);
    pole(edIdRachunku, "edIdRachunku", QStringLiteral("ID rachunku"), 10);
    pole(edNumerRachunku, "edNumerRachunku", QStringLiteral("Numer rachunku"), 30);
    deDPOCZ = poleDaty(czastkowe, "deDPOCZ");
    fc->addRow(QStringLiteral("Data początkowa"), deDPOCZ);
    deDKON = poleDaty(czastkowe, "deDKON");
    fc->addRow(QStringLiteral("Data końcowa"), deDKON);
    auto *nawigator = new QHBoxLayout;
    przycisk(nawigator, btnDodaj, "btnDodaj", QStringLiteral("Dodaj"));
    przycisk(nawigator, btnUsun, "btnUsun", QStringLiteral("Usuń"));
    przycisk(nawigator, btnZapisz, "btnZapisz", QStringLiteral("Zapisz"));
    nawigator->addStretch();
    fc->addRow(nawigator);
    strony->addTab(czastkowe, QStringLiteral("Cząstkowe"));

    // "Przypisanie do JB"
    auto *przypisanie = new QWidget(strony);
    auto *up = new QVBoxLayout(przypisanie);
    gbFiltry = new QGroupBox(QStringLiteral("Filtry"), przypisanie);
    gbFiltry->setObjectName(QStringLiteral("gbFiltry"));
    // The check mark of the group box serves as an expander and does not switch the filter on or
    // off. Collapsing it leaves m_filtr as it was; the filter changes when ZastosujFiltr runs.
    gbFiltry->setCheckable(true);
    gbFiltry->setChecked(false);
    auto *ff = new QGridLayout(gbFiltry);
    chkNazwa = new QCheckBox(QStringLiteral("mają w nazwie:"), gbFiltry);
    chkNazwa->setObjectName(QStringLiteral("chkNazwa"));
    edFiltrNazwa = new QLineEdit(gbFiltry);
    edFiltrNazwa->setObjectName(QStringLiteral("edFiltrNazwa"));
    chkNazwaS = new QCheckBox(QStringLiteral("mają w skróconej nazwie:"), gbFiltry);
    chkNazwaS->setObjectName(QStringLiteral("chkNazwaS"));
    edFiltrNazwaS = new QLineEdit(gbFiltry);
    edFiltrNazwaS->setObjectName(QStringLiteral("edFiltrNazwaS"));
    cbPorzadek = new QComboBox(gbFiltry);
    cbPorzadek->setObjectName(QStringLiteral("cbPorzadek"));
    // ZastosujFiltr casts the position in this list to FiltrJednostekSC::Porzadek, so the entries
    // must keep the order of that enum. For example, "typ - nazwa" is at index 2 and becomes
    // Porzadek(2).
    cbPorzadek->addItems({QString(), QStringLiteral("typ - identyfikator"), QStringLiteral("typ - nazwa"),
                          QStringLiteral("typ - nazwa skrócona")});
    btnZastosuj = new QPushButton(QStringLiteral("Zastosuj"), gbFiltry);
    btnZastosuj->setObjectName(QStringLiteral("btnZastosuj"));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in a text field
    // could trigger the filter.
    btnZastosuj->setAutoDefault(false);
    ff->addWidget(chkNazwa, 0, 0);
    ff->addWidget(edFiltrNazwa, 0, 1);
    ff->addWidget(chkNazwaS, 1, 0);
    ff->addWidget(edFiltrNazwaS, 1, 1);
    ff->addWidget(new QLabel(QStringLiteral("Uporządkowanie"), gbFiltry), 2, 0);
    ff->addWidget(cbPorzadek, 2, 1);
    ff->addWidget(btnZastosuj, 3, 1, Qt::AlignRight);
    // The box was unchecked before toggled is connected, so the collapsed look has to be set by
    // hand once.
    for (QWidget *w : {static_cast<QWidget *>(chkNazwa), static_cast<QWidget *>(edFiltrNazwa), static_cast<QWidget *>(chkNazwaS),
                       static_cast<QWidget *>(edFiltrNazwaS), static_cast<QWidget *>(cbPorzadek), static_cast<QWidget *>(btnZastosuj)})
        w->setVisible(false);
    connect(gbFiltry, &QGroupBox::toggled, this, [this](bool rozwiniete) {
        for (QWidget *w : {static_cast<QWidget *>(chkNazwa), static_cast<QWidget *>(edFiltrNazwa), static_cast<QWidget *>(chkNazwaS),
                           static_cast<QWidget *>(edFiltrNazwaS), static_cast<QWidget *>(cbPorzadek),
                           static_cast<QWidget *>(btnZastosuj)})
            w->setVisible(rozwiniete);
    });
    up->addWidget(gbFiltry);

    auto *szukanie = new QHBoxLayout;
    auto *lU = new QLabel(QStringLiteral("Szukaj wg &nazwy:"), przypisanie);
    edSzukajUrzad = new QLineEdit(przypisanie);
    edSzukajUrzad->setObjectName(QStringLiteral("edSzukajUrzad"));
    lU->setBuddy(edSzukajUrzad);
    auto *lS = new QLabel(QStringLiteral("wg nazwy s&króconej:"), przypisanie);
    edSzukajNazwaS = new QLineEdit(przypisanie);
    edSzukajNazwaS->setObjectName(QStringLiteral("edSzukajNazwaS"));
    lS->setBuddy(edSzukajNazwaS);
    szukanie->addWidget(lU);
    szukanie->addWidget(edSzukajUrzad, 1);
    szukanie->addWidget(lS);
    szukanie->addWidget(edSzukajNazwaS, 1);
    up->addLayout(szukanie);
    up->addWidget(new QLabel(QStringLiteral("Jednostki"), przypisanie));
    // szukajJednostki selects column 1 for the short name and column 2 for the name, so a changed
    // column order must be followed there and in OdswiezJednostki.
    grdJednostki = siatka(przypisanie, "grdJednostki",
                          {QStringLiteral("ID_JB"), QStringLiteral("Nazwa skrócona"), QStringLiteral("Nazwa"),
                           QStringLiteral("REGON"), QStringLiteral("REGON_2")});
    up->addWidget(grdJednostki, 1);
    auto *przyciski = new QHBoxLayout;
    przycisk(przyciski, btnPrzypisz, "btnPrzypisz", QStringLiteral("Przypisz"));
    przycisk(przyciski, btnUsunPrzypisanie, "btnUsunPrzypisanie", QStringLiteral("Usuń przypisanie"));
    przyciski->addStretch();
    up->addLayout(przyciski);
    up->addWidget(new QLabel(QStringLiteral("Jednostki przypisane"), przypisanie));
    // The two date columns are 3 and 4; przypisaneZmienione and pokazPrzypisane rely on these
    // numbers.
    grdPrzypisane = siatka(przypisanie, "grdPrzypisane",
                           {QStringLiteral("CZAST"), QStringLiteral("ID_JB"), QStringLiteral("Nazwa"),
                            QStringLiteral("Data początkowa"), QStringLiteral("Data końcowa")});
    up->addWidget(grdPrzypisane, 1);
    strony->addTab(przypisanie, QStringLiteral("Przypisanie do JB"));

    // Without the dictionary's management everything is shown read-only; the
    // import stays: it is how such an installation receives the dictionary
    // its managing installation exported.
    btnEksport->setEnabled(m_zarzadzanie);
    btnPrzypisz->setEnabled(m_zarzadzanie);
    btnUsunPrzypisanie->setEnabled(m_zarzadzanie);
    // Disabling the whole page is enough for its fields and buttons: Qt keeps a child disabled
    // while its parent is, even if pokazCzastke calls setEnabled(true) on btnUsun or btnZapisz.
    // btnPrzypisz lies on the other page, which is why pokazCzastke checks m_zarzadzanie for it.
    czastkowe->setEnabled(m_zarzadzanie);
    // The triggers open an editor just in cells that pokazPrzypisane made editable, the two dates.
    // Without management the window starts on the assignment tab, as the first one is disabled.
    if (m_zarzadzanie)
        grdPrzypisane->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                       | QAbstractItemView::AnyKeyPressed);
    else
        strony->setCurrentIndex(1);

    // Wraps a method into a slot that lets no exception from it escape into the Qt event loop. An
    // Exception is shown with its own message, anything else goes to ObsluzBlad with the method's
    // name. The name is captured as a bare pointer, so pass a string literal, which outlives the
    // connection.
    auto bezpiecznie = [this](const char *kontekst, void (TfrmSlownikSprCzast::*f)()) {
        return [this, kontekst, f] {
            try {
                (this->*f)();
            } catch (const Exception &e) {
                ZDutils::KomunikatX(e.message(), ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
            } catch (...) {
                ZDutils::ObsluzBlad(QStringLiteral("TfrmSlownikSprCzast.") + QLatin1String(kontekst), QString(), true, QString(), true);
            }
        };
    };
    connect(btnEksport, &QPushButton::clicked, this, bezpiecznie("EksportujXML", &TfrmSlownikSprCzast::EksportujXML));
    connect(btnImport, &QPushButton::clicked, this, bezpiecznie("ImportujXML", &TfrmSlownikSprCzast::ImportujXML));
    connect(btnZamknij, &QPushButton::clicked, this, bezpiecznie("btnZamknijClick", &TfrmSlownikSprCzast::ZamknijClick));
    connect(btnPrzypisz, &QPushButton::clicked, this, bezpiecznie("Przypisz", &TfrmSlownikSprCzast::Przypisz));
    connect(btnUsunPrzypisanie, &QPushButton::clicked, this, bezpiecznie("UsunPrzypisanie", &TfrmSlownikSprCzast::UsunPrzypisanie));
    connect(btnZastosuj, &QPushButton::clicked, this, bezpiecznie("btnZastosujClick", &TfrmSlownikSprCzast::ZastosujFiltr));
    connect(btnDodaj, &QPushButton::clicked, this, bezpiecznie("Dodaj", &TfrmSlownikSprCzast::DodajCzastke));
    connect(btnZapisz, &QPushButton::clicked, this, bezpiecznie("Zapisz", &TfrmSlownikSprCzast::ZapiszCzastke));
    connect(btnUsun, &QPushButton::clicked, this, bezpiecznie("Usun", &TfrmSlownikSprCzast::UsunCzastke));
    // The signal comes for a change of column as well as of row, and pokazCzastke then replaces
    // unsaved text in the fields with the stored values. While OdswiezCzastkowe fills the table,
    // m_wypelnianie keeps this handler quiet.
    connect(grdCzastki, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_wypelnianie) {
            m_nowa = false;   // moving to another part gives up a new row
            pokazCzastke();
        }
    });
    // bezpiecznie takes methods without arguments, so this slot, which needs the cell's position,
    // has its own try block. pokazPrzypisane blocks the table's signals while it fills the cells,
    // so its own writes do not arrive here.
    connect(grdPrzypisane, &QTableWidget::cellChanged, this, [this](int r, int c) {
        try {
            przypisaneZmienione(r, c);
        } catch (...) {
            ZDutils::ObsluzBlad(QStringLiteral("TfrmSlownikSprCzast.grdPrzypisane"), QString(), true, QString(), true);
        }
    });
    // textEdited reports typing but not changes made by code. With textChanged, the clearing done
    // in eventFilter would count as an empty search and move the selection back to the first row.
    connect(edSzukaj, &QLineEdit::textEdited, this, [this](const QString &t) { szukajCzastki(t); });
    connect(edSzukajUrzad, &QLineEdit::textEdited, this, [this](const QString &t) { szukajJednostki(QStringLiteral("URZAD"), t); });
    connect(edSzukajNazwaS, &QLineEdit::textEdited, this,
            [this](const QString &t) { szukajJednostki(QStringLiteral("NAZWA_S"), t); });
    for (QLineEdit *e : {edSzukaj, edSzukajUrzad, edSzukajNazwaS})
        e->installEventFilter(this);

    // The assignments must be loaded before OdswiezCzastkowe, which ends by showing those of the
    // current part.
    m_modul->WczytajPrzypisania();
    OdswiezJednostki();
    OdswiezCzastkowe();
}

// The unique_ptr in m_modul needs the complete type TdtmSlownikSprCzast where the destructor is
// generated, and it is complete here.
TfrmSlownikSprCzast::~TfrmSlownikSprCzast() = default;

// Qt sends FocusOut also when the window stops being active, so a search field is emptied then
// too. The row that was found stays selected.
bool TfrmSlownikSprCzast::eventFilter(QObject *o, QEvent *e)
{
    // The search fields are cleared when left.
    if (e->type() == QEvent::FocusOut)
        if (auto *l = qobject_cast<QLineEdit *>(o))
            l->clear();
    return QDialog::eventFilter(o, e);
}

// Reloads the parts and selects the one with the number czast. With 0, or a number that is no
// longer in the list, the first row is selected; an empty list leaves no row to select.
void TfrmSlownikSprCzast::OdswiezCzastkowe(int czast)
{
    m_czastki = m_modul->Czastkowe();
    {
        // Filling the table and setting the current cell would otherwise run the
        // currentCellChanged handler, with its reset of m_nowa, in the middle of the refill.
        // pokazCzastke is called once afterwards instead.
        m_wypelnianie = true;
        grdCzastki->setRowCount(int(m_czastki.size()));
        int biezacy = m_czastki.isEmpty() ? -1 : 0;
        for (int r = 0; r < m_czastki.size(); ++r) {
            const QVariantMap &w = m_czastki[r];
            grdCzastki->setItem(r, 0, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("CZAST"))));
            grdCzastki->setItem(r, 1, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("NAZWA"))));
            grdCzastki->setItem(r, 2, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("DPOCZ"))));
            grdCzastki->setItem(r, 3, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("DKON"))));
            if (czast > 0 && w.value("CZAST").toInt() == czast)
                biezacy = r;
        }
        if (biezacy >= 0)
            grdCzastki->setCurrentCell(biezacy, 1);
        m_wypelnianie = false;
    }
    pokazCzastke();
}

// Returns 0 when no row is current, and callers treat 0 as "no part". During the entry of a new
// part the old row stays current, so this still gives the old number; ZapiszCzastke therefore
// looks at m_nowa first.
int TfrmSlownikSprCzast::BiezacaCzastka() const
{
    const int r = grdCzastki->currentRow();
    return r >= 0 && r < m_czastki.size() ? m_czastki[r].value("CZAST").toInt() : 0;
}

// Copies the current row into the fields, then refreshes the assigned units. With no current row
// the map is empty: the text fields are blanked and the buttons that need a part are disabled.
void TfrmSlownikSprCzast::pokazCzastke()
{
    const int r = grdCzastki->currentRow();
    const QVariantMap w = r >= 0 && r < m_czastki.size() ? m_czastki[r] : QVariantMap();
    lblNazwa->setText(tekstSlownikaCzast(w.value("NAZWA")));
    edNazwa->setText(tekstSlownikaCzast(w.value("NAZWA")));
    edIdRachunku->setText(tekstSlownikaCzast(w.value("ID_RACHUNKU")));
    edNumerRachunku->setText(tekstSlownikaCzast(w.value("NUMER_RACHUNKU")));
    // A missing date is replaced by the same default validity that DodajCzastke uses, 1 January
    // 2010 to 31 December 2080. Keep the two places in step.
    deDPOCZ->setDate(w.value("DPOCZ").toDate().isValid() ? w.value("DPOCZ").toDate() : QDate(2010, 1, 1));
    deDKON->setDate(w.value("DKON").toDate().isValid() ? w.value("DKON").toDate() : QDate(2080, 12, 31));
    btnUsun->setEnabled(!w.isEmpty());
    btnZapisz->setEnabled(!w.isEmpty());
    btnPrzypisz->setEnabled(m_zarzadzanie && !w.isEmpty());
    pokazPrzypisane();
}

void TfrmSlownikSprCzast::pokazPrzypisane()
{
    const QList<PrzypisanieSprCzast> l = m_modul->PrzypisaniaCzastki(BiezacaCzastka());
    // Each setItem would emit cellChanged and be taken by przypisaneZmienione for a user's edit,
    // which would call back into this method.
    const QSignalBlocker blokada(grdPrzypisane);
    const int byl = grdPrzypisane->currentRow();
    grdPrzypisane->setRowCount(int(l.size()));
    for (int r = 0; r < l.size(); ++r) {
        grdPrzypisane->setItem(r, 0, komorkaSlownikaCzast(QString::number(l[r].CZAST)));
        grdPrzypisane->setItem(r, 1, komorkaSlownikaCzast(QString::number(l[r].ID_JB)));
        grdPrzypisane->setItem(r, 2, komorkaSlownikaCzast(l[r].URZAD));
        grdPrzypisane->setItem(r, 3, komorkaSlownikaCzast(TdtmSlownikSprCzast::TekstDaty(l[r].DPOCZ), m_zarzadzanie));
        grdPrzypisane->setItem(r, 4, komorkaSlownikaCzast(TdtmSlownikSprCzast::TekstDaty(l[r].DKON), m_zarzadzanie));
    }
    // Keeps the selection near its old place. After the last of three rows is deleted, byl is 2
    // and the new size 2, so the clamp gives row 1; with no earlier row, -1 becomes 0. The list
    // must not be empty, because std::clamp needs its upper bound not below the lower one.
    if (!l.isEmpty())
        grdPrzypisane->setCurrentCell(std::clamp(byl, 0, int(l.size()) - 1), 3);
}

// Handles a date typed into the assignment table. The row is looked up in a freshly read list,
// which has to be in the order shown by pokazPrzypisane.
void TfrmSlownikSprCzast::przypisaneZmienione(int wiersz, int kolumna)
{
    if (kolumna != 3 && kolumna != 4)
        return;
    const QList<PrzypisanieSprCzast> l = m_modul->PrzypisaniaCzastki(BiezacaCzastka());
    if (wiersz < 0 || wiersz >= l.size())
        return;
    const PrzypisanieSprCzast &p = l[wiersz];
    const auto d = TdtmSlownikSprCzast::CzytajDate(grdPrzypisane->item(wiersz, kolumna)->text());
    if (!d) {
        ZDutils::KomunikatX(QStringLiteral("\"%1\" nie jest poprawną datą.").arg(grdPrzypisane->item(wiersz, kolumna)->text()),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        // Redrawing from the module puts the previous date back in place of the rejected text.
        pokazPrzypisane();
        return;
    }
    // The module takes both dates at once, so the one not edited is passed on unchanged: an edit
    // in column 4 sends the stored DPOCZ with the new end date.
    m_modul->ZmienDaty(p.CZAST, p.ID_JB, kolumna == 3 ? *d : p.DPOCZ, kolumna == 4 ? *d : p.DKON);
    pokazPrzypisane();
}

// Reads the units with the last applied filter, m_filtr, and selects the first one. Przypisz and
// szukajJednostki index m_jednostki by table row, so the list and the table are always replaced
// together here.
void TfrmSlownikSprCzast::OdswiezJednostki()
{
    m_jednostki = m_modul->Jednostki(m_filtr);
    grdJednostki->setRowCount(int(m_jednostki.size()));
    for (int r = 0; r < m_jednostki.size(); ++r) {
        const QVariantMap &w = m_jednostki[r];
        grdJednostki->setItem(r, 0, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("ID_JB"))));
        grdJednostki->setItem(r, 1, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("NAZWA_S"))));
        grdJednostki->setItem(r, 2, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("URZAD"))));
        grdJednostki->setItem(r, 3, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("REGON"))));
        grdJednostki->setItem(r, 4, komorkaSlownikaCzast(tekstSlownikaCzast(w.value("REGON_2"))));
    }
    if (!m_jednostki.isEmpty())
        grdJednostki->setCurrentCell(0, 2);
}

// Goes to the first part whose name begins with the typed text, ignoring case: "ab" finds "Abc"
// but not "Cab". The scan starts from the top on each keystroke, and an emptied field returns to
// the first row. Moving the current cell also shows that part through the currentCellChanged
// handler.
void TfrmSlownikSprCzast::szukajCzastki(const QString &t)
{
    if (t.isEmpty()) {
        if (!m_czastki.isEmpty())
            grdCzastki->setCurrentCell(0, 1);
        return;
    }
    for (int r = 0; r < m_czastki.size(); ++r)
        if (tekstSlownikaCzast(m_czastki[r].value("NAZWA")).startsWith(t, Qt::CaseInsensitive)) {
            grdCzastki->setCurrentCell(r, 1);
            return;
        }
    ZDutils::KomunikatX(bladWyszukiwania, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
}

// Works like szukajCzastki, but pole names the key to compare, "URZAD" or "NAZWA_S", and the
// selection is put in the matching column.
void TfrmSlownikSprCzast::szukajJednostki(const QString &pole, const QString &t)
{
    if (t.isEmpty()) {
        if (!m_jednostki.isEmpty())
            grdJednostki->setCurrentCell(0, 2);
        return;
    }
    for (int r = 0; r < m_jednostki.size(); ++r)
        if (tekstSlownikaCzast(m_jednostki[r].value(pole)).startsWith(t, Qt::CaseInsensitive)) {
            grdJednostki->setCurrentCell(r, pole == QLatin1String("URZAD") ? 2 : 1);
            return;
        }
    ZDutils::KomunikatX(bladWyszukiwania, ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
}

void TfrmSlownikSprCzast::ZastosujFiltr()
{
    // Starting from an empty filter drops the conditions whose boxes are not checked, even if text
    // remains in their fields.
    m_filtr = {};
    if (chkNazwa->isChecked())
        m_filtr.wNazwie = edFiltrNazwa->text();
    if (chkNazwaS->isChecked())
        m_filtr.wNazwieSkroconej = edFiltrNazwaS->text();
    // currentIndex is -1 when nothing is chosen in the combo box; it is then treated like the
    // blank first entry, index 0.
    m_filtr.porzadek = FiltrJednostekSC::Porzadek(std::max(0, cbPorzadek->currentIndex()));
    OdswiezJednostki();
    // Unchecking fires toggled, which hides the criteria again; the filter just applied stays in
    // force.
    gbFiltry->setChecked(false);
}

// Assigns the selected unit to the current part. The new assignment starts with the part's own
// validity dates, which can then be edited in the lower table.
void TfrmSlownikSprCzast::Przypisz()
{
    const int czast = BiezacaCzastka();
    const int r = grdJednostki->currentRow();
    if (!czast || r < 0 || r >= m_jednostki.size())
        return;
    // A nonzero czast came from BiezacaCzastka, which has already checked that the current row
    // lies within m_czastki.
    const QVariantMap &cz = m_czastki[grdCzastki->currentRow()];
    const QVariantMap &j = m_jednostki[r];
    m_modul->Przypisz(czast, j.value("ID_JB").toInt(), tekstSlownikaCzast(j.value("URZAD")), cz.value("DPOCZ").toDate(),
                      cz.value("DKON").toDate());
    pokazPrzypisane();
}

void TfrmSlownikSprCzast::UsunPrzypisanie()
{
    const QList<PrzypisanieSprCzast> l = m_modul->PrzypisaniaCzastki(BiezacaCzastka());
    const int r = grdPrzypisane->currentRow();
    if (r < 0 || r >= l.size())
        return;
    // An assignment is identified by the pair of part and unit numbers, not by its row.
    m_modul->UsunPrzypisanie(l[r].CZAST, l[r].ID_JB);
    pokazPrzypisane();
}

void TfrmSlownikSprCzast::DodajCzastke()
{
    // A new row: empty fields with the default validity, written by "Zapisz".
    m_nowa = true;
    // The tab is switched first, because edNazwa must be visible to take the focus at the end.
    strony->setCurrentIndex(0);
    lblNazwa->clear();
    edNazwa->clear();
    edIdRachunku->clear();
    edNumerRachunku->clear();
    deDPOCZ->setDate(QDate(2010, 1, 1));
    deDKON->setDate(QDate(2080, 12, 31));
    // There is nothing stored to delete yet. The current row of grdCzastki is not moved, so m_nowa
    // alone tells that the fields describe a new part.
    btnUsun->setEnabled(false);
    btnZapisz->setEnabled(true);
    edNazwa->setFocus();
}

// Writes the fields as a new part when m_nowa is set, otherwise over the current one. Both checks
// come before any write and leave the user in the field to be corrected.
void TfrmSlownikSprCzast::ZapiszCzastke()
{
    const int czast = m_nowa ? 0 : BiezacaCzastka();
    if (!m_nowa && !czast)
        return;
    if (edNazwa->text().trimmed().isEmpty()) {
        ZDutils::KomunikatX(QStringLiteral("Nazwa sprawozdania cząstkowego nie może być pusta."),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        edNazwa->setFocus();
        return;
    }
    // Equal dates pass, which gives a validity of a single day.
    if (deDKON->date() < deDPOCZ->date()) {
        ZDutils::KomunikatX(QStringLiteral("Data końcowa jest wcześniejsza niż data początkowa."),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
        deDKON->setFocus();
        return;
    }
    QVariantMap w;
    w.insert("NAZWA", edNazwa->text());
    w.insert("ID_RACHUNKU", edIdRachunku->text());
    w.insert("NUMER_RACHUNKU", edNumerRachunku->text());
    w.insert("DPOCZ", deDPOCZ->date());
    w.insert("DKON", deDKON->date());
    int numer = czast;
    // DodajCzastke returns the number of the new part, which the refresh below uses to select it.
    if (m_nowa)
        numer = m_modul->DodajCzastke(w);
    else
        m_modul->ZapiszCzastke(czast, w);
    // Cleared after the write has succeeded. If the module throws, the flag and the fields stay as
    // they are, and the next "Zapisz" tries again to add the part.
    m_nowa = false;
    OdswiezCzastkowe(numer);
}

void TfrmSlownikSprCzast::UsunCzastke()
{
    // A part that was never written has no record to delete, so giving it up just restores the
    // fields of the current row.
    if (m_nowa) {
        m_nowa = false;
        pokazCzastke();
        return;
    }
    const int czast = BiezacaCzastka();
    if (!czast)
        return;
    if (ZDutils::KomunikatX(QStringLiteral("Usunąć sprawozdanie cząstkowe \"%1\"?").arg(edNazwa->text()),
                            ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie | ZDutils::KomunikatFlaga::Domyslny2)
        != ZDutils::KomunikatWynik::Tak)
        return;
    m_modul->UsunCzastke(czast);
    // Called without a number, since the deleted part cannot be selected again; the first row
    // becomes current.
    OdswiezCzastkowe();
}

void TfrmSlownikSprCzast::EksportujXML()
{
    if (!m_zarzadzanie)
        return;
    // Remembered now because the reload at the end would otherwise jump to the first part.
    const int czast = BiezacaCzastka();
    {
        ui::BusyCursor kursor;
        // Pending assignments are written before EksportujXML runs. This happens before a file is
        // chosen, so they stay written even if the user cancels the file dialog. The block ends
        // the busy cursor before that dialog opens.
        m_modul->ZapiszPrzypisania();
    }
    pokazPrzypisane();
    ui::FileRequest r;
    r.caption = QStringLiteral("Eksport słownika sprawozdań cząstkowych");
    r.fileName = QStringLiteral("SlownikSprCzast.xml");
    r.filter = QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*)");
    r.defaultSuffix = QStringLiteral("xml");
    const auto plik = ui::dialogs().saveFileName(r);
    if (!plik)
        return;
    ui::BusyCursor kursor;
    m_modul->EksportujXML(*plik);
    OdswiezCzastkowe(czast);
}

// Has no check of m_zarzadzanie, unlike the export, because installations without management use
// it too. After the import the parts are read again and the first one is selected.
void TfrmSlownikSprCzast::ImportujXML()
{
    ui::FileRequest r;
    r.caption = QStringLiteral("Import słownika sprawozdań cząstkowych");
    r.filter = QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*)");
    const auto plik = ui::dialogs().openFileName(r);
    if (!plik)
        return;
    {
        ui::BusyCursor kursor;
        m_modul->ImportujXML(*plik, m_jednostki);
    }
    OdswiezCzastkowe();
}

// Closes the window after the assignments have been written. If writing throws, accept is not
// reached: the wrapper from bezpiecznie handles the error and the window stays open with the
// changes.
void TfrmSlownikSprCzast::ZamknijClick()
{
    {
        ui::BusyCursor kursor;
        m_modul->ZapiszPrzypisania();
    }
    accept();
}
