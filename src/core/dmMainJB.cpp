/*
 * Runs the database session: two connections to one database, the datasets on the first, and a
 * one-row in-memory record of the current year, period and JST. CreateDtmMainIB builds the module
 * and calls SetStartData, which opens the connections, checks the installation's row, repairs the
 * period rows and fills the record. Each change of the record is copied into the shared session
 * state. OtworzOkres later opens a further period, writing its rows, units and report
 * registrations in one transaction. The functions in dmMainJB reach the module through one global
 * pointer and cope with its absence.
 */
#include "core/dmMainJB.h"

#include "core/DBPingJB.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/PlikPoufny.h"
#include "core/PleaseWait.h"
#include "core/PrzelacznikIni.h"
#include "core/StanSesji.h"
#include "core/UprawnieniaOkna.h"
#include "core/UslugiSesji.h"
#include "core/fmCzekajObliczenia.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSource.h"
#include "platform/db/Introspection.h"
#include "platform/db/MemTable.h"
#include "platform/db/OdpowiedzSerwera.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/db/StraznikSerwera.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

namespace {

// What the user is told when the server refuses the user name or password,
// or cannot check them: the server, the user, the database, the entries of
// the INI file to check and the administrator's command; the server's own
// words last.
QString KomunikatOdmowyLogowania(const db::ConnectionSettings &s, const QString &odpowiedzSerwera, bool odmowa)
{
    const QString serwer = db::serverOfPath(s.path);
    const TKonfiguracja &k = Konfiguracja();
    // The seven texts go in through one arg call, which replaces the markers in a single pass, so
    // a path or server answer that itself contains "%1" is not replaced again. %7, the reason,
    // stands early in the sentence but is the last value passed.
    return QStringLiteral("Serwer bazy danych %1 nie przyjął logowania użytkownika %2 do bazy danych %3: %7\n"
                          "Sprawdź w pliku ustawień programu %4, w sekcji [%5], wpisy UserInterbase i "
                          "PasswordInterbase: muszą podawać użytkownika i hasło, które administrator serwera nadał "
                          "poleceniem orvena-jb-baza (hasło ze zmiennej ORVENA_HASLO). Gdy hasło zmieniono na "
                          "serwerze, wpisz nowe na każdej stacji roboczej.\n"
                          "Odpowiedź serwera: %6")
        .arg(serwer, s.userName, s.path, k.PathIni, k.SekcjaKonfiguracji(), odpowiedzSerwera.trimmed(),
             odmowa ? QStringLiteral("nazwa użytkownika albo hasło są niepoprawne.")
                    : QStringLiteral("serwer nie sprawdził nazwy użytkownika i hasła (powód podaje dziennik serwera; "
                                     "serwer uruchomiony przed chwilą przyjmuje logowania po kilku sekundach)."));
}

// A workstation started while its server is down (not started yet, being
// restarted, out of the network's reach) waits for it as the administrator's
// command does: half a minute, under the wait window. Then it says so in the
// program's words; the server's own go to the exception log.
constexpr int kCzekanieNaSerwerMs = 30000;

QString KomunikatBrakuSerwera(const db::ConnectionSettings &s)
{
    const QString serwer = db::serverOfPath(s.path);
    // A slash parts the host from an optional port: "srv/3051" gives "srv" and "3051", while "srv"
    // alone leaves the port empty and the message names 3050, Firebird's usual port.
    const QString komputer = serwer.section(QLatin1Char('/'), 0, 0);
    QString port = serwer.section(QLatin1Char('/'), 1, 1);
    if (port.isEmpty())
        port = QStringLiteral("3050");
    const TKonfiguracja &k = Konfiguracja();
    // Each arg call fills the lowest markers still left: the server %1, the wait of 30000 / 1000 =
    // 30 seconds %2, and the last call %3 to %7. Reordering the calls would put the values in the
    // wrong places.
    return QStringLiteral("Serwer bazy danych %1 nie działa albo jest nieosiągalny: przez %2 s nic nie odpowiedziało na porcie "
                          "%3 komputera %4.\n"
                          "Sprawdź, czy serwer działa (na serwerze: systemctl status firebird3.0), czy ten komputer ma "
                          "połączenie z siecią i z serwerem, i czy zapora przepuszcza port %3. Serwer i bazę danych podaje "
                          "wpis GDBPath w pliku ustawień programu %5, w sekcji [%6] (teraz: %7).")
        .arg(serwer)
        .arg(kCzekanieNaSerwerMs / 1000)
        .arg(port, komputer, k.PathIni, k.SekcjaKonfiguracji(), s.path);
}

// Returns when the server answers, when the first probe reports BrakAdresu, or when a real open
// succeeds after the wait. Otherwise it logs the last answer and throws EAbstractError, which ends
// SetStartData before a connection is opened.
void CzekajNaSerwer(const db::ConnectionSettings &s)
{
    db::GlosSerwera glos = db::sprawdzSerwer(s.path, db::kLimitLaczeniaS * 1000);
    if (glos == db::GlosSerwera::Odpowiada || glos == db::GlosSerwera::BrakAdresu)
        return;
    QElapsedTimer czas;
    // Started after the first probe, so the time that probe took counts neither towards the 30
    // seconds nor towards the seconds written to the log.
    czas.start();
    {
        const fmCzekajObliczenia::Czekanie okno(
            QStringLiteral("Serwer bazy danych %1 nie odpowiada (nie działa albo dopiero się uruchamia); czekam na niego do %2 s...")
                .arg(db::serverOfPath(s.path))
                .arg(kCzekanieNaSerwerMs / 1000));
        while (glos != db::GlosSerwera::Odpowiada && czas.elapsed() < kCzekanieNaSerwerMs) {
            // Half a second passes between two probes, in steps of 50 ms with events processed in
            // each, so that the wait window is painted and the program does not look hung.
            QElapsedTimer przerwa;
            przerwa.start();
            while (przerwa.elapsed() < 500) {
                ui::processEvents();
                QThread::msleep(50);
            }
            // A probe gets the time that is left, but at least a second and at most the usual
            // limit: after 29.6 s the remaining 400 ms become 1000, so the wait can run slightly
            // past 30 s. std::clamp needs ordered bounds, hence kLimitLaczeniaS must be 1 or more.
            glos = db::sprawdzSerwer(s.path, int(std::clamp<qint64>(kCzekanieNaSerwerMs - czas.elapsed(), 1000,
                                                                       db::kLimitLaczeniaS * 1000)));
        }
    }
    if (glos == db::GlosSerwera::Odpowiada)
        return;
    // Silence of the probes is not the last word: one real open with the user's settings decides,
    // and its text is what the log records.
    const db::ProbaOtwarcia p = db::sprobujOtworzyc(s);
    if (p.odpowiedz == db::OdpowiedzSerwera::Otwarta)
        return;
    ZDutils::ZapiszBladWDzienniku(QStringLiteral("TdtmMainJB.SetStartData"),
                                  QStringLiteral("Serwer bazy danych %1 nie odpowiada od %2 s: %3")
                                      .arg(db::serverOfPath(s.path))
                                      .arg(czas.elapsed() / 1000)
                                      .arg(p.tekst.isEmpty() ? QStringLiteral("(brak odpowiedzi)") : p.tekst.trimmed()));
    throw EAbstractError(KomunikatBrakuSerwera(s));
}

// Holds the session's module, created on first use. As a QPointer it turns null when the module is
// destroyed, be it by its owner or by ZwolnijDtmMainJB, so callers meet null and not a dangling
// address.
QPointer<TdtmMainJB> &modulSesji()
{
    static QPointer<TdtmMainJB> m;
    return m;
}

const QString kontekstStartu = QStringLiteral("TdtmMainJB.SetStartData");
const QString bladTabel = QStringLiteral("Błąd otwarcia podstawowych tabel bazy danych systemu.");

// A stop's message with the reason of the failure being handled on a line below it.
QString zPowodem(const QString &komunikat)
{
    // Reads std::current_exception, so the call belongs inside a catch block; elsewhere there is
    // no failure to describe.
    const QString powod = ZDutils::OpiszWyjatek(std::current_exception()).tresc.trimmed();
    return powod.isEmpty() ? komunikat : komunikat + QLatin1Char('\r') + powod;
}

// Text of a period row of OKRESD: the month's name, or "kwart. " and the quarter.
QString okresTekstD(const QString &okres, int okres2)
{
    static const char *const miesiace[4][3] = {
        {"styczeń", "luty", "marzec"},
        {"kwiecień", "maj", "czerwiec"},
        {"lipiec", "sierpień", "wrzesień"},
        {"październik", "listopad", "grudzień"},
    };
    if (okres.size() != 1 || okres[0] < QLatin1Char('1') || okres[0] > QLatin1Char('4'))
        return {};
    // The quarter's digit becomes the row index 0 to 3 and OKRES2 picks the month: "2" with -100
    // reads row 1, column 1, "maj", and "2" with 0 gives "kwart. 2". Another OKRES2 gives an empty
    // text.
    const int k = okres[0].unicode() - '1';
    switch (okres2) {
    case 0: return QStringLiteral("kwart. ") + okres;
    case -200: return QString::fromUtf8(miesiace[k][0]);
    case -100: return QString::fromUtf8(miesiace[k][1]);
    case -50: return QString::fromUtf8(miesiace[k][2]);
    default: return {};
    }
}

// Keys the server fills itself (generators and triggers), by table name.
struct PoleGeneratora {
    const char *tabela;
    const char *pole;
};
// Compared exactly with the table's name, letter case included, so the entries fit upper-case
// names such as those ustawNazwySerwera sets. A table that is not listed has its IDD field locked,
// if it has one.
const PoleGeneratora polaGeneratorow[] = {
    {"ADRESAT", "IDTF"},
    {"S_BILANSPOZ", "ID_S_BILPOZ"},
    {"S_CZESCIB", "CZB_ID"},
    {"CONF", "IDPAR"},
    {"ZDARZEN", "ID_ZD"},
    {"SPRAWOZD", "IDSPRAW"}, {"JBSPRAWOZD", "IDSPRAW"}, {"BUF_SPRAWOZD", "IDSPRAW"}, {"BUF_JBSPRAWOZD", "IDSPRAW"},
    {"SPRAWPLAN", "PODTYP"}, {"JBSPRAWPLAN", "PODTYP"}, {"BUF_SPRAWPLAN", "PODTYP"}, {"BUF_JBSPRAWPLAN", "PODTYP"},
    {"BLEDY", "IDBL"}, {"JBBLEDY", "IDBL"}, {"BUF_BLEDY", "IDBL"}, {"BUF_JBBLEDY", "IDBL"},
    {"KONTR", "IDKONTR"}, {"JBKONTR", "IDKONTR"},
    {"BILPOZ", "ID_BILPOZ"}, {"JBBILPOZ", "ID_BILPOZ"}, {"BUF_BILPOZ", "ID_BILPOZ"}, {"BUF_JBBILPOZ", "ID_BILPOZ"},
    {"JBSPRAWOZDPARAMS", "IDSPRAWOZDPARAMS"}, {"BUF_JBSPRAWOZDPARAMS", "IDSPRAWOZDPARAMS"},
};

// A statement of the start script: its number as a comment line, then the text.
struct Instrukcja {
    int numer;
    const char *lokalna;   // nullptr: empty position
    const char *serwer;
};

// The numbers are what sqlMain.execute is given, so they must not be renumbered without the
// callers. Statements 3, 4 and 12 fill OPZAM from the quarter and -OKRES2; 12 is apart because 50
// needs a "0" before it to keep three digits. Statement 2 copies with "select *", which relies on
// both tables having the same column order.
const Instrukcja instrukcjeStartowe[] = {
    {0,
     "INSERT INTO params (typuzytk, idjst, typjst, jedb, regon, wk, pk, gk, gt, pt, nazwa, wojewodztwo, powiat, gmina, typgminy)\n"
     "VALUES (:typuzytk, :idjst, :typjst, :jedb, :regon, :wk, :pk, :gk, :gt, :pt, :nazwa, :wojewodztwo, :powiat, :gmina, :typgminy)",
     "INSERT INTO PARAMS (typuzytk, idjst, typjst, jedb, regon, wk, pk, gk, gt, pt, nazwa, wojewodztwo, powiat, gmina, typgminy)\n"
     "VALUES (:typuzytk, :idjst, :typjst, :jedb, :regon, :wk, :pk, :gk, :gt, :pt, :nazwa, :wojewodztwo, :powiat, :gmina, :typgminy)"},
    {2,
     "insert into okresd\nselect *\nfrom okres\nwhere not ((ROK || OKRES) in\n  (select (ROK || OKRES) from okresd))",
     "insert into OKRESD\nselect *\nfrom OKRES\nwhere not ((ROK || OKRES) in\n  (select (ROK || OKRES) from OKRESD))"},
    {3,
     "UPDATE okresd\nSET opzam=(okres||'000')\nWHERE okres2 = 0\n  AND (opzam IS NULL OR opzam <> (okres||'000'))",
     "UPDATE OKRESD\nSET opzam=(okres||'000')\nWHERE okres2 = 0\n  AND (opzam IS NULL OR opzam <> (okres||'000'))"},
    {4,
     "UPDATE okresd\nSET opzam=(okres||CAST((-okres2) AS CHAR(3)))\nWHERE okres2 <= -100\n"
     "  AND (opzam IS NULL OR opzam <> (okres||CAST((-okres2) AS CHAR(3))))",
     "UPDATE OKRESD\nSET opzam=(okres||CAST((-okres2) AS CHAR(3)))\nWHERE okres2 <= -100\n"
     "  AND (opzam IS NULL OR opzam <> (okres||CAST((-okres2) AS CHAR(3))))"},
    {12,
     "UPDATE okresd\nSET opzam=(okres||'0'||CAST((-okres2) AS CHAR(3)))\nWHERE okres2 = -50\n"
     "  AND (opzam IS NULL OR opzam <> (okres||'0'||CAST((-okres2) AS CHAR(3))))",
     "UPDATE OKRESD\nSET opzam=(okres||'0'||CAST((-okres2) AS CHAR(3)))\nWHERE okres2 = -50\n"
     "  AND (opzam IS NULL OR opzam <> (okres||'0'||CAST((-okres2) AS CHAR(3))))"},
    {23,
     "INSERT INTO JBDop\n(ID_JB, ID_JST, HISTORIA, URZAD, WK, PK, GK, GT, PT, TYP_JB, EDYCJA, DPOCZ, DKON)\n"
     "VALUES (:IdJB, :Idjst, '0', :Nazwa, :WK, :PK, :GK, :GT, :PT, 'G', 'T', :DatP, :DatK)",
     "INSERT INTO JBDOP\n(ID_JB, ID_JST, HISTORIA, URZAD, WK, PK, GK, GT, PT, TYP_JB, EDYCJA, DPOCZ, DKON)\n"
     "VALUES (:IdJB, :Idjst, '0', :Nazwa, :WK, :PK, :GK, :GT, :PT, 'G', 'T', :DatP, :DatK)"},
    {24, "ALTER TABLE JbSprawAkt\nADD RODZSPR CHARACTER(1)", nullptr},
    {25,
     "UPDATE JBSPRAWAKT\nSET RODZSPR = 'J'\nWHERE not ID_JB>=90000\n  AND (RODZSPR IS NULL OR RODZSPR <> 'J')",
     "UPDATE JBSPRAWAKT\nSET RODZSPR = 'J'\nWHERE not ID_JB>=90000\n  AND (RODZSPR IS NULL OR RODZSPR <> 'J')"},
    {28,
     "DELETE FROM conf\nWHERE (kod = 'Bufor') or (kod = 'Temp')",
     "DELETE FROM CONF\nWHERE (kod = 'Bufor') or (kod = 'Temp')"},
};

// What the repairs of the start script change, as a look: the statement
// runs only when its look finds a row, so that a start with nothing to repair
// writes nothing (a write would wait for, or fail against, another
// workstation that is saving). Each look selects the rows its statement
// would change; the one of the current-report marks reads the index on
// RODZSPR alone ("ID_JB + 0" keeps the server from reading the whole primary
// key for the unit condition).
struct Spojrzenie {
    int numer;
    const char *sql;
};

// A condition changed in a statement has to be changed in its look as well, or the repair is
// skipped or writes in vain. Number 25 asks for less or greater than 'J' where the statement has
// <>, because Firebird can use an index for a range but not for <>.
const Spojrzenie spojrzeniaStartowe[] = {
    {2, "SELECT 1 FROM OKRES WHERE NOT ((ROK || OKRES) IN (SELECT (ROK || OKRES) FROM OKRESD))"},
    {3, "SELECT 1 FROM OKRESD WHERE OKRES2 = 0 AND (OPZAM IS NULL OR OPZAM <> (OKRES || '000'))"},
    {4, "SELECT 1 FROM OKRESD WHERE OKRES2 <= -100 AND (OPZAM IS NULL OR OPZAM <> (OKRES || CAST((-OKRES2) AS CHAR(3))))"},
    {12, "SELECT 1 FROM OKRESD WHERE OKRES2 = -50 AND (OPZAM IS NULL OR OPZAM <> (OKRES || '0' || CAST((-OKRES2) AS CHAR(3))))"},
    {25, "SELECT 1 FROM JBSPRAWAKT WHERE (RODZSPR IS NULL OR RODZSPR < 'J' OR RODZSPR > 'J') AND NOT ID_JB + 0 >= 90000"},
};

// Fetches at most one row, since the existence of a row to repair is enough. A number without a
// look counts as work to do, so its statement runs unconditionally.
bool jestDoNaprawy(db::Database &baza, int numer)
{
    for (const Spojrzenie &s : spojrzeniaStartowe) {
        if (s.numer != numer)
            continue;
        db::Statement st(baza, QString::fromLatin1(s.sql));
        st.exec();
        const bool jest = st.next();
        // Ends the read before the caller runs the repair, so that no open cursor on the same
        // table stands beside the write.
        st.reset();
        return jest;
    }
    return true;
}

// Reads a field that the dataset may lack: findField gives null for it, and the caller receives an
// empty text.
QString tekst(const db::DataSet *ds, const char *pole)
{
    const db::Field *f = ds->findField(QLatin1String(pole));
    return f ? f->asString() : QString();
}

} // namespace

// ---- the module ---------------------------------------------------------------------------------

TdtmMainJB::TdtmMainJB(QObject *owner)
    : ui::DataModule(owner),
      DB_JB(std::make_unique<db::Database>(QStringLiteral("DB_JB"))),
      DBi_JB(std::make_unique<db::Database>(QStringLiteral("DBi_JB")))
{
    setObjectName(QStringLiteral("dtmMainJB"));
    sqlMain.setDatabase(DB_JB.get());
    sqlMain1.setDatabase(DB_JB.get());
    // Creates MemMain among the others, so the signal connections below have to come after this
    // call.
    utworzZbiory();
    utworzZbioryOkresu();
    // Whatever changes the session record changes the session's state.
    for (auto sygnal : {&db::DataSet::dataSetChanged, &db::DataSet::stateChanged, &db::DataSet::scrolled})
        connect(MemMain, sygnal, this, &TdtmMainJB::OdswiezStanSesji);
    connect(MemMain, &db::DataSet::recordChanged, this, &TdtmMainJB::OdswiezStanSesji);
}

TdtmMainJB::~TdtmMainJB()
{
    // The session's state forgets the databases and the record (the storage
    // kind stays as this session set it); closing the record below does not
    // bring them back.
    disconnect(MemMain, nullptr, this, nullptr);
    // Just the registered module may clear the shared state; another instance going away must
    // leave it alone. When ZwolnijDtmMainJB deletes the module the pointer still names it here,
    // because a QPointer is cleared in QObject's own destructor, which runs later.
    if (dmMainJB::dtmMainJB() == this) {
        TStanSesji s;
        s.serwer = StanSesji().serwer;
        UstawStanSesji(s);
    }
    // The datasets go before the connections they use.
    delete m_ping.data();
    const QList<db::DataSet *> zbiory = findChildren<db::DataSet *>(QString(), Qt::FindDirectChildrenOnly);
    for (db::DataSet *ds : zbiory) {
        try {
            ds->close();
        } catch (...) {
            // A destructor must not raise; what the close leaves is dropped with the connection.
        }
    }
    // Deleted by hand because QObject would delete its children in the base destructor, after the
    // members DB_JB and DBi_JB are already gone, and the datasets would then refer to destroyed
    // connections.
    qDeleteAll(zbiory);
}

TDBPingJBDataModule *TdtmMainJB::DBPing() const
{
    return qobject_cast<TDBPingJBDataModule *>(m_ping.data());
}

void TdtmMainJB::UstawDBPing(TDBPingJBDataModule *m)
{
    m_ping = m;
}

// Builds the datasets closed and with the local table names; on a server SetStartData renames them
// before the first opening. Each has this module as its parent, which the destructor relies on to
// find them.
void TdtmMainJB::utworzZbiory()
{
    db::Database *baza = DB_JB.get();
    auto zapytanie = [&](const char *nazwa, const QString &sql = {}) {
        auto *q = new db::Query(this, baza);
        q->setObjectName(QLatin1String(nazwa));
        if (!sql.isEmpty())
            q->setSql(sql);
        return q;
    };
    auto tabela = [&](const char *nazwa, const char *nazwaTabeli) {
        auto *t = new db::Table(this, baza, QLatin1String(nazwaTabeli));
        t->setObjectName(QLatin1String(nazwa));
        // Tables get this hook and queries do not: after each opening on a server it locks the key
        // field that the database fills itself.
        t->afterOpen = [this](db::DataSet &ds) { TabelaAfterOpen(ds); };
        return t;
    };
    auto zrodlo = [&](const char *nazwa, db::DataSet *ds) {
        auto *s = new db::DataSource(this, ds);
        s->setObjectName(QLatin1String(nazwa));
        return s;
    };
    using db::FieldKind;
    using db::FieldType;

    // The session record.
    MemMain = new db::MemTable(this);
    MemMain->setObjectName(QStringLiteral("MemMain"));
    // The third value is the text length; numbers and dates carry 0.
    const struct {
        const char *nazwa;
        FieldType typ;
        int rozmiar;
    } polaSesji[] = {
        {"ROK", FieldType::String, 2},        {"OKRES", FieldType::String, 1},
        {"Okres2", FieldType::Integer, 0},    {"DPOCZ", FieldType::Date, 0},
        {"DKON", FieldType::Date, 0},         {"ID_JST", FieldType::Integer, 0},
        {"ID_JB", FieldType::Integer, 0},     {"TYPJST", FieldType::String, 1},
        {"WK", FieldType::String, 2},         {"PK", FieldType::String, 2},
        {"GK", FieldType::String, 2},         {"GT", FieldType::String, 1},
        {"PT", FieldType::String, 1},         {"REGON", FieldType::String, 9},
        {"RIO", FieldType::String, 2},        {"ZWK", FieldType::String, 4},
        {"NAZWA", FieldType::String, 252},    {"Gmina", FieldType::String, 40},
        {"Powiat", FieldType::String, 40},    {"Wojewodztwo", FieldType::String, 40},
        {"TblTypNgmL", FieldType::String, 10}, {"RioW", FieldType::String, 40},
        {"OkresOkres2", FieldType::String, 4},
    };
    for (const auto &p : polaSesji)
        MemMain->addField(QLatin1String(p.nazwa), p.typ, p.rozmiar);
    MemMain->addField(QStringLiteral("OkresNazwa"), FieldType::String, 40, FieldKind::Calculated);
    MemMain->addField(QStringLiteral("REGON_2"), FieldType::String, 5);
    // OkresNazwa is derived from OKRES whenever the fields are calculated, so it is not set by the
    // code that fills the record.
    MemMain->onCalcFields = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("OkresNazwa")).setValue(uOkresy::NazwaOkresu(ds.fieldByName(QStringLiteral("OKRES")).asString()));
    };
    srcMemMain = zrodlo("srcMemMain", MemMain);

    memTemp = new db::MemTable(this);
    memTemp->setObjectName(QStringLiteral("memTemp"));
    memTemp->addField(QStringLiteral("NazwaJedn"), FieldType::String, 250);
    memTemp->addField(QStringLiteral("ID_JB"), FieldType::Integer);

    // Periods of this program: OPOTW carries its mark "B".
    rxqrROK = zapytanie("rxqrROK", QStringLiteral("select distinct ROK\nfrom okresD\nwhere opotw like '%B%'\norder by ROK"));
    rxqrROK->addField(QStringLiteral("ROK"), FieldType::String, 2);
    rxqrROK->addField(QStringLiteral("RokFull"), FieldType::Integer, 0, FieldKind::Calculated);
    // "24" becomes 2024. A year that is not a number gives NULL, so that no misleading year is
    // shown.
    rxqrROK->onCalcFields = [](db::DataSet &ds) {
        bool ok = false;
        const int r = ds.fieldByName(QStringLiteral("ROK")).asString().trimmed().toInt(&ok);
        ds.fieldByName(QStringLiteral("RokFull")).setValue(ok ? QVariant(r + 2000) : QVariant());
    };
    rxqrOkres = zapytanie("rxqrOkres", QStringLiteral("select *\nfrom okres\nwhere (ROK=:ROK) and (opotw like '%B%')\norder by ROK, OKRES"));
    // The session record is the master and supplies :ROK, so the list belongs to the year the
    // record holds. The same holds for rxqrOkresD below.
    rxqrOkres->setMasterSource(srcMemMain);
    rxqrOkresD = zapytanie("rxqrOkresD",
                           QStringLiteral("select *\nfrom okresd\nwhere (ROK=:ROK) and (opotw like '%B%')\norder by ROK, OKRES, OKRES2"));
    rxqrOkresD->setMasterSource(srcMemMain);
    rxqrOkresD->addField(QStringLiteral("OkresTekst"), FieldType::String, 40, FieldKind::Calculated);
    // Shared by rxqrOkresD and tblOkresD, so that the list and the table show a period under the
    // same text.
    auto tekstOkresuD = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("OkresTekst"))
            .setValue(okresTekstD(ds.fieldByName(QStringLiteral("OKRES")).asString(), ds.fieldByName(QStringLiteral("OKRES2")).asInteger()));
    };
    rxqrOkresD->onCalcFields = tekstOkresuD;

    // Stamps the row just before it is saved, for rows posted through tblOkres and tblOkresD;
    // statements run directly have to set TSTAMP themselves, as zapiszWierszOkresu does.
    auto znacznikCzasu = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("TSTAMP")).setValue(QDateTime::currentDateTime());
    };
    tblOkres = tabela("tblOkres", "Okres.DB");
    tblOkres->addField(QStringLiteral("RokFull"), FieldType::String, 4, FieldKind::Calculated);
    tblOkres->addField(QStringLiteral("OkresTekst"), FieldType::String, 40, FieldKind::Calculated);
    tblOkres->onCalcFields = [](db::DataSet &ds) {
        // In the tables RokFull is a text made by prefixing "20", so "24" gives "2024"; in rxqrROK
        // the field of the same name is an integer.
        ds.fieldByName(QStringLiteral("RokFull")).setValue(QStringLiteral("20") + ds.fieldByName(QStringLiteral("ROK")).asString());
        ds.fieldByName(QStringLiteral("OkresTekst")).setValue(uOkresy::NazwaOkresu(ds.fieldByName(QStringLiteral("OKRES")).asString()));
    };
    tblOkres->beforePost = znacznikCzasu;
    tblOkresD = tabela("tblOkresD", "OkresD.DB");
    tblOkresD->addField(QStringLiteral("RokFull"), FieldType::String, 4, FieldKind::Calculated);
    tblOkresD->addField(QStringLiteral("OkresTekst"), FieldType::String, 40, FieldKind::Calculated);
    tblOkresD->onCalcFields = [tekstOkresuD](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("RokFull")).setValue(QStringLiteral("20") + ds.fieldByName(QStringLiteral("ROK")).asString());
        tekstOkresuD(ds);
    };
    tblOkresD->beforePost = znacznikCzasu;
    // The same condition as opotw like '%B%' in the queries, applied row by row because a table
    // has no SQL text to carry it.
    tblOkresD->setOnFilterRecord([](db::DataSet &ds, bool &przyjmij) {
        przyjmij = ds.fieldByName(QStringLiteral("OPOTW")).asString().contains(QLatin1Char('B'));
    });
    tblOkresD->setFiltered(true);

    // The installation, the shared settings, the JST and the units.
    rxqrParams = zapytanie("rxqrParams", QStringLiteral("select * from params"));
    rxqrParams->setRequestLive(true);
    srcParams = zrodlo("srcParams", rxqrParams);
    TblConf = tabela("TblConf", "conf.DB");
    srcConf = zrodlo("srcConf", TblConf);
    rxqrS_typgm = zapytanie("rxqrS_typgm", QStringLiteral("select *\nfrom S_typgm\norder by GT"));
    rxqrJstObs = zapytanie("rxqrJstObs",
                           QStringLiteral("select * \nfrom JstObs\nwhere (ROK=:ROK) and (OKRES=:OKRES) \norder by WK,PK,GK,GT"));
    // Filled by looking up the row's GT in rxqrS_typgm and taking SKROT from there; that query has
    // to be open before rxqrJstObs is, which OtworzRekordSesji sees to.
    db::Field &typGminy = rxqrJstObs->addField(QStringLiteral("TblTypNgmL"), FieldType::String, 10, FieldKind::Lookup);
    typGminy.lookupDataSet = rxqrS_typgm;
    typGminy.keyFields = QStringLiteral("GT");
    typGminy.lookupKeyFields = QStringLiteral("GT");
    typGminy.lookupResultField = QStringLiteral("SKROT");
    srcJstObs = zrodlo("srcJstObs", rxqrJstObs);
    // Moving to another JST in the list copies that JST into the session record, and through it
    // into the session state.
    connect(srcJstObs, &db::DataSource::scrolled, this, &TdtmMainJB::srcJstObsDataChange);
    rxqrJBObs = zapytanie("rxqrJBObs",
                          QStringLiteral(" select * from JBObs \n where (ROK=:ROK) and (OKRES=:OKRES) %jednostki \n order by TYP_JB DESC , ID_JB "));
    // Without the rights filter every unit of the period is listed.
    rxqrJBObs->macroByName(QStringLiteral("jednostki")).value.clear();
    srcJBObs = zrodlo("srcJBObs", rxqrJBObs);

    // The report registry.
    tblJBSprawAkt = tabela("tblJBSprawAkt", "JBSprawAkt.DB");
    tblJBSprawAkt->setMasterSource(srcMemMain);
    // Limits the table to the session's unit and period: the five fields are matched with those of
    // the same names in MemMain.
    tblJBSprawAkt->setMasterFields(QStringLiteral("ID_JB;ID_JST;ROK;OKRES;OKRES2"));
    tblJBSprawozd = tabela("tblJBSprawozd", "JBSprawozd.DB");
    tblJBSprawPlan = tabela("tblJBSprawPlan", "JBSprawplan.DB");
    tblS_TypSpr = tabela("tblS_TypSpr", "S_TYPSPR.DB");
    tblS_SprCzast = tabela("tblS_SprCzast", "S_SPRCZAST");
    // A second cursor on the table of tblJBSprawAkt, without the link to the session record, so
    // moving it does not disturb the first.
    tblSprawAkt1 = tabela("tblSprawAkt1", "JBSprawAkt.DB");
    TblJBSprawWyk = tabela("TblJBSprawWyk", "JBSprawWyk.db");

    TblUser = tabela("TblUser", "USER.DB");
    TblRights = tabela("TblRights", "RIGHTS.DB");
    qrRights = zapytanie("qrRights");
    // Finds the version of an object valid on one day. :DataWaznosci stands twice in the text but
    // is bound once by name.
    rxqrObiektWersja = zapytanie("rxqrObiektWersja",
                                 QStringLiteral("select *\nfrom S_ObiektyWersje\n"
                                                "where (NazwaObiektu=:NazwaObiektu) and (DataOd <= :DataWaznosci) and (DataDo>=:DataWaznosci)"));
    qryRob = zapytanie("qryRob");
    rxqrRob = zapytanie("rxqrRob");
    TestQuery = zapytanie("TestQuery");
    tblTemp = tabela("tblTemp", "");
}

// Swaps the local file names for the server's table names and must run while the tables are
// closed. USER is a reserved word in Firebird, hence "USER_". tblS_SprCzast is not listed because
// it was created with a bare upper-case name.
void TdtmMainJB::ustawNazwySerwera()
{
    const struct {
        db::Table *tabela;
        const char *nazwa;
    } nazwy[] = {
        {TblConf, "CONF"},           {TblUser, "USER_"},           {TblRights, "RIGHTS"},
        {tblOkres, "OKRES"},         {tblOkresD, "OKRESD"},        {tblJBSprawAkt, "JBSPRAWAKT"},
        {tblSprawAkt1, "JBSPRAWAKT"}, {tblJBSprawozd, "JBSPRAWOZD"}, {tblJBSprawPlan, "JBSPRAWPLAN"},
        {tblS_TypSpr, "S_TYPSPR"},   {TblJBSprawWyk, "JBSPRAWWYK"},
    };
    for (const auto &n : nazwy)
        n.tabela->setTableName(QLatin1String(n.nazwa));
    rxqrParams->setSql(QStringList{QStringLiteral("select *"), QStringLiteral("from PARAMS")});
}

// Builds a numbered script in which unused numbers are kept as empty positions. Without them the
// statements would move up, and execute(12) would no longer reach statement 12.
QString TdtmMainJB::TekstSqlMain(bool serwer)
{
    // Both counts lie above 28, the highest number in instrukcjeStartowe; a statement numbered at
    // or above the count would be left out without notice.
    const int pozycji = serwer ? 44 : 71;
    QStringList linie;
    for (int n = 0; n < pozycji; ++n) {
        if (n > 0) {
            linie << QStringLiteral("/");
            linie << QStringLiteral("/* %1 */").arg(n);
        }
        for (const Instrukcja &i : instrukcjeStartowe) {
            const char *t = serwer ? i.serwer : i.lokalna;
            if (i.numer == n && t)
                linie << QString::fromUtf8(t).split(QLatin1Char('\n'));
        }
    }
    // The other positions held structural fixes of databases older than the
    // program's layout; the database is built and upgraded to the layout by
    // the upgrade ladder, so they stay empty.
    return linie.join(QLatin1Char('\n'));
}

// Chooses the storage by GDBPath: empty means an SQLite file in the data folder, anything else is
// the path of a Firebird database. An empty password is passed on as it is; UzupelnijHasloSerwera
// asks for it later.
db::ConnectionSettings TdtmMainJB::UstawieniaPolaczenia()
{
    const TKonfiguracja &k = Konfiguracja();
    db::ConnectionSettings s;
    // Trimmed, so a path of blanks means the local database. UstawRodzajBazy makes the same test,
    // and the two must agree or the module would use server names on a local file.
    const QString gdb = k.GDBPath.trimmed();
    if (gdb.isEmpty()) {
        s.engine = db::Engine::SQLite;
        s.path = QDir(k.PathData).filePath(NazwaPlikuBazy());
    } else {
        s.engine = db::Engine::Firebird;
        s.path = gdb;
        s.userName = k.UserInterbase.isEmpty() ? DomyslnyUzytkownikSerwera() : k.UserInterbase;
        s.password = k.PasswordInterbase;
    }
    return s;
}

// Asks for nothing when the database is local or the configuration has a password. The typed one
// is put into the caller's settings for this run; it is not written to the settings file here.
void TdtmMainJB::UzupelnijHasloSerwera(db::ConnectionSettings &s)
{
    if (s.engine != db::Engine::Firebird || !s.password.isEmpty())
        return;
    const std::optional<QString> haslo = ui::dialogs().passwordPrompt(
        QStringLiteral("Logowanie do serwera bazy danych"),
        QStringLiteral("Hasło użytkownika %1 bazy danych %2:").arg(s.userName, s.path));
    // A cancelled prompt and an empty entry end alike, with a message that names the setting to
    // fill in.
    if (!haslo || haslo->isEmpty())
        throw EAbstractError(QStringLiteral("Nie podano hasła użytkownika %1 bazy danych %2 (PasswordInterbase w pliku "
                                            "ustawień programu). Program nie połączy się z serwerem bez hasła.")
                                 .arg(s.userName, s.path));
    s.password = *haslo;
}

void TdtmMainJB::UstawRodzajBazy()
{
    // 0 stands for the local database and 1 for the server. The session state is refreshed at
    // once, because code run during the start already asks it for the storage kind.
    m_rodzajBazy = Konfiguracja().GDBPath.trimmed().isEmpty() ? 0 : 1;
    OdswiezStanSesji();
}

// Builds a fresh state from the record and replaces the shared one as a whole, so that no value of
// a former period or unit survives. Slots and start code call it freely, since it changes nothing
// in the module.
void TdtmMainJB::OdswiezStanSesji() const
{
    // During the constructor the global pointer does not name this module yet, so calls made then
    // do nothing; CreateDtmMainIB calls again once it is set.
    if (dmMainJB::dtmMainJB() != this)
        return;
    TStanSesji s;
    s.serwer = IsInterbase();
    s.DB_JB = DB_JB.get();
    s.DBi_JB = DBi_JB.get();
    s.jestRekord = MemMain->active();
    // An open record without a row still counts as a record, but its period and identifiers keep
    // their default values.
    if (s.jestRekord && !MemMain->isEmpty()) {
        s.okres = OkresSprawozdawczy(Rok(tekst(MemMain, "ROK")), KodOkresu(tekst(MemMain, "OKRES")),
                                     MemMain->fieldByName(QStringLiteral("Okres2")).asInteger());
        s.ID_JB = MemMain->fieldByName(QStringLiteral("ID_JB")).asInteger();
        s.ID_JST = MemMain->fieldByName(QStringLiteral("ID_JST")).asInteger();
    }
    UstawStanSesji(s);
}

// Order matters here: storage kind, settings, table names and the local file come before the
// connections are opened, and PARAMS is checked before the periods are repaired and the session
// record is filled. Failures leave by exception or through the program's stop.
void TdtmMainJB::SetStartData()
{
    // The old local tables were password-protected for the database engine;
    // the local database has no table passwords.
    DB_JB->close();
    DBi_JB->close();
    UstawRodzajBazy();
    db::ConnectionSettings ustawienia = UstawieniaPolaczenia();
    if (IsInterbase()) {
        UzupelnijHasloSerwera(ustawienia);
        // The old engine needed the SQL dialect of its server driver written
        // into the system registry (ZDutils.UstawSQLDialect, with a restart
        // after the first write). Qt's Firebird driver always speaks dialect 3:
        // there is nothing to set and no restart.
        ustawNazwySerwera();
        sqlMain.setText(TekstSqlMain(true));
    } else {
        sqlMain.setText(TekstSqlMain(false));
        // SQLite creates a database file but not the folder it lies in.
        QDir().mkpath(QFileInfo(ustawienia.path).absolutePath());
        // A first start builds the database with the program's layout.
        if (const auto utworz = uslugi().daj<UslugiSesji>().UtworzBazeLokalnaGdyBrak)
            utworz(ustawienia.path);
        // Opening a missing file would make an empty database of it.
        if (!QFileInfo::exists(ustawienia.path))
            throw EDatabaseError(QStringLiteral("Nie znaleziono pliku bazy danych %1").arg(ustawienia.path));
        // The users' password hashes are in it: the owner's only, unless the folder is shared.
        PlikPoufny::Chron(ustawienia.path);
    }
    // Both connections receive the same settings, including a password typed just now, so the user
    // is asked once.
    DB_JB->setSettings(ustawienia);
    DBi_JB->setSettings(ustawienia);
    // A server that is still starting is waited for here, so that the open below does not fail
    // merely because the workstation was faster.
    if (IsInterbase())
        CzekajNaSerwer(ustawienia);
    try {
        DB_JB->open();
    } catch (const EDatabaseError &e) {
        // The server's words for a user name or password it does not take.
        const bool odmowa = db::isLoginRefused(e);
        // A login refusal and a failed login check on the server get the long explanation. Every
        // error of a local database, and any other server error, goes on unchanged to
        // CreateDtmMainIB.
        if (!IsInterbase() || (!odmowa && !db::isLoginFailed(e)))
            throw;
        throw EAbstractError(KomunikatOdmowyLogowania(ustawienia, e.message(), odmowa));
    }
    // Opened after the first connection has shown that the login works, so a refusal is explained
    // once, by the handler above.
    DBi_JB->open();

    try {
        rxqrParams->open();
    } catch (...) {
        ZDutils::ObsluzBlad(kontekstStartu, QString(), false, QStringLiteral("(tylko rxqrParams.Open)"), true);
        Main::ZatrzymajProgram(zPowodem(bladTabel));
    }

    if (!SprawdzPierwszeUruchomienie())
        return;

    try {
        naprawOkresy();
        // Closed so that its next opening reads the rows as repaired above and not an earlier
        // result.
        rxqrOkresD->close();
        if (!TblConf->active())
            TblConf->open();
        kolumnyBiezacychSprawozdan();
        OtworzRekordSesji();
    } catch (...) {
        ZDutils::ObsluzBlad(kontekstStartu, QString(), false, QStringLiteral("(koniec procedury)"), true);
        Main::ZatrzymajProgram(zPowodem(bladTabel));
    }
    // Started last, when the tables are open and the session record is filled; a start that failed
    // does not get this far.
    DBPingJB::UruchomPingZKonfiguracji();
}

void TdtmMainJB::naprawOkresy()
{
    // Number 2 goes first because it copies rows from OKRES to OKRESD, and 3, 4 and 12 then fill
    // OPZAM in the copied rows too. Each runs just when its look finds work.
    for (int n : {2, 3, 4, 12})
        if (jestDoNaprawy(*DB_JB, n))
            sqlMain.execute(n);
}

void TdtmMainJB::kolumnyBiezacychSprawozdan()
{
    // The local database gets the current-report table's RODZSPR and KONS
    // columns once, and its units' rows are marked then (a table that has
    // RODZSPR is left as it is; one that has KONS already gets RODZSPR
    // without the marking); the server marks every unit's row that lacks the
    // mark. Nothing here is reported.
    try {
        if (!IsInterbase()) {
            db::Introspection &struktura = DB_JB->structure();
            const QString tabela = QStringLiteral("JBSPRAWAKT");
            if (struktura.hasColumn(tabela, QStringLiteral("RODZSPR")))
                return;
            // Statement 24 has a text in the local script alone; on the server its position is
            // empty, which is why this branch is kept to the local database.
            sqlMain.execute(24);
            if (struktura.hasColumn(tabela, QStringLiteral("KONS")))
                return;
            DB_JB->execute(QStringLiteral("ALTER TABLE JbSprawAkt ADD KONS CHARACTER(1)"));
        }
        // Reached by the server at each start, and by a local database just in the run that added
        // both columns. A failure is logged and the start goes on.
        if (jestDoNaprawy(*DB_JB, 25))
            sqlMain.execute(25);
    } catch (...) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TdtmMainJB.kolumnyBiezacychSprawozdan"));
    }
}

// With an installation row in PARAMS it returns true, after asking for data still marked as due.
// Without one the first-start wizard has to succeed and leave such a row, or the program is
// stopped.
bool TdtmMainJB::SprawdzPierwszeUruchomienie()
{
    rxqrParams->first();
    if (!rxqrParams->isEmpty()) {
        // The callback is optional, and the mark in CONF decides whether it is called. Its
        // presence is tested first, so the database is not queried when nobody could ask the
        // questions.
        const auto dane = uslugi().daj<UslugiSesji>().DaneInstalacji;
        if (dane && dmMainJB::DaneInstalacjiDoWpisania(*DB_JB)) {
            // Asked as the first start asked: before anyone has logged in.
            OtworzMemMain();
            if (!TblConf->active())
                TblConf->open();
            {
                const ui::BusyCursor normalny(Qt::ArrowCursor);
                dane();
            }
            // The row was opened for the questions alone; closing it makes OtworzRekordSesji begin
            // with a new, empty record.
            MemMain->close();
        }
        return true;
    }
    try {
        // With this setting the database has to be initialised by another program first, so the
        // wizard is not offered and the user is told what to do.
        if (Konfiguracja().MarvesaZJB)
            Main::ZatrzymajProgram(QStringLiteral("Przed pierwszym uruchomieniem programu <Budżet Orvena - Sprawozdania Jednostkowe> "
                                                  "należy zainicjalizować bazę z użyciem programu <Budżet Delvano>."));
        OtworzMemMain();
        if (!TblConf->active())
            TblConf->open();
        bool ukonczono = false;
        // Without a registered wizard the flag stays false and the start ends as if the user had
        // cancelled, since a session needs the PARAMS row.
        if (const auto kreator = uslugi().daj<UslugiSesji>().PierwszeUruchomienie) {
            const ui::BusyCursor normalny(Qt::ArrowCursor);   // the wizard is the user's
            ukonczono = kreator();
        }
        if (!ukonczono)
            throw EAbort();
        MemMain->close();
        // The wizard wrote the installation's row: the session reads it from now on,
        // and a wizard that reported success without writing it has not finished.
        rxqrParams->close();
        rxqrParams->open();
        if (rxqrParams->isEmpty())
            throw EAbort();
        return true;
    } catch (...) {
        Main::ZatrzymajProgram(QStringLiteral("Czynności związane z pierwszym uruchomieniem programu nie zostały ukończone z "
                                              "sukcesem. Trzeba będzie je powtórzyć przy ponownym uruchomieniu programu."));
    }
}

void TdtmMainJB::TabelaAfterOpen(db::DataSet &ds) const
{
    ZablokujPoleGeneratora(ds);
}

// Makes the server-filled key read-only, so that a form or a copy loop does not write a value into
// it. On the local database nothing is locked.
void TdtmMainJB::ZablokujPoleGeneratora(db::DataSet &ds) const
{
    if (!IsInterbase())
        return;
    try {
        const auto *t = qobject_cast<const db::Table *>(&ds);
        if (!t)
            return;
        const QString &nazwa = t->tableName();
        // The first matching name ends the search even when the field is absent, so a listed table
        // does not have its IDD locked in addition.
        for (const PoleGeneratora &p : polaGeneratorow) {
            if (nazwa == QLatin1String(p.tabela)) {
                if (db::Field *f = ds.findField(QLatin1String(p.pole)))
                    f->setReadOnly(true);
                return;
            }
        }
        if (db::Field *f = ds.findField(QStringLiteral("IDD")))
            f->setReadOnly(true);
    } catch (...) {
        // The table is already open and usable at this point, so a failed lock is logged and does
        // not undo the opening.
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TdtmMainJB.ZablokujPoleGeneratora"));
    }
}

// ---- session record ------------------------------------------------------------------------------

void TdtmMainJB::OtworzMemMain()
{
    // The record must have exactly one row, which the rest of the module edits in place. If it
    // already has, its values are kept; otherwise the table is made anew with a single empty row.
    if (MemMain->active() && MemMain->recordCount() == 1)
        return;
    MemMain->createTable();
    MemMain->append();
    MemMain->post();
}

// Fills the record from the outside in: the latest year, then the latest period in it, then the
// JST of that period. Each step reads what the one before has posted, so the order cannot be
// changed.
void TdtmMainJB::OtworzRekordSesji()
{
    OtworzMemMain();
    if (!memTemp->active())
        memTemp->createTable();

    // The latest year with a period of this program.
    rxqrROK->close();
    rxqrROK->open();
    // The years are sorted ascending as text, so the last row is the latest: "23" comes before
    // "24". With no marked period the year becomes NULL and the lists below come out empty.
    rxqrROK->last();
    MemMain->edit();
    MemMain->fieldByName(QStringLiteral("ROK")).setValue(rxqrROK->isEmpty() ? QVariant() : rxqrROK->fieldByName(QStringLiteral("ROK")).value());
    MemMain->post();

    // Its latest period: the quarter row follows its months (OKRES2 0 sorts last).
    for (db::Query *q : {rxqrOkres, rxqrOkresD}) {
        // Closed, given the year and reopened, so that both lists surely hold the year just posted
        // and not one from an earlier opening.
        q->close();
        q->params().paramByName(QStringLiteral("ROK")).setAsString(MemMain->fieldByName(QStringLiteral("ROK")).asString());
        q->open();
    }
    rxqrOkresD->last();
    MemMain->edit();
    const bool jestOkres = !rxqrOkresD->isEmpty();
    // The quarter and its OKRES2 are folded into one period code, and Okres2 is therefore set to 0
    // below. OkresOkres2 keeps OPZAM, in which the quarter and the month can still be told apart.
    MemMain->fieldByName(QStringLiteral("OKRES"))
        .setValue(jestOkres ? QVariant(uOkresy::MiesiacZKwartalu(tekst(rxqrOkresD, "OKRES"),
                                                                  rxqrOkresD->fieldByName(QStringLiteral("OKRES2")).asInteger()))
                            : QVariant());
    MemMain->fieldByName(QStringLiteral("Okres2")).setValue(0);
    MemMain->fieldByName(QStringLiteral("OkresOkres2")).setValue(jestOkres ? rxqrOkresD->fieldByName(QStringLiteral("OPZAM")).value() : QVariant());
    MemMain->fieldByName(QStringLiteral("DPOCZ")).setValue(jestOkres ? rxqrOkresD->fieldByName(QStringLiteral("DPOCZ")).value() : QVariant());
    MemMain->fieldByName(QStringLiteral("DKON")).setValue(jestOkres ? rxqrOkresD->fieldByName(QStringLiteral("DKON")).value() : QVariant());
    if (rxqrParams->active() && !rxqrParams->isEmpty())
        MemMain->fieldByName(QStringLiteral("RioW")).setValue(rxqrParams->fieldByName(QStringLiteral("RIOW")).value());
    MemMain->post();

    // The JST of the period; its first row fills the JST part of the record.
    const QString rok = MemMain->fieldByName(QStringLiteral("ROK")).asString();
    const QString okres = MemMain->fieldByName(QStringLiteral("OKRES")).asString();
    if (!rxqrS_typgm->active())
        rxqrS_typgm->open();
    // The query has no master source, so the year and the period are bound here by hand, after the
    // record has them.
    rxqrJstObs->close();
    rxqrJstObs->paramByName(QStringLiteral("ROK")).setAsString(rok);
    rxqrJstObs->paramByName(QStringLiteral("OKRES")).setAsString(okres);
    rxqrJstObs->open();
    // Called directly, so the JST part is filled whether or not the opening itself signalled a
    // move to the first row.
    srcJstObsDataChange();
    // The unit list opens after the login.
    rxqrJBObs->paramByName(QStringLiteral("ROK")).setAsString(rok);
    rxqrJBObs->paramByName(QStringLiteral("OKRES")).setAsString(okres);
}

// Copies the current JST of the period into the session record. Posting the row signals MemMain's
// observers, and OdswiezStanSesji then publishes the new ID_JST.
void TdtmMainJB::srcJstObsDataChange()
{
    // Without a JST row the record keeps the values it had; without a record there is nothing to
    // write into.
    if (!rxqrJstObs->active() || rxqrJstObs->isEmpty() || !MemMain->active() || MemMain->isEmpty())
        return;
    MemMain->edit();
    MemMain->fieldByName(QStringLiteral("Okres2")).setValue(rxqrJstObs->fieldByName(QStringLiteral("OKRES2")).value());
    // The names are the same on both sides, so one list serves for reading and writing. A field
    // added here has to exist in rxqrJstObs and in polaSesji.
    for (const char *pole : {"ID_JST", "WK", "PK", "GK", "GT", "PT", "ZWK", "NAZWA", "TYPJST", "TblTypNgmL",
                             "Wojewodztwo", "Powiat", "Gmina"})
        MemMain->fieldByName(QLatin1String(pole)).setValue(rxqrJstObs->fieldByName(QLatin1String(pole)).value());
    MemMain->post();
}

// ---- unit routines ---------------------------------------------------------------------------------

namespace dmMainJB {

TdtmMainJB *dtmMainJB()
{
    return modulSesji().data();
}

// Replaces the session's module: the former one is deleted first, so two modules do not hold
// connections at once. The application object owns the new one. Creation and opening have separate
// handlers because they are reported with different messages.
void CreateDtmMainIB()
{
    ui::BusyCursor kursor;
    try {
        ZwolnijDtmMainJB();
        modulSesji() = new TdtmMainJB(QCoreApplication::instance());
        // The constructor ran before the pointer was set, so its state was not published; this
        // call does it.
        modulSesji()->OdswiezStanSesji();
    } catch (...) {
        // The wait cursor is put back before the stop, whose message is shown to the user.
        kursor.restore();
        Main::ZatrzymajProgram(zPowodem(QStringLiteral("Błąd w czasie tworzenia modułu dostępu do bazy danych.")));
    }
    try {
        modulSesji()->SetStartData();
    } catch (...) {
        ZDutils::ObsluzBlad(QStringLiteral("dmMainJB.CreateDtmMainIB"), QString(), false, QString(), true);
        kursor.restore();
        Main::ZatrzymajProgram(zPowodem(QStringLiteral("Błąd w trakcie otwierania tabel bazy danych.")));
    }
}

void ZwolnijDtmMainJB()
{
    delete modulSesji().data();
    modulSesji() = nullptr;
}

// Registers a module made elsewhere, or none when null. The former module is not deleted and stays
// with whoever created it.
void UstawDtmMainJB(TdtmMainJB *modul)
{
    modulSesji() = modul;
    if (modul)
        modul->OdswiezStanSesji();
}

bool ZapiszZdarzenie(int, int, const QString &)
{
    return false;
}

void UzupelnijSlownikZdarzen() {}

namespace {
// CONF's code of the installation's data still to be entered (six characters).
const QString kodDanychInstalacji = QStringLiteral("DaneUz");
} // namespace

// Inserts the mark just when none is there, so repeated calls leave one row. DaneInstalacjiWpisane
// removes it once the data has been entered.
void OznaczDaneInstalacjiDoWpisania(db::Database &baza)
{
    if (!DaneInstalacjiDoWpisania(baza))
        baza.execute(QStringLiteral("INSERT INTO CONF (KOD, OPIS) VALUES (?, ?)"),
                     {kodDanychInstalacji, QStringLiteral("Dane o użytkowniku do wprowadzenia")});
}

void DaneInstalacjiWpisane(db::Database &baza)
{
    baza.execute(QStringLiteral("DELETE FROM CONF WHERE KOD = ?"), {kodDanychInstalacji});
}

bool DaneInstalacjiDoWpisania(db::Database &baza)
{
    return db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = ?"), {kodDanychInstalacji}).toInt() > 0;
}

// Gives an empty text when there is no module, or its record is closed or empty, so it can be
// called before the session has started. OkresSesji below follows the same rule.
QString RokSesji()
{
    const TdtmMainJB *m = dtmMainJB();
    return m && m->MemMain->active() && !m->MemMain->isEmpty() ? m->MemMain->fieldByName(QStringLiteral("ROK")).asString() : QString();
}

QString OkresSesji()
{
    const TdtmMainJB *m = dtmMainJB();
    return m && m->MemMain->active() && !m->MemMain->isEmpty() ? m->MemMain->fieldByName(QStringLiteral("OKRES")).asString() : QString();
}

namespace {

// The last day of the session period; an unknown one is earlier than every cut-off.
bool koniecOd(const QDate &granica)
{
    const QDate e = uOkresy::KoniecOkresu(RokSesji(), OkresSesji());
    return e.isValid() && e >= granica;
}

// The strict counterpart of koniecOd: a period ending exactly on the boundary day does not count.
bool koniecPo(const QDate &granica)
{
    const QDate e = uOkresy::KoniecOkresu(RokSesji(), OkresSesji());
    return e.isValid() && e > granica;
}

} // namespace

bool JestRokOd2004()
{
    // Two-digit years compared as text: "04" and "24" pass, "03" does not. Without a session the
    // year is empty, sorts before "04" and gives false.
    return RokSesji().compare(QLatin1String("04")) >= 0;
}

bool JestOkresWzoru2005(const QString &typSpr)
{
    // A report type with its own start day in the table uses it; the others start with periods
    // ending on 2005-09-30 or later, so the third quarter of 2005 is the first to count.
    return koniecOd(uslugi().daj<uTypySpr::PoczatkiWzorow>().wzor2005.value(typSpr, QDate(2005, 9, 30)));
}

bool JestOkresOd2006_06() { return koniecOd(QDate(2006, 6, 1)); }

bool JestOkresNowychFormularzy(const QString &typSpr)
{
    // Works like the rule for 2005 with another table and another default: a type without an entry
    // changes with the first period ending in 2008.
    return koniecOd(uslugi().daj<uTypySpr::PoczatkiWzorow>().formularze2008.value(typSpr, QDate(2008, 1, 1)));
}

// December 2011 ends on the boundary day and is not blocked; January 2012 is. The setting
// Rb34sCzast lifts the block for all periods.
bool JestBlokadaRb34Czast() { return !Konfiguracja().Rb34sCzast && koniecPo(QDate(2011, 12, 31)); }
bool JestOkresOd2014() { return koniecOd(QDate(2014, 1, 1)); }
bool JestOkresOd2018() { return koniecOd(QDate(2018, 1, 1)); }
bool JestOkresOd2019() { return koniecOd(QDate(2019, 1, 1)); }

// Needs three things together: an open TblConf, PARNUM equal to 1 in its "IsGrpw" row, and a
// session period ending in 2019 or later. A NULL number counts as switched off.
bool JestGrupowanieOd2019()
{
    const TdtmMainJB *m = dtmMainJB();
    if (!m || !m->TblConf->active())
        return false;
    const QVariant parNum = m->TblConf->lookup(QStringLiteral("KOD"), QStringLiteral("IsGrpw"), QStringLiteral("PARNUM"));
    return !parNum.isNull() && parNum.toInt() == 1 && JestOkresOd2019();
}

// Returns the name of the version valid on the chosen day, or the given name when there is no
// module, no matching row or an empty version name. A caller can therefore use the result without
// testing it.
QString PodajWersjeObiektu(const QString &nazwaObiektu, const QString &rok, const QString &okres, const QDate &data)
{
    TdtmMainJB *m = dtmMainJB();
    if (!m)
        return nazwaObiektu;
    QDate dzien = data;
    // An explicit date wins. Otherwise the last day of the period counts, and an empty year or
    // period code is filled from the session, each on its own.
    if (!dzien.isValid())
        dzien = uOkresy::KoniecOkresu(rok.isEmpty() ? RokSesji() : rok, okres.isEmpty() ? OkresSesji() : okres);
    db::Query *q = m->rxqrObiektWersja;
    q->close();
    q->paramByName(QStringLiteral("NazwaObiektu")).setAsString(nazwaObiektu);
    q->paramByName(QStringLiteral("DataWaznosci")).setAsDate(dzien);
    q->open();
    QString wynik = nazwaObiektu;
    // When several versions cover the day, the first row returned is used; the statement gives no
    // order among them.
    if (!q->isEmpty()) {
        const QString wersja = q->fieldByName(QStringLiteral("NAZWAWERSJIOBIEKTU")).asString();
        if (!wersja.isEmpty())
            wynik = wersja;
    }
    q->close();
    return wynik;
}

bool JestEksportOtago()
{
    return PrzelacznikIni::Tak(Konfiguracja().Ini.czytaj(QStringLiteral("Eksport obcy"), QStringLiteral("OTAGO")));
}

// Returns the later of `teraz` and midnight after the period's last day. For a period ending on
// 2024-03-31, a time in February gives 2024-04-01 00:00 and a time in May comes back unchanged, as
// it does for an unknown period.
QDateTime KoniecOkresu(const QString &rok, const QString &okres, const QDateTime &teraz)
{
    const QDate dzien = uOkresy::DzienPoKoncuOkresu(rok, okres);
    if (!dzien.isValid())
        return teraz;
    const QDateTime poKoncu(dzien, QTime(0, 0));
    return poKoncu > teraz ? poKoncu : teraz;
}

QDateTime KoniecOkresuSesji()
{
    return KoniecOkresu(RokSesji(), OkresSesji());
}

void SprawdzDateSprawozdania(const db::DataSet *, QString &komunikat)
{
    komunikat.clear();
}

} // namespace dmMainJB

// ---- opening a reporting period ------------------------------------------------------------------

namespace {

using Wartosci = QList<QPair<QString, QVariant>>;

// A statement on the session's main database with its values bound by name.
int wykonajSql(db::Database *baza, const QString &sql, const Wartosci &wartosci)
{
    // The query lives for this call alone and has no parent. It runs on the given connection and
    // so belongs to the transaction open there, which lets OtworzOkres undo it.
    db::Query q(nullptr, baza);
    q.setObjectName(QStringLiteral("qryOkres"));
    q.setSql(sql);
    for (const auto &w : wartosci)
        q.paramByName(w.first).setValue(w.second);
    q.execSQL();
    // Callers use the count to choose between changing and adding: 0 after an UPDATE means that
    // the row does not exist yet and an INSERT follows.
    return q.rowsAffected();
}

std::unique_ptr<db::Query> otworzSql(db::Database *baza, const QString &sql, const Wartosci &wartosci)
{
    // The caller owns the open query, which ends with the pointer. It is separate from the
    // module's datasets, so a loop over it is not upset when those are reopened.
    auto q = std::make_unique<db::Query>(nullptr, baza);
    q->setObjectName(QStringLiteral("qryOkres"));
    q->setSql(sql);
    for (const auto &w : wartosci)
        q->paramByName(w.first).setValue(w.second);
    q->open();
    return q;
}

// Trimmed because Firebird pads CHAR columns with blanks, and the results are compared with single
// letters or tested for emptiness. An absent field gives an empty text.
QString tekstPola(const db::DataSet &ds, const char *pole)
{
    const db::Field *f = ds.findField(QLatin1String(pole));
    return f ? f->asString().trimmed() : QString();
}

// OPZAM of a period row: the quarter followed by "000", or by the digits of
// -OKRES2 ("200", "100", "050").
QString opZam(const QString &okres, int okres2)
{
    switch (okres2) {
    case -200: return okres + QStringLiteral("200");
    case -100: return okres + QStringLiteral("100");
    case -50: return okres + QStringLiteral("050");
    default: return okres + QStringLiteral("000");
    }
}

// toInt alone would let "+5" or "-1" through as a two-character year, hence the digit tests. The
// size tests stand before at(), which must not be asked for a character beyond the end. "24", "3"
// with -100 passes; "24", "5" with 0 does not.
bool poprawnyOkres(const QString &rok, const QString &okres, int okres2)
{
    bool liczba = false;
    rok.toInt(&liczba);
    return rok.size() == 2 && liczba && rok.at(0).isDigit() && rok.at(1).isDigit() && okres.size() == 1
           && okres.at(0) >= QLatin1Char('1') && okres.at(0) <= QLatin1Char('4')
           && (okres2 == 0 || okres2 == -200 || okres2 == -100 || okres2 == -50);
}

// The installation's JST (PARAMS.IDJST, 0 without one) and its kind letter.
void jstInstalacji(db::Database *baza, int &idJst, QString &typJst)
{
    // Reads the first row of PARAMS; without a row the caller gets 0 and an empty letter and has
    // to handle both.
    auto q = otworzSql(baza, QStringLiteral("SELECT IDJST, TYPJST FROM PARAMS"), {});
    idJst = q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("IDJST")).asInteger();
    typJst = q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("TYPJST")).asString().trimmed();
}

} // namespace

// Created without a statement, because OtworzJstWyk and PoliczJBDop compose theirs at each call
// from the conditions needed.
void TdtmMainJB::utworzZbioryOkresu()
{
    rxqrS_JSTWyk = new db::Query(this, DB_JB.get());
    rxqrS_JSTWyk->setObjectName(QStringLiteral("rxqrS_JSTWyk"));
    rxqrJBDop = new db::Query(this, DB_JB.get());
    rxqrJBDop->setObjectName(QStringLiteral("rxqrJBDop"));
}

// Opens the JST entries valid through the whole span: begun by DPOCZ and not ended before DKON.
// The same day passed twice asks for validity on that day. An ID_JST of 0 or less means every JST.
// The result stays in rxqrS_JSTWyk and the next call replaces it. Note the order of the dates: end
// first, then start.
void TdtmMainJB::OtworzJstWyk(int ID_JST, const QDate &DKON, const QDate &DPOCZ)
{
    rxqrS_JSTWyk->close();
    rxqrS_JSTWyk->setSql(QStringLiteral("select * from S_JSTWYK where (DATA_ROZ<=:DPOCZ) and (DATA_ZAK>=:DKON)")
                         + (ID_JST > 0 ? QStringLiteral(" and ID_JST=:ID_JST") : QString())
                         + QStringLiteral(" order by WK,PK,GK,GT"));
    rxqrS_JSTWyk->paramByName(QStringLiteral("DPOCZ")).setAsDate(DPOCZ);
    rxqrS_JSTWyk->paramByName(QStringLiteral("DKON")).setAsDate(DKON);
    if (ID_JST > 0)
        rxqrS_JSTWyk->paramByName(QStringLiteral("ID_JST")).setAsInteger(ID_JST);
    rxqrS_JSTWyk->open();
}

// Counts the units valid through the span, optionally of one JST or a single unit. It also leaves
// rxqrJBDop open on those rows, and PrzepiszDoNowegoOkresu walks them after the count.
int TdtmMainJB::PoliczJBDop(int ID_JST, int ID_JB, const QDate &DKON, const QDate &DPOCZ)
{
    rxqrJBDop->close();
    rxqrJBDop->setSql(QStringLiteral("select * from JBDOP where (DPOCZ<=:DPOCZ) and (DKON>=:DKON)")
                      + (ID_JST > 0 ? QStringLiteral(" and ID_JST=:ID_JST") : QString())
                      + (ID_JB > 0 ? QStringLiteral(" and ID_JB=:ID_JB") : QString())
                      + QStringLiteral(" order by WK,PK,GK,GT,ID_JB"));
    rxqrJBDop->paramByName(QStringLiteral("DPOCZ")).setAsDate(DPOCZ);
    rxqrJBDop->paramByName(QStringLiteral("DKON")).setAsDate(DKON);
    // Bound under the same condition that put the marker into the text above; a parameter the
    // statement does not contain must not be asked for.
    if (ID_JST > 0)
        rxqrJBDop->paramByName(QStringLiteral("ID_JST")).setAsInteger(ID_JST);
    if (ID_JB > 0)
        rxqrJBDop->paramByName(QStringLiteral("ID_JB")).setAsInteger(ID_JB);
    rxqrJBDop->open();
    return rxqrJBDop->active() ? rxqrJBDop->recordCount() : -1;
}

// Opens a reporting period for work. False means that the codes were wrong, the transaction could
// not start, or the writing failed and was rolled back. True means that the period is committed,
// even when refreshing the lists afterwards fails. With `wierszeIstnieja` period rows already
// present keep their dates and the JST row is not rewritten.
bool TdtmMainJB::OtworzOkres(const QString &ROK, const QString &OKRES, bool przepiszWykazRb3x, bool przepiszPlany,
                             int OKRES2, bool wierszeIstnieja)
{
    const QString kontekst = QStringLiteral("TdtmMainJB.OtworzOkres");
    if (!poprawnyOkres(ROK, OKRES, OKRES2)) {
        ZDutils::KomunikatX(QStringLiteral("Niepoprawny okres sprawozdawczy (rok \"%1\", okres \"%2\", %3).")
                                .arg(ROK, OKRES)
                                .arg(OKRES2),
                            ZDutils::KomunikatFlaga::Blad);
        return false;
    }
    // Two notations run side by side from here: the period tables are keyed by the quarter and
    // OKRES2, while the JST, unit and report rows use this single code with an OKRES2 of 0.
    const QString kod = uOkresy::MiesiacZKwartalu(OKRES, OKRES2);
    const QDate dpocz = uOkresy::PoczatekOkresu(ROK, kod);
    const QDate dkon = uOkresy::KoniecOkresu(ROK, kod);

    // One transaction of its own: work already in a transaction could not be
    // undone on its own, so that is refused like a lock that cannot be taken.
    db::Database *baza = DB_JB.get();
    const QString bladBlokady = QStringLiteral("Błąd w trakcie blokowania dostępu do danych.");
    try {
        if (baza->inTransaction())
            throw EDatabaseError(QStringLiteral("Baza danych jest w trakcie innej transakcji."));
        baza->startTransaction();
    } catch (...) {
        ZDutils::ObsluzBlad(kontekst, bladBlokady, true, QString(), false);
        return false;
    }

    try {
        if (const auto przepiszGrupy = uslugi().daj<UslugiSesji>().PrzepiszGrupyDoOkresu)
            przepiszGrupy(OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}, OKRES2));
        const QDateTime teraz = QDateTime::currentDateTime();
        // A whole quarter is entered in both period tables, a month in OKRESD alone. Statement 2
        // of the start script also relies on OKRESD containing each period that OKRES has.
        if (OKRES2 == 0)
            zapiszWierszOkresu(QStringLiteral("OKRES"), OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}), dpocz, dkon, teraz,
                               wierszeIstnieja);
        zapiszWierszOkresu(QStringLiteral("OKRESD"), OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}, OKRES2), dpocz, dkon, teraz,
                           wierszeIstnieja);
        // Comes before the units are copied, because the next call refreshes an open rxqrJstObs
        // and should then show the period's JST.
        if (!wierszeIstnieja)
            ZapiszJstOkresu(ROK, kod, dkon, 0);
        PrzepiszDoNowegoOkresu(ROK, kod, {}, przepiszWykazRb3x, przepiszPlany, dkon, 0);
        baza->commit();
    } catch (...) {
        // Undone before the user is told, so that no lock of this transaction is held while the
        // message waits for an answer.
        try {
            baza->rollback();
        } catch (...) {
            // The period's failure is told below; a rollback that fails too leaves the transaction to the engine.
        }
        PleaseWait::PleaseWaitPokaz(false);
        // Another workstation that opened the same period meanwhile meets
        // this one on the period's keys (or, on the server, on its rows):
        // told in words, the engine's text goes to the log only.
        bool innaStacja = false;
        QString tekstSilnika;
        // Rethrown to sort the failure by its type. When this inner handler ends, the outer
        // exception is the current one again, so ObsluzBlad below still runs in its context.
        try {
            throw;
        } catch (const EDBEngineError &e) {
            innaStacja = e.isKeyViolation() || e.errorCode() == EDBEngineError::LockConflict;
            tekstSilnika = e.message();
        } catch (...) {
            // Not an engine error: told below as a failure of its own.
        }
        if (innaStacja)
            ZDutils::ObsluzBlad(kontekst,
                                QStringLiteral("Inna stacja robocza otwiera albo otworzyła w tym czasie okres "
                                               "sprawozdawczy %1 roku 20%2. Baza danych pozostała bez zmian; "
                                               "wybierz okres ponownie.")
                                    .arg(uOkresy::NazwaOkresu(kod), ROK),
                                false, tekstSilnika, false);
        else
            ZDutils::ObsluzBlad(kontekst,
                                QStringLiteral("Nie udało się otworzyć okresu sprawozdawczego %1 roku 20%2. "
                                               "Baza danych pozostała bez zmian.")
                                    .arg(uOkresy::NazwaOkresu(kod), ROK),
                                true, QString(), false);
        return false;
    }
    PleaseWait::PleaseWaitPokaz(false);

    // The new period can be chosen at once.
    try {
        // Runs after the commit and outside its handler: a failed refresh is reported, but the
        // period exists and the result stays true.
        odswiezOkresy(OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}, OKRES2));
    } catch (...) {
        ZDutils::ObsluzBlad(kontekst, QStringLiteral("Okres sprawozdawczy został otwarty, ale nie udało się odświeżyć listy okresów."),
                            true, QString(), true);
    }
    return true;
}

// Writes one period row in one of three ways: a row opened earlier gets its mark and time stamp,
// another existing row is rewritten, and an absent one is inserted. `tabela` goes into the SQL
// text as it is, so it must be a fixed name from the code.
void TdtmMainJB::zapiszWierszOkresu(const QString &tabela, const OkresSprawozdawczy &okres, const QDate &dpocz,
                                    const QDate &dkon, const QDateTime &teraz, bool otwartyWczesniej)
{
    db::Database *baza = DB_JB.get();
    const QString &ROK = okres.ROK, &OKRES = okres.OKRES;
    const int OKRES2 = okres.OKRES2;
    const Wartosci klucz = {{QStringLiteral("ROK"), ROK}, {QStringLiteral("OKRES"), OKRES}, {QStringLiteral("OKRES2"), OKRES2}};
    const QString warunek = QStringLiteral(" WHERE ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2");
    const bool okresD = tabela == QLatin1String("OKRESD");
    const QString typOkresu = OKRES2 == 0 ? QStringLiteral("K") : QStringLiteral("M");
    // Read before writing for two reasons: whether the row exists decides the statement, and its
    // old OPOTW has to be carried over.
    auto wiersz = otworzSql(baza, QStringLiteral("SELECT OPOTW FROM ") + tabela + warunek, klucz);

    Wartosci wartosci = klucz;
    wartosci << qMakePair(QStringLiteral("TYPOKRESU"), QVariant(typOkresu))
             << qMakePair(QStringLiteral("OTWARCIE"), QVariant(teraz))
             << qMakePair(QStringLiteral("TSTAMP"), QVariant(teraz))
             << qMakePair(QStringLiteral("DPOCZ"), QVariant(dpocz))
             << qMakePair(QStringLiteral("DKON"), QVariant(dkon));
    // OPZAM is a column written for OKRESD alone. The value, the SET list and the INSERT text
    // depend on the same flag, so that the bound names match the statement.
    if (okresD)
        wartosci << qMakePair(QStringLiteral("OPZAM"), QVariant(opZam(OKRES, OKRES2)));
    // The mark of this program goes in once: a second opening leaves it as it is.
    QString opOtw = wiersz->isEmpty() ? QString() : wiersz->fieldByName(QStringLiteral("OPOTW")).asString().trimmed();
    // The other letters stay: "A" becomes "AB", "AB" is left alone and a new row gets "B".
    if (!opOtw.contains(QLatin1Char('B')))
        opOtw += QLatin1Char('B');
    wartosci << qMakePair(QStringLiteral("OPOTW"), QVariant(opOtw));

    const QString zmiany = QStringLiteral("TYPOKRESU=:TYPOKRESU, OTWARCIE=:OTWARCIE, TSTAMP=:TSTAMP, DPOCZ=:DPOCZ, DKON=:DKON, OPOTW=:OPOTW")
                           + (okresD ? QStringLiteral(", OPZAM=:OPZAM") : QString());
    // Dates, kind and opening time stay as they were at the first opening. Just the two values
    // this statement names are bound, not the full list built above.
    if (!wiersz->isEmpty() && otwartyWczesniej) {
        wykonajSql(baza, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET OPOTW=:OPOTW, TSTAMP=:TSTAMP") + warunek,
                   klucz + Wartosci{qMakePair(QStringLiteral("OPOTW"), QVariant(opOtw)),
                                    qMakePair(QStringLiteral("TSTAMP"), QVariant(teraz))});
    } else if (!wiersz->isEmpty()) {
        wykonajSql(baza, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + zmiany + warunek, wartosci);
    } else {
        wykonajSql(baza,
                   QStringLiteral("INSERT INTO ") + tabela
                       + (okresD ? QStringLiteral(" (ROK, OKRES, OKRES2, TYPOKRESU, OTWARCIE, TSTAMP, DPOCZ, DKON, OPOTW, OPZAM) "
                                                  "VALUES (:ROK, :OKRES, :OKRES2, :TYPOKRESU, :OTWARCIE, :TSTAMP, :DPOCZ, :DKON, :OPOTW, :OPZAM)")
                                 : QStringLiteral(" (ROK, OKRES, OKRES2, TYPOKRESU, OTWARCIE, TSTAMP, DPOCZ, DKON, OPOTW) "
                                                  "VALUES (:ROK, :OKRES, :OKRES2, :TYPOKRESU, :OTWARCIE, :TSTAMP, :DPOCZ, :DKON, :OPOTW)")),
                   wartosci);
    }
}

// Writes the installation's JST into JSTOBS for the period, as the register has it on the given
// day, together with the names of its commune, county and voivodeship. Works within the caller's
// transaction.
void TdtmMainJB::ZapiszJstOkresu(const QString &ROK, const QString &OKRES, const QDate &data, int OKRES2)
{
    db::Database *baza = DB_JB.get();
    int idJst = 0;
    QString typ;
    jstInstalacji(baza, idJst, typ);
    if (idJst <= 0)
        return;
    OtworzJstWyk(idJst, data, data);
    // Without a register entry valid on that day, or with a nameless one, nothing is written and a
    // row already present stays as it is.
    if (rxqrS_JSTWyk->isEmpty() || tekstPola(*rxqrS_JSTWyk, "NAZWA").isEmpty())
        return;

    Wartosci wartosci = {{QStringLiteral("ROK"), ROK},
                         {QStringLiteral("OKRES"), OKRES},
                         {QStringLiteral("OKRES2"), OKRES2},
                         {QStringLiteral("ID_JST"), idJst}};
    // These values must be collected before the walk below, because wGore reopens the same
    // rxqrS_JSTWyk on the parent and the JST's own row is then gone.
    for (const char *pole : {"NAZWA", "REGON", "WK", "PK", "GK", "GT", "PT", "ZWK", "TYPJST", "GMINAG"})
        wartosci << qMakePair(QString::fromLatin1(pole), rxqrS_JSTWyk->fieldByName(QLatin1String(pole)).value());

    // The names of the commune, county and voivodeship, walking up the
    // PARENT chain from the JST itself.
    const QString rodzaj = tekstPola(*rxqrS_JSTWyk, "TYPJST");
    QString nazwa = tekstPola(*rxqrS_JSTWyk, "NAZWA");
    int rodzic = rxqrS_JSTWyk->fieldByName(QStringLiteral("PARENT")).asInteger();
    // Moves one level up: `nazwa` becomes the parent's name and `rodzic` the parent's own parent.
    // Where the chain breaks both are emptied, so later steps yield empty names and do not repeat
    // the lower one.
    auto wGore = [&] {
        nazwa.clear();
        if (rodzic > 0) {
            OtworzJstWyk(rodzic, data, data);
            if (!rxqrS_JSTWyk->isEmpty()) {
                nazwa = tekstPola(*rxqrS_JSTWyk, "NAZWA");
                rodzic = rxqrS_JSTWyk->fieldByName(QStringLiteral("PARENT")).asInteger();
                return;
            }
        }
        rodzic = 0;
    };
    QString gmina, powiat, wojewodztwo;
    // The letter tells the level at which the chain starts. "G" takes its own name as commune, the
    // parent's as county and the next one's as voivodeship; "M" and "P" start with the county, "W"
    // with the voivodeship. Another letter leaves the three names empty.
    if (rodzaj == QLatin1String("G")) {
        gmina = nazwa;
        wGore();
    }
    if (rodzaj == QLatin1String("G") || rodzaj == QLatin1String("M") || rodzaj == QLatin1String("P")) {
        powiat = nazwa;
        wGore();
    }
    if (rodzaj == QLatin1String("G") || rodzaj == QLatin1String("M") || rodzaj == QLatin1String("P")
        || rodzaj == QLatin1String("W"))
        wojewodztwo = nazwa;
    wartosci << qMakePair(QStringLiteral("GMINA"), QVariant(gmina)) << qMakePair(QStringLiteral("POWIAT"), QVariant(powiat))
             << qMakePair(QStringLiteral("WOJEWODZTWO"), QVariant(wojewodztwo));

    // Tried first, so opening a period again changes the row in place; the INSERT follows just
    // when no row had this key, and both use the same bound values.
    const int zmienione = wykonajSql(
        baza,
        QStringLiteral("UPDATE JSTOBS SET NAZWA=:NAZWA, REGON=:REGON, WK=:WK, PK=:PK, GK=:GK, GT=:GT, PT=:PT, ZWK=:ZWK, "
                       "TYPJST=:TYPJST, GMINAG=:GMINAG, GMINA=:GMINA, POWIAT=:POWIAT, WOJEWODZTWO=:WOJEWODZTWO "
                       "WHERE ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JST=:ID_JST"),
        wartosci);
    if (zmienione == 0)
        wykonajSql(baza,
                   QStringLiteral("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA, REGON, WK, PK, GK, GT, PT, ZWK, TYPJST, "
                                  "GMINAG, GMINA, POWIAT, WOJEWODZTWO) VALUES (:ROK, :OKRES, :OKRES2, :ID_JST, :NAZWA, :REGON, "
                                  ":WK, :PK, :GK, :GT, :PT, :ZWK, :TYPJST, :GMINAG, :GMINA, :POWIAT, :WOJEWODZTWO)"),
                   wartosci);
    if (rxqrJstObs->active())
        rxqrJstObs->refresh();
}

// Fills a period in stages that build on each other: units, then the list of reports, then the
// Rb3x list if wanted, then the plans if wanted. Repeating it is possible, because unit rows are
// changed where they exist and added where they do not. `jednostki` narrows the second stage; the
// others take the period's units.
void TdtmMainJB::PrzepiszDoNowegoOkresu(const QString &ROK, const QString &OKRES, const QList<int> &jednostki,
                                        bool przepiszWykazRb3x, bool przepiszPlany, const QDate &data, int OKRES2)
{
    db::Database *baza = DB_JB.get();
    // The units of the JST of the session's unit list (every JST when it is empty).
    const int idJst = rxqrJBObs->active() && !rxqrJBObs->isEmpty() ? rxqrJBObs->fieldByName(QStringLiteral("ID_JST")).asInteger() : 0;
    // Called for more than the number: the query it leaves open is what the loop below walks. The
    // day is passed as both start and end, so units valid on it are taken.
    const int ile = PoliczJBDop(idJst, 0, data, data);
    // Each stage shows its own progress bar; the window goes with this call, however it ends.
    const PleaseWait::Zakres czekanie;
    PleaseWait::PleaseWaitPokaz(false);
    // The bar needs a length of at least 1; the count is 0 without units and -1 when the query did
    // not open.
    PleaseWait::PleaseWaitPokaz(true, qMax(ile, 1));
    PleaseWait::PleaseWaitInfo(QStringLiteral("Przepisuję jednostki do nowego okresu."), true);
    const Wartosci okres = {{QStringLiteral("ROK"), ROK}, {QStringLiteral("OKRES"), OKRES}, {QStringLiteral("OKRES2"), OKRES2}};
    for (rxqrJBDop->first(); !rxqrJBDop->eof(); rxqrJBDop->next()) {
        const db::DataSet &j = *rxqrJBDop;
        Wartosci w = okres;
        w << qMakePair(QStringLiteral("ID_JB"), j.fieldByName(QStringLiteral("ID_JB")).value())
          << qMakePair(QStringLiteral("NAZWA_S"), j.fieldByName(QStringLiteral("NAZWA_S")).value());
        // A unit already in the period gets its short name refreshed; its other columns keep the
        // values of the first copy.
        const int zmienione = wykonajSql(
            baza, QStringLiteral("UPDATE JBOBS SET NAZWA_S=:NAZWA_S WHERE ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 AND ID_JB=:ID_JB"), w);
        if (zmienione == 0) {
            for (const char *pole : {"ID_JST", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "TYP_JB"})
                w << qMakePair(QString::fromLatin1(pole), j.fieldByName(QLatin1String(pole)).value());
            // The full name is called URZAD in JBDOP and NAZWA in JBOBS, so it cannot go through
            // the list of equal names above.
            w << qMakePair(QStringLiteral("NAZWA"), j.fieldByName(QStringLiteral("URZAD")).value());
            wykonajSql(baza,
                       QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, NAZWA_S, REGON, REGON_2, WK, PK, GK, GT, "
                                      "PT, TYP_JB) VALUES (:ROK, :OKRES, :OKRES2, :ID_JST, :ID_JB, :NAZWA, :NAZWA_S, :REGON, :REGON_2, "
                                      ":WK, :PK, :GK, :GT, :PT, :TYP_JB)"),
                       w);
        }
        PleaseWait::PleaseWaitKrok(false);
    }
    rxqrJBDop->close();
    if (rxqrJstObs->active())
        rxqrJstObs->refresh();

    // Follows the loop because it selects its units from JBOBS, where the loop has just written
    // them.
    UtworzListeSprawozdan(ROK, OKRES, jednostki, data, OKRES2);

    if (przepiszWykazRb3x) {
        PleaseWait::PleaseWaitInfo(QStringLiteral("Przepisuję wykaz sprawozdań Rb3x do nowego okresu."), true);
        if (const auto odtworzWykaz = uslugi().daj<UslugiSesji>().OdtworzWykazSprawozdan) {
            // Every unit of the period is handed on, read from JBOBS after the copying, so units
            // that were there before are included.
            auto obs = otworzSql(baza,
                                 QStringLiteral("SELECT ID_JST, ID_JB FROM JBOBS WHERE ROK=:ROK AND OKRES=:OKRES AND OKRES2=:OKRES2 ORDER BY ID_JB"),
                                 okres);
            for (obs->first(); !obs->eof(); obs->next())
                odtworzWykaz(*baza, obs->fields(0).asInteger(), obs->fields(1).asInteger(),
                             OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}, OKRES2));
        }
        // Runs after the list has been restored for each unit, so that the positions it brought in
        // also get their report headers.
        UtworzListeRb3x(ROK, OKRES);
    }

    const auto przepiszPlan = uslugi().daj<UslugiSesji>().PrzepiszPlan;
    if (przepiszPlany && przepiszPlan) {
        PleaseWait::PleaseWaitInfo(QStringLiteral("Przepisuję plany finansowe do nowego okresu."), true);
        // Placed last so that it sees the reports registered by the stages above. The left join
        // keeps units without a report as rows with a NULL type, which the loop has to pass over.
        auto akt = otworzSql(baza,
                             QStringLiteral("SELECT J.ID_JST, J.ID_JB, S.TYPSPR, S.PODTYP FROM JBOBS J LEFT JOIN JBSPRAWAKT S ON "
                                            "S.ID_JB=J.ID_JB AND S.ID_JST=J.ID_JST AND S.ROK=J.ROK AND S.OKRES=J.OKRES AND "
                                            "S.OKRES2=J.OKRES2 WHERE J.ROK=:ROK AND J.OKRES=:OKRES AND J.OKRES2=:OKRES2 "
                                            "ORDER BY J.ID_JB, S.TYPSPR, S.PODTYP"),
                             okres);
        for (akt->first(); !akt->eof(); akt->next()) {
            if (akt->fields(2).isNull())
                continue;
            przepiszPlan(*baza, KluczSprawozdania{.ID_JST = akt->fields(0).asInteger(),
                                                  .ID_JB = akt->fields(1).asInteger(),
                                                  .okres = OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}, OKRES2),
                                                  .TYPSPR = akt->fields(2).asString().trimmed(),
                                                  .PODTYP = akt->fields(3).asInteger(),
                                                  .CZAST = 0});
        }
    }
}

// Pairs each unit of the period with each report type JBS_TYPOKR lists for it, and registers the
// pairs that fit the unit's kind. An empty `jednostki` means all units. Without the registration
// service nothing is done.
void TdtmMainJB::UtworzListeSprawozdan(const QString &ROK, const QString &OKRES, const QList<int> &jednostki,
                                       const QDate &, int OKRES2)
{
    db::Database *baza = DB_JB.get();
    int idJstInstalacji = 0;
    QString K;
    jstInstalacji(baza, idJstInstalacji, K);
    // The unit list filter holds numbers only.
    QStringList lista;
    for (int id : jednostki)
        lista << QString::number(id);
    auto q = otworzSql(baza,
                       QStringLiteral("SELECT J.TYP_JB, J.ID_JST, J.ID_JB, T.TYPSPR, T.GMPW FROM JBOBS J, JBS_TYPOKR T "
                                      "WHERE J.ROK=:ROK AND J.OKRES=:OKRES AND J.OKRES2=:OKRES2 AND T.OKRES=J.OKRES AND "
                                      "T.OKRES2=J.OKRES2")
                           + (lista.isEmpty() ? QString() : QStringLiteral(" AND J.ID_JB IN (") + lista.join(QLatin1Char(',')) + QLatin1Char(')'))
                           + QStringLiteral(" ORDER BY J.ID_JB, T.TYPSPR"),
                       {{QStringLiteral("ROK"), ROK}, {QStringLiteral("OKRES"), OKRES}, {QStringLiteral("OKRES2"), OKRES2}});
    const PleaseWait::Zakres czekanie;
    PleaseWait::PleaseWaitPokaz(false);
    PleaseWait::PleaseWaitPokaz(true, qMax(q->recordCount(), 1));
    PleaseWait::PleaseWaitInfo(QStringLiteral("Tworzę listę sprawozdań dla nowego okresu."), true);
    const auto zarejestruj = uslugi().daj<UslugiSesji>().ZarejestrujSprawozdanie;
    if (!zarejestruj)
        return;
    const bool jestK = !K.isEmpty();
    for (q->first(); !q->eof(); q->next()) {
        const QString typJb = q->fields(0).asString().trimmed();
        const QString typ = q->fields(3).asString().trimmed();
        const QString gmpw = q->fields(4).asString();
        // A type no longer made in the year is not registered (its launcher stays off too).
        if (!UprawnieniaOkna::TypWRoku(typ, ROK)) {
            // A skipped pair still moves the bar, whose length is the number of rows and not of
            // registrations.
            PleaseWait::PleaseWaitKrok(false);
            continue;
        }
        const bool R = gmpw.contains(QLatin1Char('R'));
        // The test for K is needed because contains with an empty text is true for every string;
        // an installation without a kind letter would otherwise match all types.
        const bool dlaK = jestK && gmpw.contains(K);
        bool rejestruj = false;
        // The unit's kind picks the rule. "G" takes types marked "R"; "B" takes those
        // JestDlaZakladow accepts that carry the installation's letter; others take types outside
        // the plan, without "R", carrying that letter. With K "M" and GMPW "MP" an ordinary unit
        // is registered and a "G" unit is not. JST 10381 also accepts types marked "S".
        if (typJb == QLatin1String("G"))
            rejestruj = R;
        else if (typJb == QLatin1String("B"))
            rejestruj = uTypySpr::JestDlaZakladow(typ) && dlaK;
        else if (!uTypySpr::JestZPlanu(typ))
            rejestruj = !R && (dlaK || (idJstInstalacji == 10381 && gmpw.contains(QLatin1Char('S'))));
        if (rejestruj)
            zarejestruj(*baza, KluczSprawozdania{.ID_JST = q->fields(1).asInteger(),
                                                 .ID_JB = q->fields(2).asInteger(),
                                                 .okres = OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}),
                                                 .TYPSPR = typ,
                                                 .PODTYP = -1});
        PleaseWait::PleaseWaitKrok(false);
    }
}

// Turns planned positions into registered reports for the installation's JST, with OKRES compared
// to the plan's KWARTAL.
void TdtmMainJB::UtworzListeRb3x(const QString &ROK, const QString &OKRES)
{
    db::Database *baza = DB_JB.get();
    int idJst = 0;
    QString typ;
    jstInstalacji(baza, idJst, typ);
    PleaseWait::PleaseWaitInfo(QStringLiteral("Tworzę listę sprawozdań Rb3x dla nowego okresu."), true);
    const auto zarejestruj = uslugi().daj<UslugiSesji>().ZarejestrujSprawozdanie;
    if (!zarejestruj)
        return;
    auto plan = otworzSql(baza,
                          // Only the positions still without their header: the list of a whole JST is
                          // walked each time "Wykaz sprawozdań" closes.
                          QStringLiteral("SELECT P.TYPSPR, P.PODTYP, P.ID_JB FROM JBSPRAWPLAN P WHERE P.ROK=:ROK AND "
                                         "P.KWARTAL=:OKRES AND P.ID_JST=:ID_JST AND NOT EXISTS (SELECT 1 FROM JBSPRAWAKT A "
                                         "WHERE A.ID_JB=P.ID_JB AND A.ID_JST=P.ID_JST AND A.ROK=P.ROK AND A.OKRES=P.KWARTAL "
                                         "AND A.OKRES2=0 AND A.TYPSPR=P.TYPSPR AND A.PODTYP=P.PODTYP AND A.CZAST=0) "
                                         "ORDER BY P.ID_JB, P.TYPSPR, P.PODTYP"),
                          {{QStringLiteral("ROK"), ROK}, {QStringLiteral("OKRES"), OKRES}, {QStringLiteral("ID_JST"), idJst}});
    // Positions that already have a header were left out by the query, so a repeated call
    // registers what has been added to the plan since.
    for (plan->first(); !plan->eof(); plan->next())
        zarejestruj(*baza, KluczSprawozdania{.ID_JST = idJst,
                                             .ID_JB = plan->fields(2).asInteger(),
                                             .okres = OkresSprawozdawczy(Rok{ROK}, KodOkresu{OKRES}),
                                             .TYPSPR = plan->fields(0).asString().trimmed(),
                                             .PODTYP = plan->fields(1).asInteger()});
}

// Brings the period lists up to date after the commit and leaves tblOkresD open, filtered to the
// periods of this program and placed on the new one.
void TdtmMainJB::odswiezOkresy(const OkresSprawozdawczy &okres)
{
    const QString &ROK = okres.ROK, &OKRES = okres.OKRES;
    const int OKRES2 = okres.OKRES2;
    tblOkresD->close();
    tblOkresD->setFiltered(true);
    tblOkresD->open();
    // The key has three parts because a quarter and its months share ROK and OKRES and differ in
    // OKRES2 alone.
    tblOkresD->locate(QStringLiteral("ROK;OKRES;OKRES2"), QVariantList{ROK, OKRES, OKRES2});
    if (tblOkres->active())
        tblOkres->refresh();
    // Queries in use are closed and opened again so that they read the new rows; one that was
    // closed stays closed for its owner to open.
    for (db::Query *q : {rxqrROK, rxqrOkres, rxqrOkresD})
        if (q->active()) {
            q->close();
            q->open();
        }
}
