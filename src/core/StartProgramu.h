#pragma once
// The start of the program, from reading the configuration to the login:
// configuration, live update, exception log, database session, the shared
// settings kept in CONF, the data-folder and workstation-folder checks, the
// database version gate and upgrade, the first reporting period, the
// keep-alive and the login. The start reads no table of the reports' history
// whole, and on a database that needs nothing it writes nothing, so that
// another workstation that is saving does not hold it up. Every failure on
// the way ends in the one fatal stop (Main::ZatrzymajProgram); an unforeseen
// failure is reported and stops the program the same way. The main window
// contributes its own steps through two hooks.
#include <QString>
#include <functional>

class TAppException;

class TStartProgramu {
public:
    // The logger gets the user name "Not Defined", the log file in the data
    // folder, and is registered with the error reporter once the
    // configuration is read (nullptr: none).
    explicit TStartProgramu(TAppException *logger = nullptr);

    // The main window's steps: after the upgrade (version labels, the
    // "Sprawozdania" tab, every launcher disabled, the current reports
    // refreshed when open), and after the login (the unit list rebuilt on its
    // first budget unit, captions, the "Sprawozdania" tab again).
    std::function<void()> PrzygotujOknoGlowne;
    std::function<void()> PoZalogowaniu;

    // Runs the whole start. True when the program may enter its message
    // loop; false after a fatal stop (its message has been shown).
    bool Uruchom();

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
    // This computer's data folder against CONF "DBDir".
    void SprawdzPolozenieBazy();
    // This workstation's buffer and temporary folders registered in CONF
    // ("Bufor", "Temp"), with a warning when another workstation uses the same one.
    void SprawdzKatalogBufor();
    void SprawdzKatalogTemp();
    // The database version gate: a database written by a newer program
    // (numeric comparison of the dot-separated parts) stops the program.
    void SprawdzWersjeBazy();
    // The upgrade ladders (UpgradeDATAInterbase, then UpgradeDATA).
    void AktualizujBaze();
    // A database without a reporting period of this program runs the
    // new-period wizard in its first-period mode.
    void SprawdzPierwszyOkres();
    // [Settings] timeoutMins above 0 (re)starts the keep-alive; a keep-alive
    // that cannot be started is logged and the start goes on.
    void UruchomPing();
    // The login dialog; cancelled: the program stops.
    void Zaloguj();

    // Note for the program's log (the exception log, else the console).
    void ZapiszWDzienniku(const QString &tekst) const;

private:
    void sprawdzKatalog(const QString &kod, const QString &katalog, const QString &poczatekKomunikatu);
    void przygotujKatalogi() const;

    TAppException *m_logger;
    bool m_brakAktualizatora = false;
};
