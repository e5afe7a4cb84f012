// The debt-by-title printouts: one printout of each form, plain and
// electronically signed, read from the saved report by the print module,
// laid out with the shipped template, written to PDF and read back with
// pdftotext (under pl_PL, on both storages).
#include "../../framework/druk/WydrukTestowy.h"
#include "BazaPRB.h"
#include "reports/debt/debt-by-title/DrukPRB.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "support/TestDb.h"

#include <QStandardPaths>

namespace {

// Adds to the database fixture what a printout needs: the template folder, the template functions
// and the print data module. The folder and the module are reached through static calls, so they
// outlive a test object unless TearDown resets them.
class WydrukPRB : public BazaPRB {
protected:
    void SetUp() override
    {
        // The base goes first because the print module below is created on the address of its
        // database.
        BazaPRB::SetUp();
        // A skip leaves SetUp here and the test body doesn't run, but GoogleTest still calls
        // TearDown, which then releases a print module that was not created.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
        FunkcjeSzablonow::ZarejestrujFunkcjeFR();
        ASSERT_TRUE(dmDrukJB::DtmDrukJBUtworz(&baza()));
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the module was given the database's address, so it goes before
        // the base takes the database down.
        dmDrukJB::DtmDrukJBZwolnij();
        SzablonyWydrukow::UstawFoldery({});
        BazaPRB::TearDown();
    }

    // The printout of version `id` of the type as text; the page count in `strony`.
    QString wydruk(const QString &typ, int wariant, int id, int &strony)
    {
        TRaportJB raport;
        // The date is the last day of the reported quarter, the same day the printout must spell
        // out as "31 grudnia 2019 roku".
        const QString plik = SzablonyWydrukow::PlikSzablonu(DrukPRB::Szablon(typ, wariant), {}, {}, QDate(2019, 12, 31));
        if (!raport.WczytajWydruk(plik))
            return QStringLiteral("<no template %1>").arg(plik);
        // The data sets are prepared on a report that already holds its template, and both they
        // and the remarks must be in place before tekst() lays the pages out.
        DrukPRB::PrzygotujZbiory(*dmDrukJB::DtmDrukJB(), raport, typ, id);
        dmDrukJB::DtmDrukJB()->UwagiSprawozdania(raport, typ, id);
        const WydrukTestowy w{typ, QStringLiteral("19"), QStringLiteral("4"),
                              QStringLiteral("Zakład Gospodarki Komunalnej w Łęcznej"), wariant == 1, true, {}};
        return w.tekst(raport, strony);
    }
    // Plain contains() would accept an amount printed in another row; this ties a label to the
    // amount beside it.
    static bool wJednejLinii(const QString &tekst, const QStringList &slowa) { return WydrukTestowy::wJednejLinii(tekst, slowa); }
    // The parts every printout has; the signers of the variant.
    static void czescWspolna(const QString &tekst, bool podpisany, int strony, const std::string &opis)
    {
        for (const char *t : {"31 grudnia 2019 roku", "Zakład Gospodarki Komunalnej w Łęcznej", "123456789", "REGIONALNA IZBA",
                              "Grupa jednostek: Jednostki budżetowe gminy"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << opis;
        // Comparing with the flag checks both ways: variant 1 must show the signature note and the
        // signer's name, variant 0 must show neither and keep the caption for a handwritten
        // signature.
        EXPECT_EQ(tekst.contains(QStringLiteral("Dokument podpisany elektronicznie")), podpisany) << opis;
        EXPECT_EQ(tekst.contains(QStringLiteral("Anna Księgowa")), podpisany) << opis;
        EXPECT_EQ(tekst.contains(QStringLiteral("(kierownik jednostki)")), !podpisany) << opis;
        // The total printed on the page must match the count the layout returned: with 2 pages the
        // text has "Strona 1 z 2".
        EXPECT_TRUE(tekst.contains(QStringLiteral("Strona 1 z %1").arg(strony))) << opis;
    }
};

TEST_F(WydrukPRB, TheReceivablesPrintoutShowsItsGridGroupAndRemarks)
{
    const int id = raport(QStringLiteral("PRBN"), plan(QStringLiteral("PRBN"), QStringLiteral("G1")));
    wiersz(QStringLiteral("JBPRBN"), id,
           {{"PT", QStringLiteral("G1")}, {"N", 1234567.89}, {"N1KR", 1000.5}, {"N41ZF", 3.0},
            {"UWAGI", QStringLiteral("Należności wymagalne ściągnięto w styczniu")}});
    // Both variants print the same stored row, so only the signature part may differ.
    for (const int wariant : {0, 1}) {
        const std::string opis = "PRBN " + std::to_string(wariant);
        int strony = 0;
        const QString tekst = wydruk(QStringLiteral("PRBN"), wariant, id, strony);
        // Without a template wydruk() returns before setting the count, so it is still 0 here and
        // the message shows the path that was tried.
        ASSERT_GE(strony, 1) << tekst.toStdString();
        czescWspolna(tekst, wariant == 1, strony, opis);
        for (const char *t : {"SPRAWOZDANIE O STANIE NALEŻNOŚCI (BP)", "z tego od dłużników krajowych",
                              "od dłużników zagranicznych", "Należności wymagalne ściągnięto w styczniu"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << opis;
        // 1234567.89 comes out with Polish grouping and a decimal comma; 1000.5 and 3.0 below are
        // padded to two decimals.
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
    // Number 2 is stored before number 1 on purpose: the order check at the end then can't pass on
    // insertion order alone.
    wiersz(QStringLiteral("JBPRBZP"), id,
           {{"LP", 2}, {"PRI", QStringLiteral("z")}, {"PWN", 300.0}, {"PWE", QStringLiteral("EUR")},
            {"PDE", QDate(2019, 3, 4)}, {"PDW", QDate(2024, 3, 4)}});
    // This security has no dates, so the list is also printed with null date fields.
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
        // The two dates are the later ones of each list, PDW of the security and KDS of the loan,
        // so each list must have printed its row.
        for (const char *t : {"SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ (BP)", "A. Zobowiązania według tytułów dłużnych",
                              "B. Poręczenia i gwarancje", "C. Wyemitowane papiery wartościowe", "D. Kredyty zagraniczne",
                              "z tego wobec wierzycieli krajowych", "2024-03-04", "2030-06-01"})
            EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << " " << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("E3"), QStringLiteral("przyjęte depozyty"), QStringLiteral("250,25")}))
            << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("F5"), QStringLiteral("77,00")})) << opis;
        // The stored code "z" in PRI must be printed as its wording, on the line with that
        // security's amount and currency.
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("o zmiennej stopie procentowej"), QStringLiteral("300,00"),
                                         QStringLiteral("EUR")}))
            << opis;
        EXPECT_TRUE(wJednejLinii(tekst, {QStringLiteral("900,00"), QStringLiteral("CHF"), QStringLiteral("2,75")})) << opis;
        // The securities by their numbers.
        EXPECT_LT(tekst.indexOf(QStringLiteral("400,00")), tekst.indexOf(QStringLiteral("300,00"))) << opis;
    }
}

} // namespace
