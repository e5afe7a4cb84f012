/*
 * Lets the user keep the list of report positions of a period for a reporting unit: add a
 * position, mark one for deletion, and confirm or cancel. Ten tabs share three data sets, each
 * filtered by the tab's report type; widok() and siatka() pick the data set and the grid for the
 * current tab. Add leaves a row in insertion and Delete stores a mark in the row; both stay
 * pending until potwierdz() or btnCancelClick() ends them, and meanwhile the tab cannot be
 * changed. The rules of the confirmation live in potwierdzRb3x and potwierdzWartosc, which also
 * remove positions that cannot stand beside the new one. PokazWykazSprawozdan creates the data
 * modules, runs the form modally, then releases them and restores the unit list's filter.
 */
#include "reports/plans/planned-reports/SprawPlanJB.h"

#include "core/Konfiguracja.h"
#include "core/ui/KolumnySiatki.h"
#include "core/ui/SzerokoscListy.h"
#include "core/ui/Nawigator.h"
#include "core/ui/PokazModalnie.h"
#include "core/RejestrOtwieraczy.h"
#include "core/UprawnieniaOkna.h"
#include "core/UslugiSesji.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "core/dmMainJB.h"
#include "core/ui/uPomoc.h"
#include "core/uTypySpr.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/Application.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/plans/RejestracjaPlanow.h"
#include "reports/plans/planned-reports/dmSprawPlanJB.h"

#include <algorithm>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>

namespace {

using namespace ZDutils::KomunikatFlaga;
namespace KomunikatWynik = ZDutils::KomunikatWynik;
using ZDutils::KomunikatX;

// Set by the constructor and read by the session's hook at the end. A QPointer turns null when the
// form is destroyed, so the hook may run when no list is open.
QPointer<TfrmSprawPlanJB> s_forma;

// `nazwa` becomes the object name of the tab's page, by which the current tab is found again.
// `napis` and `tytulKolumny` hold Polish letters and are read as UTF-8, the other texts as
// Latin-1.
struct Zakladka {
    const char *nazwa, *napis, *typ, *domyslny, *tytulKolumny;
};
// The tabs in their order: component name, caption, type, default VAL1 and
// the first column's title of the Rb-3x tabs.
const Zakladka kZakladki[] = {
    {"tabRb30", "Rb 30", "RB30", "100", "Symb. zakł. budż."},
    {"tabRb31", "Rb 31", "RB31", "400", "Symb. gosp. pomocn."},
    {"tabRb32", "Rb 32", "RB32", "200", "Symb. śr. spec."},
    {"tabRb33", "Rb 33", "RB33", "300", "Symb. fund. celow."},
    {"tabRb34", "Rb 34", "RB34", "", ""},
    {"tabRb50", "Rb 50", "RB50", "", ""},
    {"tabRb27ZZ", "Rb27-ZZ", "RBZZ", "", ""},
    {"tabPRBN", "Rb-N(BP)", "PRBN", "", ""},
    {"tabPRBZ", "Rb-Z(BP)", "PRBZ", "", ""},
    {"TabRbZN", "Rb-ZN", "ZN", "", ""},
};
// Positions in kZakladki. The code also compares by order (below kRb33 are the tabs with a fixed
// symbol and a kind, up to kRb34 those with section and chapter), so moving a row of the table
// changes the rules of its tab.
constexpr int kRb33 = 3, kRb34 = 4;

// Tabs 0 to 4 share tblJBSprawPlanRb30 and grdSprawPlan.
bool jestRb3x(int nr)
{
    return nr >= 0 && nr <= kRb34;
}
// RB50, RBZZ and ZN, whose positions are told apart by a budget part. The tabs that neither this
// nor jestRb3x accepts, 7 and 8, work with unit groups.
bool jestCzesci(int nr)
{
    return nr == 5 || nr == 6 || nr == 9;
}

const QString kDzialRozdzial = QStringLiteral("Wprowadź wartości w pola \"Dział\" i \"Rozdział\"...");
const QString kDodac = QStringLiteral("Czy jesteś pewien, że chcesz dodać pozycję do wykazu sprawozdań?");

// True for the answer Yes alone, so any other way out of the message counts as a refusal. The
// Yes/No buttons are added here; a caller passes just the kind of message.
bool tak(const QString &tekst, quint32 flagi = Ostrzezenie)
{
    return KomunikatX(tekst, flagi | TakNie) == KomunikatWynik::Tak;
}

// A field that the data set lacks reads as empty text, just like a blank one, so callers need one
// test for both. The trimming lets padded codes compare equal to the literals used here.
QString polePlanu(const db::DataSet &ds, const QString &nazwa)
{
    const db::Field *f = ds.findField(nazwa);
    return f ? f->asString().trimmed() : QString();
}

// Hides every field first, so columns left from the previous tab disappear; names the data set
// lacks are skipped. It sets visibility and titles but not the order of the columns, which
// UstawKolejnoscKolumn gives.
void ustawKolumny(db::DataSet &ds, const QList<QPair<QString, QString>> &kolumny)
{
    for (const auto &f : ds.fieldList())
        f->setVisible(false);
    for (const auto &[nazwa, tytul] : kolumny)
        if (db::Field *f = ds.findField(nazwa)) {
            f->setVisible(true);
            f->setDisplayLabel(tytul);
        }
}

} // namespace

// The order matters: zbuduj() creates the widgets and fills the lists, and pokazZakladki() then
// needs them to choose the first tab and set up its view.
TfrmSprawPlanJB::TfrmSprawPlanJB(TdtmSprawPlanJB &modul, QWidget *parent) : QDialog(parent), m_modul(modul)
{
    setObjectName(QStringLiteral("frmSprawPlanJB"));
    setWindowTitle(QStringLiteral("Wykaz sprawozdań"));
    uPomoc::UstawTemat(*this, QStringLiteral("4.2.3.1 Wykaz sprawozdań"));
    zbuduj();
    s_forma = this;
    pokazZakladki();
}

// The unit source belongs to the session, not to the form. Qt would drop these connections only in
// the QObject base destructor, when the form's own members are already gone, so they are cut here
// first.
TfrmSprawPlanJB::~TfrmSprawPlanJB()
{
    for (const auto &c : m_listaJednostek)
        disconnect(c);
}

// The program ships no unit groups of the debt-by-title reports and has no
// window for them: the administrator fills the dictionary in the database.
const QString TfrmSprawPlanJB::TekstBrakGrup = QStringLiteral(
    "Słownik grup jednostek (tabela S_DDP) jest pusty: grupy jednostek sprawozdań Rb-N(BP) i Rb-Z(BP) wpisuje do niego "
    "administrator bazy danych, jak podaje plik README programu.");

// Gives the caption for messages: 3 gives "Rb 33", while -1 or 10 gives empty text.
QString TfrmSprawPlanJB::NazwaZakladki(int nr)
{
    return nr >= 0 && nr < int(std::size(kZakladki)) ? QString::fromUtf8(kZakladki[nr].napis) : QString();
}

QString TfrmSprawPlanJB::tekstPola(const db::DataSet &ds, const char *p)
{
    return polePlanu(ds, QLatin1String(p));
}

// Creates the widgets from top to bottom, connects them, and fills the choosers last. What depends
// on the tab, such as visibility, filter and Rb-3x columns, is left to zmianaZakladki.
void TfrmSprawPlanJB::zbuduj()
{
    TdtmMainJB &s = m_modul.Sesja();
    auto *uklad = new QVBoxLayout(this);
    auto *tytul = new QLabel(QStringLiteral("Określenie zestawu sprawozdań Rb 30 - Rb 34, Rb-50"), this);
    QFont f = tytul->font();
    f.setBold(true);
    tytul->setFont(f);
    uklad->addWidget(tytul);

    auto *naglowek = new QHBoxLayout;
    naglowek->addWidget(new QLabel(QStringLiteral("Rok:"), this));
    naglowek->addWidget(new QLabel(tekstPola(*s.MemMain, "ROK"), this));
    naglowek->addWidget(new QLabel(QStringLiteral("Okres:"), this));
    naglowek->addWidget(new QLabel(tekstPola(*s.MemMain, "OKRES"), this));
    naglowek->addWidget(new QLabel(QStringLiteral("Jednostka\r\nsprawozdawcza:"), this));
    nawJednostki = new TNawigator(s.srcJBObs, TNawigator::Ruch, this);
    naglowek->addWidget(nawJednostki);
    lcJednostka = new QComboBox(this);
    lcJednostka->setObjectName(QStringLiteral("lcJednostka"));
    lcJednostka->setMinimumWidth(280);
    lcJednostka->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lcJednostka->setMinimumContentsLength(30);
    SzerokoscListy::Zawsze(*lcJednostka);
    naglowek->addWidget(lcJednostka, 1);
    uklad->addLayout(naglowek);

    pcTypy = new QTabWidget(this);
    pcTypy->setObjectName(QStringLiteral("pcTypy"));
    pcTypy->setDocumentMode(true);
    // The pages stay empty and serve only to carry the object names that PodajNrZakladki and
    // PodajTypSprawozdania compare with the table.
    for (const Zakladka &z : kZakladki) {
        auto *w = new QWidget(pcTypy);
        w->setObjectName(QLatin1String(z.nazwa));
        zakladki << w;
        pcTypy->addTab(w, QString::fromUtf8(z.napis));
    }
    // Cuts the tab widget down to its bar, since its pages are empty; the three grids lie below it
    // in the form's own layout and are shown in turn.
    pcTypy->setMaximumHeight(pcTypy->tabBar()->sizeHint().height() + 4);
    uklad->addWidget(pcTypy);

    grdSprawPlan = new db::DataGrid(m_modul.srcSprawplanRb30, this);
    grdSprawPlan->setObjectName(QStringLiteral("grdSprawPlan"));
    grdSprawPlan50 = new db::DataGrid(m_modul.srcSprawplanRb50, this);
    grdSprawPlan50->setObjectName(QStringLiteral("grdSprawPlan50"));
    grdSprawPlanBP = new db::DataGrid(m_modul.srcSprawplanRbBP, this);
    grdSprawPlanBP->setObjectName(QStringLiteral("grdSprawPlanBP"));
    // The grids only display and select rows. Changes go through the buttons, which keep the
    // pending state in step with the data.
    for (db::DataGrid *g : {grdSprawPlan, grdSprawPlan50, grdSprawPlanBP}) {
        g->setReadOnly(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        uklad->addWidget(g, 1);
    }
    // The columns of this data set and of the unit groups' one are the same on each of their tabs,
    // so they are set once. Those of the Rb-3x data set depend on the tab and are set in
    // zmianaZakladki.
    ustawKolumny(*m_modul.tblJBSprawPlanRb50, {{QStringLiteral("VAL1"), QStringLiteral("Symbol")},
                                              {QStringLiteral("CZBNazwa"), QStringLiteral("Nazwa części budżetowej")},
                                              {QStringLiteral("TYMCZ"), QStringLiteral("Do usunięcia")}});
    ustawKolumny(*m_modul.tblJBSprawPlanRbBP, {{QStringLiteral("VAL1"), QStringLiteral("PT")},
                                              {QStringLiteral("PTNazwa"), QStringLiteral("Nazwa grupy jednostek")},
                                              {QStringLiteral("TYMCZ"), QStringLiteral("Do usunięcia")}});
    // The grids show the titles and the order of the list from the start,
    // not the table's own columns.
    UstawKolejnoscKolumn(grdSprawPlan, {QStringLiteral("VAL1"), QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"),
                                        QStringLiteral("VAL2"), QStringLiteral("TYMCZ")});
    UstawKolejnoscKolumn(grdSprawPlan50, {QStringLiteral("VAL1"), QStringLiteral("CZBNazwa"), QStringLiteral("TYMCZ")});
    UstawKolejnoscKolumn(grdSprawPlanBP, {QStringLiteral("VAL1"), QStringLiteral("PTNazwa"), QStringLiteral("TYMCZ")});
    // A name as wide as the window shows it, not as its field could hold.
    for (auto [ds, pole] : {std::pair{m_modul.tblJBSprawPlanRb50, "CZBNazwa"}, std::pair{m_modul.tblJBSprawPlanRbBP, "PTNazwa"}})
        if (db::Field *f = ds->findField(QLatin1String(pole)))
            f->setDisplayWidth(60);
    // grdSprawPlan is left out because zmianaZakladki reloads its model after choosing the tab's
    // columns.
    for (db::DataGrid *g : {grdSprawPlan50, grdSprawPlanBP})
        g->dataModel()->reload();

    auto *wybor = new QGridLayout;
    auto etykieta = [this](const QString &t) { return new QLabel(t, this); };
    // A chooser starts disabled: it can be used only while a position is being added. btnAddClick
    // enables it and przegladanie disables it again.
    auto lista = [this](const char *nazwa) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(nazwa));
        c->setEnabled(false);
        // As wide as a code with the start of its name; the long names fit the dropped-down list.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(22);
        SzerokoscListy::Zawsze(*c);
        return c;
    };
    eVal1Rb = new QLineEdit(this);
    eVal1Rb->setObjectName(QStringLiteral("eVal1Rb"));
    // Shows the tab's default symbol, which btnAddClick copies into VAL1 of the new row; the user
    // cannot type another one.
    eVal1Rb->setReadOnly(true);
    eVal1Rb->setMaxLength(3);
    eVal1Rb->setMaximumWidth(60);
    lcSymbol = lista("lcSymbol");
    lcDzial = lista("lcDzial");
    lcRozdzial = lista("lcRozdzial");
    LkupComboCzescB = lista("LkupComboCzescB");
    LkupComboGrJedn = lista("LkupComboGrJedn");
    lblSymbol = etykieta(QStringLiteral("Symbol:"));
    lblDzial = etykieta(QStringLiteral("Dział:"));
    lblRozdzial = etykieta(QStringLiteral("Rozdział:"));
    lblCzesc = etykieta(QStringLiteral("Część budżetowa:"));
    lblGrupa = etykieta(QStringLiteral("Grupa jednostek:"));
    wybor->addWidget(eVal1Rb, 0, 0);
    wybor->addWidget(lblSymbol, 0, 1);
    wybor->addWidget(lcSymbol, 0, 2);
    wybor->addWidget(lblDzial, 0, 3);
    wybor->addWidget(lcDzial, 0, 4);
    wybor->addWidget(lblRozdzial, 0, 5);
    wybor->addWidget(lcRozdzial, 0, 6);
    wybor->addWidget(lblCzesc, 1, 1);
    wybor->addWidget(LkupComboCzescB, 1, 2, 1, 5);
    wybor->addWidget(lblGrupa, 2, 1);
    wybor->addWidget(LkupComboGrJedn, 2, 2, 1, 5);
    uklad->addLayout(wybor);
    lblBrakGrup = etykieta(TekstBrakGrup);
    lblBrakGrup->setObjectName(QStringLiteral("lblBrakGrup"));
    lblBrakGrup->setWordWrap(true);
    lblBrakGrup->setVisible(false);
    uklad->addWidget(lblBrakGrup);

    rgRB30Sum = new QGroupBox(QStringLiteral("Rodzaj sprawozdania"), this);
    rgRB30Sum->setObjectName(QStringLiteral("rgRB30Sum"));
    auto *rg = new QHBoxLayout(rgRB30Sum);
    rbZbiorcze = new QRadioButton(QStringLiteral("Zbiorcze"), rgRB30Sum);
    rbSkladnik = new QRadioButton(QStringLiteral("Składnik zbiorczego / Pojedyncze"), rgRB30Sum);
    rg->addWidget(rbZbiorcze);
    rg->addWidget(rbSkladnik);
    rgRB30Sum->setEnabled(false);
    uklad->addWidget(rgRB30Sum);

    auto *przyciski = new QHBoxLayout;
    // A push button in a QDialog is auto-default unless told otherwise, and Enter would then press
    // one of them. Turning this off keeps Enter from starting or confirming an operation by
    // accident.
    auto przycisk = [&](const char *nazwa, const QString &napis, const QString &podpowiedz = {}) {
        auto *b = new QPushButton(napis, this);
        b->setObjectName(QLatin1String(nazwa));
        b->setToolTip(podpowiedz);
        b->setAutoDefault(false);
        przyciski->addWidget(b);
        return b;
    };
    btnAdd = przycisk("btnAdd", QStringLiteral("&Utwórz pozycję"), QStringLiteral("Utworzenie nowej pozycji w wykazie sprawozdań"));
    // Kept because ustawDodawanie replaces the tool tip with the reason for the block and must be
    // able to put this one back.
    m_podpowiedzDodawania = btnAdd->toolTip();
    btnDelete = przycisk("btnDelete", QStringLiteral("Usuń pozycję"), QStringLiteral("Usuń pozycję z wykazu sprawozdań"));
    btnAccept = przycisk("btnAccept", QStringLiteral("&Potwierdź zmiany w zest."),
                         QStringLiteral("Zatwierdzenie zainicjowanych zmian w zestawie"));
    btnCancel = przycisk("btnCancel", QStringLiteral("Anuluj zmiany w zest."));
    btnSumaryczne = przycisk("btnSumaryczne", QStringLiteral("Stwórz sprawozdanie sumaryczne Rb34"));
    btnZbiorczeGen = przycisk("btnZbiorczeGen", QStringLiteral("Generuj zbiorcze"));
    btnZamknij = przycisk("btnZamknij", QStringLiteral("&Zamknij"));
    // The down state of these two buttons is the form's record of a pending operation;
    // trwaOperacja reads nothing else.
    btnAdd->setCheckable(true);
    btnDelete->setCheckable(true);
    uklad->addLayout(przyciski);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnAccept, &QPushButton::clicked, this, [this] { btnAcceptClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnSumaryczne, &QPushButton::clicked, this, [this] { btnSumaryczneClick(); });
    connect(btnZbiorczeGen, &QPushButton::clicked, this, [this] { btnZbiorczeGenClick(); });
    connect(btnZamknij, &QPushButton::clicked, this, &QWidget::close);
    // clicked, unlike toggled, is not emitted by setChecked. The code can therefore set the kind
    // to match a row without writing it to the data; where the write is wanted, rgRB30SumClick is
    // called directly.
    connect(rbZbiorcze, &QRadioButton::clicked, this, [this] { rgRB30SumClick(true); });
    connect(rbSkladnik, &QRadioButton::clicked, this, [this] { rgRB30SumClick(false); });
    // currentChanged is emitted for changes made by code too, which is why setCurrentIndex is
    // wrapped in m_zmianaZakladki elsewhere.
    connect(pcTypy, &QTabWidget::currentChanged, this, &TfrmSprawPlanJB::zmianaZakladki);
    connect(lcSymbol, &QComboBox::activated, this, [this] {
        zapiszWybor(lcSymbol, QStringLiteral("VAL1"));
        // Entry 0 is the blank one, so only an index above 0 means a chosen symbol. Without a
        // symbol the section and chapter are locked.
        const bool jest = lcSymbol->currentIndex() > 0;
        lcDzial->setEnabled(jest);
        lcRozdzial->setEnabled(jest);
    });
    connect(lcDzial, &QComboBox::activated, this, [this] {
        zapiszWybor(lcDzial, QStringLiteral("DZIAL"));
        // The chapters belong to a section. Refilling leaves the chooser on its blank entry, and
        // the next call writes that blank to the row, so no chapter of the section chosen before
        // stays in it.
        wypelnijRozdzialy(lcDzial->currentData().toString());
        zapiszWybor(lcRozdzial, QStringLiteral("ROZDZIAL"));
    });
    connect(lcRozdzial, &QComboBox::activated, this, [this] { zapiszWybor(lcRozdzial, QStringLiteral("ROZDZIAL")); });
    connect(LkupComboCzescB, &QComboBox::activated, this, [this] {
        zapiszWybor(LkupComboCzescB, QStringLiteral("VAL1"));
        db::Query &w = *m_modul.tblJBSprawPlanRb50;
        // The budget part is stored twice: its code in VAL1 by zapiszWybor, and its CZB_ID, kept
        // in the entry's second data role, as text in VAL3. The blank entry clears both.
        if (w.state() == db::DataSetState::Insert) {
            const int i = LkupComboCzescB->currentIndex();
            const QVariant id = i > 0 ? LkupComboCzescB->itemData(i, Qt::UserRole + 1) : QVariant();
            w.fieldByName(QStringLiteral("VAL3")).setValue(id.isValid() ? QVariant(id.toString()) : QVariant());
        }
    });
    connect(LkupComboGrJedn, &QComboBox::activated, this, [this] { zapiszWybor(LkupComboGrJedn, QStringLiteral("VAL1")); });
    connect(lcJednostka, &QComboBox::activated, this, &TfrmSprawPlanJB::wybierzJednostke);
    // The section, the chapter and the kind of the Rb-3x row shown follow the
    // current row while browsing.
    const auto wierszRb3x = [this] {
        // During insertion the choosers belong to the new row. Following the data set then would
        // overwrite what the user has just chosen.
        const db::Query &w = *m_modul.tblJBSprawPlanRb30;
        if (w.state() == db::DataSetState::Insert || !w.active() || w.isEmpty())
            return;
        const QString dzial = tekstPola(w, "DZIAL");
        // findData gives -1 for a code that is not in the list, and max turns that into 0, the
        // blank entry.
        lcDzial->setCurrentIndex(std::max(0, lcDzial->findData(dzial)));
        // The chapter list must be that of the row's section before the row's chapter is looked up
        // in it.
        wypelnijRozdzialy(dzial);
        lcRozdzial->setCurrentIndex(std::max(0, lcRozdzial->findData(tekstPola(w, "ROZDZIAL"))));
        if (m_modul.Kontekst().Ustawienia->RB30Sum)
            (tekstPola(w, "VAL2") == PlanSprawozdan::Zbiorcze ? rbZbiorcze : rbSkladnik)->setChecked(true);
    };
    // Both signals are needed: scrolled reports a move to another row, dataSetChanged a change of
    // the rows themselves.
    connect(m_modul.srcSprawplanRb30, &db::DataSource::scrolled, this, wierszRb3x);
    connect(m_modul.srcSprawplanRb30, &db::DataSource::dataSetChanged, this, wierszRb3x);
    // The two connections are kept so that the destructor can cut them.
    m_listaJednostek[0] = connect(s.srcJBObs, &db::DataSource::scrolled, this, [this] { wypelnijJednostki(); });
    m_listaJednostek[1] = connect(s.srcJBObs, &db::DataSource::dataSetChanged, this, [this] { wypelnijJednostki(); });

    // The dictionaries' lists.
    lcSymbol->addItem(QString(), QString());
    // This `for` works as a condition with a local name: the break at its end lets the body run at
    // most once, and a closed or empty dictionary leaves just the blank entry.
    for (db::Query *q = m_modul.rxqrRb3xSymb; q->active() && !q->isEmpty();) {
        for (q->first(); !q->eof(); q->next())
            lcSymbol->addItem(tekstPola(*q, "SYMBOL") + QStringLiteral(" - ") + tekstPola(*q, "OPIS"), tekstPola(*q, "SYMBOL"));
        break;
    }
    LkupComboCzescB->addItem(QString(), QString());
    for (db::Query *q = m_modul.tblS_CzesciBudz; q->active() && !q->isEmpty();) {
        for (q->first(); !q->eof(); q->next()) {
            LkupComboCzescB->addItem(tekstPola(*q, "NAZWAF"), tekstPola(*q, "CZESCBUDZET"));
            // Qt::UserRole holds the code that goes to VAL1; the next role holds the CZB_ID that
            // the chooser's handler writes to VAL3.
            LkupComboCzescB->setItemData(LkupComboCzescB->count() - 1, q->fieldByName(QStringLiteral("CZB_ID")).value(),
                                         Qt::UserRole + 1);
        }
        break;
    }
    LkupComboGrJedn->addItem(QString(), QString());
    for (db::Query *q = m_modul.tblS_GrupyJedn; q->active() && !q->isEmpty();) {
        for (q->first(); !q->eof(); q->next())
            LkupComboGrJedn->addItem(tekstPola(*q, "PTNazwa"), tekstPola(*q, "PT"));
        break;
    }
    wypelnijDzialy();
    wypelnijJednostki();
    resize(860, 560);
}

// Entry 0 is blank and the data of the others is the bare code, which is what zapiszWybor stores.
// Without the reports module, or with its sections closed, only the blank entry remains, so the
// sections have to be opened before the form is built.
void TfrmSprawPlanJB::wypelnijDzialy()
{
    lcDzial->clear();
    lcDzial->addItem(QString(), QString());
    TdtmSprawJB *m = ModulSprawozdan<TdtmSprawJB>::Instancja();
    if (!m || !m->rxqrS_Dzial->active())
        return;
    db::Query &q = *m->rxqrS_Dzial;
    for (q.first(); !q.eof(); q.next())
        lcDzial->addItem(tekstPola(q, "DZIAL") + QStringLiteral(" - ") + tekstPola(q, "NAZWA"), tekstPola(q, "DZIAL"));
    wypelnijRozdzialy(QString());
}

// An empty section, or one whose chapters cannot be opened, leaves only the blank entry. Adding
// that entry to an emptied list makes it the current one, so the previous chapter does not stay
// selected.
void TfrmSprawPlanJB::wypelnijRozdzialy(const QString &dzial)
{
    lcRozdzial->clear();
    lcRozdzial->addItem(QString(), QString());
    TdtmSprawJB *m = ModulSprawozdan<TdtmSprawJB>::Instancja();
    if (!m || dzial.isEmpty() || !m->OtworzRozdzialy(dzial))
        return;
    db::Query &q = *m->rxqrS_Rozdz;
    for (q.first(); !q.eof(); q.next())
        lcRozdzial->addItem(tekstPola(q, "ROZDZIAL") + QStringLiteral(" - ") + tekstPola(q, "NAZWA"), tekstPola(q, "ROZDZIAL"));
}

// Rebuilds the list after each move or change of the session's unit list and selects its current
// unit. m_wypelnianie stops a nested call and keeps wybierzJednostke from acting on a half-filled
// list.
void TfrmSprawPlanJB::wypelnijJednostki()
{
    if (m_wypelnianie)
        return;
    m_wypelnianie = true;
    db::Query &q = *m_modul.Sesja().rxqrJBObs;
    const QVariant biezaca = q.active() && !q.isEmpty() ? q.fieldByName(QStringLiteral("ID_JB")).value() : QVariant();
    lcJednostka->clear();
    if (q.active()) {
        // Rows are read by number instead of with first() and next(): those would move the
        // session's current unit and raise the very signal that leads here.
        for (int r = 0; r < q.recordCount(); ++r)
            lcJednostka->addItem(q.rowValue(r, q.fieldByName(QStringLiteral("NAZWA")).index()).toString().trimmed(),
                                 q.rowValue(r, q.fieldByName(QStringLiteral("ID_JB")).index()));
        lcJednostka->setCurrentIndex(lcJednostka->findData(biezaca));
    }
    m_wypelnianie = false;
    // Whether collective reports can be generated depends on the type of the current unit, so the
    // button is checked again with the list.
    OdswiezZbiorcze();
}

// Moves the session's own unit list, so the choice holds for the whole session; the source's
// signal then brings the chooser in line through wypelnijJednostki.
void TfrmSprawPlanJB::wybierzJednostke(int indeks)
{
    if (indeks < 0 || m_wypelnianie)
        return;
    db::Query &q = *m_modul.Sesja().rxqrJBObs;
    if (q.active())
        q.locate(QStringLiteral("ID_JB"), lcJednostka->itemData(indeks));
}

// Writes the entry's data, not its caption, to the row being inserted; while browsing it does
// nothing, so the choosers cannot alter a stored position. The blank entry is stored as null: the
// rules of the confirmation read it as "not given".
void TfrmSprawPlanJB::zapiszWybor(QComboBox *c, const QString &nazwa)
{
    db::Query &w = widok();
    if (w.state() != db::DataSetState::Insert)
        return;
    const QString wartosc = c->currentIndex() >= 0 ? c->currentData().toString() : QString();
    w.fieldByName(nazwa).setValue(wartosc.isEmpty() ? QVariant() : QVariant(wartosc));
}

// ---- tabs ---------------------------------------------------------------------------------------------------

int TfrmSprawPlanJB::PodajNrZakladki() const
{
    // The tab is recognised by the object name of its page, compared in upper case on both sides.
    // With no match the answer is 0, the Rb 30 tab, whereas PodajTypSprawozdania gives empty text.
    const QWidget *w = pcTypy ? pcTypy->currentWidget() : nullptr;
    const QString nazwa = w ? w->objectName().toUpper() : QString();
    for (int i = 0; i < int(std::size(kZakladki)); ++i)
        if (nazwa == QString::fromLatin1(kZakladki[i].nazwa).toUpper())
            return i;
    return 0;
}

QString TfrmSprawPlanJB::PodajTypSprawozdania() const
{
    const QWidget *w = pcTypy ? pcTypy->currentWidget() : nullptr;
    const QString nazwa = w ? w->objectName().toUpper() : QString();
    for (const Zakladka &z : kZakladki)
        if (nazwa == QString::fromLatin1(z.nazwa).toUpper())
            return QString::fromLatin1(z.typ);
    return {};
}

// Two conditions: the current unit has TYP_JB "G", and the tab is one of RB30, RB31, RB33, RB34,
// RB50 and ZN. RB32, RBZZ, PRBN and PRBZ are left out.
bool TfrmSprawPlanJB::CzyGenerowacZbiorcze() const
{
    const db::Query &q = *m_modul.Sesja().rxqrJBObs;
    if (!q.active() || q.isEmpty() || tekstPola(q, "TYP_JB") != QLatin1String("G"))
        return false;
    const int nr = PodajNrZakladki();
    return nr == 0 || nr == 1 || nr == 3 || nr == 4 || nr == 5 || nr == 9;
}

// Called when the tab or the unit changes, also by the session's hook. On the Rb-34 tab the block
// on positions by section and chapter hides the button even for a unit that otherwise qualifies.
void TfrmSprawPlanJB::OdswiezZbiorcze()
{
    if (!btnZbiorczeGen)
        return;
    const bool blokada = PodajNrZakladki() == kRb34 && dmMainJB::JestBlokadaRb34Czast();
    btnZbiorczeGen->setVisible(CzyGenerowacZbiorcze() && !blokada);
}

// Shows the tabs whose type the rights and the session's period allow, then opens the first of
// them. If none is allowed, tab 0 becomes the current one.
void TfrmSprawPlanJB::pokazZakladki()
{
    const TdtmMainJB &s = m_modul.Sesja();
    const QString rok = tekstPola(*s.MemMain, "ROK"), okres = tekstPola(*s.MemMain, "OKRES");
    int pierwsza = -1;
    for (int i = 0; i < int(std::size(kZakladki)); ++i) {
        const QString typ = QString::fromLatin1(kZakladki[i].typ);
        bool widoczna = UprawnieniaOkna::TypSprWOkresie(typ);
        // The year is compared as text: "09" sorts before "10" and hides the tab, "12" sorts after
        // it and leaves the decision to the rights. The other types are checked against the end of
        // the period.
        if (typ == QLatin1String("ZN"))
            widoczna = widoczna && rok >= QLatin1String("10");
        else
            widoczna = widoczna && TypySprawozdan::WOkresieTypu(typ, uOkresy::KoniecOkresu(rok, okres));
        pcTypy->setTabVisible(i, widoczna);
        if (widoczna && pierwsza < 0)
            pierwsza = i;
    }
    // currentChanged is not emitted when the index stays the same, so the handler is silenced here
    // and called once by hand below; the view is then set up in either case.
    m_zmianaZakladki = true;
    pcTypy->setCurrentIndex(qMax(pierwsza, 0));
    m_zmianaZakladki = false;
    // With -1 there is no tab to go back to, so zmianaZakladki skips the test for a pending
    // operation.
    m_poprzedniaZakladka = -1;
    zmianaZakladki(pcTypy->currentIndex());
}

bool TfrmSprawPlanJB::trwaOperacja() const
{
    return btnAdd->isChecked() || btnDelete->isChecked();
}

// Refuses the change while an operation is pending; otherwise hides everything that depends on the
// tab, filters the tab's data set and shows its grid and choosers. The refusal matters because
// widok() follows the current tab: after a change, Accept or Cancel would act on another data set.
void TfrmSprawPlanJB::zmianaZakladki(int indeks)
{
    if (m_zmianaZakladki)
        return;
    if (trwaOperacja() && m_poprzedniaZakladka >= 0 && indeks != m_poprzedniaZakladka) {
        // The flag keeps the jump back from entering this method again.
        m_zmianaZakladki = true;
        pcTypy->setCurrentIndex(m_poprzedniaZakladka);
        m_zmianaZakladki = false;
        KomunikatX(QStringLiteral("Przed zmianą typu sprawozdania musisz dokończyć lub anulować rozpoczętą operację!"), Blad);
        return;
    }
    m_poprzedniaZakladka = indeks;
    const int nr = PodajNrZakladki();
    const QString typ = PodajTypSprawozdania();
    // Hiding all of them first means each branch below has to name just what its tab shows.
    for (QWidget *w : std::initializer_list<QWidget *>{grdSprawPlan, grdSprawPlan50, grdSprawPlanBP, eVal1Rb, lcSymbol,
                                                        lcDzial, lcRozdzial, LkupComboCzescB, LkupComboGrJedn, rgRB30Sum,
                                                        lblSymbol, lblDzial, lblRozdzial, lblCzesc, lblGrupa, lblBrakGrup,
                                                        btnSumaryczne})
        w->setVisible(false);
    ustawDodawanie();
    const QString filtr = QStringLiteral("TYPSPR='%1'").arg(typ);   // the tab's own code, never user text
    if (jestRb3x(nr)) {
        db::Query &w = *m_modul.tblJBSprawPlanRb30;
        w.setFilter(filtr);
        w.setFiltered(true);
        // The columns by tab: Rb 30 to Rb 32 have the symbol, section, chapter, VAL2 and the
        // deletion mark; Rb 33 has no VAL2; Rb 34 has neither the symbol nor VAL2.
        QList<QPair<QString, QString>> kolumny;
        if (nr != kRb34)
            kolumny << qMakePair(QStringLiteral("VAL1"), QString::fromUtf8(kZakladki[nr].tytulKolumny));
        kolumny << qMakePair(QStringLiteral("DZIAL"), QStringLiteral("Dział"))
                << qMakePair(QStringLiteral("ROZDZIAL"), QStringLiteral("Rozdział"));
        if (nr < kRb33)
            kolumny << qMakePair(QStringLiteral("VAL2"), QStringLiteral(" - "));
        kolumny << qMakePair(QStringLiteral("TYMCZ"), QStringLiteral("Do usunięcia"));
        ustawKolumny(w, kolumny);
        grdSprawPlan->dataModel()->reload();
        grdSprawPlan->setVisible(true);
        grdSprawPlan->applyFieldWidths();
        // Set on Rb 33 as well, where the field itself stays hidden: btnAddClick looks up this
        // text, "300", to preselect the symbol.
        eVal1Rb->setText(QString::fromLatin1(kZakladki[nr].domyslny));
        const bool blokada = nr == kRb34 && dmMainJB::JestBlokadaRb34Czast();
        if (nr < kRb33) {
            eVal1Rb->setVisible(true);
            rgRB30Sum->setVisible(m_modul.Kontekst().Ustawienia->RB30Sum);
        } else if (nr == kRb33) {
            lcSymbol->setVisible(true);
            lblSymbol->setVisible(true);
        } else {
            btnSumaryczne->setVisible(true);
        }
        // While Rb-34 is kept whole, its positions have no section and chapter to choose, so those
        // choosers stay hidden together with their labels.
        if (!blokada)
            for (QWidget *x : std::initializer_list<QWidget *>{lcDzial, lcRozdzial, lblDzial, lblRozdzial})
                x->setVisible(true);
    } else if (jestCzesci(nr)) {
        m_modul.tblJBSprawPlanRb50->setFilter(filtr);
        m_modul.tblJBSprawPlanRb50->setFiltered(true);
        grdSprawPlan50->setVisible(true);
        LkupComboCzescB->setVisible(true);
        lblCzesc->setVisible(true);
    } else {
        m_modul.tblJBSprawPlanRbBP->setFilter(filtr);
        m_modul.tblJBSprawPlanRbBP->setFiltered(true);
        grdSprawPlanBP->setVisible(true);
        LkupComboGrJedn->setVisible(true);
        lblGrupa->setVisible(true);
        // The chooser holds its blank entry and one per group.
        lblBrakGrup->setVisible(LkupComboGrJedn->count() <= 1);
    }
    OdswiezZbiorcze();
}

// The data set behind the current tab. siatka() makes the same choice for the grid, and the two
// must stay in step.
db::Query &TfrmSprawPlanJB::widok() const
{
    const int nr = PodajNrZakladki();
    if (jestRb3x(nr))
        return *m_modul.tblJBSprawPlanRb30;
    if (jestCzesci(nr))
        return *m_modul.tblJBSprawPlanRb50;
    return *m_modul.tblJBSprawPlanRbBP;
}

db::DataGrid *TfrmSprawPlanJB::siatka() const
{
    const int nr = PodajNrZakladki();
    return jestRb3x(nr) ? grdSprawPlan : jestCzesci(nr) ? grdSprawPlan50 : grdSprawPlanBP;
}

// ---- operations ----------------------------------------------------------------------------------------------

void TfrmSprawPlanJB::btnAddClick()
{
    // Qt flips a checkable button before it emits clicked, so finding it up here means that it was
    // down and Add is already pending.
    if (!btnAdd->isChecked()) {
        // A click on the down button leaves it down.
        btnAdd->setChecked(true);
        return;
    }
    // Only one operation at a time: with a deletion pending, the button goes back up and nothing
    // starts.
    if (btnDelete->isChecked()) {
        btnAdd->setChecked(false);
        return;
    }
    try {
        const int nr = PodajNrZakladki();
        const QString typ = PodajTypSprawozdania();
        db::Query &w = widok();
        // Counted before append(), so the new row is not included. The confirmation uses it to
        // allow a position without section and chapter, or without a value, when the list was
        // empty.
        m_wierszyPrzed = w.recordCount();
        lcSymbol->setEnabled(true);
        LkupComboCzescB->setEnabled(true);
        LkupComboGrJedn->setEnabled(true);
        for (QComboBox *c : {lcSymbol, lcDzial, LkupComboCzescB, LkupComboGrJedn})
            c->setCurrentIndex(0);
        // The symbol chooser shows the symbol the new Rb-33 row takes (the
        // tab's default), as long as the user has not chosen another one.
        if (nr == kRb33)
            if (const int i = lcSymbol->findData(eVal1Rb->text()); i > 0)
                lcSymbol->setCurrentIndex(i);
        // The section and the chapter are chosen once a symbol is: on Rb 33
        // the symbol shown (the default one too) is chosen.
        const bool symbol = nr != kRb33 || lcSymbol->currentIndex() > 0;
        lcDzial->setEnabled(symbol);
        lcRozdzial->setEnabled(symbol);
        wypelnijRozdzialy(QString());
        // From here until przegladanie() the user cannot leave the new row: deletion, the grid and
        // both ways of changing the unit are locked.
        btnDelete->setEnabled(false);
        siatka()->setEnabled(false);
        lcJednostka->setEnabled(false);
        nawJednostki->setEnabled(false);
        if (TypySprawozdan::RodzajWPlanie(typ)) {
            rgRB30Sum->setEnabled(true);
            // setChecked does not emit clicked, so this only shows the default kind; the matching
            // IVAL4 of 0 is written below with the other fields.
            rbSkladnik->setChecked(true);
        }
        const db::MemTable &m = *m_modul.Sesja().MemMain;
        w.append();
        // The identification of the unit is taken from the session's record; the user has no field
        // for it here.
        for (const char *k : {"ID_JST", "WK", "PK", "GK", "GT", "PT", "REGON"})
            w.fieldByName(QLatin1String(k)).setValue(m.fieldByName(QLatin1String(k)).value());
        // CzyPozycjaIstnieje searches with the same 0, so the two must be changed together.
        w.fieldByName(QStringLiteral("OKRES2")).setValue(0);
        // Null stands for "not chosen yet"; the choosers fill these fields in as the user picks
        // entries.
        for (const char *k : {"VAL1", "DZIAL", "ROZDZIAL"})
            w.fieldByName(QLatin1String(k)).clear();
        w.fieldByName(QStringLiteral("IVAL4")).setValue(0);
        w.fieldByName(QStringLiteral("TYPSPR")).setValue(typ);
        // Gives the new row the tab's symbol: "100", "400", "200" or "300" for tabs 0 to 3. On Rb
        // 33 the user may replace it with the chooser; on Rb 34 the field stays null.
        if (nr <= kRb33)
            w.fieldByName(QStringLiteral("VAL1")).setValue(eVal1Rb->text());
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmSprawPlanJB.btnAddClick"));
        // A failure halfway may leave the row in insertion and the controls locked. Cancelling
        // drops the row and returns the form to browsing.
        btnCancelClick();
    }
}

// Writes the chosen kind to the row being inserted: collective sets VAL2 to the constant and IVAL4
// to -1, component clears VAL2 and sets IVAL4 to 0. Outside insertion it changes nothing.
void TfrmSprawPlanJB::rgRB30SumClick(bool zbiorcze)
{
    db::Query &w = *m_modul.tblJBSprawPlanRb30;
    if (w.state() != db::DataSetState::Insert || !jestRb3x(PodajNrZakladki()))
        return;
    if (zbiorcze) {
        // When the module reports a collective position of this type, the choice falls back to
        // component. The nested call takes the other branch, so it goes one level deep.
        if (m_modul.JestSumaryczne(PodajTypSprawozdania(), true)) {
            rbSkladnik->setChecked(true);
            rgRB30SumClick(false);
            return;
        }
        w.fieldByName(QStringLiteral("VAL2")).setValue(PlanSprawozdan::Zbiorcze);
        w.fieldByName(QStringLiteral("IVAL4")).setValue(-1);
    } else {
        w.fieldByName(QStringLiteral("VAL2")).clear();
        w.fieldByName(QStringLiteral("IVAL4")).setValue(0);
    }
}

void TfrmSprawPlanJB::btnDeleteClick()
{
    // As with Add, the button is found up because the click released it; it is pressed down again
    // and the deletion stays pending.
    if (!btnDelete->isChecked()) {
        btnDelete->setChecked(true);
        return;
    }
    if (btnAdd->isChecked()) {
        btnDelete->setChecked(false);
        return;
    }
    db::Query &w = widok();
    if (w.isEmpty()) {
        btnDelete->setChecked(false);
        return;
    }
    try {
        // Deleting takes two steps. This one only stores the mark "T" in TYMCZ; the position and
        // its reports go when potwierdz() is confirmed. Since the mark is posted, cancelling has
        // to clear it with another edit.
        w.edit();
        w.fieldByName(QStringLiteral("TYMCZ")).setValue(QStringLiteral("T"));
        w.post();
        // The grid and the unit are locked so that the marked row stays the current one: Accept
        // and Cancel act on the current row.
        btnAdd->setEnabled(false);
        siatka()->setEnabled(false);
        lcJednostka->setEnabled(false);
        nawJednostki->setEnabled(false);
    } catch (const std::exception &) {
        // A failed post leaves the row in editing; the edit is dropped so that the data set is
        // usable again before the error is reported.
        if (w.isEditing())
            w.cancel();
        btnDelete->setChecked(false);
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmSprawPlanJB.btnDeleteClick"));
    }
}

void TfrmSprawPlanJB::btnCancelClick()
{
    db::Query &w = widok();
    try {
        // A row being added was not posted yet and is simply dropped. A deletion has its mark in
        // the table, so the mark is cleared and posted.
        if (w.state() == db::DataSetState::Insert) {
            w.cancel();
        } else if (btnDelete->isChecked() && !w.isEmpty() && tekstPola(w, "TYMCZ") == QLatin1String("T")) {
            w.edit();
            w.fieldByName(QStringLiteral("TYMCZ")).clear();
            w.post();
        }
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmSprawPlanJB.btnCancelClick"));
    }
    // Reached after an error too, so the form does not stay locked.
    przegladanie(false);
    // The radio buttons may still show the kind chosen for the dropped row; they are set back to
    // that of the current one.
    if (m_modul.Kontekst().Ustawienia->RB30Sum && PodajNrZakladki() < kRb33 && !w.isEmpty()) {
        rgRB30Sum->setEnabled(false);
        (tekstPola(w, "VAL2") == PlanSprawozdan::Zbiorcze ? rbZbiorcze : rbSkladnik)->setChecked(true);
    }
}

// Called on each change of tab and on each return to browsing. przegladanie must use it instead of
// simply enabling Add, or the block on Rb 34 would be lost after an operation.
void TfrmSprawPlanJB::ustawDodawanie()
{
    // The Rb-34 tab while the settings keep Rb-34 whole (from 2012): no
    // position of a section and chapter can be made, and the button says why.
    const bool blokada = PodajNrZakladki() == kRb34 && dmMainJB::JestBlokadaRb34Czast();
    btnAdd->setEnabled(!blokada);
    btnAdd->setToolTip(blokada ? QStringLiteral("Od 2012 r. sprawozdanie Rb-34 sporządza się w całości: ustawienia programu "
                                                "nie pozwalają tworzyć jego pozycji dla działu i rozdziału "
                                                "(zezwala na nie klucz Rb34sCzast=tak w sekcji [Zaawansowane] pliku INI).")
                               : m_podpowiedzDodawania);
}

// Undoes the locks of btnAddClick and btnDeleteClick. siatka() is still the grid they disabled,
// because the tab cannot change while an operation is pending.
void TfrmSprawPlanJB::przegladanie(bool poDodaniu)
{
    btnAdd->setChecked(false);
    btnDelete->setChecked(false);
    for (QComboBox *c : {lcSymbol, lcDzial, lcRozdzial, LkupComboCzescB, LkupComboGrJedn})
        c->setEnabled(false);
    rgRB30Sum->setEnabled(false);
    btnDelete->setEnabled(true);
    ustawDodawanie();
    lcJednostka->setEnabled(true);
    nawJednostki->setEnabled(true);
    siatka()->setEnabled(true);
    if (poDodaniu)
        siatka()->viewport()->update();
}

// potwierdz() returns true when the operation is over and has already unlocked the form. After
// false or an exception the buttons are set again from the state of the data, since the click may
// have changed nothing.
void TfrmSprawPlanJB::btnAcceptClick()
{
    const ui::BusyCursor kursor;
    try {
        if (potwierdz())
            return;
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmSprawPlanJB.btnAcceptClick"));
    }
    // The operation stays pending: Add while the row is being inserted,
    // Delete while the row is still marked.
    db::Query &w = widok();
    // Read from the data, not remembered: if post() fails and the row is still in insertion, Add
    // stays down and the user can correct the values and try again.
    btnAdd->setChecked(w.state() == db::DataSetState::Insert);
    btnDelete->setChecked(!btnAdd->isChecked() && btnDelete->isChecked() && !w.isEmpty()
                          && tekstPola(w, "TYMCZ") == QLatin1String("T"));
    // Neither operation is left, for instance when the marked row is gone, so the form returns to
    // browsing.
    if (!btnAdd->isChecked() && !btnDelete->isChecked())
        przegladanie(false);
}

// Returns true when the operation is finished, also when the user declined it, and false when it
// stays pending. A row in insertion means an addition; otherwise a current row marked "T" is the
// one to delete.
bool TfrmSprawPlanJB::potwierdz()
{
    db::Query &w = widok();
    const int nr = PodajNrZakladki();
    const QString typ = PodajTypSprawozdania();
    if (w.state() != db::DataSetState::Insert) {
        if (!w.isEmpty() && tekstPola(w, "TYMCZ") == QLatin1String("T")) {
            if (tak(QStringLiteral("UWAGA! Usunięcie pozycji ze spisu oznacza automatyczne i bezpowrotne usunięcie wszystkich "
                                   "sprawozdań (wraz z korektami), jakie są przypisane do tej pozycji! Czy jesteś pewien, że "
                                   "chcesz usunąć pozycję z wykazu sprawozdań?"))) {
                try {
                    m_modul.UsunBiezaca(w);
                } catch (const std::exception &) {
                    // Nothing was deleted: the position stays marked.
                    w.refresh();
                    ZDutils::ObsluzBladKomunikat(QStringLiteral("TfrmSprawPlanJB.btnAcceptClick"),
                                                 QStringLiteral("Nie udało się usunąć pozycji z wykazu sprawozdań; nic nie "
                                                                "zostało usunięte."));
                    return false;
                }
            } else {
                // The answer No withdraws the mark, and the operation counts as finished.
                w.edit();
                w.fieldByName(QStringLiteral("TYMCZ")).clear();
                w.post();
            }
        }
        przegladanie(false);
        return true;
    }
    if (nr < kRb33)
        rgRB30Sum->setEnabled(false);
    // Checked before post(), while the row is still in insertion, so the user can change the
    // values or cancel.
    if (CzyPozycjaIstnieje()) {
        KomunikatX(QStringLiteral("Niepowodzenie przy zapisie do tabel bazy planów sprawozdań! Powtórzenie wartości \"Symbol\", "
                                  "\"Dział\", \"Rozdział\" lub konflikt pracy w sieci! Zmień wartości w odpowiednich polach lub "
                                  "kliknij przycisk \"Anuluj zmianę\"."),
                   Blad);
        return false;
    }
    // The last argument picks the wording: true on tabs 7 and 8, where VAL1 is a group of units,
    // false where it is a budget part.
    const bool zakonczona = jestRb3x(nr) ? potwierdzRb3x(w, typ, nr) : potwierdzWartosc(w, nr, !jestCzesci(nr));
    if (zakonczona)
        przegladanie(true);
    return zakonczona;
}

// Confirms a new Rb-3x position in this order: check section and chapter, ask, post, remove the
// positions that cannot stand beside it, then link collective and component positions. A refusal
// at the later questions has to delete the new row, because by then it is stored.
bool TfrmSprawPlanJB::potwierdzRb3x(db::Query &w, const QString &typ, int nr)
{
    const QString dzial = tekstPola(w, "DZIAL"), rozdzial = tekstPola(w, "ROZDZIAL"), val1 = tekstPola(w, "VAL1");
    // On Rb 33 the symbol "300" may stand without section and chapter even when the list has other
    // positions; it then replaces those that have them.
    const bool calyFundusz = nr == kRb33 && val1 == QLatin1String("300");
    // Section and chapter go together. Both blank is a position not to be filled in: with two rows
    // already in the Rb 30 list it is refused, with none it is allowed after a question. Just one
    // of them blank is refused in each case.
    if (dzial.isEmpty() && rozdzial.isEmpty()) {
        if (m_wierszyPrzed > 0 && !calyFundusz) {
            KomunikatX(kDzialRozdzial, Ostrzezenie);
            return false;
        }
        if (!tak(QStringLiteral("Wprowadzenie do zestawu zapisu bez określonego działu i rozdziału oznacza, że sprawozdanie \"")
                 + NazwaZakladki(nr) + QStringLiteral("\" nie będzie wypełniane w JST!. Czy potwierdzasz taki wpis?")))
            return false;
    } else if (dzial.isEmpty() || rozdzial.isEmpty()) {
        KomunikatX(kDzialRozdzial, Ostrzezenie);
        return false;
    }
    if (!tak(kDodac, Potwierdzenie)) {
        // Declining drops the row, and true tells the caller that nothing is pending any more.
        w.cancel();
        return true;
    }
    w.post();
    // A row still in editing was not stored, so the operation stays pending.
    if (w.isEditing())
        return false;
    // PODTYP identifies the new row. It is read before refresh(), which reads the rows again, and
    // is used from here on to find that row and to keep it out of the deletions.
    const int podtyp = w.fieldByName(QStringLiteral("PODTYP")).asInteger();
    w.refresh();
    w.locate(QStringLiteral("PODTYP"), podtyp);
    bool zachowany = true;
    if (calyFundusz && dzial.isEmpty() && rozdzial.isEmpty()) {
        if (tak(QStringLiteral("UWAGA! Dodanie pozycji oznacza automatyczne i bezpowrotne usunięcie sprawozdań  z wykazu. Czy "
                               "jesteś pewien, że chcesz wykonać tą operację?"))) {
            // The numbers are gathered first and removed in one call: deleting inside the walk
            // would change the list being walked. A row with a section or a chapter is taken, the
            // new one is not.
            QList<int> doUsuniecia;
            for (int r = 0; r < w.recordCount(); ++r) {
                const int p = w.rowValue(r, w.fieldByName(QStringLiteral("PODTYP")).index()).toInt();
                const QString d = w.rowValue(r, w.fieldByName(QStringLiteral("DZIAL")).index()).toString().trimmed();
                const QString rz = w.rowValue(r, w.fieldByName(QStringLiteral("ROZDZIAL")).index()).toString().trimmed();
                if (p != podtyp && (!d.isEmpty() || !rz.isEmpty()))
                    doUsuniecia << p;
            }
            if (!doUsuniecia.isEmpty())
                m_modul.UsunPozycje(doUsuniecia, true);
        } else {
            // The user refused to lose the other positions, so the new one goes instead, and the
            // linking below is skipped.
            usunNowy(w, podtyp);
            zachowany = false;
        }
    } else if (w.recordCount() > 1) {
        for (int r = 0; r < w.recordCount(); ++r) {
            const int p = w.rowValue(r, w.fieldByName(QStringLiteral("PODTYP")).index()).toInt();
            const QString d = w.rowValue(r, w.fieldByName(QStringLiteral("DZIAL")).index()).toString().trimmed();
            const QString rz = w.rowValue(r, w.fieldByName(QStringLiteral("ROZDZIAL")).index()).toString().trimmed();
            // Looks for positions lacking a section or a chapter, which cannot remain beside an
            // ordinary one. With the new row 7 and an older blank row 4, row 7 is skipped and the
            // question is asked about row 4.
            if (p == podtyp || (!d.isEmpty() && !rz.isEmpty()))
                continue;
            if (tak(QStringLiteral("UWAGA! Dodanie pozycji oznacza automatyczne i bezpowrotne usunięcie sprawozdania "
                                   "negatywnego, Czy jesteś pewien, że chcesz wykonać tą operację?"))) {
                m_modul.UsunPozycje({p});
                r = -1;   // the list was read again: the walk starts over
            } else {
                usunNowy(w, podtyp);
                zachowany = false;
                break;
            }
        }
    }
    if (zachowany) {
        // The deletions may have moved the current row, and VAL2 below is read from the current
        // one.
        w.locate(QStringLiteral("PODTYP"), podtyp);
        const bool zbiorcze = tekstPola(w, "VAL2") == PlanSprawozdan::Zbiorcze;
        // A new collective position is passed to PowiazSkladniki itself. For a component, the
        // collective position of the type is passed, if there is one; a number of 0 or less means
        // there is none.
        if (zbiorcze) {
            m_modul.PowiazSkladniki(podtyp);
        } else {
            const int suma = m_modul.PodajSumaryczne(typ);
            if (suma > 0)
                m_modul.PowiazSkladniki(suma);
        }
        m_modul.UstawPrzekazywanie(true);
        // Reads the rows again after the module's changes and returns to the new position.
        w.refresh();
        w.locate(QStringLiteral("PODTYP"), podtyp);
    }
    return true;
}

// The counterpart of potwierdzRb3x for the tabs where a position is told apart by VAL1 alone. The
// order is the same, check, ask, post, remove, but there is no kind to link afterwards.
bool TfrmSprawPlanJB::potwierdzWartosc(db::Query &w, int nr, bool grupy)
{
    if (tekstPola(w, "VAL1").isEmpty()) {
        // A position without a value says that the report is not filled in. It is refused as soon
        // as the list has other rows, and in an empty list it needs a confirmation.
        if (m_wierszyPrzed > 0) {
            KomunikatX(grupy ? QStringLiteral("Wprowadź wartość w pole \"Nazwa grupy jednostek\"...")
                             : QStringLiteral("Wprowadź wartość w pole \"Nazwa części budżetowej\"..."),
                       Ostrzezenie);
            return false;
        }
        const QString bez = grupy ? QStringLiteral("bez określonej grupy jednostek") : QStringLiteral("bez określonej części budżetowej");
        if (!tak(QStringLiteral("Wprowadzenie do zestawu zapisu ") + bez + QStringLiteral(" oznacza, że sprawozdanie \"")
                 + NazwaZakladki(nr) + QStringLiteral("\" nie będzie wypełniane w JST!. Czy potwierdzasz taki wpis?")))
            return false;
    }
    if (!tak(kDodac, Potwierdzenie)) {
        w.cancel();
        return true;
    }
    w.post();
    if (w.isEditing())
        return false;
    const int podtyp = w.fieldByName(QStringLiteral("PODTYP")).asInteger();
    w.refresh();
    if (w.recordCount() > 1) {
        for (int r = 0; r < w.recordCount(); ++r) {
            const int p = w.rowValue(r, w.fieldByName(QStringLiteral("PODTYP")).index()).toInt();
            // Only positions with a blank VAL1 conflict with the new one; rows that have a value
            // stay without a question.
            if (p == podtyp || !w.rowValue(r, w.fieldByName(QStringLiteral("VAL1")).index()).toString().trimmed().isEmpty())
                continue;
            if (tak(QStringLiteral("UWAGA! Dodanie pozycji ze spisu oznacza automatyczne i bezpowrotne usunięcie sprawozdania "
                                   "negatywnego, Czy jesteś pewien, że chcesz wykonać tą operację?"))) {
                m_modul.UsunPozycje({p});
                // The loop's increment turns -1 into 0, so the shortened list is walked from its
                // first row.
                r = -1;
            } else {
                usunNowy(w, podtyp);
                break;
            }
        }
    }
    w.locate(QStringLiteral("PODTYP"), podtyp);
    return true;
}

// The row is already posted at this point, so cancel() could not take it back; it is deleted like
// a stored position and the list is read again.
void TfrmSprawPlanJB::usunNowy(db::Query &w, int podtyp)
{
    m_modul.UsunPozycje({podtyp});
    w.refresh();
}

// Asks the table itself and not the rows already loaded, so a position added meanwhile at another
// workstation is found as well. The search covers the unit, the period and the type, then the
// fields that tell positions of the tab apart.
bool TfrmSprawPlanJB::CzyPozycjaIstnieje()
{
    const db::MemTable &m = *m_modul.Sesja().MemMain;
    const int nr = PodajNrZakladki();
    const db::Query &w = widok();
    QString sql = QStringLiteral("SELECT ID_JST FROM JBSPRAWPLAN WHERE ID_JB=:ID_JB AND ID_JST=:ID_JST AND ROK=:ROK AND "
                                 "KWARTAL=:KWARTAL AND OKRES2=:OKRES2 AND TYPSPR=:TYPSPR");
    QList<QPair<QString, QVariant>> wartosci = {
        {QStringLiteral("ID_JB"), m.fieldByName(QStringLiteral("ID_JB")).value()},
        {QStringLiteral("ID_JST"), m.fieldByName(QStringLiteral("ID_JST")).value()},
        {QStringLiteral("ROK"), tekstPola(m, "ROK")},
        {QStringLiteral("KWARTAL"), tekstPola(m, "OKRES")},
        {QStringLiteral("OKRES2"), 0},
        {QStringLiteral("TYPSPR"), PodajTypSprawozdania()}};
    // Equal values only: a position without chapter and section (a report
    // not filled in) is no repetition; the rules of such positions decide.
    auto dodaj = [&](const QString &kolumna, const QString &wartosc) {
        // Adds the condition and its value under one name, so they cannot drift apart: DZIAL adds
        // " AND DZIAL=:DZIAL" and a value bound to DZIAL.
        sql += QStringLiteral(" AND %1=:%1").arg(kolumna);
        wartosci << qMakePair(kolumna, QVariant(wartosc));
    };
    if (jestRb3x(nr)) {
        // Rb 30 to Rb 32 compare the fixed symbol that btnAddClick wrote to the row; Rb 33
        // compares the row's own, which the user may have changed. Rb 34 has no symbol to compare.
        if (nr <= kRb33)
            dodaj(QStringLiteral("VAL1"), nr == kRb33 ? tekstPola(w, "VAL1") : eVal1Rb->text());
        dodaj(QStringLiteral("DZIAL"), tekstPola(w, "DZIAL"));
        dodaj(QStringLiteral("ROZDZIAL"), tekstPola(w, "ROZDZIAL"));
        if (nr < kRb33) {
            // The kind is part of the comparison: a collective position and a component with the
            // same section and chapter do not count as a repetition.
            if (rbZbiorcze->isChecked() && rgRB30Sum->isVisible()) {
                sql += QStringLiteral(" AND VAL2=:VAL2");
                wartosci << qMakePair(QStringLiteral("VAL2"), QVariant(PlanSprawozdan::Zbiorcze));
            } else {
                // A component is stored with VAL2 null; an empty text is accepted as the same
                // kind. SQL equality alone would miss the nulls.
                sql += QStringLiteral(" AND (VAL2 IS NULL OR VAL2=:VAL2)");
                wartosci << qMakePair(QStringLiteral("VAL2"), QVariant(QString()));
            }
        }
    } else {
        dodaj(QStringLiteral("VAL1"), tekstPola(w, "VAL1"));
    }
    db::Statement st(m_modul.Baza(), sql);
    for (const auto &[n, v] : wartosci)
        st.bind(n, v);
    st.exec();
    // One row is enough for the answer, so the rest of the result is not read.
    const bool jest = st.next();
    st.reset();
    return jest;
}

void TfrmSprawPlanJB::btnSumaryczneClick()
{
    try {
        m_modul.UtworzSumaryczneRb34();
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmSprawPlanJB.btnSumaryczneClick"));
    }
}

void TfrmSprawPlanJB::btnZbiorczeGenClick()
{
    // Without the unit groups of the settings the click has no effect, even if the button is
    // shown.
    if (!m_modul.Kontekst().Ustawienia->SprGrupy)
        return;
    try {
        const ui::BusyCursor kursor;
        m_modul.GenerujZbiorcze(PodajTypSprawozdania());
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TfrmSprawPlanJB.btnZbiorczeGenClick"));
    }
}

// Tells whether the form may close. An operation is pending when any of the three data sets is
// being edited or has its current row marked "T", whichever tab is shown.
bool TfrmSprawPlanJB::mozeZamknac()
{
    bool trwa = false;
    for (db::Query *q : {m_modul.tblJBSprawPlanRb30, m_modul.tblJBSprawPlanRb50, m_modul.tblJBSprawPlanRbBP})
        trwa = trwa || q->isEditing() || (q->active() && !q->isEmpty() && tekstPola(*q, "TYMCZ") == QLatin1String("T"));
    if (trwa)
        KomunikatX(QStringLiteral("Przed zamknięciem formularza musisz dokończyć lub anulować rozpoczętą operację!"), Blad);
    // Every position of the period gets its report header, also when the form stays open.
    try {
        const ui::BusyCursor kursor;
        TdtmMainJB &s = m_modul.Sesja();
        s.UtworzListeRb3x(tekstPola(*s.MemMain, "ROK"), tekstPola(*s.MemMain, "OKRES"));
    } catch (...) {
        // A failure here is only written to the log; it neither keeps the form open nor reaches
        // the Qt event handler that called.
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TfrmSprawPlanJB.mozeZamknac"), QStringLiteral("UtworzListeRb3x"));
    }
    return !trwa;
}

void TfrmSprawPlanJB::closeEvent(QCloseEvent *e)
{
    // Closing ends the form as Esc does, through reject().
    e->ignore();
    // The close event is ignored because the dialog is hidden by QDialog::reject(), and only if
    // mozeZamknac() allows it.
    reject();
}

void TfrmSprawPlanJB::reject()
{
    if (mozeZamknac())
        QDialog::reject();
}

// ---- opening and registration ------------------------------------------------------------------------------------

bool SprawPlanJB::PokazWykazSprawozdan(const KontekstSesji &k)
{
    // Without the session's main module there is no unit list to work on, so nothing is opened.
    TdtmMainJB *s = k.Glowny();
    if (!s)
        return false;
    // Held in an optional so that the busy cursor can be taken off at a chosen moment: before the
    // form appears, or after an error.
    std::optional<ui::BusyCursor> kursor(std::in_place);
    if (!DtmSprawJBUtworz())
        return false;
    bool wynik = false;
    db::Query &lista = *s->rxqrJBObs;
    // The unit list belongs to the session and is used outside this form, so its filter is
    // remembered here and put back at the end.
    const bool filtrowana = lista.filtered();
    const QString filtr = lista.filter();
    try {
        // Must come before the form is built: wypelnijDzialy reads the sections only if they are
        // already open.
        if (TdtmSprawJB *m = ModulSprawozdan<TdtmSprawJB>::Instancja())
            m->OtworzDzialy();
        if (dmSprawPlanJB::DtmSprawPlanJBUtworz(k)) {
            // Without unit groups in the settings the list offers only units of type "J" while the
            // form is open.
            if (!k.Ustawienia->SprGrupy) {
                lista.setFilter(QStringLiteral("TYP_JB='J' "));
                lista.setFiltered(true);
            }
            // The form keeps a reference to the module. As a local of this block it is destroyed
            // before the modules are released below.
            TfrmSprawPlanJB forma(*dmSprawPlanJB::dtmSprawPlanJB(), ui::mainWindow());
            kursor.reset();
            wynik = PokazModalnie(forma) != QDialog::Rejected;
        }
    } catch (const std::exception &) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("SprawPlanJB.PokazWykazSprawozdan"));
    }
    kursor.reset();
    // Reached after an error as well, since the handler above does not return. The modules are
    // released in the reverse order of their creation.
    dmSprawPlanJB::DtmSprawPlanJBZwolnij();
    DtmSprawJBZwolnij();
    try {
        lista.setFilter(filtr);
        lista.setFiltered(filtrowana);
    } catch (...) {
        // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
    }
    return wynik;
}

// The opener "SprawPlanJB.PokazWykazSprawozdan" (the main window's "Wykaz
// sprawozdań" buttons) and the session's hook that shows or hides "Generuj
// zbiorcze" of an open list when the chosen unit changes.
void ZarejestrujWykazSprawozdan()
{
    // Openers are found by this text, so it must match the name that callers use.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("SprawPlanJB.PokazWykazSprawozdan"),
                                   [](const ArgumentyOtwarcia &) { SprawPlanJB::PokazWykazSprawozdan(KontekstSesjiProgramu()); });
    // The hook outlives each single form; s_forma tells whether one is open at the moment of the
    // call.
    uslugi().daj<UslugiSesji>().PoZmianieJednostki = [] {
        if (s_forma)
            s_forma->OdswiezZbiorcze();
    };
}
