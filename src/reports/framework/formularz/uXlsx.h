#pragma once
// Writes xlsx workbooks without a spreadsheet program. The template workbook
// is unpacked into a work folder, the writer adds the sheets and writes the
// shared strings, styles, content types, workbook and its relationships, packs
// the folder into the target file and deletes the folder.
//
// Order of calls: Begin; per sheet BeginSheet, optionally ColsFromGrid or
// ColsFromWidths, BeginSheetData, rows (BeginRow, cells each followed by
// SkipCell, EndRow; or HeaderFromGrid / RowsFromGrid; SkipRows), EndSheet;
// then Finish. Formats may be registered any time before Finish.
//
// Sheet names are cut to 31 characters, stripped of []:*?/\ and made unique;
// columns beyond Z are AA, AB...; numbers are written with "." whatever the
// locale. Equal texts share one entry of the shared strings. A sheet's rows
// go to its part on disk as they come, through a small buffer: a sheet is
// never held whole in memory. The parts are packed at deflate's usual level
// (PoziomKompresji). A failed write raises Exception; the caller finishes the
// workbook in any case. A workbook never finished (an error, a stop) leaves
// nothing behind: its work folder goes with the writer.
//
// A long workbook tells its progress (UstawPostep): the rows of the sheet
// being written of the rows it declared, then the packing in thousandths; a
// progress that answers false stops the workbook with EAbort, the work folder
// and the half-packed file deleted.
#include "platform/excel/Pakiet.h"
#include "reports/framework/formularz/UkladSiatki.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TEksportXlsx {
public:
    TEksportXlsx();
    ~TEksportXlsx();
    TEksportXlsx(const TEksportXlsx &) = delete;
    TEksportXlsx &operator=(const TEksportXlsx &) = delete;

    // The deflate level of every part (that of the workbook packages).
    static constexpr int PoziomKompresji = excel::kPoziomKompresji;

    // What a long workbook is doing when it tells its progress.
    enum class Etap { Arkusz, Pakowanie };
    // So much of about so much done; false stops the workbook.
    using Postep = std::function<bool(Etap etap, qint64 zrobione, qint64 wszystkie)>;
    void UstawPostep(Postep postep) { m_postep = std::move(postep); }

    // The question for the target file ("Zapisz skoroszyt"), proposing the
    // file name of `nazwaRobocza` + ".xlsx": the chosen file, empty when the
    // question was cancelled.
    static QString ZapytajOPlik(const QString &nazwaRobocza);
    // "Zapisano plik:" with the file.
    static void PowiedzOZapisie(const QString &plik);

    // The template shipped beside the program (szablony_xlsx/Zeszyt1.xlsx).
    static QString SzablonProgramu();
    // "A" for 0, "Z" for 25, "AA" for 26...
    static QString LiteraKolumny(int kolumna);
    // A sheet name as a workbook takes it: without []:*?/\ and apostrophes at
    // its ends, at most 31 characters, not equal (in any letter case) to one
    // of `zajete`; an empty one becomes "sheet" + numer.
    static QString PoprawnaNazwaArkusza(const QString &nazwa, const QStringList &zajete, int numer);

    void Begin(const QString &szablon, const QString &katalogRoboczy);
    void BeginSheet(const QString &nazwa, int wiersze, int kolumny);
    void ColsFromGrid(const UkladSiatki &siatka);
    void ColsFromWidths(const QList<int> &szerokosci);
    void BeginSheetData();
    void BeginRow();
    void AddStringCell(const QString &tekst);
    void AddNumberCell(double wartosc);
    void AddIntegerCell(qint64 wartosc);
    void AddStyledNumberCell(int styl, double wartosc);
    void SkipCell() { ++m_column; }
    void EndRow();
    void SkipRows(int n);
    void HeaderFromGrid(const UkladSiatki &siatka);
    void RowsFromGrid(const UkladSiatki &siatka, int styl);
    int AddNumFmt(const QString &kod);
    int AddMoneyFormat();
    void EndSheet();
    // Asks for the target file (proposing the work folder's name + ".xlsx"),
    // writes the remaining parts, packs and deletes the work folder, and says
    // where the workbook went. Returns the target; a cancelled question writes
    // nothing, says nothing, deletes the work folder and returns an empty name.
    QString Finish();
    // The same with the target given.
    QString FinishTo(const QString &plik);

    const QString &WorkFolder() const { return m_workFolder; }
    const QStringList &SheetNames() const { return m_sheetNames; }
    int Row() const { return m_row; }
    int Column() const { return m_column; }

private:
    void zapisz(QFile &plik, const QByteArray &tekst);
    void wiersz(const QString &linia);   // a line of the sheet part
    void dopisz(const char *tekst, qsizetype dlugosc);   // bytes of the sheet part
    template <qsizetype N>
    void dopisz(const char (&tekst)[N]) { dopisz(tekst, N - 1); }
    void dopiszLiczbe(qint64 liczba);
    void dopiszLiczbe(double liczba);
    void dopiszAdres();   // the current cell's reference
    void oproznij();      // the buffer written to the sheet part
    void przerwij();      // a stop asked for: EAbort
    void zapiszPlik(const QString &sciezka, const QStringList &linie);
    void zapiszCzesci();
    void spakuj(const QString &plik);

    QString m_workFolder;
    QString m_name; // the workbook's proposed name, without ".xlsx"
    QFile m_sheet;
    int m_sheetCount = 0;
    int m_row = 0;
    int m_column = 0;
    int m_sheetRows = 0;
    int m_sheetColumns = 0;
    QStringList m_sheetNames;
    QStringList m_numberFormats;
    QStringList m_sharedStrings;              // each text once, in the order of its first cell
    QHash<QString, int> m_stringIndex;        // text -> its entry
    qint64 m_stringCells = 0;                 // string cells written
    QByteArray m_buffer;                      // of the sheet part, not yet written
    QList<QByteArray> m_columnLetters;        // "A", "B"... as far as used
    QByteArray m_rowText;                     // the current row's number
    Postep m_postep;
    bool m_stopped = false;
    bool m_begun = false;
};
