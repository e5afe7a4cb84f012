#pragma once
// The template report: a workbook made from a template workbook the way a
// banded report generator makes a printout. The template holds ranges with
// defined names (the sections: report header, group headers, body, group
// footers, report footer); the report copies the sections one after another
// into a fresh sheet and fills their cells with what its owner answers
// through events, row by row of the owner's data.
//
// A vertical report stacks sections downwards (each starts in column 1 of the
// next free row); a horizontal one places them side by side (each starts in
// row 1 of the next free column) and uses the names with the prefix "H_"; a
// combined report runs a horizontal pass and then a vertical pass over its
// result.
//
// The report talks to the spreadsheet through its own TExcelDDEClient on the
// owner's TDdeMgrClient: the spreadsheet is the in-process workbook layer, so
// the result is a real xlsx file (OutputBlank), saved whatever its extension
// says, and the owner shows it in OnEndReport through ExcelClient()
// (AppActivate). A template section is best defined over whole rows (or
// whole columns for "H_" sections): the copies then carry the rows' heights
// (the columns' widths), as the spreadsheet copies them.
#include "platform/excel/ExcelDDEClient.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class TReportAbstract : public QObject {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;
    using TOnReportError = std::function<void(QObject *sender, quint32 mError, quint32 nError, const QString &sError)>;
    using TOnCheck = std::function<void(QObject *sender, bool &bCheck)>;
    using TOnBeginEndSectionEvent = std::function<void(QObject *sender, const QString &sectionName, quint32 sectionNum)>;
    using TOnSectionCheck = std::function<void(QObject *sender, const QString &sectionName, quint32 sectionNum, bool &bCheck)>;
    using TOnDataRequest = std::function<void(QObject *sender, const QString &sectionName, quint32 sectionNum, QString &sData,
                                              bool &bCheck, quint32 outR, quint32 outC, quint32 inR, quint32 inC)>;
    using TOnSectionDataRequestByName =
        std::function<void(QObject *sender, const QString &sectionName, QString &fieldName, QString &str)>;
    using TOnSectionDataRequestByNum = std::function<void(QObject *sender, const QString &sectionName, int &iP, QString &str)>;

    explicit TReportAbstract(QObject *owner = nullptr) : QObject(owner) {}

    // 0 idle, 1 horizontal pass running, 2 vertical pass running.
    int RunState() const { return m_runState; }

    TNotifyEvent OnStartReport;
    TNotifyEvent OnEndReport;
    TOnReportError OnReportError;
    TOnCheck OnMoveTop;
    TOnCheck OnMoveNext;
    TOnBeginEndSectionEvent OnSectionBegin;
    TOnBeginEndSectionEvent OnSectionEnd;
    TOnSectionCheck OnSectionCheck;
    TOnDataRequest OnDataRequest;
    TOnSectionDataRequestByName OnRequestByName;
    TOnSectionDataRequestByNum OnRequestByNum;
    TNotifyEvent OnSectionPrepare;

    virtual void Execute() = 0;
    virtual void ExecuteVertical() = 0;
    virtual void ExecuteH() = 0;
    virtual void ExecuteHorizontal() = 0;
    virtual void ExecuteHV() = 0;
    virtual void ExecuteBoth() = 0;
    virtual quint32 AddSection(const QString &name) = 0;
    virtual quint32 AddHSection(const QString &name) = 0;
    virtual void WriteSection(const QString &name) = 0;
    virtual void WriteHSection(const QString &name) = 0;

protected:
    int m_runState = 0;
};

class TExcelDDEReport : public TReportAbstract {
    Q_OBJECT

public:
    // Errors the report gives OnReportError (mError; nError is 0).
    enum Blad : quint32 {
        NotExcelConnected = 1524,   // "Not Excel connected"
        OpenFileNotFound = 1525,    // "Open file not found"
        OpenError = 1127,           // "Open Error"
        LimitExceeded = 1133,       // "LIMIT EXCEEDED"
        AllagialCall = 1134,        // "ALLAGIAL CALL"
        SaveError = 1526,           // the result could not be saved (the text says why)
    };

    explicit TExcelDDEReport(QObject *owner = nullptr);
    ~TExcelDDEReport() override;

    TDdeMgrClient *DdeMgrClient() const { return m_klient->DdeMgrClient(); }
    void SetDdeMgrClient(TDdeMgrClient *mgr) { m_klient->SetDdeMgrClient(mgr); }
    // The report's conversation with the spreadsheet (AppActivate, AppMaximize).
    TExcelDDEClient &ExcelClient() { return *m_klient; }

    QString InputBlank;
    QString InputSheet;
    QString OutputBlank;
    QString OutputSheet;
    QChar CharByNum = QLatin1Char('#');
    QChar CharByName = QLatin1Char('~');

    void Execute() override { WykonajRaport(); }
    void ExecuteVertical() override { WykonajRaport(); }
    void ExecuteH() override { wykonajPrzebieg(true); }
    void ExecuteHorizontal() override { wykonajPrzebieg(true); }
    void ExecuteHV() override { WykonajOba(); }
    void ExecuteBoth() override { WykonajOba(); }
    quint32 AddSection(const QString &name) override { return dodajSekcje(name, false); }
    quint32 AddHSection(const QString &name) override { return dodajSekcje(name, true); }
    void WriteSection(const QString &name) override { zapiszSekcjeWgNazwy(name, false); }
    void WriteHSection(const QString &name) override { zapiszSekcjeWgNazwy(name, true); }

    // The vertical report.
    void WykonajRaport();

    // A Polish message for the user about an error the report gave, with the
    // spreadsheet's reason when it gave one.
    QString OpisBledu(quint32 mError) const;

private:
    struct KomorkaSekcji {
        QString tekst;
        quint32 wiersz = 0;
        quint32 kolumna = 0;
    };
    struct Sekcja {
        QString nazwa;
        QList<KomorkaSekcji> komorki;
        quint32 numer = 0;
        bool jest = false;
        quint32 wiersze = 0;
        quint32 kolumny = 0;
        QList<int> szerokosci;
    };
    using Sekcje = std::array<Sekcja, 34>;   // places 1 to 33

    void blad(quint32 mError, const QString &sError);
    bool polaczony() const { return m_klient->Active(); }
    bool przygotuj(int stanPrzebiegu);
    bool otworzKopie();
    void przygotujArkuszWyniku(bool poziomy);
    void czytajSekcje(const QString &nazwa, quint32 numer, bool poziomy);
    void zapiszSekcje(quint32 numer, bool domyslnie, bool poziomy);
    void zapiszSekcjeWgNazwy(const QString &nazwa, bool poziomy);
    quint32 dodajSekcje(const QString &nazwa, bool poziomy);
    bool petlaDanych(bool poziomy);
    bool przebieg(bool poziomy);
    void zamknijPrzebieg(bool zapisz);
    void zakoncz();
    bool rozpocznij(int stanPrzebiegu);
    void usunKopie();
    void porzuc();
    void wykonajPrzebieg(bool poziomy);
    void WykonajOba();

    TExcelDDEClient *m_klient;
    Sekcje m_pionowe;
    Sekcje m_poziome;
    quint32 m_wiersz = 1;      // the output row (vertical)
    quint32 m_kolumna = 1;     // the output column (horizontal)
    QString m_ksiazka;         // the spreadsheet's name of the working copy
    QString m_kopia;           // the working copy's path
    quint32 m_nastepnaPionowa = 13;
    quint32 m_nastepnaPozioma = 13;
    bool m_przygotowanie = false;
    bool m_ignorowanieBledow = false;
    QString m_przyczyna;       // the spreadsheet's reason for the last error
};
