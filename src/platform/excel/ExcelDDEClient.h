#pragma once
// The conversation with the spreadsheet: a TDDEClient preset for the service
// "Excel" and the topic "System", starting the spreadsheet when it does not
// answer, with one operation per Excel 4 macro command the program needs and
// cell pokes and requests in R1C1 notation built from the letters RowChar and
// ColChar (default "W" and "K"; TzdExcel finds the pair the spreadsheet takes).
//
// The spreadsheet is the in-process workbook layer (AplikacjaArkusza.h):
// AppActivate and AppMaximize show the active workbook's saved file with the
// desktop's program; the spreadsheet's executable is not looked up
// (FindServiceApplication keeps ServiceApplication), and "Excel running"
// means that the instance runs the in-process spreadsheet.
#include "platform/excel/DDEClient.h"

#include <QStringList>
#include <functional>

// A cell point: column and row; 0 when the coordinate is not given.
struct TPunktKomorki {
    qint32 kolumna = 0;
    qint32 wiersz = 0;
    bool operator==(const TPunktKomorki &) const = default;
};

class TExcelDDEClient : public TDDEClient {
    Q_OBJECT

public:
    using TCallback = std::function<void(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight)>;

    explicit TExcelDDEClient(QObject *owner = nullptr);
    ~TExcelDDEClient() override;

    bool IgnoreErrors() const { return m_ignoreErrors; }
    virtual void SetIgnoreErrors(bool value);
    QString RowChar() const { return m_rowChar; }
    void SetRowChar(const QString &v) { m_rowChar = v; }
    QString ColChar() const { return m_colChar; }
    void SetColChar(const QString &v) { m_colChar = v; }
    QString FileExt() const { return m_fileExt; }
    void SetFileExt(const QString &v) { m_fileExt = v; }
    QString Executable() const { return m_executable; }
    void SetExecutable(const QString &v) { m_executable = v; }
    bool StripCRLF() const { return m_stripCRLF; }
    void SetStripCRLF(bool v) { m_stripCRLF = v; }

    // connection and topics
    void Connect();
    void Disconnect();
    void SetActive(bool value) override;
    void SetDDETopic(const QString &value) override;
    bool SwitchTopic(const QString &topic);
    bool SystemTopic();
    bool SyncTopic();
    bool IsServerRunning() override;
    virtual void FindServiceApplication();
    void MacroExecuted(const QString &command) override;
    QStringList Topics();

    // the spreadsheet's state
    QString SelectionReference();
    QString SelectionAddress();
    QString ActiveSheetName();
    QString ActiveBookName();
    QString SelectionValue();
    QString GetSelectionValue() { return SelectionValue(); }
    QString RequestItem(const QString &item);
    QString CellValue(int row, int col);
    // Raises Exception "Excel DDE Client Error : Bad Cell format".
    QString SelectionBounds(TPunktKomorki &topLeft, TPunktKomorki &bottomRight);
    bool LastCell(TPunktKomorki &point);
    int SelectedColumnWidth();

    // commands
    bool AppActivate();
    bool AppMaximize();
    bool OpenWorkbook(const QString &fileName);
    bool SaveAs(const QString &fileName);
    bool Select(const QString &reference);
    bool SelectCell(int row, int col);
    bool SelectRange(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight);
    void WorkbookSelect(const QString &sheet);
    void WorkbookActivate(const QString &sheet);
    bool WorkbookCopy(const QString &sheet, const QString &destBook = {}, int position = -1);
    bool WorkbookDelete(const QString &sheet);
    bool ColumnWidth(const QString &reference, bool standard, double width, int typeNum, double standardNum);
    bool RowHeight(const QString &reference, bool standard, double height, int typeNum, double standardNum);
    void StandardColumnWidths(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight);
    void StandardRowHeights(const TPunktKomorki &topLeft, const TPunktKomorki &bottomRight);
    bool ClearSheet(const TCallback &callback);
    bool PokeCell(int row, int col, const QString &text);
    bool PokeSelection(const QString &text);

    // R1C1 notation with the client's letters.
    QString Adres(int row, int col) const;
    // The reference parser of SelectionBounds: the book-and-sheet part.
    static QString ParseReference(const QString &reference, TPunktKomorki &topLeft, TPunktKomorki &bottomRight);
    // The argument list of COLUMN.WIDTH and ROW.HEIGHT.
    static QString ArgumentyRozmiaru(const QString &reference, bool standard, double size, int typeNum, double standardNum);

private:
    QString bezCRLF(const QString &tekst) const;

    bool m_ignoreErrors = false;
    QString m_rowChar = QStringLiteral("W");
    QString m_colChar = QStringLiteral("K");
    QString m_fileExt = QStringLiteral(".XLS");
    QString m_executable = QStringLiteral("EXCEL.EXE");
    bool m_stripCRLF = true;
    QStringList m_topics;
};
