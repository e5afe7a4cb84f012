#include "platform/excel/ArchiwumZip.h"

#include "platform/base/Errors.h"
#include "platform/excel/Pakiet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <zip.h>

namespace excel {

void zapiszArchiwumZip(const QString &plik, const QList<PlikArchiwumZip> &pliki, const QString &haslo)
{
    const QString natywny = QDir::toNativeSeparators(plik);
    const QString tymczasowy = plik + QStringLiteral(".part");
    // Every file is read first: a missing one stops the work before anything is written.
    QList<QByteArray> dane;
    for (const PlikArchiwumZip &p : pliki) {
        if (!bezpiecznaNazwaCzesci(p.nazwa) || p.nazwa.contains(QLatin1Char('/')))
            throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\": niedozwolona nazwa pliku \"%2\".")
                                .arg(natywny, p.nazwa));
        QFile f(p.sciezka);
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\": nie można odczytać pliku \"%2\" (%3).")
                                .arg(natywny, QDir::toNativeSeparators(p.sciezka), f.errorString()));
        dane << f.readAll();
    }
    QFile::remove(tymczasowy);
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(tymczasowy).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    if (!z)
        throw Exception(QStringLiteral("Nie można utworzyć archiwum \"%1\".").arg(natywny));
    auto porzuc = [&](const QString &powod) {
        const QString opis = powod.isEmpty() ? QString::fromUtf8(zip_strerror(z)) : powod;
        zip_discard(z);
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\": %2").arg(natywny, opis));
    };
    const QByteArray hasloBajty = haslo.toLatin1();
    // libzip reads the buffers when the archive is closed: they live in `dane` until then.
    for (int k = 0; k < pliki.size(); ++k) {
        const QByteArray &d = dane[k];
        zip_source_t *s = zip_source_buffer(z, d.constData(), zip_uint64_t(d.size()), 0);
        const zip_int64_t i = s ? zip_file_add(z, pliki[k].nazwa.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            porzuc({});
        }
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100644u) << 16);
        const QDateTime czas = QFileInfo(pliki[k].sciezka).lastModified();
        if (czas.isValid())
            zip_file_set_mtime(z, zip_uint64_t(i), time_t(czas.toSecsSinceEpoch()), 0);
        if (!hasloBajty.isEmpty()
            && zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_TRAD_PKWARE, hasloBajty.constData()) != 0)
            porzuc({});
    }
    if (zip_close(z) != 0)
        porzuc({});
    if (std::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(plik).constData()) != 0) {
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać archiwum \"%1\".").arg(natywny));
    }
}

QList<std::pair<QString, QByteArray>> czytajArchiwumZip(const QString &plik, const QString &haslo, qint64 limit)
{
    const QString natywny = QDir::toNativeSeparators(plik);
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &blad);
    if (!z)
        throw Exception(QStringLiteral("Plik \"%1\" nie jest poprawnym archiwum zip.").arg(natywny));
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
            if (razem + dane.size() + ile > limit) {
                ponad = true;
                break;
            }
            dane.append(bufor, qsizetype(ile));
        }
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
