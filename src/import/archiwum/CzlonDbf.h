#pragma once
// One member table of an export archive read whole into memory: its fields
// and its rows (records marked deleted left out). A member is outside input:
// a header that lies about its record count or field widths, a memo block past
// the end of the memo file or a truncated file is refused with a Polish
// message naming the file, and nothing of it is returned.
#include "platform/db/DbfTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace import {

class CzlonDbf {
public:
    CzlonDbf() = default;

    // Reads the file. Throws EDatabaseError ("Plik ... : ...") when it cannot be read.
    static CzlonDbf Czytaj(const QString &plik);

    const QString &plik() const { return m_plik; }
    QString nazwaPliku() const;
    const QVector<db::DbfFieldDef> &pola() const { return m_pola; }
    bool ma(const QString &pole) const { return indeks(pole) >= 0; }
    // Index of a field by name (any letter case), -1 when the member has none.
    int indeks(const QString &pole) const;

    int liczbaWierszy() const { return int(m_wiersze.size()); }
    const QVector<QVariant> &wiersz(int i) const { return m_wiersze.at(i); }
    // The value of a field in a row: null when the member has no such field.
    QVariant wartosc(int wiersz, const QString &pole) const;
    // The value as trimmed text ("" for null; whole numbers without a fraction).
    QString tekst(int wiersz, const QString &pole) const;

    // Orders the rows by the fields' texts (stable; numbers by value).
    void uporzadkuj(const QStringList &pola);

private:
    QString m_plik;
    QVector<db::DbfFieldDef> m_pola;
    QHash<QString, int> m_indeksy;   // upper-case name -> index
    QList<QVector<QVariant>> m_wiersze;
};

// A value as trimmed text: "" for null, whole numbers without a fraction,
// dates as yyyy-MM-dd, logicals "T"/"N".
QString TekstWartosci(const QVariant &v);

} // namespace import
