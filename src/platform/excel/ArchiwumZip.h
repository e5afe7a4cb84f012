#pragma once
// Zip archives of files for dispatch: written from files on disk, optionally
// with the traditional zip encryption (ZipCrypto, what every unzip tool opens
// with a password), and read back whole into memory.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace excel {

// One file of an archive: its name inside the archive and the file on disk.
struct PlikArchiwumZip {
    QString nazwa;
    QString sciezka;
};

// Writes the files into the archive (first into its name + ".part", then
// renamed, so that a failure never leaves half an archive). A non-empty
// password encrypts every member. Names must stay inside a folder. Throws
// Exception with a Polish message naming the archive (and the file at fault).
void zapiszArchiwumZip(const QString &plik, const QList<PlikArchiwumZip> &pliki, const QString &haslo = {});

// Every member of an archive, in the archive's order, unpacked with the
// password (none when empty); a member's check sum is verified as it is read.
// Members whose names would lead outside a folder are refused, and all of them
// together never beyond `limit` bytes. Throws Exception with a Polish message
// naming the archive (a damaged archive, a wrong password, a member too big).
QList<std::pair<QString, QByteArray>> czytajArchiwumZip(const QString &plik, const QString &haslo = {},
                                                         qint64 limit = 512LL * 1024 * 1024);

} // namespace excel
