// Recognising import files by their names (and an XML package by its head):
// kind, year and period, the unit's codes and REGON, the lookups in the
// database, and the text the wizard shows about the file.
#include "BazaImportu.h"
#include "import/archiwum/DaneKontrolne.h"
#include "import/archiwum/OpisPlikuImportu.h"
#include "import/xml/TdtmUnArchXJB.h"

#include "platform/db/DbfTable.h"
#include "reports/framework/TypyTestowe.h"
#include "reports/framework/CzlonyArchiwumTypow.h"

#include <QRandomGenerator>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace import;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNaglowekJst = QStringLiteral("Plik zawiera sprawozdania dla JST   \r\n");
const QString kNaglowekJb = QStringLiteral("Plik zawiera sprawozdania dla JB   \r\n");

class OpisPlikuTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        ZadeklarujCzlonyArchiwum();   // the member files the names are read as
        // The units of 19/4: a budget unit with a valid version, one without,
        // and the JST's own row of an association.
        jbobs(501, kJst, "123456789", "00000", "12", "61", "01", "1", "");
        jbobs(502, kJst, "987654321", "00001", "12", "61", "01", "1", "");
        jbobs(0, 201099, "", "", "12", "61", "99", "9", "0234");
        sql(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, REGON, REGON_2, DPOCZ, DKON) VALUES (501, ?, 0, "
                           "'123456789', '00000', ?, ?)"),
            {kJst, QDate(2000, 1, 1), QDate(2080, 12, 31)});
        sql(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, REGON, REGON_2, DPOCZ, DKON) VALUES (502, ?, 0, "
                           "'987654321', '00001', ?, ?)"),
            {kJst, QDate(2000, 1, 1), QDate(2019, 6, 30)});
        sql(QStringLiteral("DELETE FROM OKRESD WHERE ROK='19'"));
        sql(QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2) VALUES ('19', '4', 0)"));
        sql(QStringLiteral("DELETE FROM S_JSTWYK WHERE (WK='12' AND PK='61') OR ID_JST IN (?, 201099)"), {kJst});
        sql(QStringLiteral("INSERT INTO S_JSTWYK (ID_JST, HIST, WK, PK, GK, GT, NAZWA, TYPJST, ZWK) "
                           "VALUES (?, 0, '12', '61', '01', '1', 'Testowa', 'G', '')"),
            {kJst});
        sql(QStringLiteral("INSERT INTO S_JSTWYK (ID_JST, HIST, WK, PK, GK, GT, NAZWA, TYPJST, ZWK) "
                           "VALUES (201099, 0, '12', '61', '99', '9', 'Związek Gmin', 'Z', '0234')"));
        sql(QStringLiteral("DELETE FROM JSTDOP WHERE ID_JST=?"), {kJst});
        sql(QStringLiteral("INSERT INTO JSTDOP (ID_JST, REGON) VALUES (?, '123456789')"), {kJst});
    }

    void jbobs(int idJb, int idJst, const char *regon, const char *regon2, const char *wk, const char *pk, const char *gk,
               const char *gt, const char *zwk)
    {
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, GT, PT, ZWK, "
                           "NAZWA) VALUES ('19', '4', 0, ?, ?, ?, ?, ?, ?, ?, ?, '1', ?, 'Jednostka')"),
            {idJst, idJb, QString::fromLatin1(regon), QString::fromLatin1(regon2), QString::fromLatin1(wk),
             QString::fromLatin1(pk), QString::fromLatin1(gk), QString::fromLatin1(gt), QString::fromLatin1(zwk)});
    }

    // A dBase member with one field of that name.
    void czlon(const QString &nazwa, const char *pole)
    {
        db::DbfTable t(nullptr, QDir(folder()).filePath(nazwa));
        t.createTable({db::DbfFieldDef{QString::fromLatin1(pole), db::FieldType::Float, 12, 2}});
        t.close();
    }

    TWczytywanyPlik rozpoznaj(const QString &nazwa, const QString &rokRoboczy = QStringLiteral("19"), bool zBaza = true)
    {
        JednostkiImportu j(baza());
        TWczytywanyPlik p;
        p.NazwaPliku = nazwa;
        p.Katalog = folder();
        p.OpisPliku = QStringLiteral("stary opis");
        p.ID_JB = 77;
        RozpoznajPlik(p, zBaza ? &j : nullptr, rokRoboczy);
        return p;
    }
};

// What a case expects; "-" in a text field: not checked.
struct Oczekiwane {
    const char *nazwa;
    const char *rokRoboczy;
    int rodzaj;
    bool rozpoznany;
    const char *rok, *okres, *wk, *pk, *gk, *gt;
    const char *flagi;   // letters: U DoRozpakowania, W ZWykonawca, J JB, S Spis, R RB50iRBZZ, Z Zwiazek
    const char *opis;    // without the opening line; "-": not checked
};

QString flagi(const TWczytywanyPlik &p)
{
    QString f;
    if (p.DoRozpakowania) f += u'U';
    if (p.ZWykonawca) f += u'W';
    if (p.JB) f += u'J';
    if (p.Spis) f += u'S';
    if (p.RB50iRBZZ) f += u'R';
    if (p.Zwiazek) f += u'Z';
    return f;
}

TEST_F(OpisPlikuTest, NazwyPlikowTabela)
{
    czlon(QStringLiteral("E9456101.DBF"), "KW1");      // an Rb-50 member
    czlon(QStringLiteral("L9456101.DBF"), "ZBAN");     // an annex of Rb-Z, not Rb-27ZZ
    czlon(QStringLiteral("M9456101.DBF"), "R1");       // Rb-34
    czlon(QStringLiteral("M9356101.DBF"), "ID_BILPOZ"); // balance positions

    const QString okres4 = QStringLiteral(" - Rok 2019, IV Kwartał");
    const QList<Oczekiwane> przypadki = {
        // Members: the working year decides the decade; WK from the 4th character.
        {"D9456101.DBF", "19", 3, true, "19", "4", "12", "61", "01", "1", "",
         "Plik ze sprawozdaniem o dochodach budżetowych - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        {"d9456101.dbf", "19", 3, true, "19", "4", "12", "61", "01", "1", "", "-"},
        {"D9100101.DBF", "19", 3, false, "19", "1", "02", "01", "01", "", "",
         "Plik ze sprawozdaniem o dochodach budżetowych - Rok 2019, I Kwartał z JST 020101"},
        {"D9100101.DBF", "10", 3, false, "09", "1", "02", "01", "01", "", "", "-"},
        {"D0100101.DBF", "10", 3, false, "10", "1", "02", "01", "01", "", "", "-"},
        // The year after the working one (a unit's first quarter while its
        // JST still closes the year), the oldest year of the decade, and 2010
        // for "0" in 2009.
        {"R5100101JB12345678900000.ZIP", "24", 3, false, "25", "1", "02", "01", "01", "", "UJ",
         "Plik ze sprawozdaniami - Rok 2025, I Kwartał z JST 020101\r\nUWAGA! Niezgodna JST.\r\n"
         "UWAGA! W programie nie zainicjowano takiego okresu."},
        {"D6100101.DBF", "24", 3, false, "16", "1", "02", "01", "01", "", "", "-"},
        {"D4100101.DBF", "24", 3, false, "24", "1", "02", "01", "01", "", "", "-"},
        {"D0100101.DBF", "09", 3, false, "10", "1", "02", "01", "01", "", "", "-"},
        {"D1100101.DBF", "09", 3, false, "01", "1", "02", "01", "01", "", "", "-"},
        {"D91A0101.DBF", "19", 3, false, "19", "1", "22", "01", "01", "", "", "-"},
        {"D91F0101.DBF", "19", 3, false, "19", "1", "32", "01", "01", "", "", "-"},
        // A period not opened: the JST's type (GT) from the periods that are,
        // the JST's code whole.
        {"W9A56101.DBF", "19", 3, false, "19", "A", "12", "61", "01", "1", "",
         "Plik ze sprawozdaniem o wydatkach budżetowych - Rok 2019, Styczeń z JST 1261011 - Testowa - gmina"},
        // An association by its code.
        {"D945Z234.DBF", "19", 3, true, "19", "4", "12", "61", "99", "9", "Z",
         "Plik ze sprawozdaniem o dochodach budżetowych - Rok 2019, IV Kwartał ze Związku JST 1261999 234 - Związek Gmin - związek JST"},
        // E, L and M members by their fields.
        {"E9456101.DBF", "19", 3, true, "19", "4", "12", "61", "01", "1", "R", "-"},
        {"L9456101.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        {"E9356101.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        {"M9456101.DBF", "19", 3, true, "19", "4", "12", "61", "01", "1", "", "-"},
        {"M9356101.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        // Executors' files, lists and control data.
        {"R91AB.ZIP", "19", 3, true, "19", "1", "", "", "", "", "UW",
         "Plik ze sprawozdaniami - Rok 2019, I Kwartał od wykonawcy AB"},
        {"D91AB.DBF", "19", 3, false, "19", "1", "", "", "", "", "W",
         "Plik ze sprawozdaniem o dochodach budżetowych - Rok 2019, I Kwartał od wykonawcy AB"},
        // A control-data member is taken: the wizard shows and loads its rows of the working JST.
        {"V94AB.DBF", "19", 1, true, "19", "4", "", "", "", "", "W",
         "Plik z danymi kontrolnymi - Rok 2019, IV Kwartał dla wykonawcy AB"},
        {"H94AB.DBF", "19", 2, false, "19", "4", "", "", "", "", "W", "Plik z listą JST - Rok 2019, IV Kwartał dla wykonawcy AB"},
        {"Z94AB.ZIP", "19", 1, true, "19", "4", "", "", "", "", "UW", "-"},
        // Archives and members of budget units.
        {"R9456101JB12345678900000.ZIP", "19", 3, true, "19", "4", "12", "61", "01", "1", "UJ",
         "Plik ze sprawozdaniami - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        {"M9456101JB12345678900000.ZIP", "19", 3, true, "19", "4", "12", "61", "01", "1", "UJR",
         "Plik ze sprawozdaniami RB50 i RBZZ - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        {"B9456101JB12345678900000.ZIP", "19", 5, true, "19", "4", "12", "61", "01", "1", "UJ",
         "Plik ze sprawozdaniami bilansowymi - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        {"B9456101.ZIP", "19", 5, true, "19", "4", "12", "61", "01", "1", "U",
         "Plik ze sprawozdaniami bilansowymi - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        {"X9456101JB12345678900000.DBF", "19", 3, true, "19", "4", "12", "61", "01", "1", "JS",
         "Plik ze spisem sprawozdań - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        {"09456101JB12345678900000.DBF", "19", 3, true, "19", "4", "12", "61", "01", "1", "J",
         "Plik uzupełniający dla spisu sprawozdań - Rok 2019, IV Kwartał z JST 1261011 - Testowa - gmina"},
        // The unit is found by its REGON, the codes of the name by nothing.
        {"T9456198JB12345678900000.DBF", "19", 3, true, "19", "4", "12", "61", "98", "", "J",
         "Plik ze sprawozdaniem o stanie środków na rachunkach bankowych  - Rok 2019, IV Kwartał z JST 126198\r\n"
         "UWAGA! Niezgodna JST."},
        {"D9356101JB12345678900000.DBF", "19", 3, false, "19", "3", "12", "61", "01", "1", "J",
         "Plik ze sprawozdaniem o dochodach budżetowych - Rok 2019, III Kwartał z JST 1261011 - Testowa - gmina\r\n"
         "UWAGA! W programie nie zainicjowano takiego okresu."},
        // Debt by title.
        {"PRBN123456789_4_19JB.DBF", "19", 4, true, "19", "4", "", "", "", "", "J",
         "Plik ze sprawozdaniem o stanie należności wg tytułów - Rok 2019, IV Kwartał"},
        {"PRB__GU1261011_4_19JB.ZIP", "19", 4, true, "19", "4", "", "", "", "", "UJ",
         "Plik ze sprawozdaniami PRB - Rok 2019, IV Kwartał"},
        {"PRB_X123456789_4_19.DBF", "19", 4, true, "19", "4", "", "", "", "", "S",
         "Plik ze spisem sprawozdań PRB - Rok 2019, IV Kwartał z JST "},
        {"PRB_0123456789_4_19JB.DBF", "19", 4, true, "19", "4", "", "", "", "", "J",
         "Plik uzupełniający dla spisu sprawozdań PRB - Rok 2019, IV Kwartał"},
        {"PRBZE999999999_4_19.DBF", "19", 4, false, "19", "4", "", "", "", "", "",
         "Plik ze sprawozdaniem o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń - Rok 2019, IV Kwartał z JST "
         "\r\nUWAGA! Brak Jednostki na liście JST obsługiwanych przez użytkownika."},
        {"PRB_X1234_4_19.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        // Zips of XML packages.
        {"JB__4_19.ZIP", "19", 6, true, "19", "4", "", "", "", "", "UJ", "Plik w formacie XML. - Rok 2019, IV Kwartał"},
        {"JST_A_19.ZIP", "19", 6, true, "19", "A", "", "", "", "", "U", "Plik w formacie XML. - Rok 2019, Styczeń"},
        // Not recognised.
        {"D.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        {"Q9456101.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        {"D9556101.DBF", "19", 0, false, "", "", "", "", "", "", "", "-"},
        {"R9456101.TXT", "19", 0, false, "", "", "", "", "", "", "", "-"},
    };
    for (const Oczekiwane &o : przypadki) {
        const QString nazwa = QString::fromLatin1(o.nazwa);
        SCOPED_TRACE(nazwa.toStdString() + " / " + o.rokRoboczy);
        const TWczytywanyPlik p = rozpoznaj(nazwa, QString::fromLatin1(o.rokRoboczy));
        EXPECT_EQ(p.NazwaPliku, nazwa.toUpper());
        EXPECT_EQ(p.Rodzaj, o.rodzaj);
        EXPECT_EQ(p.Rozpoznany, o.rozpoznany);
        EXPECT_EQ(p.ROK, QString::fromLatin1(o.rok));
        EXPECT_EQ(p.OKRES, QString::fromLatin1(o.okres));
        EXPECT_EQ(p.WK, QString::fromLatin1(o.wk));
        EXPECT_EQ(p.PK, QString::fromLatin1(o.pk));
        EXPECT_EQ(p.GK, QString::fromLatin1(o.gk));
        EXPECT_EQ(p.GT, QString::fromLatin1(o.gt));
        EXPECT_EQ(flagi(p), QString::fromLatin1(o.flagi));
        if (o.rodzaj == 0) {
            // A name too short to tell a file says so; another unknown file has no description.
            if (nazwa.size() < 6)
                EXPECT_TRUE(p.OpisPliku.contains(QStringLiteral("jest za krótka"))) << p.OpisPliku.toStdString();
            else
                EXPECT_TRUE(p.OpisPliku.isEmpty()) << p.OpisPliku.toStdString();
        } else if (QByteArray(o.opis) != "-") {
            EXPECT_EQ(p.OpisPliku, (p.JB ? kNaglowekJb : kNaglowekJst) + QString::fromUtf8(o.opis));
        }
    }
}

TEST_F(OpisPlikuTest, JednostkaBudzetowaZRegonuIWersjiNaKoniecOkresu)
{
    // A unit with a version valid at the period's end; one whose version ended earlier.
    TWczytywanyPlik p = rozpoznaj(QStringLiteral("R9456101JB12345678900000.ZIP"));
    EXPECT_EQ(p.REGON, QStringLiteral("123456789"));
    EXPECT_EQ(p.REGON_2, QStringLiteral("00000"));
    EXPECT_EQ(p.ID_JB, 501);
    EXPECT_TRUE(p.OkresIstnieje);
    p = rozpoznaj(QStringLiteral("D9456101JB98765432100001.DBF"));
    EXPECT_EQ(p.REGON, QStringLiteral("987654321"));
    EXPECT_EQ(p.ID_JB, 0);
    // Debt by title: the JST from the REGON and from "GU" with the codes.
    p = rozpoznaj(QStringLiteral("PRBN123456789_4_19JB.DBF"));
    EXPECT_EQ(p.ID_JST, kJst);
    EXPECT_EQ(p.REGON, QStringLiteral("123456789"));
    p = rozpoznaj(QStringLiteral("PRB__GU1261011_4_19JB.ZIP"));
    EXPECT_EQ(p.ID_JST, kJst);
    EXPECT_EQ(p.REGON, QStringLiteral("GU1261011"));

    // Without the engine nothing is looked up and no warning is given.
    p = rozpoznaj(QStringLiteral("D9356101JB12345678900000.DBF"), QStringLiteral("19"), false);
    EXPECT_EQ(p.Rodzaj, 3);
    EXPECT_FALSE(p.Rozpoznany);
    EXPECT_TRUE(p.JB);
    EXPECT_EQ(p.ID_JB, 0);
    EXPECT_EQ(p.OpisPliku, kNaglowekJb + QStringLiteral("Plik ze sprawozdaniem o dochodach budżetowych - Rok 2019, III Kwartał z JST 126101"));
}

// A unit without a second REGON is found by the archive name that carries
// the REGON alone, whether its database holds NULL, an empty text or blanks;
// a name with a second REGON never finds it.
TEST_F(OpisPlikuTest, JednostkaBezRegonu2ZNazwyArchiwum)
{
    struct Przypadek {
        int idJb;
        const char *regon;
        QVariant regon2;
    };
    const Przypadek jednostki[] = {{503, "111111111", QVariant()}, {504, "222222222", QStringLiteral("     ")},
                                   {505, "333333333", QStringLiteral("")}};
    for (const Przypadek &j : jednostki) {
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, GT, PT, NAZWA) "
                           "VALUES ('19', '4', 0, ?, ?, ?, ?, '12', '61', '01', '1', '1', 'Jednostka')"),
            {kJst, j.idJb, QString::fromLatin1(j.regon), j.regon2});
        sql(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, REGON, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
            {j.idJb, kJst, QString::fromLatin1(j.regon), QDate(2000, 1, 1), QDate(2080, 12, 31)});
    }
    for (const Przypadek &j : jednostki) {
        SCOPED_TRACE(j.idJb);
        const QString regon = QString::fromLatin1(j.regon);
        TWczytywanyPlik p = rozpoznaj(QStringLiteral("R9456101JB%1.ZIP").arg(regon));
        EXPECT_EQ(p.REGON, regon);
        EXPECT_TRUE(p.REGON_2.trimmed().isEmpty());
        EXPECT_EQ(p.ID_JB, j.idJb);
        p = rozpoznaj(QStringLiteral("R9456101JB%100000.ZIP").arg(regon));
        EXPECT_EQ(p.ID_JB, 0);
    }
}

TEST_F(OpisPlikuTest, WyszukiwanieJstINazwy)
{
    JednostkiImportu j(baza());
    EXPECT_EQ(j.ZnajdzJstWgKodow(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("01"), QStringLiteral("61"),
                                 QStringLiteral("12"))->ID_JST,
              kJst);
    EXPECT_FALSE(j.ZnajdzJstWgKodow(QStringLiteral("19"), QStringLiteral("3"), QStringLiteral("01"), QStringLiteral("61"),
                                    QStringLiteral("12")));
    EXPECT_EQ(j.ZnajdzJstWgZwk(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("234"), QStringLiteral("12"))->ID_JST,
              201099);
    // "GU" codes of a JST that has no unit in the period; an eight-character code.
    EXPECT_FALSE(j.ZnajdzJstPRB(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("GU1261022")));
    EXPECT_FALSE(j.ZnajdzJstPRB(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("12345678")));
    EXPECT_EQ(j.ZnajdzJstPRB(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("gu1261011"))->ID_JST, kJst);
    // A REGON with an apostrophe is a value like any other.
    EXPECT_FALSE(j.ZnajdzJstPRB(QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("12345'789")));
    EXPECT_EQ(j.NazwaJst(QStringLiteral("12"), QStringLiteral("61"), {}, {}, QStringLiteral("01")), QStringLiteral("Testowa - gmina"));
    // Two entries: no name.
    EXPECT_EQ(j.NazwaJst(QStringLiteral("12"), QStringLiteral("61"), {}, {}, {}), QString());
    EXPECT_TRUE(j.JestOkres(QStringLiteral("19"), QStringLiteral("4")));
    EXPECT_FALSE(j.JestOkres(QStringLiteral("19"), QStringLiteral("L")));
    EXPECT_FALSE(j.JestOkres(QStringLiteral("19"), QString()));
}

TEST_F(OpisPlikuTest, GlowyPaczekXml)
{
    struct Glowa {
        const char *plik;
        QByteArray tresc;
        int rodzaj;
        const char *rok, *okres, *regon, *regon2, *typ;
        bool stary, jb;
    };
    const QByteArray bom = "\xEF\xBB\xBF";
    const QList<Glowa> glowy = {
        {"sprawoJB194D.xml",
         bom + "<?xml version=\"1.0\"?><PaczkaSprawozdan><Okres><Rok>19</Rok><Okres>4</Okres></Okres><Jednostki><Jednostka>"
               "<WK>12</WK><PK>61</PK><GK>01</GK><GT>1</GT><REGON>123456789</REGON><REGON_2>00000</REGON_2><TYP>JB</TYP>",
         6, "19", "4", "123456789", "00000", "JB</TYP>", true, true},
        {"paczka.xml",
         "<?xml version=\"1.0\"?><PaczkaSprawozdan><Okres><TypOkresu>Miesiac</TypOkresu><Okres>11</Okres><Rok>2019</Rok>"
         "</Okres><Jednostki><Jednostka><Typ>JB</Typ><Regon>12345678900000</Regon><WK>12</WK>",
         6, "19", "K", "123456789", "00000", "JB", false, true},
        {"paczka2.xml",
         "<PaczkaSprawozdan><Okres><TypOkresu>Kwartal</TypOkresu><Okres>2</Okres><Rok>2020</Rok></Okres>"
         "<Typ>JST</Typ><Regon>123456789</Regon>",
         6, "20", "2", "123456789", "", "JST", false, false},
        {"paczka3.xml", "<PaczkaSprawozdan><Okres><Okres>3</Okres><Rok>2021</Rok></Okres><Typ>Niezwykle dlugi typ</Typ>", 6, "21",
         "3", "", "", "", false, false},
        // A package is told by its content whatever the length of its name.
        {"A.xml",
         "<PaczkaSprawozdan><Okres><TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok></Okres>"
         "<Jednostki><Jednostka><Typ>JB</Typ><Regon>123456789</Regon>",
         6, "19", "4", "123456789", "", "JB", false, true},
        {"B.xml", "<?xml version=\"1.0\"?><PaczkaSprawozdan><Okres><Rok>19</Rok><Okres>4</Okres></Okres>", 6, "19", "", "", "",
         "", true, false},
        {"inna.xml", "<?xml version=\"1.0\"?><Inny><Rok>2019</Rok></Inny>", 0, "", "", "", "", "", false, false},
        {"daleko.xml", "<?xml version=\"1.0\"?><!--" + QByteArray(600, 'x') + "--><PaczkaSprawozdan>", 0, "", "", "", "", "",
         false, false},
    };
    for (const Glowa &g : glowy) {
        SCOPED_TRACE(g.plik);
        zapisz(QString::fromLatin1(g.plik), g.tresc);
        const TWczytywanyPlik p = rozpoznaj(QString::fromLatin1(g.plik));
        EXPECT_EQ(p.Rodzaj, g.rodzaj);
        EXPECT_EQ(p.Rozpoznany, g.rodzaj == 6);
        EXPECT_EQ(p.ROK, QString::fromLatin1(g.rok));
        EXPECT_EQ(p.OKRES, QString::fromLatin1(g.okres));
        EXPECT_EQ(p.REGON, QString::fromLatin1(g.regon));
        EXPECT_EQ(p.REGON_2, QString::fromLatin1(g.regon2));
        EXPECT_EQ(p.TypPaczki, QString::fromLatin1(g.typ));
        EXPECT_EQ(p.StaryFormat, g.stary);
        EXPECT_EQ(p.JB, g.jb);
    }
    // The older package's description.
    const TWczytywanyPlik p = rozpoznaj(QStringLiteral("sprawoJB194D.xml"));
    EXPECT_EQ(p.WK, QStringLiteral("12"));
    EXPECT_EQ(p.ID_JB, 501);
    EXPECT_EQ(p.OpisPliku, kNaglowekJb + QStringLiteral("Plik zawiera sprawozdania cząstkowe\r\nPlik w formacie XML. - Rok 2019, IV Kwartał"));
    // A file that is not there.
    EXPECT_EQ(rozpoznaj(QStringLiteral("brak.xml")).Rodzaj, 0);
}

TEST_F(OpisPlikuTest, Typ1ZBazy)
{
    sql(QStringLiteral("DELETE FROM S_TYPSPR WHERE TYPSPR IN ('RB30', 'D')"));
    sql(QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWAS) VALUES ('RB30', 'Rb-30')"));
    sql(QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWAS) VALUES ('D', 'Rb-27S')"));
    sql(QStringLiteral("DELETE FROM S_SPRCZAST WHERE CZAST=7"));
    sql(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA) VALUES (7, 'Oświata')"));
    // The plan row of workstation 3; workstation 4 has another under its own PODTYP.
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, "
                       "ROZDZIAL, BUF_ID) VALUES (41, ?, -1, '19', '4', 0, 'RB30', 'B', '801', '80101', 3)"),
        {kJst});
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, "
                       "ROZDZIAL, BUF_ID) VALUES (42, ?, -1, '19', '4', 0, 'RB30', 'G', '801', '80102', 4)"),
        {kJst});
    EXPECT_EQ(Typ1(baza(), baza(), 3, QStringLiteral("RB30"), 41, 0, true), QStringLiteral("Rb-30 S-B D-801 R-80101"));
    EXPECT_EQ(Typ1(baza(), baza(), 3, QStringLiteral("RB30"), 42, 0, true), QStringLiteral("Rb-30 "));
    EXPECT_EQ(Typ1(baza(), baza(), 3, QStringLiteral("D"), 0, 7, true), QStringLiteral("Rb-27S Oświata"));
    EXPECT_EQ(Typ1(baza(), baza(), 3, QStringLiteral("D"), 0, 7, false), QStringLiteral("Rb-27S "));
}

TEST(RozpoznanieTest, DowolneNazwyBezBledu)
{
    // Names of any length and characters: a kind from 0 to 6, no failure, and
    // a description exactly when the kind is known.
    QTemporaryDir katalog;
    QRandomGenerator los(513);
    const QString znaki = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_.PRBJZIPXMLDBF ąę/\\:");
    for (int i = 0; i < 3000; ++i) {
        QString nazwa;
        const int dlugosc = int(los.bounded(30));
        for (int k = 0; k < dlugosc; ++k)
            nazwa += znaki.at(int(los.bounded(znaki.size())));
        if (i % 3 == 0)
            nazwa += QStringLiteral(".DBF");
        else if (i % 3 == 1)
            nazwa += QStringLiteral(".ZIP");
        TWczytywanyPlik p;
        p.NazwaPliku = nazwa;
        p.Katalog = katalog.path();
        RozpoznajPlik(p, nullptr, QStringLiteral("19"));
        ASSERT_GE(p.Rodzaj, 0) << nazwa.toStdString();
        ASSERT_LE(p.Rodzaj, 6) << nazwa.toStdString();
        // A name too short to tell a file is told as such.
        const bool krotka = !nazwa.isEmpty() && nazwa.size() < 6 && !nazwa.toUpper().contains(QStringLiteral(".XML"));
        ASSERT_EQ(p.OpisPliku.isEmpty(), p.Rodzaj == 0 && !krotka) << nazwa.toStdString();
    }
}

// The year of an archive's or a member's name is its one digit read as the
// year ending in it from eight years before the working year to the year
// after it: archives of the 2020s are 202x, older ones keep their decade
// across a decade's edge, and the next year's first reports are the next year's.
TEST_F(OpisPlikuTest, RokZNazwyPlikuWzgledemRokuRoboczego)
{
    struct Przypadek {
        const char *nazwa, *rokRoboczy, *rok;
    };
    const Przypadek przypadki[] = {
        {"R9456101JB12345678900000.ZIP", "19", "19"},
        {"R4400101JB12345678900000.ZIP", "24", "24"},
        {"R4400101.ZIP", "24", "24"},
        {"R4400101.ZIP", "2024", "24"},
        {"R4400101.ZIP", "25", "24"},
        {"R4400101.ZIP", "23", "24"},
        {"R5400101.ZIP", "23", "15"},
        {"R9400101.ZIP", "24", "19"},
        {"R9400101.ZIP", "20", "19"},
        {"R0400101.ZIP", "20", "20"},
        {"R0400101.ZIP", "29", "30"},
        {"R1400101.ZIP", "29", "21"},
        {"R9400101.ZIP", "29", "29"},
        {"R9400101.ZIP", "30", "29"},
        {"R0400101.ZIP", "30", "30"},
        {"R9400101.ZIP", "09", "09"},
        {"R0400101.ZIP", "09", "10"},
        {"R0400101.ZIP", "10", "10"},
        {"R9400101.ZIP", "10", "09"},
        // Members alone, read by the same rule.
        {"D4456101.DBF", "24", "24"},
        {"D5456101.DBF", "24", "25"},
        {"D6456101.DBF", "24", "16"},
        {"X0456101JB12345678900000.DBF", "21", "20"},
        {"X9456101JB123456789.DBF", "20", "19"},
        {"V44AB.DBF", "24", "24"},
        {"B0456101.ZIP", "29", "30"},
    };
    for (const Przypadek &c : przypadki) {
        SCOPED_TRACE(std::string(c.nazwa) + " / " + c.rokRoboczy);
        const TWczytywanyPlik p = rozpoznaj(QLatin1String(c.nazwa), QLatin1String(c.rokRoboczy), false);
        EXPECT_NE(p.Rodzaj, 0);
        EXPECT_EQ(p.ROK, QLatin1String(c.rok));
        EXPECT_TRUE(p.OpisPliku.contains(QStringLiteral(" - Rok 20") + QLatin1String(c.rok))) << p.OpisPliku.toStdString();
    }
}

TEST(Typ1Test, KolumnaTypuIFiltrDopasowanych)
{
    ZadeklarujTypyTestowe();
    const PlanSprawozdania plan{QStringLiteral("B"), QStringLiteral("801"), QStringLiteral("80101")};
    EXPECT_EQ(Typ1(QStringLiteral("RB30"), QStringLiteral("Rb-30"), 3, plan, QStringLiteral("x")),
              QStringLiteral("Rb-30 S-B D-801 R-80101"));
    EXPECT_EQ(Typ1(QStringLiteral("RB34"), QStringLiteral("Rb-34"), 3, plan, {}), QStringLiteral("Rb-34 D-801 R-80101"));
    EXPECT_EQ(Typ1(QStringLiteral("RB50"), QStringLiteral("Rb-50"), 3, plan, {}), QStringLiteral("Rb-50 Część: B"));
    // No plan row, or PODTYP 0: the partial report's name.
    EXPECT_EQ(Typ1(QStringLiteral("RB30"), QStringLiteral("Rb-30"), 3, std::nullopt, {}), QStringLiteral("Rb-30 "));
    EXPECT_EQ(Typ1(QStringLiteral("D"), QStringLiteral("Rb-27S"), 0, plan, QStringLiteral("Oświata")),
              QStringLiteral("Rb-27S Oświata"));
    EXPECT_TRUE(NaglowekWidoczny(-1, false));
    EXPECT_FALSE(NaglowekWidoczny(-1, true));
    EXPECT_FALSE(NaglowekWidoczny(0, true));
    EXPECT_TRUE(NaglowekWidoczny(5, true));
}

} // namespace

namespace {

// A pipe chosen as the import file: the recognition and the package's format
// test must not wait for a writer that never comes. Each runs on its own
// thread; a pipe opened for writing afterwards lets a blocked one go.
TEST_F(OpisPlikuTest, APipeChosenAsTheFileIsRefusedWithoutBlocking)
{
    for (const char *nazwa : {"R9456101JB12345678900000.ZIP", "SPRAWOJB.XML", "D9456101.DBF"}) {
        SCOPED_TRACE(nazwa);
        const QString sciezka = QDir(folder()).filePath(QString::fromLatin1(nazwa));
        ASSERT_EQ(::mkfifo(QFile::encodeName(sciezka).constData(), 0600), 0);
        auto rozpoznanie = std::async(std::launch::async, [&] { return rozpoznaj(QString::fromLatin1(nazwa)); });
        auto format = std::async(std::launch::async, [&] { return StaryFormatPaczki(sciezka); });
        const bool rozpoznanieSkonczone = rozpoznanie.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        const bool formatSkonczony = format.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!rozpoznanieSkonczone || !formatSkonczony) {
            for (int i = 0; i < 4; ++i) {
                const int fd = ::open(QFile::encodeName(sciezka).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
        }
        EXPECT_TRUE(rozpoznanieSkonczone);
        EXPECT_TRUE(formatSkonczony);
        const TWczytywanyPlik p = rozpoznanie.get();
        EXPECT_EQ(p.Rodzaj, PlikNierozpoznany);
        EXPECT_FALSE(p.Rozpoznany);
        EXPECT_TRUE(p.OpisPliku.contains(QStringLiteral("nie jest zwykłym plikiem"))) << p.OpisPliku.toStdString();
        EXPECT_TRUE(p.OpisPliku.contains(QString::fromLatin1(nazwa))) << p.OpisPliku.toStdString();
        EXPECT_FALSE(format.get());
        QFile::remove(sciezka);
    }
}

} // namespace
