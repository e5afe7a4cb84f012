// The workbook model: a workbook made by openpyxl read in, changed (ranges
// copied and cleared, sheets copied, deleted and renamed, texts typed in),
// saved and read back by openpyxl.
#include "Openpyxl.h"

#include "platform/base/Errors.h"
#include "platform/excel/Pakiet.h"
#include "platform/excel/Skoroszyt.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using excel::Obszar;
using excel::Skoroszyt;

using openpyxl::arkusz;
using openpyxl::komorka;

namespace {

// The parts of a workbook of one sheet "Dane" with the cells `komorki` (XML of
// <c> elements in one row) and one shared text, and `dodatkowe` parts.
QList<std::pair<QString, QByteArray>> czesciSkoroszytu(const QByteArray &komorki,
                                                       const QList<std::pair<QString, QByteArray>> &dodatkowe = {})
{
    // The leading space lets the namespace be appended straight after an element name, as in
    // "<sst" + ns.
    const QByteArray ns = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    // This prefix ends in a slash, so each relationship type below is the prefix plus one word,
    // such as worksheet.
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The ids tie the parts together: the sheet's r:id="rId1" is looked up in the relationships
    // part, which leads to worksheets/sheet1.xml, relative to xl/. The cells must carry references
    // in row 2, since they are put into the row with r="2", and the only valid shared text index
    // is 0.
    QList<std::pair<QString, QByteArray>> c{
        {QStringLiteral("xl/workbook.xml"),
         "<workbook" + ns + R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
                            R"(<sheets><sheet name="Dane" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
         R"(<Relationship Id="rId1" Type=")" + rel + R"(worksheet" Target="worksheets/sheet1.xml"/>)"
         R"(<Relationship Id="rId2" Type=")" + rel + R"(sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {QStringLiteral("xl/sharedStrings.xml"), "<sst" + ns + "><si><t>jedyny</t></si></sst>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet" + ns + "><sheetData><row r=\"2\">" + komorki + "</row></sheetData></worksheet>"},
    };
    // No relationship mentions the added parts, so they are in the package without being used by
    // the workbook.
    c.append(dodatkowe);
    return c;
}

// GoogleTest builds a new fixture for each test, so a test may change the model and the folder
// without affecting the others.
class SkoroszytTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use `dane`
    // without checking it for null.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        wzor = folder.filePath(QStringLiteral("wzor.xlsx"));
        // The script covers what the tests rely on: relative and absolute references, a merged
        // range, number and text formats, one workbook-wide name, print titles that belong to
        // "Dane" alone, and a second sheet whose formula refers to the first. Its lines start at
        // the left edge because Python would reject indented top-level code.
        openpyxl::utworz(wzor, QStringLiteral(R"PY(
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Dane"
ws["A1"] = "Nagłówek"
ws["A1"].font = Font(bold=True)
ws.merge_cells("A1:C1")
ws["A2"] = 12.5
ws["A2"].number_format = "#,##0.00"
ws["B2"] = "=A2*2"
ws["C2"] = "=$A$2+A2"
ws["A3"] = "010"
ws["A3"].number_format = "@"
ws["B3"] = datetime.date(2024, 3, 31)
ws["C3"] = True
ws.row_dimensions[1].height = 30
ws.column_dimensions["A"].width = 20
ws.column_dimensions["B"].width = 12
wb.defined_names.append(DefinedName("OBSZAR", attr_text="Dane!$A$1:$C$2"))
ws.print_title_rows = "1:1"
inny = wb.create_sheet("Inny")
inny["A1"] = "=Dane!A2+1"
wb.save(plik)
)PY"));
        skoroszyt = Skoroszyt::wczytaj(wzor);
        // The sheet is owned by the workbook and only borrowed here, so the pointer must not be
        // used once "Dane" is deleted.
        dane = skoroszyt->arkusz(QStringLiteral("Dane"));
        ASSERT_NE(dane, nullptr);
    }

    // Saves the model and reads it with openpyxl.
    QJsonObject zapiszIOdczytaj()
    {
        const QString wynik = folder.filePath(QStringLiteral("wynik.xlsx"));
        skoroszyt->zapisz(wynik);
        const QJsonObject o = openpyxl::czytaj(wynik);
        // A failed read comes back as an object with a "blad" text. The check is an EXPECT because
        // ASSERT macros cannot be used in a function that returns a value.
        EXPECT_FALSE(o.contains(QStringLiteral("blad"))) << o.value(QStringLiteral("blad")).toString().toStdString();
        return o;
    }


    // Declared first, so destroyed last: the folder is removed only after the workbook read from
    // it is gone.
    QTemporaryDir folder;
    QString wzor;
    std::unique_ptr<Skoroszyt> skoroszyt;
    excel::Arkusz *dane = nullptr;
};

} // namespace

TEST_F(SkoroszytTest, ReadsCellsFormatsNamesWidthsAndMergedCells)
{
    Skoroszyt &s = *skoroszyt;
    // Cells are addressed by row, then column, both counted from 1, so (2, 1) is A2.
    EXPECT_EQ(s.tekstKomorki(*dane, 1, 1), QStringLiteral("Nagłówek"));
    // The text has a decimal comma but not the cell's format, which would give 12,50.
    EXPECT_EQ(s.tekstKomorki(*dane, 2, 1), "12,5");
    EXPECT_EQ(s.style.kodFormatu(s.style.formatLiczby(dane->komorka(2, 1)->styl)), "#,##0.00");
    EXPECT_EQ(dane->komorka(2, 2)->formula, "A2*2");
    EXPECT_EQ(s.tekstKomorki(*dane, 3, 1), "010");
    EXPECT_TRUE(s.style.tekstowy(dane->komorka(3, 1)->styl));
    EXPECT_EQ(s.tekstKomorki(*dane, 3, 2), "2024-03-31");
    EXPECT_EQ(s.tekstKomorki(*dane, 3, 3), "PRAWDA");
    // An Obszar holds first row, first column, last row, last column: {1, 1, 1, 3} is A1:C1.
    EXPECT_EQ(dane->scalenia, QList<Obszar>{(Obszar{1, 1, 1, 3})});
    EXPECT_EQ(dane->wiersze.at(1).wysokosc, 30);
    EXPECT_EQ(dane->szerokoscKolumny(1), 20);
    EXPECT_EQ(dane->szerokoscKolumny(2), 12);
    // Column 7 has no width of its own in the file, so it falls back to the sheet's standard one.
    EXPECT_EQ(dane->szerokoscKolumny(7), dane->standardowa());

    // Names are found regardless of letter case, since the file defines "OBSZAR"; a null sheet
    // asks for the workbook-wide name.
    const auto obszar = s.obszarNazwy(QStringLiteral("obszar"), nullptr);
    ASSERT_TRUE(obszar.has_value());
    EXPECT_EQ(obszar->first, dane);
    EXPECT_EQ(obszar->second, (Obszar{1, 1, 2, 3}));
    const auto tytuly = s.obszarNazwy(QStringLiteral("_xlnm.Print_Titles"), dane);
    ASSERT_TRUE(tytuly.has_value());   // the sheet's own name
    EXPECT_TRUE(tytuly->second.caleWiersze());
    // The same name asked for from another sheet finds nothing, because the print titles are local
    // to "Dane".
    EXPECT_FALSE(s.obszarNazwy(QStringLiteral("_xlnm.Print_Titles"), s.arkusz(QStringLiteral("Inny"))).has_value());
    // A range of whole rows is cut to the three used columns, giving two tabs in each line. B2 and
    // C2 come out empty because openpyxl writes formulas without computed results.
    EXPECT_EQ(s.tekstObszaru(*dane, Obszar{1, 1, 2, excel::MaksKolumn}), QStringLiteral("Nagłówek\t\t\r\n12,5\t\t\r\n"));
}

TEST_F(SkoroszytTest, CopiedRangesKeepFormatsAndMergedCellsAndMoveRelativeReferences)
{
    Skoroszyt &s = *skoroszyt;
    // a range: cells, formats and merged cells go to B5; row heights stay
    s.wklej(s.kopiuj(*dane, Obszar{1, 1, 2, 3}), *dane, 5, 2);
    // The block moves 4 rows down and 1 column right, so B2 lands in C6 and its A2 becomes B6; the
    // $A$2 checked next stays fixed.
    EXPECT_EQ(dane->komorka(6, 3)->formula, "B6*2");
    EXPECT_EQ(dane->komorka(6, 4)->formula, "$A$2+B6");
    // Within one workbook a copy can share the style number of its source, so no new style is
    // needed.
    EXPECT_EQ(dane->komorka(6, 2)->styl, dane->komorka(2, 1)->styl);
    EXPECT_TRUE(dane->scalenia.contains(Obszar{5, 2, 5, 4}));
    // The source was only part of its rows, so row 5 gets no entry of its own.
    EXPECT_FALSE(dane->wiersze.count(5));
    // whole rows: their heights come along
    s.wklej(s.kopiuj(*dane, Obszar{1, 1, 3, excel::MaksKolumn}), *dane, 10, 1);
    EXPECT_EQ(dane->wiersze.at(10).wysokosc, 30);
    // Row 1 goes to row 10, so everything moves 9 rows down: B2 becomes B11 and A2 in its formula
    // becomes A11.
    EXPECT_EQ(dane->komorka(11, 2)->formula, "A11*2");
    // pasting over a merged range replaces it and what lay there
    s.wpisz(*dane, 14, 1, QStringLiteral("x"));
    dane->scalenia.append(Obszar{14, 1, 15, 2});
    // A2 is pasted into B15, the last corner of the merged A14:B15; touching one cell of it is
    // enough to dissolve the merge.
    s.wklej(s.kopiuj(*dane, Obszar{2, 1, 2, 1}), *dane, 15, 2);
    EXPECT_FALSE(dane->scalenia.contains(Obszar{14, 1, 15, 2}));
    // A14 lies outside the pasted cell, so it loses the merge but keeps its text.
    EXPECT_EQ(s.tekstKomorki(*dane, 14, 1), "x");
    // a copy whose reference would leave the sheet
    s.wklej(s.kopiuj(*dane, Obszar{2, 2, 2, 2}), *dane, 1, 1);
    // B2 moved to A1 shifts references one column left, and there is no column before A. This
    // paste comes last because it overwrites A1, which the earlier copies took as their source.
    EXPECT_EQ(dane->komorka(1, 1)->formula, "#REF!*2");

    const QJsonObject o = zapiszIOdczytaj();
    const QJsonObject a = arkusz(o, QStringLiteral("Dane"));
    EXPECT_EQ(komorka(a, QStringLiteral("B5")).toString(), QStringLiteral("Nagłówek"));
    EXPECT_EQ(komorka(a, QStringLiteral("B6")).toDouble(), 12.5);
    EXPECT_EQ(komorka(a, QStringLiteral("C6")).toString(), "=B6*2");
    EXPECT_EQ(komorka(a, QStringLiteral("D6")).toString(), "=$A$2+B6");
    EXPECT_EQ(a.value(QStringLiteral("formaty")).toObject().value(QStringLiteral("B6")).toString(), "#,##0.00");
    EXPECT_TRUE(a.value(QStringLiteral("pogrubione")).toArray().contains(QStringLiteral("B5")));
    const QJsonArray scalone = a.value(QStringLiteral("scalone")).toArray();
    EXPECT_TRUE(scalone.contains(QStringLiteral("B5:D5")));
    EXPECT_TRUE(scalone.contains(QStringLiteral("A10:C10")));
    EXPECT_EQ(a.value(QStringLiteral("wysokosci")).toObject().value(QStringLiteral("10")).toDouble(), 30);
    // The text format travels with the copy; without it "010" could not be told from the number
    // 10.
    EXPECT_EQ(komorka(a, QStringLiteral("A12")).toString(), "010");
    EXPECT_EQ(komorka(a, QStringLiteral("B12")).toString(), "2024-03-31");
    EXPECT_EQ(komorka(a, QStringLiteral("C12")).toBool(), true);
}

TEST_F(SkoroszytTest, ClearingAllFormatsOrContents)
{
    Skoroszyt &s = *skoroszyt;
    const int styl = dane->komorka(2, 1)->styl;
    s.wyczysc(*dane, Obszar{2, 1, 2, 1}, excel::Czyszczenie::Zawartosc);
    // The cell must stay in the model after its contents are cleared, because its style is kept
    // there.
    ASSERT_NE(dane->komorka(2, 1), nullptr);
    EXPECT_EQ(dane->komorka(2, 1)->styl, styl);
    EXPECT_TRUE(dane->komorka(2, 1)->bezWartosci());
    s.wyczysc(*dane, Obszar{2, 2, 2, 2}, excel::Czyszczenie::Formaty);
    EXPECT_EQ(dane->komorka(2, 2)->formula, "A2*2");
    // B2 lies outside A1:C1, so clearing its format leaves the merge alone.
    EXPECT_TRUE(dane->scalenia.contains(Obszar{1, 1, 1, 3}));
    s.wyczysc(*dane, Obszar{1, 2, 1, 2}, excel::Czyszczenie::Wszystko);   // any part of a merged range unmerges it
    EXPECT_TRUE(dane->scalenia.isEmpty());
    // Only B1 was cleared, so A1 loses the merge but not its text.
    EXPECT_EQ(dane->komorka(1, 1)->typ, excel::Komorka::Typ::Tekst);
    s.wyczysc(*dane, dane->uzywany(), excel::Czyszczenie::Wszystko);
    // Clearing everything removes the cell entries themselves instead of leaving blank ones.
    EXPECT_TRUE(dane->komorki.empty());
    // An empty sheet still reports A1 as its used range, so callers get a valid range.
    EXPECT_EQ(dane->uzywany(), (Obszar{1, 1, 1, 1}));
}

TEST_F(SkoroszytTest, SheetsCopiedDeletedAndRenamedWithTheirNamesAndReferences)
{
    Skoroszyt &s = *skoroszyt;
    excel::Arkusz *kopia = s.kopiujArkusz(0);
    ASSERT_NE(kopia, nullptr);
    EXPECT_EQ(kopia->nazwa, "Dane (2)");
    // The copy goes right after its source, before "Inny".
    EXPECT_EQ(s.indeksArkusza(kopia), 1);
    // The number in the name is raised, not nested: a copy of "Dane (2)" is "Dane (3)". `kopia` is
    // used again below, so sheet pointers must stay valid while other sheets are added or deleted.
    EXPECT_EQ(s.kopiujArkusz(1)->nazwa, "Dane (3)");
    const auto tytuly = s.obszarNazwy(QStringLiteral("_xlnm.Print_Titles"), kopia);
    ASSERT_TRUE(tytuly.has_value());
    EXPECT_EQ(tytuly->first, kopia);   // the copy's own print titles point at the copy

    ASSERT_TRUE(s.usunArkusz(s.indeksArkusza(QStringLiteral("Dane"))));
    EXPECT_FALSE(s.obszarNazwy(QStringLiteral("OBSZAR"), nullptr).has_value());   // it pointed at the deleted sheet
    EXPECT_EQ(s.arkusz(QStringLiteral("Dane")), nullptr);
    // Index 0 is now "Dane (2)". A name already taken is refused, and so is one with a slash,
    // which Excel does not allow.
    EXPECT_FALSE(s.zmienNazweArkusza(0, QStringLiteral("Inny")));
    EXPECT_FALSE(s.zmienNazweArkusza(0, QStringLiteral("a/b")));
    // "Dane" is free again because the sheet that had it was deleted.
    ASSERT_TRUE(s.zmienNazweArkusza(s.indeksArkusza(kopia), QStringLiteral("Dane")));
    // A2 does not exist on "Inny" yet, so komorkaDoZapisu has to create it, whereas komorka gives
    // null for a missing cell.
    s.arkusz(QStringLiteral("Inny"))->komorkaDoZapisu(2, 1).formula = QStringLiteral("Dane!A2*3");
    ASSERT_TRUE(s.zmienNazweArkusza(s.indeksArkusza(QStringLiteral("Dane")), QStringLiteral("Dane roczne")));
    // The new name contains a space, so the rewritten reference needs quotes around it.
    EXPECT_EQ(s.arkusz(QStringLiteral("Inny"))->komorka(2, 1)->formula, "'Dane roczne'!A2*3");
    // Deleting from the front leaves "Inny", the last in order, which the saved file must then
    // show alone.
    while (s.arkusze.size() > 1)
        ASSERT_TRUE(s.usunArkusz(0));
    EXPECT_FALSE(s.usunArkusz(0));   // the last sheet stays

    const QJsonObject o = zapiszIOdczytaj();
    EXPECT_EQ(o.value(QStringLiteral("arkusze")).toArray(), QJsonArray{QStringLiteral("Inny")});
}

TEST_F(SkoroszytTest, TypedTextsFollowTheCellsFormat)
{
    Skoroszyt &s = *skoroszyt;
    s.wpisz(*dane, 3, 1, QStringLiteral("0970"));         // a text cell keeps the leading zero
    s.wpisz(*dane, 5, 1, QStringLiteral("0970"));         // a general one makes a number
    s.wpisz(*dane, 5, 2, QStringLiteral("31.03.2024"));   // a date gets a date format
    s.wpisz(*dane, 2, 1, QStringLiteral("1 234,56"));     // a number keeps the money format
    s.wpisz(*dane, 5, 3, QStringLiteral("=SUM(A2:A5)"));
    s.wpisz(*dane, 3, 3, QString());                      // an empty text empties the cell
    EXPECT_EQ(dane->komorka(3, 3), nullptr);

    const QJsonObject a = arkusz(zapiszIOdczytaj(), QStringLiteral("Dane"));
    EXPECT_EQ(komorka(a, QStringLiteral("A3")).toString(), "0970");
    EXPECT_EQ(komorka(a, QStringLiteral("A5")).toDouble(), 970);
    EXPECT_EQ(komorka(a, QStringLiteral("B5")).toString(), "2024-03-31");
    EXPECT_EQ(komorka(a, QStringLiteral("A2")).toDouble(), 1234.56);
    EXPECT_EQ(a.value(QStringLiteral("formaty")).toObject().value(QStringLiteral("A2")).toString(), "#,##0.00");
    EXPECT_EQ(komorka(a, QStringLiteral("C5")).toString(), "=SUM(A2:A5)");
}

// A value the reader cannot read would have left its cell empty: it is told
// naming the file, the sheet and the cell.
TEST_F(SkoroszytTest, CellsThatCannotBeReadAreToldNamingTheCell)
{
    // The list has one text, so indexes 1 and -1 are outside it and x is no index. 1e999 exceeds
    // the range of a double, and 1,5 is refused because numbers in the file use a point, although
    // typed texts use a comma.
    const struct {
        const char *komorka;
        const char *powod;
    } przypadki[] = {
        {R"(<c r="B2" t="s"><v>1</v></c>)", "komórka B2 arkusza \"Dane\" ma numer tekstu spoza listy tekstów \"1\""},
        {R"(<c r="B2" t="s"><v>-1</v></c>)", "numer tekstu spoza listy tekstów"},
        {R"(<c r="B2" t="s"><v>x</v></c>)", "numer tekstu spoza listy tekstów"},
        {R"(<c r="C2"><v>1e999</v></c>)", "komórka C2 arkusza \"Dane\" ma niepoprawną liczbę \"1e999\""},
        {R"(<c r="D2"><v>abc</v></c>)", "komórka D2 arkusza \"Dane\" ma niepoprawną liczbę \"abc\""},
        {R"(<c r="D2" t="n"><v>1,5</v></c>)", "niepoprawną liczbę"},
        {R"(<c r="E2" t="b"><v>tak</v></c>)", "niepoprawną wartość logiczną"},
        {R"(<c r="F2" t="d"><v>2024-13-45</v></c>)", "niepoprawną datę"},
    };
    const QString plik = folder.filePath(QStringLiteral("komorki.xlsx"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.komorka);
        // A readable A2 comes first, so the error must name the faulty cell and not simply the
        // first one.
        excel::zapiszPakiet(plik, czesciSkoroszytu(R"(<c r="A2" t="s"><v>0</v></c>)" + QByteArray(p.komorka)));
        try {
            Skoroszyt::wczytaj(plik);
            ADD_FAILURE() << "read";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(plik)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.powod))) << e.message().toStdString();
        }
    }
    // The readable ones are read.
    excel::zapiszPakiet(plik, czesciSkoroszytu(R"(<c r="A2" t="s"><v>0</v></c><c r="B2"><v> 1.5E3 </v></c>)"
                                               R"(<c r="C2" t="b"><v>true</v></c><c r="D2" t="d"><v>2024-03-31</v></c>)"
                                               R"(<c r="E2" t="s"/>)"));
    const auto s = Skoroszyt::wczytaj(plik);
    const excel::Arkusz *a = s->arkusz(QStringLiteral("Dane"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->komorka(2, 1)->tekst, QStringLiteral("jedyny"));
    EXPECT_EQ(a->komorka(2, 2)->liczba, 1500.0);
    EXPECT_EQ(a->komorka(2, 3)->liczba, 1.0);
    EXPECT_NE(a->komorka(2, 4), nullptr);
}

// A small file must not unpack into a large memory: only the parts the
// workbook uses are unpacked, all of them together within a bound.
TEST_F(SkoroszytTest, OnlyThePartsTheWorkbookUsesAreUnpackedWithinABound)
{
    // A part nobody uses, damaged (its checksum does not match): the workbook reads.
    const QString plik = folder.filePath(QStringLiteral("obcy.xlsx"));
    const QByteArray obcy = "to nie jest czesc skoroszytu";
    excel::zapiszPakiet(plik, czesciSkoroszytu(R"(<c r="A2"><v>7</v></c>)", {{QStringLiteral("xl/media/obcy.bin"), obcy}}));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray zip = f.readAll();
    int zmienione = 0;
    // the checksum in the local header (offset 14) and in the central directory (offset 16)
    for (const auto &[znacznik, przesuniecie] : {std::pair<QByteArray, int>{"PK\x03\x04", 14}, {"PK\x01\x02", 16}}) {
        for (qsizetype i = zip.indexOf(znacznik); i >= 0; i = zip.indexOf(znacznik, i + 1)) {
            // The low byte of the two-byte length is enough here, as the name sought has 17
            // characters. The cast keeps the byte from being read as negative.
            const int dlugoscNazwy = quint8(zip[i + (przesuniecie == 14 ? 26 : 28)]);
            const qsizetype nazwa = i + (przesuniecie == 14 ? 30 : 46);
            // The signature bytes may also turn up inside packed data, and other parts have
            // headers too; comparing the name picks out the right ones.
            if (zip.mid(nazwa, dlugoscNazwy) == "xl/media/obcy.bin") {
                // A nonzero XOR always changes the byte, and the file's length and offsets stay as
                // they were.
                zip[i + przesuniecie] = char(zip[i + przesuniecie] ^ 0x55);
                ++zmienione;
            }
        }
    }
    ASSERT_EQ(zmienione, 2);
    // Reading left the position at the end; the new bytes have the same length, so writing from
    // the start replaces the file exactly.
    f.seek(0);
    f.write(zip);
    f.close();
    EXPECT_EQ(Skoroszyt::wczytaj(plik)->arkusz(QStringLiteral("Dane"))->komorka(2, 1)->liczba, 7.0);

    // Parts that unpack beyond the bound, one alone or several together.
    const QString bomba = folder.filePath(QStringLiteral("bomba.xlsx"));
    // Runs of spaces pack very tightly, so over 5 MB of content fits in a file under 100 KB.
    excel::zapiszPakiet(bomba, {{QStringLiteral("duza.xml"), QByteArray(4 * 1024 * 1024, ' ')},
                                {QStringLiteral("a.xml"), QByteArray(600 * 1024, ' ')},
                                {QStringLiteral("b.xml"), QByteArray(600 * 1024, ' ')}});
    EXPECT_LT(QFileInfo(bomba).size(), 100 * 1024);
    {
        excel::CzytnikPakietu p(bomba, 1024 * 1024);
        EXPECT_TRUE(p.zawiera(QStringLiteral("duza.xml")));
        EXPECT_FALSE(p.zawiera(QStringLiteral("brak.xml")));
        // A missing part gives empty data instead of an exception, so callers that need to tell it
        // from an empty part must ask zawiera.
        EXPECT_TRUE(p.czesc(QStringLiteral("brak.xml")).isEmpty());
        try {
            p.czesc(QStringLiteral("duza.xml"));
            ADD_FAILURE() << "unpacked";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("ponad 1 MB"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("duza.xml"))) << e.message().toStdString();
        }
        // The refused part does not count against the bound: 600 KB of the 1024 KB still fit.
        EXPECT_EQ(p.czesc(QStringLiteral("a.xml")).size(), 600 * 1024);
        // The bound is shared by all parts taken from one reader: 600 + 600 KB is over 1024 KB,
        // though b.xml alone would fit.
        EXPECT_THROW(p.czesc(QStringLiteral("b.xml")), Exception);
    }
}

TEST_F(SkoroszytTest, FilesThatAreNoWorkbookAreNamedInPolish)
{
    const struct {
        QByteArray tresc;
        const char *fragment;
    } przypadki[] = {
        {QByteArray("to nie jest skoroszyt"), "nie jest skoroszytem xlsx"},
        {QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'), "starym formacie Excela (xls)"},
    };
    for (const auto &p : przypadki) {
        // Both cases use the same .xls name, so the two messages can differ only by the content of
        // the file.
        const QString plik = folder.filePath(QStringLiteral("zly.xls"));
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(p.tresc);
        // Closing writes out the buffered bytes before the workbook reader opens the file.
        f.close();
        try {
            Skoroszyt::wczytaj(plik);
            ADD_FAILURE() << p.fragment;
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.fragment))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("zly.xls")));
        }
    }
    EXPECT_THROW(Skoroszyt::wczytaj(folder.filePath(QStringLiteral("brak.xlsx"))), Exception);
    // a failed save leaves the earlier file whole
    const QString cel = folder.filePath(QStringLiteral("brak/wynik.xlsx"));
    EXPECT_THROW(skoroszyt->zapisz(cel), Exception);
    EXPECT_FALSE(QFile::exists(cel));
}
