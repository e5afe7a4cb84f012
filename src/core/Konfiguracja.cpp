/*
 * Finds the program's INI file and fills the configuration object from it. The path comes from a
 * shared locator file, which must be settled before the object's other values can be read.
 * CzytajKonfiguracje then reads the switches, picks the section holding this workstation's
 * folders, and replaces empty values with defaults. On a first run the folders are taken from the
 * configuration section and copied to the workstation's own. MarvesaZJB, set while locating the
 * file, decides the configuration section, some subfolders and the default update address, so it
 * has to be known before them.
 */
#include "core/Konfiguracja.h"

#include "core/PrzelacznikIni.h"
#include "core/uMACAddress.h"
#include "platform/base/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// "/a" and "/a/" both give "/a/FRM" for the name FRM; an empty folder gives "/FRM", a path from
// the root.
QString polacz(const QString &folder, const QString &nazwa)
{
    if (folder.isEmpty())
        return QLatin1Char('/') + nazwa;
    return folder.endsWith(QLatin1Char('/')) ? folder + nazwa : folder + QLatin1Char('/') + nazwa;
}

// Cuts at the first dot, not the last: "Orvena.exe" gives "Orvena", and so would "Orvena.2.exe".
QString nazwaDoKropki(const QString &nazwa)
{
    const qsizetype kropka = nazwa.indexOf(QLatin1Char('.'));
    return kropka < 0 ? nazwa : nazwa.left(kropka);
}

bool przelacznikWlaczony(const QString &v)
{
    return PrzelacznikIni::Tak(v);
}

// A configuration file that exists must be readable: a program that ran on
// defaults instead would start over (a new local database, the first-run
// wizard) where the file named a server database or another folder.
void sprawdzPlikKonfiguracji(const QString &plik)
{
    // A file that does not exist passes, since that is the normal state before the first run; only
    // one that is there but cannot be used stops the start.
    switch (TProfile::Stan(plik)) {
    case TProfile::StanPliku::Brak:
    case TProfile::StanPliku::Czytelny:
        return;
    case TProfile::StanPliku::Nieczytelny:
        throw EAbstractError(QStringLiteral("Nie można odczytać pliku konfiguracji %1.").arg(plik));
    case TProfile::StanPliku::Niezdekodowany:
        throw EAbstractError(QStringLiteral("Plik konfiguracji %1 nie jest zapisany w kodowaniu UTF-8; "
                                            "pozostawiono go bez zmian.")
                                 .arg(plik));
    }
}

} // namespace

TKonfiguracja::TKonfiguracja()
{
    // The application's path is known only once a QCoreApplication exists; without one both
    // members keep their initial values.
    if (QCoreApplication::instance()) {
        NazwaProgramu = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        PathExe = QCoreApplication::applicationDirPath();
    }
}

QString TKonfiguracja::SciezkaWinIni()
{
    // The variable replaces the whole path of the locator file, name included, not just its
    // folder.
    const QString env = qEnvironmentVariable("ORVENA_WELMORA_INI");
    if (!env.isEmpty())
        return env;
    return polacz(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), QStringLiteral("welmora.ini"));
}

QString TKonfiguracja::KatalogDanychUzytkownika()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString TKonfiguracja::KatalogStanuUzytkownika()
{
    QString stan = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, as the XDG rules require, so the folder never
    // depends on the working directory.
    if (stan.isEmpty() || QDir::isRelativePath(stan))
        stan = polacz(QDir::homePath(), QStringLiteral(".local/state"));
    QString folder = stan;
    if (!QCoreApplication::organizationName().isEmpty())
        folder = polacz(folder, QCoreApplication::organizationName());
    if (!QCoreApplication::applicationName().isEmpty())
        folder = polacz(folder, QCoreApplication::applicationName());
    return folder;
}

QString TKonfiguracja::SekcjaKomputera() const
{
    // Without a usable hardware address the computer shares the configuration section, so this is
    // meaningful only after AdresMAC and MarvesaZJB are set.
    return AdresMAC.isEmpty() ? SekcjaKonfiguracji() : AdresMAC;
}

QString TKonfiguracja::SekcjaKonfiguracji() const
{
    return MarvesaZJB ? QStringLiteral("ConfigDelvano") : QStringLiteral("configJB");
}

void TKonfiguracja::LokalizujPlikIni()
{
    const QString nazwaBazowa = nazwaDoKropki(NazwaProgramu);
    const bool programSiostrzany = NazwaProgramu == QLatin1String("Orvena") || NazwaProgramu == QLatin1String("Orvena.exe");
    // The sister program first tries the file registered under "Delvano". For other names the
    // candidate is the program's own base name, so the second lookup below asks for the same key.
    const QString kandydat = programSiostrzany ? QStringLiteral("Delvano") : nazwaBazowa;
    const QString winIni = SciezkaWinIni();
    sprawdzPlikKonfiguracji(winIni);

    MarvesaZJB = false;
    PathIni = TProfile::CzytajWartosc(winIni, SekcjaLokalizatora(), kandydat);
    if (!PathIni.isEmpty()) {
        // Checked before the switch is read, so that an unusable file ends the start instead of
        // passing for one without MarvesaZJB.
        sprawdzPlikKonfiguracji(PathIni);
        MarvesaZJB = TProfile::CzytajWartosc(PathIni, SekcjaPrzelacznikow(), QStringLiteral("MarvesaZJB"))
            == QLatin1String("Tak");
    }
    // The candidate's file is kept only when it says exactly "Tak". Otherwise the path is looked
    // up again under the program's own name, which drops a "Delvano" path found above.
    if (!MarvesaZJB)
        PathIni = TProfile::CzytajWartosc(winIni, SekcjaLokalizatora(), nazwaBazowa);
    if (PathIni.isEmpty() && !nazwaBazowa.isEmpty()) {
        // No installer registered the program: its own INI file in the
        // user's configuration folder.
        const QString folder = polacz(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                                      QStringLiteral("Welmora"));
        QDir().mkpath(folder);
        PathIni = polacz(folder, nazwaBazowa + QStringLiteral(".ini"));
    }
    sprawdzPlikKonfiguracji(PathIni);
    // Every later Ini read or write goes to this file, so the name must be set before
    // CzytajKonfiguracje reads its first value.
    Ini.setFileName(PathIni);
}

QString TKonfiguracja::czytajZDomyslna(const QString &sekcja, const QString &klucz, const QString &domyslna)
{
    QString v = Ini.czytaj(sekcja, klucz);
    if (v.isEmpty()) {
        v = domyslna;
        // setText is given neither section nor key; the czytaj call above is where they are named,
        // so no other Ini access may come between the two.
        Ini.setText(v);
    }
    return v;
}

void TKonfiguracja::CzytajKonfiguracje()
{
    LokalizujPlikIni();

    RB30Sum = przelacznikWlaczony(Ini.czytaj(QStringLiteral("RB3x"), QStringLiteral("RB30Sum")));
    IsTel = przelacznikWlaczony(Ini.czytaj(QStringLiteral("Druk"), QStringLiteral("IsTel")));
    DrukujPodpisy = przelacznikWlaczony(Ini.czytaj(QStringLiteral("Druk"), QStringLiteral("DrukujPodpisy")));
    // Tested for a "no" where its neighbours are tested for a "yes": a value that is neither
    // leaves SprGrupy on and the others off.
    SprGrupy = !PrzelacznikIni::Nie(Ini.czytaj(SekcjaPrzelacznikow(), QStringLiteral("SprGrupy")));

    // This workstation's folders live in its own section; on its first run
    // they come from the configuration section and are copied there.
    AdresMAC = uMACAddress::PodajAdresMAC();
    if (!uMACAddress::JestAdresem(AdresMAC))
        AdresMAC.clear();
    QString sekcja = AdresMAC;
    PathData = AdresMAC.isEmpty() ? QString() : Ini.czytaj(sekcja, QStringLiteral("PathData"));
    // An empty PathData in the workstation's section marks the first run. With no address it is
    // empty too, so such a computer counts as a first run at every start and keeps using the
    // configuration section.
    PierwszeUzycie = PathData.isEmpty();
    if (PierwszeUzycie)
        sekcja = SekcjaKonfiguracji();

    const QString daneUzytkownika = KatalogDanychUzytkownika();
    // PathData comes first because the defaults of PathFrm, PathTemp and PathBufor are built from
    // it: "/srv/jb" gives "/srv/jb/FRM". The archive, tools, backup and mail folders default to
    // the user's data folder instead, wherever PathData points.
    PathData = czytajZDomyslna(sekcja, QStringLiteral("PathData"), daneUzytkownika);
    PathMain = czytajZDomyslna(sekcja, QStringLiteral("PathMain"), PathExe);
    PathFrm = czytajZDomyslna(sekcja, QStringLiteral("PathFrm"), polacz(PathData, QStringLiteral("FRM")));
    PathTempWspolny = czytajZDomyslna(sekcja, QStringLiteral("PathTemp"), polacz(PathData, QStringLiteral("Temp")));
    PathBuforWspolny = czytajZDomyslna(sekcja, QStringLiteral("PathBufor"), polacz(PathData, QStringLiteral("Bufor")));
    // The "JO" subfolder is added only to the working path. The shared path is kept apart because
    // it is what gets stored; saving the working one would add another "JO" at the next start.
    PathTemp = MarvesaZJB ? polacz(PathTempWspolny, QStringLiteral("JO")) : PathTempWspolny;
    PathBufor = MarvesaZJB ? polacz(PathBuforWspolny, QStringLiteral("JO")) : PathBuforWspolny;
    PathArch = czytajZDomyslna(sekcja, QStringLiteral("PathArch"), polacz(daneUzytkownika, QStringLiteral("Arch")));
    PathArchZIP = czytajZDomyslna(sekcja, QStringLiteral("PathArchZIP"), polacz(daneUzytkownika, QStringLiteral("ArchZIP")));
    PathTools = czytajZDomyslna(sekcja, QStringLiteral("PathTools"), polacz(daneUzytkownika, QStringLiteral("Tools")));
    PathBackup = czytajZDomyslna(sekcja, QStringLiteral("PathBackup"), polacz(daneUzytkownika, QStringLiteral("Backup")));
    PathPoczta = czytajZDomyslna(sekcja, QStringLiteral("PathPoczta"), polacz(daneUzytkownika, QStringLiteral("Poczta")));

    const QString konf = SekcjaKonfiguracji();
    PathFTP = Ini.czytaj(konf, QStringLiteral("PathFTP"));
    ProgFTP = Ini.czytaj(konf, QStringLiteral("ProgFTP"));
    // Export needs both a named program and the switch; the switch alone leaves it off.
    EksportFTP = !ProgFTP.isEmpty() && przelacznikWlaczony(Ini.czytaj(konf, QStringLiteral("EksportFTP")));
    CommunicationSrv = Ini.czytaj(konf, QStringLiteral("CommunicationSrv"));
    GDBPath = Ini.czytaj(konf, QStringLiteral("GDBPath"));
    PasswordInterbase = Ini.czytaj(konf, QStringLiteral("PasswordInterbase"));
    UserInterbase = Ini.czytaj(konf, QStringLiteral("UserInterbase"));
    // Read from the workstation's section even on a first run, and not among the values copied
    // there.
    BazaLokalna = Ini.czytaj(SekcjaKomputera(), QStringLiteral("BazaLokalna"));
    PathActuHTTP = czytajZDomyslna(konf, QStringLiteral("PathActuHTTP"),
                                   MarvesaZJB ? StronaAktualizacjiDelvano() : StronaAktualizacji());

    // Must follow the reading of all folders and of GDBPath, since it stores the members as they
    // stand. From the next start PathData is found in the workstation's section.
    if (PierwszeUzycie)
        ZapiszSciezkiKomputera(AdresMAC);

    PlikPomocy = polacz(PathExe, NazwaPlikuPomocy());

    const QString sort = czytajZDomyslna(QStringLiteral("Settings"), QStringLiteral("ListaJBSort"), QStringLiteral("0"));
    bool ok = false;
    ListaJBSort = sort.toInt(&ok);
    // Only the three orders of the unit list exist; anything else is the first.
    if (!ok || ListaJBSort < 0 || ListaJBSort > 2)
        ListaJBSort = 0;

    EksportXlsx = przelacznikWlaczony(Ini.czytaj(QStringLiteral("Zaawansowane"), QStringLiteral("EksportXlsx")));
    Rb34sCzast = false;
}

void TKonfiguracja::ZapiszSciezkiKomputera(const QString &sekcja)
{
    // No address means no section of its own, so nothing is copied.
    if (sekcja.isEmpty())
        return;
    Ini.zapisz(sekcja, QStringLiteral("PathData"), PathData);
    Ini.zapisz(sekcja, QStringLiteral("PathMain"), PathMain);
    Ini.zapisz(sekcja, QStringLiteral("PathFrm"), PathFrm);
    Ini.zapisz(sekcja, QStringLiteral("PathTemp"), PathTempWspolny);
    Ini.zapisz(sekcja, QStringLiteral("PathBufor"), PathBuforWspolny);
    Ini.zapisz(sekcja, QStringLiteral("PathArch"), PathArch);
    Ini.zapisz(sekcja, QStringLiteral("PathTools"), PathTools);
    Ini.zapisz(sekcja, QStringLiteral("PathArchZIP"), PathArchZIP);
    Ini.zapisz(sekcja, QStringLiteral("PathBackup"), PathBackup);
    Ini.zapisz(sekcja, QStringLiteral("PathPoczta"), PathPoczta);
    // A blank GDBPath is not written, so a value already in the section stays.
    if (!GDBPath.trimmed().isEmpty())
        Ini.zapisz(sekcja, QStringLiteral("GDBPath"), GDBPath);
}

TKonfiguracja &Konfiguracja()
{
    // Built at the first call, which should come after the application object exists, or the
    // constructor finds no program name or folder.
    static TKonfiguracja konfiguracja;
    return konfiguracja;
}

QString KatalogBestiiDomyslny(const TKonfiguracja &k)
{
    // Before the configuration is read, or with a blank PathData, the folder falls under the
    // user's home.
    const QString dane = k.PathData.trimmed().isEmpty() ? QDir::homePath() : k.PathData;
    return QDir(dane).filePath(QStringLiteral("Bestia"));
}
