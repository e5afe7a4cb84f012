#pragma once
// The start of the program, from reading the configuration to the login:
// configuration, live update, exception log, database session, the shared
// settings kept in CONF, the data-folder and workstation-folder checks, the
// database version gate and upgrade, the first reporting period, the
// keep-alive and the login. The start reads no table of the reports' history
// whole, and on a database that needs nothing it writes nothing, so that
// another workstation that is saving does not hold it up. Every failure on
// the way ends in the one fatal stop (Main::ZatrzymajProgram); an unforeseen
// failure is reported and stops the program the same way. The start makes
// the main window, which the program then takes over.
#include <QString>
#include <memory>

class TAppException;
class TMainForm;

class TStartProgramu {
public:
    // The logger gets the user name "Not Defined", the log file in the data
    // folder, and is registered with the error reporter once the
    // configuration is read (nullptr: none).
    explicit TStartProgramu(TAppException *logger = nullptr);
    virtual ~TStartProgramu();
    TStartProgramu(const TStartProgramu &) = delete;
    TStartProgramu &operator=(const TStartProgramu &) = delete;

    // Runs the whole start. True when the program may enter its message
    // loop; false after a fatal stop (its message has been shown), and then
    // no main window is left.
    bool Uruchom();
    // The main window made by the start (nullptr before that step); the
    // program takes it over after a successful start.
    TMainForm *OknoGlowne() const { return m_okno.get(); }
    std::unique_ptr<TMainForm> ZabierzOknoGlowne();

    // ---- the steps, in their order ------------------------------------------------------------
    // [Settings] LiveUpdate (written "OFF" when missing), [LiveUpdate] folders,
    // [VerInfo] VerNo. There is no updater on this platform: with the switch
    // "ON" the log says so and the start goes on. Never fails.
    void AktualizacjaLive();
    // Partial reports: CONF "CZS", migrated once from the INI switch Czastkowe.
    void UstawCzastkowe();
    // Group sums: CONF "PokazS" ("PokazSumyGrupowych" in six characters) and
    // [SumyGrupowych] PokazSumyGrupowych.
    void UstawSumyGrupowe();
    // Electronic signature: [PodpisElektroniczny] and CONF "Podpis".
    void UstawPodpis();
    // Local storage: a database file that is missing although this
    // workstation has been installed on it ([section] BazaLokalna) is made
    // anew only when the user confirms; otherwise the program stops.
    void SprawdzBazeLokalna();
    // Local storage, once the first period exists: the database file goes
    // into the workstation's section as BazaLokalna (written when it changes).
    void ZapiszInstalacje();
    // This computer's data folder against CONF "DBDir".
    void SprawdzPolozenieBazy();
    // This workstation's buffer and temporary folders registered in CONF
    // ("Bufor", "Temp"), with a warning when another workstation uses the same one.
    void SprawdzKatalogBufor();
    void SprawdzKatalogTemp();
    // The database version gate: a database written by a newer program
    // (numeric comparison of the dot-separated parts) stops the program.
    void SprawdzWersjeBazy();
    // The upgrade ladders (UpgradeDATAInterbase, then UpgradeDATA) on the
    // session's databases; the version reached goes to the configuration.
    void AktualizujBaze();
    // A database without a reporting period of this program runs the
    // new-period wizard in its first-period mode.
    void SprawdzPierwszyOkres();
    // [Settings] timeoutMins above 0 (re)starts the keep-alive; a keep-alive
    // that cannot be started is logged and the start goes on.
    void UruchomPing();
    // The login dialog (through the main window when there is one: the
    // identifier typed goes to its user field and logs in); cancelled: the
    // program stops.
    void Zaloguj();

    // Note for the program's log (the exception log, else the console).
    void ZapiszWDzienniku(const QString &tekst) const;

protected:
    // The steps the start takes in other parts of the program; a test may
    // stand in for them.
    //
    // The main window, once the user has logged in: made now (version
    // labels, the "Sprawozdania" tab, every launcher disabled, the current
    // reports refreshed) and kept for the program.
    virtual void przygotujOknoGlowne();
    // Right after the window: the user of the login dialog logged in on it
    // (the user field, the login toggle pressed, the rights), the unit list
    // rebuilt on its first budget unit, captions, the "Sprawozdania" tab again.
    virtual void poZalogowaniu();
    // The upgrade: the first pass, then the main ladder, on one ladder object
    // (what the database needs is checked once, before the first pass);
    // leaves `wersja` at the version reached.
    virtual void uruchomDrabiny(QString &wersja);
    // The new-period wizard in its first-period mode; true when confirmed.
    virtual bool otworzPierwszyOkres();

private:
    void sprawdzKatalog(const QString &kod, const QString &katalog, const QString &poczatekKomunikatu);
    // Makes the data, temporary and buffer folders; false when the data
    // folder cannot be made or written.
    bool przygotujKatalogi() const;

    // The login dialog; true when confirmed, its user in m_uzytkownik.
    bool pytajUzytkownika();

    TAppException *m_logger;
    bool m_brakAktualizatora = false;
    std::unique_ptr<TMainForm> m_okno;
    QString m_uzytkownik;   // as given at the login dialog
};
