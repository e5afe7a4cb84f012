#pragma once
// The INI accessor: reads and writes one key of an INI file with the rules of
// the Windows private-profile routines, so that the program's INI files keep
// their form whoever edits them:
//  - section and key names are found without regard to letter case; keys may
//    contain blanks ("LUpd path"); the first of repeated sections or keys wins;
//  - a value is the text after the first "=", without surrounding blanks and
//    without one pair of enclosing quotes (" or '); there is no escaping;
//  - a key that is present with an empty value reads empty, a missing key
//    reads the default text;
//  - writing replaces the value in place, adds a missing key at the end of its
//    section and a missing section at the end of the file; everything else in
//    the file (comments, order, line ends) stays as it was. The file is
//    replaced as a whole (never left half-written); a write that fails is
//    ignored, as the private-profile write is.
// Sections, keys and values are at most 255 characters: a longer value reads
// cut to 255 characters, and a longer section, key or value is not written.
// The file is UTF-8 (a leading byte-order mark is skipped). A file that
// exists but cannot be read (a folder, a pipe or a device: only a regular
// file is read; no right to read) or is not UTF-8 reads as a missing one and
// is never written. A file the accessor creates,
// and a file that holds a password, is readable and writable by its owner
// only (PlikPoufny).
//
// FileName "WIN.INI" (any letter case) designates the locator file of the
// installation (Konfiguracja::SciezkaWinIni).
#include <QString>

class TProfile {
public:
    TProfile() = default;

    const QString &FileName() const { return m_fileName; }
    void setFileName(const QString &f) { m_fileName = f; }
    const QString &Section() const { return m_section; }
    void setSection(const QString &s) { m_section = s; }
    const QString &Entry() const { return m_entry; }
    void setEntry(const QString &e) { m_entry = e; }
    const QString &DefaultText() const { return m_defaultText; }
    void setDefaultText(const QString &d) { m_defaultText = d; }

    // The value of Section/Entry in FileName; empty when any of the three is empty.
    QString Text() const;
    // Writes the value (nothing when any of the three is empty); false when
    // nothing was written.
    bool setText(const QString &value) const;
    // True for "TRUE" or "YES" in any letter case and for exactly "1";
    // written as "True" / "False".
    bool State() const;
    bool setState(bool state) const;
    // The text as an integer; a text that is no number reads 1 or 0 as State.
    int Value() const;
    bool setValue(int value) const;

    // Shorthands: sets Section and Entry, then reads or writes Text.
    QString czytaj(const QString &section, const QString &entry);
    bool zapisz(const QString &section, const QString &entry, const QString &value);

    // The same rules on a file given by its path.
    static QString CzytajWartosc(const QString &plik, const QString &section, const QString &entry,
                                 const QString &domyslny = {});
    static bool ZapiszWartosc(const QString &plik, const QString &section, const QString &entry,
                              const QString &value);

    static constexpr int MaksDlugosc = 255;

    // What a file is to the accessor.
    enum class StanPliku { Brak, Czytelny, Nieczytelny, Niezdekodowany };
    static StanPliku Stan(const QString &plik);

private:
    QString m_fileName = QStringLiteral("WIN.INI");
    QString m_section;
    QString m_entry;
    QString m_defaultText;
};
