// The common print variables over rows given by the test.
#include "../TypyTestowe.h"
#include "platform/db/MemTable.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using db::FieldType;

// Builds an open in-memory table owned by the caller, with at most one row. The values must follow
// the order of the fields; an empty list leaves the table without rows, as the electronic
// signatures start out.
std::unique_ptr<db::MemTable> tabelaZmiennych(const QVector<db::FieldDef> &pola, const QVariantList &wiersz)
{
    auto t = std::make_unique<db::MemTable>();
    t->addFieldDefs(pola);
    t->createTable();
    t->open();
    if (!wiersz.isEmpty())
        t->appendRecord(wiersz);
    return t;
}

// Holds one row each of header, unit and signatories, and points z at them. Tests change the rows
// or z and then ask for a variable through zmienna(), so each question sees the current state.
class Zmienne : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZadeklarujTypyTestowe();
        naglowek = tabelaZmiennych({{"TYPSPR", FieldType::String, 4}, {"Stamp", FieldType::String, 20}, {"WERSJA", FieldType::Integer},
                           {"NoData", FieldType::String, 1}, {"ROK", FieldType::String, 2}, {"OKRES", FieldType::String, 1},
                           {"CZAST", FieldType::Integer}},
                          {"W", "2019-10-01 12:00", 0, "N", "19", "4", 0});
        jednostki = tabelaZmiennych({{"NAZWA", FieldType::String, 100}, {"REGON", FieldType::String, 9}, {"REGON_2", FieldType::String, 5}},
                           {"Szkoła Podstawowa nr 1", "123456789", "00012"});
        podpisy = tabelaZmiennych({{"SKARBNIK", FieldType::String, 60}, {"PRZEWZARZ", FieldType::String, 60}},
                         {"Anna Nowak", "Jan Kowalski"});
        epodpisy = tabelaZmiennych({{"ROLA", FieldType::String, 60}, {"ZUPOWAZNIENIA", FieldType::Integer},
                           {"PODPISUJACY", FieldType::String, 60}},
                          {});
        // z takes plain pointers; the tables stay owned by the members declared before it, which
        // are therefore destroyed after it.
        z.Naglowek = naglowek.get();
        z.JBObs = jednostki.get();
        z.Podpisy = podpisy.get();
        // The two callbacks count their calls, so that a test can check that each opening is
        // matched by a closing.
        z.OtworzEPodpisy = [this] {
            ++otwarcia;
            return epodpisy.get();
        };
        z.ZamknijEPodpisy = [this] { ++zamkniecia; };
    }
    QVariant zmienna(const QString &nazwa, const QString &typ = {})
    {
        // The preset text survives when the name is not answered, which tells an unknown name from
        // one answered with an empty string.
        QVariant w = QStringLiteral("<bez odpowiedzi>");
        uRTUtilsJB::PodajZmiennaWydruku(nazwa, w, typ, z);
        return w;
    }
    // Changes one field of the header's current row; the value may be set only between edit() and
    // post().
    void ustaw(const char *pole, const QVariant &v)
    {
        naglowek->edit();
        naglowek->fieldByName(QString::fromLatin1(pole)).setValue(v);
        naglowek->post();
    }

    std::unique_ptr<db::MemTable> naglowek, jednostki, podpisy, epodpisy;
    ZrodlaZmiennychWydruku z;
    int otwarcia = 0, zamkniecia = 0;
};

} // namespace

TEST_F(Zmienne, StampOfAVersionAndItsCorrections)
{
    // Version 0 is the original report and prints the bare stamp; a correction number is added
    // from the version, here 2.
    EXPECT_EQ(zmienna("stopka"), "2019-10-01 12:00");
    ustaw("WERSJA", 2);
    EXPECT_EQ(zmienna("stopka"), "2019-10-01 12:00 Korekta Nr 2");
}

TEST_F(Zmienne, SymbolNegativeReportAndPeriod)
{
    EXPECT_EQ(zmienna("symbol_spraw"), "Rb-28S");            // the header's type
    EXPECT_EQ(zmienna("symbol_spraw", "D"), "Rb-27S");       // the type given
    // The answer here is a single space, not an empty string; the same holds for spraw_puste while
    // NoData is "N".
    EXPECT_EQ(zmienna("symbol_spraw", "U"), " ");
    EXPECT_EQ(zmienna("spraw_puste"), " ");
    ustaw("NoData", "T");
    EXPECT_EQ(zmienna("spraw_puste"), "Sprawozdanie negatywne");
    // Both come from the header row: period "4" ends on 31 December and year "19" is written out
    // as 2019.
    EXPECT_EQ(zmienna("data1"), "31 grudnia");
    EXPECT_EQ(zmienna("rok1"), "2019");
    EXPECT_EQ(zmienna("typ_jst"), "jednostki organizacyjnej");
    EXPECT_EQ(zmienna("nazwa_jb"), "Szkoła Podstawowa nr 1");
}

TEST_F(Zmienne, RegonOfTheUnitOrOfTheReport)
{
    // The two parts are joined: "123456789" and "00012" give 14 digits. Once the report's own
    // table is set it takes precedence over the unit's, and its empty second part leaves nine
    // digits.
    EXPECT_EQ(zmienna("regon"), "12345678900012");
    auto wlasny = tabelaZmiennych({{"REGON", FieldType::String, 9}, {"REGON_2", FieldType::String, 5}}, {"987654321", ""});
    z.TabelaSprawozdania = wlasny.get();
    EXPECT_EQ(zmienna("regon"), "987654321");
}

TEST_F(Zmienne, ExactNamesAndTrimmedUpperCaseNames)
{
    z.DrukujPodpisy = true;
    EXPECT_EQ(zmienna("  czydrukujpodpisy "), true);
    EXPECT_EQ(zmienna("skarbnik_podpis"), "Anna Nowak");
    EXPECT_EQ(zmienna(" PRZEWZARZ_PODPIS"), "Jan Kowalski");
    // The first group is matched exactly.
    EXPECT_EQ(zmienna("REGON"), "<bez odpowiedzi>");
    EXPECT_EQ(zmienna(" regon"), "<bez odpowiedzi>");
    EXPECT_EQ(zmienna("Stopka"), "<bez odpowiedzi>");
    // Without the print-signatories flag the names stay empty.
    z.DrukujPodpisy = false;
    // An empty string, not the preset text: the name is still recognised, only its value is
    // withheld.
    EXPECT_EQ(zmienna("SKARBNIK_PODPIS"), "");
}

TEST_F(Zmienne, ElectronicSignatureLines)
{
    // ZUPOWAZNIENIA = 1 puts the authorisation line before the name, separated by CR LF; with 0,
    // as in the rows added below, the name stands alone.
    epodpisy->appendRecord({"Zastępca skarbnika", 1, "Ewa Zięba"});
    EXPECT_EQ(zmienna("SKARBNIK_EPODPIS"), "z upoważnienia skarbnika\r\nEwa Zięba");
    EXPECT_EQ(zmienna("PRZEWZARZ_EPODPIS"), "");
    // The treasurer's prefixes in their order: "Główny" before "Zas".
    epodpisy->appendRecord({"główny księgowy", 0, "Olga Lis"});
    epodpisy->appendRecord({"KIEROWNIK jednostki", 0, "Jan Kowalski"});
    // The deputy's row comes first in the table, yet the "główny" row wins: the order of prefixes
    // decides, not that of the rows, and letter case is ignored.
    EXPECT_EQ(zmienna("skarbnik_epodpis"), "Olga Lis");
    EXPECT_EQ(zmienna("PRZEWZARZ_EPODPIS"), "Jan Kowalski");
    // Opened and closed once per question.
    EXPECT_EQ(otwarcia, 4);
    // Four electronic signature questions were asked, and the one that found no signer closed the
    // table as well.
    EXPECT_EQ(zamkniecia, 4);
}
