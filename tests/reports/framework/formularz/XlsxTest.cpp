// The xlsx writer: every workbook is read back by a spreadsheet reader and
// checked by its cell values, and its parts by their text where the layout
// matters.
#include "OdczytXlsx.h"

#include "reports/framework/formularz/uXlsx.h"

#include "core/ScriptedUi.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>

namespace {

using odczyt_xlsx::czesc;

// The tests drive TEksportXlsx through its fixed order of calls: Begin with a template and a work
// folder, then for each sheet BeginSheet, optional columns, BeginSheetData, rows and EndSheet, and
// at the end FinishTo or Finish. The finished file is read back as JSON holding sheet names, cells
// and formats, while czesc gives the raw text of one part. Work folders and results live in a
// temporary directory that goes away with the fixture, and the scripted dialogs of the base class
// answer the save question.
class XlsxTest : public ScriptedUi {
protected:
    QTemporaryDir tmp;
    QString roboczy(const QString &nazwa = QStringLiteral("D19")) const { return tmp.path() + QLatin1Char('/') + nazwa; }
    static QJsonObject arkusz(const QJsonObject &w, const QString &nazwa)
    {
        // A missing sheet or cell gives an empty object or an undefined value here rather than a
        // crash, so a mistake shows up as a failed comparison.
        return w[QStringLiteral("komorki")].toObject()[nazwa].toObject();
    }
    static QStringList arkusze(const QJsonObject &w)
    {
        QStringList l;
        for (const auto &v : w[QStringLiteral("arkusze")].toArray())
            l << v.toString();
        return l;
    }
};

TEST_F(XlsxTest, CellsComeBackWithTheirValuesAndFormats)
{
    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    const QString czesci = x.WorkFolder();
    // Two exports of one name never share the folder of their parts.
    TEksportXlsx drugi;
    drugi.Begin(odczyt_xlsx::szablon(), roboczy());
    EXPECT_NE(drugi.WorkFolder(), czesci);
    drugi.FinishTo(tmp.path() + QStringLiteral("/drugi.xlsx"));
    // The 19 rows and 5 columns are declared up front and go into the sheet's dimension as given,
    // A1:E19, though the last row written below is row 4.
    x.BeginSheet(QStringLiteral("Dane"), 19, 5);
    x.ColsFromWidths({20, 12});
    x.BeginSheetData();
    // Returns the index of the cell style, 1 for the first format added, which the styled cell
    // later carries as s="1".
    const int pieniadze = x.AddMoneyFormat();
    x.BeginRow();
    x.AddStringCell(QStringLiteral("Dział"));
    // Adding a cell does not move to the next column; SkipCell does. Without it the next text
    // would not land in B1.
    x.SkipCell();
    x.AddStringCell(QStringLiteral("Dział"));
    x.SkipCell();
    x.AddIntegerCell(750);
    x.SkipCell();
    x.AddNumberCell(-1234.56);
    x.SkipCell();
    x.AddStyledNumberCell(pieniadze, 1e20);
    x.EndRow();
    // Row 1 is finished, so skipping two rows puts the next one at row 4.
    x.SkipRows(2);
    x.BeginRow();
    x.AddStringCell(QStringLiteral("A & B <c> \"d\" 'e' żółć"));
    x.EndRow();
    x.EndSheet();
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/wynik.xlsx"));

    // The folder with the loose parts is removed once the workbook is packed.
    EXPECT_FALSE(QFileInfo::exists(czesci));
    const QJsonObject w = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w[QStringLiteral("blad")].toString().toStdString();
    EXPECT_EQ(arkusze(w), QStringList{QStringLiteral("Dane")});
    const QJsonObject a = arkusz(w, QStringLiteral("Dane"));
    EXPECT_EQ(a[QStringLiteral("A1")].toString(), QStringLiteral("Dział"));
    EXPECT_EQ(a[QStringLiteral("B1")].toString(), QStringLiteral("Dział"));
    EXPECT_EQ(a[QStringLiteral("C1")].toInt(), 750);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("D1")].toDouble(), -1234.56);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("E1")].toDouble(), 1e20);
    EXPECT_EQ(a[QStringLiteral("A4")].toString(), QStringLiteral("A & B <c> \"d\" 'e' żółć"));
    // Five cells in row 1 and one in row 4; skipped rows leave no empty cells behind.
    EXPECT_EQ(a.size(), 6);
    EXPECT_EQ(w[QStringLiteral("formaty")].toObject()[QStringLiteral("Dane")].toObject()[QStringLiteral("E1")].toString(),
              QStringLiteral("_-* # ##0.00\\ _z_ł_-;-* # ##0.00\\ _z_ł_-;_-* \"-\"??\\ _z_ł_-;_-@_- "));

    const QString arkuszXml = czesc(plik, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<dimension ref=\"A1:E19\"/>")));
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<row r=\"1\" spans=\"1:5\">\r\n")));
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<row r=\"4\" spans=\"1:5\">")));
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<c s=\"1\" r=\"E1\">\r\n<v>1e+20</v>\r\n</c>\r\n")));
    // equal texts share one entry; the entries numbered in the order of their first cells
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<c r=\"A1\" t=\"s\">\r\n<v>0</v>")));
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<c r=\"B1\" t=\"s\">\r\n<v>0</v>")));
    EXPECT_TRUE(arkuszXml.contains(QStringLiteral("<c r=\"A4\" t=\"s\">\r\n<v>1</v>")));
    const QString sst = czesc(plik, QStringLiteral("xl/sharedStrings.xml"));
    // The count is of uses, A1, B1 and A4, while uniqueCount is of the different texts, "Dział"
    // and the escaped one.
    EXPECT_TRUE(sst.contains(QStringLiteral("count=\"3\" uniqueCount=\"2\">")));
    EXPECT_EQ(sst.count(QStringLiteral("<si>")), 2);
    EXPECT_TRUE(sst.contains(QStringLiteral("<t>A &amp; B &lt;c&gt; &quot;d&quot; &apos;e&apos; żółć</t>")));
    const QString style = czesc(plik, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(style.contains(QStringLiteral("<numFmt numFmtId=\"166\" formatCode=\"_-* # ##0.00\\ _z_ł_-;")));
    // The default style at index 0 and the money style at index 1.
    EXPECT_TRUE(style.contains(QStringLiteral("<cellXfs count=\"2\">")));
    // the template's parts travel with the workbook
    EXPECT_TRUE(odczyt_xlsx::nazwy(plik).contains(QStringLiteral("xl/theme/theme1.xml")));
    EXPECT_EQ(odczyt_xlsx::nazwy(plik).first(), QStringLiteral("[Content_Types].xml"));
}

TEST_F(XlsxTest, FormatsAreRegisteredOnce)
{
    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    EXPECT_EQ(x.AddMoneyFormat(), 1);
    // Adding the same format again must give back the earlier index, or every call would grow the
    // style table.
    EXPECT_EQ(x.AddMoneyFormat(), 1);
    EXPECT_EQ(x.AddNumFmt(QStringLiteral("0.000")), 2);
    EXPECT_EQ(x.AddNumFmt(QStringLiteral("0.000")), 2);
    x.BeginSheet(QString(), 1, 1);
    x.BeginSheetData();
    x.EndSheet();
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/f.xlsx"));
    const QString style = czesc(plik, QStringLiteral("xl/styles.xml"));
    // Format ids run on from 166, which the money format took first, so this one gets 167. The
    // code is stored with a space added at its end.
    EXPECT_TRUE(style.contains(QStringLiteral("<numFmt numFmtId=\"167\" formatCode=\"0.000 \"/>")));
    EXPECT_TRUE(style.contains(QStringLiteral("<cellXfs count=\"3\">")));

    // A workbook with no formats added still writes the empty numFmts element and its default
    // style, and the reader must accept it.
    TEksportXlsx pusty;
    pusty.Begin(odczyt_xlsx::szablon(), roboczy(QStringLiteral("P")));
    pusty.BeginSheet(QStringLiteral("A"), 1, 1);
    pusty.BeginSheetData();
    pusty.EndSheet();
    const QString bez = pusty.FinishTo(tmp.path() + QStringLiteral("/p.xlsx"));
    const QString styleBez = czesc(bez, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styleBez.contains(QStringLiteral("<numFmts count=\"0\">\r\n</numFmts>")));
    EXPECT_TRUE(styleBez.contains(QStringLiteral("<cellXfs count=\"1\">")));
    EXPECT_FALSE(odczyt_xlsx::komorki(bez).contains(QStringLiteral("blad")));
}

TEST_F(XlsxTest, SheetsAreRelatedInReverseOrderAndNamedValidly)
{
    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    // One name for each rule: characters not allowed in a sheet name, a name over 31 characters,
    // the same long name again, and a name of which nothing is left.
    const QStringList nazwy = {QStringLiteral("Gmina Łódź & okolice: [2019]/I*?"),
                               QStringLiteral("Jednostka o bardzo długiej nazwie przekraczającej limit"),
                               QStringLiteral("Jednostka o bardzo długiej nazwie przekraczającej limit"),
                               QStringLiteral("'[]'")};
    for (const QString &n : nazwy) {
        x.BeginSheet(n, 2, 2);
        x.BeginSheetData();
        x.BeginRow();
        x.AddStringCell(n);
        x.EndRow();
        x.EndSheet();
    }
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/a.xlsx"));
    // The long name is cut to 31 characters. Its repeat is cut further to make room for the
    // suffix, 26 characters and 4 more, and so stays within the limit. The name with nothing left
    // takes its position, the fourth.
    const QStringList oczekiwane = {QStringLiteral("Gmina Łódź & okolice 2019I"),
                                    QStringLiteral("Jednostka o bardzo długiej nazw"),
                                    QStringLiteral("Jednostka o bardzo długiej (2)"), QStringLiteral("sheet4")};
    EXPECT_EQ(x.SheetNames(), oczekiwane);
    const QJsonObject w = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w[QStringLiteral("blad")].toString().toStdString();
    EXPECT_EQ(arkusze(w), oczekiwane);
    // Only the sheet's name is altered; the same text put into a cell comes back whole.
    for (int i = 0; i < nazwy.size(); ++i)
        EXPECT_EQ(arkusz(w, oczekiwane[i])[QStringLiteral("A1")].toString(), nazwy[i]);
    EXPECT_TRUE(czesc(plik, QStringLiteral("xl/workbook.xml"))
                    .contains(QStringLiteral("<sheet name=\"Gmina Łódź &amp; okolice 2019I\" sheetId=\"1\" r:id=\"rId1\"/>")));

    const QString rels = czesc(plik, QStringLiteral("xl/_rels/workbook.xml.rels"));
    QStringList kolejnosc;
    // Skips the four characters of Id=" and takes the text up to the closing quote, such as rId4.
    // Lines without a relationship id are passed over.
    for (const QString &linia : rels.split(QStringLiteral("\r\n")))
        if (const int p = int(linia.indexOf(QStringLiteral("Id=\"rId"))); p >= 0)
            kolejnosc << linia.mid(p + 4, linia.indexOf(QLatin1Char('"'), p + 4) - p - 4);
    // The four sheets come first, from the last to the first, then the three other relationships
    // numbered after them, also descending.
    EXPECT_EQ(kolejnosc, QStringList({"rId4", "rId3", "rId2", "rId1", "rId7", "rId6", "rId5"}));
}

TEST_F(XlsxTest, ColumnsGoOnBeyondZ)
{
    // Columns count from 0 and the letters have no zero digit: 25 is Z, 26 starts again at AA, 701
    // is ZZ as the last of 26 + 26 * 26 names, and 702 needs a third letter.
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(0), QStringLiteral("A"));
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(25), QStringLiteral("Z"));
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(26), QStringLiteral("AA"));
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(51), QStringLiteral("AZ"));
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(52), QStringLiteral("BA"));
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(701), QStringLiteral("ZZ"));
    EXPECT_EQ(TEksportXlsx::LiteraKolumny(702), QStringLiteral("AAA"));

    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    // Thirty columns end at index 29, which is AD: AA is 26 and three more follow.
    x.BeginSheet(QStringLiteral("Szeroki"), 1, 30);
    x.BeginSheetData();
    x.BeginRow();
    for (int k = 0; k < 30; ++k) {
        x.AddIntegerCell(k);
        x.SkipCell();
    }
    x.EndRow();
    x.EndSheet();
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/s.xlsx"));
    EXPECT_TRUE(czesc(plik, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("ref=\"A1:AD1\"")));
    const QJsonObject a = arkusz(odczyt_xlsx::komorki(plik), QStringLiteral("Szeroki"));
    EXPECT_EQ(a.size(), 30);
    EXPECT_EQ(a[QStringLiteral("Z1")].toInt(), 25);
    EXPECT_EQ(a[QStringLiteral("AA1")].toInt(), 26);
    EXPECT_EQ(a[QStringLiteral("AD1")].toInt(), 29);
}

TEST_F(XlsxTest, NumbersUseAPointWhateverTheLocale)
{
    // A default-constructed QLocale takes the default in force at this moment, so it keeps the old
    // one for the way back.
    const QLocale poprzedni;
    // With a null pointer setlocale only asks. The answer is copied because a later setlocale call
    // may overwrite the text it points to.
    const std::string cPoprzedni = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so the test can be skipped here with no locale to put
    // back. The Qt default is switched only after this check.
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8"))
        GTEST_SKIP() << "no pl_PL locale";
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    x.BeginSheet(QStringLiteral("L"), 1, 2);
    x.BeginSheetData();
    x.BeginRow();
    x.AddNumberCell(1234567.89);
    x.SkipCell();
    x.AddStyledNumberCell(x.AddMoneyFormat(), 0.1);
    x.EndRow();
    x.EndSheet();
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/l.xlsx"));
    // Both are read while the Polish locale should still hold, and both locales are put back
    // before the checks, so a failed check does not leave the tests that follow in Polish.
    const QString numer = QString(std::setlocale(LC_NUMERIC, nullptr));
    const QString separator = QLocale().decimalPoint();
    std::setlocale(LC_NUMERIC, cPoprzedni.c_str());
    QLocale::setDefault(poprzedni);
    // the program's locale is left as it was
    EXPECT_EQ(numer, QStringLiteral("pl_PL.UTF-8"));
    EXPECT_EQ(separator, QStringLiteral(","));
    const QString xml = czesc(plik, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>1234567.89</v>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<v>0.1</v>")));
    const QJsonObject a = arkusz(odczyt_xlsx::komorki(plik), QStringLiteral("L"));
    EXPECT_DOUBLE_EQ(a[QStringLiteral("A1")].toDouble(), 1234567.89);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("B1")].toDouble(), 0.1);
}

TEST_F(XlsxTest, GridGivesHeaderRowsAndWidths)
{
    db::MemTable t;
    t.addField(QStringLiteral("LP"), db::FieldType::Integer);
    t.addField(QStringLiteral("NAZWA"), db::FieldType::String, 40);
    t.addField(QStringLiteral("KWOTA"), db::FieldType::Float);
    t.addField(QStringLiteral("UWAGA"), db::FieldType::String, 10);
    t.addField(QStringLiteral("UKRYTE"), db::FieldType::String, 10);
    t.createTable();
    t.appendRecord({1, QStringLiteral("Pierwsza"), 10.5, QStringLiteral("x"), QStringLiteral("h")});
    t.appendRecord({2, QStringLiteral("Druga"), -3.25, QStringLiteral("y"), QStringLiteral("h")});
    t.first();
    // Stands on row 2 so that an export that walked the rows and left the cursor elsewhere would
    // be noticed.
    t.next();
    UkladSiatki u;
    u.dane = &t;
    u.kolumny = {{"LP", "Lp.", 40}, {"NAZWA", "Nazwa", 155}, {"KWOTA", "Kwota", 120}, {"UWAGA", "U", 30},
                 {"UKRYTE", "Ukryte", 90, false}};

    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    x.BeginSheet(QStringLiteral("Siatka"), 3, 4);
    x.ColsFromGrid(u);
    // One for each visible column; the hidden fifth is not counted.
    EXPECT_EQ(x.Column(), 4);
    x.BeginSheetData();
    // The header takes row 1, so the first record lands in row 2.
    x.HeaderFromGrid(u);
    x.RowsFromGrid(u, x.AddMoneyFormat());
    x.EndSheet();
    EXPECT_EQ(t.recNo(), 2);   // the grid stays on its row
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/g.xlsx"));

    const QString xml = czesc(plik, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Widths are a tenth of the grid's, with the fraction dropped: 155 gives 15 and 30 gives 3.
    // The expected list holds entries for columns 2 and 4 only.
    EXPECT_TRUE(xml.contains(QStringLiteral("<cols>\r\n<col collapsed=\"false\" hidden=\"false\" max=\"2\" min=\"2\" width=\"15\"/>\r\n"
                                            "<col collapsed=\"false\" hidden=\"false\" max=\"4\" min=\"4\" width=\"3\"/>\r\n</cols>")));
    const QJsonObject a = arkusz(odczyt_xlsx::komorki(plik), QStringLiteral("Siatka"));
    // the header leaves out the column titled "U"; the rows keep it
    EXPECT_EQ(a[QStringLiteral("A1")].toString(), QStringLiteral("Lp."));
    EXPECT_EQ(a[QStringLiteral("C1")].toString(), QStringLiteral("Kwota"));
    EXPECT_FALSE(a.contains(QStringLiteral("D1")));
    EXPECT_EQ(a[QStringLiteral("A2")].toInt(), 1);
    EXPECT_EQ(a[QStringLiteral("B3")].toString(), QStringLiteral("Druga"));
    EXPECT_DOUBLE_EQ(a[QStringLiteral("C3")].toDouble(), -3.25);
    EXPECT_EQ(a[QStringLiteral("D3")].toString(), QStringLiteral("y"));
    // A hidden column gets no cell in the rows either.
    EXPECT_FALSE(a.contains(QStringLiteral("E2")));
    // KWOTA is the Float column and carries the money style passed to RowsFromGrid.
    EXPECT_TRUE(xml.contains(QStringLiteral("<c s=\"1\" r=\"C2\">")));
}

TEST_F(XlsxTest, ACancelledSaveWritesAndSaysNothing)
{
    // No file name stands for a cancelled save dialog, which Finish reports as an empty path.
    dialogs->answerFile(std::nullopt);
    TEksportXlsx x;
    x.Begin(odczyt_xlsx::szablon(), roboczy(QStringLiteral("N19")));
    x.BeginSheet(QStringLiteral("A"), 1, 1);
    x.BeginSheetData();
    x.EndSheet();
    EXPECT_EQ(x.Finish(), QString());
    // Neither the workbook, nor its .part file, nor the work folder itself may be left beside the
    // others.
    EXPECT_FALSE(QFileInfo::exists(roboczy(QStringLiteral("N19.xlsx"))));
    EXPECT_FALSE(QFileInfo::exists(roboczy(QStringLiteral("N19.xlsx.part"))));
    EXPECT_FALSE(QFileInfo::exists(roboczy(QStringLiteral("N19"))));
    // The name is proposed without the work folder (the dialog starts in the
    // folder last used); the question is all that was shown.
    ASSERT_EQ(dialogs->records().size(), 1);
    EXPECT_EQ(dialogs->records()[0].file.fileName, QStringLiteral("N19.xlsx"));
    // A workbook ended unsaved cannot be finished again.
    EXPECT_THROW(x.Finish(), Exception);

    // a chosen name is used, and an existing file there is replaced
    const QString wybrany = tmp.path() + QStringLiteral("/wybrany.xlsx");
    // The file already there is not a workbook, so reading a sheet named "Nowy" from it later
    // proves that it was replaced and not kept.
    QFile stary(wybrany);
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("stary");
    stary.close();
    dialogs->answerFile(wybrany);
    TEksportXlsx y;
    // The work folder's name differs from the chosen one, which shows that the answer of the
    // dialog decides where the file goes.
    y.Begin(odczyt_xlsx::szablon(), roboczy(QStringLiteral("W19")));
    y.BeginSheet(QStringLiteral("Nowy"), 1, 1);
    y.BeginSheetData();
    y.EndSheet();
    EXPECT_EQ(y.Finish(), wybrany);
    EXPECT_EQ(arkusze(odczyt_xlsx::komorki(wybrany)), QStringList{QStringLiteral("Nowy")});
    // Where the workbook went is told.
    EXPECT_EQ(dialogs->records().last().message.text, QStringLiteral("Zapisano plik:\n") + QDir::toNativeSeparators(wybrany));
}

// The deflate level a zip entry's general purpose flags tell (bits 1 and 2
// of a deflated entry: 0 the usual level, 1 the highest, 2 and 3 the fast
// ones), for every entry of the central directory: name -> level bits, or -1
// for an entry not deflated.
QMap<QString, int> poziomyDeflate(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    // Zip numbers are stored with the low byte first. The bytes are made unsigned before joining,
    // or one above 127 would spread its sign over the high byte.
    auto slowo = [&](qsizetype i) { return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8); };
    QMap<QString, int> w;
    // Goes from one central directory header to the next by signature. The fixed part of a header
    // is 46 bytes, and the size check keeps the reads of its fields inside the file.
    for (qsizetype i = b.indexOf(QByteArray("PK\x01\x02", 4)); i >= 0 && i + 46 <= b.size();
         i = b.indexOf(QByteArray("PK\x01\x02", 4), i + 46)) {
        // The name follows the fixed part directly and its length is stored at offset 28.
        const QString nazwa = QString::fromUtf8(b.mid(i + 46, slowo(i + 28)));
        // Method 8 at offset 10 is deflate. The flags at offset 8 are shifted past bit 0, so flags
        // of 6 give level bits 3 and flags of 0 give 0.
        w.insert(nazwa, slowo(i + 10) == 8 ? (slowo(i + 8) >> 1) & 3 : -1);
    }
    return w;
}

// A workbook of a few thousand rows (numbers, integers and a handful of
// texts over and over) is deflated at the usual level, not the highest; its
// texts are one entry each; its progress tells the rows of the sheet, then
// the packing up to its end.
TEST_F(XlsxTest, ALargeSheetIsPackedAtTheUsualLevelTellingItsProgress)
{
    constexpr int wierszy = 3000;
    TEksportXlsx x;
    QList<qint64> wierszeArkusza, pakowanie;
    // The sheet stage counts against the rows declared in BeginSheet, the packing stage against a
    // fixed 1000 whatever the size. Answering true lets the work go on.
    x.UstawPostep([&](TEksportXlsx::Etap etap, qint64 zrobione, qint64 wszystkie) {
        if (etap == TEksportXlsx::Etap::Arkusz) {
            EXPECT_EQ(wszystkie, wierszy);
            wierszeArkusza << zrobione;
        } else {
            EXPECT_EQ(wszystkie, 1000);
            pakowanie << zrobione;
        }
        return true;
    });
    x.Begin(odczyt_xlsx::szablon(), roboczy());
    x.BeginSheet(QStringLiteral("Dane"), wierszy, 4);
    x.BeginSheetData();
    const int pieniadze = x.AddMoneyFormat();
    for (int r = 0; r < wierszy; ++r) {
        x.BeginRow();
        // The remainder leaves seven different texts over 3000 rows, hence the seven shared
        // entries checked below.
        x.AddStringCell(QStringLiteral("Jednostka %1").arg(r % 7));
        x.SkipCell();
        x.AddIntegerCell(r);
        x.SkipCell();
        x.AddStyledNumberCell(pieniadze, r * 1.25);
        x.SkipCell();
        x.AddNumberCell(-r / 8.0);
        x.EndRow();
    }
    x.EndSheet();
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/duzy.xlsx"));
    const QMap<QString, int> poziomy = poziomyDeflate(plik);
    // An unreadable file gives an empty map, on which the loop below would pass without checking
    // anything.
    ASSERT_TRUE(poziomy.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    for (auto it = poziomy.constBegin(); it != poziomy.constEnd(); ++it)
        EXPECT_EQ(it.value(), 0) << it.key().toStdString() << " is not deflated at the usual level";
    EXPECT_EQ(czesc(plik, QStringLiteral("xl/sharedStrings.xml")).count(QStringLiteral("<si>")), 7);
    ASSERT_FALSE(wierszeArkusza.isEmpty());
    EXPECT_TRUE(std::is_sorted(wierszeArkusza.begin(), wierszeArkusza.end()));
    // The last report may come before the last row, so only the upper bound is held, unlike the
    // packing, which must end at exactly 1000.
    EXPECT_LE(wierszeArkusza.last(), wierszy);
    ASSERT_FALSE(pakowanie.isEmpty());
    EXPECT_EQ(pakowanie.last(), 1000);
    const QJsonObject a = arkusz(odczyt_xlsx::komorki(plik), QStringLiteral("Dane"));
    // Sheet rows count from 1 and r from 0: row 2999 is r = 2998, which leaves 2 when divided by
    // 7. Row 3000 is r = 2999, giving 2999 * 1.25 = 3748.75 and -2999 / 8 = -374.875.
    EXPECT_EQ(a[QStringLiteral("A2999")].toString(), QStringLiteral("Jednostka 2"));
    EXPECT_EQ(a[QStringLiteral("B3000")].toInt(), 2999);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("C3000")].toDouble(), 3748.75);
    EXPECT_DOUBLE_EQ(a[QStringLiteral("D3000")].toDouble(), -374.875);
}

// A progress that answers false stops the workbook with EAbort wherever it
// is, writing the sheet or packing it: no workbook, no half-packed file, no
// work folder.
TEST_F(XlsxTest, AStoppedWorkbookLeavesNothing)
{
    const TEksportXlsx::Etap przypadki[] = {TEksportXlsx::Etap::Arkusz, TEksportXlsx::Etap::Pakowanie};
    for (const TEksportXlsx::Etap stop : przypadki) {
        // The inner block below ends the exporter before the checks, so they see what is left
        // after its destruction too. The folder's path is kept outside for that reason.
        const QString plik = tmp.path() + QStringLiteral("/stop.xlsx");
        QString folder;
        bool zatrzymany = false;
        {
            TEksportXlsx x;
            x.UstawPostep([&](TEksportXlsx::Etap etap, qint64, qint64) {
                // Stays set once the wanted stage has reported, so each later call is refused as
                // well. When the packing is to be stopped, the reports of the sheet stage still
                // answer true.
                zatrzymany = zatrzymany || etap == stop;
                return !zatrzymany;
            });
            x.Begin(odczyt_xlsx::szablon(), roboczy(QStringLiteral("S19")));
            folder = x.WorkFolder();
            // The sheet and the packing stand in one block because the stage under test decides
            // which of these calls throws.
            EXPECT_THROW(
                {
                    x.BeginSheet(QStringLiteral("Dane"), 2000, 1);
                    x.BeginSheetData();
                    for (int r = 0; r < 2000; ++r) {
                        x.BeginRow();
                        x.AddNumberCell(r / 3.0);
                        x.EndRow();
                    }
                    x.EndSheet();
                    x.FinishTo(plik);
                },
                EAbort)
                << int(stop);
        }
        // Shows that the wanted stage did report; the missing files alone would not tell which
        // stage was stopped.
        EXPECT_TRUE(zatrzymany);
        EXPECT_FALSE(QFileInfo::exists(plik)) << int(stop);
        EXPECT_FALSE(QFileInfo::exists(plik + QStringLiteral(".part"))) << int(stop);
        EXPECT_FALSE(QFileInfo::exists(folder)) << int(stop);
    }
}

TEST_F(XlsxTest, MissingTemplateAndBadFolder)
{
    TEksportXlsx x;
    // A template that does not exist is no error: the workbook is built from the generated parts
    // alone and lacks only what the template would have brought, such as the theme.
    x.Begin(tmp.path() + QStringLiteral("/brak.xlsx"), roboczy());
    x.BeginSheet(QStringLiteral("A"), 1, 1);
    x.BeginSheetData();
    x.BeginRow();
    x.AddStringCell(QStringLiteral("bez szablonu"));
    x.EndRow();
    x.EndSheet();
    const QString plik = x.FinishTo(tmp.path() + QStringLiteral("/b.xlsx"));
    EXPECT_FALSE(odczyt_xlsx::nazwy(plik).contains(QStringLiteral("xl/theme/theme1.xml")));
    EXPECT_TRUE(odczyt_xlsx::nazwy(plik).contains(QStringLiteral("xl/worksheets/sheet1.xml")));

    TEksportXlsx y;
    // An empty work folder is refused at once, and the exporter stays unstarted, so BeginSheet
    // after it throws too.
    EXPECT_THROW(y.Begin(odczyt_xlsx::szablon(), QString()), Exception);
    EXPECT_THROW(y.BeginSheet(QStringLiteral("A"), 1, 1), Exception);
}

} // namespace
