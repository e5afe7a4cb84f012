// Packages of the one-row reports (Rb-PDP, Rb-ST, Rb-NDS), of Rb-Z with its
// annexes, of the plan reports (Rb-30..34, Rb-50) and of Rb-UN and Rb-UZ read
// into this workstation's buffer: the columns each label fills, the rows each
// section gives, the plan rows and what is refused.
#include "BazaImportu.h"
#include "import/bufor/BuforImportu.h"
#include "import/xml/TdtmImport.h"
#include "platform/db/Statement.h"

using namespace import;

namespace {

// Buffer number the reader writes under. The helpers filter on it and every row they return or
// count carries it, so it has to be the same number that goes to TdtmImport and CzyscBufor.
constexpr int kBuf = 7;

// One reader serves a whole test, and the helpers read back from the database what it wrote.
// Googletest builds a new fixture object for each test, so headers, events and the last error
// never pass from one test to the next; within a test they belong to the reader and end only with
// it or with its next read.
class CzytnikiRaportowTest : public BazaImportu {
protected:
    void SetUp() override
    {
        // The reader is built on baza(), so the base fixture has to be set up first. The same
        // database stands for both arguments of TdtmImport here.
        BazaImportu::SetUp();
        czytnik = std::make_unique<TdtmImport>(baza(), baza(), kBuf);
    }
    // Kept as a pointer so that a test can put a new reader in its place between two packages, as
    // the Rb-NDS test does. Blad(), Zdarzenia() and Naglowki() are asked of it after a read.
    std::unique_ptr<TdtmImport> czytnik;

    // Wraps the report elements into a whole package, saves it and reads it; the result is that of
    // the read itself. The file name matters, because tests look for "paczka.xml, wiersz" in
    // messages. The default period is the fourth quarter of 2019, hence the KWARTAL "4" expected
    // below and the Rb-NDS form used from 2018. The unit's number has 14 digits, stored as REGON
    // "123456789" and REGON_2 "00011".
    bool wczytaj(const QByteArray &raporty, const QByteArray &okres = "<TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok>")
    {
        return czytnik->WczytajPaczke(zapisz(QStringLiteral("paczka.xml"), paczka(raporty, {}, "12345678900011", okres)));
    }
    // The condition is pasted after "WHERE BUF_ID=?", so it has to begin with AND, and its values
    // are bound after kBuf in the order of their question marks. Table and condition go in by one
    // arg call, which does not look for markers in the inserted text, so a LIKE 'A%' comes through
    // unchanged.
    int ile(const QString &tabela, const QString &warunek = {}, const QVariantList &w = {})
    {
        return liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?%2").arg(tabela, warunek.isEmpty() ? QString() : u' ' + warunek),
                      QVariantList{kBuf} + w);
    }
    // Rows as maps by column name. Map keys are case sensitive and the expectations name columns
    // in capitals, so the keys are raised to upper case whatever case the select gave them. The
    // order of the rows is the query's own, which is why tests that go by index sort by IDD or LP.
    QList<QVariantMap> mapy(const QString &sql, const QVariantList &w = {})
    {
        QList<QVariantMap> wynik;
        for (const QVariantMap &m : db::selectMaps(baza(), sql, w)) {
            QVariantMap g;
            for (auto it = m.cbegin(); it != m.cend(); ++it)
                g.insert(it.key().toUpper(), it.value());
            wynik << g;
        }
        return wynik;
    }
    // The only buffered row of a table.
    QVariantMap jedyny(const QString &tabela)
    {
        // The row count is an EXPECT and not an ASSERT, since a googletest ASSERT cannot stand in
        // a function that returns a value. With no row, value(0) gives an empty map instead of
        // reading past the list, so the test goes on and the failed count tells what went wrong.
        const auto w = mapy(QStringLiteral("SELECT * FROM %1 WHERE BUF_ID=?").arg(tabela), {kBuf});
        EXPECT_EQ(w.size(), 1) << tabela.toStdString();
        return w.value(0);
    }
    // Looks for a part of an event's text, case sensitive. Tests use it both ways: that something
    // was told, and that nothing of the kind was.
    bool zdarzenieZ(const QString &tekst)
    {
        for (const auto &z : czytnik->Zdarzenia())
            if (z.opis.contains(tekst))
                return true;
        return false;
    }
    // Expected values by column; an invalid QVariant: stored empty (NULL).
    static void porownaj(const QVariantMap &wiersz, const QList<QPair<const char *, QVariant>> &oczekiwane, const char *co)
    {
        // Only the columns listed are compared; the others may hold anything. The type of the
        // expected value picks the comparison: an empty QVariant asks for NULL, a double such as
        // 445.0 is compared as a number, and an int such as 445 or a text is compared as text.
        for (const auto &[kolumna, v] : oczekiwane) {
            // A column the row does not have gives an invalid QVariant, which also counts as NULL.
            // For doubles a NULL reads as 0, so an expected 0.0 says "no amount" and only
            // QVariant() tells NULL from 0. The stored text is trimmed before comparing, as
            // fixed-width columns come padded with spaces.
            const QVariant jest = wiersz.value(QLatin1String(kolumna));
            if (!v.isValid())
                EXPECT_TRUE(jest.isNull()) << co << " " << kolumna << " = " << jest.toString().toStdString();
            else if (v.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(jest.toDouble(), v.toDouble()) << co << " " << kolumna;
            else
                EXPECT_EQ(jest.toString().trimmed(), v.toString()) << co << " " << kolumna;
        }
    }
};

// The symbol and the element together pick the column. For "A5" the elements W, O, U, P and R go
// to A5W, U5, UU5, UUU5Z and UUU5R, while "A1" has names of its own, such as A1WP and UU1P. The
// amounts are built from the symbol and the element's place (A5's O is 52), so a value in a wrong
// column shows at once. "53,5" covers the decimal comma.
TEST_F(CzytnikiRaportowTest, PdpKolumnyWedlugEtykiety)
{
    const QByteArray wszystkie = "<W>1</W><O>2</O><U>3</U><P>4</P><R>5</R>";
    ASSERT_TRUE(wczytaj("<Rb-PDP Id=\"P1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje>\n"
                        "<Pozycja><Symbol>A1</Symbol>" + wszystkie + "</Pozycja>\n"
                        "<Pozycja><Symbol>A2</Symbol><W>21</W><O>22</O><U>23</U><P>24</P><R>25</R></Pozycja>\n"
                        "<Pozycja><Symbol>A5</Symbol><W>51</W><O>52</O><U>53,5</U><P>54</P></Pozycja>\n"
                        "<Pozycja><Symbol>A9</Symbol><W>91</W><O>92</O><U>93</U><P>94</P><R>95</R></Pozycja>\n"
                        "<Pozycja><Symbol>A111</Symbol><W>1111</W><U>1113</U><P>1114</P><R>1115</R></Pozycja>\n"
                        "<Pozycja><Symbol>A12</Symbol><W>121</W></Pozycja>\n"
                        "</Pozycje></Rb-PDP>\n"))
        << czytnik->Blad().toStdString();
    // PODTYP 0 marks a report without a plan entry; the plan reports below are checked to have
    // none with 0.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("AND TYPSPR='P' AND CZAST=0 AND PODTYP=0")), 1);
    const QVariantMap p = jedyny(QStringLiteral("BUF_JBP2"));
    // ID_JB -1 stands for a unit not yet matched with one of the database, while ID_JST is already
    // the database's own.
    porownaj(p,
             {{"A1WP", 1.0}, {"U1", 2.0}, {"UU1P", 3.0}, {"UUU1PZ", 4.0}, {"UUU1PR", 5.0},
              // "A2" carries its "W" only, whatever else the position holds.
              {"A2W", 21.0}, {"A3W", 0.0},
              // A value the position lacks is stored empty, not 0.
              {"A5W", 51.0}, {"U5", 52.0}, {"UU5", 53.5}, {"UUU5Z", 54.0}, {"UUU5R", QVariant()},
              {"A9W", 91.0}, {"UU9", 93.0}, {"UUU9Z", 94.0}, {"UUU9R", 95.0},
              {"A111W", 1111.0}, {"UU111", 1113.0}, {"UUU111Z", 1114.0}, {"UUU111R", 1115.0},
              {"ID_JB", -1}, {"ID_JST", kJst}, {"REGON", "123456789"}, {"REGON_2", "00011"}, {"KWARTAL", "4"}, {"WK", "12"}},
             "P2");
    // The wide row hangs on its header by IDSPRAW, and Naglowki() lists the headers the read made,
    // here just one.
    EXPECT_EQ(p.value(QStringLiteral("IDSPRAW")).toInt(), czytnik->Naglowki().value(0));
}

// The section counts as much as the label. In Stan a position without a symbol is the total, RJST,
// and "1." is RN. In Informacje "1." is RFP, and its position without a symbol holds 8, yet RJST
// stays 100. RJB and ROG have no position in the package and stay 0.
TEST_F(CzytnikiRaportowTest, StKolumnyWedlugSekcjiIEtykiety)
{
    ASSERT_TRUE(wczytaj("<Rb-ST Id=\"S1\"><Naglowek><WERSJA>1</WERSJA></Naglowek>\n"
                        "<Stan><Pozycja><K>100</K></Pozycja><Pozycja><Symbol>1.</Symbol><K>11</K></Pozycja>"
                        "<Pozycja><Symbol>2.</Symbol><K>12</K></Pozycja><Pozycja><Symbol>3.</Symbol><K>13</K></Pozycja>"
                        "<Pozycja><Symbol>4.</Symbol><K>14</K></Pozycja></Stan>\n"
                        "<Informacje><Pozycja><Symbol>1.</Symbol><K>7.5</K></Pozycja><Pozycja><K>8</K></Pozycja></Informacje>\n"
                        "</Rb-ST>\n"))
        << czytnik->Blad().toStdString();
    // "1." of the information is RFP, never RN; a label the form lacks writes nothing.
    porownaj(jedyny(QStringLiteral("BUF_JBRBST")),
             {{"RJST", 100.0}, {"RN", 11.0}, {"RD", 12.0}, {"RR", 13.0}, {"RFP", 7.5}, {"RJB", 0.0}, {"ROG", 0.0}}, "RBST");
}

TEST_F(CzytnikiRaportowTest, NdsBezTabelWBazieOdmowionyZeZdarzeniem)
{
    // A database that keeps no Rb-NDS tables: the report is refused with an
    // event, no header is left without its rows, the rest of the package is read.
    sql(QStringLiteral("DROP TABLE BUF_JBF2"));
    // A report without its table does not fail the read: the result is true and the Rb-ST after it
    // is stored. That differs from a bad amount or date, which refuses the whole package.
    ASSERT_TRUE(wczytaj("<Rb-NDS Id=\"F1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje>"
                        "<Pozycja><Symbol>B2</Symbol><W>30</W><P>40</P></Pozycja></Pozycje></Rb-NDS>\n"
                        "<Rb-ST Id=\"S1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Stan><Pozycja><K>5</K></Pozycja></Stan></Rb-ST>\n"))
        << czytnik->Blad().toStdString();
    // The event names both the report and the table the database lacks, so the user can tell why
    // the report is not there.
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("sprawozdanie \"Rb-NDS\" nie zostało wczytane: baza nie ma tabeli BUF_JBF2")));
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("AND TYPSPR='F'")), 0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("AND TYPSPR='ST'")), 1);
    // Its XML is kept, with no report.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZDXML"), QStringLiteral("AND XMLELEMENTID='F1' AND IDSPRAW IS NULL")), 1);
}

// Rb-NDS by the form of the package's period: up to 2017 one wide row, each
// position's plan and execution in the columns of its symbol (the older
// symbols moved onto the current columns, a missing value stored empty);
// from 2018 every position a row of the supplement, with the dictionary's
// attributes where its symbol is known.
TEST_F(CzytnikiRaportowTest, NdsWedlugFormularzaOkresu)
{
    // Position 445 with attributes of its own, in place of the dictionary's.
    sql(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = 445"));
    // The old row is deleted first so that number 445 is free. The validity from 2014 to 2080
    // covers the 2017 package. The attributes POGRUB 'T' and KOLEJ 100 are looked for in the
    // buffered row later, which shows that they are copied from the dictionary.
    sql(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                       "VALUES (445, 'F', 'F1. Łączna kwota wyłączeń', 0, 0, 100, ?, ?, 'T', 1)"),
        {QDate(2014, 1, 1), QDate(2080, 12, 31)});
    // Both packages carry these same positions, so the difference in what is stored comes from the
    // period alone. D151 has no P on purpose, to see a missing value stored as NULL in either
    // form.
    const QByteArray pozycje = "<Pozycje><Pozycja><Symbol>B1</Symbol><W>10</W><P>20</P></Pozycja>"
                               "<Pozycja><Symbol>B2</Symbol><W>30</W><P>40</P></Pozycja>"
                               "<Pozycja><Symbol>D151</Symbol><W>5.5</W></Pozycja></Pozycje>";
    {
        // The period is given here in place of the default, to get the wide form.
        SCOPED_TRACE("2017");
        ASSERT_TRUE(wczytaj("<Rb-NDS Id=\"F1\"><Naglowek><WERSJA>1</WERSJA></Naglowek>" + pozycje
                                + "<DaneUzupelniajace><Pozycja><Symbol>F1</Symbol><W>7</W><P>8</P></Pozycja></DaneUzupelniajace>"
                                  "</Rb-NDS>\n",
                            "<TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2017</Rok>"))
            << czytnik->Blad().toStdString();
        // The symbols move: B1 with 10 and 20 lands in B3W and B3P, and B2 with 30 and 40 takes
        // B1W and B1P. D151 keeps its own name. Were the symbols copied unchanged, B1W would hold
        // 10.
        porownaj(jedyny(QStringLiteral("BUF_JBF2")),
                 {{"B3W", 10.0}, {"B3P", 20.0}, {"B1W", 30.0}, {"B1P", 40.0}, {"D151W", 5.5}, {"D151P", QVariant()}}, "JBF2");
        // Even in the 2017 form the supplementary section gives rows of their own. F1 is found in
        // the dictionary as position 445, its W goes to R4 and its P to R1.
        porownaj(jedyny(QStringLiteral("BUF_JBF2UZUPELNIENIE")),
                 {{"ID_S_SPRPO", 445}, {"POGRUB", QStringLiteral("T")}, {"KOLEJ", 100}, {"R4", 7.0}, {"R1", 8.0}}, "JBF2UZUPELNIENIE");
    }
    // The rows of 2017 have to go before the second read, since the counts below take in
    // everything under kBuf. The new reader starts with no headers or events of the first package.
    CzyscBufor(baza(), kBuf);
    czytnik = std::make_unique<TdtmImport>(baza(), baza(), kBuf);
    {
        SCOPED_TRACE("2019");
        ASSERT_TRUE(wczytaj("<Rb-NDS Id=\"F2\"><Naglowek><WERSJA>1</WERSJA></Naglowek>" + pozycje + "</Rb-NDS>\n"))
            << czytnik->Blad().toStdString();
        // No wide row at all from 2018: the three positions give three supplement rows instead.
        EXPECT_EQ(ile(QStringLiteral("BUF_JBF2")), 0);
        // The select holds no symbol, so the rows are told apart by the order in which they were
        // written, that of the package: B1, B2, D151. Here B1 keeps its own amounts, with no move
        // to B3.
        const auto w = mapy(QStringLiteral("SELECT R4, R1 FROM BUF_JBF2UZUPELNIENIE WHERE BUF_ID=? ORDER BY IDD"), {kBuf});
        ASSERT_EQ(w.size(), 3);
        porownaj(w.at(0), {{"R4", 10.0}, {"R1", 20.0}}, "B1");
        porownaj(w.at(1), {{"R4", 30.0}, {"R1", 40.0}}, "B2");
        porownaj(w.at(2), {{"R4", 5.5}, {"R1", QVariant()}}, "D151");
    }
    // One header, that of the second package, as the first one went with the buffer's cleaning.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("AND TYPSPR='F'")), 1);
}

// One Rb-Z fills four tables: the debt titles and guarantees one wide row, the loans,
// supplementary data, short-term liabilities and interest another, and the agreements and units a
// row for each position. Labels and elements are translated into column names, so most amounts are
// chosen to be different and show where they went.
TEST_F(CzytnikiRaportowTest, ZobowiazaniaZZalacznikami)
{
    ASSERT_TRUE(wczytaj(
        "<Rb-Z Id=\"Z1\"><Naglowek><WERSJA>1</WERSJA></Naglowek>\n"
        "<TytulyDluzne>"
        "<Pozycja><Symbol>E1.1</Symbol><Z>12</Z><KO>5</KO><KFP>7</KFP><Uwagi>bez kolumny</Uwagi></Pozycja>"
        // A value before the label is a value all the same.
        "<Pozycja><KO>3</KO><Symbol>E2</Symbol><KG4>4</KG4><ZPZ>9,25</ZPZ></Pozycja>"
        "</TytulyDluzne>\n"
        "<PoreczeniaGwarancje>"
        "<Pozycja><Symbol>F1</Symbol><O>1</O><FP>11</FP><G1>12</G1><G2>13</G2><G3>14</G3><G4>15</G4><PP>16</PP></Pozycja>"
        "<Pozycja><Symbol>F2</Symbol><FP>21</FP><PP>26</PP></Pozycja>"
        "<Pozycja><Symbol>F8</Symbol><FP>81</FP></Pozycja>"
        "<Pozycja><Symbol>F3</Symbol><FP>31</FP><G4>35</G4></Pozycja>"
        "</PoreczeniaGwarancje>\n"
        "<KredytyPozyczki><Pozycja><Symbol>1</Symbol><BPO>1</BPO><BPD>2</BPD><IZO>3</IZO><IZD>4</IZD></Pozycja>"
        "<Pozycja><Symbol>2</Symbol><BPO>99</BPO><IZO>5</IZO><IZD>6</IZD></Pozycja></KredytyPozyczki>\n"
        "<DaneUzupelniajace><Pozycja><Symbol>14</Symbol><P>3</P><W>4</W></Pozycja>"
        "<Pozycja><Symbol>2</Symbol><P>8</P></Pozycja><Pozycja><Symbol>7</Symbol><P>70</P></Pozycja></DaneUzupelniajace>\n"
        "<ZobowiazaniaKrotkoterminowe><Pozycja><Symbol>A</Symbol><O>41</O></Pozycja><Pozycja><Symbol>B</Symbol><O>42</O></Pozycja>"
        "</ZobowiazaniaKrotkoterminowe>\n"
        "<Odsetki><Pozycja><Symbol>x</Symbol><ZO>51</ZO><ZN>52</ZN><ZW>53</ZW></Pozycja></Odsetki>\n"
        "<ZawarteUmowy>"
        "<Pozycja><LP>1</LP><BWN>1000</BWN><BDZ>2020-05-31</BDZ><BDP>01.06.2020</BDP><IWN>10</IWN></Pozycja>"
        "<Pozycja><LP>2</LP><BWN>2000</BWN></Pozycja><Pozycja><LP>3</LP><IDK>2021-12-31</IDK></Pozycja>"
        "</ZawarteUmowy>\n"
        "<Jednostki><Pozycja><LP>1</LP><REGON>98765432100017</REGON><UWAGI>Urząd Skarbowy</UWAGI></Pozycja>"
        "<Pozycja><LP>2</LP><REGON>111222333</REGON></Pozycja></Jednostki>\n"
        "</Rb-Z>\n"))
        << czytnik->Blad().toStdString();

    // "E1.1" becomes the prefix E11, and its KO and KFP the endings KO and KF. The guarantee
    // labels shift: "F1" fills the F2 columns and "F3" the F12 ones. The later of two positions
    // wins column by column: "F8" brings only FP 81, so F8F is 81 while F8I keeps the 26 that "F2"
    // wrote from its PP.
    porownaj(jedyny(QStringLiteral("BUF_JBZ2")),
             {{"E11KO", 5.0}, {"E11KF", 7.0},
              // The total and an element no map names are not stored under the label's own column.
              {"E11", 0.0}, {"E2KO", 3.0}, {"E2KU", 4.0}, {"E2ZF", 9.25},
              {"F2F", 11.0}, {"F2R", 12.0}, {"F2P", 13.0}, {"F2S", 14.0}, {"F2U", 15.0}, {"F2I", 16.0}, {"F2", 0.0},
              // "F2" and "F8" write the same columns: the later wins.
              {"F8F", 81.0}, {"F8I", 26.0}, {"F12F", 31.0}, {"F12U", 35.0}},
             "Z2");
    // Loans: the first position fills KPB, KPBD, KPI and KPID; of the second only the interest is
    // stored, as KPI1 and KPI1D, and its BPO 99 does not replace the 1 in KPB. Symbol 14 of the
    // supplementary data gives P to KP_C6 and W to KP_C7. The interest section's ZO, ZN and ZW go
    // to KPB2, KPB2D and KPI2.
    porownaj(jedyny(QStringLiteral("BUF_JBZ2KP")),
             {{"KPB", 1.0}, {"KPBD", 2.0}, {"KPI", 3.0}, {"KPID", 4.0}, {"KPI1", 5.0}, {"KPI1D", 6.0},
              {"KP_C6", 3.0}, {"KP_C7", 4.0}, {"KP_C3", QVariant()}, {"KP_C1", 0.0},
              {"KP_D1", 41.0}, {"KP_D2", 42.0}, {"KPB2", 51.0}, {"KPB2D", 52.0}, {"KPI2", 53.0}},
             "Z2KP");

    // One row per agreement: no empty row besides them.
    const auto zb = mapy(QStringLiteral("SELECT * FROM BUF_JBZ2ZB WHERE BUF_ID=? ORDER BY LP"), {kBuf});
    ASSERT_EQ(zb.size(), 3);
    // Dates come in two forms, 2020-05-31 and 01.06.2020, and both are stored as dates; the second
    // reads back as 2020-06-01.
    porownaj(zb.at(0), {{"LP", 1}, {"ZBAN", 1000.0}, {"ZBAP", "2020-05-31"}, {"ZBAS", "2020-06-01"}, {"ZBBN", 10.0}}, "ZB 1");
    porownaj(zb.at(1), {{"LP", 2}, {"ZBAN", 2000.0}, {"ZBBN", 0.0}}, "ZB 2");
    porownaj(zb.at(2), {{"LP", 3}, {"ZBAN", 0.0}, {"ZBBZ", "2021-12-31"}}, "ZB 3");

    const auto j = mapy(QStringLiteral("SELECT * FROM BUF_JBZ2JEDNOSTKI WHERE BUF_ID=? ORDER BY LP"), {kBuf});
    // One row for each unit, in a table apart from the agreements even though both are numbered by
    // LP from 1.
    ASSERT_EQ(j.size(), 2);
    // A 14-digit number is split after the ninth digit, 987654321 and 00017. The nine-digit one of
    // the second unit leaves JBREGON_2 NULL. The element UWAGI is stored in URZAD here, not in a
    // remarks column.
    porownaj(j.at(0), {{"JBREGON", "987654321"}, {"JBREGON_2", "00017"}, {"URZAD", QStringLiteral("Urząd Skarbowy")}, {"PARENT", 0}},
             "jednostka 1");
    porownaj(j.at(1), {{"JBREGON", "111222333"}, {"JBREGON_2", QVariant()}, {"URZAD", QVariant()}}, "jednostka 2");
    // In each table the rows under this header with an unmatched unit are as many as all its rows,
    // so none is left without a header or with another unit. Comparing two counts keeps the check
    // valid however many rows a table has.
    for (const QString &t : {QStringLiteral("BUF_JBZ2"), QStringLiteral("BUF_JBZ2KP"), QStringLiteral("BUF_JBZ2ZB"),
                             QStringLiteral("BUF_JBZ2JEDNOSTKI")})
        EXPECT_EQ(ile(t, QStringLiteral("AND IDSPRAW=? AND ID_JB=-1"), {czytnik->Naglowki().value(0)}), ile(t)) << t.toStdString();
}

// Sections that are present but empty give no row: the wide tables and the agreements stay empty,
// and only the unit is stored.
TEST_F(CzytnikiRaportowTest, ZobowiazaniaTylkoZJednostkamiBezWierszySzerokich)
{
    ASSERT_TRUE(wczytaj("<Rb-Z><Naglowek><WERSJA>1</WERSJA></Naglowek><KredytyPozyczki/><ZawarteUmowy/>"
                        "<Jednostki><Pozycja><LP>1</LP><REGON>111222333</REGON></Pozycja></Jednostki></Rb-Z>\n"))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(ile(QStringLiteral("BUF_JBZ2")), 0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBZ2KP")), 0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBZ2ZB")), 0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBZ2JEDNOSTKI")), 1);
}

// Five reports in one package: four types with tables and Rb-35 without one. In these reports the
// header may carry a section, chapter and symbol, which make the plan row and also fill in
// positions that lack their own classification.
TEST_F(CzytnikiRaportowTest, RaportyPlanoweRb3x)
{
    ASSERT_TRUE(wczytaj(
        "<Rb-30 Id=\"R30\"><Naglowek><WERSJA>1</WERSJA><Dzial>801</Dzial><Rozdzial>80101</Rozdzial>"
        "<SymbolPozabudzetowy>A1</SymbolPozabudzetowy></Naglowek>\n"
        "<DochodyPozycje><Pozycja><Paragraf>0830</Paragraf><P>100</P><W>90</W><N>5</N></Pozycja>"
        "<Pozycja><Dzial>750</Dzial><Rozdzial>75023</Rozdzial><Paragraf>0970</Paragraf><P4>1</P4><P>1</P></Pozycja></DochodyPozycje>\n"
        "<WydatkiPozycje><Pozycja><Paragraf>4010</Paragraf><P>50</P><Z>2</Z></Pozycja></WydatkiPozycje>\n"
        "<PrzychodyPodsumowanie><Pozycja><Kod>H</Kod><Symbol>100</Symbol><P>7</P></Pozycja></PrzychodyPodsumowanie>\n"
        "<Stan><Pozycja><Kod>S</Kod><Symbol>200</Symbol><P>1</P><K>2</K></Pozycja></Stan>\n"
        "<NaleznosciPodsumowanie><Pozycja><Symbol>300</Symbol><P>3</P></Pozycja></NaleznosciPodsumowanie>\n"
        "<ZobowiazaniaPozycje><Pozycja><Symbol>4110</Symbol><Paragraf>4111</Paragraf><W>4</W></Pozycja></ZobowiazaniaPozycje>\n"
        "</Rb-30>\n"
        "<Rb-34 Id=\"R34\"><Naglowek><WERSJA>1</WERSJA></Naglowek>\n"
        "<DochodyPozycje><Pozycja><Paragraf>0830</Paragraf><P>10</P></Pozycja></DochodyPozycje>\n"
        "<ZobowiazaniaPozycje><Pozycja><Paragraf>4110</Paragraf><W>6</W></Pozycja></ZobowiazaniaPozycje>\n"
        "</Rb-34>\n"
        "<Rb-31><Naglowek><WERSJA>1</WERSJA><Dzial>801</Dzial></Naglowek><KosztyPozycje><Pozycja><P>1</P></Pozycja></KosztyPozycje></Rb-31>\n"
        "<Rb-33><Naglowek><WERSJA>1</WERSJA></Naglowek><RozliczenieWyniku><Pozycja><Kod>R</Kod><W>1</W></Pozycja></RozliczenieWyniku></Rb-33>\n"
        "<Rb-35><Naglowek><WERSJA>1</WERSJA></Naglowek></Rb-35>\n"))
        << czytnik->Blad().toStdString();

    // Each report has its plan row and the header carries its PODTYP.
    const auto plany = mapy(QStringLiteral("SELECT P.TYPSPR, P.DZIAL, P.ROZDZIAL, P.VAL1, P.ID_JB, P.ID_JST, P.KWARTAL, P.OKRES2, S.IDSPRAW "
                                           "FROM BUF_JBSPRAWPLAN P JOIN BUF_JBSPRAWOZD S ON S.PODTYP=P.PODTYP AND S.BUF_ID=P.BUF_ID "
                                           "AND S.TYPSPR=P.TYPSPR WHERE P.BUF_ID=? ORDER BY P.TYPSPR"),
                            {kBuf});
    // Four plans for five reports, as Rb-35 is refused. The join on PODTYP, TYPSPR and BUF_ID
    // drops a header whose plan is missing, so the count also proves that each header found its
    // plan.
    ASSERT_EQ(plany.size(), 4);
    porownaj(plany.at(0), {{"TYPSPR", "RB30"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"VAL1", "A1"}, {"ID_JB", -1}, {"ID_JST", kJst},
                           {"KWARTAL", "4"}, {"OKRES2", 0}}, "plan RB30");
    // What the header leaves out stays NULL in the plan of an Rb-31 or Rb-33; the zeros below are
    // a rule of the Rb-34 alone.
    porownaj(plany.at(1), {{"TYPSPR", "RB31"}, {"DZIAL", "801"}, {"ROZDZIAL", QVariant()}, {"VAL1", QVariant()}}, "plan RB31");
    porownaj(plany.at(2), {{"TYPSPR", "RB33"}, {"DZIAL", QVariant()}}, "plan RB33");
    // A summary Rb-34 (no section, chapter or symbol) has the plan "0", "0", "0".
    porownaj(plany.at(3), {{"TYPSPR", "RB34"}, {"DZIAL", "0"}, {"ROZDZIAL", "0"}, {"VAL1", "0"}}, "plan RB34");
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("AND PODTYP=0")), 0);

    const auto r30 = mapy(QStringLiteral("SELECT * FROM BUF_JBRB30 WHERE BUF_ID=? ORDER BY IDD"), {kBuf});
    // Seven positions over six sections, one row each, in the package's order.
    ASSERT_EQ(r30.size(), 7);
    // KOD comes from the section (G for income, M for expenses, X for receivables, Y for
    // liabilities) or from the position's own Kod, as H and S do. P goes to R1, W or K to R4, N or
    // Z to R5. PAR takes the Paragraf or the Symbol: in the last row the Symbol 4110 is stored and
    // not the Paragraf 4111. RODZ carries the header's symbol, A1.
    const QList<QList<QPair<const char *, QVariant>>> oczekiwane = {
        {{"KOD", "G"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "0830"}, {"PAR4", QVariant()}, {"R1", 100.0}, {"R4", 90.0},
         {"R5", 5.0}, {"RODZ", "A1"}},
        // A position's own classification wins over the header's.
        {{"KOD", "G"}, {"DZIAL", "750"}, {"ROZDZIAL", "75023"}, {"PAR", "0970"}, {"PAR4", "1"}, {"R4", 0.0}},
        {{"KOD", "M"}, {"PAR", "4010"}, {"R1", 50.0}, {"R5", 2.0}},
        {{"KOD", "H"}, {"PAR", "100"}, {"R1", 7.0}},
        {{"KOD", "S"}, {"PAR", "200"}, {"R1", 1.0}, {"R4", 2.0}},
        {{"KOD", "X"}, {"PAR", "300"}, {"R1", 3.0}, {"RODZ", "A1"}},
        {{"KOD", "Y"}, {"PAR", "4110"}, {"R4", 4.0}}};
    for (int i = 0; i < oczekiwane.size(); ++i)
        porownaj(r30.at(i), oczekiwane.at(i), qPrintable(QStringLiteral("RB30 %1").arg(i)));

    // Rb-34 keeps the symbol in SYMBOL, also in a section of receivables or
    // liabilities: the load finds its plan by it.
    const auto r34 = mapy(QStringLiteral("SELECT * FROM BUF_JBRB34 WHERE BUF_ID=? ORDER BY IDD"), {kBuf});
    // Two rows, one of income and one of liabilities, both of the summary report.
    ASSERT_EQ(r34.size(), 2);
    // The zeros of a summary Rb-34 belong to its plan and to SYMBOL; section and chapter of its
    // rows stay NULL.
    porownaj(r34.at(0), {{"KOD", "G"}, {"SYMBOL", "0"}, {"STATUS", "0"}, {"DZIAL", QVariant()}, {"ROZDZIAL", QVariant()}, {"R1", 10.0}},
             "RB34 0");
    porownaj(r34.at(1), {{"KOD", "Y"}, {"SYMBOL", "0"}, {"R4", 6.0}}, "RB34 1");
    EXPECT_EQ(ile(QStringLiteral("BUF_JBRB31")), 1);
    // KOD 'R' is the one the position gave in its Kod.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBRB33"), QStringLiteral("AND KOD='R'")), 1);
    // A type this database has no table for is an event, nothing more.
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("sprawozdanie \"Rb-35\" nie zostało wczytane: baza nie ma tabeli BUF_JBRB35")));
    // As with Rb-NDS, a refused type leaves no header that would have no rows.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("AND TYPSPR='RB35'")), 0);
}

// A plan report is known by its type, plan and version. Two with all three alike refuse the whole
// package, since the read could not tell which of them counts.
TEST_F(CzytnikiRaportowTest, DwaRaportyJednegoPlanuToTenSamRaportDwaRazy)
{
    // An Rb-32 with a header and no positions is enough: header and plan row are stored without
    // any rows.
    const QByteArray r = "<Rb-32><Naglowek><WERSJA>1</WERSJA><Dzial>801</Dzial></Naglowek></Rb-32>\n";
    EXPECT_FALSE(wczytaj(r + r));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("tego samego planu"))) << czytnik->Blad().toStdString();
    // The first of the two was acceptable by itself, yet neither its header nor its plan is left.
    // The next read, with the same reader, relies on that empty buffer.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWPLAN")), 0);
    // Another version of the same plan is another report.
    ASSERT_TRUE(wczytaj(r + "<Rb-32><Naglowek><WERSJA>2</WERSJA><Dzial>801</Dzial></Naglowek></Rb-32>\n"))
        << czytnik->Blad().toStdString();
    // Versions 1 and 2 make two headers that share one plan row, so the number of plans is not the
    // number of reports.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 2);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWPLAN")), 1);
}

// Elements of the Rb-50 family with the same DysponentDotacji go into one report: S1 and S2 share
// a header and a plan, and S3, of another grantor, has its own.
TEST_F(CzytnikiRaportowTest, Rb50ElementyJednegoDysponentaTworzaJedenRaport)
{
    // Has to be set before the read. The rows of S1, whose header has no RodzajZadania, get this
    // "P" as KODN, while those of S2 get the "Z" of their header.
    czytnik->UstawTypJst(QStringLiteral("P"));
    ASSERT_TRUE(wczytaj(
        "<Rb-50 Id=\"S1\"><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek>"
        "<Pozycje><Pozycja><Dzial>010</Dzial><Rozdzial>01095</Rozdzial><Paragraf>2010</Paragraf><P>100</P><W>90</W></Pozycja></Pozycje>"
        "</Rb-50>\n"
        "<Rb-50D Id=\"S2\"><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji><RodzajZadania>Z</RodzajZadania>"
        "</Naglowek><WydatkiA><Pozycja><Paragraf>4010</Paragraf><P>1</P></Pozycja></WydatkiA>"
        "<WydatkiB><Pozycja><Paragraf>4110</Paragraf><W>2</W></Pozycja></WydatkiB>"
        "<Pozycje><Pozycja><Paragraf>2020</Paragraf><P>3</P></Pozycja></Pozycje></Rb-50D>\n"
        "<Rb-50 Id=\"S3\"><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>99/99</DysponentDotacji></Naglowek>"
        "<Pozycje><Pozycja><Paragraf>2010</Paragraf><P>4</P></Pozycja></Pozycje></Rb-50>\n"))
        << czytnik->Blad().toStdString();

    const auto plany = mapy(QStringLiteral("SELECT PODTYP, VAL1, VAL3, DZIAL FROM BUF_JBSPRAWPLAN WHERE BUF_ID=? ORDER BY VAL1"), {kBuf});
    ASSERT_EQ(plany.size(), 2);
    // The expected number is asked of the budget parts dictionary and not written here, so the
    // test does not depend on how that table is numbered. It needs an entry for 85/02 to be there.
    const QString czb = wiersze(QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET='85/02'")).at(0).at(0).toString();
    porownaj(plany.at(0), {{"VAL1", "85/02"}, {"VAL3", czb}, {"DZIAL", QVariant()}}, "plan 85/02");
    // A grantor the budget parts do not know: 0.
    porownaj(plany.at(1), {{"VAL1", "99/99"}, {"VAL3", "0"}}, "plan 99/99");

    // Headers go by IDSPRAW and plans by VAL1, and the pairs below match because 85/02 is both the
    // first read and the first in order.
    const auto naglowki = mapy(QStringLiteral("SELECT IDSPRAW, PODTYP FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR='RB50' ORDER BY IDSPRAW"),
                               {kBuf});
    ASSERT_EQ(naglowki.size(), 2);
    EXPECT_EQ(naglowki.at(0).value("PODTYP"), plany.at(0).value("PODTYP"));
    EXPECT_EQ(naglowki.at(1).value("PODTYP"), plany.at(1).value("PODTYP"));
    const int pierwszy = naglowki.at(0).value("IDSPRAW").toInt();

    const auto w = mapy(QStringLiteral("SELECT * FROM BUF_JBRB50 WHERE BUF_ID=? ORDER BY IDD"), {kBuf});
    // One row of S1, three of S2 and one of S3, in the order read.
    ASSERT_EQ(w.size(), 5);
    // SYMBOL tells where a row came from: NULL for a plain Rb-50, "A" and "B" for the sections
    // WydatkiA and WydatkiB, "D" for the Pozycje of an Rb-50D. P goes to KW1 and W to KW2. The
    // first four rows carry the first header's IDSPRAW although they come from two elements.
    const QList<QList<QPair<const char *, QVariant>>> oczekiwane = {
        {{"IDSPRAW", pierwszy}, {"SYMBOL", QVariant()}, {"CZESC", "85/02"}, {"KODN", "P"}, {"STATUS", "0"}, {"DZIAL", "010"},
         {"ROZDZIAL", "01095"}, {"PAR", "2010"}, {"KW1", 100.0}, {"KW2", 90.0}},
        {{"IDSPRAW", pierwszy}, {"SYMBOL", "A"}, {"KODN", "Z"}, {"PAR", "4010"}, {"KW1", 1.0}},
        {{"IDSPRAW", pierwszy}, {"SYMBOL", "B"}, {"KW2", 2.0}},
        {{"IDSPRAW", pierwszy}, {"SYMBOL", "D"}, {"KW1", 3.0}},
        {{"IDSPRAW", naglowki.at(1).value("IDSPRAW")}, {"CZESC", "99/99"}, {"KW1", 4.0}}};
    for (int i = 0; i < oczekiwane.size(); ++i)
        porownaj(w.at(i), oczekiwane.at(i), qPrintable(QStringLiteral("RB50 %1").arg(i)));
    // The joined element's XML goes with the report it joined.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZDXML"), QStringLiteral("AND XMLELEMENTID='S2' AND IDSPRAW=?"), {pierwszy}), 1);
}

// Each position of an Rb-UN is turned into 16 rows, one for each amount element, with codes A02 to
// A17. The amounts of the first position equal the number in their code (N is 2, ZPZ is 17), so a
// shifted element would show.
TEST_F(CzytnikiRaportowTest, NaleznosciSzesnascieWierszyNaPozycje)
{
    ASSERT_TRUE(wczytaj("<Rb-UN Id=\"U1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Naleznosci>"
                        "<Pozycja><N>2</N><KO>3</KO><KFP>4</KFP><KG1>5</KG1><KG2>6</KG2><KG3>7</KG3><KG4>8</KG4><KBC>9</KBC>"
                        "<KBK>10</KBK><KIF>11</KIF><KPN>12</KPN><KGD>13</KGD><KIN>14</KIN><ZO>15</ZO><ZSE>16</ZSE><ZPZ>17</ZPZ></Pozycja>"
                        "<Pozycja><N>1.5</N></Pozycja>"
                        "</Naleznosci></Rb-UN>\n"))
        << czytnik->Blad().toStdString();
    const auto w = mapy(QStringLiteral("SELECT * FROM BUF_JBUN WHERE BUF_ID=? ORDER BY IDD"), {kBuf});
    // Two positions of 16 rows each; an amount the position lacks still gets its row.
    ASSERT_EQ(w.size(), 32);
    for (int i = 0; i < 16; ++i) {
        // The code is i + 2 padded to two digits: i = 0 gives A02 and i = 15 gives A17. KOLEJ and
        // ID_S_POZ rise with it, to 245 and 116 for A17.
        const QString kod = QStringLiteral("A%1").arg(i + 2, 2, 10, QLatin1Char('0'));
        // Every code twice, the first with its amount, the second empty but for A02.
        porownaj(w.at(i), {{"KOD", kod}, {"KWOTA1", double(i + 2)}, {"KOLEJ", 200 + 3 * i}, {"ID_S_POZ", 101 + i}}, qPrintable(kod));
        // The second position's rows start at 16. It holds N alone, so A02 has 1.5 and the other
        // fifteen have KWOTA1 NULL, while KWOTA2 is 0 in all of them.
        porownaj(w.at(16 + i), {{"KOD", kod}, {"KWOTA1", i == 0 ? QVariant(1.5) : QVariant()}, {"KWOTA2", 0.0}}, qPrintable(kod));
    }
    porownaj(w.at(0), {{"PARENT", QVariant()}, {"NAZWA", QStringLiteral("A. Należności ogółem (A1+A2)")}}, "A02");
    // Index 7 is code A09, as 7 + 2 = 9. Its parent is A03, so the names and the tree are those of
    // the dictionary and not of the package.
    porownaj(w.at(7), {{"PARENT", "A03"}, {"NAZWA", QStringLiteral("A1.2. bank centralny")}}, "A09");
    // All sixteen codes are known to the dictionary, so nothing is told; a code it lacks would
    // give an event, as B5 does in the Rb-UZ test.
    EXPECT_TRUE(czytnik->Zdarzenia().isEmpty());
}

// Rb-UZ has the same sixteen A rows for each debt position, and besides them rows whose code is
// built from the section and the position's symbol.
TEST_F(CzytnikiRaportowTest, ZobowiazaniaStrukturaKodowUZ)
{
    ASSERT_TRUE(wczytaj("<Rb-UZ Id=\"U2\"><Naglowek><WERSJA>1</WERSJA></Naglowek>"
                        "<TytulyDluzne><Pozycja><N>1</N><ZPZ>2</ZPZ></Pozycja></TytulyDluzne>"
                        "<StrukturaWalutowa><Pozycja><Symbol>B</Symbol><O>10</O><PLZ>11</PLZ><EUR>12</EUR><USD>13</USD><CHF>14</CHF>"
                        "<PWA>15</PWA><PWASA>16</PWASA></Pozycja><Pozycja><Symbol>B4</Symbol><EUR>4</EUR></Pozycja>"
                        "<Pozycja><Symbol>B5</Symbol><O>5</O></Pozycja></StrukturaWalutowa>"
                        "<StrukturaTerminowaC3><Pozycja><Symbol>7</Symbol><KWL>1</KWL><K01>2</K01><K15>3</K15><KP5>4</KP5></Pozycja>"
                        "<Pozycja><Symbol>12</Symbol><KWL>5</KWL></Pozycja></StrukturaTerminowaC3>"
                        "<StrukturaTerminowaC1><Pozycja><Symbol>2</Symbol><KP5>6</KP5></Pozycja></StrukturaTerminowaC1>"
                        "</Rb-UZ>\n"))
        << czytnik->Blad().toStdString();
    // One position of debt titles with two amounts still makes all sixteen rows.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBUZ"), QStringLiteral("AND KOD LIKE 'A%'")), 16);
    const auto w = mapy(QStringLiteral("SELECT * FROM BUF_JBUZ WHERE BUF_ID=? AND KOD NOT LIKE 'A%' ORDER BY IDD"), {kBuf});
    // Three rows of the currency section, two of C3 and one of C1. They follow the package's
    // order, so the C3 rows come before the C1 one.
    ASSERT_EQ(w.size(), 6);
    // The package's label is translated into the dictionary's code: "B" is stored as B02 and "B4"
    // as B06. O, PLZ, EUR, USD, CHF, PWA and PWASA fill KWOTA1 to KWOTA7 in that order.
    porownaj(w.at(0), {{"KOD", "B02"}, {"KWOTA1", 10.0}, {"KWOTA2", 11.0}, {"KWOTA3", 12.0}, {"KWOTA4", 13.0}, {"KWOTA5", 14.0},
                       {"KWOTA6", 15.0}, {"KWOTA7", 16.0}, {"ID_S_POZ", 17}},
             "B02");
    porownaj(w.at(1), {{"KOD", "B06"}, {"KWOTA3", 4.0}, {"KWOTA1", 0.0}, {"ID_S_POZ", 89}}, "B06");
    // A code the dictionary lacks keeps its amount without a position, and is told.
    porownaj(w.at(2), {{"KOD", "B5"}, {"KWOTA1", 5.0}, {"NAZWA", QVariant()}}, "B5");
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("kody B5 sprawozdania \"Rb-UZ\" nie występują w słowniku")));
    // The code is the section's C3 and the symbol in two digits: 7 gives C307 and 12 gives C312.
    // KWL, K01, K15 and KP5 fill KWOTA1 to KWOTA4.
    porownaj(w.at(3), {{"KOD", "C307"}, {"KWOTA1", 1.0}, {"KWOTA2", 2.0}, {"KWOTA3", 3.0}, {"KWOTA4", 4.0}}, "C307");
    porownaj(w.at(4), {{"KOD", "C312"}, {"KWOTA1", 5.0}}, "C312");
    // Symbol 2 in the C1 section is C102, so the same symbol in different sections makes different
    // codes. Its only value, KP5, lands in KWOTA4.
    porownaj(w.at(5), {{"KOD", "C102"}, {"KWOTA4", 6.0}}, "C102");
    // The package has no C2 section, and no empty rows are made for it.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBUZ"), QStringLiteral("AND KOD LIKE 'C2%'")), 0);
}

// Three ways a value ends the read: a symbol that has to be a whole number because the code is
// built from it, an amount followed by a letter, and a date that is well formed but does not
// exist, 31 February.
TEST_F(CzytnikiRaportowTest, OdrzuconePaczkiNieZostawiajaNiczego)
{
    // What ends the read: nothing of the package stays, the message names the file and the line.
    const QList<QPair<QByteArray, QString>> przypadki = {
        {"<Rb-UZ><Naglowek><WERSJA>1</WERSJA></Naglowek><StrukturaTerminowaC2><Pozycja><Symbol>siedem</Symbol><KWL>1</KWL></Pozycja>"
         "</StrukturaTerminowaC2></Rb-UZ>\n",
         QStringLiteral("symbol \"siedem\" pozycji struktury terminowej nie jest liczbą całkowitą")},
        {"<Rb-PDP><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Symbol>A1</Symbol><W>12a</W></Pozycja></Pozycje></Rb-PDP>\n",
         QStringLiteral("\"12a\" w elemencie \"W\" nie jest kwotą")},
        {"<Rb-Z><Naglowek><WERSJA>1</WERSJA></Naglowek><ZawarteUmowy><Pozycja><BDZ>31.02.2020</BDZ></Pozycja></ZawarteUmowy></Rb-Z>\n",
         QStringLiteral("nie jest datą")}};
    // A good Rb-ST stands before each bad report, so there is something already read that has to
    // be undone. The cases share one reader and nothing is cleaned between them, so each relies on
    // the one before having left the buffer empty.
    for (const auto &[raporty, powod] : przypadki) {
        EXPECT_FALSE(wczytaj("<Rb-ST><Naglowek><WERSJA>1</WERSJA></Naglowek><Stan><Pozycja><K>1</K></Pozycja></Stan></Rb-ST>\n" + raporty));
        EXPECT_TRUE(czytnik->Blad().contains(powod)) << czytnik->Blad().toStdString();
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("paczka.xml, wiersz"))) << czytnik->Blad().toStdString();
        // Goes through the importer's own list of buffer tables, so a table added there is checked
        // too. The list may name tables this database does not have, hence the test for existence.
        for (const QString &t : TabeleCzyszczoneBufora()) {
            if (baza().tableExists(t)) {
                EXPECT_EQ(ile(t), 0) << t.toStdString();
            }
        }
    }
}

TEST_F(CzytnikiRaportowTest, PozycjePrzedNaglowkiemSaRaportuADrugiNaglowekOdrzucaPaczke)
{
    // The Rb-ST has a Stan on both sides of its header, with 1 and with 2. Both write RJST, so the
    // later 2 is what stays. The Rb-UN has no header anywhere, which costs that report alone and
    // not the package.
    ASSERT_TRUE(wczytaj("<Rb-ST><Stan><Pozycja><K>1</K></Pozycja></Stan><Naglowek><WERSJA>1</WERSJA></Naglowek>"
                        "<Stan><Pozycja><K>2</K></Pozycja></Stan></Rb-ST>\n"
                        "<Rb-UN><Naleznosci><Pozycja><N>1</N></Pozycja></Naleznosci></Rb-UN>\n"))
        << czytnik->Blad().toStdString();
    // The positions before the header are the report's, read with it.
    EXPECT_FALSE(zdarzenieZ(QStringLiteral("przed jego nagłówkiem")));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("sprawozdanie \"Rb-UN\" bez nagłówka nie zostało wczytane")));
    porownaj(jedyny(QStringLiteral("BUF_JBRBST")), {{"RJST", 2.0}}, "RBST");
    EXPECT_EQ(ile(QStringLiteral("BUF_JBUN")), 0);
    // One header for two report elements: the Rb-UN without a header got none.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 1);
    // The Rb-ST just read has to go, as the checks at the end expect no header and no row at all.
    CzyscBufor(baza(), kBuf);

    // A second header: whose rows are those after it cannot be told, so
    // nothing of the package is read (its rows never go to the first).
    EXPECT_FALSE(wczytaj("<Rb-ST><Stan><Pozycja><K>1</K></Pozycja></Stan><Naglowek><WERSJA>1</WERSJA></Naglowek>"
                         "<Naglowek><WERSJA>2</WERSJA></Naglowek><Stan><Pozycja><K>2</K></Pozycja></Stan></Rb-ST>\n"));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("paczka.xml, wiersz"))
                && czytnik->Blad().contains(QStringLiteral("sprawozdanie „Rb-ST” ma drugi nagłówek")))
        << czytnik->Blad().toStdString();
    // Not even the rows read under the first header stay, because the refusal is of the whole
    // package.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBRBST")), 0);
}

// A report element with rows and no header, of every type a package element
// names (as the declarations name them): never read in silence, whatever its
// reader; told as a report not read, naming the file, the line and the
// element, beside a report read whole.
TEST_F(CzytnikiRaportowTest, RaportBezNaglowkaKazdegoTypuJestPoliczony)
{
    // The element names are gathered from the declared types, so a new type joins the test by
    // itself. A type may name an element in either of two places, or in neither, and a name met
    // before is skipped so that no element is tried twice.
    QStringList elementy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        for (const QString &e : {o.paczka.element, o.odczytPaczki.element})
            if (!e.isEmpty() && !elementy.contains(e))
                elementy << e;
    // Guards the loop below, which would pass without checking anything if the list came out
    // empty.
    EXPECT_GT(elementy.size(), 5);
    for (const QString &e : std::as_const(elementy)) {
        SCOPED_TRACE(e.toStdString());
        // Each pass reads an Rb-ST of its own and ends by counting one header, so the rows of the
        // pass before have to be cleared.
        CzyscBufor(baza(), kBuf);
        const QByteArray el = e.toUtf8();
        ASSERT_TRUE(wczytaj("<Rb-ST><Naglowek><WERSJA>1</WERSJA></Naglowek><Stan><Pozycja><K>1</K></Pozycja></Stan></Rb-ST>\n<" + el
                            + " Id=\"B1\">\n<Pozycje><Pozycja><Symbol>A</Symbol><P>1</P></Pozycja></Pozycje></" + el + ">\n"))
            << czytnik->Blad().toStdString();
        // Only events marked niewczytany count, so an event of another kind does not disturb the
        // check. The reader is the same in every pass, so finding just one also shows that events
        // of earlier reads are not kept.
        QStringList niewczytane;
        for (const ZdarzenieImportu &z : czytnik->Zdarzenia())
            if (z.niewczytany)
                niewczytane << z.opis;
        ASSERT_EQ(niewczytane.size(), 1) << niewczytane.join(u'\n').toStdString();
        // The message is compared at both ends and the number between them is left open, so the
        // check does not hang on how many lines the package has before the element.
        EXPECT_TRUE(niewczytane.first().startsWith(QStringLiteral("Plik paczka.xml, wiersz "))
                    && niewczytane.first().endsWith(QStringLiteral(": sprawozdanie \"%1\" bez nagłówka nie zostało wczytane.").arg(e)))
            << niewczytane.first().toStdString();
        EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 1);
    }
}

TEST_F(CzytnikiRaportowTest, InformacjeDodatkoweWWierszachSprawozdan)
{
    const QByteArray raporty =
        "<Rb-Z Id=\"Z1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><TytulyDluzne/></Rb-Z>\n"
        "<Rb-ST Id=\"S1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Stan><Pozycja><K>1</K></Pozycja></Stan></Rb-ST>\n"
        "<Rb-UN Id=\"U1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Naleznosci><Pozycja><N>1</N></Pozycja></Naleznosci></Rb-UN>\n"
        "<Rb-UZ Id=\"U2\"><Naglowek><WERSJA>1</WERSJA></Naglowek></Rb-UZ>\n";
    // The second part of the package points at reports by "#" and their Id. A report with a single
    // row takes the whole text, while one with a row for each code takes child elements named by
    // those codes.
    const QByteArray rozwiniecie =
        "<SprawozdaniaRozwiniecie>"
        "<R Sprawozdanie=\"#Z1\"><INFORMACJE_DODATKOWE>Zobowiązania wymagalne: brak</INFORMACJE_DODATKOWE></R>"
        "<R Sprawozdanie=\"#S1\"><INFORMACJE_DODATKOWE>Stan środków</INFORMACJE_DODATKOWE></R>"
        // The first child is a code like the others.
        "<R Sprawozdanie=\"#U1\"><INFORMACJE_DODATKOWE><A02>ogółem</A02><A17>zagraniczne</A17><X99>brak</X99></INFORMACJE_DODATKOWE></R>"
        "<R Sprawozdanie=\"#U2\"><INFORMACJE_DODATKOWE><B02>nic</B02></INFORMACJE_DODATKOWE></R>"
        "</SprawozdaniaRozwiniecie>\n";
    // Calls the reader directly, since wczytaj has no way to pass the part with additional
    // information.
    ASSERT_TRUE(czytnik->WczytajPaczke(zapisz(QStringLiteral("paczka.xml"), paczka(raporty, rozwiniecie))))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(jedyny(QStringLiteral("BUF_JBZ2")).value("UWAGI").toString(), QStringLiteral("Zobowiązania wymagalne: brak"));
    EXPECT_EQ(jedyny(QStringLiteral("BUF_JBRBST")).value("UWAGI").toString(), QStringLiteral("Stan środków"));
    // Only two of the sixteen rows get a remark, each found by its KOD; the select leaves out
    // those whose UWAGI stayed NULL.
    const auto un = mapy(QStringLiteral("SELECT KOD, UWAGI FROM BUF_JBUN WHERE BUF_ID=? AND UWAGI IS NOT NULL ORDER BY KOD"), {kBuf});
    ASSERT_EQ(un.size(), 2);
    porownaj(un.at(0), {{"KOD", "A02"}, {"UWAGI", QStringLiteral("ogółem")}}, "A02");
    porownaj(un.at(1), {{"KOD", "A17"}, {"UWAGI", QStringLiteral("zagraniczne")}}, "A17");
    // What has no row to go to is told, never written elsewhere.
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("informacja dodatkowa \"X99\" nie odpowiada żadnemu wierszowi")));
    // B02 is a code the dictionary knows, but this Rb-UZ has no positions and so no row to carry
    // the remark.
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("informacja dodatkowa \"B02\" nie odpowiada żadnemu wierszowi")));
    EXPECT_FALSE(zdarzenieZ(QStringLiteral("nie są wczytywane")));
}

TEST_F(CzytnikiRaportowTest, DolaczenieRb50KonczySieZPaczka)
{
    // A later Rb-50 element of a grantor joins the first one's report and then
    // fails: the next package attaches nothing to that report, which is gone.
    const QByteArray rb50 = "<Rb-50><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek></Rb-50>\n";
    // The second element joins the report of the first by its grantor, and then the amount "x"
    // refuses the package, so the report it joined is undone with the rest.
    EXPECT_FALSE(wczytaj(rb50 + "<Rb-50A><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek>"
                                "<Pozycje><Pozycja><P>x</P></Pozycja></Pozycje></Rb-50A>\n"));
    // Read by the same reader on purpose: a link to the joined report left over from the failed
    // package would show only here.
    ASSERT_TRUE(wczytaj("<Rb-27S Id=\"X\"><Naglowek><WERSJA>1</WERSJA></Naglowek></Rb-27S>\n")) << czytnik->Blad().toStdString();
    // The element's XML is stored with IDSPRAW NULL, so it was not attached to the number of the
    // report that was undone.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZDXML"), QStringLiteral("AND XMLELEMENTID='X' AND IDSPRAW IS NULL")), 1);
}

// A report type the program does not have, declared here by its package
// element and the sections its rows come in: the reader reads it as declared,
// with no reader of its own. Its rows go to two tables no package carries for
// it, each section's values by the section's columns, with its fixed values
// and the report's date; what the declaration leaves out is not read.
TEST_F(CzytnikiRaportowTest, ATypeTheProgramDoesNotHaveIsReadAsItDeclaresItsRows)
{
    // The kolumny lists are pairs of element and column: "Kwota" goes to R1 and "Plan" to R4. An
    // element paired with an empty column, as "Znany", is known but stored nowhere. The wartosci
    // are pairs of column and fixed value, here KOLEJ 7 in every row of the section, and
    // dataSprawozdania names the column that gets the report's date.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("QX"),
        .tabeleWierszy = {QStringLiteral("JBF2UZUPELNIENIE"), QStringLiteral("JBF2")},
        .odczytPaczki = {.element = QStringLiteral("Qx-Proba"),
                         .sekcje = {{.element = QStringLiteral("Kwoty"), .tabela = QStringLiteral("JBF2UZUPELNIENIE"),
                                     .kolumny = {"Nazwa", "NAZWA", "Kwota", "R1", "Plan", "R4", "Uwagi", "UWAGI"},
                                     .wartosci = {"KOLEJ", "7"}},
                                    {.element = QStringLiteral("Razem"), .tabela = QStringLiteral("JBF2"),
                                     .kolumny = {"P", "AP", "W", "AW", "Znany", ""},
                                     .dataSprawozdania = QStringLiteral("DAT_SKW")}}},
    });
    // Holds a section before the header, two sections of the same name, a known element without a
    // column and a section, Inne, that the type does not declare. The line breaks matter, as the
    // message checked at the end names a line of the file.
    const QByteArray raport =
        "<Qx-Proba Id=\"Q1\">"
        "<Kwoty><Pozycja><Nazwa>Przed</Nazwa><Kwota>9</Kwota></Pozycja></Kwoty>\n"
        "<Naglowek><WERSJA>2</WERSJA><CZAST>3</CZAST><DataSprawozdania>2020-01-15</DataSprawozdania></Naglowek>\n"
        "<Kwoty><Pozycja><Nazwa>Pierwsza</Nazwa><Kwota>12,5</Kwota><Uwagi>uwaga</Uwagi></Pozycja>"
        "<Pozycja><Nazwa>Druga</Nazwa><Plan>3.25</Plan></Pozycja></Kwoty>\n"
        "<Razem><Pozycja><P>100.25</P><W>-7</W><Znany>x</Znany></Pozycja></Razem>\n"
        "<Inne><Pozycja><P>1</P></Pozycja></Inne>\n"
        "</Qx-Proba>\n";
    ASSERT_TRUE(wczytaj(raport + "<Qy-Proba><Naglowek><WERSJA>1</WERSJA></Naglowek></Qy-Proba>\n")) << czytnik->Blad().toStdString();
    // Two report elements but one header: the undeclared Qy-Proba adds none.
    ASSERT_EQ(czytnik->Naglowki().size(), 1);
    const int id = czytnik->Naglowki().at(0);
    // Version, part and date come from the header, and PODTYP is 0 as the type is declared without
    // a plan.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYPSPR, CZAST, WERSJA, PODTYP, DAT_SKW FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("QX"), 3, 2, 0, QDate(2020, 1, 15)}}));
    // Each position a row of its section's table; an amount it leaves out 0.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, NAZWA, R1, R4, KOLEJ, UWAGI, ID_JB, REGON, KWARTAL FROM BUF_JBF2UZUPELNIENIE "
                                     "WHERE BUF_ID=? ORDER BY IDD"),
                      {kBuf}),
              (QList<QVariantList>{{id, QStringLiteral("Przed"), 9.0, 0.0, 7, QVariant(), -1, QStringLiteral("123456789"),
                                    QStringLiteral("4")},
                                   {id, QStringLiteral("Pierwsza"), 12.5, 0.0, 7, QStringLiteral("uwaga"), -1, QStringLiteral("123456789"),
                                    QStringLiteral("4")},
                                   {id, QStringLiteral("Druga"), 0.0, 3.25, 7, QVariant(), -1, QStringLiteral("123456789"),
                                    QStringLiteral("4")}}));
    // One row for the one position of Razem, with a negative amount kept as it is. The "x" of
    // Znany caused no error although it is no number, and A1P, which the declaration does not
    // name, is 0.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, AP, AW, A1P, DAT_SKW FROM BUF_JBF2 WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{id, 100.25, -7.0, 0.0, QDate(2020, 1, 15)}}));
    // The section before the header is the report's; the element no type declares is told.
    EXPECT_FALSE(zdarzenieZ(QStringLiteral("przed jego nagłówkiem")));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("sprawozdanie \"Qy-Proba\" nie zostało wczytane (nieznany element).")));
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZDXML"), QStringLiteral("AND XMLELEMENTID='Q1' AND IDSPRAW=?"), {id}), 1);

    // A value its column cannot take refuses the package whole, naming the
    // file and the line; nothing of it stays in the buffer.
    sql(QStringLiteral("DELETE FROM BUF_JBF2UZUPELNIENIE"));
    // The good package's rows are cleared so that the zero counts at the end speak of the failing
    // read alone. The headers go last, after the rows that carry their IDSPRAW.
    sql(QStringLiteral("DELETE FROM BUF_JBF2"));
    sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZDXML"));
    sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
    QByteArray zly = raport;
    // The word lands in an element that goes to the amount column R4, so it is refused as an
    // amount. The change stays within its line and leaves the numbering of the others alone.
    zly.replace("<Plan>3.25</Plan>", "<Plan>trzy</Plan>");
    EXPECT_FALSE(wczytaj(zly));
    EXPECT_TRUE(czytnik->Blad().startsWith(QStringLiteral("Plik paczka.xml, wiersz 10: \"trzy\" w elemencie \"Plan\" nie jest kwotą")))
        << czytnik->Blad().toStdString();
    // The position before the header and "Pierwsza" were good and came before the bad value, yet
    // neither they nor the header or the XML are left.
    for (const char *t : {"BUF_JBSPRAWOZD", "BUF_JBF2UZUPELNIENIE", "BUF_JBF2", "BUF_JBSPRAWOZDXML"})
        EXPECT_EQ(ile(QLatin1String(t)), 0) << t;
}

} // namespace
