#pragma once
// The input form of the liabilities report "Z" (Rb-Z) of periods ending
// before 2008-01-01, and its opener. Six pages: liabilities by debt title
// (8 rows by 12 amount cells), guarantees and sureties (7 by 6), the issued
// securities (a grid), part 4 credits and loans (12 cells) and part 5 the
// contracts for the following years (a grid with two check boxes), both from
// the year "05", and the foreign credits (a grid). The form computes no sums
// and has no workbook and no signed printout. The frame gives the versions,
// the bottom buttons, saving and printing; the logic of the lists is
// SterownikZ2's.
#include "reports/debt/liabilities/FormularzZN.h"
#include "reports/debt/liabilities/PanelKredytowZ.h"
#include "reports/debt/liabilities/SterownikZ2.h"

#include <tuple>

class QMenu;
class TdtmSprawJB_ZN;
class WyborKodu;
namespace db {
class DataGrid;
} // namespace db

class TFrmInpZ2JB : public TFrmKomorkiZN {
    Q_OBJECT
public:
    // The session of "Z" is open on `modul`.
    TFrmInpZ2JB(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, QWidget *wlasciciel = nullptr);
    ~TFrmInpZ2JB() override;

    SterownikZ2 &Logika() { return m_logika; }

    // ---- the pages and their parts ---------------------------------------------------------------
    QWidget *TsZobowiazania = nullptr, *TsPoreczenia = nullptr, *TsPapiery = nullptr, *TsCzesc4 = nullptr,
            *TsCzesc5 = nullptr, *TsKredyty = nullptr;
    db::DataGrid *GridPW = nullptr, *GridZB = nullptr, *GridKZ = nullptr;
    WyborKodu *RXLookPI = nullptr;          // the instrument chooser
    QMenu *PopupWaluty = nullptr;           // the currency menu of the two lists
    QLabel *XKPB1 = nullptr, *XKPB1D = nullptr;

    // ---- actions behind the controls ---------------------------------------------------------------
    // F5 in a list: the currency menu (or, off the currency column of the
    // securities, the forced instrument check).
    void KlawiszF5(db::DataGrid *siatka);
    // A currency item of the menu into the row of the list shown.
    void PLN1Click(const QString &pozycja);
    // Enter on a check box of a contract: toggled while the contracts may be changed.
    bool PrzelaczUmowe(const QString &pole);

    // ---- the frame's hooks ------------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    void PrzygotujWydruk() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;
    // BEZ_KPB1: from 2006-06-01 the printout shows "X" in place of KPB1 and KPB1D.
    bool ZmiennaWydruku(const QString &nazwa, QVariant &wartosc) override;

protected:
    bool LiczGrupe() override;
    QList<db::MemTable *> TabeleFormularza() const override;
    void PrzedPierwszymPokazaniem() override;
    void PoPierwszymPokazaniu() override;
    void done(int wynik) override;
    void KrawedzGrupy(int grupa, int wynik) override;

private:
    void zbudujZobowiazania();
    void zbudujPoreczenia();
    void zbudujPapiery();
    void zbudujCzesc4();
    void zbudujCzesc5();
    void zbudujKredyty();
    db::DataGrid *siatka(QWidget *strona, db::DataSource *zrodlo, const char *nazwa, const QStringList &pola);
    void zmianaStrony(int indeks);
    bool klawiszSiatki(db::DataGrid *siatka, QKeyEvent *k);
    void odrzuconyWiersz(const db::DataSet &lista, const NaruszenieListy &n);
    void ustawTytuly(bool formularza);

    SterownikZ2 m_logika;
    PanelKredytowZ m_czesc4;
    // The display labels the grids' titles take while the form is shown, and those they had.
    QList<std::tuple<db::Field *, QString, QString>> m_tytuly;
};

namespace InpZ2JB {

// Opens the liabilities report of the session's unit and period in the form
// (from the import buffer `idBufora` for a read-only look) and ends the
// session whatever happens.
void OtworzSprawozdanie(bool zBufora, int idBufora);

} // namespace InpZ2JB
