/*
 * Runs DDE-style conversations against server objects living in the same process. A manager starts
 * servers from a command line, finds them by service name and keeps the last error code; a client
 * holds a plain pointer to the server it is linked to and calls it directly to execute, poke or
 * request. Each transaction ends in poTransakcji, which records a refusal, sweeps out servers that
 * have ended and then raises the error. Waiting means pumping the Qt event queue a bounded number
 * of times, so handlers can run in the middle of a call. Because of the plain pointers, clients
 * must let go before a server is destroyed.
 */
#include "platform/excel/DDEClient.h"

#include "platform/base/Errors.h"
#include "platform/excel/AplikacjaArkusza.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <atomic>

// ---- DdeBlad ------------------------------------------------------------------

QString DdeBlad::Nazwa(quint32 kod)
{
    // Indexed by the distance from ADVACKTIMEOUT, so the order must follow the numeric order of
    // the codes: ADVACKTIMEOUT + 9 gives DMLERR_NOTPROCESSED.
    static const char *const nazwy[] = {
        "DMLERR_ADVACKTIMEOUT",   "DMLERR_BUSY",           "DMLERR_DATAACKTIMEOUT",      "DMLERR_DLL_NOT_INITIALIZED",
        "DMLERR_DLL_USAGE",       "DMLERR_EXECACKTIMEOUT", "DMLERR_INVALIDPARAMETER",    "DMLERR_LOW_MEMORY",
        "DMLERR_MEMORY_ERROR",    "DMLERR_NOTPROCESSED",   "DMLERR_NO_CONV_ESTABLISHED", "DMLERR_POKEACKTIMEOUT",
        "DMLERR_POSTMSG_FAILED",  "DMLERR_REENTRANCY",     "DMLERR_SERVER_DIED",         "DMLERR_SYS_ERROR",
        "DMLERR_UNADVACKTIMEOUT", "DMLERR_UNFOUND_QUEUE_ID"};
    // The table has 18 names, for distances 0 to 17; another code gives an empty string.
    if (kod < ADVACKTIMEOUT || kod > ADVACKTIMEOUT + 17)
        return {};
    return QString::fromLatin1(nazwy[kod - ADVACKTIMEOUT]);
}

// ---- TDdeMgrClient --------------------------------------------------------------

namespace {

// The in-process programs a command line names: the spreadsheet for "EXCEL".
std::unique_ptr<excel::SerwerDde> programWbudowany(const QString &wiersz)
{
    const QStringList czesci = QProcess::splitCommand(wiersz.trimmed());
    if (czesci.isEmpty())
        return nullptr;
    // Backslashes are turned round because QFileInfo splits only at "/" outside Windows. A quoted
    // "C:\Office\excel.exe" followed by arguments becomes EXCEL.EXE here and EXCEL after the
    // suffix is cut.
    QString program = QFileInfo(QString(czesci.first()).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toUpper();
    if (program.endsWith(QLatin1String(".EXE")))
        program.chop(4);
    if (program == QLatin1String("EXCEL"))
        return std::make_unique<excel::AplikacjaArkusza>();
    return nullptr;
}

} // namespace

TDdeMgrClient::TDdeMgrClient(QObject *owner) : QObject(owner), m_program(programWbudowany)
{
    // Shared by all managers and atomic, so each gets its own number; the first is 0x1001.
    static std::atomic<quint32> kolejna{0x1000};
    m_instancja = ++kolejna;
}

TDdeMgrClient::~TDdeMgrClient()
{
    // the conversations let go of the instance before its servers end
    const QList<QPointer<TDDEClient>> klienci = m_klienci;
    // Works on a copy, since closing a link can pump events that change the list; QPointer skips
    // clients deleted meanwhile.
    for (const QPointer<TDDEClient> &k : klienci)
        if (k) {
            k->SetActive(false);
            // Without this the client's destructor would later call Odepnij on a manager that no
            // longer exists.
            k->m_mgr = nullptr;
        }
    m_klienci.clear();
    m_serwery.clear();
}

// Reading the code also clears it, so one failure is reported once.
quint32 TDdeMgrClient::PobierzBlad()
{
    const quint32 b = m_blad;
    m_blad = 0;
    return b;
}

// Servers that have ended are passed over even before Sprzataj removes them. When several answer
// to the name, the one started first is taken.
excel::SerwerDde *TDdeMgrClient::Serwer(const QString &usluga) const
{
    for (const auto &s : m_serwery)
        if (!s->Zakonczony() && s->Usluga().compare(usluga, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

// Answers in the manner of WinExec, where values above 31 mean success; OpenLink tests for that.
unsigned TDdeMgrClient::Uruchom(const QString &wierszPolecenia)
{
    std::unique_ptr<excel::SerwerDde> s = m_program ? m_program(wierszPolecenia) : nullptr;
    if (!s)
        return 2;   // the file was not found
    m_serwery.push_back(std::move(s));
    return 33;
}

void TDdeMgrClient::Przypisz(TDDEClient *klient)
{
    if (!m_klienci.contains(klient))
        m_klienci.append(klient);
}

void TDdeMgrClient::Odepnij(TDDEClient *klient) { m_klienci.removeAll(klient); }

// Destroys the servers that have ended, but first makes their clients drop the conversation:
// m_konwersacja is a plain pointer and would otherwise dangle.
void TDdeMgrClient::Sprzataj()
{
    bool sa = false;
    for (const auto &s : m_serwery)
        sa = sa || s->Zakonczony();
    if (!sa)
        return;
    // A copy, because the OnClose handlers run from this loop may attach or detach clients.
    const QList<QPointer<TDDEClient>> klienci = m_klienci;
    for (const QPointer<TDDEClient> &k : klienci)
        if (k && k->m_konwersacja && k->m_konwersacja->Zakonczony())
            k->serwerUsuniety();
    std::erase_if(m_serwery, [](const std::unique_ptr<excel::SerwerDde> &s) { return s->Zakonczony(); });
}

// ---- TDDEClient -----------------------------------------------------------------

TDDEClient::TDDEClient(QObject *owner) : QObject(owner) {}

TDDEClient::~TDDEClient()
{
    CloseLink();
    if (m_mgr)
        m_mgr->Odepnij(this);
}

// Closes first in either case, so setting true on an open link connects it anew.
void TDDEClient::SetActive(bool value)
{
    CloseLink();
    if (value)
        OpenLink();
}

// The link is closed while the old manager is still set, since the conversation points at one of
// its servers. A client that was active is then opened again through the new manager.
void TDDEClient::SetDdeMgrClient(TDdeMgrClient *mgr)
{
    const bool aktywny = m_active;
    SetActive(false);
    if (m_mgr)
        m_mgr->Odepnij(this);
    m_mgr = mgr;
    if (m_mgr)
        m_mgr->Przypisz(this);
    SetActive(aktywny);
}

// Takes effect at the next OpenLink; a running conversation keeps the topic it was opened with.
void TDDEClient::SetDDETopic(const QString &value) { m_topic = value; }

// With m_errorProcessed set the error is thrown; otherwise it goes to OnError, or nowhere if no
// handler is set. Callers must therefore be ready to go on after this returns.
void TDDEClient::ZglosBlad(const QString &tekst)
{
    const Exception blad(tekst);
    if (m_errorProcessed)
        throw blad;
    if (OnError)
        OnError(blad);
}

void TDDEClient::PompujKolejke()
{
    // the windows repaint and queued completions arrive; typed input waits
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Pumps the queue until the outstanding transaction completes, for m_waitLimit + 2 passes at most:
// with a limit of 2, i is 3 on the fourth pass and the error is reported. The flag stays set then,
// so mozeTransakcja goes on refusing.
void TDDEClient::czekaj(const QString &bladPrzekroczenia)
{
    quint32 i = 0;
    while (m_waitStat) {
        PompujKolejke();
        // Looked at right after the pass, so an answer arriving in the last one is not reported as
        // a timeout.
        if (!m_waitStat)
            return;
        if (i > m_waitLimit) {
            ZglosBlad(bladPrzekroczenia);
            return;
        }
        ++i;
    }
}

// Takes the manager's last code and raises it; having no manager counts as an error of its own.
void TDDEClient::CheckDdeError()
{
    const quint32 kod = m_mgr ? m_mgr->PobierzBlad() : DdeBlad::DLL_NOT_INITIALIZED;
    if (kod == 0)
        return;
    ZglosBlad(QStringLiteral("DDE Client Error - %1 %2").arg(kod).arg(DdeBlad::Nazwa(kod)));
}

// Only records a failure and leaves raising it to OpenLink, which may first start the server and
// try again.
bool TDDEClient::polacz()
{
    if (!m_mgr)
        return false;
    excel::SerwerDde *s = m_mgr->Serwer(m_service);
    if (!s || !s->MaTemat(m_topic)) {
        m_mgr->UstawBlad(DdeBlad::NO_CONV_ESTABLISHED);
        return false;
    }
    m_konwersacja = s;
    // Copied so that a later change of m_topic does not redirect the running conversation.
    m_tematKonwersacji = m_topic;
    m_mgr->PobierzBlad();   // an earlier try's failure is not this conversation's
    return true;
}

bool TDDEClient::OpenLink()
{
    czekaj(QStringLiteral("DDE Client Error 1001 End Wait limit while OpenLink"));
    m_active = false;
    if (m_konwersacja || (m_service.isEmpty() && m_topic.isEmpty()))
        return false;
    if (!m_mgr)
        CheckDdeError();   // no instance: the string handles cannot be made
    bool polaczony = polacz();
    if (!polaczony && (!m_service.isEmpty() || !m_serviceApplication.isEmpty())) {
        // Without a command line of its own, the service name serves as the program: "Excel" and
        // "System" give "Excel System", whose first word programWbudowany recognises.
        const QString wiersz = m_serviceApplication.isEmpty() ? m_service + QLatin1Char(' ') + m_topic : m_serviceApplication;
        if (IsServerRunning())
            polaczony = polacz();
        else if (m_mgr && m_mgr->Uruchom(wiersz) >= 32)
            polaczony = polacz();
        // Raises what the last polacz recorded; a successful retry has already cleared the first
        // failure.
        if (!polaczony)
            CheckDdeError();
    }
    if (!polaczony)
        return false;
    m_fmt = CF_TEXT;
    // The OnOpen handler runs with the conversation set but m_active still false, so RequestData
    // called there returns an empty text at once.
    DoOpen();
    m_active = true;
    return true;
}

// Drops the conversation but leaves the server running, and does not call OnClose; that is left to
// DoClose.
void TDDEClient::CloseLink()
{
    czekaj(QStringLiteral("DDE Client Error - 1002 End Wait limit while CloseLink"));
    m_konwersacja = nullptr;
    m_tematKonwersacji.clear();
    m_active = false;
}

bool TDDEClient::SetLink(const QString &service, const QString &topic)
{
    czekaj(QStringLiteral("DDE Client Error 1000 End Wait limit while SetLink"));
    return Relink(service, topic);
}

// The old conversation is closed before the new names are stored, and opening follows at once.
bool TDDEClient::Relink(const QString &service, const QString &topic)
{
    CloseLink();
    m_service = service;
    m_topic = topic;
    return OpenLink();
}

bool TDDEClient::mozeTransakcja() const { return m_konwersacja && !m_waitStat && m_mgr; }

// The order matters: the server's reason is read first because Sprzataj may destroy that server,
// and the error is raised last because it may throw and would skip the sweep.
void TDDEClient::poTransakcji(bool wynik)
{
    m_opisBledu = wynik || !m_konwersacja ? QString() : m_konwersacja->OpisBledu();
    if (!wynik && m_mgr)
        m_mgr->UstawBlad(DdeBlad::NOTPROCESSED);
    // a server that ended with the transaction (QUIT) ends the conversation
    if (m_mgr)
        m_mgr->Sprzataj();
    CheckDdeError();
}

bool TDDEClient::TryExecuteMacro(const QString &command, bool mayWait)
{
    czekaj(QStringLiteral("DDE Client Error 1005 End Wait limit while execute macro: ") + command);
    if (!mozeTransakcja())
        return false;
    // Set before the call, so a transaction begun on this client while the macro runs waits in
    // czekaj.
    if (mayWait)
        m_waitStat = true;
    const bool wynik = m_konwersacja->Wykonaj(m_tematKonwersacji, command);
    if (m_timeOut != TIMEOUT_ASYNC || !wynik)
        m_waitStat = false;   // answered: nothing is outstanding, also when the error below is raised
    poTransakcji(wynik);
    if (m_timeOut != TIMEOUT_ASYNC)
        MacroExecuted(command);
    else if (wynik && m_waitStat)
        // an asynchronous transaction completes on a later pass of the queue
        QMetaObject::invokeMethod(this, [this] { TransactionComplete(); }, Qt::QueuedConnection);
    return wynik;
}

// A transaction tried again while the conversation lasts, each try after
// one pass of the queue, WaitLimit + 2 tries in all; then the error.
bool TDDEClient::ponawiaj(const std::function<bool()> &transakcja, const QString &bladPrzekroczenia)
{
    bool wynik = transakcja();
    quint32 i = 0;
    while (!wynik) {
        // A link lost during the try or the queue pass ends the retrying quietly, as there is
        // nobody left to ask.
        if (!m_active)
            return false;
        PompujKolejke();
        if (i > m_waitLimit) {
            ZglosBlad(bladPrzekroczenia);
            return false;
        }
        wynik = transakcja();
        ++i;
    }
    return wynik;
}

// When errors are thrown, a refusal by the server leaves through the exception of the first try;
// the repeats matter when errors go to OnError.
bool TDDEClient::ExecuteMacro(const QString &command)
{
    return ponawiaj([&] { return TryExecuteMacro(command, true); },
                    QStringLiteral("Excel DDE Client Error 1000 End Wait limit while execute macro: ") + command);
}

bool TDDEClient::PokeData(const QString &item, const QString &data)
{
    czekaj(QStringLiteral("DDE Client Error 1004 End Wait limit while PokeData %1 to Item %2").arg(data, item));
    if (!mozeTransakcja())
        return false;
    const bool wynik = m_konwersacja->Wstaw(m_tematKonwersacji, item, data);
    poTransakcji(wynik);
    return wynik;
}

bool TDDEClient::Poke(const QString &item, const QString &data)
{
    return ponawiaj([&] { return PokeData(item, data); },
                    QStringLiteral("Excel DDE Client Error 1003 End Wait limit while Poke %1 to Item %2").arg(data, item));
}

std::optional<QString> TDDEClient::RequestDataBuffered(const QString &item)
{
    czekaj(QStringLiteral("DDE Client Error 1006 End Wait limit on RequestDataBuffered from Item ") + item);
    // Cleared before the early return, so RequestData cannot mistake an earlier reply for this
    // one.
    m_odpowiedzGotowa = false;
    if (!mozeTransakcja())
        return std::nullopt;
    const std::optional<QString> odpowiedz = m_konwersacja->Podaj(m_tematKonwersacji, item);
    // The reply is held by value here, so it survives even if the sweep destroys the server.
    poTransakcji(odpowiedz.has_value());
    if (!odpowiedz)
        return std::nullopt;
    // the caller gets the reply whole: the buffer grows to hold it
    const quint32 dlugosc = quint32(odpowiedz->toUtf8().size());
    // Counts UTF-8 bytes and a closing zero, not characters: "Łąka" has 4 letters but 6 bytes and
    // needs 7.
    if (dlugosc + 1 > m_requestDataSize)
        m_requestDataSize = dlugosc + 1;
    m_odpowiedzGotowa = true;
    // The reply ends at its first zero character, as a C string would; the size above still counts
    // the whole.
    const qsizetype zero = odpowiedz->indexOf(QChar(0));
    return zero < 0 ? *odpowiedz : odpowiedz->left(zero);
}

// Repeats until a reply is marked ready, not until the text is non-empty, so an empty cell ends
// the loop at once. An inactive link or an exhausted limit also gives an empty text, unless the
// error is thrown.
QString TDDEClient::RequestData(const QString &item)
{
    QString wynik;
    quint32 i = 0;
    while (m_active) {
        wynik = RequestDataBuffered(item).value_or(QString());
        if (m_odpowiedzGotowa)
            break;
        PompujKolejke();
        if (i > m_waitLimit) {
            ZglosBlad(QStringLiteral("Excel DDE Client Error 1001 End Wait limit while request data from Item: ") + item);
            break;
        }
        ++i;
    }
    return wynik;
}

// As long as this is false, OpenLink goes on to start the server itself after a failed first try.
bool TDDEClient::IsServerRunning() { return false; }

// The link is closed before the handler runs, so the handler sees a disconnected client.
void TDDEClient::DoClose()
{
    CloseLink();
    if (OnClose)
        OnClose(this);
}

void TDDEClient::DoOpen()
{
    if (OnOpen)
        OnOpen(this);
}

void TDDEClient::TransactionComplete() { m_waitStat = false; }

void TDDEClient::ServerDisconnected()
{
    // Must come first: CloseLink waits for an outstanding transaction, and a server that has gone
    // will not answer it.
    TransactionComplete();
    if (m_konwersacja)
        DoClose();
}

void TDDEClient::MacroExecuted(const QString &) {}

// Called by Sprzataj just before the server is destroyed, so no pointer to it may remain
// afterwards.
void TDDEClient::serwerUsuniety()
{
    ServerDisconnected();
    m_konwersacja = nullptr;   // the server is gone whatever the handlers did
    m_active = false;
}
