#pragma once
// The checks of the classification cells and rows of the budget
// classification's revenue and expenditure sides, without widgets: the check
// of a cell that is left (or forced with F5) with the negative-report dialogs, and
// the check of a row before it is posted. They work on the report's rows and
// the module's dictionaries valid at the period's end (revenue or expenditure
// paragraphs; the expenditure rules also the paragraph groups), and speak
// through the dialog service. A family gives the rows and the paragraph
// dictionaries (the revenue rules with the public constructor; a family of
// the expenditure rules derives and uses the protected one).
//
// The negative-report state is the form's (SterownikWierszyKlasyfikacji::
// StanNegatywny): 0 data entered, 1 an empty report must still be sent and
// none is entered yet, 2 the user chose to leave the report empty.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/formularz/klasyfikacja/KontrolaKomorekKlasyfikacji.h"

class TdtmSprawJB;
namespace db {
class MemTable;
class Query;
} // namespace db

class KontrolaPodzialek : public KontrolaKomorekKlasyfikacji {
public:
    // The rows `wiersze` of the module checked by the revenue form's rules,
    // their paragraphs looked up in `paragrafy` and their fourth digits in
    // `czwarteCyfry`.
    KontrolaPodzialek(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy, db::Query *czwarteCyfry,
                      int &stanNegatywny, bool czwartaCyfra);

    // The cell of `pole` (DZIAL, ROZDZIAL, PAR, PAR4; the expenditure
    // rules also KOD_GRPAR) is
    // left or F5 pressed (`wymus`). A code typed short is padded with "0"
    // (dział and paragraf to three characters), a group code upper-cased; a
    // code missing from the dictionary gives "Nie ma takiej podziałki
    // klasyfikacyjnej." and the row takes the dictionary's first code (the
    // fourth digit and the group keep what was typed). Doubled
    // classifications are dropped silently meanwhile.
    WynikKomorki SprawdzKomorke(const QString &pole, bool wymus) override;

    // Before the current row is posted; `kolumna` the grid column of the
    // cursor (0: Dział). A new row with a classification code missing is not
    // posted (revenue silently; expenditure with "Niepełne dane", a group row needing no
    // paragraph); a classification the dictionaries do not know is refused
    // with "Niepełne dane" unless the cursor is in the first column; a row
    // that passes gets 0 in its empty amounts.
    WynikWiersza SprawdzWiersz(int kolumna) override;

    // The code is in the dictionary (the chapters of the row's dział for ROZDZIAL).
    bool Znany(const QString &pole, const QString &kod);

protected:
    // `wydatki`: the expenditure rules (the group column, incomplete new rows reported).
    KontrolaPodzialek(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy, db::Query *czwarteCyfry,
                      bool wydatki, int &stanNegatywny, bool czwartaCyfra);

    TdtmSprawJB &modul() const { return m_modul; }
    db::MemTable &tabelaWierszy() const { return m_wiersze; }

private:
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
