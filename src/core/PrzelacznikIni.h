#pragma once
// The "tak"/"nie" switches of the INI files: the word is read without regard
// to letter case ("tak", "Tak" and "TAK" are one answer), as a person who
// edits the file by hand writes it. The program itself writes them in lower
// case. (The combined-installation switch is not one of them: the sibling
// program's installer writes it as exactly "Tak", and only that counts.)
#include <QString>

namespace PrzelacznikIni {

inline bool Tak(const QString &wartosc)
{
    return wartosc.trimmed().compare(QLatin1String("tak"), Qt::CaseInsensitive) == 0;
}

inline bool Nie(const QString &wartosc)
{
    return wartosc.trimmed().compare(QLatin1String("nie"), Qt::CaseInsensitive) == 0;
}

} // namespace PrzelacznikIni
