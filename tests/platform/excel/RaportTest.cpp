// The template report over the in-process spreadsheet: a small template and
// row source with the report's events, the sections that are left out, the
// horizontal report, the errors, and the shipped templates of the revenue and
// expenditure reports, each result read back with openpyxl.
#include "Openpyxl.h"

#include "platform/base/Uslugi.h"
#include "platform/excel/DDEReports.h"
#include "platform/excel/Skoroszyt.h"
#include "platform/excel/UslugiExcel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using openpyxl::arkusz;
using openpyxl::komorka;

namespace {

struct Wiersz {
    QString kod;
    double kwota;
    // The answer to the numbered marker of the body; the second row has none, which shows what an
    // empty answer does.
    QString dopisek;
};

// A report over rows, answering as the report forms do.
class RaportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid() && tymczasowy.isValid());
        // Kept so that TearDown can put it back. The temporary folders are members and already
        // exist by now, so they do not lie inside the redirected one.
        staryTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", tymczasowy.path().toLocal8Bit());   // the working copies go here
        uslugi().daj<UslugiExcel>().PokazSkoroszyt = [this](const QString &plik) {
            pokazane << plik;
            return true;
        };
        raport.SetDdeMgrClient(&mgr);
        raport.OutputBlank = folder.filePath(QStringLiteral("wynik.xlsx"));
        raport.OnStartReport = [this](QObject *) { zdarzenia << QStringLiteral("start"); };
        // Showing the result is left to this event, as in the report forms, so pokazane tells
        // whether a run ended with a workbook that could be shown.
        raport.OnEndReport = [this](QObject *) {
            zdarzenia << QStringLiteral("koniec");
            raport.ExcelClient().AppMaximize();
            raport.ExcelClient().AppActivate();
        };
        // Errors are kept as the number, a blank and the text, a form that later tests split again
        // at the first blank.
        raport.OnReportError = [this](QObject *, quint32 m, quint32 n, const QString &s) {
            EXPECT_EQ(n, 0u);
            bledy << QStringLiteral("%1 %2").arg(m).arg(s);
        };
        // With no rows the end is signalled at once and the body loop has nothing to do.
        raport.OnMoveTop = [this](QObject *, bool &koniec) {
            biezacy = 0;
            koniec = biezacy >= wiersze.size();
        };
        raport.OnMoveNext = [this](QObject *, bool &koniec) {
            ++biezacy;
            koniec = biezacy >= wiersze.size();
        };
        raport.OnSectionBegin = [this](QObject *, const QString &, quint32) { ++poczatki; };
        raport.OnSectionEnd = [this](QObject *, const QString &n, quint32) { konce << n; };
        // On entry dane holds the placeholder's text from the template, and it is replaced by the
        // answer; jest tells the report that there is one. Cells that match no branch are left to
        // the report. The question is recorded before dane changes.
        raport.OnDataRequest = [this](QObject *, const QString &, quint32 numer, QString &dane, bool &jest, quint32 outR,
                                      quint32 outC, quint32 inR, quint32 inC) {
            pytania << QStringLiteral("%1:%2 %3,%4<-%5,%6").arg(numer).arg(dane).arg(outR).arg(outC).arg(inR).arg(inC);
            // The number before the first comma. Ordinary text such as "Razem" converts to 0 and
            // matches no branch.
            const int n = dane.section(QLatin1Char(','), 0, 0).trimmed().toInt();
            // Section 1 is the report header and section 6 the body, so the same placeholder 1
            // gives a date in one and the row's code in the other.
            if (numer == 1 && n == 1) {
                dane = QStringLiteral("31.03");
                jest = true;
            } else if (numer == 1 && n == 2) {
                dane = QStringLiteral("2024");
                jest = true;
            } else if (numer == 6 && n == 1) {
                dane = wiersze[biezacy].kod;
                jest = true;
            } else if (numer == 6 && n >= 4) {
                // The amount is multiplied by the placeholder's number so that every column
                // differs: 1.5 at 21 gives 31.50, while 20 keeps 1.50. It is padded to 16
                // characters with leading blanks, which the report must still turn into a number.
                dane = QStringLiteral("%1").arg(wiersze[biezacy].kwota * (n == 20 ? 1 : n), 16, 'f', 2);
                jest = true;
            }
        };
    }

    void TearDown() override
    {
        qputenv("TMPDIR", staryTmp);
        // Runs after every test, so a run that ended in an error must have removed its working
        // copy as well.
        EXPECT_TRUE(QDir(tymczasowy.path()).isEmpty(QDir::Files | QDir::NoDotAndDotDot)) << "working copy left";
    }

    QJsonObject wynik()
    {
        const QJsonObject o = openpyxl::czytaj(raport.OutputBlank);
        EXPECT_FALSE(o.contains(QStringLiteral("blad"))) << o.value(QStringLiteral("blad")).toString().toStdString();
        return o;
    }

    // The small template: a header with a period placeholder and markers,
    // a group header, a body and the totals.
    QString wzor(const QString &dodatek = {})
    {
        // Every call writes the same file again, so a later template replaces the earlier one.
        const QString plik = folder.filePath(QStringLiteral("wzor.xlsx"));
        // Rows 1 and 2 are the header, then one row each for group, body, footer and an extra
        // section, marked by names over whole rows. The text format "@" on the placeholder cells
        // keeps answers such as 010 from becoming numbers. The code in dodatek runs just before
        // saving and can still change the names.
        openpyxl::utworz(plik, QStringLiteral(R"PY(
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Dane"
ws["A1"] = "Raport ~TYTUL~"
ws["A1"].font = Font(bold=True)
ws.merge_cells("A1:C1")
ws.row_dimensions[1].height = 24
ws["A2"] = "1"
ws["A2"].number_format = "@"
ws["B2"] = "~"
ws["C2"] = "#12"
ws["A3"] = "Grupa ~GRUPA~"
ws["A4"] = "1"
ws["A4"].number_format = "@"
ws["B4"] = 20
ws["B4"].number_format = "#,##0.00"
ws["C4"] = "#0012"
ws["D4"] = "=B4*2"
ws["A5"] = "Razem"
ws["B5"] = "=SUM(B$4:B4)"
ws["A6"] = "Dodatkowa"
ws.column_dimensions["A"].width = 10
ws.column_dimensions["B"].width = 15
for n, r in (("REPORTHEADER", "$1:$2"), ("GROUPHEADER", "$3:$3"), ("BODY", "$4:$4"), ("REPORTFOOTER", "$5:$5"),
             ("EXTRA", "$6:$6")):
    wb.defined_names.append(DefinedName(n, attr_text="Dane!" + r))
)PY") + dodatek + QStringLiteral("\nwb.save(plik)\n"));
        return plik;
    }

    QTemporaryDir folder;
    QTemporaryDir tymczasowy;
    QByteArray staryTmp;
    // Declared before the report, so the report is destroyed first, while its manager still
    // exists.
    TDdeMgrClient mgr;
    TExcelDDEReport raport;
    QList<Wiersz> wiersze = {{QStringLiteral("010"), 1.5, QStringLiteral("X")},
                             {QStringLiteral("020"), 2.25, QString()},
                             {QStringLiteral("030"), 3, QStringLiteral("Y")}};
    int biezacy = 0;
    int poczatki = 0;
    QStringList zdarzenia;
    QStringList konce;
    QStringList pytania;
    QStringList bledy;
    QStringList pokazane;
};

} // namespace

TEST_F(RaportTest, SectionsCopiedAndFilledRowByRow)
{
    raport.InputBlank = wzor();
    // In small letters on purpose: the sheet is found whatever the case of its name.
    raport.InputSheet = QStringLiteral("dane");
    raport.OutputSheet = QStringLiteral("cokolwiek");
    raport.OnRequestByName = [](QObject *, const QString &, QString &pole, QString &tekst) {
        tekst = pole == QLatin1String("TYTUL") ? QStringLiteral("roczny") : QStringLiteral("A");
    };
    // The body's "#0012" asks here with the number 12. The header's "#12" and the lone "~" are not
    // markers, and are expected unchanged in the result.
    raport.OnRequestByNum = [this](QObject *, const QString &, int &numer, QString &tekst) {
        if (numer == 12)
            tekst = wiersze[biezacy].dopisek;
    };
    raport.OnSectionCheck = [this](QObject *, const QString &nazwa, quint32, bool &pisz) {
        if (nazwa == QLatin1String("GROUPHEADER"))
            pisz = biezacy == 0;
    };
    raport.ExecuteVertical();

    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(zdarzenia, (QStringList{QStringLiteral("start"), QStringLiteral("koniec")}));
    EXPECT_EQ(konce, (QStringList{QStringLiteral("REPORTHEADER"), QStringLiteral("GROUPHEADER"), QStringLiteral("BODY"),
                                  QStringLiteral("BODY"), QStringLiteral("BODY"), QStringLiteral("REPORTFOOTER")}));
    // One header, nine sections for each of three rows and one footer make 29.
    EXPECT_EQ(poczatki, 1 + 3 * 9 + 1);   // every section of every row is begun, present or not
    // Two header rows and the group row come first, so the first body row is 4 and the second 5.
    // The last two numbers are the cell's place within the section.
    EXPECT_TRUE(pytania.contains(QStringLiteral("6:1 5,1<-1,1")));   // the second body row's code cell
    EXPECT_EQ(raport.OutputSheet, "Dane");   // the result sheet, named like the template's
    EXPECT_EQ(raport.RunState(), 0);
    EXPECT_EQ(pokazane, QStringList{raport.OutputBlank});

    const QJsonObject o = wynik();
    EXPECT_EQ(o.value(QStringLiteral("arkusze")).toArray(), QJsonArray{QStringLiteral("Dane")});
    EXPECT_TRUE(o.value(QStringLiteral("nazwy")).toObject().isEmpty());   // the sections pointed at the template sheet
    const QJsonObject a = arkusz(o, QStringLiteral("Dane"));
    // Copied formulas follow their new place: D4 becomes "=B5*2" one row lower. The footer moves
    // from row 5 to row 7, so in its sum B4 turns into B6 while the fixed B$4 stays. C5 is empty
    // because an empty answer removes the marker in the vertical report, and A8 is empty because
    // the extra section is not written unasked.
    const struct {
        const char *adres;
        QJsonValue wartosc;
    } komorki[] = {
        {"A1", QStringLiteral("Raport roczny")}, {"A2", QStringLiteral("31.03")}, {"B2", QStringLiteral("~")},
        {"C2", QStringLiteral("#12")},          {"A3", QStringLiteral("Grupa A")}, {"A4", QStringLiteral("010")},
        {"B4", 1.5},                            {"C4", QStringLiteral("X")},       {"D4", QStringLiteral("=B4*2")},
        {"A5", QStringLiteral("020")},          {"B5", 2.25},                      {"C5", QJsonValue(QJsonValue::Undefined)},
        {"D5", QStringLiteral("=B5*2")},        {"A6", QStringLiteral("030")},     {"C6", QStringLiteral("Y")},
        {"A7", QStringLiteral("Razem")},        {"B7", QStringLiteral("=SUM(B$4:B6)")}, {"A8", QJsonValue(QJsonValue::Undefined)},
    };
    for (const auto &k : komorki)
        EXPECT_EQ(komorka(a, QString::fromLatin1(k.adres)), k.wartosc) << k.adres;
    const QJsonObject formaty = a.value(QStringLiteral("formaty")).toObject();
    EXPECT_EQ(formaty.value(QStringLiteral("B6")).toString(), "#,##0.00");
    EXPECT_EQ(formaty.value(QStringLiteral("A2")).toString(), "@");
    EXPECT_TRUE(a.value(QStringLiteral("pogrubione")).toArray().contains(QStringLiteral("A1")));
    EXPECT_EQ(a.value(QStringLiteral("scalone")).toArray(), QJsonArray{QStringLiteral("A1:C1")});
    EXPECT_EQ(a.value(QStringLiteral("wysokosci")).toObject().value(QStringLiteral("1")).toDouble(), 24);
    EXPECT_EQ(a.value(QStringLiteral("szerokosci")).toObject().value(QStringLiteral("B")).toDouble(), 15);
}

TEST_F(RaportTest, WithoutBodyOrRowsOnlyTheHeaderAndFooterAreWritten)
{
    // no row source: the body loop does not run
    raport.InputBlank = wzor();
    raport.InputSheet = QStringLiteral("Dane");
    raport.OnMoveTop = nullptr;
    raport.ExecuteVertical();
    QJsonObject a = arkusz(wynik(), QStringLiteral("Dane"));
    EXPECT_EQ(komorka(a, QStringLiteral("A3")).toString(), "Razem");
    // The footer moves up from row 5 to row 3, and the relative end of its sum moves with it from
    // B4 to B2.
    EXPECT_EQ(komorka(a, QStringLiteral("B3")).toString(), "=SUM(B$4:B2)");
    EXPECT_EQ(konce, (QStringList{QStringLiteral("REPORTHEADER"), QStringLiteral("REPORTFOOTER")}));

    // no body in the template: the rows are walked, only the begins are raised
    konce.clear();
    // The counters run over several reports, so they are cleared before the second one.
    poczatki = 0;
    raport.OnMoveTop = [this](QObject *, bool &koniec) {
        biezacy = 0;
        koniec = false;
    };
    // Removing the names is enough to remove the sections; the rows themselves stay in the
    // template.
    raport.InputBlank = wzor(QStringLiteral("wb.defined_names.delete('BODY')\nwb.defined_names.delete('GROUPHEADER')"));
    raport.ExecuteVertical();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(konce, (QStringList{QStringLiteral("REPORTHEADER"), QStringLiteral("REPORTFOOTER")}));
    // The same 29 begins as with a body: the rows are still walked, although nothing is written
    // for them.
    EXPECT_EQ(poczatki, 1 + 3 * 9 + 1);
    a = arkusz(wynik(), QStringLiteral("Dane"));
    EXPECT_EQ(komorka(a, QStringLiteral("A3")).toString(), "Razem");
}

TEST_F(RaportTest, CustomSectionsAddedWhilePreparing)
{
    raport.InputBlank = wzor();
    raport.InputSheet = QStringLiteral("Dane");
    QList<quint32> numery;
    // Added sections are numbered from 13, and 33 is the last number: 21 fit, and the 22nd gives 0
    // and one error.
    raport.OnSectionPrepare = [&](QObject *) {
        for (int i = 0; i < 22; ++i)
            numery << raport.AddSection(QStringLiteral("EXTRA"));
    };
    raport.OnMoveNext = [this](QObject *, bool &koniec) {
        // Written before the next row is taken, so it follows the body row just copied. Body and
        // extra rows alternate from row 3 to row 8, and the footer comes in row 9. No group header
        // appears, as this test does not set OnSectionCheck.
        raport.WriteSection(QStringLiteral("EXTRA"));   // after each row
        ++biezacy;
        koniec = biezacy >= wiersze.size();
    };
    raport.ExecuteVertical();
    ASSERT_EQ(numery.size(), 22);
    EXPECT_EQ(numery.first(), 13u);
    EXPECT_EQ(numery[20], 33u);
    EXPECT_EQ(numery.last(), 0u);
    EXPECT_EQ(bledy, QStringList{QStringLiteral("1133 LIMIT EXCEEDED")});
    const QJsonObject a = arkusz(wynik(), QStringLiteral("Dane"));
    EXPECT_EQ(komorka(a, QStringLiteral("A3")).toString(), "010");
    EXPECT_EQ(komorka(a, QStringLiteral("A4")).toString(), "Dodatkowa");   // after the first body row
    EXPECT_EQ(komorka(a, QStringLiteral("A8")).toString(), "Dodatkowa");
    EXPECT_EQ(komorka(a, QStringLiteral("A9")).toString(), "Razem");

    // outside the preparation it is reported and added all the same
    TExcelDDEReport inny;
    QStringList bledyInnego;
    inny.OnReportError = [&](QObject *, quint32 m, quint32, const QString &s) { bledyInnego << QStringLiteral("%1 %2").arg(m).arg(s); };
    EXPECT_EQ(inny.AddSection(QStringLiteral("EXTRA")), 13u);
    EXPECT_EQ(inny.AddSection(QStringLiteral("EXTRA")), 14u);
    EXPECT_EQ(bledyInnego, (QStringList{QStringLiteral("1134 ALLAGIAL CALL"), QStringLiteral("1134 ALLAGIAL CALL")}));
}

TEST_F(RaportTest, HorizontalSectionsSideBySideWithTheirWidths)
{
    const QString plik = folder.filePath(QStringLiteral("poziomy.xlsx"));
    openpyxl::utworz(plik, QStringLiteral(R"PY(
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Kolumny"
ws["A1"] = "Nazwa"
ws["B1"] = "#0012"
ws["B2"] = "~POLE~"
ws.column_dimensions["A"].width = 18
ws.column_dimensions["B"].width = 9
wb.defined_names.append(DefinedName("H_REPORTHEADER", attr_text="Kolumny!$A:$A"))
wb.defined_names.append(DefinedName("H_BODY", attr_text="Kolumny!$B:$B"))
wb.save(plik)
)PY"));
    raport.InputBlank = plik;
    raport.InputSheet = QStringLiteral("Kolumny");
    raport.OnDataRequest = nullptr;
    // an empty answer leaves a marker of the horizontal report in place
    raport.OnRequestByNum = [this](QObject *, const QString &, int &, QString &tekst) { tekst = wiersze[biezacy].dopisek; };
    // Takes the current row, so each copied column must be filled before the report moves on: the
    // third one gives k030.
    raport.OnRequestByName = [this](QObject *, const QString &, QString &, QString &tekst) { tekst = QLatin1Char('k') + wiersze[biezacy].kod; };
    raport.ExecuteHorizontal();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
    // The same sum of 29 as the begins of the vertical report, where in contrast only the written
    // sections are ended.
    EXPECT_EQ(konce.size(), 1 + 3 * 9 + 1);   // the horizontal report ends every section
    const QJsonObject a = arkusz(wynik(), QStringLiteral("Kolumny"));
    EXPECT_EQ(komorka(a, QStringLiteral("A1")).toString(), "Nazwa");
    EXPECT_EQ(komorka(a, QStringLiteral("B1")).toString(), "X");
    // Column A is the header and the rows take B, C and D. The second row's answer is empty, so
    // its marker is still there in C1.
    EXPECT_EQ(komorka(a, QStringLiteral("C1")).toString(), "#0012");
    EXPECT_EQ(komorka(a, QStringLiteral("D1")).toString(), "Y");
    EXPECT_EQ(komorka(a, QStringLiteral("D2")).toString(), "k030");
    const QJsonObject szerokosci = a.value(QStringLiteral("szerokosci")).toObject();
    EXPECT_EQ(szerokosci.value(QStringLiteral("A")).toDouble(), 18);
    EXPECT_EQ(szerokosci.value(QStringLiteral("D")).toDouble(), 9);
}

TEST_F(RaportTest, ErrorsAreReportedAndTheRunEndsCleanly)
{
    const QString zly = folder.filePath(QStringLiteral("zly.xls"));
    QFile f(zly);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("to nie jest skoroszyt");
    f.close();
    const struct {
        QString wzor;
        QString wynik;
        bool menedzer;
        // How the recorded error has to begin; where the rest of the message varies, the number
        // alone is given.
        const char *blad;
        const char *opis;   // in the report's Polish description
    } przypadki[] = {
        {folder.filePath(QStringLiteral("brak.xlsx")), raport.OutputBlank, true, "1525 Open file not found", "brak.xlsx"},
        {wzor(), raport.OutputBlank, false, "1524 Not Excel connected", "połączyć"},
        {zly, raport.OutputBlank, true, "1127 Open Error", "nie jest skoroszytem xlsx"},
        {wzor(), folder.filePath(QStringLiteral("brak/wynik.xlsx")), true, "1526 ", "brak"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.blad);
        bledy.clear();
        zdarzenia.clear();
        // Set anew in each pass, because one case runs without a manager and the next needs it
        // again.
        raport.SetDdeMgrClient(p.menedzer ? &mgr : nullptr);
        raport.InputBlank = p.wzor;
        raport.InputSheet = QStringLiteral("Dane");
        raport.OutputBlank = p.wynik;
        raport.ExecuteVertical();
        // ASSERT stops here when nothing was reported, since first() on an empty list would be
        // undefined.
        ASSERT_EQ(bledy.size(), 1);
        EXPECT_TRUE(bledy.first().startsWith(QString::fromUtf8(p.blad))) << bledy.first().toStdString();
        // The number is cut from the front of the recorded error, for instance 1525, and used to
        // ask the report for its description.
        const quint32 kod = bledy.first().section(QLatin1Char(' '), 0, 0).toUInt();
        EXPECT_TRUE(raport.OpisBledu(kod).contains(QString::fromUtf8(p.opis))) << raport.OpisBledu(kod).toStdString();
        // Start and end are raised even when the run fails, so a form can rely on the end event to
        // restore its state.
        EXPECT_EQ(zdarzenia, (QStringList{QStringLiteral("start"), QStringLiteral("koniec")}));
        EXPECT_EQ(raport.RunState(), 0);
        EXPECT_FALSE(raport.ExcelClient().Active());
        EXPECT_FALSE(QFile::exists(p.wynik));
    }
    // The end event tried to show a workbook after each failed run, and nothing was shown.
    EXPECT_TRUE(pokazane.isEmpty());
}

namespace {

struct WzorFormularza {
    const char *plik;
    const char *arkusz;
    // In column order, so index 4 is the placeholder in column E.
    QStringList cialo;   // the body's placeholders
};

} // namespace

TEST_F(RaportTest, ShippedTemplatesOfTheRevenueAndExpenditureReports)
{
    const WzorFormularza wzory[] = {
        {"jb_D2.xls", "Dochody",
         QString("1 2 3 20 21 22 23 24 25 26 27 28 29 31 32").split(QLatin1Char(' '))},
        {"jb_W2.xls", "Wydatki", QString("1 2 3 20 21 22 23 26 27 28 25").split(QLatin1Char(' '))},
    };
    for (const WzorFormularza &w : wzory) {
        SCOPED_TRACE(w.plik);
        // ORVENA_SOURCE_DIR has to be set to the folder that holds szablony, or the templates are
        // not found.
        const QString plik = qEnvironmentVariable("ORVENA_SOURCE_DIR") + QStringLiteral("/szablony/") + QString::fromLatin1(w.plik);
        // the sections the forms look up, over whole rows
        auto s = excel::Skoroszyt::wczytaj(plik);
        excel::Arkusz *a = s->arkusz(QString::fromLatin1(w.arkusz));
        ASSERT_NE(a, nullptr);
        for (const char *sekcja : {"REPORTHEADER", "BODY", "REPORTFOOTER"}) {
            const auto obszar = s->obszarNazwy(QString::fromLatin1(sekcja), nullptr);
            ASSERT_TRUE(obszar.has_value()) << sekcja;
            EXPECT_TRUE(obszar->second.caleWiersze()) << sekcja;
        }
        const auto cialo = s->obszarNazwy(QStringLiteral("BODY"), nullptr);
        // The area's text has its cells separated by tabs and the row ended by a line break.
        // Comparing it whole fixes the placeholders and their order, so inserting or moving a
        // template column fails here.
        EXPECT_EQ(s->tekstObszaru(*a, cialo->second), w.cialo.join(QLatin1Char('\t')) + QStringLiteral("\r\n"));

        // one run over two rows, as the forms answer
        konce.clear();
        bledy.clear();
        pokazane.clear();
        raport.InputBlank = plik;
        raport.InputSheet = QString::fromLatin1(w.arkusz);
        raport.OutputBlank = folder.filePath(QString::fromLatin1(w.arkusz) + QStringLiteral(".xlsx"));
        // Two rows with codes of three digits; 010 shows whether the leading zero survives.
        wiersze = {{QStringLiteral("010"), 1.5, {}}, {QStringLiteral("756"), 2, {}}};
        raport.ExecuteVertical();
        EXPECT_TRUE(bledy.isEmpty()) << bledy.join(QLatin1Char('\n')).toStdString();
        const QJsonObject o = wynik();
        EXPECT_EQ(o.value(QStringLiteral("arkusze")).toArray(), QJsonArray{QString::fromLatin1(w.arkusz)});
        EXPECT_EQ(o.value(QStringLiteral("nazwy")).toObject().value(QString::fromLatin1(w.arkusz) + QStringLiteral("!_xlnm.Print_Titles"))
                      .toString().remove(QLatin1Char('$')),
                  QStringLiteral("5:7"));   // the table head repeats on every printed page
        const QJsonObject r = arkusz(o, QString::fromLatin1(w.arkusz));
        EXPECT_EQ(komorka(r, QStringLiteral("G3")).toString(), "31.03");   // text, not a date
        EXPECT_EQ(komorka(r, QStringLiteral("I3")).toString(), "2024");
        EXPECT_EQ(komorka(r, QStringLiteral("A5")).toString(), QStringLiteral("Dział"));
        EXPECT_EQ(komorka(r, QStringLiteral("A8")).toString(), "010");
        EXPECT_EQ(komorka(r, QStringLiteral("A9")).toString(), "756");
        EXPECT_EQ(komorka(r, QStringLiteral("D8")).toDouble(), 1.5);
        // Column E holds placeholder 21 in both templates, so the second row gives 2 * 21 = 42.
        // Column D has placeholder 20, for which the amount is not multiplied.
        EXPECT_EQ(komorka(r, QStringLiteral("E9")).toDouble(), 2.0 * w.cialo[4].toInt());
        EXPECT_EQ(r.value(QStringLiteral("formaty")).toObject().value(QStringLiteral("E9")).toString(), "#,##0.00");
        EXPECT_EQ(komorka(r, QStringLiteral("A10")).toString(), "Razem");
        // The head takes seven rows and the two data rows are 8 and 9, so the totals in row 10
        // must sum exactly these.
        EXPECT_EQ(komorka(r, QStringLiteral("D10")).toString(), "=SUM(D$8:D9)");
        EXPECT_TRUE(r.value(QStringLiteral("scalone")).toArray().contains(QStringLiteral("A5:A7")));
        EXPECT_EQ(pokazane, QStringList{raport.OutputBlank});
    }
}
