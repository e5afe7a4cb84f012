/*
 * Unpacks a zip archive into the workstation's temporary folder and, when the settings ask for it,
 * keeps a numbered copy of the archive in the archive folder. Rozpakuj drives the work: it empties
 * the temporary folder, tries the archive without a password, then with the one derived from its
 * name, and makes the copy only once unpacking has succeeded. RozpakujZHaslem shows no dialog; it
 * returns false and leaves the reason in m_blad, which Rozpakuj puts into its message. Failures
 * that end the whole operation are shown to the user and then thrown as EAbort. The temporary
 * folder is shared by all these steps, so a failed attempt has to be cleared out before the next
 * one.
 */
#include "import/archiwum/RozpakowanieArchiwum.h"

#include "core/Konfiguracja.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/ui/DialogService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <zip.h>

namespace import {

namespace {

QString natywna(const QString &sciezka)
{
    return QDir::toNativeSeparators(sciezka);
}

// The user has been told by the time EAbort is thrown, so a caller need not show the error again.
// Being noreturn, it lets callers go on without a return of their own.
[[noreturn]] void przerwij(const QString &komunikat)
{
    ui::dialogs().messageDialog(ui::DialogKind::Error, komunikat);
    throw EAbort();
}

// The numbered copies of an archive in the folder: number -> file name. The
// base is compared without regard to letter case.
QMap<qint64, QString> kopie(const QString &katalog, const QString &bazowa)
{
    // QMap keeps its keys sorted, so the first entry is the lowest number and the last the
    // highest; both the numbering and the trimming of copies rely on this.
    QMap<qint64, QString> wynik;
    // The base is escaped because a file name may hold characters with a meaning in a pattern,
    // such as a dot or a bracket. At least two digits are required, so "X.Z7" is no copy while
    // "X.Z07" is number 7; nine at most keep the number well within qint64.
    const QRegularExpression wzor(QStringLiteral("^%1\\.Z(\\d{2,9})$").arg(QRegularExpression::escape(bazowa)),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString &n : QDir(katalog).entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = wzor.match(n);
        if (m.hasMatch())
            wynik.insert(m.captured(1).toLongLong(), n);
    }
    return wynik;
}

// Pads to two digits, the fewest that kopie recognises: 7 gives "07", 12 gives "12", 100 gives
// "100".
QString numer(qint64 n)
{
    return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
}

} // namespace

// Takes only the two folders from the configuration; the limits and the switch for keeping copies
// stay as the structure initialises them.
UstawieniaRozpakowania UstawieniaRozpakowania::ZKonfiguracji(const TKonfiguracja &k)
{
    UstawieniaRozpakowania u;
    u.KatalogArchiwum = k.PathArchZIP;
    u.KatalogTymczasowy = k.PathTemp;
    return u;
}

// Accepts only a bare file name, which joined to a folder stays directly in it. Both slashes are
// refused on every platform, and the colon because Windows reads it as a drive or a stream:
// "a/b.dbf", "..\b.dbf" and "C:b.dbf" all fail, "b.dbf" passes.
bool BezpiecznaNazwaCzlonu(const QString &nazwa)
{
    if (nazwa.isEmpty() || nazwa.size() > 255 || nazwa == QLatin1String(".") || nazwa == QLatin1String(".."))
        return false;
    for (const QChar c : nazwa)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7f)
            return false;
    return true;
}

RozpakowanieArchiwum::RozpakowanieArchiwum(UstawieniaRozpakowania ustawienia) : m_ust(std::move(ustawienia)) {}

// Returns the path of the new copy, or an empty text when the name has no ".ZIP" in it. A folder
// that cannot be made or a failed copy ends in EAbort.
QString RozpakowanieArchiwum::KopiaArchiwum(const QString &nazwaPliku, const QString &sciezka)
{
    const qsizetype zip = nazwaPliku.indexOf(QLatin1String(".ZIP"), 0, Qt::CaseInsensitive);
    if (zip < 0)
        return {};
    const QString bazowa = nazwaPliku.left(zip);
    const QString katalog = m_ust.KatalogArchiwum;
    if (katalog.isEmpty() || !QDir().mkpath(katalog))
        przerwij(QStringLiteral("Nie udało się założyć katalogu na pliki archiwalne - (%1).").arg(natywna(katalog)));

    // After the highest number kept (Z09 -> Z10, Z99 -> Z100); Z01 for the first.
    const QMap<qint64, QString> dotad = kopie(katalog, bazowa);
    // Counts on from the highest number and does not fill gaps: with copies 3 and 5 kept, the next
    // is 6. A higher number therefore means a later copy, which UsunNadmiarKopii needs to drop the
    // oldest.
    const qint64 nastepny = dotad.isEmpty() ? 1 : dotad.lastKey() + 1;
    const QString kopia = QDir(katalog).filePath(bazowa + QStringLiteral(".Z") + numer(nastepny));
    // QFile::copy refuses to overwrite, so anything already under the target name has to go first.
    QFile::remove(kopia);
    if (!QFile::copy(sciezka, kopia)) {
        QFile::remove(kopia);
        przerwij(QStringLiteral("Nie udało się wykonać kopii pliku \"%1\" w katalogu na pliki archiwalne - (%2).")
                     .arg(natywna(sciezka), natywna(katalog)));
    }
    // Trimming waits until the new copy exists, so a failed copy costs no older one. The new copy
    // has the highest number and is the last that could be dropped.
    UsunNadmiarKopii(bazowa);
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Wykonano kopię pliku. Plik otrzymał nazwę - \"%1\"").arg(natywna(kopia)));
    return kopia;
}

// Deletes the lowest numbers until the limit is met: with a limit of 3, copies 4, 5, 6 and 7 lose
// 4. A limit of zero or less keeps them all.
void RozpakowanieArchiwum::UsunNadmiarKopii(const QString &bazowa)
{
    if (m_ust.LimitKopii <= 0)
        return;
    QMap<qint64, QString> dotad = kopie(m_ust.KatalogArchiwum, bazowa);
    while (dotad.size() > m_ust.LimitKopii) {
        QFile::remove(QDir(m_ust.KatalogArchiwum).filePath(dotad.first()));
        // The entry leaves the map even if its file could not be deleted; otherwise the loop would
        // never end.
        dotad.remove(dotad.firstKey());
    }
}

// Works in two passes: the first checks the names of all members, the second writes them. A
// failure in the second pass can leave earlier members in the folder, so the caller must empty it.
// An empty password means that none is set.
bool RozpakowanieArchiwum::RozpakujZHaslem(const QString &plikZip, const QString &katalog, const QString &haslo)
{
    m_blad.clear();
    const QString archiwum = natywna(plikZip);
    int kod = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's own records with each other and refuse to
    // open it when they disagree.
    zip_t *z = zip_open(QFile::encodeName(plikZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod);
    if (!z) {
        m_blad = QFileInfo::exists(plikZip)
                     ? QStringLiteral("Plik \"%1\" nie jest poprawnym archiwum zip: jest uszkodzony lub niekompletny.").arg(archiwum)
                     : QStringLiteral("Nie znaleziono pliku \"%1\".").arg(archiwum);
        return false;
    }
    // Releases the archive on every return path. zip_discard closes it without writing anything
    // back.
    struct Zamknij {
        zip_t *z;
        ~Zamknij() { zip_discard(z); }
    } zamknij{z};
    const QByteArray hasloBajty = haslo.toLatin1();
    if (!hasloBajty.isEmpty())
        zip_set_default_password(z, hasloBajty.constData());

    const zip_int64_t wpisy = zip_get_num_entries(z, 0);
    if (wpisy <= 0) {
        m_blad = QStringLiteral("Archiwum \"%1\" nie zawiera żadnego pliku.").arg(archiwum);
        return false;
    }
    if (wpisy > m_ust.LimitCzlonow) {
        m_blad = QStringLiteral("Archiwum \"%1\" zawiera %2 plików, więcej niż może liczyć archiwum sprawozdań (%3).")
                     .arg(archiwum)
                     .arg(wpisy)
                     .arg(m_ust.LimitCzlonow);
        return false;
    }

    // Every name is checked before anything is written.
    QStringList nazwy;
    // Names are compared in upper case because "a.dbf" and "A.DBF" are one file in a folder that
    // ignores case, where the second would replace the first.
    QSet<QString> juz;
    qint64 zapowiedziane = 0;
    for (zip_int64_t i = 0; i < wpisy; ++i) {
        const char *surowa = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        const QByteArray bajty = surowa ? QByteArray(surowa) : QByteArray();
        const char *odczytana = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // A name libzip cannot supply becomes empty, and the check below refuses it.
        const QString nazwa = odczytana ? QString::fromUtf8(odczytana) : QString();
        // The stored bytes are checked too: a code page may show a control
        // character as a printable one.
        if (!BezpiecznaNazwaCzlonu(nazwa) || !BezpiecznaNazwaCzlonu(QString::fromLatin1(bajty))) {
            m_blad = QStringLiteral("Archiwum \"%1\" zawiera plik o niedozwolonej nazwie \"%2\" (nazwa z katalogiem lub "
                                    "spoza katalogu rozpakowania); archiwum nie zostało rozpakowane.")
                         .arg(archiwum, nazwa);
            return false;
        }
        if (juz.contains(nazwa.toUpper())) {
            m_blad = QStringLiteral("Archiwum \"%1\" zawiera dwa razy plik \"%2\".").arg(archiwum, nazwa);
            return false;
        }
        juz.insert(nazwa.toUpper());
        nazwy << nazwa;
        zip_stat_t st;
        // The declared sizes serve only as the total for the progress callback; the limits are
        // enforced on the bytes really read. Each size is capped before the cast, as a declared
        // 64-bit value may not fit in qint64.
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            zapowiedziane += qint64(qMin<zip_uint64_t>(st.size, zip_uint64_t(m_ust.LimitArchiwum)));
    }

    if (!QDir().mkpath(katalog)) {
        m_blad = QStringLiteral("Nie można utworzyć katalogu \"%1\".").arg(natywna(katalog));
        return false;
    }
    const QDir cel(katalog);
    // Has to come after mkpath: the canonical path of a folder that does not exist is empty.
    const QString celKanoniczny = QFileInfo(katalog).canonicalFilePath();
    qint64 razem = 0;
    int wypakowane = 0;
    QByteArray bufor(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t i = 0; i < wpisy; ++i) {
        const QString &nazwa = nazwy[int(i)];
        const QString sciezka = cel.filePath(nazwa);
        // Resolves links and relative parts of the target's folder and requires the result to be
        // the unpacking folder itself.
        if (QFileInfo(QFileInfo(sciezka).absolutePath()).canonicalFilePath() != celKanoniczny) {
            m_blad = QStringLiteral("Archiwum \"%1\" zawiera plik o niedozwolonej nazwie \"%2\".").arg(archiwum, nazwa);
            return false;
        }
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            const int blad = zip_error_code_zip(zip_get_error(z));
            if (blad == ZIP_ER_NOPASSWD)
                m_blad = QStringLiteral("Archiwum \"%1\" jest chronione hasłem.").arg(archiwum);
            else if (blad == ZIP_ER_WRONGPASSWD)
                m_blad = QStringLiteral("Nie można odczytać pliku \"%1\" z archiwum \"%2\": niepoprawne hasło archiwum.")
                             .arg(nazwa, archiwum);
            else
                m_blad = QStringLiteral("Nie można odczytać pliku \"%1\" z archiwum \"%2\" (%3).")
                             .arg(nazwa, archiwum, QString::fromUtf8(zip_strerror(z)));
            return false;
        }
        // Declared inside the loop, so each member is closed before the next is opened, and before
        // the archive is discarded.
        struct ZamknijPlik {
            zip_file_t *f;
            ~ZamknijPlik() { zip_fclose(f); }
        } zamknijPlik{f};
        QFile wyjscie(sciezka);
        // NewOnly fails on an existing file, so a leftover of the same name is removed first and
        // the data goes into a newly created file.
        QFile::remove(sciezka);
        if (!wyjscie.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_blad = QStringLiteral("Nie można zapisać pliku \"%1\" (%2).").arg(natywna(sciezka), wyjscie.errorString());
            return false;
        }
        qint64 czlon = 0;
        zip_int64_t ile = 0;
        // zip_fread gives 0 at the end of the member and -1 on an error; both end the loop, and
        // the sign is examined after it.
        while ((ile = zip_fread(f, bufor.data(), zip_uint64_t(bufor.size()))) > 0) {
            czlon += ile;
            razem += ile;
            // Checked before the write, so the block that crosses a limit never reaches the disk.
            // A size exactly equal to the limit still passes.
            if (czlon > m_ust.LimitCzlonu || razem > m_ust.LimitArchiwum) {
                wyjscie.close();
                wyjscie.remove();
                m_blad = czlon > m_ust.LimitCzlonu
                             ? QStringLiteral("Plik \"%1\" archiwum \"%2\" po rozpakowaniu zająłby ponad %3 MB; archiwum "
                                              "nie zostało rozpakowane.")
                                   .arg(nazwa, archiwum)
                                   .arg(m_ust.LimitCzlonu / (1024 * 1024))
                             : QStringLiteral("Archiwum \"%1\" po rozpakowaniu zajęłoby ponad %2 MB; archiwum nie zostało "
                                              "rozpakowane.")
                                   .arg(archiwum)
                                   .arg(m_ust.LimitArchiwum / (1024 * 1024));
                return false;
            }
            if (wyjscie.write(bufor.constData(), ile) != ile) {
                m_blad = QStringLiteral("Nie można zapisać pliku \"%1\" (%2).").arg(natywna(sciezka), wyjscie.errorString());
                wyjscie.close();
                wyjscie.remove();
                return false;
            }
            if (m_postep)
                m_postep(razem, zapowiedziane);
        }
        if (ile < 0) {
            const int blad = zip_error_code_zip(zip_file_get_error(f));
            wyjscie.close();
            wyjscie.remove();
            // A wrong traditional password shows as a damaged member at the end.
            m_blad = blad == ZIP_ER_WRONGPASSWD
                         ? QStringLiteral("Nie można odczytać pliku \"%1\" z archiwum \"%2\": niepoprawne hasło archiwum.")
                               .arg(nazwa, archiwum)
                         : QStringLiteral("Plik \"%1\" w archiwum \"%2\" jest uszkodzony lub hasło archiwum jest niepoprawne "
                                          "(%3).")
                               .arg(nazwa, archiwum, QString::fromUtf8(zip_file_strerror(f)));
            return false;
        }
        // QFile buffers its writes, so a full disk may show only here, after each write has
        // reported success.
        if (!wyjscie.flush()) {
            m_blad = QStringLiteral("Nie można zapisać pliku \"%1\" (%2).").arg(natywna(sciezka), wyjscie.errorString());
            return false;
        }
        wyjscie.close();
        ++wypakowane;
    }
    return wypakowane > 0 && wypakowane == wpisy;
}

// Deletes the files directly in the temporary folder, hidden ones included, and leaves subfolders
// alone. The file named by oszczedz is kept; an empty argument spares nothing.
void RozpakowanieArchiwum::OproznijKatalogTymczasowy(const QString &oszczedz)
{
    const QDir d(m_ust.KatalogTymczasowy);
    // The test for an empty setting matters: QDir of an empty path is the current folder, whose
    // files would be deleted.
    if (m_ust.KatalogTymczasowy.isEmpty() || !d.exists())
        return;
    const QString zachowany = oszczedz.isEmpty() ? QString() : QFileInfo(oszczedz).absoluteFilePath();
    for (const QString &p : d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString sciezka = d.absoluteFilePath(p);
        if (sciezka != zachowany)
            QFile::remove(sciezka);
    }
}

// Returns the temporary folder holding the unpacked members; every other outcome is EAbort or an
// exception passed on from the copying.
QString RozpakowanieArchiwum::Rozpakuj(const QString &katalog, const QString &nazwaPliku)
{
    const QString sciezka = QDir(katalog).filePath(nazwaPliku);
    const QString temp = m_ust.KatalogTymczasowy;
    if (temp.isEmpty() || !QDir().mkpath(temp))
        przerwij(QStringLiteral("Nie można utworzyć katalogu tymczasowego stanowiska (%1).").arg(natywna(temp)));
    if (!QFileInfo::exists(sciezka))
        przerwij(QStringLiteral("Nie znaleziono pliku \"%1\".").arg(natywna(sciezka)));

    // The archive itself stays when it was chosen from the temporary folder.
    OproznijKatalogTymczasowy(sciezka);

    // The numbered copy is kept only of an archive that unpacked: a damaged
    // one is told and leaves nothing behind.
    const auto zachowajKopie = [&] {
        if (!m_ust.ZachowajKopie)
            return;
        // The members are already unpacked when the copy fails, so they are cleared away before
        // the exception goes on to the caller.
        try {
            KopiaArchiwum(nazwaPliku, sciezka);
        } catch (...) {
            OproznijKatalogTymczasowy(sciezka);
            throw;
        }
    };
    const QString duza = nazwaPliku.toUpper();
    if (RozpakujZHaslem(sciezka, temp, {})) {
        // Reached only when the archive opened without a password; for a name beginning with R the
        // user must confirm that. Any answer but Yes, a closed dialog included, cancels, and as no
        // copy has been made yet, only the temporary folder needs clearing.
        if (duza.startsWith(QLatin1Char('R'))) {
            const ui::Button odp = ui::dialogs().messageDialog(
                ui::DialogKind::Warning,
                QStringLiteral("Rozpakowany plik nie jest chroniony hasłem wygenerowanym przez program \"Marvesa\". Istnieje "
                               "duże prawdopodobieństwo, że plik zawiera niepoprawne dane lub dane, których program nie "
                               "potrafi zinterpretować. Czy kontynuować proces rozpakowywania"),
                ui::Button::Yes | ui::Button::No);
            if (odp != ui::Button::Yes) {
                OproznijKatalogTymczasowy(sciezka);
                throw EAbort();
            }
        }
        zachowajKopie();
        return temp;
    }
    // The first attempt may have written some members before failing, for instance a plain one
    // ahead of an encrypted one. Whatever made it fail, the second attempt follows, and the reason
    // shown is that of the second.
    OproznijKatalogTymczasowy(sciezka);
    if (!RozpakujZHaslem(sciezka, temp, uTypySpr::HasloArchiwum(duza))) {
        const QString powod = m_blad;
        OproznijKatalogTymczasowy(sciezka);
        przerwij(QStringLiteral("Rozpakowanie pliku do katalogu tymczasowego się nie powiodło! Prawdopodobnie uszkodzony "
                                "plik \"ZIP\"")
                 + QStringLiteral("\r\n") + powod);
    }
    zachowajKopie();
    return temp;
}

} // namespace import
