/*
 * Packs files from disk into a zip archive with libzip and unpacks an archive whole into memory.
 * For writing, the files' bytes are collected first, each buffer is handed to libzip through a
 * callback source that also reports the file's time, and closing the archive produces a temporary
 * file that is then renamed to the target. For reading, the members are walked in index order and
 * their unpacked sizes are added up against one limit. Failures on either path leave as an
 * Exception, after the libzip handle has been released.
 */
#include "platform/excel/ArchiwumZip.h"

#include "platform/base/Errors.h"
#include "platform/excel/Pakiet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <zip.h>

namespace excel {

namespace {

// A member's bytes with its file's modification time. The traditional
// encryption takes the check byte of its header from the time the source
// reports, and the entry's stored time comes from the same place when it is
// not set apart: a buffer source would report the moment it was made, and a
// time set on the entry afterwards would disagree with the check byte, so
// that the right password is refused. Here both are the file's time.
struct ZrodloCzlonu {
    // Borrowed, not owned: the byte array must stay in place until libzip has closed or discarded
    // the archive.
    const QByteArray *dane = nullptr;
    time_t czas = 0;
    zip_uint64_t pozycja = 0;
    // Holds the reason of the last refused command until libzip asks for it with ZIP_SOURCE_ERROR.
    zip_error_t blad;
};

// libzip drives this callback one command at a time. A return of -1 means failure, after which it
// fetches the details through ZIP_SOURCE_ERROR.
zip_int64_t czytajZrodloCzlonu(void *ud, void *data, zip_uint64_t dlugosc, zip_source_cmd_t polecenie)
{
    auto *z = static_cast<ZrodloCzlonu *>(ud);
    switch (polecenie) {
    case ZIP_SOURCE_OPEN:
        // A source may be opened again after a close, so each open starts from the first byte.
        z->pozycja = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const zip_uint64_t reszta = zip_uint64_t(z->dane->size()) - z->pozycja;
        // Gives at most what is left: with 10 bytes, position 8 and a request for 4, it copies 2.
        // The next read returns 0, which libzip takes as the end of the data.
        const zip_uint64_t ile = dlugosc < reszta ? dlugosc : reszta;
        if (ile > 0)
            std::memcpy(data, z->dane->constData() + z->pozycja, size_t(ile));
        z->pozycja += ile;
        return zip_int64_t(ile);
    }
    case ZIP_SOURCE_CLOSE:
        return 0;
    case ZIP_SOURCE_STAT: {
        if (dlugosc < sizeof(zip_stat_t)) {
            zip_error_set(&z->blad, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(z->dane->size());
        st->mtime = z->czas;
        // libzip trusts only the fields flagged in valid, so size and time must both be flagged
        // here.
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&z->blad, data, dlugosc);
    case ZIP_SOURCE_FREE:
        // The last command for a source: it owns its context, so nothing may touch z after this.
        zip_error_fini(&z->blad);
        delete z;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // No seeking is offered, so libzip has to read the member from front to back.
        return ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_OPEN) | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_READ)
               | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_CLOSE) | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_STAT)
               | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_ERROR) | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_FREE);
    default:
        zip_error_set(&z->blad, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

// On success the returned source owns the context and frees it by ZIP_SOURCE_FREE; on failure it
// is freed here and null is returned. Only the address of dane is kept, so the caller must keep
// that array alive and unmoved.
zip_source_t *zrodloCzlonu(zip_t *z, const QByteArray &dane, time_t czas)
{
    auto *ctx = new ZrodloCzlonu;
    ctx->dane = &dane;
    ctx->czas = czas;
    zip_error_init(&ctx->blad);
    zip_source_t *s = zip_source_function(z, czytajZrodloCzlonu, ctx);
    if (!s) {
        zip_error_fini(&ctx->blad);
        delete ctx;
    }
    return s;
}

} // namespace

void zapiszArchiwumZip(const QString &plik, const QList<PlikArchiwumZip> &pliki, const QString &haslo)
{
    const QString natywny = QDir::toNativeSeparators(plik);
    // The temporary file lies beside the target, so the final rename stays within one folder.
    const QString tymczasowy = plik + QStringLiteral(".part");
    // Every file is read first: a missing one stops the work before anything is written.
    QList<QByteArray> dane;
    for (const PlikArchiwumZip &p : pliki) {
        // The slash is refused on top of the name check, so the written members all lie at the top
        // level of the archive.
        if (!bezpiecznaNazwaCzesci(p.nazwa) || p.nazwa.contains(QLatin1Char('/')))
            throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\": niedozwolona nazwa pliku \"%2\".")
                                .arg(natywny, p.nazwa));
        QFile f(p.sciezka);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\": nie można odczytać pliku \"%2\" (%3).")
                                .arg(natywny, QDir::toNativeSeparators(p.sciezka), f.errorString()));
        dane << f.readAll();
    }
    // Clears what an interrupted run may have left; there is usually nothing to remove, so the
    // result is ignored.
    QFile::remove(tymczasowy);
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(tymczasowy).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    if (!z)
        throw Exception(QStringLiteral("Nie można utworzyć archiwum \"%1\".").arg(natywny));
    // Always throws, so the calls below need no return after them. The message is copied before
    // zip_discard, because libzip's error text belongs to the handle being freed.
    auto porzuc = [&](const QString &powod) {
        const QString opis = powod.isEmpty() ? QString::fromUtf8(zip_strerror(z)) : powod;
        zip_discard(z);
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\": %2").arg(natywny, opis));
    };
    // Reading converts the password the same way, so both sides work with the same bytes.
    const QByteArray hasloBajty = haslo.toLatin1();
    // libzip reads the buffers when the archive is closed: they live in `dane` until then.
    for (int k = 0; k < pliki.size(); ++k) {
        const QDateTime czas = QFileInfo(pliki[k].sciezka).lastModified();
        // A file without a valid modification time gets the current time.
        zip_source_t *s = zrodloCzlonu(z, dane[k], czas.isValid() ? time_t(czas.toSecsSinceEpoch()) : std::time(nullptr));
        // With ZIP_FL_OVERWRITE a repeated name does not fail: the later file replaces the earlier
        // member.
        const zip_int64_t i = s ? zip_file_add(z, pliki[k].nazwa.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                : -1;
        // The archive takes over the source only when the add succeeds, so after a failure it must
        // be freed here.
        if (i < 0) {
            if (s)
                zip_source_free(s);
            porzuc({});
        }
        // The Unix mode sits in the upper 16 bits of the attributes: 0100644 is a regular file,
        // writable by its owner and readable by everyone.
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100644u) << 16);
        if (!hasloBajty.isEmpty()
            && zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, hasloBajty.constData()) != 0)
            porzuc({});
    }
    // The compressing, encrypting and writing happen here. When it fails the handle is still open,
    // so porzuc can read its error and discard it.
    if (zip_close(z) != 0)
        porzuc({});
    // Until this step an existing archive of that name is untouched; on POSIX systems the rename
    // replaces it in one step.
    if (std::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(plik).constData()) != 0) {
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\".").arg(natywny));
    }
}

// All or nothing: one refused or unreadable member throws, and the members already unpacked are
// dropped.
QList<std::pair<QString, QByteArray>> czytajArchiwumZip(const QString &plik, const QString &haslo, qint64 limit)
{
    const QString natywny = QDir::toNativeSeparators(plik);
    int blad = 0;
    // ZIP_CHECKCONS makes libzip compare the archive's headers with its directory, so an
    // inconsistent archive is refused at opening.
    zip_t *z = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &blad);
    if (!z)
        throw Exception(QStringLiteral("Plik \"%1\" nie jest poprawnym archiwum zip.").arg(natywny));
    // Releases the handle on every way out, exceptions included. Discarding is enough, as nothing
    // was changed.
    struct Zamknij {
        zip_t *z;
        ~Zamknij() { zip_discard(z); }
    } zamknij{z};
    const QByteArray hasloBajty = haslo.toLatin1();
    if (!hasloBajty.isEmpty())
        zip_set_default_password(z, hasloBajty.constData());
    QList<std::pair<QString, QByteArray>> wynik;
    qint64 razem = 0;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char *surowa = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString nazwa = surowa ? QString::fromUtf8(surowa) : QString();
        if (!bezpiecznaNazwaCzesci(nazwa))
            throw Exception(QStringLiteral("Archiwum \"%1\" zawiera plik o niedozwolonej nazwie \"%2\".").arg(natywny, nazwa));
        // Folder entries carry no data and are left out of the result, but only after their names
        // have passed the check.
        if (nazwa.endsWith(QLatin1Char('/')))
            continue;
        zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            const int kod = zip_error_code_zip(zip_get_error(z));
            if (kod == ZIP_ER_NOPASSWD || kod == ZIP_ER_WRONGPASSWD)
                throw Exception(QStringLiteral("Nie można odczytać pliku \"%1\" z archiwum \"%2\": niepoprawne hasło archiwum.")
                                    .arg(nazwa, natywny));
            throw Exception(QStringLiteral("Nie można odczytać pliku \"%1\" z archiwum \"%2\" (%3).")
                                .arg(nazwa, natywny, QString::fromUtf8(zip_strerror(z))));
        }
        QByteArray dane;
        char bufor[16384];
        zip_int64_t ile;
        bool ponad = false;
        while ((ile = zip_fread(f, bufor, sizeof bufor)) > 0) {
            // Counts bytes really unpacked, before they are appended. With a limit of 40000 and
            // 20000 bytes from earlier members, a first piece of 16384 gives 36384 and is kept; a
            // second would give 52768 and stops the loop. Reaching the limit exactly is allowed.
            if (razem + dane.size() + ile > limit) {
                ponad = true;
                break;
            }
            dane.append(bufor, qsizetype(ile));
        }
        // The text belongs to the member's handle, so it is copied before zip_fclose.
        const QString opis = ile < 0 ? QString::fromUtf8(zip_file_strerror(f)) : QString();
        zip_fclose(f);
        if (ponad)
            throw Exception(QStringLiteral("Archiwum \"%1\" po rozpakowaniu zajęłoby ponad %2 MB.")
                                .arg(natywny).arg(limit / (1024 * 1024)));
        if (ile < 0)
            // A wrong ZipCrypto password is noticed by one byte only: it may
            // show as a damaged member.
            throw Exception(QStringLiteral("Plik \"%1\" w archiwum \"%2\" jest uszkodzony lub hasło archiwum jest "
                                           "niepoprawne (%3).").arg(nazwa, natywny, opis));
        razem += dane.size();
        wynik.append({nazwa, dane});
    }
    return wynik;
}

} // namespace excel
