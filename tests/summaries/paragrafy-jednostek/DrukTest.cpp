// The printout of the paragraph summaries: the template's page of the
// chosen order alone, the groups with their paragraphs and the totals, the
// period's last day in the title, an empty period, and a missing template.
#include "ParagrafyFixture.h"

#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "support/TekstPdf.h"

#include <QRegularExpression>
#include <QStandardPaths>

namespace {

// Runs the real printing path up to the preview, which is replaced by a function that saves the
// prepared report as PDF and reads its text back.
class DrukParagrafow : public ParagrafyFixture {
protected:
    void SetUp() override
    {
        ParagrafyFixture::SetUp();
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        // The folders are a static setting that outlives the test object, so they are emptied here
        // and the next suite does not inherit them.
        SzablonyWydrukow::UstawFoldery({});
        ParagrafyFixture::TearDown();
    }
    // The printout of the module's settings as PDF text; the visible pages in `strony`.
    QString wydruk(TTarvikDane &m, QVector<bool> *strony = nullptr)
    {
        QString tekst;
        // Stands in for the preview window and must run within Drukuj, because it captures this
        // call's local text by reference. Each call of wydruk therefore sets it anew. If Drukuj
        // never reaches it, the text stays empty and the callers' searches fail.
        m.Podglad = [&](TRaportJB &r, bool projekt) {
            EXPECT_FALSE(projekt);
            if (strony) {
                strony->clear();
                for (const auto &s : r.Silnik.szablon().strony)
                    *strony << s.widoczna;
            }
            // The grouping order is part of the name, so the PDFs of different orders do not
            // overwrite each other in the test's folder.
            const QString pdf = dir.filePath(QStringLiteral("wydruk%1.pdf").arg(m.RodzajGrupowania));
            EXPECT_TRUE(druk::RysowanieWydruku::zapiszPdf(r.Silnik.przygotuj(), pdf));
            tekst = testing_support::tekstPdf(pdf);
        };
        m.Drukuj(false);
        EXPECT_FALSE(m.Otwarte()) << "the query set is closed after the printout";
        // A message box would mean that printing ran into trouble; its text is put into the
        // failure output.
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char(10)).toStdString();
        return tekst;
    }
    static bool brakPdftotext() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }
};

// Text with the lines' runs of blanks made one blank.
QString jednaSpacja(QString t)
{
    // Column gaps come out of the PDF as runs of blanks of varying length. Line ends are left
    // alone, because some expected texts end in a line break.
    return t.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

} // namespace

// The order's number is also the index of its page. The line break after "dział - rozdział" is
// needed because that text also begins the heading of order 1, which goes on with "- jednostka".
// The last figure of a paragraph line is execution as a percentage of plan: 250 of 300 gives
// 83,33.
TEST_F(DrukParagrafow, EachOrderShowsItsOwnPageWithItsGroupsAndParagraphs)
{
    // The skip stands in the test body because GTEST_SKIP leaves only the function it is written
    // in.
    if (brakPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    typoweDane();
    const struct {
        int rodzaj;
        QStringList jest, brak;
    } przypadki[] = {
        {0, {"jednostka Szkoła Podstawowa nr 1", "80101 Szkoły podstawowe", "§ 0830 200,00 150,00 75,00", "RAZEM PARAGRAF:",
             "§ 0830 300,00 250,00 83,33", "grupowanie: jednostka - dział - rozdział"},
         {"Grupa oświatowa", "grupowanie: dział - rozdział\n"}},
        {1, {"801 Oświata i wychowanie", "80104 Przedszkola", "jednostka Przedszkole nr 2", "§ 0690 50,00 25,50 51,00",
             "grupowanie: dział - rozdział - jednostka"},
         {"Grupa oświatowa"}},
        {2, {"900 Gospodarka komunalna", "90001 Gospodarka ściekowa", "§ 0970 3,00 1,00 33,33", "grupowanie: dział - rozdział\n"},
         {"jednostka Przedszkole", "Szkoła"}},
    };
    for (const auto &p : przypadki) {
        TTarvikDane &m = modul("D", p.rodzaj);
        QVector<bool> strony;
        const QString t = jednaSpacja(wydruk(m, &strony));
        // The whole list is compared, so a second visible page fails the test just as a missing
        // one does.
        QVector<bool> oczekiwane(3, false);
        oczekiwane[p.rodzaj] = true;
        EXPECT_EQ(strony, oczekiwane) << p.rodzaj;
        EXPECT_TRUE(t.contains(QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("za okres od początku roku do dnia 31 marca 2019 r."))) << t.toStdString();
        for (const QString &s : p.jest)
            EXPECT_TRUE(t.contains(s)) << p.rodzaj << ": " << s.toStdString() << "\n" << t.toStdString();
        for (const QString &s : p.brak)
            EXPECT_FALSE(t.contains(s)) << p.rodzaj << ": " << s.toStdString() << "\n" << t.toStdString();
    }
    // the groups are wanted: the group's own unit counts
    grupy = true;
    TTarvikDane &m = modul("D", 1, true);
    const QString t = jednaSpacja(wydruk(m));
    EXPECT_TRUE(t.contains(QStringLiteral("jednostka Grupa oświatowa"))) << t.toStdString();
    // The group's 1000 is added to the 300 and 250 of the two schools' units. The printout puts a
    // blank between thousands, which TekstKwoty does not do.
    EXPECT_TRUE(t.contains(QStringLiteral("§ 0830 1 300,00 1 250,00"))) << t.toStdString();
}

// No rows are entered, so whatever is printed comes from the template and the period. The title,
// column headers and totals line must survive without data, and no "§" may appear, since there is
// no paragraph to show.
TEST_F(DrukParagrafow, AnEmptyPeriodPrintsTitleHeadersAndTotals)
{
    if (brakPdftotext())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const struct {
        const char *rok, *okres, *dzien;
    } okresy[] = {{"19", "1", "31 marca 2019"}, {"20", "B", "29 lutego 2020"}, {"19", "B", "28 lutego 2019"}};
    for (const auto &o : okresy) {
        // Replaces the fixture's module, because the period can be given only when it is
        // constructed.
        dane = std::make_unique<TTarvikDane>(baza(), okres(o.rok, o.okres));
        dane->Zrodlo = QStringLiteral("W");
        dane->RodzajGrupowania = 2;
        const QString t = jednaSpacja(wydruk(*dane));
        for (const char *s : {"REALIZACJA PLANU WYDATKÓW BUDŻETU", "Wyszczególnienie", "Plan", "Wykonanie", "% wykonania",
                              "RAZEM PARAGRAF:"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("do dnia ") + QString::fromUtf8(o.dzien) + QStringLiteral(" r."))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("§"))) << t.toStdString();
    }
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The helper wydruk cannot be used here, since it fails on any message, and this test expects
// exactly one, naming the template file. The query set must be closed on this path too.
TEST_F(DrukParagrafow, AMissingTemplateIsToldAndNothingIsShown)
{
    // Replaces the folder set in SetUp with the test's own, which holds no template.
    SzablonyWydrukow::UstawFoldery({dir.path()});
    TTarvikDane &m = modul("D", 2);
    bool pokazano = false;
    m.Podglad = [&](TRaportJB &, bool) { pokazano = true; };
    m.Drukuj(false);
    EXPECT_FALSE(pokazano);
    EXPECT_FALSE(m.Otwarte());
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().contains(QStringLiteral("jb_WEK.frf"))) << dialogs->texts().first().toStdString();
}
