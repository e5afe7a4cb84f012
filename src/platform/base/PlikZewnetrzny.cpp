/*
 * Reads an outside file in two separate steps: czytaj returns its bytes within a limit, and
 * tekstUtf8 turns such bytes into text, using the path only for its message.
 */
#include "platform/base/PlikZewnetrzny.h"

#include "platform/base/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace PlikZewnetrzny {

QByteArray czytaj(const QString &sciezka, qint64 limit)
{
    const QString nazwa = QDir::toNativeSeparators(sciezka);
    const QFileInfo info(sciezka);
    if (!info.exists())
        throw Exception(QStringLiteral("Nie znaleziono pliku %1.").arg(nazwa));
    // isFile() holds for regular files only: not for a folder, a pipe or a device.
    if (!info.isFile())
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: to nie jest zwykły plik.").arg(nazwa));
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(nazwa, f.errorString()));
    // One byte more than allowed is requested: with a limit of 1048576, a result of 1048577 bytes
    // proves the file too long, while a file of exactly the limit passes.
    const QByteArray dane = f.read(limit + 1);
    if (f.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(nazwa, f.errorString()));
    if (dane.size() > limit)
        throw Exception(QStringLiteral("Plik %1 jest zbyt duży (ponad %2 MB).").arg(nazwa).arg(limit / (1024 * 1024)));
    return dane;
}

QString tekstUtf8(const QByteArray &dane, const QString &sciezka)
{
    // Stateless makes a character cut off at the end of the data an error, instead of being held
    // back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens when the result is converted to QString, so hasError() may be asked
    // only after this line.
    const QString tekst = utf8(dane.startsWith("\xEF\xBB\xBF") ? dane.mid(3) : dane);
    if (utf8.hasError())
        throw Exception(QStringLiteral("Plik %1 nie jest zapisany w kodowaniu UTF-8.").arg(QDir::toNativeSeparators(sciezka)));
    return tekst;
}

} // namespace PlikZewnetrzny
