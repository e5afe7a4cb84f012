/*
 * Holds the common part of the forms that enter a report by budget chapter, built on the general
 * classification form. The rows table feeds a sum per chapter: a change of row recomputes the sum
 * of its chapter, and the panels then show it with automatic or manual sums. The report header row
 * decides the period and the sum mode, the plan row gives the name of the budget part. Exports
 * first post what is being edited; the export of all units also runs other reports through the
 * same tables and then loads the form's own report again.
 */
#include "reports/plans/rb50/FormularzCzesciBudzetowej.h"

#include "core/uOkresy.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tab (or Shift+Tab) in a dropped-down list takes the entry it stands on and
// goes on as in the list itself (the form moves on to the next column).
class TabWRozwinietejLiscie : public QObject {
public:
    // The filter is a child of the list, so it is deleted with it and nobody has to keep the
    // pointer. The window is held weakly, as it may go first.
    TabWRozwinietejLiscie(ListaKlasyfikacji *lista, QWidget *okno) : QObject(lista), m_lista(lista), m_okno(okno)
    {
        lista->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
            return false;
        // Setting the index from code does not emit QComboBox::activated, so the handlers that
        // wait for that signal do not run here; the window is therefore activated explicitly
        // below.
        if (const QModelIndex i = m_lista->view()->currentIndex(); i.isValid())
            m_lista->setCurrentIndex(i.row());
        m_lista->hidePopup();
        if (m_okno)
            m_okno->activateWindow();
        // The popup swallows the original key (the filter returns true) and the list gets a fresh
        // one with the same modifiers, so Shift+Tab still goes backwards.
        QKeyEvent dalej(QEvent::KeyPress, k->key(), k->modifiers());
        QCoreApplication::sendEvent(m_lista, &dalej);
        return true;
    }

private:
    ListaKlasyfikacji *m_lista;
    QPointer<QWidget> m_okno;
};

} // namespace

// ---- for the forms and their openers -----------------------------------------------------------------------

namespace FormularzCzesci {

// Gives null when the session has no module or one of another family; callers have to check.
TdtmSprawJB_RB *ModulRB(const SesjaSprawozdania &sesja)
{
    return qobject_cast<TdtmSprawJB_RB *>(sesja.Modul());
}

bool Od2004(const TdtmSprawJB_RB *m)
{
    return m && m->Kontekst().ROK >= QLatin1String("04");
}

// The end date set in the session context wins; the one computed from year and period is used only
// when it is not valid. Without a module the date is null.
QDate KoniecKontekstu(const TdtmSprawJB_RB *m)
{
    if (!m)
        return {};
    const KontekstSesji k = m->Kontekst();
    return k.DKON.isValid() ? k.DKON : uOkresy::KoniecOkresu(k.ROK, k.OKRES);
}

// The type code is built into the object names: "RB50" gives the class "TfrmInpRB50JB" and the row
// source "DSInpRB50Loc".
OpisFormularzaKlasyfikacji Opis(const QString &typ, const QString &symbol, const QString &podpowiedzUwag)
{
    OpisFormularzaKlasyfikacji o;
    o.typ = typ;
    o.klasa = QStringLiteral("TfrmInp%1JB").arg(typ);
    o.nazwaSiatki = QStringLiteral("GridPD");
    o.nazwaWierszaLoc = QStringLiteral("DSInp%1Loc").arg(typ);
    o.nazwaUwag = QStringLiteral("Uwagi");
    o.podpowiedzUwag = podpowiedzUwag;
    o.symbol = symbol;
    o.prefiksXlsx = typ;
    return o;
}

// Throws instead of giving null, so tables are never created without an owner.
QObject *WlascicielTabel(SesjaSprawozdania &sesja)
{
    TdtmSprawJB_RB *m = ModulRB(sesja);
    if (!m)
        throw EAbstractError(QStringLiteral("Brak modułu sprawozdań Rb."));
    return m;
}

// `wiersze` is a pointer to a member, not a table, because it is applied only on closing, to the
// module handed over then. The session context is read once here and copied into the creating
// function, so the form gets the same context as the opening parameters.
void Otworz(const QString &typ, bool zBufora, int podtyp, int idBufora, db::MemTable *TdtmSprawJB_RB::*wiersze,
            const Forma &forma)
{
    const KontekstSesji k = ModulSprawozdan<TdtmSprawJB_RB>::Kontekst();
    auto utworz = [forma, k](SesjaSprawozdania &sesja, OtwarcieKlasyfikacji &o) {
        return forma(sesja, o, OtwarcieFormularza::ModulRodziny<TdtmSprawJB_RB>(sesja.Modul()), k);
    };
    OtwarcieFormularza::Parametry p = OtwarcieKlasyfikacji::Parametry(typ, zBufora, idBufora, 0, k, {}, utworz);
    p.podtyp = podtyp;
    // The session's module is left with its rows writable for whoever uses
    // it next (the module outlives the session while another user holds it).
    p.poZamknieciu = [wiersze](TdtmSprawJB &m) {
        m.WylaczNazwyPlanu();
        if (auto *rb = qobject_cast<TdtmSprawJB_RB *>(&m); rb && rb->*wiersze)
            (rb->*wiersze)->setReadOnly(false);
    };
    OtwarcieFormularza::Otworz(p);
}

} // namespace FormularzCzesci

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpCzesciBudzetowej::TfrmInpCzesciBudzetowej(SesjaSprawozdania &sesja, const OpisFormularzaKlasyfikacji &opis,
                                                 TabeleRozdzialow *tabele, QWidget *wlasciciel)
    : TfrmInpKlasyfikacji(sesja, opis, FormularzCzesci::ModulRB(sesja), tabele->Wiersze, tabele->DSWiersze,
                          QStringLiteral("Brak modułu sprawozdań Rb."), wlasciciel),
      m_modul(FormularzCzesci::ModulRB(sesja)), m_tabeleRozdzialow(tabele)
{
    m_sterownik.ZCzastkami = false;
    // An empty report is left empty without a question: the grid asks nothing before a code is typed.
    m_sterownik.PytaniaONegatywnym = false;
    // The paragraphs are not checked for completeness by the report's own codes.
    m_sterownik.KontrolaKompletnosci = false;
}

// The flag is read before the base call, to know whether the events were connected already; a
// repeated call then adds nothing of this class.
void TfrmInpCzesciBudzetowej::podlaczZdarzenia()
{
    const bool podlaczone = m_podlaczone;
    TfrmInpKlasyfikacji::podlaczZdarzenia();
    if (podlaczone)
        return;
    // The repeated key is recognised by the text of the exception, which must stay equal to
    // TekstPowtorzonegoKlucza. For other errors, or while events are switched off, `akcja` is left
    // as it came. Abort is set only after the user has seen the message.
    Wiersze()->onPostError = [this](db::DataSet &, const std::exception &e, db::DataAction &akcja) {
        if (!m_sterownik.Zdarzenia() || QString::fromUtf8(e.what()) != db::MemTable::TekstPowtorzonegoKlucza())
            return;
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!"), ui::Button::Ok);
        akcja = db::DataAction::Abort;
    };
}

// The handler captures the form, so it has to be off the table before the form is gone. It is
// cleared ahead of the base call, while m_podlaczone still tells that it was set.
void TfrmInpCzesciBudzetowej::odlaczZdarzenia()
{
    if (m_podlaczone && Wiersze())
        Wiersze()->onPostError = nullptr;
    TfrmInpKlasyfikacji::odlaczZdarzenia();
}

// Acts only when the grid is left with a row still in editing and its classification is wrong. OK
// removes the row, Cancel takes the user back to it; a posted row or a correct one passes without
// a question.
void TfrmInpCzesciBudzetowej::poWyjsciuZSiatki()
{
    db::MemTable *mem = Wiersze();
    if (!mem->isEditing() || podzialkaPoprawna())
        return;
    if (ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Na bieżącej pozycji sprawozdania niepoprawna podziałka klasyfikacji "
                                                   "budżetowej.\rCzy chcesz usunąć tą pozycję?"),
                                    ui::Button::Ok | ui::Button::Cancel)
        != ui::Button::Ok) {
        // Back to the row, in the chapter column.
        Grid->setFocus();
        m_komorki->doKolumny(indeksKolumny(QStringLiteral("ROZDZIAL")));
        if (m_widok)
            m_widok->Synchronizuj();
        return;
    }
    // A row being inserted is not in the table yet, so dropping the edit is enough; one that was
    // there before has to be deleted.
    if (mem->state() == db::DataSetState::Insert)
        mem->cancel();
    else
        mem->deleteRecord();
}

// The events are disconnected here because a call made from the base destructor would no longer
// reach this class's override. The grid lets go of its source before the tables are given up, and
// deleteLater leaves them alive while the base destructors run.
TfrmInpCzesciBudzetowej::~TfrmInpCzesciBudzetowej()
{
    odlaczZdarzenia();
    if (Grid)
        Grid->setDataSource(nullptr);
    if (m_tabeleRozdzialow)
        m_tabeleRozdzialow->deleteLater();
}

QString TfrmInpCzesciBudzetowej::tekst(const db::DataSet &d, const char *pole)
{
    return WierszeRozdzialow::Tekst(d, QLatin1String(pole));
}

// Only the part of the report name before the first " - " is kept: "Rb-50 - X" gives "Rb-50", and
// a name without the separator stays whole. With a budget part "Y" the title is "Rb-50 - Y";
// without an open plan row it is the symbol alone.
QString TfrmInpCzesciBudzetowej::tytulBazowy() const
{
    QString symbol;
    uRTUtilsJB::NazwaSprawozdania(typ(), symbol, true);
    // The report symbol and the budget part of the plan row.
    symbol = symbol.section(QStringLiteral(" - "), 0, 0);
    QString czesc;
    if (db::Query *plan = m_modul->rxqrJBSprawPlan; plan && plan->active() && !plan->isEmpty())
        czesc = tekst(*plan, "CZBNazwa");
    return czesc.isEmpty() ? symbol : symbol + QStringLiteral(" - ") + czesc;
}

// Of the title passed in only the ending " *" counts; the rest is replaced by the form's own
// title. So "anything *" is shown as "Rb-50 - Y *".
void TfrmInpCzesciBudzetowej::PokazTytul(const QString &tytul)
{
    TfrmInpKlasyfikacji::PokazTytul(tytulBazowy() + (tytul.endsWith(QLatin1String(" *")) ? QStringLiteral(" *") : QString()));
}

// The title is set after the base has applied the state, so that this form's title is the one that
// stays.
void TfrmInpCzesciBudzetowej::ZastosujStan(const StanFormularzaKlasyfikacji &stan)
{
    TfrmInpKlasyfikacji::ZastosujStan(stan);
    PokazTytul(stan.Tytul);
}

// The header row of the open report goes before the session context, which serves only while no
// report is loaded.
QDate TfrmInpCzesciBudzetowej::koniecOkresu() const
{
    db::MemTable *h = m_modul->MemSprawozd;
    if (h->active() && !h->isEmpty())
        return uOkresy::KoniecOkresu(tekst(*h, "ROK"), tekst(*h, "OKRES"));
    return FormularzCzesci::KoniecKontekstu(m_modul);
}

// Only an "N" in the header switches automatic sums off. With no header row, or with an empty
// AutoSum, the sums are automatic.
bool TfrmInpCzesciBudzetowej::automatyczne() const
{
    db::MemTable *h = m_modul->MemSprawozd;
    return !(h->active() && !h->isEmpty() && tekst(*h, "AutoSum") == QLatin1String("N"));
}

// ---- panels ---------------------------------------------------------------------------------------------------

void TfrmInpCzesciBudzetowej::dodajNazweCzesci(QWidget *panel, QVBoxLayout *uklad)
{
    auto *czesc = new QHBoxLayout;
    czesc->addWidget(new QLabel(QStringLiteral("Nazwa części budżetowej:"), panel));
    EdNazwaCzB = new QLineEdit(panel);
    EdNazwaCzB->setObjectName(QStringLiteral("EdNazwaCzB"));
    EdNazwaCzB->setReadOnly(true);
    // Focus by click only keeps the field out of the Tab order, yet its text can still be selected
    // and copied.
    EdNazwaCzB->setFocusPolicy(Qt::ClickFocus);
    czesc->addWidget(EdNazwaCzB, 1);
    uklad->addLayout(czesc);
}

QHBoxLayout *TfrmInpCzesciBudzetowej::przyciskiPorzadku(QWidget *panel)
{
    // The layout is returned without a parent; the caller has to add it to the panel's own layout.
    auto *porzadek = new QHBoxLayout;
    BtnSortD = KontrolkiFormularza::Szybki(panel, "BtnSortD", QStringLiteral("Dział"),
                                           QStringLiteral("Uporządkowanie wg\r\nDział Rozdział Paragraf"));
    BtnSortP = KontrolkiFormularza::Szybki(panel, "BtnSortP", QStringLiteral("Paragraf"),
                                           QStringLiteral("Uporządkowanie wg\r\nParagraf Dział Rozdział "));
    connect(BtnSortD, &QToolButton::clicked, this, [this] { Sortuj(false); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { Sortuj(true); });
    porzadek->addWidget(BtnSortD);
    porzadek->addWidget(BtnSortP);
    porzadek->addStretch(1);
    return porzadek;
}

QCheckBox *TfrmInpCzesciBudzetowej::przelacznikSum(QWidget *rodzic)
{
    RxSwitch1 = new QCheckBox(QStringLiteral("Sumy ręczne"), rodzic);
    RxSwitch1->setObjectName(QStringLiteral("RxSwitch1"));
    RxSwitch1->setToolTip(QStringLiteral("Sumuj ręcznie"));
    // setChecked emits `toggled` as a click does. m_przelaczanie is raised around the calls made
    // from code, so that showing the mode does not switch it again.
    connect(RxSwitch1, &QCheckBox::toggled, this, [this](bool reczne) {
        if (!m_przelaczanie)
            wykonaj(reczne ? "RxSwitch1On" : "RxSwitch1Off", [this, reczne] { UstawSumowanieReczne(reczne); });
    });
    return RxSwitch1;
}

QToolButton *TfrmInpCzesciBudzetowej::przyciskKopiowania()
{
    RxSpeedButton2 = KontrolkiFormularza::Szybki(this, "RxSpeedButton2", QStringLiteral("="),
                                                 QStringLiteral("Kopiuj wyliczone liczby kontrolne i sumy \r\ndla bieżącego rozdziału"));
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { wykonaj("RxSpeedButton2Click", [this] { KopiujWyliczone(); }); });
    return RxSpeedButton2;
}

void TfrmInpCzesciBudzetowej::sledzSumy()
{
    TabeleRozdzialow *t = m_tabeleRozdzialow;
    uWydrukUtils::UstawFormatyPol(*t->Sumy, true, 0);
    // A typed manual sum marks the report changed.
    connect(t->DSSumy, &db::DataSource::recordChanged, this, [this, t](db::Field *f) {
        if (f && m_gotowy && m_sterownik.Zdarzenia() && !t->Liczy() && t->Sumy->isEditing())
            m_sterownikRamki.UstawZmieniony(true);
    });
}

// After a choice, or when the list is given up, the focus window goes back to the form, but only
// while the form is visible. Tab in the dropped-down list is handled by the filter, which the list
// owns.
void TfrmInpCzesciBudzetowej::wracajZListy(ListaKlasyfikacji *lista)
{
    const auto wroc = [this] {
        if (isVisible())
            activateWindow();
    };
    connect(lista, qOverload<int>(&QComboBox::activated), this, wroc);
    connect(lista, &ListaKlasyfikacji::porzucono, this, wroc);
    new TabWRozwinietejLiscie(lista, this);
}

// The general form's connections to this object are removed before the new ones are made;
// otherwise one click would run both exports. In the menu this is done for the first action only,
// so the export has to stay its first entry.
void TfrmInpCzesciBudzetowej::poZbudowaniu()
{
    wracajZListy(Lista);
    btnXlsx->disconnect(this);
    connect(btnXlsx, &QToolButton::clicked, this, [this] { wykonaj("Eksportdoxlsx1Click", [this] { EksportujXlsx(); }); });
    if (const QList<QAction *> akcje = MenuXlsx->actions(); !akcje.isEmpty()) {
        akcje.first()->disconnect(this);
        connect(akcje.first(), &QAction::triggered, this,
                [this] { wykonaj("Eksportdoxlsx1Click", [this] { EksportujXlsx(); }); });
    }
}

// The edited row is posted before the index changes, as its place depends on the new order. Only
// the active index is switched; the sums walk the rows by PrimIndex and do not depend on the order
// shown.
void TfrmInpCzesciBudzetowej::Sortuj(bool wgParagrafu)
{
    wykonaj(wgParagrafu ? "BtnSortPClick" : "BtnSortDClick", [this, wgParagrafu] {
        ZatwierdzWiersze();
        m_tabeleRozdzialow->Wiersze->setIndexName(wgParagrafu ? QStringLiteral("ParIndex") : QStringLiteral("PrimIndex"));
        OdswiezBiezacyWiersz();
    });
}

// ---- loading and state ------------------------------------------------------------------------------------------

void TfrmInpCzesciBudzetowej::pokazTrybSum()
{
    // The hint names the mode a click would switch to, not the current one.
    RxSwitch1->setToolTip(automatyczne() ? QStringLiteral("Sumuj ręcznie") : QStringLiteral("Sumuj automatycznie"));
    PanelSumReczny->setVisible(panelSumRecznychWidoczny());
}

// Both controls are optional: a form that did not create the name field or the switch skips that
// part.
void TfrmInpCzesciBudzetowej::pokazCzescITrybSum()
{
    QString czesc;
    if (db::Query *plan = m_modul->rxqrJBSprawPlan; plan->active() && !plan->isEmpty())
        czesc = tekst(*plan, "CZBNazwa");
    if (EdNazwaCzB)
        EdNazwaCzB->setText(czesc);
    // The sum mode of the version.
    if (RxSwitch1) {
        // The flag covers setChecked, so that showing the stored mode is not taken for the user's
        // switch.
        m_przelaczanie = true;
        RxSwitch1->setChecked(!automatyczne());
        pokazTrybSum();
        m_przelaczanie = false;
    }
}

// Adapts the first set of the base, which must therefore give at least one. Section and chapter
// are moved to the end of the key whatever their place: DZIAL, X, ROZDZIAL becomes X, DZIAL,
// ROZDZIAL. Without the chapter tables the base's sets are returned as they are.
QVector<ZbiorSum> TfrmInpCzesciBudzetowej::ZbioryDoSum()
{
    QVector<ZbiorSum> zbiory = TfrmInpKlasyfikacji::ZbioryDoSum();
    if (!m_tabeleRozdzialow)
        return zbiory;
    TabeleRozdzialow &t = *m_tabeleRozdzialow;
    ZbiorSum &z = zbiory.first();
    z.klucz = t.KluczRozdzialu();
    z.klucz.removeAll(QStringLiteral("DZIAL"));
    z.klucz.removeAll(QStringLiteral("ROZDZIAL"));
    z.klucz << QStringLiteral("DZIAL") << QStringLiteral("ROZDZIAL");
    z.kwoty = t.KwotyWierszy();
    // The rows pointer is copied into the function, because `t` is a local name and the function
    // is called after this method has returned.
    z.przejdz = [wiersze = t.Wiersze](const std::function<void(int)> &naWierszu) {
        WierszeRozdzialow::Przejdz(*wiersze, QStringLiteral("PrimIndex"), naWierszu);
    };
    return zbiory;
}

// A manual sum still in editing is posted along with the rows; without this a save or an export
// would miss the last amount typed into the panel.
void TfrmInpCzesciBudzetowej::ZatwierdzWiersze()
{
    db::MemTable *sumy = m_tabeleRozdzialow->Sumy;
    if (sumy->isEditing())
        sumy->post();
    TfrmInpKlasyfikacji::ZatwierdzWiersze();
}

// The switch needs both the permission and the edit mode, while copying and the manual fields
// follow the lock of the rows alone. The sums table is locked as well as its fields, so neither
// way lets a change in.
void TfrmInpCzesciBudzetowej::zastosujStanSum(const StanFormularzaKlasyfikacji &stan)
{
    m_tabeleRozdzialow->Sumy->setReadOnly(stan.WierszeTylkoDoOdczytu);
    RxSwitch1->setEnabled(stan.PrzelaczSumAktywny && stan.Edycja);
    RxSpeedButton2->setEnabled(!stan.WierszeTylkoDoOdczytu);
    for (QLineEdit *e : PanelSumReczny->findChildren<QLineEdit *>())
        e->setReadOnly(stan.WierszeTylkoDoOdczytu);
}

// ---- sums ---------------------------------------------------------------------------------------------------------

void TfrmInpCzesciBudzetowej::UstawSumowanieReczne(bool reczne)
{
    // The controller may refuse the change. The switch has already moved by then, so on refusal it
    // is set back to the opposite of what was asked, with the flag raised to keep that from
    // counting as another click.
    const bool wykonano = m_sterownik.UstawSumowanieReczne(reczne);
    m_przelaczanie = true;
    RxSwitch1->setChecked(wykonano ? reczne : !reczne);
    m_przelaczanie = false;
    pokazTrybSum();
    OdswiezBiezacyWiersz();
}

// The summary is shown first so that the sums stand on the chapter of the current row before they
// are copied. The report is marked changed here directly, because the handler in sledzSumy passes
// over what the tables write while computing.
void TfrmInpCzesciBudzetowej::KopiujWyliczone()
{
    pokazPodsumowanie();
    m_tabeleRozdzialow->KopiujWyliczone();
    m_sterownikRamki.UstawZmieniony(true);
}

// Recomputes only from settled data: not while the form is loading, events are off, the tables are
// computing, a code is being picked from the list or the row is still in editing. A read-only grid
// or a version that is not open keeps its sums as they are.
void TfrmInpCzesciBudzetowej::PrzeliczSumeRozdzialu()
{
    TabeleRozdzialow *t = m_tabeleRozdzialow;
    db::MemTable *mem = t->Wiersze;
    if (!m_gotowy || !m_sterownik.Zdarzenia() || t->Liczy() || Lista->isVisible() || mem->isEmpty() || mem->isEditing()
        || Grid->readOnly() || !m_sterownik.WersjaOtwarta())
        return;
    // A row without a complete classification belongs to no chapter sum yet. PAR4 counts as
    // missing only where the fourth digit is required.
    const QString dzial = tekst(*mem, "DZIAL"), rozdzial = tekst(*mem, "ROZDZIAL");
    if (dzial.isEmpty() || rozdzial.isEmpty() || tekst(*mem, "PAR").isEmpty() || (czwartaWymagana() && tekst(*mem, "PAR4").isEmpty()))
        return;
    t->PrzeliczRozdzialu(kluczRozdzialu(dzial, rozdzial), automatyczne());
}

// The sum is recomputed before the base handles the change of row, so whatever it shows is already
// current.
void TfrmInpCzesciBudzetowej::ZmianaWiersza()
{
    PrzeliczSumeRozdzialu();
    TfrmInpKlasyfikacji::ZmianaWiersza();
}

// DoSumyRozdzialu is asked only when there is a row to take the chapter from. When it finds no
// sum, the fields of both panels are disabled and emptied, so the amounts of the chapter shown
// before do not stay on view.
void TfrmInpCzesciBudzetowej::pokazPodsumowanie()
{
    db::MemTable *mem = m_tabeleRozdzialow->Wiersze;
    const bool jest = mem->active() && !mem->isEmpty()
        && m_tabeleRozdzialow->DoSumyRozdzialu(kluczRozdzialu(tekst(*mem, "DZIAL"), tekst(*mem, "ROZDZIAL")));
    for (QFrame *p : {PanelSum, PanelSumReczny})
        if (p)
            for (QLineEdit *e : p->findChildren<QLineEdit *>()) {
                e->setEnabled(jest);
                if (!jest)
                    e->clear();
            }
}

// ---- printouts ---------------------------------------------------------------------------------------------------

void TfrmInpCzesciBudzetowej::drukuj(const char *metoda, const QString &obiekt, const QString &glowny, bool ePodpis)
{
    // Both ways of printing get the same template names and the same preview function; `ePodpis`
    // only chooses which controller call runs them.
    wykonaj(metoda, [this, obiekt, glowny, ePodpis] {
        const auto pokaz = [this] { pokazWydruk(); };
        if (ePodpis)
            m_sterownik.DrukujEPodpis(frReport1, obiekt, glowny, pokaz);
        else
            m_sterownik.DrukujSzablonem(frReport1, obiekt, glowny, pokaz);
    });
}

// The print data sets are tied to the IDSPRAW of the header row before the base prepares the rest.
// Without a database or a header row only the base's preparation is done.
void TfrmInpCzesciBudzetowej::przygotujWydruk()
{
    db::MemTable *h = m_modul->MemSprawozd;
    db::Database *baza = m_modul->BazaSprawozdan();
    if (baza && h->active() && !h->isEmpty())
        ustawZbioryWydruku(*baza, *h, h->fieldByName(QStringLiteral("IDSPRAW")).asInteger());
    TfrmInpKlasyfikacji::przygotujWydruk();
}

void TfrmInpCzesciBudzetowej::pokazPodglad()
{
    ZDutils::DrukujRaport(frReport1, 2, 1, true);
}

// ---- xlsx ------------------------------------------------------------------------------------------------------------

QString TfrmInpCzesciBudzetowej::EksportujXlsx()
{
    // Posting comes before the header is checked, so the sheet is written from what the user sees,
    // the last edited row included. With no report loaded the result is an empty name.
    ZatwierdzWiersze();
    db::MemTable *h = m_modul->MemSprawozd;
    if (!h->active() || h->isEmpty())
        return {};
    ui::BusyCursor klepsydra;
    const KontekstSesji k = m_modul->Kontekst();
    QString nazwa;
    m_modul->NazwaJednostki(k.ID_JB, nazwa);
    TEksportXlsx xlsx;
    // The output path is made of the program's folder, type, year and unit number without
    // separators: "RB50", "24" and 7 give "RB50247".
    xlsx.Begin(SzablonXlsx.isEmpty() ? TEksportXlsx::SzablonProgramu() : SzablonXlsx,
               QCoreApplication::applicationDirPath() + QLatin1Char('/') + typ() + k.ROK
                   + QString::number(h->fieldByName(QStringLiteral("ID_JB")).asInteger()));
    try {
        // Every part as the form holds it now.
        WylaczoneZdarzenia wylaczone(m_sterownik);
        zapiszArkusz(xlsx, nazwa, EksportXlsxSprawozdania::MetrykaModulu(*m_modul));
    } catch (...) {
        // The workbook is finished on failure too, so that it is not left half open, and the error
        // then goes on to the caller.
        xlsx.Finish();
        throw;
    }
    klepsydra.restore();
    const QString plik = xlsx.Finish();
    poEksporcie();
    return plik;
}

// Walks the reports of all units of the plan through this form's own tables, then brings the form
// back to its report. Needs a loaded report, the dictionary database and an open plan row;
// otherwise nothing is done and the name is empty.
QString TfrmInpCzesciBudzetowej::EksportXlsxWszystkie()
{
    db::MemTable *h = m_modul->MemSprawozd;
    db::Query *plan = m_modul->rxqrJBSprawPlan;
    if (!h->active() || h->isEmpty() || !m_modul->BazaSlownikow() || !plan->active() || plan->isEmpty())
        return {};
    // Other units' reports pass through the tables: what was typed is written first.
    m_sterownikRamki.ZapiszWszystko();
    // The report's number, the plan's VAL1 and the changed mark are taken now, as the header and
    // plan tables will hold other units' data during the export.
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const QString VAL1 = tekst(*plan, "VAL1");
    const bool zmieniony = m_sterownikRamki.Zmieniony();
    const KontekstSesji k = m_modul->Kontekst();
    const QString t = typ();
    EksportXlsxSprawozdania::Jednostki j = EksportXlsxSprawozdania::JednostkiModulu(*m_modul, t);
    // Called with another unit's report in the module: it has to be loaded into the form's tables
    // first, since zapiszArkusz writes from those.
    j.arkusz = [this](TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka) {
        wczytajZModulu();
        zapiszArkusz(xlsx, nazwa, metryka);
    };
    // Reopens the versions of this type, finds the form's own report by the number kept above and
    // loads its data into the module. The form itself is loaded only after the export.
    j.przywroc = [this, IDSPRAW, t] {
        m_modul->OtworzWersje(t, 0);
        if (db::MemTable *n = m_modul->MemSprawozd; n->active() && !n->isEmpty())
            n->locate(QStringLiteral("IDSPRAW"), IDSPRAW);
        m_modul->WczytajBiezace(t);
    };
    QString plik;
    {
        // The guards live only in this block: events stay off and the tables writable while
        // foreign reports pass through, and both are set back before the form loads its own report
        // below.
        WylaczoneZdarzenia wylaczone(m_sterownik);
        WierszeRozdzialow::Zapisywalne zapisywalne(tabeleEksportu());
        ui::BusyCursor klepsydra;
        plik = EksportXlsxSprawozdania::EksportXlsxPlanu(*m_modul->BazaSlownikow(), k.okres(), t, VAL1,
                                                         QCoreApplication::applicationDirPath(),
                                                         SzablonXlsx.isEmpty() ? TEksportXlsx::SzablonProgramu() : SzablonXlsx,
                                                         j);
    }
    // The form's own report again, as stored: nothing of it is written here.
    WczytajDoFormularza();
    poEksporcie();
    // The mark is set back after loading, so the export neither loses a change noted before it nor
    // leaves one of its own.
    m_sterownikRamki.OznaczZmiane(zmieniony);
    m_sterownikRamki.OdswiezStan();
    return plik;
}
