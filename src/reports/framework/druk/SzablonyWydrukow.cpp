/*
 * Finds the file for a print template, builds names for saved printouts and starts the template
 * editor. PlikSzablonu picks a version name for an object, and Sciezka turns a name into a path by
 * walking Foldery. The folder list, the version look-up and the editor can each be replaced
 * through a setter; the replacement is held in a static for the whole process until it is set
 * again.
 */
#include "reports/framework/druk/SzablonyWydrukow.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/Pomocnicze.h"
#include "core/dmMainJB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QProcess>

namespace SzablonyWydrukow {

namespace {

// This static and the two below sit inside functions so that each is built on first use, whatever
// the order in which other static objects start.
QStringList &folderyUstawione()
{
    static QStringList f;
    return f;
}

WyszukiwanieWersji &wyszukiwanie()
{
    static WyszukiwanieWersji w;
    return w;
}

EdycjaSzablonu &edycja()
{
    static EdycjaSzablonu e;
    return e;
}

} // namespace

QStringList Foldery()
{
    if (!folderyUstawione().isEmpty())
        return folderyUstawione();
    QStringList f;
    const QString frm = Konfiguracja().PathFrm;
    if (!frm.isEmpty())
        f << frm;
    const QString program = QCoreApplication::applicationDirPath();
    f << QDir(program).filePath(QStringLiteral("szablony"));
    return f;
}

void UstawFoldery(const QStringList &foldery) { folderyUstawione() = foldery; }

QString Sciezka(const QString &nazwa)
{
    if (nazwa.isEmpty())
        return {};
    // The first folder holding the file wins. Only a regular file counts, so a folder of the same
    // name is passed over.
    for (const QString &folder : Foldery()) {
        const QString p = QDir(folder).filePath(nazwa);
        if (QFileInfo(p).isFile())
            return QDir::cleanPath(p);
    }
    return {};
}

QString PlikSzablonu(const QString &obiekt, const QString &rok, const QString &okres, const QDate &data)
{
    QString wersja = obiekt;
    // A replaced look-up goes first and needs no session; without it and without the main module
    // the object's own name stands.
    if (wyszukiwanie())
        wersja = wyszukiwanie()(obiekt, rok, okres, data);
    else if (dmMainJB::dtmMainJB())
        wersja = dmMainJB::PodajWersjeObiektu(obiekt, rok, okres, data);
    // A database brought up from an earlier installation may name versions
    // whose files this program does not ship: the template itself is printed
    // (its callers then choose the type's own period version) rather than
    // nothing at all.
    if (wersja.compare(obiekt, Qt::CaseInsensitive) != 0 && Sciezka(wersja).isEmpty() && !Sciezka(obiekt).isEmpty())
        return obiekt;
    return wersja;
}

void UstawWyszukiwanieWersji(WyszukiwanieWersji w) { wyszukiwanie() = std::move(w); }

QString NazwaPlikuCsv(const QString &prefiks, const QString &rok, const QString &okres)
{
    QString n = prefiks + QStringLiteral("_20") + rok;
    // Codes not listed here, and an empty one, add nothing: year "19" with "B" ends in "_2019-II",
    // with "C" just in "_2019".
    static const QHash<QString, QString> miesiace{
        {QStringLiteral("A"), QStringLiteral("I")},   {QStringLiteral("B"), QStringLiteral("II")},
        {QStringLiteral("D"), QStringLiteral("IV")},  {QStringLiteral("E"), QStringLiteral("V")},
        {QStringLiteral("G"), QStringLiteral("VII")}, {QStringLiteral("H"), QStringLiteral("VIII")},
        {QStringLiteral("J"), QStringLiteral("X")},   {QStringLiteral("K"), QStringLiteral("XI")},
    };
    if (okres.size() == 1 && okres.at(0) >= QLatin1Char('1') && okres.at(0) <= QLatin1Char('4'))
        n += QStringLiteral("_kwartal_") + okres;
    else if (miesiace.contains(okres))
        n += QLatin1Char('-') + miesiace.value(okres);
    return n;
}

QString NazwaPlikuSprawozdania(const QString &symbol, const QString &jednostka, const QString &rok, const QString &okres)
{
    static const QRegularExpression zakazane(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    // Runs of blanks shrink to one before the cut, so they do not use up the 40 characters; the
    // second trim drops a blank left at the cut, which would otherwise become a trailing "_".
    QString j = jednostka.simplified().left(40).trimmed();
    j.replace(zakazane, QStringLiteral("_"));
    QString prefiks = symbol.trimmed();
    prefiks.replace(zakazane, QStringLiteral("_"));
    if (!j.isEmpty())
        prefiks += QLatin1Char('_') + j;
    return NazwaPlikuCsv(prefiks, rok, okres);
}

bool TrybProjektowania()
{
    return !ZDutils::ParametrWywolania(QStringLiteral("frf")).isNull();
}

void EdytujSzablon(const QString &sciezka)
{
    if (edycja()) {
        edycja()(sciezka);
        return;
    }
    QString edytor = qEnvironmentVariable("VISUAL");
    if (edytor.isEmpty())
        edytor = qEnvironmentVariable("EDITOR");
    if (edytor.isEmpty())
        edytor = QStringLiteral("xdg-open");
    // Splitting lets the variable carry options: "emacs -nw" runs emacs with "-nw" and then the
    // path. A value of blanks alone yields no program, and nothing is opened.
    QStringList arg = QProcess::splitCommand(edytor);
    if (arg.isEmpty())
        return;
    const QString program = arg.takeFirst();
    QProcess::execute(program, arg << sciezka);
}

void UstawEdycjeSzablonu(EdycjaSzablonu e) { edycja() = std::move(e); }

} // namespace SzablonyWydrukow
