#pragma once
// The data module of the revenue report "D" (Rb-27S) and the expenditure
// report "W" (Rb-28S). One instance serves both types; every routine takes
// the type code and a code other than "D" or "W" does nothing (false).
//
// It holds, per type, the classification rows of the open version (MemD2,
// MemW2: dział, rozdział, paragraf with its fourth digit, the amounts; W also
// the paragraph-group code KOD_GRPAR) and one sum row per dział and rozdział
// present (MemD2Sum, MemW2Sum): the sums the user keeps (PAR the manual
// control number, R...) beside the sums the program computes (APAR, AR...).
// The control number of a rozdział is the number of its dział plus that of
// its rozdział plus, for every row, the number PAR followed by PAR4 forms (a
// text that is no number counts 0).
//
// A classification occurs once in the rows (the memory table's primary key).
// A post that doubles one is handled by the mode TrybBleduDopisania: 0
// abandons it silently, 1 says "Taka klasyfikacja budżetowa już jest
// wprowadzona!" and abandons it, 2 (while a version loads) suffixes the
// paragraph ("431" → "431_1" → "431_2") and sets Podwojone, so that no row
// of a stored version is ever lost on the way in.
//
// Saving writes the classification rows and the manual sums (JBD2 / JBW2,
// STATUS "0" and "1") and the automatic sums (JBD2SUM / JBW2SUM) inside the
// module's one save transaction (TdtmSprawJB::ZapiszWTransakcji).
//
// Group sums (the report of a unit group from its members' current reports,
// SumyGrupowe) and partial-report sums (a unit's whole report from its
// partial reports) fill the memory tables; nothing of them is written here.
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/LiczbaKontrolna.h"

#include <QString>

namespace db {
class DataSource;
class MemTable;
class Query;
} // namespace db

class TdtmSprawJB_DW : public TdtmSprawJB {
    Q_OBJECT
public:
    // `kontekst`: the session context to read (tests); nullptr: the program's session.
    explicit TdtmSprawJB_DW(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemD2, *MemD2Sum, *MemW2, *MemW2Sum;
    db::DataSource *SrcD2, *srcD2Sum, *SrcW2, *SrcW2Sum;
    // The partial-reports printout (RaportCzastkowych), on DB_JB.
    db::Query *qrPrintPar;

    // Set when a load suffixed doubled classification rows.
    bool Podwojone = false;
    // The control sum of the last save that asked for it.
    double SumaKontrolna() const { return SumaKwot; }

    static bool JestTypem(const QString &typ) { return typ == QLatin1String("D") || typ == QLatin1String("W"); }
    // The row and sum tables of a type; nullptr for another code.
    db::MemTable *TabelaWierszy(const QString &typ) const;
    db::MemTable *TabelaSum(const QString &typ) const;
    // The amount columns of a type's rows and sum rows, in table order (W with R14).
    static const QStringList &Kwoty(const QString &typ);
    // The classification columns of a type's rows (W with KOD_GRPAR).
    static const QStringList &Klasyfikacja(const QString &typ);

    // ---- sums ----------------------------------------------------------------------------------------
    // The control number of a rozdział's rows (LiczbaKontrolnaRozdzialu).
    static qint64 LiczbaKontrolna(const QString &dzial, const QString &rozdzial, const QStringList &paragrafy)
    {
        return LiczbaKontrolnaRozdzialu(dzial, rozdzial, paragrafy);
    }
    // The automatic sums of every rozdział (and, with `zReczne`, the manual
    // ones too) written into its sum row (made when missing); sum rows of
    // rozdziały that have no row left, or whose control number is empty or
    // 0, are deleted. Amounts are summed to the cent.
    void PrzeliczSumy(const QString &typ, bool zReczne, bool zCzwartaCyfra = true);
    // The same for one rozdział only (its sum row made when missing).
    void PrzeliczRozdzial(const QString &typ, const QString &dzial, const QString &rozdzial, bool zReczne,
                          bool zCzwartaCyfra = true);
    // The sum table built anew from the rows: automatic and manual sums alike.
    void PrzeliczSumyD2();
    void PrzeliczSumyW2();
    // The sums rebuilt, then the current version saved (without the control sum).
    bool PrzeliczIZapisz(const QString &typ);
    // Stands the sum table on the sum row of the current row's rozdział;
    // false when there is none.
    bool PokazSumeRozdzialu(const QString &typ);

    // ---- group and partial-report sums --------------------------------------------------------------------
    // The rows of a unit group's report: per classification, the sums of the
    // members' current reports of the period and part CZAST (the group taken
    // from the session's unit); the sum rows rebuilt in any case. False on a
    // failure (the reason in OstatniBlad()).
    bool LiczZbiorcze(const QString &typ, int CZAST);
    // The rows of the whole report of `klucz`'s unit from the current
    // versions of its partial reports (CZAST other than 0): amounts summed
    // per classification, the remarks of equal classifications joined with a
    // line break in the order of the partial reports. The number of partial
    // reports found (0: none, the tables left empty); -1 on a failure.
    int SumujCzastkowe(const QString &typ, const KluczSprawozdania &klucz);
    // The current versions of the partial reports of `klucz`'s unit (ordered by CZAST).
    QVector<int> WersjeCzastkowe(const QString &typ, const KluczSprawozdania &klucz);
    // Opens qrPrintPar for the partial-reports printout of `klucz`'s unit:
    // per partial report name valid in the period, the classification rows
    // with the names of paragraph, dział and rozdział valid in the period.
    // False when there are no partial reports or on a failure.
    bool RaportCzastkowych(const QString &typ, const KluczSprawozdania &klucz);

private:
    void utworzTabele();
    void przelicz(const QString &typ, bool zReczne, bool zCzwartaCyfra, const QString &dzial, const QString &rozdzial,
                  bool jedenRozdzial);
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyDW();
