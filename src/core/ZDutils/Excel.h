#pragma once
// TzdExcel: the object through which the summaries' Excel exports drive the
// spreadsheet: connect, find the addressing letters it takes, open a workbook
// (or a new one from a template), find the workbook and sheet opened, move
// between sheets, write texts, numbers and formulas, copy and paste ranges,
// set column widths, save under a new name, close the workbook and quit.
//
// It is a TExcelDDEClient with an instance of its own, so it works without
// any component on a form; the spreadsheet is the in-process workbook layer
// (platform/excel). Its operations tell the user their failures in Polish
// through the message box and the error reporter; the cell writers may end
// the whole export with the silent abort (EAbort).
#include "platform/excel/ExcelDDEClient.h"

#include <QStringList>
#include <optional>

class TzdExcel : public TExcelDDEClient {
    Q_OBJECT

public:
    explicit TzdExcel(QObject *owner = nullptr);
    ~TzdExcel() override;

    bool ConnectExcel(bool showMessage);
    // A working pair of addressing letters is set (R/C, else W/K).
    bool SetR1C1format();
    bool JestPolaczony() const { return Active(); }
    // The open workbooks, each once in the spreadsheet's order; none when not connected.
    std::optional<QStringList> ListaPlikow();
    // The sheets of a workbook; none when not connected.
    std::optional<QStringList> ListaArkuszy(const QString &book);
    bool JestOtwarty(const QString &fileName);
    // With `nowy` a new workbook made from the file as a template.
    bool OtworzPlik(const QString &fileName, bool nowy, const QString &message = {});
    // The spreadsheet's name of the workbook opened from the file: its own
    // name, else the newest made from it as a template (name and the highest number).
    QString FindBook(const QString &fileName);
    QString IsSheet(const QString &fileName, const QString &sheet, bool blnSubStr);
    void UstawNaArkuszu(const QString &fileName, const QString &sheet, bool raise);
    bool UsunArkusz(const QString &sheet, bool abortOnFail);
    bool WpiszTekst(int row, int col, const QString &text, bool abortOnFail);
    // The second entry of WpiszTekst.
    bool WpiszWartosc(int row, int col, const QString &text, bool abortOnFail) { return WpiszTekst(row, col, text, abortOnFail); }
    bool WpiszFormule(int row, int col, const QString &text, bool abortOnFail);
    bool WpiszLiczbe(int row, int col, int value);
    bool KopiujZakres(int row1, int col1, int row2, int col2, bool abortOnFail);
    bool Wklej(int row, int col, bool abortOnFail);
    bool IdzDoKomorki(int row, int col, bool abortOnFail);
    bool SzerokoscKolumny(double width);
    // False when the workbook was not saved (the failure is told to the user).
    bool ZapiszPlikJako(const QString &fileName, bool overwrite);
    void ZamknijBiezacyPlik(bool save);
    void ZamknijExcela();
    void ZamknijExcel(bool quit);

private:
    bool adresowanie();
    bool przerwij(bool wynik, bool abortOnFail);

    TDdeMgrClient *m_mgr;
    bool m_adresowanieUstalone = false;
};
