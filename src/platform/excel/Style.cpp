/*
 * Keeps a workbook's stylesheet as one DOM tree in which formats are found by position: a cell
 * format is an index into cellXfs, and its entry points by index to a font, fill and border and by
 * identifier to a number format. Lookups go from sekcja to dziecko to an attribute. Additions end
 * in dodajDoSekcji, which reuses an equal entry or appends one, so indices already held by cells
 * stay valid until another stylesheet is loaded. m_formaty mirrors the numFmts section; wczytaj
 * rebuilds it and przejmij extends it together with the tree.
 */
#include "platform/excel/Style.h"

#include "platform/base/Errors.h"

#include <QRegularExpression>
#include <QTextStream>

namespace excel {

namespace {

// Fallback for a section created under a root element that has no namespace of its own.
const QString nsGlowna = QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main");

// The order of the stylesheet's sections.
const QStringList kolejnosc = {QStringLiteral("numFmts"),      QStringLiteral("fonts"),       QStringLiteral("fills"),
                               QStringLiteral("borders"),      QStringLiteral("cellStyleXfs"), QStringLiteral("cellXfs"),
                               QStringLiteral("cellStyles"),   QStringLiteral("dxfs"),        QStringLiteral("tableStyles"),
                               QStringLiteral("colors"),       QStringLiteral("extLst")};

// Serves twice: as the stylesheet of a new object and as the source of sections that a loaded
// stylesheet lacks. Spreadsheet programs reserve the first two fills for "none" and "gray125", so
// both are here although the one cell format uses only fill 0.
const char *const pusty =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/><charset val="238"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normalny" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// Writes a node without indentation so that dodajDoSekcji can compare two elements as text.
// Elements that mean the same but are written differently count as different, which costs at most
// a duplicate entry.
QString tekstElementu(const QDomNode &n)
{
    QString s;
    QTextStream t(&s);
    n.save(t, -1);
    return s;
}

// Codes of the identifiers a workbook may use without declaring them in numFmts. An identifier
// missing here, such as 27, gives an empty string, so datowy has to recognise it by its number.
QString wbudowany(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?" "?/?" "?");
    case 14: return QStringLiteral("mm-dd-yy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default: return {};
    }
}

// A missing or unreadable attribute counts as 0, which as an index means the first entry of a
// section.
int atrybut(const QDomElement &e, const QString &nazwa)
{
    return e.attribute(nazwa, QStringLiteral("0")).toInt();
}

} // namespace

Style::Style() { wczytaj(QByteArray(pusty)); }

// The text is parsed into a local document and m_dom is replaced only after the root has been
// checked, so an exception leaves the previous stylesheet in place. Namespace processing is on
// because sections are compared by local name, whatever prefix the file uses.
void Style::wczytaj(const QByteArray &xml)
{
    QDomDocument d;
    if (!d.setContent(xml, true) || d.documentElement().localName() != QLatin1String("styleSheet"))
        throw Exception(QStringLiteral("arkusz stylów jest uszkodzony"));
    m_dom = d;
    if (sekcja(QStringLiteral("cellXfs")).isNull()) {
        // a stylesheet without cell formats gets the default one
        QDomDocument wzor;
        wzor.setContent(QByteArray(pusty), true);
        // Only the missing ones of these four sections are filled in. A font, fill or border list
        // the workbook already has stays, and the default cell format then refers to its entry 0.
        for (const QString &s : {QStringLiteral("fonts"), QStringLiteral("fills"), QStringLiteral("borders"),
                                 QStringLiteral("cellXfs")})
            if (sekcja(s).isNull()) {
                // The tail of kolejnosc after s names the sections that must follow it: for
                // "fills" these start with "borders", so the new section lands before the first of
                // them that exists.
                QDomElement nowa = sekcjaLubNowa(s, kolejnosc.mid(kolejnosc.indexOf(s) + 1));
                for (QDomNode n = wzor.documentElement().firstChild(); !n.isNull(); n = n.nextSibling())
                    if (n.localName() == s)
                        for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling())
                            nowa.appendChild(m_dom.importNode(c, true));
                nowa.setAttribute(QStringLiteral("count"), nowa.childNodes().count());
            }
    }
    // Has to run after m_dom is replaced, since the map still holds the codes of the previous
    // stylesheet.
    odswiezFormaty();
}

QByteArray Style::zapisz() const { return m_dom.toByteArray(-1); }

// Rebuilds the map from the tree. Without a numFmts section the loop ends at once and the map
// stays empty; when an identifier occurs twice, the later code wins.
void Style::odswiezFormaty()
{
    m_formaty.clear();
    const QDomElement s = sekcja(QStringLiteral("numFmts"));
    for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        m_formaty.insert(atrybut(e, QStringLiteral("numFmtId")), e.attribute(QStringLiteral("formatCode")));
}

// Searches the direct children of the root. A missing section gives a null element, whose children
// are null too, so callers can loop over the result without a check.
QDomElement Style::sekcja(const QString &nazwa) const
{
    for (QDomElement e = m_dom.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == nazwa)
            return e;
    return {};
}

// The schema fixes the order of sections, so a new one can't simply go last. przed lists the
// sections that must come after it; it is inserted before the first of them found, or appended
// when there is none. The new element takes the root's namespace and prefix to match its siblings.
QDomElement Style::sekcjaLubNowa(const QString &nazwa, const QStringList &przed)
{
    QDomElement s = sekcja(nazwa);
    if (!s.isNull())
        return s;
    const QDomElement korzen = m_dom.documentElement();
    s = m_dom.createElementNS(korzen.namespaceURI().isEmpty() ? nsGlowna : korzen.namespaceURI(),
                              korzen.prefix().isEmpty() ? nazwa : korzen.prefix() + QLatin1Char(':') + nazwa);
    QDomElement nastepna;
    for (QDomElement e = korzen.firstChildElement(); !e.isNull() && nastepna.isNull(); e = e.nextSiblingElement())
        if (przed.contains(e.localName()))
            nastepna = e;
    // A QDomElement is a handle to a shared node, so changing through this non-const copy changes
    // the tree.
    QDomElement k = korzen;
    if (nastepna.isNull())
        k.appendChild(s);
    else
        k.insertBefore(s, nastepna);
    return s;
}

// Counts elements from 0 and passes over text and comments between them. A negative or too large
// index gives a null element.
QDomElement Style::dziecko(const QDomElement &s, int indeks) const
{
    int i = 0;
    for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++i)
        if (i == indeks)
            return e;
    return {};
}

// Returns the index of an equal element, or appends the new one and returns its index. With five
// entries and no match the loop leaves i at 5: the element becomes entry 5 and count is set to 6.
int Style::dodajDoSekcji(const QString &nazwa, const QDomElement &element, const QStringList &przed)
{
    QDomElement s = sekcjaLubNowa(nazwa, przed);
    const QString szukany = tekstElementu(element);
    int i = 0;
    for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement(), ++i)
        if (tekstElementu(e) == szukany)
            return i;
    s.appendChild(element.ownerDocument() == m_dom ? element : m_dom.importNode(element, true).toElement());
    s.setAttribute(QStringLiteral("count"), i + 1);
    return i;
}

// Counts the elements themselves instead of relying on the section's count attribute, which a file
// may state differently.
int Style::liczbaFormatow() const
{
    int n = 0;
    const QDomElement s = sekcja(QStringLiteral("cellXfs"));
    for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++n;
    return n;
}

int Style::formatLiczby(int xf) const
{
    const QDomElement e = dziecko(sekcja(QStringLiteral("cellXfs")), xf);
    return e.isNull() ? 0 : atrybut(e, QStringLiteral("numFmtId"));
}

QString Style::kodFormatu(int numFmtId) const
{
    const auto it = m_formaty.constFind(numFmtId);
    return it != m_formaty.cend() ? *it : wbudowany(numFmtId);
}

// Identifier 49 is text even if the workbook gives it another code; a workbook's own identifier is
// text when its code is exactly "@".
bool Style::tekstowy(int xf) const
{
    const int id = formatLiczby(xf);
    return id == 49 || kodFormatu(id) == QLatin1String("@");
}

// Looks for date letters after removing the parts of the code that are literal: quoted text,
// escaped characters, padding (_x), fill (*x) and brackets. So [Red]0.00 is no date despite its
// "d", while [h]:mm still is one through "mm".
bool Style::kodDaty(const QString &kod)
{
    QString k = kod;
    static const QRegularExpression cytaty(QStringLiteral("\"[^\"]*\"|\\\\.|_.|\\*.|\\[[^\\]]*\\]"));
    // Comes before the cut at the semicolon, because a quoted or escaped semicolon does not end a
    // section.
    k.remove(cytaty);
    // only the first section (positive numbers) decides
    k = k.section(QLatin1Char(';'), 0, 0);
    if (k.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression litery(QStringLiteral("[dmyhsDMYHS]"));
    return k.contains(litery);
}

// Built-in identifiers are judged by number, since 27 to 36 and 50 to 58 have no code in
// wbudowany. From 164 up the workbook's own code decides: 165 with "dd.mm.yyyy" is a date.
bool Style::datowy(int xf) const
{
    const int id = formatLiczby(xf);
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    return id >= 164 && kodDaty(kodFormatu(id));
}

// An unknown xf falls back to cell format 0. The identifier is stored as given, so a code of the
// workbook's own must already be in numFmts.
int Style::zFormatemLiczby(int xf, int numFmtId)
{
    QDomElement wzor = dziecko(sekcja(QStringLiteral("cellXfs")), xf);
    if (wzor.isNull())
        wzor = dziecko(sekcja(QStringLiteral("cellXfs")), 0);
    // Works on a copy, because other cells may share the original entry.
    QDomElement nowy = wzor.cloneNode(true).toElement();
    nowy.setAttribute(QStringLiteral("numFmtId"), numFmtId);
    nowy.setAttribute(QStringLiteral("applyNumberFormat"), QStringLiteral("1"));
    return dodajDoSekcji(QStringLiteral("cellXfs"), nowy, kolejnosc.mid(kolejnosc.indexOf(QLatin1String("cellXfs")) + 1));
}

// Indices of the source mean nothing in this stylesheet, so each part is looked up there and
// matched here: font 3 of the source may turn out to be font 1 here. An xf unknown to the source
// gives format 0.
int Style::przejmij(const Style &zrodlo, int xf)
{
    QDomElement wzor = zrodlo.dziecko(zrodlo.sekcja(QStringLiteral("cellXfs")), xf);
    if (wzor.isNull())
        return 0;
    QDomElement nowy = m_dom.importNode(wzor, true).toElement();
    // the font, fill and border it names, found or made in this stylesheet
    const struct {
        const char *atrybut;
        const char *sekcja;
    } czesci[] = {{"fontId", "fonts"}, {"fillId", "fills"}, {"borderId", "borders"}};
    for (const auto &c : czesci) {
        const QString sek = QString::fromLatin1(c.sekcja);
        const QDomElement e = zrodlo.dziecko(zrodlo.sekcja(sek), atrybut(wzor, QString::fromLatin1(c.atrybut)));
        if (e.isNull())
            continue;
        const int i = dodajDoSekcji(sek, m_dom.importNode(e, true).toElement(), kolejnosc.mid(kolejnosc.indexOf(sek) + 1));
        nowy.setAttribute(QString::fromLatin1(c.atrybut), i);
    }
    // the workbook's own number format, under this workbook's identifier
    const int id = atrybut(wzor, QStringLiteral("numFmtId"));
    // Identifiers below 164 are built in and mean the same in both workbooks, so they are kept.
    if (id >= 164) {
        const QString kod = zrodlo.kodFormatu(id);
        int nowyId = -1;
        // Several identifiers may share one code; whichever is met last will do, as they show the
        // same.
        for (auto it = m_formaty.cbegin(); it != m_formaty.cend(); ++it)
            if (it.value() == kod)
                nowyId = it.key();
        if (nowyId < 0) {
            // The new identifier is one above the largest in use and at least 164: with 164 and
            // 170 taken it is 171, with none it is 164.
            nowyId = 164;
            for (auto it = m_formaty.cbegin(); it != m_formaty.cend(); ++it)
                nowyId = qMax(nowyId, it.key() + 1);
            QDomElement s = sekcjaLubNowa(QStringLiteral("numFmts"), kolejnosc.mid(1));
            const QDomElement korzen = m_dom.documentElement();
            QDomElement f = m_dom.createElementNS(korzen.namespaceURI(), korzen.prefix().isEmpty()
                                                                             ? QStringLiteral("numFmt")
                                                                             : korzen.prefix() + QStringLiteral(":numFmt"));
            f.setAttribute(QStringLiteral("numFmtId"), nowyId);
            f.setAttribute(QStringLiteral("formatCode"), kod);
            s.appendChild(f);
            s.setAttribute(QStringLiteral("count"), s.childNodes().count());
            // Keeps the map in step with the tree, so that the next cell with this code finds it.
            m_formaty.insert(nowyId, kod);
        }
        nowy.setAttribute(QStringLiteral("numFmtId"), nowyId);
    }
    // Named cell styles are not carried over, so the copy is tied to the first entry of
    // cellStyleXfs. This has to precede the comparison in dodajDoSekcji.
    nowy.setAttribute(QStringLiteral("xfId"), 0);
    return dodajDoSekcji(QStringLiteral("cellXfs"), nowy, kolejnosc.mid(kolejnosc.indexOf(QLatin1String("cellXfs")) + 1));
}

} // namespace excel
