#pragma once
// One member table of an export archive: its fields and its rows (records
// marked deleted left out). A member is outside input: a header that lies
// about its record count or field widths, a memo block past the end of the
// memo file, a truncated file, a value that is not of its field's type (a
// fraction in a field of whole numbers among them, and a whole number
// written other than in digits: "1e3", "1.0"), a text byte code page
// 1250 leaves undefined, an amount beyond the import's limit, more records
// than LimitRekordow, or every record stored twice is refused with a Polish
// message naming the file (and the record and field of a value), and nothing
// of it is returned. Control data are read by the same rules.
//
// The member is checked whole when it is read, but its rows are not kept: a
// row is read from the file again when it is asked for, so what the program
// holds does not grow with the number of rows (a record number per row).
#include "platform/db/DbfTable.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace import {

class CzlonDbf {
public:
    CzlonDbf() = default;

    // More records than any unit's archive holds (the largest reports of a
    // year run to some tens of thousands of rows in one member).
    static constexpr qint64 LimitRekordow = 200000;

    // Reads the file. Throws EDatabaseError ("Plik ... : ...") when it cannot be read.
    static CzlonDbf Czytaj(const QString &plik);

    // One record of a member being looked through: its fields read one at a
    // time, as the file holds them (not yet checked).
    class Rekord {
    public:
        Rekord(db::DbfCzytnik &czytnik, const QByteArray &bajty, qint64 numer)
            : m_czytnik(czytnik), m_bajty(bajty), m_numer(numer) {}
        const QVector<db::DbfFieldDef> &pola() const;
        QVariant wartosc(int pole) const;

    private:
        db::DbfCzytnik &m_czytnik;
        const QByteArray &m_bajty;
        qint64 m_numer;
    };
    // Looks through a member without reading it whole, for a view of a few of
    // its rows: its header and record count are checked as Czytaj checks them,
    // `wybierz` sees each record that is not deleted, and each record it
    // chooses is read and checked as Czytaj reads it and given to `wez`
    // (with its 1-based number) until `wez` answers false. Returns the fields;
    // fails as Czytaj.
    static QVector<db::DbfFieldDef> Przegladaj(const QString &plik, const std::function<bool(const Rekord &)> &wybierz,
                                               const std::function<bool(qint64, const QVector<QVariant> &)> &wez);

    const QString &plik() const { return m_plik; }
    QString nazwaPliku() const;
    const QVector<db::DbfFieldDef> &pola() const { return m_pola; }
    bool ma(const QString &pole) const { return indeks(pole) >= 0; }
    // Index of a field by name (any letter case), -1 when the member has none.
    int indeks(const QString &pole) const;

    int liczbaWierszy() const { return int(m_numery.size()); }
    // The row's record in the file, 1-based as a message names it.
    qint64 rekord(int wiersz) const { return m_numery.at(wiersz) + 1; }
    // A row's values in the order of pola(); the reference holds until another
    // row is asked for.
    const QVector<QVariant> &wiersz(int i) const;
    // The value of a field in a row: null when the member has no such field.
    QVariant wartosc(int wiersz, const QString &pole) const;
    // The value as trimmed text ("" for null; whole numbers without a fraction).
    QString tekst(int wiersz, const QString &pole) const;

    // Orders the rows by the fields' texts (stable; numbers by value).
    void uporzadkuj(const QStringList &pola);

    // The member file (its name) and the record (1-based, as numbered in the
    // file) whose row was read last on this thread: what a message about a row
    // the load could not write names. Empty name: none since the last reset.
    struct Miejsce {
        QString plik;
        qint64 rekord = 0;
    };
    static Miejsce OstatnioCzytane();
    static void ZapomnijOstatnioCzytane();

private:
    QString m_plik;
    QVector<db::DbfFieldDef> m_pola;
    QHash<QString, int> m_indeksy;   // upper-case name -> index
    std::shared_ptr<db::DbfCzytnik> m_czytnik;
    QVector<qint64> m_numery;   // record number of each row, in the rows' order
    mutable int m_biezacy = -1;   // the row m_wartosci holds
    mutable QVector<QVariant> m_wartosci;
};

// A value as trimmed text: "" for null, whole numbers without a fraction,
// dates as yyyy-MM-dd, logicals "T"/"N".
QString TekstWartosci(const QVariant &v);

} // namespace import
