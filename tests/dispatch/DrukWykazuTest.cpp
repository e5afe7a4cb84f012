// The printout "Wykaz aktualnych sprawozdań" on the storage under test: the
// derived columns of the current reports (state, version, dispatch, remarks),
// the dates of the extended variant, and the three variants laid out with
// the shipped templates, written to PDF and read back.
#include "ArchiwumFixture.h"

#include "dispatch/dmDrukWys.h"
#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "support/TekstPdf.h"

#include <QStandardPaths>

using namespace dmDrukWys;

namespace {

class DrukWykazuTest : public ArchiwumFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first. The template folder set next belongs to the class
        // SzablonyWydrukow, not to this object, so it would outlive the test; TearDown puts the
        // empty list back for the tests that follow in the same process.
        ArchiwumFixture::SetUp();
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        SzablonyWydrukow::UstawFoldery({});
        ArchiwumFixture::TearDown();
    }

    // Writes one report header for unit 11. DAT_SKW is derived from the version, 5 January 2020
    // plus wersja days: version 0 gets the 5th and version 1 the 6th, so a date in the list shows
    // which version it came from.
    void naglowek(int id, const QString &typ, int wersja, const QVariant &zak, const QVariant &wysl, const QString &uwagi = {},
                  const QString &doPopr = QStringLiteral("N"), const QString &stamp = {})
    {
        sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, "
                           "DATAWYSLANIA, DAT_SKW, COUNTB, COUNTO, COUNTI, UWAGI, DOPOPR, STAMP, CZAST) "
                           "VALUES (?, 11, ?, ?, ?, 0, ?, 0, ?, ?, ?, ?, 3, 2, 1, ?, ?, ?, 0)"),
            {id, kJst, okres.rok, okres.okres, typ, wersja, zak, wysl, QDate(2020, 1, 5 + wersja), uwagi, doPopr, stamp});
    }
    // Marks a version as the current one. The row carries its own WERSJA and IDSPRAW, so it can
    // stand without a header, as report 103 does.
    void aktualne(int id, const QString &typ, int wersja, const QString &przekaz = QStringLiteral("1"))
    {
        sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                           "VALUES (11, ?, ?, ?, 0, ?, 0, ?, ?, ?, 0)"),
            {kJst, okres.rok, okres.okres, typ, wersja, id, przekaz});
    }
    void parametr(int id, const char *nazwa, const QString &wartosc)
    {
        sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, ?, ?)"), {id, QLatin1String(nazwa), wartosc});
    }

    // Unit 11 with: an approved and sent D; an open W with remarks to be
    // corrected; an N with version -1; a Z correction (its first version
    // with export and import dates, the correction with its own export date).
    void dane()
    {
        jednostka(11, QStringLiteral("Alfa"));
        naglowek(101, QStringLiteral("D"), 0, QDate(2020, 1, 10), QDateTime(QDate(2020, 1, 11), QTime(8, 0)));
        aktualne(101, QStringLiteral("D"), 0);
        // An open report has a DATAZAK of type date without a value. The remark has blanks on both
        // sides and appears in the list only as the mark U.
        naglowek(102, QStringLiteral("W"), 0, QVariant(QMetaType(QMetaType::QDate)), {}, QStringLiteral("  sprawdzić  "),
                 QStringLiteral("T"), QStringLiteral("ZNACZNIK-W-102"));
        aktualne(102, QStringLiteral("W"), 0, QString());
        // 103 has this current row and no header; the list must still show it, with "Brak" as
        // state and version.
        aktualne(103, QStringLiteral("N"), -1);
        // 104 is the first version of the Z report and gets no row in JBSPRAWAKT. It must not be
        // listed itself and only lends its dates to 105.
        naglowek(104, QStringLiteral("Z"), 0, QDate(2020, 1, 10), {});
        parametr(104, "DATA_EKPORT", QStringLiteral("43841"));   // 2020-01-11
        // A day and a half after the export value; the date part is expected to be 2020-01-12.
        parametr(104, "DATA_IMPORT", QStringLiteral("43842.5"));
        naglowek(105, QStringLiteral("Z"), 1, QDate(2020, 2, 10), {});
        parametr(105, "DATA_EKPORT", QStringLiteral("43872"));   // 2020-02-11
        parametr(105, "DATA_IMPORT", QStringLiteral("nie liczba"));
        aktualne(105, QStringLiteral("Z"), 1);
    }

    // Takes one variant the whole way: fill the report, lay it out, write the PDF, read its text.
    // ASSERT macros cannot be used in a function that returns a value, so a failure comes back as
    // a marker in angle brackets, which contains none of the expected phrases.
    QString pdf(Wariant w)
    {
        TRaportJB raport;
        if (!PrzygotujWykaz(raport, baza(), okres.rok, okres.okres, w))
            return QStringLiteral("<no template>");
        const QString p = m_dir.filePath(QStringLiteral("wykaz%1.pdf").arg(int(w)));
        if (!druk::RysowanieWydruku::zapiszPdf(raport.Silnik.przygotuj(), p))
            return QStringLiteral("<no pdf>");
        return testing_support::tekstPdf(p);
    }

    // Finds the first row with the given IDSPRAW, so the tests do not depend on row order. A
    // missing row gives a text and not a null, otherwise the isNull() checks would pass for a
    // report that is not there.
    static QVariant pole(const druk::ZbiorDanych &z, int idSpraw, const char *kolumna)
    {
        for (int i = 0; i < z.liczbaWierszy(); ++i)
            if (z.wartosc(i, QStringLiteral("IDSPRAW")).toInt() == idSpraw)
                return z.wartosc(i, QLatin1String(kolumna));
        return QStringLiteral("<no row>");
    }
};

TEST_F(DrukWykazuTest, StateVersionDispatchAndRemarksOfTheCurrentReports)
{
    dane();
    const druk::ZbiorDanych z = WierszeWykazu(baza(), okres.rok, okres.okres, Wariant::Zwykly);
    ASSERT_EQ(z.liczbaWierszy(), 4);
    const struct {
        int id;
        const char *stan, *wersja, *wysylka, *doPopr, *uwaga;
    } przypadki[] = {
        {101, "Zatwierdzone", "Pierwotne", "Wysłane", "", ""},
        {102, "Otwarte", "Pierwotne", "Nie dotyczy", "Tak", "U"},
        {103, "Brak", "Brak", "Nie wysłane", "", ""},
        {105, "Zatwierdzone", "Korekta 1", "Nie wysłane", "", ""},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(pole(z, p.id, "StatusSpraw").toString(), QString::fromUtf8(p.stan)) << p.id;
        EXPECT_EQ(pole(z, p.id, "WersjaSl").toString(), QString::fromUtf8(p.wersja)) << p.id;
        EXPECT_EQ(pole(z, p.id, "Wysylka").toString(), QString::fromUtf8(p.wysylka)) << p.id;
        EXPECT_EQ(pole(z, p.id, "bDoPopr").toString(), QString::fromUtf8(p.doPopr)) << p.id;
        EXPECT_EQ(pole(z, p.id, "bUwaga").toString(), QString::fromUtf8(p.uwaga)) << p.id;
    }
    EXPECT_EQ(pole(z, 101, "DataWysl").toDate(), QDate(2020, 1, 11));
    EXPECT_EQ(pole(z, 101, "NazwaJB").toString(), QStringLiteral("Urząd Alfa wersja 2"));
    EXPECT_EQ(z.kolumna(QStringLiteral("dataimportu")), -1);

    // The extended variant: the report's own dates and those of its first version.
    const druk::ZbiorDanych r = WierszeWykazu(baza(), okres.rok, okres.okres, Wariant::ZeZnacznikiem);
    EXPECT_EQ(pole(r, 105, "dataekportu").toDate(), QDate(2020, 2, 11));
    EXPECT_TRUE(pole(r, 105, "dataimportu").isNull());   // not a number
    // The 5th is the DAT_SKW of 104; the correction itself has the 6th. The next two dates
    // likewise come from the parameters of 104.
    EXPECT_EQ(pole(r, 105, "dat_skwpierw").toDate(), QDate(2020, 1, 5));
    EXPECT_EQ(pole(r, 105, "datapierweks").toDate(), QDate(2020, 1, 11));
    EXPECT_EQ(pole(r, 105, "datapierwimp").toDate(), QDate(2020, 1, 12));
    // Report 101 is version 0 and has a DAT_SKW in its header, yet dat_skwpierw is expected to be
    // empty along with the four parameter dates.
    for (const char *k : {"dataimportu", "dataekportu", "dat_skwpierw", "datapierweks", "datapierwimp"})
        EXPECT_TRUE(pole(r, 101, k).isNull()) << k;   // a first version without parameters
    EXPECT_EQ(pole(r, 102, "STAMP").toString(), QStringLiteral("ZNACZNIK-W-102"));

    // A digit names a quarter and a letter a month, J being the tenth; a code that is neither
    // comes back unchanged.
    EXPECT_EQ(NazwaKwartalu(QStringLiteral("4")), QStringLiteral("IV Kwartał"));
    EXPECT_EQ(NazwaKwartalu(QStringLiteral("J")), QStringLiteral("Październik"));
    EXPECT_EQ(NazwaKwartalu(QStringLiteral("X")), QStringLiteral("X"));
}

TEST_F(DrukWykazuTest, ThreeVariantsAsPdfText)
{
    // Reading the PDF back relies on an external program; without it the test is skipped, not
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
    dane();
    // jest lists the texts that must be found in the PDF, brak those that must not. The forbidden
    // ones mark the other variants: the stamp is printed by ZeZnacznikiem alone, the first import
    // column by ZInformacjaOImporcie alone, although the rows of ZeZnacznikiem hold that date too.
    const struct {
        Wariant w;
        QStringList jest, brak;
    } przypadki[] = {
        {Wariant::Zwykly,
         {QStringLiteral("Wykaz aktualnych sprawozdań"), QStringLiteral("IV Kwartał 2019"), QStringLiteral("Urząd Alfa wersja 2"),
          QStringLiteral("Zatwierdzone"), QStringLiteral("Otwarte"), QStringLiteral("Korekta 1"), QStringLiteral("Wysłane"),
          QStringLiteral("2020-01-11"), QStringLiteral("Strona 1 z 1")},
         {QStringLiteral("ZNACZNIK-W-102"), QStringLiteral("Imp. pierw.")}},
        {Wariant::ZInformacjaOImporcie,
         {QStringLiteral("Data eksp."), QStringLiteral("Imp. pierw."), QStringLiteral("2020-02-11"), QStringLiteral("2020-01-12"),
          QStringLiteral("2020-01-05")},
         {QStringLiteral("ZNACZNIK-W-102")}},
        {Wariant::ZeZnacznikiem, {QStringLiteral("Znacznik"), QStringLiteral("ZNACZNIK-W-102")}, {QStringLiteral("Imp. pierw.")}},
    };
    for (const auto &p : przypadki) {
        const QString t = pdf(p.w);
        for (const QString &s : p.jest)
            EXPECT_TRUE(t.contains(s)) << int(p.w) << ": " << s.toStdString() << "\n" << t.toStdString();
        for (const QString &s : p.brak)
            EXPECT_FALSE(t.contains(s)) << int(p.w) << ": " << s.toStdString();
    }
}

} // namespace
