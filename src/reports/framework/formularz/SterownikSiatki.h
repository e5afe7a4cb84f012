#pragma once
// The cell movement of a report grid without widgets. The current row is the
// dataset's, the current column the controller's. Leaving a cell asks the
// family (`przyWyjsciu`, false keeps the cursor in the cell); entering one
// tells it (`przyWejsciu`). Hidden and read-only columns are passed over in
// the direction of travel. Keys typed into a cell go through the grid key
// filter; Enter moves to the next column, from the last one to the first
// column of the next row.
//
//     SterownikSiatki s(uklad);
//     s.przyWyjsciu = [&](const QString &pole) { return pole != "PAR" || parOk(); };
//     s.doKolumny(0); s.wPrawo(); s.klawisz(',', kontekst);
#include "reports/framework/formularz/FiltrKlawiszy.h"
#include "reports/framework/formularz/UkladSiatki.h"

#include <QSet>
#include <functional>

class SterownikSiatki {
public:
    explicit SterownikSiatki(UkladSiatki uklad);

    // Read-only columns of the form (besides read-only fields and datasets).
    // A cursor standing on such a column moves on to the next available one.
    void UstawTylkoDoOdczytu(const QString &pole, bool tylkoDoOdczytu);
    bool TylkoDoOdczytu(int kolumna) const;
    // Visible and editable: the cursor may stand there.
    bool Dostepna(int kolumna) const;

    std::function<bool(const QString &pole)> przyWyjsciu;
    // Asked, once the cell is left, of the column the cursor goes to: false
    // keeps the cursor where it was (a row the column's entry refuses).
    std::function<bool(const QString &pole)> przedWejsciem;
    std::function<void(const QString &pole)> przyWejsciu;

    int kolumna() const { return m_kolumna; }
    QString pole() const;
    const UkladSiatki &uklad() const { return m_uklad; }

    // To column k, or on past unavailable ones in direction `kierunek` (+1 or
    // -1; 0: the direction of k from the current column). False when the cell
    // may not be left or no column is available that way.
    bool doKolumny(int k, int kierunek = 0);
    bool wPrawo() { return doKolumny(m_kolumna + 1, 1); }
    // No column to the right of the cursor is available.
    bool wOstatniejKolumnie() const { return znajdz(m_kolumna + 1, 1) < 0; }
    bool wLewo() { return doKolumny(m_kolumna - 1, -1); }
    // Rows: the cell is left first; the dataset posts a changed row when it
    // moves (a refused post keeps the row). At the last row Down appends a
    // row when `dopisz`; so it does on a row just keyed as a new one (being
    // inserted, or posted and not left since, wherever the order put it):
    // the person goes on keying rows, and never into the row that happens to
    // follow. `nowaKolumna` (>= 0): the column the new row is entered in.
    bool wDol(bool dopisz = false, int nowaKolumna = -1);
    bool wGore();
    // The cursor stands on the first row (a row being inserted where it is inserted).
    bool wPierwszymWierszu() const;
    // Enter: the next column, or the first available column of the next row.
    bool Enter(bool dopisz = false);
    // No column to the left of the cursor is available.
    bool wPierwszejKolumnie() const { return znajdz(m_kolumna - 1, -1) < 0; }
    // Where Tab from the row's last available cell (`naprzod`), or Shift+Tab
    // from its first, takes the cursor.
    enum class ZaWierszem {
        Zostaje,      // the cell may not be left, or the row's checks refused it (and said why)
        InnyWiersz,   // on in the rows
        PozaSiatke,   // no row that way: the keyboard leaves the grid
    };
    // The row is posted where it stands (when something was typed into it),
    // then Tab goes on to the first available column of the next row
    // (Shift+Tab: the last one of the previous row). Past the last (first)
    // row, and from a row just keyed as a new one (the row the order put
    // after it is another's; Down begins the next new row), the keyboard
    // leaves the grid; so it does by Tab from a new row nothing was typed
    // into (Shift+Tab drops such a row and goes back to the row before it).
    // The cursor never stays in the cell just keyed, where the next key
    // typed would replace what it holds.
    ZaWierszem zaWierszem(bool naprzod);
    // The row being edited posted where the cursor stands (the cell left
    // first, then entered again): false when nothing was typed into it, the
    // cell may not be left or the row's checks refused it.
    bool zapiszWiersz();

    // A key typed into the current cell (Enter included).
    WynikKlawisza klawisz(QChar znak, const KontekstFiltra &kontekst, bool dopisz = false);

private:
    bool opusc();
    void wejdz();
    int znajdz(int od, int kierunek) const;
    bool przesunWiersz(const std::function<void()> &ruch, int nowaKolumna);
    // Notes a new row being keyed, and the row it became once posted.
    void sledzNowy();
    bool naNowym() const;

    UkladSiatki m_uklad;
    QSet<QString> m_tylkoDoOdczytu;
    int m_kolumna = -1;
    bool m_wstawiany = false;   // a new row was seen being keyed
    quint64 m_nowy = 0;         // the record it became, while the cursor has not left it
};
