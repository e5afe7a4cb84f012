// The debt-by-title printouts: one printout of each form, plain and
// electronically signed, read from the saved report by the print module,
// laid out with the shipped template, written to PDF and read back with
// pdftotext (under pl_PL, on both storages).
#include "../../framework/druk/UruchomProgram.h"
#include "BazaPRB.h"
#include "reports/debt/debt-by-title/DrukPRB.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "support/TestDb.h"
#include "platform/db/MemTable.h"
#include "platform/print/RysowanieWydruku.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class WydrukPRB : public BazaPRB {
protected:
    void SetUp() override
    {
        BazaPRB::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));
    }
    void TearDown() override
    {
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawFoldery({});
        BazaPRB::TearDown();
    }

    // The printout of version `id` of the type as text, with the variables
    // of a test header and unit; the page count in `strony`.
    QString wydruk(const QString &typ, int wariant, int id, int &strony)
    {
        TRaportJB raport;
        const QString plik = SzablonyWydrukow::PlikSzablonu(DrukPRB::Szablon(typ, wariant), {}, {}, QDate(2019, 12, 31));
        if (!raport.WczytajWydruk(plik))
            return QStringLiteral("<no template %1>").arg(plik);
        DrukPRB::PrzygotujZbiory(*dmDrukJB::DtmDrukJB(), raport, typ, id);
        dmDrukJB::DtmDrukJB()->UwagiSprawozdania(raport, typ, id);

        db::MemTable naglowek, jednostka, podpisy;
        naglowek.addFieldDefs({{"TYPSPR", db::FieldType::String, 4}, {"Stamp", db::FieldType::String, 20},
                               {"WERSJA", db::FieldType::Integer}, {"NoData", db::FieldType::String, 1},
                               {"ROK", db::FieldType::String, 2}, {"OKRES", db::FieldType::String, 1}});
        naglowek.createTable();
        naglowek.appendRecord({typ, "2020-01-15 10:30", 0, "N", "19", "4"});
        jednostka.addFieldDefs({{"NAZWA", db::FieldType::String, 100}, {"REGON", db::FieldType::String, 9},
                                {"REGON_2", db::FieldType::String, 5}});
        jednostka.createTable();
        jednostka.appendRecord({"Zakład Gospodarki Komunalnej w Łęcznej", "123456789", ""});
        podpisy.addFieldDefs({{"ROLA", db::FieldType::String, 40}, {"ZUPOWAZNIENIA", db::FieldType::Integer},
                              {"PODPISUJACY", db::FieldType::String, 60}});
        podpisy.createTable();
        podpisy.appendRecord({"Skarbnik", 0, "Anna Księgowa"});
        podpisy.appendRecord({"Kierownik jednostki", 1, "Jan Kierownik"});
        ZrodlaZmiennychWydruku z;
        z.Naglowek = &naglowek;
        z.JBObs = &jednostka;
        z.TekstAdresata = QStringLiteral("REGIONALNA IZBA\rOBRACHUNKOWA");
        z.Wzor2010 = true;
        if (wariant == 1) {
            z.OtworzEPodpisy = [&podpisy]() -> const db::DataSet * { return &podpisy; };
            z.JestEPodpis = [] { return true; };
        }
        raport.Silnik.ustawObslugeZmiennych([&z](const QString &n, QVariant &w) {
            return uRTUtilsJB::PodajZmiennaWydruku(n, w, {}, z);
        });
        const druk::PrzygotowanyWydruk w = raport.Silnik.przygotuj();
        strony = int(w.strony.size());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(typ + QStringLiteral(".pdf"));
        if (!druk::RysowanieWydruku::zapiszPdf(w, pdf))
            return QStringLiteral("<no pdf>");
        const QString info = UruchomProgram(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts \\(A4\\)")))) << info.toStdString();
        return UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // Whether the text has the words in this order on one line of the layout.
    static bool wJednejLinii(const QString &tekst, const QStringList &slowa)
    {
        QStringList wzor;
        for (const QString &s : slowa)
            wzor << QRegularExpression::escape(s);
        return tekst.contains(QRegularExpression(wzor.join(QStringLiteral("[^\\n]*"))));
    }
    // The parts every printout has; the signers of the variant.
    static void czescWspolna(const QString &tekst, bool podpisany, int strony, const std::string &opis)
    {
        for (const char *t : {"31 grudnia 2019 roku", "Zakład Gospodarki Komunalnej w Łęcznej", "123456789", "REGIONALNA IZBA",
                              "Grupa jednostek: Jednostki budżetowe gminy"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << opis;
        EXPECT_EQ(tekst.contains(QStringLiteral("Dokument podpisany elektronicznie")), podpisany) << opis;
        EXPECT_EQ(tekst.contains(QStringLiteral("Anna Księgowa")), podpisany) << opis;
        EXPECT_EQ(tekst.contains(QStringLiteral("(kierownik jednostki)")), !podpisany) << opis;
        EXPECT_TRUE(tekst.contains(QStringLiteral("Strona 1 z %1").arg(strony))) << opis;
    }
};

TEST_F(WydrukPRB, TheReceivablesPrintoutShowsItsGridGroupAndRemarks)
{
    const int id = raport(QStringLiteral("PRBN"), plan(QStringLiteral("PRBN"), QStringLiteral("G1")));
    wiersz(QStringLiteral("JBPRBN"), id,
           {{"PT", QStringLiteral("G1")}, {"N", 1234567.89}, {"N1KR", 1000.5}, {"N41ZF", 3.0},
            {"UWAGI", QStringLiteral("Należności wymagalne ściągnięto w styczniu")}});
    for (const int wariant : {0, 1}) {
        const std::string opis = "PRBN " + std::to_string(wariant);
        int strony = 0;
        const QString tekst = wydruk(QStringLiteral("PRBN"), wariant, id, strony);
        ASSERT_GE(strony, 1) << tekst.toStdString();
        czescWspolna(tekst, wariant == 1, strony, opis);
        for (const char *t : {"SPRAWOZDANIE O STANIE NALEŻNOŚCI (BP)", "z tego od dłużników krajowych",
                              "od dłużników zagranicznych", "Należności wymagalne ściągnięto w styczniu"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("N"), QStringLiteral("1 234 567,89")})) << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("N1"), QStringLiteral("1 000,50")})) << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("N41"), QStringLiteral("dostaw towarów i usług"), QStringLiteral("3,00")}))
            << opis;
    }
}

TEST_F(WydrukPRB, TheLiabilitiesPrintoutShowsItsGridsAndBothLists)
{
    const int id = raport(QStringLiteral("PRBZ"), plan(QStringLiteral("PRBZ"), QStringLiteral("G1")));
    wiersz(QStringLiteral("JBPRBZE"), id, {{"PT", QStringLiteral("G1")}, {"E", 500.0}, {"E3KO", 250.25}});
    wiersz(QStringLiteral("JBPRBZF"), id, {{"PT", QStringLiteral("G1")}, {"F5", 77.0}, {"F7U", 8.5}});
    wiersz(QStringLiteral("JBPRBZP"), id,
           {{"LP", 2}, {"PRI", QStringLiteral("z")}, {"PWN", 300.0}, {"PWE", QStringLiteral("EUR")},
            {"PDE", QDate(2019, 3, 4)}, {"PDW", QDate(2024, 3, 4)}});
    wiersz(QStringLiteral("JBPRBZP"), id, {{"LP", 1}, {"PRI", QStringLiteral("s")}, {"PWN", 400.0}, {"PWE", QStringLiteral("PLN")}});
    wiersz(QStringLiteral("JBPRBZK"), id,
           {{"LP", 1}, {"KZN", 900.0}, {"KZW", QStringLiteral("CHF")}, {"KZO", QStringLiteral("z")}, {"KZP", 2.75},
            {"KDZ", QDate(2015, 6, 1)}, {"KDS", QDate(2030, 6, 1)}});
    for (const int wariant : {0, 1}) {
        const std::string opis = "PRBZ " + std::to_string(wariant);
        int strony = 0;
        const QString tekst = wydruk(QStringLiteral("PRBZ"), wariant, id, strony);
        ASSERT_GE(strony, 1) << tekst.toStdString();
        czescWspolna(tekst, wariant == 1, strony, opis);
        for (const char *t : {"SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ (BP)", "A. Zobowiązania według tytułów dłużnych",
                              "B. Poręczenia i gwarancje", "C. Wyemitowane papiery wartościowe", "D. Kredyty zagraniczne",
                              "z tego wobec wierzycieli krajowych", "2024-03-04", "2030-06-01"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("E3"), QStringLiteral("przyjęte depozyty"), QStringLiteral("250,25")}))
            << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("F5"), QStringLiteral("77,00")})) << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("o zmiennej stopie procentowej"), QStringLiteral("300,00"),
                                         QStringLiteral("EUR")}))
            << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("900,00"), QStringLiteral("CHF"), QStringLiteral("2,75")})) << opis;
        // The securities by their numbers.
        EXPECT_LT(tekst.indexOf(QStringLiteral("400,00")), tekst.indexOf(QStringLiteral("300,00"))) << opis;
    }
}

} // namespace
