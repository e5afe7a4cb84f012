// The summary written into a workbook from the shipped templates: the title
// and the period line, a block of three columns per paragraph (from column
// 3n+4, or 3n+6 for the unit order) with its header and widths, the group
// rows in walking order with their numbers, the totals, the proposed file
// name, an empty period, a cancelled save and a template that is not one.
#include "ParagrafyFixture.h"

#include "platform/excel/Skoroszyt.h"
#include "reports/framework/druk/SzablonyWydrukow.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Runs the workbook outputs on the templates of the source tree and reads the saved file back, so
// the checks see what reached the disk and not the module's own state.
class XlsParagrafow : public ParagrafyFixture {
protected:
    void SetUp() override
    {
        ParagrafyFixture::SetUp();
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        // The folder list is static and outlives the fixture; left set, it would carry over into
        // later tests.
        SzablonyWydrukow::UstawFoldery({});
        ParagrafyFixture::TearDown();
    }
    // Runs the workbook output of the order, saved as `plik`; the saved workbook.
    std::unique_ptr<excel::Skoroszyt> zapisz(TTarvikDane &m, const QString &plik)
    {
        // A fixed clock makes the proposed file name predictable: 2019-02-20_godz09_min05.
        m.Zegar = [] { return QDateTime(QDate(2019, 2, 20), QTime(9, 5)); };
        // Queued before the run, because the save dialog is asked for inside it.
        dialogs->answerFile(plik);
        // The unit order has its own output method; the other two orders share one.
        if (m.RodzajGrupowania == 0)
            m.ZapisDoXLS_JDR();
        else
            m.ZapisDoXLS();
        // No file means the run ended early. The stopped run expects this null; the other tests
        // assert against it before they use the workbook.
        if (!QFileInfo::exists(plik))
            return nullptr;
        return excel::Skoroszyt::wczytaj(plik);
    }
    // Numbers come out with a decimal point and up to 15 digits, so 300 reads "300" and 25.5 reads
    // "25.5". A missing cell and an empty one both give an empty string, and a number 801 looks
    // like the text "801"; where that matters, a test looks at the cell itself.
    static QString tekst(const excel::Arkusz &a, int w, int k)
    {
        const excel::Komorka *c = a.komorka(w, k);
        if (!c)
            return {};
        return c->typ == excel::Komorka::Typ::Liczba ? QString::number(c->liczba, 'g', 15) : c->tekst;
    }
    // Cells 1..n of a row as "a|b|c".
    static QString komorki(const excel::Arkusz &a, int w, int n)
    {
        QStringList l;
        for (int k = 1; k <= n; ++k)
            l << tekst(a, w, k);
        return l.join(QLatin1Char('|'));
    }
};

} // namespace

TEST_F(XlsParagrafow, DzialRozdzialWorkbookWithABlockPerParagraph)
{
    typoweDane();
    TTarvikDane &m = modul("D", 2);
    const QString plik = dir.filePath(QStringLiteral("wynik.xlsx"));
    const auto s = zapisz(m, plik);
    ASSERT_NE(s, nullptr) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    // the proposed name carries the start time; the output tells where it went
    const auto zapisy = dialogs->records();
    // The records hold messages as well as file dialogs, so the save dialog is looked up by its
    // kind and not by position.
    const auto zapis = std::find_if(zapisy.begin(), zapisy.end(),
                                    [](const auto &r) { return r.shown == ui::ScriptedDialogService::Shown::SaveFile; });
    ASSERT_NE(zapis, zapisy.end());
    EXPECT_EQ(zapis->file.fileName, QStringLiteral("KolumnyParagrafow-DR_2019-02-20_godz09_min05.xlsx"));
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Dane wyeksportowano do arkusza Ms-Excel:\r\n\r\n") + plik);

    ASSERT_EQ(s->arkusze.size(), 1u);   // the formats' sheet is gone
    const excel::Arkusz &a = *s->arkusze[0];
    EXPECT_EQ(a.nazwa, QStringLiteral("DZIAŁY-ROZDZIAŁY"));
    EXPECT_EQ(tekst(a, 1, 3), QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU"));
    EXPECT_EQ(tekst(a, 2, 3), QStringLiteral("za okres od początku roku do dnia 31 marca roku 2019"));
    // paragraph n (from 0) in column 3n+4, its columns numbered, widths 14, 14, 8
    const char *paragrafy[] = {"§ 0690", "§ 0830", "§ 0970"};
    for (int n = 0; n < 3; ++n) {
        // Gives 4, 7 and 10, the columns D, G and J; each block takes three columns, so they
        // neither overlap nor leave a gap.
        const int c = 3 * n + 4;
        EXPECT_EQ(tekst(a, 4, c), QString::fromUtf8(paragrafy[n])) << c;
        EXPECT_EQ(tekst(a, 5, c), QStringLiteral("Plan")) << c;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(tekst(a, 6, c + k), QString::number(c + k));
        EXPECT_DOUBLE_EQ(a.szerokoscKolumny(c), 14);
        EXPECT_DOUBLE_EQ(a.szerokoscKolumny(c + 1), 14);
        EXPECT_DOUBLE_EQ(a.szerokoscKolumny(c + 2), 8);
    }
    // rows in walking order; codes stay text; a paragraph the group lacks keeps empty cells
    EXPECT_EQ(komorki(a, 7, 8), QStringLiteral("|801|Oświata i wychowanie||||300|250"));
    // Cells 4 to 6 are blank because the rozdział has no § 069. Cell 9 reads as empty for another
    // reason: it is the ratio, stored as a formula, and it is checked on its own below.
    EXPECT_EQ(komorki(a, 8, 11), QStringLiteral("1|80101|Szkoły podstawowe||||200|150||3|1"));
    EXPECT_EQ(komorki(a, 9, 8), QStringLiteral("2|80104|Przedszkola||||100|100"));
    // The expected text is turned to a decimal point, as tekst writes numbers that way.
    EXPECT_EQ(komorki(a, 10, 5), QStringLiteral("|900|Gospodarka komunalna|50|25,5").replace(QLatin1Char(','), QLatin1Char('.')));
    EXPECT_EQ(komorki(a, 11, 3), QStringLiteral("3|90001|Gospodarka ściekowa"));
    // The totals count each amount once although dział and rozdział rows both show it: § 083 gives
    // 300 and 250, not double.
    EXPECT_EQ(komorki(a, 12, 11), QStringLiteral("||RAZEM PARAGRAF:|50|25.5||300|250||3|1"));
    ASSERT_NE(a.komorka(7, 2), nullptr);
    // Needs the cell's type, since the joined text above would be the same for a number.
    EXPECT_EQ(a.komorka(7, 2)->typ, excel::Komorka::Typ::Tekst);
    // the ratio cell: the block's formula where the group has the paragraph, cleared where not
    ASSERT_NE(a.komorka(7, 9), nullptr);
    // Block 1 starts in column 7, so plan and execution are G and H. A plan of zero gives 0 in
    // place of a division error.
    EXPECT_EQ(a.komorka(7, 9)->formula, QStringLiteral("IF(G7=0,0,H7/G7)"));
    // Dział 801 has no § 069, so its ratio cell may be absent or present without a value.
    EXPECT_TRUE(a.komorka(7, 6) == nullptr || a.komorka(7, 6)->bezWartosci());
    // The row after the totals is blank, so nothing of the template is left below the summary.
    EXPECT_EQ(komorki(a, 13, 3), QStringLiteral("||"));
}

TEST_F(XlsParagrafow, UnitOrderStartsTheParagraphsInColumnSixAndNumbersRozdzialRows)
{
    typoweDane();
    TTarvikDane &m = modul("W", 0);
    // the expenditure reports of the same units
    raport(21, 1, "W");
    // Unit 1 alone gets expenditure rows. The revenue rows of typoweDane lie in the other table,
    // so unit 2 and the group must not appear in this workbook.
    wiersz(21, 1, "801", "80101", "401", "0", 1000.0, 400.0, "W");
    wiersz(21, 1, "801", "80101", "421", "0", 10.0, 10.0, "W");
    const auto s = zapisz(m, dir.filePath(QStringLiteral("jdr.xlsx")));
    ASSERT_NE(s, nullptr) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
    const excel::Arkusz &a = *s->arkusze[0];
    EXPECT_EQ(a.nazwa, QStringLiteral("JEDNOSTKI-DZIAŁY-ROZDZIAŁY"));
    EXPECT_EQ(tekst(a, 1, 3), QStringLiteral("REALIZACJA PLANU WYDATKÓW BUDŻETU"));
    // The first block begins at 3·0+6 = 6 and the second at 3·1+6 = 9, whose three widths are then
    // 14, 14 and 8 in columns 9 to 11.
    EXPECT_EQ(tekst(a, 4, 6), QStringLiteral("§ 4010"));
    EXPECT_EQ(tekst(a, 4, 9), QStringLiteral("§ 4210"));
    EXPECT_DOUBLE_EQ(a.szerokoscKolumny(9), 14);
    EXPECT_DOUBLE_EQ(a.szerokoscKolumny(11), 8);
    EXPECT_EQ(komorki(a, 7, 7), QStringLiteral("|Szkoła Podstawowa nr 1||||1000|400"));
    EXPECT_EQ(komorki(a, 8, 7), QStringLiteral("||801||Oświata i wychowanie|1000|400"));
    // Each level moves one column to the right: unit in 2, dział in 3, rozdział in 4, with the
    // name in 5. The number stands on the rozdział row alone.
    EXPECT_EQ(komorki(a, 9, 10), QStringLiteral("1|||80101|Szkoły podstawowe|1000|400||10|10"));
    EXPECT_EQ(komorki(a, 10, 7), QStringLiteral("||||RAZEM PARAGRAF:|1000|400"));
}

TEST_F(XlsParagrafow, AnEmptyPeriodLeavesTheTemplatesHeaderAndTheTotalsAlone)
{
    // No reports and no dictionary rows are added, so there is neither a paragraph nor a group to
    // write.
    TTarvikDane &m = modul("D", 1);
    const auto s = zapisz(m, dir.filePath(QStringLiteral("pusty.xlsx")));
    ASSERT_NE(s, nullptr);
    const excel::Arkusz &a = *s->arkusze[0];
    EXPECT_EQ(a.nazwa, QStringLiteral("DZIAŁY-ROZDZIAŁY-JEDNOSTKI"));
    // The template's own sign stays in column 4, as no paragraph has overwritten it.
    EXPECT_EQ(tekst(a, 4, 4), QStringLiteral("§"));
    // Group rows would start in row 7; with none, the totals take that row.
    EXPECT_EQ(komorki(a, 7, 3), QStringLiteral("||RAZEM PARAGRAF:"));
    EXPECT_EQ(komorki(a, 8, 3), QStringLiteral("||"));
    const auto zapisy = dialogs->records();
    for (const auto &r : zapisy)
        if (r.shown == ui::ScriptedDialogService::Shown::SaveFile)
            EXPECT_TRUE(r.file.fileName.startsWith(QStringLiteral("KolumnyParagrafow-DRJ_2019-02-20_godz09_min05")));
}

TEST_F(XlsParagrafow, ACancelledSaveKeepsNothingAndSaysSo)
{
    typoweDane();
    TTarvikDane &m = modul("D", 2);
    // An empty answer stands for the user closing the save dialog. The output is called directly
    // because zapisz would queue a path.
    dialogs->answerFile(std::nullopt);
    m.ZapisDoXLS();
    EXPECT_EQ(dialogs->texts().last(), QStringLiteral("Wyeksportowane dane nie zostały zapisane."));
    EXPECT_TRUE(m.PlikWyniku.isEmpty());
    // The workbook must be closed on this way out too, not just after a successful save.
    EXPECT_FALSE(m.Otwarte());
}

TEST_F(XlsParagrafow, AStopInTheProgressWindowEndsTheRunWithoutAFile)
{
    typoweDane();
    TTarvikDane &m = modul("D", 2);
    int kroki = 0;
    // Steps 1 to 3 return true and the fourth returns false. The count of exactly 4 below shows
    // that the output asks for no further step after a refusal.
    m.Postep.Krok = [&] { return ++kroki < 4; };
    const QString plik = dir.filePath(QStringLiteral("przerwany.xlsx"));
    EXPECT_EQ(zapisz(m, plik), nullptr);
    EXPECT_EQ(kroki, 4);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(QStringLiteral("Błąd w trakcie eksportu zestawienia do arkusza programu Ms-Excel.")))
        << dialogs->texts().first().toStdString();
    EXPECT_FALSE(m.Otwarte());
    // The path queued by zapisz is still waiting, so the run ended before it asked where to save.
    EXPECT_EQ(dialogs->pendingAnswers(), 1) << "no save dialog after the stop";
}

TEST_F(XlsParagrafow, ATemplateWithoutTheFormatsSheetIsRefused)
{
    typoweDane();
    excel::Skoroszyt s;
    // The file name and the main sheet's name both fit, so the refusal can come just from the
    // lacking second sheet.
    s.arkusze[0]->nazwa = QStringLiteral("DZIAŁY-ROZDZIAŁY");
    s.zapisz(dir.filePath(QStringLiteral("jb_WEK_DR.xls")));
    // Replaces the folders from SetUp, so the shipped template of the same name cannot be found
    // instead.
    SzablonyWydrukow::UstawFoldery({dir.path()});
    TTarvikDane &m = modul("D", 2);
    m.ZapisDoXLS();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(
        QStringLiteral("Podany arkusz nie został rozpoznany jako wzór formularzy dla zapisu zestawienia.")));
    // no template at all: the user is asked for one; cancelled, nothing more is said
    QFile::remove(dir.filePath(QStringLiteral("jb_WEK_DR.xls")));
    // Drops the first run's message, so the single record counted below belongs to the second run.
    dialogs->clear();
    m.ZapisDoXLS();
    ASSERT_EQ(dialogs->records().size(), 1);
    EXPECT_EQ(dialogs->records().first().shown, ui::ScriptedDialogService::Shown::OpenFile);
    EXPECT_EQ(dialogs->records().first().file.caption, QStringLiteral("Podaj plik-szablon zapisu zestawienia do pliku"));
}

TEST_F(XlsParagrafow, TheSavedWorkbookOpensInLibreOffice)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed on this machine";
    typoweDane();
    const QString plik = dir.filePath(QStringLiteral("lo.xlsx"));
    // Order 1 is used because it writes unit rows, and the converted text is searched for a unit's
    // name.
    ASSERT_NE(zapisz(modul("D", 1), plik), nullptr);
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"), QStringLiteral("--outdir"),
                      dir.path(), plik});
    // Two minutes leave room for a slow first start of LibreOffice. The result is also false if
    // the program could not be started.
    ASSERT_TRUE(p.waitForFinished(120000));
    // The converter names its output after the input, so lo.xlsx becomes lo.csv in the same
    // folder.
    QFile csv(dir.filePath(QStringLiteral("lo.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString t = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(t.contains(QStringLiteral("RAZEM PARAGRAF:"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Szkoła Podstawowa nr 1"))) << t.toStdString();
}
