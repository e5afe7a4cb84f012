#pragma once
// The database session: the one data module that holds the program's
// connection to its database (local SQLite file or Firebird server), the
// session record of the chosen year, period and JST, the shared settings
// table CONF, the period tables, the start script, and the predicates and
// lookups that depend on the session period.
//
// The storage follows the configuration: an empty GDBPath is the local
// database, the file NazwaPlikuBazy() in the data folder PathData (built with
// the program's layout when missing); anything else names the server
// database ("host:/path/db.fdb", or a bare path for embedded access).
#include "core/OkresSprawozdawczy.h"
#include "platform/db/Database.h"
#include "platform/db/SqlScript.h"
#include "platform/ui/DataModule.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <memory>

namespace db {
class DataSet;
class DataSource;
class MemTable;
class Query;
class Table;
} // namespace db

class TDBPingJBDataModule;

class TdtmMainJB : public ui::DataModule {
    Q_OBJECT
public:
    explicit TdtmMainJB(QObject *owner = nullptr);
    ~TdtmMainJB() override;

    // ---- connections -------------------------------------------------------------------------
    // The main connection and the second one of the report modules and the upgrade.
    std::unique_ptr<db::Database> DB_JB;
    std::unique_ptr<db::Database> DBi_JB;

    // The local database's file name in the data folder.
    static QString NazwaPlikuBazy() { return QStringLiteral("orvena-jb.sqlite"); }
    // The server user when the configuration names none.
    static QString DomyslnyUzytkownikSerwera() { return QStringLiteral("SYSDBA"); }
    // How both databases connect, from the configuration (GDBPath, PathData,
    // UserInterbase, PasswordInterbase). A server password is never made up:
    // without PasswordInterbase it is empty.
    static db::ConnectionSettings UstawieniaPolaczenia();
    // A server connection without a password: the user is asked for it
    // (ui::dialogs()); a cancelled or empty answer refuses the start
    // (EAbstractError). Other settings are left as they are.
    static void UzupelnijHasloSerwera(db::ConnectionSettings &s);

    // ---- the start -------------------------------------------------------------------------------
    // Connects both databases and opens the session: PARAMS, the first-run
    // check, the period repair, CONF, the session record and the keep-alive.
    // Failures stop the program (Main::ZatrzymajProgram) or reach the caller.
    void SetStartData();
    // A database with no PARAMS row runs the first-run wizard; false or an
    // exception ends the session start. The installation's data that the
    // first start asked for and that were never stored (the program ended
    // in their window) are asked for again (UslugiSesji::DaneInstalacji).
    bool SprawdzPierwszeUruchomienie();

    // ---- storage -----------------------------------------------------------------------------------
    bool IsInterbase() const { return m_rodzajBazy == 1; }
    // Server when GDBPath, without surrounding blanks, is not empty.
    void UstawRodzajBazy();
    // Writes the storage kind, the databases and the session record's period,
    // unit and JST into the session's state (core/StanSesji.h) when this is
    // the session module; it runs by itself whenever the record changes.
    void OdswiezStanSesji() const;
    // After-open hook of tables: on the server, the key the server fills
    // itself is made read-only. Never raises.
    void TabelaAfterOpen(db::DataSet &ds) const;
    void ZablokujPoleGeneratora(db::DataSet &ds) const;

    // The start script: statements addressed by position (0..70 on the local
    // database, 0..43 on the server). Other modules execute statements by number.
    db::SqlScript sqlMain;
    db::SqlScript sqlMain1;
    static QString TekstSqlMain(bool serwer);

    // ---- session record (one row) -----------------------------------------------------------------
    // ROK, OKRES, Okres2, DPOCZ, DKON, ID_JST, ID_JB, TYPJST, WK, PK, GK, GT, PT,
    // REGON, RIO, ZWK, NAZWA, Gmina, Powiat, Wojewodztwo, TblTypNgmL, RioW,
    // OkresOkres2, OkresNazwa (calculated), REGON_2.
    db::MemTable *MemMain = nullptr;
    db::DataSource *srcMemMain = nullptr;
    db::MemTable *memTemp = nullptr;       // NazwaJedn, ID_JB: the unit chosen last
    // Opens the session record with its one row (kept when already open).
    void OtworzMemMain();
    // Chooses the session period (the latest one of this program) and the JST.
    void OtworzRekordSesji();
    // Copies the current JST row into the session record.
    void srcJstObsDataChange();

    // ---- periods -------------------------------------------------------------------------------------
    db::Query *rxqrROK = nullptr;          // years with a period of this program
    db::Query *rxqrOkres = nullptr;        // quarters of the session year
    db::Query *rxqrOkresD = nullptr;       // quarters and months of the session year
    db::Table *tblOkres = nullptr;
    db::Table *tblOkresD = nullptr;        // filtered to the periods of this program

    // ---- opening a reporting period ------------------------------------------------------------
    // Opens a period for this program. OKRES is the quarter "1".."4"; OKRES2
    // is 0 for the quarter, -200, -100 or -50 for its first, second or third
    // month. The work:
    //  - the unit-group memberships copied into the period (UslugiSesji::PrzepiszGrupyDoOkresu);
    //  - the quarter's row of OKRES (a quarter only) and the period's row of
    //    OKRESD inserted or edited (type, opening moment, first and last day,
    //    OPZAM of OKRESD) and marked "B" in OPOTW; a row that has the mark
    //    keeps it as it is;
    //  - unless `wierszeIstnieja` (the period was opened by the sibling
    //    program, which keeps the JST's rows of its periods), the
    //    installation JST's row of JSTOBS (ZapiszJstOkresu);
    //  - the units and the report registry (PrzepiszDoNowegoOkresu), with the
    //    planned-report lists and the plans when asked.
    // From the second step on a month is addressed by its own code ("A".."L")
    // with OKRES2 0. Everything is one transaction on DB_JB, which must not be
    // in a transaction already: after any failure (reported to the user here)
    // nothing of it is stored and the answer is false. Opening an open period
    // again adds nothing. On success tblOkresD is open with its filter on and
    // stands on the period's row, and the period lists are re-read; the
    // session period is left as it was (the caller switches it).
    bool OtworzOkres(const QString &ROK, const QString &OKRES, bool przepiszWykazRb3x, bool przepiszPlany,
                     int OKRES2, bool wierszeIstnieja);
    // The installation JST's row of JSTOBS for a period (ROK, OKRES, OKRES2):
    // names, codes and kind from its S_JSTWYK row valid on `data`, and the
    // names of its commune, county and voivodeship found up the PARENT chain.
    // Nothing is written when the installation has no JST or the JST has no
    // row valid on that day.
    void ZapiszJstOkresu(const QString &ROK, const QString &OKRES, const QDate &data, int OKRES2);
    // The units valid on `data` into the period's unit list JBOBS (a unit
    // already listed gets its current short name), then the period's report
    // registry (UtworzListeSprawozdan, for the listed units only when
    // `jednostki` is not empty); with przepiszWykazRb3x the units' planned
    // reports rebuilt from the earlier periods and registered
    // (UtworzListeRb3x); with przepiszPlany the plans of the registered
    // reports copied from the previous period. Failures reach the caller.
    void PrzepiszDoNowegoOkresu(const QString &ROK, const QString &OKRES, const QList<int> &jednostki,
                                bool przepiszWykazRb3x, bool przepiszPlany, const QDate &data, int OKRES2);
    // Registers the reports the units of the period owe by JBS_TYPOKR (GMPW:
    // the JST kinds whose units owe a type, "R" unit groups).
    void UtworzListeSprawozdan(const QString &ROK, const QString &OKRES, const QList<int> &jednostki,
                               const QDate &data, int OKRES2);
    // Registers the reports of the installation JST's planned-report list of the period.
    void UtworzListeRb3x(const QString &ROK, const QString &OKRES);
    // Opens rxqrS_JSTWyk: the S_JSTWYK rows of a JST (every JST for an id of
    // 0 or below) valid from DPOCZ to DKON, ordered by WK, PK, GK, GT.
    void OtworzJstWyk(int ID_JST, const QDate &DKON, const QDate &DPOCZ);
    // Opens rxqrJBDop: the JBDOP versions valid from DPOCZ to DKON of a JST
    // (every JST for 0 or below) and of one unit (every unit for 0 or below);
    // the number of rows.
    int PoliczJBDop(int ID_JST, int ID_JB, const QDate &DKON, const QDate &DPOCZ);
    db::Query *rxqrS_JSTWyk = nullptr;
    db::Query *rxqrJBDop = nullptr;

    // ---- installation, settings, JST ---------------------------------------------------------------
    db::Query *rxqrParams = nullptr;
    db::DataSource *srcParams = nullptr;
    db::Table *TblConf = nullptr;
    db::DataSource *srcConf = nullptr;
    db::Query *rxqrJstObs = nullptr;
    db::DataSource *srcJstObs = nullptr;
    db::Query *rxqrS_typgm = nullptr;
    db::Query *rxqrJBObs = nullptr;
    db::DataSource *srcJBObs = nullptr;

    // ---- report registry -------------------------------------------------------------------------------
    db::Table *tblJBSprawAkt = nullptr;
    db::Table *tblJBSprawozd = nullptr;
    db::Table *tblJBSprawPlan = nullptr;
    db::Table *tblS_TypSpr = nullptr;
    db::Table *tblS_SprCzast = nullptr;
    db::Table *tblSprawAkt1 = nullptr;
    db::Table *TblJBSprawWyk = nullptr;

    // ---- users, object versions, scratch ------------------------------------------------------------------
    db::Table *TblUser = nullptr;
    db::Table *TblRights = nullptr;
    db::Query *qrRights = nullptr;
    db::Query *rxqrObiektWersja = nullptr;
    db::Query *qryRob = nullptr;
    db::Query *rxqrRob = nullptr;
    db::Query *TestQuery = nullptr;
    db::Table *tblTemp = nullptr;

    // The keep-alive module, once started.
    TDBPingJBDataModule *DBPing() const;
    void UstawDBPing(TDBPingJBDataModule *m);

private:
    void utworzZbiory();
    void ustawNazwySerwera();
    void naprawOkresy();
    void kolumnyBiezacychSprawozdan();
    void utworzZbioryOkresu();
    // Writes the period's row of OKRES or OKRESD with this program's mark "B"
    // in OPOTW. A row the sibling program opened (`otwartyWczesniej`) keeps
    // its opening time, type, dates and closing code: only the mark goes in.
    void zapiszWierszOkresu(const QString &tabela, const OkresSprawozdawczy &okres, const QDate &dpocz, const QDate &dkon,
                            const QDateTime &teraz, bool otwartyWczesniej);
    void odswiezOkresy(const OkresSprawozdawczy &okres);

    quint8 m_rodzajBazy = 0;
    QPointer<QObject> m_ping;
};

// The session module and the routines on the session period.
namespace dmMainJB {

// The one session module (nullptr before CreateDtmMainIB).
TdtmMainJB *dtmMainJB();
// Creates the session module and runs its start; failures stop the program.
void CreateDtmMainIB();
// Frees the session module (program end, tests).
void ZwolnijDtmMainJB();
// Makes a module the session module (CreateDtmMainIB registers the one it
// creates; tests register their own). The caller keeps ownership.
void UstawDtmMainJB(TdtmMainJB *modul);

// The event log is switched off: both return at once (the first with false).
bool ZapiszZdarzenie(int kodZdarzenia, int parametr, const QString &tekst);
void UzupelnijSlownikZdarzen();

// The installation's data the first start asks for (the JST's REGON and
// address in the system parameters) and that are not stored yet: a row of
// CONF, written by the first-run wizard with the installation's row when it
// asks for them, removed when the parameters are saved; every start asks for
// them until then. Each works in the caller's transaction.
void OznaczDaneInstalacjiDoWpisania(db::Database &baza);
void DaneInstalacjiWpisane(db::Database &baza);
bool DaneInstalacjiDoWpisania(db::Database &baza);

// The session's year and period code ("" without a session record).
QString RokSesji();
QString OkresSesji();

// ---- regulation dates: the last day E of the session period on or after a cut-off
bool JestRokOd2004();                                              // ROK ≥ "04" (text)
bool JestOkresWzoru2005(const QString &typSpr);                    // ≥ 2005-09-30, or the type's declared day (Rb-34: ≥ 2005-06-30)
bool JestOkresOd2006_06();
bool JestOkresNowychFormularzy(const QString &typSpr);            // ≥ 2008-01-01, or the type's declared day (F, Rb-ST: ≥ 2007-12-31)
bool JestBlokadaRb34Czast();                                        // Rb34sCzast off and E > 2011-12-31
bool JestOkresOd2014();
bool JestOkresOd2018();
bool JestOkresOd2019();
bool JestGrupowanieOd2019();                                        // CONF "IsGrpw" ParNum 1 and E ≥ 2019-01-01

// The version of an object (a template file) valid on a date: the
// NazwaWersjiObiektu of S_OBIEKTYWERSJE, or the name itself when none. Empty
// year and period mean the session's; without a date the period's last day.
QString PodajWersjeObiektu(const QString &nazwaObiektu, const QString &rok = {}, const QString &okres = {},
                           const QDate &data = {});

// [Eksport obcy] OTAGO is "tak".
bool JestEksportOtago();

// Default date of a new report: the day after the period's last day, or the
// current moment when that is later.
QDateTime KoniecOkresu(const QString &rok, const QString &okres, const QDateTime &teraz = QDateTime::currentDateTime());
QDateTime KoniecOkresuSesji();
// The check a report form runs on a report date before saving: every date is
// accepted (the message stays empty).
void SprawdzDateSprawozdania(const db::DataSet *ds, QString &komunikat);

} // namespace dmMainJB
