// The checks of the buffered rows: classification on the last day of the
// file's period, the JST kind of a paragraph, doubled rows within one report,
// the marks they leave on the buffered headers and the events they make.
#include "BazaImportu.h"
#include "import/archiwum/TdtmUnArchTestJB.h"
#include "core/uOkresy.h"
#include "reports/framework/CzlonyArchiwumTypow.h"

#include <stdexcept>

using namespace import;

namespace {

// The declaration a reader hands the checks after a read of one type's
// member: the type's, serving the file's period.
const OpisTypuSprawozdania &opisTypu(const QString &typ, const QString &rok = QStringLiteral("19"),
                                     const QString &okres = QStringLiteral("4"))
{
    // The declaration depends on the day as well as on the type, so the year and period are first
    // turned into the day on which the period ends. The test of N relies on this when it asks for
    // "07" instead of the default "19".
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(typ, uOkresy::KoniecOkresu(rok, okres));
    // The helper returns a reference, so a missing declaration can't be passed on. Throwing fails
    // the running test with the type's name in the message; a googletest ASSERT can't be used in a
    // function that returns a value.
    if (!o)
        throw std::runtime_error("no declaration of " + typ.toStdString());
    return *o;
}

// Fixture that fills the two paragraph dictionaries and the chapter dictionary with known codes
// and offers helpers that write headers and rows straight into the buffer tables. Buffer 3 is the
// one under check in these tests; buffer 4 holds another workstation's data that must stay
// untouched.
class TestBuforaTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        // Both dictionaries get the same paragraphs, so one list of expected faults serves revenue
        // and expenditure alike. The dates sit close around 2019-12-31, the end of the default
        // period: 991 ends one day too early, while 994 starts on that very day and must still
        // count as valid.
        for (const char *t : {"S_PARD", "S_PARW"}) {
            // Old entries go first, since another version of these codes could make an expected
            // fault vanish. Paragraph 995 is not inserted at all: the tests use it as an unknown
            // code, so the dictionaries must not hold it.
            sql(QStringLiteral("DELETE FROM %1 WHERE PAR IN ('991','992','993','994')").arg(QLatin1String(t)));
            // 991: allowed for G once, ended the day before the period's end.
            slownik(t, "991", 0, QDate(2000, 1, 1), QDate(2019, 12, 30), "GMPW");
            // 992: an old version ended, a new one open-ended.
            slownik(t, "992", 0, QDate(2000, 1, 1), QDate(2018, 12, 31), "GMPW");
            // Same paragraph with the next HIST number. A check that looked at version 0 alone
            // would reject 992 for 2019; it has to accept the code when one of the versions covers
            // the day.
            slownik(t, "992", 1, QDate(2019, 1, 1), QDate(), "GMPW");
            // 993: only for powiats and voivodeships.
            slownik(t, "993", 0, QDate(), QDate(2080, 12, 31), "PW");
            // 994: communes and the state budget.
            slownik(t, "994", 0, QDate(2019, 12, 31), QDate(), "GS");
        }
        // Section 999 is rebuilt with two chapters: 99901, open-ended and valid in the tests, and
        // 99902, which is closed before the period's end.
        sql(QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL='999'"));
        sql(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, DPOCZ, DKON) VALUES ('999', '99901', 0, ?, NULL)"),
            {QDate(2000, 1, 1)});
        // Ends on 2019-06-30. The chapter was valid during the year but not on its last day, so
        // rows of 99902 are faults when the fourth period of 2019 is checked.
        sql(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, DPOCZ, DKON) VALUES ('999', '99902', 0, ?, ?)"),
            {QDate(2000, 1, 1), QDate(2019, 6, 30)});
    }

    // Adds one version of a paragraph. An invalid QDate stands for an open end and is written as
    // NULL; gpw lists the letters for which the paragraph is allowed.
    void slownik(const char *tabela, const char *par, int hist, const QDate &od, const QDate &doDnia, const char *gpw)
    {
        // The table name is put into the text because placeholders can stand for values only. The
        // empty dates are nulls that still carry the date type, so the driver knows what kind of
        // column it binds.
        sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, DPOCZ, DKON, GPW) VALUES (?, ?, ?, ?, ?)").arg(QLatin1String(tabela)),
            {QString::fromLatin1(par), hist, od.isValid() ? QVariant(od) : QVariant(QMetaType(QMetaType::QDate)),
             doDnia.isValid() ? QVariant(doDnia) : QVariant(QMetaType(QMetaType::QDate)), QString::fromLatin1(gpw)});
    }
    // Writes a report header. Headers of one type within a buffer are told apart by idJb, or by
    // czast where two partial reports belong to one unit, as reports 12 and 13 do.
    void naglowek(int bufId, int idSpraw, const QString &typ, int idJb = -1, int czast = 0)
    {
        // Year and period are fixed at '19' and '4', even for the test that checks as of 2007:
        // there the period reaches the check through its arguments. ZDARZIMP is not set here, so a
        // new header counts as unmarked.
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                           "WERSJA, CZAST, BUF_ID) VALUES (?, ?, ?, '19', '4', 0, ?, 0, 1, ?, ?)"),
            {idSpraw, idJb, kJst, typ, czast, bufId});
    }
    // A revenue or expenditure row of a report.
    void wiersz(const QString &tabela, int bufId, int idSpraw, const char *dzial, const char *rozdzial, const char *par,
                const char *status = "0", const char *par4 = "0", int idJb = -1)
    {
        // Values are bound by position, and status comes before par here although the parameters
        // have them the other way round. Everything not passed in is constant, so two calls with
        // equal arguments give a doubled row.
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, REGON, WK, PK, GK, GT, PT, ROK, KWARTAL, DZIAL, "
                           "ROZDZIAL, STATUS, PAR, PAR4, R1, BUF_ID) "
                           "VALUES (?, ?, ?, '123456789', '12', '61', '01', '1', '1', '19', '4', ?, ?, ?, ?, ?, 1, ?)")
                .arg(tabela),
            {idSpraw, idJb, kJst, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(status),
             QString::fromLatin1(par), QString::fromLatin1(par4), bufId});
    }
    // Writes a row of an Rb-3x table, where KOD tells the kind of row. Section and chapter are
    // fixed to the valid 999/99901, so only the paragraph can fail the classification.
    void wierszRb(const QString &tabela, int bufId, int idSpraw, const char *kod, const char *par)
    {
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, WK, PK, GK, GT, PT, ROK, KWARTAL, DZIAL, ROZDZIAL, KOD, "
                           "PAR, PAR4, R1, BUF_ID) VALUES (?, -1, ?, '12', '61', '01', '1', '1', '19', '4', '999', '99901', "
                           "?, ?, '0', 1, ?)")
                .arg(tabela),
            {idSpraw, kJst, QString::fromLatin1(kod), QString::fromLatin1(par), bufId});
    }
    // Writes a row without any classification, for types that hold a single row per report.
    // Calling it twice with the same arguments produces the doubled rows these tests need.
    void wierszJeden(const QString &tabela, int bufId, int idSpraw)
    {
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, WK, PK, GK, GT, PT, ROK, KWARTAL, BUF_ID) "
                           "VALUES (?, -1, ?, '12', '61', '01', '1', '1', '19', '4', ?)")
                .arg(tabela),
            {idSpraw, kJst, bufId});
    }
    // Maps each report number still present in the buffer to its mark, NULL read as 0. A number
    // missing from the map means that the header has left the buffer, which is how the tests tell
    // a removed report from a marked one.
    QMap<int, int> znaczniki(int bufId = 3)
    {
        QMap<int, int> m;
        for (const QVariantList &w : wiersze(QStringLiteral("SELECT IDSPRAW, ZDARZIMP FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {bufId}))
            m.insert(w.at(0).toInt(), w.at(1).isNull() ? 0 : w.at(1).toInt());
        return m;
    }
    // Flattens an event's details into text such as "10:999/99901/991x0", that is report, section,
    // chapter, paragraph and count. The order of the details is kept, so comparing the lists
    // checks the order too. The count is 0 for classification faults and the number of equal rows
    // for doubled ones.
    static QStringList pary(const ZdarzenieBufora &z)
    {
        QStringList l;
        // The three codes are filled in by one arg call, so a percent sign inside a code can't be
        // taken for a placeholder of the next code.
        for (const SzczegolZdarzenia &s : z.Szczegoly)
            l << QStringLiteral("%1:%2/%3/%4x%5").arg(s.idspraw).arg(s.DZIAL, s.ROZDZIAL, s.PAR).arg(s.ILE);
        return l;
    }
};

// The same rows are checked as revenue and as expenditure. Only the wording differs, and the way
// the doubled paragraph is shown: 992 for D, but 9920 for W, where PAR4 "0" is appended to PAR.
TEST_F(TestBuforaTest, DochodyIWydatkiKlasyfikacjaIPodwojneWierszeWJednymSprawozdaniu)
{
    // What differs between the two types; koniec is the tail of the classification messages and is
    // empty for W.
    struct Przypadek {
        QString typ, tabela, nazwa, koniec, podwojne, parPodwojnego;
    };
    const QString otwarte = QStringLiteral("\r\nSprawozdanie zostanie zaczytane jako otwarte");
    const QList<Przypadek> przypadki = {
        {QStringLiteral("D"), QStringLiteral("BUF_JBD2"), QStringLiteral("Sprawozdanie o dochodach"), otwarte,
         QStringLiteral("BŁĄD! Spr. o doch.  - podwójne rekordy z tej samej podziałki klas.\r\n"
                        "Sprawozdanie po zaczytaniu z bufora pozostanie otwarte do edycji."),
         QStringLiteral("992")},
        {QStringLiteral("W"), QStringLiteral("BUF_JBW2"), QStringLiteral("Sprawozdanie o wydatkach"), QString(),
         QStringLiteral("BŁĄD! Spr. o wyd.  - podwójne rekordy z tej samej podziałki klas.\r\n"
                        "Sprawozdanie po zaczytaniu z bufora pozostanie otwarte do edycji."),
         QStringLiteral("9920")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ.toStdString());
        // Both passes use the same report numbers, so headers and rows of the pass before must go,
        // or they would be counted again.
        sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
        sql(QStringLiteral("DELETE FROM %1").arg(p.tabela));
        // Report 10: every paragraph case once, a sum row with an unknown
        // paragraph (not tested), a closed chapter.
        naglowek(3, 10, p.typ);
        // Under the letter G, 991 fails by its end date, 993 because its letters are only PW, and
        // 995 because it is unknown. 992 passes through its second version and 994 through its
        // start on the last day.
        wiersz(p.tabela, 3, 10, "999", "99901", "991");
        wiersz(p.tabela, 3, 10, "999", "99901", "992");
        wiersz(p.tabela, 3, 10, "999", "99901", "993");
        wiersz(p.tabela, 3, 10, "999", "99901", "994");
        wiersz(p.tabela, 3, 10, "999", "99901", "995");
        wiersz(p.tabela, 3, 10, "999", "99901", "", "1", "");
        // Paragraph 994 is valid, so this row can appear only in the chapter event.
        wiersz(p.tabela, 3, 10, "999", "99902", "994");
        // Report 11: clean, but the same line twice.
        naglowek(3, 11, p.typ, -2);
        // Both codes are valid here, which leaves the doubling as the sole reason for report 11 to
        // be marked.
        wiersz(p.tabela, 3, 11, "999", "99901", "992", "0", "0", -2);
        wiersz(p.tabela, 3, 11, "999", "99901", "992", "0", "0", -2);
        // Reports 12 and 13: two partial reports of one unit sharing a line.
        naglowek(3, 12, p.typ, -3, 1);
        naglowek(3, 13, p.typ, -3, 2);
        // The rows agree in everything but the report number. Doubling is counted within a report,
        // so neither 12 nor 13 may be marked.
        wiersz(p.tabela, 3, 12, "999", "99901", "994", "0", "0", -3);
        wiersz(p.tabela, 3, 13, "999", "99901", "994", "0", "0", -3);
        // Another workstation's faults are not this one's.
        naglowek(4, 14, p.typ);
        // In buffer 3 these two rows would be both a paragraph fault and a doubled line; with
        // BUF_ID 4 they must cause no event and no mark.
        wiersz(p.tabela, 4, 14, "999", "99901", "995");
        wiersz(p.tabela, 4, 14, "999", "99901", "995");

        ZdarzeniaBufora z;
        // The test database serves as both connections. "G" is the letter looked for among those
        // allowed for a paragraph.
        SprawdzBufor(baza(), baza(), 3, opisTypu(p.typ), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);

        // One event for each kind of fault, not for each row, in a fixed order: paragraphs,
        // chapters, doubled rows. The rows concerned are the details of the event.
        ASSERT_EQ(z.Lista().size(), 3);
        const QString nagl = QStringLiteral("Niezgodność ze słown. klas. budżetowej\r\n") + p.nazwa;
        EXPECT_EQ(z.Lista()[0].TypSpr, p.typ);
        EXPECT_EQ(z.Lista()[0].Opis, nagl + QStringLiteral(" - błędne paragrafy.") + p.koniec);
        EXPECT_EQ(pary(z.Lista()[0]), (QStringList{QStringLiteral("10:999/99901/991x0"), QStringLiteral("10:999/99901/993x0"),
                                                   QStringLiteral("10:999/99901/995x0")}));
        EXPECT_EQ(z.Lista()[1].Opis, nagl + QStringLiteral(" - błędne rozdziały.") + p.koniec);
        EXPECT_EQ(pary(z.Lista()[1]), QStringList{QStringLiteral("10:999/99902/994x0")});
        EXPECT_EQ(z.Lista()[2].Opis, p.podwojne);
        EXPECT_EQ(pary(z.Lista()[2]), QStringList{QStringLiteral("11:999/99901/%1x2").arg(p.parPodwojnego)});
        EXPECT_EQ(z.Lista()[2].Szczegoly[0].ID_JST, kJst);
        EXPECT_EQ(z.Lista()[2].Szczegoly[0].WK, QStringLiteral("12"));
        // Events are numbered from 1 in the order in which they were added.
        EXPECT_EQ((QList<int>{z.Lista()[0].IdZd, z.Lista()[1].IdZd, z.Lista()[2].IdZd}), (QList<int>{1, 2, 3}));

        EXPECT_EQ(znaczniki(), (QMap<int, int>{{10, 1}, {11, 1}, {12, 0}, {13, 0}}));
        EXPECT_EQ(znaczniki(4), (QMap<int, int>{{14, 0}}));
    }
}

// Each paragraph and chapter is looked up once for all its rows: a code
// padded with spaces is the code itself, a row failing both tests is in both
// events, the rows come in report order whatever order they were written in,
// and rows out of force are not tested.
TEST_F(TestBuforaTest, KodySprawdzaneRazDlaWszystkichWierszy)
{
    const QString t = QStringLiteral("BUF_JBD2");
    naglowek(3, 40, QStringLiteral("D"));
    naglowek(3, 41, QStringLiteral("D"), -2);
    // Written first although its report number is higher, so the expected order 40, 41 can't come
    // from the order of insertion.
    wiersz(t, 3, 41, "999", "99902", "991", "0", "0", -2);   // both tests fail
    wiersz(t, 3, 40, "999", "99901", " 991");                // the paragraph fails as "991"
    wiersz(t, 3, 40, "999", "99901", "992 ");                // "992": valid
    wiersz(t, 3, 40, "999", "99902", "992");                 // the chapter fails
    // Status "1" excludes the row. Otherwise its paragraph and its chapter would both be reported
    // for report 40.
    wiersz(t, 3, 40, "999", "99902", "991", "1");            // out of force
    // Has the same codes as the padded "992 " row but PAR4 "1" in place of "0"; the two must not
    // be reported as doubled.
    wiersz(t, 3, 40, "999", "99901", "992", "0", "1");

    ZdarzeniaBufora z;
    SprawdzBufor(baza(), baza(), 3, opisTypu(QStringLiteral("D")), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);
    ASSERT_EQ(z.Lista().size(), 2);
    EXPECT_TRUE(z.Lista()[0].Opis.contains(QStringLiteral("błędne paragrafy")));
    // The paragraph written as " 991" is reported without its space, and report 41 appears here as
    // well as in the chapter event.
    EXPECT_EQ(pary(z.Lista()[0]), (QStringList{QStringLiteral("40:999/99901/991x0"), QStringLiteral("41:999/99902/991x0")}));
    EXPECT_TRUE(z.Lista()[1].Opis.contains(QStringLiteral("błędne rozdziały")));
    EXPECT_EQ(pary(z.Lista()[1]), (QStringList{QStringLiteral("40:999/99902/992x0"), QStringLiteral("41:999/99902/991x0")}));
    EXPECT_EQ(znaczniki(), (QMap<int, int>{{40, 1}, {41, 1}}));

    // With every code valid nothing is reported and no report is marked.
    sql(QStringLiteral("DELETE FROM BUF_JBD2 WHERE PAR LIKE '%991%' OR ROZDZIAL='99902'"));
    // The first check left both reports marked, so the marks are reset to let the second check
    // show that it sets none.
    sql(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ZDARZIMP=0"));
    ZdarzeniaBufora czyste;
    SprawdzBufor(baza(), baza(), 3, opisTypu(QStringLiteral("D")), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), czyste);
    EXPECT_TRUE(czyste.Lista().isEmpty());
    EXPECT_EQ(znaczniki(), (QMap<int, int>{{40, 0}, {41, 0}}));
}

// For Rb-3x the letter S decides, although the call passes "G": 994 (GS) passes and 992 (GMPW)
// fails. KOD picks the event, G for revenue paragraphs and M for expenditure ones.
TEST_F(TestBuforaTest, Rb3xLiteraSIWierszeGiM)
{
    naglowek(3, 20, QStringLiteral("RB30"));
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 20, "G", "994");   // S allowed
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 20, "G", "992");   // G only: fails for Rb-3x
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 20, "M", "993");   // fails
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 20, "M", "994");
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 20, "M", "994");   // doubled
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 20, "X", "995");   // a row code, not tested
    naglowek(3, 21, QStringLiteral("RB30"), -2);
    wierszRb(QStringLiteral("BUF_JBRB30"), 3, 21, "G", "994");

    ZdarzeniaBufora z;
    SprawdzBufor(baza(), baza(), 3, opisTypu(QStringLiteral("RB30")), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);
    ASSERT_EQ(z.Lista().size(), 3);
    EXPECT_EQ(z.Lista()[0].Opis, QStringLiteral("Niezgodność ze słown. klas. budżetowej\r\nSprawozdanie RB30 - błędne "
                                                 "paragrafy dochodowe.\r\nSprawozdanie zostanie zaczytane jako otwarte"));
    EXPECT_EQ(pary(z.Lista()[0]), QStringList{QStringLiteral("20:999/99901/992x0")});
    EXPECT_EQ(z.Lista()[0].Szczegoly[0].KOD, QStringLiteral("G"));
    EXPECT_EQ(z.Lista()[1].Opis, QStringLiteral("Niezgodność ze słown. klas. budżetowej\r\nSprawozdanie RB30 - błędne "
                                                 "paragrafy wydatkowe.\r\nSprawozdanie zostanie zaczytane jako otwarte"));
    EXPECT_EQ(pary(z.Lista()[1]), QStringList{QStringLiteral("20:999/99901/993x0")});
    EXPECT_EQ(z.Lista()[2].Opis, QStringLiteral("BŁĄD! Spr. RB30 - podwójne rekordy z tej samej podziałki klas.\r\n"
                                                 "Sprawozdanie po zaczytaniu z bufora pozostanie otwarte do edycji."));
    // The count is 2 although report 20 has three rows with 994: the one with KOD G is not added
    // to the two with M. The paragraph is shown with PAR4 appended, 994 and 0 giving 9940.
    EXPECT_EQ(pary(z.Lista()[2]), QStringList{QStringLiteral("20:999/99901/9940x2")});
    EXPECT_EQ(znaczniki(), (QMap<int, int>{{20, 1}, {21, 0}}));
}

// For types with one row per report, a second row removes the report's header from the buffer
// instead of marking it. Report 31, with its single row, shows that sound reports stay.
TEST_F(TestBuforaTest, JednowierszoweZPodwojnymiWierszamiZnikajaZListy)
{
    struct Przypadek {
        QString typ, tabela, opis;
    };
    const QList<Przypadek> przypadki = {
        {QStringLiteral("Z"), QStringLiteral("BUF_JBZ2"), QStringLiteral("BŁĄD! Spr. o zobowiąz. - podwójne rekordy dla tego samego spraw.")},
        {QStringLiteral("P"), QStringLiteral("BUF_JBP2"), QStringLiteral("BŁĄD! Spr. o doch. podatk. - podwójne rekordy dla tego samego spraw.")},
        {QStringLiteral("U"), QStringLiteral("BUF_JBU2"), QStringLiteral("BŁĄD! Spr. o doch. utr. - podwójne rekordy dla tego samego spraw.")},
        {QStringLiteral("ST"), QStringLiteral("BUF_JBRBST"), QStringLiteral(" - podwójne rekordy dla tego samego spraw.")},
        {QStringLiteral("F"), QStringLiteral("BUF_JBF2"), QStringLiteral(" - podwójne rekordy dla tego samego spraw.")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.typ.toStdString());
        // A type whose table the database lacks is passed over, so the remaining types are still
        // checked.
        if (!baza().tableExists(p.tabela))
            continue;
        // Only the headers need clearing between the cases, as each type has a row table of its
        // own.
        sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
        naglowek(3, 30, p.typ);
        naglowek(3, 31, p.typ, -2);
        naglowek(4, 32, p.typ);
        wierszJeden(p.tabela, 3, 30);
        wierszJeden(p.tabela, 3, 30);
        wierszJeden(p.tabela, 3, 31);
        wierszJeden(p.tabela, 4, 32);
        wierszJeden(p.tabela, 4, 32);
        ZdarzeniaBufora z;
        SprawdzBufor(baza(), baza(), 3, opisTypu(p.typ), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);
        ASSERT_EQ(z.Lista().size(), 1);
        EXPECT_EQ(z.Lista()[0].Opis, p.opis);
        EXPECT_EQ(z.Lista()[0].TypSpr, p.typ);
        // The two equal rows give one detail with the count 2, not a detail for each row.
        ASSERT_EQ(z.Lista()[0].Szczegoly.size(), 1);
        EXPECT_EQ(z.Lista()[0].Szczegoly[0].idspraw, 30);
        EXPECT_EQ(z.Lista()[0].Szczegoly[0].ILE, 2);
        // The header leaves the buffer, its rows stay; the other workstation's stays.
        EXPECT_EQ(znaczniki(), (QMap<int, int>{{31, 0}}));
        EXPECT_EQ(znaczniki(4), (QMap<int, int>{{32, 0}}));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=30").arg(p.tabela)), 2);
    }
}

TEST_F(TestBuforaTest, CaleArchiwumNTylkoNaStarychFormularzach)
{
    if (!baza().tableExists(QStringLiteral("BUF_JBN2")))
        GTEST_SKIP();
    naglowek(3, 40, QStringLiteral("N"));
    naglowek(3, 41, QStringLiteral("D"));
    wierszJeden(QStringLiteral("BUF_JBN2"), 3, 40);
    wierszJeden(QStringLiteral("BUF_JBN2"), 3, 40);
    // The unknown paragraph 995 gives the whole-buffer check one fault to find, so an event for D
    // alone proves that it ran and passed over N.
    wiersz(QStringLiteral("BUF_JBD2"), 3, 41, "999", "99901", "995");

    // 2019: N is on the new forms, its doubled rows are not a single-row fault.
    ZdarzeniaBufora z;
    // This overload takes no declaration and goes through the types of the archive by itself.
    SprawdzBufor(baza(), baza(), 3, QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);
    ASSERT_EQ(z.Lista().size(), 1);
    EXPECT_EQ(z.Lista()[0].TypSpr, QStringLiteral("D"));
    EXPECT_EQ(znaczniki(), (QMap<int, int>{{40, 0}, {41, 1}}));

    // 2007: the same N report leaves the list.
    z.Wyczysc();
    SprawdzBufor(baza(), baza(), 3, opisTypu(QStringLiteral("N"), QStringLiteral("07"), QStringLiteral("4")), QStringLiteral("07"),
                 QStringLiteral("4"), QStringLiteral("G"), z);
    ASSERT_EQ(z.Lista().size(), 1);
    // Clearing the list also restarts the numbering, so the first event after it is number 1
    // again.
    EXPECT_EQ(z.Lista()[0].IdZd, 1);
    EXPECT_EQ(z.Lista()[0].Opis, QStringLiteral("BŁĄD! Spr. o stanie należności - podwójne rekordy dla tego samego spraw."));
    // Report 40 is gone, while 41 keeps the mark from the first check: checking N alone does not
    // touch reports of other types.
    EXPECT_EQ(znaczniki(), (QMap<int, int>{{41, 1}}));
}

// The whole buffer is checked for doubled rows type by type in the archive's
// order (Rb-Z before Rb-PDP before Rb-ST, whatever order the types were
// declared in); the surplus report only when it is checked alone.
TEST_F(TestBuforaTest, CaleArchiwumSprawdzaPodwojneWKolejnosciArchiwumBezNadwyzki)
{
    ZadeklarujCzlonyArchiwum();   // the archive's order of the types
    // Each type one report of two rows, written in another order than the archive's.
    const QMap<QString, QString> tabele = {{"ST", "BUF_JBRBST"}, {"P", "BUF_JBP2"}, {"F", "BUF_JBF2"}, {"Z", "BUF_JBZ2"}};
    // The order of writing, which gives ST, P, F and Z the report numbers 51 to 54. The events
    // must come as Z, P, ST, so neither this order nor rising report numbers can explain the
    // result.
    const QStringList zapisane = {"ST", "P", "F", "Z"};
    QMap<int, int> pozostale;
    for (const QString &typ : zapisane) {
        const int idSpraw = 51 + int(zapisane.indexOf(typ));
        // A missing table fails this test at once, since the expected order needs every type to
        // take part.
        ASSERT_TRUE(baza().tableExists(tabele.value(typ))) << typ.toStdString();
        naglowek(3, idSpraw, typ);
        wierszJeden(tabele.value(typ), 3, idSpraw);
        wierszJeden(tabele.value(typ), 3, idSpraw);
        // F is the one type the whole-buffer check leaves out, so its header must survive,
        // unmarked, in spite of its two rows.
        if (typ == QLatin1String("F"))
            pozostale.insert(idSpraw, 0);
    }
    const QStringList oczekiwane = {"Z", "P", "ST"};
    ZdarzeniaBufora z;
    SprawdzBufor(baza(), baza(), 3, QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);
    QStringList zgloszone;
    for (const ZdarzenieBufora &e : z.Lista())
        zgloszone << e.TypSpr;
    EXPECT_EQ(zgloszone, oczekiwane);
    EXPECT_EQ(znaczniki(), pozostale);

    // Alone, the surplus report's doubled rows take it off the list.
    z.Wyczysc();
    SprawdzBufor(baza(), baza(), 3, opisTypu(QStringLiteral("F")), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("G"), z);
    ASSERT_EQ(z.Lista().size(), 1);
    EXPECT_EQ(z.Lista()[0].TypSpr, QStringLiteral("F"));
    EXPECT_TRUE(znaczniki().isEmpty());
}

// The chapter sums that came with the rows against the rows in force: each
// row's amount rounded to the cent before it is added (half a cent away from
// zero), a missing amount as zero, the codes compared trimmed, each report
// apart. Only the sum rows that disagree are reported, in report order, and
// their reports marked.
TEST_F(TestBuforaTest, SumyRozdzialowLiczoneZWierszyZaokraglonychDoGrosza)
{
    // The two amounts the sums are checked on. They are variants so that a case can leave one out
    // as NULL.
    struct Kwoty {
        QVariant r1, r4;
    };
    struct Przypadek {
        const char *opis;
        int idSpraw;
        QList<std::pair<const char *, Kwoty>> wiersze;   // chapter (section "600") and amounts
        Kwoty suma;                                      // the sum row of chapter "60001"
        bool niezgodna;
    };
    const QVariant brak{QMetaType(QMetaType::Double)};
    // Reports 20 and 21 have the same rows: 0.005 twice becomes 0.01 + 0.01 = 0.02, so a sum row
    // of 0.02 agrees and one of 0.01 does not. In report 23, 0.004 twice gives 0.00, whereas
    // rounding the total 0.008 would give 0.01. The cases stand in rising report number, the order
    // in which the faults are expected.
    const QList<Przypadek> przypadki = {
        {"half cents, each rounded up", 20, {{"60001", {0.005, 0.0}}, {"60001", {0.005, 0.0}}}, {0.02, 0.0}, false},
        {"half cents, taken as their unrounded total", 21, {{"60001", {0.005, 0.0}}, {"60001", {0.005, 0.0}}}, {0.01, 0.0}, true},
        {"negative half cents away from zero", 22, {{"60001", {-0.005, 0.0}}, {"60001", {-0.005, 0.0}}}, {-0.02, 0.0}, false},
        {"under half a cent, each down", 23, {{"60001", {0.004, 0.0}}, {"60001", {0.004, 0.0}}}, {0.01, 0.0}, true},
        {"1.005 is stored under the half", 24, {{"60001", {1.005, 0.0}}, {"60001", {1.005, 0.0}}}, {2.0, 0.0}, false},
        {"1.005 twice is not 2.01", 25, {{"60001", {1.005, 0.0}}, {"60001", {1.005, 0.0}}}, {2.01, 0.0}, true},
        {"missing amounts count as zero", 26, {{"60001", {brak, 1.5}}, {"60001", {2.25, brak}}}, {2.25, 1.5}, false},
        {"second column disagrees", 27, {{"60001", {1.0, 1.0}}}, {1.0, 1.01}, true},
        {"another chapter's rows left out", 28, {{"60001", {1.0, 0.0}}, {"60002", {5.0, 0.0}}}, {1.0, 0.0}, false},
        {"a chapter code with trailing spaces is the same chapter", 29, {{"60001 ", {1.0, 0.0}}, {"60001", {2.0, 0.0}}}, {3.0, 0.0},
         false},
        {"no rows and a zero sum", 30, {}, {0.0, brak}, false},
        {"no rows and a sum", 31, {}, {0.01, 0.0}, true},
        {"large amounts", 32, {{"60001", {123456789012.34, -0.01}}, {"60001", {0.66, 0.0}}}, {123456789013.0, -0.01}, false},
    };
    // Writes a detail row (status "0") or a sum row (status "1") into buffer 3, always in section
    // 600 and with paragraph 0970, so cases differ only in chapter and amounts.
    const auto wstawWiersz = [this](const char *tabela, int idSpraw, const char *rozdzial, const char *status, const Kwoty &k) {
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4, BUF_ID) "
                           "VALUES (?, -1, ?, '19', '4', '600', ?, ?, '0970', '0', ?, ?, 3)")
                .arg(QLatin1String(tabela)),
            {idSpraw, kJst, QString::fromLatin1(rozdzial), QString::fromLatin1(status), k.r1, k.r4});
    };
    for (const char *typ : {"D", "W"}) {
        SCOPED_TRACE(typ);
        const char *tabela = *typ == 'D' ? "BUF_JBD2" : "BUF_JBW2";
        sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
        sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        QStringList oczekiwane;
        QMap<int, int> znaki;
        for (const Przypadek &p : przypadki) {
            naglowek(3, p.idSpraw, QString::fromLatin1(typ), -p.idSpraw);
            for (const auto &[rozdzial, kwoty] : p.wiersze)
                wstawWiersz(tabela, p.idSpraw, rozdzial, "0", kwoty);
            // The sum row is written even for a case without detail rows; it is then compared with
            // zero.
            wstawWiersz(tabela, p.idSpraw, "60001", "1", p.suma);
            znaki.insert(p.idSpraw, p.niezgodna ? 1 : 0);
            if (p.niezgodna)
                oczekiwane << QStringLiteral("%1:600/60001/0970x0").arg(p.idSpraw);
        }
        // Another workstation's rows are not this buffer's.
        wstawWiersz(tabela, 20, "60001", "0", {7.0, 0.0});
        // The row was inserted into buffer 3 and is moved to 4 by its amount, so no case may use 7
        // in R1. Were it counted, report 20 would add up to 7.02 instead of 0.02 and be reported.
        sql(QStringLiteral("UPDATE %1 SET BUF_ID=4 WHERE R1=7").arg(QLatin1String(tabela)));

        ZdarzeniaBufora z;
        SprawdzSumyBufora(baza(), 3, opisTypu(QString::fromLatin1(typ)), z);
        // All disagreeing sum rows of a type are gathered in one event.
        ASSERT_EQ(z.Lista().size(), 1);
        EXPECT_EQ(z.Lista()[0].Opis, QStringLiteral("Sprawozdanie o %1 - sumy rozdziałów niezgodne z wierszami sprawozdania.\r\n"
                                                     "Sprawozdanie zostanie zaczytane jako otwarte")
                                         .arg(*typ == 'D' ? QStringLiteral("dochodach") : QStringLiteral("wydatkach")));
        QStringList zgloszone = pary(z.Lista()[0]);
        // For W the paragraph comes with PAR4 appended, as in "21:600/60001/09700x0". The extra 0
        // is cut off so that both types can be compared with the same list.
        if (*typ == 'W')
            zgloszone.replaceInStrings(QStringLiteral("/09700x"), QStringLiteral("/0970x"));
        EXPECT_EQ(zgloszone, oczekiwane);
        EXPECT_EQ(znaczniki(), znaki);
    }
}

} // namespace
