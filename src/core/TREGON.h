#pragma once
// The REGON checker: the statistical number of a unit, 9 digits (or 14 for a
// local unit: the 9 of its parent and 5 more).
//
// Sprawdz answers true for a valid number and otherwise the first failing
// test as its code:
//   1 the length is neither 9 nor 14;
//   then a number beginning with "00" is valid without further tests,
//   whatever its other characters;
//   2 the province code (the first two digits) is not odd;
//   3 the check digit of the first nine digits does not equal the ninth
//     (a character of them that is no digit fails it; the further five of
//     a 14-character number are never tested)
//     (weights 8 9 2 3 4 5 6 7 over the first eight, sum modulo 11, then
//     modulo 10).
#include <QString>

class TREGON {
public:
    enum Kod { Poprawny = 0, ZlaDlugosc = 1, ZlyKodWojewodztwa = 2, ZlaSumaKontrolna = 3 };

    explicit TREGON(const QString &numer) : m_numer(numer) {}

    bool Sprawdz(int &kodBledu) const;
    bool Sprawdz() const
    {
        int kod = 0;
        return Sprawdz(kod);
    }

    // The length test alone (9 or 14 characters): what a unit's REGON may
    // be stored as, wherever it comes from.
    static bool DlugoscPoprawna(const QString &numer);

    // The check-digit test alone, over the first nine characters of the
    // number (the further five of a 14-digit number are not part of it).
    // False for a text shorter than nine digits.
    static bool SprawdzCyfreKontrolna(const QString &numer);

    // The message shown for a code ("" for Poprawny).
    static QString Komunikat(int kodBledu);

private:
    QString m_numer;
};
