/*
 * Runs the two-tab input form of a position-list report, from opening through typing and checking
 * to printing and export. The module holds the rows and sums of both parts, and the form keeps one
 * SiatkaPozycji per part on top of them. They share the module's flag SumyWstrzymane: ustawEdycje
 * sets it together with the grids' read-only state, and the first show and the destructor set it
 * as well. Commands that need the typed values go through ZatwierdzEdycje first, whose EAbort
 * stops them. The opener at the end hands the common opening sequence its steps, group sums
 * included.
 */
#include "reports/framework/formularz/pozycje/FormularzPozycji.h"

#include "core/Konfiguracja.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "core/ui/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/TZapiszKursor.h"
#include "reports/framework/formularz/UkladSiatki.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/print/ZbiorDanych.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Application.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The rows of a memory table as a print data set, with JESTSUMA on the sum rows.
druk::ZbiorDanych zbiorWierszy(const db::DataSet &dane, const drzewo::SumyDrzewa &sumy)
{
    // The flag's column goes last, and each row below appends its flag last too, so values and
    // column names stay in step.
    QStringList kolumny = dane.fieldNames();
    kolumny << QStringLiteral("JESTSUMA");
    druk::ZbiorDanych z(kolumny);
    // A closed table still gives the column names, only without rows.
    if (!dane.active())
        return z;
    for (int w = 0; w < dane.recordCount(); ++w) {
        QVector<QVariant> wiersz;
        for (int i = 0; i < dane.fieldCount(); ++i)
            wiersz << dane.rowValue(w, i);
        wiersz << sumy.JestSumaWiersza(dane, w);
        z.dodajWiersz(std::move(wiersz));
    }
    return z;
}

} // namespace

// Builds a tab for each part from its description, with the grid bound to the module's data source
// of the same index. The module is kept by reference, here and in the lambdas below, so it has to
// outlive the form.
TFrmInpPozycjiJB::TFrmInpPozycjiJB(SesjaSprawozdania &sesja, TdtmSprawJB_Pozycje &modul,
                                   const std::array<ZakladkaPozycji, 2> &zakladki, QWidget *wlasciciel)
    : TFrmInpJB(sesja, wlasciciel), m_modul(modul)
{
    Sterownik().TypSprawozdania = modul.Uklad().typ;
    Sterownik().ModulSprawozdania = &modul;
    resize(980, 560);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int i = 0; i < 2; ++i) {
        const ZakladkaPozycji &z = zakladki.at(i);
        auto *strona = new QWidget(PageControl1);
        strona->setObjectName(z.nazwa);
        auto *uklad = new QVBoxLayout(strona);
        uklad->setContentsMargins(2, 2, 2, 2);
        auto *s = new SiatkaPozycji(modul.ZrodloCzesci(i), z.kolumny, strona);
        s->Siatka->setObjectName(z.siatka);
        s->Przewijanie->setObjectName(z.przewijanie);
        s->Nazwa->setObjectName(z.etykieta);
        s->klikniecieZaSumy = z.klikniecieZaSumy;
        // Asked for at each call, so the grid gets the context of that moment and not the one at
        // construction.
        s->kontekst = [this] {
            return uWydrukUtils::KontekstSprawozdania(Sesja().Modul(), uWydrukUtils::Dziesietne(false));
        };
        // The index is captured by value, as the loop variable is gone by the time the grid asks
        // for its sums.
        s->UstawSumy([&m = m_modul, i] { return m.SumyCzesci(i); });
        uklad->addWidget(s);
        PageControl1->addTab(strona, z.tytul);
        Czesci[i] = s;
    }
    TabA = PageControl1->widget(0);
    TabB = PageControl1->widget(1);
    Obszar->addWidget(PageControl1, 1);
    UstawZrodloWierszy(modul.ZrodloCzesci(0));

    // The form's own buttons: the e-signed printout and the workbooks.
    auto *panel = new QHBoxLayout;
    ActionPodpis = new QAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"), this);
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    ActionPodpis->setIconText(QStringLiteral("E-Podpis"));
    btnXlsx = KontrolkiFormularza::PrzyciskXlsx(this, QStringLiteral("TFrmInpJB"), [this] { EksportXlsx(); },
                                                [this] { EksportXlsxWszystkie(); });
    panel->addStretch();
    panel->addWidget(btnXlsx);
    Obszar->addLayout(panel);

    // The commands these reports do their own way.
    disconnect(BtnWeryfikuj, &QPushButton::clicked, this, nullptr);
    connect(BtnWeryfikuj, &QPushButton::clicked, this, [this] { wykonajAkcje("TFrmInpJB.BtnWeryfikujClick", [this] { Weryfikuj(); }); });
    disconnect(ButtonUwagi, &QToolButton::clicked, this, nullptr);
    connect(ButtonUwagi, &QToolButton::clicked, this, [this] { ButtonUwagiClick(); });
    // After the frame's own commands each part is back at its beginning.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{btnUsunSpr, BtnZakoncz, ButtonMetka})
        connect(b, &QAbstractButton::clicked, this, [this] { NaPoczatek(); });
    // Both grids refresh their sums, the hidden one too, and the buttons' state is worked out
    // again for the tab now in front.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        for (SiatkaPozycji *s : Czesci)
            s->OdswiezSumy();
        Sterownik().OdswiezStan();
    });

    // A total past the range of its cell is told once while it stays so; it
    // comes while a key is handled, so it is told from the event loop.
    connect(&m_modul, &TdtmSprawJB_Pozycje::SumyPrzeliczone, this, [this](const QString &odmowa) {
        // A save tells it itself, as its refusal.
        if (m_sumyPozaZakresem.DoPowiedzenia(odmowa) && !Sterownik().Zapisywanie())
            QMetaObject::invokeMethod(
                this, [odmowa] { ui::dialogs().messageDialog(ui::DialogKind::Error, odmowa, ui::Button::Ok); },
                Qt::QueuedConnection);
    });

    // The buttons' state from the start: the opener may fill a group's report before the form shows.
    Sterownik().Uprawnienia = Sterownik().UstalUprawnienia();
}

TFrmInpPozycjiJB::~TFrmInpPozycjiJB()
{
    // Closed: no more sums.
    m_modul.SumyWstrzymane = true;
}

void TFrmInpPozycjiJB::wykonajAkcje(const char *kontekst, const std::function<void()> &akcja)
{
    KontrolkiFormularza::Wykonaj(kontekst, akcja);
}

bool TFrmInpPozycjiJB::Edytowalny() const
{
    return Sterownik().WersjaOtwartaIEdytowalna();
}

// Grids and sums are switched together, so that rows nobody may edit are not summed again. It runs
// at the first show and each time PokazStanWeryfikacji is called, which makes the version's state
// the one source of both settings.
void TFrmInpPozycjiJB::ustawEdycje()
{
    // Typed into, and summed, only while the version may be edited.
    const bool edytowalne = Edytowalny();
    for (SiatkaPozycji *s : Czesci)
        s->UstawTylkoDoOdczytu(!edytowalne);
    m_modul.SumyWstrzymane = !edytowalne;
}

void TFrmInpPozycjiJB::showEvent(QShowEvent *zdarzenie)
{
    TFrmInpJB::showEvent(zdarzenie);
    // Later shows, such as after hiding, go no further. The mark is set before the work starts, so
    // a failure inside does not bring the whole sequence back at the next show.
    if (m_pokazany)
        return;
    m_pokazany = true;
    wykonajAkcje("TFrmInpJB.FormShow", [this] {
        // The sums of what was loaded, once, whatever the state; then as the state says.
        m_modul.SumyWstrzymane = false;
        // The hold has to be lifted before this call and may be put back only after it:
        // ustawEdycje stops the sums again for a version that is closed to editing, which would
        // otherwise appear without its freshly computed totals.
        m_modul.PrzeliczSumy();
        ustawEdycje();
        for (SiatkaPozycji *s : Czesci) {
            s->OdswiezSumy();
            s->DopasujWysokosc();
        }
        // A broken dictionary (a circle of PARENT links) is told once.
        for (int i = 0; i < 2; ++i) {
            // Both parts may give the same text; comparing it with the last one told keeps part B
            // from repeating the warning of part A.
            const QString o = m_modul.SumyCzesci(i).Ostrzezenie();
            if (!o.isEmpty() && o != m_ostrzezenieSum) {
                m_ostrzezenieSum = o;
                ui::dialogs().messageDialog(ui::DialogKind::Warning, o, ui::Button::Ok);
            }
        }
        NaPoczatek();
    });
}

void TFrmInpPozycjiJB::NaPoczatek()
{
    for (SiatkaPozycji *s : Czesci)
        s->NaPoczatek();
}

// ---- the frame's hooks --------------------------------------------------------------------------------

void TFrmInpPozycjiJB::ZatwierdzEdycje(bool)
{
    // Part A is handled completely before part B. When the editor of B refuses its value, the
    // record of A has already been passed to ZapiszRekord, and the EAbort stops only what the
    // caller meant to do next.
    for (SiatkaPozycji *s : Czesci) {
        if (!s->Siatka->commitEditor())
            throw EAbort();
        if (db::DataSet *d = s->Sterownik().dane())
            uRTUtilsJB::ZapiszRekord(d, true, false);
    }
}

// Brings the sums up to date just before a save and answers the module's refusal text for them.
QString TFrmInpPozycjiJB::SumyDoZapisu()
{
    // Held sums (a version that may not be edited): nothing is computed, nothing stored.
    if (m_modul.SumyWstrzymane)
        return {};
    m_modul.PrzeliczSumy();
    return m_modul.OdmowaSum();
}

void TFrmInpPozycjiJB::WstrzymajKontrolki()
{
    // The frame is held first and then parts 0 and 1; WznowKontrolki releases in the reverse
    // order. Each disableControls here has its enableControls there, so a part added to one method
    // has to be added to the other.
    TFrmInpJB::WstrzymajKontrolki();
    m_modul.Czesc(0)->disableControls();
    m_modul.Czesc(1)->disableControls();
}

void TFrmInpPozycjiJB::WznowKontrolki()
{
    m_modul.Czesc(1)->enableControls();
    m_modul.Czesc(0)->enableControls();
    TFrmInpJB::WznowKontrolki();
}

void TFrmInpPozycjiJB::PoPokazaniu()
{
    PageControl1->setCurrentIndex(0);
    NaPoczatek();
    // A read-only grid is not given the focus, which then stays where it was.
    if (!Czesci[0]->Siatka->readOnly())
        Czesci[0]->Siatka->setFocus();
    UstawZrodloWierszy(m_modul.ZrodloCzesci(0));
    // The amounts are checked while the report is being typed (not in the import buffer).
    if (TdtmInpJB *inp = Sesja().Wprowadzanie(); inp && !Sterownik().ZBufora)
        inp->KontrolaLiczb = true;
}

void TFrmInpPozycjiJB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    // The setting has three cases for the signature command: at -1 it is hidden, at 0 visible and
    // enabled, at 1 visible but disabled.
    btnXlsx->setVisible(Konfiguracja().EksportXlsx);
    ActionPodpis->setVisible(Konfiguracja().Podpis >= 0);
    ActionPodpis->setEnabled(Konfiguracja().Podpis == 0);
    TFrmInpJB::PokazStanWeryfikacji(stan);
    // Applied after the frame has shown its own state, so grids and sums follow each change of
    // that state.
    ustawEdycje();
}

void TFrmInpPozycjiJB::BtnKorClick()
{
    // The form takes no input while the correcting version is made. The inner block ends the life
    // of the cursor object before the form is enabled again.
    setEnabled(false);
    {
        TZapiszKursor kursor;
        kursor.Czekaj();
        try {
            // Typed values are committed before anything else; if the editor refuses them, the
            // EAbort skips the frame's command and is swallowed below, and the form is enabled
            // again with the version unchanged.
            ZatwierdzEdycje(false);
            PageControl1->setCurrentIndex(0);
            // The correcting version is loaded without sums; they follow the state after.
            WstrzymaneSumy sumy(m_modul);
            TFrmInpJB::BtnKorClick();
        } catch (const EAbort &) {
            // The silent abort: the user chose to stop or was told already.
        }
    }
    setEnabled(true);
    // Works out the buttons' state anew for the version now open, also after an abort.
    Sterownik().OdswiezStan();
    NaPoczatek();
}

// ---- commands ----------------------------------------------------------------------------------------

void TFrmInpPozycjiJB::Weryfikuj()
{
    // What is checked is what is stored: the rows are saved and the rules
    // of the report run, as on every report form.
    Sterownik().Weryfikuj();
    NaPoczatek();
}

db::DataSource *TFrmInpPozycjiJB::WierszUwag()
{
    // A tab widget without a current page answers -1, which is bounded to part 0; the module is
    // thus asked for index 0 or 1 only.
    return m_modul.ZrodloCzesci(qBound(0, PageControl1->currentIndex(), 1));
}

// Opens the remarks editor on the row picked by WierszUwag. The order matters: commit the grids,
// choose the row, edit, let PoUwagach run, then bring the grids in line.
void TFrmInpPozycjiJB::ButtonUwagiClick()
{
    wykonajAkcje("TFrmInpJB.ButtonUwagiClick", [this] {
        // The editor works on the same data source as a grid, so a value still being typed there
        // has to be stored first.
        ZatwierdzEdycje(true);
        // Called after the commit because an override may move the current row, which should not
        // happen under an open cell editor.
        db::DataSource *zrodlo = WierszUwag();
        {
            TFrmUwagiJB uwagi(this, &m_modul);
            uwagi.PodlaczPole(zrodlo, QStringLiteral("UWAGI"));
            uwagi.move(mapToGlobal(QPoint(0, 0)));
            uwagi.MoznaEdytowac = Sterownik().Uprawnienia.Edytowalny;
            PokazModalnie(uwagi);
        }
        // The dialog is already destroyed here, at the end of its block, so the hook may move rows
        // without an editor still attached to them.
        PoUwagach();
        // UWAGI was changed outside the grids, so both are synchronized with their data.
        for (SiatkaPozycji *s : Czesci)
            s->Synchronizuj();
    });
}

// A chain of conditions, each ending the command without printing: the template has to load, the
// dictionary database has to be there, and the addressee dialog has to answer 1. Only then does
// the frame's print action run.
void TFrmInpPozycjiJB::Drukuj(const QString &szablon, bool wersjaOkresu)
{
    wykonajAkcje("TFrmInpJB.BtnViewClick", [this, &szablon, wersjaOkresu] {
        const KontekstSesji k = m_modul.Kontekst();
        const QString plik = wersjaOkresu ? SzablonyWydrukow::PlikSzablonu(szablon, k.ROK, k.OKRES)
                                          : SzablonyWydrukow::PlikSzablonu(szablon);
        if (!frReport1.WczytajWydruk(plik))
            return;
        // The addressee is always asked for.
        if (!m_modul.BazaSlownikow())
            return;
        AdresaciJB adresaci(*m_modul.BazaSlownikow());
        const db::MemTable *h = m_modul.MemSprawozd;
        // Without an open header record the period is passed as an empty string, as reading OKRES
        // needs a row.
        if (AdresatDomyslny(true, h->active() && !h->isEmpty() ? h->fieldByName(QStringLiteral("OKRES")).asString() : QString(),
                            adresaci, &m_modul, m_modul.DrukujPodpisy)
            != 1)
            return;
        DrukPodgladAkcja();
        NaPoczatek();
    });
}

// Fills the print engine with the data sets under the names the templates use. The rows of each
// part come with the sums object of the same part, so the index has to match in both arguments.
void TFrmInpPozycjiJB::PrzygotujWydruk()
{
    const db::MemTable *h = m_modul.MemSprawozd;
    const druk::ZbiorDanych naglowek = dmDrukJB::ZbiorRekordu(*h);
    frReport1.Silnik.ustawZbior(QStringLiteral("frDBDataSet1"), naglowek);
    frReport1.Silnik.ustawZbior(QStringLiteral("frDBDataSet2"), zbiorWierszy(*m_modul.Czesc(0), m_modul.SumyCzesci(0)));
    frReport1.Silnik.ustawZbior(QStringLiteral("frDBDataSet3"), zbiorWierszy(*m_modul.Czesc(1), m_modul.SumyCzesci(1)));
    // The rows' remarks of both parts, in the order of the form.
    druk::ZbiorDanych uwagi({QStringLiteral("DZIAL"), QStringLiteral("JESTU"), QStringLiteral("NAZWA"), QStringLiteral("UWAGI")});
    for (int i = 0; i < 2; ++i) {
        const db::MemTable &t = *m_modul.Czesc(i);
        if (!t.active())
            continue;
        // The field positions are looked up once per part, since rowValue below takes a row number
        // and a position, not a name.
        const int u = t.fieldByName(QStringLiteral("UWAGI")).index();
        const int j = t.fieldByName(QStringLiteral("JESTU")).index();
        const int n = t.fieldByName(QStringLiteral("NAZWA")).index();
        // Rows are read by number, with no first/next loop over the table. A remark of blanks only
        // is left out; one on a row of part B becomes the row "B", JESTU, NAZWA, UWAGI.
        for (int w = 0; w < t.recordCount(); ++w)
            if (!t.rowValue(w, u).toString().trimmed().isEmpty())
                uwagi.dodajWiersz({i == 0 ? QStringLiteral("A") : QStringLiteral("B"), t.rowValue(w, j), t.rowValue(w, n),
                                   t.rowValue(w, u)});
    }
    frReport1.Silnik.ustawZbior(QStringLiteral("frUwagi"), uwagi);
}

// Writes one part as a block, so a caller can put both parts on one sheet by calling it twice.
void TFrmInpPozycjiJB::ArkuszCzesci(TEksportXlsx &xlsx, int czesc, const QString &tytul, bool nazwy, int kwota)
{
    xlsx.BeginRow();
    xlsx.AddStringCell(tytul);
    xlsx.SkipCell();
    xlsx.EndRow();
    UkladSiatki uklad;
    uklad.dane = m_modul.Czesc(czesc);
    for (const KolumnaPozycji &k : Czesci.at(czesc)->Kolumny()) {
        // The list is empty only for the first column, so with `nazwy` that one is exported as
        // NAZWA while the second and later ones keep their own field.
        const QString pole = nazwy && uklad.kolumny.isEmpty() ? QStringLiteral("NAZWA") : k.pole;
        uklad.kolumny.append({pole, pole, 64, true});
    }
    xlsx.HeaderFromGrid(uklad);
    xlsx.RowsFromGrid(uklad, kwota);
}

// ---- the opener ---------------------------------------------------------------------------------------

namespace FormularzPozycji {

// Prepares the parameters and two callbacks, then leaves the sequence to
// OtwarcieFormularza::Otworz. The callbacks capture what they need by value, apart from the
// module, which they take from the session or the global accessor when they run.
void Otworz(const QString &typ, bool zBufora, int idBufora, const KontekstSesji &kontekst,
            const std::function<std::unique_ptr<TFrmInpPozycjiJB>(SesjaSprawozdania &, TdtmSprawJB_Pozycje &)> &utworz)
{
    OtwarcieFormularza::Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = idBufora;
    p.kontekst = kontekst;
    // A module kept from an earlier session takes typing again.
    p.przedSesja = [] {
        // With no current module, or one of another class, the cast gives null and nothing is
        // changed.
        if (auto *m = qobject_cast<TdtmSprawJB_Pozycje *>(dtmSprawJB()))
            for (int i = 0; i < 2; ++i)
                m->Czesc(i)->setReadOnly(false);
    };
    p.utworz = [utworz, zBufora](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
        TdtmSprawJB &modul = *sesja.Modul();
        // Raises EAbort for a module of another class, before a form is built on it.
        auto &m = OtwarcieFormularza::ModulRodziny<TdtmSprawJB_Pozycje>(modul);
        std::unique_ptr<TFrmInpPozycjiJB> f = utworz(sesja, m);
        // A unit group's open report is summed from its members at once.
        const bool otwarte = m.MemSprawozd->active() && !m.MemSprawozd->isEmpty()
            && !NaglowkiSprawozdan::Zatwierdzona(m.MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).asDate());
        // Four things must hold before member units are summed: not from the buffer, a header
        // record present, its DATAZAK not counting as approved, and the unit being a group.
        // Otherwise the stored rows are shown as they are.
        if (!zBufora && otwarte && m.JednostkaJestGrupa()) {
            SumyGrupowe::Liczniki l;
            if (!m.LiczZbiorcze(l)) {
                // Half-summed rows are never shown (nor saved on closing).
                ui::dialogs().messageDialog(ui::DialogKind::Error,
                                            QStringLiteral("Błąd w trakcie uzupełniania sprawozdania sumami wartości\r\n"
                                                           "pochodzącymi z jednostek budżetowych wchodzących w skład grupy\r\n")
                                                + m.OstatniBlad(),
                                            ui::Button::Ok);
                // Leaving by exception destroys the form just built, so it never reaches the modal
                // show.
                throw EAbort();
            }
            // Told while the form is still hidden, so the counts are read before the summed rows
            // appear.
            ui::dialogs().messageDialog(ui::DialogKind::Information, KomunikatLicznikow(l), ui::Button::Ok);
        }
        return f;
    };
    OtwarcieFormularza::Otworz(p);
}

} // namespace FormularzPozycji
