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
// What the Rb-27ZZ rows share with these is TabeleRozdzialow.
#include "reports/plans/rb50/TabeleRozdzialow.h"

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

class TabeleRB50 : public TabeleRozdzialow {
    Q_OBJECT
public:
    // `od2004`: the report year is 2004 or later (revenue rows carry PAR4).
    explicit TabeleRB50(bool od2004, QObject *wlasciciel = nullptr);
    ~TabeleRB50() override;

    db::MemTable *InpRB50 = nullptr;
    db::MemTable *InpRB50SUM = nullptr;
    db::DataSource *DSInpRB50 = nullptr;
    db::DataSource *DSInpRB50SUM = nullptr;

    // The PAR4 of a row of this symbol counts in the control number and is required.
    bool ZCzwartaCyfra(const QString &SYMBOL) const { return Od2004() || SYMBOL != QLatin1String("D"); }

    // The active tab: the row table shows its rows only.
    void UstawZakladke(const QString &SYMBOL, const QString &KODN);
    const QString &Symbol() const { return m_symbol; }
    const QString &Poziom() const { return m_kodn; }

    // Loading (Wczytaj): STATUS "0" to the rows, any other non-empty STATUS
    // to the sums; a revenue row of a year before 2004 shows PAR4 "0" and is
    // stored with an empty PAR4 (Zapisz).

    // The sum row of one chapter of the active tab recomputed.
    void PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne);
    // The sum row of a chapter made current; false when there is none.
    bool DoSumy(const QString &SYMBOL, const QString &KODN, const QString &DZIAL, const QString &ROZDZIAL);

protected:
    qint64 kontrolnaWiersza(const Rekord &r) const override;
    bool statusSumy(const QString &status) const override { return status != QLatin1String("0"); }
    QString par4Wczytany(const Rekord &r) const override;
    QString par4Zapisany(const Rekord &r) const override;

private:
    bool wczesnyDochod(const Rekord &r) const;
    QString m_symbol, m_kodn;
};
