/*
 * Reads and writes xlsx packages through libzip, and checks names and escapes text for them. A
 * reader lists the entry names once, when it is constructed, and later unpacks a part by its
 * stored index, charging the bytes to one allowance that the reads of that object share. The
 * writer only registers the caller's buffers with libzip; zip_close does the packing, into a
 * temporary file that is then renamed to the target.
 */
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
    // Whole segments are compared, so "xl/../a.xml" is refused while "xl/a..b.xml" passes.
    return !nazwa.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

// Works on one UTF-16 unit at a time; both halves of a surrogate pair are above 0x20 and pass
// unchanged. Text that is already escaped is escaped again: "&lt;" becomes "&amp;lt;".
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

// Defined here so that the header needs no zip.h. The null check matters when zip_open failed: the
// constructor throws and this destructor still runs.
struct CzytnikPakietu::Zip {
    zip_t *z = nullptr;
    ~Zip()
    {
        if (z)
            zip_discard(z);
    }
};

CzytnikPakietu::CzytnikPakietu(const QString &plik, qint64 limit) : m_zip(std::make_unique<Zip>()), m_limit(limit), m_pozostalo(limit)
{
    int blad = 0;
    m_zip->z = zip_open(QFile::encodeName(plik).constData(), ZIP_RDONLY, &blad);
    if (!m_zip->z)
        throw Exception(QStringLiteral("Plik \"%1\" nie jest skoroszytem xlsx (nie można go odczytać jako pakietu zip).")
                            .arg(QDir::toNativeSeparators(plik)));
    const zip_int64_t n = zip_get_num_entries(m_zip->z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // The name may be null; it then becomes an empty string, which the name check below
        // refuses.
        const char *surowa = zip_get_name(m_zip->z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        const QString nazwa = surowa ? QString::fromUtf8(surowa) : QString();
        // Entries ending in "/" are folders and hold no data. Of several entries with one name the
        // first is kept.
        if (bezpiecznaNazwaCzesci(nazwa) && !nazwa.endsWith(QLatin1Char('/')) && !m_wpisy.contains(nazwa))
            m_wpisy.insert(nazwa, quint64(i));
    }
}

// Must stand here, after Zip is defined: unique_ptr needs the complete type to destroy it.
CzytnikPakietu::~CzytnikPakietu() = default;

bool CzytnikPakietu::zawiera(const QString &nazwa) const
{
    return m_wpisy.contains(nazwa);
}

// A missing part and an empty one both give an empty array; zawiera tells them apart. Each
// successful read lowers the allowance, also when the same part is read again: with a limit of 128
// MB, after 100 MB a part of 30 MB throws.
QByteArray CzytnikPakietu::czesc(const QString &nazwa)
{
    const auto it = m_wpisy.constFind(nazwa);
    if (it == m_wpisy.cend())
        return {};
    auto zaDuzy = [&] {
        return Exception(QStringLiteral("części pakietu po rozpakowaniu zajęłyby ponad %1 MB (przy części \"%2\")")
                             .arg(m_limit / (1024 * 1024))
                             .arg(nazwa));
    };
    zip_stat_t st;
    zip_stat_init(&st);
    // A part that declares itself too large is refused before any unpacking. When no size is
    // known, the loop below is the only check.
    if (zip_stat_index(m_zip->z, *it, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && qint64(st.size) > m_pozostalo)
        throw zaDuzy();
    zip_file_t *f = zip_fopen_index(m_zip->z, *it, 0);
    if (!f)
        throw Exception(QStringLiteral("nie można odczytać części \"%1\"").arg(nazwa));
    // The size in the directory may lie: the bound holds for what is unpacked.
    QByteArray dane;
    char bufor[16384];
    zip_int64_t ile;
    bool ponad = false;
    while ((ile = zip_fread(f, bufor, sizeof bufor)) > 0) {
        // Checked before appending, so dane never grows past the allowance; filling it exactly is
        // allowed.
        if (dane.size() + ile > m_pozostalo) {
            ponad = true;
            break;
        }
        dane.append(bufor, qsizetype(ile));
    }
    // Closed before either throw below, so the handle is released on the failing paths too.
    zip_fclose(f);
    if (ponad)
        throw zaDuzy();
    if (ile < 0)
        throw Exception(QStringLiteral("nie można odczytać części \"%1\"").arg(nazwa));
    m_pozostalo -= dane.size();
    return dane;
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
    // Always throws, so the code after a call to it does not run. The error text is copied first
    // because it belongs to the archive that zip_discard ends.
    auto porzuc = [&](const QString &powod) {
        const QString opis = powod.isEmpty() ? QString::fromUtf8(zip_strerror(z)) : powod;
        zip_discard(z);
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\": %2").arg(natywny, opis));
    };
    // libzip reads the buffers when the archive is closed: they live in `czesci` until then
    for (const auto &[nazwa, dane] : czesci) {
        zip_source_t *s = zip_source_buffer(z, dane.constData(), zip_uint64_t(dane.size()), 0);
        // ZIP_FL_OVERWRITE lets a later entry replace an earlier one of the same name.
        const zip_int64_t i = s ? zip_file_add(z, nazwa.toUtf8().constData(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0) {
            // The archive did not take the source over, so it is freed here.
            if (s)
                zip_source_free(s);
            porzuc({});
        }
        // The Unix file mode belongs in the upper 16 bits of the attributes, hence the shift.
        zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0100644u) << 16);
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, kPoziomKompresji);
    }
    // A failed zip_close leaves the archive open, so porzuc can still read its error and discard
    // it.
    if (zip_close(z) != 0)
        porzuc({});
    // put in place in one step (POSIX rename replaces the earlier file)
    if (std::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(plik).constData()) != 0
        && !(QFile::remove(plik) && QFile::rename(tymczasowy, plik))) {
        // porzuc cannot be used here: after a successful zip_close the archive z no longer exists.
        QFile::remove(tymczasowy);
        throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\".").arg(natywny));
    }
}

} // namespace excel
