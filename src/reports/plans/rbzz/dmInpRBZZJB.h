#pragma once
// The supplementary parts A and B of the Rb-27ZZ report, held while the
// Rb-27ZZ form is open (the opener makes the module before the form and
// frees it after it), without widgets: per part a row table (mtbDUA,
// mtbDUB: dział, rozdział and three amounts, a dział and rozdział pair once
// per part) and a sum table (mtbDUAsum, mtbDUBsum: one row per dział with
// the stored ROZDZIAL, R2, R5, R6 and the computed AROZDZIAL, AR2, AR5, AR6).
//
// The parts are loaded from the report module's MemRBZZdu (rows of another
// part letter or without STATUS are skipped and reported), written back
// into it inside the form's save (per part and dział its sum row first, then
// its rows; a dział without rows keeps no sum row) and always summed
// automatically. The control number of a dział is the dział code plus the
// rozdział codes of its rows (as integers); the stored sum row keeps its
// first five characters, the computed one and the printout's totals the
// whole number.
#include <QDate>
#include <QObject>
#include <QString>

namespace db {
class Database;
class DataSet;
class DataSource;
class MemTable;
} // namespace db

// One supplementary part: its letter and its two tables.
struct CzescDU {
    QString litera;                 // "A", "B"
    db::MemTable *wiersze = nullptr;
    db::MemTable *sumy = nullptr;
    db::DataSource *zrodlo = nullptr;
    db::DataSource *zrodloSum = nullptr;
};

// The control number of a dział from its rozdział codes.
QString LiczbaKontrolnaDzialuDU(const QString &DZIAL, const QStringList &rozdzialy);

class TdtmInpRBZZJB : public QObject {
    Q_OBJECT
public:
    explicit TdtmInpRBZZJB(QObject *wlasciciel = nullptr);
    ~TdtmInpRBZZJB() override;

    db::MemTable *mtbDUA = nullptr, *mtbDUB = nullptr, *mtbDUAsum = nullptr, *mtbDUBsum = nullptr;
    db::DataSource *dsrDUA = nullptr, *dsrDUB = nullptr, *dsrDUAsum = nullptr, *dsrDUBsum = nullptr;

    CzescDU A() const { return {QStringLiteral("A"), mtbDUA, mtbDUAsum, dsrDUA, dsrDUAsum}; }
    CzescDU B() const { return {QStringLiteral("B"), mtbDUB, mtbDUBsum, dsrDUB, dsrDUBsum}; }

    // The four tables filled from the stored rows; false when rows were
    // skipped (no STATUS, a part letter other than A or B): the rest is loaded.
    bool WczytajRBZZdu(db::DataSet &MemRBZZdu);
    // The stored rows replaced by the parts' rows and sum rows.
    void ZapiszRBZZdu(db::MemTable &MemRBZZdu);
    // Every dział's sum row of both parts recomputed (made where missing).
    void PrzeliczSumyDU();
    // The sum row of one dział of a part recomputed.
    void PrzeliczSumeDzialuDU(const CzescDU &czesc, const QString &DZIAL);
    // A recomputation runs (the data-change handlers do not start another one).
    bool Liczy() const { return m_liczy; }
    // The classification of a row of a part against the sections and
    // chapters valid on `koniecOkresu` in `slowniki`: 0 valid, 1 the dział
    // unknown, 2 the rozdział unknown for that dział, 4 either empty.
    static int SprawdzPodzialkeDU(db::Database &slowniki, const QDate &koniecOkresu, const QString &DZIAL,
                                  const QString &ROZDZIAL);

    // The message of a load that skipped rows.
    static QString KomunikatNieuporzadkowanych()
    {
        return QStringLiteral("Błąd w trakcie wczytywania danych - znaleziono nie uporządkowane dane uzupełniające.");
    }

private:
    void przeliczCzesc(const CzescDU &czesc, const QString &tylkoDzial);
    bool m_liczy = false;
};
