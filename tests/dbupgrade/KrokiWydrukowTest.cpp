// The template-version steps of the ladder on both storages: which file a
// template name gives on the dates around each change of form once the
// steps have run in the ladder's order (those of 2013 and 2014 through to
// 2019 among them), and a second run that adds no row.
#include "PomocTestow.h"

#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/KrokiWydrukow.h"
#include "support/StanSesjiTestu.h"

#include <QFileInfo>

using pomoc::liczba;
using pomoc::tekst;
using pomoc::wiersze;
using pomoc::wykonaj;

class KrokiWydrukowTest : public TestAktualizacji {
protected:
    // The file that serves the template on the date, as the program looks it
    // up: the version row valid that day, else the template's own name.
    QString wersja(const QString &obiekt, const QDate &data)
    {
        const auto w = wiersze(baza(),
                               QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = ? AND DATAOD <= ? "
                                              "AND DATADO >= ?"),
                               {obiekt, data, data});
        if (w.size() > 1)
            return QStringLiteral("<%1 wersje>").arg(w.size());
        return w.isEmpty() ? obiekt : tekst(w.first().value(0));
    }
    void dodajWersje(const char *obiekt, const char *wersja, const QDate &od, const QDate &do_)
    {
        wykonaj(baza(), QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(obiekt), QString::fromLatin1(wersja), od, do_});
    }
    int wierszy() { return liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE")); }
    // The file each template gives on its date.
    struct Przypadek {
        const char *obiekt;
        QDate data;
        const char *plik;
    };
    template <std::size_t N>
    void sprawdzWersje(const Przypadek (&przypadki)[N])
    {
        for (const Przypadek &p : przypadki)
            EXPECT_EQ(wersja(QString::fromLatin1(p.obiekt), p.data), QString::fromLatin1(p.plik))
                << p.obiekt << " " << qPrintable(p.data.toString(Qt::ISODate));
    }
};

TEST_F(KrokiWydrukowTest, AfterTheLadderEachTemplateGivesTheFileOfItsFormOnEitherSideOfTheChange)
{
    zbudujBaze();
    const QDate otwarty(2080, 12, 31);
    // What the first upgrade of 2010 left: the current files open from 2010.
    for (const char *n : {"jb_frSprRB30.frf", "jb_frSprRB30_epodpis.frf"})
        if (!liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = ?"), {QString::fromLatin1(n)}))
            dodajWersje(n, n, QDate(2010, 1, 1), otwarty);
    dodajWersje("jb_frSprD.frf", "jb_frSprD.frf", QDate(2006, 6, 21), otwarty);
    dodajWersje("jb_frSprWS.frf", "jb_frSprWS.frf", QDate(2006, 6, 21), otwarty);

    TAktualizacjaBazy &a = aktualizacja();
    int poPierwszym = 0;
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        for (auto *krok : {&KrokiWydrukow::WersjaN21, &KrokiWydrukow::WersjeWS2010, &KrokiWydrukow::WersjeDW2013,
                           &KrokiWydrukow::DodajWersjeWydrukow2014, &KrokiWydrukow::WersjeRB50iRB33_2018, &KrokiWydrukow::WersjeNWS, &KrokiWydrukow::WersjePiRB30_2018,
                           &KrokiWydrukow::WycofajWydrukRB30_2018, &KrokiWydrukow::AktualizujRB30_2018, &KrokiWydrukow::KoniecRB33iRB50,
                           &KrokiWydrukow::WersjeW2019, &KrokiWydrukow::WersjaW2019Delvano})
            ASSERT_TRUE((*krok)(a));
        if (przebieg == 0)
            poPierwszym = wierszy();
    }
    EXPECT_EQ(wierszy(), poPierwszym);

    const Przypadek przypadki[] = {
        {"jb_frSprRB30.frf", QDate(2010, 1, 1), "jb_frSprRB30_2017.frf"},
        {"jb_frSprRB30.frf", QDate(2017, 12, 31), "jb_frSprRB30_2017.frf"},
        {"jb_frSprRB30.frf", QDate(2018, 1, 1), "jb_frSprRB30_2018.frf"},
        // The signed variant keeps the file of 2017 for every date.
        {"jb_frSprRB30_epodpis.frf", QDate(2018, 1, 1), "jb_frSprRB30_epodpis_2017.frf"},
        {"jb_frSprD.frf", QDate(2013, 12, 31), "jb_frSprD_3.frf"},
        {"jb_frSprD.frf", QDate(2014, 1, 1), "jb_frSprD.frf"},
        {"jb_frSprWS.frf", QDate(2009, 12, 31), "jb_frSprWS.frf"},
        {"jb_frSprWS.frf", QDate(2014, 2, 28), "jb_frSprWS_2010.frf"},
        {"jb_frSprWS.frf", QDate(2014, 3, 1), "jb_frSprWS_2014.frf"},
        {"jb_frSpr_Dzial_NWS.frf", QDate(2017, 9, 30), "jb_frSpr_Dzial_NWS.frf"},
        {"jb_frSpr_Dzial_NWS.frf", QDate(2017, 10, 1), "jb_frSpr_Dzial_NWS01.frf"},
        {"jb_frSprW.frf", QDate(2019, 1, 1), "jb_frSprW_2019.frf"},
        // The versions of 2018 serve from 2018 once opened, but the sibling's Rb-33 one stays valid on no date.
        {"jb_frSprRB33.frf", QDate(2018, 1, 1), "jb_frSprRB33_6.frf"},
        {"frSprRB33.frf", QDate(2018, 1, 1), "frSprRB33.frf"},
        {"jb_frSprRB50.frf", QDate(2018, 1, 1), "jb_frSprRB50_6.frf"},
    };
    sprawdzWersje(przypadki);
    // The row of the current Rb-30 file serves no date.
    EXPECT_EQ(wiersze(baza(), QStringLiteral("SELECT DATAOD, DATADO FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprRB30.frf'")),
              QList<QVariantList>({{QDate(1999, 12, 31), QDate(1999, 12, 31)}}));
}

TEST_F(KrokiWydrukowTest, TheFormsOfMarch2014KeepTheEarlierFilesUnderTheirOwnNamesThroughTheLaterSteps)
{
    zbudujBaze();
    const QDate otwarty(2080, 12, 31);
    // The current files as a database below the steps of 2013 and 2014 has them.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU IN ('jb_frSprD.frf', 'jb_frSprP.frf', 'jb_frSprW_2010.frf')"));
    dodajWersje("jb_frSprD.frf", "jb_frSprD.frf", QDate(2006, 6, 21), otwarty);
    dodajWersje("jb_frSprP.frf", "jb_frSprP.frf", QDate(2010, 1, 1), otwarty);
    dodajWersje("jb_frSprW_2010.frf", "jb_frSprW_2010.frf", QDate(2010, 1, 21), otwarty);

    // Each step in the ladder's order, each run a second time at once.
    TAktualizacjaBazy &a = aktualizacja();
    for (auto *krok : {&KrokiWydrukow::WersjeDW2013, &KrokiWydrukow::WersjeWydrukow2014, &KrokiWydrukow::DodajWersjeWydrukow2014,
                       &KrokiWydrukow::WersjePiRB30_2018, &KrokiWydrukow::WersjeW2019}) {
        ASSERT_TRUE((*krok)(a));
        const int poPierwszym = wierszy();
        ASSERT_TRUE((*krok)(a));
        EXPECT_EQ(wierszy(), poPierwszym);
    }
    {
        const Przypadek przypadki[] = {
            {"jb_frSprD.frf", QDate(2013, 12, 31), "jb_frSprD_3.frf"},
            {"jb_frSprD.frf", QDate(2014, 1, 1), "jb_frSprD_5.frf"},
            {"jb_frSprD.frf", QDate(2014, 2, 28), "jb_frSprD_5.frf"},
            {"jb_frSprD.frf", QDate(2014, 3, 1), "jb_frSprD.frf"},
            {"jb_frSprP.frf", QDate(2010, 1, 1), "jb_frSprP_5.frf"},
            {"jb_frSprP.frf", QDate(2014, 2, 28), "jb_frSprP_5.frf"},
            {"jb_frSprW_2010.frf", QDate(2014, 1, 1), "jb_frSprW_2010_5.frf"},
            {"jb_frSprW_2010.frf", QDate(2014, 3, 1), "jb_frSprW_2010.frf"},
        };
        sprawdzWersje(przypadki);
    }
    // The current files begin with the forms of March 2014, and those of W end with 2018; the
    // printout of P keeps its current file open beside the files of 2014 and 2018.
    const auto wierszeTekstem = [this](const QString &sql) {
        QStringList out;
        for (const auto &r : wiersze(baza(), sql))
            out << QStringLiteral("%1|%2|%3").arg(tekst(r.value(0)), tekst(r.value(1)).left(10), tekst(r.value(2)).left(10));
        out.sort();
        return out;
    };
    EXPECT_EQ(wierszeTekstem(QStringLiteral("SELECT NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU IN "
                                            "('jb_frSprD.frf', 'jb_frSprP.frf', 'jb_frSprW_2010.frf')")),
              QStringList({"jb_frSprD.frf|2014-03-01|2080-12-31", "jb_frSprD_3.frf|2006-06-21|2013-12-31", "jb_frSprD_5.frf|2014-01-01|2014-02-28",
                           "jb_frSprP.frf|2014-03-01|2080-12-31", "jb_frSprP_2014.frf|2014-03-01|2017-12-31",
                           "jb_frSprP_2018.frf|2018-01-01|2080-12-31", "jb_frSprP_5.frf|2010-01-01|2014-02-28",
                           "jb_frSprW_2010.frf|2014-03-01|2018-12-31", "jb_frSprW_2010_5.frf|2010-01-01|2014-01-01"}));
}

TEST_F(KrokiWydrukowTest, TheBalanceSheetPartialReportAndWsRowsAreWrittenOnceAndTheOldWsFilesEndWith2009)
{
    zbudujBaze();
    const QDate otwarty(2080, 12, 31);
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU IN ('frSprBILJa.frf', 'frSprBILJ_ZLa.frf', '_czastdoch.frf', "
                                   "'_czastwy.frf', 'jb_czastdoch.frf', 'jb_czastwy.frf', 'frSprWS.frf', 'jb_frSprWS.frf')"));
    // The current WS files open, and the sibling's file of 2010 there already (in other letters).
    dodajWersje("frSprWS.frf", "frSprWS.frf", QDate(2006, 6, 21), otwarty);
    dodajWersje("jb_frSprWS.frf", "jb_frSprWS.frf", QDate(2006, 6, 21), otwarty);
    dodajWersje("frSprWS.frf", "FRSPRWS_2010.FRF", QDate(2010, 1, 1), otwarty);

    TAktualizacjaBazy &a = aktualizacja();
    for (auto *krok : {&KrokiWydrukow::WersjeBILJ, &KrokiWydrukow::WersjeWS2010, &KrokiWydrukow::WersjeCzesciowe}) {
        ASSERT_TRUE((*krok)(a));
        const int poPierwszym = wierszy();
        ASSERT_TRUE((*krok)(a));
        EXPECT_EQ(wierszy(), poPierwszym);
    }
    const Przypadek przypadki[] = {
        {"frSprBILJa.frf", QDate(2003, 1, 1), "frSprBILJ_06a.frf"},      {"frSprBILJa.frf", QDate(2007, 12, 31), "frSprBILJ_06a.frf"},
        {"frSprBILJa.frf", QDate(2008, 1, 1), "frSprBILJa.frf"},         {"frSprBILJ_ZLa.frf", QDate(2007, 12, 31), "frSprBILJ_ZL_06a.frf"},
        {"frSprBILJ_ZLa.frf", QDate(2008, 1, 1), "frSprBILJ_ZLa.frf"},   {"_czastdoch.frf", QDate(2010, 1, 1), "_czastdoch.frf"},
        {"_czastwy.frf", QDate(2010, 1, 1), "_czastwy.frf"},             {"jb_czastdoch.frf", QDate(2010, 1, 1), "jb_czastdoch.frf"},
        {"jb_czastwy.frf", QDate(2080, 12, 31), "jb_czastwy.frf"},       {"jb_frSprWS.frf", QDate(2009, 12, 31), "jb_frSprWS.frf"},
        {"jb_frSprWS.frf", QDate(2010, 1, 1), "jb_frSprWS_2010.frf"},    {"frSprWS.frf", QDate(2009, 12, 31), "frSprWS.frf"},
        {"frSprWS.frf", QDate(2010, 1, 1), "FRSPRWS_2010.FRF"},
    };
    sprawdzWersje(przypadki);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = '_czastwy.frf'")), 1);
}

TEST_F(KrokiWydrukowTest, TheSiblingsPAndRb30RowsAreWrittenOnlyInASharedInstallation)
{
    zbudujBaze();
    struct Przypadek {
        bool wspolna;
        int wierszySiostry;
    };
    for (const Przypadek p : {Przypadek{false, 0}, Przypadek{true, 3}}) {
        wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU IN ('frSprP_2018.frf', 'frSprRB30_2017.frf', "
                                       "'frSprRB30_epodpis_2017.frf', 'frSprNWS_Dzial01.frf')"));
        ASSERT_TRUE(KrokiWydrukow::WersjeNWS(aktualizacja(p.wspolna)));
        ASSERT_TRUE(KrokiWydrukow::WersjePiRB30_2018(aktualizacja(p.wspolna)));
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU IN ('frSprP_2018.frf', "
                                                "'frSprRB30_2017.frf', 'frSprRB30_epodpis_2017.frf')")),
                  p.wierszySiostry);
        // The sibling's NWS rows are written in either installation.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'frSprNWS_Dzial01.frf'")), 1);
    }
}

TEST_F(KrokiWydrukowTest, TheVersionsOf2010AreWrittenOnceAndTheOldConsolidationPrintoutKeepsItsFileUnderItsNewName)
{
    zbudujBaze();
    // With the old row (its name in other letters) and without it.
    for (const bool zeStarym : {true, false}) {
        wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) LIKE 'RPTSCALW2ANALITROZDZIALY%'"));
        if (zeStarym)
            dodajWersje("rptScalW2AnalitRozdzialy.frf", "RPTSCALW2ANALITROZDZIALY_.FRF", QDate(2001, 1, 1), QDate(2080, 12, 31));
        TAktualizacjaBazy &a = aktualizacja();
        ASSERT_TRUE(KrokiWydrukow::sObiektyWersje_2010_02_03_uzupelnienie(a));
        ASSERT_TRUE(KrokiWydrukow::sObiektyWersje_RB30_33_34_dotyczy_2010_02_03(a));
        const int poPierwszym = wierszy();
        ASSERT_TRUE(KrokiWydrukow::sObiektyWersje_2010_02_03_uzupelnienie(a));
        ASSERT_TRUE(KrokiWydrukow::sObiektyWersje_RB30_33_34_dotyczy_2010_02_03(a));
        EXPECT_EQ(wierszy(), poPierwszym);

        SCOPED_TRACE(zeStarym);
        const Przypadek przypadki[] = {
            {"rptScalW2AnalitRozdzialy.frf", QDate(2003, 1, 1), "rptScalW2AnalitRozdzialy_1.frf"},
            {"rptScalW2AnalitRozdzialy.frf", QDate(2006, 6, 21), "rptScalW2AnalitRozdzialy_2009.frf"},
            {"rptScalW2AnalitRozdzialy.frf", QDate(2010, 1, 1), "rptScalW2AnalitRozdzialy.frf"},
            {"jb_W2.xls", QDate(2009, 12, 31), "jb_W2_2009.xls"},
            {"jb_frSprRB30.frf", QDate(2009, 12, 31), "jb_frSprRB30_2009.frf"},
            {"jb_frSprRB30.frf", QDate(2010, 1, 1), "jb_frSprRB30.frf"},
            {"jb_frSprRB34.frf", QDate(2006, 6, 20), "jb_frSprRB34.frf"},
        };
        sprawdzWersje(przypadki);
    }
}

// The rows that name files this program does not ship, or a second file for
// a date, are brought to the shipped files; the rows of a name the sibling
// program asks for too are left to it in a shared installation. A second
// start changes nothing.
TEST_F(KrokiWydrukowTest, TheRowsOfTheShippedTemplatesNameTheShippedFilesOnly)
{
    const QDate otwarty(2080, 12, 31);
    struct Instalacja {
        bool wspolna;
        QStringList wierszeBilansu;
    };
    for (const Instalacja &p : {Instalacja{false, {}}, Instalacja{true, {"frSprBILJ_06a.frf|2003-01-01|2007-12-31"}}}) {
        SCOPED_TRACE(p.wspolna);
        zbudujBaze();
        // As the ladder leaves them: the files of 2013 and 2014 that are not
        // shipped (one in other letters), the form of 2010 moved to March
        // 2014, two files of Rb-30 for 2010, the balance sheet's file of 2003.
        dodajWersje("jb_frSprW.frf", "JB_FRSPRW_3.FRF", QDate(2010, 1, 21), QDate(2013, 12, 31));
        wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprW_2010.frf'"));
        dodajWersje("jb_frSprW.frf", "jb_frSprW_2010.frf", QDate(2014, 3, 1), QDate(2018, 12, 31));
        dodajWersje("jb_frSprW_2010.frf", "jb_frSprW_2010_5.frf", QDate(2010, 1, 1), QDate(2014, 1, 1));
        dodajWersje("jb_frSprRB30.frf", "jb_frSprRB30_5.frf", QDate(2010, 1, 1), QDate(2014, 2, 28));
        dodajWersje("jb_frSprRB30.frf", "jb_frSprRB30_2017.frf", QDate(2010, 1, 1), QDate(2017, 12, 31));
        dodajWersje("jb_frSprRB50.frf", "jb_frSprRB50_6.frf", QDate(2018, 1, 1), otwarty);
        dodajWersje("frSprBILJa.frf", "frSprBILJ_06a.frf", QDate(2003, 1, 1), QDate(2007, 12, 31));
        // The sibling's own files (the new database holds them) are none of
        // this program's business.

        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            ASSERT_TRUE(KrokiWydrukow::WersjeDostarczanychSzablonow(aktualizacja(p.wspolna)));
            const Przypadek przypadki[] = {
                {"jb_frSprW.frf", QDate(2006, 6, 30), "jb_frSprW.frf"},
                {"jb_frSprW.frf", QDate(2010, 3, 31), "jb_frSprW_2010.frf"},
                {"jb_frSprW.frf", QDate(2014, 1, 31), "jb_frSprW_2010.frf"},
                {"jb_frSprW.frf", QDate(2019, 3, 31), "jb_frSprW_2019.frf"},
                {"jb_frSprRB30.frf", QDate(2009, 12, 31), "jb_frSprRB30_2009.frf"},
                {"jb_frSprRB30.frf", QDate(2010, 3, 31), "jb_frSprRB30.frf"},
                {"jb_frSprRB30.frf", QDate(2018, 3, 31), "jb_frSprRB30.frf"},
                {"jb_frSprRB50.frf", QDate(2013, 12, 31), "jb_frSprRB50_5.frf"},
                {"jb_frSprRB50.frf", QDate(2017, 11, 30), "jb_frSprRB50_6.frf"},
                {"jb_frSprRB50.frf", QDate(2017, 12, 31), "jb_frSprRB50.frf"},
                {"frSprD.frf", QDate(2010, 3, 31), "frSprD_5.frf"},
            };
            sprawdzWersje(przypadki);
            QStringList bilansu;
            for (const auto &r : wiersze(baza(), QStringLiteral("SELECT NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                                                 "WHERE NAZWAOBIEKTU = 'frSprBILJa.frf' AND NAZWAWERSJIOBIEKTU <> 'frSprBILJa.frf'")))
                bilansu << QStringLiteral("%1|%2|%3").arg(tekst(r.value(0)), tekst(r.value(1)).left(10), tekst(r.value(2)).left(10));
            EXPECT_EQ(bilansu, p.wierszeBilansu);
            EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) IN "
                                                    "('JB_FRSPRW_3.FRF', 'JB_FRSPRW_2010_5.FRF', 'JB_FRSPRRB30_5.FRF', "
                                                    "'JB_FRSPRRB30_2017.FRF')")),
                      0);
        }
    }
}

// A new database and one brought up by the whole ladder from the oldest
// layout: every row of this program's templates names a file it ships, and
// no template has two files for one date.
TEST_F(KrokiWydrukowTest, OnANewAndAnUpgradedDatabaseEachTemplateHasOneShippedFileForADate)
{
    const QString folder = testing_support::sourceDir() + QStringLiteral("/szablony/");
    const auto sprawdz = [&](const char *ktora) {
        SCOPED_TRACE(ktora);
        const auto w = wiersze(baza(), QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE"));
        int naszych = 0;
        for (const QVariantList &r : w) {
            const QString obiekt = tekst(r.value(0)), plik = tekst(r.value(1));
            if (!obiekt.startsWith(QLatin1String("jb_"), Qt::CaseInsensitive) && !obiekt.startsWith(QLatin1String("frSprBILJ")))
                continue;
            // A name no printout asks for (the Rb-UZ row of 2013).
            if (obiekt == QLatin1String("jb_frUZ.frf"))
                continue;
            ++naszych;
            EXPECT_TRUE(QFileInfo::exists(folder + plik)) << qPrintable(obiekt) << " -> " << qPrintable(plik);
            for (const QVariantList &q : w)
                if (&q != &r && tekst(q.value(0)).compare(obiekt, Qt::CaseInsensitive) == 0
                    && q.value(2).toDate() <= r.value(3).toDate() && r.value(2).toDate() <= q.value(3).toDate())
                    ADD_FAILURE() << qPrintable(obiekt) << ": " << qPrintable(plik) << " and " << qPrintable(tekst(q.value(1)));
        }
        EXPECT_GT(naszych, 20);
    };
    zbudujBaze();
    sprawdz("new");

    m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
    UstawBazySesji(&baza());
    BudowaBazy b;
    b.ustawWersje(QStringLiteral("2.6"));
    b.zbuduj(baza());
    // The ladder may stop for the restart once the version is recorded; the
    // next start runs the repairs.
    const auto start = [this](QString wersja) {
        TAktualizacjaBazy &a = aktualizacja();
        a.UpgradeDATAInterbase(wersja);
        a.UpgradeDATA(wersja);
    };
    try {
        start(QStringLiteral("2.6"));
    } catch (const ZatrzymanieTestowe &) {
        start(WersjaBazy());
    }
    sprawdz("upgraded from 2.6");
}
