#pragma once
// The program's configuration: where the INI file is, what it says, and the
// values every module reads for the rest of the run (folders, the database
// location and credentials, printing, dispatch and signature switches).
//
// Finding the INI file. The locator file is "welmora.ini" in the user's
// configuration folder ($XDG_CONFIG_HOME, by default ~/.config), or the file
// named by the environment variable ORVENA_WELMORA_INI. Its section
// [WELMORA] maps a program name to the path of that program's INI file:
//  1. the candidate entry is "Delvano" (the sibling program's entry) when the
//     executable is named "Orvena" (or "Orvena.exe"), else the executable's
//     name up to its first dot;
//  2. when the candidate entry names a file whose switch [Settings]
//     MarvesaZJB is exactly "Tak", the installation is combined and that file
//     is the INI file;
//  3. otherwise the entry of the executable's name up to its first dot names it;
//  4. when that entry is empty, the INI file is
//     <configuration folder>/Welmora/<executable name up to its first dot>.ini,
//     created with the defaults on the first run.
//
// Default folders: the data folder is the user's data folder (on Linux
// ~/.local/share/Orvena/orvena-jb); the buffer, temporary and print-template
// folders hang off the data folder; the archive, zip-archive, tools, backup
// and mail folders lie in the user's data folder too, never beside the
// program. Every default is written back to the INI file.
//
// A locator or INI file that exists but cannot be read (a folder, no right
// to read) or is not UTF-8 stops the reading with an error naming it; the
// file is left as it is.
#include "core/TProfile.h"

#include <QString>

class TKonfiguracja {
public:
    TKonfiguracja();

    // ---- where the files are -------------------------------------------------------------
    // The locator file (the "WIN.INI" of the accessor).
    static QString SciezkaWinIni();
    // The user's data folder, home of the default folders.
    static QString KatalogDanychUzytkownika();
    // The user's state folder ($XDG_STATE_HOME, by default ~/.local/state,
    // then the organisation and program names): the exception log goes there
    // when the data folder cannot be written.
    static QString KatalogStanuUzytkownika();
    // The locator section and the three plain switches' section.
    static QString SekcjaLokalizatora() { return QStringLiteral("WELMORA"); }
    static QString SekcjaPrzelacznikow() { return QStringLiteral("Settings"); }

    // The executable's file name and folder (set from the running program;
    // tests may set them before reading).
    QString NazwaProgramu;
    QString PathExe;

    // ---- reading ------------------------------------------------------------------------------
    // Locates the INI file (PathIni, MarvesaZJB) and points Ini at it.
    void LokalizujPlikIni();
    // Locates the INI file and reads every value below, writing the missing
    // defaults back; on the first run of a workstation its folders are copied
    // into its own section. Throws on a failure.
    void CzytajKonfiguracje();
    // Writes the folder values into the section (nothing for an empty name).
    void ZapiszSciezkiKomputera(const QString &sekcja);
    // "ConfigDelvano" in a combined installation, else "configJB".
    QString SekcjaKonfiguracji() const;
    // This workstation's section: its adapter address, else the configuration section.
    QString SekcjaKomputera() const;

    // The accessor, pointed at PathIni after locating.
    TProfile Ini;

    // ---- values --------------------------------------------------------------------------------
    QString PathIni;
    bool MarvesaZJB = false;         // combined installation with the sibling program
    QString AdresMAC;                // this workstation's section ("" without an adapter)
    bool PierwszeUzycie = false;     // the workstation section had no data folder

    QString PathData;
    QString PathMain;
    QString PathFrm;
    QString PathTemp;
    QString PathBufor;
    QString PathTempWspolny;         // PathTemp as written in the INI file (without "/JO")
    QString PathBuforWspolny;        // PathBufor as written in the INI file (without "/JO")
    QString PathArch;
    QString PathArchZIP;
    QString PathTools;
    QString PathBackup;
    QString PathPoczta;
    QString PathFTP;
    QString ProgFTP;
    bool EksportFTP = false;
    QString CommunicationSrv;
    QString GDBPath;
    QString UserInterbase;
    QString PasswordInterbase;
    // The local database this workstation has been installed on (written by
    // the start once the installation is finished; "" before).
    QString BazaLokalna;
    QString PathActuHTTP;
    QString PlikPomocy;              // the help file beside the program

    bool RB30Sum = false;
    bool IsTel = false;
    bool DrukujPodpisy = false;
    bool SprGrupy = true;
    bool EksportXlsx = false;
    bool Rb34sCzast = false;
    int ListaJBSort = 0;

    // Settings taken from the database at start (CONF rows).
    bool Czastkowe = false;
    bool CzastkoweEdycja = false;
    int PokazSumyGrupowych = -1;
    int Podpis = 1;                  // 0 on, 1 off
    bool PokazWieloPodpis = false;

    // The database's version and the program's build date, for the version labels.
    QString WersjaBazy;
    QString DataKompilacji;

    // The update pages written as the default of PathActuHTTP.
    static QString StronaAktualizacji() { return QStringLiteral("https://www.welmora.pl/aktualizacje/orvena-jb"); }
    static QString StronaAktualizacjiDelvano() { return QStringLiteral("https://www.welmora.pl/aktualizacje/delvano"); }
    // The help file's name.
    static QString NazwaPlikuPomocy() { return QStringLiteral("ZOVore.zod"); }

private:
    QString czytajZDomyslna(const QString &sekcja, const QString &klucz, const QString &domyslna);
};

// The configuration of the running program.
TKonfiguracja &Konfiguracja();

// The Besti@ copies' folder when none is set: in the data folder, never in the
// program's own folder.
QString KatalogBestiiDomyslny(const TKonfiguracja &k);
