#pragma once
// The print data module: fills a printout's data sets from the report
// tables (the revenue and expenditure rows with their chapter sums and
// section sums, the remarks, the verification findings) and exports a
// printout to CSV; a family fills its own data sets through Zbior and
// ZbiorWersji (the Rb-3x sections: reports/plans/rb3x/SekcjeRB3x.h). Each report session has its own (made
// through the print service when it opens, freed when it ends); outside any
// session the program keeps one of its own (DtmDrukJBUtworz).
#include "platform/print/ZbiorDanych.h"

#include <QString>
#include <memory>

class TRaportJB;
namespace db {
class Database;
class DataSet;
}

class TdtmDrukJB {
public:
    explicit TdtmDrukJB(db::Database &baza);

    QString NazwaTabeli;     // the report table the last fill read
    bool TrybBufora = false; // read the import buffer's copies
    int BufId = 0;           // the workstation's buffer identifier in buffer mode

    // The revenue ("D") or expenditure ("W") printout of report IdSpraw:
    // "frSumD"/"frSumW" (chapter sum rows, STATUS '1'; a chapter stored
    // without one, as a report read in without its sums, gets one summed
    // from its rows, so that its rows are printed), "frD"/"frW" (the
    // classification rows, STATUS '0', a detail of the first by DZIAL and
    // ROZDZIAL), "Query1"/"QueryW" (section sums of the chapter sums) and
    // "qrUwagi" (row remarks) and "frPar" (the rows' sums by paragraph and
    // fourth digit, W also by paragraph group).
    void UwagiD2(TRaportJB &raport, int IdSpraw) { UwagiDW(raport, QStringLiteral("D"), IdSpraw); }
    void UwagiW2(TRaportJB &raport, int IdSpraw) { UwagiDW(raport, QStringLiteral("W"), IdSpraw); }
    // "qrUwagi": the remarks of any report's rows; a type whose declaration
    // has its own remarks (OpisTypuSprawozdania::uwagiWydruku) gets those.
    // NazwaTabeli is the type's table first.
    void UwagiSprawozdania(TRaportJB &raport, const QString &typ, int IdSpraw);
    // "qrBledy": the findings of the verification of report IdSpraw, by POLE.
    void Bledy(TRaportJB &raport, int IdSpraw);
    // The report table of a type the module reads: its buffer copy in buffer mode.
    QString TabelaTypu(const QString &typ) const;

    // CSV export: the user picks the file (default name NazwaPlikuCsv); the
    // CSV template is laid out without page breaks and written with ";".
    // The normal template is loaded again afterwards. False when cancelled
    // or when the template or the file failed.
    bool EksportujCSV(TRaportJB &raport, const QString &szablon, const QString &szablonCsv, const QString &prefiks,
                      const QString &rok, const QString &okres);

    // A data set read with a statement (named parameters).
    druk::ZbiorDanych Zbior(const QString &sql, const QVariantList &wartosci = {}) const;
    // The rows of report IdSpraw in a report table (in buffer mode its
    // buffer copy, the workstation's rows only), in the order given.
    druk::ZbiorDanych ZbiorWersji(const QString &tabela, int IdSpraw, const QString &porzadek) const;
    // A data set with every row and field of an open dataset (field names in upper case).
    static druk::ZbiorDanych ZbiorZDanych(const db::DataSet &dane);

private:
    // `sumy` with a row for every chapter of `wiersze` it lacks: the
    // chapter's codes, STATUS "1" and the sums of `kwoty` to the cent; in
    // chapter order.
    static druk::ZbiorDanych UzupelnijSumyRozdzialow(const druk::ZbiorDanych &sumy, const druk::ZbiorDanych &wiersze,
                                                     const QStringList &kwoty);
    void UwagiDW(TRaportJB &raport, const QString &typ, int IdSpraw);
    db::Database &m_baza;
};

namespace dmDrukJB {

// A new module on the session's report database (or `baza`). A failure: the
// message "Niepowodzenie przy dostępie do wydruków sprawozdań!" and nullptr.
std::unique_ptr<TdtmDrukJB> NowyModulDruku(db::Database *baza = nullptr);

// The current module: the current report session's own, else the
// program's. DtmDrukJBUtworz creates the program's (NowyModulDruku) when
// there is no current one (a second call does nothing; false on failure);
// DtmDrukJBZwolnij frees the program's (a session frees its own).
bool DtmDrukJBUtworz(db::Database *baza = nullptr);
bool DtmDrukJBZwolnij();
TdtmDrukJB *DtmDrukJB();

// The current record of a data set (the header of the open report) as a
// print data set of its fields; no row when the data set is closed or empty.
druk::ZbiorDanych ZbiorRekordu(const db::DataSet &dane);

// The remark rows that carry text: the rows of `uwagi` whose UWAGI, trimmed,
// is not empty. The filter never stops a printout: when it cannot start (no
// UWAGI column) the failure goes to the exception log with "...filtrowanie
// nie zostało włączone." under "dmDrukJB.UwagiBlobInitOpen"; when a row's
// remark cannot be read as text, with "...filtrowanie zostało wyłączone."
// under `kontekstFiltra` (the filter routine of the printout). Either way
// nothing is shown and every row of `uwagi` is printed.
druk::ZbiorDanych UwagiZTrescia(const druk::ZbiorDanych &uwagi, const QString &kontekstFiltra);

} // namespace dmDrukJB
