/*
 * Opens and runs the classification-grid form over the non-expiring expenditure rows.
 * OtworzSprawozdanie hands the report opener two callbacks: one finds the rows, the other offers
 * to recalculate a group's summary and then builds the form. After that the base class drives the
 * form through virtual hooks, and the overrides here pass the work to the module and to WydrukNWS.
 * Form and module share MemNWS and the chapter summary MemNWS_S, whose current row the panel below
 * the grid displays.
 */
#include "reports/revenue/non-expiring/InpNWSJB.h"

#include "reports/framework/KontekstSesji.h"
#include "reports/framework/druk/TPodgladSkreslForm.h"
#include "reports/framework/formularz/klasyfikacja/KontrolaPodzialek.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/FieldBinder.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString kTypNWS = QStringLiteral("NWS");

// The grid's columns in order: the codes and the two amounts may be keyed in.
QVector<KolumnaKlasyfikacji> kolumnyNWS()
{
    return {Kolumna("DZIAL", "DZIAŁ", "", true, true), Kolumna("ROZDZIAL", "ROZDZIAŁ", "", true, true),
            Kolumna("PAR", "PAR", "", true, true),     Kolumna("PAR4", "PAR4", "", true, true),
            Kolumna("R1", "PLAN", "", true, true),     Kolumna("R4", "WYKONANIE", "", true, true),
            Kolumna("JESTU", "U", "", true, false)};
}

// What the form is named and made of; the paragraph's fourth digit is
// required from the session year "04" on.
TdtmSprawJB_NWS *modulNWS(const SesjaSprawozdania &sesja)
{
    // Null when the session holds no module or one of another report. opisNWS, the constructor's
    // initialisers and the opener test for that; the constructor's body relies on a module being
    // there.
    return qobject_cast<TdtmSprawJB_NWS *>(sesja.Modul());
}

OpisFormularzaKlasyfikacji opisNWS(TdtmSprawJB_NWS *m)
{
    OpisFormularzaKlasyfikacji o;
    o.typ = kTypNWS;
    o.klasa = QStringLiteral("TfrmInpNWSJB");
    o.nazwaSiatki = QStringLiteral("GridD");
    o.nazwaWierszaLoc = QStringLiteral("srcMemD2Loc");
    o.nazwaUwag = QStringLiteral("Uwagi");
    o.podpowiedzUwag = QStringLiteral("Uwagi do aktualnego wiersza \nsprawozdania o wydatkach niewygasających");
    // Compared as text, which works for two-digit years within one century: "03" gives false, "04"
    // and "12" give true. Without a module the digit is taken as required.
    o.czwartaCyfra = !m || m->Kontekst().ROK >= QLatin1String("04");
    o.kolumny = kolumnyNWS();
    o.wydatki = true;
    o.szablon = WydrukNWS::SzablonGlowny();
    o.szablonCsvPodstawa = WydrukNWS::SzablonCsvPodstawa();
    o.szablonCsv = WydrukNWS::SzablonCsv();
    o.szablonEPodpis = WydrukNWS::Szablon(WydrukNWS::Wariant::EPodpis);
    o.symbol = WydrukNWS::SymbolSprawozdania();
    o.kolumnyXlsx = 5;
    o.szerokosciXlsx = {5, 8, 5, 5, 16, 16};
    return o;
}

} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

TfrmInpNWSJB::TfrmInpNWSJB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpKlasyfikacji(sesja, opisNWS(modulNWS(sesja)), modulNWS(sesja),
                          modulNWS(sesja) ? modulNWS(sesja)->MemNWS : nullptr,
                          modulNWS(sesja) ? modulNWS(sesja)->SrcNWS : nullptr,
                          QStringLiteral("Brak modułu sprawozdań o wydatkach niewygasających."), wlasciciel),
      m_modul(modulNWS(sesja))
{
    m_sterownik.ZCzastkami = false;
    m_kontrola = std::make_unique<KontrolaPodzialek>(*m_modul, *m_modul->MemNWS, m_modul->rxqrS_ParW,
                                                     m_modul->rxqrS_ParW4, m_sterownik.StanNegatywny, CzwartaCyfra());
    resize(760, 560);
    // m_modul is set by now and the base constructor has finished, so virtual hooks called from
    // here on reach this class's overrides; zbudujPodSiatka, for one, reads m_modul.
    zbuduj();
    Podglad = new TPodglad_D(this);
    Podglad->TypSprawozdania = kTypNWS;
    m_sterownik.Utworz();
}

TfrmInpNWSJB::~TfrmInpNWSJB()
{
    // Done in this destructor, while m_modul and the overrides still exist: in the base destructor
    // a virtual call would no longer reach ZmianaWiersza here.
    odlaczZdarzenia();
}

void TfrmInpNWSJB::poPodlaczeniuSiatki()
{
    for (const QString &kwota : {QStringLiteral("R1"), QStringLiteral("R4")})
        Grid->setColumnWidth(Grid->dataModel()->columnOf(kwota), 150);
}

void TfrmInpNWSJB::zbudujPodSiatka(QVBoxLayout *uklad)
{
    // The current row's chapter: its sums and its control number, read only.
    PanelPodsumowania = new QFrame(this);
    PanelPodsumowania->setObjectName(QStringLiteral("PanelPodsumowania"));
    auto *podsumowanie = new QHBoxLayout(PanelPodsumowania);
    podsumowanie->setContentsMargins(0, 0, 0, 0);
    podsumowanie->addWidget(new QLabel(QStringLiteral("Podsumowanie rozdziału"), PanelPodsumowania));
    // The edits follow the current row of MemNWS_S, so they show the right chapter once
    // PokazPodsumowanieRozdzialu has moved that table's cursor; nothing is computed here.
    auto *rozdzial = new db::FieldBinder(m_modul->SrcNWS_S, this);
    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "R1", "R4"}) {
        auto *e = new QLineEdit(PanelPodsumowania);
        e->setObjectName(QStringLiteral("EdS") + QLatin1String(p));
        e->setReadOnly(true);
        if (qstrcmp(p, "PAR") == 0)
            e->setToolTip(QStringLiteral("Liczba kontrolna rozdziału"));
        rozdzial->bind(e, QLatin1String(p));
        // Stretch by the length of the field name: "DZIAL", "ROZDZIAL" and "PAR" get 2, the
        // two-character "R1" and "R4" get 3, which leaves the amounts more room.
        podsumowanie->addWidget(e, qstrlen(p) > 2 ? 2 : 3);
    }
    uWydrukUtils::UstawFormatyPol(*m_modul->MemNWS_S, true, 0);
    uklad->addWidget(PanelPodsumowania);
}

void TfrmInpNWSJB::zbudujMenuDruku()
{
    using W = WydrukNWS::Wariant;
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania", [this] { DrukujWariant(W::Sprawozdanie); });
    AkcjaEPodpis = pozycjaDruku("Podgląd wydruku/wydruk sprawozdania e-podpisanego", [this] { DrukujWariant(W::EPodpis); });
    AkcjaEPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania z podsumowaniem według działów",
                 [this] { DrukujWariant(W::PodsumowanieDzialow); });
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania z sumami według działów", [this] { DrukujWariant(W::SumyDzialow); });
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania z sum. wg par.", {});
    pozycjaDruku("Podgląd wydruku/wydruk sprawozdania z % wykonania planu", {});
    pozycjaDruku("Eksportuj sprawozdanie do formatu CSV", [this] { EksportujCSV(); });
    pozycjaDruku("Kopiuj sprawozdanie do windowsowego schowka", [this] { KopiujDoSchowka(); });
}

// ---- summaries ---------------------------------------------------------------------------------------------------

void TfrmInpNWSJB::LiczPodsumowania()
{
    db::MemTable *h = m_modul->MemSprawozd;
    // The module's method posts an open edit, so rebuilding during typing would store a
    // half-entered row; hence the isEditing test. The header is known to be active and non-empty
    // before the version's state is asked for.
    if (!m_sterownik.Zdarzenia() || Wiersze()->isEditing() || !h->active() || h->isEmpty() || !m_sterownik.WersjaOtwarta())
        return;
    wykonaj("LiczPodsumowania", [this] {
        // Held for the length of the rebuild, so that what the module does to the tables does not
        // come back as events of the form.
        WylaczoneZdarzenia z(m_sterownik);
        m_modul->LiczPodsumowania();
    });
}

void TfrmInpNWSJB::ZmianaWiersza()
{
    LiczPodsumowania();
    OdswiezBiezacyWiersz();
}

void TfrmInpNWSJB::pokazPodsumowanie()
{
    m_modul->PokazPodsumowanieRozdzialu();
}

// ---- printing and exports ------------------------------------------------------------------------------------

void TfrmInpNWSJB::przygotujWydruk()
{
    // The order counts: UstawZbiory copies the tables as they stand, so sums rebuilt after it
    // would miss the printout. The module is called directly, without the guards of the form's
    // LiczPodsumowania, so an approved version gets its summaries too.
    m_modul->LiczPodsumowania();
    WydrukNWS::UstawZbiory(frReport1, *m_modul);
    TfrmInpKlasyfikacji::przygotujWydruk();
}

void TfrmInpNWSJB::pokazPodglad()
{
    Podglad->Wyswietl(frReport1);
}

void TfrmInpNWSJB::poWydruku()
{
    // Puts the panel back on the chapter of the grid's current row, in case the printout left
    // MemNWS_S on another.
    m_modul->PokazPodsumowanieRozdzialu();
}

void TfrmInpNWSJB::DrukujWariant(WydrukNWS::Wariant wariant)
{
    wykonaj("PreviewRptClick", [this, wariant] {
        // The main template comes back whatever happens to the variant.
        const QString obiekt = WydrukNWS::Szablon(wariant);
        const auto pokaz = [this] { pokazWydruk(); };
        if (wariant == WydrukNWS::Wariant::EPodpis)
            m_sterownik.DrukujEPodpis(frReport1, obiekt, WydrukNWS::SzablonGlowny(), pokaz);
        else
            m_sterownik.DrukujSzablonem(frReport1, obiekt, WydrukNWS::SzablonGlowny(), pokaz);
        poWydruku();
    });
}

QString TfrmInpNWSJB::EksportXlsxWszystkie()
{
    // Other units' reports pass through the rows: an approved report's rows are writable meanwhile.
    db::MemTable *mem = Wiersze();
    const bool tylkoOdczyt = mem->readOnly();
    mem->setReadOnly(false);
    // The destructor puts the flag back on return and on an exception alike, so an approved report
    // does not stay writable after a failed export.
    struct Przywroc {
        db::MemTable *mem;
        bool tylkoOdczyt;
        ~Przywroc() { mem->setReadOnly(tylkoOdczyt); }
    } przywroc{mem, tylkoOdczyt};
    return TfrmInpKlasyfikacji::EksportXlsxWszystkie();
}

// ---- the opener ---------------------------------------------------------------------------------------------------

namespace InpNWSJB {

void OtworzSprawozdanie(bool zBufora, int idBufora)
{
    const KontekstSesji k = ModulSprawozdan<TdtmSprawJB_NWS>::Kontekst();
    // Looked up at each call and not once here, since the module may first be acquired when the
    // session opens; null tells that there is none yet.
    auto wiersze = []() -> db::MemTable * {
        TdtmSprawJB_NWS *dotychczasowy = ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy();
        return dotychczasowy ? dotychczasowy->MemNWS : nullptr;
    };
    auto forma = [zBufora, k](SesjaSprawozdania &sesja,
                              OtwarcieKlasyfikacji &o) -> std::unique_ptr<TfrmInpKlasyfikacji> {
        TdtmSprawJB_NWS *m = modulNWS(sesja);
        if (!m)
            throw EAbort();
        o.grupa = k.JednostkaGrupowa();
        // The tests run left to right, so the question appears only for a group unit's report that
        // is not from the buffer, while editing is possible. Yes replaces the rows with the
        // members' sums.
        if (!zBufora && o.grupa && uRTUtilsJB::CzyEdycjaMozliwa()
            && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                           QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                           ui::Button::Yes | ui::Button::No)
                == ui::Button::Yes) {
            o.przeliczono = m->LiczZbiorczeNWS();
            // A failure is shown but does not stop the opening: LiczZbiorczeNWS fills the table as
            // its last step, so a failed query leaves the loaded rows, and o.przeliczono stays
            // false.
            if (!o.przeliczono)
                ui::dialogs().messageDialog(ui::DialogKind::Error, m->OstatniBlad(), ui::Button::Ok);
        }
        return std::make_unique<TfrmInpNWSJB>(sesja);
    };
    OtwarcieFormularza::Otworz(OtwarcieKlasyfikacji::Parametry(kTypNWS, zBufora, idBufora, 0, k, wiersze, forma));
}

} // namespace InpNWSJB
