/*
 * Builds and runs the Rb-50 form of one budget part, whose rows are split between tabs by the pair
 * SYMBOL and KODN. The rows start in the report module's MemRB50, are copied into the form's own
 * tables for editing, and go back with ZapiszZFormularza(), which posts the row in edit first. The
 * active tab, m_zakladka, decides the row filter, the columns shown, the values of a new row and
 * the chapter key, so a tab change goes through UstawFiltrZakladki(), which keeps these in step.
 * The opener at the end prepares the module, including the rebuilt report of a unit group, before
 * it makes the form. Until m_gotowy is set at the end of construction, a tab change asks nothing
 * about an unfinished row.
 */
#include "reports/plans/rb50/InpRB50JB.h"

#include "core/uOkresy.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/druk/DrukujRaport.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb50/ArkuszRB50.h"
#include "reports/plans/rb50/KontrolaRB50.h"
#include "reports/plans/rb50/SzablonyRB50.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rb50/WydrukRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTypRB50 = QStringLiteral("RB50");

// The grid's columns: the code (title "9"), the classification and the two amounts.
QVector<KolumnaKlasyfikacji> kolumnyRB50()
{
    // The title "14" of KW2 is only the starting one: ustawKolumnyZakladki() changes it to "13" on
    // tabs without a plan column. PAR4 has a blank title because it continues the paragraph beside
    // it.
    return {Kolumna("KOD", "9", "", true, true),       Kolumna("DZIAL", "10", "Dział", true, true),
            Kolumna("ROZDZIAL", "11", "Rozdział", true, true), Kolumna("PAR", "12", "Paragraf", true, true),
            Kolumna("PAR4", " ", "", true, true),        Kolumna("KW1", "13", "Plan (po zmianach)", true, true),
            Kolumna("KW2", "14", "Wykonanie", true, true)};
}

// Takes the module as an argument because it runs while the base class is still being constructed,
// when m_modul is not yet set. Both templates are chosen by the end of the session period.
OpisFormularzaKlasyfikacji opisRB50(TdtmSprawJB_RB *m)
{
    OpisFormularzaKlasyfikacji o = FormularzCzesci::Opis(kTypRB50, QStringLiteral("Rb-50"),
                                                         QStringLiteral("Uwagi do aktualnego wiersza sprawozdania"));
    o.czwartaCyfra = true;
    o.kolumny = kolumnyRB50();
    o.naglowkiKolumn = true;
    o.wydatki = true;
    const QDate koniec = FormularzCzesci::KoniecKontekstu(m);
    o.szablon = SzablonyRB50::Szablon(koniec, SzablonyRB50::Wariant::Zwykly);
    o.szablonEPodpis = SzablonyRB50::Szablon(koniec, SzablonyRB50::Wariant::EPodpis);
    o.kolumnyXlsx = 5;
    // Seven widths, as many as kolumnyRB50() has columns: five narrow ones and two wide ones.
    o.szerokosciXlsx = {5, 5, 5, 5, 5, 16, 16};
    return o;
}

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpRB50JB::TfrmInpRB50JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRB50JB(sesja, noweTabele<TabeleRB50>(sesja), wlasciciel)
{
}

// The public constructor delegates here so that one table object, made once, reaches both the base
// class (as TabeleRozdzialow) and m_tabele. The order in the body matters: the check and the
// active tab are set before the controls are built, and the rows are loaded after.
TfrmInpRB50JB::TfrmInpRB50JB(SesjaSprawozdania &sesja, TabeleRB50 *tabele, QWidget *wlasciciel)
    : TfrmInpCzesciBudzetowej(sesja, opisRB50(FormularzCzesci::ModulRB(sesja)), tabele, wlasciciel), m_tabele(tabele)
{
    // KOD is a free code of the row: the paragraphs are not checked by it.
    m_kontrola = std::make_unique<KontrolaRB50>(*m_modul, *m_tabele, m_sterownik.StanNegatywny);
    const QVector<int> zakladki = ZakladkiRB50::Widoczne(m_modul->Kontekst().TYPJST);
    // Index 0 stands in when the unit type has no tab, so that the tables still get a SYMBOL and
    // KODN; such a form is built but stays unloaded.
    m_zakladka = zakladki.isEmpty() ? 0 : zakladki.first();
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(m_zakladka);
    m_tabele->UstawZakladke(z.SYMBOL, z.KODN);
    resize(766, 560);
    // Has to run in this constructor: the panel and menu builders are virtual, and a call from the
    // base constructor would not reach the overrides of this class.
    zbuduj();
    poZbudowaniu();
    // A report label changed in its window marks the report changed (the
    // caption's " *"); a label only looked at leaves the mark as it was.
    ButtonMetka->disconnect(this);
    // The remark is compared before and after the window, so the mark depends on a real difference
    // and not on the window having been opened.
    connect(ButtonMetka, &QToolButton::clicked, this, [this] {
        wykonaj("ButtonMetkaClick", [this] {
            const QString przed = UwagaNaglowka();
            uRTUtilsJB::PokazMetke(this, m_sterownik.Edytowalny());
            if (UwagaNaglowka() != przed)
                m_sterownikRamki.UstawZmieniony(true);
        });
    });
    if (zakladki.isEmpty())
        return;
    // Rows first, then the controller, and the ready flag last: with m_gotowy still false,
    // zmianaZakladki() does not ask about a row in edit.
    WczytajDoFormularza();
    m_sterownik.Utworz();
    m_gotowy = true;
}

TfrmInpRB50JB::~TfrmInpRB50JB() = default;

// The header's remark, or an empty string when the header table is missing, closed or empty, or
// the field is absent or null. It is trimmed, so "x" changed to "x " does not count as a change.
QString TfrmInpRB50JB::UwagaNaglowka() const
{
    const db::MemTable *h = m_modul->MemSprawozd;
    if (!h || !h->active() || h->isEmpty())
        return {};
    const db::Field *f = h->findField(QStringLiteral("UWAGI"));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

QWidget *TfrmInpRB50JB::zbudujNadSiatka()
{
    auto *panel = new QFrame(this);
    auto *uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    dodajNazweCzesci(panel, uklad);
    PCtrl = new QTabBar(panel);
    PCtrl->setObjectName(QStringLiteral("PCtrl"));
    // A click on a tab leaves the keyboard focus where it was; zmianaZakladki() commits the open
    // cell editor itself and gives the grid the focus at the end.
    PCtrl->setFocusPolicy(Qt::NoFocus);
    for (int i : ZakladkiRB50::Widoczne(m_modul->Kontekst().TYPJST)) {
        const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(i);
        const int p = PCtrl->addTab(z.napis);
        // The position on the bar differs from the tab's index when some tabs are not shown: with
        // indexes 2 and 3 visible, position 0 carries 2. Code that reads the bar must go through
        // tabData.
        PCtrl->setTabData(p, i);
    }
    // Connected only after the tabs are added, because adding the first one makes it current and
    // would already call zmianaZakladki() while the form is being built.
    connect(PCtrl, &QTabBar::currentChanged, this, [this](int p) { zmianaZakladki(p); });
    uklad->addWidget(PCtrl);
    uklad->addLayout(przyciskiPorzadku(panel));
    return panel;
}

void TfrmInpRB50JB::zbudujPodSiatka(QVBoxLayout *uklad)
{
    auto *panel = PanelSum = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelSum"));
    auto *wiersz = new QHBoxLayout(panel);
    wiersz->setContentsMargins(0, 0, 0, 0);
    wiersz->addWidget(przelacznikSum(panel));
    // One binder serves both panels, so the computed values (APAR, AKW1, AKW2) and the stored ones
    // (PAR, KW1, KW2) come from the same current row of the sum table.
    auto *sumy = new db::FieldBinder(m_tabele->DSInpRB50SUM, this);
    // Every edit is created as a child of the upper panel; those meant for PanelSumReczny change
    // parent when they are added to its layout, so an edit left out of the layout would stay in
    // the wrong panel.
    const auto pole = [&](const char *nazwa, const char *pole, const QString &podpowiedz, bool tylkoOdczyt) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QLatin1String(nazwa));
        e->setReadOnly(tylkoOdczyt);
        e->setToolTip(podpowiedz);
        sumy->bind(e, QLatin1String(pole));
        return e;
    };
    wiersz->addWidget(new QLabel(QStringLiteral("Wyliczone:"), panel));
    Ed_APAR = pole("Ed_APAR", "APAR", QStringLiteral("Liczba kontrolna rozdziału"), true);
    Ed_AKW1 = pole("Ed_AKW1", "AKW1", QStringLiteral("Suma rozdziału"), true);
    Ed_AKW2 = pole("Ed_AKW2", "AKW2", QStringLiteral("Suma rozdziału"), true);
    wiersz->addWidget(Ed_APAR);
    wiersz->addWidget(Ed_AKW1, 2);
    wiersz->addWidget(Ed_AKW2, 2);
    uklad->addWidget(panel);

    // The manual sums: the stored control number and sums of the current chapter.
    PanelSumReczny = new QFrame(this);
    PanelSumReczny->setObjectName(QStringLiteral("PanelSumReczny"));
    auto *reczny = new QHBoxLayout(PanelSumReczny);
    reczny->setContentsMargins(0, 0, 0, 0);
    reczny->addWidget(new QLabel(QStringLiteral("Liczba kontrolna rozdziału"), PanelSumReczny));
    EdSum_PAR = pole("EdSum_PAR", "PAR", QStringLiteral("Liczba kontrolna rozdziału"), false);
    reczny->addWidget(EdSum_PAR);
    reczny->addWidget(new QLabel(QStringLiteral("Suma rozdziału"), PanelSumReczny));
    EdSum_R1 = pole("EdSum_R1", "KW1", QStringLiteral("Suma rozdziału"), false);
    EdSum_R2 = pole("EdSum_R2", "KW2", QStringLiteral("Suma rozdziału"), false);
    reczny->addWidget(EdSum_R1, 2);
    reczny->addWidget(EdSum_R2, 2);
    reczny->addWidget(przyciskKopiowania());
    // Hidden until a load tells the sum mode; from then on the mode decides whether it is seen.
    PanelSumReczny->setVisible(false);
    uklad->addWidget(PanelSumReczny);
    sledzSumy();
}

// The arguments are rounding and variant (1 is e-signed, 0 is not). The actions kept in members
// are the ones that other code can reach by pointer or object name.
void TfrmInpRB50JB::zbudujMenuDruku()
{
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujSprawozdanie(false, 0); });
    DrukujBezGroszy = pozycjaDruku("Drukuj zaokrąglając do pełnych złotych", [this] { DrukujSprawozdanie(true, 0); });
    DrukujBezGroszy->setObjectName(QStringLiteral("DrukujBezGroszy"));
    DrukujBezGroszy->setToolTip(QStringLiteral("Podgląd wydruku sprawozdania bez groszy"));
    AkcjaEPodpis = pozycjaDruku("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { DrukujSprawozdanie(false, 1); });
    AkcjaEPodpis->setObjectName(QStringLiteral("ActionPodpis"));
}

// ---- tabs ---------------------------------------------------------------------------------------------------

void TfrmInpRB50JB::zmianaZakladki(int pozycja)
{
    // The bar gives -1 when no tab is current, and m_przelaczanie marks moves made by this class
    // itself. The signal comes after the bar has moved, so until the change is accepted m_zakladka
    // still holds the tab the rows belong to.
    if (pozycja < 0 || m_przelaczanie)
        return;
    const int indeks = PCtrl->tabData(pozycja).toInt();
    if (indeks == m_zakladka)
        return;
    db::MemTable *mem = m_tabele->InpRB50;
    // Must come before the test below: text still in the cell editor is not yet in the row, so a
    // new row with its first value just typed would look untouched and be cancelled.
    Grid->commitEditor();
    // A row begun and left untouched goes without a question.
    if (mem->state() == db::DataSetState::Insert && !mem->modified())
        mem->cancel();
    if (m_gotowy && mem->isEditing()) {
        bool zostan = false;
        if (ui::dialogs().messageDialog(ui::DialogKind::Error,
                                        QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania.\r"
                                                       "Czy chcesz zapamiętać pozycję, którą właśnie poprawiałeś?"),
                                        ui::Button::Yes | ui::Button::No)
            == ui::Button::Yes) {
            // EAbort ends the attempt without a message here, other exceptions are reported;
            // either way the user stays on the tab with the row still to be settled.
            try {
                ZatwierdzWiersze();
            } catch (const EAbort &) {
                zostan = true;
            } catch (const std::exception &) {
                ZDutils::ObsluzBladKontekst(kontekst("PCtrlChanging"));
                zostan = true;
            }
        } else {
            mem->cancel();
        }
        // The second condition covers a post that raised nothing but left the row in edit.
        // Changing the filter then would move the tab away from an open row.
        if (zostan || mem->isEditing()) {
            // A row that cannot be posted keeps its tab.
            m_przelaczanie = true;
            for (int p = 0; p < PCtrl->count(); ++p)
                if (PCtrl->tabData(p).toInt() == m_zakladka)
                    PCtrl->setCurrentIndex(p);
            m_przelaczanie = false;
            return;
        }
    }
    wykonaj("PCtrlChange", [this, indeks] { UstawFiltrZakladki(indeks); });
    Grid->setFocus();
}

// Used for a click and after a version is loaded, so it sets the bar as well as the filter. The
// order is fixed: filter, bar, columns, and only then the cursor and the current row, which depend
// on the columns and rows of the new tab.
void TfrmInpRB50JB::UstawFiltrZakladki(int indeks)
{
    m_zakladka = indeks;
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(indeks);
    {
        // The controller's events are off only inside this block, while the filter moves the
        // current row. The row is therefore refreshed explicitly by OdswiezBiezacyWiersz() at the
        // end.
        WylaczoneZdarzenia wylaczone(m_sterownik);
        m_tabele->UstawZakladke(z.SYMBOL, z.KODN);
    }
    if (PCtrl) {
        m_przelaczanie = true;
        for (int p = 0; p < PCtrl->count(); ++p)
            if (PCtrl->tabData(p).toInt() == indeks)
                PCtrl->setCurrentIndex(p);
        m_przelaczanie = false;
    }
    ustawKolumnyZakladki();
    UstawKolumne(QStringLiteral("KOD"));
    OdswiezBiezacyWiersz();
}

void TfrmInpRB50JB::ustawKolumnyZakladki()
{
    if (!Grid || !Grid->dataModel())
        return;
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(m_zakladka);
    const db::DataSetModel *model = Grid->dataModel();
    // The A and B tabs have no plan column; the execution is titled "13" there.
    const int kw1 = model->columnOf(QStringLiteral("KW1"));
    if (kw1 >= 0)
        Grid->setColumnHidden(kw1, z.bezPlanu());
    m_tabele->InpRB50->fieldByName(QStringLiteral("KW2"))
        .setDisplayLabel(TytulKolumny(QStringLiteral("KW2"), z.bezPlanu() ? QStringLiteral("13") : QStringLiteral("14")));
    // The fourth digit of a revenue row is shown from 2004.
    const bool bezCzwartej = z.dochody() && !m_tabele->Od2004();
    const int par4 = model->columnOf(QStringLiteral("PAR4"));
    if (par4 >= 0)
        Grid->setColumnHidden(par4, bezCzwartej);
    // The lock is read from KW2, and below from PAR, because this method never changes those two,
    // so they still show the state of the form. Reading KW1 or PAR4 instead would find the lock
    // set for the previous tab and keep it on a tab where the column may be edited.
    const bool kwotyTylkoDoOdczytu = KolumnaTylkoDoOdczytu(QStringLiteral("KW2"));
    ustawTylkoDoOdczytu(QStringLiteral("KW1"), z.bezPlanu() || kwotyTylkoDoOdczytu);
    ustawTylkoDoOdczytu(QStringLiteral("PAR4"), bezCzwartej || KolumnaTylkoDoOdczytu(QStringLiteral("PAR")));
    // Only the KW1 sums follow the plan column; the control number and the KW2 sums stay visible
    // on every tab.
    Ed_AKW1->setVisible(!z.bezPlanu());
    EdSum_R1->setVisible(!z.bezPlanu());
    Grid->viewport()->update();
}

// ---- loading and saving -------------------------------------------------------------------------------------

void TfrmInpRB50JB::WczytajDoFormularza()
{
    WylaczoneZdarzenia wylaczone(m_sterownik);
    {
        // Both tables are opened for writing just for this block, which ends before the sum
        // controls are shown.
        WierszeRozdzialow::Zapisywalne zapisywalne({m_tabele->InpRB50, m_tabele->InpRB50SUM});
        m_tabele->Wczytaj(*m_modul->MemRB50);
        // A report that cannot be edited keeps the sums it was stored with; they are not
        // recomputed for display.
        if (uRTUtilsJB::CzyEdycjaMozliwa())
            m_tabele->PrzeliczSumy(false, automatyczne());
    }
    pokazCzescITrybSum();
}

void TfrmInpRB50JB::ZapiszZFormularza()
{
    // Posting comes first, otherwise the row in edit would be missing from the copy. If it throws,
    // MemRB50 is left as it was.
    ZatwierdzWiersze();
    m_tabele->Zapisz(*m_modul->MemRB50);
}

void TfrmInpRB50JB::PrzeliczWszystkieSumy()
{
    // The open row is posted so that its amounts count in the sums; the new sums then go to the
    // module's table at once.
    ZatwierdzWiersze();
    m_tabele->PrzeliczSumy(false, automatyczne());
    ZapiszZFormularza();
}

QVector<ZbiorSum> TfrmInpRB50JB::ZbioryDoSum()
{
    QVector<ZbiorSum> zbiory = TfrmInpCzesciBudzetowej::ZbioryDoSum();
    // Adds to each set of the base class a function that names the tab of a sum. The key is
    // captured by value, since the function is kept after the loop variable is gone. SYMBOL and
    // KODN are found by their position in the key, and a pair that matches no tab gives an empty
    // name.
    for (ZbiorSum &z : zbiory)
        z.nazwaCzesci = [klucz = z.klucz](const QStringList &wartosci) {
            const int i = ZakladkiRB50::Indeks(wartosci.value(klucz.indexOf(QStringLiteral("SYMBOL"))),
                                               wartosci.value(klucz.indexOf(QStringLiteral("KODN"))));
            return i < 0 ? QString() : QStringLiteral("zakładki \"%1\"").arg(ZakladkiRB50::Zakladka(i).napis);
        };
    return zbiory;
}

// Recomputes and saves without a question, so all four conditions must hold. This call passes true
// to PrzeliczSumy(), while the load and PrzeliczWszystkieSumy() pass false. The changed mark is
// set by hand before the save.
void TfrmInpRB50JB::PrzeliczIZapisz()
{
    // Only the form's own open report, editable and not a look at the
    // import buffer, is recounted and written when it is shown.
    if (m_sterownik.ZBufora() || !m_sterownik.Edytowalny() || !m_sterownik.WersjaOtwarta() || !uRTUtilsJB::CzyEdycjaMozliwa())
        return;
    m_tabele->PrzeliczSumy(true, automatyczne());
    m_sterownikRamki.UstawZmieniony(true);
    m_sterownikRamki.ZapiszWszystko();
}

// The new version opens on the tab the user was on. The filter is set again after the load, so
// that columns, cursor and current row fit the new rows.
void TfrmInpRB50JB::poWczytaniuWersji()
{
    WczytajDoFormularza();
    UstawFiltrZakladki(m_zakladka);
}

void TfrmInpRB50JB::zastosujStanWlasny(const StanFormularzaKlasyfikacji &stan)
{
    // The general state goes first: ustawKolumnyZakladki() derives the locks of KW1 and PAR4 from
    // it and adds those of the tab.
    zastosujStanSum(stan);
    ustawKolumnyZakladki();
}

// ---- sums ---------------------------------------------------------------------------------------------------------

QStringList TfrmInpRB50JB::kluczRozdzialu(const QString &DZIAL, const QString &ROZDZIAL) const
{
    // The chapters of the active tab.
    return {DZIAL, ROZDZIAL, m_tabele->Symbol(), m_tabele->Poziom()};
}

// Works as a pair with poWyjsciuZKolumny(): this one makes KOD behave as a code column, the other
// accepts whatever was typed in it.
bool TfrmInpRB50JB::kolumnaKlasyfikacji(const QString &pole) const
{
    // KOD is typed freely: it is left like a code, never checked.
    return pole.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0 || TfrmInpKlasyfikacji::kolumnaKlasyfikacji(pole);
}

// Overrides the result for KOD only; the result for any other column passes unchanged.
bool TfrmInpRB50JB::poWyjsciuZKolumny(const QString &pole, bool wynik)
{
    if (pole.compare(QLatin1String("KOD"), Qt::CaseInsensitive) == 0)
        return true;
    return wynik;
}

int TfrmInpRB50JB::pierwszaKolumnaWiersza() const
{
    // A new row, like the cursor after a cancelled or deleted row, starts in
    // the section column: KOD is keyed when the user goes back to it.
    return qMax(indeksKolumny(QStringLiteral("DZIAL")), 0);
}

// The cast relies on the constructor having put a KontrolaRB50 into m_kontrola; a check of another
// class there would make it undefined behaviour.
bool TfrmInpRB50JB::podzialkaPoprawna()
{
    return static_cast<KontrolaRB50 &>(*m_kontrola).SprawdzPodzialke() == KontrolaPodzialekCzesci::Poprawna;
}

// A cleared fourth digit becomes "0", not empty. Field names are compared without regard to case.
QVariant TfrmInpRB50JB::wyczyszczonaWartosc(const QString &pole) const
{
    if (pole.compare(QLatin1String("PAR4"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return TfrmInpCzesciBudzetowej::wyczyszczonaWartosc(pole);
}

// The move is queued, so it runs after the code that is adding the row, and everything is tested
// again then: the row must still be new, the cursor left of DZIAL and KOD empty. With KOD in
// column 0 and DZIAL in column 1, a cursor in 0 moves to 1, while one already in 3 stays. The call
// is dropped if the form is destroyed first.
void TfrmInpRB50JB::przyNowymWierszu()
{
    const int dzial = indeksKolumny(QStringLiteral("DZIAL"));
    if (dzial < 0)
        return;
    // Enter past the last column begins the row in the first column: it moves on once the row is there.
    QMetaObject::invokeMethod(
        this,
        [this, dzial] {
            db::MemTable *mem = Wiersze();
            if (mem->state() != db::DataSetState::Insert || m_komorki->kolumna() >= dzial || !tekst(*mem, "KOD").isEmpty())
                return;
            m_komorki->doKolumny(dzial);
            if (m_widok)
                m_widok->Synchronizuj();
        },
        Qt::QueuedConnection);
}

// SYMBOL and KODN tie the row to the active tab; without them it would not belong to the tab it
// was typed on. PAR4 is filled in for revenue rows before 2004 because that column is hidden and
// locked there, so the user could not enter it.
void TfrmInpRB50JB::wartosciNowegoWiersza(db::DataSet &ds)
{
    const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(m_zakladka);
    ds.fieldByName(QStringLiteral("SYMBOL")).setValue(z.SYMBOL);
    ds.fieldByName(QStringLiteral("KODN")).setValue(z.KODN);
    ds.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
    ds.fieldByName(QStringLiteral("KW1")).setValue(0.0);
    ds.fieldByName(QStringLiteral("KW2")).setValue(0.0);
    if (z.dochody() && !m_tabele->Od2004())
        ds.fieldByName(QStringLiteral("PAR4")).setValue(QStringLiteral("0"));
}

// ---- printouts ---------------------------------------------------------------------------------------------------

void TfrmInpRB50JB::DrukujSprawozdanie(bool zaokraglony, int wariant)
{
    using W = SzablonyRB50::Wariant;
    const QDate koniec = koniecOkresu();
    // Carries the rounding to ustawZbioryWydruku(), whose parameters have no place for it, so it
    // has to be set before the call and cleared after, or the next plain printout would be
    // rounded.
    m_zaokraglony = zaokraglony;
    // Rounding is tested before the variant: (true, 0) takes the rounded template, (false, 1) the
    // e-signed one and (false, 0) the plain one. The plain template is passed as the main one in
    // each case.
    drukuj(zaokraglony ? "DrukujBezGroszyClick" : wariant == 1 ? "ActionPodpisExecute" : "tbtnDrukujClick",
           SzablonyRB50::Szablon(koniec, zaokraglony ? W::Zaokraglony : wariant == 1 ? W::EPodpis : W::Zwykly),
           SzablonyRB50::Szablon(koniec, W::Zwykly), wariant == 1);
    m_zaokraglony = false;
}

// Fills the report engine for the stored report. The unit type is compared trimmed and in upper
// case, so " m " also counts as "M"; such a unit prints with level "G" whatever tab is active, any
// other with the active tab's level.
void TfrmInpRB50JB::ustawZbioryWydruku(db::Database &baza, db::MemTable &naglowek, int IDSPRAW)
{
    WydrukRB50::Parametry p;
    p.IDSPRAW = IDSPRAW;
    const bool miasto = m_modul->Kontekst().TYPJST.trimmed().toUpper() == QLatin1String("M");
    p.miastoNaPrawachPowiatu = miasto;
    p.KODN = miasto ? QStringLiteral("G") : m_tabele->Poziom();
    p.zaokraglony = m_zaokraglony;
    p.sumowanieReczne = !automatyczne();
    p.bufor = m_modul->TrybBufora;
    p.BUF_ID = m_modul->BufId;
    // The data sets come before the pages, because the page setup needs the result returned here.
    const bool uwagi = WydrukRB50::UstawZbiory(frReport1.Silnik, baza, p, &naglowek);
    WydrukRB50::UstawStrony(frReport1.Silnik.szablon(), miasto, uwagi);
}

// ---- xlsx ------------------------------------------------------------------------------------------------------------

void TfrmInpRB50JB::zapiszArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka)
{
    // The sheet gets the tabs visible for the unit type, not just the active one.
    ArkuszRB50::Zapisz(xlsx, nazwa, metryka, *m_tabele, ZakladkiRB50::Widoczne(m_modul->Kontekst().TYPJST));
}

// Unlike WczytajDoFormularza() it recomputes nothing, so another unit's sums reach the sheet as
// they were read into the module.
void TfrmInpRB50JB::wczytajZModulu()
{
    m_tabele->Wczytaj(*m_modul->MemRB50);
}

// Must cover what wczytajZModulu() reads and fills: the module's rows, the form's rows and the
// sums. A table added to that load belongs here too.
std::vector<db::MemTable *> TfrmInpRB50JB::tabeleEksportu() const
{
    return {m_modul->MemRB50, m_tabele->InpRB50, m_tabele->InpRB50SUM};
}

// ---- the opener -----------------------------------------------------------------------------------------------------

namespace InpRB50JB {

// Hands the shared opener a function that checks the unit type, rebuilds a group's report if
// needed and only then makes the form, whose constructor already loads the rows from MemRB50.
void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora)
{
    FormularzCzesci::Otworz(
        kTypRB50, zBufora, podtyp, idBufora, &TdtmSprawJB_RB::MemRB50,
        [zBufora](SesjaSprawozdania &sesja, OtwarcieKlasyfikacji &o, TdtmSprawJB_RB &m,
                  const KontekstSesji &k) -> std::unique_ptr<TfrmInpKlasyfikacji> {
            // Stops before any form exists when the unit type has no tabs; EAbort carries no
            // message of its own.
            if (ZakladkiRB50::Widoczne(k.TYPJST).isEmpty())
                throw EAbort();
            o.grupa = k.JednostkaGrupowa();
            // A unit group's open report is rebuilt from its members' reports, without a question.
            db::MemTable *h = m.MemSprawozd;
            // A rebuild needs an open header row of a group unit, outside the import buffer, whose
            // DATAZAK does not make it confirmed. A confirmed report is shown as it stands.
            if (!zBufora && o.grupa && h->active() && !h->isEmpty()
                && !NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate())) {
                // After a successful rebuild the current report is read again so that the form
                // sees the new rows. On failure the error is shown and the form still opens.
                if (m.BuildCollectiveRb50())
                    m.WczytajBiezace(kTypRB50);
                else
                    ui::dialogs().messageDialog(ui::DialogKind::Error, m.OstatniBlad(), ui::Button::Ok);
            }
            m.WlaczNazwyPlanu();
            return std::make_unique<TfrmInpRB50JB>(sesja);
        });
}

} // namespace InpRB50JB
