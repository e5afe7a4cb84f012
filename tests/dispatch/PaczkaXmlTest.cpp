// XML report packages on the storage under test: the partial-reports package
// against a golden file under a Polish locale, the reports it takes, the
// dispatch date set only after a saved file and only the first time, a type
// without an element; the execution package's period and rows.
#include "ArchiwumFixture.h"

#include "dispatch/PaczkaXml.h"
#include "platform/base/Errors.h"

#include <QLocale>
#include <QXmlStreamReader>
#include <clocale>
#include <tuple>

using namespace wysylka;

namespace {

// Element paths ("PaczkaSprawozdan/Okres/Rok") with their texts, in document
// order; attributes as "path@name".
QList<QPair<QString, QString>> elementy(const QByteArray &xml)
{
    // sciezka is a stack of the open elements and tekst gathers the text of the innermost one. An
    // attribute is recorded at the start tag and an element at its end tag, so children come
    // before their parent and a root attribute comes before everything else; tests that compare
    // whole lists or take the first entry rely on this.
    QList<QPair<QString, QString>> w;
    QXmlStreamReader r(xml);
    QStringList sciezka;
    QString tekst;
    // atEnd() is also true after a parse error, so broken XML ends the loop early with a partial
    // list; the hasError() check after it tells that apart from a complete document.
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            sciezka << r.name().toString();
            // Clearing at each start tag drops text the parent had before this child, so an
            // element with children normally yields an empty string.
            tekst.clear();
            for (const QXmlStreamAttribute &a : r.attributes())
                w << qMakePair(sciezka.join(QLatin1Char('/')) + QLatin1Char('@') + a.name().toString(), a.value().toString());
        } else if (r.isCharacters() && !r.isWhitespace()) {
            // One text may arrive in several pieces, hence the append. Whitespace-only pieces are
            // skipped, so the indentation of the package does not show up as text.
            tekst += r.text();
        } else if (r.isEndElement()) {
            w << qMakePair(sciezka.join(QLatin1Char('/')), tekst);
            tekst.clear();
            sciezka.removeLast();
        }
    }
    // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return w;
}

// Matches the whole path, not a prefix. A path that is absent gives an empty list, while an
// element that is present but empty gives one empty string; so QStringList{QString()} as an
// expected value means "written once, with no text".
QStringList wartosci(const QList<QPair<QString, QString>> &e, const QString &sciezka)
{
    QStringList w;
    for (const auto &p : e)
        if (p.first == sciezka)
            w << p.second;
    return w;
}

// A failed open is recorded as a test failure, but the caller still runs on with whatever
// readAll() gives, since a function with a result cannot use ASSERT.
QByteArray czytaj(const QString &plik)
{
    QFile f(plik);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << plik.toStdString();
    return f.readAll();
}

// Path of a "D" report in the package; tests of other types build theirs from their own element
// name.
const QString kSpr = QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Sprawozdania/Rb-27s");

// Runs the module where the default number format has a decimal comma, so that 1234.5 written with
// the locale would come out as "1234,50" and fail the comparisons with "1234.50".
class PaczkaXmlTest : public ArchiwumFixture {
protected:
    void SetUp() override
    {
        ArchiwumFixture::SetUp();
        // QLocale() copies the current default, so it has to be taken before setDefault() replaces
        // it.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        // Qt's default locale does not affect the C library's number functions, so the numeric
        // category is switched separately.
        std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");
    }
    void TearDown() override
    {
        // Both settings belong to the whole process; left in place, they would carry over into the
        // tests that run next in the same program.
        QLocale::setDefault(m_locale);
        std::setlocale(LC_NUMERIC, "C");
    }

    // One unit with one approved D report of two rows.
    void jednaJednostka()
    {
        // The name has Polish letters and a dash outside ASCII, so the encoding is checked along
        // with the data. The last two values are the ones that return, joined, in the file name of
        // a single unit.
        jednostka(11, QStringLiteral("Szkoła – Łąka"), QStringLiteral("111111111"), QStringLiteral("00011"));
        sprawozdanie({101, 11, QStringLiteral("D")});
        // Each value tries one rule of formatting: 1234.5 needs a second decimal, -0.004 rounds to
        // zero and must lose its minus, and the remark holds characters that XML has to escape.
        wiersz(QStringLiteral("JBD2"), 101, 11,
               {{"IDD", 1}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0750"}, {"R1", 1234.5}, {"R4", -0.004},
                {"DAT_SKW", QDate(2019, 3, 31)}, {"UWAGI", QStringLiteral("źdźbło <&> \"ŻÓŁW\"")}});
        // R4, DAT_SKW and UWAGI are not given here, so the second row shows how columns without a
        // value are written.
        wiersz(QStringLiteral("JBD2"), 101, 11, {{"IDD", 2}, {"DZIAL", "900"}, {"ROZDZIAL", "90001"}, {"PAR", "0690"}, {"R1", 5.0}});
    }

    // The clock is replaced with a fixed moment, which makes the dispatch date predictable. The
    // lambda holds its own copy of chwila, since the parameter is gone by the time the module
    // calls it.
    TdtmArchX modul(const QDateTime &chwila = QDateTime(QDate(2020, 2, 3), QTime(10, 11, 12)))
    {
        TdtmArchX m(baza(), m_dir.filePath(QStringLiteral("temp")));
        m.teraz = [chwila] { return chwila; };
        return m;
    }

    // Gives a null QVariant both for a report with no date and for an id with no row, so a test
    // that expects null has to insert the report first.
    QVariant dataWyslania(int id)
    {
        const auto w = wiersze(QStringLiteral("SELECT DATAWYSLANIA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id});
        return w.isEmpty() ? QVariant() : w[0][0];
    }

private:
    QLocale m_locale;
};

TEST_F(PaczkaXmlTest, PackageOfOneUnitMatchesTheGoldenFileUnderAPolishLocale)
{
    jednaJednostka();
    TdtmArchX m = modul();
    // The final 0 asks for all units; a unit id there narrows both the name and the package. The
    // name is built from year "19", period "4" and type "D", which gives sprawoJB194D.xml.
    const QString plik = m.NazwaPlikuXml(QStringLiteral("D"), okres.rok, okres.okres, 0);
    EXPECT_EQ(QFileInfo(plik).fileName(), QStringLiteral("sprawoJB194D.xml"));
    const WynikPaczki w = m.ZapiszPaczke(plik, QStringLiteral("D"), okres.rok, okres.okres, 0);
    // zapisane lists the reports written to the file, oznaczone those whose dispatch date was set
    // by this very call. They agree here because the report had no date yet.
    EXPECT_EQ(w.zapisane, QList<int>{101});
    EXPECT_EQ(w.oznaczone, QList<int>{101});

    const QByteArray dane = czytaj(plik);
    // The file must start with the UTF-8 byte order mark. This is an ASSERT placed before the
    // golden file can be rewritten, so output without the mark or the XML declaration does not
    // replace it. The escape \xBF ends at "<", which is not a hex digit.
    ASSERT_TRUE(dane.startsWith("\xEF\xBB\xBF<?xml")) << dane.left(20).toStdString();
    const QString wzor = QDir(testing_support::sourceDir()).filePath(QStringLiteral("tests/dispatch/wzorce/sprawoJB194D.xml"));
    // With this variable set, the output becomes the new golden file and the comparison below
    // reads back what was just written. In such a run only the checks by path further down still
    // test the content. The inner block closes f, and so flushes it, before that reading.
    if (qEnvironmentVariableIsSet("ORVENA_NOWE_WZORCE")) {
        QFile f(wzor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
    }
    EXPECT_EQ(QString::fromUtf8(dane).toStdString(), QString::fromUtf8(czytaj(wzor)).toStdString());

    // What the readers rely on, whatever the golden file holds.
    const auto e = elementy(dane);
    // This package carries the year in two digits, as stored; the one from ZapiszPaczkeSigid
    // writes "2019" for the same "19".
    EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Okres/Rok")), QStringList{QStringLiteral("19")});
    EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Okres/Okres")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Naglowek@tabela")), QStringList{QStringLiteral("JBOBS")});
    EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Naglowek/NAZWA")),
              QStringList{QStringLiteral("Szkoła – Łąka")});
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Naglowek@tabela")), QStringList{QStringLiteral("SPRAWOZD")});
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Naglowek/DATAZAK")), QStringList{QStringLiteral("2020-01-10")});
    // The element is present but empty: the header is written before the report is marked, so a
    // first package does not contain its own dispatch date.
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Naglowek/DATAWYSLANIA")), QStringList{QString()});
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Pozycje@tabela")), QStringList{QStringLiteral("JBD2")});
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Pozycje/Pozycja/R1")), (QStringList{QStringLiteral("1234.50"), QStringLiteral("5.00")}));
    // -0.004 becomes "0.00" without a sign, while the missing value of the second row becomes an
    // empty element and not a zero.
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Pozycje/Pozycja/R4")), (QStringList{QStringLiteral("0.00"), QString()}));
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Pozycje/Pozycja/DAT_SKW")), (QStringList{QStringLiteral("2019-03-31"), QString()}));
    // value(0) gives an empty string when the list is empty, so a missing element fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Pozycje/Pozycja/UWAGI")).value(0), QStringLiteral("źdźbło <&> \"ŻÓŁW\""));
}

TEST_F(PaczkaXmlTest, UnitsWithAnUnapprovedVersionOrWithoutReportsAreWrittenEmpty)
{
    jednaJednostka();
    jednostka(12, QStringLiteral("Beta"), QStringLiteral("222222222"), QStringLiteral("00012"));
    jednostka(13, QStringLiteral("Gamma"), QStringLiteral("333333333"), QStringLiteral("00013"));
    // Beta: an approved first version and an open correction of it.
    sprawozdanie({201, 12, QStringLiteral("D")});
    // Inserted with plain SQL that names only these columns, so the rest keep their defaults. It
    // has the same unit, period and type as report 201, but version 2.
    sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                       "VALUES (202, 12, ?, ?, ?, ?, 'D', 0, 2, 0)"),
        {kJst, okres.rok, okres.okres, okres.okres2});
    // Gamma: only a W report.
    sprawozdanie({301, 13, QStringLiteral("W")});

    TdtmArchX m = modul();
    // The period comes after the 0 here, while ZapiszPaczke takes it before. Report 201 is absent
    // although it is approved: the open version 202 holds back the whole unit.
    const QList<SprawozdaniePaczki> lista = m.OtworzSprawozdania(QStringLiteral("D"), okres.rok, 0, okres.okres, true);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].idSprawozdania, 101);
    EXPECT_EQ(lista[0].nazwaJb, QStringLiteral("Szkoła – Łąka"));

    const QString plik = m_dir.filePath(QStringLiteral("p.xml"));
    const WynikPaczki w = m.ZapiszPaczke(plik, QStringLiteral("D"), okres.rok, okres.okres, 0);
    // jednostki counts units, including those with no report in the package, so it is 3 while only
    // one report was saved.
    EXPECT_EQ(w.jednostki, 3);
    EXPECT_EQ(w.zapisane, QList<int>{101});
    // Approval alone does not lead to a date: 201 was left out of the file and so stays unmarked.
    EXPECT_TRUE(dataWyslania(201).isNull());
    EXPECT_TRUE(dataWyslania(301).isNull());
    const auto e = elementy(czytaj(plik));
    // Three entries mean that Beta and Gamma also have their "Sprawozdania" element; the next
    // check shows that only report 101 is inside one.
    EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Sprawozdania")).size(), 3);
    EXPECT_EQ(wartosci(e, kSpr + QStringLiteral("/Naglowek/IDSPRAW")), QStringList{QStringLiteral("101")});

    // One chosen unit: its own file name and only its unit.
    const QString jednej = m.NazwaPlikuXml(QStringLiteral("W"), okres.rok, okres.okres, 13);
    EXPECT_EQ(QFileInfo(jednej).fileName(), QStringLiteral("sprawoJB194W33333333300013.xml"));
    const WynikPaczki w13 = m.ZapiszPaczke(jednej, QStringLiteral("W"), okres.rok, okres.okres, 13);
    EXPECT_EQ(w13.jednostki, 1);
    EXPECT_EQ(w13.zapisane, QList<int>{301});
}

TEST_F(PaczkaXmlTest, DispatchDateIsSetAfterTheSaveAndOnlyTheFirstTime)
{
    jednaJednostka();
    const QString plik = m_dir.filePath(QStringLiteral("p.xml"));
    const QDateTime pierwsza(QDate(2020, 2, 3), QTime(10, 11, 12));

    // A package that cannot be saved marks nothing and leaves the earlier file.
    {
        // A directory under the target name makes the save fail without depending on file
        // permissions.
        QDir().mkpath(m_dir.filePath(QStringLiteral("katalog.xml")));
        TdtmArchX m = modul(pierwsza);
        EXPECT_THROW(m.ZapiszPaczke(m_dir.filePath(QStringLiteral("katalog.xml")), QStringLiteral("D"), okres.rok, okres.okres, 0),
                     Exception);
        EXPECT_TRUE(dataWyslania(101).isNull());
    }

    TdtmArchX m = modul(pierwsza);
    EXPECT_EQ(m.ZapiszPaczke(plik, QStringLiteral("D"), okres.rok, okres.okres, 0).oznaczone, QList<int>{101});
    EXPECT_EQ(dataWyslania(101).toDateTime(), pierwsza);

    // The later clock makes a second marking visible: if the date were set again, it would read
    // 2020-03-04 and not the first moment.
    TdtmArchX druga = modul(QDateTime(QDate(2020, 3, 4), QTime(9, 0)));
    const WynikPaczki w = druga.ZapiszPaczke(plik, QStringLiteral("D"), okres.rok, okres.okres, 0);
    // The report is written again but not marked again, so the two lists differ.
    EXPECT_EQ(w.zapisane, QList<int>{101});
    EXPECT_TRUE(w.oznaczone.isEmpty());
    EXPECT_EQ(dataWyslania(101).toDateTime(), pierwsza);
    // The second package reads the date stored by the first, and this also fixes its format: date
    // and time with a space between them.
    EXPECT_EQ(wartosci(elementy(czytaj(plik)), kSpr + QStringLiteral("/Naglowek/DATAWYSLANIA")),
              QStringList{QStringLiteral("2020-02-03 10:11:12")});
}

TEST_F(PaczkaXmlTest, TypeWithoutAnElementIsNeitherWrittenNorMarked)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("BILJ")});
    TdtmArchX m = modul();
    const QString plik = m_dir.filePath(QStringLiteral("b.xml"));
    // The call succeeds and the file is still made, with the unit and an empty "Sprawozdania"; the
    // report just does not count as saved, and so gets no date.
    const WynikPaczki w = m.ZapiszPaczke(plik, QStringLiteral("BILJ"), okres.rok, okres.okres, 0);
    EXPECT_TRUE(w.zapisane.isEmpty());
    EXPECT_TRUE(dataWyslania(101).isNull());
    EXPECT_EQ(wartosci(elementy(czytaj(plik)), QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Sprawozdania")),
              QStringList{QString()});
}

// A package keeps its own layout, not the stored one: a "Pozycje" per table
// the type declares for it, in that order, also an empty one; the sums of
// "D" and the reporting units of "Z" are left out even when the report has
// rows in them; the profit and loss account is carried only under "RZ".
TEST_F(PaczkaXmlTest, EachTypeWritesTheTablesOfItsPackageLayoutInTheirOrder)
{
    struct Przypadek {
        const char *typ, *element;
        QStringList tabele;   // empty: the type has no element under this code
    };
    // The order inside each list matters, because it is compared with the "Pozycje" elements as
    // they follow in the document. JBD2SUM and JBZ2JEDNOSTKI are missing on purpose.
    const Przypadek przypadki[] = {
        {"D", "Rb-27s", {"JBD2"}},
        {"Z", "Rb-Z", {"JBZ2", "JBZ2KZ", "JBZ2ZB", "JBZ2KP", "JBZ2PW"}},
        {"N", "Rb-N", {"JBN21", "JBN21B", "JBN2"}},
        {"RBZZ", "Rb-27ZZ", {"JBRBZZ", "JBRBZZDU"}},
        {"ZS", "", {}},
    };
    jednostka(11, QStringLiteral("Alfa"));
    int id = 100;
    TdtmArchX m = modul();
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ);
        const QString typ = QLatin1String(p.typ);
        // Each type gets its own report id, from 101 for "D" to 105 for "ZS", all in the same unit
        // and period; the package must pick by type.
        sprawozdanie({++id, 11, typ});
        // A row is put into the table that is to be left out, so its absence from the file cannot
        // be explained by the table being empty.
        if (typ == QLatin1String("D"))
            sql(QStringLiteral("INSERT INTO JBD2SUM (IDSPRAW, IDD) VALUES (?, 1)"), {id});
        if (typ == QLatin1String("Z"))
            sql(QStringLiteral("INSERT INTO JBZ2JEDNOSTKI (IDSPRAW, IDD, NUMER, LP, PARENT, URZAD) VALUES (?, 1, 1, 1, 0, 'Gmina')"), {id});
        const QString plik = m_dir.filePath(typ + QStringLiteral(".xml"));
        const WynikPaczki w = m.ZapiszPaczke(plik, typ, okres.rok, okres.okres, 0);
        EXPECT_EQ(w.zapisane, p.tabele.isEmpty() ? QList<int>() : QList<int>{id});
        // Written and dated go together: the four types with an element get a date, "ZS" does not.
        EXPECT_EQ(dataWyslania(id).isNull(), p.tabele.isEmpty());
        const QString sciezka = QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Sprawozdania/") + QLatin1String(p.element);
        const auto e = elementy(czytaj(plik));
        // The test adds no rows to the expected tables, so their "Pozycje" must appear even when
        // empty. For "ZS" the path has an empty step and matches nothing, which equals its empty
        // list.
        EXPECT_EQ(wartosci(e, sciezka + QStringLiteral("/Pozycje@tabela")), p.tabele);
    }
}

// Rb-ST and the profit and loss account ("RZ") have their elements and
// their row tables, as every other type of the package.
TEST_F(PaczkaXmlTest, RbStAndTheProfitAndLossAccountAreWrittenWithTheirRows)
{
    jednostka(11, QStringLiteral("Żłobek – Łąka"));
    sprawozdanie({101, 11, QStringLiteral("ST")});
    wiersz(QStringLiteral("JBRBST"), 101, 11, {{"IDD", 1}, {"RJST", 1234.5}, {"RD", 7.0}, {"UWAGI", QStringLiteral("źdźbło")}});
    sprawozdanie({102, 11, QStringLiteral("RZ")});
    TdtmArchX m = modul();
    // Both reports are in the database before the loop, so each package also shows that the other
    // type stays out.
    for (const auto &[typ, element, id] : {std::tuple{"ST", "Rb-ST", 101}, std::tuple{"RZ", "F-Rzs", 102}}) {
        SCOPED_TRACE(typ);
        const QString plik = m_dir.filePath(QStringLiteral("%1.xml").arg(QLatin1String(typ)));
        const WynikPaczki w = m.ZapiszPaczke(plik, QLatin1String(typ), okres.rok, okres.okres, 0);
        EXPECT_EQ(w.zapisane, QList<int>{id});
        EXPECT_FALSE(dataWyslania(id).isNull());
        const auto e = elementy(czytaj(plik));
        const QString sciezka = QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Sprawozdania/") + QLatin1String(element);
        EXPECT_EQ(wartosci(e, sciezka + QStringLiteral("/Naglowek/IDSPRAW")), QStringList{QString::number(id)});
        // The table name does not follow from the type code: "RZ" takes its rows from JBZS.
        EXPECT_EQ(wartosci(e, sciezka + QStringLiteral("/Pozycje@tabela")),
                  QStringList{QLatin1String(typ) == QLatin1String("ST") ? QStringLiteral("JBRBST") : QStringLiteral("JBZS")});
        if (QLatin1String(typ) == QLatin1String("ST")) {
            EXPECT_EQ(wartosci(e, sciezka + QStringLiteral("/Pozycje/Pozycja/RJST")), QStringList{QStringLiteral("1234.50")});
            EXPECT_EQ(wartosci(e, sciezka + QStringLiteral("/Pozycje/Pozycja/UWAGI")), QStringList{QStringLiteral("źdźbło")});
        }
    }
}

TEST(PaczkaSigidTest, PeriodKindAndNumberByPeriodCode)
{
    // These tests use a static function that gets all its data as arguments, so they need a
    // temporary directory but not the database fixture.
    QTemporaryDir dir;
    // Digits are quarters and letters are months counted from A: "4" is quarter 4, "C" is month 3,
    // "L" is month 12.
    const struct {
        const char *kod;
        const char *typ;
        const char *numer;
    } przypadki[] = {{"1", "Kwartal", "1"}, {"4", "Kwartal", "4"}, {"A", "Miesiac", "1"}, {"C", "Miesiac", "3"}, {"L", "Miesiac", "12"}};
    for (const auto &p : przypadki) {
        const QString plik = dir.filePath(QStringLiteral("s.xml"));
        // With no rows and no units the period part is still written, which is all this test
        // reads. Each pass overwrites the same file.
        TdtmArchX::ZapiszPaczkeSigid({}, plik, QLatin1String(p.kod), QStringLiteral("19"), QStringLiteral("D"), {}, {});
        const auto e = elementy(czytaj(plik));
        EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Okres/Rok")), QStringList{QStringLiteral("2019")}) << p.kod;
        EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Okres/TypOkresu")), QStringList{QLatin1String(p.typ)}) << p.kod;
        EXPECT_EQ(wartosci(e, QStringLiteral("PaczkaSprawozdan/Okres/Okres")), QStringList{QLatin1String(p.numer)}) << p.kod;
    }
}

TEST(PaczkaSigidTest, UnitsWithoutDateOrRowsSkippedAndZeroRowsLeftOut)
{
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("s.xml"));
    const QList<JednostkaSigid> jednostki = {
        {1, QStringLiteral("Ąla"), QStringLiteral("111111111"), QStringLiteral("00001"), QStringLiteral("12"), QStringLiteral("61"),
         QStringLiteral("1"), QStringLiteral("1")},
        {2, QStringLiteral("Zera"), QStringLiteral("222222222"), QStringLiteral("00002"), {}, {}, {}, {}},
        {3, QStringLiteral("Bez daty"), QStringLiteral("333333333"), QStringLiteral("00003"), {}, {}, {}, {}},
        {4, QStringLiteral("Bez wierszy"), QStringLiteral("444444444"), QStringLiteral("00004"), {}, {}, {}, {}}};
    // The first date and first version belong to part D, the second ones to part W. So units 1, 2
    // and 4 are dated for D, and units 1 and 3 for W.
    QHash<int, DatySigid> daty;
    daty.insert(1, {QDate(2019, 4, 15), QDate(2019, 4, 16), QStringLiteral("2"), QStringLiteral("1")});
    daty.insert(2, {QDate(2019, 4, 15), {}, QStringLiteral("1"), {}});
    daty.insert(3, {{}, QDate(2019, 4, 15), {}, QStringLiteral("1")});
    daty.insert(4, {QDate(2019, 4, 15), {}, QStringLiteral("1"), {}});
    // The last two numbers are the D amount and the W amount. In D, 0.004 rounds to 0.00 and its
    // row is dropped; in W the same row has 0 and is dropped too. Unit 2 has only a zero in D, and
    // unit 4 has no rows at all.
    const QList<WierszSigid> wiersze = {
        {1, QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("0750"), QStringLiteral("0"), 1234.5, 7},
        {1, QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("0690"), QStringLiteral("0"), 0.004, 0},
        {2, QStringLiteral("900"), QStringLiteral("90001"), QStringLiteral("0690"), QStringLiteral("0"), 0, 3},
        {3, QStringLiteral("600"), QStringLiteral("60016"), QStringLiteral("0690"), QStringLiteral("0"), 5, 5}};
    // There is no fixture here to restore the locale, so the test keeps the previous default
    // itself and puts it back right after the call.
    QLocale poprzedni;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TdtmArchX::ZapiszPaczkeSigid(wiersze, plik, QStringLiteral("C"), QStringLiteral("19"), QStringLiteral("D"), jednostki, daty);
    QLocale::setDefault(poprzedni);

    const auto e = elementy(czytaj(plik));
    const QString j = QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka");
    // Unit 3 drops out for want of a D date and unit 4 for want of rows. Unit 2 stays: its row
    // exists, even though its zero amount keeps it out of the list.
    EXPECT_EQ(wartosci(e, j + QStringLiteral("/Nazwa")), (QStringList{QStringLiteral("Ąla"), QStringLiteral("Zera")}));
    // The two numbers of the unit are joined: 111111111 and 00001 give 14 digits.
    EXPECT_EQ(wartosci(e, j + QStringLiteral("/Regon")).value(0), QStringLiteral("11111111100001"));
    EXPECT_EQ(wartosci(e, j + QStringLiteral("/Typ")).value(0), QStringLiteral("JB"));
    const QString r = j + QStringLiteral("/Sprawozdania/Rb-27s");
    EXPECT_EQ(wartosci(e, r + QStringLiteral("/Naglowek/DataSprawozdania")).value(0), QStringLiteral("2019-04-15"));
    // "2" is the D version of unit 1; its W version is "1", so a mix-up of the two would show.
    EXPECT_EQ(wartosci(e, r + QStringLiteral("/Naglowek/Wersja")).value(0), QStringLiteral("2"));
    EXPECT_EQ(wartosci(e, r + QStringLiteral("/Pozycje/Pozycja/DW")), QStringList{QStringLiteral("1234.50")});
    EXPECT_EQ(wartosci(e, r + QStringLiteral("/Pozycje/Pozycja/Paragraf")), QStringList{QStringLiteral("0750")});
    EXPECT_EQ(wartosci(e, r + QStringLiteral("/Pozycje")).size(), 2);   // "Zera" with an empty list

    // Part W of the same data: the expenditure amounts, unit 3 now dated.
    TdtmArchX::ZapiszPaczkeSigid(wiersze, plik, QStringLiteral("2"), QStringLiteral("19"), QStringLiteral("W"), jednostki, daty);
    const auto w = elementy(czytaj(plik));
    // Unit 2 has a W amount of 3 but no W date, so it is skipped; the date decides before the rows
    // do.
    EXPECT_EQ(wartosci(w, j + QStringLiteral("/Nazwa")), (QStringList{QStringLiteral("Ąla"), QStringLiteral("Bez daty")}));
    EXPECT_EQ(wartosci(w, j + QStringLiteral("/Sprawozdania/Rb-28s/Pozycje/Pozycja/WW")),
              (QStringList{QStringLiteral("7.00"), QStringLiteral("5.00")}));
}

// A report's own XML, the document its signatures are made on: the same
// element as in the package (header and rows alike), with its "Id", on one
// line; it is made the same under a Polish locale.
TEST_F(PaczkaXmlTest, OneReportsXmlIsItsPackageElementWithAnId)
{
    jednaJednostka();
    TdtmArchX m = modul();
    // Without the second argument the whole report is taken, and the id is "Sprawozdanie-" with
    // the report number.
    const XmlSprawozdania x = m.XmlJednegoSprawozdania(101);
    EXPECT_EQ(x.idElementu, QStringLiteral("Sprawozdanie-101"));
    EXPECT_FALSE(x.xml.contains(QLatin1Char('\n')));
    EXPECT_FALSE(x.xml.startsWith(QStringLiteral("<?xml")));

    const QString plik = m.NazwaPlikuXml(QStringLiteral("D"), okres.rok, okres.okres, 0);
    m.ZapiszPaczke(plik, QStringLiteral("D"), okres.rok, okres.okres, 0);
    // The package as it was before the dispatch date: the stored XML was made then.
    sql(QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=NULL WHERE IDSPRAW=101"));
    // Written again with the date cleared, the header has an empty DATAWYSLANIA, as in x. Had the
    // date stayed, the package would carry 2020-02-03 10:11:12 there and the lists would differ.
    m.ZapiszPaczke(plik, QStringLiteral("D"), okres.rok, okres.okres, 0);

    QList<QPair<QString, QString>> zPaczki;
    const QString przedrostek = QStringLiteral("PaczkaSprawozdan/Jednostki/Jednostka/Sprawozdania/");
    // Cuts the paths down to those of a standalone document, so ".../Sprawozdania/Rb-27s/Naglowek"
    // becomes "Rb-27s/Naglowek". The prefix ends with a slash, so the "Sprawozdania" element
    // itself is not taken.
    for (const auto &p : elementy(czytaj(plik)))
        if (p.first.startsWith(przedrostek))
            zPaczki << qMakePair(p.first.mid(przedrostek.size()), p.second);
    QList<QPair<QString, QString>> wlasny = elementy(x.xml.toUtf8());
    ASSERT_FALSE(wlasny.isEmpty());
    // The root's attribute is the first entry, as attributes are recorded at the start tag. Taking
    // it off leaves what must equal the package in paths, texts and order, so the package element
    // must have no "Id" of its own.
    EXPECT_EQ(wlasny.takeFirst(), qMakePair(QStringLiteral("Rb-27s@Id"), QStringLiteral("Sprawozdanie-101")));
    EXPECT_EQ(wlasny, zPaczki);
}

// An Rb-50 report in its two parts: the revenue rows, then every kind of
// expenditure row; each part with its own id.
TEST_F(PaczkaXmlTest, AnRb50ReportsXmlInItsTwoParts)
{
    jednostka(11, QStringLiteral("Gmina"));
    sprawozdanie({150, 11, QStringLiteral("RB50")});
    int idd = 0;
    // The two "D" rows stand first and last, so part D has to be chosen by symbol and not as one
    // run of rows. A braced list is evaluated from left to right, so idd is raised before KW1 uses
    // it: 10 for the first row, 50 for the last.
    for (const char *symbol : {"D", "W", "A", "B", "D"})
        wiersz(QStringLiteral("JBRB50"), 150, 11,
               {{"IDD", ++idd}, {"SYMBOL", QString::fromLatin1(symbol)}, {"KODN", "G"}, {"DZIAL", "750"}, {"KW1", 10.0 * idd}});
    TdtmArchX m = modul();
    struct Przypadek {
        const char *czesc;
        const char *id;
        QStringList symbole;
    };
    for (const Przypadek &p : {Przypadek{"D", "Sprawozdanie-150-D", {"D", "D"}}, Przypadek{"W", "Sprawozdanie-150-W", {"W", "A", "B"}}}) {
        SCOPED_TRACE(p.czesc);
        // The part asked for is also appended to the id, so the two documents of one report can be
        // told apart.
        const XmlSprawozdania x = m.XmlJednegoSprawozdania(150, QString::fromLatin1(p.czesc));
        EXPECT_EQ(x.idElementu, QString::fromLatin1(p.id));
        const auto e = elementy(x.xml.toUtf8());
        EXPECT_EQ(wartosci(e, QStringLiteral("Rb-50@Id")), QStringList{QString::fromLatin1(p.id)});
        // The header keeps the type of the whole report in both parts; only the rows and the id
        // differ.
        EXPECT_EQ(wartosci(e, QStringLiteral("Rb-50/Naglowek/TYPSPR")), QStringList{QStringLiteral("RB50")});
        EXPECT_EQ(wartosci(e, QStringLiteral("Rb-50/Pozycje/Pozycja/SYMBOL")), p.symbole);
    }
}

// A report that is not there, or an unknown part, is refused with a message:
// nothing empty is ever handed on to be signed.
TEST_F(PaczkaXmlTest, OneReportsXmlOfAMissingReportIsRefused)
{
    jednaJednostka();
    TdtmArchX m = modul();
    // 999 is not in the database; 101 is, so the second case can fail only because of the part
    // "X".
    for (const auto &[id, czesc] : {std::pair{999, QString()}, std::pair{101, QStringLiteral("X")}}) {
        // A try block instead of EXPECT_THROW, because the message has to be read from the caught
        // object. ADD_FAILURE is reached only when the call returns normally.
        try {
            m.XmlJednegoSprawozdania(id, czesc);
            ADD_FAILURE() << id << " " << czesc.toStdString();
        } catch (const Exception &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
    }
}

} // namespace
