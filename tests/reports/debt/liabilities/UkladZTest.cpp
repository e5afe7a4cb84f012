// The liabilities forms' plain decisions: the tabs and sections of a period,
// the sums of tabs A and B in automatic and manual mode, the six date checks
// of a contract, and the checks of a foreign credit before it is posted.
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/framework/formularz/komorki/KontrolaList.h"
#include "reports/framework/formularz/SumyKomorek.h"
#include "reports/debt/liabilities/PolaZN.h"
#include "reports/debt/liabilities/UkladFormularzaZ.h"
#include "core/uOkresy.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

namespace {

TEST(UkladOkresuZ, TabsAndSectionsFollowThePeriod)
{
    // The rows come in pairs on either side of a limit: 06/1 and 06/2 for KPB1, 09/4 and 10/1 for
    // tab E, 13/3 and 13/4 for C2 and the contracts grid.
    const struct {
        const char *rok, *okres;
        bool cd, e, c2, f, siatka, kpb1;
    } przypadki[] = {
        // year, period: tabs C/D, tab E, C2, tab F, contracts grid, KPB1 keyed
        {"04", "4", false, false, false, false, true, true},
        {"06", "1", true, false, false, false, true, true},   // 2006-03-31
        {"06", "2", true, false, false, false, true, false},  // 2006-06-30
        {"09", "4", true, false, false, false, true, false},  // 2009-12-31: three C1 rows
        {"10", "1", true, true, false, false, true, false},   // 2010-03-31
        {"13", "3", true, true, false, false, true, false},   // 2013-09-30
        {"13", "4", true, true, true, true, false, false},    // 2013-12-31, the year
        {"13", "L", true, true, true, false, false, false},   // December 2013
        {"19", "2", true, true, true, false, false, false},
    };
    for (const auto &p : przypadki) {
        const QString rok = QString::fromLatin1(p.rok), okres = QString::fromLatin1(p.okres);
        // The end date alone does not decide: 13/4 and 13/L both end on 2013-12-31, but only the
        // fourth quarter has tab F. That is why the period code is passed along with the date.
        const UkladOkresuZ u = UkladOkresuZ::Dla(rok, okres, uOkresy::KoniecOkresu(rok, okres));
        // Names the failing case, such as "13/L", since the loop goes on after a failed check.
        const std::string opis = std::string(p.rok) + "/" + p.okres;
        EXPECT_EQ(u.sekcjeCD, p.cd) << opis;
        EXPECT_EQ(u.zakladkaE, p.e) << opis;
        // The EU row of C1 and tab E exclude each other: one of them is there in every period.
        EXPECT_EQ(u.wierszUnijnyC1(), !p.e) << opis;
        EXPECT_EQ(u.od2013_10, p.c2) << opis;
        EXPECT_EQ(u.zakladkaF(), p.f) << opis;
        EXPECT_EQ(u.umowyWSiatce(), p.siatka) << opis;
        // The field says that KPB1 is missing while the table says that it is keyed, hence the
        // negation.
        EXPECT_EQ(!u.bezKPB1, p.kpb1) << opis;
    }
}

class SumyZ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every name of the field list becomes a float column, and one empty row is posted for the
        // tests to edit. A field that nobody set reads as 0 through kwota(), so telling it from a
        // real 0 takes isNull().
        QVector<db::FieldDef> pola;
        for (const QString &p : PolaZN::PolaZ2())
            pola.append({p, db::FieldType::Float});
        z2.addFieldDefs(pola);
        z2.createTable();
        z2.append();
        z2.post();
    }
    void ustaw(const char *pole, double v)
    {
        z2.edit();
        z2.fieldByName(QString::fromLatin1(pole)).setAsFloat(v);
        z2.post();
    }
    double kwota(const QString &pole) { return z2.fieldByName(pole).asFloat(); }
    db::MemTable z2;
};

// The amount goes up through the rows E11, E1 and E, and in each of them across from KR to KF, KO
// and the row's total. That makes 3 rows of 4 fields, the typed one included.
TEST_F(SumyZ, TenInE11KRFillsItsColumnAndRowSums)
{
    ustaw("E11KR", 10);
    // With true the sums are written into the row and there is nothing to report, so the set is
    // empty. Posting the row is left to the caller.
    EXPECT_TRUE(SumyKomorek::Przelicz(z2, UkladFormularzaZ::SumyA(), true).isEmpty());
    z2.post();
    const QStringList dziesiec{QStringLiteral("E11KR"), QStringLiteral("E11KF"), QStringLiteral("E11KO"), QStringLiteral("E11"),
                               QStringLiteral("E1KR"),  QStringLiteral("E1KF"),  QStringLiteral("E1KO"),  QStringLiteral("E1"),
                               QStringLiteral("EKR"),   QStringLiteral("EKF"),   QStringLiteral("EKO"),   QStringLiteral("E")};
    // Fields off that path must stay at 0, so a formula that picks up a wrong part shows. Names
    // after the first 176 are not looked at.
    for (const QString &p : PolaZN::PolaZ2().mid(0, 176)) {
        const bool sumowane = dziesiec.contains(p);
        EXPECT_EQ(kwota(p), sumowane ? 10.0 : 0.0) << p.toStdString();
    }
    // And now in check mode nothing disagrees.
    EXPECT_TRUE(SumyKomorek::Przelicz(z2, UkladFormularzaZ::SumyA(), false).isEmpty());
}

TEST_F(SumyZ, EveryFormulaOfTabAAddsToTheCent)
{
    // The sums to the cent, exact although the floats are not.
    ustaw("E41KR", 0.1);
    // Row E41 goes 0.1 + 0.2 = 0.3 in KF, plus 1.25 = 1.55 in KO. Row E42 has only Z columns: 2.5
    // + 0.25 = 2.75 in ZO. So E4 is 1.55 + 2.75 = 4.3, and with the 7 of E3 the whole E is 11.3.
    ustaw("E41KP", 0.2);
    ustaw("E41KC", 1.25);
    ustaw("E42ZZ", 2.5);
    ustaw("E42ZF", 0.25);
    ustaw("E3KD", 7);
    SumyKomorek::Przelicz(z2, UkladFormularzaZ::SumyA(), true);
    z2.post();
    const struct {
        const char *pole;
        double kwota;
    } przypadki[] = {
        {"E41KF", 0.3}, {"E41KO", 1.55}, {"E41", 1.55}, {"E42ZO", 2.75}, {"E42KO", 0},  {"E42", 2.75},
        {"E3KO", 7},    {"E3", 7},       {"E4KF", 0.3}, {"E4KC", 1.25},  {"E4KO", 1.55}, {"E4ZO", 2.75},
        {"E4", 4.3},    {"EKF", 0.3},    {"EKO", 8.55}, {"EZZ", 2.5},    {"EZO", 2.75},  {"E", 11.3},
    };
    for (const auto &p : przypadki)
        EXPECT_DOUBLE_EQ(kwota(QString::fromLatin1(p.pole)), p.kwota) << p.pole;
}

TEST_F(SumyZ, TabBSumsItsColumnsOnly)
{
    // With 1, 2, 4 and 8 every combination has a different total, so a wrong result tells which
    // parts went in: F8F is 1 + 2 = 3 and F8 is 3 + 4 = 7.
    ustaw("F8R", 1);
    ustaw("F8U", 2);
    ustaw("F8I", 4);
    ustaw("F12P", 8);
    SumyKomorek::Przelicz(z2, UkladFormularzaZ::SumyB(), true);
    z2.post();
    EXPECT_DOUBLE_EQ(kwota(QStringLiteral("F8F")), 3);
    EXPECT_DOUBLE_EQ(kwota(QStringLiteral("F8")), 7);
    EXPECT_DOUBLE_EQ(kwota(QStringLiteral("F12")), 8);
    // There is no sum down the rows on this tab: F2 stays 0 and does not collect F8 and F12.
    EXPECT_DOUBLE_EQ(kwota(QStringLiteral("F2")), 0);
    EXPECT_TRUE(z2.fieldByName(QStringLiteral("F7")).isNull());   // no cell on this tab
}

// In check mode each sum is compared with its parts as typed, not with what they ought to be. So
// E11KO (10) is wrong against the typed 12 of E11KF, while E11 (10) is right against the typed 10
// of E11KO.
TEST_F(SumyZ, CheckModeKeepsTypedSumsAndNamesTheWrongOnes)
{
    ustaw("E11KR", 10);
    ustaw("E11KF", 12);   // should be 10
    ustaw("E11KO", 10);   // should be 12 (its parts as typed)
    ustaw("E11", 10);
    ustaw("E1KR", 10);
    ustaw("F2R", 5);
    ustaw("F2F", 5);
    ustaw("F2", 5);
    const QSet<QString> a = SumyKomorek::Przelicz(z2, UkladFormularzaZ::SumyA(), false);
    EXPECT_DOUBLE_EQ(kwota(QStringLiteral("E11KF")), 12);
    EXPECT_TRUE(a.contains(QStringLiteral("E11KF")));
    EXPECT_TRUE(a.contains(QStringLiteral("E11KO")));
    EXPECT_FALSE(a.contains(QStringLiteral("E11")));        // KO + ZO = 10 + 0
    EXPECT_FALSE(a.contains(QStringLiteral("E1KR")));       // E11KR + E12KR
    EXPECT_TRUE(a.contains(QStringLiteral("E1KF")));        // 0, its parts 12
    EXPECT_TRUE(a.contains(QStringLiteral("EKR")));         // 0, its parts 10
    // Tab B is checked on its own: its F2 row agrees, and the errors of tab A are not reported
    // here.
    EXPECT_TRUE(SumyKomorek::Przelicz(z2, UkladFormularzaZ::SumyB(), false).isEmpty());
    // Every sum the check can name is a sum field of the tab.
    for (const QString &p : a)
        EXPECT_TRUE(UkladFormularzaZ::SumyA().PolaSum().contains(p)) << p.toStdString();
    // That is 44 + 48 = 92 fields. Adding or dropping a sum formula on tab A means changing this
    // count.
    EXPECT_EQ(UkladFormularzaZ::SumyA().PolaSum().size(), 11 * 4 + 4 * 12);
}

TEST(UmowyZ, TheSixDateChecksSelectTheOffendingColumnInTheirOrder)
{
    db::MemTable umowa;
    // The loop below fills these columns by index, so their order must match the order of the
    // dates in the cases.
    umowa.addFieldDefs({{QStringLiteral("ZBAP"), db::FieldType::Date}, {QStringLiteral("ZBAS"), db::FieldType::Date},
                        {QStringLiteral("ZBAZ"), db::FieldType::Date}, {QStringLiteral("ZBBP"), db::FieldType::Date},
                        {QStringLiteral("ZBBS"), db::FieldType::Date}, {QStringLiteral("ZBBZ"), db::FieldType::Date}});
    umowa.createTable();
    const QString koniecStart = QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty.");
    const QString startZaciag = QStringLiteral("Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    const QString koniecZaciag = QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania.");
    const QDate d1(2019, 1, 1), d2(2019, 6, 1), d3(2020, 1, 1);
    // The named column is the date that comes too early. The last row shows that the ZBA and ZBB
    // dates are two separate sets: a ZBAP later than ZBBZ is accepted.
    const struct {
        QVariantList daty;   // ZBAP, ZBAS, ZBAZ, ZBBP, ZBBS, ZBBZ
        const char *kolumna;
        QString komunikat;
    } przypadki[] = {
        {{d1, d3, d2, {}, {}, {}}, "ZBAZ", koniecStart},
        {{{}, {}, {}, d1, d3, d2}, "ZBBZ", koniecStart},
        {{d2, d1, {}, {}, {}, {}}, "ZBAS", startZaciag},
        {{d2, {}, d1, {}, {}, {}}, "ZBAZ", koniecZaciag},
        {{{}, {}, {}, d2, d1, {}}, "ZBBS", startZaciag},
        {{{}, {}, {}, d2, {}, d1}, "ZBBZ", koniecZaciag},
        // both ZBAP > ZBAS and ZBAS > ZBAZ: end before start is told first
        {{d3, d2, d1, {}, {}, {}}, "ZBAZ", koniecStart},
        // equal dates and empty ones pass
        {{d1, d1, d1, d2, d2, d2}, nullptr, {}},
        {{d3, {}, {}, {}, {}, d1}, nullptr, {}},
    };
    for (const auto &p : przypadki) {
        umowa.emptyTable();
        umowa.append();
        for (int i = 0; i < 6; ++i)
            umowa.fields(i).setValue(p.daty.at(i));
        umowa.post();
        const auto n = KontrolaDat::Sprawdz(umowa, UkladFormularzaZ::RegulyUmow());
        // A null column marks a case that must pass; there is no result to read then, so the rest
        // of the loop is skipped.
        if (!p.kolumna) {
            EXPECT_FALSE(n.has_value());
            continue;
        }
        // Must be an ASSERT: the lines below read the result, which must not be done when it is
        // empty.
        ASSERT_TRUE(n.has_value()) << p.kolumna;
        EXPECT_EQ(n->kolumna, QString::fromLatin1(p.kolumna));
        EXPECT_EQ(n->komunikat, p.komunikat);
    }
}

// The checks in their order: the first broken one names its column; an empty
// or zero-date date is missing, the same day for both dates passes. The
// interest rate is not checked.
TEST(KredytyZagraniczne, TheChecksOfACreditInTheirOrder)
{
    db::MemTable kz;
    kz.addFieldDefs({{"LP", db::FieldType::Integer}, {"KZN", db::FieldType::Float}, {"KZW", db::FieldType::String, 3},
                     {"KZO", db::FieldType::Float}, {"KDZ", db::FieldType::Date}, {"KDS", db::FieldType::Date}});
    kz.createTable();
    const QDate zero(1899, 12, 30), d1(2015, 6, 30), d0(2015, 6, 1);
    // The first row lacks everything, yet only KZN is named, as it is checked first. 0.004 is less
    // than half a cent and counts as no amount, while 0.01 passes. The amount may be negative: -5
    // gets through to the currency check, where a currency of blanks counts as missing.
    const struct {
        QVariant kzn, kzw, kdz, kds;
        const char *kolumna, *komunikat;
    } przypadki[] = {
        {QVariant(), QVariant(), QVariant(), QVariant(), "KZN", "Proszę wprowadzić wartość w pole \"Wartość nominalna\"."},
        {0.004, "PLN", d0, d1, "KZN", "Proszę wprowadzić wartość w pole \"Wartość nominalna\"."},
        {-5.0, "  ", d0, d1, "KZW", "Proszę wprowadzić wartość w pole \"Waluta\"."},
        {5.0, "EUR", zero, d1, "KDZ", "Proszę wprowadzić wartość w pole \"Data zaciągnięcia\"."},
        {5.0, "EUR", d0, QVariant(), "KDS", "Proszę wprowadzić wartość w pole \"Data spłaty\"."},
        {5.0, "EUR", d1, d0, "KDS", "Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia."},
        {0.01, "EUR", d1, d1, "", ""},
    };
    for (const auto &p : przypadki) {
        // The check reads the row while it is still being added, and the cancel at the end of the
        // loop drops it, so no case leaves a row behind for the next.
        kz.append();
        kz.fieldByName(QStringLiteral("KZN")).setValue(p.kzn);
        kz.fieldByName(QStringLiteral("KZW")).setValue(p.kzw);
        kz.fieldByName(QStringLiteral("KDZ")).setValue(p.kdz);
        kz.fieldByName(QStringLiteral("KDS")).setValue(p.kds);
        kz.fieldByName(QStringLiteral("KZO")).setAsFloat(150);
        const auto n = KontrolaList::SprawdzKredyt(kz);
        const QString kolumna = QString::fromLatin1(p.kolumna);
        EXPECT_EQ(n.has_value(), !kolumna.isEmpty()) << p.kolumna;
        // A missing result has already been reported by the check above; this guard keeps the loop
        // going to the remaining cases.
        if (n) {
            EXPECT_EQ(n->kolumna, kolumna);
            EXPECT_EQ(n->komunikat, QString::fromUtf8(p.komunikat));
        }
        kz.cancel();
    }
    // The entries of the list are not compared directly: KodWaluty takes the code out of an entry.
    // The third one has to stay USD.
    EXPECT_EQ(KontrolaList::KodWaluty(KontrolaList::Waluty().at(2)), QStringLiteral("USD"));
    EXPECT_EQ(KontrolaList::Waluty().size(), 11);
}

} // namespace
