#pragma once
// What the non-expiring expenditure report's printouts are made of, without
// widgets: the template of each printout and the data sets the templates
// read from the module's tables. (Its workbook sheet is the grid's, written
// by ArkuszXlsxKlasyfikacji.)
//
// Data sets: "frNWS" (the rows in classification order), "frNWS_S" (the
// chapter summary: DZIAL, ROZDZIAL, PAR the chapter's control number, R1,
// R4), "frNWS_Dzial" (the section summary: DZIAL, R1, R4), "frSpraw" (the
// current header) and "qrUwagi" (the rows with a remark: DZIAL, ROZDZIAL,
// PAR, PAR4, UWAGI). A template lists the chapters with their rows as a
// detail of "frNWS_S" by DZIAL,ROZDZIAL.
#include <QString>
#include <QStringList>

class TRaportJB;
class TdtmSprawJB_NWS;

namespace WydrukNWS {

enum class Wariant {
    Sprawozdanie,          // "Podgląd wydruku/wydruk sprawozdania"
    EPodpis,               // the e-signed report
    PodsumowanieDzialow,   // "... z podsumowaniem według działów"
    SumyDzialow,           // "... z sumami według działów"
};

// The template object of a printout (before its version for the period).
QString Szablon(Wariant w);
// The main template, loaded when the form is shown and after every variant.
inline QString SzablonGlowny() { return Szablon(Wariant::Sprawozdanie); }
// The CSV export's templates: its base, which is the main printout under its
// other name unless a template folder holds a file of that name, and its
// CSV layout.
QString SzablonCsvPodstawa();
inline QString SzablonCsv() { return QStringLiteral("jb_frSprNWS_csv.frf"); }
// The prefix of the CSV file's name: the report symbol.
inline QString SymbolSprawozdania() { return QStringLiteral("Rb28 - NWS"); }

// The data sets above from the module's tables (the summaries as they stand).
void UstawZbiory(TRaportJB &raport, const TdtmSprawJB_NWS &modul);

} // namespace WydrukNWS
