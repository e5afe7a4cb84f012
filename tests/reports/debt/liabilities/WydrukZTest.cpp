// The Rb-Z printouts: the template file of each variant for a period (the
// version rows the database is built with), and one printout of each form
// read from the saved report by the print module, laid out with the shipped
// template, written to PDF and read back with pdftotext (under pl_PL, on
// both storages).
#include "../../framework/druk/WydrukTestowy.h"
#include "BazaZobowiazan.h"
#include "reports/debt/liabilities/DrukZ.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "support/TestDb.h"

#include <QStandardPaths>

namespace {

class WydrukZ : public BazaZobowiazan {
protected:
    void SetUp() override
    {
        BazaZobowiazan::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        // The template versions as the session looks them up, on the fixture's database.
        SzablonyWydrukow::UstawWyszukiwanieWersji([this](const QString &obiekt, const QString &rok, const QString &okres,
                                                         const QDate &data) {
            const QVariant w = wartosc(QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU=? "
                                                      "AND DATAOD<=? AND DATADO>=?"),
                                       {obiekt, dataBazy(data), dataBazy(data)});
            Q_UNUSED(rok);
            Q_UNUSED(okres);
            return w.isNull() || w.toString().isEmpty() ? obiekt : w.toString();
        });
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));
    }
    void TearDown() override
    {
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr);
        SzablonyWydrukow::UstawFoldery({});
        BazaZobowiazan::TearDown();
    }
    QVariant dataBazy(const QDate &d) const { return data(d); }

    // The printout of version `id` of period rok/okres as text, with the
    // variables of a test header and unit; the page count in `strony`.
    QString wydruk(int wariant, int id, const QString &rok, const QString &okres, int &strony, bool ePodpis = false)
    {
        TRaportJB raport;
        const QString plik = SzablonyWydrukow::PlikSzablonu(DrukZ::SzablonZ(wariant), {}, {},
                                                            uOkresyKoniec(rok, okres));
        if (!raport.WczytajWydruk(plik))
            return QStringLiteral("<no template %1>").arg(plik);
        DrukZ::PrzygotujZbiory(*dmDrukJB::DtmDrukJB(), raport, id);
        dmDrukJB::DtmDrukJB()->UwagiSprawozdania(raport, QStringLiteral("Z"), id);

        WydrukTestowy w{QStringLiteral("Z"), rok, okres, QStringLiteral("Gminny Zespół Oświaty w Łęcznej"), ePodpis};
        w.wzor2010 = uOkresyKoniec(rok, okres) > QDate(2009, 12, 31);
        return w.tekst(raport, strony);
    }
    static QDate uOkresyKoniec(const QString &rok, const QString &okres);
    static bool wJednejLinii(const QString &tekst, const QStringList &slowa) { return WydrukTestowy::wJednejLinii(tekst, slowa); }
};

QDate WydrukZ::uOkresyKoniec(const QString &rok, const QString &okres)
{
    const int r = 2000 + rok.toInt();
    const int miesiac = okres == QLatin1String("1") ? 3 : okres == QLatin1String("2") ? 6 : okres == QLatin1String("3") ? 9 : 12;
    return QDate(r, miesiac, 1).addMonths(1).addDays(-1);
}

TEST_F(WydrukZ, EachVariantHasItsTemplateForThePeriod)
{
    const struct {
        const char *rok, *okres;
        int wariant;
        const char *plik;
    } przypadki[] = {
        {"08", "1", 0, "jb_frSprZ.frf"},         {"13", "3", 0, "jb_frSprZ.frf"},
        {"13", "4", 0, "jb_frSprZ2013.frf"},     {"19", "2", 0, "jb_frSprZ2013.frf"},
        {"13", "3", 1, "jb_frSprZ_epodpis.frf"}, {"13", "4", 1, "jb_frSprZ2013_epodpis.frf"},
    };
    for (const auto &p : przypadki) {
        const QString plik = SzablonyWydrukow::PlikSzablonu(DrukZ::SzablonZ(p.wariant), {}, {},
                                                            uOkresyKoniec(QString::fromLatin1(p.rok), QString::fromLatin1(p.okres)));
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
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234 567,89")));
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("E1.1"), QStringLiteral("1 000,50")}));
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("F3"), QStringLiteral("77,00")}));
    // Before 2010 the third row of section C; no section E.
    EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("na pokrycie wydatków unijnych:"), QStringLiteral("7,25")}));
    EXPECT_FALSE(tekst.contains(QStringLiteral("Dział E.")));
    // The contracts in their numbers' order.
    EXPECT_LT(tekst.indexOf(QStringLiteral("400,00")), tekst.indexOf(QStringLiteral("300,00")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Strona 1 z %1").arg(strony)));
}

TEST_F(WydrukZ, TheFormFrom2013PrintsSectionsCToFAndTheSignedVariantItsSigners)
{
    const QString rok = QStringLiteral("19");
    const int id = raport(kJb, 0);
    wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E3KD", 12.0}});
    wiersz(QStringLiteral("JBZ2KP"), id, kJb, {{"LP", 1}, {"KP_C3", 31.0}, {"KP_D2", 42.0}, {"KPB2", 53.0}, {"KPI2", 64.0}});
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 3}, {"LP", QStringLiteral("1")}, {"PARENT", 0}, {"JBREGON", QStringLiteral("111111111")}, {"URZAD", QStringLiteral("Szkoła Podstawowa w Zawieprzycach")}});
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 0}, {"LP", QStringLiteral("1.1")}, {"PARENT", 3}, {"URZAD", QStringLiteral("Przedszkole Samorządowe")}});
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
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("Wartość odsetek"), QStringLiteral("53,00"), QStringLiteral("64,00")}));
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("1.1"), QStringLiteral("Przedszkole Samorządowe")}));
        EXPECT_FALSE(tekst.contains(QStringLiteral("na pokrycie wydatków unijnych")));
        EXPECT_FALSE(tekst.contains(QStringLiteral("Zadania inwestycyjne")));
        EXPECT_EQ(tekst.contains(QStringLiteral("Dokument podpisany elektronicznie")), podpisany);
        EXPECT_EQ(tekst.contains(QStringLiteral("Anna Księgowa")), podpisany);
        EXPECT_EQ(tekst.contains(QStringLiteral("z upoważnienia kierownika jednostki")), podpisany);
        EXPECT_EQ(tekst.contains(QStringLiteral("(kierownik jednostki)")), !podpisany);
    }
}

} // namespace
