#pragma once
// The database version record and the two upgrade ladders.
//
// At every start, after the version gate, the start-up hands the version the
// database records (CONF "WerPl") to UpgradeDATAInterbase (the first pass)
// and then to UpgradeDATA (the main ladder). Each runs, in a fixed order,
// every step whose threshold lies above that version (ProgiAktualizacji.h);
// the main ladder then records the program's layout version (WersjaBazy(),
// with its date) in "WerPl" (and in a lower "WerP"), runs the repairs of every
// start and connects DBi_JB again. A ladder that added the oldest structures ends the program with the
// restart message after recording; a step whose failure is fatal ends it with
// the general message before recording.
//
// Each ladder runs in one transaction; on the local storage (SQLite) the first
// pass and the main ladder share one, committed with the version record, so
// a fatal stop or an error that leaves either ladder rolls back everything
// both changed. A database that records neither "WerPl" nor "WerP" is refused
// before anything runs: it is not a database of this program.
// The server uses a new structure only after the transaction that made it, so
// there every change of structure commits what ran before it and is committed
// on its own; a stop rolls back the rows changed since the last such change.
//
// The class also carries the routines of the main data module that the steps
// share (template versions, single values and statements with the conflict
// warnings) and the steps of every start.
#include "dbupgrade/KontekstAktualizacji.h"
#include "dbupgrade/ProgiAktualizacji.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace db { class Database; }

class TAktualizacjaBazy {
public:
    // The program's ladders.
    explicit TAktualizacjaBazy(TKontekstAktualizacji kontekst);
    // Ladders of the caller's own (tests).
    TAktualizacjaBazy(TKontekstAktualizacji kontekst, QList<aktualizacja::TKrok> pierwszyPrzebieg,
                      QList<aktualizacja::TKrok> drabina, QList<aktualizacja::TKrok> naprawy);
    // A transaction the first pass left open for the main ladder (the local
    // storage) that the main ladder did not take over is rolled back.
    ~TAktualizacjaBazy();
    TAktualizacjaBazy(const TAktualizacjaBazy &) = delete;
    TAktualizacjaBazy &operator=(const TAktualizacjaBazy &) = delete;

    // The first pass; `wersja` is the recorded version (left unchanged).
    // Before anything runs, a database that needs a step this program does
    // not carry ends the program through the fatal stop. Returns true.
    bool UpgradeDATAInterbase(QString &wersja);
    // The main ladder, the record of the version (then `wersja` becomes
    // WersjaBazy()) and the repairs of every start. Returns true; false only
    // when the caller reconnects by itself (UstawPonownePolaczenie) and a
    // step needs the restart: the caller then opens its connections anew
    // and runs both passes again.
    bool UpgradeDATA(QString &wersja);
    // The administrator's command connects again by itself where a
    // workstation has to be started again after a step.
    void UstawPonownePolaczenie(bool ponowne) { m_ponownePolaczenie = ponowne; }

    // The every-start rows of the main ladder and the repairs, as a start on a
    // database recorded at the program's version runs them, without recording
    // anything. The builder of the pre-built database runs them, so that the
    // database it delivers already holds what every start would add.
    void UzupelnijBiezacaBaze();

    // The steps of the three tables that a database recorded at `wersja`
    // would run but that this program does not carry, in running order.
    QList<aktualizacja::TKrok> BrakujaceKroki(const QString &wersja) const;

    // ---- the quick start ---------------------------------------------------------
    // A database at the program's version records, in the CONF row of this
    // code, which build of the program ran the steps of every start and the
    // repairs last and what it left behind: the build's key, a print of the
    // structure (with the installation's JST) and the sum of the generators
    // of the report tables.
    // A start of the same build on a database of the same structure skips
    // the steps that bring structure and the program's own dictionaries up
    // to date; the steps that repair rows of reports run only when rows were
    // inserted since (saves and imports take their keys from generators).
    // The record is written only when it changes, so a start that finds
    // nothing writes nothing. A start in which a step failed removes it, so
    // the next one runs everything again.
    static QString KodSzybkiegoStartu();   // "NaprSt"
    // On the server each change of structure commits what the ladder did
    // before it; the CONF row of this code then records, in that commit, how
    // far the ladder got from the version the database records ("version|P|n":
    // the first n steps of the first pass done; "|D|n": the first pass and the
    // first n steps of the main ladder). A start after an interruption goes on
    // from there instead of running again steps whose work later steps have
    // changed already; the row goes with the record of the new version.
    static QString KodPostepu();   // "Postep"
    // The key of this build: the layout version, the program's version, the
    // catalogue and the steps it carries.
    QString KluczBudowy() const;
    // The prints of the database as the record keeps them: its structure
    // (with the installation's JST and kind), and the sum of the generators of
    // the report tables, which grows with every report saved or imported.
    QString OdciskStruktury();
    QString OdciskDanych();
    // Whether this start took the quick path (known once UpgradeDATA ran),
    // and whether it found no row inserted since the record.
    bool SzybkiStart() const { return m_szybkiStart; }
    bool BezZmianDanych() const { return m_szybkiStart && m_bezZmianDanych; }
    // The step repairs rows that saves and imports may add between starts:
    // the quick start runs it whenever rows were inserted since the record.
    static bool KrokDanychSprawozdan(const aktualizacja::TKrok &k);
    // The tables whose generators the print of the data sums.
    static const QStringList &TabeleDanychSprawozdan();

    // Writes a version and its date into the CONF rows of code `kod` ("WerPl"
    // or "WerP"); returns the version. A missing "WerPl" row is added.
    QString ZapiszWersjeBazy(const QString &kod, const QString &wersja, quint16 rok, quint16 miesiac, quint16 dzien);

    // ---- what the steps use -----------------------------------------------------
    const TKontekstAktualizacji &Kontekst() const { return m_kontekst; }
    db::Database &Baza() const;
    bool IsInterbase() const { return m_kontekst.Serwer(); }
    bool WspolnaInstalacja() const { return m_kontekst.WspolnaInstalacja; }
    // The version the database recorded when the running list of steps began
    // (empty outside a run): a step that does part of its work only below a
    // version compares it.
    const QString &WersjaPrzedKrokami() const { return m_wersjaPrzedKrokami; }
    // The indexes of the catalogue that the looks of the repairs of every
    // start and the group sums' unit rows read (buffer copies' indexes
    // follow their tables'), by name.
    static const QStringList &IndeksyNapraw();
    // The JST of the session (PARAMS when the context gives none); 0 when the
    // installation has not been set up yet.
    int IdJst();
    // Whether the database holds the table; the answers of one start come from
    // one reading of the table list, which a step that creates or drops
    // tables renews with ZmienionoStrukture.
    bool JestTabela(const QString &tabela);
    void ZmienionoStrukture() { m_tabele.reset(); }
    // Asks for the restart stop after the version is recorded.
    void UstawRestart() { m_restart = true; }
    bool Restart() const { return m_restart; }
    // The fatal stop: rolls back the ladder's open transaction and ends the
    // program with the message (the registered stop of the program).
    [[noreturn]] void ZatrzymajProgram(const QString &komunikat);

    // ---- shared routines of the steps -----------------------------------------------
    // Adds a template version row (type and version id empty); a failure is
    // ignored. Names and dates are bound.
    void DodajWersjeObiektu(const QString &obiekt, const QString &wersja, const QDate &od, const QDate &do_);
    // A template version row of that version name exists (compared in upper
    // case). A failure of the query reaches the caller.
    bool IstniejeWersjaObiektu(const QString &wersja);
    // The column "wartosc" (else the first column) of the first row of a
    // query, Null when there is none. A key violation or a deadlock is shown
    // as a warning and the value becomes false; a query that cannot run
    // raises after that.
    QVariant PobierzWartosc(const QString &sql);
    // One guarded block of the running step: runs `praca`; when it raises or
    // answers false, the block's message goes to the log with the step's
    // name and the failure is handled as `skutek` says. True when the block
    // did its work; a fatal block does not return after a failure.
    bool Blok(const QString &komunikat, aktualizacja::SkutekBloku skutek, const std::function<bool()> &praca);
    // The running step as the log names it ("3.0.1: Pola ID_GrpPar ...").
    const QString &BiezacyKrok() const { return m_biezacyKrokOpis; }
    // Executes a statement; false only after one of the two conflict
    // warnings, any other failure is swallowed.
    bool WykonajPolecenie(const QString &sql, const QVariantList &wartosci = {});

    // ---- steps of the ladder -------------------------------------------------------------
    bool DodajJednostkiPozorne();          // every start, both kinds: pseudo-units 90000..90002
    // The installation has a JST and one of its pseudo-units is missing. The
    // quick start looks at this at every start: the JST is chosen after the
    // database and its quick-start record were made.
    bool BrakJednostekPozornych();
    bool Aktualizacja261();                // "2.6.1": period marks, right names, restart
    bool WczytajS_SPRPOZGdyNieaktualny();  // "3.9.3": the position dictionary reload
    bool PoprawNumeracjeS_SPRPOZ();        // every start, server
    bool PoprawSekcjeRb34ISymbole();       // every start after "3.9.0"
    bool DodajKolumnyZ2KP();               // every start
    bool PowiazPozycjeBilansuZSymbolami(); // every start
    bool PrzeniesBufIdNaKoniec();          // "4.1.0"
    bool OdnowPozycjeBilansu2018();        // "4.1.01", server
    bool UzupelnijDaneRbN2010();           // every start
    bool PolaczPonownieDBi();              // every start, at the end

    // ---- repairs of every start ----------------------------------------------------------
    bool UsunSortowanieProgramuZBazy();    // local: no definition needs the program's collation
    bool UtworzIndeksyNapraw();            // the indexes the looks of every start and the group sums read
    bool DodajRegulyP();                   // rules P_U1_3 and P_UUU5Z_1
    bool OtworzFunduszeCelowe2018();       // balance position 307 takes the earmarked funds
    bool DodajWersjeWydrukowP();           // the template versions of the P printout
    bool DodajWersjeWydrukowUZ();          // the template versions of the UZ printout from 2013-10-01
    bool DodajWersjeWydrukowDW();          // the template versions of the D and W printouts
    bool UzupelnijKolumnyBuforow();        // local: buffer copies follow their tables
    bool DodajPolaP2GdyBrak();             // local: the PDP columns of JBP2
    bool DodajIdObcyGdyBrak();             // local: JBDOP.ID_OBCY
    bool DodajPrawoFunkcjeSpecjalne();     // local: the right "Funkcje specjalne"
    bool DodajPrawaDoTypowWzorca();        // the shipped rights to the types of S_TYPSPR
    bool ZerujIVal4();                     // local: IVAL4 of the plan rows
    bool UsunRb50BezPodtypu();             // local: Rb-50/Rb-27ZZ without a plan sub-type
    bool BilansLacznyOdebranyJakoJednostkowy();   // a received group's combined sheet is the group's unit sheet
    bool DodajCzastBuforPdx();             // local: CZAST of the buffer registry tables
    // Every start, both kinds: the installation of JST 10247 owes no D and W
    // reports; their period settings lose the units' letters.
    static constexpr int JstBezLiterOkresowDW = 10247;
    bool WyczyscLiteryOkresowDWJst10247();
    // The installation is that JST's and a D or W period still has letters.
    // The quick start looks at this at every start: the settings can be
    // changed without touching what its record reads.
    bool LiteryOkresowDWJst10247();
    bool PoszerzKolumneHasla();            // USER_.PAS holds salted password hashes
    bool PoszerzSymbolRb34();              // JBRB34.SYMBOL holds the plan row's symbol
    bool UzupelnijIndeksyBuforow();        // local: the ndxDR indexes of the buffer copies
    bool DodajLicznikZmianWersji();        // JBSPRAWOZD.ZMIANA, the count of a version's saves
    // Every start, both kinds: a generator of an INTEGER key moved past the
    // column's range (a query of an earlier version's rules could move one)
    // goes back to the column's greatest value, or every later insert into
    // its table would fail. The quick start looks at this at every start.
    bool CofnijGeneratoryPozaZakresem();
    bool GeneratoryPozaZakresem();
    bool DodajTabeleKatalogu();            // ADRESAT, JBKONS, the classification, the UN/UZ positions, as the
                                           // catalogue lays them out,
                                           // and the seed rows of those found empty
    // The catalogue tables an older database may lack, made by DodajTabeleKatalogu.
    static const QStringList &TabeleDodawane();

private:
    QList<aktualizacja::TKrok> brakujace(const QList<const QList<aktualizacja::TKrok> *> &listy, const QString &wersja) const;
    void sprawdzKroki(const QString &wersja, bool zPierwszymPrzebiegiem);
    void wykonajKroki(const QList<aktualizacja::TKrok> &kroki, const QString &wersja, const QString &kontekstBledu);
    void wykonajKrok(const aktualizacja::TKrok &k, const QString &kontekstBledu);
    void zapiszWersje(QString &wersja);
    void uruchomWLadzie(const std::function<void()> &praca, bool zostawOtwarta = false);
    void odczytajSzybkiStart();
    void zapiszSzybkiStart();
    void zapiszRekordSzybkiegoStartu();
    void wycofajMojaTransakcje();
    void odczytajPostep(const QString &wersja);
    void zapiszPostep(db::Database &baza);
    void usunPostep();
    void zapiszWLogu(const QString &kontekst);
    void poprawSekcjeRb34ISymbole();
    void wczytajDaneStartoweTabelDodawanych();

    TKontekstAktualizacji m_kontekst;
    QList<aktualizacja::TKrok> m_pierwszyPrzebieg;
    QList<aktualizacja::TKrok> m_drabina;
    QList<aktualizacja::TKrok> m_naprawy;
    bool m_restart = false;
    bool m_ponownePolaczenie = false;
    bool m_zatrzymano = false;
    bool m_sprawdzono = false;
    bool m_mojaTransakcja = false;
    bool m_bezZatrzymania = false;   // the builder: a fatal stop raises instead
    bool m_szybkiStart = false;      // the record of the last start matches: structure steps skipped
    bool m_nieudanyKrok = false;     // a step failed in this start: no record is written
    bool m_bezZmianDanych = false;   // ... and no row was inserted since: the report steps skipped too
    // The quick start found letters in the D and W periods of JST 10247
    // (looked for in the ladder's transaction): the repairs run for them.
    bool m_literyOkresowDW = false;
    bool m_generatoryPozaZakresem = false;
    int m_wykonaneKroki = 0;         // steps run in this start
    QString m_odcisk;                // the structure's print read at the start
    QString m_odciskDanych;          // the generators' print read at the start
    int m_idJst = -1;
    // The progress of an interrupted ladder (server): the steps of each list
    // to leave out, whether a record was read, and where this ladder is.
    bool m_postepOdczytany = false;
    bool m_jestPostep = false;
    QString m_wersjaPostepu;
    QString m_wersjaPrzedKrokami;
    int m_pominPierwszy = 0;
    int m_pominDrabine = 0;
    QString m_biezacyKrokOpis;
    QChar m_biezacaLista;
    int m_biezacyKrok = 0;
    std::optional<QSet<QString>> m_tabele;
};
