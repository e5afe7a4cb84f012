/*
 * Turns stored reports into XML in three forms: a package of one type's reports for a period, a
 * single report as its own document for signing, and a package built from rows the caller
 * supplies. The first two take their columns from the schema catalogue and write each report
 * through zapiszElementSprawozdania, so they share one layout of header and rows. ZapiszPaczke
 * walks the units, asks OtworzSprawozdania for the reports of each, saves the file and only then
 * marks reports as sent. ZapiszPaczkeSigid reads no table and marks nothing. Both packages are
 * built in memory by Dokument and reach the disk in its zapisz.
 */
#include "dispatch/PaczkaXml.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "core/uOkresy.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/TransakcjaSprawozdan.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <optional>

namespace wysylka {

using db::schema::ColumnKind;

namespace {

// The report header of a package: the JBSPRAWOZD columns under the names the
// readers know, then the display column Typ1.
const char *const kNaglowekSprawozdania[] = {
    "IDSPRAW", "ID_JST",    "ID_JB",      "ROK",       "OKRES",      "OKRES2",    "TYPSPR",    "PODTYP",
    "WERSJA",  "DATAROZP",  "DATAZAK",    "DATAWYSLANIA", "DAT_SKW", "OPERATOR",  "LastModify", "LastPrint",
    "NoData",  "AutoSum",   "CountB",     "CountO",    "CountI",     "Aktualne",  "Stamp",     "ZdarzWysl",
    "ZdarzImp", "Uwagi",    "DOPOPR",     "KTOPOPR",   "DOKIEDY",    "KTO",       "ETYKDATA",  "PAPIER",
    "PAPIERDATA", "TESTSTAMP", "TESTSTDATA", "ZRODLODAN", "WERPROG", "CZAST"};

// Looks the table up as it stands at the database version WersjaBazy gives. An empty result means
// the catalogue has no such table there, and the caller decides whether that is an error.
std::optional<db::schema::TableDef> definicjaPaczki(const QString &tabela)
{
    return SchemaCatalogue().tableAt(tabela, WersjaBazy());
}

// For tables a package cannot do without: a missing definition stops the work with an exception,
// where tabeleWierszy accepts it as an empty table.
db::schema::TableDef definicjaWymagana(const QString &tabela)
{
    const auto t = definicjaPaczki(tabela);
    if (!t)
        throw EDatabaseError(QStringLiteral("Brak opisu tabeli %1 w katalogu bazy.").arg(tabela));
    return *t;
}

// Strips spaces from the end only, so leading ones stay. Codes compared or used as keys pass
// through here, because a padded "RB50  " would not equal "RB50".
QString bezDopelnienia(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QString tekst(const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());   // server memos come as UTF-8 bytes
    return v.toString();
}

// Tells a missing value from an empty one: a zero or a text of no length is not "pusta" unless the
// variant itself is null.
bool pusta(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Accepts a date in whichever form the driver returned it. From text only the first ten characters
// count, so "2024-03-31 12:30:00" gives 2024-03-31. Null or unreadable text gives an invalid
// QDate.
QDate data(const QVariant &v)
{
    if (pusta(v))
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return v.toDate();
}

// The counterpart of data() that keeps the time. A bare date becomes the start of that day, and
// text is read whole as ISO. Null gives an invalid QDateTime, which ZapiszPaczke takes to mean
// "not sent yet".
QDateTime moment(const QVariant &v)
{
    if (pusta(v))
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return QDateTime::fromString(v.toString(), Qt::ISODate);
    return v.toDateTime();
}

// Amounts: rounded to the cent, "." and two decimals, never "-0.00".
QString kwota(double x)
{
    // Comparing with zero and assigning zero drops the sign of a negative zero. For -0.004, the
    // product -0.4 rounds to -0, which equals 0.0 and becomes plain 0, so the text is "0.00".
    // ZapiszPaczkeSigid relies on this when it compares the text to find empty amounts.
    double g = std::round(x * 100.0) / 100.0;
    if (g == 0.0)
        g = 0.0;
    return QString::number(g, 'f', 2);
}

QString tekstWartosciPaczki(const QVariant &v, ColumnKind rodzaj)
{
    // A null gives an empty text whatever the kind, so its element is still written but holds
    // nothing. Without this test a null amount would come out as "0.00" and a null integer as "0".
    if (pusta(v))
        return {};
    switch (rodzaj) {
    case ColumnKind::Double:
    case ColumnKind::Numeric:
        return kwota(v.toDouble());
    case ColumnKind::Date:
        return data(v).toString(QStringLiteral("yyyy-MM-dd"));
    case ColumnKind::Timestamp:
        return moment(v).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case ColumnKind::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case ColumnKind::SmallInt:
    case ColumnKind::Integer:
    case ColumnKind::BigInt:
        return QString::number(v.toLongLong());
    // Only fixed-width text loses its trailing spaces. Other text kinds fall to the default branch
    // and keep theirs, since there the spaces may be part of what was stored.
    case ColumnKind::Char:
        return bezDopelnienia(tekst(v));
    default:
        return tekst(v);
    }
}

// XML 1.0 has no place for control characters other than tab and line ends.
QString bezZnakowSterujacych(const QString &s)
{
    // The test works on UTF-16 units. Both halves of a surrogate pair lie far above 0x20, so
    // characters outside the basic plane pass through whole.
    QString w;
    w.reserve(s.size());
    for (const QChar c : s)
        if (c.unicode() >= 0x20 || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            w += c;
    return w;
}

void tekstowy(QXmlStreamWriter &x, const QString &nazwa, const QString &wartosc)
{
    // The writer escapes markup characters such as "<" and "&" by itself. Control characters have
    // no escaped form in XML 1.0, so they must be gone before the text reaches it.
    x.writeTextElement(nazwa, bezZnakowSterujacych(wartosc));
}

// The columns of a table as the database holds them, in the table's order,
// and the select of its rows.
QString listaKolumn(const db::schema::TableDef &t)
{
    // The order of this list is a contract: kolumnyWiersza matches values to columns by position,
    // so a row passed to it has to come from a select built here with the same definition.
    QStringList k;
    for (const auto &c : t.columns)
        k << c.name;
    return k.join(QLatin1Char(','));
}

// One row of a table as children named as its columns.
void kolumnyWiersza(QXmlStreamWriter &x, const db::schema::TableDef &t, const QVariantList &w)
{
    // Stops at the shorter of the two lists, so a row with fewer values than the definition has
    // columns leaves out the last elements and does not read past its end.
    for (int i = 0; i < t.columns.size() && i < w.size(); ++i)
        tekstowy(x, t.columns[i].name, tekstWartosciPaczki(w[i], t.columns[i].kind));
}

// The header columns of a report element, with their kinds.
struct KolumnyNaglowka {
    QStringList kolumny;
    QList<ColumnKind> rodzaje;
};

// Builds the lists by walking kNaglowekSprawozdania, so index i means the same column in that
// array, in `kolumny`, in `rodzaje` and in the selected header row. Anything added to or removed
// from one must keep the others in step. A column the database lacks stops the export here, before
// any report is written.
KolumnyNaglowka kolumnyNaglowka()
{
    const db::schema::TableDef tSpr = definicjaWymagana(QStringLiteral("JBSPRAWOZD"));
    KolumnyNaglowka k;
    for (const char *n : kNaglowekSprawozdania) {
        const auto *c = tSpr.column(QLatin1String(n));
        if (!c)
            throw EDatabaseError(QStringLiteral("Tabela JBSPRAWOZD nie ma kolumny %1.").arg(QLatin1String(n)));
        // The select uses the catalogue's spelling of the name, while the element written later
        // takes its name from kNaglowekSprawozdania, which keeps the readers' spelling, such as
        // "LastModify".
        k.kolumny << c->name;
        k.rodzaje << c->kind;
    }
    return k;
}

// The row tables of an element: the table name and its definition (empty
// when the database lacks it: an empty "Pozycje").
struct TabelaWierszy {
    QString nazwa;
    db::schema::TableDef def;
};

QList<TabelaWierszy> tabeleWierszy(const QStringList &nazwy)
{
    QList<TabelaWierszy> t;
    // A table missing from the catalogue stays in the list with no columns. Its name is still
    // needed for the "tabela" attribute of the empty "Pozycje".
    for (const QString &n : nazwy)
        t << TabelaWierszy{n, definicjaPaczki(n).value_or(db::schema::TableDef{})};
    return t;
}

// The plan row a report of a type kept under one (its plan's key declared,
// or fields its rows take from it) stands under: the row's columns of the
// key and of those fields (VAL1, VAL2, DZIAL, ROZDZIAL), in that order, as
// the plan row `podtyp` holds them; none for another type or without the
// row. They go into the header as attributes "plan" + column, so that a
// report without rows (a negative one) names its plan too, and a reader
// that does not know them passes them over.
QList<QPair<QString, QString>> planNaglowka(db::Database &baza, const QString &typ, const QVariant &podtyp, const QString &przedrostek,
                                            std::optional<int> bufor)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ);
    // Three cases end with no attributes: an unknown type, a type that declares neither a plan key
    // nor plan fields, and a report whose PODTYP is null, zero or negative and so points at no
    // plan row.
    if (!o || (!o->kluczPlanu && o->polaPlanu.isEmpty()) || pusta(podtyp) || podtyp.toInt() <= 0)
        return {};
    // The array is indexed by the value of `p.z`, so its order has to follow that enumeration. It
    // also fixes the order in which the attributes are written.
    static const char *const kKolumny[] = {"VAL1", "VAL2", "DZIAL", "ROZDZIAL"};
    QSet<QString> kolumny;
    // A field with a fixed value in `stala` is not taken from the plan row, so it adds no column.
    for (const OpisTypuSprawozdania::PolePlanu &p : o->polaPlanu)
        if (p.stala.isEmpty())
            kolumny << QLatin1String(kKolumny[int(p.z)]);
    // The key function is called with empty arguments because only the column names of its parts
    // matter here, not their values.
    if (o->kluczPlanu)
        for (const OpisTypuSprawozdania::CzescKluczaPlanu &c : o->kluczPlanu({}, {}))
            kolumny << c.kolumna;
    // Walks kKolumny and not the set, because a QSet has no dependable order. With DZIAL and VAL1
    // collected, the result is VAL1, DZIAL on each run. Key columns outside the four are dropped
    // at this step.
    QStringList wybrane;
    for (const char *k : kKolumny)
        if (kolumny.contains(QLatin1String(k)))
            wybrane << QLatin1String(k);
    if (wybrane.isEmpty())
        return {};
    const QList<QVariantList> r = db::selectRows(
        baza, QStringLiteral("SELECT %1 FROM %2JBSPRAWPLAN WHERE PODTYP=?%3")
                  .arg(wybrane.join(QLatin1Char(',')), przedrostek, bufor ? QStringLiteral(" AND BUF_ID=?") : QString()),
        bufor ? QVariantList{podtyp, *bufor} : QVariantList{podtyp});
    if (r.isEmpty())
        return {};
    // Values are matched to names by position in `wybrane`, which also formed the select. Only the
    // first row found is used. A chosen VAL1 and DZIAL become the attributes "planVAL1" and
    // "planDZIAL".
    QList<QPair<QString, QString>> plan;
    for (qsizetype i = 0; i < wybrane.size(); ++i)
        plan.append({QStringLiteral("plan") + wybrane.at(i), bezZnakowSterujacych(bezDopelnienia(tekst(r[0].value(i))))});
    return plan;
}

// One report element: "Naglowek" with the header columns and "Typ1", then a
// "Pozycje" per row table with a "Pozycja" per row (`warunek` narrows the
// rows, its values bound). `id`, when given, is the element's "Id". False
// when the report has no header.
// `bufor`: the report is read from this workstation's copies of the tables
// in the import buffer ("BUF_" tables, rows of that BUF_ID).
bool zapiszElementSprawozdania(QXmlStreamWriter &x, db::Database &baza, const KolumnyNaglowka &k, int idSpraw,
                               const QString &element, const QList<TabelaWierszy> &tabele, const QString &id = {},
                               const QString &warunek = {}, const QVariantList &wartosciWarunku = {},
                               std::optional<int> bufor = std::nullopt)
{
    const QString przedrostek = bufor ? QStringLiteral("BUF_") : QString();
    QString zBufora;
    // `klucz` holds the bound values in the order of the question marks: IDSPRAW first, then
    // BUF_ID when the buffer is read. Every select that puts `zBufora` straight after IDSPRAW=?
    // can reuse it unchanged.
    QVariantList klucz{idSpraw};
    if (bufor) {
        zBufora = QStringLiteral(" AND BUF_ID=?");
        klucz << *bufor;
    }
    const QList<QVariantList> nag = db::selectRows(
        baza, QStringLiteral("SELECT %1 FROM %2JBSPRAWOZD WHERE IDSPRAW=?%3").arg(k.kolumny.join(QLatin1Char(',')), przedrostek, zBufora),
        klucz);
    // Leaves before anything is written, so a caller that gets false can go on with the next
    // report without a half-open element in the document.
    if (nag.isEmpty())
        return false;
    x.writeStartElement(element);
    if (!id.isEmpty())
        x.writeAttribute(QStringLiteral("Id"), id);
    x.writeStartElement(QStringLiteral("Naglowek"));
    x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("SPRAWOZD"));
    // The plan attributes have to be written now: the writer accepts attributes only directly
    // after the start of an element, before its first child. They are skipped if either column is
    // missing from the header list.
    const qsizetype kolTypu = k.kolumny.indexOf(QStringLiteral("TYPSPR")), kolPlanu = k.kolumny.indexOf(QStringLiteral("PODTYP"));
    if (kolTypu >= 0 && kolPlanu >= 0)
        for (const auto &[nazwa, wartosc] :
             planNaglowka(baza, bezDopelnienia(tekst(nag[0].value(kolTypu))).trimmed(), nag[0].value(kolPlanu), przedrostek, bufor))
            x.writeAttribute(nazwa, wartosc);
    for (int i = 0; i < k.kolumny.size(); ++i)
        tekstowy(x, QLatin1String(kNaglowekSprawozdania[i]), tekstWartosciPaczki(nag[0].value(i), k.rodzaje[i]));
    // The names are a display column of the wizard's list only.
    tekstowy(x, QStringLiteral("Typ1"), QString());
    x.writeEndElement();
    for (const TabelaWierszy &t : tabele) {
        const db::schema::TableDef &td = t.def;
        x.writeStartElement(QStringLiteral("Pozycje"));
        x.writeAttribute(QStringLiteral("tabela"), t.nazwa);
        // A table without IDSPRAW but with PARENT is a tree of positions shared by reports, so its
        // rows cannot be selected by report. The numbers needed are gathered from the other row
        // tables and followed upwards.
        if (!td.columns.isEmpty() && !td.column(QStringLiteral("IDSPRAW")) && td.column(QStringLiteral("PARENT"))) {
            // The positions the report's rows name (a balance sheet's, by the
            // table's key) and those above them, which place them.
            const QString kluczPozycji = td.columns.first().name;
            // `pozycje` holds the positions already taken and `nowe` those found in the last step
            // whose parents are still to be read. The first column of the tree table serves as its
            // key, and a row table takes part only if it has a column of that name.
            QSet<int> pozycje, nowe;
            for (const TabelaWierszy &r : tabele)
                if (r.def.column(QStringLiteral("IDSPRAW")) && r.def.column(kluczPozycji))
                    for (const QVariantList &w : db::selectRows(
                             baza, QStringLiteral("SELECT %1 FROM %2%3 WHERE IDSPRAW=?%4").arg(kluczPozycji, przedrostek, r.def.name, zBufora), klucz))
                        if (!pusta(w[0]))
                            nowe.insert(w[0].toInt());
            // Climbs one level per pass. If the rows name 7 and 9, both under 3, the first pass
            // takes 7 and 9 and finds 3; the second takes 3, finds parent 0 and ends. Skipping
            // positions already in `pozycje` also makes a loop of parents come to an end.
            while (!nowe.isEmpty()) {
                pozycje += nowe;
                QStringList lista;
                for (int id : std::as_const(nowe))
                    lista << QString::number(id);
                // Cleared only after the list for the query is built, and before the answers are
                // added, so that the next pass sees the newly found parents alone.
                nowe.clear();
                for (const QVariantList &w : db::selectRows(
                         baza, QStringLiteral("SELECT PARENT FROM %1%2 WHERE %3 IN (%4)%5")
                                   .arg(przedrostek, td.name, kluczPozycji, lista.join(QLatin1Char(',')), zBufora),
                         bufor ? QVariantList{*bufor} : QVariantList{}))
                    if (!pusta(w[0]) && w[0].toInt() != 0 && !pozycje.contains(w[0].toInt()))
                        nowe.insert(w[0].toInt());
            }
            // A set gives its members in no fixed order. Sorting makes the same report produce its
            // positions in the same order each time, which matters for text that is to be signed.
            QList<int> kolejne(pozycje.cbegin(), pozycje.cend());
            std::sort(kolejne.begin(), kolejne.end());
            QSet<int> zapisane;
            for (int id : std::as_const(kolejne))
                for (const QVariantList &r : db::selectRows(
                         baza, QStringLiteral("SELECT %1 FROM %2%3 WHERE %4=?%5").arg(listaKolumn(td), przedrostek, td.name, kluczPozycji, zBufora),
                         bufor ? QVariantList{id, *bufor} : QVariantList{id}))
                    if (!zapisane.contains(id)) {
                        // A position once, whatever copies the buffer holds.
                        zapisane.insert(id);
                        x.writeStartElement(QStringLiteral("Pozycja"));
                        kolumnyWiersza(x, td, r);
                        x.writeEndElement();
                    }
        } else if (!td.columns.isEmpty() && td.column(QStringLiteral("IDSPRAW"))) {
            // The bound values must follow the text: IDSPRAW, then BUF_ID if used, then those of
            // `warunek`. As the condition is joined with AND, one that contains OR has to bring
            // its own brackets.
            QString sqlW = QStringLiteral("SELECT %1 FROM %2%3 WHERE IDSPRAW=?%4").arg(listaKolumn(td), przedrostek, td.name, zBufora);
            QVariantList w = klucz;
            if (!warunek.isEmpty()) {
                sqlW += QStringLiteral(" AND ") + warunek;
                w += wartosciWarunku;
            }
            // Rows follow IDD where the table has it; otherwise their order is left to the
            // database.
            if (td.column(QStringLiteral("IDD")))
                sqlW += QStringLiteral(" ORDER BY IDD");
            for (const QVariantList &r : db::selectRows(baza, sqlW, w)) {
                x.writeStartElement(QStringLiteral("Pozycja"));
                kolumnyWiersza(x, td, r);
                x.writeEndElement();
            }
        }
        x.writeEndElement();
    }
    x.writeEndElement();
    return true;
}

// The document: a byte-order mark, then the indented XML.
class Dokument {
public:
    // The byte-order mark goes into the buffer before the writer is attached, so it stands ahead
    // of the XML declaration. The document grows in `m_dane`, and no file exists until zapisz is
    // called.
    Dokument()
    {
        m_bufor.setBuffer(&m_dane);
        m_bufor.open(QIODevice::WriteOnly);
        m_bufor.write("\xEF\xBB\xBF");
        x.setDevice(&m_bufor);
        x.setAutoFormatting(true);
        x.setAutoFormattingIndent(2);
        x.writeStartDocument();
    }
    // Saves the document at once: an earlier file of the name stays until
    // the new one is complete.
    void zapisz(const QString &plik)
    {
        // Ends the document and closes the buffer, so it is called once, as the last step.
        // writeEndDocument also closes elements left open. A writer error is checked before the
        // disk is touched.
        x.writeEndDocument();
        if (x.hasError())
            throw Exception(QStringLiteral("Nie udało się przygotować pliku XML %1.").arg(QDir::toNativeSeparators(plik)));
        m_bufor.close();
        const QFileInfo fi(plik);
        if (!fi.absoluteDir().exists() && !QDir().mkpath(fi.absolutePath()))
            throw Exception(QStringLiteral("Nie można utworzyć katalogu %1.").arg(QDir::toNativeSeparators(fi.absolutePath())));
        // QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing
        // or committing fails, the exception leaves a file already under that name as it was. A
        // short write counts as failure too.
        QSaveFile f(plik);
        if (!f.open(QIODevice::WriteOnly) || f.write(m_dane) != m_dane.size() || !f.commit())
            throw Exception(QStringLiteral("Nie udało się zapisać pliku %1:\n%2")
                                .arg(QDir::toNativeSeparators(plik), f.errorString()));
    }
    QXmlStreamWriter x;

private:
    QByteArray m_dane;
    QBuffer m_bufor;
};

} // namespace

// The folder serves NazwaPlikuXml when it proposes a path; ZapiszPaczke writes to whatever path it
// is given.
TdtmArchX::TdtmArchX(db::Database &baza, QString folderTemp) : m_baza(baza), m_folderTemp(std::move(folderTemp)) {}

namespace {

// The package layout of the type written under the code `typ`, as its family
// declares it; nullptr when packages do not carry it.
const OpisTypuSprawozdania::Paczka *paczkaTypu(const QString &typ)
{
    // A type may travel under another code than its own: `paczka.kod` is compared when set, and
    // the type's own code otherwise. Types without an element name are passed over, and the first
    // match wins.
    const QString t = typ.trimmed();
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!o.paczka.element.isEmpty() && (o.paczka.kod.isEmpty() ? o.kod : o.paczka.kod) == t)
            return &o.paczka;
    return nullptr;
}

} // namespace

QString TdtmArchX::ElementTypu(const QString &typ)
{
    const OpisTypuSprawozdania::Paczka *p = paczkaTypu(typ);
    return p ? p->element : QString();
}

QStringList TdtmArchX::TabeleTypu(const QString &typ)
{
    const OpisTypuSprawozdania::Paczka *p = paczkaTypu(typ);
    return p ? p->tabele : QStringList();
}

// Units are read for one period, because JBOBS keeps them by year and period. The order by ID_JB
// is the one ZapiszPaczke uses as well.
QList<JednostkaPaczki> TdtmArchX::OtworzJednostki(const QString &rok, const QString &okres) const
{
    QList<JednostkaPaczki> wynik;
    for (const QVariantList &r : db::selectRows(
             m_baza, QStringLiteral("SELECT ID_JB, NAZWA, REGON, REGON_2 FROM JBOBS WHERE ROK=? AND OKRES=? ORDER BY ID_JB"),
             {rok, okres})) {
        JednostkaPaczki j;
        j.idJb = r[0].toInt();
        j.nazwa = bezDopelnienia(tekst(r[1]));
        j.regon = bezDopelnienia(tekst(r[2]));
        j.regon2 = bezDopelnienia(tekst(r[3]));
        wynik << j;
    }
    return wynik;
}

QList<SprawozdaniePaczki> TdtmArchX::OtworzSprawozdania(const QString &typ, const QString &rok, int idJb,
                                                        const QString &okres, bool nazwy) const
{
    // Units with an unapproved version of a type in the period.
    QSet<QString> otwarte;
    {
        // This query looks at all stored versions, not only the current ones, and is not narrowed
        // by `typ`. One unapproved version is enough to hold back the unit's reports of that type.
        QString sql = QStringLiteral("SELECT ID_JB, TYPSPR, DATAZAK FROM JBSPRAWOZD WHERE ROK=? AND OKRES=?");
        QVariantList w = {rok, okres};
        if (idJb > 0) {
            sql += QStringLiteral(" AND ID_JB=?");
            w << idJb;
        }
        // The key joins unit and type, for example "12|RB50". The check further down builds it in
        // the same way, with the padding removed from the type, or the two would not meet.
        for (const QVariantList &r : db::selectRows(m_baza, sql, w))
            if (!NaglowkiSprawozdan::Zatwierdzona(data(r[2])))
                otwarte << QString::number(r[0].toInt()) + QLatin1Char('|') + bezDopelnienia(tekst(r[1]));
    }

    // The join with JBSPRAWAKT keeps only the reports named there, so superseded versions do not
    // enter a package. The fields below are read by their position in this select.
    QString sql = QStringLiteral(
        "SELECT S.IDSPRAW, S.ID_JB, S.TYPSPR, S.CZAST, S.WERSJA, S.DAT_SKW, S.DATAZAK, S.DATAROZP, S.DATAWYSLANIA, "
        "S.COUNTB, S.COUNTO, S.COUNTI, S.STAMP FROM JBSPRAWOZD S JOIN JBSPRAWAKT A ON A.IDSPRAW=S.IDSPRAW "
        "WHERE S.ROK=? AND S.OKRES=?");
    QVariantList w = {rok, okres};
    if (!typ.isEmpty()) {
        sql += QStringLiteral(" AND A.TYPSPR=?");
        w << typ;
    }
    if (idJb > 0) {
        sql += QStringLiteral(" AND S.ID_JB=?");
        w << idJb;
    }
    sql += QStringLiteral(" ORDER BY S.ID_JB, S.TYPSPR, S.CZAST, S.IDSPRAW");

    QHash<QString, QString> nazwyTypow;
    QHash<int, QString> nazwyCzesci;
    QHash<int, QString> nazwyJednostek;
    // The three dictionaries are read once and kept in hashes, which saves a query for each
    // report. ZapiszPaczke does not ask for names and so avoids these reads.
    if (nazwy) {
        for (const QVariantList &r : db::selectRows(m_baza, QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR")))
            nazwyTypow.insert(bezDopelnienia(tekst(r[0])), bezDopelnienia(tekst(r[1])));
        for (const QVariantList &r : db::selectRows(m_baza, QStringLiteral("SELECT CZAST, NAZWA FROM S_SPRCZAST")))
            nazwyCzesci.insert(r[0].toInt(), bezDopelnienia(tekst(r[1])));
        for (const JednostkaPaczki &j : OtworzJednostki(rok, okres))
            nazwyJednostek.insert(j.idJb, j.nazwa);
    }

    QList<SprawozdaniePaczki> wynik;
    for (const QVariantList &r : db::selectRows(m_baza, sql, w)) {
        SprawozdaniePaczki s;
        s.idSprawozdania = r[0].toInt();
        s.idJb = r[1].toInt();
        s.typ = bezDopelnienia(tekst(r[2]));
        if (otwarte.contains(QString::number(s.idJb) + QLatin1Char('|') + s.typ))
            continue;
        s.czast = r[3].toInt();
        s.wersja = r[4].toInt();
        s.datSkw = data(r[5]);
        s.dataZak = data(r[6]);
        s.dataRozp = data(r[7]);
        s.dataWyslania = moment(r[8]);
        s.countB = r[9].toInt();
        s.countO = r[10].toInt();
        s.countI = r[11].toInt();
        s.stamp = bezDopelnienia(tekst(r[12]));
        if (nazwy) {
            // A code absent from a dictionary gives an empty text, so the report stays in the list
            // with part of its name blank.
            s.typ1 = nazwyTypow.value(s.typ) + QLatin1Char(' ') + nazwyCzesci.value(s.czast);
            s.nazwaJb = nazwyJednostek.value(s.idJb);
        }
        wynik << s;
    }
    return wynik;
}

QString TdtmArchX::NazwaPlikuXml(const QString &typ, const QString &rok, const QString &okres, int idJb) const
{
    // The parts are joined without separators. For a single unit both REGON fields follow, which
    // keeps the files of different units apart; with `idJb` of zero or less the name covers all
    // units and the database is not asked.
    QString nazwa = QStringLiteral("sprawoJB") + rok + okres + typ;
    if (idJb > 0) {
        const QList<QVariantList> r = db::selectRows(
            m_baza, QStringLiteral("SELECT REGON, REGON_2 FROM JBOBS WHERE ROK=? AND OKRES=? AND ID_JB=?"), {rok, okres, idJb});
        if (!r.isEmpty())
            nazwa += bezDopelnienia(tekst(r[0][0])).trimmed() + bezDopelnienia(tekst(r[0][1])).trimmed();
    }
    return QDir(m_folderTemp).filePath(nazwa + QStringLiteral(".xml"));
}

WynikPaczki TdtmArchX::ZapiszPaczke(const QString &plik, const QString &typ, const QString &rok,
                                    const QString &okres, int idJb)
{
    WynikPaczki wynik;
    wynik.plik = plik;
    // Holds only reports without a sending date, while `wynik.zapisane` lists everything written.
    // A package made again therefore contains reports sent earlier but leaves their first date
    // alone.
    QList<int> doOznaczenia;
    try {
        // The definitions are fetched before the document is begun, so a missing table or header
        // column ends the work with no file written and nothing marked.
        const db::schema::TableDef tJbobs = definicjaWymagana(QStringLiteral("JBOBS"));
        const KolumnyNaglowka naglowek = kolumnyNaglowka();
        const QString element = ElementTypu(typ);
        const QList<TabelaWierszy> tabele = tabeleWierszy(TabeleTypu(typ));

        Dokument d;
        QXmlStreamWriter &x = d.x;
        x.writeStartElement(QStringLiteral("PaczkaSprawozdan"));
        x.writeStartElement(QStringLiteral("Okres"));
        tekstowy(x, QStringLiteral("Rok"), rok);
        tekstowy(x, QStringLiteral("Okres"), okres);
        x.writeEndElement();

        x.writeStartElement(QStringLiteral("Jednostki"));
        QString sqlJ = QStringLiteral("SELECT %1 FROM JBOBS WHERE ROK=? AND OKRES=?").arg(listaKolumn(tJbobs));
        QVariantList wJ = {rok, okres};
        if (idJb > 0) {
            sqlJ += QStringLiteral(" AND ID_JB=?");
            wJ << idJb;
        }
        sqlJ += QStringLiteral(" ORDER BY ID_JB");
        // The select is built from the same definition, so a column's index in `tJbobs` is also
        // its place in the row.
        const int kolIdJb = tJbobs.columnIndex(QStringLiteral("ID_JB"));
        for (const QVariantList &j : db::selectRows(m_baza, sqlJ, wJ)) {
            ++wynik.jednostki;
            x.writeStartElement(QStringLiteral("Jednostka"));
            x.writeStartElement(QStringLiteral("Naglowek"));
            x.writeAttribute(QStringLiteral("tabela"), QStringLiteral("JBOBS"));
            kolumnyWiersza(x, tJbobs, j);
            x.writeEndElement();

            x.writeStartElement(QStringLiteral("Sprawozdania"));
            const int jednostka = j.value(kolIdJb).toInt();
            // A type that packages do not carry gives an empty list. The file is still made, with
            // its units and an empty "Sprawozdania" in each.
            const QList<SprawozdaniePaczki> lista = element.isEmpty() ? QList<SprawozdaniePaczki>()
                                                                      : OtworzSprawozdania(typ, rok, jednostka, okres);
            for (const SprawozdaniePaczki &s : lista) {
                // A report whose header can no longer be read is passed over and enters neither
                // list, so it is not marked as sent.
                if (!zapiszElementSprawozdania(x, m_baza, naglowek, s.idSprawozdania, element, tabele))
                    continue;
                wynik.zapisane << s.idSprawozdania;
                if (!s.dataWyslania.isValid())
                    doOznaczenia << s.idSprawozdania;
            }
            x.writeEndElement();   // Sprawozdania
            x.writeEndElement();   // Jednostka
        }
        x.writeEndElement();   // Jednostki
        x.writeEndElement();   // PaczkaSprawozdan
        d.zapisz(plik);
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Nie udało się zapisać paczki sprawozdań %1:\n%2")
                            .arg(QDir::toNativeSeparators(plik), e.message()));
    }

    // The file is saved: only now are its reports marked as sent, all at once.
    try {
        TransakcjaSprawozdan tr(&m_baza);
        // Taken once, so all reports of the package get the same moment.
        const QDateTime chwila = teraz();
        // The condition on DATAWYSLANIA is tested again at the update, so a date set since the
        // list was read is not overwritten.
        for (int id : doOznaczenia)
            m_baza.execute(QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=? WHERE IDSPRAW=? AND DATAWYSLANIA IS NULL"),
                           {chwila, id});
        tr.zatwierdz();
    } catch (const Exception &e) {
        // A package whose reports are not marked is not left to be sent.
        QFile::remove(plik);
        throw Exception(QStringLiteral("Nie udało się oznaczyć sprawozdań paczki %1 jako wysłanych; plik usunięto.\n%2")
                            .arg(QDir::toNativeSeparators(plik), e.message()));
    }
    // Filled in only after the commit, so the caller learns of marked reports only when the marks
    // are stored.
    wynik.oznaczone = doOznaczenia;
    return wynik;
}

QString TdtmArchX::ElementSprawozdania(const QString &typ)
{
    // Chooses the name in three steps: the one the type declares, then "Rb-" and the rest of the
    // code, so an undeclared "RB50" gives "Rb-50", then a general name from ASCII letters and
    // digits, so "K_1" gives "Sprawozdanie-K1". A code with none of these ends in "X", and RB
    // alone takes the general form.
    const QString t = typ.trimmed();
    const QString e = ElementTypu(t);
    if (!e.isEmpty())
        return e;
    if (t.startsWith(QLatin1String("RB")) && t.size() > 2)
        return QStringLiteral("Rb-") + t.mid(2);
    QString nazwa;
    for (const QChar c : t)
        if (c.isLetterOrNumber() && c.unicode() < 0x80)
            nazwa += c;
    return QStringLiteral("Sprawozdanie-") + (nazwa.isEmpty() ? QStringLiteral("X") : nazwa);
}

QString TdtmArchX::IdElementu(int idSpraw, const QString &czesc)
{
    // Begins with a word because an XML identifier may not start with a digit. Report 15 with part
    // "D" gives "Sprawozdanie-15-D", so its two parts have different identifiers.
    QString id = QStringLiteral("Sprawozdanie-") + QString::number(idSpraw);
    if (!czesc.trimmed().isEmpty())
        id += QLatin1Char('-') + czesc.trimmed();
    return id;
}

QStringList TdtmArchX::TabeleXml(const QString &typ, const QString &rok, const QString &okres)
{
    // Collects tables in order of preference: the package's, those copied with the report, then
    // the older lists if nothing was found. Each addition is checked against the list, because a
    // table named twice would have its rows written twice.
    const QString t = typ.trimmed();
    const QDate koniec = uOkresy::KoniecOkresu(rok.trimmed(), okres.trimmed());
    // Periods ending on or after 1 January 2008 use the newer tables. A period whose end cannot be
    // worked out counts as new.
    const bool nowe = !koniec.isValid() || koniec >= QDate(2008, 1, 1);
    // The package's tables, then every table whose rows the report is made
    // of (those the import copies: Rb-Z's reporting units, Rb-NDS's
    // supplement), so that a signature covers each of its rows.
    QStringList nazwy = TabeleTypu(t);
    if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(t, koniec))
        for (const OpisTypuSprawozdania::TabelaKopii &k : o->tabeleKopii)
            if (!nazwy.contains(k.tabela))
                nazwy << k.tabela;
    // Asked only while the list is still empty, so a type that declares its tables does not get
    // others mixed in.
    if (nazwy.isEmpty())
        nazwy = TabeleSprawozdan::TabeleTypu(t, nowe);
    // A type whose family is not registered: the table of its code.
    if (nazwy.isEmpty() && !TabeleSprawozdan::TabelaKodu(t, nowe).isEmpty())
        nazwy << TabeleSprawozdan::TabelaKodu(t, nowe);
    // Rows that name the unit's balance positions carry them along, so that
    // the receiver can place them (and the signature covers where they stand).
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(t, koniec);
    // The positions table may stand last, because zapiszElementSprawozdania searches the whole
    // table list for the rows that name positions.
    if (o && o->wczytywanie.pozycjeBilansu)
        if (const OpisTypuSprawozdania::Bilans *b = TypySprawozdan::Bilans(t); b && !b->pozycje.isEmpty() && !nazwy.contains(b->pozycje))
            nazwy << b->pozycje;
    return nazwy;
}

namespace {

// One report's own XML from the stored tables, or from this workstation's
// copies of them in the import buffer (`bufor`).
XmlSprawozdania xmlSprawozdania(db::Database &baza, int idSpraw, const QString &czesc, std::optional<int> bufor)
{
    // An empty part means the whole report. Any value but "D" or "W" is refused here, outside the
    // try block, so this message reaches the user without the general one in front.
    const QString cz = czesc.trimmed();
    if (!cz.isEmpty() && cz != QLatin1String("D") && cz != QLatin1String("W"))
        throw Exception(QStringLiteral("Nieznana część sprawozdania \"%1\".").arg(cz));
    try {
        const QString przedrostek = bufor ? QStringLiteral("BUF_") : QString();
        const QList<QVariantList> h = db::selectRows(
            baza, QStringLiteral("SELECT TYPSPR, ROK, OKRES FROM %1JBSPRAWOZD WHERE IDSPRAW=?%2")
                      .arg(przedrostek, bufor ? QStringLiteral(" AND BUF_ID=?") : QString()),
            bufor ? QVariantList{idSpraw, *bufor} : QVariantList{idSpraw});
        if (h.isEmpty())
            throw Exception(QStringLiteral("Nie znaleziono sprawozdania o identyfikatorze %1.").arg(idSpraw));
        const QString typ = bezDopelnienia(tekst(h[0][0])).trimmed();
        const QStringList nazwy = TdtmArchX::TabeleXml(typ, bezDopelnienia(tekst(h[0][1])), bezDopelnienia(tekst(h[0][2])));
        // Stays empty for a whole report. With a part it is added to the select of every row table
        // that has IDSPRAW, so a part can be asked for only where those tables have a SYMBOL
        // column. The header is the same in both parts.
        QString warunek;
        QVariantList wartosci;
        if (!cz.isEmpty()) {
            // An Rb-50 report in two parts: the revenue rows ("D"), the
            // expenditure rows of every kind ("W", "A", "B").
            warunek = cz == QLatin1String("D") ? QStringLiteral("SYMBOL=?") : QStringLiteral("(SYMBOL IS NULL OR SYMBOL<>?)");
            // Both conditions bind the same "D", one as equal and one as different. Rows with
            // SYMBOL "D" fall into the first part, and those with "W", "A", "B" or null into the
            // second, so no row is in both or in neither.
            wartosci << QStringLiteral("D");
        }
        XmlSprawozdania wynik;
        // The same text is written as the element's "Id" and returned to the caller, so a
        // signature can refer to the element by it.
        wynik.idElementu = TdtmArchX::IdElementu(idSpraw, cz);
        QByteArray dane;
        QBuffer bufer(&dane);
        bufer.open(QIODevice::WriteOnly);
        QXmlStreamWriter x(&bufer);
        // Indenting would add white space between the elements and so change the text to be
        // signed. No document start is written either: the result is the bare report element.
        x.setAutoFormatting(false);
        if (!zapiszElementSprawozdania(x, baza, kolumnyNaglowka(), idSpraw, TdtmArchX::ElementSprawozdania(typ), tabeleWierszy(nazwy),
                                       wynik.idElementu, warunek, wartosci, bufor))
            throw Exception(QStringLiteral("Nie znaleziono sprawozdania o identyfikatorze %1.").arg(idSpraw));
        if (x.hasError())
            throw Exception(QStringLiteral("Nie udało się przygotować dokumentu XML."));
        bufer.close();
        wynik.xml = QString::fromUtf8(dane);
        // No line ends, whatever the texts held: the stored XML is one line.
        wynik.xml.remove(QStringLiteral("\r\n"));
        if (wynik.xml.isEmpty())
            throw Exception(QStringLiteral("Dokument XML sprawozdania jest pusty."));
        return wynik;
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("Nie udało się przygotować XML sprawozdania do podpisu:\n%1").arg(e.message()));
    }
}

} // namespace

XmlSprawozdania TdtmArchX::XmlJednegoSprawozdania(int idSpraw, const QString &czesc) const
{
    return xmlSprawozdania(m_baza, idSpraw, czesc, std::nullopt);
}

// The copies are found by `bufId` together with the report number, so `bufor` has to be the
// database that holds the "BUF_" tables.
XmlSprawozdania TdtmArchX::XmlSprawozdaniaZBufora(db::Database &bufor, int bufId, int idSpraw, const QString &czesc)
{
    return xmlSprawozdania(bufor, idSpraw, czesc, bufId);
}

void TdtmArchX::ZapiszPaczkeSigid(const QList<WierszSigid> &wiersze, const QString &plik, const QString &okres,
                                  const QString &rok, const QString &czesc, const QList<JednostkaSigid> &jednostki,
                                  const QHash<int, DatySigid> &daty)
{
    // Any part other than "D" is treated as expenditure. This one flag then picks the date,
    // version, amount, report element and amount element, so they cannot disagree within a file.
    const bool dochody = czesc == QLatin1String("D");
    const QString kod = okres.trimmed().toUpper();
    // A single digit from 1 to 4 is a quarter and goes out unchanged. Other codes are labelled as
    // months.
    const bool kwartal = kod.size() == 1 && kod[0] >= QLatin1Char('1') && kod[0] <= QLatin1Char('4');
    // Month letters become numbers by their distance from "A": "C" gives 67 - 65 + 1 = 3 and "L"
    // gives 12. A code outside A to L is written as it came, in upper case.
    QString numer = kod;
    if (!kwartal && kod.size() == 1 && kod[0] >= QLatin1Char('A') && kod[0] <= QLatin1Char('L'))
        numer = QString::number(kod[0].unicode() - 'A' + 1);

    Dokument d;
    QXmlStreamWriter &x = d.x;
    x.writeStartElement(QStringLiteral("PaczkaSprawozdan"));
    x.writeStartElement(QStringLiteral("Okres"));
    // The year is expected as two digits: "24" becomes "2024".
    tekstowy(x, QStringLiteral("Rok"), QStringLiteral("20") + rok);
    tekstowy(x, QStringLiteral("TypOkresu"), kwartal ? QStringLiteral("Kwartal") : QStringLiteral("Miesiac"));
    tekstowy(x, QStringLiteral("Okres"), numer);
    x.writeEndElement();

    x.writeStartElement(QStringLiteral("Jednostki"));
    for (const JednostkaSigid &j : jednostki) {
        // A unit missing from `daty` gets an empty entry with invalid dates, and the test below
        // then leaves it out.
        const DatySigid dt = daty.value(j.idJb);
        const QDate dataCzesci = dochody ? dt.dataD : dt.dataW;
        QList<WierszSigid> swoje;
        for (const WierszSigid &w : wiersze)
            if (w.idJb == j.idJb)
                swoje << w;
        // Tested before the element is opened, so a unit without a date for this part or without
        // rows leaves no trace. A unit whose rows are all zero does pass and gets an empty
        // "Pozycje".
        if (!dataCzesci.isValid() || swoje.isEmpty())
            continue;
        x.writeStartElement(QStringLiteral("Jednostka"));
        tekstowy(x, QStringLiteral("Nazwa"), j.nazwa);
        tekstowy(x, QStringLiteral("Typ"), QStringLiteral("JB"));
        tekstowy(x, QStringLiteral("Regon"), j.regon + j.regon2);
        tekstowy(x, QStringLiteral("WK"), j.wk);
        tekstowy(x, QStringLiteral("PK"), j.pk);
        tekstowy(x, QStringLiteral("GT"), j.gt);
        tekstowy(x, QStringLiteral("PT"), j.pt);
        x.writeStartElement(QStringLiteral("Sprawozdania"));
        x.writeStartElement(dochody ? QStringLiteral("Rb-27s") : QStringLiteral("Rb-28s"));
        x.writeStartElement(QStringLiteral("Naglowek"));
        tekstowy(x, QStringLiteral("DataSprawozdania"), dataCzesci.toString(QStringLiteral("yyyy-MM-dd")));
        tekstowy(x, QStringLiteral("Wersja"), dochody ? dt.wersjaD : dt.wersjaW);
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("Pozycje"));
        for (const WierszSigid &w : swoje) {
            // The amount is judged by its written form, not by its exact value: 0.004 and -0.004
            // both read "0.00" and are skipped, while 0.006 is kept as "0.01". No row in the file
            // can therefore show a zero amount.
            const double kw = dochody ? w.dochody : w.wydatki;
            if (kwota(kw) == QLatin1String("0.00"))
                continue;
            x.writeStartElement(QStringLiteral("Pozycja"));
            tekstowy(x, QStringLiteral("Dzial"), w.dzial);
            tekstowy(x, QStringLiteral("Rozdzial"), w.rozdzial);
            tekstowy(x, QStringLiteral("Paragraf"), w.par);
            tekstowy(x, QStringLiteral("P4"), w.par4);
            tekstowy(x, dochody ? QStringLiteral("DW") : QStringLiteral("WW"), kwota(kw));
            x.writeEndElement();
        }
        x.writeEndElement();   // Pozycje
        x.writeEndElement();   // report
        x.writeEndElement();   // Sprawozdania
        x.writeEndElement();   // Jednostka
    }
    x.writeEndElement();
    x.writeEndElement();
    // Nothing is on disk before this call, and an error from it goes to the caller as it is.
    d.zapisz(plik);
}

} // namespace wysylka
