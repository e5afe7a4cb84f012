// Key filters of the report grids and edit fields, and the fields' formats.
#include "reports/framework/formularz/FiltrKlawiszy.h"
#include "reports/framework/formularz/uWydrukUtils.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

using db::FieldType;
using Ruch = WynikKlawisza::Ruch;

constexpr QChar Enter(13);

// The column's name and type decide together with the period. The filter only judges the key: a
// character it lets through may still be refused later, when the amount's text is read.
TEST(FiltrKlawiszyTest, GridColumnsTakeWhatTheirKindAllows)
{
    // dziesietne is true for the periods with decimals. wynik is the character the cell should
    // receive and is not looked at when the key is refused.
    struct Przypadek {
        const char *opis;
        QChar klawisz;
        KolumnaFiltra kolumna;
        bool dziesietne;
        bool odrzucony;
        QChar wynik;
    } przypadki[] = {
        // a comma in an amount column: the locale's separator from mid-2006, refused before
        {"comma 2007", ',', {"R1", FieldType::Float}, true, false, QChar(';')},
        {"point 2007", '.', {"R1", FieldType::Float}, true, false, QChar(';')},
        {"comma currency 2007", ',', {"R1", FieldType::Currency}, true, false, QChar(';')},
        {"comma 2005", ',', {"R1", FieldType::Float}, false, true, {}},
        {"point 2005", '.', {"R1", FieldType::Float}, false, true, {}},
        // outside amount columns a point stays a point from mid-2006 and is refused before
        {"point in text 2007", '.', {"NAZWA", FieldType::String}, true, false, '.'},
        {"point in text 2005", '.', {"NAZWA", FieldType::String}, false, true, {}},
        // letters: the letter columns and date columns take them; an amount
        // column passes them on to the amount's text, which reads "1e5" or
        // refuses the text (dropped, "1e5" would become 15)
        {"letter in amount", 'e', {"R1", FieldType::Float}, true, false, 'e'},
        {"letter in currency 2005", 'E', {"R1", FieldType::Currency}, false, false, 'E'},
        {"letter in BCD", 'x', {"R1", FieldType::BCD}, true, false, 'x'},
        {"letter in whole number", 'e', {"LP", FieldType::Integer}, true, true, {}},
        {"letter in DZIAL", 'Z', {"DZIAL", FieldType::String}, true, true, {}},
        {"letter in PWE", 'a', {"PWE", FieldType::String}, true, false, 'a'},
        {"letter in kod_grpar", 'x', {"kod_grpar", FieldType::String}, false, false, 'x'},
        {"letter in PI 2005", 'q', {"PI", FieldType::String}, false, false, 'q'},
        // the liabilities-by-title securities' instrument is typed as a letter ("s", "z")
        {"letter in PRI", 'z', {"PRI", FieldType::String}, true, false, 'z'},
        {"point in date 2005", '.', {"DATA", FieldType::Date}, false, false, '.'},
        {"letter in date", 'x', {"DATA", FieldType::Date}, true, false, 'x'},
        // Polish letters and digits are not candidates
        {"polish letter", QChar(0x0142), {"R1", FieldType::Float}, true, false, QChar(0x0142)},
        {"digit", '7', {"R1", FieldType::Float}, false, false, '7'},
    };
    for (const auto &p : przypadki) {
        // Names the case in every failure message below, as all of them share the same lines.
        SCOPED_TRACE(p.opis);
        KontekstFiltra k;
        k.dziesietne = p.dziesietne;
        k.separator = QLatin1Char(';');   // a separator neither key is, to see the replacement
        const WynikKlawisza w = FiltrKlawiszy::Siatka(p.klawisz, p.kolumna, k);
        EXPECT_EQ(w.odrzucony, p.odrzucony);
        if (!p.odrzucony) {
            EXPECT_EQ(w.znak, p.wynik);
        }
        // None of these keys is Enter, so none may move the cursor, whether it is taken or
        // refused.
        EXPECT_EQ(w.ruch, Ruch::Brak);
    }
}

TEST(FiltrKlawiszyTest, FourthDigitMustBeInTheOpenDictionaries)
{
    KontekstFiltra k;
    k.dziesietne = true;
    // Stands in for the open dictionaries: only 0 and 1 are known as a fourth digit.
    k.znanaCzwartaCyfra = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('1'); };
    EXPECT_FALSE(FiltrKlawiszy::Siatka('1', {"PAR4", FieldType::String}, k).odrzucony);
    // The name is written in small letters here and is still recognised, so the check does not
    // depend on case.
    EXPECT_TRUE(FiltrKlawiszy::Siatka('7', {"par4", FieldType::String}, k).odrzucony);
    // The same digit passes in PAR: only the column of the fourth digit is looked up.
    EXPECT_FALSE(FiltrKlawiszy::Siatka('7', {"PAR", FieldType::String}, k).odrzucony);
    // A control key is not a digit, so the lookup is not asked; otherwise a wrong digit could not
    // be deleted.
    EXPECT_FALSE(FiltrKlawiszy::Siatka(QChar(8), {"PAR4", FieldType::String}, k).odrzucony);   // backspace
    k.znanaCzwartaCyfra = nullptr;   // no dictionary open: nothing to look up
    EXPECT_FALSE(FiltrKlawiszy::Siatka('7', {"PAR4", FieldType::String}, k).odrzucony);
}

// In an approved report the filter steps aside altogether: it refuses nothing, replaces nothing
// and moves nowhere.
TEST(FiltrKlawiszyTest, ApprovedReportLetsEveryKeyThrough)
{
    KontekstFiltra k;
    k.zatwierdzone = true;
    k.znanaCzwartaCyfra = [](QChar) { return false; };
    for (QChar c : {QChar('a'), QChar(','), QChar('9'), Enter}) {
        // The column is chosen so that the usual rules would apply to it: its name calls for the
        // lookup, which here knows no digit, its type is an amount, and it is the last column,
        // where Enter would go to the next row.
        const WynikKlawisza w = FiltrKlawiszy::Siatka(c, {"PAR4", FieldType::Float, true}, k);
        EXPECT_FALSE(w.odrzucony);
        EXPECT_EQ(w.znak, c);
        EXPECT_EQ(w.ruch, Ruch::Brak);
    }
}

// Enter is refused as a character, so that it never reaches the cell, and the move is reported for
// the caller to carry out. The last value of the column says whether it is the last one: R1 goes
// on to the next column, R9 to the start of the next row.
TEST(FiltrKlawiszyTest, EnterMovesToTheNextCellOrRow)
{
    const KontekstFiltra k;
    const WynikKlawisza srodek = FiltrKlawiszy::Siatka(Enter, {"R1", FieldType::Float, false}, k);
    EXPECT_TRUE(srodek.odrzucony);
    EXPECT_EQ(srodek.ruch, Ruch::NastepnaKolumna);
    EXPECT_EQ(FiltrKlawiszy::Siatka(Enter, {"R9", FieldType::Float, true}, k).ruch, Ruch::PoczatekNastepnegoWiersza);
}

// An edit field has no column to judge by, so only the decimals and the separator count: the comma
// and the point become the separator, or the comma is refused without decimals, while letters,
// digits and the minus go through.
TEST(FiltrKlawiszyTest, EditFieldsPassLettersOnToTheAmount)
{
    EXPECT_EQ(FiltrKlawiszy::Edycja(',', true, ';').znak, QChar(';'));
    EXPECT_EQ(FiltrKlawiszy::Edycja('.', true, ';').znak, QChar(';'));
    EXPECT_TRUE(FiltrKlawiszy::Edycja(',', false, ';').odrzucony);
    EXPECT_EQ(FiltrKlawiszy::Edycja('e', true, ';').znak, QChar('e'));
    EXPECT_EQ(FiltrKlawiszy::Edycja('X', false, ';').znak, QChar('X'));
    EXPECT_FALSE(FiltrKlawiszy::Edycja('5', false, ';').odrzucony);
    EXPECT_FALSE(FiltrKlawiszy::Edycja('-', true, ';').odrzucony);
}

TEST(FiltrKlawiszyTest, FieldFormatsFollowTheDecimals)
{
    db::MemTable t;
    t.addField(QStringLiteral("KWOTA"), FieldType::Float);
    t.addField(QStringLiteral("DATA"), FieldType::Date);
    t.addField(QStringLiteral("NAZWA"), FieldType::String, 20);
    t.createTable();
    // The reference stays good through both calls below, which change the field in place.
    db::Field &kwota = t.fieldByName(QStringLiteral("KWOTA"));
    int wywolania = 0;
    // The last argument becomes the field's change handler; the counter shows that it is really
    // attached.
    uWydrukUtils::UstawFormatyPol(t, true, 1, [&](db::Field &, const QVariant &) { ++wywolania; });
    EXPECT_EQ(kwota.displayFormat(), QStringLiteral("### ### ### ### ### ##0.00###"));
    EXPECT_EQ(kwota.editFormat(), QStringLiteral("#0.00###"));
    // The largest double below 10 to the 18th: doubles are 128 apart at that size, so the limit is
    // 10 to the 18th less 128.
    EXPECT_DOUBLE_EQ(kwota.maxValue().toDouble(), 999999999999999872.0);
    EXPECT_DOUBLE_EQ(kwota.minValue().toDouble(), -999999999999999872.0);
    EXPECT_EQ(t.fieldByName(QStringLiteral("DATA")).displayFormat(), QStringLiteral("yyyy-mm-dd"));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("NAZWA")).displayFormat().isEmpty());
    // A field takes a value only in a record being added or edited. One assignment must call the
    // handler once, and cancel drops the row before the formats are set again.
    t.append();
    kwota.setValue(12.5);
    EXPECT_EQ(wywolania, 1);
    t.cancel();

    // no session: the period does not switch the decimals on
    uWydrukUtils::UstawFormatyPol(t, false, -1);
    // The second call has to replace what the first one set: the decimals leave both formats, and
    // the limit of the first call is gone and reads as 0.
    EXPECT_EQ(kwota.displayFormat(), QStringLiteral("### ### ### ### ### ##0"));
    EXPECT_EQ(kwota.editFormat(), QStringLiteral("#0"));
    EXPECT_DOUBLE_EQ(kwota.maxValue().toDouble(), 0.0);
    uWydrukUtils::UstawFormatyPol(t, false, 0);
    EXPECT_DOUBLE_EQ(kwota.maxValue().toDouble(), 0.0);
}

// The same rules through real widgets: the key is passed by reference and changed in place, and
// the moves act on the grid itself.
TEST(FiltrKlawiszyTest, GridAndEditFieldsOfAForm)
{
    db::MemTable t;
    t.addField(QStringLiteral("NAZWA"), FieldType::String, 20);
    t.addField(QStringLiteral("R1"), FieldType::Float);
    t.addField(QStringLiteral("R2"), FieldType::Float);
    t.createTable();
    t.appendRecord({QStringLiteral("a"), 1.0, 2.0});
    t.appendRecord({QStringLiteral("b"), 3.0, 4.0});
    t.first();
    db::DataSource zrodlo(nullptr, &t);
    // Declared after the table and the source, so the window and the grid it owns are destroyed
    // first, while the data they show still exists.
    QWidget okno;
    auto *siatka = new db::DataGrid(&zrodlo, &okno);
    auto *pole = new QLineEdit(&okno);
    pole->setObjectName(QStringLiteral("Ed_Kwota"));
    auto *inne = new QLineEdit(&okno);
    okno.resize(400, 300);
    siatka->resize(380, 200);
    okno.show();
    // These calls take no separator, so the expected one is read from the default locale; a fixed
    // comma would fail on a machine set to a point.
    const QChar separator = QLocale().decimalPoint().at(0);

    // Column 1 is R1, an amount, so the comma is replaced and not kept as in a text column.
    siatka->setCurrentIndex(siatka->model()->index(0, 1));
    QChar k = ',';
    uWydrukUtils::SiatkaKeyPress(siatka, k, true);
    EXPECT_EQ(k, separator);
    k = 'e';   // on to the amount's text, which reads or refuses it
    uWydrukUtils::SiatkaKeyPress(siatka, k, true);
    EXPECT_EQ(k, QChar('e'));
    k = QChar(13);
    uWydrukUtils::SiatkaKeyPress(siatka, k, true);
    // A null character means that the key was used up, so the grid gets nothing to type.
    EXPECT_TRUE(k.isNull());
    // The move is checked only after the waiting events have run, since it need not be finished
    // when the call returns.
    QApplication::processEvents();
    EXPECT_EQ(siatka->currentIndex().column(), 2);
    k = QChar(13);   // the last column: on to the first column of the next row
    uWydrukUtils::SiatkaKeyPress(siatka, k, true);
    QApplication::processEvents();
    EXPECT_EQ(siatka->currentIndex().row(), 1);
    EXPECT_EQ(siatka->currentIndex().column(), 0);

    pole->setFocus();
    // Some platforms give no focus to a test window. The rest depends on it, so it is skipped
    // there; the checks of the grid above have already run.
    if (okno.focusWidget() != pole)
        GTEST_SKIP() << "no focus on this platform";
    k = ',';
    // The call gets the window and not the field, so the focus has to be on the field that is
    // meant.
    uWydrukUtils::EdytaKeyPress(&okno, k, true);
    EXPECT_EQ(k, separator);
    k = 'E';
    uWydrukUtils::EdytaKeyPress(&okno, k, true);
    EXPECT_EQ(k, QChar('E'));
    // The other field has no object name; a letter typed there must come through unchanged as
    // well.
    inne->setFocus();
    k = 'x';
    uWydrukUtils::EdytaKeyPress(&okno, k, true);
    EXPECT_EQ(k, QChar('x'));
}

} // namespace
