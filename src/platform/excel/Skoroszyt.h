#pragma once
// The workbook model of the in-process spreadsheet: sheets of cells with
// their formats, defined names, column widths, row heights and merged cells,
// read from and saved as an xlsx file (Skoroszyt::wczytaj, Skoroszyt::zapisz).
//
// What the layer keeps of a read workbook: cell values (numbers, texts with
// their rich-text runs, logical values, errors), formulas (shared formulas
// are given to each of their cells) with their last computed values, the
// whole stylesheet and theme, column widths and formats, row heights and
// formats, merged cells, defined names (also those of one sheet, such as the
// print titles), the sheet views, page margins and page setup, print options,
// headers and footers and page breaks, hidden sheets and the 1904 date
// system. What it leaves out: pictures, charts and other drawing objects,
// comments, conditional formats, data validation, hyperlinks, tables and
// pivot tables, chart sheets, macros and the document properties. Formulas
// are not computed: a saved workbook asks the program that opens it to
// compute them.
#include "platform/excel/Adres.h"
#include "platform/excel/Style.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace excel {

struct Komorka {
    enum class Typ { Pusta, Liczba, Tekst, Logiczna, Blad };
    Typ typ = Typ::Pusta;      // of the value (a formula's last computed value)
    double liczba = 0;         // Liczba; Logiczna: 0 or 1
    QString tekst;             // Tekst; Blad: "#DZIEL/0!", "#REF!"...
    QString formula;           // A1 notation without "="; empty when none
    QString bogatyTekst;       // the text's rich-text runs as read, while the text is unchanged
    int styl = 0;              // index of the cell format (Style)

    bool bezWartosci() const { return typ == Typ::Pusta && formula.isEmpty(); }
    bool pusta() const { return bezWartosci() && styl == 0; }
};

struct WlasciwosciKolumny {
    double szerokosc = 0;      // in characters; 0: the sheet's standard width
    bool ukryta = false;
    int styl = -1;             // the column's cell format; -1: none
    bool operator==(const WlasciwosciKolumny &) const = default;
};

struct WlasciwosciWiersza {
    double wysokosc = 0;       // in points; 0: the standard height
    bool ukryty = false;
    int styl = -1;
    bool operator==(const WlasciwosciWiersza &) const = default;
};

using PolozenieKomorki = std::pair<int, int>;   // (row, column)

class Arkusz {
public:
    QString nazwa;
    bool ukryty = false;
    std::map<PolozenieKomorki, Komorka> komorki;
    std::map<int, WlasciwosciKolumny> kolumny;
    std::map<int, WlasciwosciWiersza> wiersze;
    QList<Obszar> scalenia;
    double standardowaSzerokosc = 0;   // the sheet's own standard column width; 0: the default
    double standardowaWysokosc = 0;    // the sheet's own standard row height; 0: the default
    // elements of the sheet's part kept as read (XML text of one element each)
    QString wlasciwosci;       // sheetPr
    QString widoki;            // sheetViews
    QString opcjeWydruku;      // printOptions
    QString marginesy;         // pageMargins
    QString ustawieniaStrony;  // pageSetup
    QString naglowekStopka;    // headerFooter
    QString podzialyWierszy;   // rowBreaks
    QString podzialyKolumn;    // colBreaks
    Obszar zaznaczenie = Obszar::komorka(1, 1);

    const Komorka *komorka(int w, int k) const;
    Komorka &komorkaDoZapisu(int w, int k);
    // Removes the cell when it holds neither a value nor a format.
    void uporzadkuj(int w, int k);
    // From the first cell to the last one that holds a value or a format or
    // lies in a merged range; (1,1) for an empty sheet.
    Obszar uzywany() const;
    // The width a column shows (its own, else the standard one).
    double szerokoscKolumny(int k) const;
    double standardowa() const { return standardowaSzerokosc > 0 ? standardowaSzerokosc : 8.43; }
};

// A defined name: workbook-wide, or of one sheet (`arkusz`).
struct NazwaZdefiniowana {
    QString nazwa;
    const Arkusz *arkusz = nullptr;
    QString odwolanie;         // as the workbook holds it: 'Dochody'!$A$1:$O$4
    bool ukryta = false;
};

// A copied range: its cells and merged cells relative to its top-left
// corner, and the row heights or column widths when whole rows or columns
// were copied.
struct Wycinek {
    const class Skoroszyt *zrodlo = nullptr;
    Obszar obszar;
    std::map<PolozenieKomorki, Komorka> komorki;     // offsets from the corner
    QList<Obszar> scalenia;                          // offsets from the corner
    std::map<int, WlasciwosciWiersza> wiersze;       // offsets; whole rows only
    std::map<int, WlasciwosciKolumny> kolumny;       // offsets; whole columns only
};

enum class Czyszczenie { Wszystko = 1, Formaty = 2, Zawartosc = 3 };

class Skoroszyt {
public:
    // A workbook with one empty sheet "Arkusz1".
    Skoroszyt();
    Skoroszyt(const Skoroszyt &) = delete;
    Skoroszyt &operator=(const Skoroszyt &) = delete;

    // Reads an xlsx file. Throws Exception with a Polish message naming the
    // file when it cannot be read or is no xlsx workbook.
    static std::unique_ptr<Skoroszyt> wczytaj(const QString &plik);
    // Saves the workbook as an xlsx file: written beside it first and then
    // put in its place, so a failed save leaves the earlier file whole.
    // Throws Exception with a Polish message.
    void zapisz(const QString &plik) const;

    std::vector<std::unique_ptr<Arkusz>> arkusze;
    QList<NazwaZdefiniowana> nazwy;
    Style style;
    QByteArray motyw;          // the theme part, kept as read
    bool system1904 = false;
    int aktywny = 0;           // the active sheet

    int indeksArkusza(const QString &nazwa) const;   // in any letter case; -1 when none
    int indeksArkusza(const Arkusz *a) const;
    Arkusz *arkusz(const QString &nazwa);
    // A defined name: the sheet's own first, then the workbook's; any letter case.
    const NazwaZdefiniowana *nazwa(const QString &n, const Arkusz *biezacy) const;
    // A defined name that stands for one range of one sheet.
    std::optional<std::pair<Arkusz *, Obszar>> obszarNazwy(const QString &n, const Arkusz *biezacy);

    // Enters a typed text into a cell as a spreadsheet reads it (Wpis.h); a
    // date gets a date format unless the cell shows dates already.
    void wpisz(Arkusz &a, int w, int k, const QString &tekst);
    // The cell's value as the spreadsheet gives it as text (Wpis.h).
    QString tekstKomorki(const Arkusz &a, int w, int k) const;
    // The range's values: cells separated by TAB, rows ended by CR LF; whole
    // rows and columns up to the last used cell.
    QString tekstObszaru(const Arkusz &a, const Obszar &o) const;

    Wycinek kopiuj(const Arkusz &a, const Obszar &o) const;
    // Pastes with the top-left corner at (w, k): values, formulas (relative
    // references moved), formats, merged cells, and for whole rows or columns
    // their heights or widths; what lay there before is replaced.
    void wklej(const Wycinek &wycinek, Arkusz &cel, int w, int k);
    void wyczysc(Arkusz &a, const Obszar &o, Czyszczenie rodzaj);

    // A copy of the sheet named like a spreadsheet names copies ("Wydatki (2)"),
    // placed at `pozycja` (-1: after the original), with its own defined names.
    Arkusz *kopiujArkusz(int indeks, int pozycja = -1);
    // False for the last sheet. Names of the sheet and names that point at it go.
    bool usunArkusz(int indeks);
    // False for a name a sheet cannot have or another sheet has.
    bool zmienNazweArkusza(int indeks, const QString &nowa);
    static bool poprawnaNazwaArkusza(const QString &nazwa);

private:
    QString nazwaKopii(const QString &nazwa) const;
};

} // namespace excel
