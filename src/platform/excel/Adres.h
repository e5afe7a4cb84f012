#pragma once
// Cell addresses of the workbook layer.
//
// Inside a workbook (formulas, defined names, the parts of an xlsx file) cells
// are written in A1 notation ("$A$1:$O$4", "A:C", "1:5"). The macro commands,
// pokes and requests of the spreadsheet conversation address them in R1C1
// notation with either pair of letters, R and C or the Polish spreadsheet's W
// and K: a cell "W5K3", a whole row "W5", a whole column "K3" and ranges of
// them ("W1K1:W3K4", "W1:W30", "K1:K7"). Rows and columns count from 1.
#include <QString>
#include <QStringView>
#include <optional>

namespace excel {

inline constexpr int MaksWierszy = 1048576;
inline constexpr int MaksKolumn = 16384;

// A rectangle of cells, corners included. A whole row spans the columns 1 to
// MaksKolumn, a whole column the rows 1 to MaksWierszy.
struct Obszar {
    int w1 = 1;
    int k1 = 1;
    int w2 = 1;
    int k2 = 1;

    static Obszar komorka(int w, int k) { return {w, k, w, k}; }
    int wiersze() const { return w2 - w1 + 1; }
    int kolumny() const { return k2 - k1 + 1; }
    bool zawiera(int w, int k) const { return w >= w1 && w <= w2 && k >= k1 && k <= k2; }
    bool zawiera(const Obszar &o) const { return o.w1 >= w1 && o.w2 <= w2 && o.k1 >= k1 && o.k2 <= k2; }
    bool przecina(const Obszar &o) const { return o.w1 <= w2 && o.w2 >= w1 && o.k1 <= k2 && o.k2 >= k1; }
    bool caleWiersze() const { return k1 == 1 && k2 == MaksKolumn; }
    bool caleKolumny() const { return w1 == 1 && w2 == MaksWierszy; }
    bool operator==(const Obszar &) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27...
QString literyKolumny(int kolumna);
// The column of letters ("AA" gives 27); 0 when they are no column.
int kolumnaZLiter(QStringView litery);

// "B3"; with bezwzgledny "$B$3".
QString adresA1(int wiersz, int kolumna, bool bezwzgledny = false);
// "B3:D7" (one cell: "B3"); whole rows "3:7", whole columns "B:D".
QString adresA1(const Obszar &o, bool bezwzgledny = false);
// A1 notation, with or without "$": a cell, a range, whole columns "A:C",
// whole rows "1:5". Corners are put in order.
std::optional<Obszar> czytajA1(QStringView tekst);

// R1C1 notation with either letter pair, in any letter case (see above).
std::optional<Obszar> czytajRC(QStringView tekst);
// The range in R1C1 notation with the given letters: "W1K1", "W1K1:W3K4",
// "W1:W3" for whole rows, "K1:K3" for whole columns.
QString adresRC(const Obszar &o, const QString &literaWiersza = QStringLiteral("W"),
                const QString &literaKolumny = QStringLiteral("K"));

// A reference split into its workbook, sheet and address:
// "'[Zeszyt 1.xlsx]Mój arkusz'!W1K1", "Arkusz1!$A$1:$B$2", "[Zeszyt]Arkusz!BODY".
// Parts not given stay empty; the sheet and workbook lose their quotes.
struct Odwolanie {
    QString skoroszyt;
    QString arkusz;
    QString adres;
};
Odwolanie rozbijOdwolanie(const QString &tekst);

// The sheet part written before "!": quoted (apostrophes doubled) unless it
// is made of letters, digits, "_" and "." only; with a workbook "[book]sheet".
QString przedWykrzyknikiem(const QString &arkusz, const QString &skoroszyt = {});

} // namespace excel
