/*
 * Recognises an import file mainly by its name and builds the Polish description shown for it.
 * RozpoznajPlik drives the work on one TWczytywanyPlik, which the steps fill in turn: RodzajPliku
 * settles the kind, CzytajKodyZNazwy takes the year, period and codes, CzytajJednostkeZNazwy the
 * budget unit, SprawdzOkresPliku checks the period and OpiszPlik writes the text. The order
 * matters, as later steps read fields set by earlier ones. Names are parsed at fixed positions
 * counted from 1 and must already be in upper case. Without a JednostkiImportu the names are still
 * parsed, but nothing is looked up. The two Typ1 functions separately build the caption of a
 * report.
 */
#include "import/archiwum/OpisPlikuImportu.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "core/uTypySpr.h"
#include "dispatch/CzlonyArchiwum.h"
#include "import/archiwum/DaneKontrolne.h"
#include "import/xml/TdtmImport.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/framework/RodzajeTypow.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace import {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The character at a position counted from 1; a null character past the end.
QChar znak(const QString &s, int poz)
{
    // The null character equals no letter or digit, so the tests of a name's positions need no
    // length check of their own.
    return poz >= 1 && poz <= s.size() ? s.at(poz - 1) : QChar();
}

// Characters from a position counted from 1.
QString znaki(const QString &s, int poz, int ile)
{
    // A name that ends early gives a shorter or empty text, not an error, so callers can ask for a
    // full field width.
    return poz >= 1 ? s.mid(poz - 1, ile) : QString();
}

// The archive a type is sent in; Brak for a code no family declares as a
// type (an annex's member, "ZKZ", the balance positions, "BILPOZ").
OpisTypuSprawozdania::Archiwum archiwumTypu(const QString &kod)
{
    // An empty code means the name led to no type; it is answered with Brak without asking the
    // type declarations.
    const OpisTypuSprawozdania *o = kod.isEmpty() ? nullptr : TypySprawozdan::Opis(kod);
    return o ? o->archiwum : OpisTypuSprawozdania::Archiwum::Brak;
}

bool litera(QChar c)
{
    // Only the upper-case ASCII letters count: a lower-case name would fail here, which is why
    // RozpoznajPlik upper-cases the name first.
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

bool cyfra(QChar c)
{
    // ASCII digits only, unlike QChar::isDigit, so that subtracting '0' from an accepted character
    // gives 0 to 9; CzytajKodyZNazwy computes WK that way.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool kodOkresu(QChar c)
{
    // The third character of a name must be one of sixteen codes, 1 to 4 or A to L; any other
    // keeps the name from being taken as an archive or its member.
    return (c >= QLatin1Char('1') && c <= QLatin1Char('4')) || (c >= QLatin1Char('A') && c <= QLatin1Char('L'));
}

// The 4th and 5th characters letters and the 6th a full stop: an executor's code.
bool kodWykonawcy(const QString &n)
{
    // The full stop is what tells an executor from an association. "S61AZ.DBF" comes from executor
    // AZ, while "S61AZ123.DBF" has a digit in the 6th place, so its A is read as a voivodeship and
    // its Z as the mark of an association.
    return litera(znak(n, 4)) && litera(znak(n, 5)) && znak(n, 6) == QLatin1Char('.');
}

// The file on disk: the name as given, else any file of the folder whose name
// differs only in letter case (the recognition works on the upper-cased name).
QString sciezkaPliku(const TWczytywanyPlik &p, const QString &oryginalna)
{
    // Returns a file name, not a path. The name as given goes first, since a case-sensitive disk
    // may hold several files that differ only in case, and the user's choice must win. Empty names
    // are skipped because they would stand for the folder itself, which exists. When nothing
    // matches, the given name comes back, so a file that is not there can still be recognised by
    // its name.
    const QDir katalog(p.Katalog.isEmpty() ? QStringLiteral(".") : p.Katalog);
    for (const QString &n : {oryginalna, p.NazwaPliku})
        if (!n.isEmpty() && QFileInfo::exists(katalog.filePath(n)))
            return n;
    for (const QString &n : katalog.entryList(QDir::Files | QDir::Hidden))
        if (n.compare(p.NazwaPliku, Qt::CaseInsensitive) == 0)
            return n;
    return oryginalna.isEmpty() ? p.NazwaPliku : oryginalna;
}

// The name of the file on disk for the steps that read it.
QString nazwaNaDysku(const TWczytywanyPlik &p)
{
    // The name on disk is used only while it is the same name apart from letter case; one left
    // from another file is ignored in favour of NazwaPliku.
    return p.NazwaNaDysku.compare(p.NazwaPliku, Qt::CaseInsensitive) == 0 ? p.NazwaNaDysku : p.NazwaPliku;
}

// Resets all fields but the name, the folder and the name on disk, so that a structure used again
// carries nothing over from the file before it. A new field that must outlive the reset has to be
// copied here too.
void wyczysc(TWczytywanyPlik &p)
{
    TWczytywanyPlik czysty;
    czysty.NazwaPliku = p.NazwaPliku;
    czysty.Katalog = p.Katalog;
    czysty.NazwaNaDysku = p.NazwaNaDysku;
    p = czysty;
}

// The text after a tag, `ile` characters (fewer at the end of the head); none
// when the tag is not in the head.
std::optional<QString> poZnaczniku(const QString &glowa, const QString &znacznik, int ile)
{
    const int i = glowa.indexOf(znacznik);
    if (i < 0)
        return std::nullopt;
    // The width is fixed and the closing tag is not looked for, so a value shorter than `ile`
    // would bring part of the markup with it.
    return glowa.mid(i + znacznik.size(), ile);
}

// A missing tag leaves the field as it was, so a value taken earlier from the file name survives;
// a tag that is there overwrites it, even with an empty text.
void ustaw(QString &pole, const std::optional<QString> &wartosc)
{
    if (wartosc)
        pole = *wartosc;
}

} // namespace

// Most of the texts begin with a space because OpiszPlik appends them straight after "Plik ze
// sprawozdaniem". An unknown letter gives an empty text, and the heading then stands without a
// kind. Debt-by-title names pass their 4th character here, others their 1st.
QString OpisLitery(QChar l)
{
    switch (l.unicode()) {
    case '1':
    case 'T':
        return QStringLiteral(" o stanie środków na rachunkach bankowych ");
    case '2':
        return QStringLiteral(" \"Rachunek zysków i strat jednostki (wariant porównawczy)\" ");
    case '3':
        return QStringLiteral(" \"Zestawienie zmian w funduszu jednostki\" ");
    case '4':
        return QStringLiteral(" o wydatkach strukturalnych");
    case '6':
        return QStringLiteral(" uzupełniającym o stanie należności");
    case '7':
        return QStringLiteral(" uzupełniającym o stanie zobowiązań według tytułów dłużnych");
    case '8':
        return QStringLiteral(" o stanie zobowiązań oraz należności Skarbu Państwa");
    case 'B':
        return QStringLiteral("  z wykonania planów finansowych zakładów budżetowych ");
    case 'C':
        return QStringLiteral("  z wykonania planów finansowych funduszy celowych ");
    case 'D':
        return QStringLiteral(" o dochodach budżetowych");
    case 'E':
        return QStringLiteral(" RB50 o dotacjach ");
    case 'F':
        return QStringLiteral(" o nadwyżce/deficycie");
    case 'G':
        return QStringLiteral("  z wykonania planów finansowych gospodarstw pomocniczych ");
    case 'H':
        return QStringLiteral("Plik z listą JST ");
    case 'L':
        return QStringLiteral(" RBZZ z wykonania planów dochodów ");
    case 'M':
        return QStringLiteral("  sprawozdanie z wykonania planów finansowych dochodów własnych");
    case 'N':
        return QStringLiteral(" o stanie należności wg tytułów");
    case 'O':
        return QStringLiteral(" bilansu jednostkowego");
    case 'P':
        return QStringLiteral(" z wykonania podstawowych dochodów podatkowych");
    case 'S':
        return QStringLiteral("  z wykonania planów finansowych środków specjalnych ");
    case 'U':
        return QStringLiteral("/wniosku o przyznanie części subwencji rekompensującej utracone dochody");
    case 'V':
        return QStringLiteral("Plik z danymi kontrolnymi ");
    case 'W':
        return QStringLiteral(" o wydatkach budżetowych");
    case 'Z':
        return QStringLiteral(" o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń");
    case '_':
        return QStringLiteral(" RBZZ z wykonania planów dochodów - dane uzupełniające");
    default:
        return {};
    }
}

// Sets only the kind and the flags that follow from the name's layout; year, period and codes come
// later. A name that fits no branch leaves Rodzaj as it came in, so the structure must be cleared
// beforehand, as RozpoznajPlik does. XML packages and ZIP files go on to CzytajNaglowekXml, which
// may replace the kind.
int RodzajPliku(TWczytywanyPlik &p)
{
    const QString &n = p.NazwaPliku;
    try {
        // Names with "PRB" have a layout of their own, with the mark of the content at the 4th
        // character, so they must not be tested by their first letter.
        if (!n.contains(QLatin1String("PRB"))) {
            const QChar c1 = znak(n, 1);
            if (n.contains(QLatin1String(".DBF")) && (cyfra(c1) || litera(c1)) && cyfra(znak(n, 2))
                && kodOkresu(znak(n, 3))) {
                // H and V are always marked as coming from an executor, whatever follows in the
                // name. This keeps CzytajKodyZNazwy from reading the 4th character as a
                // voivodeship.
                if (c1 == QLatin1Char('H')) {
                    p.Rodzaj = PlikListyJst;
                    p.ZWykonawca = true;
                } else if (c1 == QLatin1Char('V')) {
                    p.Rodzaj = PlikDanychKontrolnych;
                    p.ZWykonawca = true;
                } else if (cyfra(c1) || QStringLiteral("BCDEFGLMNPSTUWXZ").contains(c1)) {
                    p.Rodzaj = PlikSprawozdan;
                    if (c1 == QLatin1Char('E') || c1 == QLatin1Char('L')) {
                        // Rb-Z's annexes and the plans' members share these letters: only
                        // a member of a type sent in the plans' archive is taken.
                        if (archiwumTypu(wysylka::TypZNazwyPliku(nazwaNaDysku(p), p.Katalog)) == OpisTypuSprawozdania::Archiwum::Planow)
                            p.RB50iRBZZ = true;
                        else
                            p.Rodzaj = PlikNierozpoznany;
                    } else if (c1 == QLatin1Char('M')) {
                        // Shared with the statements' balance positions: only a member
                        // of a type sent in the reports' archive is taken.
                        if (archiwumTypu(wysylka::TypZNazwyPliku(nazwaNaDysku(p), p.Katalog)) != OpisTypuSprawozdania::Archiwum::Sprawozdan)
                            p.Rodzaj = PlikNierozpoznany;
                    }
                    p.ZWykonawca = kodWykonawcy(n);
                    p.Spis = c1 == QLatin1Char('X');
                } else {
                    p.Rodzaj = PlikNierozpoznany;
                }
            } else if (n.contains(QLatin1String(".ZIP")) && QStringLiteral("BHMRZ").contains(c1) && !c1.isNull()
                       && cyfra(znak(n, 2)) && kodOkresu(znak(n, 3))) {
                // The first letter means something else on an archive than on a member: B.ZIP
                // holds balance sheets and Z.ZIP control data, while a B or Z member is a single
                // report. The two sets of letters must therefore be kept apart.
                p.DoRozpakowania = true;
                switch (c1.unicode()) {
                case 'H':
                    p.Rodzaj = PlikListyJst;
                    p.ZWykonawca = true;
                    break;
                case 'Z':
                    p.Rodzaj = PlikDanychKontrolnych;
                    p.ZWykonawca = true;
                    break;
                case 'R':
                case 'M':
                    p.Rodzaj = PlikSprawozdan;
                    p.RB50iRBZZ = c1 == QLatin1Char('M');
                    p.ZWykonawca = kodWykonawcy(n);
                    break;
                case 'B':
                    p.Rodzaj = PlikBilansow;
                    p.ZWykonawca = kodWykonawcy(n);
                    break;
                }
            }
        } else if (n.size() > 18) {
            // Names too short to hold the year and period at their fixed places never get here.
            // The test for ".Z" below covers ".ZIP" as well as other extensions that begin with Z,
            // but only with "__" as the mark.
            if (n.contains(QLatin1String(".DBF"))) {
                const QString c45 = znaki(n, 4, 2);
                // "_X" the list of reports, "_0" its supplementary member.
                if (znak(n, 4) == QLatin1Char('N') || c45 == QLatin1String("ZE") || c45 == QLatin1String("_X")
                    || c45 == QLatin1String("_0"))
                    p.Rodzaj = PlikSprawozdanPRB;
                p.Spis = c45 == QLatin1String("_X");
            } else if (n.contains(QLatin1String(".Z")) && znaki(n, 4, 2) == QLatin1String("__")) {
                p.Rodzaj = PlikSprawozdanPRB;
                p.DoRozpakowania = true;
            }
        }
        // Runs after the tests of the name because the content of an XML package decides over
        // them. For a ZIP file only the name is read.
        if (n.contains(QLatin1String(".XML")) || n.contains(QLatin1String(".ZIP")))
            CzytajNaglowekXml(p);
    } catch (...) {
        // An exception may leave the structure half filled; clearing it keeps flags of a failed
        // recognition from reaching the later steps.
        wyczysc(p);
        p.Rodzaj = PlikNierozpoznany;
    }
    return p.Rodzaj;
}

// Reads the period, codes and unit of an XML package from the first 500 bytes of the file, by
// searching for tags and not by parsing. A tag beyond those bytes counts as absent. A ZIP archive
// is told by its name alone: "JB__1_25.ZIP" gives period "1" and year "25".
void CzytajNaglowekXml(TWczytywanyPlik &p)
{
    const QString &n = p.NazwaPliku;
    if (n.contains(QLatin1String(".ZIP"))) {
        p.Rozpoznany = true;
        const bool jb = n.startsWith(QLatin1String("JB__"));
        if (jb || n.startsWith(QLatin1String("JST_"))) {
            p.OKRES = znaki(n, 5, 1);
            p.ROK = znaki(n, 7, 2);
            p.DoRozpakowania = true;
            p.JB = jb;
            p.Rodzaj = PlikXml;
        }
        return;
    }
    if (!n.contains(QLatin1String(".XML")))
        return;
    p.Rodzaj = PlikXml;
    p.Rozpoznany = true;
    if (n.startsWith(QLatin1String("SPRAWOJB")))
        p.JB = true;

    QString glowa;
    QFile f(QDir(p.Katalog.isEmpty() ? QStringLiteral(".") : p.Katalog).filePath(nazwaNaDysku(p)));
    if (f.open(QIODevice::ReadOnly))
        glowa = QString::fromUtf8(f.read(500));
    // A file that could not be opened leaves the head empty, so it ends here as not recognised,
    // the same as an XML file of another kind.
    if (!glowa.contains(QLatin1String("<PaczkaSprawozdan"))) {
        p.Rodzaj = PlikNierozpoznany;
        p.Rozpoznany = false;
        return;
    }
    const int rok = glowa.indexOf(QLatin1String("<Rok>"));
    // The old format writes the year in two digits, so "</Rok>" stands right after them:
    // "<Rok>10</Rok>" is old, "<Rok>2025</Rok>" is not. Here 5 is the length of the tag and 2 that
    // of the digits.
    p.StaryFormat = rok >= 0 && glowa.mid(rok + 5 + 2, 6) == QLatin1String("</Rok>");
    ustaw(p.WK, poZnaczniku(glowa, QStringLiteral("<WK>"), 2));
    ustaw(p.PK, poZnaczniku(glowa, QStringLiteral("<PK>"), 2));
    ustaw(p.GK, poZnaczniku(glowa, QStringLiteral("<GK>"), 2));
    ustaw(p.GT, poZnaczniku(glowa, QStringLiteral("<GT>"), 1));
    if (p.StaryFormat) {
        // Only the file name tells the period in the old format: "SPRAWOJB101.XML" gives year "10"
        // and period "1". The year in the head then takes the place of the one from the name.
        p.ROK = znaki(n, 9, 2);
        p.OKRES = znaki(n, 11, 1);
        ustaw(p.ROK, poZnaczniku(glowa, QStringLiteral("<Rok>"), 2));
        ustaw(p.REGON, poZnaczniku(glowa, QStringLiteral("<REGON>"), 9));
        ustaw(p.REGON_2, poZnaczniku(glowa, QStringLiteral("<REGON_2>"), 5));
        ustaw(p.TypPaczki, poZnaczniku(glowa, QStringLiteral("<TYP>"), 10));
        return;
    }
    // Skips the tag and the century: "<Rok>2025</Rok>" gives "25", the two-digit form the names
    // carry as well.
    if (rok >= 0)
        p.ROK = glowa.mid(rok + 5 + 2, 2);
    // The number is read backwards from the closing tag, so one and two digits both work:
    // "<Okres>11</Okres>" gives "11". Without "<TypOkresu>" in the head the plain number stays as
    // the period; with it, a value beginning with K is converted as a quarter and any other as a
    // month.
    const int koniecOkresu = glowa.indexOf(QLatin1String("</Okres>"));
    if (koniecOkresu >= 1 && cyfra(glowa.at(koniecOkresu - 1))) {
        QString numer(glowa.at(koniecOkresu - 1));
        if (koniecOkresu >= 2 && cyfra(glowa.at(koniecOkresu - 2)))
            numer.prepend(glowa.at(koniecOkresu - 2));
        p.OKRES = numer;
        const int typ = glowa.indexOf(QLatin1String("<TypOkresu>"));
        if (typ >= 0 && typ + 11 < glowa.size())
            p.OKRES = PrzeliczOkres(glowa.at(typ + 11) == QLatin1Char('K') ? QStringLiteral("Kwartal")
                                                                            : QStringLiteral("Miesiac"),
                                    numer);
    }
    const int regon = glowa.indexOf(QLatin1String("<Regon>"));
    if (regon >= 0) {
        // The number has 9 or 14 digits. The tag takes 7 characters and the first part 9, so at
        // offset 16 stands either the closing tag or the five digits of REGON_2.
        p.REGON = glowa.mid(regon + 7, 9);
        if (glowa.mid(regon + 16, 8) != QLatin1String("</Regon>"))
            p.REGON_2 = glowa.mid(regon + 16, 5);
    }
    const int typ = glowa.indexOf(QLatin1String("<Typ>"));
    // The closing bracket in "<Typ>" keeps "<TypOkresu>" from matching. A value longer than 10
    // characters, or one cut off by the end of the head, gives an empty package type.
    if (typ >= 0) {
        const int nastepny = glowa.indexOf(QLatin1Char('<'), typ + 5);
        p.TypPaczki = nastepny >= 0 && nastepny - (typ + 5) <= 10 ? glowa.mid(typ + 5, nastepny - typ - 5) : QString();
        if (p.TypPaczki == QLatin1String("JB"))
            p.JB = true;
    }
}

// Finds the two-digit year a single digit stands for, relative to the working year. With the
// working year 26 the window is 18 to 27, so 7 gives "27", 8 gives "18" and 0 gives "20". A
// character that is no ASCII digit is returned after a "0", without any calculation.
QString RokZCyfry(QChar cyfra, const QString &rokRoboczy)
{
    if (!cyfra.isDigit() || cyfra.unicode() > '9')
        return QStringLiteral("0") + cyfra;
    bool liczba = false;
    int roboczy = rokRoboczy.trimmed().toInt(&liczba);
    // A missing or unreadable working year is replaced by today's. The remainder below lets "2026"
    // and "26" count the same.
    if (!liczba || roboczy < 0)
        roboczy = QDate::currentDate().year();
    roboczy %= 100;
    // The ten years from eight before the working year to the one after it:
    // units send the next year's first reports while their JST still closes
    // the working year.
    const int od = roboczy - 8;
    // The remainder in C++ takes the sign of the dividend, hence the added 10. For the digit 7 and
    // the window from 18, -11 % 10 is -1, which becomes 9, and 18 + 9 = 27.
    int rok = od + (((cyfra.unicode() - '0') - od) % 10 + 10) % 10;
    if (rok < 0)
        rok += 10;
    // Around a change of century the window leaves 0 to 99, and the year is moved by ten to keep
    // its last digit: with the working year 99, digit 0 comes to 100 and ends as 90.
    if (rok >= 100)
        rok -= 10;
    // The year 00 is never returned; digit 0 then stands for "10". This happens for working years
    // 00 to 08, whose window includes 0.
    if (rok == 0)
        rok = 10;
    return QStringLiteral("%1").arg(rok, 2, 10, QLatin1Char('0'));
}

// Needs Rodzaj and ZWykonawca from RodzajPliku, as they choose the layout. False means that the
// name is too short or its voivodeship character is unknown; kinds without codes in the name
// return true untouched. Fields read before a failure keep their values.
bool CzytajKodyZNazwy(TWczytywanyPlik &p, JednostkiImportu *jednostki, const QString &rokRoboczy)
{
    const QString &n = p.NazwaPliku;
    if (n.size() <= 7)
        return false;
    if (p.Rodzaj == PlikSprawozdanPRB) {
        // The mark N takes one character and the others two, so each later field lies one place
        // further on: "PRBN123456789_1_25.DBF" has its period at 15 and its year at 17, a "PRBZE"
        // name at 16 and 18.
        if (znak(n, 4) == QLatin1Char('N')) {
            p.ROK = znaki(n, 17, 2);
            p.OKRES = znaki(n, 15, 1);
            p.REGON = znaki(n, 5, 9);
        } else {
            p.ROK = znaki(n, 18, 2);
            p.OKRES = znaki(n, 16, 1);
            p.REGON = znaki(n, 6, 9);
        }
        if (jednostki) {
            const auto jst = jednostki->ZnajdzJstPRB(p.ROK, p.OKRES, p.REGON);
            p.Rozpoznany = jst.has_value();
            if (jst)
                p.ID_JST = jst->ID_JST;
        }
        return true;
    }
    // The comparison relies on the order of the enumerators: every kind whose name carries codes
    // must lie between PlikDanychKontrolnych and PlikBilansow.
    if (p.Rodzaj < PlikDanychKontrolnych || p.Rodzaj > PlikBilansow || p.Rodzaj == PlikSprawozdanPRB)
        return true;

    p.ROK = RokZCyfry(znak(n, 2), rokRoboczy);
    p.OKRES = znaki(n, 3, 1);

    // The executor's two letters stand where a JST's name has its voivodeship and district, so
    // nothing further may be read from the name.
    if (p.ZWykonawca) {
        p.KodWykonawcy = znaki(n, 4, 2);
        // A control-data member names no JST: it is taken as it is, its rows
        // of the working JST shown and loaded, those of others left out.
        if (p.Rodzaj == PlikDanychKontrolnych)
            p.Rozpoznany = true;
        return true;
    }
    // One character holds the even voivodeship codes: 0 to 9 give 02 to 20 and A to F give 22 to
    // 32. For example 6 gives 2 * (6 + 1) = 14 and C gives 22 + 2 * 2 = 26.
    const QChar w = znak(n, 4);
    int wk = 0;
    if (cyfra(w))
        wk = 2 * (w.unicode() - '0' + 1);
    else if (w >= QLatin1Char('A') && w <= QLatin1Char('F'))
        wk = 22 + 2 * (w.unicode() - 'A');
    else
        return false;
    p.WK = QStringLiteral("%1").arg(wk, 2, 10, QLatin1Char('0'));
    if (znak(n, 5) == QLatin1Char('Z')) {
        p.Zwiazek = true;
        p.ZWK = znaki(n, 6, 3);
        if (jednostki) {
            auto jst = jednostki->ZnajdzJstWgZwk(p.ROK, p.OKRES, p.ZWK, p.WK);
            // Set from the lookup in the file's own period, before the wider search below. A JST
            // found only in another period completes the codes but does not make the file
            // recognised.
            p.Rozpoznany = jst.has_value();
            // A period not opened here: the association's codes are those it
            // has in the periods that are.
            if (!jst)
                jst = jednostki->ZnajdzJstWgZwkWDowolnymOkresie(p.ZWK, p.WK);
            if (jst) {
                p.PK = jst->PK;
                p.GK = jst->GK;
                p.GT = jst->GT;
            }
        }
    } else {
        // In "S6161201.DBF" the 6 after the period gives WK 14, then follow PK "12" and GK "01".
        p.PK = znaki(n, 5, 2);
        p.GK = znaki(n, 7, 2);
        if (jednostki) {
            auto jst = jednostki->ZnajdzJstWgKodow(p.ROK, p.OKRES, p.GK, p.PK, p.WK);
            p.Rozpoznany = jst.has_value();
            // The name does not carry the JST's type (GT): a period not
            // opened here takes it from the periods that are, so that the
            // JST's code is whole.
            if (!jst)
                jst = jednostki->ZnajdzJstWgKodowWDowolnymOkresie(p.GK, p.PK, p.WK);
            if (jst)
                p.GT = jst->GT;
        }
    }
    return true;
}

// Must run after CzytajKodyZNazwy, since the unit is sought in the year and period found there,
// and for debt-by-title files by the REGON read there. The mark "JB" is looked for where the codes
// of each layout end; a JB flag already set from an XML head is kept.
void CzytajJednostkeZNazwy(TWczytywanyPlik &p, JednostkiImportu *jednostki)
{
    const QString &n = p.NazwaPliku;
    if (n.size() <= 7)
        return;
    const bool prbN = p.Rodzaj == PlikSprawozdanPRB && znak(n, 4) == QLatin1Char('N');
    if (prbN)
        p.JB = p.JB || (n.size() > 19 && znaki(n, 19, 2) == QLatin1String("JB"));
    else if (p.Rodzaj == PlikSprawozdanPRB)
        p.JB = p.JB || (n.size() > 20 && znaki(n, 20, 2) == QLatin1String("JB"));
    else if (p.Rodzaj >= PlikDanychKontrolnych && p.Rodzaj <= PlikBilansow && !p.ZWykonawca)
        p.JB = p.JB || (n.size() > 9 && znaki(n, 9, 2) == QLatin1String("JB"));
    else if (p.Rodzaj == PlikXml)
        p.JB = p.JB || znaki(n, 7, 2) == QLatin1String("JB");
    if (!p.JB)
        return;
    // Cut at the first full stop, so that a name with a short or missing REGON does not take
    // characters of its extension for digits.
    const QString bazowa = n.section(QLatin1Char('.'), 0, 0);
    if (prbN) {
        p.REGON_2 = znaki(bazowa, 21, 5);
    } else if (p.Rodzaj == PlikSprawozdanPRB) {
        p.REGON_2 = znaki(bazowa, 22, 5);
    } else if (p.Rodzaj != PlikXml) {
        // The 14 characters after "JB" are the 9 of REGON and the 5 of REGON_2. An XML package
        // skips this and keeps the numbers read from its content.
        const QString regon = znaki(bazowa, 11, 14);
        p.REGON = regon.left(9);
        p.REGON_2 = regon.mid(9, 5);
    }
    if (!jednostki)
        return;
    // A unit that is found makes the file recognised even if its JST was not; one that is not
    // found leaves the earlier answer as it was.
    if (const auto idJb = jednostki->ZnajdzJednostkeRegon(p.ROK, p.OKRES, p.REGON, p.REGON_2)) {
        p.ID_JB = *idJb;
        p.Rozpoznany = true;
    }
}

// Needs ROK and OKRES already in place; OpiszPlik turns a negative answer into a warning on a
// budget unit's file.
void SprawdzOkresPliku(TWczytywanyPlik &p, JednostkiImportu *jednostki)
{
    if (jednostki)
        p.OkresIstnieje = jednostki->JestOkres(p.ROK, p.OKRES);
}

// Comes last, as it only puts together what the other steps found. Without a JednostkiImportu the
// JST's name is left out, and so are the warnings on a budget unit's file.
void OpiszPlik(TWczytywanyPlik &p, JednostkiImportu *jednostki)
{
    const QString &n = p.NazwaPliku;
    const QString okres = QStringLiteral(" - Rok ") + uTypySpr::PelnyRok(p.ROK) + QStringLiteral(", ")
                          + uTypySpr::NazwaOkresuDuza(p.OKRES);
    const QString kody = p.WK + p.PK + p.GK + p.GT;
    QString nazwaJst;
    if (jednostki) {
        const QString nazwa =
            jednostki->NazwaJst(p.WK, p.PK, p.Zwiazek ? QStringLiteral("0") + p.ZWK : QString(), p.GT, p.GK);
        if (!nazwa.isEmpty())
            nazwaJst = QStringLiteral(" - ") + nazwa;
    }
    const QString jednostka = p.Zwiazek ? QStringLiteral(" ze Związku JST ") + kody + QStringLiteral(" ") + p.ZWK + nazwaJst
                                        : QStringLiteral(" z JST ") + kody + nazwaJst;

    QString opis = p.JB ? QStringLiteral("Plik zawiera sprawozdania dla JB   ") : QStringLiteral("Plik zawiera sprawozdania dla JST   ");
    opis += kCrLf;
    switch (p.Rodzaj) {
    case PlikDanychKontrolnych:
        opis += QStringLiteral("Plik z danymi kontrolnymi") + okres + QStringLiteral(" dla wykonawcy ") + p.KodWykonawcy;
        break;
    case PlikListyJst:
        opis += QStringLiteral("Plik z listą JST") + okres + QStringLiteral(" dla wykonawcy ") + p.KodWykonawcy;
        break;
    case PlikSprawozdan:
    case PlikBilansow: {
        QString naglowek;
        // Archives are tested before single members because their first letter must not reach
        // OpisLitery: B on an archive means balance sheets, but on a member the plans of budgetary
        // establishments.
        if (p.DoRozpakowania && p.RB50iRBZZ)
            naglowek = QStringLiteral("Plik ze sprawozdaniami RB50 i RBZZ");
        else if (p.DoRozpakowania && p.Rodzaj == PlikBilansow)
            // Balance-sheet archives get their own heading, budget units' or not.
            naglowek = QStringLiteral("Plik ze sprawozdaniami bilansowymi");
        else if (p.DoRozpakowania)
            naglowek = QStringLiteral("Plik ze sprawozdaniami");
        else if (p.Spis)
            naglowek = QStringLiteral("Plik ze spisem sprawozdań");
        else if (p.JB && n.startsWith(QLatin1Char('0')))
            naglowek = QStringLiteral("Plik uzupełniający dla spisu sprawozdań");
        else
            naglowek = QStringLiteral("Plik ze sprawozdaniem") + OpisLitery(znak(n, 1));
        // The budget unit is tested before the executor, so a file marked JB is described by its
        // JST and gets the warnings about its codes and period.
        if (p.JB) {
            opis += naglowek + okres + jednostka;
            if (jednostki && !jednostki->JestJst(p.WK, p.PK, p.GK))
                opis += kCrLf + QStringLiteral("UWAGA! Niezgodna JST.");
            if (jednostki && !p.OkresIstnieje)
                opis += kCrLf + QStringLiteral("UWAGA! W programie nie zainicjowano takiego okresu.");
        } else if (p.ZWykonawca) {
            opis += naglowek + okres + QStringLiteral(" od wykonawcy ") + p.KodWykonawcy;
        } else {
            opis += naglowek + okres + jednostka;
        }
        break;
    }
    case PlikSprawozdanPRB: {
        const QString naglowek = p.Spis             ? QStringLiteral("Plik ze spisem sprawozdań PRB")
                                 : p.DoRozpakowania ? QStringLiteral("Plik ze sprawozdaniami PRB")
                                 : znaki(n, 4, 2) == QLatin1String("_0")
                                     ? QStringLiteral("Plik uzupełniający dla spisu sprawozdań PRB")
                                     : QStringLiteral("Plik ze sprawozdaniem") + OpisLitery(znak(n, 4));
        opis += naglowek + okres;
        if (!p.JB)
            opis += QStringLiteral(" z JST ");
        if (!p.Rozpoznany)
            opis += kCrLf + QStringLiteral("UWAGA! Brak Jednostki na liście JST obsługiwanych przez użytkownika.");
        break;
    }
    case PlikXml:
        if (p.StaryFormat)
            opis += QStringLiteral("Plik zawiera sprawozdania cząstkowe") + kCrLf;
        opis += QStringLiteral("Plik w formacie XML.") + okres;
        break;
    default:
        break;
    }
    p.OpisPliku = opis;
}

// Leaves NazwaPliku in upper case for the caller and keeps the spelling on disk in NazwaNaDysku.
// The result is true also for a file marked JB whose unit was not found; callers that need a known
// unit or JST must look at Rozpoznany.
bool RozpoznajPlik(TWczytywanyPlik &p, JednostkiImportu *jednostki, const QString &rokRoboczy)
{
    const QString oryginalna = p.NazwaPliku;
    p.NazwaPliku = p.NazwaPliku.toUpper();
    // Must follow the upper-casing, as the reset keeps the name, and come before any step that
    // sets a field.
    wyczysc(p);
    p.NazwaNaDysku = sciezkaPliku(p, oryginalna);
    // The name tells an archive and its members, of six characters at least;
    // an XML package is told by its content, whatever its name's length.
    if (p.NazwaPliku.size() < 6 && !p.NazwaPliku.contains(QLatin1String(".XML"))) {
        p.Rodzaj = PlikNierozpoznany;
        if (!p.NazwaPliku.isEmpty())
            p.OpisPliku = QStringLiteral("Nazwa pliku %1 jest za krótka: pliki archiwów i ich części program rozpoznaje po nazwie "
                                         "(co najmniej 6 znaków), a paczki sprawozdań XML po rozszerzeniu \".xml\" i treści.")
                              .arg(p.NazwaPliku);
        return false;
    }
    // The recognition reads the file's first bytes: a pipe or a device would
    // hold it up for good (a folder has nothing to read).
    const QFileInfo naDysku(QDir(p.Katalog.isEmpty() ? QStringLiteral(".") : p.Katalog).filePath(p.NazwaNaDysku));
    // A file that does not exist passes this test and is still recognised by its name; only
    // something present that is not a regular file is refused.
    if (naDysku.exists() && !naDysku.isFile()) {
        p.Rodzaj = PlikNierozpoznany;
        p.OpisPliku = QStringLiteral("%1 nie jest zwykłym plikiem; program wczytuje tylko zwykłe pliki.")
                          .arg(QDir::toNativeSeparators(naDysku.filePath()));
        return false;
    }
    RodzajPliku(p);
    if (p.Rodzaj != PlikNierozpoznany) {
        // An exception here is logged and the recognition goes on with the fields read so far, so
        // the user still gets a description. The false returned for unreadable codes is not used
        // either.
        try {
            CzytajKodyZNazwy(p, jednostki, rokRoboczy);
        } catch (...) {
            ZDutils::ZapiszBladWDzienniku(QStringLiteral("RozpoznajPlik"), QStringLiteral("kody z nazwy pliku"));
        }
        CzytajJednostkeZNazwy(p, jednostki);
        SprawdzOkresPliku(p, jednostki);
        OpiszPlik(p, jednostki);
    }
    return p.Rozpoznany || p.JB;
}

// Builds the caption from values already read. The plan row is used only with a PODTYP of at least
// 1; otherwise the name of the part follows the type's name, and an empty one leaves just a
// trailing space.
QString Typ1(const QString &typSpr, const QString &nazwaTypu, int podtyp, const std::optional<PlanSprawozdania> &plan,
             const QString &nazwaCzesci)
{
    if (podtyp >= 1 && plan) {
        // The plan row by what it lists: a classification, with the kind where
        // the plan names it, or a budget part (a title group's named as one).
        using Plan = OpisTypuSprawozdania::Plan;
        switch (TypySprawozdan::PlanTypu(typSpr)) {
        case Plan::Klasyfikacja:
            return nazwaTypu + QStringLiteral(" S-") + plan->VAL1 + QStringLiteral(" D-") + plan->DZIAL + QStringLiteral(" R-")
                   + plan->ROZDZIAL;
        case Plan::DochodyWlasne:
            return nazwaTypu + QStringLiteral(" D-") + plan->DZIAL + QStringLiteral(" R-") + plan->ROZDZIAL;
        default:
            return nazwaTypu + QStringLiteral(" Część: ") + plan->VAL1;
        }
    }
    return nazwaTypu + QStringLiteral(" ") + nazwaCzesci;
}

// Gathers the values for the other Typ1 from two databases: names come from the dictionaries in
// `baza`, the plan row from the buffer `bufor`, limited to the one BUF_ID.
QString Typ1(db::Database &baza, db::Database &bufor, int bufId, const QString &typSpr, int podtyp, int czast,
             bool czastkowe)
{
    const QString nazwa = db::scalar(baza, QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR=?"), {typSpr})
                              .toString()
                              .trimmed();
    std::optional<PlanSprawozdania> plan;
    if (podtyp >= 1) {
        const QList<QVariantList> w = db::selectRows(
            bufor, QStringLiteral("SELECT VAL1, DZIAL, ROZDZIAL FROM BUF_JBSPRAWPLAN WHERE PODTYP=? AND BUF_ID=?"),
            {podtyp, bufId});
        // A PODTYP without a row in this buffer leaves the plan unset, and the caption falls back
        // to the form with the part's name.
        if (!w.isEmpty())
            plan = PlanSprawozdania{w.front().at(0).toString().trimmed(), w.front().at(1).toString().trimmed(),
                                    w.front().at(2).toString().trimmed()};
    }
    QString czesc;
    // The part's name is fetched only when the caption will use it, that is for a partial report
    // without a plan row.
    if (czastkowe && !plan)
        czesc = db::scalar(baza, QStringLiteral("SELECT NAZWA FROM S_SPRCZAST WHERE CZAST=?"), {czast}).toString().trimmed();
    return Typ1(typSpr, nazwa, podtyp, plan, czesc);
}

} // namespace import
