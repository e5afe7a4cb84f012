#pragma once
// The budget-classification checks of the report rows keyed by section
// (DZIAL, 3 digits), chapter (ROZDZIAL, 5), paragraph (PAR, 3) and its fourth
// digit (PAR4, 1): the lookup of a classification cell, the check before a
// row is posted, and the completeness of the Rb-3x reports before approval
// (missing, unknown and doubled paragraphs). Messages go through ui::dialogs().
//
// Rb-3x rows carry a code KOD: "G" rows a revenue paragraph, "M" rows an
// expenditure paragraph with its fourth digit; from 2004 "G" rows need the
// fourth digit too. Rows with other codes are not tested.
#include <QString>
#include <functional>

namespace db {
class DataSet;
} // namespace db

class TdtmSprawJB;

// The dictionaries the checks look codes up in, each open for the report's
// day (any may be missing). Sections and chapters are reopened before a
// lookup through the two functions when they are set.
struct SlownikiKlasyfikacjiWierszy {
    db::DataSet *S_DZIAL = nullptr;
    db::DataSet *S_ROZDZ = nullptr;
    db::DataSet *S_PARD = nullptr;
    db::DataSet *S_PARD4 = nullptr;
    db::DataSet *S_PARW = nullptr;
    db::DataSet *S_PARW4 = nullptr;
    std::function<void()> otworzDzialy;
    std::function<void(const QString &dzial)> otworzRozdzialy;

    // The current report module's dictionaries.
    static SlownikiKlasyfikacjiWierszy zModulu(TdtmSprawJB &modul);
};

// What leaving or keying into a classification cell asks of the form.
struct WyborKlasyfikacji {
    bool pokazListe = false;          // open the lookup list on the cell
    bool wyczyscListe = false;        // the grid's column 1 or 2: the list's bindings are cleared first
    QString pole;                     // "PAR", "DZIAL", "ROZDZIAL", "PAR4"
    QString polaWyswietlane;          // pole + ";NAZWA"
    db::DataSet *slownik = nullptr;   // the list's source
};

class KontrolaKlasyfikacji {
public:
    KontrolaKlasyfikacji(SlownikiKlasyfikacjiWierszy slowniki, bool rokOd2004)
        : m_slowniki(std::move(slowniki)), m_od2004(rokOd2004)
    {
    }

    // The fourth digit is required for the row code: "M" always, "G" from 2004.
    bool CzwartaCyfraWymagana(const QString &kod) const;
    static int SzerokoscKodu(const QString &pole);

    // A classification cell of the rows is left or keyed into. The code is
    // padded on the left with "0"; an unknown code is refused with "Nie ma
    // takiej podziałki klasyfikacyjnej." and replaced by the dictionary's
    // first entry. `rodzaj` "W" looks paragraphs up among the expenditure
    // ones, anything else (empty too) among the revenue ones.
    WyborKlasyfikacji UstawKlasyfikacjeKolumny(db::DataSet *wiersze, const QString &kolumna, int indeksKolumny,
                                               bool wymus, const QString &rodzaj);

    // Before a row is posted. Answers whether the post may go on; a new row
    // without a paragraph is cancelled silently; an incomplete or unknown
    // classification is refused with "Niepełne dane..." when the grid's column
    // is beyond the first (`doPierwszejKolumny`: beyond the second).
    struct WynikWiersza {
        bool zapisz = true;
        bool doPierwszejKolumny = false;
    };
    WynikWiersza SprawdzParagrafWiersza(db::DataSet &wiersze, bool wydatki, int indeksKolumny);

    // Completeness of an Rb-3x report before approval: true when it may go on.
    // Rows still being edited give "Zakończ edycję sprawozdania."; the rows
    // stand afterwards where they stood.
    bool SprawdzKompletnoscPozycji(const QString &typ, db::DataSet *wiersze);
    // Each true when a row is wrong (the rows then stand on it).
    bool SprawdzBrakParagrafu(db::DataSet *wiersze);
    bool SprawdzParagrafyPozycji(db::DataSet *wiersze);
    bool SprawdzParagrafPozycji(db::DataSet &wiersze);
    bool SprawdzPodwojnePozycje(const QString &typ, db::DataSet *wiersze);
    // The combination occurs at least twice in the rows (position kept).
    bool JestPodwojonaPozycja(db::DataSet &wiersze, const QString &kod, const QString &par, const QString &par4);

private:
    static bool jest(db::DataSet *slownik, const QString &pole, const QString &kod);

    SlownikiKlasyfikacjiWierszy m_slowniki;
    bool m_od2004;
};

namespace AI_String {
// The text without the passage from the start marker to the end of the end marker.
QString CutBetweenMarkers(const QString &tekst, const QString &poczatek, const QString &koniec);
} // namespace AI_String
