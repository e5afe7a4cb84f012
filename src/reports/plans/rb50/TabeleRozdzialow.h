#pragma once
// The rows of a budget part's report kept with one sum row per chapter
// (Rb-50, Rb-27ZZ), without widgets: the row table (data rows) and the sum
// table (one row per chapter key, with the stored PAR, PAR4 and amounts and,
// never stored, the computed APAR and "A" + each amount). They are filled
// from the report module's memory table when a version is loaded (no row
// check runs, rows without STATUS are skipped) and written back into it
// before every save: each chapter's sum row first (STATUS "1"), then its
// data rows (STATUS "0"), in the primary order whatever order the grid
// shows; a sum row whose chapter has no data rows is dropped.
//
// The chapter control number is the integer value of DZIAL and ROZDZIAL and,
// per data row, what the report counts of its paragraph (kontrolnaWiersza).
// Sums are added in grosze.
//
// The helpers below serve every table of these reports that is walked,
// saved in chapters or made writable for a while.
#include "platform/db/DataSet.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

namespace db {
class DataSource;
class MemTable;
} // namespace db

// The integer value of a classification code: 0 when empty or not a number.
qint64 WartoscKodu(const QString &kod);
// An amount in grosze (rounded to the cent) and back.
qint64 GroszeKwoty(double kwota);
inline double KwotaZGroszy(qint64 grosze) { return double(grosze) / 100.0; }

namespace WierszeRozdzialow {

// A field's text, trimmed (empty when the field is missing or null).
QString Tekst(const db::DataSet &d, const QString &pole);
// A field of a row read without moving the cursor (null when missing).
QVariant Wartosc(const db::DataSet &d, int wiersz, const QString &pole);
// A field set when the dataset has it.
void Ustaw(db::DataSet &d, const QString &pole, const QVariant &v);

// The tables' controls off for a while.
class WstrzymaneKontrolki {
public:
    WstrzymaneKontrolki(std::initializer_list<db::MemTable *> tabele);
    ~WstrzymaneKontrolki();
    WstrzymaneKontrolki(const WstrzymaneKontrolki &) = delete;
    WstrzymaneKontrolki &operator=(const WstrzymaneKontrolki &) = delete;

private:
    std::vector<db::MemTable *> m_tabele;
};

// The table's current row kept and its controls off for a while.
class ZachowanaPozycja {
public:
    explicit ZachowanaPozycja(db::MemTable &t);
    ~ZachowanaPozycja();
    ZachowanaPozycja(const ZachowanaPozycja &) = delete;
    ZachowanaPozycja &operator=(const ZachowanaPozycja &) = delete;

private:
    db::MemTable &m_t;
    db::Bookmark m_b;
};

// Tables writable for a while (another unit's report passes through them).
class Zapisywalne {
public:
    explicit Zapisywalne(const std::vector<db::MemTable *> &tabele);
    ~Zapisywalne();
    Zapisywalne(const Zapisywalne &) = delete;
    Zapisywalne &operator=(const Zapisywalne &) = delete;

private:
    std::vector<std::pair<db::MemTable *, bool>> m_tabele;
};

// Every row of the table (a pending one posted first) in the order of
// `indeks`, unfiltered; `naWierszu` gets each row's number. The user's
// filter, order and current row come back afterwards, also on error.
void Przejdz(db::MemTable &t, const QString &indeks, const std::function<void(int wiersz)> &naWierszu);

// Rows written in chapters: at the first row of each chapter (its `klucz`)
// the chapter's sum row, when there is one, then the row itself.
template <class Wiersz, class Klucz, class FKlucz, class FDopisz>
void ZapiszRozdzialami(const QVector<Wiersz> &wiersze, const QMap<Klucz, Wiersz> &sumy, FKlucz klucz, FDopisz dopisz)
{
    Klucz poprzedni{};
    bool pierwszy = true;
    for (const Wiersz &w : wiersze) {
        const Klucz k = klucz(w);
        if (pierwszy || k != poprzedni) {
            if (auto s = sumy.constFind(k); s != sumy.constEnd())
                dopisz(*s, true);
            poprzedni = k;
            pierwszy = false;
        }
        dopisz(w, false);
    }
}

} // namespace WierszeRozdzialow

class TabeleRozdzialow : public QObject {
    Q_OBJECT
public:
    ~TabeleRozdzialow() override;

    db::MemTable *Wiersze = nullptr;
    db::MemTable *Sumy = nullptr;
    db::DataSource *DSWiersze = nullptr;
    db::DataSource *DSSumy = nullptr;

    bool Od2004() const { return m_od2004; }
    // The amounts of a row in their column order.
    const QStringList &KwotyWierszy() const { return m_kwoty; }
    // The fields of a chapter (the sum table's key, in its order).
    const QStringList &KluczRozdzialu() const { return m_klucz; }

    // Both tables emptied and filled from the report's rows.
    void Wczytaj(db::DataSet &mem);
    // The report's rows replaced by the form's.
    void Zapisz(db::MemTable &mem);
    // Every chapter's sum row recomputed (made where missing): APAR and the
    // computed sums always; PAR, PAR4 (empty) and the stored sums too when
    // `wymus` or in automatic mode.
    void PrzeliczSumy(bool wymus, bool automatyczne);
    // The chapter's sum recomputed from its data rows (its key values in the sum table's order).
    void PrzeliczRozdzialu(const QStringList &klucz, bool automatyczne);
    // The sum row of the chapter with these key values made current; false when there is none.
    bool DoSumyRozdzialu(const QStringList &klucz);
    // The computed values copied into the stored ones (the copy button).
    void KopiujWyliczone();
    // A recomputation runs (the data-change handlers do not start another one).
    bool Liczy() const { return m_liczy; }

protected:
    // One row of a table as read in a walk: its fields by the row table's order.
    using Rekord = QVector<QVariant>;

    // `klucz`: the fields of a chapter (the sum table's index, in that order).
    TabeleRozdzialow(bool od2004, const QString &nazwa, const QVector<db::FieldDef> &pola, const QStringList &klucz,
                     const QStringList &kwoty, QObject *wlasciciel);
    // The row table's indexes (PrimIndex first, the default order).
    void UtworzWiersze(const QVector<db::IndexDef> &indeksy);

    QString tekst(const Rekord &r, const QString &pole) const;

    // What a data row adds to its chapter's control number.
    virtual qint64 kontrolnaWiersza(const Rekord &r) const = 0;
    // A stored row of this STATUS (not empty) is a sum row.
    virtual bool statusSumy(const QString &status) const = 0;
    // PAR4 of a data row as loaded and as stored.
    virtual QString par4Wczytany(const Rekord &r) const { return tekst(r, QStringLiteral("PAR4")); }
    virtual QString par4Zapisany(const Rekord &r) const { return tekst(r, QStringLiteral("PAR4")); }
    // An empty row table is summed too (a pending row posted by the walk).
    bool m_przeliczajPuste = true;

private:
    struct Rozdzial;
    int indeks(const QString &pole) const;
    QVector<Rekord> wszystkie(db::MemTable &t, const QString &indeks) const;
    QStringList kluczRekordu(const Rekord &r) const;
    void dodaj(Rozdzial &r, const Rekord &w) const;
    void zapiszSume(const Rozdzial &r, bool przepisz);

    bool m_od2004;
    bool m_liczy = false;
    QVector<db::FieldDef> m_pola;
    QStringList m_klucz, m_kwoty;
};
