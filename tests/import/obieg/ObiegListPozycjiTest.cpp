// The export wizard's packages of the position-list reports (Rb-N with its
// three tables, Rb-ZN, F-Zzf, Rb-WS) and of Rb-27ZZ (two tables), read back:
// every header and every row in the buffer equals the database's row it came
// from in every column the buffer copy shares with the main table (amounts to
// the cent), the identifiers apart, and each row is in its own table; Rb-ZN
// and Rb-27ZZ find their plan row again by their budget part.
#include "ObiegBazy.h"
#include "core/schema/SchemaCatalogue.h"
#include "dispatch/PaczkaXml.h"
#include "import/xml/TdtmUnArchXJB.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "reports/framework/BazaWzorcowa.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace import;

namespace {

// Every row the fixture writes carries kJst and kJb. kBuf goes to the reader, and the queries then
// use it as BUF_ID to pick out what was read.
constexpr int kJst = 201011;
constexpr int kBuf = 11;
constexpr int kJb = 21;

// The columns of a main table that its buffer copy shares, without the identifiers.
QStringList wspolne(const QString &tabela)
{
    // Both lookups are dereferenced without a test, so the table must be in the catalogue together
    // with its BUF_ twin.
    const auto glowna = SchemaCatalogue().tableAt(tabela);
    const auto bufor = SchemaCatalogue().tableAt(QStringLiteral("BUF_") + tabela);
    QStringList k;
    // The names keep the main table's column order. The selects on both sides use the same list,
    // so their values can be compared by position.
    for (const auto &c : glowna->columns)
        if (bufor->column(c.name) && c.name != QLatin1String("IDSPRAW") && c.name != QLatin1String("ID_JB") && c.name != QLatin1String("IDD"))
            k << c.name;
    return k;
}

class ObiegListPozycjiTest : public ObiegBazy {
protected:
    void SetUp() override
    {
        // The ASSERT in the base SetUp leaves only that function. Without the check that follows,
        // a database that did not open would be used here through a null pointer.
        ObiegBazy::SetUp();
        if (HasFatalFailure())
            return;
        wstaw(QStringLiteral("JBOBS"), {{"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"ID_JST", kJst}, {"ID_JB", kJb}, {"IDWYK", "01"},
                                        {"NAZWA", QStringLiteral("Zespół Szkół – Łąka")}, {"REGON", "333333333"}, {"REGON_2", "00021"},
                                        {"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}, {"TYPJST", "G"}});
    }


    // Writes a header and its JBSPRAWAKT row. Both must carry the same unit, period, type, PODTYP
    // and version. STAMP and UWAGI contain the id, so a header swapped for another one shows up as
    // a difference.
    void sprawozdanie(int id, const char *typ, int podtyp)
    {
        wstaw(QStringLiteral("JBSPRAWOZD"),
              {{"IDSPRAW", id}, {"ID_JB", kJb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"TYPSPR", typ},
               {"PODTYP", podtyp}, {"WERSJA", 3}, {"DATAROZP", QDate(2020, 1, 2)}, {"DATAZAK", QDate(2020, 1, 10)},
               {"DAT_SKW", QDate(2020, 1, 9)}, {"OPERATOR", "ADM"}, {"AUTOSUM", "T"}, {"STAMP", QStringLiteral("S%1").arg(id)},
               {"UWAGI", QStringLiteral("nagłówek %1").arg(id)}, {"ZRODLODAN", "M"}, {"CZAST", 0}});
        wstaw(QStringLiteral("JBSPRAWAKT"), {{"ID_JB", kJb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0},
                                             {"TYPSPR", typ}, {"PODTYP", podtyp}, {"WERSJA", 3}, {"IDSPRAW", id}, {"PRZEKAZ", "1"}, {"CZAST", 0}});
    }
    // The map is taken by value, so the keys added here do not reach the caller's list. An insert
    // replaces a value the caller gave under the same name.
    void wiersz(const QString &tabela, int idSpraw, QVariantMap w)
    {
        w.insert(QStringLiteral("IDSPRAW"), idSpraw);
        w.insert(QStringLiteral("ID_JB"), kJb);
        w.insert(QStringLiteral("ID_JST"), kJst);
        // The unit's REGON and codes, as the program writes its rows.
        w.insert(QStringLiteral("REGON"), "333333333");
        w.insert(QStringLiteral("REGON_2"), "00021");
        // Only the first element spells out std::pair. It fixes the element type as two const char
        // pointers, which the other braces are then converted to.
        for (const auto &[k, v] : {std::pair{"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}})
            w.insert(QLatin1String(k), QLatin1String(v));
        // The period has to match the header's: KWARTAL here holds the "4" that the header keeps
        // in OKRES.
        w.insert(QStringLiteral("ROK"), "19");
        w.insert(QStringLiteral("KWARTAL"), "4");
        wstaw(tabela, w);
    }
    // The rows of a select, every value as a comparable text, amounts to the cent.
    std::vector<std::string> teksty(const QString &sql, const QVariantList &w)
    {
        std::vector<std::string> r;
        for (const QVariantList &x : wiersze(sql, w)) {
            QStringList k;
            // Doubles are rounded before they are printed, so the last bits of a binary value
            // cannot make two equal amounts differ: 1234.567 becomes "1234.57" and -0.1 becomes
            // "-0.10".
            for (const QVariant &v : x)
                k << (v.typeId() == QMetaType::Double ? QString::number(std::round(v.toDouble() * 100.0) / 100.0, 'f', 2)
                                                      : testing_support::tekst(v));
            r.push_back(k.join(QStringLiteral(" | ")).toStdString());
        }
        return r;
    }

};

// All five reports are stored first, then each type makes its own trip: export, check of the
// package, reading into the buffer, and comparison of header, rows and, for a planned report, the
// plan row.
TEST_F(ObiegListPozycjiTest, PaczkaKreatoraWracaJakoWierszeBazy)
{
    struct Raport {
        const char *typ;
        int id, podtyp;
        // Pairs of a main table and the values of one row, in the order of insertion. A table may
        // occur more than once.
        QList<QPair<QString, QVariantMap>> wiersze;
    };
    // The values are picked for what a text format can spoil: Polish letters, the characters XML
    // must escape, a third decimal, a negative amount and 1000000000.01, which needs twelve digits
    // to keep its cent.
    const QList<Raport> raporty = {
        {"N", 301, 0,
         {{"JBN21", {{"ID_S_SPRPO", 345}, {"NAZWA", QStringLiteral("N1.1. krótkoterminowe")}, {"K_0", 1234.567}, {"ZF", -0.1},
                     {"KOLEJ", 101010}, {"PARENT", 344}, {"UWAGI", QStringLiteral("żółć <&> \"x\"")}}},
          {"JBN21", {{"ID_S_SPRPO", 346}, {"NAZWA", QStringLiteral("N1.2. długoterminowe")}, {"KO", 5.0}}},
          {"JBN21B", {{"ID_S_SPRPO", 999}, {"NAZWA", QStringLiteral("poręczenia")}, {"K_0", 7.0}, {"Z", 2.5}}}}},
        {"ZN", 302, 77,
         {{"JBZN2", {{"ID_S_SPRPO", 362}, {"PODTYPSPR", "ZNZ"}, {"CZESC", "85/02"}, {"NAZWA", QStringLiteral("E2.1. krótkoterminowe")}, {"K_0", 10.0}}},
          {"JBZN2", {{"ID_S_SPRPO", 371}, {"PODTYPSPR", "ZNN"}, {"CZESC", "85/02"}, {"KD", 0.07}}}}},
        {"FJ", 303, 0,
         {{"JBFJ", {{"ID_S_SPRPO", 382}, {"NAZWA", QStringLiteral("1. Zwiększenia")}, {"PREV", 1.0}, {"CURR", 2.0}, {"POGRUB", "N"},
                    {"MNOZNIKSUM", -1.0}, {"KOLEJ", 110000}, {"PARENT", 379}}}}},
        {"WS", 304, 0, {{"JBWS", {{"ID_S_SPRPO", 8004}, {"NAZWA", QStringLiteral("02 Infrastruktura")}, {"CURR", 1e9 + 0.01}}}}},
        {"RBZZ", 305, 78,
         {{"JBRBZZ", {{"CZESC", "85/02"}, {"DZIAL", "750"}, {"ROZDZIAL", "75011"}, {"PAR", "2350"}, {"STATUS", "0"}, {"R1", 100.0}, {"R4", 50.5}}},
          {"JBRBZZDU", {{"DU", "A"}, {"CZESC", "85/02"}, {"DZIAL", "852"}, {"ROZDZIAL", "85203"}, {"R2", 7.0}}},
          {"JBRBZZDU", {{"DU", "B"}, {"CZESC", "85/02"}, {"DZIAL", "852"}, {"ROZDZIAL", "85203"}, {"R5", 8.0}}}}},
    };
    // The five reports share one unit and one period, so the export has only the type to tell them
    // apart.
    for (const Raport &r : raporty) {
        sprawozdanie(r.id, r.typ, r.podtyp);
        for (const auto &[tabela, w] : r.wiersze)
            wiersz(tabela, r.id, w);
    }
    wysylka::TdtmArchX eksport(baza(), m_dir.filePath(QStringLiteral("temp")));
    // One reader serves all the packages, so each reading has to clear what the one before it left
    // in the buffer. The single header expected below depends on that.
    TdtmUnArchXJB czytnik(baza(), kBuf);
    for (const Raport &r : raporty) {
        const QString typ = QString::fromLatin1(r.typ);
        SCOPED_TRACE(r.typ);
        // A planned report takes the PODTYP of this buffer's plan row (checked below).
        QStringList kn = wspolne(QStringLiteral("JBSPRAWOZD"));
        // N, FJ and WS have PODTYP 0 and keep the column in the comparison. ZN (77) and RBZZ (78)
        // drop it.
        if (r.podtyp)
            kn.removeAll(QStringLiteral("PODTYP"));
        // Read before the package is written, so that nothing the export changes in the header
        // gets into the expected text.
        const auto naglowek = teksty(QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kn.join(u',')), {r.id});
        const QString plik = eksport.NazwaPlikuXml(typ, QStringLiteral("19"), QStringLiteral("4"), kJb);
        // The list must hold this report alone, although four others of the same unit and period
        // are stored. The steps below need the file, hence ASSERT.
        ASSERT_EQ(eksport.ZapiszPaczke(plik, typ, QStringLiteral("19"), QStringLiteral("4"), kJb).zapisane, QList<int>{r.id});
        ASSERT_TRUE(StaryFormatPaczki(plik));
        ASSERT_TRUE(czytnik.WczytajPlikXml(plik)) << czytnik.Blad().toStdString();
        EXPECT_TRUE(czytnik.Zdarzenia().isEmpty()) << czytnik.Zdarzenia().value(0).opis.toStdString();
        const auto buf = wiersze(QStringLiteral("SELECT IDSPRAW, ID_JB FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf});
        ASSERT_EQ(buf.size(), 1);
        // The buffer gives the report an IDSPRAW of its own, and the header and rows are looked up
        // by it from here on.
        const int idBuf = buf.at(0).at(0).toInt();
        // The unit gets a temporary negative number, which starts again at -1 with each package.
        EXPECT_EQ(buf.at(0).at(1).toInt(), -1);
        EXPECT_EQ(teksty(QStringLiteral("SELECT %1 FROM BUF_JBSPRAWOZD WHERE IDSPRAW=?").arg(kn.join(u',')), {idBuf}), naglowek);
        // Counts the rows compared. Two empty results would also be equal, so the total is checked
        // against the rows inserted, for example 2 in JBN21 and 1 in JBN21B for type N.
        qsizetype porownane = 0;
        for (const QString &t : wysylka::TdtmArchX::TabeleTypu(typ)) {
            // A table the database lacks is passed over here. If the test had put rows in it, the
            // count after the loop would fall short.
            if (!baza().tableExists(t))
                continue;
            const QString k = wspolne(t).join(u',');
            const auto oczekiwane = teksty(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(k, t), {r.id});
            // The ID_JB=-1 condition also checks the unit: a row stored under another number would
            // be missing from the result.
            EXPECT_EQ(teksty(QStringLiteral("SELECT %1 FROM BUF_%2 WHERE BUF_ID=? AND IDSPRAW=? AND ID_JB=-1 ORDER BY IDD").arg(k, t), {kBuf, idBuf}),
                      oczekiwane)
                << t.toStdString();
            porownane += qsizetype(oczekiwane.size());
        }
        EXPECT_EQ(porownane, r.wiersze.size());
        if (r.podtyp) {
            // The plan row of its budget part, under the buffered unit.
            EXPECT_EQ(teksty(QStringLiteral("SELECT P.TYPSPR, P.VAL1, P.DZIAL, P.ROZDZIAL, P.ID_JB FROM BUF_JBSPRAWPLAN P JOIN "
                                            "BUF_JBSPRAWOZD S ON S.PODTYP=P.PODTYP AND S.BUF_ID=P.BUF_ID WHERE S.IDSPRAW=? AND P.BUF_ID=?"),
                             {idBuf, kBuf}),
                      teksty(QStringLiteral("SELECT TYPSPR, '85/02', NULL, NULL, -1 FROM JBSPRAWOZD WHERE IDSPRAW=?"), {r.id}));
        }
    }
}

} // namespace
