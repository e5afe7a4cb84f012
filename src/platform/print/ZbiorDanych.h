#pragma once
// A named table of rows that a template prints from: column names and rows of
// values, with a current row (bands that print "the current record" read it).
// The print library knows no database; the print module fills these from its
// queries.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace druk {

class ZbiorDanych {
public:
    ZbiorDanych() = default;
    explicit ZbiorDanych(QStringList kolumny) : m_kolumny(std::move(kolumny)) {}

    const QStringList &kolumny() const { return m_kolumny; }
    // Index of a column, letter case ignored; -1 when absent.
    int kolumna(const QString &nazwa) const;

    void dodajWiersz(QVector<QVariant> wartosci);
    int liczbaWierszy() const { return int(m_wiersze.size()); }
    const QVector<QVariant> &wiersz(int i) const { return m_wiersze.at(i); }
    // Null for a row or column that does not exist.
    QVariant wartosc(int wiersz, const QString &kolumna) const;

    int biezacy() const { return m_biezacy; }
    void ustawBiezacy(int wiersz) { m_biezacy = wiersz; }
    void wyczysc() { m_wiersze.clear(); m_biezacy = 0; }

private:
    QStringList m_kolumny;
    QVector<QVector<QVariant>> m_wiersze;
    int m_biezacy = 0;
};

} // namespace druk
