/*
 * Reads one XML package of reports into the buffer tables and notes what was skipped or taken only
 * as a working version. WczytajPaczke reads the period, then the unit in document order: its
 * codes, its reports, then extensions and signatures, which find their report by element
 * identifier in m_xmlPaczki. Rows are built as column-value maps, completed with the unit's and
 * period's values, and inserted. A contradiction throws, so the commit is not reached; a lesser
 * matter becomes an event. SprawdzRaporty comes last, since it needs the rows, stamps and
 * signatures together.
 */
#include "import/xml/TdtmImport.h"

#include "core/StampCod.h"
#include "core/TREGON.h"
#include "core/schema/SchemaCatalogue.h"
#include "import/GranicaKwoty.h"
#include "import/xml/TabelaXml.h"
#include "import/bufor/KluczJednostki.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"
#include "platform/sign/Podpisywanie.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/SqlSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <climits>
#include <cmath>
#include <utility>

namespace import {

using db::schema::ColumnKind;
using SqlSprawozdan::Parametry;

namespace {

// The separators are not looked at, so "31.12.2023" and "31-12-2023" read alike, and whatever
// follows the tenth character is ignored. An impossible day such as 31.02.2024 gives an invalid
// QDate, which callers must test for.
QDate dzienPierwszy(const QString &t)
{
    bool a = false, b = false, c = false;
    const int d = t.mid(0, 2).toInt(&a), m = t.mid(3, 2).toInt(&b), r = t.mid(6, 4).toInt(&c);
    return (a && b && c && t.size() >= 10) ? QDate(r, m, d) : QDate();
}

// Reads "2023-12-31" and also "2023-12-31T10:15:00", whose time is ignored. A day-first text fails
// here, because the first four characters of "31.12.2023" are "31.1", which is no integer.
QDate rokPierwszy(const QString &t)
{
    bool a = false, b = false, c = false;
    const int r = t.mid(0, 4).toInt(&a), m = t.mid(5, 2).toInt(&b), d = t.mid(8, 2).toInt(&c);
    return (a && b && c && t.size() >= 10) ? QDate(r, m, d) : QDate();
}

// A date column's reading: day first, then year first.
QDate dataKolumny(const QString &t)
{
    const QDate d = dzienPierwszy(t);
    return d.isValid() ? d : rokPierwszy(t);
}

// A decimal comma is turned into a dot, so "1234,50" gives 1234.5. A text with both signs, such as
// "1,234.50", becomes "1.234.50" and is refused. The result is meaningful only when true is
// returned.
bool liczba(const QString &t, double *wynik)
{
    QString s = t.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    *wynik = QLocale::c().toDouble(s, &ok);
    // "inf" and "nan" read as numbers, but no amount is either.
    return ok && std::isfinite(*wynik);
}

// A date an element gives: day-first, then year-first; an empty text gives
// the zero date; a text that reads as neither ends the read (the file, the
// line, the element and the value).
QDate dataElementuPaczki(const ElementXml &e, const QString &plik)
{
    const QString t = e.tekst().trimmed();
    if (t.isEmpty())
        return DataZerowa();
    // CzytajDate answers with the zero date for unreadable text too, so the two spellings of that
    // very day are let through by comparing the text itself.
    const QDate d = CzytajDate(t);
    if (d == DataZerowa() && t != QLatin1String("30.12.1899") && t != QLatin1String("1899-12-30"))
        throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: \"%3\" w elemencie \"%4\" nie jest datą.").arg(plik).arg(e.wiersz).arg(t, e.nazwa));
    return d;
}

bool jestSygnatura(const QString &n)
{
    return n == QLatin1String("Signature") || n == QLatin1String("ds:Signature");
}

// An element as received (a report, a signature), with the namespace declarations it
// inherits from the package written into its start tag, so that it reads the
// same outside the package; written out again when its text cannot be told.
QString elementJakoOtrzymany(const QString &tekstPaczki, const ElementXml &raport)
{
    QString t = TekstZrodlowy(tekstPaczki, raport);
    if (t.isEmpty())
        return raport.jakoXml();
    QSet<QString> zadeklarowane;
    for (const auto &[n, v] : raport.atrybuty)
        if (n == QLatin1String("xmlns") || n.startsWith(QLatin1String("xmlns:")))
            zadeklarowane.insert(n);
    QString dopisane;
    // Going from the parent outwards makes the nearest declaration of a prefix win, as XML scoping
    // requires. The set also stops an outer declaration from being written a second time, since a
    // repeated attribute would make the start tag malformed.
    for (const ElementXml *p = raport.rodzic; p; p = p->rodzic)
        for (const auto &[n, v] : p->atrybuty)
            if ((n == QLatin1String("xmlns") || n.startsWith(QLatin1String("xmlns:"))) && !zadeklarowane.contains(n)) {
                zadeklarowane.insert(n);
                dopisane += QStringLiteral(" %1=\"%2\"").arg(n, v.toHtmlEscaped());
            }
    // The insertion point is just after "<" and the element name: for "Raport" that is index 7,
    // before its first attribute or the closing bracket.
    if (!dopisane.isEmpty())
        t.insert(1 + raport.nazwa.size(), dopisane);
    return t;
}

bool czyReferencjaPodpisuPaczki(const QString &n)
{
    return n == QLatin1String("Reference") || n == QLatin1String("ds:Reference");
}

// An element counts as inside itself. SprawdzPodpisaneElementy uses this to recognise a reference
// that points into the signature's own content rather than at a report.
bool wewnatrzElementuPaczki(const ElementXml *e, const ElementXml *przodek)
{
    for (; e; e = e->rodzic)
        if (e == przodek)
            return true;
    return false;
}

// Signature elements are looked for without a prefix first, then with "ds:". The search is by
// literal name, so another prefix bound to the same namespace is not found.
const ElementXml *potomekZPrefiksem(const ElementXml &e, const QString &nazwa)
{
    if (const ElementXml *p = e.potomek(nazwa))
        return p;
    return e.potomek(QStringLiteral("ds:") + nazwa);
}

} // namespace

// Puts the first "Naglowek" in front and keeps the order of the rest: Pozycje, Naglowek, X becomes
// Naglowek, Pozycje, X. Readers need the header's IDSPRAW before they can insert a row. A second
// header stays where it stood.
QList<const ElementXml *> DzieciRaportu(const ElementXml &raport)
{
    QList<const ElementXml *> dzieci = raport.dzieci();
    for (qsizetype i = 0; i < dzieci.size(); ++i)
        if (dzieci.at(i)->nazwa == QLatin1String("Naglowek")) {
            if (i > 0)
                dzieci.move(i, 0);
            break;
        }
    return dzieci;
}

// Matches the whole element name and returns the first declaration that fits, or nullptr. The
// guard against an empty name matters because it would equal the field of a type that declares no
// element.
const OpisTypuSprawozdania *TypElementuPaczki(const QString &element)
{
    if (element.isEmpty())
        return nullptr;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.paczka.element == element || o.odczytPaczki.element == element)
            return &o;
    return nullptr;
}

// A full name match is tried before the prefixes, so a type with its own element is not caught by
// the prefix of another. Without a match both members of the result stay at their defaults, and
// callers test opis.
TypRaportuPaczki TypRaportuElementu(const QString &element)
{
    if (const OpisTypuSprawozdania *o = TypElementuPaczki(element))
        return {o, o->kod};
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        const QString &przedrostek = o.odczytPaczki.przedrostek;
        if (przedrostek.isEmpty() || !element.startsWith(przedrostek))
            continue;
        if (o.odczytPaczki.kodPrzedrostka.isEmpty())
            return {&o, o.kod};
        // The code takes the one character that follows the prefix: with prefix "Abc" and code
        // prefix "X", an element "Abc4Def" would give "X4". An element that is just the prefix
        // gives the code prefix alone.
        return {&o, o.odczytPaczki.kodPrzedrostka + element.mid(przedrostek.size(), 1)};
    }
    return {};
}

// Turns the package's period into the one-character code used in the buffer: month 3 becomes "C",
// quarter 2 becomes "2". An empty result stands for a number outside the range, text that is no
// number, or an unknown period type.
QString PrzeliczOkres(const QString &typOkresu, const QString &numer)
{
    bool ok = false;
    const int n = numer.trimmed().toInt(&ok);
    if (!ok)
        return {};
    if (typOkresu == QLatin1String("Miesiac"))
        return (n >= 1 && n <= 12) ? QString(QChar(u'A' + n - 1)) : QString();
    if (typOkresu == QLatin1String("Kwartal")) {
        if (n >= 1 && n <= 4)
            return QString::number(n);
        // Quarter 5 takes the letter that month 12 also gets, so DataKoncaOkresu places both at
        // the end of December.
        if (n == 5)
            return QStringLiteral("L");
    }
    return {};
}

// Gives the last day of the period: "23" with "2" is month 6, so 30 June 2023, and "24" with "B"
// is 29 February 2024. An invalid date means that the year or the code cannot be used, and callers
// rely on that as their test of the period.
QDate DataKoncaOkresu(const QString &rok, const QString &okres)
{
    bool ok = false;
    const int r = rok.trimmed().toInt(&ok);
    if (!ok || okres.size() != 1)
        return {};
    // The year is expected in two digits, as czytajOkres keeps it; "2023" would give the year
    // 4023.
    const int y = 2000 + r;
    static const QString kody = QStringLiteral("ABCDEFGHIJKL");
    int miesiac = 0;
    const QChar c = okres.at(0);
    if (c >= u'1' && c <= u'4')
        miesiac = (c.unicode() - u'0') * 3;
    else if (kody.contains(c))
        miesiac = int(kody.indexOf(c)) + 1;
    if (!miesiac)
        return {};
    const QDate p(y, miesiac, 1);
    return p.addDays(p.daysInMonth() - 1);
}

// Does not return an invalid date: text that reads neither way gives the zero date. A caller that
// must tell bad text from that day has to compare the text, as dataElementuPaczki does.
QDate CzytajDate(const QString &tekst)
{
    const QDate rp = rokPierwszy(tekst);
    if (rp.isValid())
        return rp;
    const QDate dp = dzienPierwszy(tekst);
    return dp.isValid() ? dp : DataZerowa();
}

TdtmImport::TdtmImport(db::Database &baza, db::Database &bufor, int bufId) : m_baza(baza), m_bufor(bufor), m_bufId(bufId), m_tabele(bufor) {}

// Clears whatever belongs to one package, at the start of WczytajPaczke and of PoczatekPodpisow.
// Several of these maps hold pointers into the XML document of the previous load, so a new member
// of that kind has to be cleared here as well.
void TdtmImport::zeruj()
{
    m_typOkresu.clear();
    m_rok.clear();
    m_okres.clear();
    m_typJednostki.clear();
    m_nazwa.clear();
    m_wk.clear();
    m_pk.clear();
    m_gk.clear();
    m_gt.clear();
    m_pt.clear();
    m_regon.clear();
    m_regon2.clear();
    m_idJst = 0;
    m_idJb = 0;
    m_od2018 = false;
    m_naglowki.clear();
    m_xmlPaczki.clear();
    m_elementyRaportow.clear();
    m_podpisyRaportow.clear();
    m_robocze.clear();
    m_identyfikatory.clear();
    m_regonRaportu.clear();
    m_regonWierszy.clear();
    m_dokument = nullptr;
    m_tekstPaczki.reset();
    m_pozycjeRaportu.clear();
    m_blad.clear();
    m_zdarzenia.clear();
    m_dolaczonySpr = 0;
    m_czesciRaportow.clear();
    m_niewczytaneElementy.clear();
    m_zWierszy.clear();
}

void TdtmImport::blad(const ElementXml *e, const QString &opis) const
{
    throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: %3").arg(m_plik).arg(e ? e->wiersz : 0).arg(opis));
}

// Records something and lets the reading go on, in contrast to blad. The text has the same form
// with file and line, so both can be shown side by side.
void TdtmImport::zdarzenie(const QString &typ, const QString &opis, const ElementXml *e)
{
    m_zdarzenia.append({typ, 0, QStringLiteral("Plik %1, wiersz %2: %3").arg(m_plik).arg(e ? e->wiersz : 0).arg(opis)});
}

// Only child elements count: a position with text or attributes alone is refused, while one with a
// single empty child passes, since that child names a value.
void TdtmImport::PozycjaNiepusta(const ElementXml &pozycja, const ElementXml &raport) const
{
    if (pozycja.dzieci().isEmpty())
        blad(&pozycja, QStringLiteral("pozycja sprawozdania „%1” jest pusta (nie podaje żadnej wartości); sprawozdanie nie może być "
                                      "wczytane w całości, więc paczka została odrzucona.")
                           .arg(raport.nazwa));
}

// Looks at positions directly under the report and at those one level down, in a section.
// Positions nested deeper are not examined.
void TdtmImport::PustePozycje(const ElementXml &raport) const
{
    for (const ElementXml *d : raport.dzieci()) {
        if (d->nazwa == QLatin1String("Pozycja"))
            PozycjaNiepusta(*d, raport);
        else
            for (const ElementXml *p : d->dzieci())
                if (p->nazwa == QLatin1String("Pozycja"))
                    PozycjaNiepusta(*p, raport);
    }
}

// Marks the entry that zdarzenie has just appended, so nothing may be added to the list between
// the two lines.
void TdtmImport::raportNiewczytany(const QString &typ, const QString &opis, const ElementXml *e)
{
    zdarzenie(typ, opis, e);
    m_zdarzenia.last().niewczytany = true;
}

// The sign of m_idJb picks the table family: "SPRAWOZD" becomes "BUF_JBSPRAWOZD" for a negative
// unit id and "BUF_SPRAWOZD" otherwise. The id therefore has to be set before a table name is
// asked for.
QString TdtmImport::tabela(const QString &nazwa) const
{
    return (m_idJb < 0 ? QStringLiteral("BUF_JB") : QStringLiteral("BUF_")) + nazwa;
}

const db::schema::TableDef &TdtmImport::opis(const QString &t)
{
    return m_tabele.opis(t);
}

// Returns true when the root is a package and nothing threw. In the other cases it returns false
// with the reason in m_blad. After an exception the lists of report ids and working versions are
// emptied too.
bool TdtmImport::WczytajPaczke(const QString &plikPodany, bool forceJB, const QString &folder)
{
    zeruj();
    const QString sciezka = folder.isEmpty() ? plikPodany : QDir(folder).filePath(plikPodany);
    m_plik = QFileInfo(sciezka).fileName();
    m_sciezka = sciezka;
    try {
        const DokumentXml dok = CzytajPlik(sciezka);
        // Points at a local object, so it is set back to nullptr on each way out, in both handlers
        // as well. TekstPaczki depends on it and can read the source text only while it is set.
        m_dokument = &dok;
        // Done over the whole document before reading begins, so that a signature check sees an
        // identifier used twice even when one of its elements is of an unknown kind.
        ZbierzIdentyfikatory(*dok.korzen);
        // The package is the first node, or the one after a declaration or a comment.
        const bool paczka = dok.korzen->nazwa == QLatin1String("PaczkaSprawozdan")
                            && dok.wezlyGlowne.indexOf(dok.korzen->nazwa) <= 1
                            && dok.wezlyGlowne.size() >= 1;
        // Covers the rows, the signatures and the marks SprawdzRaporty sets. It is committed once,
        // at the end, so a report does not become permanent without the outcome of its checks.
        TransakcjaSprawozdan t(&m_bufor);
        if (paczka) {
            const ElementXml &p = *dok.korzen;
            for (const ElementXml *d : p.dzieci())
                if (d->nazwa == QLatin1String("Okres"))
                    czytajOkres(*d);
            // Decided by the last day of the period: December 2017 ends on 31.12.2017 and gives
            // false, January 2018 gives true. It is set before the unit is read because the
            // reports follow within that call.
            m_od2018 = DataKoncaOkresu(m_rok, m_okres).isValid() && DataKoncaOkresu(m_rok, m_okres) >= QDate(2018, 1, 1);
            // A package of which no unit is read reads nothing: it is
            // refused with the reason, never told as read.
            const ElementXml *j = p.ostatnieDziecko();
            if (!j || j->nazwa != QLatin1String("Jednostki"))
                blad(j ? j : &p, QStringLiteral("ostatnim elementem paczki nie jest \"Jednostki\"%1; jednostka i jej sprawozdania nie "
                                                "zostały wczytane, więc z paczki nic nie wczytano.")
                                     .arg(j ? QStringLiteral(" (jest nim \"%1\")").arg(j->nazwa) : QString()));
            const ElementXml *jednostka = j->pierwszeDziecko();
            if (!jednostka || jednostka->nazwa != QLatin1String("Jednostka"))
                blad(jednostka ? jednostka : j,
                     QStringLiteral("pierwszym elementem \"Jednostki\" nie jest \"Jednostka\"; z paczki nic nie wczytano."));
            czytajJednostke(*jednostka, forceJB);
            if (j->dzieci().size() > 1)
                zdarzenie(QString(), QStringLiteral("paczka podaje więcej niż jedną jednostkę; przeczytano tylko pierwszą."), j->dzieci().at(1));
        } else {
            m_blad = QStringLiteral("Plik %1 nie jest paczką sprawozdań (brak elementu \"PaczkaSprawozdan\").").arg(m_plik);
        }
        // Runs after the reports because a signature in the separate file is tied to them through
        // m_xmlPaczki. SprawdzRaporty follows, as it verifies signatures from both sources.
        WczytajPodpisyXades(sciezka);
        SprawdzRaporty(m_naglowki);
        t.zatwierdz();
        m_dokument = nullptr;
        m_tekstPaczki.reset();
        return paczka;
    } catch (const Exception &e) {
        m_dokument = nullptr;
        m_tekstPaczki.reset();
        m_blad = e.message();
        // Messages from blad already begin with the file name; the test keeps it from being put in
        // front twice.
        if (!m_blad.contains(m_plik))
            m_blad = QStringLiteral("Plik %1: %2").arg(m_plik, m_blad);
        // The ids gathered so far belong to rows whose transaction was not committed, so callers
        // must not receive them.
        m_naglowki.clear();
        m_robocze.clear();
        return false;
    } catch (const std::exception &e) {
        m_dokument = nullptr;
        m_tekstPaczki.reset();
        m_blad = QStringLiteral("Plik %1: %2").arg(m_plik, QString::fromLocal8Bit(e.what()));
        m_naglowki.clear();
        m_robocze.clear();
        return false;
    }
}

// Collects elements by identifier, in document order and through all levels. The values of one
// element go through a set first: an element with both "Id" and "ID" of the same value would
// otherwise be listed twice and look like a duplicate to SprawdzPodpisaneElementy.
void TdtmImport::ZbierzIdentyfikatory(const ElementXml &e)
{
    QSet<QString> wlasne;
    for (const auto &[n, v] : e.atrybuty)
        if (n == QLatin1String("Id") || n == QLatin1String("ID") || n == QLatin1String("id"))
            wlasne.insert(v);
    for (const QString &v : std::as_const(wlasne))
        m_identyfikatory[v].append(&e);
    for (const ElementXml *d : e.dzieci())
        ZbierzIdentyfikatory(*d);
}

// The source text is read on first use and then kept. The optional tells "not read yet" from "read
// and empty", so an empty text is not fetched again. The returned reference holds until the text
// is reset.
const QString &TdtmImport::TekstPaczki()
{
    if (!m_tekstPaczki)
        m_tekstPaczki = m_dokument ? TekstDokumentu(m_sciezka, *m_dokument) : QString();
    return *m_tekstPaczki;
}

// Reads the period into m_typOkresu, m_okres and m_rok. Unknown children are passed over, while a
// known one given twice is refused. What is absent stays empty and is caught later by
// WczytajSprawozdania.
void TdtmImport::czytajOkres(const ElementXml &okres)
{
    QHash<QString, const ElementXml *> byly;
    for (const ElementXml *d : okres.dzieci()) {
        const bool znany = d->nazwa == QLatin1String("TypOkresu") || d->nazwa == QLatin1String("Okres") || d->nazwa == QLatin1String("Rok");
        if (znany && byly.contains(d->nazwa))
            blad(d, QStringLiteral("element \"%1\" okresu występuje dwa razy (wiersze %2 i %3); nie wiadomo, który obowiązuje.")
                        .arg(d->nazwa)
                        .arg(byly.value(d->nazwa)->wiersz)
                        .arg(d->wiersz));
        if (znany)
            byly.insert(d->nazwa, d);
        const QString t = d->tekst().trimmed();
        if (d->nazwa == QLatin1String("TypOkresu")) {
            m_typOkresu = t;
        } else if (d->nazwa == QLatin1String("Okres")) {
            // The meaning of the number depends on the period type read so far, so "TypOkresu" has
            // to stand before "Okres". In the other order the type is still empty, no code results
            // and the package is refused.
            const QString kod = PrzeliczOkres(m_typOkresu, t);
            if (kod.isEmpty())
                blad(d, QStringLiteral("\"%1\" w elemencie \"Okres\" nie jest okresem sprawozdawczym (typ okresu \"%2\").").arg(t, m_typOkresu));
            m_okres = kod;
        } else if (d->nazwa == QLatin1String("Rok")) {
            // Four digits of this century: the program keeps the last two.
            static const QRegularExpression kRokPaczki(QStringLiteral("^20[0-9]{2}$"));
            if (!kRokPaczki.match(t).hasMatch())
                blad(d, QStringLiteral("\"%1\" w elemencie \"Rok\" nie jest rokiem (cztery cyfry, od 2000 do 2099).").arg(t));
            // Keeps the last two digits, "2023" becoming "23"; the pattern above makes sure that
            // four are there.
            m_rok = t.mid(2, 2);
        }
    }
}

// Children are handled in document order. The unit's values must therefore stand before
// "Sprawozdania" to take part in finding the unit, and extensions or signatures that come before
// the reports are skipped with an event because there is nothing to attach them to.
void TdtmImport::czytajJednostke(const ElementXml &jednostka, bool forceJB)
{
    bool sprawozdania = false;
    // A value of the unit given twice could be either: the reports' rows
    // would be held to the one read last, and a row of the unit refused as
    // of another.
    QHash<QString, const ElementXml *> byly;
    static const QStringList kWartosciJednostki = {QStringLiteral("Typ"), QStringLiteral("Nazwa"), QStringLiteral("WK"),
                                                   QStringLiteral("PK"),  QStringLiteral("GK"),    QStringLiteral("GT"),
                                                   QStringLiteral("PT"),  QStringLiteral("Regon")};
    for (const ElementXml *d : jednostka.dzieci()) {
        const QString &n = d->nazwa;
        if (kWartosciJednostki.contains(n)) {
            if (const ElementXml *byl = byly.value(n))
                blad(d, QStringLiteral("element \"%1\" jednostki występuje dwa razy (wiersze %2 i %3): \"%4\" i \"%5\"; nie wiadomo, "
                                       "która wartość obowiązuje, więc z paczki nic nie wczytano.")
                            .arg(n)
                            .arg(byl->wiersz)
                            .arg(d->wiersz)
                            .arg(byl->tekst().trimmed(), d->tekst().trimmed()));
            byly.insert(n, d);
        }
        if (n == QLatin1String("Typ"))
            m_typJednostki = d->tekst().trimmed();
        else if (n == QLatin1String("Nazwa"))
            m_nazwa = d->tekst().trimmed();
        else if (n == QLatin1String("WK"))
            m_wk = d->tekst().trimmed();
        else if (n == QLatin1String("PK"))
            m_pk = d->tekst().trimmed();
        else if (n == QLatin1String("GK"))
            m_gk = d->tekst().trimmed();
        else if (n == QLatin1String("GT"))
            m_gt = d->tekst().trimmed();
        else if (n == QLatin1String("PT"))
            m_pt = d->tekst().trimmed();
        else if (n == QLatin1String("Regon")) {
            // Nine characters, or fourteen of a local unit (the last five its
            // REGON_2): what a unit's REGON is stored as in the program.
            m_regon = d->tekst().trimmed();
            if (!m_regon.isEmpty() && !TREGON::DlugoscPoprawna(m_regon))
                blad(d, QStringLiteral("\"%1\" w elemencie \"Regon\" nie jest numerem REGON (9 albo 14 znaków).").arg(m_regon));
        }
        else if (n == QLatin1String("Sprawozdania")) {
            // Replaces the stated type just before the reports are read, because PodajIdJednostki
            // returns 0 for types other than an empty one, "WRSJO" and "JB".
            if (forceJB)
                m_typJednostki = QStringLiteral("JB");
            WczytajSprawozdania(*d);
            sprawozdania = true;
        } else if (n == QLatin1String("SprawozdaniaRozwiniecie")) {
            if (sprawozdania)
                WczytajRozwiniecie(*d);
            else
                zdarzenie(QString(), QStringLiteral("rozwinięcie sprawozdań przed sprawozdaniami zostało pominięte."), d);
        } else if (n == QLatin1String("Podpisy")) {
            if (sprawozdania)
                WczytajPodpisy(*d);
            else
                zdarzenie(QString(), QStringLiteral("podpisy przed sprawozdaniami zostały pominięte."), d);
        }
    }
    if (!sprawozdania)
        blad(&jednostka, QStringLiteral("jednostka paczki nie ma elementu \"Sprawozdania\"; z paczki nic nie wczytano."));
}

// Finds or creates the buffer's row for the package's unit and returns its negative id; 0 stands
// for a unit type that is not read here. It also sets m_idJst and m_regon2, and may fill empty
// unit codes, so the members have changed when it returns.
int TdtmImport::PodajIdJednostki()
{
    // Splits the number by position: the first nine characters are REGON and the five after them
    // REGON_2. With a nine-character number the second part is cut from an empty text.
    m_regon2 = import::Regon2(m_regon.mid(9, 5));
    const Parametry okres = {{QStringLiteral("ROK"), m_rok}, {QStringLiteral("OKRES"), m_okres}};
    Parametry kody = okres;
    kody << QPair<QString, QVariant>(QStringLiteral("WK"), m_wk) << QPair<QString, QVariant>(QStringLiteral("PK"), m_pk)
         << QPair<QString, QVariant>(QStringLiteral("GK"), m_gk) << QPair<QString, QVariant>(QStringLiteral("GT"), m_gt)
         << QPair<QString, QVariant>(QStringLiteral("PT"), m_pt);
    // The JST is looked for by period and all five codes first. Ordering by OKRES2 makes the
    // lowest one win when several rows fit.
    m_idJst = SqlSprawozdan::wartosc(m_baza,
                                     QStringLiteral("SELECT ID_JST FROM JSTOBS WHERE ROK=:ROK AND OKRES=:OKRES AND WK=:WK "
                                                    "AND PK=:PK AND GK=:GK AND GT=:GT AND PT=:PT ORDER BY OKRES2"),
                                     kody)
                  .toInt();
    // Without an exact match the first JST of the same period is taken, so m_idJst stays 0 only
    // when the period has no row at all.
    if (!m_idJst)
        m_idJst = SqlSprawozdan::wartosc(
                      m_baza, QStringLiteral("SELECT ID_JST FROM JSTOBS WHERE ROK=:ROK AND OKRES=:OKRES ORDER BY OKRES2, ID_JST"), okres)
                      .toInt();
    if (!m_typJednostki.isEmpty() && m_typJednostki != QLatin1String("WRSJO") && m_typJednostki != QLatin1String("JB"))
        return 0;
    const QString regon = m_regon.left(9);
    // Drops the first two parameters, ROK and OKRES, which the buffer query does not name. Their
    // place at the head of the list matters here.
    Parametry klucz = kody.mid(2);
    klucz << QPair<QString, QVariant>(QStringLiteral("REGON"), regon)
          << QPair<QString, QVariant>(QStringLiteral("REGON_2"), m_regon2)
          << QPair<QString, QVariant>(QStringLiteral("BUF_ID"), m_bufId);
    // A code the package leaves out is stored empty (NULL) and compared as
    // empty; but where the package states its REGON, a code it leaves out is
    // the one its rows state, and the unit an earlier package of this import
    // read with its rows' codes is this one (two files of one unit): the
    // package takes that unit's codes, to which its rows are then held.
    const bool wgRegonu = !regon.trimmed().isEmpty();
    QStringList warunki;
    // With a stated REGON an empty code adds no condition, so a package without WK still finds a
    // unit stored with one. Without a REGON the five codes are all compared, empty ones as empty,
    // because nothing else identifies the unit.
    for (const auto &[k, wartosc] : {std::pair{"WK", &m_wk}, {"PK", &m_pk}, {"GK", &m_gk}, {"GT", &m_gt}, {"PT", &m_pt}})
        if (!wgRegonu || !wartosc->isEmpty())
            warunki << QStringLiteral("COALESCE(%1, '')=COALESCE(CAST(:%1 AS VARCHAR(20)), '')").arg(QLatin1String(k));
    // Ids are handed out downwards from -1, so the descending order picks the matching unit that
    // was inserted first.
    const QVariantList jest = SqlSprawozdan::pierwszyWiersz(
        m_bufor,
        QStringLiteral("SELECT ID_JB, WK, PK, GK, GT, PT FROM BUF_JBOBS WHERE %1COALESCE(REGON, '')=COALESCE(CAST(:REGON AS VARCHAR(20)), '') "
                       "AND COALESCE(REGON_2, '')=COALESCE(CAST(:REGON_2 AS VARCHAR(20)), '') AND BUF_ID=:BUF_ID ORDER BY ID_JB DESC")
            .arg(warunki.isEmpty() ? QString() : warunki.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ")),
        klucz);
    if (!jest.isEmpty() && !jest.value(0).isNull()) {
        // The order of the pointers has to follow the columns WK, PK, GK, GT, PT of the query;
        // column 0 is the id, hence i + 1. Codes the package states itself are left alone.
        QString *kody[] = {&m_wk, &m_pk, &m_gk, &m_gt, &m_pt};
        for (int i = 0; i < 5; ++i)
            if (kody[i]->isEmpty())
                *kody[i] = jest.value(i + 1).toString().trimmed();
        return jest.value(0).toInt();
    }
    const int najnizszy = SqlSprawozdan::wartosc(m_bufor, QStringLiteral("SELECT MIN(ID_JB) FROM BUF_JBOBS WHERE BUF_ID=:BUF_ID"),
                                                 {{QStringLiteral("BUF_ID"), m_bufId}})
                              .toInt();
    // Gives the next free negative number: an empty buffer yields 0 and so -1, and a lowest id of
    // -3 yields -4. The minimum with 0 keeps the result negative even if a positive id were
    // stored.
    const int idJb = qMin(najnizszy, 0) - 1;
    // The values are cut to fixed lengths and placed in the order of the column list, where ID_JST
    // and OKRES2 are constants. Codes that are still empty here may be written later by
    // ZapiszJednostkeZWierszy.
    m_bufor.execute(QStringLiteral("INSERT INTO BUF_JBOBS (ID_JST, ROK, OKRES, OKRES2, WK, PK, GK, GT, PT, REGON, REGON_2, NAZWA, "
                                   "ID_JB, BUF_ID) VALUES (0, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {m_rok, m_okres, m_wk.left(2), m_pk.left(2), m_gk.left(2), m_gt.left(1), m_pt.left(1), regon, Regon2DoZapisu(m_regon2),
                     m_nazwa.left(252), idJb, m_bufId});
    return idJb;
}

// Works in two passes: the first settles the type of each report element and checks its shape, the
// second writes rows. A later element with a bad shape thus stops the package before an earlier
// one has been stored.
void TdtmImport::WczytajSprawozdania(const ElementXml &sprawozdania)
{
    if (m_rok.size() != 2 || m_okres.isEmpty() || !DataKoncaOkresu(m_rok, m_okres).isValid())
        blad(&sprawozdania, QStringLiteral("paczka nie podaje poprawnego okresu sprawozdawczego (\"TypOkresu\", \"Okres\", \"Rok\")."));
    // Has to come before a table name is built, since tabela() looks at the sign of this id.
    m_idJb = PodajIdJednostki();
    // The JST's own reports go to the sibling program's buffer tables, which
    // this program's database does not have: the package is refused whole.
    if (m_idJb == 0)
        blad(&sprawozdania, QStringLiteral("paczka zawiera sprawozdania własne JST (typ jednostki \"%1\"); z paczek wczytywane są "
                                           "tylko sprawozdania jednostek budżetowych.")
                                .arg(m_typJednostki));
    // Every report element is held to its shape before any row of the
    // package is read: nothing after it reads a shape it did not accept.
    struct Raport {
        const ElementXml *element = nullptr;
        bool wlasny = false;
        TypRaportuPaczki typ;
        const OpisTypuSprawozdania::Bilans *bilans = nullptr;
        bool czytany = false;
    };
    QList<Raport> raporty;
    for (const ElementXml *r : sprawozdania.dzieci()) {
        Raport x{r};
        // The program's own element is read by its columns, whatever its type.
        x.wlasny = KsztaltWlasny(*r);
        x.typ = x.wlasny ? TypElementuWlasnego(*r, m_rok, m_okres) : TypRaportuElementu(r->nazwa);
        // An element the program writes for a type, come without its header:
        // a report of that type, not an unknown element (the check tells it).
        if (!x.wlasny && !x.typ.opis && !r->potomek(QStringLiteral("Naglowek")))
            x.typ = TypElementuWlasnego(*r, m_rok, m_okres);
        // An element of the program's own shape whose type cannot be settled is refused when
        // SprzecznyTypWlasny names a contradiction. Otherwise it goes on without a type and ends
        // as an event in the second pass.
        if (x.wlasny && !x.typ.opis)
            if (const QString sprzecznosc = SprzecznyTypWlasny(*r, m_rok, m_okres); !sprzecznosc.isEmpty())
                blad(r, sprzecznosc);
        if (!x.wlasny) {
            PustePozycje(*r);
            x.bilans = TypySprawozdan::BilansElementu(r->nazwa);
        }
        if (x.typ.opis || x.bilans)
            x.czytany = SprawdzKsztalt(*r, x.typ.opis, x.bilans ? x.bilans->kod : x.typ.kod, x.wlasny);
        raporty << x;
    }
    for (const Raport &x : std::as_const(raporty)) {
        const ElementXml *r = x.element;
        // The number of headers before the reader runs; if it has grown afterwards, the element
        // wrote a report of its own.
        const int przed = m_naglowki.size();
        // The report the element's rows joined, where its reader tells it (a
        // report of a budget part already read).
        int dolaczony = 0;
        // A report its shape's check left unread is told by the check.
        if (x.czytany && x.wlasny)
            dolaczony = WczytajRaportWlasny(*r, *x.typ.opis, x.typ.kod);
        else if (x.czytany && x.bilans)
            dolaczony = WczytajBilans(*r, *x.bilans);
        else if (x.czytany)
            dolaczony = WczytajRaport(*r, *x.typ.opis, x.typ.kod);
        else if (!x.typ.opis && !x.bilans)
            raportNiewczytany(QString(), QStringLiteral("sprawozdanie \"%1\" nie zostało wczytane (nieznany element).").arg(r->nazwa), r);
        // The XML goes with the report just read, or joined (an Rb-27ZZ of one
        // budget part, a later Rb-50 element of a grantor); an element that
        // wrote no report keeps its XML without a report.
        const int dolaczonyRaport = std::exchange(m_dolaczonySpr, 0);
        // The report is chosen in this order: the header just written, the id the reader returned,
        // the id left in m_dolaczonySpr. If none of them is set, 0 is passed and the XML is stored
        // without a report.
        ZapiszXmlSprawozdania(*r, m_naglowki.size() > przed ? m_naglowki.last() : (dolaczony ? dolaczony : dolaczonyRaport));
    }
    // Comes after the last report, when the rows have had their chance to state the REGON and
    // codes that the package left out.
    ZapiszJednostkeZWierszy();
}

// Picks the reader by the row layout the type declares. WczytajListe passes on its own result; the
// other branches return 0, after which the caller goes by the header count or m_dolaczonySpr.
int TdtmImport::WczytajRaport(const ElementXml &raport, const OpisTypuSprawozdania &o, const QString &kod)
{
    using W = OpisTypuSprawozdania::OdczytPaczki::Wiersze;
    switch (o.odczytPaczki.wiersze) {
    case W::Sekcje:
        WczytajSekcje(raport, o);
        return 0;
    case W::Lista:
    case W::ListaCzesci:
    case W::CzesciLaczone:
        return WczytajListe(raport, o);
    case W::PlanKlasyfikacji:
        WczytajPlanKlasyfikacji(raport, kod);
        return 0;
    case W::PlanDysponenta:
        WczytajPlanDysponenta(raport, o);
        return 0;
    case W::WierszEtykiet:
        WczytajWierszEtykiet(raport, o);
        return 0;
    case W::WierszSekcji:
        WczytajWierszSekcji(raport, o);
        return 0;
    case W::WierszNadwyzki:
        WczytajWierszNadwyzki(raport, o);
        return 0;
    case W::Zobowiazania:
        WczytajZobowiazania(raport, o);
        return 0;
    case W::Kody:
        WczytajKody(raport, o);
        return 0;
    }
    return 0;
}

// Reads a report made of a header and sections of "Pozycja" rows. Each section names its table, a
// map from elements to columns, constant values and, where needed, a date column. One loop serves
// both the program's own elements, read by column name, and those of other systems, read through
// the map.
void TdtmImport::WczytajSekcje(const ElementXml &raport, const OpisTypuSprawozdania &o)
{
    const QString &typ = o.kod;
    // The sections declared; a type declaring none has its rows in "Pozycje",
    // on its first row table, each named after its column.
    using Sekcja = OpisTypuSprawozdania::OdczytPaczki::Sekcja;
    QVector<Sekcja> sekcje = o.odczytPaczki.sekcje;
    if (sekcje.isEmpty())
        sekcje.append({.element = QStringLiteral("Pozycje"), .tabela = o.tabeleWierszy.value(0)});
    // 0 means that no header has been read yet. It makes a second header an event, makes sections
    // without a header be passed over, and leads to the event at the end.
    int idSpraw = 0;
    QVariant dataSprawozdania = QVariant(DataZerowa());
    for (const ElementXml *d : DzieciRaportu(raport)) {
        if (d->nazwa == QLatin1String("Naglowek")) {
            if (idSpraw) {
                zdarzenie(typ, QStringLiteral("drugi nagłówek sprawozdania \"%1\" został pominięty.").arg(raport.nazwa), d);
                continue;
            }
            int czesc = 0;
            if (const ElementXml *c = d->potomek(QStringLiteral("CZAST"))) {
                bool ok = false;
                czesc = c->tekst().trimmed().toInt(&ok);
                if (!ok)
                    blad(c, QStringLiteral("część sprawozdania \"%1\" nie jest liczbą całkowitą.").arg(c->tekst().trimmed()));
            }
            if (const ElementXml *ds = d->potomek(QStringLiteral("DataSprawozdania")))
                dataSprawozdania = dataElementuPaczki(*ds, m_plik);
            idSpraw = ZapiszNaglowek(*d, typ, czesc);
            continue;
        }
        const Sekcja *opisSekcji = nullptr;
        for (const Sekcja &s : sekcje)
            if (s.element == d->nazwa)
                opisSekcji = &s;
        // A child that is neither the header nor a declared section is passed over without an
        // event here.
        if (!opisSekcji)
            continue;
        // The header is read first wherever it stands: rows without one are
        // of a report without a header, which is not read (told below).
        if (!idSpraw)
            continue;
        TTabelaXml mapa;
        mapa.Dodaj(opisSekcji->kolumny);
        const QString dane = tabelaWierszy(opisSekcji->tabela);
        // The program's own report element (the one it signs) names the
        // table of its rows and each value after its column; other
        // systems' elements name the values as the section's columns do.
        const QString tabelaWlasna = d->atrybut(QStringLiteral("tabela")).trimmed();
        // A "tabela" attribute switches to reading by column name. The attribute carries the name
        // without "BUF_" and is compared without regard to case, so the rows cannot be sent to a
        // table other than the section's.
        const bool kolumnami = !tabelaWlasna.isEmpty();
        if (kolumnami && QStringLiteral("BUF_") + tabelaWlasna.toUpper() != dane.toUpper())
            blad(d, QStringLiteral("pozycje tabeli \"%1\" nie należą do sprawozdania \"%2\" (jego wiersze są w tabeli %3); "
                                   "paczka została odrzucona.")
                        .arg(tabelaWlasna, raport.nazwa, dane.mid(4)));
        for (const ElementXml *p : d->dzieci()) {
            if (p->nazwa != QLatin1String("Pozycja"))
                continue;
            Wiersz w{dane, {}};
            // Goes in alone before the values are read: the check below takes a row of size 1 to
            // mean that no value was recognised. Another constant added here would defeat that
            // check.
            w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
            if (kolumnami)
                PrzepiszKolumnyWiersza(*p, w);
            else
                PrzepiszWgMapy(mapa, *p, w);
            // A row of which nothing was read would be stored as a row
            // without its classification and amounts.
            if (w.wartosci.size() == 1 && !p->dzieci().isEmpty())
                blad(p, QStringLiteral("pozycja sprawozdania \"%1\" nie podaje żadnej wartości, którą program zna (pierwszy "
                                       "element: \"%2\"); sprawozdanie nie może być wczytane w całości, więc paczka została "
                                       "odrzucona.")
                            .arg(raport.nazwa, p->dzieci().first()->nazwa));
            w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
            // Constants of the section as a flat list of column and value. They are set after the
            // element's own values, so for the same column the constant is what remains.
            for (qsizetype i = 0; i + 1 < opisSekcji->wartosci.size(); i += 2)
                ustaw(w, opisSekcji->wartosci.at(i), opisSekcji->wartosci.at(i + 1));
            // A row read through the map gets status "0"; an own row keeps the one it states.
            // ParagrafFormularza tests for "0" and so has to run after this.
            if (!kolumnami || !w.wartosci.contains(QStringLiteral("STATUS")) || w.wartosci.value(QStringLiteral("STATUS")).isNull())
                ustaw(w, QStringLiteral("STATUS"), QStringLiteral("0"));
            // Another system's paragraph of four digits; the program's own
            // element keeps its rows as its database holds them.
            if (!kolumnami)
                ParagrafFormularza(*p, w);
            const QString &kolumnaDaty = opisSekcji->dataSprawozdania;
            // The row's own date is remembered before the common fields are set, to be put back
            // below for the program's own shape.
            const QVariant data = kolumnaDaty.isEmpty() ? QVariant() : w.wartosci.value(kolumnaDaty);
            UstawPolaWspolne(w);
            // An own row's date wins; otherwise the header's "DataSprawozdania" is used, which is
            // the zero date when the header gives none.
            if (!kolumnaDaty.isEmpty())
                ustaw(w, kolumnaDaty, kolumnami && !data.isNull() && data.isValid() ? data : dataSprawozdania);
            // A row of the program's own shape states each of its columns,
            // an amount without a value too: only what it leaves out holds 0.
            zeroweKwoty(w, kolumnami);
            // The insert comes after the zero filling, which in turn needs the values already in
            // place to see what is still empty.
            wstaw(w);
        }
    }
    if (!idSpraw)
        raportNiewczytany(typ, QStringLiteral("sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(raport.nazwa), &raport);
}

// Builds and inserts the header row and returns its IDSPRAW. The element's values are copied first
// and then overwritten by those the package decides, such as type, part, year and period. A
// negative version, an empty version element and a second copy of the same report are refused by
// throwing.
int TdtmImport::ZapiszNaglowek(const ElementXml &naglowek, const QString &typ, int czesc, bool planZWierszy)
{
    Wiersz w{tabela(QStringLiteral("SPRAWOZD")), {}};
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    PrzepiszWprost(naglowek, w, QStringLiteral("IDSPRAW"));
    // The sender's plan identifier names no plan row of this buffer: the
    // header takes its plan once its rows are read.
    if (planZWierszy)
        w.wartosci.insert(QStringLiteral("PODTYP"), 0);
    if (const ElementXml *ds = naglowek.potomek(QStringLiteral("DataSprawozdania")))
        w.wartosci.insert(QStringLiteral("DAT_SKW"), dataElementuPaczki(*ds, m_plik));
    // A version the header gives empty is no version (it would become 0).
    for (const ElementXml *d : naglowek.dzieci())
        if (d->nazwa.compare(QLatin1String("WERSJA"), Qt::CaseInsensitive) == 0 && d->tekst().trimmed().isEmpty())
            blad(d, QStringLiteral("element \"%1\" nagłówka jest pusty; wersja sprawozdania musi być liczbą całkowitą.").arg(d->nazwa));
    // From here on the arguments and members replace whatever the header element stated for the
    // same columns.
    w.wartosci.insert(QStringLiteral("TYPSPR"), typ);
    w.wartosci.insert(QStringLiteral("CZAST"), czesc);
    w.wartosci.insert(QStringLiteral("ROK"), m_rok);
    w.wartosci.insert(QStringLiteral("OKRES"), m_okres);
    UstawPolaWspolne(w);
    if (m_idJb < 0)
        w.wartosci.insert(QStringLiteral("ID_JB"), m_idJb);
    w.wartosci.insert(QStringLiteral("ID_JST"), m_idJst);
    // The sender's key must not reach the buffer: wstaw is told that IDSPRAW is the key column and
    // returns the value used.
    w.wartosci.remove(QStringLiteral("IDSPRAW"));
    // Absent and empty are treated alike and become 0, because the search for an existing report
    // below compares this column with a value, and a NULL would match nothing.
    if (!w.wartosci.contains(QStringLiteral("PODTYP")) || w.wartosci.value(QStringLiteral("PODTYP")).isNull())
        w.wartosci.insert(QStringLiteral("PODTYP"), 0);
    if (!w.wartosci.contains(QStringLiteral("WERSJA")) || w.wartosci.value(QStringLiteral("WERSJA")).isNull())
        w.wartosci.insert(QStringLiteral("WERSJA"), 0);
    // Versions below 0 are the database's own placeholders, never a report's.
    if (w.wartosci.value(QStringLiteral("WERSJA")).toLongLong() < 0)
        blad(&naglowek, QStringLiteral("wersja sprawozdania \"%1\" jest ujemna; wersja musi być liczbą całkowitą od 0 wzwyż.")
                 .arg(w.wartosci.value(QStringLiteral("WERSJA")).toString()));
    // The same report twice (one unit, type, part and version) is told
    // plainly rather than by the buffer's key.
    const QVariant wersja = w.wartosci.value(QStringLiteral("WERSJA"));
    // MIN gives NULL, read as 0, when no such report exists. OKRES2 is compared with 0 because
    // that is what UstawPolaWspolne writes, and the unit id goes through qMin so that a
    // non-negative one is compared as 0.
    const int juz = SqlSprawozdan::wartosc(m_bufor,
                                           QStringLiteral("SELECT MIN(IDSPRAW) FROM %1 WHERE ROK=:ROK AND OKRES=:OKRES AND OKRES2=0 "
                                                          "AND ID_JST=:ID_JST AND COALESCE(ID_JB, 0)=:ID_JB AND TYPSPR=:TYPSPR "
                                                          "AND PODTYP=:PODTYP AND CZAST=:CZAST AND WERSJA=:WERSJA AND BUF_ID=:BUF_ID")
                                               .arg(w.tabela),
                                           {{QStringLiteral("ROK"), m_rok},
                                            {QStringLiteral("OKRES"), m_okres},
                                            {QStringLiteral("ID_JST"), m_idJst},
                                            {QStringLiteral("ID_JB"), qMin(m_idJb, 0)},
                                            {QStringLiteral("TYPSPR"), typ},
                                            {QStringLiteral("PODTYP"), w.wartosci.value(QStringLiteral("PODTYP"))},
                                            {QStringLiteral("CZAST"), czesc},
                                            {QStringLiteral("WERSJA"), wersja},
                                            {QStringLiteral("BUF_ID"), m_bufId}})
                        .toInt();
    // One this package brought is in it twice; another came with a file read before it.
    if (juz)
        blad(&naglowek, QStringLiteral("sprawozdanie typu %1 (część %2, wersja %3) tej jednostki za ten okres %4.")
                            .arg(typ)
                            .arg(czesc)
                            .arg(wersja.toString(), m_naglowki.contains(juz) ? QStringLiteral("jest w paczce drugi raz")
                                                                             : QStringLiteral("jest już w buforze")));
    const int id = wstaw(w, QStringLiteral("IDSPRAW"));
    // WczytajSprawozdania recognises a new report by the growth of this list, and SprawdzRaporty
    // receives it as the set of reports to check.
    m_naglowki << id;
    return id;
}

// Completes a row or a header with the unit, period and buffer values. It has to run after the
// element's own values are in the map, as it keeps those that are not blank.
void TdtmImport::UstawPolaWspolne(Wiersz &w)
{
    const auto &def = opis(w.tabela);
    // What the element states itself (a row or a header of the program's
    // own shape carries its codes, REGON and sums flag) is kept: the unit's
    // values only fill what it leaves empty. The buffer's unit, JST, year
    // and workstation are always this package's.
    const auto wlasna = [&](const QString &kolumna) {
        const auto it = w.wartosci.constFind(kolumna);
        return it != w.wartosci.cend() && !it->isNull() && !it->toString().trimmed().isEmpty();
    };
    if (def.column(QStringLiteral("AUTOSUM")) && !wlasna(QStringLiteral("AUTOSUM")))
        w.wartosci.insert(QStringLiteral("AUTOSUM"), QStringLiteral("T"));
    if (m_idJb < 0)
        w.wartosci.insert(QStringLiteral("ID_JB"), m_idJb);
    w.wartosci.insert(QStringLiteral("ID_JST"), m_idJst);
    w.wartosci.insert(QStringLiteral("ROK"), m_rok);
    // The order matters, since the first column a table does not have ends the loop. A table with
    // REGON and REGON_2 but no KWARTAL gets those two, then its period in OKRES, and the codes
    // listed after KWARTAL are not filled.
    const QList<QPair<QString, QVariant>> lista = {
        {QStringLiteral("BUF_ID"), m_bufId},   {QStringLiteral("REGON"), m_regon},
        {QStringLiteral("REGON_2"), m_regon2}, {QStringLiteral("KWARTAL"), m_okres},
        {QStringLiteral("WK"), m_wk},          {QStringLiteral("GK"), m_gk},
        {QStringLiteral("GT"), m_gt},          {QStringLiteral("PT"), m_pt},
        {QStringLiteral("PK"), m_pk}};
    for (const auto &[kolumna, wartosc] : lista) {
        // REGON_2 belongs to the tables of budget units. Skipping it for another unit keeps its
        // absence there from being taken as the end of the list.
        if (kolumna == QLatin1String("REGON_2") && m_idJb >= 0)
            continue;
        const auto *c = def.column(kolumna);
        if (!c) {
            // A table without the listed column has to keep its period in OKRES and OKRES2. If it
            // lacks either, the row could not be tied to a period, so the package is refused.
            if (!def.column(QStringLiteral("OKRES")) || !def.column(QStringLiteral("OKRES2")))
                throw EBladPaczki(QStringLiteral("Tabela %1 nie ma kolumn okresu.").arg(w.tabela));
            w.wartosci.insert(QStringLiteral("OKRES"), m_okres);
            w.wartosci.insert(QStringLiteral("OKRES2"), 0);
            return;
        }
        // BUF_ID is exempt from the rule that stated values are kept: the row belongs to this
        // buffer whatever the element says.
        if (kolumna != QLatin1String("BUF_ID") && wlasna(kolumna))
            continue;
        QVariant v = wartosc;
        // An empty second REGON is stored as none.
        if (kolumna == QLatin1String("REGON_2"))
            v = Regon2DoZapisu(m_regon2);
        else if (c->isText() && c->size > 0)
            v = v.toString().left(c->size);
        // Text has been cut to the column's size by now, so a fourteen-character REGON keeps its
        // first nine in a column of nine.
        w.wartosci.insert(kolumna, v);
    }
}

// Converts the element's text to the type of the column. There are three outcomes: a value, a null
// QVariant for an empty element, and nullopt for a column that is not read from text. Text that
// does not fit the column throws, naming file and line.
std::optional<QVariant> WartoscKolumny(const ElementXml &element, const db::schema::ColumnDef &c, const QString &plik)
{
    const auto blad = [&](const QString &opis) {
        throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: %3").arg(plik).arg(element.wiersz).arg(opis));
    };
    // A value is text: an element inside it ("<R1>12<ID_JB>34</ID_JB></R1>")
    // is no part of it, and joined with it would be another value.
    if (const ElementXml *d = element.pierwszeDziecko())
        blad(QStringLiteral("element \"%1\" wewnątrz wartości \"%2\" (wiersz %3): wartość kolumny %4 jest tekstem, bez elementów "
                            "w środku; paczka została odrzucona.")
                 .arg(d->nazwa, element.nazwa)
                 .arg(d->wiersz)
                 .arg(c.name));
    const QString t = element.tekst().trimmed();
    if (t.isEmpty())
        return QVariant();
    switch (c.kind) {
    case ColumnKind::Date: {
        const QDate d = dataKolumny(t);
        if (!d.isValid())
            blad(QStringLiteral("\"%1\" w elemencie \"%2\" nie jest datą.").arg(t, element.nazwa));
        return QVariant(d);
    }
    case ColumnKind::Timestamp: {
        // ISO text is tried first, then a date and time separated by a space, then a bare date,
        // which gets midnight as its time.
        QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!dt.isValid()) {
            const QDate d = dataKolumny(t);
            if (!d.isValid())
                blad(QStringLiteral("\"%1\" w elemencie \"%2\" nie jest datą.").arg(t, element.nazwa));
            dt = QDateTime(d, QTime(0, 0));
        }
        return QVariant(dt);
    }
    case ColumnKind::Double:
    case ColumnKind::Numeric: {
        double x = 0;
        // The checks build on each other: the text must be a number before its range is tested,
        // and within range before its decimal places are counted.
        if (!liczba(t, &x))
            blad(QStringLiteral("\"%1\" w elemencie \"%2\" nie jest kwotą.").arg(t, element.nazwa));
        if (!KwotaWGranicach(x))
            blad(QStringLiteral("\"%1\" w elemencie \"%2\" %3.").arg(t, element.nazwa, PozaZakresemKwot()));
        // Never rounded in silence: an amount finer than its column keeps
        // (a tenth of a grosz) no form can show or key.
        const int miejsca = c.kind == ColumnKind::Numeric && c.scale > 0 ? c.scale : MiejscaKwoty;
        // With a scale of 2, "12,34" passes and "12,345" is refused. A column without a scale of
        // its own is held to MiejscaKwoty.
        if (!KwotaWMiejscach(t, x, miejsca))
            blad(QStringLiteral("\"%1\" w elemencie \"%2\" ma więcej miejsc po przecinku, niż przechowuje kolumna %3 (%4); kwota "
                                "nie może być zaokrąglona bez wiedzy nadawcy, więc paczka została odrzucona.")
                     .arg(t, element.nazwa, c.name)
                     .arg(miejsca));
        return QVariant(x);
    }
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt: {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        // The reading is done in 64 bits and then held to the column's width: "40000" is refused
        // for a SmallInt column and accepted for an Integer one. "12.0" already fails as an
        // integer.
        const bool wZakresie = c.kind == ColumnKind::BigInt
                               || (c.kind == ColumnKind::SmallInt ? (n >= SHRT_MIN && n <= SHRT_MAX) : (n >= INT_MIN && n <= INT_MAX));
        // A text that is no whole number of the column's range is refused:
        // stored as nothing it would turn into 0 later.
        if (!ok || !wZakresie)
            blad(QStringLiteral("\"%1\" w elemencie \"%2\" nie jest liczbą całkowitą z zakresu kolumny %3.").arg(t, element.nazwa, c.name));
        return QVariant(n);
    }
    case ColumnKind::Blob:
        // No value at all, so PrzepiszWartosc leaves the column out of the row instead of storing
        // a null.
        return std::nullopt;
    default:
        // Kept exactly or refused: a text longer than its column is never cut.
        if (c.size > 0 && t.size() > c.size)
            blad(QStringLiteral("\"%1\" w elemencie \"%2\" ma %3 znaków, więcej niż mieści kolumna %4 (%5).")
                     .arg(t, element.nazwa)
                     .arg(t.size())
                     .arg(c.name)
                     .arg(c.size));
        return QVariant(t);
    }
}

// Skips without a word when the column name is empty or the table has no such column. Callers that
// may not lose a value have to test for the column beforehand, as PrzepiszKolumnyWiersza does.
void TdtmImport::PrzepiszWartosc(const ElementXml &element, const QString &kolumnaPodana, Wiersz &w)
{
    if (kolumnaPodana.isEmpty())
        return;
    const auto &def = opis(w.tabela);
    const auto *c = def.column(kolumnaPodana);
    if (!c)
        return;
    // An empty element still puts its column into the map, with a null. That is how zeroweKwoty
    // tells a column stated without a value from one left out. The key is the schema's spelling of
    // the name, not the element's.
    if (const auto v = WartoscKolumny(element, *c, m_plik))
        w.wartosci.insert(c->name, *v);
}

namespace {

// A value given twice in one row could be either: the second is refused
// rather than taking the last in silence.
void sprawdzPowtorzeniePaczki(QHash<QString, const ElementXml *> &byly, const ElementXml &d, const QString &plik,
                              const QString &klucz = {})
{
    // The key lets the caller decide what counts as the same: PrzepiszWprost passes upper-case
    // names, so "Rok" and "ROK" collide, while PrzepiszWgMapy compares exact names, as its map
    // does.
    const QString k = klucz.isEmpty() ? d.nazwa : klucz;
    const auto it = byly.constFind(k);
    if (it != byly.cend())
        throw EBladPaczki(QStringLiteral("Plik %1, wiersz %2: element \"%3\" występuje w \"%4\" dwa razy (wiersze %5 i %2); "
                                         "nie wiadomo, która wartość obowiązuje.")
                              .arg(plik)
                              .arg(d.wiersz)
                              .arg(d.nazwa, d.rodzic ? d.rodzic->nazwa : QString())
                              .arg((*it)->wiersz));
    byly.insert(k, &d);
}

} // namespace

// Reads a row of another system's element through the map. An element without a column is ignored
// and may repeat; one that has a column may appear once.
void TdtmImport::PrzepiszWgMapy(const TTabelaXml &mapa, const ElementXml &element, Wiersz &w)
{
    QHash<QString, const ElementXml *> byly;
    for (const ElementXml *d : element.dzieci()) {
        const QString kolumna = mapa.PodajKolumne(d->nazwa);
        if (!kolumna.isEmpty())
            sprawdzPowtorzeniePaczki(byly, *d, m_plik);
        PrzepiszWartosc(*d, kolumna, w);
    }
}

void TdtmImport::ParagrafFormularza(const ElementXml &pozycja, Wiersz &w)
{
    // Only a paragraph row (status "0") keys its paragraph so.
    const auto &def = opis(w.tabela);
    // Tables without both paragraph columns and rows of another status, such as sums, are left as
    // they were read.
    if (!def.column(QStringLiteral("PAR")) || !def.column(QStringLiteral("PAR4"))
        || w.wartosci.value(QStringLiteral("STATUS")).toString() != QLatin1String("0"))
        return;
    const QString par = w.wartosci.value(QStringLiteral("PAR")).toString();
    // Four characters exactly: "4010" becomes PAR "401" and PAR4 "0", while a three-character
    // "401" stays as it is. A stated PAR4 of "1" beside "4010" is refused.
    if (par.size() != 4)
        return;
    // The form keys a paragraph as three digits and the fourth apart: a
    // paragraph of four is those two, and a fourth digit stated beside it
    // must be its own.
    const QString par4 = w.wartosci.value(QStringLiteral("PAR4")).toString().trimmed();
    if (!par4.isEmpty() && par4 != par.right(1)) {
        // Looks for the child whose text is this paragraph, so the message can name its line; the
        // position itself serves when none is found.
        const ElementXml *e = &pozycja;
        for (const ElementXml *d : pozycja.dzieci())
            if (d->tekst().trimmed() == par)
                e = d;
        blad(e, QStringLiteral("paragraf \"%1\" w elemencie \"%2\" ma czwartą cyfrę \"%3\", a pozycja podaje czwartą cyfrę \"%4\"; "
                               "nie wiadomo, która obowiązuje, więc paczka została odrzucona.")
                    .arg(par, e->nazwa, par.right(1), par4));
    }
    w.wartosci.insert(QStringLiteral("PAR"), par.left(3));
    w.wartosci.insert(QStringLiteral("PAR4"), par.right(1));
}

// Copies the children into columns of the same name, ignoring letter case. Elements that are no
// column of the table are dropped by PrzepiszWartosc, which suits a header that carries other data
// as well. The key named by the caller and BUF_ID are left out.
void TdtmImport::PrzepiszWprost(const ElementXml &element, Wiersz &w, const QString &pominiety)
{
    // A column named twice, in any letter case, could be either value.
    QHash<QString, const ElementXml *> byly;
    for (const ElementXml *d : element.dzieci())
        if (d->nazwa != pominiety && d->nazwa != QLatin1String("BUF_ID")) {
            const QString n = d->nazwa.toUpper();
            sprawdzPowtorzeniePaczki(byly, *d, m_plik, n);
            // The header's year is the package's (set by the header step);
            // one of another year is refused, one of four digits is that year.
            if (n == QLatin1String("ROK")) {
                const QString t = d->tekst().trimmed();
                // For a package of 2023 both "23" and "2023" pass. The value is not copied,
                // because ZapiszNaglowek writes the package's year itself.
                if (!t.isEmpty() && t != m_rok && t != QStringLiteral("20") + m_rok)
                    blad(d, QStringLiteral("ROK \"%1\" nagłówka nie zgadza się z okresem paczki (rok \"20%2\", okres \"%3\").")
                                .arg(t, m_rok, m_okres));
                continue;
            }
            PrzepiszWartosc(*d, d->nazwa, w);
        }
}

// Answers whether the rows of a report agree on one REGON other than the unit's. It returns that
// value as "REGON|REGON_2", or an empty text when the rows differ, state the unit's own, or the
// unit has none. The result is kept per report element, because it is asked for at each REGON
// cell.
const QString &TdtmImport::RegonWierszy(const ElementXml &pozycja)
{
    // The report element: the child of "Sprawozdania" the row stands under.
    const ElementXml *raport = &pozycja;
    // Climbs until the parent is "Sprawozdania"; in a document without that element the climb ends
    // at the root.
    while (raport->rodzic && raport->rodzic->nazwa != QLatin1String("Sprawozdania"))
        raport = raport->rodzic;
    const auto it = m_regonWierszy.constFind(raport);
    if (it != m_regonWierszy.cend())
        return *it;
    // The elements of one report: the parts of a report signed in parts
    // are elements of one name with one header identifier.
    const auto identyfikator = [](const ElementXml &e) {
        for (const ElementXml *n : e.dzieci())
            if (n->nazwa == QLatin1String("Naglowek"))
                for (const ElementXml *d : n->dzieci())
                    if (d->nazwa.compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) == 0)
                        return d->tekst().trimmed();
        return QString();
    };
    // Starts with the report itself, so one without an identifier is judged on its own rows. The
    // others are siblings of the same name with the same IDSPRAW.
    QList<const ElementXml *> czesci{raport};
    if (const QString id = identyfikator(*raport); !id.isEmpty() && raport->rodzic)
        for (const ElementXml *r : raport->rodzic->dzieci())
            if (r != raport && r->nazwa == raport->nazwa && identyfikator(*r) == id)
                czesci << r;
    // A row of a table that keeps a REGON and leaves it out takes the
    // unit's: it states the package's unit.
    const QString jednostki = m_regon.left(9).trimmed() + QLatin1Char('|') + m_regon2;
    QSet<QString> stany;
    // Goes down through elements that are not positions and hands on whether their table keeps a
    // REGON. A row without a REGON counts as the unit's only in such a table; elsewhere it says
    // nothing.
    const std::function<void(const ElementXml &, bool)> zbierz = [&](const ElementXml &e, bool zRegonem) {
        for (const ElementXml *d : e.dzieci()) {
            if (d->nazwa != QLatin1String("Pozycja")) {
                bool maRegon = false;
                if (const QString t = d->atrybut(QStringLiteral("tabela")).trimmed(); !t.isEmpty()) {
                    try {
                        maRegon = opis(tabelaWierszy(t.toUpper())).column(QStringLiteral("REGON")) != nullptr;
                    } catch (const std::exception &) {
                        maRegon = false;   // no table of this buffer: its rows are refused where they are read
                    }
                }
                zbierz(*d, maRegon);
                continue;
            }
            QString regon, regon2;
            for (const ElementXml *k : d->dzieci()) {
                if (k->nazwa.compare(QLatin1String("REGON"), Qt::CaseInsensitive) == 0)
                    regon = k->tekst().trimmed();
                else if (k->nazwa.compare(QLatin1String("REGON_2"), Qt::CaseInsensitive) == 0)
                    regon2 = import::Regon2(k->tekst());
            }
            if (!regon.isEmpty())
                stany << regon + QLatin1Char('|') + regon2;
            else if (zRegonem)
                stany << jednostki;
        }
    };
    for (const ElementXml *c : std::as_const(czesci))
        zbierz(*c, false);
    // Agreement means exactly one entry in the set. If three rows state another number and a
    // fourth leaves it out, the set holds two entries and the result is empty, so each REGON is
    // then compared with the unit's.
    const QString jeden = stany.size() == 1 && !m_regon.left(9).trimmed().isEmpty() ? *stany.cbegin() : QString();
    for (const ElementXml *c : std::as_const(czesci))
        m_regonWierszy.insert(c, jeden == jednostki ? QString() : jeden);
    // The report is itself among the parts stored just above, so this finds an existing entry and
    // hands out a reference to it.
    return m_regonWierszy[raport];
}

// Copies a row of the program's own shape by column name and holds it to the package's unit and
// period. An element that is no column is refused here, unlike in PrzepiszWprost. Columns listed
// in kolumnyPlanu are copied without the comparison to the unit.
void TdtmImport::PrzepiszKolumnyWiersza(const ElementXml &pozycja, Wiersz &w, const QStringList &kolumnyPlanu)
{
    // The keys are this buffer's; the unit, the JST and the period are the
    // package's, and a row that states another period is refused.
    static const QStringList kPominiete = {QStringLiteral("IDD"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"),
                                           QStringLiteral("ID_JST"), QStringLiteral("BUF_ID")};
    QHash<QString, const ElementXml *> byly;
    const auto &def = opis(w.tabela);
    // Has to run before the list below is built: it may take the REGON or codes from this very
    // row, and the list copies those values.
    JednostkaZWiersza(pozycja, def, kolumnyPlanu);
    // The unit's values a row may state: another than the package's unit's
    // would put rows of two units into one report.
    const QList<QPair<QString, QString>> jednostki = {
        {QStringLiteral("REGON"), m_regon.left(9).trimmed()}, {QStringLiteral("REGON_2"), m_regon2},
        {QStringLiteral("WK"), m_wk}, {QStringLiteral("PK"), m_pk}, {QStringLiteral("GK"), m_gk},
        {QStringLiteral("GT"), m_gt}, {QStringLiteral("PT"), m_pt}};
    for (const ElementXml *d : pozycja.dzieci()) {
        const QString n = d->nazwa.toUpper();
        if (kPominiete.contains(n))
            continue;
        // A value the buffer has no place for would be lost in silence.
        if (!def.column(n))
            blad(d, QStringLiteral("element „%1” pozycji nie jest kolumną tabeli %2; sprawozdanie nie może być wczytane w całości, "
                                   "więc paczka została odrzucona.")
                        .arg(d->nazwa, w.tabela.mid(4)));
        // A column named twice, in any letter case, could be either value.
        sprawdzPowtorzeniePaczki(byly, *d, m_plik, n);
        const QString t = d->tekst().trimmed();
        // An empty element states no period and passes. The year may have two or four digits; the
        // period must equal the one-letter or one-digit code of the package.
        if ((n == QLatin1String("ROK") && !t.isEmpty() && t != m_rok && t != QStringLiteral("20") + m_rok)
            || ((n == QLatin1String("KWARTAL") || n == QLatin1String("OKRES")) && !t.isEmpty() && t != m_okres))
            blad(d, QStringLiteral("%1 \"%2\" pozycji nie zgadza się z okresem paczki (rok \"20%3\", okres \"%4\").")
                        .arg(n, t, m_rok, m_okres));
        // The year of four digits where the column keeps two: the period's year as the column keeps it.
        if (n == QLatin1String("ROK") && !t.isEmpty()) {
            // In a column of two characters "2023" would fail the length test of WartoscKolumny,
            // so the package's year is stored directly. A wider column keeps the text as stated.
            const auto *c = def.column(n);
            if (c->isText() && c->size > 0 && t.size() > c->size) {
                w.wartosci.insert(c->name, m_rok);
                continue;
            }
        }
        // Every row of the report states one other REGON: they are the
        // unit's rows as the package states it (its REGON corrected after
        // the report's approval), and take its REGON.
        if ((n == QLatin1String("REGON") || n == QLatin1String("REGON_2")) && !kolumnyPlanu.contains(n)
            && !RegonWierszy(pozycja).isEmpty())
            continue;
        for (const auto &[kolumna, wartoscJednostki] : jednostki) {
            // Skips the entries that are for other columns, and those the caller has marked as
            // belonging to a plan, where another unit may be named.
            if (n != kolumna || kolumnyPlanu.contains(kolumna))
                continue;
            // REGON_2 counts whenever the unit is known by its REGON (an
            // empty one is a value of it); the codes where the unit gives them.
            const bool znana = kolumna == QLatin1String("REGON_2") ? !m_regon.trimmed().isEmpty() : !wartoscJednostki.isEmpty();
            const QString stan = kolumna == QLatin1String("REGON_2") ? import::Regon2(t) : t;
            if (znana && !stan.isEmpty() && stan != wartoscJednostki)
                blad(d, QStringLiteral("%1 \"%2\" pozycji nie jest jednostki paczki (%1 \"%3\"); wiersze jednego sprawozdania "
                                       "należą do jednej jednostki, więc paczka została odrzucona.")
                            .arg(n, t, wartoscJednostki));
        }
        PrzepiszWartosc(*d, n, w);
    }
}

void TdtmImport::JednostkaZWiersza(const ElementXml &pozycja, const db::schema::TableDef &def, const QStringList &kolumnyPlanu)
{
    // The unit the package leaves unstated (no "Regon", no codes) is the one
    // its rows state: the first row that states a value gives it to the
    // package's unit, and every later row of the package is held to it as
    // to a value the package states (one report, one unit).
    const auto dziecko = [&](const char *kolumna) -> const ElementXml * {
        for (const ElementXml *d : pozycja.dzieci())
            if (d->nazwa.compare(QLatin1String(kolumna), Qt::CaseInsensitive) == 0)
                return d;
        return nullptr;
    };
    // Gives an empty text when the row has no such element, the table has no such column, or the
    // column belongs to a plan. In those cases the row says nothing about its unit.
    const auto stan = [&](const char *kolumna) {
        const ElementXml *d = dziecko(kolumna);
        return d && def.column(QLatin1String(kolumna)) && !kolumnyPlanu.contains(QLatin1String(kolumna)) ? d->tekst().trimmed()
                                                                                                         : QString();
    };
    if (m_regon.left(9).trimmed().isEmpty()) {
        const QString regon = stan("REGON");
        if (!regon.isEmpty()) {
            m_regon2 = import::Regon2(stan("REGON_2"));
            // Padding to nine characters keeps the two parts at fixed places, since other code
            // reads REGON with left(9) and REGON_2 from position 9. A seven-character number gets
            // two spaces before the second part.
            m_regon = regon.leftJustified(9, QLatin1Char(' ')) + m_regon2;
            m_zWierszy << QStringLiteral("REGON") << QStringLiteral("REGON_2");
        }
    }
    const std::pair<const char *, QString *> kody[] = {{"WK", &m_wk}, {"PK", &m_pk}, {"GK", &m_gk}, {"GT", &m_gt}, {"PT", &m_pt}};
    for (const auto &[kolumna, wartosc] : kody) {
        // A code that is already known is not replaced, so the first row to state it decides and
        // later rows are compared with it.
        if (!wartosc->isEmpty())
            continue;
        const QString t = stan(kolumna);
        if (t.isEmpty())
            continue;
        *wartosc = t;
        // Remembers the column for ZapiszJednostkeZWierszy. It can be added once only, because the
        // value is no longer empty afterwards.
        m_zWierszy << QLatin1String(kolumna);
    }
}

// Brings the unit's buffer row up to date with what the report rows stated. That row was inserted
// by PodajIdJednostki before the first report was read, when these values were still empty.
void TdtmImport::ZapiszJednostkeZWierszy()
{
    if (m_zWierszy.isEmpty() || m_idJb >= 0)
        return;
    // The buffer's unit is the one the rows named: the matching finds it by that REGON.
    const QHash<QString, QVariant> wartosci = {{QStringLiteral("REGON"), m_regon.left(9).trimmed()},
                                               {QStringLiteral("REGON_2"), Regon2DoZapisu(m_regon2)},
                                               {QStringLiteral("WK"), m_wk.left(2)},
                                               {QStringLiteral("PK"), m_pk.left(2)},
                                               {QStringLiteral("GK"), m_gk.left(2)},
                                               {QStringLiteral("GT"), m_gt.left(1)},
                                               {QStringLiteral("PT"), m_pt.left(1)}};
    QStringList przypisania;
    QVariantList v;
    // Assignments and values grow in step, so the placeholders match by position; the two keys of
    // the WHERE clause come last. The column names are those JednostkaZWiersza writes, not text
    // from the package.
    for (const QString &k : std::as_const(m_zWierszy)) {
        przypisania << k + QStringLiteral("=?");
        v << wartosci.value(k);
    }
    m_bufor.execute(QStringLiteral("UPDATE BUF_JBOBS SET %1 WHERE ID_JB=? AND BUF_ID=?").arg(przypisania.join(QStringLiteral(", "))),
                    v + QVariantList{m_idJb, m_bufId});
    // Emptied so that a later call does not write the same values again.
    m_zWierszy.clear();
}

// With tylkoPominiete a column that is in the row with a null stays null, and just the absent ones
// become 0. Without it both become 0, which suits rows of other systems that leave amounts out.
void TdtmImport::zeroweKwoty(Wiersz &w, bool tylkoPominiete)
{
    // The amounts a new row's position leaves empty hold 0; the row header
    // (the first ten columns) and the classification stay as they are.
    const auto &def = opis(w.tabela);
    // Relies on the column order of the schema: the first ten positions are taken as the row
    // header, so moving an amount among them would leave it without its zero.
    for (qsizetype i = 10; i < def.columns.size(); ++i) {
        const auto &c = def.columns.at(i);
        if (c.name == QLatin1String("KOD_GRPAR") || c.name == QLatin1String("PAR4") || c.name == QLatin1String("PAR")
            || !c.generator.isEmpty() || (tylkoPominiete && w.wartosci.contains(c.name)))
            continue;
        const bool liczbowa = c.kind == ColumnKind::Double || c.kind == ColumnKind::Numeric || c.kind == ColumnKind::Integer
                              || c.kind == ColumnKind::SmallInt || c.kind == ColumnKind::BigInt;
        if (liczbowa && w.wartosci.value(c.name).isNull())
            w.wartosci.insert(c.name, 0);
    }
}

int TdtmImport::wstaw(const Wiersz &w, const QString &kluczGeneratora)
{
    return m_tabele.wstaw(w, kluczGeneratora);
}

// Stores the element's text, to which signatures are later attached, and registers its identifier.
// An idSpraw of 0 means that no report was written for the element; its text is kept all the same.
void TdtmImport::ZapiszXmlSprawozdania(const ElementXml &raport, int idSpraw)
{
    // The first element of a report is remembered and a later one that joined it does not replace
    // it. SprawdzRaporty takes the line number for its messages from here.
    if (idSpraw && !m_elementyRaportow.contains(idSpraw))
        m_elementyRaportow.insert(idSpraw, &raport);
    const QString id = raport.atrybut(QStringLiteral("Id"));
    // Without an "Id" no signature or extension can refer to the element, so there is nothing to
    // store for them.
    if (id.isEmpty())
        return;
    Wiersz w{tabela(QStringLiteral("SPRAWOZDXML")), {}};
    w.wartosci.insert(QStringLiteral("XMLELEMENTID"), id.left(255));
    // The element as received (its whitespace and references kept): the
    // signatures that name it are verified on these very characters.
    w.wartosci.insert(QStringLiteral("WYEKSPORTOWANY_XML"), elementJakoOtrzymany(TekstPaczki(), raport));
    w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
    w.wartosci.insert(QStringLiteral("TYPPODPISU"), 0);
    // Stored as NULL rather than 0 when there is no report, so the row does not point at a header
    // that does not exist.
    w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw ? QVariant(idSpraw) : QVariant());
    w.wartosci.insert(QStringLiteral("CZY_EPODPISANE"), 0);
    const int idXml = wstaw(w, QStringLiteral("ID_SPRAWXML"));
    // Only elements that have a report enter the map. A signature or extension naming another one
    // finds nothing here and ends as an event. For a repeated identifier the first element stays.
    if (idSpraw && !m_xmlPaczki.contains(id))
        m_xmlPaczki.insert(id, {idXml, idSpraw});
}

// Takes the date as written, without converting a time zone: "2023-05-04T23:30:00Z" gives 4 May. A
// signature without a signing time gets the zero date, while a time that cannot be read refuses
// the package.
QDate TdtmImport::PodajCzasPodpisu(const ElementXml &podpis)
{
    const ElementXml *czas = podpis.potomek(QStringLiteral("xades:SigningTime"));
    if (!czas)
        czas = podpis.potomek(QStringLiteral("SigningTime"));
    if (!czas)
        return DataZerowa();
    const QString t = czas->tekst().trimmed();
    const QDate d = dataKolumny(t);
    if (!d.isValid())
        blad(czas, QStringLiteral("czas podpisu \"%1\" nie jest datą.").arg(t));
    return d;
}

// Reads the signatures that stand inside the package, after the reports, so that m_xmlPaczki is
// filled. Each accepted one marks its XML row, is stored, and is queued for SprawdzRaporty; its
// value is not verified here.
void TdtmImport::WczytajPodpisy(const ElementXml &podpisy)
{
    const ElementXml *zrodlo = &podpisy;
    // The signatures may stand in a wrapper element or directly under "Podpisy"; without a wrapper
    // the element itself is searched.
    for (const ElementXml *d : podpisy.dzieci())
        if (d->nazwa == QLatin1String("Signatures") || d->nazwa == QLatin1String("ds:Signatures"))
            zrodlo = d;
    const QString tPodpis = tabela(QStringLiteral("SPRAWOZDEPODPIS"));
    const QString tXml = tabela(QStringLiteral("SPRAWOZDXML"));
    int ostatni = 0;
    for (const ElementXml *d : zrodlo->dzieci()) {
        if (jestSygnatura(d->nazwa)) {
            // Reset at each signature: an extension that follows a skipped one would otherwise be
            // written to the signature before it.
            ostatni = 0;
            const ElementXml *info = potomekZPrefiksem(*d, QStringLiteral("SignedInfo"));
            if (!info) {
                zdarzenie(QString(), QStringLiteral("podpis bez \"SignedInfo\" został pominięty."), d);
                continue;
            }
            const ElementXml *ref = potomekZPrefiksem(*info, QStringLiteral("Reference"));
            if (!ref)
                blad(info, QStringLiteral("podpis bez \"Reference\"."));
            // Looks at the references of the signature before its report is sought, so a
            // contradiction throws even where the signature itself would just be skipped.
            SprawdzPodpisaneElementy(*d, QString());
            QString uri = ref->atrybut(QStringLiteral("URI"));
            // A local reference is written "#R1" while the map is keyed by "R1".
            if (uri.startsWith(u'#'))
                uri.remove(0, 1);
            const QDate czas = PodajCzasPodpisu(*d);
            const auto it = m_xmlPaczki.constFind(uri);
            if (it == m_xmlPaczki.cend()) {
                // The two messages separate a report that is in the package but was not read from
                // an identifier the package does not contain.
                if (m_niewczytaneElementy.contains(uri))
                    zdarzenie(QString(), QStringLiteral("podpis sprawozdania \"%1\", które nie zostało wczytane, pominięto.").arg(uri), d);
                else
                    zdarzenie(QString(), QStringLiteral("podpis odnosi się do \"%1\", którego paczka nie zawiera; pominięto go.").arg(uri), d);
                continue;
            }
            m_bufor.execute(QStringLiteral("UPDATE %1 SET CZY_EPODPISANE=1 WHERE ID_SPRAWXML=? AND BUF_ID=?").arg(tXml),
                            {it->first, m_bufId});
            Wiersz w{tPodpis, {}};
            // The signature as received (its whitespace is signed); qualified
            // when its certificate carries the qualified-certificate statement.
            const QString dane = elementJakoOtrzymany(TekstPaczki(), *d);
            w.wartosci.insert(QStringLiteral("CZY_KWALIFIKOWANY"), podpis::PodpisKwalifikowany(dane.toUtf8()) ? 1 : 0);
            w.wartosci.insert(QStringLiteral("DANE"), dane);
            w.wartosci.insert(QStringLiteral("ID_SPRAWXML"), it->first);
            w.wartosci.insert(QStringLiteral("IDSPRAW"), it->second);
            // The column takes the signing date here, whereas WczytajPodpisyXades puts the current
            // date into it.
            w.wartosci.insert(QStringLiteral("DATA_WAZNOSCI"), czas);
            w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
            ostatni = wstaw(w, QStringLiteral("ID_EPODPIS"));
            // Keeps what the later check needs: the report, the element's identifier, the
            // signature text, and the file and line for messages.
            m_podpisyRaportow.append({it->second, uri, dane, m_plik, d->wiersz});
        } else if (d->nazwa == QLatin1String("SignatureRozwiniecie")) {
            // An extension belongs to the signature directly before it. Several may follow one
            // signature, each overwriting the signer and role.
            if (!ostatni) {
                zdarzenie(QString(), QStringLiteral("rozwinięcie podpisu bez wczytanego podpisu zostało pominięte."), d);
                continue;
            }
            const ElementXml *kto = d->potomek(QStringLiteral("Podpisujacy"));
            const ElementXml *rola = d->potomek(QStringLiteral("Rola"));
            m_bufor.execute(QStringLiteral("UPDATE %1 SET PODPISUJACY=?, ROLA=? WHERE ID_EPODPIS=? AND BUF_ID=?").arg(tPodpis),
                            {(kto ? kto->tekst().trimmed() : QString()).left(255), (rola ? rola->tekst().trimmed() : QString()).left(255),
                             ostatni, m_bufId});
        }
    }
}

// Examines each reference of a signature, while the readers attach it by the first alone. A
// reference has to lead to one element, and that element has to be a report whose unit and period
// agree with the package. Violations throw.
void TdtmImport::SprawdzPodpisaneElementy(const ElementXml &podpis, const QString &plikPodpisu)
{
    const ElementXml *info = potomekZPrefiksem(podpis, QStringLiteral("SignedInfo"));
    if (!info)
        return;
    // Both branches throw, so the code after a call relies on not being reached. For a signature
    // in a file of its own the message names that file, since the line number counts there.
    const auto odrzuc = [&](const QString &opis) {
        if (plikPodpisu.isEmpty())
            blad(&podpis, opis);
        throw EBladPaczki(QStringLiteral("Plik %1 (plik podpisu %2, wiersz %3): %4").arg(m_plik, plikPodpisu).arg(podpis.wiersz).arg(opis));
    };
    for (const ElementXml *r : info->dzieci()) {
        if (!czyReferencjaPodpisuPaczki(r->nazwa))
            continue;
        QString id = r->atrybut(QStringLiteral("URI"));
        if (id.startsWith(u'#'))
            id.remove(0, 1);
        // An empty URI names no identifier, so there is nothing to look up.
        if (id.isEmpty())
            continue;
        const QList<const ElementXml *> cele = m_identyfikatory.value(id);
        if (cele.size() > 1) {
            QStringList wiersze;
            for (const ElementXml *c : cele)
                wiersze << QString::number(c->wiersz);
            odrzuc(QStringLiteral("podpis wskazuje identyfikator „%1”, który w paczce ma %2 elementy (wiersze %3); nie wiadomo, "
                                  "które sprawozdanie podpisano, więc paczka została odrzucona.")
                       .arg(id)
                       .arg(cele.size())
                       .arg(wiersze.join(QStringLiteral(", "))));
        }
        // Two kinds are passed over: an identifier this document does not have, which the readers
        // handle, and one inside the signature itself, such as signed properties of the signature.
        if (cele.isEmpty() || wewnatrzElementuPaczki(cele.first(), &podpis))
            continue;
        const ElementXml *cel = cele.first();
        // A report is recognised by its place, Jednostka, then Sprawozdania, then the element, and
        // not by its name. A signed element elsewhere in the package is refused.
        const bool raport = cel->rodzic && cel->rodzic->nazwa == QLatin1String("Sprawozdania") && cel->rodzic->rodzic
                            && cel->rodzic->rodzic->nazwa == QLatin1String("Jednostka");
        if (!raport)
            odrzuc(QStringLiteral("podpis wskazuje element „%1” (identyfikator „%2”, wiersz %3), który nie jest sprawozdaniem "
                                  "paczki; paczka została odrzucona.")
                       .arg(cel->nazwa, id)
                       .arg(cel->wiersz));
        // The inner check knows the report but not the signature; catching its error and throwing
        // again adds the signature's file and line.
        try {
            SprawdzJednostkeIOkres(*cel);
        } catch (const EBladPaczki &e) {
            odrzuc(e.message());
        }
    }
}

// Prepares the object for storing signatures without WczytajPaczke. The calls go in this order:
// this one, ZapiszXmlRaportu for the reports, then PodpisyJednostki or PodpisyPliku, which need
// the identifiers the former registers. The document must stay alive throughout, as its address is
// kept.
void TdtmImport::PoczatekPodpisow(const QString &sciezka, const DokumentXml &dok, const QString &rok, const QString &okres)
{
    zeruj();
    m_sciezka = sciezka;
    m_plik = QFileInfo(sciezka).fileName();
    m_dokument = &dok;
    m_rok = rok;
    m_okres = okres;
    ZbierzIdentyfikatory(*dok.korzen);
}

// The REGON is kept for this report element alone, because m_regon is empty on this path.
// SprawdzJednostkeIOkres prefers it to the package's. The unit id is set first since it selects
// the table.
void TdtmImport::ZapiszXmlRaportu(const ElementXml &raport, int idSpraw, int idJb, const QString &regon)
{
    m_idJb = idJb;
    m_regonRaportu.insert(&raport, regon);
    ZapiszXmlSprawozdania(raport, idSpraw);
}

void TdtmImport::PodpisyJednostki(const ElementXml &podpisy, int idJb)
{
    m_idJb = idJb;
    WczytajPodpisy(podpisy);
}

void TdtmImport::PodpisyPliku()
{
    // Any negative number would do: the id serves here to select the tables of budget units and is
    // not written to a signature row.
    m_idJb = -1;
    WczytajPodpisyXades(m_sciezka);
}

// Compares what a signed report says about its unit and period with what the package loads it as.
// A contradiction throws; a report that does not state them gives an event and is accepted.
void TdtmImport::SprawdzJednostkeIOkres(const ElementXml &raport)
{
    // The number given for this report by ZapiszXmlRaportu, or the package's own when there is
    // none.
    const QString regonPaczki = m_regonRaportu.value(&raport, m_regon);
    const ElementXml *naglowek = nullptr;
    for (const ElementXml *d : raport.dzieci())
        if (d->nazwa == QLatin1String("Naglowek")) {
            naglowek = d;
            break;
        }
    const QString id = raport.atrybut(QStringLiteral("Id"));
    bool jednostka = false, okres = false;
    const auto niezgodne = [&](const ElementXml &e, const QString &co, const QString &paczki) {
        throw EBladPaczki(QStringLiteral("podpisane sprawozdanie „%1” (%2) podaje w elemencie „%3” (wiersz %4) %5 „%6”, "
                                         "a paczka wczytuje je jako %5 „%7”; paczka została odrzucona.")
                              .arg(id, raport.nazwa, e.nazwa)
                              .arg(e.wiersz)
                              .arg(co, e.tekst().trimmed(), paczki));
    };
    for (const ElementXml *d : naglowek ? naglowek->dzieci() : QList<const ElementXml *>()) {
        const QString n = d->nazwa.toUpper();
        const QString t = d->tekst().trimmed();
        if (n == QLatin1String("ROK")) {
            okres = true;
            if (t != m_rok && t != QStringLiteral("20") + m_rok)
                niezgodne(*d, QStringLiteral("rok"), QStringLiteral("20") + m_rok);
        } else if (n == QLatin1String("OKRES")) {
            okres = true;
            // The header may carry the period code or the package's number: for March both "C" and
            // "3" are accepted. When m_typOkresu is empty the conversion gives nothing and the
            // code alone can match.
            if (t != m_okres && PrzeliczOkres(m_typOkresu, t) != m_okres)
                niezgodne(*d, QStringLiteral("okres"), m_okres);
        } else if (n == QLatin1String("REGON")) {
            jednostka = true;
            // The second part is compared only when the header writes it, so nine characters agree
            // with a package that states fourteen.
            const QString regon = t.left(9), regon2 = t.mid(9).trimmed();
            if (regon != regonPaczki.left(9) || (!regon2.isEmpty() && regon2 != regonPaczki.mid(9).trimmed()))
                niezgodne(*d, QStringLiteral("REGON"), regonPaczki);
        } else if (n == QLatin1String("REGON_2")) {
            jednostka = true;
            // Compared even when it is empty: a header with a blank REGON_2 contradicts a package
            // whose number has a second part.
            if (t != regonPaczki.mid(9).trimmed())
                niezgodne(*d, QStringLiteral("REGON_2"), regonPaczki.mid(9).trimmed());
        }
    }
    // The rows the signature covers state the unit where the header does
    // not (the program's own element: a REGON per row, each held to the
    // package's unit as it is read, where the package names its REGON).
    const bool regonZnany = !regonPaczki.trimmed().isEmpty();
    // Rows are looked at only when the header has named no unit. They must agree with the
    // package's number where it has one; if it has none, a stated REGON still counts as naming the
    // unit.
    for (const ElementXml *s : jednostka ? QList<const ElementXml *>() : raport.dzieci())
        for (const ElementXml *p : s->nazwa == QLatin1String("Pozycje") ? s->dzieci() : QList<const ElementXml *>())
            for (const ElementXml *d : p->dzieci()) {
                const QString n = d->nazwa.toUpper();
                const QString t = d->tekst().trimmed();
                if (n == QLatin1String("REGON") && !t.isEmpty()) {
                    jednostka = true;
                    if (regonZnany && t.left(9) != regonPaczki.left(9).trimmed())
                        niezgodne(*d, QStringLiteral("REGON"), regonPaczki.left(9).trimmed());
                } else if (n == QLatin1String("REGON_2") && regonZnany && !t.isEmpty() && t != regonPaczki.mid(9).trimmed()) {
                    niezgodne(*d, QStringLiteral("REGON_2"), regonPaczki.mid(9).trimmed());
                }
            }
    // Either part may be absent on its own, so the message says which of the two the signature
    // does not cover.
    if (!jednostka || !okres)
        zdarzenie(QString(),
                  QStringLiteral("podpis sprawozdania „%1” (%2) nie obejmuje %3: nagłówek sprawozdania ich nie podaje, "
                                 "sprawozdanie przypisano jednostce i okresowi paczki.")
                      .arg(id, raport.nazwa,
                           !jednostka && !okres ? QStringLiteral("jego jednostki ani okresu")
                                                : (!jednostka ? QStringLiteral("jego jednostki") : QStringLiteral("jego okresu"))),
                  &raport);
}

// Reads signatures kept beside the package: for "paczka.xml" the file is "paczka.xml.xades". It is
// optional, and without it nothing happens. The reports must have been stored before, as
// signatures are matched by identifier.
void TdtmImport::WczytajPodpisyXades(const QString &plik)
{
    const QString nazwa = plik + QStringLiteral(".xades");
    if (!QFileInfo::exists(nazwa))
        return;
    DokumentXml dok;
    QString tekstPodpisow;
    // A signature file that cannot be read costs an event and the package goes on without it.
    // Errors found later in the signatures themselves are thrown outside this block and stop the
    // package.
    try {
        dok = CzytajPlik(nazwa);
        tekstPodpisow = TekstDokumentu(nazwa, dok);
    } catch (const EBladPaczki &e) {
        zdarzenie(QString(), QStringLiteral("plik podpisu %1 nie został wczytany: %2").arg(QFileInfo(nazwa).fileName(), e.message()), nullptr);
        return;
    }
    QList<const ElementXml *> podpisy;
    // The file holds either a list of signatures or a single one as its root; both are brought to
    // one list.
    if (dok.korzen->nazwa == QLatin1String("Signatures") || dok.korzen->nazwa == QLatin1String("ds:Signatures"))
        podpisy = dok.korzen->dzieci();
    else
        podpisy << dok.korzen.get();
    const QString tXml = tabela(QStringLiteral("SPRAWOZDXML"));
    const QString tPodpis = tabela(QStringLiteral("SPRAWOZDEPODPIS"));
    const QString plikPodpisu = QFileInfo(nazwa).fileName();
    for (const ElementXml *s : podpisy) {
        if (!jestSygnatura(s->nazwa)) {
            // A signature is read as the file's own element or as a child of
            // its "Signatures": one wrapped in anything else is not, and the
            // report it names would arrive without it unsaid.
            QString opis;
            if (const ElementXml *w = potomekZPrefiksem(*s, QStringLiteral("Signature"))) {
                const ElementXml *info = potomekZPrefiksem(*w, QStringLiteral("SignedInfo"));
                const ElementXml *ref = info ? potomekZPrefiksem(*info, QStringLiteral("Reference")) : nullptr;
                QString id = ref ? ref->atrybut(QStringLiteral("URI")) : QString();
                if (id.startsWith(u'#'))
                    id.remove(0, 1);
                // Tells the user in addition that a report was loaded without this signature, if
                // the identifier it names belongs to one.
                opis = QStringLiteral("podpis (wiersz %1) leży w elemencie „%2”, a podpisy pliku są czytane tylko jako jego główny "
                                      "element albo elementy „Signatures”; nie został wczytany")
                           .arg(w->wiersz)
                           .arg(s->nazwa)
                       + (m_xmlPaczki.contains(id) ? QStringLiteral(", więc sprawozdanie „%1” wczytano bez niego.").arg(id)
                                                   : QStringLiteral("."));
            } else {
                opis = QStringLiteral("element „%1” nie jest podpisem; pominięto go.").arg(s->nazwa);
            }
            // Added directly and not through zdarzenie, which would put the package's file name
            // beside a line number of the signature file.
            m_zdarzenia.append({QString(), 0, QStringLiteral("Plik %1, wiersz %2: %3").arg(plikPodpisu).arg(s->wiersz).arg(opis)});
            continue;
        }
        SprawdzPodpisaneElementy(*s, QFileInfo(nazwa).fileName());
        const ElementXml *info = potomekZPrefiksem(*s, QStringLiteral("SignedInfo"));
        const ElementXml *ref = info ? potomekZPrefiksem(*info, QStringLiteral("Reference")) : nullptr;
        const QString uri = ref ? ref->atrybut(QStringLiteral("URI")) : QString();
        QString id = uri;
        if (id.startsWith(u'#'))
            id.remove(0, 1);
        // The signature belongs to the report of this package that it names.
        const auto it = m_xmlPaczki.constFind(id);
        if (!ref || it == m_xmlPaczki.cend()) {
            zdarzenie(QString(),
                      QStringLiteral("podpis z pliku %1 nie wskazuje sprawozdania tej paczki; pominięto go.").arg(QFileInfo(nazwa).fileName()), s);
            continue;
        }
        const int idSpraw = it->second;
        // For a separate file the whole package text is stored as a second XML row of the report,
        // with TYPPODPISU 1, beside the element's own row with 0.
        Wiersz x{tXml, {}};
        x.wartosci.insert(QStringLiteral("XMLELEMENTID"), uri.left(255));
        x.wartosci.insert(QStringLiteral("WYEKSPORTOWANY_XML"), TekstPaczki());
        x.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
        x.wartosci.insert(QStringLiteral("TYPPODPISU"), 1);
        x.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
        x.wartosci.insert(QStringLiteral("CZY_EPODPISANE"), 0);
        wstaw(x, QStringLiteral("ID_SPRAWXML"));
        // Finds the lowest row of that kind for the report. When two signatures name one report,
        // both are tied to the same row, the one inserted with the first of them.
        const int pierwszy = SqlSprawozdan::wartosc(m_bufor,
                                                    QStringLiteral("SELECT MIN(ID_SPRAWXML) FROM %1 WHERE IDSPRAW=:IDSPRAW AND "
                                                                   "TYPPODPISU=1 AND BUF_ID=:BUF_ID").arg(tXml),
                                                    {{QStringLiteral("IDSPRAW"), idSpraw}, {QStringLiteral("BUF_ID"), m_bufId}})
                                 .toInt();
        m_bufor.execute(QStringLiteral("UPDATE %1 SET CZY_EPODPISANE=1 WHERE ID_SPRAWXML=? AND BUF_ID=?").arg(tXml), {pierwszy, m_bufId});
        Wiersz p{tPodpis, {}};
        // The signature is cut from the text of its own file, because its position there says
        // nothing about the package text.
        const QString dane = elementJakoOtrzymany(tekstPodpisow, *s);
        p.wartosci.insert(QStringLiteral("DANE"), dane);
        p.wartosci.insert(QStringLiteral("CZY_KWALIFIKOWANY"), podpis::PodpisKwalifikowany(dane.toUtf8()) ? 1 : 0);
        p.wartosci.insert(QStringLiteral("ID_SPRAWXML"), pierwszy);
        p.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
        p.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
        p.wartosci.insert(QStringLiteral("DATA_WAZNOSCI"), QDate::currentDate());
        wstaw(p, QStringLiteral("ID_EPODPIS"));
        // Queued in the same form as in WczytajPodpisy, with the name of the signature file, so
        // SprawdzRaporty can treat both sources alike.
        m_podpisyRaportow.append({idSpraw, id, dane, QFileInfo(nazwa).fileName(), s->wiersz});
    }
}

namespace {

// The text a working-version mark of a report's stamp holds.
const QString kWersjaRobocza = QStringLiteral("wersja robocza");

// The stamp a report element's own header states ("Stamp"), empty without one.
QString znacznikElementu(const ElementXml &raport)
{
    // Takes the first STAMP child of a header, in any letter case, and returns its text even when
    // it is empty.
    for (const ElementXml *d : raport.dzieci())
        if (d->nazwa == QLatin1String("Naglowek"))
            for (const ElementXml *k : d->dzieci())
                if (k->nazwa.compare(QLatin1String("STAMP"), Qt::CaseInsensitive) == 0)
                    return k->tekst().trimmed();
    return {};
}

} // namespace

// Decides which of the given reports may be taken as approved. First the signatures are verified
// against the stored element and the rows, then the stamps are compared. A failure does not throw:
// the report stays in the buffer, gets ZDARZIMP=1 and its reasons go to m_robocze.
void TdtmImport::SprawdzRaporty(const QList<int> &raporty)
{
    if (raporty.isEmpty())
        return;
    const QSet<int> tePaczki(raporty.cbegin(), raporty.cend());
    const QString tNaglowek = tabela(QStringLiteral("SPRAWOZD"));
    const QString robocza = QStringLiteral(" Sprawozdanie zostanie wczytane jako wersja robocza (niezatwierdzona).");
    QHash<int, QStringList> powody;
    // Unlike the function of this name in SprawdzPodpisaneElementy, it records and returns, so one
    // report can gather several reasons and the loop goes on to the next.
    const auto odrzuc = [&](int idSpraw, const QString &typ, const QString &plik, qint64 wiersz, const QString &powod,
                            const QString &szczegoly = {}) {
        m_zdarzenia.append({typ, 0, QStringLiteral("Plik %1, wiersz %2: %3").arg(plik).arg(wiersz).arg(powod + robocza)
                                        + (szczegoly.isEmpty() ? QString() : QStringLiteral(" (Szczegóły: %1.)").arg(szczegoly))});
        // Two signatures failing alike give the reason once.
        if (!powody[idSpraw].contains(powod))
            powody[idSpraw] << powod;
    };
    const auto typRaportu = [&](int idSpraw) {
        return SqlSprawozdan::wartosc(m_bufor, QStringLiteral("SELECT TYPSPR FROM %1 WHERE IDSPRAW=:IDSPRAW AND BUF_ID=:BUF_ID").arg(tNaglowek),
                                      {{QStringLiteral("IDSPRAW"), idSpraw}, {QStringLiteral("BUF_ID"), m_bufId}})
            .toString()
            .trimmed();
    };

    // Each signature on the element it names, as the element was received
    // and stored with the report: the rows read are the element's. The
    // chain is checked against the workstation's trusted certificates, as
    // the signature window checks it.
    QHash<int, QString> znacznikiPodpisane;
    // The folder of trusted certificates is set just before the first verification and once per
    // call; with no path given it counts as done.
    bool folderUstawiony = m_plikPodpisu.isEmpty();
    for (const PodpisRaportu &p : std::as_const(m_podpisyRaportow)) {
        if (!tePaczki.contains(p.idSpraw))
            continue;
        // Taking the first element is enough, as SprawdzPodpisaneElementy has refused packages in
        // which a signed identifier names more than one.
        const ElementXml *element = m_identyfikatory.value(p.idElementu).value(0);
        if (!element)
            continue;
        if (!std::exchange(folderUstawiony, true))
            podpis::podpisywacz().UstawFolderZaufanych(podpis::FolderZaufanych(m_plikPodpisu));
        const podpis::WynikWeryfikacji w =
            podpis::podpisywacz().Weryfikuj(podpis::PaczkaWeryfikacji(elementJakoOtrzymany(TekstPaczki(), *element), p.dane));
        if (!w.podpisPoprawny) {
            QString opis = w.opis.trimmed();
            if (opis.isEmpty())
                opis = QStringLiteral("podpis nie jest poprawny.");
            // The sentence about the working version is added right behind this text, so it has to
            // end in a full stop or an ellipsis.
            if (!opis.endsWith(u'.') && !opis.endsWith(QChar(0x2026)))
                opis += u'.';
            // The libraries' own words go to the event (whoever looks into
            // it), never into the reason the load's summary gives.
            odrzuc(p.idSpraw, typRaportu(p.idSpraw), p.plik, p.wiersz,
                   QStringLiteral("podpis sprawozdania „%1” (%2) nie potwierdza jego danych: %3").arg(p.idElementu, element->nazwa, opis),
                   w.szczegoly);
        } else if (const QString r = RoznicaPodpisanego(p.idSpraw, *element); !r.isEmpty()) {
            // The signature holds, but the rows read are not those signed.
            odrzuc(p.idSpraw, typRaportu(p.idSpraw), p.plik, p.wiersz,
                   QStringLiteral("dane sprawozdania „%1” (%2) wczytane z paczki nie są danymi, które podpisano: %3.")
                       .arg(p.idElementu, element->nazwa, r));
        } else if (const QString z = znacznikElementu(*element); !z.isEmpty()) {
            // Reached only when the signature verifies and the rows match the signed element, so
            // the comparison below uses stamps that a signature really covers.
            znacznikiPodpisane.insert(p.idSpraw, z);
        }
    }

    // The stamp: the one the signed report states, and one of the program's
    // names the report's own year, period and type (its unit and version are
    // those of the installation that approved it, which a report forwarded
    // further keeps).
    for (int idSpraw : raporty) {
        const QList<QVariantList> h = db::selectRows(
            m_bufor, QStringLiteral("SELECT STAMP, TYPSPR, ROK, OKRES FROM %1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek),
            {idSpraw, m_bufId});
        if (h.isEmpty())
            continue;
        const QString znacznik = h[0][0].toString().trimmed();
        const QString typ = h[0][1].toString().trimmed(), rok = h[0][2].toString().trimmed(), okres = h[0][3].toString().trimmed();
        // A report without a stamp, or one already marked as a working version, claims no approval
        // that could be compared.
        if (znacznik.isEmpty() || znacznik == kWersjaRobocza)
            continue;
        const ElementXml *element = m_elementyRaportow.value(idSpraw);
        const qint64 wiersz = element ? element->wiersz : 0;
        const auto podpisany = znacznikiPodpisane.constFind(idSpraw);
        // The stored stamp can differ from the signed one because WczytajRozwiniecie may have
        // written it from the extension, which is not the signed report element.
        if (podpisany != znacznikiPodpisane.cend() && *podpisany != znacznik) {
            odrzuc(idSpraw, typ, m_plik, wiersz,
                   QStringLiteral("znacznik „%1” sprawozdania %2 nie jest znacznikiem, który podaje jego podpisany nagłówek („%3”).")
                       .arg(znacznik, typ, *podpisany));
            continue;
        }
        const std::optional<StampCod::DaneZnacznika> d = StampCod::Odczytaj(znacznik);
        if (!d)
            continue;   // another system's code: nothing of the program's to compare
        // A type numbered by no declaration is told by nothing.
        const int numer = StampCod::NumerTypu(typ);
        // Different numbers are held against the report unless neither side is known: with number
        // 0 for the report's type and no type name from the stamp, nothing is said.
        const bool innyTyp = numer != d->numerTypu && (numer != 0 || !d->typSpr.isEmpty());
        if (d->rok != rok || d->okres != okres || innyTyp)
            odrzuc(idSpraw, typ, m_plik, wiersz,
                   QStringLiteral("znacznik „%1” sprawozdania %2 za rok 20%3, okres %4 nie jest jego znacznikiem: podaje rok 20%5, "
                                  "okres %6 i sprawozdanie %7.")
                       .arg(znacznik, typ, rok, okres, d->rok, d->okres,
                            d->typSpr.isEmpty() ? QStringLiteral("innego typu") : QStringLiteral("typu ") + d->typSpr));
    }

    // Runs once per failed report, after both checks, so its reasons are joined into one text and
    // the header is marked a single time.
    for (auto it = powody.cbegin(); it != powody.cend(); ++it) {
        m_bufor.execute(QStringLiteral("UPDATE %1 SET ZDARZIMP=1 WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek), {it.key(), m_bufId});
        m_robocze.insert(it.key(), it.value().join(QLatin1Char(' ')));
    }
}

// Applies the additional data of the package to reports already read. It runs before
// SprawdzRaporty, so a STAMP written here is the one compared with the signed header. An element
// it has no special place for becomes a parameter row.
void TdtmImport::WczytajRozwiniecie(const ElementXml &rozwiniecie)
{
    const QString tNaglowek = tabela(QStringLiteral("SPRAWOZD"));
    const QString tParam = tabela(QStringLiteral("SPRAWOZDPARAMS"));
    for (const ElementXml *r : rozwiniecie.dzieci()) {
        const QString ref = r->atrybut(QStringLiteral("Sprawozdanie"));
        QStringList kandydaci;
        // The reference carries one character before the identifier, which is dropped. Where
        // positions 4 and 5 read "50", a middle part is put in after them: "xRb-50_1" is tried as
        // "Rb-50D--_1", then "Rb-50D-P-_1" and "Rb-50D-G-_1".
        if (ref.mid(4, 2) == QLatin1String("50"))
            for (const QString &wstawka : {QStringLiteral("D--"), QStringLiteral("D-P-"), QStringLiteral("D-G-")})
                kandydaci << (ref.left(6) + wstawka + ref.mid(6)).mid(1);
        else
            kandydaci << ref.mid(1);
        int idSpraw = 0;
        // The first candidate that has a report wins, so the order of the inserted parts above
        // decides when more than one exists.
        for (const QString &k : kandydaci)
            if (!idSpraw && m_xmlPaczki.contains(k))
                idSpraw = m_xmlPaczki.value(k).second;
        if (!idSpraw) {
            zdarzenie(QString(), QStringLiteral("rozwinięcie odnosi się do \"%1\", którego paczka nie zawiera; pominięto je.").arg(ref), r);
            continue;
        }
        for (const ElementXml *d : r->dzieci()) {
            const QString &n = d->nazwa;
            const QString t = d->tekst().trimmed();
            const QVariantList klucz = {idSpraw, m_bufId};
            // The element name goes into the statement as a column name, which is why it is
            // limited to these three. The row object is not inserted; it serves to convert the
            // text to the type of the column.
            if (n == QLatin1String("STAMP") || n == QLatin1String("UWAGI") || n == QLatin1String("DATAWYSLANIA")) {
                Wiersz w{tNaglowek, {}};
                PrzepiszWartosc(*d, n, w);
                m_bufor.execute(QStringLiteral("UPDATE %1 SET %2=? WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek, n),
                                QVariantList{w.wartosci.value(n)} + klucz);
            } else if (n == QLatin1String("DATAZAK")) {
                // An empty element stores the zero date here, while the three columns above get
                // NULL in that case.
                m_bufor.execute(QStringLiteral("UPDATE %1 SET DATAZAK=? WHERE IDSPRAW=? AND BUF_ID=?").arg(tNaglowek),
                                QVariantList{dataElementuPaczki(*d, m_plik)} + klucz);
            } else if (n == QLatin1String("INFORMACJE_DODATKOWE")) {
                // Additional information has a place in the reports whose type
                // declares where it goes (odczytPaczki.informacje).
                const QString typ = SqlSprawozdan::wartosc(m_bufor,
                                                           QStringLiteral("SELECT TYPSPR FROM %1 WHERE IDSPRAW=:IDSPRAW AND BUF_ID=:BUF_ID")
                                                               .arg(tNaglowek),
                                                           {{QStringLiteral("IDSPRAW"), idSpraw}, {QStringLiteral("BUF_ID"), m_bufId}})
                                        .toString()
                                        .trimmed();
                InformacjeDodatkowe(typ, idSpraw, *d);
            } else {
                // Name and value are cut to 60 and 255 characters, so an unknown element is kept
                // as text instead of stopping the package.
                Wiersz w{tParam, {}};
                w.wartosci.insert(QStringLiteral("BUF_ID"), m_bufId);
                w.wartosci.insert(QStringLiteral("IDSPRAW"), idSpraw);
                w.wartosci.insert(QStringLiteral("NAZWA"), n.left(60));
                w.wartosci.insert(QStringLiteral("WARTOSC"), t.left(255));
                wstaw(w);
            }
        }
    }
}

} // namespace import
