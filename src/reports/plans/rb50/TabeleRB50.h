#pragma once
// The Rb-50 form's own rows, without widgets: the row table InpRB50 (the
// data rows of every tab, shown one tab at a time by a filter on SYMBOL and
// KODN) and the sum table InpRB50SUM (one row per chapter of a tab, with the
// stored PAR, KW1, KW2 and the computed APAR, AKW1, AKW2). They are filled
// from the report module's MemRB50 when a version is loaded and written back
// into it before every save: each chapter's sum row first (STATUS "1"),
// then its data rows (STATUS "0"), in the order SYMBOL, KODN, DZIAL,
// ROZDZIAL, PAR, PAR4 whatever order the grid shows; a sum row whose
// chapter has no data rows is dropped.
//
// The chapter control number is the integer value of DZIAL, of ROZDZIAL and,
// per data row, of PAR, or ten times PAR plus PAR4 when the row is an
// expenditure row ("W", "A", "B") or the report year is 2004 or later (a
// text that is empty or not a number counts 0). Sums are added in grosze.
//
// The Rb-27ZZ form shares the rules of control numbers (WartoscKodu).
#include <QObject>
#include <QString>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

// The integer value of a classification code: 0 when empty or not a number.
qint64 WartoscKodu(const QString &kod);
// An amount in grosze (rounded to the cent) and back.
qint64 GroszeKwoty(double kwota);
inline double KwotaZGroszy(qint64 grosze) { return double(grosze) / 100.0; }

// The control number of one Rb-50 chapter (accumulated row by row).
class LiczbaKontrolnaRB50 {
public:
    LiczbaKontrolnaRB50(const QString &DZIAL, const QString &ROZDZIAL) : m_suma(WartoscKodu(DZIAL) + WartoscKodu(ROZDZIAL)) {}
    // A data row of the chapter; `zCzwartaCyfra`: an expenditure row or a
    // report of 2004 or later (PAR counted ten times and PAR4 added).
    void Dodaj(const QString &PAR, const QString &PAR4, bool zCzwartaCyfra)
    {
        m_suma += zCzwartaCyfra ? WartoscKodu(PAR) * 10 + WartoscKodu(PAR4) : WartoscKodu(PAR);
    }
    qint64 Wartosc() const { return m_suma; }
    QString Tekst() const { return QString::number(m_suma); }

private:
    qint64 m_suma;
};

class TabeleRB50 : public QObject {
    Q_OBJECT
public:
    // `od2004`: the report year is 2004 or later (revenue rows carry PAR4).
    explicit TabeleRB50(bool od2004, QObject *wlasciciel = nullptr);
    ~TabeleRB50() override;

    db::MemTable *InpRB50 = nullptr;
    db::MemTable *InpRB50SUM = nullptr;
    db::DataSource *DSInpRB50 = nullptr;
    db::DataSource *DSInpRB50SUM = nullptr;

    bool Od2004() const { return m_od2004; }
    // The PAR4 of a row of this symbol counts in the control number and is required.
    bool ZCzwartaCyfra(const QString &SYMBOL) const { return m_od2004 || SYMBOL != QLatin1String("D"); }

    // The active tab: the row table shows its rows only.
    void UstawZakladke(const QString &SYMBOL, const QString &KODN);
    const QString &Symbol() const { return m_symbol; }
    const QString &Poziom() const { return m_kodn; }

    // Both tables emptied and filled from the report's rows (STATUS "0" to
    // the rows, any other non-empty STATUS to the sums; rows without STATUS
    // skipped); a revenue row of a year before 2004 shows PAR4 "0".
    void Wczytaj(db::DataSet &MemRB50);
    // The report's rows replaced by the form's (see above); a revenue row of
    // a year before 2004 is stored with an empty PAR4.
    void Zapisz(db::MemTable &MemRB50);

    // Every chapter's sum row recomputed (made where missing): APAR, AKW1,
    // AKW2 always; PAR, KW1, KW2 (and an empty PAR4) too when `wymus` or in
    // automatic mode.
    void PrzeliczSumy(bool wymus, bool automatyczne);
    // The same for one chapter of the active tab.
    void PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne);
    // The sum row of a chapter made current; false when there is none.
    bool DoSumy(const QString &SYMBOL, const QString &KODN, const QString &DZIAL, const QString &ROZDZIAL);
    // The computed values copied into the stored ones (the copy button).
    void KopiujWyliczone();
    // A recomputation runs (the data-change handlers do not start another one).
    bool Liczy() const { return m_liczy; }

private:
    struct Rozdzial;
    void zapiszSume(const Rozdzial &r, bool wymus, bool automatyczne);

    bool m_od2004;
    bool m_liczy = false;
    QString m_symbol, m_kodn;
};
