// TzdExcel over the in-process spreadsheet: the workbooks made from a
// template and found again, sheets looked up, cells written, ranges copied,
// the result saved, and the failures told to the user or ending the export.
#include "../ScriptedUi.h"
#include "core/ZDutils/Excel.h"
#include "platform/base/Errors.h"
#include "platform/excel/Skoroszyt.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Takes TzdExcel through its working order: connect, open a workbook, choose a sheet, address
// cells, save, close and disconnect. Every test starts with a fresh folder holding a two-sheet
// template, and the scripted dialogs collect what the user would be told. Cell and sheet calls act
// on the current workbook, so the order of activation matters. Saved results are checked by
// reading the file back with Skoroszyt, independently of TzdExcel.
class ExcelTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        ASSERT_TRUE(folder.isValid());
        // a template with the result sheet and the formats' sheet, as the summaries' templates hold them
        excel::Skoroszyt s;
        // A new workbook already has one sheet, so only the second has to be created.
        s.arkusze[0]->nazwa = QStringLiteral("DZIAŁY-ROZDZIAŁY");
        s.wpisz(*s.arkusze[0], 4, 4, QStringLiteral("§"));
        auto f = std::make_unique<excel::Arkusz>();
        f->nazwa = QStringLiteral("FORMATOWANIE");
        // The sheet is filled before the move below, after which f no longer points to it.
        s.wpisz(*f, 3, 1, QStringLiteral("Stan na dzień"));
        s.arkusze.push_back(std::move(f));
        wzor = folder.filePath(QStringLiteral("jb_WEK_DR.xls"));
        s.zapisz(wzor);
    }

    QTemporaryDir folder;
    QString wzor;
};

} // namespace

TEST_F(ExcelTest, WorkbooksMadeFromATemplateAreFoundAgain)
{
    TzdExcel x;
    // Opening before ConnectExcel is refused with a message.
    EXPECT_FALSE(x.OtworzPlik(wzor, true));
    EXPECT_TRUE(dialogs->texts().last().contains(QStringLiteral("nie jest aktywne")));
    ASSERT_TRUE(x.ConnectExcel(true));
    // The template's bytes before any opening, compared again after all of them.
    const QByteArray przed = [&] {
        QFile f(wzor);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(x.OtworzPlik(wzor, true));
    // Each workbook made from the template takes its base name and the next number, and has no
    // extension.
    EXPECT_EQ(x.ListaPlikow(), (QStringList{QStringLiteral("jb_WEK_DR1"), QStringLiteral("jb_WEK_DR2"), QStringLiteral("jb_WEK_DR3")}));
    // Makes the second workbook current, so that the next call closes that one and not the newest.
    // Numbers 1 and 3 remain.
    x.ExecuteMacro(QStringLiteral("[WORKBOOK.ACTIVATE(\"jb_WEK_DR2\")]"));
    x.ZamknijBiezacyPlik(false);
    EXPECT_EQ(x.FindBook(wzor), "jb_WEK_DR3");   // the newest made from the template
    // a workbook whose name only begins like the template's is never chosen
    const QString podobny = folder.filePath(QStringLiteral("jb_WEK_DRX.xls"));
    QFile::copy(wzor, podobny);
    ASSERT_TRUE(x.OtworzPlik(podobny, false));
    EXPECT_EQ(x.FindBook(wzor), "jb_WEK_DR3");
    // Opens the template file itself this time. Its exact name then wins over the numbered
    // workbook jb_WEK_DR3.
    ASSERT_TRUE(x.OtworzPlik(wzor, false));
    EXPECT_EQ(x.FindBook(wzor), "jb_WEK_DR.xls");
    // File names are compared without regard to case.
    EXPECT_TRUE(x.JestOtwarty(folder.filePath(QStringLiteral("JB_WEK_DR.XLS"))));
    QFile f(wzor);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), przed);   // the template itself stays as it was

    // opening it again is refused with the message
    dialogs->clear();
    EXPECT_FALSE(x.OtworzPlik(wzor, false));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(dialogs->texts().first(), QStringLiteral("Plik o nazwie \"jb_WEK_DR.xls\" jest już otwarty w programie Ms-Excel.\r\n"
                                                       "(Proszę samodzielnie zamknąć ten plik)"));
    // a file that is no workbook: the caller's message and the reason
    const QString zly = folder.filePath(QStringLiteral("zly.xls"));
    QFile z(zly);
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    z.write("x");
    z.close();
    // The caller's text replaces the opening of the message, and the reason follows on the next
    // line.
    EXPECT_FALSE(x.OtworzPlik(zly, true, QStringLiteral("Nie udało się otworzyć arkusza wzoru.")));
    EXPECT_TRUE(dialogs->texts().last().startsWith(QStringLiteral("Nie udało się otworzyć arkusza wzoru.\r\n")));
    EXPECT_TRUE(dialogs->texts().last().contains(QStringLiteral("nie jest skoroszytem xlsx")));

    x.ZamknijExcel(true);
    EXPECT_FALSE(x.JestPolaczony());
    // No value, rather than an empty list, means there is no connection.
    EXPECT_EQ(x.ListaPlikow(), std::nullopt);
}

TEST_F(ExcelTest, ASummaryWrittenCopiedAndSaved)
{
    TzdExcel x;
    ASSERT_TRUE(x.ConnectExcel(false));
    // without a workbook no addressing works: false, and no abort
    EXPECT_FALSE(x.WpiszTekst(1, 1, QStringLiteral("x"), true));
    EXPECT_FALSE(x.SetR1C1format());

    ASSERT_TRUE(x.OtworzPlik(wzor, true));
    const QString wynikowy = x.IsSheet(wzor, QStringLiteral("DZIAŁY-ROZDZIAŁY"), false);
    // The last argument allows a partial name: FORMAT finds FORMATOWANIE. With false, as below,
    // the same text finds nothing and the result is empty.
    const QString formaty = x.IsSheet(wzor, QStringLiteral("FORMAT"), true);
    EXPECT_EQ(wynikowy, QStringLiteral("DZIAŁY-ROZDZIAŁY"));
    EXPECT_EQ(formaty, "FORMATOWANIE");
    EXPECT_EQ(x.IsSheet(wzor, QStringLiteral("FORMAT"), false), QString());

    x.UstawNaArkuszu(wzor, formaty, true);
    ASSERT_TRUE(x.SelectCell(3, 1));
    EXPECT_EQ(x.GetSelectionValue(), QStringLiteral("Stan na dzień"));
    // Copies one cell of the formats' sheet; the result sheet must be made current before Wklej,
    // which takes only a row and a column.
    EXPECT_TRUE(x.KopiujZakres(3, 1, 3, 1, true));
    x.UstawNaArkuszu(wzor, wynikowy, true);
    EXPECT_TRUE(x.SetR1C1format());
    EXPECT_EQ(x.RowChar(), "R");   // the in-process spreadsheet takes R1C1 first
    EXPECT_TRUE(x.Wklej(2, 3, true));
    // Overwrites the text just pasted, so the saved cell must show this value.
    EXPECT_TRUE(x.WpiszWartosc(2, 3, QStringLiteral("Stan na dzień 31.03 2024"), true));
    // Text without a leading equals sign is stored as plain text, while "=SUM(D7:D7)" below
    // becomes a formula, kept without the sign.
    EXPECT_TRUE(x.WpiszFormule(4, 4, QStringLiteral("§ 4010"), true));
    // Row 6, column 4, value 4.
    EXPECT_TRUE(x.WpiszLiczbe(6, 4, 4));
    EXPECT_TRUE(x.WpiszTekst(7, 4, QStringLiteral("1234,5"), true));
    EXPECT_TRUE(x.WpiszFormule(8, 4, QStringLiteral("=SUM(D7:D7)"), true));
    // The width set next applies to the column of the selected cell, here column 5.
    EXPECT_TRUE(x.IdzDoKomorki(6, 5, true));
    EXPECT_TRUE(x.SzerokoscKolumny(14.5));
    // Rows count from 1, so row 0 fails. The last argument chooses how: false returns false, true
    // ends the export with EAbort.
    EXPECT_FALSE(x.Wklej(0, 3, false));
    EXPECT_THROW(x.Wklej(0, 3, true), EAbort);

    x.SelectCell(1, 1);
    EXPECT_FALSE(x.UsunArkusz(QStringLiteral("BRAK"), false));
    EXPECT_THROW(x.UsunArkusz(QStringLiteral("BRAK"), true), EAbort);
    // With the formats' sheet gone, the saved file must hold exactly one sheet.
    EXPECT_TRUE(x.UsunArkusz(formaty, true));

    const QString plik = folder.filePath(QStringLiteral("KolumnyParagrafow-DR.xls"));
    QFile stary(plik);
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    // An older file already has the target name; saving has to replace it without asking or
    // telling the user anything.
    stary.write("poprzednia wersja");
    stary.close();
    EXPECT_TRUE(x.ZapiszPlikJako(plik, true));
    // After saving, the open workbook is known by its new name.
    EXPECT_TRUE(x.JestOtwarty(plik));
    x.ZamknijBiezacyPlik(false);
    x.ZamknijExcel(false);
    EXPECT_FALSE(x.JestPolaczony());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();

    const auto s = excel::Skoroszyt::wczytaj(plik);
    ASSERT_EQ(s->arkusze.size(), 1u);
    const excel::Arkusz &a = *s->arkusze[0];
    EXPECT_EQ(s->tekstKomorki(a, 2, 3), QStringLiteral("Stan na dzień 31.03 2024"));
    EXPECT_EQ(s->tekstKomorki(a, 4, 4), QStringLiteral("§ 4010"));
    EXPECT_EQ(s->tekstKomorki(a, 6, 4), "4");
    EXPECT_EQ(s->tekstKomorki(a, 7, 4), "1234,5");
    EXPECT_EQ(a.komorka(8, 4)->formula, "SUM(D7:D7)");
    EXPECT_EQ(a.szerokoscKolumny(5), 14.5);
}

TEST_F(ExcelTest, AnUnsavedResultIsToldToTheUser)
{
    TzdExcel x;
    ASSERT_TRUE(x.ConnectExcel(false));
    ASSERT_TRUE(x.OtworzPlik(wzor, true));
    // The subfolder does not exist, so the save must fail.
    const QString plik = folder.filePath(QStringLiteral("brak/wynik.xls"));
    // Here true does not raise EAbort as it does in Wklej: the user gets one message and the
    // caller gets false.
    EXPECT_FALSE(x.ZapiszPlikJako(plik, true));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(
        QStringLiteral("Błąd w trakcie zapisywania w programie Ms-Excel pliku pod nową nazwą: \"%1\".").arg(plik)));
    EXPECT_TRUE(dialogs->texts().first().contains(QStringLiteral("TzdExcel.ZapiszPlikJako")));
    // A failed save leaves the workbook under its former name.
    EXPECT_FALSE(x.JestOtwarty(plik));
}
