// What a typed text becomes in a cell, the spreadsheet's text of a number,
// day serial numbers, and formulas moved with their cells.
#include "platform/excel/Formula.h"
#include "platform/excel/Wpis.h"

#include <gtest/gtest.h>

using excel::Wpis;
using Rodzaj = excel::Wpis::Rodzaj;

// Runs a table of typed texts through excel::czytajWpis and compares the kind and the value that
// come back. The same text can stand twice with a different format flag: "010" is the number 10 in
// an ordinary cell and the text 010 in a text cell, while an empty entry is Pusty in both.
TEST(Wpis, TypedTextsAsTheSpreadsheetReadsThem)
{
    // The literals are decoded with QString::fromUtf8, so the compiler must store narrow strings
    // as UTF-8; otherwise the rows with ł or a no-break space would test some other text.
    const struct {
        const char *tekst;
        bool tekstowa;   // the cell is formatted as text
        Rodzaj rodzaj;
        // For a date this is the day serial number, for Logiczna 1 or 0, for Pusty 0. Rows of kind
        // Tekst and Formula leave it at 0, and it is not compared there.
        double liczba;
        const char *wynik;   // Tekst / Formula
    } przypadki[] = {
        {"12,5", false, Rodzaj::Liczba, 12.5, ""},
        {"12.5", false, Rodzaj::Liczba, 12.5, ""},
        {"         1234.50", false, Rodzaj::Liczba, 1234.5, ""},   // "%16.2f" of a report field
        {" 1 234,56 ", false, Rodzaj::Liczba, 1234.56, ""},
        {"1\u00A0234\u00A0567,5", false, Rodzaj::Liczba, 1234567.5, ""},
        {"-3", false, Rodzaj::Liczba, -3, ""},
        {"+7", false, Rodzaj::Liczba, 7, ""},
        {"1.234.567", false, Rodzaj::Liczba, 1234567, ""},
        {"1,234,567", false, Rodzaj::Liczba, 1234567, ""},
        {"1.234,5", false, Rodzaj::Liczba, 1234.5, ""},
        {"1,234.5", false, Rodzaj::Liczba, 1234.5, ""},
        {"1,5E+3", false, Rodzaj::Liczba, 1500, ""},
        {",5", false, Rodzaj::Liczba, 0.5, ""},
        {"31.03", false, Rodzaj::Liczba, 31.03, ""},   // one separator is a decimal one, not a date
        {"010", false, Rodzaj::Liczba, 10, ""},
        {"12,34.5", false, Rodzaj::Tekst, 0, "12,34.5"},   // thousands in groups of three only
        {"1,2,3", false, Rodzaj::Tekst, 0, "1,2,3"},
        {"1 23", false, Rodzaj::Tekst, 0, "1 23"},
        {"-", false, Rodzaj::Tekst, 0, "-"},
        {"31.03.2024", false, Rodzaj::Data, 45382, ""},
        {"2024-03-31", false, Rodzaj::Data, 45382, ""},
        {"31/03/2024", false, Rodzaj::Data, 45382, ""},
        {"1900-03-01", false, Rodzaj::Data, 61, ""},   // after the spreadsheet's 29 February 1900
        {"31.02.2024", false, Rodzaj::Tekst, 0, "31.02.2024"},
        {"PRAWDA", false, Rodzaj::Logiczna, 1, ""},
        {"fałsz", false, Rodzaj::Logiczna, 0, ""},
        {"TRUE", false, Rodzaj::Logiczna, 1, ""},
        {"=SUM(A1:A2)", false, Rodzaj::Formula, 0, "SUM(A1:A2)"},
        {"'0012", false, Rodzaj::Tekst, 0, "0012"},
        {" Dochody ", false, Rodzaj::Tekst, 0, " Dochody "},
        {"", false, Rodzaj::Pusty, 0, ""},
        // a cell formatted as text keeps what is typed
        {"010", true, Rodzaj::Tekst, 0, "010"},
        {"31.03", true, Rodzaj::Tekst, 0, "31.03"},
        {"=A1", true, Rodzaj::Tekst, 0, "=A1"},
        {"", true, Rodzaj::Pusty, 0, ""},
    };
    // The checks are EXPECTs and the trace names the row, so one wrong row does not hide the rows
    // after it.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.tekst);
        const Wpis w = excel::czytajWpis(QString::fromUtf8(p.tekst), p.tekstowa);
        EXPECT_EQ(w.rodzaj, p.rodzaj);
        // The expected kind picks the field to compare. A formula is kept without its equals sign:
        // "=SUM(A1:A2)" gives SUM(A1:A2), but in a text cell "=A1" stays as typed.
        if (p.rodzaj == Rodzaj::Tekst || p.rodzaj == Rodzaj::Formula)
            EXPECT_EQ(w.tekst, QString::fromUtf8(p.wynik));
        else
            EXPECT_DOUBLE_EQ(w.liczba, p.liczba);
    }
}

// 28 February 1900 is 59 and 1 March is 61. Number 60 belongs to a day QDate does not have, so it
// has no row here.
TEST(Wpis, DaySerialsAndTheSpreadsheetsNumberText)
{
    const struct {
        QDate data;
        double numer;
    } dni[] = {{QDate(1900, 1, 1), 1}, {QDate(1900, 2, 28), 59}, {QDate(1900, 3, 1), 61}, {QDate(2024, 3, 31), 45382}};
    // Both directions are checked for a row, so the two conversions must stay each other's inverse
    // on these days.
    for (const auto &d : dni) {
        EXPECT_EQ(excel::numerDnia(d.data), d.numer) << d.data.toString().toStdString();
        EXPECT_EQ(excel::dataZNumeru(d.numer), d.data);
    }
    // With the second argument true, days are counted from 1 January 1904 as day 0, which makes 2
    // January day 1.
    EXPECT_EQ(excel::numerDnia(QDate(1904, 1, 2), true), 1);
    EXPECT_EQ(excel::dataZNumeru(1, true), QDate(1904, 1, 2));

    EXPECT_EQ(excel::tekstLiczby(20), "20");
    EXPECT_EQ(excel::tekstLiczby(1234.5), "1234,5");
    // In binary doubles this sum is 0.30000000000000004, so the text must be rounded to fewer
    // digits than the double can carry.
    EXPECT_EQ(excel::tekstLiczby(0.1 + 0.2), "0,3");
    // Very large and very small numbers take the exponent form, with a sign and at least two
    // digits in the exponent: 1.5e-7 becomes 1,5E-07.
    EXPECT_EQ(excel::tekstLiczby(-1e20), "-1E+20");
    EXPECT_EQ(excel::tekstLiczby(1.5e-7), "1,5E-07");
}

// Formulas are passed without the equals sign. Letters of a moved reference come out in capitals
// while a function name keeps its case: sum(d$8:d8) becomes sum(D$8:D9).
TEST(Formula, RelativeReferencesMoveAbsoluteOnesStay)
{
    const struct {
        const char *formula;
        // Rows to move by, positive downwards; dk below counts columns, positive to the right. A1
        // moved by 2 and 1 is B3.
        int dw;
        int dk;
        const char *wynik;
    } przypadki[] = {
        {"A1", 2, 1, "B3"},
        {"$A$1", 2, 1, "$A$1"},
        {"$A1+A$1", 2, 1, "$A3+B$1"},
        {"SUM(A1:B2)", 1, 0, "SUM(A2:B3)"},
        {"SUM(D$8:D8)", 5, 0, "SUM(D$8:D13)"},   // the totals of a growing body
        {"sum(d$8:d8)", 1, 0, "sum(D$8:D9)"},
        {"SUM(A:A)", 0, 1, "SUM(B:B)"},
        {"SUM($A:C)", 0, 1, "SUM($A:D)"},
        {"SUM(1:3)", 2, 0, "SUM(3:5)"},
        {"Arkusz1!A1+'Mój arkusz'!B2", 1, 1, "Arkusz1!B2+'Mój arkusz'!C3"},
        {"\"A1\"&A1", 1, 0, "\"A1\"&A2"},        // text in quotes is not a reference
        {"\"x\"\"A1\"&A1", 1, 0, "\"x\"\"A1\"&A2"},
        {"LOG10(A1)*1E3", 1, 0, "LOG10(A2)*1E3"},   // function names and exponents are not references
        {"BODY*2", 1, 0, "BODY*2"},
        {"A1", -1, 0, "#REF!"},
        {"XFD1", 0, 1, "#REF!"},
        {"SUM(A2:B3)", -2, 0, "SUM(#REF!)"},
        {"A1", 0, 0, "A1"},
    };
    // A reference pushed off the sheet becomes #REF!, and a range with one bad end is replaced
    // whole: A2:B3 moved up by 2 would keep a valid B1, yet the result is SUM(#REF!). XFD is the
    // last column, so one step right leaves the sheet.
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.formula);
        EXPECT_EQ(excel::przesunFormule(QString::fromUtf8(p.formula), p.dw, p.dk), QString::fromUtf8(p.wynik));
    }
}

TEST(Formula, RenamedSheetInReferences)
{
    // The sheet name matches with or without quotes and in either letter case. The new name holds
    // a space, so both references gain quotes; the string in double quotes and the reference to
    // Inny stay.
    EXPECT_EQ(excel::zmienArkuszWFormule(QStringLiteral("Wydatki!A1+'wydatki'!B1+\"Wydatki!C1\"+Inny!A1"),
                                         QStringLiteral("Wydatki"), QStringLiteral("Wydatki 2")),
              QStringLiteral("'Wydatki 2'!A1+'Wydatki 2'!B1+\"Wydatki!C1\"+Inny!A1"));
    // Quotes go away when the new name does not need them, and a reference made of whole rows is
    // kept as it is.
    EXPECT_EQ(excel::zmienArkuszWFormule(QStringLiteral("'Dochody (2)'!$1:$7"), QStringLiteral("Dochody (2)"),
                                         QStringLiteral("Dochody")),
              QStringLiteral("Dochody!$1:$7"));
    // The question about a name follows the same two rules as renaming: letter case is ignored,
    // and a name inside a text in double quotes is not a reference.
    EXPECT_TRUE(excel::formulaNazywaArkusz(QStringLiteral("'Dochody'!$8:$8"), QStringLiteral("DOCHODY")));
    EXPECT_FALSE(excel::formulaNazywaArkusz(QStringLiteral("\"Dochody!A1\""), QStringLiteral("Dochody")));
}
