/*
 * Obtains the path of a file by running an external program and reading its answer from the same
 * file that carried the request. PobierzPlik takes the communication program when one is
 * configured and otherwise the FTP program, writes the request, runs the program and passes the
 * request file to odbierzOdpowiedz. That deletes the file and has SciezkaZOdpowiedzi turn its
 * first line into a path. An empty string tells the caller that no path was obtained.
 */
#include "import/pobieranie/PobieranieZewnetrzne.h"

#include "core/Konfiguracja.h"
#include "core/uTypySpr.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace import {

namespace {

// A value as XML element text: the markup characters escaped, the control
// characters XML does not allow dropped.
QString tekstXml(const QString &v)
{
    QString t;
    t.reserve(v.size());
    // Tab is the one character below 0x20 that stays. Line breaks are dropped too, so each value
    // keeps to its own line of the descriptor.
    for (const QChar c : v) {
        if (c == QLatin1Char('&'))
            t += QLatin1String("&amp;");
        else if (c == QLatin1Char('<'))
            t += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            t += QLatin1String("&gt;");
        else if (c == QLatin1Char('"'))
            t += QLatin1String("&quot;");
        else if (c == QLatin1Char('\''))
            t += QLatin1String("&apos;");
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
            continue;
        else
            t += c;
    }
    return t;
}

QString cudzyslow(const QString &t) { return QLatin1Char('"') + t + QLatin1Char('"'); }

bool zapiszPlik(const QString &sciezka, const QByteArray &tresc)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(tresc) == tresc.size();
}

// The answer the program left in `plik` (read at most a sane size), the file
// then deleted; empty when the file is gone.
QString odbierzOdpowiedz(const QString &plik)
{
    QFile f(plik);
    if (!f.exists())
        return {};
    QByteArray tresc;
    // When the file cannot be opened, the content stays empty and so does the result, but the
    // removal is still tried. The file is closed first because Windows does not delete an open
    // one.
    if (f.open(QIODevice::ReadOnly))
        tresc = f.read(64 * 1024);
    f.close();
    QFile::remove(plik);
    return SciezkaZOdpowiedzi(tresc);
}

} // namespace

UstawieniaPobierania UstawieniaPobierania::ZKonfiguracji(const TKonfiguracja &k)
{
    UstawieniaPobierania u;
    u.programKomunikacji = k.CommunicationSrv;
    u.programFtp = k.ProgFTP;
    u.eksportFtp = k.EksportFTP;
    u.folderFtp = k.PathFTP;
    u.folderArchiwum = k.PathArch;
    u.folderTymczasowy = k.PathTemp;
    return u;
}

std::optional<UzytkownikPobierania> CzytajUzytkownika(db::Database &baza, const QString &nazwa)
{
    // The parameter is widened: a name longer than the column finds nobody
    // instead of being refused by the server.
    db::Statement q(baza, QStringLiteral("SELECT USERID, LOGIN, IMIE, NAZWISKO FROM USER_ WHERE UPPER(USERID) = "
                                         "CAST(? AS VARCHAR(255))"));
    // Both sides are compared in upper case and the outer blanks are cut, so " jan " finds the
    // user Jan.
    q.bind(0, nazwa.trimmed().toUpper());
    q.exec();
    if (!q.next())
        return std::nullopt;
    // A NULL column becomes an empty string, so the descriptor gets an empty element for it.
    auto t = [&](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString().trimmed(); };
    return UzytkownikPobierania{t(0), t(1), t(2), t(3)};
}

QByteArray OpisImportu(const UzytkownikPobierania &u)
{
    const QStringList linie = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<filerepository>"),
        QStringLiteral("  <system>Marvesa</system>"),
        QStringLiteral("  <filepath></filepath>"),
        QStringLiteral("  <description></description>"),
        QStringLiteral("  <user>"),
        QStringLiteral("      <id>") + tekstXml(u.USERID) + QStringLiteral("</id>"),
        QStringLiteral("      <login>") + tekstXml(u.LOGIN) + QStringLiteral("</login>"),
        QStringLiteral("      <firstname>") + tekstXml(u.IMIE) + QStringLiteral("</firstname>"),
        QStringLiteral("      <lastname>") + tekstXml(u.NAZWISKO) + QStringLiteral("</lastname>"),
        QStringLiteral("  </user>"),
        QStringLiteral("</filerepository>"),
    };
    QByteArray b;
    for (const QString &l : linie)
        b += l.toUtf8() + "\r\n";
    return b;
}

QString SciezkaZOdpowiedzi(const QByteArray &odpowiedz)
{
    QByteArray b = odpowiedz;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    // Just the first line counts, and trimming also removes the CR of a CRLF ending: on Windows
    // "C:\dane\a.zip" followed by further lines gives "C:/dane/a.zip".
    const qsizetype koniec = b.indexOf('\n');
    const QString linia = QString::fromUtf8(koniec < 0 ? b : b.left(koniec)).trimmed();
    if (linia.isEmpty())
        return {};
    const QString sciezka = QDir::fromNativeSeparators(linia);
    // A descriptor the program left untouched begins with "<?xml", which is no absolute path, so
    // it yields an empty result.
    if (!QDir::isAbsolutePath(sciezka))
        return {};
    return QDir::cleanPath(sciezka);
}

QString PobierzPlik(db::Database &baza, const QString &uzytkownik, const UstawieniaPobierania &u)
{
    // This branch returns on every path: when the communication program gives no answer, the FTP
    // program is not tried.
    if (!u.programKomunikacji.trimmed().isEmpty()) {
        const QString program = QDir::fromNativeSeparators(u.programKomunikacji.trimmed());
        const QString opis = QDir(QFileInfo(program).absolutePath()).filePath(QStringLiteral("import.xml"));
        // An unknown user does not stop the fetch; the descriptor then goes out with empty user
        // fields.
        const UzytkownikPobierania dane = CzytajUzytkownika(baza, uzytkownik).value_or(UzytkownikPobierania{});
        if (!zapiszPlik(opis, OpisImportu(dane)))
            return {};
        uTypySpr::UruchomICzekaj(cudzyslow(program) + QLatin1Char(' ') + cudzyslow(QDir::toNativeSeparators(opis)),
                                 u.folderArchiwum, 1);
        return odbierzOdpowiedz(opis);
    }
    if (u.UzyjFtp()) {
        const QString program = QDir::fromNativeSeparators(u.programFtp.trimmed());
        const QString folder = u.folderTymczasowy.trimmed().isEmpty() ? QDir::tempPath() : u.folderTymczasowy;
        QDir().mkpath(folder);
        // A name no other file of the folder has.
        QString lista;
        // A taken name is drawn again, because writing the request would truncate that file and
        // collecting the answer would delete it.
        do {
            lista = QDir(folder).filePath(QString::number(QRandomGenerator::global()->bounded(999999999)) + QStringLiteral(".log"));
        } while (QFile::exists(lista));
        // The request is one line, the FTP folder and the archive folder parted by a bar, as in
        // "in|arch".
        if (!zapiszPlik(lista, (u.folderFtp + QLatin1Char('|') + u.folderArchiwum).toUtf8() + "\r\n"))
            return {};
        uTypySpr::UruchomICzekaj(cudzyslow(program) + QStringLiteral(" \"2\" ") + cudzyslow(QDir::toNativeSeparators(lista))
                                     + QStringLiteral(" 1"),
                                 QFileInfo(program).absolutePath(), 1);
        return odbierzOdpowiedz(lista);
    }
    return {};
}

} // namespace import
