#pragma once
// The DDE client layer: TDdeMgrClient, one client instance, and TDDEClient,
// one conversation (service and topic) that executes command strings, pokes
// data into items and requests item data.
//
// There is no DDE on this system: the servers a conversation reaches are
// programs inside this process (SerwerDde.h), started by the instance from a
// command line as the real one started an executable; the spreadsheet
// (service "Excel", command line "EXCEL") is the workbook layer
// (AplikacjaArkusza.h). Transactions are answered at once. What the callers
// rely on is kept: the published settings and their defaults, the waits and
// retries counted in passes that pump the event queue once, the error texts
// and numbers, and the rule that delivers errors (raised with ErrorProcessed,
// else given to OnError, else dropped), so that failures end in false results
// and empty replies that the callers turn into their own messages.
//
// Advise links (no caller starts one) and reading the settings from a form
// file have no counterpart here.
#include "platform/excel/SerwerDde.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDDEClient;

// The DDEML error codes the layer reports.
namespace DdeBlad {
inline constexpr quint32 ADVACKTIMEOUT = 16384;
inline constexpr quint32 DLL_NOT_INITIALIZED = 16387;
inline constexpr quint32 NOTPROCESSED = 16393;
inline constexpr quint32 NO_CONV_ESTABLISHED = 16394;
inline constexpr quint32 SERVER_DIED = 16398;
// "DMLERR_..." for the codes 16384 to 16401, else empty.
QString Nazwa(quint32 kod);
} // namespace DdeBlad

class TDdeMgrClient : public QObject {
    Q_OBJECT

public:
    explicit TDdeMgrClient(QObject *owner = nullptr);
    ~TDdeMgrClient() override;

    quint32 Instancja() const { return m_instancja; }

    // The instance's last error code, cleared by reading it (0: none).
    quint32 PobierzBlad();
    void UstawBlad(quint32 kod) { m_blad = kod; }

    // A running server of the service (any letter case), or nullptr.
    excel::SerwerDde *Serwer(const QString &usluga) const;
    // Starts a program from its command line as WinExec did: a value above 31
    // when it started, 2 when no program of that name is known.
    unsigned Uruchom(const QString &wierszPolecenia);
    // The programs command lines start: by default "EXCEL" (any path and
    // letter case, with or without ".EXE", followed by anything) starts the
    // in-process spreadsheet. Tests give their own.
    using Program = std::function<std::unique_ptr<excel::SerwerDde>(const QString &wierszPolecenia)>;
    void UstawProgram(Program program) { m_program = std::move(program); }

    // Conversations that use this instance; they are told when it goes and
    // when their server ends.
    void Przypisz(TDDEClient *klient);
    void Odepnij(TDDEClient *klient);
    // Removes the servers that ended and tells their conversations.
    void Sprzataj();

private:
    quint32 m_instancja;
    quint32 m_blad = 0;
    std::vector<std::unique_ptr<excel::SerwerDde>> m_serwery;
    QList<QPointer<TDDEClient>> m_klienci;
    Program m_program;
};

class TDDEClient : public QObject {
    Q_OBJECT

public:
    static constexpr quint32 TIMEOUT_ASYNC = 0xFFFFFFFFu;
    static constexpr quint32 CF_TEXT = 1;

    explicit TDDEClient(QObject *owner = nullptr);
    ~TDDEClient() override;

    bool Active() const { return m_active; }
    virtual void SetActive(bool value);
    TDdeMgrClient *DdeMgrClient() const { return m_mgr; }
    void SetDdeMgrClient(TDdeMgrClient *mgr);
    QString ServiceApplication() const { return m_serviceApplication; }
    void SetServiceApplication(const QString &v) { m_serviceApplication = v; }
    bool WaitStat() const { return m_waitStat; }
    quint32 WaitLimit() const { return m_waitLimit; }
    void SetWaitLimit(quint32 v) { m_waitLimit = v; }
    quint32 TimeOutTransaction() const { return m_timeOut; }
    void SetTimeOutTransaction(quint32 v) { m_timeOut = v; }
    bool ErrorProcessed() const { return m_errorProcessed; }
    void SetErrorProcessed(bool v) { m_errorProcessed = v; }
    QString DDEService() const { return m_service; }
    void SetDDEService(const QString &v) { m_service = v; }
    QString DDETopic() const { return m_topic; }
    virtual void SetDDETopic(const QString &value);
    quint32 DdeFmt() const { return m_fmt; }
    // Writing N gives a reply buffer of N + 1 bytes; the property reads N + 1.
    quint32 RequestDataSize() const { return m_requestDataSize; }
    void SetRequestDataSize(quint32 n) { m_requestDataSize = n + 1; }

    std::function<void(QObject *sender)> OnOpen;
    std::function<void(QObject *sender)> OnClose;
    std::function<void(const std::exception &error)> OnError;

    bool OpenLink();
    void CloseLink();
    bool SetLink(const QString &service, const QString &topic);
    bool Relink(const QString &service, const QString &topic);
    bool TryExecuteMacro(const QString &command, bool mayWait);
    // The one way callers send a command: TryExecuteMacro with retries.
    bool ExecuteMacro(const QString &command);
    bool PokeData(const QString &item, const QString &data);
    bool Poke(const QString &item, const QString &data);
    // The reply of one request, or none.
    std::optional<QString> RequestDataBuffered(const QString &item);
    // RequestDataBuffered with retries; empty when nothing arrived.
    QString RequestData(const QString &item);
    virtual bool IsServerRunning();
    virtual void DoClose();
    virtual void DoOpen();
    virtual void TransactionComplete();
    virtual void ServerDisconnected();
    virtual void MacroExecuted(const QString &command);
    void CheckDdeError();

    // Why the server refused the last transaction (Polish), empty when not known.
    QString OpisBleduSerwera() const { return m_opisBledu; }

protected:
    // The error rule: raised with ErrorProcessed, else given to OnError, else dropped.
    void ZglosBlad(const QString &tekst);
    // One pass: the event queue pumped once.
    static void PompujKolejke();

private:
    friend class TDdeMgrClient;
    void czekaj(const QString &bladPrzekroczenia);
    bool ponawiaj(const std::function<bool()> &transakcja, const QString &bladPrzekroczenia);
    bool polacz();
    bool mozeTransakcja() const;
    void poTransakcji(bool wynik);
    void serwerUsuniety();

    bool m_active = false;
    QPointer<TDdeMgrClient> m_mgr;
    bool m_waitStat = false;
    QString m_serviceApplication;
    quint32 m_waitLimit = 8;
    quint32 m_timeOut = 1000;
    bool m_errorProcessed = false;
    QString m_service;
    QString m_topic;
    quint32 m_fmt = 0;
    quint32 m_requestDataSize = 1025;
    bool m_odpowiedzGotowa = false;
    excel::SerwerDde *m_konwersacja = nullptr;   // the server of the open conversation
    QString m_tematKonwersacji;
    QString m_opisBledu;
};
