// Dataset behaviour on memory tables: navigation, editing states, ordering,
// filters, locate, bookmarks, calculated fields and events.
#include "platform/base/Errors.h"
#include "platform/db/Collation.h"
#include "platform/db/MemTable.h"

#include <QSignalSpy>
#include <cmath>
#include <tuple>
#include <gtest/gtest.h>

using namespace db;

namespace {

// Builds the five-row table that many of the tests start from. Its rows are chosen for edge cases:
// row 4 has no date, rows 2 and 5 share STATUS "1", row 3 has a zero amount and row 4 a negative
// one, and rows 2 and 5 begin with the same word in different letter case. Expected lists of IDD
// in the tests are worked out from these rows, so a changed value here shifts them. Each caller
// gets a table of its own and may edit it freely.
std::unique_ptr<MemTable> units()
{
    auto t = std::make_unique<MemTable>();
    t->setObjectName(QStringLiteral("memJednostki"));
    t->addField(QStringLiteral("IDD"), FieldType::Integer);
    t->addField(QStringLiteral("NAZWA"), FieldType::String, 40);
    t->addField(QStringLiteral("KWOTA"), FieldType::Float);
    t->addField(QStringLiteral("DATA"), FieldType::Date);
    t->addField(QStringLiteral("STATUS"), FieldType::String, 1);
    t->createTable();
    const QVariantList rows[] = {
        {1, QStringLiteral("Żłobek Miejski"), 10.5, QDate(2019, 3, 31), QStringLiteral("0")},
        {2, QStringLiteral("Łaźnia"), 20.0, QDate(2019, 1, 1), QStringLiteral("1")},
        {3, QStringLiteral("Szkoła Podstawowa"), 0.0, QDate(2018, 12, 31), QStringLiteral("0")},
        {4, QStringLiteral("Ośrodek Sportu"), -5.25, QVariant(), QStringLiteral("0")},
        {5, QStringLiteral("łaźnia miejska"), 7.0, QDate(2020, 2, 29), QStringLiteral("1")},
    };
    for (const auto &r : rows)
        t->appendRecord(r);
    // Appending leaves the cursor away from the start. Tests read bof(), call edit() or next()
    // straight after units(), and count on standing at IDD 1.
    t->first();
    return t;
}

// Reads one field down the whole dataset in its current order and filter, which makes it the usual
// probe for both. It moves the cursor and leaves it at the end, so a test that goes on with a
// certain row has to call first() or locate() afterwards. A dataset with no visible rows gives an
// empty list.
QStringList column(DataSet &ds, const char *field)
{
    QStringList out;
    ds.first();
    while (!ds.eof()) {
        out << ds.fieldByName(QLatin1String(field)).asString();
        ds.next();
    }
    return out;
}

} // namespace

TEST(DataSet, NavigationSetsBofAndEofLikeTheToolkit)
{
    auto t = units();
    EXPECT_TRUE(t->bof());
    EXPECT_FALSE(t->eof());
    EXPECT_EQ(t->recordCount(), 5);
    // A step back from the first row goes nowhere: bof() holds and recNo(), which counts from 1,
    // stays 1.
    t->prior();
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recNo(), 1);
    t->last();
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 5);
    t->first();
    t->next();
    EXPECT_FALSE(t->bof());
    EXPECT_FALSE(t->eof());
    // moveBy() returns the rows really passed, not those asked for. From row 2 of 5 there are
    // three rows ahead, so a request for 10 gives 3 and sets eof().
    EXPECT_EQ(t->moveBy(10), 3);
    EXPECT_TRUE(t->eof());

    // With no rows both ends are true at once, so a loop running until eof() does not enter its
    // body. Reading a field there gives null and does not fail.
    MemTable empty;
    empty.addField("A", FieldType::Integer);
    empty.createTable();
    EXPECT_TRUE(empty.bof());
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.fields(0).isNull());
}

TEST(DataSet, EditPostCancelAndDelete)
{
    auto t = units();
    t->locate("IDD", 2);
    t->edit();
    EXPECT_EQ(t->state(), DataSetState::Edit);
    t->fieldByName("NAZWA").setAsString("Basen");
    // While the record is being edited the stored value stays readable beside the new one;
    // cancel() below goes back to it.
    EXPECT_EQ(t->fieldByName("NAZWA").oldValue().toString(), QStringLiteral("Łaźnia"));
    t->cancel();
    EXPECT_EQ(t->fieldByName("NAZWA").asString(), QStringLiteral("Łaźnia"));

    t->edit();
    // The text is read with a space between thousands and a decimal comma, giving 1234.56.
    t->fieldByName("KWOTA").setAsString("1 234,56");
    t->post();
    EXPECT_DOUBLE_EQ(t->fieldByName("KWOTA").asFloat(), 1234.56);

    // Moving away from a modified record posts it.
    t->edit();
    // No post() follows: next() has to store the "9" by itself. The cursor is then on IDD 3, so
    // the locate() after it both proves the value was stored and goes back to IDD 2 for the
    // deletion.
    t->fieldByName("STATUS").setAsString("9");
    t->next();
    EXPECT_EQ(t->state(), DataSetState::Browse);
    EXPECT_TRUE(t->locate("STATUS", "9"));

    t->deleteRecord();
    EXPECT_EQ(t->recordCount(), 4);
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 3);   // the next row becomes current
    EXPECT_THROW(t->fieldByName("IDD").setAsInteger(7), EDatabaseError);   // browse state

    // Insert puts the row before the current one.
    t->insert();
    t->fieldByName("IDD").setAsInteger(99);
    t->post();
    // IDD 2 was deleted and IDD 3 was current when insert() was called, so 99 lands between 1 and
    // 3. In this table without an index the place given by insert() is kept by the post.
    EXPECT_EQ(column(*t, "IDD"), QStringList({"1", "99", "3", "4", "5"}));
}

TEST(DataSet, RequiredReadOnlyAndRangeChecks)
{
    MemTable t;
    Field &a = t.addField("A", FieldType::Integer);
    a.setRequired(true);
    Field &b = t.addField("B", FieldType::Float);
    b.setMinValue(0);
    b.setMaxValue(100);
    t.createTable();
    // A required field is checked at the post, not at the append. The refused post leaves the
    // record open, which is why the assignments below go on without another append().
    t.append();
    EXPECT_THROW(t.post(), EDatabaseError);
    t.fieldByName("A").setAsInteger(1);
    // The range is checked on assignment, before any post.
    EXPECT_THROW(t.fieldByName("B").setAsFloat(100.01), EDatabaseError);
    // The refusal names the field as the form captions it (a caption in
    // lines on one line) and the amounts as amounts.
    t.fieldByName("B").setDisplayLabel(QStringLiteral("Kwota\nplanu"));
    // One value just over each bound. Both have to name the whole range, with amounts written with
    // a decimal comma and two places.
    for (const double kwota : {100.01, -0.01}) {
        try {
            t.fieldByName("B").setAsFloat(kwota);
            ADD_FAILURE() << kwota << " taken";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("w polu \"Kwota planu\""))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("spoza zakresu 0,00 do 100,00"))) << e.message().toStdString();
        }
    }
    // The bounds themselves are allowed: 100 is taken where 100.01 was refused.
    t.fieldByName("B").setAsFloat(100);
    t.post();
    // Read-only is set after the first value is stored, as it refuses assignments even in a record
    // open for editing.
    t.fieldByName("A").setReadOnly(true);
    t.edit();
    EXPECT_THROW(t.fieldByName("A").setAsInteger(2), EDatabaseError);
    t.cancel();
}

TEST(DataSet, ConversionsOfFieldValues)
{
    MemTable t;
    t.addField("S", FieldType::String, 5);
    t.addField("I", FieldType::Integer);
    t.addField("C", FieldType::Currency);
    t.addField("D", FieldType::Date);
    t.addField("B", FieldType::Boolean);
    t.createTable();
    t.append();
    t.fieldByName("S").setAsString("abcdefgh");
    EXPECT_EQ(t.fieldByName("S").asString(), QStringLiteral("abcde"));   // cut to the field size
    EXPECT_THROW(t.fieldByName("I").setAsString("12x"), EConvertError);
    // The refusal names the kind of value in Polish letters, as typed in the program's messages.
    for (const auto &[pole, tekst, rodzaj] : {std::tuple{"I", "12x", "(liczba całkowita)"}, std::tuple{"B", "?", "(wartość logiczna)"}}) {
        try {
            t.fieldByName(QString::fromLatin1(pole)).setAsString(QString::fromLatin1(tekst));
            ADD_FAILURE() << pole << " took " << tekst;
        } catch (const EConvertError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(rodzaj))) << e.message().toStdString();
        }
    }
    // Spaces around a number are dropped, while a letter after the digits, as in "12x", refuses
    // the whole text.
    t.fieldByName("I").setAsString(" 42 ");
    EXPECT_EQ(t.fieldByName("I").asInteger(), 42);
    // 0.1 + 0.2 as a double is slightly more than 0.3. A currency amount is held as a whole number
    // of ten-thousandths, so it becomes exactly 3000 of them, which is 0.3.
    t.fieldByName("C").setAsFloat(0.1 + 0.2);
    EXPECT_EQ(t.fieldByName("C").asCurrency(), Currency::fromScaled(3000));
    t.fieldByName("D").setAsString("31.03.2019");
    EXPECT_EQ(t.fieldByName("D").asDate(), QDate(2019, 3, 31));
    // The text is well formed but February has no 30th day; it is refused and not moved on to
    // March.
    EXPECT_THROW(t.fieldByName("D").setAsString("2019-02-30"), EConvertError);
    t.fieldByName("B").setAsString("T");
    EXPECT_TRUE(t.fieldByName("B").asBoolean());
    t.post();
}

// The text of an amount, typed or pasted, in every kind of amount field: read
// as the amount it says, grouped with any space an office program copies it
// with, or refused; never read as another amount.
TEST(DataSet, AmountTextsAreReadAsWhatTheySayOrRefused)
{
    MemTable t;
    // One field for each kind of amount, named by the number of its type (K and the number), so
    // that the trace of a failure tells which kind failed. BCD alone gets a size, 2.
    for (const FieldType typ : {FieldType::Float, FieldType::Currency, FieldType::BCD})
        t.addField(QStringLiteral("K%1").arg(int(typ)), typ, typ == FieldType::BCD ? 2 : 0);
    t.createTable();
    t.append();
    // The no-break, narrow no-break and thin space. They look much like a plain space but are
    // other characters, so a parser that drops only the plain one would refuse or misread a pasted
    // amount.
    const QString nbsp(QChar(0x00A0)), waska(QChar(0x202F)), cienka(QChar(0x2009));
    // The amount expected from each text. NaN works as the mark for a refusal because no case
    // expects NaN as a value: the text "nan" is itself to be refused.
    const struct {
        QString tekst;
        double kwota;   // NaN: refused
    } przypadki[] = {
        {QStringLiteral("1 234 567,89"), 1234567.89},
        {QStringLiteral("1") + nbsp + QStringLiteral("234") + nbsp + QStringLiteral("567,89"), 1234567.89},
        {QStringLiteral("-1") + waska + QStringLiteral("234") + waska + QStringLiteral("567,89"), -1234567.89},
        {QStringLiteral("12") + cienka + QStringLiteral("345"), 12345},
        {QStringLiteral("+99") + waska + QStringLiteral("999") + waska + QStringLiteral("999") + waska
             + QStringLiteral("999,99"),
         99999999999.99},
        {waska + QStringLiteral("-0,01") + cienka, -0.01},
        {QStringLiteral("1e5"), 100000},
        {QStringLiteral("1,5E3"), 1500},
        {QStringLiteral("-2e2"), -200},
        {QStringLiteral("1x5"), std::nan("")},
        {QStringLiteral("1e"), std::nan("")},
        {QStringLiteral("nan"), std::nan("")},
        {QStringLiteral("inf"), std::nan("")},
        {QStringLiteral("1,2,3"), std::nan("")},
    };
    for (const auto &pole : t.fieldList()) {
        db::Field &f = t.fieldByName(pole->fieldName());
        for (const auto &p : przypadki) {
            SCOPED_TRACE((f.fieldName() + QLatin1Char(' ') + p.tekst).toStdString());
            // Two ways into a field: setText() as for typed text, setAsString() as for a value set
            // by code. Both have to agree on each text.
            for (const bool wpisany : {true, false}) {
                // A known amount is put in before each attempt. It lets a refusal show that the
                // old value was left alone, and keeps a result of the previous case from passing
                // for this one.
                f.setAsFloat(7);
                if (std::isnan(p.kwota)) {
                    EXPECT_THROW(wpisany ? f.setText(p.tekst) : f.setAsString(p.tekst), EConvertError);
                    EXPECT_EQ(f.asFloat(), 7) << "the amount before changed";
                    continue;
                }
                wpisany ? f.setText(p.tekst) : f.setAsString(p.tekst);
                // Compared as currency, so that a last binary digit of the double does not decide
                // the result.
                EXPECT_EQ(f.asCurrency(), Currency::fromDouble(p.kwota)) << (wpisany ? "typed" : "set");
            }
        }
    }
    t.post();
}

TEST(DataSet, IndexFieldNamesOrderWithPolishLettersAndNullsFirst)
{
    auto t = units();
    // The order follows the Polish alphabet, where Ł is a letter of its own between L and M. By
    // bare character codes both rows beginning with Ł or ł would come after O and S.
    t->setIndexFieldNames("NAZWA");
    EXPECT_EQ(column(*t, "IDD"), QStringList({"2", "5", "4", "3", "1"}));   // Ł, ł, O, S, Ż
    t->setIndexFieldNames("DATA");
    EXPECT_EQ(column(*t, "IDD").first(), QStringLiteral("4"));   // NULL first
    // A posted row moves to its place in the order.
    t->appendRecord({6, "Aaa", 1.0, QDate(2000, 1, 1), "0"});
    // The new row's date, 2000-01-01, is earlier than the other dates in the table, so it goes
    // second, right behind IDD 4, which has no date.
    EXPECT_EQ(column(*t, "IDD").mid(0, 2), QStringList({"4", "6"}));
    t->setIndexFieldNames("");
    // An empty list of fields brings back the natural order, in which the row appended last is
    // last again.
    EXPECT_EQ(column(*t, "IDD").last(), QStringLiteral("6"));
}

TEST(DataSet, ExpressionFilters)
{
    auto t = units();
    // Each case gives the IDDs left visible. Some rules they fix: field names match in any letter
    // case; "*" at the end of a text matches any ending, unless foNoPartialCompare makes it an
    // ordinary character; a row without a date answers to "= NULL" but not to ">=". For "status =
    // '1' and KWOTA > 10", rows 2 and 5 pass the first half, and of their amounts 20 and 7 only 20
    // passes the second.
    struct Case {
        const char *filter;
        int options;
        QStringList ids;
    } cases[] = {
        {"STATUS='0'", 0, {"1", "3", "4"}},
        {"status = '1' and KWOTA > 10", 0, {"2"}},
        {"(STATUS='1') or not (IDD <> 3)", 0, {"2", "3", "5"}},
        {"NAZWA = 'Łaź*'", 0, {"2"}},
        {"NAZWA = 'łaź*'", foCaseInsensitive, {"2", "5"}},
        {"NAZWA = 'Łaź*'", foNoPartialCompare, {}},
        {"DATA = NULL", 0, {"4"}},
        {"DATA >= '2019-01-01'", 0, {"1", "2", "5"}},
        {"KWOTA < 0", 0, {"4"}},
    };
    for (const Case &c : cases) {
        // Set anew for each case, before the filter text, so that the options of one case do not
        // carry over into the next.
        t->setFilterOptions(c.options);
        t->setFilter(QString::fromUtf8(c.filter));
        t->setFiltered(true);
        EXPECT_EQ(column(*t, "IDD"), c.ids) << c.filter;
        t->setFiltered(false);
    }
    EXPECT_EQ(t->recordCount(), 5);
    // A bad expression is refused when it is set, though filtering is off at this point: first a
    // field the table lacks, then a text with no closing quote.
    EXPECT_THROW(t->setFilter("NIEMA = 1"), EDatabaseError);
    EXPECT_THROW(t->setFilter("STATUS = '1"), EDatabaseError);
}

TEST(DataSet, FilterCallbackAndRowsLeavingTheFilterOnPost)
{
    auto t = units();
    t->setOnFilterRecord([](DataSet &ds, bool &accept) { accept = ds.fieldByName("KWOTA").asFloat() > 5; });
    t->setFiltered(true);
    EXPECT_EQ(column(*t, "IDD"), QStringList({"1", "2", "5"}));
    // column() has left the cursor at the end; the edit is meant for IDD 1.
    t->first();
    t->edit();
    // The amount 1 no longer passes the "over 5" test. The callback is asked again at the post, so
    // the row drops out of view without the filter being set again.
    t->fieldByName("KWOTA").setAsFloat(1);
    t->post();
    EXPECT_EQ(column(*t, "IDD"), QStringList({"2", "5"}));
}

TEST(DataSet, LocateOptionsAndLookup)
{
    auto t = units();
    EXPECT_TRUE(t->locate("NAZWA", "ŁAŹNIA", loCaseInsensitive));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 2);
    EXPECT_FALSE(t->locate("NAZWA", "ŁAŹNIA", 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 2);   // a failed locate stays put
    // The partial key has to be the beginning of the field's text. "łaźnia m" is longer than row
    // 2's "Łaźnia", so row 5 is the match.
    EXPECT_TRUE(t->locate("NAZWA", "łaźnia m", loCaseInsensitive | loPartialKey));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 5);
    // Several fields are joined with a semicolon and their values given as a list in the same
    // order. Row 5 is current here and row 3 is found, so the search is not limited to the rows
    // after the current one.
    EXPECT_TRUE(t->locate("STATUS;KWOTA", QVariantList({"0", 0}), 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 3);
    EXPECT_TRUE(t->locate("IDD", "4", 0));              // text for an integer field
    EXPECT_FALSE(t->locate("IDD", "cztery", 0));        // not a number: no row, no error
    EXPECT_TRUE(t->locate("DATA", QVariant(), 0));      // NULL key
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 4);
    // Locate sees edits made after an earlier locate.
    t->edit();
    // The cursor is on IDD 4, found by its missing date just above.
    t->fieldByName("NAZWA").setAsString("Nowa");
    t->post();
    EXPECT_TRUE(t->locate("NAZWA", "Nowa", 0));
    t->first();
    EXPECT_EQ(t->lookup("IDD", 5, "NAZWA").toString(), QStringLiteral("łaźnia miejska"));
    EXPECT_EQ(t->recNo(), 1);   // lookup does not move
    // One field and two values: a key list of the wrong length is an error of the caller and
    // throws, unlike a value that merely finds no row.
    EXPECT_THROW(t->locate("IDD", QVariantList({1, 2}), 0), EDatabaseError);
}

TEST(DataSet, BookmarksSurviveReorderingAndDetectDeletedRows)
{
    auto t = units();
    t->locate("IDD", 3);
    const Bookmark b = t->getBookmark();
    // Sorting by name moves IDD 3 from the third place to the fourth. A bookmark that held a
    // position would now lead to IDD 4.
    t->setIndexFieldNames("NAZWA");
    t->first();
    ASSERT_TRUE(t->bookmarkValid(b));
    t->gotoBookmark(b);
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 3);
    t->deleteRecord();
    EXPECT_FALSE(t->bookmarkValid(b));
    // A bookmark of a deleted row throws and does not settle on a neighbour, so bookmarkValid() is
    // to be asked first when the row may be gone.
    EXPECT_THROW(t->gotoBookmark(b), EDatabaseError);
}

TEST(DataSet, CalculatedAndLookupFields)
{
    // Declared before the table that looks into it, because the lookup field keeps a plain pointer
    // to it: locals are destroyed in reverse order, so the pointer's target outlives its user.
    MemTable kinds;
    kinds.addField("KOD", FieldType::String, 1);
    kinds.addField("OPIS", FieldType::String, 20);
    kinds.createTable();
    kinds.appendRecord({"J", "Jednostka"});
    kinds.appendRecord({"G", "Grupa"});

    MemTable t;
    t.addField("TYP", FieldType::String, 1);
    t.addField("A", FieldType::Float);
    t.addField("B", FieldType::Float);
    t.addField("SUMA", FieldType::Float, 0, FieldKind::Calculated);
    Field &opis = t.addField("OPISTYPU", FieldType::String, 20, FieldKind::Lookup);
    // The four settings together describe the lookup: the row's TYP is sought in KOD of the other
    // table, and OPIS of the row found is the result. "G" gives "Grupa".
    opis.lookupDataSet = &kinds;
    opis.keyFields = "TYP";
    opis.lookupKeyFields = "KOD";
    opis.lookupResultField = "OPIS";
    t.onCalcFields = [](DataSet &ds) {
        ds.fieldByName("SUMA").setAsFloat(ds.fieldByName("A").asFloat() + ds.fieldByName("B").asFloat());
    };
    t.createTable();
    t.append();
    t.fieldByName("TYP").setAsString("G");
    t.fieldByName("A").setAsFloat(1.25);
    t.fieldByName("B").setAsFloat(2);
    // No post yet: the assignments to A and B have already led to a new sum, 1.25 + 2.
    EXPECT_DOUBLE_EQ(t.fieldByName("SUMA").asFloat(), 3.25);   // recalculated while editing
    t.post();
    EXPECT_EQ(t.fieldByName("OPISTYPU").asString(), QStringLiteral("Grupa"));
    // rowValue() reads by row and field number, past the cursor, so the sum has to be there for
    // the stored row too.
    EXPECT_DOUBLE_EQ(t.rowValue(0, t.fieldByName("SUMA").index()).toDouble(), 3.25);
}

// The locate index follows the posts that come after a locate: rows appended
// at the end, an edit of the key, an edit that moves the first row of a key,
// a row inserted in between, a deletion.
TEST(DataSet, LocateIndexFollowsPostsAfterALocate)
{
    auto t = units();
    // The first locate comes before any change, so that an index built for it has to be kept up to
    // date by everything that follows. The expected rows are the same as a plain search from the
    // top would find.
    ASSERT_TRUE(t->locate("STATUS", "1", 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 2);
    t->appendRecord({6, QStringLiteral("Nowy"), 1.0, QVariant(), QStringLiteral("7")});
    t->appendRecord({7, QStringLiteral("Drugi"), 1.0, QVariant(), QStringLiteral("7")});
    ASSERT_TRUE(t->locate("STATUS", "7", 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 6);   // the first of the two
    // The first row of key "1" changes its key: the next one is found.
    ASSERT_TRUE(t->locate("STATUS", "1", 0));
    // This is IDD 2. Its leaving key "1" must not take the key away altogether, as IDD 5 still has
    // it.
    t->edit();
    t->fieldByName("STATUS").setAsString("8");
    t->post();
    ASSERT_TRUE(t->locate("STATUS", "1", 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 5);
    ASSERT_TRUE(t->locate("STATUS", "8", 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 2);
    // A later row takes a key that an earlier one has: the earlier stays first.
    ASSERT_TRUE(t->locate("IDD", 7, 0));
    t->edit();
    // IDD 7 gives up "7" for "8". From here "8" belongs to IDD 2 and IDD 7, and "7" to IDD 6
    // alone, which the checks after the deletion rely on.
    t->fieldByName("STATUS").setAsString("8");
    t->post();
    ASSERT_TRUE(t->locate("STATUS", "8", 0));
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 2);
    // A row inserted before others moves their positions.
    t->first();
    t->insertRecord({0, QStringLiteral("Pierwszy"), 1.0, QVariant(), QStringLiteral("8")});
    ASSERT_TRUE(t->locate("STATUS", "8", 0));
    // The inserted row also has STATUS "8" and now stands above IDD 2, so it becomes the first
    // match.
    EXPECT_EQ(t->fieldByName("IDD").asInteger(), 0);
    ASSERT_TRUE(t->locate("IDD", 6, 0));
    // The rows are now 0, 1, 2, 3, 4, 5, 6, 7, which puts IDD 6 seventh.
    EXPECT_EQ(t->recNo(), 7);
    t->deleteRecord();
    EXPECT_FALSE(t->locate("IDD", 6, 0));
    // IDD 6 was the last row with "7", so the key is gone with it.
    EXPECT_FALSE(t->locate("STATUS", "7", 0));
    ASSERT_TRUE(t->locate("IDD", 7, 0));
    // IDD 7 has moved up from the eighth place into the one the deleted row left.
    EXPECT_EQ(t->recNo(), 7);
}

TEST(DataSet, EventsFireInOrderAndCanBeDetached)
{
    // The table stands on its first row, so the next() below has a row to move to and afterScroll
    // is logged once. The handlers are set after the rows are loaded, which keeps the loading out
    // of the log.
    auto t = units();
    QStringList log;
    t->beforeEdit = [&](DataSet &) { log << "beforeEdit"; };
    t->afterEdit = [&](DataSet &) { log << "afterEdit"; };
    t->beforePost = [&](DataSet &) { log << "beforePost"; };
    t->afterPost = [&](DataSet &) { log << "afterPost"; };
    t->afterScroll = [&](DataSet &) { log << "afterScroll"; };
    t->edit();
    t->fieldByName("STATUS").setAsString("2");
    t->post();
    t->next();
    EXPECT_EQ(log, QStringList({"beforeEdit", "afterEdit", "beforePost", "afterPost", "afterScroll"}));
    log.clear();
    // The handler is taken out, the field cleared and the handler put back after the post, the way
    // to store a record with one event silenced. Clearing it explicitly matters, as a move alone
    // need not leave the source empty.
    auto saved = std::move(t->beforePost);
    t->beforePost = nullptr;
    t->edit();
    t->fieldByName("STATUS").setAsString("3");
    t->post();
    t->beforePost = std::move(saved);
    // Only beforePost is missing, and with no move of the cursor there is no afterScroll either.
    EXPECT_EQ(log, QStringList({"beforeEdit", "afterEdit", "afterPost"}));

    // A before-post handler that throws keeps the record in edit state.
    t->beforePost = [](DataSet &) { throw EAbort(); };
    t->edit();
    t->fieldByName("STATUS").setAsString("4");
    // The exception reaches the caller unchanged, and the record stays open with its new value, so
    // the caller has to correct it and post again or cancel.
    EXPECT_THROW(t->post(), EAbort);
    EXPECT_EQ(t->state(), DataSetState::Edit);
    t->cancel();
}

TEST(DataSet, DisableControlsNestsAndSignalsOnceAtTheEnd)
{
    auto t = units();
    // Counts the signal from here on, after units() has loaded its rows.
    QSignalSpy changed(t.get(), &DataSet::dataSetChanged);
    t->disableControls();
    t->disableControls();
    EXPECT_EQ(t->disableCount(), 2);
    // A change made while the controls are off sends no signal of its own; it is covered by the
    // single one at the end.
    t->appendRecord({7, "X", 1, QDate(2020, 1, 1), "0"});
    t->enableControls();
    // Two calls to disableControls() need two to enableControls(). After the first the count is
    // still 1 and nothing is sent; the signal comes when it drops to 0.
    EXPECT_EQ(changed.count(), 0);
    t->enableControls();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(t->controlsDisabled());
}

TEST(DataSet, FieldObjectsSurviveReopen)
{
    auto t = units();
    // Code may hold on to a field across close() and open(): the address stays the same and so
    // does the caption set on it.
    Field *f = &t->fieldByName("NAZWA");
    f->setDisplayLabel("Nazwa jednostki");
    t->close();
    t->open();
    EXPECT_EQ(&t->fieldByName("NAZWA"), f);
    EXPECT_EQ(f->displayLabel(), QStringLiteral("Nazwa jednostki"));
    // Declared anew in another order: the names asked before find their
    // fields where they stand now, and a field no longer there is not found.
    EXPECT_EQ(t->fieldByName("KWOTA").index(), 2);
    t->close();
    // Unlike reopening, this removes the declarations themselves. The checks below therefore ask
    // for the fields by name again and do not go on using the pointer taken above.
    t->clearFields();
    t->addField("STATUS", FieldType::String, 1);
    t->addField("NAZWA", FieldType::String, 40);
    t->open();
    EXPECT_EQ(t->fieldByName("NAZWA").index(), 1);
    // A name is found in any letter case, and the field still gives it as it was declared.
    EXPECT_EQ(t->fieldByName("nazwa").fieldName(), QStringLiteral("NAZWA"));
    // findField() answers a missing name with a null pointer, so its result has to be checked
    // before use.
    EXPECT_EQ(t->findField("KWOTA"), nullptr);
}

TEST(DataSet, DisplayFormats)
{
    MemTable t;
    // The reference is used after another field is added and the table created, so adding fields
    // must not move the earlier ones in memory.
    Field &k = t.addField("K", FieldType::Float);
    Field &d = t.addField("D", FieldType::Date);
    t.createTable();
    t.append();
    // Format, amount and expected text. "#" is a place shown when needed and "0" one shown in any
    // case; semicolons part the formats for positive, negative and zero. A format for negatives
    // brings its own marking, so -3 gives "(3,00)" without a minus. Thousands are parted by a
    // no-break space even where the format has a plain one. Near 100 milliard a double's steps are
    // about 0.000015 apart, enough to disturb the fifth decimal place, hence the cases with
    // 99999999999.99. 1.0000049 rounded to five places is 1.00000, and its optional zeros are
    // dropped.
    struct Case {
        const char *fmt;
        double v;
        QString text;
    } cases[] = {
        {"#,##0.00", 1234567.891, QStringLiteral("1\u00A0234\u00A0567,89")},
        {"#,##0.00", -0.5, QStringLiteral("-0,50")},
        {"0", 12.5, QStringLiteral("13")},
        {"#,##0.##", 10, QStringLiteral("10")},
        {"#,##0.00;(#,##0.00)", -3, QStringLiteral("(3,00)")},
        // The report amounts' formats group by spaces between the digit places.
        {"### ### ### ### ### ##0.00###", 1234567.891, QStringLiteral("1\u00A0234\u00A0567,891")},
        {"### ### ### ### ### ##0", -1499.49, QStringLiteral("-1\u00A0499")},
        {"0.00 PLN", 5, QStringLiteral("5,00 PLN")},
        {"### ### ### ### ### ##0.00###", 150.25, QStringLiteral("150,25")},
        {"### ### ### ### ### ##0.00###", -0.5, QStringLiteral("-0,50")},
        // The optional places show the amount's own digits, never the binary
        // artefacts beyond them; places past them are rounded.
        {"#0.00###", 99999999999.99, QStringLiteral("99999999999,99")},
        {"#0.00###", 99999999999.01, QStringLiteral("99999999999,01")},
        {"### ### ### ### ### ##0.00###", 9999999999999.99, QStringLiteral("9\u00A0999\u00A0999\u00A0999\u00A0999,99")},
        {"#0.00###", 0, QStringLiteral("0,00")},
        {"#0.00###", 0.1 + 0.2, QStringLiteral("0,30")},
        {"#0.00###", 12.345, QStringLiteral("12,345")},
        {"#0.00###", 1.0000049, QStringLiteral("1,00")},
        {"### ### ### ### ### ##0", 1234568, QStringLiteral("1\u00A0234\u00A0568")},
        {"Razem ### ##0 PLN", 1500, QStringLiteral("Razem 1\u00A0500 PLN")},
        // The third section shows a zero; the first again for a non-zero value.
        {"0.00;(0.00);-", 0, QStringLiteral("-")},
        {"0.00;(0.00);-", 2, QStringLiteral("2,00")},
        {"0.00;(0.00);-", -2, QStringLiteral("(2,00)")},
    };
    for (const Case &c : cases) {
        // The format is changed on a field of one record still being inserted. The displayed text
        // has to follow both the new format and the new value at once, with no post between the
        // cases.
        k.setDisplayFormat(QLatin1String(c.fmt));
        k.setAsFloat(c.v);
        EXPECT_EQ(k.displayText(), c.text) << c.fmt;
    }
    d.setDisplayFormat("dd.mm.yyyy");
    d.setAsDate(QDate(2019, 3, 31));
    EXPECT_EQ(d.displayText(), QStringLiteral("31.03.2019"));
    t.cancel();
}

// Covers both comparisons and the SQL pattern match. Ł goes between L and M, and z, ź, ż follow
// each other as separate letters. The plain comparison tells "ŁÓDŹ" from "łódź", the Ci one does
// not.
TEST(Collation, PolishOrderAndLike)
{
    EXPECT_GT(polishCompare(u"Łódź", u"Lublin"), 0);
    EXPECT_LT(polishCompare(u"Łódź", u"Mława"), 0);
    EXPECT_LT(polishCompare(u"ząb", u"źrebię"), 0);
    EXPECT_LT(polishCompare(u"źrebię", u"żaba"), 0);
    EXPECT_EQ(polishCompareCi(u"ŁÓDŹ", u"łódź"), 0);
    EXPECT_NE(polishCompare(u"ŁÓDŹ", u"łódź"), 0);
    EXPECT_TRUE(sqlLike(u"%ŁÓDŹ%", u"Urząd Miasta Łódź"));
    // "_" stands for exactly one character and letter case is ignored. The pattern has to cover
    // the whole text, so "gmina" does not match "gminaX".
    EXPECT_TRUE(sqlLike(u"gm_na", u"GMINA"));
    EXPECT_FALSE(sqlLike(u"gmina", u"gminaX"));
    // With "!" as the escape character, "!%" means a percent sign itself, so "100%" matches and
    // "1000" does not.
    EXPECT_TRUE(sqlLike(u"100!%", u"100%", QChar(u'!')));
    EXPECT_FALSE(sqlLike(u"100!%", u"1000", QChar(u'!')));
}

// Rows put in at once stand as one append and post of each would leave
// them: in the table's order (after the rows already there of the same key,
// in their own order among themselves), each empty field with what a new
// record gets (onNewRecord, run once for each row), read-only fields taking
// their values; the table on its first row. Each case against the same rows
// appended and posted one by one.
TEST(DataSet, RowsPutInAtOnceStandAsRowsPostedOneByOne)
{
    // An empty value in a row: the field is left to what onNewRecord gives, or to null when it
    // gives nothing.
    const QVariant brak;
    const QString a = QStringLiteral("010"), b = QStringLiteral("600"), c = QStringLiteral("756");
    const auto tekst = [](const char *t) { return QVariant(QString::fromLatin1(t)); };
    // One case: how the table is ordered, what a new record gets, the rows loaded beforehand and
    // the rows then added both ways. In the first case the order by DZIAL and PAR puts the IDDs at
    // 7, 2, 5, 1, 3, 6, 4: under 010/097 the old row 2 stays ahead of the new 5, and under 600/431
    // the old row 1 ahead of 3 and 6.
    const struct Przypadek {
        const char *nazwa;
        IndexDef indeks;   // the order (none: the natural one)
        bool domyslne;     // a new record gets STATUS "0" and KWOTA 0
        bool licznik;      // a new record gets the next number into IDD, read-only
        std::vector<QVariantList> dawne, nowe;   // IDD, DZIAL, PAR, STATUS, KWOTA
    } przypadki[] = {
        {"ordered, keys met among the rows there and among the new ones",
         {.name = QStringLiteral("Klas"), .fields = {QStringLiteral("DZIAL"), QStringLiteral("PAR")}},
         true, false,
         {{1, b, tekst("431"), tekst("0"), 1.0}, {2, a, tekst("097"), tekst("1"), 2.0}},
         {{3, b, tekst("431"), brak, 3.0}, {4, c, tekst("069"), tekst("1"), brak}, {5, a, tekst("097"), brak, brak},
          {6, b, tekst("431"), tekst("1"), 6.0}, {7, a, tekst("069"), tekst("0"), 7.0}}},
        {"in descending order",
         {.name = QStringLiteral("Malejaco"), .fields = {QStringLiteral("DZIAL")}, .descending = true},
         true, false,
         {{1, b, tekst("431"), tekst("0"), 1.0}},
         {{2, a, tekst("097"), brak, 2.0}, {3, c, tekst("069"), tekst("1"), brak}, {4, b, tekst("001"), brak, 4.0}}},
        {"ordered, every new row after the rows there",
         {.name = QStringLiteral("Klas"), .fields = {QStringLiteral("DZIAL"), QStringLiteral("PAR")}, .unique = true},
         true, false,
         {{1, a, tekst("097"), tekst("0"), 1.0}},
         {{2, b, tekst("069"), brak, 2.0}, {3, b, tekst("097"), tekst("1"), brak}, {4, c, tekst("431"), brak, 4.0}}},
        {"unique, a new record numbered into a read-only field",
         {.name = QStringLiteral("Klas"), .fields = {QStringLiteral("DZIAL"), QStringLiteral("PAR")}, .primary = true},
         true, true,
         {{brak, b, tekst("431"), tekst("0"), 1.0}},
         {{brak, c, tekst("069"), brak, 2.0}, {10, a, tekst("097"), tekst("1"), brak}, {brak, a, tekst("001"), brak, 4.0}}},
        {"in natural order, a new record numbered", {}, false, true,
         {{brak, b, tekst("431"), tekst("0"), 1.0}},
         {{brak, c, tekst("069"), brak, 2.0}, {10, a, tekst("097"), tekst("1"), brak}}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // A number counter for each table, so that the runs of the handler can be compared too.
        // Declared before the tables because their handlers keep references to it.
        int numery[2] = {0, 0};
        std::unique_ptr<MemTable> tabele[2];
        for (int t = 0; t < 2; ++t) {
            auto m = std::make_unique<MemTable>();
            m->addField(QStringLiteral("IDD"), FieldType::Integer);
            m->addField(QStringLiteral("DZIAL"), FieldType::String, 3);
            m->addField(QStringLiteral("PAR"), FieldType::String, 7);
            m->addField(QStringLiteral("STATUS"), FieldType::String, 1);
            m->addField(QStringLiteral("KWOTA"), FieldType::Float);
            if (!p.indeks.name.isEmpty())
                m->addIndex(p.indeks);
            m->createTable();
            if (!p.indeks.name.isEmpty())
                m->setIndexName(p.indeks.name);
            // Loaded before the handler and the read-only flag are set, so these rows keep their
            // values as given, nulls included, and use up no numbers.
            for (const QVariantList &w : p.dawne)
                m->appendRecord(w);
            int &numer = numery[t];
            m->onNewRecord = [&p, &numer](DataSet &ds) {
                if (p.domyslne) {
                    ds.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
                    ds.fieldByName(QStringLiteral("KWOTA")).setValue(0.0);
                }
                // The number is taken for each new record, even one that brings its own IDD. In
                // the unique case the rows get 1, then 10 in place of the drawn 2, then 3.
                if (p.licznik)
                    ds.fieldByName(QStringLiteral("IDD")).setValue(++numer);
            };
            m->fieldByName(QStringLiteral("IDD")).setReadOnly(p.licznik);
            // Moves off the first row where there are two, so that the recNo compared at the end
            // shows that appendRows() goes to the first row itself.
            m->last();
            tabele[t] = std::move(m);
        }
        // At once; one by one (the read-only field let to take its value as the load lets it).
        std::vector<QVector<QVariant>> nowe;
        for (const QVariantList &w : p.nowe)
            nowe.push_back(QVector<QVariant>(w.begin(), w.end()));
        tabele[0]->appendRows(std::move(nowe));
        MemTable &pojedynczo = *tabele[1];
        // A plain assignment to a read-only field throws, so the flag is lifted for this table
        // while the rows are posted singly and set again afterwards. The other table keeps it on
        // during appendRows().
        pojedynczo.fieldByName(QStringLiteral("IDD")).setReadOnly(false);
        for (const QVariantList &w : p.nowe) {
            pojedynczo.append();
            // Empty values are skipped, not assigned. Assigning a null would wipe out the default
            // the handler has just put in.
            for (int i = 0; i < w.size(); ++i)
                if (!w.at(i).isNull())
                    pojedynczo.fields(i).setValue(w.at(i));
            pojedynczo.post();
        }
        pojedynczo.fieldByName(QStringLiteral("IDD")).setReadOnly(p.licznik);
        pojedynczo.first();
        QStringList obrazy[2];
        for (int t = 0; t < 2; ++t) {
            // Each table is turned into text row by row in its current order, with "-" for null so
            // that null and an empty text do not look alike. A difference in order, value or
            // cursor position then shows in one comparison.
            const MemTable &m = *tabele[t];
            for (int r = 0; r < m.recordCount(); ++r) {
                QStringList w;
                for (int i = 0; i < m.fieldCount(); ++i) {
                    const QVariant v = m.rowValue(r, i);
                    w << (v.isNull() ? QStringLiteral("-") : v.toString());
                }
                obrazy[t] << w.join(u'|');
            }
            obrazy[t] << QStringLiteral("recNo %1").arg(m.recNo());
        }
        EXPECT_EQ(obrazy[0], obrazy[1]);
        // Equal counters show that the bulk way ran the handler as many times as the single posts
        // did, also for rows whose own IDD replaced the number.
        EXPECT_EQ(numery[0], numery[1]);
        // The bulk load must leave the read-only flag as it found it.
        EXPECT_TRUE(tabele[0]->fieldByName(QStringLiteral("IDD")).readOnly() == p.licznik);
    }
}

TEST(DataSet, AMemoryTableKeepsItsUniqueIndexes)
{
    MemTable t;
    t.addField(QStringLiteral("DZIAL"), FieldType::String, 3);
    t.addField(QStringLiteral("PAR"), FieldType::String, 7);
    t.addField(QStringLiteral("KWOTA"), FieldType::Float);
    // Marked primary and not unique: a primary index has to refuse doubled keys as well.
    t.addIndex({.name = QStringLiteral("Klucz"), .fields = {QStringLiteral("DZIAL"), QStringLiteral("PAR")}, .primary = true});
    t.createTable();
    t.appendRecord({QStringLiteral("600"), QStringLiteral("431"), 1.0});
    t.appendRecord({QStringLiteral("600"), QStringLiteral("069"), 2.0});

    // A doubled key fails the post with the message the handlers know; the record stays being inserted.
    t.append();
    t.fieldByName(QStringLiteral("DZIAL")).setValue(QStringLiteral("600"));
    t.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("431"));
    try {
        t.post();
        FAIL() << "a doubled key was posted";
    } catch (const EKluczPowtorzony &e) {
        EXPECT_EQ(e.message(), "Duplicate index value. Operation aborted.");
    }
    // After the refusal the same record is still open, so the post() below tries it again without
    // a new append.
    EXPECT_EQ(t.state(), DataSetState::Insert);
    // The handler may change the record and post again.
    t.onPostError = [](DataSet &ds, const std::exception &e, DataAction &a) {
        // Another kind of error is left alone: the action is not changed and the handler does not
        // ask for a retry.
        if (!dynamic_cast<const EKluczPowtorzony *>(&e))
            return;
        // Makes the key free by changing the record in the handler: "431" becomes "431_1", which
        // fits the field's 7 characters, and Retry then runs the post again.
        ds.fieldByName(QStringLiteral("PAR")).setValue(ds.fieldByName(QStringLiteral("PAR")).asString() + QStringLiteral("_1"));
        a = DataAction::Retry;
    };
    t.post();
    EXPECT_EQ(t.fieldByName(QStringLiteral("PAR")).asString(), "431_1");
    // Taken off so that the doubled keys further down reach the test as exceptions and are not
    // renamed away.
    t.onPostError = nullptr;

    // A row keeps its own key through an edit; another row's key is refused; a deleted row's key is free again.
    ASSERT_TRUE(t.locate(QStringLiteral("PAR"), QStringLiteral("069")));
    // The check must not take the row's own stored key for a double, or no row under a unique
    // index could be edited.
    t.edit();
    t.fieldByName(QStringLiteral("KWOTA")).setValue(3.0);
    EXPECT_NO_THROW(t.post());
    t.edit();
    t.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("431"));
    // The key 600/431 belongs to the first row. The edit stays open after the refusal, hence the
    // cancel() before moving on.
    EXPECT_THROW(t.post(), EKluczPowtorzony);
    t.cancel();
    ASSERT_TRUE(t.locate(QStringLiteral("PAR"), QStringLiteral("431")));
    t.deleteRecord();
    ASSERT_TRUE(t.locate(QStringLiteral("PAR"), QStringLiteral("069")));
    t.edit();
    t.fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("431"));
    EXPECT_NO_THROW(t.post());

    // Rows put in at once: a doubled one among them goes through the posts and their failure.
    t.emptyTable();
    t.appendRows({{QStringLiteral("010"), QStringLiteral("097"), 1.0}, {QStringLiteral("010"), QStringLiteral("069"), 2.0}});
    EXPECT_EQ(t.recordCount(), 2);
    // The second row repeats 010/097 from the load above. The first one, 756/097, is already
    // stored when the failure comes and is not taken back, as the list below shows. A caller that
    // needs all or nothing has to see to it itself.
    EXPECT_THROW(t.appendRows({{QStringLiteral("756"), QStringLiteral("097"), 1.0}, {QStringLiteral("010"), QStringLiteral("097"), 5.0}}),
                 EKluczPowtorzony);
    EXPECT_EQ(column(t, "DZIAL"), (QStringList{"010", "010", "756"}));
    // An empty text and no value are one key.
    t.appendRecord({QStringLiteral("900"), QVariant(), 1.0});
    // The row before this one left PAR null, and here it is an empty text. The two count as equal
    // in a key, so the second is refused.
    EXPECT_THROW(t.appendRecord({QStringLiteral("900"), QString(""), 1.0}), EKluczPowtorzony);
}

TEST(DataSet, EveryUniqueIndexOfAMemoryTableRefusesItsDoubledKeyBesideAnotherOverTheSameFields)
{
    // Makes a unique index over the given fields, regarding letter case unless told otherwise.
    const auto indeks = [](const char *nazwa, QStringList pola, bool bezWielkosci = false) {
        return IndexDef{.name = QString::fromLatin1(nazwa), .fields = std::move(pola), .unique = true,
                        .caseInsensitive = bezWielkosci};
    };
    const QStringList dp{QStringLiteral("DZIAL"), QStringLiteral("PAR")}, pd{QStringLiteral("PAR"), QStringLiteral("DZIAL")};
    // The indexes, the new row and whether it is to be refused. In the swapped case the new row is
    // 431/60a, whose key in the PAR, DZIAL index reads 60a, 431, the same values in the same order
    // as the stored row's key in the DZIAL, PAR index. It has to be accepted, so keys may be
    // compared only within one index. In the letter case pair one index ignoring case is enough to
    // refuse "60A" beside "60a".
    const struct Przypadek {
        const char *nazwa;
        QVector<IndexDef> indeksy;
        QStringList nowy;   // DZIAL, PAR beside the stored "60a", "431"
        bool odmowa;
    } przypadki[] = {
        {"the same fields in another order, the same key", {indeks("DP", dp), indeks("PD", pd)}, {"60a", "431"}, true},
        {"the same fields in another order, the codes swapped", {indeks("DP", dp), indeks("PD", pd)}, {"431", "60a"}, false},
        {"the same fields in another order, another key", {indeks("DP", dp), indeks("PD", pd)}, {"60a", "097"}, false},
        {"a part of the fields", {indeks("DP", dp), indeks("PD", pd), indeks("P", {QStringLiteral("PAR")})}, {"700", "431"}, true},
        {"the same fields, letter case ignored", {indeks("DP", dp), indeks("PD", pd, true)}, {"60A", "431"}, true},
        {"the same fields, letter case kept", {indeks("DP", dp), indeks("PD", pd)}, {"60A", "431"}, false},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // By a post, by an edit of another row, by rows put in at once.
        for (int droga = 0; droga < 3; ++droga) {
            SCOPED_TRACE(droga);
            MemTable t;
            t.addField(QStringLiteral("DZIAL"), FieldType::String, 3);
            t.addField(QStringLiteral("PAR"), FieldType::String, 7);
            for (const IndexDef &d : p.indeksy)
                t.addIndex(d);
            t.createTable();
            t.appendRecord({QStringLiteral("60a"), QStringLiteral("431")});
            // A second row with a key of its own, the one that the edit route below turns into the
            // new row.
            t.appendRecord({QStringLiteral("010"), QStringLiteral("001")});
            // Brings the new row in by the route chosen. A failed ASSERT_TRUE here leaves the
            // lambda alone and not the whole test.
            const auto wstaw = [&] {
                if (droga == 2) {
                    t.appendRows({{p.nowy.at(0), p.nowy.at(1)}});
                    return;
                }
                if (droga == 0) {
                    t.append();
                } else {
                    ASSERT_TRUE(t.locate(QStringLiteral("DZIAL"), QStringLiteral("010")));
                    t.edit();
                }
                t.fieldByName(QStringLiteral("DZIAL")).setValue(p.nowy.at(0));
                t.fieldByName(QStringLiteral("PAR")).setValue(p.nowy.at(1));
                t.post();
            };
            if (p.odmowa)
                EXPECT_THROW(wstaw(), EKluczPowtorzony);
            else
                EXPECT_NO_THROW(wstaw());
            // A refused post leaves the record open. It is dropped before the rows are counted.
            if (t.isEditing())
                t.cancel();
            // The count stays 2 when the row was refused or when an existing row was edited (route
            // 1); an accepted append or bulk load makes it 3.
            EXPECT_EQ(t.recordCount(), droga == 1 || p.odmowa ? 2 : 3);
        }
    }
}
