// The Rb-28S printout of a fixture report, read from the report table by the
// print module, laid out with the shipped template and written to PDF; the
// PDF is read back with pdftotext and pdfinfo. The test runs under the pl_PL
// locale: the amounts must not follow the user's number format by accident.
#include "reports/framework/TypyTestowe.h"
#include "UruchomProgram.h"
#include "../../../core/ScriptedUi.h"
#include "platform/db/MemTable.h"
#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "support/TestDb.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

using testing_support::wykonaj;

namespace {

// Gives each test a temporary database with the report table JBW2, the template folders and the
// registered template functions. A test fills rows with wiersz(), creates the global print module
// over baza->db(), loads a template into a TRaportJB and lets the module supply the data. The
// module works on this fixture's database, so each test releases it as its last step, before
// TearDown() drops the database.
class WydrukPdf : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        ZadeklarujTypyTestowe();   // the printed types' row tables
        // GTEST_SKIP leaves SetUp() here, so baza stays null. GoogleTest still runs TearDown()
        // after a skip, and resetting an empty unique_ptr does nothing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DBi_JB"));
        // The columns must cover the whole list that wiersz() inserts; a column missing here makes
        // every insert fail.
        wykonaj(baza->db(), QStringLiteral(
            "CREATE TABLE JBW2 (IDD INTEGER, IDSPRAW INTEGER, DZIAL VARCHAR(3), ROZDZIAL VARCHAR(5), STATUS VARCHAR(1), "
            "PAR VARCHAR(7), PAR4 VARCHAR(1), KOD_GRPAR VARCHAR(5), UWAGI VARCHAR(200), R1 DOUBLE PRECISION, "
            "R10 DOUBLE PRECISION, R4 DOUBLE PRECISION, R11 DOUBLE PRECISION, R12 DOUBLE PRECISION, R9 DOUBLE PRECISION, "
            "R12U DOUBLE PRECISION, R12B DOUBLE PRECISION, R14 DOUBLE PRECISION)"));
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    }
    void TearDown() override
    {
        // The folder list is set through a static call and would outlast the fixture, so it is
        // emptied for the tests that follow.
        SzablonyWydrukow::UstawFoldery({});
        baza.reset();
        ScriptedUi::TearDown();
    }
    // Inserts one row of report idSpraw. The paragraph is split after its third character: "4010"
    // is stored as PAR "401" and PAR4 "0", while the "0" of a sum row leaves nothing for PAR4.
    // PAR4 holds one character, so a paragraph may have four at most. Apart from R1 and R4 the
    // amounts are zero.
    void wiersz(int id, const char *dzial, const char *rozdzial, const char *status, const QString &par, double r1,
                double r4, const QVariant &uwagi = {})
    {
        wykonaj(baza->db(),
                QStringLiteral("INSERT INTO JBW2 (IDD, IDSPRAW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, KOD_GRPAR, UWAGI, R1, R10, R4, "
                               "R11, R12, R9, R12U, R12B, R14) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, ?, 0, ?, 0, 0, 0, 0, 0, 0)"),
                {id, idSpraw, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(status),
                 par.left(3), par.mid(3), uwagi, r1, r4});
    }

    std::unique_ptr<testing_support::TempDatabase> baza;
    // The remarks test also uses 7 as its workstation number, but there both rows carry this
    // report id and differ in BUF_ID alone.
    const int idSpraw = 7;
};

} // namespace

TEST_F(WydrukPdf, TheRb28SPrintoutHasItsTextsAndPages)
{
    // Three chapters of 40 paragraphs each, with their chapter sum rows.
    int id = 1;
    const char *rozdzialy[][2] = {{"801", "80101"}, {"801", "80104"}, {"852", "85219"}};
    for (const auto &r : rozdzialy) {
        double s1 = 0, s4 = 0;
        for (int p = 0; p < 40; ++p) {
            // The last paragraph (p = 39) gets r1 = 40000.25 and r4 = 20000; the first of these is
            // looked for below as "40 000,25". Quarters are exact in binary, so the chapter sums
            // are exact too: s1 = 820010 and s4 = 410000.
            const double r1 = 1000 * (p + 1) + 0.25, r4 = 500 * (p + 1);
            wiersz(id++, r[0], r[1], "0", QString::number(4010 + 10 * p), r1, r4);
            s1 += r1;
            s4 += r4;
        }
        // Status "1" with paragraph "0" marks the chapter's sum row; the detail rows have status
        // "0".
        wiersz(id++, r[0], r[1], "1", QStringLiteral("0"), s1, s4);
    }
    // Repeats paragraph 4300 of chapter 80101, which the loop already wrote at p = 29, and is not
    // part of the chapter sum. Its third decimal makes the printout round: 1234567.891 has to
    // appear as 1 234 567,89. The remark brings Polish letters into the PDF.
    wiersz(id++, "801", "80101", "0", QStringLiteral("4300"), 1234567.891, 0, QStringLiteral("Zakup usług łącznie z wyjazdami"));

    ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza->db()));
    TRaportJB raport;
    ASSERT_TRUE(raport.WczytajWydruk(QStringLiteral("jb_frSprW_2010.frf")));
    // Has to come before przygotuj(), which lays out the data the report holds by then. Outside
    // buffer mode the table name carries no BUF_ prefix.
    dmDrukJB::DtmDrukJB()->UwagiW2(raport, idSpraw);
    EXPECT_EQ(dmDrukJB::DtmDrukJB()->NazwaTabeli, "JBW2");

    db::MemTable naglowek, jednostka;
    naglowek.addFieldDefs({{"TYPSPR", db::FieldType::String, 4}, {"Stamp", db::FieldType::String, 20},
                           {"WERSJA", db::FieldType::Integer}, {"NoData", db::FieldType::String, 1},
                           {"ROK", db::FieldType::String, 2}, {"OKRES", db::FieldType::String, 1}});
    naglowek.createTable();
    naglowek.open();
    // The values follow the order of the field definitions. Year "19" with period "4" gives "31
    // grudnia" and 2019, and version 1 gives the "Korekta Nr 1" after the stamp, all of which are
    // looked for in the text.
    naglowek.appendRecord({"W", "2020-01-15 10:30", 1, "N", "19", "4"});
    jednostka.addFieldDefs({{"NAZWA", db::FieldType::String, 100}, {"REGON", db::FieldType::String, 9},
                            {"REGON_2", db::FieldType::String, 5}});
    jednostka.createTable();
    jednostka.open();
    jednostka.appendRecord({"Szkoła Podstawowa nr 1 w Łodzi", "123456789", ""});
    ZrodlaZmiennychWydruku z;
    z.Naglowek = &naglowek;
    z.JBObs = &jednostka;
    z.TekstAdresata = QStringLiteral("REGIONALNA IZBA\rOBRACHUNKOWA");
    // The handler holds z by reference, and z points at the two tables, so all three must live
    // until przygotuj() has asked its questions. The empty type argument leaves the report type to
    // the header row.
    raport.Silnik.ustawObslugeZmiennych([&z](const QString &n, QVariant &w) {
        return uRTUtilsJB::PodajZmiennaWydruku(n, w, {}, z);
    });

    const druk::PrzygotowanyWydruk w = raport.Silnik.przygotuj();
    // The rows number 124: three chapters of 41 and the extra one. Three pages is only a lower
    // bound; the exact count is taken from w.strony and compared with the PDF's own.
    ASSERT_GE(w.strony.size(), 3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("Rb-28S.pdf"));
    ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(w, pdf));

    const QString info = UruchomProgram(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(w.strony.size())))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)")))) << info.toStdString();

    const QString tekst = UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so element i is the page at index i and an empty
    // piece follows the last page.
    const QStringList strony = tekst.split(QLatin1Char('\f'));
    for (const char *t : {"SPRAWOZDANIE Rb-28S", "o wydatkach budżetowych jednostki organizacyjnej",
                          "sporządzone za okres od początku roku do dnia 31 grudnia roku 2019",
                          "Szkoła Podstawowa nr 1 w Łodzi", "123456789", "REGIONALNA IZBA", "Wydatki wykonane", "80104",
                          "2020-01-15 10:30 Korekta Nr 1", "Zakup usług łącznie z wyjazdami"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t;
    // Amounts with a comma, two decimals and thousands grouped.
    const QString bezOdstepow = QString(tekst).remove(QRegularExpression(QStringLiteral("\\s")));
    // With whitespace removed this checks the digits, the comma and the rounding alone; the next
    // check adds the spaces between the thousands.
    EXPECT_TRUE(bezOdstepow.contains(QStringLiteral("1234567,89")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234 567,89")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("40 000,25")));
    // The ungrouped form with a point would mean that the number had bypassed the amount format.
    EXPECT_FALSE(tekst.contains(QStringLiteral("40000.25")));
    // Page numbers, and the numbered column headers on every page.
    const int n = int(w.strony.size());
    for (int i = 0; i < n; ++i) {
        // value(i) yields an empty string past the end of the list, so a page missing from the
        // text fails the check instead of reading out of range.
        EXPECT_TRUE(strony.value(i).contains(QStringLiteral("Strona %1 z %2").arg(i + 1).arg(n))) << i;
        // The last page is exempt from the column header check; the total and the signature line
        // are expected there instead.
        EXPECT_TRUE(strony.value(i).contains(QStringLiteral("Zaangażowanie")) || i == n - 1) << i;
    }
    EXPECT_TRUE(strony.value(n - 1).contains(QStringLiteral("Razem")));
    EXPECT_TRUE(strony.value(n - 1).contains(QStringLiteral("(kierownik jednostki)")));
    dmDrukJB::DtmDrukJBZwolnij();
}

TEST_F(WydrukPdf, TheCsvExportUsesItsOwnTemplateAndLoadsTheNormalOneAgain)
{
    QTemporaryDir dir;
    // Both folders are needed: the CSV template is written to the temporary one, while
    // jb_frSprW_2010.frf comes from the source tree.
    SzablonyWydrukow::UstawFoldery({dir.path(), testing_support::sourceDir() + QStringLiteral("/szablony")});
    {
        // The inner block closes the file, and so flushes it, before the export loads the
        // template.
        QFile f(dir.filePath(QStringLiteral("jb_frSprW_csv.frf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each text box of the data band becomes one CSV field, in the order of its x position.
        // PAR and PAR4 share a box, so "400" and "0" come out as 4000. The page header band is
        // there to show that its text does not reach the CSV.
        f.write("szablon tytul=csv\nstrona\n"
                "pasmo naglowek_strony wysokosc=5\n tekst w=10 h=5 | nagłówek strony\n"
                "pasmo dane zbior=frW wysokosc=5\n"
                " tekst w=10 h=5 | [frW.DZIAL]\n tekst x=10 w=10 h=5 | [frW.ROZDZIAL]\n"
                " tekst x=20 w=10 h=5 | [frW.PAR][frW.PAR4]\n tekst x=30 w=20 h=5 format=kwota | [frW.R1]\n");
    }
    for (int i = 0; i < 150; ++i)
        wiersz(i + 1, "801", "80101", "0", QString::number(4000 + i), 1234.5 + i, 0);
    ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza->db()));
    TRaportJB raport;
    ASSERT_TRUE(raport.WczytajWydruk(QStringLiteral("jb_frSprW_2010.frf")));
    dmDrukJB::DtmDrukJB()->UwagiW2(raport, idSpraw);

    const QString plik = dir.filePath(QStringLiteral("wynik.csv"));
    // The answer is queued before the export, which asks for the target file while it runs.
    dialogs->answerFile(plik);
    ASSERT_TRUE(dmDrukJB::DtmDrukJB()->EksportujCSV(raport, QStringLiteral("jb_frSprW_2010.frf"),
                                                    QStringLiteral("jb_frSprW_csv.frf"), QStringLiteral("Rb-28S"),
                                                    QStringLiteral("19"), QStringLiteral("4")));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A line end after the last record would leave an empty piece, which SkipEmptyParts drops so
    // that the count is that of the records.
    const QStringList linie = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 150);   // one endless page: no page headers
    EXPECT_EQ(linie.first(), "801;80101;4000;1 234,50");
    // The CSV template has the title "csv", so this title shows that the export loaded the normal
    // template back into the same report.
    EXPECT_EQ(raport.Silnik.szablon().tytul, "Rb-28S");   // the normal template again

    // Cancelled: nothing written, false.
    dialogs->answerFile(std::nullopt);
    EXPECT_FALSE(dmDrukJB::DtmDrukJB()->EksportujCSV(raport, QStringLiteral("jb_frSprW_2010.frf"),
                                                     QStringLiteral("jb_frSprW_csv.frf"), QStringLiteral("Rb-28S"),
                                                     QStringLiteral("19"), QStringLiteral("4")));
    dmDrukJB::DtmDrukJBZwolnij();
}


// The remarks of a printout: a type whose declaration fills its own gets
// them (with the type's table, here the buffer's, as the module's
// NazwaTabeli); any other type the remarks alone, in buffer mode only this
// workstation's.
TEST_F(WydrukPdf, RemarksOfATypeThatFillsItsOwnOrTheRemarksAloneFromThisWorkstationsBuffer)
{
    wykonaj(baza->db(), QStringLiteral("CREATE TABLE BUF_JBRB34 (IDSPRAW INTEGER, UWAGI VARCHAR(100), BUF_ID INTEGER)"));
    // Both rows belong to the same report and differ only in workstation, 7 and 8, so only a
    // filter on BUF_ID can tell them apart.
    for (const auto &[uwaga, stanowisko] : {std::pair{"nasza uwaga", 7}, {"cudza uwaga", 8}})
        wykonaj(baza->db(), QStringLiteral("INSERT INTO BUF_JBRB34 (IDSPRAW, UWAGI, BUF_ID) VALUES (?, ?, ?)"),
                {idSpraw, QString::fromUtf8(uwaga), stanowisko});
    ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza->db()));
    // The reference is valid only until the module is released at the end of the test.
    TdtmDrukJB &m = *dmDrukJB::DtmDrukJB();
    m.TrybBufora = true;
    m.BufId = 7;

    QStringList wywolania;
    // The callback notes NazwaTabeli at the moment it is called, which shows that the module sets
    // the table name first. It captures the local wywolania by reference, and the declaration
    // below replaces it before the test ends.
    TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("RB34"),
                                .tabeleWierszy = {QStringLiteral("JBRB34")},
                                .uwagiWydruku = [&](TdtmDrukJB &d, TRaportJB &r, int id) {
                                    wywolania << d.NazwaTabeli + QLatin1Char(' ') + QString::number(id);
                                    r.Silnik.ustawZbior(QStringLiteral("qrUwagi"),
                                                        druk::ZbiorDanych({QStringLiteral("KOD"), QStringLiteral("UWAGI")}));
                                }});
    TRaportJB wlasne;
    m.UwagiSprawozdania(wlasne, QStringLiteral("RB34"), idSpraw);
    EXPECT_EQ(wywolania, QStringList{QStringLiteral("BUF_JBRB34 %1").arg(idSpraw)});
    // Stops the test on a missing data set, since the next line dereferences the pointer.
    ASSERT_NE(wlasne.Silnik.zbior(QStringLiteral("qrUwagi")), nullptr);
    EXPECT_GE(wlasne.Silnik.zbior(QStringLiteral("qrUwagi"))->kolumna(QStringLiteral("KOD")), 0);

    // Declaring the same code again without uwagiWydruku replaces the first declaration, so the
    // count of calls must stay at 1 below.
    TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("RB34"), .tabeleWierszy = {QStringLiteral("JBRB34")}});
    TRaportJB b;
    m.UwagiSprawozdania(b, QStringLiteral("RB34"), idSpraw);
    EXPECT_EQ(wywolania.size(), 1);
    EXPECT_EQ(m.NazwaTabeli, "BUF_JBRB34");
    // One row of the two: the remark of workstation 8 is left out because m.BufId is 7.
    ASSERT_EQ(b.Silnik.zbior(QStringLiteral("qrUwagi"))->liczbaWierszy(), 1);
    EXPECT_EQ(b.Silnik.zbior(QStringLiteral("qrUwagi"))->wartosc(0, QStringLiteral("UWAGI")).toString(), QStringLiteral("nasza uwaga"));
    dmDrukJB::DtmDrukJBZwolnij();
}
