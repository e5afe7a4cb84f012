#pragma once
// The zip package of an xlsx file (libzip), read and written whole in memory.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <utility>

namespace excel {

// A package open for reading. Its entries are unpacked one at a time, when
// asked for, so that only the parts the workbook uses are read, and all of
// them together never beyond `limit` bytes: a small file cannot fill the
// memory. Entries whose names would lead outside a folder ("..", absolute
// paths, "\") are left out. Failures raise Exception with a Polish message:
// the constructor's names the file, czesc's names the part (the caller adds
// the file).
class CzytnikPakietu {
public:
    explicit CzytnikPakietu(const QString &plik, qint64 limit = DomyslnyLimit);
    ~CzytnikPakietu();
    CzytnikPakietu(const CzytnikPakietu &) = delete;
    CzytnikPakietu &operator=(const CzytnikPakietu &) = delete;

    bool zawiera(const QString &nazwa) const;
    // The entry unpacked (empty when there is none).
    QByteArray czesc(const QString &nazwa);

    static constexpr qint64 DomyslnyLimit = 128LL * 1024 * 1024;

private:
    struct Zip;
    std::unique_ptr<Zip> m_zip;
    qint64 m_limit;
    qint64 m_pozostalo;   // of the limit, for the parts not read yet
    QMap<QString, quint64> m_wpisy;   // entry name -> index in the archive
};

// The deflate level of a workbook's parts: zlib's default, which packs a
// sheet several times faster than the highest for a few per cent of its size.
constexpr int kPoziomKompresji = 6;

// Writes the entries in their order into the file: first into the file's
// name + ".part", then renamed, so a failure never leaves half a file.
// Throws Exception with a Polish message.
void zapiszPakiet(const QString &plik, const QList<std::pair<QString, QByteArray>> &czesci);

// A package entry's name that stays inside a folder.
bool bezpiecznaNazwaCzesci(const QString &nazwa);

// Text for the package's XML parts: the five entities, without the control
// characters XML cannot carry.
QString tekstXml(const QString &tekst);

} // namespace excel
