#pragma once
// The checks of the classification cells and rows of the revenue report
// ("D") and the expenditure report ("W"), without widgets: the check of a
// cell that is left (or forced with F5) with the negative-report dialogs, and
// the check of a row before it is posted. They work on the type's rows of the
// module (MemD2, MemW2) and its dictionaries valid at the period's end
// (revenue or expenditure paragraphs; W also the paragraph groups), and speak
// through the dialog service. The non-expiring expenditure form checks its
// rows the same way as the revenue form, against the expenditure paragraphs
// (the second constructor).
//
// The negative-report state is the form's (SterownikFormularzaKlasyfikacji::
// StanNegatywny): 0 data entered, 1 an empty report must still be sent and
// none is entered yet, 2 the user chose to leave the report empty.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"

class TdtmSprawJB;
class TdtmSprawJB_DW;
namespace db {
class MemTable;
class Query;
} // namespace db

class KontrolaKomorekDW {
public:
    // `typ` "D" or "W"; the expenditure report always uses the fourth digit.
    KontrolaKomorekDW(TdtmSprawJB_DW &modul, const QString &typ, int &stanNegatywny, bool czwartaCyfra);
    // The rows `wiersze` of the module checked by the revenue form's rules,
    // their paragraphs looked up in `paragrafy` and their fourth digits in
    // `czwarteCyfry`.
    KontrolaKomorekDW(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy, db::Query *czwarteCyfry,
                      int &stanNegatywny, bool czwartaCyfra);

    // The type must be sent even empty (set by the form when it is shown).
    bool PrzekazujPuste = false;

    struct WynikKomorki {
        WyborKlasyfikacji lista;           // the dictionary list to open over the cell
        bool doPierwszejKolumny = false;   // the cursor goes to the first column
        bool zatrzymano = false;           // the report was left empty: nothing further
        bool klawiszWDol = false;          // the list gets one Down key when it opens
    };
    // The cell of `pole` (DZIAL, ROZDZIAL, PAR, PAR4; W also KOD_GRPAR) is
    // left or F5 pressed (`wymus`). A code typed short is padded with "0"
    // (dział and paragraf to three characters), a group code upper-cased; a
    // code missing from the dictionary gives "Nie ma takiej podziałki
    // klasyfikacyjnej." and the row takes the dictionary's first code (the
    // fourth digit and the group keep what was typed). Doubled
    // classifications are dropped silently meanwhile.
    WynikKomorki SprawdzKomorke(const QString &pole, bool wymus);

    struct WynikWiersza {
        bool zapisz = true;                // the post may go on
        bool doPierwszejKolumny = false;
    };
    // Before the current row is posted; `kolumna` the grid column of the
    // cursor (0: Dział). A new row with a classification code missing is not
    // posted (D silently; W with "Niepełne dane", a group row needing no
    // paragraph); a classification the dictionaries do not know is refused
    // with "Niepełne dane" unless the cursor is in the first column; a row
    // that passes gets 0 in its empty amounts.
    WynikWiersza SprawdzWiersz(int kolumna);

    // The code is in the dictionary (the chapters of the row's dział for ROZDZIAL).
    bool Znany(const QString &pole, const QString &kod);

private:
    KontrolaKomorekDW(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy, db::Query *czwarteCyfry,
                      bool wydatki, int &stanNegatywny, bool czwartaCyfra);
    // The expenditure form's rules: the group column, incomplete new rows reported.
    bool wydatki() const { return m_wydatki; }
    db::MemTable &wiersze() const { return m_wiersze; }
    bool zostawicPuste(const QString &pytanie);
    void ustawPierwszy(const QString &pole, db::DataSet *slownik);
    void otworzGrupy();
    // The grid column after which a refused row goes back to the first one.
    int kolumnaCzwartejCyfry() const;

    TdtmSprawJB &m_modul;
    db::MemTable &m_wiersze;
    db::Query *m_paragrafy;
    db::Query *m_czwarteCyfry;
    bool m_wydatki;
    int &m_stan;
    bool m_czwartaCyfra;
};
