#pragma once
// The input form of the two-part position-list debt reports (Rb-N from 2008,
// Rb-ZN) on the shared frame (TFrmInpJB): a tab per part, each with the
// statutory header block, the part's grid and the current position's name
// (SiatkaPozycji). The sums of both parts follow every posted row while the
// version may be edited (the module's SumyWstrzymane follows the form's
// state) and are recomputed once when the form is shown.
//
// "Weryfikacja" of these reports says "Dane poprawne." and neither saves nor
// runs the rule set; after it, and after "Usuń", "Zatwierdź", "Metka",
// "Korekta" and the version chooser, each part stands on its first row that
// may be typed into. The remarks editor edits the remark of a row
// (WierszUwag). Printing loads a template, asks for the addressee and runs
// the frame's print action; the printout's data sets are "frDBDataSet1" (the
// header), "frDBDataSet2" and "frDBDataSet3" (parts A and B, with JESTSUMA
// marking the sum rows), "frUwagi" (the rows' remarks of both parts: DZIAL
// "A" or "B", JESTU, NAZWA, UWAGI) and the frame's "qrUwagi".
#include "reports/framework/formularz/pozycje/ModulPozycji.h"
#include "reports/framework/formularz/pozycje/SiatkaPozycji.h"
#include "reports/framework/ZakresSum.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "platform/ui/Application.h"

#include <array>

class QTabWidget;
class QToolButton;
class QAction;

// What a tab shows.
struct ZakladkaPozycji {
    QString nazwa;       // "TabA"
    QString tytul;       // "A. Należności oraz wybrane aktywa finansowe"
    QString siatka;      // "GridN21"
    QString przewijanie; // "ScrollBoxGridN21"
    QString etykieta;    // "NazwaN21"
    QVector<KolumnaPozycji> kolumny;
    bool klikniecieZaSumy = true;   // a click moves down over sum rows
};

class TFrmInpPozycjiJB : public TFrmInpJB {
    Q_OBJECT
public:
    // The session of the report is open on `modul`.
    TFrmInpPozycjiJB(SesjaSprawozdania &sesja, TdtmSprawJB_Pozycje &modul,
                     const std::array<ZakladkaPozycji, 2> &zakladki, QWidget *wlasciciel = nullptr);
    ~TFrmInpPozycjiJB() override;

    TdtmSprawJB_Pozycje &Modul() const { return m_modul; }

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabA = nullptr, *TabB = nullptr;
    std::array<SiatkaPozycji *, 2> Czesci{};
    QToolButton *btnXlsx = nullptr;
    QAction *ActionPodpis = nullptr;

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    QString SumyDoZapisu() override;
    void PrzygotujWydruk() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnKorClick() override;

    // ---- the form's commands ------------------------------------------------------------------------
    // "Weryfikacja": the rows saved and checked by the rules, each part to its beginning.
    void Weryfikuj();
    // Each part on its first row that may be typed into.
    virtual void NaPoczatek();
    // The remarks editor on UWAGI of the row WierszUwag() chose.
    void ButtonUwagiClick();
    // The printout with a template: its version for the session period when
    // `wersjaOkresu`; a missing template has told the user already; the
    // addressee is always asked for, no choice ends it quietly.
    void Drukuj(const QString &szablon, bool wersjaOkresu);
    // The version may be edited now: grids writable, sums on.
    bool Edytowalny() const;
    // A part's block of a report sheet: a row with its title, a row of its
    // columns' field names, then its rows, amounts in the style `kwota`; in
    // the first column the position's name (`nazwy`) or its symbol.
    void ArkuszCzesci(TEksportXlsx &xlsx, int czesc, const QString &tytul, bool nazwy, int kwota);

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    // Puts the part's current row where its remark is edited and answers its
    // data source. Base: the current row of the part shown.
    virtual db::DataSource *WierszUwag();
    // After the remarks editor closed. Base: nothing.
    virtual void PoUwagach() {}
    // Runs an action; the silent cancellation ends it quietly, other failures are reported.
    void wykonajAkcje(const char *kontekst, const std::function<void()> &akcja);

private:
    void ustawEdycje();

    TdtmSprawJB_Pozycje &m_modul;
    bool m_pokazany = false;
    QString m_ostrzezenieSum;
    ZakresSum::Powiadomienia m_sumyPozaZakresem;
};

namespace FormularzPozycji {

// The opener of such a form: the report session of `typ` (on the import
// buffer `idBufora` for a look at a buffered report), the form made by
// `utworz`, the sums of a unit group's open report from its members with the
// counts message before the form shows (never from the buffer; when they
// fail, the error is told and the form is not shown), the form shown
// modally, the session ended in every case.
void Otworz(const QString &typ, bool zBufora, int idBufora, const KontekstSesji &kontekst,
            const std::function<std::unique_ptr<TFrmInpPozycjiJB>(SesjaSprawozdania &, TdtmSprawJB_Pozycje &)> &utworz);

// The same for the form `Forma` made on the family's module `Modul` (a
// ModulSprawozdan pair), owned by the main window, on the module's context.
template <class Forma, class Modul>
void OtworzFormularz(const QString &typ, bool zBufora, int idBufora)
{
    Otworz(typ, zBufora, idBufora, ModulSprawozdan<Modul>::Kontekst(),
           [](SesjaSprawozdania &sesja, TdtmSprawJB_Pozycje &m) -> std::unique_ptr<TFrmInpPozycjiJB> {
               return std::make_unique<Forma>(sesja, OtwarcieFormularza::ModulRodziny<Modul>(m), ui::mainWindow());
           });
}

} // namespace FormularzPozycji
