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
// locale. A failed write raises Exception; the caller finishes the workbook
// in any case.
#include "reports/framework/formularz/UkladSiatki.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TEksportXlsx {
public:
    TEksportXlsx();
    ~TEksportXlsx();
    TEksportXlsx(const TEksportXlsx &) = delete;
    TEksportXlsx &operator=(const TEksportXlsx &) = delete;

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
    QString adres() const;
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
    QStringList m_sharedStrings;
    bool m_begun = false;
};
