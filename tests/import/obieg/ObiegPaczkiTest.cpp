// The partial-reports package the export wizard writes (TdtmArchX), read
// back by the reader of the older layout: the reader is chosen by the
// package's head, and every unit, header and row in the buffer equals the
// database's row it came from in every column the buffer copy shares with the
// main table (amounts to the cent), the identifiers apart.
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

// kJst is the ID_JST of both units and all four reports. kBuf is the buffer the reader fills and
// the BUF_ID the comparisons select by.
constexpr int kJst = 201011;
constexpr int kBuf = 9;

// Brings a value to a form in which the main table and the buffer can be compared. NULL becomes an
// invalid QVariant, which normalne prints as "NULL". An empty string stays empty and so remains
// different from NULL.
QVariant normalna(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Double: {
        // Rounded to the cent: 1234.567 gives 1234.57.
        double x = std::round(v.toDouble() * 100.0) / 100.0;
        // A small negative amount rounds to minus zero: -0.001 gives -0.0. It compares equal to
        // 0.0 and is replaced by it, so that no sign gets into the text.
        return x == 0.0 ? 0.0 : x;
    }
    // Text that a driver returns as bytes is decoded, so that it equals the same text returned as
    // a string.
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QString: {
        QString s = v.toString();
        // Trailing spaces are dropped, because a fixed-width column pads its values and would
        // otherwise differ from one that does not.
        while (s.endsWith(u' '))
            s.chop(1);
        return s;
    }
    default:
        return v;
    }
}

// Stores two units with a D and a W report each. The tests take a Migawka of them and hold the
// buffer against it with porownaj after each package.
class ObiegPaczkiTest : public ObiegBazy {
protected:
    void SetUp() override
    {
        ObiegBazy::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the database is used.
        if (HasFatalFailure())
            return;
        // The REGON numbers must differ, since porownaj finds a buffered unit by its REGON. The
        // name carries an apostrophe, a dash and Polish letters through the package.
        jednostka(11, "Szkoła Podstawowa im. O'Neilla – Łąka", "111111111", "00011");
        jednostka(12, "Przedszkole nr 2", "222222222", "");
        // Unit 11: a D report (part 0) and a W report already sent; unit 12: the same types.
        sprawozdanie(101, 11, "D", QVariant());
        // The only report with a dispatch date. The other three have NULL there, so both cases go
        // through the package.
        sprawozdanie(102, 11, "W", QDateTime(QDate(2020, 1, 11), QTime(8, 15, 30)));
        sprawozdanie(103, 12, "D", QVariant());
        sprawozdanie(104, 12, "W", QVariant());
        // R11 is an explicit zero, which normalises to 0, while an amount that is not given reads
        // as NULL. The two must not be confused on the way. UWAGI adds a line break and characters
        // XML must escape.
        wiersz("JBD2", 101, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0830"}, {"PAR4", "0"}, {"STATUS", "0"},
                                  {"R1", 1234.567}, {"R4", -0.1}, {"R11", 0.0}, {"DAT_SKW", QDate(2019, 12, 31)},
                                  {"UWAGI", QStringLiteral("źdźbło <&> \"ŻÓŁW\"\nw dwóch wierszach")}});
        // Inserted after the row of section 801 though its own section is lower. Both sides are
        // read by IDD, so the order of the rows is compared as well.
        wiersz("JBD2", 101, 11, {{"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"PAR", "0690"}, {"R1", 10.0}});
        // 1000000000.01 needs twelve significant digits, so a shorter number format would lose the
        // cent.
        wiersz("JBD2", 103, 12, {{"DZIAL", "801"}, {"ROZDZIAL", "80104"}, {"PAR", "0830"}, {"R1", 99.99}, {"R4", 1e9 + 0.01}});
        wiersz("JBW2", 102, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "4010"}, {"KOD_GRPAR", "G1"}, {"R1", 50000.0},
                                  {"R4", 8123.45}, {"R14", 0.07}, {"DAT_SKW", QDate(2020, 1, 9)}});
        wiersz("JBW2", 102, 11, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "4110"}, {"R1", 1.0}});
        wiersz("JBW2", 104, 12, {{"DZIAL", "801"}, {"ROZDZIAL", "80104"}, {"PAR", "4210"}, {"R12U", 3.5}});
    }


    // The regon2 pointer must not be null, because its first character is read. An empty text is
    // stored as NULL, as for unit 12.
    void jednostka(int idJb, const char *nazwa, const char *regon, const char *regon2)
    {
        wstaw(QStringLiteral("JBOBS"),
              {{"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"ID_JST", kJst}, {"ID_JB", idJb}, {"IDWYK", "01"},
               {"NAZWA", QString::fromUtf8(nazwa)}, {"REGON", regon}, {"REGON_2", *regon2 ? QVariant(regon2) : QVariant()},
               {"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}, {"KODGUS", "1261011"}, {"OPERATOR", "ADM"},
               {"TSTAMP", QDateTime(QDate(2019, 10, 2), QTime(9, 30, 5))}, {"TYPJST", "G"}, {"LICZBAB", 3}, {"TYP_JB", "S"},
               {"NAZWA_S", QStringLiteral("SP %1").arg(idJb)}});
    }
    // Writes the header and its JBSPRAWAKT row with the same key. An invalid wyslane is stored as
    // NULL. STAMP and UWAGI contain the id, so a mix-up of headers is visible.
    void sprawozdanie(int id, int idJb, const char *typ, const QVariant &wyslane)
    {
        wstaw(QStringLiteral("JBSPRAWOZD"),
              {{"IDSPRAW", id}, {"ID_JB", idJb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0}, {"TYPSPR", typ},
               {"PODTYP", 0}, {"WERSJA", 2}, {"DATAROZP", QDate(2020, 1, 2)}, {"DATAZAK", QDate(2020, 1, 10)},
               {"DATAWYSLANIA", wyslane}, {"DAT_SKW", QDate(2020, 1, 9)}, {"OPERATOR", "ADM"},
               {"LASTMODIFY", QDateTime(QDate(2020, 1, 10), QTime(14, 1, 2))}, {"NODATA", "N"}, {"AUTOSUM", "T"}, {"COUNTB", 0},
               {"COUNTO", 2}, {"COUNTI", 1}, {"AKTUALNE", 1}, {"STAMP", QStringLiteral("ST%1").arg(id)},
               {"UWAGI", QStringLiteral("Uwagi nagłówka %1: żółć").arg(id)}, {"ZRODLODAN", "R"}, {"WERPROG", "4.1"}, {"CZAST", 0}});
        // IDSPRAW ties this row to the header above, so the unit, period, type and version have to
        // be the same in both.
        wstaw(QStringLiteral("JBSPRAWAKT"), {{"ID_JB", idJb}, {"ID_JST", kJst}, {"ROK", "19"}, {"OKRES", "4"}, {"OKRES2", 0},
                                             {"TYPSPR", typ}, {"PODTYP", 0}, {"WERSJA", 2}, {"IDSPRAW", id}, {"PRZEKAZ", "1"}, {"CZAST", 0}});
    }
    // Completes the given columns with the report, the unit and the period. What is set here
    // replaces a value of the same name in the caller's map.
    void wiersz(const char *tabela, int idSpr, int idJb, const QVariantMap &wartosci)
    {
        QVariantMap w = wartosci;
        w.insert(QStringLiteral("IDSPRAW"), idSpr);
        w.insert(QStringLiteral("ID_JB"), idJb);
        w.insert(QStringLiteral("ID_JST"), kJst);
        // The unit's REGON and codes, as the program writes its rows.
        w.insert(QStringLiteral("REGON"), idJb == 11 ? "111111111" : "222222222");
        // REGON and REGON_2 repeat what SetUp gave the two units. An id other than 11 gets the
        // values of unit 12, so a third unit would need its own case here.
        w.insert(QStringLiteral("REGON_2"), idJb == 11 ? QVariant(QStringLiteral("00011")) : QVariant());
        for (const auto &[k, v] : {std::pair{"WK", "12"}, {"PK", "61"}, {"GK", "01"}, {"GT", "1"}, {"PT", "1"}})
            w.insert(QLatin1String(k), QLatin1String(v));
        w.insert(QStringLiteral("ROK"), "19");
        w.insert(QStringLiteral("KWARTAL"), "4");
        wstaw(QString::fromLatin1(tabela), w);
    }

    // The columns of a main table that its buffer copy shares, without the identifiers.
    static QStringList wspolne(const QString &tabela)
    {
        // The table must be in the catalogue with a BUF_ twin, as both results are dereferenced
        // unchecked.
        const auto glowna = SchemaCatalogue().tableAt(tabela);
        const auto bufor = SchemaCatalogue().tableAt(QStringLiteral("BUF_") + tabela);
        QStringList k;
        // The order is the main table's, so one list serves the selects on both sides.
        for (const auto &c : glowna->columns)
            if (bufor->column(c.name) && c.name != QLatin1String("IDSPRAW") && c.name != QLatin1String("ID_JB")
                && c.name != QLatin1String("IDD"))
                k << c.name;
        return k;
    }
    // The rows of a select as texts "COLUMN=value; ..." (the values
    // normalised), so that a difference names its column.
    std::vector<std::string> normalne(const QString &sql, const QVariantList &w)
    {
        // Takes the column names from the statement itself. "SELECT " is 7 characters long; in
        // "SELECT ROK,OKRES FROM JBOBS" the " FROM " begins at 16, so the 9 characters "ROK,OKRES"
        // are split. The statement must therefore start exactly like that and list plain names
        // with commas and no spaces.
        const QStringList kolumny = sql.mid(7, sql.indexOf(QStringLiteral(" FROM ")) - 7).split(u',');
        std::vector<std::string> r;
        for (const QVariantList &x : wiersze(sql, w)) {
            QStringList pola;
            for (int i = 0; i < x.size(); ++i) {
                const QVariant v = normalna(x.at(i));
                // With fewer names than values, value(i) gives an empty name instead of failing.
                pola << kolumny.value(i) + u'=' + (v.isValid() ? v.toString() : QStringLiteral("NULL"));
            }
            r.push_back(pola.join(QStringLiteral("; ")).toStdString());
        }
        return r;
    }

    // Every unit, header and row of the snapshot of the database against the buffer.
    struct Migawka {
        QHash<int, std::string> jednostki;                       // ID_JB -> its JBOBS row
        QHash<int, QString> regony;                              // ID_JB -> its REGON
        QHash<int, std::string> naglowki;                        // IDSPRAW -> its header
        QHash<int, std::vector<std::string>> wierszeRaportu;     // IDSPRAW -> its rows by IDD
    };
    // Reads the expected texts from the main tables. Each id must exist there, since the first row
    // is taken without a check.
    Migawka migawka(const QList<int> &raporty)
    {
        Migawka m;
        const QString kj = wspolne(QStringLiteral("JBOBS")).join(u',');
        // Both units are always read, whichever reports are asked for.
        for (int j : {11, 12}) {
            m.jednostki.insert(j, normalne(QStringLiteral("SELECT %1 FROM JBOBS WHERE ID_JB=?").arg(kj), {j}).at(0));
            m.regony.insert(j, wiersze(QStringLiteral("SELECT REGON FROM JBOBS WHERE ID_JB=?"), {j}).at(0).at(0).toString());
        }
        const QString kn = wspolne(QStringLiteral("JBSPRAWOZD")).join(u',');
        for (int id : raporty) {
            m.naglowki.insert(id, normalne(QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(kn), {id}).at(0));
            const QString typ = wiersze(QStringLiteral("SELECT TYPSPR FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).at(0).at(0).toString();
            // Only D and W occur in this fixture. Another type would be looked for in JBW2, so it
            // would need a case here and in porownaj.
            const QString t = typ == QLatin1String("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2");
            m.wierszeRaportu.insert(
                id, normalne(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=? ORDER BY IDD").arg(wspolne(t).join(u','), t), {id}));
        }
        return m;
    }
    // The buffer's unit of a database unit (by its REGON), its reports by type.
    void porownaj(const Migawka &m, const QList<QPair<int, int>> &raporty, int jednostekWBuforze)
    {
        // The totals come first: the lookups below would not notice a unit or a report left over
        // from the package read before.
        EXPECT_EQ(wiersze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}).at(0).at(0).toInt(), jednostekWBuforze);
        EXPECT_EQ(wiersze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}).at(0).at(0).toInt(),
                  raporty.size());
        const QString kj = wspolne(QStringLiteral("JBOBS")).join(u',');
        const QString kn = wspolne(QStringLiteral("JBSPRAWOZD")).join(u',');
        for (const auto &[idJb, idSpraw] : raporty) {
            const QString regon = m.regony.value(idJb);
            // The buffer numbers its units anew, so the REGON from the snapshot is the link
            // between 11 or 12 and the temporary number.
            const auto tymczasowy = wiersze(QStringLiteral("SELECT ID_JB FROM BUF_JBOBS WHERE BUF_ID=? AND REGON=?"), {kBuf, regon});
            // A failed ASSERT leaves this function only. The test goes on with its next package.
            ASSERT_EQ(tymczasowy.size(), 1) << regon.toStdString();
            const int idBuf = tymczasowy.at(0).at(0).toInt();
            // Temporary unit numbers are negative, which keeps them apart from the database's own
            // 11 and 12.
            EXPECT_LT(idBuf, 0);
            EXPECT_EQ(normalne(QStringLiteral("SELECT %1 FROM BUF_JBOBS WHERE BUF_ID=? AND ID_JB=?").arg(kj), {kBuf, idBuf}).at(0),
                      m.jednostki.value(idJb))
                << "jednostka " << idJb;
            const QString typ = wiersze(QStringLiteral("SELECT TYPSPR FROM JBSPRAWOZD WHERE IDSPRAW=?"), {idSpraw}).at(0).at(0).toString();
            // Unit and type are enough to identify the header, as each unit has one report of a
            // type.
            const auto naglowek = wiersze(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND ID_JB=? AND TYPSPR=?"),
                                          {kBuf, idBuf, typ});
            ASSERT_EQ(naglowek.size(), 1) << "sprawozdanie " << idSpraw;
            const int idBufSpraw = naglowek.at(0).at(0).toInt();
            // Compared with the snapshot and not with the main table as it is now, because the
            // export may have changed the header since.
            EXPECT_EQ(normalne(QStringLiteral("SELECT %1 FROM BUF_JBSPRAWOZD WHERE IDSPRAW=?").arg(kn), {idBufSpraw}).at(0),
                      m.naglowki.value(idSpraw))
                << "sprawozdanie " << idSpraw;
            const QString t = typ == QLatin1String("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2");
            // The rows are compared as whole lists, so a missing, additional or reordered row
            // fails as well as a changed value.
            EXPECT_EQ(normalne(QStringLiteral("SELECT %1 FROM BUF_%2 WHERE BUF_ID=? AND IDSPRAW=? ORDER BY IDD").arg(wspolne(t).join(u','), t),
                               {kBuf, idBufSpraw}),
                      m.wierszeRaportu.value(idSpraw))
                << "wiersze sprawozdania " << idSpraw;
            // Every row carries its report's unit.
            EXPECT_EQ(wiersze(QStringLiteral("SELECT COUNT(*) FROM BUF_%1 WHERE IDSPRAW=? AND ID_JB<>?").arg(t), {idBufSpraw, idBuf})
                          .at(0).at(0).toInt(),
                      0);
        }
    }

};

// Three packages go through the same exporter and reader: D of both units, W of unit 11, and W of
// both. The number of units in the buffer has to go from 2 to 1 and back to 2, which shows that
// each reading replaces the one before.
TEST_F(ObiegPaczkiTest, PaczkaKreatoraWracaJakoWierszeBazy)
{
    wysylka::TdtmArchX eksport(baza(), m_dir.filePath(QStringLiteral("temp")));
    TdtmUnArchXJB czytnik(baza(), kBuf);
    // The snapshot before the packages mark the reports as sent: a package
    // carries the dispatch date read before.
    const Migawka m = migawka({101, 102, 103, 104});

    // D of every unit of the period: both units, each with its own report.
    const QString d = eksport.NazwaPlikuXml(QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), 0);
    // Unit 0 asks for every unit. The brackets around the list are needed because the preprocessor
    // would split the macro's arguments at the comma inside the braces.
    ASSERT_EQ(eksport.ZapiszPaczke(d, QStringLiteral("D"), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane, (QList<int>{101, 103}));
    ASSERT_TRUE(StaryFormatPaczki(d));
    ASSERT_TRUE(czytnik.WczytajPlikXml(d)) << czytnik.Blad().toStdString();
    EXPECT_TRUE(czytnik.Zdarzenia().isEmpty());
    // The units are numbered downwards from -1 in the order they are read.
    EXPECT_EQ(czytnik.Jednostki(), (QList<int>{-1, -2}));
    porownaj(m, {{11, 101}, {12, 103}}, 2);

    // W of one unit, from its own file in the folder given apart.
    const QString w = eksport.NazwaPlikuXml(QStringLiteral("W"), QStringLiteral("19"), QStringLiteral("4"), 11);
    // Report 102 already has a dispatch date and is still expected in the package.
    ASSERT_EQ(eksport.ZapiszPaczke(w, QStringLiteral("W"), QStringLiteral("19"), QStringLiteral("4"), 11).zapisane, QList<int>{102});
    ASSERT_TRUE(StaryFormatPaczki(w));
    // The reader gets the bare file name and the folder as two arguments, unlike the full path in
    // the other two readings.
    ASSERT_TRUE(czytnik.WczytajPlikXml(QFileInfo(w).fileName(), QFileInfo(w).path())) << czytnik.Blad().toStdString();
    porownaj(m, {{11, 102}}, 1);

    // W of both units.
    const QString w2 = m_dir.filePath(QStringLiteral("temp/obie.xml"));
    // 102 is exported a second time but still compared with the snapshot taken at the start, so
    // its shared columns must come out the same after the earlier export.
    ASSERT_EQ(eksport.ZapiszPaczke(w2, QStringLiteral("W"), QStringLiteral("19"), QStringLiteral("4"), 0).zapisane, (QList<int>{102, 104}));
    ASSERT_TRUE(czytnik.WczytajPlikXml(w2)) << czytnik.Blad().toStdString();
    porownaj(m, {{11, 102}, {12, 104}}, 2);
}

} // namespace
