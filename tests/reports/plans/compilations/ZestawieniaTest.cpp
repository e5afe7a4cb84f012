// The collective statements of the Rb-3x reports over the session's database:
// which reports a row sums, the Rb-33 fund symbol, Rb-34 read through the
// Rb-32 queries, the template and pages of the period, the functions KOD and
// KODPAR, the dominant-report chooser and the statement saved and read back.
#include "ZestawieniaFixture.h"

#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/print/EksportWydruku.h"
#include "platform/print/FunkcjeWydruku.h"
#include "platform/print/KontekstWyrazen.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/ui/ScriptedDialogService.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/plans/compilations/PodgladZestawienia.h"
#include "reports/plans/compilations/WierszeZestawien.h"
#include "reports/plans/compilations/WybSprJB.h"
#include "reports/plans/compilations/dmRBZestawJB.h"
#include "support/TestDb.h"

#include <QFile>
#include <QDir>
#include <QToolButton>
#include <QLabel>
#include <QComboBox>
#include <QTableWidget>

using namespace WierszeZestawien;

namespace {

// ---- the row codes and their queries (no database) ------------------------------------------

TEST(ZestawieniaWiersze, EachStatementHasItsRowQueriesBuiltFromTheTable)
{
    // For each statement type: how many row queries it has and the names of the first and last
    // one, which also pins the order of the list.
    const struct {
        const char *typ;
        int zapytan;
        const char *pierwsze, *ostatnie;
    } typy[] = {{"RB30", 52, "qryRB30ParG", "qryRB30ParZ102"},
                {"RB31", 39, "qryRB31ParG", "qryRB31ParZ102"},
                {"RB32", 14, "qryRB32ParG", "qryRB32ParW040"},
                {"RB33", 19, "qryRB33ParG", "qryRB33ParW070"}};
    int razem = 0;
    for (const auto &t : typy) {
        const QList<KodWiersza> k = KodyWierszy(QLatin1String(t.typ));
        ASSERT_EQ(k.size(), t.zapytan) << t.typ;
        razem += int(k.size());
        EXPECT_EQ(k.first().nazwa(QLatin1String(t.typ)), QLatin1String(t.pierwsze));
        EXPECT_EQ(k.last().nazwa(QLatin1String(t.typ)), QLatin1String(t.ostatnie));
        // Names must be unique within a type because the report looks its data sets up by them,
        // for example qryRB32ParW020 further down.
        QSet<QString> nazwy;
        for (const KodWiersza &w : k) {
            EXPECT_FALSE(nazwy.contains(w.nazwa(QLatin1String(t.typ)))) << "twice: " << w.nazwa(QLatin1String(t.typ)).toStdString();
            nazwy.insert(w.nazwa(QLatin1String(t.typ)));
            const QString sql = Zapytanie(QLatin1String(t.typ), w);
            // Every value bound: no code, paragraph or symbol in the text.
            EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << sql.toStdString();
            // JBSPRAWAKT is the registry that points to the current version of each report;
            // without it in the query, superseded versions would be summed too.
            EXPECT_TRUE(sql.contains(QLatin1String("JBSPRAWAKT"))) << sql.toStdString();
            // A collective position carries -1 in IVAL4. This condition keeps it out of the sum,
            // which would otherwise count its components twice.
            EXPECT_TRUE(sql.contains(QLatin1String("<> -1"))) << sql.toStdString();
            // Only a query for a single row binds a paragraph; the band and the section total run
            // over the paragraphs of the code.
            EXPECT_EQ(sql.contains(QLatin1String(":PAR")), w.rodzaj == Rodzaj::Wiersz) << sql.toStdString();
            // The fund symbol narrows the Rb-33 queries alone, so the other types can leave VAL1
            // empty in their parameters.
            EXPECT_EQ(sql.contains(QLatin1String("P.VAL1 = :VAL1")), QLatin1String(t.typ) == QLatin1String("RB33"));
            EXPECT_EQ(sql.contains(QLatin1String("R5")), QLatin1String(t.typ) != QLatin1String("RB32"));
        }
    }
    // 52 + 39 + 14 + 19 = 124.
    EXPECT_EQ(razem, 124);
    // Rb-34 is read through the Rb-32 queries, from its own table.
    EXPECT_EQ(KodyWierszy(QStringLiteral("RB34")).size(), 14);
    EXPECT_EQ(TypZapytan(QStringLiteral("RB34")), QLatin1String("RB32"));
    // The trailing space in the searched text makes sure the table name ends there, so a longer
    // name starting with JBRB34 would not pass. Index 3 is just one sample from the list.
    EXPECT_TRUE(Zapytanie(QStringLiteral("RB34"), KodyWierszy(QStringLiteral("RB34")).at(3)).contains(QLatin1String("FROM JBRB34 ")));
}

// Checks the two choices made from the period, the template file and the pages switched off in it,
// and then that the shipped files have enough pages for those rules.
TEST(ZestawieniaSzablony, TheTemplateAndThePagesFollowThePeriod)
{
    EXPECT_EQ(SzablonyZestawien::Szablon(QStringLiteral("RB30"), false), QLatin1String("jb_RB30Par.frf"));
    EXPECT_EQ(SzablonyZestawien::Szablon(QStringLiteral("RB30"), true), QLatin1String("jbRB30Par_1.frf"));
    // The flag that moves Rb-30 to its second file makes no difference to Rb-31, which has one
    // file for both layouts.
    EXPECT_EQ(SzablonyZestawien::Szablon(QStringLiteral("RB31"), true), QLatin1String("jb_RB31Par.frf"));
    // Rb-34: the file of the period's form.
    const struct {
        bool od2014, od2006_06;
        const char *plik;
    } rb34[] = {{true, true, "jb_RB34Par.frf"}, {false, true, "jb_RB34Par_2013.frf"}, {false, false, "jb_RB34Par_2006.frf"}};
    for (const auto &p : rb34)
        EXPECT_EQ(SzablonyZestawien::Szablon(QStringLiteral("RB34"), p.od2014, p.od2006_06), QLatin1String(p.plik));
    // Rb-32 keeps its file even with both flags false, the combination that gives Rb-34 its oldest
    // one.
    EXPECT_EQ(SzablonyZestawien::Szablon(QStringLiteral("RB32"), false, false), QLatin1String("jb_RB32Par.frf"));
    const struct {
        const char *typ;
        bool wzor2005, wzor2010;
        // Zero-based indexes of the pages to hide. Rb-30 and Rb-31 pair their pages, so one layout
        // hides 0, 2, 4 and the other 1, 3, 5. Rb-33 has a third layout on pages 4 to 7: with
        // wzor2010 set pages 0 to 3 go, otherwise 4 to 7 go together with 0 and 2 or 1 and 3.
        QVector<int> ukryte;
    } przypadki[] = {
        {"RB30", true, false, {0, 2, 4}},  {"RB30", false, false, {1, 3, 5}}, {"RB31", true, true, {0, 2, 4}},
        {"RB31", false, false, {1, 3, 5}}, {"RB33", true, true, {0, 1, 2, 3}}, {"RB33", true, false, {4, 5, 6, 7, 0, 2}},
        {"RB33", false, false, {4, 5, 6, 7, 1, 3}}, {"RB32", true, false, {}}, {"RB34", true, true, {}},
    };
    // The vectors are compared element by element, so the order counts as well: 4, 5, 6, 7 come
    // before 0, 2.
    for (const auto &p : przypadki)
        EXPECT_EQ(SzablonyZestawien::StronyUkryte(QLatin1String(p.typ), p.wzor2005, p.wzor2010), p.ukryte)
            << p.typ << " " << p.wzor2005 << p.wzor2010;

    // The shipped files hold the pages the rules switch.
    const struct {
        const char *plik;
        // The counts must cover the highest index hidden above: index 5 needs six pages in Rb-30
        // and Rb-31, index 7 needs eight in Rb-33.
        int stron;
    } pliki[] = {{"jb_RB30Par.frf", 6}, {"jbRB30Par_1.frf", 6}, {"jb_RB31Par.frf", 6},
                 {"jb_RB32Par.frf", 1}, {"jb_RB33Par.frf", 8}, {"jb_RB34Par.frf", 1},
                 {"jb_RB34Par_2013.frf", 1}, {"jb_RB34Par_2006.frf", 1}};
    for (const auto &p : pliki) {
        druk::Szablon s = druk::CzytnikSzablonu::czytajPlik(testing_support::sourceDir() + QStringLiteral("/szablony/")
                                                           + QLatin1String(p.plik));
        EXPECT_EQ(s.strony.size(), p.stron) << p.plik;
    }
}

// ---- over the session's database ---------------------------------------------------------------

class Zestawienia : public ZestawieniaFixture {
protected:
    void SetUp() override
    {
        ZestawieniaFixture::SetUp();
        // Points the template search at the source tree. The setting is shared by the whole
        // process, so TearDown clears it again for the tests that follow.
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        // The statement module is released before the base fixture tears down the session it was
        // created on. Tests that never create the module pass through here as well.
        dmRBZestawJB::ZwolnijRBZestaw();
        SzablonyWydrukow::UstawFoldery({});
        ZestawieniaFixture::TearDown();
    }
    // A version of a report of unit `jb` (current when `biezaca`).
    void raport(int idSpraw, const char *typ, int podtyp, int nr, bool biezaca, int jb = 1)
    {
        sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
            "VALUES (?, ?, 7, '19', '4', 0, ?, ?, ?, 0)",
            {idSpraw, jb, QString::fromLatin1(typ), podtyp, nr});
        // Only the current version gets a registry row. A version without one stays in JBSPRAWOZD
        // with its rows, but the sums must not see it.
        if (biezaca)
            sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                "VALUES (?, 7, '19', '4', 0, ?, ?, ?, ?, '1', 0)",
                {jb, QString::fromLatin1(typ), podtyp, nr, idSpraw});
    }
    // A row of a report.
    void wiersz(const char *tabela, int idSpraw, const char *kod, const char *par, double r1, double r4, int jb = 1,
                const char *par4 = "")
    {
        // A table name cannot be a bound parameter, so it is put into the text while the values
        // stay bound. DAT_SKW is the same fixed date for every row, and the sums give it back as
        // MDATA.
        sql(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PAR, PAR4, R1, R4, DAT_SKW) "
                           "VALUES (?, ?, 7, '19', '4', ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(tabela)),
            {idSpraw, jb, QString::fromLatin1(kod), QString::fromLatin1(par), QString::fromLatin1(par4), r1, r4,
             QDate(2020, 1, 10)});
    }
    // The session opened on unit 1, as the main window's unit list leaves it.
    void sesja()
    {
        // Opened after the test has inserted its plan positions and reports.
        TdtmMainJB *s = sesjaZDanymi();
        ASSERT_NE(s, nullptr);
        s->MemMain->edit();
        // The unit set here is the one ParametrySesji hands to the queries; the Rb-30 test checks
        // that before it sums anything.
        s->MemMain->fieldByName(QStringLiteral("ID_JB")).setValue(1);
        s->MemMain->post();
        // The unit list of the main window, on unit 1 (its first row).
        if (!s->rxqrJBObs->active())
            s->rxqrJBObs->open();
    }
    WierszeZestawien::Parametry parametry(const char *val1 = "")
    {
        // Period and unit come from the session. The fund symbol is not part of it and is added by
        // hand, which matters for Rb-33 only.
        WierszeZestawien::Parametry p = dmRBZestawJB::ParametrySesji(KontekstSesjiProgramu());
        p.VAL1 = QString::fromLatin1(val1);
        return p;
    }
    // Builds a row code as the queries expect it; for a band or a section total the paragraph
    // stays empty.
    static KodWiersza kod(const char *k, const char *par = "", Rodzaj r = Rodzaj::Wiersz)
    {
        return {QString::fromLatin1(k), QString::fromLatin1(par), r};
    }
    // The R1 and R4 of each row of a sum, as "R1/R4" joined by ",".
    static QString kwoty(const druk::ZbiorDanych &z)
    {
        // No rows gives an empty string, while a row of zeros gives "0/0", so the two cases can be
        // told apart. Numbers take the default six significant digits, which hides binary
        // rounding: 100.10 + 0.20 reads 100.3.
        QStringList l;
        for (int i = 0; i < z.liczbaWierszy(); ++i)
            l << QStringLiteral("%1/%2").arg(z.wartosc(i, QStringLiteral("R1")).toDouble()).arg(z.wartosc(i, QStringLiteral("R4")).toDouble());
        return l.join(QLatin1Char(','));
    }

    // Unit 1's Rb-30: a collective (301) and two components (302, with a
    // corrected report, and 303, whose plan row has no collective mark);
    // unit 2's report of its own.
    void rb30()
    {
        wstawDane();
        // The last argument is IVAL4: -1 marks the collective itself, and a component such as 302
        // holds the collective's number, 301.
        pozycja(301, 1, "RB30", "", "", "100", "Zbiorcze", -1);
        pozycja(302, 1, "RB30", "801", "80101", "100", "", 301);
        // Written without the helper so that IVAL4 is left out, where pozycja would store 0. If
        // the column is NULL, a bare comparison with -1 is unknown in SQL and would drop this
        // component from the sum.
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1) "
            "VALUES (303, 7, 1, '19', '4', 0, 'RB30', '801', '80104', '100')");
        pozycja(304, 2, "RB30", "801", "80101", "100");
        // Report 401 is the superseded version 0 of position 302 and 402 its current version 1.
        raport(401, "RB30", 302, 0, false);
        raport(402, "RB30", 302, 1, true);
        raport(403, "RB30", 303, 0, true);
        raport(404, "RB30", 301, 0, true);
        raport(405, "RB30", 304, 0, true, 2);
        // The amounts differ in size so that a wrongly included report shows at once: with 401 the
        // sum of 100.3 would become 1100.3, with the collective 404 it would become 50100.3. R4 is
        // twice R1 in the W row, so swapped columns show too.
        for (const auto &[id, r1] : {std::pair{401, 1000.0}, {402, 100.10}, {403, 0.20}, {404, 50000.0}}) {
            wiersz("JBRB30", id, "W", "010", r1, r1 * 2);
            wiersz("JBRB30", id, "G", "083", r1, r1);
            wiersz("JBRB30", id, "G", "092", 1, 1);
        }
        // Unit 2 uses the same row code, so only the unit condition keeps these 7000 out of unit
        // 1's sum.
        wiersz("JBRB30", 405, "W", "010", 7000, 7000, 2);
        sesja();
    }
};

TEST_F(Zestawienia, ARowSumsTheCurrentVersionsOfTheComponentsAndNeverTheCollective)
{
    rb30();
    ASSERT_EQ(parametry().ID_JB, 1);
    // 100,10 + 0,20: the corrected report's old version, the collective and unit 2 left out.
    EXPECT_EQ(kwoty(Sumy(bazaSesji(), QStringLiteral("RB30"), kod("W", "010"), parametry())), QLatin1String("100.3/200.6"));
    // A row that no report holds gives no record at all. A SUM without grouping would return one
    // record here, shown as 0/0.
    EXPECT_EQ(kwoty(Sumy(bazaSesji(), QStringLiteral("RB30"), kod("W", "020"), parametry())), QString());
    // The paragraph band: one row per paragraph, the total of the section one row.
    EXPECT_EQ(kwoty(Sumy(bazaSesji(), QStringLiteral("RB30"), kod("G", "", Rodzaj::Pasmo), parametry())),
              QLatin1String("100.3/100.3,2/2"));
    // Paragraph 083 gives 100.10 + 0.20 and paragraph 092 gives 1 + 1, one from each current
    // component, so the total is 102.3.
    EXPECT_EQ(kwoty(Sumy(bazaSesji(), QStringLiteral("RB30"), kod("G", "", Rodzaj::Suma), parametry())),
              QLatin1String("102.3/102.3"));
    const druk::ZbiorDanych w = Sumy(bazaSesji(), QStringLiteral("RB30"), kod("W", "010"), parametry());
    EXPECT_EQ(w.wartosc(0, QStringLiteral("MDATA")).toDate(), QDate(2020, 1, 10));
    EXPECT_EQ(w.wartosc(0, QStringLiteral("PAR")).toString(), QLatin1String("010"));
}

// Also covers the print functions KOD and KODPAR, which exist as long as the statement object
// does, and the page rules of the Rb-33 template.
TEST_F(Zestawienia, AnRb33StatementSumsOnlyTheDominantReportsFundSymbol)
{
    wstawDane();
    sql("INSERT INTO S_RB3XSYMB (TYPSPR, SYMBOL, OPIS) VALUES ('RB33', '901', 'Fundusz drugi')");
    pozycja(331, 1, "RB33", "900", "90001", "300");
    pozycja(332, 1, "RB33", "900", "90002", "300");
    // Same section and chapter as 331 but another fund, so only VAL1 separates the two.
    pozycja(333, 1, "RB33", "900", "90001", "901");
    pozycja(334, 1, "RB33", "", "", "300", "Zbiorcze", -1);
    int id = 431;
    for (int podtyp : {331, 332, 333, 334}) {
        raport(id, "RB33", podtyp, 0, true);
        // R1 repeats the position number and R4 is 1, so a sum tells which reports went in and how
        // many: 331 + 332 = 663 from 2 reports. The collective 334 would make it 997 from 3.
        wiersz("JBRB33", id, "W", "010", podtyp, 1);
        wiersz("JBRB33", id, "X", "100", 5, 5);
        wiersz("JBRB33", id, "X", "201", podtyp, 1);
        ++id;
    }
    sesja();
    EXPECT_EQ(kwoty(Sumy(bazaSesji(), QStringLiteral("RB33"), kod("W", "010"), parametry("300"))), QLatin1String("663/2"));
    EXPECT_EQ(kwoty(Sumy(bazaSesji(), QStringLiteral("RB33"), kod("W", "010"), parametry("901"))), QLatin1String("333/1"));
    // The X band leaves out row 100.
    EXPECT_EQ(kwoty(SumyWgSymbolu(bazaSesji(), QStringLiteral("JBRB33"), QStringLiteral("X"), parametry("300"))),
              QLatin1String("663/2"));

    // KOD and KODPAR position the sums of the symbol; a code without data gives nothing.
    auto &f = druk::FunkcjeWydruku::instancja();
    // Registers an earlier KOD first, so that the end of the test can tell whether the statement
    // put it back.
    f.zarejestruj(QStringLiteral("KOD"), [](const QVariantList &, const druk::KontekstWyrazen &) { return QVariant(QStringLiteral("dawna")); });
    TRaportJB raport;
    // An empty context without variables or data sets: whatever the functions return must come
    // from the statement's own sums.
    struct Kontekst : druk::KontekstWyrazen {
        QVariant zmienna(const QString &) const override { return {}; }
        const druk::ZbiorDanych *zbior(const QString &) const override { return nullptr; }
        int wierszZbioru(const QString &) const override { return 0; }
    } k;
    // Looks the function up on each call, so it sees the registration in force at that moment,
    // both inside the block and after it.
    auto wywolaj = [&](const char *nazwa, const QVariantList &a) { return (*f.znajdz(QLatin1String(nazwa)))(a, k); };
    {
        // The block sets the statement's lifetime: its functions replace the earlier ones here and
        // are withdrawn when it goes out of scope.
        TRBZestaw33JB zestaw(raport, bazaSesji(), parametry("300"));
        EXPECT_EQ(zestaw.Tabela(), QLatin1String("RB33"));
        EXPECT_EQ(wywolaj("KODPAR", {"W", "010", "R1"}).toDouble(), 663.0);
        // The function name is found in lower case as well. R4 of row 201 is 1 + 1 from the two
        // reports of fund 300.
        EXPECT_EQ(wywolaj("kodpar", {"X", "201", "R4"}).toDouble(), 2.0);
        // A missing row gives an invalid value, not a zero.
        EXPECT_FALSE(wywolaj("KODPAR", {"W", "999", "R1"}).isValid());
        // KOD adds up the whole code, row 100 included: 5 + 5 from row 100 and 331 + 332 from row
        // 201. The X band leaves row 100 out.
        EXPECT_EQ(wywolaj("KOD", {"X", "R1"}).toDouble(), 10.0 + 663.0);
        EXPECT_EQ(wywolaj("KODPAR", {"W", "010"}).toInt(), 0);

        // The page rules at the start of the run and the X and Y bands.
        zestaw.Wzor2005 = [] { return true; };
        // Both layout rules are replaced, so the pages depend on these answers and not on the
        // session's period. True and false hide 4 to 7, 0 and 2, which leaves 1 and 3.
        zestaw.Wzor2010 = [] { return false; };
        raport.Silnik.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(testing_support::sourceDir()
                                                                     + QStringLiteral("/szablony/jb_RB33Par.frf")));
        // Switches the pages of the template already loaded into the engine, so the template has
        // to be set first.
        zestaw.PoczatekWydruku(raport.Silnik.szablon());
        QVector<int> widoczne;
        for (int i = 0; i < raport.Silnik.szablon().strony.size(); ++i)
            if (raport.Silnik.szablon().strony.at(i).widoczna)
                widoczne << i;
        EXPECT_EQ(widoczne, (QVector<int>{1, 3}));
        ASSERT_NE(raport.Silnik.zbior(QStringLiteral("srcKodXparSum")), nullptr);
        // Both reports of the fund hold X 201, which makes one summed row, and row 100 is not in
        // the band.
        EXPECT_EQ(raport.Silnik.zbior(QStringLiteral("srcKodXparSum"))->liczbaWierszy(), 1);
    }
    // Freed: the report's previous function again.
    EXPECT_EQ(wywolaj("KOD", {"X", "R1"}).toString(), QLatin1String("dawna"));
}

// Follows a statement from preparation through layout to the exported files, all fed by the
// amounts from rb30.
TEST_F(Zestawienia, TheStatementIsPreparedWithItsTemplatePagesDataAndVariablesAndSavedInEachFormat)
{
    rb30();
    ASSERT_TRUE(dmRBZestawJB::UtworzRBZestaw(KontekstSesjiProgramu()));
    TdtmRBZestawJB &m = *dmRBZestawJB::dtmRBZestawJB();
    m.Typ = QStringLiteral("RB30");
    // Identification of the dominant report in the order symbol, section, chapter; the second text
    // comes back below as the variable dzial.
    m.Dominujace = {QStringLiteral("100"), QStringLiteral("801"), QStringLiteral("80101")};
    m.TekstAdresata = QStringLiteral("RIO Testowe");
    // The file asked for is the basic one; preparing the statement replaces it with the file that
    // fits the period.
    ASSERT_TRUE(m.PrzygotujZestawienie(QStringLiteral("jb_RB30Par.frf")));
    // From 2014 the later file; the 2005 layout: pages 0, 2 and 4 off.
    EXPECT_TRUE(m.frRBzestaw.PlikZaladowany().endsWith(QLatin1String("jbRB30Par_1.frf")));
    QVector<int> widoczne;
    for (int i = 0; i < m.frRBzestaw.Silnik.szablon().strony.size(); ++i)
        if (m.frRBzestaw.Silnik.szablon().strony.at(i).widoczna)
            widoczne << i;
    EXPECT_EQ(widoczne, (QVector<int>{1, 3, 5}));
    // Each row query is a data set under its own name, while the paragraph band has one with the
    // frds prefix.
    EXPECT_TRUE(m.Zbiory().contains(QLatin1String("qryRB30ParW050")));
    EXPECT_TRUE(m.Zbiory().contains(QLatin1String("frdsRB30ParG")));
    EXPECT_EQ(m.PodajZmienna(QStringLiteral("dzial")).toString(), QLatin1String("801"));
    EXPECT_EQ(m.PodajZmienna(QStringLiteral("rok1")).toString(), QLatin1String("2019"));
    // Built from the period's last day, 31 December 2019, with the month in words; the two-digit
    // year 19 becomes 2019 in rok1.
    EXPECT_EQ(m.PodajZmienna(QStringLiteral("data1")).toString(), QLatin1String("31 grudnia"));
    EXPECT_EQ(m.PodajZmienna(QStringLiteral("zwiazek_jst")).toString(), QLatin1String(" "));
    EXPECT_EQ(m.PodajZmienna(QStringLiteral("jestrozp_2010_02_03")).toBool(), true);

    const druk::PrzygotowanyWydruk w = m.frRBzestaw.Silnik.przygotuj();
    // One printed page for each of the three visible template pages.
    ASSERT_EQ(w.strony.size(), 3);
    const QString teksty = w.teksty().join(QLatin1Char('\n'));
    EXPECT_TRUE(teksty.contains(QLatin1String("100,30"))) << teksty.toStdString();
    EXPECT_FALSE(teksty.contains(QLatin1String("50 100"))) << "the collective counted";
    // A row no report holds prints zeros; the fixed rows their captions, in the form's order.
    const QString csv = druk::EksportWydruku::csv(w);
    // The query for W 020 returns no row, so these zeros come from printing and not from the sum.
    EXPECT_TRUE(csv.contains(QStringLiteral("W 020;Należności netto;0,00;0,00"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("I 110;dotacje z budżetu;0,00;0,00\r\nK 100;pozostałe przychody;0,00;0,00\r\n"
                                            "H;Przychody ogółem;")))
        << csv.toStdString();

    // Saved as CSV, RTF, HTML and text and read back.
    const struct {
        // The same row is looked for as each format writes it. RTF stores Polish letters as
        // decimal character numbers followed by a question mark for readers without Unicode, so Ś
        // is 346 and ę is 281.
        const char *plik, *szukane;
    } formaty[] = {{"z.csv", "W 010;Środki pieniężne (w tym środki w kasie);100,30;200,60"},
                   {"z.html", "<td>W 010</td><td>Środki pieniężne (w tym środki w kasie)</td><td>100,30</td><td>200,60</td>"},
                   {"z.rtf", "W 010\\tab \\u346?rodki pieni\\u281?\\u380?ne (w tym \\u347?rodki w kasie)\\tab 100,30\\tab 200,60\\par"},
                   {"z.txt", "100,30"}};
    for (const auto &f : formaty) {
        const QString plik = dir.filePath(QLatin1String(f.plik));
        // Only the print and the path are passed, so the file name's extension decides the format.
        ASSERT_TRUE(EksportZestawienia::Zapisz(w, plik)) << f.plik;
        QFile p(plik);
        ASSERT_TRUE(p.open(QIODevice::ReadOnly));
        const QString tresc = QString::fromUtf8(p.readAll());
        EXPECT_TRUE(tresc.contains(QString::fromUtf8(f.szukane))) << f.plik << "\n" << tresc.left(3000).toStdString();
        EXPECT_TRUE(tresc.contains(QStringLiteral("Jednostka 1"))) << f.plik << "\n" << tresc.left(1500).toStdString();
    }

    // The preview's "Eksport" offers RTF with the others and writes the format of the chosen name.
    PodgladZestawienia podglad;
    podglad.UstawRaport(w);
    const QString rtf = dir.filePath(QStringLiteral("eksport.rtf"));
    // The answer must be waiting before the click, because the click itself opens the file dialog.
    dialogs->answerFile(rtf);
    auto *eksport = podglad.findChild<QToolButton *>(QStringLiteral("btnEksport"));
    ASSERT_NE(eksport, nullptr);
    eksport->click();
    ASSERT_GE(dialogs->records().size(), 2);
    // The export leaves two records, the file dialog and then the message about the saved file, so
    // the dialog is the last but one.
    EXPECT_TRUE(dialogs->records().at(dialogs->records().size() - 2).file.filter.contains(QLatin1String("RTF (*.rtf)")));
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Zapisano plik:\n") + QDir::toNativeSeparators(rtf));
    QFile f(rtf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));
}

// Rb-34 has no queries of its own, so two things must follow the type: the table the Rb-32 queries
// read and the template file.
TEST_F(Zestawienia, AnRb34StatementReadsItsRowsThroughTheRb32QueriesAndTakesThePeriodsTemplateVersion)
{
    wstawDane();
    pozycja(341, 1, "RB34", "801", "80101", "");
    pozycja(321, 1, "RB32", "801", "80101", "100");
    raport(441, "RB34", 341, 0, true);
    raport(421, "RB32", 321, 0, true);
    // The amounts differ between the tables, 340/34 against 320/32, so a sum shows which one was
    // read.
    wiersz("JBRB34", 441, "W", "020", 340, 34);
    wiersz("JBRB32", 421, "W", "020", 320, 32);
    // A dictionary entry that replaces the Rb-34 template with another file for the whole of 2019,
    // so the session's period falls within it.
    sql("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
        "VALUES ('jb_RB34Par.frf', 'jb_RB32Par.frf', ?, ?)",
        {QDate(2019, 1, 1), QDate(2019, 12, 31)});
    sesja();
    ASSERT_TRUE(dmRBZestawJB::UtworzRBZestaw(KontekstSesjiProgramu()));
    TdtmRBZestawJB &m = *dmRBZestawJB::dtmRBZestawJB();
    // Both types run on the same module one after the other, so the second pass also shows that
    // the table changes with Typ and is not kept from the first.
    for (const auto &[typ, r1] : {std::pair{"RB34", "340/34"}, {"RB32", "320/32"}}) {
        m.Typ = QLatin1String(typ);
        ASSERT_TRUE(m.PrzygotujZestawienie(QStringLiteral("jb_%1Par.frf").arg(QLatin1String(typ)))) << typ;
        EXPECT_EQ(m.Tabela32(), QLatin1String(typ));
        EXPECT_TRUE(m.frRBzestaw.PlikZaladowany().endsWith(QLatin1String("jb_RB32Par.frf"))) << typ;
        // The data set keeps its Rb-32 name for Rb-34 too, which lets one template serve both
        // types.
        const druk::ZbiorDanych *z = m.frRBzestaw.Silnik.zbior(QStringLiteral("qryRB32ParW020"));
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(kwoty(*z), QLatin1String(r1)) << typ;
    }
    // The report holds the file: it is not read again.
    const int odczyty = m.frRBzestaw.LiczbaOdczytow();
    EXPECT_TRUE(m.ZaladujSzablon(m.frRBzestaw, QStringLiteral("jb_RB32Par.frf")));
    // The loop ended with jb_RB32Par.frf loaded, so asking for the same file again must leave the
    // read counter as it was.
    EXPECT_EQ(m.frRBzestaw.LiczbaOdczytow(), odczyty);

    // Without a version in the dictionary the file of the period's form (2019: from 2014).
    sql("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = 'jb_RB34Par.frf'");
    // The loop left the type at RB32, so it is set back before the next statement is prepared.
    m.Typ = QStringLiteral("RB34");
    ASSERT_TRUE(m.PrzygotujZestawienie(QStringLiteral("jb_RB34Par.frf")));
    EXPECT_TRUE(m.frRBzestaw.PlikZaladowany().endsWith(QLatin1String("/jb_RB34Par.frf"))) << m.frRBzestaw.PlikZaladowany().toStdString();
    const QString teksty = m.frRBzestaw.Silnik.przygotuj().teksty().join(QLatin1Char('\n'));
    EXPECT_TRUE(teksty.contains(QStringLiteral("Należności netto"))) << teksty.toStdString();
}

// Walks through the order of printing: the template is looked for first, then the addressee is
// asked for, then the preview opens. A failure or a cancel at one step stops the later ones.
TEST_F(Zestawienia, AMissingTemplateIsToldAndNothingIsPrinted)
{
    rb30();
    ASSERT_TRUE(dmRBZestawJB::UtworzRBZestaw(KontekstSesjiProgramu()));
    TdtmRBZestawJB &m = *dmRBZestawJB::dtmRBZestawJB();
    int adresat = 0, podglad = 0;
    // The two callbacks stand in for the windows and count their calls. A result of 1 accepts the
    // addressee; the 2 used further down cancels.
    m.WyborAdresata = [&](QString &) { ++adresat; return 1; };
    m.Podglad = [&](TRaportJB &) { ++podglad; };
    m.Typ = QStringLiteral("RB31");
    m.DrukujZestawienie(QStringLiteral("jb_RB31Par_brak.frf"));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.startsWith(QStringLiteral("Brak pliku definiującego wydruk zestawienia\r(")));
    EXPECT_TRUE(dialogs->messages().first().text.endsWith(QLatin1String("jb_RB31Par_brak.frf)")));
    // The sum is zero only if neither window was reached, so the missing file ends the run before
    // the user is asked anything.
    EXPECT_EQ(adresat + podglad, 0);

    // Cancelled addressee: no preview; chosen: the preview, the data closed afterwards.
    m.WyborAdresata = [&](QString &) { ++adresat; return 2; };
    m.DrukujZestawienie(QStringLiteral("jb_RB31Par.frf"));
    EXPECT_EQ(podglad, 0);
    m.WyborAdresata = [&](QString &t) { t = QStringLiteral("Adresat"); return 1; };
    m.DrukujZestawienie(QStringLiteral("jb_RB31Par.frf"));
    EXPECT_EQ(podglad, 1);
    EXPECT_EQ(m.TekstAdresata, QLatin1String("Adresat"));
    // Once the preview returns, the statement's data sets are gone, so a preview must not rely on
    // them later.
    EXPECT_TRUE(m.Zbiory().isEmpty());
}

TEST_F(Zestawienia, TheChooserListsThePositionsWithTheNamesValidAtThePeriodsEnd)
{
    wstawDane();
    // The name expires on 31 December 2018, a year before the period ends, so position 303 must
    // show the bare code 998.
    sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('998', 0, 'Dział wygasły', ?, ?)",
        {QDate(2000, 1, 1), QDate(2018, 12, 31)});
    // Section and chapter are NULL here, which the list shows as two empty columns.
    pozycja(301, 1, "RB30", "", "", "100", "Zbiorcze", -1);
    pozycja(302, 1, "RB30", "801", "80101", "100", "", 301);
    pozycja(303, 1, "RB30", "998", "99801", "100", "", 301);   // no name valid at the period end
    pozycja(304, 1, "RB30", "801", "80101", "777");            // a symbol outside the dictionary
    pozycja(305, 2, "RB30", "801", "80101", "100");            // another unit's
    pozycja(306, 1, "RB31", "801", "80101", "100");            // another type
    sesja();
    const WyborDominujacego::Okres o = WyborDominujacego::OkresSesji(KontekstSesjiProgramu());
    EXPECT_EQ(o.koniec, QDate(2019, 12, 31));
    QStringList lista;
    for (const auto &p : WyborDominujacego::Pozycje(bazaSesji(), o, QStringLiteral("RB30")))
        lista << QStringLiteral("%1|%2|%3|%4").arg(p.podtyp).arg(p.C, p.D, p.R);
    // The symbol's description comes from the dictionary, so the text is taken from the first
    // position and only its beginning, 100, is checked.
    const QString zbiorczy = WyborDominujacego::Pozycje(bazaSesji(), o, QStringLiteral("RB30")).value(0).C;
    EXPECT_EQ(lista, (QStringList{QStringLiteral("301|%1||").arg(zbiorczy),
                                  QStringLiteral("302|%1|801 - Oświata i wychowanie|80101 - Szkoły podstawowe").arg(zbiorczy),
                                  QStringLiteral("303|%1|998|99801").arg(zbiorczy),
                                  QStringLiteral("304|777|801 - Oświata i wychowanie|80101 - Szkoły podstawowe")}));
    EXPECT_TRUE(zbiorczy.startsWith(QLatin1String("100")));
    EXPECT_EQ(WyborDominujacego::PozycjaZbiorcza(bazaSesji(), o, QStringLiteral("RB30")), 301);
    // Rb-31 has the single ordinary position 306, and without a collective the result is 0.
    EXPECT_EQ(WyborDominujacego::PozycjaZbiorcza(bazaSesji(), o, QStringLiteral("RB31")), 0);

    // The window: on the collective, with the hint; OK gives its identification.
    {
        TfrmWybSprJB okno(bazaSesji(), o, QStringLiteral("RB30"));
        // isHidden is asked instead of isVisible because the window is never shown, and the
        // children of a window that is not shown are not visible either way.
        EXPECT_FALSE(okno.lblZbiorcze->isHidden());
        EXPECT_EQ(okno.dbgWybor->currentRow(), 0);
        okno.dbgWybor->selectRow(1);
        // The choice returns bare codes, not the captions with names shown in the list.
        const SprawozdanieDominujace w = okno.Wybor();
        EXPECT_EQ(QStringList({w.czesc, w.dzial, w.rozdzial}), QStringList({"100", "801", "80101"}));
    }
    {
        TfrmWybSprJB okno(bazaSesji(), o, QStringLiteral("RB31"));
        EXPECT_TRUE(okno.lblZbiorcze->isHidden());
    }
}

TEST_F(Zestawienia, TheRb33ChooserPreselectsTheFirstSymbolAndWithoutPositionsGivesEmptyTexts)
{
    wstawDane();
    sql("INSERT INTO S_RB3XSYMB (TYPSPR, SYMBOL, OPIS) VALUES ('RB33', '901', 'Fundusz drugi')");
    // The other fund is inserted first and 331 has the later chapter, so neither insertion order
    // nor position number can explain what the window selects.
    pozycja(333, 1, "RB33", "900", "90001", "901");
    pozycja(331, 1, "RB33", "900", "90002", "300");
    pozycja(332, 1, "RB33", "900", "90001", "300");
    sesja();
    const WyborDominujacego::Okres o = WyborDominujacego::OkresSesji(KontekstSesjiProgramu());
    {
        TfrmWybSprJB okno(bazaSesji(), o, QStringLiteral("RB33"));
        // Three positions but two different symbols, so each symbol is offered once.
        ASSERT_EQ(okno.cbSymbol->count(), 2);
        EXPECT_EQ(okno.cbSymbol->currentData().toString(), QLatin1String("300"));
        EXPECT_TRUE(okno.cbSymbol->currentText().startsWith(QLatin1String("300 - ")));
        // The list holds only the positions of the chosen symbol: two for 300, and one after the
        // switch to 901.
        EXPECT_EQ(okno.dbgWybor->rowCount(), 2);
        EXPECT_EQ(okno.dbgWybor->columnCount(), 2);
        SprawozdanieDominujace w = okno.Wybor();
        // No row was selected by hand: the window opens on chapter 90001, although 331 with 90002
        // has the lower number.
        EXPECT_EQ(QStringList({w.czesc, w.dzial, w.rozdzial}), QStringList({"300", "900", "90001"}));
        okno.cbSymbol->setCurrentIndex(1);
        EXPECT_EQ(okno.dbgWybor->rowCount(), 1);
        EXPECT_EQ(okno.cbSymbol->currentText(), QLatin1String("901 - Fundusz drugi"));
        // After the symbol changes, the refilled list has a current row again, so the choice is
        // valid without another click.
        w = okno.Wybor();
        EXPECT_EQ(QStringList({w.czesc, w.dzial, w.rozdzial}), QStringList({"901", "900", "90001"}));
    }
    {
        WyborDominujacego::Okres inny = o;
        // Unit 2 has no Rb-33 position, so both the symbols and the list are empty, and the choice
        // must still return three empty texts.
        inny.ID_JB = 2;
        TfrmWybSprJB okno(bazaSesji(), inny, QStringLiteral("RB33"));
        const SprawozdanieDominujace w = okno.Wybor();
        EXPECT_EQ(QStringList({w.czesc, w.dzial, w.rozdzial}), QStringList({"", "", ""}));
    }
}

} // namespace
