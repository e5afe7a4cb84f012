/*
 * Checks a nine- or fourteen-character number in stages and stops at the first failure with its
 * code. The order matters: the length test comes first, so that the later steps can index the
 * first nine characters. The check-digit test guards its own input, so it can also be called
 * alone.
 */
#include "core/TREGON.h"

bool TREGON::DlugoscPoprawna(const QString &numer)
{
    return numer.size() == 9 || numer.size() == 14;
}

bool TREGON::Sprawdz(int &kodBledu) const
{
    kodBledu = Poprawny;
    const QString n = m_numer;
    if (!DlugoscPoprawna(n)) {
        kodBledu = ZlaDlugosc;
        return false;
    }
    if (n.startsWith(QLatin1String("00")))
        return true;
    // A province code that is no number has no check digit either.
    bool liczba = false;
    const int wojewodztwo = n.left(2).toInt(&liczba);
    // toInt also accepts a sign, so "+7" would pass as 7; both characters must be digits
    // themselves.
    if (!liczba || !n.at(0).isDigit() || !n.at(1).isDigit()) {
        kodBledu = ZlaSumaKontrolna;
        return false;
    }
    if (wojewodztwo % 2 == 0) {
        kodBledu = ZlyKodWojewodztwa;
        return false;
    }
    if (!SprawdzCyfreKontrolna(n)) {
        kodBledu = ZlaSumaKontrolna;
        return false;
    }
    return true;
}

bool TREGON::SprawdzCyfreKontrolna(const QString &numer)
{
    if (numer.size() < 9)
        return false;
    for (int i = 0; i < 9; ++i)
        if (numer.at(i) < QLatin1Char('0') || numer.at(i) > QLatin1Char('9'))
            return false;
    static const int wagi[8] = {8, 9, 2, 3, 4, 5, 6, 7};
    int suma = 0;
    for (int i = 0; i < 8; ++i)
        suma += wagi[i] * numer.at(i).digitValue();
    // For 12345678 the sum is 192 and 192 % 11 is 5, so the ninth digit must be 5; a remainder of
    // 10 becomes 0.
    return (suma % 11) % 10 == numer.at(8).digitValue();
}

QString TREGON::Komunikat(int kodBledu)
{
    switch (kodBledu) {
    case ZlaDlugosc: return QStringLiteral("Błąd - niepoprawna długość kodu REGON");
    case ZlyKodWojewodztwa:
        return QStringLiteral("Ostrzeżenie - druga cyfra kodu REGON (kod województwa) nie jest nieparzysta");
    case ZlaSumaKontrolna: return QStringLiteral("Błąd - niepoprawna suma kontrolna w kodzie REGON");
    default: return {};
    }
}
