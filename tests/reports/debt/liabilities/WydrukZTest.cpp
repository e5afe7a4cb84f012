// The Rb-Z printouts: the template file of each variant for a period (the
// version rows the database is built with), and one printout of each form
// read from the saved report by the print module, laid out with the shipped
// template, written to PDF and read back with pdftotext (under pl_PL, on
// both storages).
#include "../../framework/druk/WydrukTestowy.h"
#include "BazaZobowiazan.h"
#include "dbupgrade/WersjeWydrukowZ.h"
#include "reports/debt/liabilities/DrukZ.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "support/TestDb.h"

#include <QStandardPaths>

namespace {

// Fixture that joins the saved report rows of its base class with the print path. A test writes
// rows for a report id, calls wydruk() to get the printout as text with its page count, and then
// looks for phrases and amounts in that text.
class WydrukZ : public BazaZobowiazan {
protected:
    void SetUp() override
    {
        BazaZobowiazan::SetUp();
        // GTEST_SKIP returns from SetUp, so szablony() is not called and the test body does not
        // run. This also skips the tests that only look up template names and print nothing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        szablony();
    }

    // The printout of version `id` of period rok/okres as text, with the
    // variables of a test header and unit; the page count in `strony`. The
    // form before 2008 prints its parts 4 and 5 from the year "05" and an
    // "X" for KPB1 and KPB1D from 2006-06-01, as its form tells the template.
    QString wydruk(int wariant, int id, const QString &rok, const QString &okres, int &strony, bool ePodpis = false,
                   const QString &typ = QStringLiteral("Z"))
    {
        // The report object is local to the call, so the page visibility set below for one year
        // does not carry over into the next printout of a loop.
        TRaportJB raport;
        // The last day of the period, not its first, decides the template and the form switches
        // below.
        const QDate koniec = uOkresyKoniec(rok, okres);
        // Type "N" has a single template name, so `wariant` has no effect on it; for "Z" the
        // variant gives the base name and the date selects the version of it.
        const QString plik = typ == QLatin1String("N") ? DrukZ::SzablonN()
                                                       : SzablonyWydrukow::PlikSzablonu(DrukZ::SzablonZ(wariant), {}, {}, koniec);
        // On a failed load the text returned is a marker with the file name and the messages, and
        // `strony` is left as it was. Callers therefore start it at 0, so that their check of the
        // page count fails and shows the marker.
        if (!raport.WczytajWydruk(plik))
            return QStringLiteral("<no template %1: %2>").arg(plik, komunikaty().join(QLatin1Char('|')));
        if (typ == QLatin1String("N"))
            DrukZ::PrzygotujZbioryN(*dmDrukJB::DtmDrukJB(), raport, id);
        else
            DrukZ::PrzygotujZbiory(*dmDrukJB::DtmDrukJB(), raport, id);
        dmDrukJB::DtmDrukJB()->UwagiSprawozdania(raport, typ, id);
        // Strictly before 2008: "07"/"4" ends on 2007-12-31 and is the old form, "08"/"1" ends on
        // 2008-03-31 and is not.
        const bool przed2008 = koniec < QDate(2008, 1, 1);
        if (przed2008 && typ == QLatin1String("Z")) {
            // The years are compared as text, which gives the right order because both have two
            // digits with a leading zero: "04" is below "05", "07" is above it. Both pages are set
            // in either case, so the result does not depend on what the template has as its
            // default.
            raport.Silnik.szablon().ustawWidocznoscStrony(DrukZ::StronaCzesci4(), rok >= QLatin1String("05"));
            raport.Silnik.szablon().ustawWidocznoscStrony(DrukZ::StronaCzesci5(), rok >= QLatin1String("05"));
        }

        WydrukTestowy w{typ, rok, okres, QStringLiteral("Gminny Zespół Oświaty w Łęcznej"), ePodpis, true, {}};
        // The first period with this flag is the one ending in 2010: "09"/"4" ends on 2009-12-31
        // itself, which is not greater, so it still prints the older layout.
        w.wzor2010 = koniec > QDate(2009, 12, 31);
        // Answers one template variable. False means that the name is not handled here and `v` is
        // untouched; true means that `v` holds the value. The date is captured by value, so the
        // function object does not refer to a local of this method.
        w.zmienne = [koniec](const QString &n, QVariant &v) {
            if (n.compare(QLatin1String("BEZ_KPB1"), Qt::CaseInsensitive) != 0)
                return false;
            // The end date counts, so the second quarter of 2006 (ending 2006-06-30) already gets
            // true although it began before June. For "05"/"4" the result is false and the stored
            // amount is printed.
            v = koniec >= QDate(2006, 6, 1);
            return true;
        };
        return w.tekst(raport, strony);
    }
    static QDate uOkresyKoniec(const QString &rok, const QString &okres);
    // The version rows of the liabilities printout, as "version|from|to".
    QStringList zapisaneWersje()
    {
        QStringList w;
        for (const QVariantList &r : testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM "
                                                                                     "S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU='jb_frSprZ.frf' "
                                                                                     "")))
            w << QStringList{testing_support::tekst(r.at(0)), testing_support::tekst(r.at(1)), testing_support::tekst(r.at(2))}
                     .join(QLatin1Char('|'));
        // The query has no ORDER BY, so the rows are sorted here to make the comparison
        // independent of storage order. The order is by character: "jb_frSprZ.frf" comes first,
        // then "jb_frSprZ2013.frf", then "jb_frSprZ_2007.frf", and expected lists must be written
        // that way.
        w.sort();
        return w;
    }
    // Finding an amount together with its row label on one line shows that it was printed in the
    // right row, which a plain search of the whole text would not.
    static bool wJednejLinii(const QString &tekst, const QStringList &slowa) { return WydrukTestowy::wJednejLinii(tekst, slowa); }
};

// Last day of the period, found by going to the first day of the following month and one day back,
// so that month lengths and leap years need no table. "13"/"3" gives 2013-09-01, then 2013-10-01,
// then 2013-09-30.
QDate WydrukZ::uOkresyKoniec(const QString &rok, const QString &okres)
{
    const int r = 2000 + rok.toInt();
    // Whatever is not "1", "2" or "3" ends in December, which covers both "4" and "L".
    const int miesiac = okres == QLatin1String("1") ? 3 : okres == QLatin1String("2") ? 6 : okres == QLatin1String("3") ? 9 : 12;
    return QDate(r, miesiac, 1).addMonths(1).addDays(-1);
}

TEST_F(WydrukZ, EachVariantHasItsTemplateForThePeriod)
{
    // The cases stand on both sides of each change of form: "13"/"3" ends on 2013-09-30 and
    // "13"/"4" on 2013-12-31, "07"/"4" is the last quarter of the old form and "08"/"1" the first
    // of the next.
    const struct {
        const char *rok, *okres;
        int wariant;
        const char *plik;
    } przypadki[] = {
        {"08", "1", 0, "jb_frSprZ.frf"},         {"13", "3", 0, "jb_frSprZ.frf"},
        {"13", "4", 0, "jb_frSprZ2013.frf"},     {"19", "2", 0, "jb_frSprZ2013.frf"},
        {"13", "3", 1, "jb_frSprZ_epodpis.frf"}, {"13", "4", 1, "jb_frSprZ2013_epodpis.frf"},
        // The form before 2008 has its own version of the plain printout.
        {"04", "1", 0, "jb_frSprZ_2007.frf"},    {"07", "4", 0, "jb_frSprZ_2007.frf"},
        {"07", "L", 0, "jb_frSprZ_2007.frf"},
    };
    for (const auto &p : przypadki) {
        const QString plik = SzablonyWydrukow::PlikSzablonu(DrukZ::SzablonZ(p.wariant), {}, {},
                                                            uOkresyKoniec(QString::fromLatin1(p.rok), QString::fromLatin1(p.okres)));
        // The name has to be right and also lead to a template that can be found, since a version
        // row naming an absent file would pass the first check alone.
        EXPECT_EQ(plik, QString::fromLatin1(p.plik)) << p.rok << "/" << p.okres;
        EXPECT_FALSE(SzablonyWydrukow::Sciezka(plik).isEmpty()) << p.plik;
    }
}

TEST_F(WydrukZ, TheFormOf2008to2013PrintsItsSectionsAndContracts)
{
    const QString rok = QStringLiteral("09");
    const int id = raport(kJb, 0, true, QStringLiteral("Z"), QStringLiteral("4"), rok);
    wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E", 1234567.89}, {"E11KR", 1000.5}, {"E42ZF", 3.0}, {"F12I", 77.0},
                                              {"UWAGI", QStringLiteral("Zobowiązania wymagalne spłacono w styczniu")}},
           QStringLiteral("4"), rok);
    wiersz(QStringLiteral("JBZ2KP"), id, kJb, {{"LP", 1}, {"KPB", 5.0}, {"KPI1D", 6.0}, {"KPB2", 7.25}}, QStringLiteral("4"), rok);
    // The contract with LP 2 is written before the one with LP 1, so finding 400,00 ahead of
    // 300,00 in the text shows sorting by LP and not the order of writing.
    wiersz(QStringLiteral("JBZ2ZB"), id, kJb, {{"LP", 2}, {"ZBAN", 300.0}, {"ZBAP", QDate(2009, 3, 4)}}, QStringLiteral("4"), rok);
    wiersz(QStringLiteral("JBZ2ZB"), id, kJb, {{"LP", 1}, {"ZBBN", 400.0}, {"ZBBZ", QDate(2020, 12, 31)}}, QStringLiteral("4"), rok);
    int strony = 0;
    const QString tekst = wydruk(0, id, rok, QStringLiteral("4"), strony);
    ASSERT_GE(strony, 1) << tekst.toStdString();
    for (const char *t : {"SPRAWOZDANIE Rb-Z", "o stanie zobowiązań według tytułów dłużnych oraz poręczeń i gwarancji",
                          "31 grudnia 2009 roku", "Gminny Zespół Oświaty w Łęcznej", "123456789", "REGIONALNA IZBA",
                          "Dział A. Zobowiązania według tytułów dłużnych", "Dział B. Poręczenia i gwarancje",
                          "Dział C. Kredyty i pożyczki", "Zadania inwestycyjne", "2009-03-04", "2020-12-31",
                          "Zobowiązania wymagalne spłacono w styczniu", "(kierownik jednostki)"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(tekst.contains(QStringLiteral("ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH")));
    EXPECT_TRUE(WydrukTestowy::kwotaWydrukowana(tekst, QStringLiteral("1 234 567,89"))) << tekst.toStdString();
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("E1.1"), QStringLiteral("1 000,50")}));
    // The printed symbol need not match the column name: the value stored in F12I is expected in
    // the row F3.
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("F3"), QStringLiteral("77,00")}));
    // Before 2010 the third row of section C; no section E.
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("na pokrycie wydatków unijnych:"), QStringLiteral("7,25")}));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Dział E.")));
    // The contracts in their numbers' order.
    EXPECT_LT(tekst.indexOf(QStringLiteral("400,00")), tekst.indexOf(QStringLiteral("300,00")));
    // The total in the page footer must agree with the page count returned by the print helper.
    EXPECT_TRUE(tekst.contains(QStringLiteral("Strona 1 z %1").arg(strony)));
}

TEST_F(WydrukZ, TheFormFrom2013PrintsSectionsCToFAndTheSignedVariantItsSigners)
{
    const QString rok = QStringLiteral("19");
    const int id = raport(kJb, 0);
    wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E3KD", 12.0}});
    wiersz(QStringLiteral("JBZ2KP"), id, kJb, {{"LP", 1}, {"KP_C3", 31.0}, {"KP_D2", 42.0}, {"KPB2", 53.0}, {"KPI2", 64.0}});
    // The second unit refers to the first through PARENT 3, its NUMER, which gives a list of two
    // levels. LP is text because "1.1" is a place in that list, not an amount.
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 3}, {"LP", QStringLiteral("1")}, {"PARENT", 0}, {"JBREGON", QStringLiteral("111111111")}, {"URZAD", QStringLiteral("Szkoła Podstawowa w Zawieprzycach")}});
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 0}, {"LP", QStringLiteral("1.1")}, {"PARENT", 3}, {"URZAD", QStringLiteral("Przedszkole Samorządowe")}});
    // The same saved report is printed twice, so a difference between the two texts comes from the
    // template and the signing flag, not from the data.
    for (const bool podpisany : {false, true}) {
        int strony = 0;
        const QString tekst = wydruk(podpisany ? 1 : 0, id, rok, QStringLiteral("4"), strony, podpisany);
        ASSERT_GE(strony, 1) << tekst.toStdString();
        for (const char *t : {"SPRAWOZDANIE Rb-Z", "C2. Dodatkowe dane uzupełniające",
                              "Dział E. Zobowiązania wynikające z odsetek", "Dział F. Lista jednostek sporządzających sprawozdania",
                              "Szkoła Podstawowa w Zawieprzycach", "Przedszkole Samorządowe"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << podpisany;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("2. Przejęte zadłużenie SPZOZ"), QStringLiteral("X"), QStringLiteral("31,00")}));
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("krótkoterminowe zobowiązania zrestrukturyzowane"), QStringLiteral("42,00")}));
        // KPB2 and KPI2 belong to the interest row of section E here. In the 2009 printout KPB2
        // stands in the row for EU expenses, which the check below expects to be gone.
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("Wartość odsetek"), QStringLiteral("53,00"), QStringLiteral("64,00")}));
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("1.1"), QStringLiteral("Przedszkole Samorządowe")}));
        EXPECT_FALSE(tekst.contains(QStringLiteral("na pokrycie wydatków unijnych")));
        EXPECT_FALSE(tekst.contains(QStringLiteral("Zadania inwestycyjne")));
        // Comparing with `podpisany` tests both directions: the signers' texts must be present in
        // the signed variant and absent from the plain one, and the line for a handwritten
        // signature the reverse.
        EXPECT_EQ(tekst.contains(QStringLiteral("Dokument podpisany elektronicznie")), podpisany);
        EXPECT_EQ(tekst.contains(QStringLiteral("Anna Księgowa")), podpisany);
        EXPECT_EQ(tekst.contains(QStringLiteral("z upoważnienia kierownika jednostki")), podpisany);
        EXPECT_EQ(tekst.contains(QStringLiteral("(kierownik jednostki)")), !podpisany);
    }
}

// The pre-built database has the version row; an older database gets it at
// the next start, and a row of the form of 2008 that reached back into the
// older periods is made to begin with 2008. A second start writes nothing.
TEST_F(WydrukZ, TheVersionOfTheFormBefore2008IsAddedAndTheNewerFormStartsWith2008)
{
    wykonaj(QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU='jb_frSprZ.frf'"));
    wykonaj(QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("jb_frSprZ.frf"), QStringLiteral("jb_frSprZ.frf"), data(QDate(2002, 1, 1)), data(QDate(2013, 9, 30))});
    wykonaj(QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("jb_frSprZ.frf"), QStringLiteral("jb_frSprZ2013.frf"), data(QDate(2013, 10, 1)), data(QDate(2080, 12, 31))});
    // Confirms the starting state: 2007-12-31 lies within 2002-01-01 to 2013-09-30, so the old
    // period still gets the form of 2008. Without this the later lookup would not prove that
    // anything changed.
    EXPECT_EQ(plikSzablonu(DrukZ::SzablonZ(0), QStringLiteral("07"), QStringLiteral("4")), QStringLiteral("jb_frSprZ.frf"));
    for (int start = 0; start < 2; ++start) {
        ASSERT_TRUE(WersjeWydrukowZ::Uzupelnij(baza()));
        // The three ranges meet without a gap or an overlap, 2007-12-31 being followed by
        // 2008-01-01. The same list is expected after both passes, so a row added again by the
        // second one would fail here.
        EXPECT_EQ(zapisaneWersje(), (QStringList{QStringLiteral("jb_frSprZ.frf|2008-01-01|2013-09-30"),
                                                 QStringLiteral("jb_frSprZ2013.frf|2013-10-01|2080-12-31"),
                                                 QStringLiteral("jb_frSprZ_2007.frf|2000-01-01|2007-12-31")}))
            << start;
    }
    const struct {
        const char *rok, *okres, *plik;
    } przypadki[] = {{"07", "4", "jb_frSprZ_2007.frf"}, {"08", "1", "jb_frSprZ.frf"}, {"13", "4", "jb_frSprZ2013.frf"}};
    for (const auto &p : przypadki)
        EXPECT_EQ(plikSzablonu(DrukZ::SzablonZ(0), QString::fromLatin1(p.rok), QString::fromLatin1(p.okres)),
                  QString::fromLatin1(p.plik))
            << p.rok;
}

TEST_F(WydrukZ, TheFormBefore2008PrintsPartsFourAndFiveFromTheYear2005)
{
    // "04" is without parts 4 and 5, "05" has them with the KPB1 amount, and "07" has them with an
    // "X" in its place.
    for (const char *r : {"04", "05", "07"}) {
        const QString rok = QString::fromLatin1(r);
        const int id = raport(kJb, 0, true, QStringLiteral("Z"), QStringLiteral("4"), rok);
        // E12KI is filled on purpose with an amount that occurs nowhere else, so that the check
        // for 99,00 can tell that it stays off the printout.
        wiersz(QStringLiteral("JBZ2"), id, kJb,
               {{"E", 1234567.89}, {"E41ZF", 5.0}, {"E12KI", 99.0}, {"F7U", 7.0}, {"F12", 12.0},
                {"UWAGI", QStringLiteral("Obligacje wykupiono przed terminem")}},
               QStringLiteral("4"), rok);
        wiersz(QStringLiteral("JBZ2PW"), id, kJb,
               {{"LP", 1}, {"PI", QStringLiteral("i")}, {"PWN", 1000.0}, {"PWE", QStringLiteral("EUR")},
                {"PDE", QDate(2004, 1, 10)}, {"PDW", QDate(2010, 1, 10)}},
               QStringLiteral("4"), rok);
        wiersz(QStringLiteral("JBZ2KZ"), id, kJb,
               {{"LP", 1}, {"KZN", 500.0}, {"KZW", QStringLiteral("USD")}, {"KZO", 4.5}, {"KDZ", QDate(2003, 5, 1)},
                {"KDS", QDate(2012, 5, 1)}},
               QStringLiteral("4"), rok);
        // KPB1 is stored as 13 for all three years, so the "X" of 2007 comes from the form and not
        // from an empty column.
        wiersz(QStringLiteral("JBZ2KP"), id, kJb, {{"LP", 1}, {"KPB", 11.0}, {"KPB1", 13.0}, {"KPI2D", 14.0}},
               QStringLiteral("4"), rok);
        // The flags 1 and 0 are expected in print as "tak" and "nie".
        wiersz(QStringLiteral("JBZ2ZB"), id, kJb, {{"LP", 1}, {"ZBAN", 300.0}, {"ZBAU", 1}, {"ZBBN", 400.0}, {"ZBBU", 0}},
               QStringLiteral("4"), rok);
        int strony = 0;
        const QString tekst = wydruk(0, id, rok, QStringLiteral("4"), strony);
        const bool czesci = rok >= QLatin1String("05");
        // Adds the year to failures below, as most of those checks do not print it themselves.
        SCOPED_TRACE(r);
        // Hiding the pages of parts 4 and 5 takes two pages off the seven.
        EXPECT_EQ(strony, czesci ? 7 : 5) << tekst.toStdString();
        // The date is cut after "20" so that one phrase fits the three years of the loop.
        for (const char *t : {"SPRAWOZDANIE Rb-Z", "o stanie zobowiązań według tytułów dłużnych oraz poręczeń i gwarancji",
                              "31 grudnia 20", "Gminny Zespół Oświaty w Łęcznej", "REGIONALNA IZBA",
                              "Zobowiązania według tytułów dłużnych", "Poręczenia i gwarancje",
                              "Wyemitowane papiery wartościowe", "Kredyty zagraniczne", "i - indeksowane", "2004-01-10",
                              "2012-05-01", "Obligacje wykupiono przed terminem", "(kierownik jednostki)"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(WydrukTestowy::kwotaWydrukowana(tekst, QStringLiteral("1 234 567,89"))) << tekst.toStdString();
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("E41."), QStringLiteral("dostaw towarów i usług"), QStringLiteral("5,00")}));
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("F2"), QStringLiteral("7,00")}));
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("1"), QStringLiteral("1 000,00"), QStringLiteral("EUR")}));
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("500,00"), QStringLiteral("USD"), QStringLiteral("4,50")}));
        // No cell of the form: not printed.
        EXPECT_FALSE(tekst.contains(QStringLiteral("99,00")));
        EXPECT_EQ(tekst.contains(QStringLiteral("Część 4. Kredyty i pożyczki")), czesci);
        EXPECT_EQ(tekst.contains(QStringLiteral("Część 5.")), czesci);
        // For 2004 the contract is stored too, but its row must be missing because the page that
        // holds it is hidden.
        EXPECT_EQ(wJednejLinii(tekst, {QStringLiteral("1"), QStringLiteral("300,00"), QStringLiteral("tak"),
                                       QStringLiteral("400,00"), QStringLiteral("nie")}),
                  czesci);
        if (czesci) {
            // The co-financing from the state budget is not reported from mid-2006 on.
            const QString kpb1 = rok == QLatin1String("05") ? QStringLiteral("13,00") : QStringLiteral("X");
            EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("(udział własny):"), kpb1})) << tekst.toStdString();
            EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("na pokrycie wydatków unijnych"), QStringLiteral("14,00")}));
        }
        // arg() replaces both marks with the same number, so this looks for the footer of the last
        // page, such as "Strona 7 z 7".
        EXPECT_TRUE(tekst.contains(QStringLiteral("Strona %1 z %1").arg(strony)));
    }
}

TEST_F(WydrukZ, TheReceivablesFormBefore2008PrintsItsMatrixOnOnePage)
{
    const QString rok = QStringLiteral("06");
    const int id = raport(kJb, 0, true, QStringLiteral("N"), QStringLiteral("2"), rok);
    // The remark differs from the template's own "od dłużników zagranicznych", so finding it shows
    // that the saved remarks of type "N" reach the printout.
    wiersz(QStringLiteral("JBN2"), id, kJb,
           {{"N", 2500.5}, {"N3KC", 17.0}, {"N41ZF", 3.25}, {"UWAGI", QStringLiteral("Należności od kontrahentów zagranicznych")}},
           QStringLiteral("2"), rok);
    int strony = 0;
    // The variant 0 is ignored for "N", and the signing flag is given only to reach the type
    // parameter behind it. The period is before 2008, but the page switches are skipped because
    // they apply to "Z" alone.
    const QString tekst = wydruk(0, id, rok, QStringLiteral("2"), strony, false, QStringLiteral("N"));
    EXPECT_EQ(strony, 1) << tekst.toStdString();
    for (const char *t : {"SPRAWOZDANIE Rb-N", "o stanie należności", "30 czerwca 2006", "Należności według tytułów",
                          "od dłużników zagranicznych", "Należności od kontrahentów zagranicznych", "(kierownik jednostki)"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("N. NALEŻNOŚCI WG TYTUŁÓW"), QStringLiteral("2 500,50")})) << tekst.toStdString();
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("N3."), QStringLiteral("17,00")}));
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("N41."), QStringLiteral("3,25")}));
}

} // namespace
