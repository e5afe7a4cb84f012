// Version comparison, period codes and dates, the regulation cut-offs of the
// session period at their boundary days, and the report-type maps.
#include "platform/base/WersjaProgramu.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "core/Konfiguracja.h"
#include "core/ZDutils/Wzory.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

#include <gtest/gtest.h>

// Texts in failure messages as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

TEST(PorownajWersje, ComparesDotSeparatedPartsAsNumbers)
{
    const struct {
        const char *a, *b;
        int wynik;
    } przypadki[] = {
        {"4.0.100", "4.0.91", 1},   // the text order would say older
        {"4.0.92", "4.0.91", 1},
        {"4.1.0", "4.0.91", 1},
        {"4.0.91", "4.0.91", 0},
        {"4.0.9", "4.0.91", -1},
        {"3.11.1", "3.9.7", 1},
        {"4.1", "4.1.0", 0},         // a missing part counts as 0
        {"4.1.0.1", "4.1", 1},
        {"04.0.091", "4.0.91", 0},   // leading zeros do not count
        {" 4.0.91 ", "4.0.91", 0},
        {"", "0.0", 0},
        {"", "4.0.91", -1},
        {"4.0.91b", "4.0.91a", 1},   // not numbers: compared as texts
        {"4.0.x", "4.0.1", 1},
        {"123456789012345678901.0", "123456789012345678900.9", 1},   // longer than any machine integer
    };
    // Each pair is compared in both orders, so a row that holds one way only still fails.
    for (const auto &p : przypadki) {
        const int w = PorownajWersje(QString::fromLatin1(p.a), QString::fromLatin1(p.b));
        // Only the sign of the result counts: (w > 0) - (w < 0) turns 5 into 1 and -5 into -1, so
        // the size of the returned number stays free.
        EXPECT_EQ((w > 0) - (w < 0), p.wynik) << p.a << " vs " << p.b;
        // Swapping the arguments must flip the sign: 4.0.9 against 4.0.91 gives -1, so 4.0.91
        // against 4.0.9 must give 1. Equal pairs stay 0 both ways.
        const int odwrotnie = PorownajWersje(QString::fromLatin1(p.b), QString::fromLatin1(p.a));
        EXPECT_EQ((odwrotnie > 0) - (odwrotnie < 0), -p.wynik) << p.b << " vs " << p.a;
    }
}

// A period is a two-digit year and a one-character code: 1 to 4 for the quarters, A to L for the
// months. Thus "12" with "K" is November 2012.
TEST(uOkresy, FirstAndLastDaysOfQuartersAndMonths)
{
    using uOkresy::KoniecOkresu;
    using uOkresy::PoczatekOkresu;
    EXPECT_EQ(KoniecOkresu("08", "B"), QDate(2008, 2, 29));
    EXPECT_EQ(KoniecOkresu("09", "B"), QDate(2009, 2, 28));
    EXPECT_EQ(KoniecOkresu("00", "B"), QDate(2000, 2, 29));   // a century divisible by 400
    // Quarter 1 and March (C) end on the same day, so both kinds of code must meet at 2012-03-31.
    EXPECT_EQ(KoniecOkresu("12", "1"), QDate(2012, 3, 31));
    EXPECT_EQ(KoniecOkresu("12", "C"), QDate(2012, 3, 31));
    EXPECT_EQ(KoniecOkresu("12", "2"), QDate(2012, 6, 30));
    EXPECT_EQ(KoniecOkresu("12", "K"), QDate(2012, 11, 30));
    EXPECT_EQ(PoczatekOkresu("12", "4"), QDate(2012, 10, 1));
    EXPECT_EQ(PoczatekOkresu("12", "J"), QDate(2012, 10, 1));
    // Quarter 4 of 2019 ends on 2019-12-31, so the next day has to carry over into the new year.
    EXPECT_EQ(uOkresy::DzienPoKoncuOkresu("19", "4"), QDate(2020, 1, 1));
    // Nothing to compute: no date, never an exception.
    EXPECT_FALSE(PoczatekOkresu("1x", "1").isValid());
    EXPECT_FALSE(KoniecOkresu("12", "Z").isValid());
    EXPECT_FALSE(KoniecOkresu("12", "").isValid());
    EXPECT_FALSE(uOkresy::DzienPoKoncuOkresu("", "1").isValid());
}

// A month is held as its quarter and a selector: -200 for the first month, -100 for the second,
// -50 for the third and 0 for the whole quarter. E is the second month of quarter 2, hence "2"
// with -100.
TEST(uOkresy, MonthsAndQuartersConvertBothWays)
{
    EXPECT_EQ(uOkresy::MiesiacZKwartalu("2", -100), "E");
    EXPECT_EQ(uOkresy::MiesiacZKwartalu("1", -200), "A");
    EXPECT_EQ(uOkresy::MiesiacZKwartalu("4", -50), "L");
    EXPECT_EQ(uOkresy::MiesiacZKwartalu("2", 0), "2");
    // A code that is already a month comes back as it is, whatever the selector says.
    EXPECT_EQ(uOkresy::MiesiacZKwartalu("E", -100), "E");
    // A selector outside the known values picks no month, and the quarter code is returned
    // unchanged.
    EXPECT_EQ(uOkresy::MiesiacZKwartalu("2", -150), "2");

    // Every month goes to its quarter and back.
    for (char m = 'A'; m <= 'L'; ++m) {
        QString kwartal;
        // Starts at a value that is no selector, so a call that leaves it unset cannot pass the
        // way back.
        int wybor = 99;
        ASSERT_TRUE(uOkresy::KwartalZMiesiaca(QString(QChar(m)), kwartal, wybor));
        EXPECT_EQ(uOkresy::MiesiacZKwartalu(kwartal, wybor), QString(QChar(m)));
    }
    // Both outputs start with foreign values, which shows that a successful call overwrites them.
    QString kwartal = QStringLiteral("x");
    int wybor = 7;
    EXPECT_TRUE(uOkresy::KwartalZMiesiaca("H", kwartal, wybor));
    EXPECT_EQ(kwartal, "3");
    EXPECT_EQ(wybor, -100);
    // A quarter code is accepted too: it gives itself and the selector 0.
    EXPECT_TRUE(uOkresy::KwartalZMiesiaca("3", kwartal, wybor));
    EXPECT_EQ(kwartal, "3");
    EXPECT_EQ(wybor, 0);
    // Foreign values again, this time to show that a refused code leaves both outputs untouched.
    kwartal = QStringLiteral("x");
    wybor = 7;
    EXPECT_FALSE(uOkresy::KwartalZMiesiaca("", kwartal, wybor));
    EXPECT_EQ(kwartal, "x");
    EXPECT_EQ(wybor, 7);
}

TEST(uOkresy, PeriodTexts)
{
    EXPECT_EQ(uOkresy::NazwaOkresu("L"), QStringLiteral("Grudzień"));
    EXPECT_EQ(uOkresy::NazwaOkresu("3x"), QStringLiteral("III kwartał"));   // only the first character counts
    // An unknown code gives an empty text, not an exception.
    EXPECT_EQ(uOkresy::NazwaOkresu("0"), QString());
    EXPECT_EQ(uTypySpr::NazwaOkresuCyfrowo("4"), QStringLiteral("4 kwartał"));
    EXPECT_EQ(uTypySpr::NazwaOkresuCyfrowo("J"), QStringLiteral("Październik"));
    EXPECT_EQ(uTypySpr::NazwaOkresuDuza("2"), QStringLiteral("II Kwartał"));
    EXPECT_EQ(uTypySpr::NazwaOkresuDuza("Z"), QString());
    EXPECT_EQ(uTypySpr::DzienKoncaOkresu("00", "B"), QStringLiteral("29 lutego"));
    EXPECT_EQ(uTypySpr::DzienKoncaOkresu("19", "B"), QStringLiteral("28 lutego"));
    EXPECT_EQ(uTypySpr::DzienKoncaOkresu("19", "3"), QStringLiteral("30 września"));
    EXPECT_EQ(uTypySpr::DzienKoncaOkresu("19", "Q"), QString());
    EXPECT_THROW(uTypySpr::DzienKoncaOkresu("ab", "1"), EConvertError);   // the year is read first
    EXPECT_EQ(uTypySpr::PelnyRok("19"), "2019");
}

// A session module without a database: only its session record is used.
class OkresSesji : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is shared by the whole process, so each test starts from defaults and
        // hands defaults back.
        Konfiguracja() = TKonfiguracja();
        modul = std::make_unique<TdtmMainJB>();
        modul->OtworzMemMain();
        // The period predicates take no module argument; they find the session through this
        // registered pointer, so it must be set before any of them is called.
        dmMainJB::UstawDtmMainJB(modul.get());
    }
    void TearDown() override
    {
        // The registered pointer goes first and the module after it, so the global never points at
        // a destroyed module.
        dmMainJB::UstawDtmMainJB(nullptr);
        modul.reset();
        Konfiguracja() = TKonfiguracja();
    }
    // Overwrites the period in the one session record, so the last call decides what the
    // predicates see. Needs the record opened in SetUp.
    void okres(const char *rok, const char *kod)
    {
        modul->MemMain->edit();
        modul->MemMain->fieldByName("ROK").setValue(QString::fromLatin1(rok));
        modul->MemMain->fieldByName("OKRES").setValue(QString::fromLatin1(kod));
        modul->MemMain->post();
    }
    std::unique_ptr<TdtmMainJB> modul;
};

TEST_F(OkresSesji, CutOffsHoldFromTheirBoundaryDay)
{
    using namespace dmMainJB;
    // Each cut-off is tried with the last period before it and the first one that meets it. For
    // 2014 that is 13/L, ending 2013-12-31, and 14/A, ending 2014-01-31.
    const struct {
        const char *rok, *kod;
        bool (*predykat)();
        bool wynik;
        const char *opis;
    } przypadki[] = {
        {"06", "E", JestOkresOd2006_06, false, "ends 2006-05-31"},
        {"06", "F", JestOkresOd2006_06, true, "ends 2006-06-30"},
        {"13", "L", JestOkresOd2014, false, "ends 2013-12-31"},
        {"14", "A", JestOkresOd2014, true, "ends 2014-01-31"},
        {"17", "4", JestOkresOd2018, false, "ends 2017-12-31"},
        {"18", "A", JestOkresOd2018, true, "ends 2018-01-31"},
        {"18", "L", JestOkresOd2019, false, "ends 2018-12-31"},
        {"19", "A", JestOkresOd2019, true, "ends 2019-01-31"},
        {"03", "4", JestRokOd2004, false, "year 03"},
        {"04", "A", JestRokOd2004, true, "year 04"},
        {"19", "1", JestRokOd2004, true, "year 19"},
        {"", "", JestOkresOd2019, false, "no session period"},
    };
    for (const auto &p : przypadki) {
        okres(p.rok, p.kod);
        EXPECT_EQ(p.predykat(), p.wynik) << p.rok << "/" << p.kod << " " << p.opis;
    }
}

TEST_F(OkresSesji, CutOffsThatDependOnTheReportType)
{
    using namespace dmMainJB;
    // The days the families declare for their types' forms, as core reads them.
    auto &wzory = uslugi().daj<uTypySpr::PoczatkiWzorow>();
    // Maps a type code to the day its form starts. A type without an entry falls back to the
    // general cut-off: at 2005-06-30 RB34 already has the form, while D gets it only with the next
    // quarter.
    wzory.wzor2005 = {{QStringLiteral("RB34"), QDate(2005, 6, 30)}};
    wzory.formularze2008 = {{QStringLiteral("F"), QDate(2007, 12, 31)}, {QStringLiteral("ST"), QDate(2007, 12, 31)}};
    okres("07", "4");   // ends 2007-12-31
    // The period ends exactly on the declared day, 2007-12-31, so this also fixes that the day
    // itself counts.
    EXPECT_TRUE(JestOkresNowychFormularzy("F"));
    EXPECT_TRUE(JestOkresNowychFormularzy("ST"));
    EXPECT_FALSE(JestOkresNowychFormularzy("D"));
    okres("08", "A");
    EXPECT_TRUE(JestOkresNowychFormularzy("D"));

    okres("05", "2");   // ends 2005-06-30
    EXPECT_TRUE(JestOkresWzoru2005("RB34"));
    EXPECT_FALSE(JestOkresWzoru2005("D"));
    EXPECT_FALSE(JestOkresWzoru2005("rb34"));   // codes are exact
    okres("05", "3");   // ends 2005-09-30
    EXPECT_TRUE(JestOkresWzoru2005("D"));

    // The layout predicates of the shared helpers take the session when not told.
    okres("10", "3");
    // W changes its layout later in 2010 than D: for 10/3 D is already new and W still old, and by
    // 10/L W is new as well.
    EXPECT_FALSE(ZDutils::JestWzor2010("W"));
    EXPECT_TRUE(ZDutils::JestWzor2010("D"));
    // The session still holds 10/3, for which W was false just above, so true here proves that the
    // given period replaces the session's.
    EXPECT_TRUE(ZDutils::JestWzor2010("W", "10", "L"));
    EXPECT_FALSE(ZDutils::JestWzor2010("W", "09", "4"));

    // Rb-34 partial reports are locked after 2011 unless the option is on.
    okres("12", "1");
    EXPECT_TRUE(JestBlokadaRb34Czast());
    // The option is read at every call: the result flips while the period stays the same.
    Konfiguracja().Rb34sCzast = true;
    EXPECT_FALSE(JestBlokadaRb34Czast());
    // TearDown does not clear the services, so the declared days are dropped here; otherwise later
    // tests in the same process would read them.
    uslugi().wyczysc();
}

TEST(dmMainJB, DefaultReportDateIsTheDayAfterThePeriodOrNow)
{
    using dmMainJB::KoniecOkresu;
    // The result is the later of two moments, midnight after the period and the given "now".
    // February 2020 ends on the 29th, so 2020-03-01 00:00 wins over 15 January.
    EXPECT_EQ(KoniecOkresu("20", "B", QDateTime(QDate(2020, 1, 15), QTime(9, 0))), QDateTime(QDate(2020, 3, 1), QTime(0, 0)));
    const QDateTime pozniej(QDate(2020, 4, 7), QTime(10, 0));
    // 7 April is past 1 March, so "now" is returned together with its hour.
    EXPECT_EQ(KoniecOkresu("20", "B", pozniej), pozniej);
    EXPECT_EQ(KoniecOkresu("20", "4", pozniej), QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    EXPECT_EQ(KoniecOkresu("", "", pozniej), pozniej);   // no period: now
}

TEST(uTypySpr, SmallTexts)
{
    using namespace uTypySpr;
    // The valid samples fit half the code less one, written as a hexadecimal digit: 20 gives 9, 22
    // gives 10 or A, 32 gives 15 or F. Other codes give an empty text.
    const struct {
        const char *wk, *znak;
    } woj[] = {{"02", "0"}, {"20", "9"}, {"22", "A"}, {"32", "F"}, {"ab", ""}, {"00", ""}};
    for (const auto &w : woj)
        EXPECT_EQ(ZnakWojewodztwa(w.wk), QString::fromLatin1(w.znak)) << w.wk;

    // The old entry shows that the list is replaced, not extended.
    QStringList lista{"stare"};
    RozbijListe(lista, " a ;b;;c;");
    // Parts are trimmed and an empty part in the middle is kept, but the closing semicolon adds no
    // empty part at the end.
    EXPECT_EQ(lista, QStringList({"a", "b", "", "c"}));
    RozbijListe(lista, "");
    EXPECT_TRUE(lista.isEmpty());

    // An empty path stays empty, as a lone slash would name the root folder.
    EXPECT_EQ(DodajSlash(""), "");
    EXPECT_EQ(DodajSlash("/dane"), "/dane/");
    EXPECT_EQ(DodajSlash("/dane/"), "/dane/");
    EXPECT_EQ(NazwaZrodlaDanych("Z"), "Imp. z JST");
    EXPECT_EQ(NazwaZrodlaDanych("m"), "");
}

TEST(uTypySpr, ArchivePasswordIsStableAndOnlyForLongNames)
{
    using uTypySpr::HasloArchiwum;
    EXPECT_EQ(HasloArchiwum("D19A.Z"), "");             // six characters
    EXPECT_EQ(HasloArchiwum("/arch/MAAAAAAA.ZIP"), ""); // "M..."
    EXPECT_EQ(HasloArchiwum("PRB_0119.ZIP"), "");
    const QString h = HasloArchiwum("/arch/d19a0001.zip");
    // Only the first letter and a length above one are fixed here; the comparisons below cover the
    // rest.
    EXPECT_TRUE(h.startsWith('n'));
    EXPECT_GT(h.size(), 1);
    // Both ends compute the same password from the name, whatever its folder and letter case.
    EXPECT_EQ(HasloArchiwum("D19A0001.ZIP"), h);
    EXPECT_NE(HasloArchiwum("D19A0001.ZIP"), HasloArchiwum("W19A0001.ZIP"));
    EXPECT_NE(HasloArchiwum("D19A0001.ZIP"), HasloArchiwum("D20A0001.ZIP"));
}

TEST(uTypySpr, RunningAProgramAndWaiting)
{
    // A program that cannot be started gives -1; otherwise the caller gets its exit code.
    EXPECT_EQ(uTypySpr::UruchomICzekaj("/nonexistent/program", ""), -1);
    // Splitting at the blank inside the quotes would hand the shell a different command, so the 3
    // also shows that quoted text stays one argument.
    EXPECT_EQ(uTypySpr::UruchomICzekaj("/bin/sh -c \"exit 3\"", "/tmp"), 3);
}

} // namespace
