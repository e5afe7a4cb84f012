// Reading and saving the workbook model as an xlsx file (the parts of the
// package, their relationships and the spreadsheet XML).
#include "platform/excel/Skoroszyt.h"

#include "platform/base/Errors.h"
#include "platform/excel/Formula.h"
#include "platform/excel/Pakiet.h"
#include "platform/excel/Wpis.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace excel {

namespace {

const QString nsGlownaXlsx = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");
const QString nsRelacje = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QString nsPakiet = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
const QString nsTypy = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");
const QString nsXml = QStringLiteral("http://www.w3.org/XML/1998/namespace");
// Prefix of a relationship's type; the last segment, such as "worksheet", is added when the
// relationships are written.
const QString typRelacji = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");
// Put in front of the parts generated here. The stylesheet and the theme are stored as their own
// bytes, without it.
const QByteArray deklaracja = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" "\r\n";

// ---- reading ----------------------------------------------------------------

struct Relacja {
    QString typ;      // the last segment of the type: "worksheet", "styles"...
    QString cel;      // the part's name in the package
};

// Keeps the slash, so "xl/workbook.xml" gives "xl/" and names can be joined directly. A part at
// the root of the package gives an empty folder.
QString folderCzesci(const QString &czesc)
{
    const qsizetype i = czesc.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : czesc.left(i + 1);
}

// A relationship's target as a part name, relative to the folder of its source.
QString celRelacji(const QString &folder, const QString &cel)
{
    // A leading slash counts from the root of the package, whose part names here have none:
    // "/xl/styles.xml" becomes "xl/styles.xml".
    if (cel.startsWith(QLatin1Char('/')))
        return cel.mid(1);
    // Resolves "." and ".." segment by segment: folder "xl/worksheets/" with target
    // "../styles.xml" gives "xl/styles.xml". A ".." above the root is ignored.
    QStringList czesci = (folder + cel).split(QLatin1Char('/'));
    QStringList w;
    for (const QString &c : czesci) {
        if (c == QLatin1String(".."))
            w.isEmpty() ? void() : w.removeLast();
        else if (!c.isEmpty() && c != QLatin1String("."))
            w.append(c);
    }
    return w.join(QLatin1Char('/'));
}

// Relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels", and an empty part name gives "_rels/.rels", the list of the
// package itself. The result is keyed by Id, by which the workbook refers to its sheets.
QHash<QString, Relacja> czytajRelacje(CzytnikPakietu &pakiet, const QString &czesc)
{
    QHash<QString, Relacja> rel;
    const QString folder = folderCzesci(czesc);
    const QString nazwa = folder + QStringLiteral("_rels/") + czesc.mid(folder.size()) + QStringLiteral(".rels");
    QXmlStreamReader r(pakiet.czesc(nazwa));
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes at = r.attributes();
        // An external target is an address outside the package, not a part that could be read.
        if (at.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        const QString typ = at.value(QLatin1String("Type")).toString();
        rel.insert(at.value(QLatin1String("Id")).toString(),
                   Relacja{typ.mid(typ.lastIndexOf(QLatin1Char('/')) + 1),
                           celRelacji(folder, at.value(QLatin1String("Target")).toString())});
    }
    return rel;
}

// The element the reader stands on, as XML text: elements of the spreadsheet
// namespace with their attributes without a namespace (and xml:space); the
// relationships of the part and extensions of other namespaces are dropped.
QString zbierzElement(QXmlStreamReader &r)
{
    // Has to be called with the reader on a start element, and leaves it on the matching end
    // element, so the caller's loop goes on behind it. The names are written without a prefix
    // because the text is later put into a part whose default namespace is the spreadsheet's.
    QString wynik;
    QXmlStreamWriter w(&wynik);
    int glebokosc = 0;
    // Depth inside a dropped element. The first foreign element sets it to 1 and anything nested
    // raises it, even elements of the spreadsheet namespace, so a dropped element takes its whole
    // content with it.
    int pomijane = 0;
    while (!r.atEnd()) {
        if (r.isStartElement()) {
            ++glebokosc;
            if (pomijane || r.namespaceUri() != nsGlownaXlsx) {
                ++pomijane;
            } else {
                w.writeStartElement(r.name().toString());
                for (const QXmlStreamAttribute &a : r.attributes()) {
                    if (a.namespaceUri().isEmpty())
                        w.writeAttribute(a.name().toString(), a.value().toString());
                    else if (a.namespaceUri() == nsXml)
                        w.writeAttribute(QStringLiteral("xml:") + a.name().toString(), a.value().toString());
                }
            }
        } else if (r.isEndElement()) {
            if (pomijane)
                --pomijane;
            else
                w.writeEndElement();
            if (--glebokosc == 0)
                break;
        } else if (r.isCharacters() && !pomijane && glebokosc > 0) {
            w.writeCharacters(r.text().toString());
        }
        r.readNext();
    }
    return wynik;
}

struct CiagZnakow {
    // The plain text, with the text of the runs joined in their order.
    QString tekst;
    QString bogaty;   // the <r> runs, when the text has them
};

// Cells refer to a text by its position, so each <si> adds one entry, even when it is empty;
// leaving one out would shift the texts of the cells after it.
QList<CiagZnakow> czytajTeksty(const QByteArray &xml)
{
    QList<CiagZnakow> lista;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != QLatin1String("si"))
            continue;
        CiagZnakow s;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == QLatin1String("si"))
                break;
            if (!r.isStartElement())
                continue;
            if (r.name() == QLatin1String("t")) {
                s.tekst += r.readElementText();
            } else if (r.name() == QLatin1String("r")) {
                // a run: its text counts, and the run is kept as it is
                const QString xmlRunu = zbierzElement(r);
                s.bogaty += xmlRunu;
                // The main reader has already passed the run, so its text is taken from the copy.
                QXmlStreamReader t(xmlRunu);
                while (!t.atEnd())
                    if (t.readNext() == QXmlStreamReader::StartElement && t.name() == QLatin1String("t"))
                        s.tekst += t.readElementText();
            } else {
                // Skipped as a whole, because a phonetic run has a <t> of its own that would
                // otherwise join the text.
                r.skipCurrentElement();   // phonetic runs and properties
            }
        }
        lista.append(s);
    }
    // The loop also ends at the point where the XML breaks, so a damaged list would otherwise pass
    // for a short one.
    if (r.hasError())
        throw Exception(QStringLiteral("lista tekstów jest uszkodzona"));
    return lista;
}

// Numbers in the file use a dot whatever the system's locale. Without ok, an unreadable text
// counts as 0.
double liczba(QStringView t, bool *ok = nullptr)
{
    return QLocale::c().toDouble(t.trimmed(), ok);
}

// Reads the sheet in one pass and fills the model as elements come by. The stylesheet, the shared
// texts and system1904 must be in place beforehand: they are needed to check style indices,
// resolve text cells and convert ISO dates. Parts the model does not interpret, such as page
// settings, are kept as XML for arkuszXml to write back.
void czytajArkusz(Skoroszyt &s, Arkusz &a, const QByteArray &xml, const QList<CiagZnakow> &teksty)
{
    // The formula as written in its first cell, with that cell's row and column, from which the
    // other cells' copies are shifted.
    struct Wspolna {
        QString formula;
        int w = 0;
        int k = 0;
    };
    QHash<QString, Wspolna> wspolne;   // shared formulas by their index
    QXmlStreamReader r(xml);
    // The running position. Files may leave out the addresses of rows and cells, which then follow
    // the previous one.
    int wiersz = 0;
    int kolumna = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const QStringView n = r.name();
        const QXmlStreamAttributes at = r.attributes();
        if (n == QLatin1String("sheetPr")) {
            a.wlasciwosci = zbierzElement(r);
        } else if (n == QLatin1String("sheetViews")) {
            a.widoki = zbierzElement(r);
        } else if (n == QLatin1String("sheetFormatPr")) {
            if (at.hasAttribute(QLatin1String("defaultColWidth")))
                a.standardowaSzerokosc = liczba(at.value(QLatin1String("defaultColWidth")));
            if (at.value(QLatin1String("customHeight")) == QLatin1String("1")
                || at.value(QLatin1String("customHeight")) == QLatin1String("true"))
                a.standardowaWysokosc = liczba(at.value(QLatin1String("defaultRowHeight")));
        } else if (n == QLatin1String("col")) {
            WlasciwosciKolumny k;
            const QStringView wlasna = at.value(QLatin1String("customWidth"));
            // A width counts even when customWidth is missing; it is passed over only when
            // customWidth is explicitly off.
            if (at.hasAttribute(QLatin1String("width")) && wlasna != QLatin1String("0") && wlasna != QLatin1String("false"))
                k.szerokosc = liczba(at.value(QLatin1String("width")));
            k.ukryta = at.value(QLatin1String("hidden")) == QLatin1String("1") || at.value(QLatin1String("hidden")) == QLatin1String("true");
            if (at.hasAttribute(QLatin1String("style")))
                k.styl = at.value(QLatin1String("style")).toInt();
            // The range is cut to the grid, so a <col> running to a huge max cannot fill the map
            // without bound. min 2 and max 4 give three entries, which kolumny joins again on
            // saving.
            const int od = std::max(1, at.value(QLatin1String("min")).toInt());
            const int dO = std::min(MaksKolumn, at.value(QLatin1String("max")).toInt());
            // A column without a width, a hidden flag or a style says nothing and is not stored.
            if (k.szerokosc > 0 || k.ukryta || k.styl >= 0)
                for (int i = od; i <= dO; ++i)
                    a.kolumny[i] = k;
        } else if (n == QLatin1String("row")) {
            wiersz = at.hasAttribute(QLatin1String("r")) ? at.value(QLatin1String("r")).toInt() : wiersz + 1;
            // The first cell without an address then lands in column 1.
            kolumna = 0;
            WlasciwosciWiersza w;
            if (at.hasAttribute(QLatin1String("ht")) && (at.value(QLatin1String("customHeight")) == QLatin1String("1")
                                                         || at.value(QLatin1String("customHeight")) == QLatin1String("true")))
                w.wysokosc = liczba(at.value(QLatin1String("ht")));
            w.ukryty = at.value(QLatin1String("hidden")) == QLatin1String("1") || at.value(QLatin1String("hidden")) == QLatin1String("true");
            // A row's style counts only together with customFormat, and arkuszXml writes the two
            // as a pair.
            if (at.value(QLatin1String("customFormat")) == QLatin1String("1") || at.value(QLatin1String("customFormat")) == QLatin1String("true"))
                w.styl = at.value(QLatin1String("s")).toInt();
            if (wiersz >= 1 && wiersz <= MaksWierszy && !(w == WlasciwosciWiersza{}))
                a.wiersze[wiersz] = w;
        } else if (n == QLatin1String("c")) {
            if (at.hasAttribute(QLatin1String("r"))) {
                const auto o = czytajA1(at.value(QLatin1String("r")));
                // The address has to name a single cell; a range or an unreadable one is treated
                // like a missing address.
                if (o && o->w1 == o->w2 && o->k1 == o->k2) {
                    wiersz = o->w1;
                    kolumna = o->k1;
                } else {
                    ++kolumna;
                }
            } else {
                ++kolumna;
            }
            // A cell outside the grid is skipped together with its content, so its children are
            // not taken for elements of the sheet.
            if (wiersz < 1 || wiersz > MaksWierszy || kolumna < 1 || kolumna > MaksKolumn) {
                r.skipCurrentElement();
                continue;
            }
            Komorka c;
            c.styl = at.value(QLatin1String("s")).toInt();
            // An index beyond the loaded cell formats falls back to format 0, so the model holds
            // no style that the stylesheet lacks.
            if (c.styl < 0 || c.styl >= s.style.liczbaFormatow())
                c.styl = 0;
            const QString t = at.value(QLatin1String("t")).toString();
            QString v;
            bool jestV = false;
            while (!r.atEnd()) {
                r.readNext();
                if (r.isEndElement() && r.name() == QLatin1String("c"))
                    break;
                if (!r.isStartElement())
                    continue;
                if (r.name() == QLatin1String("v")) {
                    v = r.readElementText();
                    jestV = true;
                } else if (r.name() == QLatin1String("f")) {
                    const QXmlStreamAttributes fa = r.attributes();
                    const QString indeks = fa.value(QLatin1String("si")).toString();
                    const bool wspolna = fa.value(QLatin1String("t")) == QLatin1String("shared");
                    QString f = r.readElementText();
                    // The first cell of a shared formula carries the text, the others only its
                    // index. With the text in row 1 and a follower in row 3 of the same column,
                    // przesunFormule gets the text with 2 rows and 0 columns.
                    if (wspolna && !f.isEmpty())
                        wspolne.insert(indeks, Wspolna{f, wiersz, kolumna});
                    else if (wspolna) {
                        const auto it = wspolne.constFind(indeks);
                        if (it != wspolne.cend())
                            f = przesunFormule(it->formula, wiersz - it->w, kolumna - it->k);
                    }
                    c.formula = f;
                } else if (r.name() == QLatin1String("is")) {
                    // an inline text: its <t> elements, also those inside runs
                    QString tekst;
                    while (!r.atEnd()) {
                        r.readNext();
                        if (r.isEndElement() && r.name() == QLatin1String("is"))
                            break;
                        if (r.isStartElement() && r.name() == QLatin1String("t"))
                            tekst += r.readElementText();
                    }
                    c.typ = Komorka::Typ::Tekst;
                    c.tekst = tekst;
                } else {
                    r.skipCurrentElement();
                }
            }
            // A value that cannot be read is told, never left out: the cell
            // would read as empty.
            auto zla = [&](const char *co) {
                // Long values are cut so that the message stays readable: 37 characters and three
                // dots make 40. The helper throws, so the code after a call to it can count on a
                // good value.
                const QString wartosc = v.size() > 40 ? v.left(37) + QStringLiteral("...") : v;
                throw Exception(QStringLiteral("komórka %1 arkusza \"%2\" ma %3 \"%4\"")
                                    .arg(adresA1(wiersz, kolumna), a.nazwa, QString::fromUtf8(co), wartosc));
            };
            // The type attribute decides how <v> is read. A cell without <v> gets no value here,
            // but an inline text or a formula read above stays.
            if (t == QLatin1String("s") && jestV) {
                bool ok = false;
                // The index counts from 0, so "3" is the fourth text. The range check guards the
                // list accesses below.
                const int i = v.trimmed().toInt(&ok);
                if (!ok || i < 0 || i >= teksty.size())
                    zla("numer tekstu spoza listy tekstów");
                c.typ = Komorka::Typ::Tekst;
                c.tekst = teksty[i].tekst;
                c.bogatyTekst = teksty[i].bogaty;
            } else if ((t == QLatin1String("str") || t == QLatin1String("inlineStr")) && jestV) {
                c.typ = Komorka::Typ::Tekst;
                c.tekst = v;
            } else if (t == QLatin1String("b") && jestV) {
                const QString b = v.trimmed();
                if (b != QLatin1String("1") && b != QLatin1String("true") && b != QLatin1String("0") && b != QLatin1String("false"))
                    zla("niepoprawną wartość logiczną");
                c.typ = Komorka::Typ::Logiczna;
                c.liczba = (b == QLatin1String("1") || b == QLatin1String("true")) ? 1 : 0;
            } else if (t == QLatin1String("e") && jestV) {
                c.typ = Komorka::Typ::Blad;
                c.tekst = v;
            } else if (t == QLatin1String("d") && jestV) {
                // An ISO date is turned into the serial number that the other dates use:
                // 2024-03-31T12:00 becomes 45382.5 in the 1900 system, the time being the fraction
                // of the 86400000 milliseconds of a day.
                const QDateTime d = QDateTime::fromString(v.trimmed(), Qt::ISODate);
                if (!d.isValid())
                    zla("niepoprawną datę");
                c.typ = Komorka::Typ::Liczba;
                c.liczba = numerDnia(d.date(), s.system1904) + d.time().msecsSinceStartOfDay() / 86400000.0;
            } else if (jestV && !v.trimmed().isEmpty()) {
                // Reached for plain numbers, including those without a type. An empty <v> does not
                // get here and leaves the cell without a value.
                bool ok = false;
                const double x = liczba(v, &ok);
                if (!ok || !std::isfinite(x))
                    zla("niepoprawną liczbę");
                c.typ = Komorka::Typ::Liczba;
                c.liczba = x;
            }
            if (!c.pusta())
                a.komorki[{wiersz, kolumna}] = c;
        } else if (n == QLatin1String("mergeCell")) {
            const auto o = czytajA1(at.value(QLatin1String("ref")));
            // A merge whose range cannot be read is left out; the sheet still loads.
            if (o)
                a.scalenia.append(*o);
        } else if (n == QLatin1String("printOptions")) {
            // The page settings from here on are kept as text and go back into the sheet after the
            // merged cells.
            a.opcjeWydruku = zbierzElement(r);
        } else if (n == QLatin1String("pageMargins")) {
            a.marginesy = zbierzElement(r);
        } else if (n == QLatin1String("pageSetup")) {
            a.ustawieniaStrony = zbierzElement(r);
        } else if (n == QLatin1String("headerFooter")) {
            a.naglowekStopka = zbierzElement(r);
        } else if (n == QLatin1String("rowBreaks")) {
            a.podzialyWierszy = zbierzElement(r);
        } else if (n == QLatin1String("colBreaks")) {
            a.podzialyKolumn = zbierzElement(r);
        } else if (n != QLatin1String("worksheet") && n != QLatin1String("sheetData") && n != QLatin1String("cols")
                   && n != QLatin1String("mergeCells")) {
            // Skipping the whole subtree keeps names nested in unknown elements, such as a "row"
            // inside an extension, from being taken for the sheet's own. The containers named in
            // the condition are let through because their children are handled by this loop.
            r.skipCurrentElement();
        }
    }
    // A broken file also ends the loop; without this check the sheet would silently lose its
    // remaining rows.
    if (r.hasError())
        throw Exception(QStringLiteral("arkusz \"%1\" jest uszkodzony (%2)").arg(a.nazwa, r.errorString()));
}

// ---- writing ------------------------------------------------------------------

QString liczbaXml(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

QString elementT(const QString &tekst)
{
    // Without xml:space, a reading program may drop blanks at the ends of a text.
    const bool zachowaj = !tekst.isEmpty() && (tekst.front().isSpace() || tekst.back().isSpace() || tekst.contains(QLatin1Char('\n')));
    return (zachowaj ? QStringLiteral("<t xml:space=\"preserve\">") : QStringLiteral("<t>")) + tekstXml(tekst) + QStringLiteral("</t>");
}

// The sheet views as read, with the active sheet marked and the selection of
// the model; a default view when none was read.
QString widoki(const Arkusz &a, bool aktywny)
{
    // The active cell is the top left corner of the selected range.
    const QString zaznaczenie = QStringLiteral("<selection activeCell=\"%1\" sqref=\"%2\"/>")
                                    .arg(adresA1(a.zaznaczenie.w1, a.zaznaczenie.k1), adresA1(a.zaznaczenie));
    QDomDocument d;
    // The stored text was written without prefixes, so plain element names are enough here and no
    // namespace processing is needed.
    if (a.widoki.isEmpty() || !d.setContent(a.widoki)) {
        return QStringLiteral("<sheetViews><sheetView%1 workbookViewId=\"0\">%2</sheetView></sheetViews>")
            .arg(aktywny ? QStringLiteral(" tabSelected=\"1\"") : QString(), zaznaczenie);
    }
    QDomElement v = d.documentElement().firstChildElement(QStringLiteral("sheetView"));
    // The sheet that was active on reading may not be the active one now. A mark left on it would
    // select both sheets, and spreadsheet programs then edit them as a group.
    for (QDomElement e = v; !e.isNull(); e = e.nextSiblingElement(QStringLiteral("sheetView")))
        e.removeAttribute(QStringLiteral("tabSelected"));
    if (!v.isNull()) {
        if (aktywny)
            v.setAttribute(QStringLiteral("tabSelected"), QStringLiteral("1"));
        // With split or frozen panes the selections belong to particular panes, so they stay as
        // they were read.
        if (v.firstChildElement(QStringLiteral("pane")).isNull()) {
            // Removes the selections one at a time, so that the model's range is the only one
            // left.
            while (!v.firstChildElement(QStringLiteral("selection")).isNull())
                v.removeChild(v.firstChildElement(QStringLiteral("selection")));
            QDomDocument s;
            s.setContent(zaznaczenie);
            v.appendChild(d.importNode(s.documentElement(), true));
        }
    }
    QString t = d.toString(-1);
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t;
}

// Joins neighbouring columns with equal properties into one <col>: columns 2, 3 and 4 alike give
// min 2 and max 4. This relies on the map being walked in ascending order.
QString kolumny(const Arkusz &a)
{
    QString w;
    auto it = a.kolumny.begin();
    while (it != a.kolumny.end()) {
        const int od = it->first;
        const WlasciwosciKolumny p = it->second;
        int dO = od;
        auto nast = std::next(it);
        // A gap in the numbers ends the run as well as a difference in properties.
        while (nast != a.kolumny.end() && nast->first == dO + 1 && nast->second == p) {
            dO = nast->first;
            ++nast;
        }
        // A hidden or styled column without a width of its own is written with the sheet's
        // standard width, and customWidth is then left out.
        w += QStringLiteral("<col min=\"%1\" max=\"%2\" width=\"%3\"").arg(od).arg(dO)
                 .arg(liczbaXml(p.szerokosc > 0 ? p.szerokosc : a.standardowa()));
        if (p.szerokosc > 0)
            w += QStringLiteral(" customWidth=\"1\"");
        if (p.ukryta)
            w += QStringLiteral(" hidden=\"1\"");
        if (p.styl >= 0)
            w += QStringLiteral(" style=\"%1\"").arg(p.styl);
        w += QStringLiteral("/>");
        it = nast;
    }
    return w.isEmpty() ? w : QStringLiteral("<cols>") + w + QStringLiteral("</cols>");
}

// Collects the shared texts while the sheets are being written and then produces their part.
// indeks has to be called for the cells of all sheets before czesc, or their numbers would point
// to texts missing from the part.
class Teksty {
public:
    int indeks(const Komorka &c)
    {
        // The control character keeps the two kinds of text apart: a plain text that happens to
        // read like the XML of a run must not share an entry with that run. It cannot clash with
        // real text, as XML does not allow it.
        const QString klucz = c.bogatyTekst.isEmpty() ? c.tekst : QStringLiteral("\x01") + c.bogatyTekst;
        const auto it = m_indeksy.constFind(klucz);
        if (it != m_indeksy.cend())
            return *it;
        // The number is the position in m_xml, which czesc writes in the same order.
        const int i = int(m_xml.size());
        // Runs are XML already and go in unescaped; a plain text is wrapped and escaped by
        // elementT.
        m_xml.append(c.bogatyTekst.isEmpty() ? elementT(c.tekst) : c.bogatyTekst);
        m_indeksy.insert(klucz, i);
        return i;
    }
    bool puste() const { return m_xml.isEmpty(); }
    // uzycia is the number of cells that refer to the table, not the number of entries: three
    // cells with "tak" and one with "nie" give count 4 and uniqueCount 2.
    QByteArray czesc(int uzycia) const
    {
        QString t = QStringLiteral("<sst xmlns=\"%1\" count=\"%2\" uniqueCount=\"%3\">").arg(nsGlownaXlsx).arg(uzycia).arg(m_xml.size());
        for (const QString &s : m_xml)
            t += QStringLiteral("<si>") + s + QStringLiteral("</si>");
        return deklaracja + (t + QStringLiteral("</sst>")).toUtf8();
    }

private:
    QStringList m_xml;
    QHash<QString, int> m_indeksy;
};

// Builds the sheet's XML in the order the schema demands, from the sheet's properties through
// views, columns, rows and merges to the page settings. As a side effect it registers the sheet's
// texts in teksty and adds their uses to uzycia, both shared by the sheets of one save.
QByteArray arkuszXml(const Arkusz &a, bool aktywny, Teksty &teksty, int &uzycia)
{
    QString t;
    // A rough size, about 40 characters a cell, so that the text is not reallocated again and
    // again for a large sheet.
    t.reserve(int(a.komorki.size()) * 40 + 1024);
    t += QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"%2\">").arg(nsGlownaXlsx, nsRelacje);
    t += a.wlasciwosci;
    t += QStringLiteral("<dimension ref=\"%1\"/>").arg(adresA1(a.uzywany()));
    t += widoki(a, aktywny);
    // Without a height of its own the sheet states 15 and no customHeight, so czytajArkusz does
    // not take it for a chosen height later.
    t += QStringLiteral("<sheetFormatPr defaultRowHeight=\"%1\"%2%3/>")
             .arg(liczbaXml(a.standardowaWysokosc > 0 ? a.standardowaWysokosc : 15))
             .arg(a.standardowaWysokosc > 0 ? QStringLiteral(" customHeight=\"1\"") : QString())
             .arg(a.standardowaSzerokosc > 0 ? QStringLiteral(" defaultColWidth=\"%1\"").arg(liczbaXml(a.standardowaSzerokosc))
                                             : QString());
    t += kolumny(a);
    t += QStringLiteral("<sheetData>");
    auto komorka = a.komorki.begin();
    auto wiersz = a.wiersze.begin();
    // Merges two ordered maps, since a row may have cells, properties or both. Cells in rows 2 and
    // 5 with properties for rows 3 and 5 give the rows 2, 3 and 5, one element each.
    while (komorka != a.komorki.end() || wiersz != a.wiersze.end()) {
        // A map that is used up counts as one row past the grid, so the other decides. nr comes
        // from one of the two iterators, which then moves on, so the loop ends.
        const int nr = std::min(komorka != a.komorki.end() ? komorka->first.first : MaksWierszy + 1,
                                wiersz != a.wiersze.end() ? wiersz->first : MaksWierszy + 1);
        t += QStringLiteral("<row r=\"%1\"").arg(nr);
        if (wiersz != a.wiersze.end() && wiersz->first == nr) {
            const WlasciwosciWiersza &p = wiersz->second;
            if (p.wysokosc > 0)
                t += QStringLiteral(" ht=\"%1\" customHeight=\"1\"").arg(liczbaXml(p.wysokosc));
            if (p.ukryty)
                t += QStringLiteral(" hidden=\"1\"");
            if (p.styl >= 0)
                t += QStringLiteral(" s=\"%1\" customFormat=\"1\"").arg(p.styl);
            ++wiersz;
        }
        t += QLatin1Char('>');
        for (; komorka != a.komorki.end() && komorka->first.first == nr; ++komorka) {
            const Komorka &c = komorka->second;
            t += QStringLiteral("<c r=\"%1\"").arg(adresA1(nr, komorka->first.second));
            // Format 0 is what a cell without the attribute has, so it is left out.
            if (c.styl > 0)
                t += QStringLiteral(" s=\"%1\"").arg(c.styl);
            // The value is built apart because the type attribute still belongs in the open tag,
            // while the value follows the formula.
            QString v;
            switch (c.typ) {
            case Komorka::Typ::Pusta:
                break;
            case Komorka::Typ::Liczba:
                // Infinity and NaN have no form in the file; such a cell is written without a
                // value.
                if (std::isfinite(c.liczba))
                    v = QStringLiteral("<v>%1</v>").arg(liczbaXml(c.liczba));
                break;
            case Komorka::Typ::Logiczna:
                t += QStringLiteral(" t=\"b\"");
                v = QStringLiteral("<v>%1</v>").arg(c.liczba != 0 ? 1 : 0);
                break;
            case Komorka::Typ::Blad:
                t += QStringLiteral(" t=\"e\"");
                v = QStringLiteral("<v>%1</v>").arg(tekstXml(c.tekst));
                break;
            case Komorka::Typ::Tekst:
                // Typed text goes to the shared table. The text result of a formula is written in
                // the cell itself, under the type "str", and does not count as a use of the table.
                if (c.formula.isEmpty()) {
                    t += QStringLiteral(" t=\"s\"");
                    v = QStringLiteral("<v>%1</v>").arg(teksty.indeks(c));
                    ++uzycia;
                } else {
                    t += QStringLiteral(" t=\"str\"");
                    v = QStringLiteral("<v>%1</v>").arg(tekstXml(c.tekst));
                }
                break;
            }
            t += QLatin1Char('>');
            if (!c.formula.isEmpty())
                t += QStringLiteral("<f>") + tekstXml(c.formula) + QStringLiteral("</f>");
            t += v + QStringLiteral("</c>");
        }
        t += QStringLiteral("</row>");
    }
    t += QStringLiteral("</sheetData>");
    if (!a.scalenia.isEmpty()) {
        t += QStringLiteral("<mergeCells count=\"%1\">").arg(a.scalenia.size());
        for (const Obszar &o : a.scalenia)
            t += QStringLiteral("<mergeCell ref=\"%1\"/>").arg(adresA1(o));
        t += QStringLiteral("</mergeCells>");
    }
    // Parts that were not read are empty and add nothing. Their order is the schema's and must be
    // kept.
    t += a.opcjeWydruku + a.marginesy + a.ustawieniaStrony + a.naglowekStopka + a.podzialyWierszy + a.podzialyKolumn;
    t += QStringLiteral("</worksheet>");
    return deklaracja + t.toUtf8();
}

} // namespace

// Checks the file, then follows the relationships from the package to the workbook and on to its
// parts. Styles and shared texts are loaded before the workbook part is walked, because that walk
// reads each sheet as it meets it. Errors found inside the package are rethrown with the file's
// name.
std::unique_ptr<Skoroszyt> Skoroszyt::wczytaj(const QString &plik)
{
    const QString natywny = QDir::toNativeSeparators(plik);
    QFile f(plik);
    if (!QFileInfo(plik).isFile())
        throw Exception(QStringLiteral("Nie znaleziono pliku \"%1\".").arg(natywny));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(natywny, f.errorString()));
    // Checked before the package reader is given the file, so that the user learns how to convert
    // it and not merely that it is invalid.
    if (f.peek(8) == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        throw Exception(QStringLiteral("Plik \"%1\" jest skoroszytem w starym formacie Excela (xls). "
                                       "Zapisz go w programie arkusza kalkulacyjnego jako skoroszyt xlsx.")
                            .arg(natywny));
    f.close();
    CzytnikPakietu pakiet(plik);
    try {
        // The usual name, used when the package's relationships do not name another.
        QString czescSkoroszytu = QStringLiteral("xl/workbook.xml");
        for (const Relacja &r : czytajRelacje(pakiet, QString()))
            if (r.typ == QLatin1String("officeDocument"))
                czescSkoroszytu = r.cel;
        if (!pakiet.zawiera(czescSkoroszytu))
            throw Exception(QStringLiteral("brak części skoroszytu"));
        const QHash<QString, Relacja> rel = czytajRelacje(pakiet, czescSkoroszytu);

        auto s = std::make_unique<Skoroszyt>();
        // Leaves only the sheets that the file brings.
        s->arkusze.clear();
        // The hash has no particular order, which does not matter here as these parts do not
        // depend on one another. A workbook without a styles part keeps the default stylesheet.
        for (const Relacja &r : rel) {
            if (r.typ == QLatin1String("styles"))
                s->style.wczytaj(pakiet.czesc(r.cel));
            else if (r.typ == QLatin1String("theme"))
                s->motyw = pakiet.czesc(r.cel);
        }
        QList<CiagZnakow> teksty;
        for (const Relacja &r : rel)
            if (r.typ == QLatin1String("sharedStrings"))
                teksty = czytajTeksty(pakiet.czesc(r.cel));

        // the workbook: its sheets in order (chart sheets are not read, so the
        // positions a defined name gives are mapped) and its defined names
        QXmlStreamReader r(pakiet.czesc(czescSkoroszytu));
        // One entry for each <sheet>, null for those not read, so that positions given by the file
        // still fit. With a chart between two worksheets, position 2 is the second worksheet
        // although it has index 1 in arkusze.
        QList<Arkusz *> wgPozycji;
        // Holds a name with its sheet's position until the whole part is read and the position can
        // be resolved.
        struct Nazwa {
            NazwaZdefiniowana n;
            // -1 marks a name that belongs to the whole workbook.
            int pozycja = -1;
        };
        QList<Nazwa> nazwy;
        int aktywnaPozycja = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement())
                continue;
            const QXmlStreamAttributes at = r.attributes();
            if (r.name() == QLatin1String("workbookPr")) {
                // Stands before the sheets in the workbook part, so the date system is known when
                // their cells are read.
                s->system1904 = at.value(QLatin1String("date1904")) == QLatin1String("1")
                             || at.value(QLatin1String("date1904")) == QLatin1String("true");
            } else if (r.name() == QLatin1String("workbookView") && at.hasAttribute(QLatin1String("activeTab"))) {
                aktywnaPozycja = at.value(QLatin1String("activeTab")).toInt();
            } else if (r.name() == QLatin1String("sheet")) {
                // The id is looked up by namespace, since the prefix "r" is only a custom. A sheet
                // without a matching relationship gives an empty type and is treated as not read.
                const Relacja cel = rel.value(at.value(nsRelacje, QLatin1String("id")).toString());
                if (cel.typ != QLatin1String("worksheet") || !pakiet.zawiera(cel.cel)) {
                    wgPozycji.append(nullptr);
                    continue;
                }
                auto a = std::make_unique<Arkusz>();
                a->nazwa = at.value(QLatin1String("name")).toString();
                // Every state other than visible is reduced to hidden, and zapisz writes it back
                // as "hidden".
                a->ukryty = !at.value(QLatin1String("state")).isEmpty() && at.value(QLatin1String("state")) != QLatin1String("visible");
                czytajArkusz(*s, *a, pakiet.czesc(cel.cel), teksty);
                // The plain pointer stays valid after the move below, because only the ownership
                // changes hands and the sheet stays where it is.
                wgPozycji.append(a.get());
                s->arkusze.push_back(std::move(a));
            } else if (r.name() == QLatin1String("definedName")) {
                Nazwa n;
                n.n.nazwa = at.value(QLatin1String("name")).toString();
                n.n.ukryta = at.value(QLatin1String("hidden")) == QLatin1String("1") || at.value(QLatin1String("hidden")) == QLatin1String("true");
                n.pozycja = at.hasAttribute(QLatin1String("localSheetId")) ? at.value(QLatin1String("localSheetId")).toInt() : -1;
                n.n.odwolanie = r.readElementText();
                nazwy.append(n);
            }
        }
        if (r.hasError())
            throw Exception(QStringLiteral("część skoroszytu jest uszkodzona (%1)").arg(r.errorString()));
        if (s->arkusze.empty())
            throw Exception(QStringLiteral("skoroszyt nie ma żadnego arkusza"));
        // A name tied to a sheet that was not read is dropped as a whole; kept without its sheet
        // it would turn into a name of the entire workbook.
        for (Nazwa &n : nazwy) {
            if (n.pozycja >= 0) {
                if (n.pozycja >= wgPozycji.size() || !wgPozycji[n.pozycja])
                    continue;   // a name of a sheet that is not read
                n.n.arkusz = wgPozycji[n.pozycja];
            }
            s->nazwy.append(n.n);
        }
        // Translates the file's position into an index among the sheets read. If the active tab
        // was not read, aktywny keeps its initial value.
        if (aktywnaPozycja >= 0 && aktywnaPozycja < wgPozycji.size() && wgPozycji[aktywnaPozycja])
            s->aktywny = s->indeksArkusza(wgPozycji[aktywnaPozycja]);
        return s;
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Plik \"%1\" nie jest poprawnym skoroszytem xlsx: %2.").arg(natywny, e.message()));
    }
}

// Builds the parts in memory and hands them to zapiszPakiet at the end, so the target is not
// touched while they are being made. The optional parts, shared texts and theme, appear in three
// places: the content types, the relationships and the list of parts. Their conditions must agree,
// or the package would name a part it does not hold.
void Skoroszyt::zapisz(const QString &plik) const
{
    QList<std::pair<QString, QByteArray>> czesci;
    Teksty teksty;
    int uzycia = 0;
    QList<QByteArray> arkuszeXml;
    // The sheets come first because writing them fills teksty; whether there is a shared text part
    // is known only afterwards.
    for (size_t i = 0; i < arkusze.size(); ++i)
        arkuszeXml.append(arkuszXml(*arkusze[i], int(i) == aktywny, teksty, uzycia));
    const int n = int(arkusze.size());

    QString typy = QStringLiteral("<Types xmlns=\"%1\">"
                                  "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                                  "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                                  "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>")
                       .arg(nsTypy);
    // Sheet files are numbered from 1 in the order of arkusze, whatever their names were in the
    // file that was read.
    for (int i = 1; i <= n; ++i)
        typy += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" "
                               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>")
                    .arg(i);
    if (!teksty.puste())
        typy += QStringLiteral("<Override PartName=\"/xl/sharedStrings.xml\" "
                               "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>");
    if (!motyw.isEmpty())
        typy += QStringLiteral("<Override PartName=\"/xl/theme/theme1.xml\" "
                               "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>");
    typy += QStringLiteral("</Types>");
    czesci.append({QStringLiteral("[Content_Types].xml"), deklaracja + typy.toUtf8()});

    // The entry point of the package: wczytaj finds the workbook part through this relationship.
    czesci.append({QStringLiteral("_rels/.rels"),
                   deklaracja + QStringLiteral("<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2officeDocument\" "
                                               "Target=\"xl/workbook.xml\"/></Relationships>")
                                    .arg(nsPakiet, typRelacji)
                                    .toUtf8()});

    QString wb = QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\">").arg(nsGlownaXlsx, nsRelacje);
    wb += system1904 ? QStringLiteral("<workbookPr date1904=\"1\"/>") : QStringLiteral("<workbookPr/>");
    wb += QStringLiteral("<bookViews><workbookView activeTab=\"%1\"/></bookViews><sheets>").arg(aktywny);
    // rId%2 repeats the sheet's number and has to match the Id written for the same sheet in the
    // workbook's relationships below.
    for (int i = 1; i <= n; ++i)
        wb += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\"%3 r:id=\"rId%2\"/>")
                  .arg(tekstXml(arkusze[size_t(i - 1)]->nazwa))
                  .arg(i)
                  .arg(arkusze[size_t(i - 1)]->ukryty ? QStringLiteral(" state=\"hidden\"") : QString());
    wb += QStringLiteral("</sheets>");
    if (!nazwy.isEmpty()) {
        wb += QStringLiteral("<definedNames>");
        for (const NazwaZdefiniowana &d : nazwy) {
            wb += QStringLiteral("<definedName name=\"%1\"").arg(tekstXml(d.nazwa));
            // The position among the sheets being written, which may differ from the one read when
            // sheets had been left out.
            if (d.arkusz)
                wb += QStringLiteral(" localSheetId=\"%1\"").arg(indeksArkusza(d.arkusz));
            if (d.ukryta)
                wb += QStringLiteral(" hidden=\"1\"");
            wb += QLatin1Char('>') + tekstXml(d.odwolanie) + QStringLiteral("</definedName>");
        }
        wb += QStringLiteral("</definedNames>");
    }
    // formulas are computed by the program that opens the workbook
    wb += QStringLiteral("<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/></workbook>");
    czesci.append({QStringLiteral("xl/workbook.xml"), deklaracja + wb.toUtf8()});

    QString rel = QStringLiteral("<Relationships xmlns=\"%1\">").arg(nsPakiet);
    for (int i = 1; i <= n; ++i)
        rel += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2worksheet\" Target=\"worksheets/sheet%1.xml\"/>").arg(i).arg(typRelacji);
    // The numbers after the sheets are fixed: with two sheets, styles get rId3, texts rId4 and the
    // theme rId5. When there are no texts rId4 is simply unused; ids need to be unique, not
    // consecutive.
    rel += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2styles\" Target=\"styles.xml\"/>").arg(n + 1).arg(typRelacji);
    if (!teksty.puste())
        rel += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2sharedStrings\" Target=\"sharedStrings.xml\"/>").arg(n + 2).arg(typRelacji);
    if (!motyw.isEmpty())
        rel += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2theme\" Target=\"theme/theme1.xml\"/>").arg(n + 3).arg(typRelacji);
    rel += QStringLiteral("</Relationships>");
    czesci.append({QStringLiteral("xl/_rels/workbook.xml.rels"), deklaracja + rel.toUtf8()});

    czesci.append({QStringLiteral("xl/styles.xml"), style.zapisz()});
    if (!teksty.puste())
        czesci.append({QStringLiteral("xl/sharedStrings.xml"), teksty.czesc(uzycia)});
    // The theme goes back byte for byte as it was read.
    if (!motyw.isEmpty())
        czesci.append({QStringLiteral("xl/theme/theme1.xml"), motyw});
    for (int i = 1; i <= n; ++i)
        czesci.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i), arkuszeXml[i - 1]});
    zapiszPakiet(plik, czesci);
}

} // namespace excel
