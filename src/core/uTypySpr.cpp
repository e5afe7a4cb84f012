/*
 * Holds the helpers that the report, dispatch and import modules share. Type classification is
 * read from sets in the services object, so its answers depend on the declarations having been
 * made first. Period texts build on the table of uOkresy and differ from it in how quarters are
 * written. The remaining routines stand alone: they work on files, lists and archive names, run a
 * program, or execute one statement with its transaction.
 */
#include "core/uTypySpr.h"

#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace uTypySpr {

namespace {

// Last-day texts of the months, in the genitive.
const char *const dniKonca[] = {
    "31 stycznia", "28 lutego", "31 marca", "30 kwietnia", "31 maja", "30 czerwca",
    "31 lipca", "31 sierpnia", "30 września", "31 października", "30 listopada", "31 grudnia",
};

} // namespace

// The set is looked up on each call, so a new declaration takes effect at once; before any
// declaration the answer is false.
bool JestDlaZakladow(const QString &typ) { return uslugi().daj<TypyZakladow>().kody.contains(typ); }

bool JestZPlanu(const QString &typ) { return uslugi().daj<TypyZPlanu>().kody.contains(typ); }

QString NazwaZrodlaDanych(const QString &kod)
{
    if (kod == QLatin1String("M"))
        return QStringLiteral("Edycja");
    if (kod == QLatin1String("D"))
        return QStringLiteral("Import");
    if (kod == QLatin1String("Z"))
        return QStringLiteral("Imp. z JST");
    return {};
}

QString ZnakWojewodztwa(const QString &wk)
{
    bool ok = false;
    const int liczba = wk.trimmed().toInt(&ok);
    if (!ok)
        return {};
    // "14" gives 6 and so "6"; "24" gives 11 and so "B". Division truncates toward zero, so "01"
    // would give 0 just as "02" does; that is why liczba itself is tested below as well.
    const int v = (liczba - 2) / 2;
    // Codes below "02" name no province: no character rather than a stray sign.
    if (v < 0 || liczba < 2)
        return {};
    return v < 10 ? QString(QChar('0' + v)) : QString(QChar('A' + (v - 10)));
}

QString NazwaOkresuCyfrowo(const QString &kod)
{
    if (!kod.isEmpty() && kod.front() >= QLatin1Char('1') && kod.front() <= QLatin1Char('4'))
        return QString(kod.front()) + QStringLiteral(" kwartał");
    return uOkresy::NazwaOkresu(kod);
}

// Only the quarters are written here, with a capital K; other codes fall through to uOkresy.
QString NazwaOkresuDuza(const QString &kod)
{
    static const char *const kwartaly[] = {"I Kwartał", "II Kwartał", "III Kwartał", "IV Kwartał"};
    if (!kod.isEmpty() && kod.front() >= QLatin1Char('1') && kod.front() <= QLatin1Char('4'))
        return QString::fromUtf8(kwartaly[kod.front().unicode() - '1']);
    return uOkresy::NazwaOkresu(kod);
}

QString DzienKoncaOkresu(const QString &rok, const QString &kod)
{
    // The year is checked before the code, so a year that is not a number throws even when the
    // code is unknown.
    bool ok = false;
    const int r = (QStringLiteral("20") + rok).toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(rok));
    const int m = uOkresy::MiesiacKoncaOkresu(kod);
    if (m == 0)
        return {};
    // The table holds the common-year text for February; only a leap year needs another.
    if (m == 2 && QDate::isLeapYear(r))
        return QStringLiteral("29 lutego");
    return QString::fromUtf8(dniKonca[m - 1]);
}

QString PelnyRok(const QString &rok)
{
    return QStringLiteral("20") + rok;
}

QString DodajSlash(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

void UsunPliki(const QString &folder)
{
    QDir d(DodajSlash(folder));
    // The empty folder must stop here: QDir takes an empty path as the current directory, whose
    // files would then be deleted.
    if (folder.isEmpty() || !d.exists())
        return;
    const QStringList pliki = d.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &p : pliki)
        QFile::remove(d.filePath(p));
}

void RozbijListe(QStringList &lista, const QString &tekst)
{
    lista.clear();
    qsizetype poz = 0;
    // "a;;b" gives "a", "" and "b". For "a;" the position after the separator equals the size, so
    // the loop ends without another item.
    while (poz < tekst.size()) {
        qsizetype koniec = tekst.indexOf(QLatin1Char(';'), poz);
        if (koniec < 0)
            koniec = tekst.size();
        lista << tekst.mid(poz, koniec - poz).trimmed();
        poz = koniec + 1;
    }
}

int UruchomICzekaj(const QString &linia, const QString &folder, int)
{
    // Double quotes keep an argument together, so a program path with blanks has to be quoted in
    // the command line.
    QStringList argumenty = QProcess::splitCommand(linia);
    if (argumenty.isEmpty())
        return -1;
    const QString program = argumenty.takeFirst();
    QProcess proces;
    if (!folder.isEmpty())
        proces.setWorkingDirectory(folder);
    // The program's output goes to this process's own output and error channels.
    proces.setProcessChannelMode(QProcess::ForwardedChannels);
    proces.start(program, argumenty);
    if (!proces.waitForStarted(-1))
        return -1;
    // The windows keep painting meanwhile; keyboard and mouse wait.
    QEventLoop petla;
    QObject::connect(&proces, &QProcess::finished, &petla, &QEventLoop::quit);
    // The process may have ended before the signal was connected; entering the loop then would
    // wait for a signal that never comes again.
    if (proces.state() != QProcess::NotRunning)
        petla.exec(QEventLoop::ExcludeUserInputEvents);
    // After a crash the exit code means nothing, so the status is tested first.
    if (proces.exitStatus() != QProcess::NormalExit)
        return -1;
    return proces.exitCode();
}

QString HasloArchiwum(const QString &nazwaPliku)
{
    // Backslashes become slashes so that the folder of a Windows path is cut off here too.
    const QString nazwa = QFileInfo(QString(nazwaPliku).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toUpper();
    // The length test also guards the mix below, which reads the 7th character.
    if (nazwa.size() <= 6 || nazwa.startsWith(QLatin1Char('M')) || nazwa.startsWith(QLatin1String("PRB_")))
        return {};
    // A fixed mix of the codes of the 1st, 2nd, 4th, 6th and 7th characters:
    // both ends compute it from the same name, nothing of it is stored.
    auto kod = [&](int poz) { return qint64(nazwa.at(poz - 1).unicode()); };
    // The remainder is taken of the XOR alone and the 7th character is added afterwards. Changing
    // a constant or the order would give existing archives a different password.
    const qint64 n = ((kod(1) * 7919 + kod(2) * 104729) ^ (kod(4) * 1299709 + kod(6) * 15485863)) % 99999989
        + kod(7) * 31;
    return QStringLiteral("n") + QString::number(n);
}


void WykonajWTransakcji(db::Database *baza, db::Query *zapytanie, bool wTransakcji)
{
    if (!zapytanie)
        throw EDatabaseError(QStringLiteral("Brak zapytania do wykonania."));
    if (!wTransakcji) {
        zapytanie->execSQL();
        return;
    }
    if (!baza)
        throw EDatabaseError(QStringLiteral("Brak bazy danych dla transakcji."));
    if (baza->inTransaction()) {
        // The caller's transaction: ending it here would commit (or lose) the
        // caller's other work.
        zapytanie->execSQL();
        return;
    }
    baza->startTransaction();
    try {
        zapytanie->execSQL();
        baza->commit();
    } catch (...) {
        // The statement's changes are undone; the caller learns of the failure.
        if (baza->inTransaction()) {
            try {
                baza->rollback();
            } catch (...) {
                // The failure raised below is told; a failed rollback leaves the transaction to the engine.
            }
        }
        // Rethrows the failure of the statement or commit; one from the rollback was swallowed
        // above and does not replace it.
        throw;
    }
}

} // namespace uTypySpr
