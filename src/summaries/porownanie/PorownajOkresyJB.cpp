/*
 * Lets the user pick two reporting periods and prints a comparison of their revenue ("D") or
 * expenditure ("W") reports. Each grid row carries its year, quarter code and month selector as
 * item data, and the current row is turned back into a period whenever one is needed. Both print
 * paths store the type, check the selection, fetch data sets through PorownanieOkresow, load a
 * template, hand it the sets and a variable handler, and print. The partial-report path first asks
 * for options in a second dialog, which lives as long as the window. The entry function at the end
 * holds a session module around the modal window.
 */
#include "summaries/porownanie/PorownajOkresyJB.h"

#include "core/Konfiguracja.h"
#include "core/PleaseWait.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/print/Szablon.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Reads one field of the current MemMain record. With no main module, a closed or empty set, an
// unknown field or a null value the result is an invalid QVariant, so the callers' toString() and
// toInt() give an empty text and 0 without further checks.
QVariant pole(const KontekstSesji &k, const char *nazwa)
{
    TdtmMainJB *m = k.Glowny();
    const db::DataSet *ds = m ? m->MemMain : nullptr;
    if (!ds || !ds->active() || ds->isEmpty())
        return {};
    const db::Field *f = ds->findField(QString::fromLatin1(nazwa));
    return f && !f->isNull() ? f->value() : QVariant();
}

// The database stays owned by the main module; callers only borrow the pointer and must test it,
// since it is null when there is no main module.
db::Database *baza(const KontekstSesji &k)
{
    TdtmMainJB *m = k.Glowny();
    return m ? m->DB_JB.get() : nullptr;
}

// Column numbers of both period grids. The hidden period data sit on the RokKol item only, so that
// item has to exist in every row.
enum Kolumna { RokKol = 0, OkresKol = 1 };

// A grid row's period: ROK, the quarter code and its month selector in the
// item data; the period code of the report tables made of them.
PorownanieOkresow::Okres okresWiersza(const QTableWidget *g)
{
    // Without a current row the period goes back as it was default-made.
    PorownanieOkresow::Okres o;
    const int r = g->currentRow();
    if (r < 0)
        return o;
    const QTableWidgetItem *i = g->item(r, RokKol);
    // The three roles mirror what dodajOkres stores: UserRole the year, +1 the quarter code, +2
    // the month selector. Change them in both places and in the row search of the window's
    // constructor.
    o.ROK = i->data(Qt::UserRole).toString();
    const QString kwartal = i->data(Qt::UserRole + 1).toString();
    const int okres2 = i->data(Qt::UserRole + 2).toInt();
    // An empty quarter marks the "początkowy" row, which has no period code; the conversion is
    // skipped for it.
    o.OKRES = kwartal.isEmpty() ? QString() : uOkresy::MiesiacZKwartalu(kwartal, okres2);
    // The label joins the visible period name and the full year: ROK "05" appends " 2005". A row
    // without a year keeps the bare name.
    o.tekst = g->item(r, OkresKol)->text() + (o.ROK.isEmpty() ? QString() : QStringLiteral(" 20") + o.ROK);
    return o;
}

// Makes an empty, read-only grid with single-row selection, because okresWiersza works from one
// current row. The header labels follow the order of Kolumna, and the parent widget owns the grid.
QTableWidget *siatka(QWidget *rodzic, const char *nazwa)
{
    auto *g = new QTableWidget(0, 2, rodzic);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->setHorizontalHeaderLabels({QStringLiteral("Rok"), QStringLiteral("Okres")});
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Appends one period. The year is shown with its century ("05" as "2005") but stored as it came,
// because the queries and the year comparisons use the short form. An empty quarter makes the
// "początkowy" row. The grid takes ownership of the items.
void dodajOkres(QTableWidget *g, const QString &rok, const QString &kwartal, int okres2)
{
    const int r = g->rowCount();
    g->insertRow(r);
    auto *i = new QTableWidgetItem(rok.isEmpty() ? QString() : QStringLiteral("20") + rok);
    i->setData(Qt::UserRole, rok);
    i->setData(Qt::UserRole + 1, kwartal);
    i->setData(Qt::UserRole + 2, okres2);
    g->setItem(r, RokKol, i);
    const QString kod = kwartal.isEmpty() ? QString() : uOkresy::MiesiacZKwartalu(kwartal, okres2);
    g->setItem(r, OkresKol, new QTableWidgetItem(kwartal.isEmpty() ? QStringLiteral("początkowy") : uOkresy::NazwaOkresu(kod)));
}

// True for codes beginning with one of the twelve letters A to L. The emptiness test has to come
// first, since at(0) must not be called on an empty string.
bool jestMiesiac(const QString &kod)
{
    return !kod.isEmpty() && kod.at(0) >= QLatin1Char('A') && kod.at(0) <= QLatin1Char('L');
}

// The report symbol for messages: the print variable "symbol_spraw" wins when it is known and not
// blank. Otherwise "W" gives Rb-28S and any other type Rb-27S.
QString symbol(const QString &typ)
{
    QVariant w;
    if (uRTUtilsJB::PodajZmiennaWydruku(QStringLiteral("symbol_spraw"), w, typ) && !w.toString().trimmed().isEmpty())
        return w.toString().trimmed();
    return typ == QLatin1String("W") ? QStringLiteral("Rb-28S") : QStringLiteral("Rb-27S");
}

} // namespace

// ---- the options of the partial-report printout ------------------------------------------------------

TPorownajOkresyCzastForm::TPorownajOkresyCzastForm(const KontekstSesji &kontekst, QWidget *parent)
    : QDialog(parent), m_kontekst(kontekst)
{
    setObjectName(QStringLiteral("PorownajOkresyCzastForm"));
    setWindowTitle(QStringLiteral("Porównanie sprawozdań cząstkowych"));
    auto *u = new QVBoxLayout(this);
    auto *zest = new QGroupBox(QStringLiteral(" Wybierz zestawienie: "), this);
    auto *uz = new QVBoxLayout(zest);
    CheckBoxDRPJ = new QCheckBox(QStringLiteral("Sumarycznie wg paragrafów"), zest);
    CheckBoxDRJ = new QCheckBox(QStringLiteral("Sumarycznie wg rozdziałów"), zest);
    CheckBoxDJ = new QCheckBox(QStringLiteral("Sumarycznie wg działów"), zest);
    CheckBoxJ = new QCheckBox(QStringLiteral("(bez podziałki klasyfikacyjnej)"), zest);
    // One summary is ticked from the start, so OK passes the check in buttonOKClick even if the
    // user changes nothing there.
    CheckBoxJ->setChecked(true);
    for (QCheckBox *c : {CheckBoxDRPJ, CheckBoxDRJ, CheckBoxDJ, CheckBoxJ})
        uz->addWidget(c);
    u->addWidget(zest);
    auto *par = new QGroupBox(QStringLiteral(" Wybierz parametry zestawienia: "), this);
    auto *up = new QVBoxLayout(par);
    UkryjZeraCheckBox = new QCheckBox(QStringLiteral("Ukryć pozycje zerowe?"), par);
    up->addWidget(UkryjZeraCheckBox);
    u->addWidget(par);
    WyborCzastCheckBox = new QCheckBox(QStringLiteral("Wybrany program?"), this);
    // Ticked before the toggled signal is connected, so the grid gets no signal from this call;
    // Pokaz sets the grid's enabled state from the box anyway.
    WyborCzastCheckBox->setChecked(true);
    u->addWidget(WyborCzastCheckBox);
    WyborCzastGrid = new QTableWidget(0, 3, this);
    WyborCzastGrid->setObjectName(QStringLiteral("WyborCzastGrid"));
    WyborCzastGrid->setHorizontalHeaderLabels({QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"), QStringLiteral("Numer rachunku")});
    WyborCzastGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    WyborCzastGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    WyborCzastGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WyborCzastGrid->verticalHeader()->hide();
    WyborCzastGrid->setToolTip(QStringLiteral("Klawisz F3 = Szukaj..."));
    u->addWidget(WyborCzastGrid);
    auto *dol = new QHBoxLayout;
    dol->addStretch();
    buttonOK = new QPushButton(QStringLiteral("OK"), this);
    buttonAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    // QDialog lets Enter press an auto-default button. With that off on both buttons, Enter in the
    // grid neither accepts nor cancels the dialog.
    buttonOK->setAutoDefault(false);
    buttonAnuluj->setAutoDefault(false);
    dol->addWidget(buttonOK);
    dol->addWidget(buttonAnuluj);
    dol->addStretch();
    u->addLayout(dol);
    connect(buttonOK, &QPushButton::clicked, this, &TPorownajOkresyCzastForm::buttonOKClick);
    connect(buttonAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(WyborCzastCheckBox, &QCheckBox::toggled, WyborCzastGrid, &QWidget::setEnabled);
}

// Turns both periods into date ranges. Call it before Pokaz, which lists the partial reports by
// these dates. An invalid date may be stored here, as OtworzWyborCzast replaces it with the other
// side's.
void TPorownajOkresyCzastForm::UstawOkresy(const PorownanieOkresow::Okres &lewy, const PorownanieOkresow::Okres &prawy)
{
    m_dpoczL = uOkresy::PoczatekOkresu(lewy.ROK, lewy.OKRES);
    m_dkonL = uOkresy::KoniecOkresu(lewy.ROK, lewy.OKRES);
    m_dpoczP = uOkresy::PoczatekOkresu(prawy.ROK, prawy.OKRES);
    m_dkonP = uOkresy::KoniecOkresu(prawy.ROK, prawy.OKRES);
}

// Fills the grid with the partial reports valid in either period. It returns false without a
// database or after an exception, which is handed to the error handler here; Pokaz then answers
// Rejected without showing the dialog.
bool TPorownajOkresyCzastForm::OtworzWyborCzast()
{
    try {
        db::Database *b = baza(m_kontekst);
        if (!b)
            return false;
        // A side without a period ("początkowy") offers what its other side offers.
        const QDate dpL = m_dpoczL.isValid() ? m_dpoczL : m_dpoczP, dkL = m_dkonL.isValid() ? m_dkonL : m_dkonP;
        // The right side falls back on dpL and dkL, which are already resolved. If neither period
        // has dates, invalid ones are passed on, and CzastkiOkresow takes those as open ends and
        // lists everything.
        const druk::ZbiorDanych z = PorownanieOkresow::CzastkiOkresow(*b, dpL, dkL, m_dpoczP.isValid() ? m_dpoczP : dpL,
                                                                      m_dkonP.isValid() ? m_dkonP : dkL);
        // The dialog is reused, so the rows of its previous showing go first.
        WyborCzastGrid->setRowCount(0);
        for (int i = 0; i < z.liczbaWierszy(); ++i) {
            WyborCzastGrid->insertRow(i);
            auto *id = new QTableWidgetItem(z.wartosc(i, QStringLiteral("ID_RACHUNKU")).toString());
            // The partial report's number is kept as item data under the visible account
            // identifier; buttonOKClick reads it back from column 0.
            id->setData(Qt::UserRole, z.wartosc(i, QStringLiteral("CZAST")));
            WyborCzastGrid->setItem(i, 0, id);
            WyborCzastGrid->setItem(i, 1, new QTableWidgetItem(z.wartosc(i, QStringLiteral("NAZWA")).toString()));
            WyborCzastGrid->setItem(i, 2, new QTableWidgetItem(z.wartosc(i, QStringLiteral("NUMER_RACHUNKU")).toString()));
        }
        // Puts the selection on the first row, so that OK has a program to take when the user
        // picks none. An empty list leaves no current row, and buttonOKClick then refuses while
        // the program box is ticked.
        if (z.liczbaWierszy() > 0)
            WyborCzastGrid->setCurrentCell(0, 1);
        return true;
    } catch (...) {
        ZDutils::ObsluzBladKontekst(QStringLiteral("TPorownajOkresyCzastForm.OtworzWyborCzast"));
        return false;
    }
}

// Reloads the list, resets the choice and runs the dialog. Ticks made in an earlier showing
// remain, since the same object is shown again; only the program list and WybranaCzast start
// afresh.
int TPorownajOkresyCzastForm::Pokaz()
{
    // The focus goes to OK on the first showing only.
    if (!m_pokazany) {
        m_pokazany = true;
        buttonOK->setFocus();
    }
    if (!OtworzWyborCzast())
        return QDialog::Rejected;
    WyborCzastGrid->setEnabled(WyborCzastCheckBox->isChecked());
    // Cleared before showing, so that a cancelled dialog does not keep the program of an earlier
    // run.
    WybranaCzast = -1;
    return PokazModalnie(*this);
}

// Checks the input and accepts only when it is complete. Each early return leaves the dialog open
// for correction, because accept() is not reached.
void TPorownajOkresyCzastForm::buttonOKClick()
{
    if (!CheckBoxDRPJ->isChecked() && !CheckBoxDRJ->isChecked() && !CheckBoxDJ->isChecked() && !CheckBoxJ->isChecked()) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Proszę zaznaczyć przynajmniej jedno zestawienie."));
        return;
    }
    WybranaCzast = -1;
    if (WyborCzastCheckBox->isChecked()) {
        const int r = WyborCzastGrid->currentRow();
        if (r < 0) {
            ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Proszę wybrać program z listy."));
            return;
        }
        // The number stored by OtworzWyborCzast, not the visible identifier, is what DaneCzastkowe
        // filters on.
        WybranaCzast = WyborCzastGrid->item(r, 0)->data(Qt::UserRole).toInt();
    }
    accept();
}

// Collects the options after the dialog was accepted; WybranaCzast is set by buttonOKClick, so
// calling this earlier gives no program. A czast of -1 means no single program, and DaneCzastkowe
// then takes all partial reports with a number above 0.
PorownanieOkresow::OpcjeCzastkowe TPorownajOkresyCzastForm::Opcje() const
{
    PorownanieOkresow::OpcjeCzastkowe o;
    o.paragrafy = CheckBoxDRPJ->isChecked();
    o.rozdzialy = CheckBoxDRJ->isChecked();
    o.dzialy = CheckBoxDJ->isChecked();
    o.jednostki = CheckBoxJ->isChecked();
    o.ukryjZerowe = UkryjZeraCheckBox->isChecked();
    o.czast = WyborCzastCheckBox->isChecked() ? WybranaCzast : -1;
    return o;
}

// ---- the window ------------------------------------------------------------------------------------

TPorownajOkresyForm::TPorownajOkresyForm(const KontekstSesji &kontekst, QWidget *parent)
    : QDialog(parent), m_kontekst(kontekst)
{
    setObjectName(QStringLiteral("PorownajOkresyForm"));
    setWindowTitle(QStringLiteral("Zestawienie analityczno-porównawcze"));
    auto *u = new QVBoxLayout(this);
    u->addWidget(new QLabel(QStringLiteral("Wybierz okresy sprawozdawcze do porównania:"), this));
    auto *siatki = new QHBoxLayout;
    dbgOkresLeft = siatka(this, "dbgOkresLeft");
    dbgOkresRight = siatka(this, "dbgOkresRight");
    siatki->addWidget(dbgOkresLeft);
    siatki->addWidget(dbgOkresRight);
    u->addLayout(siatki);
    auto *przyciski = new QHBoxLayout;
    // Builds a named button in the given layout. Auto-default is off for the same reason as in the
    // options dialog: Enter in a period list must not start a printout.
    auto przycisk = [&](const QString &napis, const char *nazwa, QWidget *rodzic, QBoxLayout *uklad) {
        auto *b = new QPushButton(napis, rodzic);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setAutoDefault(false);
        uklad->addWidget(b);
        return b;
    };
    btnDochody = przycisk(QStringLiteral("&Dochody"), "btnDochody", this, przyciski);
    btnWydatki = przycisk(QStringLiteral("&Wydatki"), "btnWydatki", this, przyciski);
    btnDochody->setToolTip(QStringLiteral("BIEŻĄCEJ JEDNOSTKI, BEZ SPRAWOZDAŃ CZĄSTKOWYCH"));
    btnWydatki->setToolTip(btnDochody->toolTip());
    btnZamknij = przycisk(QStringLiteral("&Zamknij"), "btnZamknij", this, przyciski);
    u->addLayout(przyciski);
    CzastkowePanel = new QWidget(this);
    CzastkowePanel->setObjectName(QStringLiteral("CzastkowePanel"));
    auto *uc = new QHBoxLayout(CzastkowePanel);
    PorCzast_Dochody_btn = przycisk(QStringLiteral("Dochody cząstkowe"), "PorCzast_Dochody_btn", CzastkowePanel, uc);
    PorCzast_Wydatki_btn = przycisk(QStringLiteral("Wydatki cząstkowe"), "PorCzast_Wydatki_btn", CzastkowePanel, uc);
    PorCzast_Dochody_btn->setToolTip(QStringLiteral("ZBIORCZO ZE WSZYSTKICH JEDNOSTEK"));
    PorCzast_Wydatki_btn->setToolTip(PorCzast_Dochody_btn->toolTip());
    u->addWidget(CzastkowePanel);
    // Created once as a child of the window: Qt deletes it with the window, and its ticks survive
    // from one printout to the next.
    Dialog = new TPorownajOkresyCzastForm(m_kontekst, this);

    // The letters "D" and "W" travel unchanged into table names, template names and query
    // parameters, so they must stay the values that PorownanieOkresow accepts.
    connect(btnDochody, &QPushButton::clicked, this, [this] { Porownaj(QStringLiteral("D")); });
    connect(btnWydatki, &QPushButton::clicked, this, [this] { Porownaj(QStringLiteral("W")); });
    connect(PorCzast_Dochody_btn, &QPushButton::clicked, this, [this] { PorownajCzastkowe(QStringLiteral("D")); });
    connect(PorCzast_Wydatki_btn, &QPushButton::clicked, this, [this] { PorownajCzastkowe(QStringLiteral("W")); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);

    // An exception is reported here and goes no further, so the window still opens with whatever
    // rows were added before it.
    try {
        db::Database *b = baza(m_kontekst);
        if (b) {
            // The sort order matters: further down, the row above the session's period is taken as
            // the period before it.
            db::Statement st(*b, QStringLiteral("select ROK, OKRES, OKRES2 from OKRESD where (OPOTW like '%B%') order by ROK, OKRES, OKRES2"));
            for (const auto &w : st.exec().rows()) {
                dodajOkres(dbgOkresLeft, w.at(0).toString().trimmed(), w.at(1).toString().trimmed(), w.at(2).toInt());
                dodajOkres(dbgOkresRight, w.at(0).toString().trimmed(), w.at(1).toString().trimmed(), w.at(2).toInt());
            }
        }
        // The "początkowy" row is added to the left list only, and last, so a row number means the
        // same period in both lists for all the rows read above. The preselection relies on this.
        dodajOkres(dbgOkresLeft, QString(), QString(), 0);
        // The session's period on the right, the one before it on the left.
        QString kwartal;
        int okres2 = 0;
        const QString okres = pole(m_kontekst, "OKRES").toString().trimmed();
        // Splits the session's period code into the quarter and month selector that the rows
        // store. On failure both are reset, so that no partly written value takes part in the
        // search.
        if (!uOkresy::KwartalZMiesiaca(okres, kwartal, okres2)) {
            kwartal.clear();
            okres2 = 0;
        }
        // A selector of 0 gives way to the one held in the session's own Okres2 field.
        okres2 = okres2 ? okres2 : pole(m_kontekst, "Okres2").toInt();
        const QString rok = pole(m_kontekst, "ROK").toString().trimmed();
        int wiersz = -1;
        // Year, quarter and selector must all match a row of the right list; without a match
        // wiersz stays -1.
        for (int r = 0; r < dbgOkresRight->rowCount(); ++r) {
            const QTableWidgetItem *i = dbgOkresRight->item(r, RokKol);
            if (i->data(Qt::UserRole).toString() == rok && i->data(Qt::UserRole + 1).toString() == kwartal
                && i->data(Qt::UserRole + 2).toInt() == okres2)
                wiersz = r;
        }
        // A match in row 5 puts the right list on 5 and the left on 4. A match in row 0, or none,
        // puts both on row 0; that is normally one and the same period, which sprawdzWybor refuses
        // until the user changes a side.
        dbgOkresRight->setCurrentCell(qMax(0, wiersz), OkresKol);
        dbgOkresLeft->setCurrentCell(wiersz > 0 ? wiersz - 1 : 0, OkresKol);
        CzastkowePanel->setVisible(m_kontekst.Ustawienia->Czastkowe);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TPorownajOkresyForm.FormCreate"),
                                     QStringLiteral("Błąd w trakcie tworzenia okna zestawienia okresów."));
    }
}

TPorownajOkresyForm::~TPorownajOkresyForm() = default;

// Reads the list at the moment of the call; nothing is cached. Labels requested while a report is
// being built therefore follow the row that is current then.
PorownanieOkresow::Okres TPorownajOkresyForm::OkresLewy() const
{
    return okresWiersza(dbgOkresLeft);
}

PorownanieOkresow::Okres TPorownajOkresyForm::OkresPrawy() const
{
    return okresWiersza(dbgOkresRight);
}

// The gate of both printouts. Set m_typ first, because Wariant is worked out from it. When the
// selection is refused, the user gets a message and Wariant keeps its former value.
bool TPorownajOkresyForm::sprawdzWybor()
{
    const PorownanieOkresow::Okres l = OkresLewy(), p = OkresPrawy();
    // One period on both sides, however each list names it, compares nothing.
    if (PorownanieOkresow::TenSamOkres(l, p)) {
        ui::MessageRequest r;
        r.caption = ui::DialogService::standardCaption(ui::DialogKind::Custom);
        r.text = QStringLiteral("Proszę wybrać różne okresy sprawozdawcze do analizy porównawczej.");
        r.icon = ui::Icon::Warning;
        r.buttons = {ui::Button::Ok};
        ui::dialogs().messageBox(r);
        return false;
    }
    // For "D" with years "03" and "04" the variant is 1; for "W" it is 3 whatever the years.
    Wariant = PorownanieOkresow::Wariant(m_typ, l.ROK, p.ROK);
    return true;
}

// Answers the variables of the printouts: the window's own four names first, matched
// case-sensitively, then the shared ones for the current type. An unknown name gives an invalid
// QVariant, which the template handlers report as not handled.
QVariant TPorownajOkresyForm::frWydrukGetValue(const QString &nazwa) const
{
    // Period texts are lower-cased only when the code begins with A to L: "Marzec 2005" would
    // print as "marzec 2005", while other periods keep their spelling.
    auto okres = [](const PorownanieOkresow::Okres &o) { return jestMiesiac(o.OKRES) ? o.tekst.toLower() : o.tekst; };
    if (nazwa == QLatin1String("LOkres"))
        return okres(OkresLewy());
    if (nazwa == QLatin1String("ROkres"))
        return okres(OkresPrawy());
    if (nazwa == QLatin1String("LAutoSum"))
        return m_lAutoSum;
    if (nazwa == QLatin1String("RAutoSum"))
        return m_pAutoSum;
    QVariant w;
    if (uRTUtilsJB::PodajZmiennaWydruku(nazwa, w, m_typ))
        return w;
    return {};
}

// Compares one report per side for the current unit. The type is stored before the check because
// sprawdzWybor and frWydrukGetValue both read it. Cancelling a question or failing to read the
// data ends the method before any template is loaded.
void TPorownajOkresyForm::Porownaj(const QString &typ)
{
    m_typ = typ;
    if (!sprawdzWybor())
        return;
    db::Database *b = baza(m_kontekst);
    if (!b)
        return;
    // Declared outside the block, so that the data outlive the busy cursor, which ends before
    // printing starts.
    QHash<QString, druk::ZbiorDanych> dane;
    {
        ui::BusyCursor kursor;
        try {
            const int jst = pole(m_kontekst, "ID_JST").toInt(), jb = pole(m_kontekst, "ID_JB").toInt();
            QString nazwaJB;
            {
                // The newest entry of the unit comes first, and its name is used only in the
                // question below. A unit without an entry leaves the name empty.
                db::Statement st(*b, QStringLiteral("select URZAD from JBDOP where ID_JB = :ID_JB order by DPOCZ desc"));
                st.bind(QStringLiteral("ID_JB"), jb);
                const auto w = st.exec().rows();
                nazwaJB = w.empty() ? QString() : w.front().at(0).toString().trimmed();
            }
            // An identifier of -1 stands for a side without a report; Linie skips such a side.
            int ids[2] = {-1, -1};
            QString autoSum[2];
            // Side 0 is left and 1 is right, the same numbering that Linie uses to place the
            // amounts.
            for (int strona = 0; strona < 2; ++strona) {
                const PorownanieOkresow::Okres o = strona ? OkresPrawy() : OkresLewy();
                const PorownanieOkresow::Sprawozdanie s = PorownanieOkresow::Biezace(*b, jst, jb, o, typ);
                ids[strona] = s.IDSPRAW;
                autoSum[strona] = s.AutoSum;
                // A missing report does not stop the comparison by itself. Yes goes on with that
                // side's amounts empty, No leaves the method at once. If both sides lack a report,
                // the question comes twice, and two Yes answers lead to data sets without rows.
                if (s.IDSPRAW < 0) {
                    const QString pytanie = QStringLiteral("W okresie sprawozdawczym ")
                                          + frWydrukGetValue(strona ? QStringLiteral("ROkres") : QStringLiteral("LOkres")).toString()
                                          + QStringLiteral(", wybranym w ") + (strona ? QStringLiteral("prawym") : QStringLiteral("lewym"))
                                          + QStringLiteral(" oknie,") + QStringLiteral("\n\r") + QStringLiteral("akutalnie wybrana JB: ")
                                          + nazwaJB + QStringLiteral("\n\r") + QStringLiteral("nie ma wprowadzonego sprawozdania typu ")
                                          + symbol(typ) + QStringLiteral(".") + QStringLiteral("\n\r") + QStringLiteral("Kontynuować?");
                    ui::MessageRequest r;
                    r.caption = ui::DialogService::standardCaption(ui::DialogKind::Custom);
                    r.text = pytanie;
                    r.icon = ui::Icon::Question;
                    r.buttons = {ui::Button::Yes, ui::Button::No};
                    r.defaultButton = ui::Button::Yes;
                    if (ui::dialogs().messageBox(r) != ui::Button::Yes)
                        return;
                }
            }
            // Stored only after both sides have passed, so a No above leaves the flags of the
            // previous printout in place.
            m_lAutoSum = autoSum[0];
            m_pAutoSum = autoSum[1];
            dane = PorownanieOkresow::Linie(*b, typ, Wariant, ids[0], ids[1]);
        } catch (...) {
            ZDutils::ObsluzBladKomunikat(QStringLiteral("TPorownajOkresyForm.OtworzDane"), QStringLiteral("Błąd otwarcia tabel danych."));
            return;
        }
    }
    try {
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        // The type is part of the template name: "D" loads jb_PorownanieD.frf. If loading fails,
        // nothing is printed.
        if (!frWydruk.WczytajWydruk(QStringLiteral("jb_Porownanie") + typ + QStringLiteral(".frf")))
            return;
        // The hash keys are the data set names under which the engine gets the rows, so renaming
        // one in Linie has to be matched in the template.
        for (auto it = dane.cbegin(); it != dane.cend(); ++it)
            frWydruk.Silnik.ustawZbior(it.key(), it.value());
        // Each print method installs its own handler, since both share the engine of frWydruk.
        // "wariant" is compared without regard to case and set last, so it overrides anything
        // frWydrukGetValue found under that name.
        frWydruk.Silnik.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) {
            wartosc = frWydrukGetValue(nazwa);
            if (nazwa.compare(QLatin1String("wariant"), Qt::CaseInsensitive) == 0)
                wartosc = Wariant;
            return wartosc.isValid();
        });
        ZDutils::DrukujRaport(frWydruk, 2, 1, true);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TPorownajOkresyForm.Porownaj"), QStringLiteral("Błąd w trakcie tworzenia wydruku."));
    }
}

// Prints the partial reports of all units for the levels ticked in the options dialog. It follows
// the same order as Porownaj but asks nothing about missing reports: a side without data shows
// zeros.
void TPorownajOkresyForm::PorownajCzastkowe(const QString &typ)
{
    m_typ = typ;
    if (!sprawdzWybor())
        return;
    try {
        db::Database *b = baza(m_kontekst);
        if (!b || !Dialog) {
            ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Okno opcji wydruku nie może zostać wyświetlone."));
            return;
        }
        // The dates must be set before Pokaz, which reads the program list with them.
        Dialog->UstawOkresy(OkresLewy(), OkresPrawy());
        if (Dialog->Pokaz() != QDialog::Accepted)
            return;
        // Kept in a member rather than a local, because the variable handler reads the options
        // later, while the report is being built.
        m_opcje = Dialog->Opcje();
        QHash<QString, druk::ZbiorDanych> dane;
        {
            // The wait notice is bound to this block, so it ends once the data are read, also on
            // the error return.
            PleaseWait::Zakres czekaj(100);
            PleaseWait::PleaseWaitInfo(QStringLiteral("Przygotowywanie danych do wydruku..."), true);
            try {
                dane = PorownanieOkresow::DaneCzastkowe(*b, typ, OkresLewy(), OkresPrawy(), m_opcje);
            } catch (...) {
                // Data errors get their own message here and do not reach the outer handler, so
                // the user sees one message, not two.
                ZDutils::ObsluzBladKomunikat(QStringLiteral("TPorownajOkresyBazowa.OtworzQuery"),
                                             QStringLiteral("Błąd w trakcie dostępu do danych dla porównania sprawozdań cząstkowych."));
                return;
            }
        }
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        if (!frWydruk.WczytajWydruk(QStringLiteral("jb_PorownanieCzast.frf")))
            return;
        for (auto it = dane.cbegin(); it != dane.cend(); ++it)
            frWydruk.Silnik.ustawZbior(it.key(), it.value());
        druk::Szablon &sz = frWydruk.Silnik.szablon();
        // The array order is the page order of the template, 0 to 3, and must agree with the one
        // in OstatniaStrona, which gives the same pages as 1 to 4.
        const bool strony[] = {m_opcje.paragrafy, m_opcje.rozdzialy, m_opcje.dzialy, m_opcje.jednostki};
        for (int i = 0; i < 4; ++i)
            sz.ustawWidocznoscStrony(i, strony[i]);
        // Names are trimmed and lower-cased for the comparisons here, but frWydrukGetValue gets
        // the original spelling because it distinguishes case. An empty QString still makes a
        // valid QVariant, so "pleasewait_off" and "_testgrid" count as handled and print nothing.
        frWydruk.Silnik.ustawObslugeZmiennych([this](const QString &nazwa, QVariant &wartosc) {
            const QString n = nazwa.trimmed().toLower();
            if (n == QLatin1String("typspr"))
                wartosc = m_typ;
            else if (n == QLatin1String("stronazrazem"))
                wartosc = PorownanieOkresow::OstatniaStrona(m_opcje);
            else if (n == QLatin1String("filtrczastek"))
                wartosc = m_opcje.czast >= 0;
            else if (n == QLatin1String("ukryjzerowa"))
                wartosc = m_opcje.ukryjZerowe;
            else if (n == QLatin1String("pleasewait_off") || n == QLatin1String("_testgrid"))
                wartosc = QString();
            else
                wartosc = frWydrukGetValue(nazwa);
            return wartosc.isValid();
        });
        ZDutils::DrukujRaport(frWydruk, 2, 1, true);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("TPorownajOkresyForm.PodgladDrukCzastkowe"),
                                     QStringLiteral("Błąd w czasie tworzenia wydruku porównującego sprawozdania cząstkowe."));
    }
}

namespace PorownajOkresyJB {

// Takes the "DW" module, shows the window modally and gives the module back. If no such family is
// registered, the unset callbacks are skipped and the window opens without them.
void PokazPorownajOkresy(const KontekstSesji &k)
{
    RodzinaSesji rodzina;
    {
        const auto &rodziny = uslugi().daj<UslugiSesjiSprawozdan>().Rodziny;
        const auto it = rodziny.find(QStringLiteral("DW"));
        if (it != rodziny.end())
            rodzina = it->second;
    }
    {
        ui::BusyCursor kursor;
        // A refusal ends here, before the releasing guard exists, so a module that was not
        // obtained is not released either.
        if (rodzina.Pobierz && !rodzina.Pobierz(QStringLiteral("D")))
            return;
    }
    // Whatever happens from here on, the module is given back.
    struct Zwolnij {
        // A reference is enough: rodzina is declared earlier in the function and so outlives the
        // guard.
        RodzinaSesji &r;
        ~Zwolnij()
        {
            // An exception leaving a destructor would end the program, so a failed release is only
            // written to the log.
            try {
                if (r.Zwolnij)
                    r.Zwolnij();
            } catch (...) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("PokazPorownajOkresy"),
                                              QStringLiteral("zwolnienie modułu"));
            }
        }
    } zwolnij{rodzina};
    try {
        // The window is local to this block and is destroyed before the guard runs, so the module
        // is still held while the window closes down.
        TPorownajOkresyForm okno(k);
        PokazModalnie(okno);
    } catch (...) {
        ZDutils::ObsluzBladKomunikat(QStringLiteral("PorownajOkresyJB.PokazPorownajOkresy"),
                                     QStringLiteral("Błąd w trakcie tworzenia okna zestawienia okresów."));
    }
}

} // namespace PorownajOkresyJB
