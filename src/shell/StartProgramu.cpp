/*
 * Takes the program from reading its configuration to a logged-in main window, as a fixed chain of
 * steps run by Uruchom. The steps pass results through two shared places: the Konfiguracja object,
 * which they fill in, and the session's CONF table, whose single cursor they all move. A step that
 * cannot go on calls Main::ZatrzymajProgram, which leaves by an exception that the outer handler
 * in Uruchom turns into false. Configuration and folders come before the database session, the
 * session before any CONF step, the version gate before the upgrade, and the login before the main
 * window is built.
 */
#include "shell/StartProgramu.h"

#include "admin/NowyOkres.h"
#include "admin/dmZarzGrpJB.h"
#include "core/Appex.h"
#include "core/PrzelacznikIni.h"
#include "core/DBPingJB.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "shell/MainForm.h"
#include "shell/NetWarning.h"
#include "shell/UserPass.h"
#include "platform/base/WersjaProgramu.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/dmMainJB.h"
#include "core/schema/WersjaBazy.h"
#include "core/uMACAddress.h"
#include "core/ui/uPomoc.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "platform/base/Errors.h"
#include "platform/db/Table.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QLineEdit>
#include <QLocale>
#include <QtDebug>

namespace {

// CONF codes are six characters: a longer one is stored and found by its first six.
QString kodConf(const QString &kod)
{
    return kod.left(6);
}

// Gives the session's one CONF table, opened on first use. The table object is shared by the
// callers, so a locate or a loop in one step moves the record another would see; each step
// therefore finds its own row again before reading or editing. Throws when no session module
// exists, so it can serve only the steps after CreateDtmMainIB.
db::Table &conf()
{
    TdtmMainJB *m = dmMainJB::dtmMainJB();
    if (!m)
        throw EDatabaseError(QStringLiteral("Brak modułu sesji bazy danych."));
    if (!m->TblConf->active())
        m->TblConf->open();
    return *m->TblConf;
}

// On success the found row becomes the current one, and callers read or edit its fields straight
// away. The code is cut here the same way as in dopiszWiersz, otherwise a long code would be
// written but not found again.
bool znajdzKod(db::Table &t, const QString &kod)
{
    return t.locate(QStringLiteral("KOD"), kodConf(kod));
}

// Appends and posts one row. A null `opis` or an invalid `parDat` leaves that field untouched
// instead of writing an empty value into it; an empty but non-null `opis` is still written.
void dopiszWiersz(db::Table &t, const QString &kod, const QString &opis, const QVariant &parStr,
                  const QVariant &parDat = {})
{
    t.append();
    t.fieldByName(QStringLiteral("KOD")).setValue(kodConf(kod));
    if (!opis.isNull())
        t.fieldByName(QStringLiteral("OPIS")).setValue(opis);
    t.fieldByName(QStringLiteral("PARSTR")).setValue(parStr);
    if (parDat.isValid())
        t.fieldByName(QStringLiteral("PARDAT")).setValue(parDat);
    t.post();
}

// A number kept as text in PARSTR; `brak` when it is not one.
int liczbaZTekstu(const QString &t, int brak)
{
    bool ok = false;
    // The whole trimmed text must be a number: " 2 " gives 2, while "2a" and an empty text give
    // `brak`.
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : brak;
}

QString parStr(const db::Table &t)
{
    return t.fieldByName(QStringLiteral("PARSTR")).asString();
}

// The reason of the failure being handled, for the line below a stop's message.
QString powodBledu()
{
    return ZDutils::OpiszWyjatek(std::current_exception()).tresc.trimmed();
}

// A stop's message with the reason on a line below it.
QString zPowodem(const QString &komunikat, const QString &powod)
{
    return powod.isEmpty() ? komunikat : komunikat + QLatin1Char('\r') + powod;
}

// A folder the program can make and write a file in.
bool moznaZapisywac(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile proba(QDir(folder).filePath(QStringLiteral(".zapis-XXXXXX")));
    return proba.open();
}

} // namespace

// The logger is held as a plain pointer and not deleted here. Uruchom also registers it with the
// error reporter, so its owner has to keep it alive beyond the start.
TStartProgramu::TStartProgramu(TAppException *logger) : m_logger(logger) {}

// Defined here, where TMainForm is a complete type: the header only forward-declares it, and
// destroying the unique_ptr needs the full definition.
TStartProgramu::~TStartProgramu() = default;

std::unique_ptr<TMainForm> TStartProgramu::ZabierzOknoGlowne()
{
    // The move empties m_okno, so OknoGlowne() returns nullptr from here on and the caller owns
    // the window.
    return std::move(m_okno);
}

bool TStartProgramu::Uruchom()
{
    // A start that fails leaves no window behind.
    struct BezOknaPoBledzie {
        // A reference to m_okno, so the destructor resets the member itself. The guard is declared
        // outside the try block and thus acts after the handlers below, on each way out where
        // `udany` was not set, the early return included.
        std::unique_ptr<TMainForm> &okno;
        bool udany = false;
        ~BezOknaPoBledzie()
        {
            if (!udany)
                okno.reset();
        }
    } sprzatanie{m_okno};
    // Clears the stop mark of an earlier run. ProgramZatrzymany() is asked several times below,
    // and an old mark would make this start look stopped.
    Main::WyczyscZatrzymanie();
    m_brakAktualizatora = false;
    // F1 shows the help of the window in use from the first window of the
    // start on (the first-run wizard, the parameters, the first period).
    uPomoc::WlaczKlawiszPomocy();
    TKonfiguracja &k = Konfiguracja();
    ui::BusyCursor kursor;
    if (m_logger)
        m_logger->setUserName(QStringLiteral("Not Defined"));
    try {
        try {
            k.CzytajKonfiguracje();
        } catch (...) {
            kursor.restore();
            // The stop raised here goes to the outer handler, which sees the program already
            // stopped and does not report it a second time.
            Main::ZatrzymajProgram(zPowodem(QStringLiteral("Błąd w odczycie konfiguracji systemu."), powodBledu()));
        }
        // Runs before the log file has been chosen, so it only sets m_brakAktualizatora; the note
        // itself is written further down, once the log has its place.
        AktualizacjaLive();

        const bool folderDanychZapisywalny = przygotujKatalogi();
        // The data folder of a server installation is the installation's,
        // shared by every workstation: its log takes this workstation's
        // entries only once the database has let it in (a workstation the
        // server refuses, its INI password wrong, writes in its user's own
        // folder, where main() put the log).
        const bool dziennikPoPolaczeniu = folderDanychZapisywalny && !k.GDBPath.trimmed().isEmpty();
        if (m_logger) {
            // A data folder that cannot be written takes no log either: the
            // cause goes to the user's state folder.
            if (!dziennikPoPolaczeniu) {
                const QString folderDziennika = folderDanychZapisywalny ? k.PathData : TKonfiguracja::KatalogStanuUzytkownika();
                QDir().mkpath(folderDziennika);
                m_logger->setErrorLog(QDir(folderDziennika).filePath(QStringLiteral("except.log")));
            }
            ZDutils::UstawAppException(m_logger);
        }
        if (!folderDanychZapisywalny) {
            const QString powod = QStringLiteral("Nie można zapisywać w folderze danych %1.").arg(k.PathData);
            ZapiszWDzienniku(powod);
            kursor.restore();
            Main::ZatrzymajProgram(zPowodem(QStringLiteral("Błąd w trakcie uruchamiania programu."), powod));
        }
        if (m_brakAktualizatora)
            ZapiszWDzienniku(QStringLiteral("Aktualizacja przez Internet jest włączona ([Settings] LiveUpdate=ON), "
                                            "ale w tym systemie nie ma programu aktualizującego; uruchomienie trwa dalej."));

        // Has to come before the session is created, since it asks about a missing database file
        // before anything tries to connect to it.
        SprawdzBazeLokalna();

        // The old engine's session folders (network control and private) have
        // no counterpart: the storages keep their own locks.
        try {
            dmMainJB::CreateDtmMainIB();
        } catch (...) {
            // Already reported, and the program stopped, where it failed.
            kursor.restore();
        }
        // The handler above swallows the exception, so its outcome is judged here: a stop already
        // reported ends the start quietly, and a failure that left no session without a stop is
        // caught by the null check that follows.
        if (Main::ProgramZatrzymany())
            return false;
        TdtmMainJB *sesja = dmMainJB::dtmMainJB();
        if (!sesja)
            Main::ZatrzymajProgram(QStringLiteral("Błąd w czasie tworzenia modułu dostępu do bazy danych."));
        if (m_logger && dziennikPoPolaczeniu)
            m_logger->setErrorLog(QDir(k.PathData).filePath(QStringLiteral("except.log")));

        UstawCzastkowe();
        UstawSumyGrupowe();
        UstawPodpis();
        SprawdzPolozenieBazy();
        SprawdzKatalogBufor();
        SprawdzKatalogTemp();
        // Fills WersjaBazy, the version from which AktualizujBaze starts climbing, and stops on a
        // database newer than the program. Swapping the two steps would run the ladders without
        // that version and without the gate.
        SprawdzWersjeBazy();
        AktualizujBaze();

        k.DataKompilacji = QLocale().toString(DataWersjiBazy(), QLocale::ShortFormat);

        // Follows the upgrade, so the periods table is read in its upgraded form, and precedes
        // ZapiszInstalacje, which may record the database only when a period exists.
        SprawdzPierwszyOkres();
        ZapiszInstalacje();
        UruchomPing();
        Zaloguj();
        // The main window, its launchers and the unit list are made only for
        // a user who logged in: the login dialog waits without them.
        przygotujOknoGlowne();
        poZalogowaniu();
        kursor.restore();
        // Set only after the last step has returned, so the guard keeps the window only for a
        // start that ran to its end without a stop.
        sprzatanie.udany = !Main::ProgramZatrzymany();
        return sprzatanie.udany;
    } catch (...) {
        kursor.restore();
        // Both deliberate stops and unexpected exceptions arrive here. A deliberate stop has set
        // the mark and shown its message, so only the unexpected ones are logged and turned into a
        // stop.
        if (!Main::ProgramZatrzymany()) {
            // A failure no step foresaw: into the log, then the one fatal stop.
            ZDutils::ObsluzBlad(QStringLiteral("TMainForm.FormCreate"), QString(), false, QString(), true);
            const QString powod = powodBledu();
            try {
                Main::ZatrzymajProgram(zPowodem(QStringLiteral("Błąd w trakcie uruchamiania programu."), powod));
            } catch (...) {
                // Already logged above and on the way to the fatal stop; nothing is left to tell.
            }
        }
        return false;
    }
}

// Only the data folder decides the result. An empty PathData is not probed and passes; the
// temporary and buffer folders are created when named, and a failure to create them does not stop
// the start.
bool TStartProgramu::przygotujKatalogi() const
{
    const TKonfiguracja &k = Konfiguracja();
    if (!k.PathData.isEmpty() && !moznaZapisywac(k.PathData))
        return false;
    for (const QString &katalog : {k.PathTemp, k.PathBufor})
        if (!katalog.isEmpty())
            QDir().mkpath(katalog);
    return true;
}

void TStartProgramu::SprawdzBazeLokalna()
{
    const TKonfiguracja &k = Konfiguracja();
    // Asks nothing of a server installation, nor of a workstation with no recorded BazaLokalna,
    // where a missing file simply means a first start.
    if (!k.GDBPath.trimmed().isEmpty() || k.BazaLokalna.isEmpty())
        return;
    const QString plik = TdtmMainJB::UstawieniaPolaczenia().path;
    if (QFileInfo::exists(plik))
        return;
    // The workstation has worked on a database that is gone: a new, empty
    // one only when the user says so.
    const ui::BusyCursor normalny(Qt::ArrowCursor);
    // "No" is the default button, so a careless Enter does not lead to an empty database. "Yes"
    // creates nothing here; it only lets the start go on to the session step.
    const ui::Button odp = ui::dialogs().messageDialog(
        ui::DialogKind::Warning,
        QStringLiteral("Nie znaleziono pliku bazy danych %1, na którym ten komputer już pracował.\r"
                       "Czy utworzyć nową, pustą bazę danych (dotychczasowe dane nie zostaną odtworzone)?")
            .arg(plik),
        ui::Button::Yes | ui::Button::No, ui::Button::No);
    if (odp != ui::Button::Yes)
        Main::ZatrzymajProgram(QStringLiteral("Nie znaleziono pliku bazy danych %1.").arg(plik));
}

// Recording the path this late matters for SprawdzBazeLokalna: if the first-period wizard is
// abandoned, no path is stored, and the next start does not treat the file as a database already
// worked on.
void TStartProgramu::ZapiszInstalacje()
{
    TKonfiguracja &k = Konfiguracja();
    if (!k.GDBPath.trimmed().isEmpty())
        return;
    const QString plik = TdtmMainJB::UstawieniaPolaczenia().path;
    if (k.BazaLokalna == plik)
        return;
    // The value in memory follows the INI only after a successful write, so it does not claim a
    // path that was not saved.
    if (k.Ini.zapisz(k.SekcjaKomputera(), QStringLiteral("BazaLokalna"), plik))
        k.BazaLokalna = plik;
}

void TStartProgramu::ZapiszWDzienniku(const QString &tekst) const
{
    // The text goes to the Qt message output in any case, so a note is not lost when there is no
    // logger or its write fails.
    qInfo().noquote() << tekst;
    if (!m_logger)
        return;
    try {
        m_logger->WriteErrorLog(tekst);
    } catch (...) {
        // The log is a help for support; the start must not depend on it.
    }
}

void TStartProgramu::AktualizacjaLive()
{
    try {
        TKonfiguracja &k = Konfiguracja();
        QString tryb = k.Ini.czytaj(QStringLiteral("Settings"), QStringLiteral("LiveUpdate"));
        if (tryb.isEmpty()) {
            tryb = QStringLiteral("OFF");
            // setText names no key: it writes to the entry that the preceding czytaj looked up.
            // Another czytaj placed between the two would send the value to the wrong entry.
            k.Ini.setText(tryb);
        }
        const QString folder = k.Ini.czytaj(QStringLiteral("LiveUpdate"), QStringLiteral("LUpd path"));
        if (folder.isEmpty())
            tryb = QStringLiteral("OFF");
        QString roboczy = k.Ini.czytaj(QStringLiteral("LiveUpdate"), QStringLiteral("LUpd path temp"));
        if (roboczy.isEmpty())
            roboczy = QDir(k.PathMain).filePath(QStringLiteral("temp")) + QLatin1Char('/');
        const QString wersja = k.Ini.czytaj(QStringLiteral("VerInfo"), QStringLiteral("VerNo"));
        Q_UNUSED(wersja)
        // The updater and its component exist only on the old platform.
        m_brakAktualizatora = tryb == QLatin1String("ON");
    } catch (...) {
        // Any failure is logged and swallowed, because live update is not a reason to hold up the
        // start.
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("TStartProgramu.AktualizacjaLive"));
    }
}

void TStartProgramu::UstawCzastkowe()
{
    TKonfiguracja &k = Konfiguracja();
    db::Table &t = conf();
    // A CZS row takes precedence and the INI is not read at all. "0" switches both flags off, "1"
    // sets Czastkowe alone, "2" sets CzastkoweEdycja as well; another non-zero number acts like
    // "1".
    if (znajdzKod(t, QStringLiteral("CZS"))) {
        // A code that is no number switches partial reports off.
        const int n = liczbaZTekstu(parStr(t), 0);
        k.Czastkowe = n != 0;
        k.CzastkoweEdycja = n == 2;
        return;
    }
    // The installation's switch moves into the database once.
    const QString wartosc = k.Ini.czytaj(TKonfiguracja::SekcjaPrzelacznikow(), QStringLiteral("Czastkowe"));
    if (wartosc == QLatin1String("1") || wartosc == QLatin1String("2")) {
        dopiszWiersz(t, QStringLiteral("CZS"), QString(), wartosc);
        k.Czastkowe = true;
        k.CzastkoweEdycja = wartosc == QLatin1String("2");
    }
    // Reached only after the row was posted: if that write throws, the INI keeps its "1" or "2"
    // and the next start can try the move again.
    k.Ini.setText(QStringLiteral("0"));
}

// The INI switch outranks the database. When it is on, the setting is 0 and the CONF row is
// created as, or changed to, "0". When it is off, the row's number is used, and -1 stands when the
// row is missing or holds no number.
void TStartProgramu::UstawSumyGrupowe()
{
    TKonfiguracja &k = Konfiguracja();
    db::Table &t = conf();
    const QString kod = QStringLiteral("PokazSumyGrupowych");
    k.PokazSumyGrupowych = -1;
    if (!PrzelacznikIni::Tak(k.Ini.czytaj(QStringLiteral("SumyGrupowych"), QStringLiteral("PokazSumyGrupowych")))) {
        if (znajdzKod(t, kod))
            k.PokazSumyGrupowych = liczbaZTekstu(parStr(t), -1);
        return;
    }
    k.PokazSumyGrupowych = 0;
    if (znajdzKod(t, kod)) {
        // Written only when it is not "0" already: a start writes nothing it need not.
        if (parStr(t) != QLatin1String("0")) {
            t.edit();
            t.fieldByName(QStringLiteral("PARSTR")).setValue(QStringLiteral("0"));
            t.post();
        }
    } else {
        dopiszWiersz(t, kod, QStringLiteral("Pokaz sumy grupowych dla JB"), QStringLiteral("0"));
    }
}

// Zero wins from either source. With the INI switch on, Podpis is 0 whatever the row says; with it
// off, Podpis starts at 1 and a "0" row still brings it down to 0. A missing row is added with
// this workstation's value, so the first workstation to start decides what the others find there.
// PokazWieloPodpis comes from the INI alone.
void TStartProgramu::UstawPodpis()
{
    TKonfiguracja &k = Konfiguracja();
    db::Table &t = conf();
    k.Podpis = PrzelacznikIni::Tak(k.Ini.czytaj(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PokazPodpis"))) ? 0 : 1;
    k.PokazWieloPodpis = PrzelacznikIni::Tak(k.Ini.czytaj(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PokazWieloPodpis")));
    if (!znajdzKod(t, QStringLiteral("Podpis")))
        dopiszWiersz(t, QStringLiteral("Podpis"), QStringLiteral("Obsługa podpisu"), QString::number(k.Podpis));
    if (znajdzKod(t, QStringLiteral("Podpis")) && parStr(t) == QLatin1String("0"))
        k.Podpis = 0;
}

// The first computer to start on a database without a DBDir row records its own PathData there,
// and later ones are compared with it. The comparison ignores letter case, so "C:/Dane" and
// "c:/dane" count as the same folder.
void TStartProgramu::SprawdzPolozenieBazy()
{
    TKonfiguracja &k = Konfiguracja();
    db::Table &t = conf();
    const QString kod = QStringLiteral("DBDir");
    const QString opis = QStringLiteral("Położenie bazy danych");
    if (!znajdzKod(t, kod))
        dopiszWiersz(t, kod, opis, k.PathData);
    // The second search puts the cursor on the row whether it was just added or was there before,
    // so parStr reads the right record.
    if (!znajdzKod(t, kod))
        Main::ZatrzymajProgram(QStringLiteral("Błąd!!! nie można określić poprawnych ustawień programu w sieci komputerowej."));
    const QString folderBazy = parStr(t);
    if (folderBazy.toUpper() == k.PathData.toUpper())
        return;

    const ui::BusyCursor normalny(Qt::ArrowCursor);   // the user answers
    using NetWarning::WyborPolozeniaBazy;
    const WyborPolozeniaBazy wybor = NetWarning::PokazOstrzezenie(folderBazy, k.PathData);

    using namespace ZDutils;
    // The cases that end in ZatrzymajProgram have no break: they rely on it not returning. If it
    // ever returned, control would run into the next case and could rewrite the DBDir row.
    switch (wybor) {
    case WyborPolozeniaBazy::ZakonczProgram:
        Main::ZatrzymajProgram(QString());
    case WyborPolozeniaBazy::UstawJakWBazie:
        if (KomunikatX(QStringLiteral("Uwaga! Jeśli nie masz poprawnie skonfigurowanego komputera w sieci program może zgłosić "
                                      "szereg błędow, działać niepoprawnie lub nawet uszkodzić bazę danych. Czy kontynuować?"),
                       KomunikatFlaga::Ostrzezenie | KomunikatFlaga::TakNie)
            != KomunikatWynik::Tak)
            Main::ZatrzymajProgram(QString());
        // Stores the database's folder in the INI section named after this computer's MAC address.
        // The running configuration is not changed, which is why the stop below asks for a new
        // start.
        if (uMACAddress::JestAdresem(k.AdresMAC))
            k.Ini.zapisz(k.AdresMAC, QStringLiteral("PathData"), folderBazy);
        Main::ZatrzymajProgram(QStringLiteral("Jeśli na komputerze są uruchomione inne programy korzystające z silnika bazy "
                                              "danych PARADOX to należy teraz zakończyć ich pracę. Nowe ustawienia będą "
                                              "uwzględnione po ponownym uruchomieniu programu."));
    case WyborPolozeniaBazy::UstawWBazieJakWKomputerze:
        if (KomunikatX(QStringLiteral("Uwaga! Jeśli nie masz poprawnie skonfigurowanego komputera w sieci programy na innych "
                                      "komputerach mogą zgłosić szereg błędow, działać niepoprawnie lub nawet uszkodzić bazę "
                                      "danych. Czy kontynuować?"),
                       KomunikatFlaga::Ostrzezenie | KomunikatFlaga::TakNie)
            != KomunikatWynik::Tak)
            Main::ZatrzymajProgram(QString());
        // Finds the row again after the dialogs, so that the edit falls on the DBDir record and
        // not on whichever row the cursor holds by then.
        if (!znajdzKod(t, kod))
            Main::ZatrzymajProgram(QStringLiteral("Błąd!!! nie można określić poprawnych ustawień programu w sieci komputerowej."));
        t.edit();
        t.fieldByName(QStringLiteral("KOD")).setValue(kod);
        t.fieldByName(QStringLiteral("OPIS")).setValue(opis);
        t.fieldByName(QStringLiteral("PARSTR")).setValue(k.PathData);
        t.post();
        return;
    // Closing the warning changes neither side: the start goes on with this computer's PathData,
    // and the difference will be found again next time.
    case WyborPolozeniaBazy::Zamknieto:
        return;
    }
}

void TStartProgramu::SprawdzKatalogBufor()
{
    sprawdzKatalog(QStringLiteral("Bufor"), Konfiguracja().PathBufor,
                   QStringLiteral("BŁĄD!!! Twój komputer posiada ustawienia dla katalogu Bufor take same jak komputer z kartą "
                                  "sieciową o adresie "));
}

void TStartProgramu::SprawdzKatalogTemp()
{
    sprawdzKatalog(QStringLiteral("Temp"), Konfiguracja().PathTemp,
                   QStringLiteral("BŁĄD!!! Twój komputer posiada ustawienia dla katalogu tymczasowego takie same jak komputer z "
                                  "kartą sieciową o adresie "));
}

// Rows of this kind are keyed by KOD together with OPIS, which holds the workstation's MAC
// address; PARSTR holds its folder. The first pass brings this workstation's own row up to date or
// adds it, the second looks for the same folder under other addresses. Without a valid address
// there is no key, so nothing is registered or compared. A clash only warns.
void TStartProgramu::sprawdzKatalog(const QString &kod, const QString &katalog, const QString &poczatekKomunikatu)
{
    const QString adres = uMACAddress::PodajAdresMAC();
    if (!uMACAddress::JestAdresem(adres))
        return;
    db::Table &t = conf();
    // Compares with the uncut `kod`, so a code passed here must fit CONF's six characters, as
    // "Bufor" and "Temp" do; a longer one would not match its own stored row.
    auto tenKod = [&] { return t.fieldByName(QStringLiteral("KOD")).asString() == kod; };
    auto opis = [&] { return t.fieldByName(QStringLiteral("OPIS")).asString(); };

    bool zarejestrowany = false;
    for (t.first(); !t.eof(); t.next()) {
        if (tenKod() && opis() == adres) {
            // A row that already has this folder, letter case aside, is left alone, so an
            // unchanged workstation writes nothing.
            if (parStr(t).toUpper() != katalog.toUpper()) {
                t.edit();
                t.fieldByName(QStringLiteral("PARSTR")).setValue(katalog);
                t.post();
            }
            zarejestrowany = true;
            break;
        }
    }
    if (!zarejestrowany)
        dopiszWiersz(t, kod, adres, katalog);

    // The addresses are gathered first and shown after the loop, so the pass over the shared table
    // is finished before any message box waits for the user.
    QStringList kolizje;
    for (t.first(); !t.eof(); t.next())
        if (tenKod() && opis() != adres && parStr(t).toUpper() == katalog.toUpper())
            kolizje << opis();
    const ui::BusyCursor normalny(Qt::ArrowCursor);
    for (const QString &inny : kolizje)
        ZDutils::KomunikatX(poczatekKomunikatu + inny
                                + QStringLiteral(". Taka konfiguracja spowoduje błąd gdy z obu komputerów będzie się jednocześnie ")
                                + QStringLiteral("wczytywać dane. Należy zmienić nazwę katalogu na unikalną!"),
                            ZDutils::KomunikatFlaga::Blad | ZDutils::KomunikatFlaga::Ok);
}

void TStartProgramu::SprawdzWersjeBazy()
{
    TKonfiguracja &k = Konfiguracja();
    db::Table &t = conf();
    if (!znajdzKod(t, QStringLiteral("WerPl"))) {
        if (!znajdzKod(t, QStringLiteral("WerP")))
            Main::ZatrzymajProgram(QStringLiteral("BŁĄD!!! W bazie danych brak zapisu wersji bazy. Nie można sprawdzić, czy "
                                                  "program może z nią pracować."));
        // Both values are copied out before dopiszWiersz, because append moves the cursor off the
        // WerP row they come from.
        const QVariant wersja = t.fieldByName(QStringLiteral("PARSTR")).value();
        const QVariant data = t.fieldByName(QStringLiteral("PARDAT")).value();
        dopiszWiersz(t, QStringLiteral("WerPl"), QStringLiteral("Wersja bazy Marvesa"), wersja, data);
    }
    if (!znajdzKod(t, QStringLiteral("WerPl")))
        Main::ZatrzymajProgram(QStringLiteral("BŁĄD!!! W bazie danych brak zapisu wersji bazy. Nie można sprawdzić, czy "
                                              "program może z nią pracować."));
    k.WersjaBazy = parStr(t);
    // Versions compare by their numeric parts: 4.0.100 is newer than 4.0.91.
    if (PorownajWersje(k.WersjaBazy, WersjaBazy()) > 0) {
        Main::UstawBladWersjiBazy(true);
        Main::ZatrzymajProgram(QStringLiteral("BŁĄD!!! Baza była aktualizowana nowszą wersją programu (version.dll). Wersja tego "
                                              "programu jest starsza niż wersja bazy danych w systemie. Musisz zaktualizować "
                                              "oprogramowanie na tym komputerze do najnowszej wersji systemu Marvesa."));
    }
}

void TStartProgramu::AktualizujBaze()
{
    TKonfiguracja &k = Konfiguracja();
    // The ladders work on a copy, and the configuration takes the result only when they return. If
    // one throws, WersjaBazy still holds the version read from the database.
    QString wersja = k.WersjaBazy;
    uruchomDrabiny(wersja);
    k.WersjaBazy = wersja;
}

void TStartProgramu::uruchomDrabiny(QString &wersja)
{
    TdtmMainJB *sesja = dmMainJB::dtmMainJB();
    if (!sesja || !sesja->DB_JB->connected())
        throw EDatabaseError(QStringLiteral("Baza danych DB_JB nie jest otwarta."));
    TKontekstAktualizacji kontekst;
    // The context borrows the raw pointers while the session keeps ownership, so the session must
    // outlive the ladder.
    kontekst.DB_JB = sesja->DB_JB.get();
    kontekst.DBi_JB = sesja->DBi_JB.get();
    kontekst.WspolnaInstalacja = Konfiguracja().MarvesaZJB;
    // The ladder gets this refresh as a callback. The group-management module is created just for
    // the call and freed on both the normal and the throwing path, with the exception passed on;
    // when the module cannot be created the refresh is skipped.
    kontekst.OdswiezJednostkiWOkresach = [] {
        if (!dmZarzGrpJB::CreateDmZarzGrpJB())
            return;
        try {
            dmZarzGrpJB::dtmZarzGrpJB()->OdswiezJednostkiWOkresach();
        } catch (...) {
            dmZarzGrpJB::FreeDmZarzGrpJB();
            throw;
        }
        dmZarzGrpJB::FreeDmZarzGrpJB();
    };
    TAktualizacjaBazy drabina(kontekst);
    drabina.UpgradeDATAInterbase(wersja);
    drabina.UpgradeDATA(wersja);
}

bool TStartProgramu::otworzPierwszyOkres()
{
    return NowyOkres::OtworzNowyOkres(true);
}

void TStartProgramu::przygotujOknoGlowne()
{
    m_okno = std::make_unique<TMainForm>();
    m_okno->PrzygotujPoStarcie();
}

void TStartProgramu::poZalogowaniu()
{
    if (!m_okno)
        return;
    m_okno->ZalogujPrzyStarcie(m_uzytkownik);
    m_okno->PoZalogowaniu();
}

void TStartProgramu::SprawdzPierwszyOkres()
{
    // Not checked for null because Uruchom has already stopped when there is no session.
    TdtmMainJB *sesja = dmMainJB::dtmMainJB();
    db::Table *okresy = sesja->tblOkresD;
    const QString komunikat = QStringLiteral("Nie zainicjalizowano pierwszego okresu sprawozdawczego!");
    okresy->close();
    // The filter is set while the table is closed and narrows it to this program's periods, so
    // isEmpty() can be true although the table has other rows. The close and reopen after the
    // wizard makes the second check see what was really stored.
    okresy->setFiltered(true);
    okresy->open();
    if (okresy->isEmpty()) {
        const ui::BusyCursor normalny(Qt::ArrowCursor);   // the wizard is the user's
        const bool otwarto = otworzPierwszyOkres();
        if (!otwarto)
            Main::ZatrzymajProgram(komunikat);
        // A wizard that reported success must have left a period of this program.
        okresy->close();
        okresy->setFiltered(true);
        okresy->open();
        if (okresy->isEmpty())
            Main::ZatrzymajProgram(komunikat);
        // Unless the wizard made it current, the session takes the period just opened.
        if (dmMainJB::RokSesji().isEmpty())
            sesja->OtworzRekordSesji();
    }
    okresy->close();
}

void TStartProgramu::UruchomPing()
{
    DBPingJB::UruchomPingZKonfiguracji();
}

void TStartProgramu::Zaloguj()
{
    const ui::BusyCursor normalny(Qt::ArrowCursor);
    qInfo().noquote() << QStringLiteral("Uruchomienie zakończone, otwarcie okna logowania.");
    // Cancelling counts as a stop, so Uruchom returns false and the main window is never built.
    if (!pytajUzytkownika())
        Main::ZatrzymajProgram(QStringLiteral("Rezygnacja z użytkowania programu."));
}

bool TStartProgramu::pytajUzytkownika()
{
    // Cleared first, so a cancelled dialog cannot leave the user of an earlier attempt behind.
    m_uzytkownik.clear();
    const bool potwierdzono = UserPass::PytajUzytkownika();
    // The name must be copied before ZwolnijFormularz releases the form that holds the field.
    if (potwierdzono && UserPass::Formularz())
        m_uzytkownik = UserPass::Formularz()->eUser->text();
    UserPass::ZwolnijFormularz();
    return potwierdzono;
}
