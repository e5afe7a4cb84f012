#pragma once
// An export archive on its way into the buffer, up to the folder of its
// members: a numbered copy is kept in the archive folder, the workstation's
// temporary folder is emptied and the archive unpacked into it, first without
// a password, then with the password the program builds from the archive's
// name. The engine that reads the members names and opens them afterwards.
//
// An archive is outside input. Members are written only as plain files of
// the temporary folder: a name with a folder part ("../", "/", "\", a drive
// letter) refuses the whole archive before anything is written, as do more
// members than an archive of reports can hold and a member or an archive
// that would inflate beyond the limits (counted as the bytes come, whatever
// the archive declares). A damaged or cut archive, a wrong password and each
// refusal give a message naming the file.
//
// Questions and messages go through the dialog service; a refusal or failure
// ends with the silent abort (EAbort) after its message, the temporary folder
// emptied again. The copies in the archive folder are kept to a limit, the
// oldest (lowest number) going first.
#include <QString>
#include <functional>

class TKonfiguracja;

namespace import {

struct UstawieniaRozpakowania {
    QString KatalogArchiwum;      // kept copies (PathArchZIP)
    QString KatalogTymczasowy;    // the workstation's temporary folder (PathTemp)
    int LimitKopii = 20;          // copies kept per archive name; 0: no limit
    int LimitCzlonow = 500;       // members of one archive
    qint64 LimitCzlonu = 256LL * 1024 * 1024;    // bytes of one member, unpacked
    qint64 LimitArchiwum = 1024LL * 1024 * 1024; // bytes of all members, unpacked
    // Whether the numbered copy is kept: not of an archive of a period the
    // program has not opened, whose reports cannot be loaded (the user opens
    // the period and imports the archive again, and that copy is kept).
    bool ZachowajKopie = true;

    // The folders of this workstation's configuration `k`.
    static UstawieniaRozpakowania ZKonfiguracji(const TKonfiguracja &k);
};

class RozpakowanieArchiwum {
public:
    explicit RozpakowanieArchiwum(UstawieniaRozpakowania ustawienia);

    // Keeps a numbered copy (".Z01", ".Z02" ... ".Z99", ".Z100" ...) of an
    // archive whose name contains ".ZIP" in the archive folder, tells the user
    // its name and removes the oldest copies above the limit; the path of the
    // copy, empty for other names (a kept copy is not copied again). A folder
    // that cannot be made or a copy that fails: message, then EAbort.
    QString KopiaArchiwum(const QString &nazwaPliku, const QString &sciezka);

    // Extracts every member of the zip into the folder (made when missing).
    // True when at least one member was extracted and every member was; else
    // false, and Blad() says why (naming the archive and the member).
    bool RozpakujZHaslem(const QString &zip, const QString &katalog, const QString &haslo);
    const QString &Blad() const { return m_blad; }

    // The whole way: empty the temporary folder, keep the copy (unless the
    // settings say not to), unpack
    // (without, then with the password; an unprotected archive of basic
    // reports "R" asks whether to go on). Returns the folder of the members.
    // A refusal or failure: message, the folder emptied, EAbort.
    QString Rozpakuj(const QString &katalog, const QString &nazwaPliku);

    // Called with the bytes written so far and the archive's declared total.
    void UstawPostep(std::function<void(qint64, qint64)> postep) { m_postep = std::move(postep); }

    const UstawieniaRozpakowania &Ustawienia() const { return m_ust; }

private:
    // Deletes every file of the temporary folder but `oszczedz` (the archive
    // being unpacked, when it lies there).
    void OproznijKatalogTymczasowy(const QString &oszczedz = {});
    void UsunNadmiarKopii(const QString &bazowa);

    UstawieniaRozpakowania m_ust;
    QString m_blad;
    std::function<void(qint64, qint64)> m_postep;
};

// A member's name that stays a plain file of the folder it is unpacked into.
bool BezpiecznaNazwaCzlonu(const QString &nazwa);

} // namespace import
