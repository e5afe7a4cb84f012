#pragma once
// Reading a file that comes from outside the program (a print template, a
// rule script): only a regular file is read, since a pipe or a device would
// hold the read up for good or fill the memory, and never more than a bound.
// Failures raise Exception with a Polish message naming the file.
#include <QByteArray>
#include <QString>

namespace PlikZewnetrzny {

// The whole file, at most `limit` bytes.
QByteArray czytaj(const QString &sciezka, qint64 limit);

// The file's bytes as UTF-8 text (a leading byte-order mark skipped); bytes
// that are no UTF-8 are refused, never read as replacement characters.
QString tekstUtf8(const QByteArray &dane, const QString &sciezka);

} // namespace PlikZewnetrzny
