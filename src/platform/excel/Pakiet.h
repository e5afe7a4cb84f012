#pragma once
// The zip package of an xlsx file (libzip), read and written whole in memory.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace excel {

// The package's entries by name. Entries whose names would lead outside a
// folder ("..", absolute paths, "\") are left out. Throws Exception with a
// Polish message naming the file when it cannot be read as a zip package, or
// an entry is larger than `limit` bytes.
QMap<QString, QByteArray> czytajPakiet(const QString &plik, qint64 limit = 256LL * 1024 * 1024);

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
