#pragma once
// The enabling rules of the input form's bottom buttons, as a value
// computed from what the form knows (its rights and switches) and from the
// current header version. The form applies the result to its controls; the
// families may adjust it before it is applied.
#include <QDate>
#include <QString>

namespace db {
class MemTable;
} // namespace db

// What the form settled when it was shown.
struct UprawnieniaInpJB {
    bool ZBufora = false;               // read-only look at the import buffer
    bool MozeZamykac = false;           // right "Zamykanie sprawozdań"
    bool MozeUsuwac = false;            // right "Usuwanie sprawozdań"
    bool Edytowalny = false;            // the report may be edited here
    bool JednostkaKorygowalna = false;  // the unit may make corrections
    bool OtwieranieZak = false;         // configuration: approved reports may be reopened
};

// The current header version as the rules read it.
struct WersjaInpJB {
    int WERSJA = 0;
    QDate DATAZAK;                // empty or before 1999-01-01: open
    QDate DATAWYSLANIA;           // on or after 1999-01-01: sent
    bool Ostatnia = false;        // the last row of the versions
    bool MoznaKorygowac = false;  // approved, and no other version is open
};

struct StanPrzyciskowInpJB {
    bool UsunWidoczny = true, UsunAktywny = false;           // btnUsunSpr
    bool KorektaWidoczna = true, KorektaAktywna = false;     // BtnKor
    bool ZatwierdzWidoczny = true, ZatwierdzAktywny = false; // BtnZakoncz
    bool NawigatorAktywny = false;                           // the row navigator
    QString NapisWeryfikacji;                                // BtnWeryfikuj: "Weryfikacja" or "Błędy"
    bool KorektaOpisWidoczny = false;                        // LblKor
    QString KorektaOpis;                                     // "Korekta n"
    bool OtworzWidoczny = false, OtworzAktywny = false;      // btnOtworzSpr

    bool operator==(const StanPrzyciskowInpJB &) const = default;
};

// The version is open: no approval date, or one before 1999-01-01.
bool WersjaOtwarta(const WersjaInpJB &w);
// The version the header versions stand on (none: the defaults). Whether a
// correction may be made is asked of the open report session only with
// `pytajOKorekte` and for an approved version.
WersjaInpJB WersjaNaglowka(const db::MemTable *naglowek, bool pytajOKorekte);
// The buttons for the version under the rights.
StanPrzyciskowInpJB StanPrzyciskow(const UprawnieniaInpJB &u, const WersjaInpJB &w);
