/*
 * Sends a period's reports by mail, to a folder or through an external FTP program, and supplies
 * the wizard around it with page order, folder checks, file names, lists and a summary. The free
 * functions work on their arguments alone, while the class reads the database for the period held
 * in its settings. Wyslij turns exceptions into a result and leaves the work to wyslij, which
 * remembers the dispatch dates, has the archive or package written, delivers it and may copy files
 * into a further folder tree. When mail or FTP delivery reports a failure, the remembered dates
 * are written back.
 */
#include "dispatch/WysylkaEksportu.h"

#include "dispatch/WartosciPol.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTextStream>

namespace wysylka {

namespace {

// Brings a path to one form for comparing: forward slashes, no "." or ".." steps that can be
// resolved, no slash at the end. On Windows "C:\Prog\dane\" becomes "C:/Prog/dane". A lone "/" is
// kept, as it is the root itself.
QString sciezkaPorownania(const QString &f)
{
    QString s = QDir::cleanPath(QDir::fromNativeSeparators(f.trimmed()));
    while (s.size() > 1 && s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Only the file name of plik is used; its own folder is replaced by katalog. The separator is
// added just when katalog does not already end with one.
QString wKatalogu(const QString &katalog, const QString &plik)
{
    QString k = QDir::toNativeSeparators(katalog);
    if (!k.endsWith(QDir::separator()))
        k += QDir::separator();
    return k + QFileInfo(plik).fileName();
}

} // namespace

// Position 1 and positions outside the list both mean the whole period.
RodzajWysylki RodzajZPozycji(int pozycja)
{
    switch (pozycja) {
    case 0: return RodzajWysylki::Powtorka;
    case 2: return RodzajWysylki::NieWyslane;
    case 3: return RodzajWysylki::JednaJB;
    default: return RodzajWysylki::Calosc;
    }
}

// Positions 5 and 6 become groups 6 and 7, so group 5 never comes from here. Other positions are
// clamped: -1 gives 0 and 9 gives 4. The part code is written on each call, and is empty outside
// the two partial positions, so no earlier value lingers in the caller's variable.
int GrupaZPozycji(int pozycja, QString *czastkowe)
{
    if (czastkowe)
        *czastkowe = pozycja == 5 ? QStringLiteral("W") : pozycja == 6 ? QStringLiteral("D") : QString();
    if (pozycja == 5)
        return 6;
    if (pozycja == 6)
        return 7;
    return std::clamp(pozycja, 0, 4);
}

int NastepnaStrona(int strona, RodzajWysylki rodzaj, Kanal kanal)
{
    using namespace StronaKreatora;
    // The first page after the reports are chosen: folder and mail each need a page for their
    // target, FTP has none and goes straight to the list.
    const int poWyborze = kanal == Kanal::Folder ? Katalog : kanal == Kanal::Poczta ? Poczta : Lista;
    switch (strona) {
    case Opcje:
        // Only a repeated sending and a single unit need a page of their own before the target. A
        // repeat by mail thus runs Opcje, Powtorka, Poczta, Lista.
        if (rodzaj == RodzajWysylki::Powtorka)
            return Powtorka;
        if (rodzaj == RodzajWysylki::JednaJB)
            return WyborJB;
        return poWyborze;
    case Powtorka:
    case WyborJB: return poWyborze;
    case Katalog:
    case Poczta: return Lista;
    // From the list onwards the pages follow by number, and the last one returns itself.
    default: return std::min(strona + 1, int(Wysylka));
    }
}

int PoprzedniaStrona(int strona, RodzajWysylki rodzaj, Kanal kanal)
{
    using namespace StronaKreatora;
    switch (strona) {
    case Powtorka:
    case WyborJB: return Opcje;
    case Katalog:
    case Poczta:
        // The target page can be reached from three pages, so the way back depends on the kind of
        // sending just as the way forward did.
        return rodzaj == RodzajWysylki::Powtorka ? Powtorka : rodzaj == RodzajWysylki::JednaJB ? WyborJB : Opcje;
    case Lista: return kanal == Kanal::Folder ? Katalog : kanal == Kanal::Poczta ? Poczta : WyborJB;
    case Wysylka: return Lista;
    default: return Opcje;
    }
}

// Returns the message to show, or an empty text when the folder may be used. A target equal to one
// of the program's folders, or lying anywhere below it, is refused; letter case is ignored.
QString SprawdzKatalog(const QString &katalog, const QStringList &katalogiProgramu)
{
    if (katalog.trimmed().isEmpty())
        return QStringLiteral("Nie wybrano katalogu docelowego.");
    const QString k = sciezkaPorownania(katalog);
    for (const QString &p : katalogiProgramu) {
        // An empty entry has to be skipped: with the slash added below it would become "/" and
        // match every path that starts at the root.
        if (p.trimmed().isEmpty())
            continue;
        const QString s = sciezkaPorownania(p);
        // The slash ends the prefix at a folder boundary: with "C:/Prog" as the program's folder,
        // "C:/Prog/dane" is refused but "C:/Prog2" is not.
        if (k.compare(s, Qt::CaseInsensitive) == 0
            || k.startsWith(s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/'), Qt::CaseInsensitive))
            return KomunikatKatalogu();
    }
    return {};
}

// Cuts at the first dot, not the last: "a.b.zip" gives "a". WyslijFtp names its subfolder with the
// result.
QString NazwaBezRozszerzenia(const QString &plik)
{
    const QString n = QFileInfo(plik).fileName();
    const int kropka = n.indexOf(QLatin1Char('.'));
    return kropka < 0 ? n : n.left(kropka);
}

// The first character stays as it is and the rest turns to lower case, extension included:
// "RB27A.XML" becomes "Rb27a.xml".
QString NazwaWBestii(const QString &plik)
{
    const QString n = QFileInfo(plik).fileName();
    return n.left(1) + n.mid(1).toLower();
}

QString Podsumowanie(const OpcjeWysylki &o, bool regonPoprawny)
{
    QString s;
    switch (o.kanal) {
    case Kanal::Poczta: s = QStringLiteral("Wysyłka pocztą internetową do odbiorcy: ") + o.adresat + QStringLiteral("\r\n"); break;
    case Kanal::Folder:
        s = QStringLiteral("Wysyłka na dyskietkę do katalogu: ") + QDir::toNativeSeparators(o.katalogDocelowy) + QStringLiteral("\r\n");
        break;
    case Kanal::Ftp: s = QStringLiteral("Wysyłka na serwer FTP \r\n"); break;
    }
    // Groups other than these three get no line of their own.
    if (o.grupa == 0)
        s += QStringLiteral("Sprawozdania podstawowe\r\n");
    else if (o.grupa == 1)
        s += QStringLiteral("Sprawozdania RB50 i RBZZ\r\n");
    else if (o.grupa == 4)
        s += QStringLiteral("Sprawozdania bilansowe\r\n");
    switch (o.rodzaj) {
    case RodzajWysylki::Powtorka: s += QStringLiteral("Powtórka poprzedniej wysyłki"); break;
    case RodzajWysylki::Calosc: s += QStringLiteral("Wysyłka wszystkich zatwierdzonych sprawozdań"); break;
    case RodzajWysylki::JednaJB: s += QStringLiteral("Wysyłka sprawozdań dla wybranej JB"); break;
    case RodzajWysylki::NieWyslane: s += QStringLiteral("Wysyłka sprawozdań jeszcze nie wysłanych"); break;
    }
    s += QStringLiteral("\r\nNazwa wysyłanego pliku: ") + o.nazwaPliku;
    // The warning belongs to the JestZN groups, whose names are built from the REGON;
    // regonPoprawny is expected to come from NazwaPliku for the same options.
    if (JestZN(o.grupa) && !regonPoprawny)
        s += QStringLiteral("\r\nUWAGA!\r\nBrak poprawnego REGONU. Zamiast numeru REGON w nazwach plików znajdą się kody GUS. "
                            "Mogą wystąpić problemy z importem pliku.");
    return s;
}

WysylkaEksportu::WysylkaEksportu(db::Database &baza, UstawieniaArchiwum ustawienia, QString folderTemp)
    : m_baza(baza), m_u(std::move(ustawienia)), m_folderTemp(std::move(folderTemp))
{
}

// Works out the name without writing a file. Three naming schemes are chosen by group: the partial
// package, the JestZN groups and the ordinary archives.
QString WysylkaEksportu::NazwaPliku(const OpcjeWysylki &o, bool *regonPoprawny) const
{
    // Set first because only the JestZN naming below can report a bad number; the other ways out
    // leave it true.
    if (regonPoprawny)
        *regonPoprawny = true;
    const OkresArchiwum &ok = m_u.okres;
    // A single-unit sending with no unit chosen yet is named like one for the whole period.
    const bool jedna = o.rodzaj == RodzajWysylki::JednaJB && o.idJb > 0;
    if (JestCzastkowa(o.grupa))
        return QFileInfo(TdtmArchX(m_baza, m_folderTemp).NazwaPlikuXml(o.czastkowe, ok.rok, ok.kod, jedna ? o.idJb : 0)).fileName();
    QString regon, regon2;
    if (jedna) {
        const QList<QVariantList> r = db::selectRows(
            m_baza, QStringLiteral("SELECT REGON, REGON_2 FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JB=?"),
            {ok.rok, ok.okres, ok.okres2, o.idJb});
        // A unit with no row in the period leaves both numbers empty, and the naming functions
        // receive them so.
        if (!r.isEmpty()) {
            regon = wartosciPol::tekst(r[0][0]).trimmed();
            regon2 = wartosciPol::tekst(r[0][1]).trimmed();
        }
    }
    // The session's own regonJst is used unless a single unit was chosen, whose number then takes
    // its place.
    if (JestZN(o.grupa))
        return NazwaArchiwumPRB(NazwaBazowaPRB(ok, jedna ? regon : regonJst, regon2Wybranej, regon2, regonPoprawny));
    return NazwaArchiwum(TrybArchiwum(o.grupa), NazwaBazowa(ok, jedna ? regon + regon2 : QString()));
}

// Earlier dispatches that can be repeated, newest first; equal dates are ordered by the higher
// ID_ZD. Partial groups give an empty list, because wyslij records no event for them.
QList<WysylkaSesji> WysylkaEksportu::WysylkiSesji(int grupa) const
{
    QList<WysylkaSesji> w;
    if (JestCzastkowa(grupa))
        return w;
    const QString typ = JestZN(grupa) ? QStringLiteral("ExZN") : TypZdarzenia(TrybArchiwum(grupa));
    for (const QVariantList &r : db::selectRows(
             m_baza,
             QStringLiteral("SELECT ID_ZD, DATA, KOMENTARZ FROM ZDARZEN WHERE ROK=? AND OKRES=? AND OKRES2=? AND TYP=? ORDER BY DATA DESC, ID_ZD DESC"),
             {m_u.okres.rok, m_u.okres.okres, m_u.okres.okres2, typ}))
        w << WysylkaSesji{r[0].toInt(), r[1].toDateTime(), wartosciPol::tekst(r[2])};
    return w;
}

// Shared by the list methods, which first collect ids and then get full rows here. The order of
// ids is kept, and an id without a row in JBSPRAWOZD is left out without an error.
QList<WierszSprawozdania> WysylkaEksportu::wiersze(const QList<int> &ids) const
{
    QHash<QString, QString> typy;
    for (const QVariantList &r : db::selectRows(m_baza, QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR")))
        typy.insert(wartosciPol::tekst(r[0]), wartosciPol::tekst(r[1]));
    QHash<int, QString> jednostki;
    for (const JednostkaPaczki &j : JednostkiSesji())
        jednostki.insert(j.idJb, j.nazwa);
    // A planned report names its plan row: two Rb-30S of one unit differ by it.
    db::Statement s(m_baza, QStringLiteral("SELECT h.IDSPRAW, h.ID_JB, h.TYPSPR, h.ROK, h.OKRES, h.WERSJA, h.DAT_SKW, h.DATAZAK, "
                                           "h.DATAROZP, h.DATAWYSLANIA, h.COUNTB, h.COUNTO, h.COUNTI, h.STAMP, "
                                           "p.PODTYP, p.VAL1, p.DZIAL, p.ROZDZIAL FROM JBSPRAWOZD h "
                                           "LEFT JOIN JBSPRAWPLAN p ON p.PODTYP = h.PODTYP AND h.PODTYP >= 1 WHERE h.IDSPRAW=?"));
    QList<WierszSprawozdania> w;
    for (int id : ids) {
        // One prepared statement serves all ids: bind, run, read the first row, then reset before
        // the next id.
        s.bindAll({id});
        s.exec();
        if (!s.next())
            continue;
        WierszSprawozdania x;
        x.idSprawozdania = s.value(0).toInt();
        x.idJb = s.value(1).toInt();
        const QString typ = wartosciPol::tekst(s.value(2));
        // A type missing from the dictionary shows its code instead of a name.
        x.typ1 = typy.value(typ, typ);
        // The joined PODTYP is NULL when the report has no plan row, including each report with a
        // PODTYP below 1; the name then stays without the plan's details.
        if (!s.value(14).isNull())
            x.typ1 = TypySprawozdan::NazwaZPlanem(typ, x.typ1, wartosciPol::tekst(s.value(15)), wartosciPol::tekst(s.value(16)),
                                                  wartosciPol::tekst(s.value(17)));
        x.rok = wartosciPol::tekst(s.value(3));
        x.okres = wartosciPol::tekst(s.value(4));
        x.wersja = s.value(5).toInt();
        x.datSkw = wartosciPol::data(s.value(6));
        x.dataZak = wartosciPol::data(s.value(7));
        x.dataRozp = wartosciPol::data(s.value(8));
        x.dataWyslania = s.value(9).isNull() ? QDateTime() : s.value(9).toDateTime();
        x.countB = s.value(10).toInt();
        x.countO = s.value(11).toInt();
        x.countI = s.value(12).toInt();
        x.stamp = wartosciPol::tekst(s.value(13));
        // A unit that JednostkiSesji does not return leaves the name empty but keeps the row.
        x.nazwaJb = jednostki.value(x.idJb);
        s.reset();
        w << x;
    }
    return w;
}

QList<WierszSprawozdania> WysylkaEksportu::SprawozdaniaZdarzenia(int idZdarzenia) const
{
    QList<int> ids;
    for (const QVariantList &r : db::selectRows(m_baza, QStringLiteral("SELECT IDSPRAW FROM ZDARZSPR WHERE ID_ZD=? ORDER BY IDSPRAW"),
                                                {idZdarzenia}))
        ids << r[0].toInt();
    return wiersze(ids);
}

QList<JednostkaPaczki> WysylkaEksportu::JednostkiSesji() const
{
    return TdtmArchX(m_baza, m_folderTemp).OtworzJednostki(m_u.okres.rok, m_u.okres.okres);
}

QList<WierszSprawozdania> WysylkaEksportu::SprawozdaniaJednostki(int idJb) const
{
    QList<int> ids;
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JB=? ORDER BY TYPSPR, PODTYP"),
             {m_u.okres.rok, m_u.okres.okres, m_u.okres.okres2, idJb}))
        ids << r[0].toInt();
    return wiersze(ids);
}

// Shows what a sending would take, without writing anything. The choice is left to the archive and
// package classes, so their selection rules are not repeated in queries here.
QList<WierszSprawozdania> WysylkaEksportu::SprawozdaniaDoWysylki(const OpcjeWysylki &o) const
{
    if (JestCzastkowa(o.grupa)) {
        QList<WierszSprawozdania> w;
        // Packages know only one unit or, with 0, all of them, so the other kinds of sending give
        // the same list here.
        const int jedna = o.rodzaj == RodzajWysylki::JednaJB ? o.idJb : 0;
        QList<int> ids;
        for (const SprawozdaniePaczki &s :
             TdtmArchX(m_baza, m_folderTemp).OtworzSprawozdania(o.czastkowe, m_u.okres.rok, jedna, m_u.okres.kod, true))
            ids << s.idSprawozdania;
        return wiersze(ids);
    }
    const ArchiwumEksportu a(m_baza, m_u);
    const WyborSprawozdan wybor = JestZN(o.grupa) ? a.WybierzPRB(o.rodzaj, o.idJb, o.idZdarzenia)
                                                  : a.Wybierz(o.rodzaj, TrybArchiwum(o.grupa), o.idJb, o.idZdarzenia);
    QList<int> ids;
    for (const SprawozdanieWysylki &s : wybor.sprawozdania)
        ids << s.idSprawozdania;
    return wiersze(ids);
}

// Success means that the external program ran and ended with code 0. It gets a copy of the file in
// a subfolder of its own and a list file naming it; both are temporary and are removed whatever
// the outcome. The text in blad is written only on failure.
bool WysylkaEksportu::WyslijFtp(const QString &plik, const QString &folderDocelowy, QString *blad)
{
    auto porazka = [&](const QString &p) {
        if (blad)
            *blad = p;
        return false;
    };
    if (programFtp.trimmed().isEmpty() || !QFileInfo(programFtp).isFile())
        return porazka(QStringLiteral("Nie znaleziono programu wysyłki FTP %1.").arg(QDir::toNativeSeparators(programFtp)));
    const QString baza = NazwaBezRozszerzenia(plik);
    // For "ab12.zip" the copy is folderDocelowy/ab12/ab12.zip.
    const QString podkatalog = QDir(folderDocelowy).filePath(baza);
    const QString kopia = QDir(podkatalog).filePath(QFileInfo(plik).fileName());
    QString lista;
    // Captures lista by reference, so it sees the name given later and skips it while empty. The
    // copy goes first, as rmdir removes only an empty folder; a subfolder holding other files
    // therefore stays.
    auto sprzatnij = [&] {
        QFile::remove(kopia);
        QDir().rmdir(podkatalog);
        if (!lista.isEmpty())
            QFile::remove(lista);
    };
    if (!QDir().mkpath(podkatalog))
        return porazka(QStringLiteral("Nie można utworzyć katalogu %1.").arg(QDir::toNativeSeparators(podkatalog)));
    // QFile::copy does not overwrite, so a copy left from an earlier run would make it fail.
    QFile::remove(kopia);
    if (!QFile::copy(plik, kopia)) {
        sprzatnij();
        return porazka(QStringLiteral("Nie można skopiować pliku %1 do katalogu %2.")
                           .arg(QDir::toNativeSeparators(plik), QDir::toNativeSeparators(podkatalog)));
    }
    // The list file: a random name in the temporary folder, never an existing one.
    QDir().mkpath(m_folderTemp);
    do {
        lista = QDir(m_folderTemp).filePath(QString::number(QRandomGenerator::global()->bounded(999999999)) + QStringLiteral(".log"));
    } while (QFileInfo::exists(lista));
    {
        // The inner block closes the file before the program starts, so the line is written out by
        // then. NewOnly refuses a file that appeared after the check above.
        QFile f(lista);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The name is cleared so that sprzatnij does not delete a file this call did not
            // create.
            lista.clear();
            sprzatnij();
            return porazka(QStringLiteral("Nie można utworzyć pliku listy wysyłki FTP w katalogu %1.")
                               .arg(QDir::toNativeSeparators(m_folderTemp)));
        }
        // One line, the FTP folder and the copy's path parted by "|", in the system's 8-bit
        // encoding.
        f.write((folderFtp + QLatin1Char('|') + QDir::toNativeSeparators(kopia) + QStringLiteral("\r\n")).toLocal8Bit());
    }
    // An optional hook, called while the list file exists and before the program starts.
    if (poUtworzeniuListy)
        poUtworzeniuListy(lista);

    QProcess p;
    p.setWorkingDirectory(QFileInfo(programFtp).absolutePath());
    p.setProgram(programFtp);
    p.setArguments({QStringLiteral("1"), QDir::toNativeSeparators(lista), QStringLiteral("1")});
    // Waited for while the windows keep repainting.
    p.start();
    // Starting may take up to 30 seconds; the run itself has no time limit. Waiting goes in slices
    // of 50 ms, and user input is held back so that a click cannot start another action in the
    // middle of the sending.
    if (p.waitForStarted(30000)) {
        while (p.state() != QProcess::NotRunning && !p.waitForFinished(50))
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
    }
    QString powod;
    // A failed start is tested first, because a process that never ran has no meaningful exit
    // status or code.
    if (p.error() == QProcess::FailedToStart)
        powod = QStringLiteral("Nie można uruchomić programu wysyłki FTP %1.").arg(QDir::toNativeSeparators(programFtp));
    else if (p.exitStatus() != QProcess::NormalExit)
        powod = QStringLiteral("Program wysyłki FTP zakończył działanie nieprawidłowo.");
    else if (p.exitCode() != 0)
        powod = QStringLiteral("Program wysyłki FTP zakończył się błędem (kod %1).").arg(p.exitCode());
    // Only after the program has ended, since it reads both files while running.
    sprzatnij();
    if (!powod.isEmpty())
        return porazka(powod);
    return true;
}

// Sorts the files of the working folder into katalogBestii/okresBestii/symbol by the code their
// names begin with. Each folder is created even if no file belongs in it. The first failure stops
// the work, and files copied by then stay.
bool WysylkaEksportu::KopiujDoBestii(const QString &katalogBestii, QString *blad)
{
    for (const auto &[kod, symbol] : typyBestii) {
        const QString folder = QDir(QDir(katalogBestii).filePath(okresBestii)).filePath(symbol);
        if (!QDir().mkpath(folder)) {
            if (blad)
                *blad = QStringLiteral("Nie można utworzyć katalogu %1.").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        // Without the Subdirectories flag only files directly in the working folder are seen.
        QDirIterator it(m_u.folderRoboczy, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo f(it.next());
            // An empty code would be a prefix of every name and bring all files into one folder.
            if (kod.isEmpty() || !f.fileName().startsWith(kod, Qt::CaseInsensitive))
                continue;
            const QString cel = QDir(folder).filePath(NazwaWBestii(f.fileName()));
            // Removed first so that a repeated sending replaces the earlier copy, which
            // QFile::copy would refuse to do.
            QFile::remove(cel);
            if (!QFile::copy(f.filePath(), cel)) {
                if (blad)
                    *blad = QStringLiteral("Kopiowanie pliku do katalogu:\r%1\rnie powiodło się!").arg(QDir::toNativeSeparators(folder));
                return false;
            }
        }
    }
    return true;
}

// Callers get a result instead of an exception. The program's own Exception is caught first, as
// its message is shown unchanged, while other exceptions get the general failure sentence in
// front.
WynikWysylki WysylkaEksportu::Wyslij(const OpcjeWysylki &o)
{
    try {
        return wyslij(o);
    } catch (const Exception &e) {
        return {false, e.message(), {}};
    } catch (const std::exception &e) {
        return {false, QStringLiteral("Wysyłka nie powiodła się\r\n") + QString::fromLocal8Bit(e.what()), {}};
    }
}

WynikWysylki WysylkaEksportu::wyslij(const OpcjeWysylki &o)
{
    const QString nieUdana = QStringLiteral("Wysyłka nie powiodła się");
    // Builds the failure result only and leaves the database alone; an empty reason gives the bare
    // sentence.
    auto porazka = [&](const QString &powod) {
        return WynikWysylki{false, powod.isEmpty() ? nieUdana : nieUdana + QStringLiteral("\r\n") + powod, {}};
    };
    const OkresArchiwum &ok = m_u.okres;
    // The dispatch dates of the period before the archive or package marks
    // its reports: a sending that fails afterwards gives them back, so that
    // the reports not sent are offered again.
    QList<QVariantList> datyPrzed = db::selectRows(
        m_baza, QStringLiteral("SELECT IDSPRAW, DATAWYSLANIA FROM JBSPRAWOZD WHERE ROK=? AND OKRES=? AND OKRES2=?"),
        {ok.rok, ok.okres, ok.okres2});
    int idZdarzenia = 0;   // the archive's dispatch event
    // For a delivery that failed after the reports were marked. It rewrites the remembered dates
    // of the whole period in one transaction, NULL included, so reports not in this sending simply
    // get their own value again. Being captured by reference, idZdarzenia has the value set after
    // this definition.
    auto nieWyslane = [&](const QString &powod) {
        try {
            TransakcjaSprawozdan tr(&m_baza);
            db::Statement u(m_baza, QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=? WHERE IDSPRAW=?"));
            for (const QVariantList &r : datyPrzed) {
                u.bindAll({r[1], r[0]});
                u.exec();
            }
            // Stays 0 for a partial package, which has no event to amend.
            if (idZdarzenia > 0) {
                // The archive stays with its event; the event says the sending
                // failed: the reports were written into the archive, none was sent.
                const QString dopisek = QStringLiteral(" Wysyłka nie powiodła się: ") + powod.simplified();
                QString bylo = db::scalar(m_baza, QStringLiteral("SELECT KOMENTARZ FROM ZDARZEN WHERE ID_ZD=?"), {idZdarzenia})
                                   .toString();
                // A comment starting "Wysłano 5" then reads "Nie wysłano żadnego; w archiwum
                // zapisano 5", followed by the reason.
                bylo.replace(QStringLiteral("Wysłano "), QStringLiteral("Nie wysłano żadnego; w archiwum zapisano "));
                // The joined text is cut to 255 characters, so a long reason loses its end rather
                // than the original comment its beginning.
                m_baza.execute(QStringLiteral("UPDATE ZDARZEN SET KOMENTARZ=? WHERE ID_ZD=?"),
                               {(bylo.trimmed() + dopisek).left(255), idZdarzenia});
            }
            tr.zatwierdz();
        } catch (const std::exception &e) {
            const Exception *w = dynamic_cast<const Exception *>(&e);
            // Both failures are reported, since the reports may still be marked as sent and the
            // user has to know it.
            return porazka(powod + QStringLiteral("\r\nNie udało się cofnąć oznaczenia sprawozdań jako wysłanych: ")
                           + (w ? w->message() : QString::fromLocal8Bit(e.what())));
        }
        return porazka(powod);
    };
    // FTP works from the archive folder, where WyslijFtp makes its temporary subfolder; mail makes
    // no use of this path when delivering.
    const QString folderCelu = o.kanal == Kanal::Ftp ? m_u.folderArchiwum : o.katalogDocelowy;
    QString plik;           // the file sent (for the messages)
    QString kopiaArchiwum;  // the file the archive folder keeps
    QStringList zalaczniki;
    bool archiwumZip = true;

    if (JestZN(o.grupa)) {
        ArchiwumEksportu a(m_baza, m_u);
        const WynikArchiwum r = a.EksportujPRB(o.rodzaj, o.grupa, regonJst, regon2Wybranej, o.idJb, o.idZdarzenia);
        idZdarzenia = r.idZdarzenia;
        plik = r.archiwum;
        // A separate copy is preferred where the writer made one; otherwise the archive itself is
        // the file named as kept.
        kopiaArchiwum = r.kopia.isEmpty() ? r.archiwum : r.kopia;
        if (o.grupa == 3) {
            // The loose tables, as many of them as were written.
            for (const QString &p : r.pliki)
                if (QFileInfo(p).isFile())
                    zalaczniki << p;
            if (zalaczniki.isEmpty())
                return porazka(QStringLiteral("Nie zapisano żadnego pliku sprawozdań."));
        } else {
            zalaczniki << r.archiwum;
        }
    } else if (JestCzastkowa(o.grupa)) {
        // The package alone: no archive is written and only the reports in
        // the package get their dispatch date.
        TdtmArchX x(m_baza, m_folderTemp);
        const int jedna = o.rodzaj == RodzajWysylki::JednaJB ? o.idJb : 0;
        plik = x.NazwaPlikuXml(o.czastkowe, ok.rok, ok.kod, jedna);
        x.ZapiszPaczke(plik, o.czastkowe, ok.rok, ok.kod, jedna);
        // The package is checked on disk, because the name was fixed before the writing and does
        // not prove that a file came out.
        if (!QFileInfo(plik).isFile())
            return porazka(QStringLiteral("Nie zapisano pliku %1.").arg(QDir::toNativeSeparators(plik)));
        // With no archive folder set, kopiaArchiwum stays empty and the closing message leaves out
        // the sentence about the archive copy.
        if (!m_u.folderArchiwum.isEmpty()) {
            KopiujPliki({plik}, m_u.folderArchiwum);
            kopiaArchiwum = QDir(m_u.folderArchiwum).filePath(QFileInfo(plik).fileName());
        }
        zalaczniki << plik;
        archiwumZip = false;
    } else {
        ArchiwumEksportu a(m_baza, m_u);
        const WynikArchiwum r = a.Eksportuj(o.rodzaj, TrybArchiwum(o.grupa), o.idJb, o.idZdarzenia);
        idZdarzenia = r.idZdarzenia;
        plik = r.archiwum;
        kopiaArchiwum = r.kopia.isEmpty() ? r.archiwum : r.kopia;
        zalaczniki << r.archiwum;
    }
    if (plik.isEmpty() || zalaczniki.isEmpty())
        return porazka({});

    switch (o.kanal) {
    case Kanal::Poczta: {
        // The mail sender is supplied from outside; without one the marks are taken back as for a
        // failed delivery.
        if (!poczta)
            return nieWyslane(QStringLiteral("Wysyłka pocztą internetową nie jest dostępna."));
        QString powod;
        if (!poczta(zalaczniki, o.temat, o.tresc, o.adresat, &powod))
            return nieWyslane(powod);
        break;
    }
    case Kanal::Folder:
        KopiujPliki(zalaczniki, folderCelu);
        break;
    case Kanal::Ftp:
        // The archive folder already holds the writer's copy without a
        // password (and the package's copy): only the debt-by-title files
        // are put there as the folder channel would.
        if (JestZN(o.grupa)) {
            KopiujPliki(zalaczniki, folderCelu);
        } else {
            QString powod;
            if (!WyslijFtp(plik, folderCelu, &powod))
                return nieWyslane(powod);
        }
        break;
    }

    bool bestia = false;
    // Only the basic reports, group 0, and only after the delivery. A failure goes through porazka
    // and not nieWyslane, so the dispatch dates of the reports already delivered stay.
    if (o.grupa == 0 && o.bestia) {
        QString powod;
        if (!KopiujDoBestii(o.katalogBestii, &powod))
            return porazka(powod);
        bestia = true;
    }

    WynikWysylki w;
    w.ok = true;
    w.plik = plik;
    w.komunikat = QStringLiteral("Wysyłka powiodła się.\r\n");
    if (o.kanal == Kanal::Poczta)
        w.komunikat += QStringLiteral("Sprawozdania zostały wysłane pocztą internetową na adres ") + o.adresat + QStringLiteral("\r\n");
    else
        w.komunikat += QStringLiteral("Sprawozdania zostały skopiowane do katalogu ") + QDir::toNativeSeparators(folderCelu)
                       + QStringLiteral("\r\n");
    // Names the kept file by its place in the archive folder, or by its own folder when none is
    // set. archiwumZip chooses the wording, as a partial package is not a compressed file.
    if (!kopiaArchiwum.isEmpty())
        w.komunikat += (archiwumZip ? QStringLiteral("Przeznaczone do wysłania sprawozdania, zostały dodatkowo skopiowane dla celów "
                                                     "archiwizacyjnych w postaci skompresowanego pliku ")
                                    : QStringLiteral("Przeznaczone do wysłania sprawozdania, zostały dodatkowo skopiowane dla celów "
                                                     "archiwizacyjnych w postaci pliku "))
                       + QLatin1Char('"') + wKatalogu(m_u.folderArchiwum.isEmpty() ? QFileInfo(kopiaArchiwum).absolutePath() : m_u.folderArchiwum, kopiaArchiwum)
                       + QStringLiteral("\". Plik należy skopiować na wybrany nośnik magnetyczny i przechowywać w bezpiecznym miejscu.");
    if (bestia)
        w.komunikat += QStringLiteral("\r\nSprawozdania zostały skopiowane do odpowiadających im podkatalogów katalogu ")
                       + QDir::toNativeSeparators(o.katalogBestii);
    return w;
}

} // namespace wysylka
