#include "platform/excel/Pakiet.h"

#include "platform/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <zip.h>

namespace excel {

bool bezpiecznaNazwaCzesci(const QString &nazwa)
{
    if (nazwa.isEmpty() || nazwa.startsWith(QLatin1Char('/')) || nazwa.contains(QLatin1Char('\\')))
        return false;
    return !nazwa.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

QString tekstXml(const QString &tekst)
{
    QString w;
    w.reserve(tekst.size());
    for (const QChar c : tekst) {
        switch (c.unicode()) {
        case '&': w += QLatin1String("&amp;"); break;
        case '<': w += QLatin1String("&lt;"); break;
        case '>': w += QLatin1String("&gt;"); break;
        case '"': w += QLatin1String("&quot;"); break;
        case '\'': w += QLatin1String("&apos;"); break;
        default:
            if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                w += c;
        }
    }
    return w;
}

QMap<QString, QByteArray> czytajPakiet(const QString &plik, qint64 limit)
{
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY, &blad);
    if (!z)
        throw Exception(QStringLiteral("Plik \"%1\" nie jest skoroszytem xlsx (nie można go odczytać jako pakietu zip).")
                            .arg(QDir::toNativeSeparators(plik)));
    QMap<QString, QByteArray> czesci;
    try {
        const zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const QString nazwa = QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
            if (!bezpiecznaNazwaCzesci(nazwa) || nazwa.endsWith(QLatin1Char('/')))
                continue;
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && qint64(st.size) > limit)
                throw Exception(QStringLiteral("Część \"%1\" pliku \"%2\" jest zbyt duża.").arg(nazwa, QDir::toNativeSeparators(plik)));
            zip_file_t *f = zip_fopen_index(z, zip_uint64_t(i), 0);
            if (!f)
                throw Exception(QStringLiteral("Nie można odczytać części \"%1\" pliku \"%2\".").arg(nazwa, QDir::toNativeSeparators(plik)));
            QByteArray dane;
            char bufor[16384];
            zip_int64_t ile;
            while ((ile = zip_fread(f, bufor, sizeof bufor)) > 0) {
                dane.append(bufor, qsizetype(ile));
                if (dane.size() > limit) {
                    ile = -1;
                    break;
                }
            }
            zip_fclose(f);
            if (ile < 0)
                throw Exception(QStringLiteral("Nie można odczytać części \"%1\" pliku \"%2\".").arg(nazwa, QDir::toNativeSeparators(plik)));
            czesci.insert(nazwa, dane);
        }
    } catch (...) {
        zip_discard(z);
        throw;
    }
    zip_discard(z);
    return czesci;
}

void zapiszPakiet(const QString &plik, const QList<std::pair<QString, QByteArray>> &czesci)
{
    const QString natywny = QDir::toNativeSeparators(plik);
    const QString tymczasowy = plik + QStringLiteral(".part");
    QFile::remove(tymczasowy);
    int blad = 0;
    zip_t *z = zip_open(QFile::encodeName(tymczasowy).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    if (!z)
        throw Exception(QStringLiteral("Nie można utworzyć pliku \"%1\".").arg(natywny));
    auto porzuc = [&](const QString &powod) {
        const QString opis = powod.isEmpty() ? QString::fromUtf8(zip_strerror(z)) : powod;
        zip_discard(z);
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(natywny, opis));
    };
    // libzip reads the buffers when the archive is closed: they live in `czesci` until then
    for (const auto &[nazwa, dane] : czesci) {
        zip_source_t *s = zip_source_buffer(z, dane.constData(), zip_uint64_t(dane.size()), 0);
        const zip_int64_t i = s ? zip_file_add(z, nazwa.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            if (s)
                zip_source_free(s);
            porzuc({});
        }
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100644u) << 16);
    }
    if (zip_close(z) != 0)
        porzuc({});
    // put in place in one step (POSIX rename replaces the earlier file)
    if (std::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(plik).constData()) != 0
        && !(QFile::remove(plik) && QFile::rename(tymczasowy, plik))) {
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\".").arg(natywny));
    }
}

} // namespace excel
