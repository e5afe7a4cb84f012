// The Rb-50 form's own tables and rules, without a window or a database.
#include "reports/plans/rb50/SzablonyRB50.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

using FT = db::FieldType;

// The report module's row table as the form sees it (the fields it reads and writes).
std::unique_ptr<db::MemTable> memRB50()
{
    auto m = std::make_unique<db::MemTable>();
    // PAR has to hold more than a three-digit paragraph: on a sum row (STATUS 1) the save puts the
    // control number there, for example 5340.
    m->addFieldDefs({{QStringLiteral("CZESC"), FT::String, 5},
                     {QStringLiteral("SYMBOL"), FT::String, 1},
                     {QStringLiteral("KODN"), FT::String, 1},
                     {QStringLiteral("KOD"), FT::String, 1},
                     {QStringLiteral("DZIAL"), FT::String, 3},
                     {QStringLiteral("ROZDZIAL"), FT::String, 5},
                     {QStringLiteral("STATUS"), FT::String, 1},
                     {QStringLiteral("PAR"), FT::String, 7},
                     {QStringLiteral("KW1"), FT::Float},
                     {QStringLiteral("KW2"), FT::Float},
                     {QStringLiteral("PAR4"), FT::String, 1},
                     {QStringLiteral("UWAGI"), FT::Memo},
                     {QStringLiteral("JESTU"), FT::String, 1}});
    m->createTable();
    return m;
}

// Adds a detail row, STATUS 0. It sets SYMBOL and KODN itself, so it can fill the module's table
// and the form's InpRB50 alike. CZESC, UWAGI and JESTU stay unset. A duplicate classification in
// InpRB50 makes it throw, and the caller then has to cancel the pending row.
void dodajWiersz(db::MemTable &t, const char *symbol, const char *kodn, const char *dzial, const char *rozdzial, const char *par,
            const char *par4, double kw1, double kw2, const char *kod = "")
{
    t.append();
    t.fieldByName(QStringLiteral("SYMBOL")).setValue(QLatin1String(symbol));
    t.fieldByName(QStringLiteral("KODN")).setValue(QLatin1String(kodn));
    t.fieldByName(QStringLiteral("KOD")).setValue(QLatin1String(kod));
    t.fieldByName(QStringLiteral("DZIAL")).setValue(QLatin1String(dzial));
    t.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QLatin1String(rozdzial));
    t.fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
    t.fieldByName(QStringLiteral("PAR")).setValue(QLatin1String(par));
    t.fieldByName(QStringLiteral("PAR4")).setValue(QLatin1String(par4));
    t.fieldByName(QStringLiteral("KW1")).setValue(kw1);
    t.fieldByName(QStringLiteral("KW2")).setValue(kw2);
    t.post();
}

QString pole(const db::DataSet &d, const char *nazwa)
{
    return d.fieldByName(QLatin1String(nazwa)).asString();
}

// The stored rows as "STATUS SYMBOL KODN DZIAL ROZDZIAL PAR PAR4" in their order.
QStringList zapisane(db::MemTable &m)
{
    QStringList w;
    // Walks the table in its current order and leaves the cursor at the end. An empty PAR4 shows
    // as a trailing space in the line.
    for (m.first(); !m.eof(); m.next())
        w << QStringList{pole(m, "STATUS"), pole(m, "SYMBOL"), pole(m, "KODN"), pole(m, "DZIAL"), pole(m, "ROZDZIAL"),
                         pole(m, "PAR"), pole(m, "PAR4")}
                 .join(QLatin1Char(' '));
    return w;
}

} // namespace

// The tab numbers are zero-based while the captions count from one, so index 2 is "3. Gmina -
// dochody". Kind M sees the tabs of G and P together: 2, 3, 8, 9 and 0, 1, 6, 7.
TEST(ZakladkiRB50, EachKindOfLocalGovernmentSeesItsTabsStartingOnTheFirst)
{
    struct Przypadek {
        const char *typ;
        QVector<int> zakladki;
        const char *pierwsza;
    } przypadki[] = {{"G", {2, 3, 8, 9}, "3. Gmina - dochody"},
                     {"M", {0, 1, 2, 3, 6, 7, 8, 9}, "1. Powiat - dochody"},
                     {"P", {0, 1, 6, 7}, "1. Powiat - dochody"},
                     {"W", {4, 5, 10, 11}, "5. Województwo - dochody"}};
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ);
        const QVector<int> z = ZakladkiRB50::Widoczne(QLatin1String(p.typ));
        EXPECT_EQ(z, p.zakladki);
        EXPECT_EQ(ZakladkiRB50::Zakladka(z.first()).napis, QString::fromUtf8(p.pierwsza));
    }
    // A kind outside G, M, P and W, or an empty one, gives no tabs, so a caller must not take
    // first() of the result unchecked.
    EXPECT_TRUE(ZakladkiRB50::Widoczne(QStringLiteral("B")).isEmpty());
    EXPECT_TRUE(ZakladkiRB50::Widoczne(QString()).isEmpty());
    // Every A and B tab comes with its level's expenditure tab and has no plan column.
    for (const char *typ : {"G", "M", "P", "W"})
        for (int i : ZakladkiRB50::Widoczne(QLatin1String(typ))) {
            const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(i);
            EXPECT_EQ(z.bezPlanu(), z.SYMBOL == QLatin1String("A") || z.SYMBOL == QLatin1String("B"));
            if (z.bezPlanu()) {
                EXPECT_TRUE(ZakladkiRB50::Widoczne(QLatin1String(typ)).contains(ZakladkiRB50::Indeks(QStringLiteral("W"), z.KODN)));
            }
        }
}

// The control number is the section plus the chapter plus one term for each row, all read as
// numbers. The term is PAR times ten plus PAR4 where the fourth digit applies, otherwise PAR
// alone. For section 010 and chapter 01010 the fixed part is 10 + 1010 = 1020, so A with 201 and 3
// gives 1020 + 2013 = 3033, and D before 2004 gives 1020 + 201 = 1221.
TEST(TabeleRB50, ControlNumberCountsParagraphsTimesTenWithTheFourthDigitWhereItApplies)
{
    struct Przypadek {
        bool od2004;
        const char *symbol;
        QVector<QPair<const char *, const char *>> wiersze;
        const char *kontrolna;
    } przypadki[] = {
        // Expenditure always counts PAR4: 10 + 1010 + 2010 + 2310.
        {false, "W", {{"201", "0"}, {"231", "0"}}, "5340"},
        {false, "W", {{"201", "0"}}, "3030"},
        {true, "A", {{"201", "3"}}, "3033"},
        // Revenue before 2004: PAR alone; from 2004 like expenditure.
        {false, "D", {{"201", "0"}}, "1221"},
        {true, "D", {{"201", "7"}}, "3037"},
        // A code that is not a number counts 0.
        {true, "W", {{"2x1", "0"}}, "1020"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(p.symbol)).arg(p.od2004).toStdString());
        // The constructor's flag picks the revenue rule: the same kind of D row counts 201 when it
        // is false and 2017, with fourth digit 7, when it is true.
        TabeleRB50 t(p.od2004);
        auto mem = memRB50();
        for (const auto &[par, par4] : p.wiersze)
            dodajWiersz(*mem, p.symbol, "G", "010", "01010", par, par4, 1.10, 2.205);
        t.Wczytaj(*mem);
        // With true as the last argument the manual sums are overwritten too, which is why PAR is
        // expected to equal APAR below.
        t.PrzeliczSumy(false, true);
        // DoSumy moves InpRB50SUM to the chapter's sum row and tells whether there is one. The
        // field reads after it depend on that position, hence the ASSERT.
        ASSERT_TRUE(t.DoSumy(QLatin1String(p.symbol), QStringLiteral("G"), QStringLiteral("010"), QStringLiteral("01010")));
        EXPECT_EQ(pole(*t.InpRB50SUM, "APAR"), QLatin1String(p.kontrolna));
        EXPECT_EQ(pole(*t.InpRB50SUM, "PAR"), QLatin1String(p.kontrolna));
        // Every row carries 1.10, so two rows make 2.20; the comparison allows for floating point
        // rounding.
        EXPECT_DOUBLE_EQ(t.InpRB50SUM->fieldByName(QStringLiteral("AKW1")).asFloat(), 1.10 * p.wiersze.size());
    }
}

// A sum row holds two sets of values: AKW1 and APAR are the computed ones, KW1, KW2 and PAR the
// manual ones a user may change. The test follows one chapter through typing, a recalculation that
// spares the typed values, the copy and a forced recalculation.
TEST(TabeleRB50, ManualSumsKeepTheTypedValuesUntilForcedOrCopied)
{
    TabeleRB50 t(true);
    auto mem = memRB50();
    dodajWiersz(*mem, "W", "G", "010", "01010", "201", "0", 10, 5);
    t.Wczytaj(*mem);
    t.PrzeliczSumy(false, true);
    // The user types manual sums.
    ASSERT_TRUE(t.DoSumy(QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("010"), QStringLiteral("01010")));
    t.InpRB50SUM->edit();
    t.InpRB50SUM->fieldByName(QStringLiteral("PAR")).setValue(QStringLiteral("99"));
    t.InpRB50SUM->fieldByName(QStringLiteral("KW1")).setValue(1.0);
    t.InpRB50SUM->post();
    // A second row in manual mode: computed values follow, the typed ones stay.
    t.UstawZakladke(QStringLiteral("W"), QStringLiteral("G"));
    dodajWiersz(*t.InpRB50, "W", "G", "010", "01010", "231", "0", 0.1, 0.2);
    // The false leaves the manual fields alone. The computed ones take in the new row: 3030 + 2310
    // = 5340 for the control number and 10 + 0.1 = 10.1 for KW1.
    t.PrzeliczRozdzial(QStringLiteral("010"), QStringLiteral("01010"), false);
    ASSERT_TRUE(t.DoSumy(QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("010"), QStringLiteral("01010")));
    EXPECT_EQ(pole(*t.InpRB50SUM, "APAR"), QStringLiteral("5340"));
    EXPECT_DOUBLE_EQ(t.InpRB50SUM->fieldByName(QStringLiteral("AKW1")).asFloat(), 10.1);
    EXPECT_EQ(pole(*t.InpRB50SUM, "PAR"), QStringLiteral("99"));
    EXPECT_DOUBLE_EQ(t.InpRB50SUM->fieldByName(QStringLiteral("KW1")).asFloat(), 1.0);
    // The copy button makes them equal.
    t.KopiujWyliczone();
    EXPECT_EQ(pole(*t.InpRB50SUM, "PAR"), QStringLiteral("5340"));
    EXPECT_DOUBLE_EQ(t.InpRB50SUM->fieldByName(QStringLiteral("KW2")).asFloat(), 5.2);
    // Back to automatic: every manual sum is overwritten.
    t.InpRB50SUM->edit();
    t.InpRB50SUM->fieldByName(QStringLiteral("KW2")).setValue(7.0);
    t.InpRB50SUM->post();
    t.PrzeliczSumy(false, true);
    // Finds the row again, since the recalculation is not relied on to leave the cursor where it
    // was.
    t.DoSumy(QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("010"), QStringLiteral("01010"));
    EXPECT_DOUBLE_EQ(t.InpRB50SUM->fieldByName(QStringLiteral("KW2")).asFloat(), 5.2);
}

// The rows go in with chapter 60016 first and W before D, so neither the order of entry nor that
// of the grid can produce the expected result by chance. The save has to order by tab, section and
// chapter, with the sum row on top of each chapter.
TEST(TabeleRB50, SavingPutsEachChapterSumFirstAndDropsOrphanSumsWhateverTheGridOrder)
{
    TabeleRB50 t(false);
    auto mem = memRB50();
    dodajWiersz(*mem, "W", "G", "600", "60016", "430", "0", 1, 1);
    dodajWiersz(*mem, "W", "G", "010", "01010", "201", "0", 1, 1);
    dodajWiersz(*mem, "D", "G", "010", "01010", "097", "", 1, 1);
    dodajWiersz(*mem, "W", "G", "010", "01010", "231", "0", 1, 1);
    t.Wczytaj(*mem);
    // An early revenue row shows "0" in PAR4.
    t.InpRB50->setFiltered(false);
    ASSERT_TRUE(t.InpRB50->locate(QStringLiteral("SYMBOL;PAR"), QVariantList{QStringLiteral("D"), QStringLiteral("097")}));
    EXPECT_EQ(pole(*t.InpRB50, "PAR4"), QStringLiteral("0"));
    t.InpRB50->setFiltered(true);
    t.PrzeliczSumy(false, true);
    // A chapter whose rows were deleted keeps an orphan sum row until the save.
    t.UstawZakladke(QStringLiteral("W"), QStringLiteral("G"));
    ASSERT_TRUE(t.InpRB50->locate(QStringLiteral("PAR"), QStringLiteral("430")));
    // Deleting the row does not recalculate anything, so the sum row of 60016 survives for the
    // save to drop.
    t.InpRB50->deleteRecord();
    ASSERT_TRUE(t.DoSumy(QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("600"), QStringLiteral("60016")));
    // The grid sorted by paragraph.
    t.InpRB50->setIndexName(QStringLiteral("ParIndex"));
    t.Zapisz(*mem);
    // The D sum is 10 + 1010 + 97 = 1117, without a fourth digit because the tables were made for
    // a period before 2004. The "0" shown in PAR4 of the revenue row is display only and goes back
    // as empty. Chapter 60016 is gone together with its sum.
    EXPECT_EQ(zapisane(*mem), (QStringList{QStringLiteral("1 D G 010 01010 1117 "), QStringLiteral("0 D G 010 01010 097 "),
                                           QStringLiteral("1 W G 010 01010 5340 "), QStringLiteral("0 W G 010 01010 201 0"),
                                           QStringLiteral("0 W G 010 01010 231 0")}));
    // The user's order and tab stay.
    EXPECT_EQ(t.InpRB50->indexName(), QStringLiteral("ParIndex"));
    EXPECT_TRUE(t.InpRB50->filtered());
}

// The two rows differ only in KOD, "1" and "2", and still collide, so KOD is not part of the key.
TEST(TabeleRB50, OneClassificationOncePerTabWhateverItsCode)
{
    TabeleRB50 t(true);
    t.UstawZakladke(QStringLiteral("W"), QStringLiteral("G"));
    dodajWiersz(*t.InpRB50, "W", "G", "010", "01010", "201", "0", 1, 1, "1");
    EXPECT_THROW(dodajWiersz(*t.InpRB50, "W", "G", "010", "01010", "201", "0", 1, 1, "2"), db::EKluczPowtorzony);
    // The refused row is still pending after the exception; it is discarded before the next
    // append.
    t.InpRB50->cancel();
    // The same classification on another tab is accepted.
    EXPECT_NO_THROW(dodajWiersz(*t.InpRB50, "A", "G", "010", "01010", "201", "0", 1, 1, "1"));
    EXPECT_NO_THROW(dodajWiersz(*t.InpRB50, "W", "P", "010", "01010", "201", "0", 1, 1, "1"));
}

// Sum rows come from chapters that have rows. With none loaded, even a forced recalculation must
// not leave a row of zeros for the save to write.
TEST(TabeleRB50, EmptyReportSavesNoSumRows)
{
    TabeleRB50 t(true);
    auto mem = memRB50();
    t.Wczytaj(*mem);
    t.PrzeliczSumy(true, true);
    t.Zapisz(*mem);
    EXPECT_TRUE(mem->isEmpty());
}

// The dates stand on both sides of each switch: between June and September 2005, between the ends
// of 2013 and March 2014, and between November and December 2017. The rounded template does not
// follow the numbering of the plain one: jb_frSprRB50_zl.frf serves the period of _5 and again the
// latest one, while the period of _6 has its own.
TEST(SzablonyRB50, TemplatesFollowThePeriodAndVariant)
{
    using W = SzablonyRB50::Wariant;
    struct Przypadek {
        QDate koniec;
        const char *zwykly, *zl, *epodpis;
    } przypadki[] = {
        {QDate(2005, 6, 30), "jb_frSprRB50_1.frf", "jb_frSprRB50_zl_1.frf", "jb_frSprRB50_1_epodpis.frf"},
        {QDate(2005, 9, 30), "jb_frSprRB50_5.frf", "jb_frSprRB50_zl.frf", "jb_frSprRB50_5_epodpis.frf"},
        {QDate(2013, 12, 31), "jb_frSprRB50_5.frf", "jb_frSprRB50_zl.frf", "jb_frSprRB50_5_epodpis.frf"},
        {QDate(2014, 3, 31), "jb_frSprRB50_6.frf", "jb_frSprRB50_6_zl.frf", "jb_frSprRB50_6_epodpis.frf"},
        {QDate(2017, 11, 30), "jb_frSprRB50_6.frf", "jb_frSprRB50_6_zl.frf", "jb_frSprRB50_6_epodpis.frf"},
        {QDate(2017, 12, 31), "jb_frSprRB50.frf", "jb_frSprRB50_zl.frf", "jb_frSprRB50_epodpis.frf"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.koniec.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SzablonyRB50::Szablon(p.koniec, W::Zwykly), QLatin1String(p.zwykly));
        EXPECT_EQ(SzablonyRB50::Szablon(p.koniec, W::Zaokraglony), QLatin1String(p.zl));
        EXPECT_EQ(SzablonyRB50::Szablon(p.koniec, W::EPodpis), QLatin1String(p.epodpis));
    }
    // Either flag alone is enough to turn the status from "0" to "1".
    EXPECT_EQ(SzablonyRB50::StatusSumDzialow(false, false), QStringLiteral("0"));
    EXPECT_EQ(SzablonyRB50::StatusSumDzialow(false, true), QStringLiteral("1"));
    EXPECT_EQ(SzablonyRB50::StatusSumDzialow(true, false), QStringLiteral("1"));
}
