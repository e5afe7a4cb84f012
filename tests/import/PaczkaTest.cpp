// Packages read into this workstation's buffer: the entry, the period and the
// unit, the Rb-27s and Rb-28s rows, the stored XML, signatures and extensions,
// and what is refused (with nothing half-written).
#include "BazaImportu.h"
#include "KluczePaczek.h"
#include "import/bufor/BuforImportu.h"
#include "import/xml/TdtmImport.h"
#include "core/StampCod.h"
#include "dispatch/PodpisSprawozdania.h"
#include "platform/sign/PodpisXmlsec.h"
#include "platform/sign/Podpisywanie.h"
#include "support/ProgramZewnetrzny.h"

#include <QDir>
#include <QTemporaryDir>

using namespace import;

namespace {

constexpr int kBuf = 5;

class PaczkaTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        czytnik = std::make_unique<TdtmImport>(baza(), baza(), kBuf);
    }
    std::unique_ptr<TdtmImport> czytnik;

    bool wczytaj(const QByteArray &tresc, const QString &nazwa = QStringLiteral("paczka.xml"))
    {
        return czytnik->WczytajPaczke(zapisz(nazwa, tresc));
    }
    int ile(const QString &tabela) { return liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?").arg(tabela), {kBuf}); }
    int wszystkie()
    {
        int n = 0;
        for (const QString &t : TabeleCzyszczoneBufora())
            if (baza().tableExists(t))
                n += liczba(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
        return n;
    }
    bool zdarzenieZ(const QString &tekst)
    {
        for (const auto &z : czytnik->Zdarzenia())
            if (z.opis.contains(tekst))
                return true;
        return false;
    }
};

TEST_F(PaczkaTest, RaportyDIWWBuforzeStanowiska)
{
    ASSERT_TRUE(wczytaj(paczka())) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->Rok(), QStringLiteral("19"));
    EXPECT_EQ(czytnik->Okres(), QStringLiteral("4"));
    EXPECT_EQ(czytnik->IdJb(), -1);
    EXPECT_EQ(czytnik->IdJst(), kJst);
    EXPECT_TRUE(czytnik->OdRoku2018());

    // The unit, its name with an apostrophe bound as it stands.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_JB, ID_JST, ROK, OKRES, REGON, NAZWA FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{-1, 0, QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("123456789"),
                                    QStringLiteral("Szkoła im. O'Neilla")}}));
    // The headers: part, dates, the common fields.
    const auto h = wiersze(QStringLiteral("SELECT TYPSPR, CZAST, WERSJA, ID_JB, ID_JST, ROK, OKRES, OKRES2, DAT_SKW, AUTOSUM "
                                          "FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY TYPSPR"), {kBuf});
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h.at(0), (QVariantList{QStringLiteral("D"), 0, 1, -1, kJst, QStringLiteral("19"), QStringLiteral("4"), 0,
                                     QDate(2020, 1, 15), QStringLiteral("T")}));
    EXPECT_EQ(h.at(1), (QVariantList{QStringLiteral("W"), 3, 1, -1, kJst, QStringLiteral("19"), QStringLiteral("4"), 0,
                                     QDate(2019, 3, 31), QStringLiteral("T")}));

    // Rows: amounts with either separator equal; an unknown child skipped; empty amounts 0.
    const auto d = wiersze(QStringLiteral("SELECT R.PAR, R.R1, R.R4, R.R2, R.STATUS, R.KWARTAL, R.WK, R.REGON, R.ID_JB "
                                          "FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID "
                                          "WHERE R.BUF_ID=? AND S.TYPSPR='D' ORDER BY R.PAR"), {kBuf});
    ASSERT_EQ(d.size(), 2);
    // A paragraph of four digits is keyed as the form keys it: three, and the fourth in PAR4.
    EXPECT_EQ(d.at(0), (QVariantList{QStringLiteral("083"), 1234.56, 1234.56, 0.0, QStringLiteral("0"), QStringLiteral("4"),
                                     QStringLiteral("12"), QStringLiteral("123456789"), -1}));
    EXPECT_EQ(d.at(1).at(1), 10.0);
    const auto w = wiersze(QStringLiteral("SELECT KOD_GRPAR, PAR, R1, R4, DAT_SKW, PAR4 FROM BUF_JBW2 WHERE BUF_ID=?"), {kBuf});
    EXPECT_EQ(w, (QList<QVariantList>{{QStringLiteral("G1"), QStringLiteral("401"), 500.0, 250.5, QDate(2019, 3, 31), QStringLiteral("0")}}));

    // Each report's XML with its report.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZDXML X JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=X.IDSPRAW "
                                    "WHERE X.BUF_ID=? AND X.TYPPODPISU=0 AND ((S.TYPSPR='D' AND X.XMLELEMENTID='D1') "
                                    "OR (S.TYPSPR='W' AND X.XMLELEMENTID='W1'))"), {kBuf}),
              2);
    EXPECT_TRUE(wiersze(QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM BUF_JBSPRAWOZDXML WHERE XMLELEMENTID='W1'"))
                    .at(0).at(0).toString().startsWith(QStringLiteral("<Rb-28s Id=\"W1\"><Naglowek>")));
}

TEST_F(PaczkaTest, WejscieDoPaczki)
{
    // A comment before the root is read like a declaration.
    EXPECT_TRUE(wczytaj("<!-- z programu -->\n" + paczka().mid(paczka().indexOf('\n') + 1)));
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 2);
    CzyscBufor(baza(), kBuf);

    // Two units: only the first is read, and the second is told of.
    QByteArray dwie = paczka();
    dwie.replace("</Jednostka></Jednostki>", "</Jednostka><Jednostka><Nazwa>Druga</Nazwa></Jednostka></Jednostki>");
    EXPECT_TRUE(wczytaj(dwie));
    EXPECT_EQ(ile(QStringLiteral("BUF_JBOBS")), 1);
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("więcej niż jedną jednostkę")));
    CzyscBufor(baza(), kBuf);

    // The last child is not "Jednostki", "Jednostki" misnamed or holding no
    // "Jednostka" first, a unit without "Sprawozdania": nothing is read, so
    // the package is refused with the reason (never told as read).
    const QList<std::pair<QByteArray, QByteArray>> bezJednostki = {
        {"</Jednostki>\n", "</Jednostki>\n<Inne/>\n"},
        {"<Jednostki>", "<Jednostka_>"},
        {"<Jednostki><Jednostka>", "<Jednostki><Jednostk><Nazwa/></Jednostk><Jednostka>"},
        {"<Sprawozdania>", "<Sprawozdanie>"}};
    for (const auto &[z, na] : bezJednostki) {
        QByteArray b = paczka();
        ASSERT_TRUE(b.contains(z)) << z.constData();
        b.replace(z, na);
        if (z == "<Jednostki>")
            b.replace("</Jednostki>", "</Jednostka_>");
        if (z == "<Sprawozdania>")
            b.replace("</Sprawozdania>", "</Sprawozdanie>");
        EXPECT_FALSE(wczytaj(b)) << na.constData();
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("paczka.xml")) && czytnik->Blad().contains(QStringLiteral("nic nie wczytano")))
            << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0) << na.constData();
    }

    // Another root: false, nothing written, the reason told.
    EXPECT_FALSE(wczytaj("<Paczka/>"));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("paczka.xml")));
    EXPECT_EQ(wszystkie(), 0);
}

TEST_F(PaczkaTest, JednostkiTymczasoweIRegon)
{
    ASSERT_TRUE(wczytaj(paczka(paczkaRaporty(), {}, "12345678901234"))) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->IdJb(), -1);
    EXPECT_EQ(czytnik->Regon2(), QStringLiteral("01234"));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT REGON, REGON_2 FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("123456789"), QStringLiteral("01234")}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=? AND REGON_2='01234'"), {kBuf}), 2);

    // Another unit: -2; the first unit again: its row and id reused.
    ASSERT_TRUE(wczytaj(paczka(paczkaRaporty(), {}, "987654321")));
    EXPECT_EQ(czytnik->IdJb(), -2);
    EXPECT_TRUE(czytnik->Regon2().isEmpty());
    ASSERT_TRUE(wczytaj(paczka({}, {}, "12345678901234"))) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->IdJb(), -1);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBOBS")), 2);
    // The same reports again: refused plainly, the buffer as it was.
    const int przed = ile(QStringLiteral("BUF_JBD2"));
    EXPECT_FALSE(wczytaj(paczka(paczkaRaporty(), {}, "12345678901234"), QStringLiteral("znowu.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("znowu.xml, wiersz")) && czytnik->Blad().contains(QStringLiteral("już w buforze")))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(ile(QStringLiteral("BUF_JBD2")), przed);
    // Another workstation's buffer starts again at -1.
    TdtmImport inny(baza(), baza(), kBuf + 1);
    ASSERT_TRUE(inny.WczytajPaczke(zapisz(QStringLiteral("inny.xml"), paczka())));
    EXPECT_EQ(inny.IdJb(), -1);
}

TEST_F(PaczkaTest, StanPaczkiOdNowaIOkresZPaczki)
{
    ASSERT_TRUE(wczytaj(paczka()));
    // A package of 2017 without a unit type: the period, the flag and the unit come from it alone.
    ASSERT_TRUE(wczytaj(paczka(paczkaRaporty(), {}, "555555555",
                               "<TypOkresu>Miesiac</TypOkresu><Okres>10</Okres><Rok>2017</Rok>")));
    EXPECT_EQ(czytnik->Rok(), QStringLiteral("17"));
    EXPECT_EQ(czytnik->Okres(), QStringLiteral("J"));
    EXPECT_FALSE(czytnik->OdRoku2018());
    EXPECT_EQ(czytnik->IdJst(), 0);   // no JST of that period

    // A package without a period does not take the previous one's: refused, nothing written.
    const int przed = wszystkie();
    QByteArray bez = paczka();
    bez.replace("<Okres><TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok></Okres>", "");
    EXPECT_FALSE(wczytaj(bez, QStringLiteral("bez_okresu.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("bez_okresu.xml")) && czytnik->Blad().contains(QStringLiteral("okresu")))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(wszystkie(), przed);
}

TEST_F(PaczkaTest, ZleWartosciKonczaOdczytBezSladu)
{
    struct {
        const char *opis, *z, *na, *komunikat;
    } przypadki[] = {
        {"kwota", "<PL>10</PL>", "<PL>10 zł</PL>", "nie jest kwotą"},
        {"kwota nieliczbowa", "<PL>10</PL>", "<PL>nan</PL>", "nie jest kwotą"},
        {"data w wierszu", "<PL>10</PL>", "<PL>10</PL><Uwagi>x</Uwagi>", nullptr},
        {"data nagłówka", "<WERSJA>1</WERSJA><CZAST>3</CZAST>", "<WERSJA>1</WERSJA><CZAST>3</CZAST><DATAZAK>32.13.2019</DATAZAK>", "nie jest datą"},
        {"część", "<CZAST>3</CZAST>", "<CZAST>trzy</CZAST>", "nie jest liczbą"},
    };
    for (const auto &p : przypadki) {
        QByteArray b = paczka();
        b.replace(p.z, p.na);
        const bool ok = wczytaj(b, QStringLiteral("zla.xml"));
        if (!p.komunikat) {
            EXPECT_TRUE(ok) << p.opis;
            CzyscBufor(baza(), kBuf);
            continue;
        }
        EXPECT_FALSE(ok) << p.opis;
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("zla.xml")) && czytnik->Blad().contains(QStringLiteral("wiersz "))
                    && czytnik->Blad().contains(QString::fromUtf8(p.komunikat)))
            << p.opis << ": " << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0) << p.opis;
    }
    // An unreadable report date is refused with its value (stored as the zero
    // date it would pass for a date of 1899).
    QByteArray b = paczka();
    b.replace("<DataSprawozdania>2020-01-15</DataSprawozdania>", "<DataSprawozdania>jutro</DataSprawozdania>");
    EXPECT_FALSE(wczytaj(b));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("\"jutro\" w elemencie \"DataSprawozdania\""))) << czytnik->Blad().toStdString();
    EXPECT_EQ(wszystkie(), 0);
}

// The program's own report element (the one it signs) in a package as other
// systems write it is read by its columns: every row with its classification
// and amounts, as the element holds them. A row of which the reader knows
// nothing, rows of another table and a row of another period refuse the
// package, naming the file and the line, with nothing left in the buffer.
TEST_F(PaczkaTest, WlasnyElementSprawozdaniaCzytanyKolumnamiAlboOdrzucony)
{
    ASSERT_TRUE(wczytaj(paczka(sprawozdaniaStare()))) << czytnik->Blad().toStdString();
    // The buffer's D rows, largest section first, as texts (amounts to the cent).
    const auto wierszeD = [&](const char *kolumny) {
        QStringList d;
        for (const QVariantList &r :
             wiersze(QStringLiteral("SELECT %1 FROM BUF_JBD2 WHERE BUF_ID=? ORDER BY DZIAL DESC").arg(QLatin1String(kolumny)), {kBuf})) {
            QStringList k;
            for (const QVariant &v : r)
                k << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed());
            d << k.join(QLatin1Char(';'));
        }
        return d;
    };
    EXPECT_EQ(wierszeD("DZIAL, ROZDZIAL, STATUS, PAR, R1, R4"),
              (QStringList{QStringLiteral("801;80101;0;0830;1234.56;-0.10"), QStringLiteral("750;75023;0;0690;10.00;0.00")}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBW2 WHERE BUF_ID=? AND KOD_GRPAR='G1' AND R1=500 AND R14=250.5"), {kBuf}),
              1);
    CzyscBufor(baza(), kBuf);

    // A row's codes are its unit's: those it states are kept, the unit's
    // fill only what it leaves out.
    const QByteArray z = "<DZIAL>801</DZIAL>";
    {
        QByteArray b = paczka(sprawozdaniaStare());
        ASSERT_TRUE(b.contains(z));
        b.replace(b.indexOf(z), z.size(), "<REGON>123456789</REGON><REGON_2></REGON_2><WK>12</WK>" + z);
        ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
        EXPECT_EQ(wierszeD("DZIAL, REGON, REGON_2, WK, PK, GK, GT, PT, KWARTAL"),
                  (QStringList{QStringLiteral("801;123456789;;12;61;01;1;1;4"), QStringLiteral("750;123456789;;12;61;01;1;1;4")}));
        CzyscBufor(baza(), kBuf);
    }

    const struct {
        const char *opis, *z, *na, *komunikat;
    } przypadki[] = {
        {"nic znanego", "<Pozycja><IDD>900009</IDD><DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL><PAR>4010</PAR>"
                        "<KOD_GRPAR>G1</KOD_GRPAR><R1>500.00</R1><R14>250.50</R14></Pozycja>",
         "<Pozycja><Kwota>500</Kwota></Pozycja>", "„Kwota” pozycji nie jest kolumną tabeli JBW2"},
        {"wartość bez kolumny", "<R1>500.00</R1>", "<R1>500.00</R1><R99>1.00</R99>", "„R99” pozycji nie jest kolumną tabeli JBW2"},
        {"nagłówek bez kolumny", "<WERSJA>2</WERSJA>", "<WERSJA>2</WERSJA><Wersja2>3</Wersja2>", "„Wersja2” nagłówka sprawozdania"},
        {"obcy element", "<Pozycje tabela=\"JBW2\">", "<Zalacznik/><Pozycje tabela=\"JBW2\">", "„Zalacznik” sprawozdania „Rb-28s”"},
        // A row of another unit: one report holds one unit's rows.
        {"inny REGON", z.constData(), "<REGON>987654321</REGON><DZIAL>801</DZIAL>", "REGON \"987654321\" pozycji nie jest jednostki"},
        {"inny REGON_2", z.constData(), "<REGON_2>00077</REGON_2><DZIAL>801</DZIAL>", "REGON_2 \"00077\" pozycji nie jest jednostki"},
        {"inny kod", z.constData(), "<WK>02</WK><DZIAL>801</DZIAL>", "WK \"02\" pozycji nie jest jednostki"},
        {"inny typ gminy", z.constData(), "<PT>2</PT><DZIAL>801</DZIAL>", "PT \"2\" pozycji nie jest jednostki"},
        {"inna tabela", "<Pozycje tabela=\"JBW2\">", "<Pozycje tabela=\"JBD2\">", "nie należą do sprawozdania"},
        {"inny rok", "<ROK>19</ROK><KWARTAL>4</KWARTAL><DZIAL>750</DZIAL>", "<ROK>18</ROK><KWARTAL>4</KWARTAL><DZIAL>750</DZIAL>",
         "nie zgadza się z okresem paczki"},
    };
    for (const auto &p : przypadki) {
        QByteArray b = paczka(sprawozdaniaStare());
        ASSERT_TRUE(b.contains(p.z)) << p.opis;
        b.replace(p.z, p.na);
        EXPECT_FALSE(wczytaj(b, QStringLiteral("obca.xml"))) << p.opis;
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("obca.xml")) && czytnik->Blad().contains(QStringLiteral("wiersz "))
                    && czytnik->Blad().contains(QString::fromUtf8(p.komunikat)))
            << p.opis << ": " << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0) << p.opis;
    }
}

// The smaller ways a report of the program's own element could be read
// otherwise than it was sent: each refuses the package, naming the file, the
// line and the reason, with nothing left in the buffer; and a year of four
// digits, which the period's check takes, is read as that year.
TEST_F(PaczkaTest, DrobneNiezgodnosciWlasnegoElementu)
{
    const struct {
        const char *opis;
        QByteArray z, na, komunikat;
    } przypadki[] = {
        // A header column twice in another letter case: either could be meant.
        {"AUTOSUM dwa razy", "<CZAST>0</CZAST>", "<CZAST>0</CZAST><AutoSum>N</AutoSum><AUTOSUM></AUTOSUM>", "występuje w \"Naglowek\" dwa razy"},
        // A type its header gives that the element's name contradicts.
        {"TYPSPR inny niż element", "<TYPSPR>D</TYPSPR>", "<TYPSPR>W</TYPSPR>",
         "element „Rb-27s” jest sprawozdaniem typu D, a jego nagłówek podaje typ W"},
        {"TYPSPR nieznany", "<TYPSPR>D</TYPSPR>", "<TYPSPR>QQ</TYPSPR>", "którego program nie zna"},
        // An empty position: a row of zeros at no position.
        {"pusta pozycja", "<Pozycje tabela=\"JBD2\">", "<Pozycje tabela=\"JBD2\"><Pozycja/>", "jest pusta"},
        // An amount finer than a grosz.
        {"grosz", "<R1>1234.56</R1>", "<R1>1234.561</R1>", "\"1234.561\" w elemencie \"R1\" ma więcej miejsc po przecinku"},
        {"grosz wykładniczo", "<R1>1234.56</R1>", "<R1>1.2345601e3</R1>", "ma więcej miejsc po przecinku"},
    };
    for (const auto &p : przypadki) {
        QByteArray b = paczka(sprawozdaniaStare());
        ASSERT_TRUE(b.contains(p.z)) << p.opis;
        b.replace(b.indexOf(p.z), p.z.size(), p.na);
        EXPECT_FALSE(wczytaj(b, QStringLiteral("drobne.xml"))) << p.opis;
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("drobne.xml, wiersz ")) && czytnik->Blad().contains(QString::fromUtf8(p.komunikat)))
            << p.opis << ": " << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0) << p.opis;
    }
    // Whole amounts with trailing zeros are the same amount; a year of four
    // digits in the header and in the rows is the package's year.
    QByteArray b = paczka(sprawozdaniaStare());
    b.replace("<R1>1234.56</R1>", "<R1>1234.5600</R1>");
    b.replace("<ROK>19</ROK>", "<ROK>2019</ROK>");
    ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=? AND ROK='19' AND R1=1234.56"), {kBuf}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND ROK='19'"), {kBuf}), 2);
    // The same report again: from a file read before, it is in the buffer
    // already; twice in one package, it is in the package twice.
    EXPECT_FALSE(wczytaj(paczka(sprawozdaniaStare()), QStringLiteral("druga.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("jest już w buforze"))) << czytnik->Blad().toStdString();
    CzyscBufor(baza(), kBuf);
    EXPECT_FALSE(wczytaj(paczka(sprawozdaniaStare() + sprawozdaniaStare()), QStringLiteral("dwa.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("jest w paczce drugi raz"))) << czytnik->Blad().toStdString();
}

// A unit the package names by its name alone (no "Regon", no codes) is the
// one its rows state: the buffer's unit takes their REGON, REGON_2 and
// codes, and a row of another REGON or code refuses the package, as rows of
// a unit the package states are held to it.
TEST_F(PaczkaTest, JednostkaBezRegonuJestJednostkaWierszy)
{
    QByteArray bez = paczka(sprawozdaniaStare());
    bez.replace("<WK>12</WK><PK>61</PK><GK>01</GK><GT>1</GT><PT>1</PT>\n", "");
    bez.replace("<Regon>123456789</Regon>\n", "");
    const QByteArray wiersz = "<DZIAL>801</DZIAL>", inny = "<DZIAL>750</DZIAL>";
    QByteArray b = bez;
    b.replace(wiersz, "<REGON>123456789</REGON><REGON_2>00011</REGON_2><WK>12</WK>" + wiersz);
    ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
    EXPECT_EQ(wiersze(QStringLiteral("SELECT REGON, REGON_2, WK FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("123456789"), QStringLiteral("00011"), QStringLiteral("12")}}));
    // The rows that state nothing take the unit the first one named.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=? AND REGON='123456789' AND REGON_2='00011' "
                                    "AND WK='12'"),
                     {kBuf}),
              2);
    CzyscBufor(baza(), kBuf);
    // A row before the first one stating the unit holds it as much as those after it.
    QByteArray pozniej = bez;
    pozniej.replace(inny, "<REGON>123456789</REGON><REGON_2>00011</REGON_2><WK>12</WK>" + inny);
    ASSERT_TRUE(wczytaj(pozniej)) << czytnik->Blad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=? AND REGON='123456789' AND REGON_2='00011' "
                                    "AND WK='12'"),
                     {kBuf}),
              2);
    CzyscBufor(baza(), kBuf);
    for (const QByteArray &drugi : {QByteArray("<REGON>987654321</REGON>"), QByteArray("<REGON>123456789</REGON><REGON_2>00077</REGON_2>"),
                                    QByteArray("<WK>14</WK>")}) {
        QByteArray d = b;
        d.replace(inny, drugi + inny);
        EXPECT_FALSE(wczytaj(d, QStringLiteral("dwie.xml"))) << drugi.constData();
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("dwie.xml, wiersz ")) && czytnik->Blad().contains(QStringLiteral("pozycji nie jest jednostki")))
            << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0);
    }
}

TEST_F(PaczkaTest, CoNieNalezyDoRaportuJestOdrzucone)
{
    const QByteArray raporty =
        "<Rb-27S Id=\"X1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><PL>1</PL></Pozycja></Pozycje></Rb-27S>\n"
        "<Rb-27s Id=\"D2\"><Pozycje><Pozycja><Paragraf>0690</Paragraf><PL>99</PL></Pozycja></Pozycje>"
        "<Naglowek><WERSJA>2</WERSJA></Naglowek><Pozycje><Pozycja><Paragraf>0830</Paragraf><PL>5</PL></Pozycja></Pozycje></Rb-27s>\n";
    ASSERT_TRUE(wczytaj(paczka(paczkaRaporty() + raporty))) << czytnik->Blad().toStdString();
    // "Rb-27S" is not read, but its XML is kept, attached to no report; the
    // event is one of a report not read (the load's summary counts it).
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("\"Rb-27S\" nie zostało wczytane")));
    int niewczytane = 0;
    for (const ZdarzenieImportu &z : czytnik->Zdarzenia())
        niewczytane += z.niewczytany ? 1 : 0;
    EXPECT_EQ(niewczytane, 1);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZDXML WHERE XMLELEMENTID='X1'")),
              (QList<QVariantList>{{QVariant()}}));
    // Positions before the header are the report's own, as much as those
    // after it: the report is read whole, never attached to the W report read before.
    EXPECT_FALSE(zdarzenieZ(QStringLiteral("przed jego nagłówkiem")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBW2")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW "
                                    "WHERE R.PAR IN ('069', '083') AND S.WERSJA=2")),
              2);
}

TEST_F(PaczkaTest, PodpisyRozwinieciaIPlikXades)
{
    const QByteArray po =
        "<SprawozdaniaRozwiniecie>"
        "<R Sprawozdanie=\"#D1\"><STAMP>podpisany</STAMP><DATAZAK>2020-01-20</DATAZAK><KOD_X>wartość 'x'</KOD_X>"
        "<INFORMACJE_DODATKOWE><Opis>tekst</Opis><B2>x</B2></INFORMACJE_DODATKOWE></R>"
        "<R Sprawozdanie=\"#BRAK\"><STAMP>nie</STAMP></R>"
        "</SprawozdaniaRozwiniecie>\n"
        "<Podpisy><ds:Signatures>"
        "<ds:Signature><ds:SignedInfo><ds:Reference URI=\"#D1\"/></ds:SignedInfo><xades:SigningTime>2019-02-20T10:11:12Z</xades:SigningTime></ds:Signature>"
        "<SignatureRozwiniecie><Podpisujacy>Jan Kowalski</Podpisujacy><Rola>Kierownik</Rola></SignatureRozwiniecie>"
        "<ds:Signature><ds:SignedInfo><ds:Reference URI=\"W1\"/></ds:SignedInfo><SigningTime>21.02.2019</SigningTime></ds:Signature>"
        "<SignatureRozwiniecie><Podpisujacy>Anna Nowak</Podpisujacy><Rola>Skarbnik</Rola></SignatureRozwiniecie>"
        "<ds:Signature><ds:SignedInfo><ds:Reference URI=\"#OBCY\"/></ds:SignedInfo></ds:Signature>"
        "<SignatureRozwiniecie><Podpisujacy>Obcy</Podpisujacy></SignatureRozwiniecie>"
        "</ds:Signatures></Podpisy>\n";
    const QString plik = zapisz(QStringLiteral("podpisana.xml"), paczka(paczkaRaporty(), po));
    zapisz(QStringLiteral("podpisana.xml.xades"),
           "<ds:Signatures><ds:Signature><ds:SignedInfo><ds:Reference URI=\"#W1\"/></ds:SignedInfo></ds:Signature>"
           "<ds:Signature><ds:SignedInfo><ds:Reference URI=\"#W1\"/></ds:SignedInfo></ds:Signature>"
           "<ds:Signature><ds:SignedInfo><ds:Reference URI=\"#OBCY\"/></ds:SignedInfo></ds:Signature></ds:Signatures>");
    ASSERT_TRUE(czytnik->WczytajPaczke(plik)) << czytnik->Blad().toStdString();

    // The extension: header values and a free parameter; one naming no report skipped.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT STAMP, DATAZAK FROM BUF_JBSPRAWOZD WHERE TYPSPR='D'")),
              (QList<QVariantList>{{QStringLiteral("podpisany"), QDate(2020, 1, 20)}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT P.NAZWA, P.WARTOSC FROM BUF_JBSPRAWOZDPARAMS P JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=P.IDSPRAW "
                                     "WHERE S.TYPSPR='D'")),
              (QList<QVariantList>{{QStringLiteral("KOD_X"), QStringLiteral("wartość 'x'")}}));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("\"#BRAK\"")));
    // Additional information has no place in a revenue report: told, not kept as a parameter.
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("sprawozdanie typu D nie ma informacji dodatkowych")));

    // In-package signatures: each with its signer; the unmatched one and its extension refused.
    // Signatures without a certificate are not qualified.
    const auto p = wiersze(QStringLiteral("SELECT S.TYPSPR, E.PODPISUJACY, E.ROLA, E.DATA_WAZNOSCI, E.CZY_KWALIFIKOWANY "
                                          "FROM BUF_JBSPRAWOZDEPODPIS E JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=E.IDSPRAW "
                                          "WHERE E.PODPISUJACY IS NOT NULL ORDER BY E.ID_EPODPIS"));
    EXPECT_EQ(p, (QList<QVariantList>{{QStringLiteral("D"), QStringLiteral("Jan Kowalski"), QStringLiteral("Kierownik"), QDate(2019, 2, 20), 0},
                                      {QStringLiteral("W"), QStringLiteral("Anna Nowak"), QStringLiteral("Skarbnik"), QDate(2019, 2, 21), 0}}));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("\"OBCY\"")));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("rozwinięcie podpisu")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZDEPODPIS WHERE PODPISUJACY='Obcy'")), 0);

    // The detached file: two signatures of W1, both on the first TYPPODPISU 1 row of W; the third refused.
    const auto x = wiersze(QStringLiteral("SELECT X.ID_SPRAWXML, X.XMLELEMENTID, X.CZY_EPODPISANE FROM BUF_JBSPRAWOZDXML X "
                                          "WHERE X.TYPPODPISU=1 ORDER BY X.ID_SPRAWXML"));
    ASSERT_EQ(x.size(), 2);
    EXPECT_EQ(x.at(0).at(1).toString(), QStringLiteral("#W1"));
    EXPECT_EQ(x.at(0).at(2).toInt(), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZDEPODPIS WHERE CZY_KWALIFIKOWANY=0 AND PODPISUJACY IS NULL "
                                    "AND ID_SPRAWXML=?"),
                     {x.at(0).at(0)}),
              2);
    EXPECT_TRUE(wiersze(QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM BUF_JBSPRAWOZDXML WHERE TYPPODPISU=1"))
                    .at(0).at(0).toString().contains(QStringLiteral("<Podpisy>")));
}

TEST_F(PaczkaTest, TypJednostkiIWymuszenieJB)
{
    QByteArray g = paczka();
    g.replace("<Typ>JB</Typ>", "<Typ>G</Typ>");
    // Forced: a budget unit's package whatever "Typ" says.
    ASSERT_TRUE(wczytaj(g)) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->IdJb(), -1);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 2);
    CzyscBufor(baza(), kBuf);
    // Not forced: the JST's own reports, whose buffer tables this database
    // does not have: refused plainly (the file and the line), nothing written.
    EXPECT_FALSE(czytnik->WczytajPaczke(zapisz(QStringLiteral("wlasne.xml"), g), false));
    EXPECT_EQ(czytnik->IdJb(), 0);
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("wlasne.xml")) && czytnik->Blad().contains(QStringLiteral("sprawozdania własne JST")))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(wszystkie(), 0);
}

TEST_F(PaczkaTest, PaczkaBezPlikuXadesNiePiszeWierszaTypu1)
{
    ASSERT_TRUE(wczytaj(paczka()));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZDXML WHERE TYPPODPISU=1")), 0);
}

// The package of a unit's D and W amounts as the export side writes it (one
// package per part: "Rok" of four digits, "TypOkresu", the Regon with its
// suffix, "Wersja", amounts with two decimals), built here by hand from the
// unit's rows in the database: read into the buffer, the rows are the
// database's rows again.
TEST_F(PaczkaTest, PaczkaEksportuWracaJakoWierszeBazy)
{
    struct Wiersz {
        const char *dzial, *rozdzial, *par, *par4;
        double kwota;
    };
    const Wiersz d[] = {{"801", "80101", "083", "0", 1234.5}, {"801", "80101", "097", "", 0.07}, {"750", "75023", "069", "0", -12.0}};
    const Wiersz w[] = {{"801", "80101", "401", "0", 50000.0}, {"801", "80101", "411", "0", 8123.45}};
    sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, DAT_SKW) "
                       "VALUES (1, 7, ?, '19', '4', 0, 'D', 0, 2, 0, ?)"), {kJst, QDate(2020, 1, 15)});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, DAT_SKW) "
                       "VALUES (2, 7, ?, '19', '4', 0, 'W', 0, 3, 0, ?)"), {kJst, QDate(2020, 1, 16)});
    for (const auto &r : d)
        sql(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, R4) VALUES (1, 7, ?, '19', '4', ?, ?, ?, ?, ?)"),
            {kJst, QString::fromLatin1(r.dzial), QString::fromLatin1(r.rozdzial), QString::fromLatin1(r.par), QString::fromLatin1(r.par4), r.kwota});
    for (const auto &r : w)
        sql(QStringLiteral("INSERT INTO JBW2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, R4) VALUES (2, 7, ?, '19', '4', ?, ?, ?, ?, ?)"),
            {kJst, QString::fromLatin1(r.dzial), QString::fromLatin1(r.rozdzial), QString::fromLatin1(r.par), QString::fromLatin1(r.par4), r.kwota});

    auto paczkaCzesci = [&](const char *element, const char *kolumna, int idSpraw) {
        QByteArray b = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n  <Okres>\n    <Rok>2019</Rok>\n"
                       "    <TypOkresu>Kwartal</TypOkresu>\n    <Okres>4</Okres>\n  </Okres>\n  <Jednostki>\n    <Jednostka>\n"
                       "      <Nazwa>Szkoła Podstawowa nr 1</Nazwa>\n      <Typ>JB</Typ>\n      <Regon>12345678900011</Regon>\n"
                       "      <WK>12</WK>\n      <PK>61</PK>\n      <GT>1</GT>\n      <PT>1</PT>\n      <Sprawozdania>\n";
        const auto n = wiersze(QStringLiteral("SELECT DAT_SKW, WERSJA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {idSpraw}).at(0);
        b += QByteArray("        <") + element + ">\n          <Naglowek>\n            <DataSprawozdania>"
             + n.at(0).toDate().toString(QStringLiteral("dd.MM.yyyy")).toUtf8() + "</DataSprawozdania>\n            <Wersja>"
             + n.at(1).toByteArray() + "</Wersja>\n          </Naglowek>\n          <Pozycje>\n";
        for (const auto &r : wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R4 FROM %1 WHERE IDSPRAW=? ORDER BY IDD")
                                         .arg(idSpraw == 1 ? QStringLiteral("JBD2") : QStringLiteral("JBW2")),
                                     {idSpraw}))
            b += "            <Pozycja>\n              <Dzial>" + r.at(0).toByteArray() + "</Dzial>\n              <Rozdzial>"
                 + r.at(1).toByteArray() + "</Rozdzial>\n              <Paragraf>" + r.at(2).toByteArray()
                 + "</Paragraf>\n              <P4>" + r.at(3).toByteArray() + "</P4>\n              <" + kolumna + ">"
                 + QByteArray::number(r.at(4).toDouble(), 'f', 2) + "</" + kolumna + ">\n            </Pozycja>\n";
        b += QByteArray("          </Pozycje>\n        </") + element + ">\n      </Sprawozdania>\n    </Jednostka>\n  </Jednostki>\n"
             "</PaczkaSprawozdan>\n";
        return b;
    };
    ASSERT_TRUE(wczytaj(paczkaCzesci("Rb-27s", "DW", 1), QStringLiteral("sigid_d.xml"))) << czytnik->Blad().toStdString();
    ASSERT_TRUE(wczytaj(paczkaCzesci("Rb-28s", "WW", 2), QStringLiteral("sigid_w.xml"))) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->Regon2(), QStringLiteral("00011"));

    for (const auto &[typ, tabela] : {std::pair{"D", "JD2"}, std::pair{"W", "JW2"}}) {
        const QString glowna = QStringLiteral("JB") + QString::fromLatin1(tabela).mid(1);
        const QString sqlWierszy = QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL, R.PAR, COALESCE(R.PAR4, ''), R.R4 FROM %1 R "
                                                  "JOIN %2 S ON S.IDSPRAW=R.IDSPRAW WHERE S.TYPSPR=? ORDER BY R.IDD");
        EXPECT_EQ(wiersze(sqlWierszy.arg(QStringLiteral("BUF_") + glowna, QStringLiteral("BUF_JBSPRAWOZD")), {QString::fromLatin1(typ)}),
                  wiersze(sqlWierszy.arg(glowna, QStringLiteral("JBSPRAWOZD")), {QString::fromLatin1(typ)}))
            << typ;
        EXPECT_EQ(wiersze(QStringLiteral("SELECT WERSJA, DAT_SKW, ROK, OKRES FROM BUF_JBSPRAWOZD WHERE TYPSPR=?"), {QString::fromLatin1(typ)}),
                  wiersze(QStringLiteral("SELECT WERSJA, DAT_SKW, ROK, OKRES FROM JBSPRAWOZD WHERE TYPSPR=?"), {QString::fromLatin1(typ)}))
            << typ;
    }
    // One unit for both packages.
    EXPECT_EQ(ile(QStringLiteral("BUF_JBOBS")), 1);
}


// ---- values a package gives: refused with the file, the element and the value, or kept exactly ----

TEST_F(PaczkaTest, WartosciSpozaZakresuOdrzuconeZPlikiemElementemIWartoscia)
{
    const QByteArray data = "<DataSprawozdania>2020-01-15</DataSprawozdania>";
    const QByteArray wersja = "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>1</WERSJA>";
    const QByteArray pl = "<Paragraf>0830</Paragraf><PL>1234.56</PL>";
    const struct {
        const char *nazwa;
        QByteArray z, na;
        QString fragment;   // of the message; empty: the package is read
    } przypadki[] = {
        {"date of 30 February", data, "<DataSprawozdania>2019-02-30</DataSprawozdania>", QStringLiteral("\"2019-02-30\" w elemencie \"DataSprawozdania\"")},
        {"month 13", data, "<DataSprawozdania>31.13.2019</DataSprawozdania>", QStringLiteral("\"31.13.2019\"")},
        {"a word", data, "<DataSprawozdania>wczoraj</DataSprawozdania>", QStringLiteral("\"wczoraj\"")},
        {"year 0", data, "<DataSprawozdania>0000-01-01</DataSprawozdania>", QStringLiteral("\"0000-01-01\"")},
        {"two-digit year", data, "<DataSprawozdania>15.01.20</DataSprawozdania>", QStringLiteral("\"15.01.20\"")},
        {"version a word", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>abc</WERSJA>", QStringLiteral("\"abc\" w elemencie \"WERSJA\"")},
        {"version a fraction", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>1.5</WERSJA>", QStringLiteral("\"1.5\"")},
        {"version empty", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA></WERSJA>", QStringLiteral("\"WERSJA\" nagłówka jest pusty")},
        {"version too big", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>99999999999</WERSJA>", QStringLiteral("\"99999999999\"")},
        {"version below 0", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>-1</WERSJA>", QStringLiteral("wersja sprawozdania \"-1\" jest ujemna")},
        {"version 0 kept", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>0</WERSJA>", QString()},
        {"five-digit year", "<Rok>2019</Rok>", "<Rok>12019</Rok>", QStringLiteral("\"12019\" w elemencie \"Rok\"")},
        {"year twice", "<Rok>2019</Rok>", "<Rok>2019</Rok><Rok>2020</Rok>", QStringLiteral("\"Rok\" okresu występuje dwa razy")},
        {"paragraph too long", pl, "<Paragraf>0830999999</Paragraf><PL>1234.56</PL>", QStringLiteral("\"0830999999\" w elemencie \"Paragraf\"")},
        {"REGON of 22 digits", "<Regon>123456789</Regon>", "<Regon>1234567890123456789012</Regon>",
         QStringLiteral("\"1234567890123456789012\" w elemencie \"Regon\"")},
        {"amount 1e308", pl, "<Paragraf>0830</Paragraf><PL>1e308</PL>", QStringLiteral("\"1e308\" w elemencie \"PL\" jest poza zakresem")},
        {"amount -1e300", pl, "<Paragraf>0830</Paragraf><PL>-1e300</PL>", QStringLiteral("\"-1e300\"")},
        {"amount 1e20", pl, "<Paragraf>0830</Paragraf><PL>1e20</PL>", QStringLiteral("\"1e20\"")},
        {"the largest amount kept", pl, "<Paragraf>0830</Paragraf><PL>-999999999999.99</PL>", QString()},
        {"amount twice", pl, "<Paragraf>0830</Paragraf><PL>1234.56</PL><PL>1</PL>", QStringLiteral("\"PL\" występuje w \"Pozycja\" dwa razy")},
        {"an element inside an amount", pl, "<Paragraf>0830</Paragraf><PL>12<ID_JB>34</ID_JB></PL>",
         QStringLiteral("element \"ID_JB\" wewnątrz wartości \"PL\"")},
        {"an exponent finer than a grosz", pl, "<Paragraf>0830</Paragraf><PL>6.8201E1</PL>", QStringLiteral("\"6.8201E1\" w elemencie \"PL\" ma więcej miejsc")},
        {"an exponent finer than a grosz above 2.5e11", pl, "<Paragraf>0830</Paragraf><PL>2.50000000000001E11</PL>",
         QStringLiteral("ma więcej miejsc po przecinku")},
        {"an exponent of whole grosze", pl, "<Paragraf>0830</Paragraf><PL>6.82E1</PL>", QString()},
        {"an exponent of a large whole amount", pl, "<Paragraf>0830</Paragraf><PL>2.5000000000001E11</PL>", QString()},
        {"a paragraph of four and another fourth digit", pl, "<Paragraf>0830</Paragraf><P4>1</P4><PL>1234.56</PL>",
         QStringLiteral("ma czwartą cyfrę \"0\", a pozycja podaje czwartą cyfrę \"1\"")},
        {"a paragraph of four and its own fourth digit", pl, "<Paragraf>0830</Paragraf><P4>0</P4><PL>1234.56</PL>", QString()},
        {"a second header", wersja, "<Rb-27s Id=\"D1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Naglowek><WERSJA>1</WERSJA>",
         QStringLiteral("ma drugi nagłówek")},
        {"negative with rows", wersja, "<Rb-27s Id=\"D1\"><Naglowek><NoData>T</NoData><WERSJA>1</WERSJA>", QStringLiteral("jest ono negatywne")},
        {"REGON \"00\" and any seven characters", "<Regon>123456789</Regon>", "<Regon>00AB-CD/E</Regon>", QString()},
        {"REGON of fourteen whatever its last five", "<Regon>123456789</Regon>", "<Regon>123456789AB CD</Regon>", QString()},
        {"REGON of ten", "<Regon>123456789</Regon>", "<Regon>1234567890</Regon>", QStringLiteral("(9 albo 14 znaków)")},
        // The unit's code given twice: neither is taken for the unit's.
        {"WK twice in the unit", "<WK>12</WK>", "<WK>12</WK><WK>14</WK>",
         QStringLiteral("element \"WK\" jednostki występuje dwa razy (wiersze")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QByteArray b = paczka();
        ASSERT_TRUE(b.contains(p.z));
        b.replace(b.indexOf(p.z), p.z.size(), p.na);
        const bool wczytana = wczytaj(b);
        if (p.fragment.isEmpty()) {
            EXPECT_TRUE(wczytana) << czytnik->Blad().toStdString();
        } else {
            EXPECT_FALSE(wczytana);
            EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("paczka.xml")) && czytnik->Blad().contains(p.fragment))
                << czytnik->Blad().toStdString();
            EXPECT_EQ(wszystkie(), 0);
        }
        CzyscBufor(baza(), kBuf);
    }
    // Kept exactly: the version and the largest amount as given.
    QByteArray b = paczka();
    b.replace("<WERSJA>1</WERSJA><DataSprawozdania>2020", "<WERSJA>0</WERSJA><DataSprawozdania>2020");
    b.replace("<PL>1234.56</PL>", "<PL>-999999999999.99</PL>");
    ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
    // A paragraph of four digits is keyed as the form keys it: three and the fourth.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT S.WERSJA, R.R1 FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW "
                                     "WHERE R.PAR='083' AND R.PAR4='0'")),
              (QList<QVariantList>{{0, -999999999999.99}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE PAR='0830'")), 0);
}

// ---- packages signed with the program's own signer ----

// The Rb-27S report element, written on one line or indented (CR LF and
// blanks between the elements); `naglowek` adds what its header states.
QByteArray raportDoPodpisu(bool wciecia, const QByteArray &naglowek = {}, const QByteArray &kwota = "1234.56")
{
    const QByteArray n = wciecia ? "\r\n    " : "", nn = wciecia ? "\r\n      " : "", k = wciecia ? "\r\n  " : "";
    return "<Rb-27s Id=\"D1\">" + n + "<Naglowek>" + nn + "<WERSJA>1</WERSJA>" + nn + "<DataSprawozdania>2020-01-15</DataSprawozdania>"
           + naglowek + n + "</Naglowek>" + n + "<Pozycje>" + nn
           + "<Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><Paragraf>0830</Paragraf><PL>" + kwota + "</PL></Pozycja>" + n
           + "</Pozycje>" + k + "</Rb-27s>";
}

class PodpisanaPaczkaTest : public PaczkaTest {
protected:
    void SetUp() override
    {
        PaczkaTest::SetUp();
        ASSERT_TRUE(KluczePaczek::daj().blad.isEmpty()) << KluczePaczek::daj().blad.toStdString();
        podpis::podpisywacz().UstawFolderZaufanych(KluczePaczek::daj().sciezka(QStringLiteral("zaufane")));
    }

    // The ds:Signature of the report element, made by the program's signer.
    QByteArray podpisz(const QByteArray &raport, bool kwalifikowany)
    {
        podpis::PodpisXmlsec p;
        const auto odp = p.PodpisFragmentu(KluczePaczek::daj().profil(kwalifikowany), kPinPaczek, raport, QStringLiteral("D1"));
        EXPECT_TRUE(odp.has_value()) << p.OpisBledu().toStdString();
        if (!odp)
            return {};
        const qsizetype a = odp->indexOf("<Podpisz>") + 9, b = odp->indexOf("</Podpisz>");
        return odp->mid(a, b - a);
    }

    static QByteArray bezDeklaracji(QByteArray b) { return b.mid(b.indexOf('\n') + 1); }

    // The buffer's XML and signature rows copied as the load copies them,
    // and each signature verified as the signature window verifies it.
    QList<podpis::WynikWeryfikacji> weryfikujWczytane()
    {
        sql(QStringLiteral("DELETE FROM JBSPRAWOZDEPODPIS"));
        sql(QStringLiteral("DELETE FROM JBSPRAWOZDXML"));
        sql(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, CZY_EPODPISANE, WYEKSPORTOWANY_XML, XMLELEMENTID, TYPPODPISU) "
                           "SELECT ID_SPRAWXML, IDSPRAW, CZY_EPODPISANE, WYEKSPORTOWANY_XML, XMLELEMENTID, TYPPODPISU "
                           "FROM BUF_JBSPRAWOZDXML WHERE BUF_ID=? AND IDSPRAW IS NOT NULL"),
            {kBuf});
        sql(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, DANE, DATA_WAZNOSCI, CZY_KWALIFIKOWANY, ID_SPRAWXML) "
                           "SELECT ID_EPODPIS, IDSPRAW, DANE, DATA_WAZNOSCI, CZY_KWALIFIKOWANY, ID_SPRAWXML "
                           "FROM BUF_JBSPRAWOZDEPODPIS WHERE BUF_ID=?"),
            {kBuf});
        wysylka::TdtmPodpis modul(baza(), folder() + QStringLiteral("/podpis.ini"));
        QList<podpis::WynikWeryfikacji> wyniki;
        for (const QVariantList &r : wiersze(QStringLiteral("SELECT ID_EPODPIS FROM JBSPRAWOZDEPODPIS ORDER BY ID_EPODPIS")))
            wyniki << podpis::podpisywacz().Weryfikuj(modul.PaczkaWeryfikacji(r.at(0).toInt()));
        return wyniki;
    }
};

TEST_F(PodpisanaPaczkaTest, PodpisyWPaczceIObokNiejWczytaneIZweryfikowane)
{
    for (const bool wPaczce : {true, false})
        for (const bool deklaracja : {true, false})
            for (const bool wciecia : {false, true}) {
                SCOPED_TRACE(std::string(wPaczce ? "in the package" : "detached") + (deklaracja ? ", declaration" : "")
                             + (wciecia ? ", indented" : ""));
                // Qualified or not by the certificate alone, alternately.
                const bool kwalifikowany = wciecia;
                const QByteArray raport = raportDoPodpisu(wciecia);
                const QByteArray podpis = podpisz(raport, kwalifikowany);
                ASSERT_FALSE(podpis.isEmpty());
                const QByteArray sep = wciecia ? "\r\n" : "";
                QByteArray b = paczka(sep + raport + sep, wPaczce ? "<Podpisy>" + sep + podpis + sep + "</Podpisy>\n" : QByteArray());
                if (!deklaracja)
                    b = bezDeklaracji(b);
                const QString plik = zapisz(QStringLiteral("podpisana.xml"), b);
                QFile::remove(plik + QStringLiteral(".xades"));
                if (!wPaczce)
                    zapisz(QStringLiteral("podpisana.xml.xades"),
                           (deklaracja ? QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") : QByteArray()) + podpis + "\n");
                ASSERT_TRUE(czytnik->WczytajPaczke(plik)) << czytnik->Blad().toStdString();
                // Its header states no unit or period, so the signature does not bind them: told.
                EXPECT_TRUE(zdarzenieZ(QStringLiteral("podpis sprawozdania „D1” (Rb-27s) nie obejmuje jego jednostki ani okresu")));

                // The report's XML as received, its whitespace kept.
                EXPECT_EQ(wiersze(QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM BUF_JBSPRAWOZDXML WHERE TYPPODPISU=0 AND XMLELEMENTID='D1'")),
                          (QList<QVariantList>{{QString::fromUtf8(raport)}}));
                EXPECT_EQ(wiersze(QStringLiteral("SELECT CZY_KWALIFIKOWANY FROM BUF_JBSPRAWOZDEPODPIS")),
                          (QList<QVariantList>{{kwalifikowany ? 1 : 0}}));
                const auto wyniki = weryfikujWczytane();
                ASSERT_EQ(wyniki.size(), 1);
                EXPECT_TRUE(wyniki[0].poprawny()) << wyniki[0].opis.toStdString();
                EXPECT_EQ(wyniki[0].sprawozdanie, QStringLiteral("Rb-27s „D1”"));
                CzyscBufor(baza(), kBuf);
            }
}

TEST_F(PodpisanaPaczkaTest, PodrobionaLubPrzeniesionaPaczkaOdrzucona)
{
    const QByteArray okres = "<TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok>";
    const QByteArray oryginal = raportDoPodpisu(false);
    const QByteArray podpis = podpisz(oryginal, true);
    ASSERT_FALSE(podpis.isEmpty());
    const QByteArray sfalszowany = raportDoPodpisu(false, {}, "999999.00");
    // The signed original hidden where the reader looks at nothing.
    const QByteArray ukryty = okres + "<Ukryte>" + oryginal + "</Ukryte>";
    QByteArray ukrytyID = ukryty;
    ukrytyID.replace("<Rb-27s Id=\"D1\">", "<Rb-27s ID=\"D1\">");
    QByteArray bezId = sfalszowany;
    bezId.replace(" Id=\"D1\"", "");
    // A report that states its unit and period in its own header, signed.
    const QByteArray zJednostka = raportDoPodpisu(false, "<ROK>19</ROK><OKRES>4</OKRES><REGON>123456789</REGON>");
    const QByteArray podpisJednostki = podpisz(zJednostka, true);
    const QByteArray wPaczce = "<Podpisy>" + podpis + "</Podpisy>\n";
    const struct {
        const char *nazwa;
        QByteArray raporty, poSprawozdaniach, xades, regon, okres;
        QString fragment;   // empty: read
    } przypadki[] = {
        {"the original hidden, the signature detached", sfalszowany, {}, podpis, "123456789", ukryty,
         QStringLiteral("identyfikator „D1”, który w paczce ma 2 elementy")},
        {"the original hidden, the signature inside", sfalszowany, wPaczce, {}, "123456789", ukryty,
         QStringLiteral("identyfikator „D1”, który w paczce ma 2 elementy")},
        {"the original hidden under ID", sfalszowany, wPaczce, {}, "123456789", ukrytyID, QStringLiteral("ma 2 elementy")},
        {"the signed id on no report", bezId, wPaczce, {}, "123456789", ukryty, QStringLiteral("który nie jest sprawozdaniem paczki")},
        {"the changed report alone", sfalszowany, wPaczce, {}, "123456789", okres, QString()},
        {"its own unit and period", zJednostka, "<Podpisy>" + podpisJednostki + "</Podpisy>", {}, "123456789", okres, QString()},
        {"under another unit", zJednostka, "<Podpisy>" + podpisJednostki + "</Podpisy>", {}, "987654321", okres,
         QStringLiteral("podaje w elemencie „REGON”")},
        {"in another period", zJednostka, {}, podpisJednostki, "123456789",
         "<TypOkresu>Kwartal</TypOkresu><Okres>3</Okres><Rok>2019</Rok>", QStringLiteral("podaje w elemencie „OKRES”")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString plik = zapisz(QStringLiteral("podrobiona.xml"), paczka(p.raporty, p.poSprawozdaniach, p.regon, p.okres));
        QFile::remove(plik + QStringLiteral(".xades"));
        if (!p.xades.isEmpty())
            zapisz(QStringLiteral("podrobiona.xml.xades"), p.xades);
        const bool wczytana = czytnik->WczytajPaczke(plik);
        if (p.fragment.isEmpty()) {
            ASSERT_TRUE(wczytana) << czytnik->Blad().toStdString();
        } else {
            EXPECT_FALSE(wczytana);
            EXPECT_TRUE(czytnik->Blad().contains(p.fragment)) << czytnik->Blad().toStdString();
            EXPECT_EQ(wszystkie(), 0);
        }
        if (QByteArray(p.nazwa) == "the changed report alone") {
            // Read, but its signature does not verify: the amount was changed after signing.
            const auto wyniki = weryfikujWczytane();
            ASSERT_EQ(wyniki.size(), 1);
            EXPECT_FALSE(wyniki[0].podpisPoprawny);
        }
        CzyscBufor(baza(), kBuf);
    }
}

// What approves a report of a package is checked as it is read: each
// signature on the element stored with its report, and the report's stamp,
// where it is one of the program's, against the report. A report whose
// signature does not verify, or whose stamp is not its own, is read but
// marked to be loaded as a working version (ZDARZIMP 1), with an event
// saying why; the others are left as they came.
TEST_F(PodpisanaPaczkaTest, ZatwierdzenieRaportuSprawdzanePrzyWczytaniu)
{
    const auto znacznik = [](const char *rok, const char *typ, int jednostka, int wersja) {
        return StampCod::GenerujZnacznik(QString::fromLatin1(rok), QStringLiteral("4"), QString::fromLatin1(typ), 1234.56, jednostka, wersja)
            .toUtf8();
    };
    const QByteArray swoj = znacznik("19", "D", 11, 1);
    const QByteArray zeZnacznikiem = raportDoPodpisu(false, "<Stamp>" + swoj + "</Stamp>");
    const QByteArray podpis = podpisz(zeZnacznikiem, true);
    ASSERT_FALSE(podpis.isEmpty());
    QByteArray zmieniony = zeZnacznikiem;
    zmieniony.replace("<PL>1234.56</PL>", "<PL>9234.56</PL>");
    // The signature's value changed: a signature nobody made.
    QByteArray podrobiony = podpis;
    const qsizetype wartosc = podrobiony.indexOf('>', podrobiony.indexOf("SignatureValue")) + 1;
    ASSERT_GT(wartosc, 0);
    podrobiony[wartosc] = podrobiony[wartosc] == 'A' ? 'B' : 'A';
    // The signature of D1 made to name the package's other report.
    QByteArray cudzy = podpis;
    ASSERT_TRUE(cudzy.contains("URI=\"#D1\""));
    cudzy.replace("URI=\"#D1\"", "URI=\"#W1\"");
    const QByteArray raportW = "<Rb-28s Id=\"W1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Dzial>801</Dzial>"
                               "<Rozdzial>80101</Rozdzial><Paragraf>4010</Paragraf><PL>5</PL></Pozycja></Pozycje></Rb-28s>";
    const auto bezPodpisu = [&](const QByteArray &stamp) { return raportDoPodpisu(false, "<Stamp>" + stamp + "</Stamp>"); };
    const auto wPaczce = [](const QByteArray &p) { return "<Podpisy>" + p + "</Podpisy>\n"; };
    const struct {
        const char *nazwa;
        QByteArray raporty, poSprawozdaniach, xades;
        const char *robocze;     // the reports marked, by type ("": none)
        const char *fragment;    // what the event says
    } przypadki[] = {
        {"signed, as signed", zeZnacznikiem, wPaczce(podpis), {}, "", ""},
        {"signed, detached, as signed", zeZnacznikiem, {}, podpis, "", ""},
        {"an amount changed after signing", zmieniony, wPaczce(podpis), {}, "D", "nie potwierdza jego danych"},
        {"an amount changed, the signature detached", zmieniony, {}, podpis, "D", "nie potwierdza jego danych"},
        {"a forged signature", zeZnacznikiem, wPaczce(podrobiony), {}, "D", "nie potwierdza jego danych"},
        {"the signature of another report", zeZnacznikiem + raportW, wPaczce(cudzy), {}, "W", "„W1” (Rb-28s) nie potwierdza"},
        {"the signed stamp replaced by the extension", zeZnacznikiem,
         wPaczce(podpis) + "<SprawozdaniaRozwiniecie><R Sprawozdanie=\"#D1\"><STAMP>" + znacznik("19", "D", 12, 1)
             + "</STAMP></R></SprawozdaniaRozwiniecie>",
         {}, "D", "nie jest znacznikiem, który podaje jego podpisany nagłówek"},
        {"unsigned, the stamp of another year", bezPodpisu(znacznik("18", "D", 11, 1)), {}, {}, "D", "podaje rok 2018"},
        {"unsigned, the stamp of another type", bezPodpisu(znacznik("19", "W", 11, 1)), {}, {}, "D", "sprawozdanie typu W"},
        {"unsigned, its own stamp of another unit and version", bezPodpisu(znacznik("19", "D", 40, 3)), {}, {}, "", ""},
        {"unsigned, another system's code", bezPodpisu("AB12-2019"), {}, {}, "", ""},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString plik = zapisz(QStringLiteral("sprawdzana.xml"), paczka(p.raporty, p.poSprawozdaniach));
        QFile::remove(plik + QStringLiteral(".xades"));
        if (!p.xades.isEmpty())
            zapisz(QStringLiteral("sprawdzana.xml.xades"), p.xades);
        ASSERT_TRUE(czytnik->WczytajPaczke(plik)) << czytnik->Blad().toStdString();
        QStringList robocze;
        for (const QVariantList &r : wiersze(QStringLiteral("SELECT TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND ZDARZIMP=1 ORDER BY TYPSPR"),
                                             {kBuf}))
            robocze << r.value(0).toString().trimmed();
        EXPECT_EQ(robocze.join(QLatin1Char(',')), QString::fromLatin1(p.robocze));
        EXPECT_EQ(czytnik->WersjeRobocze().size(), robocze.size());
        QStringList zdarzenia;
        for (const auto &z : czytnik->Zdarzenia())
            if (z.opis.contains(QStringLiteral("wersja robocza")))
                zdarzenia << z.opis;
        if (robocze.isEmpty()) {
            EXPECT_TRUE(zdarzenia.isEmpty()) << zdarzenia.join(QLatin1Char('\n')).toStdString();
        } else {
            ASSERT_EQ(zdarzenia.size(), 1) << zdarzenia.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(zdarzenia[0].contains(QString::fromUtf8(p.fragment))) << zdarzenia[0].toStdString();
            EXPECT_TRUE(zdarzenia[0].startsWith(QStringLiteral("Plik sprawdzana.xml"))) << zdarzenia[0].toStdString();
            EXPECT_TRUE(czytnik->WersjeRobocze().cbegin().value().contains(QString::fromUtf8(p.fragment)));
        }
        // Nothing of the report is held back: its rows are those of the element.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=?"), {kBuf}), 1);
        CzyscBufor(baza(), kBuf);
    }
}

// What the reading tells of the signatures it checks. The chain is checked
// against the trusted certificates the workstation's "podpis.ini" names (the
// signer holding no folder of its own), so a verdict never says none is
// named; a report's reason for a working version is given once however many
// of its signatures fail alike, in Polish, the libraries' own words left to
// the event; a signature the ".xades" file holds wrapped in an element the
// reader does not read is told, with the report that arrives without it.
TEST_F(PodpisanaPaczkaTest, CoOdczytMowiOPodpisach)
{
    podpis::podpisywacz().UstawFolderZaufanych(QString());
    const QString ini = zapisz(QStringLiteral("podpis.ini"), "[Podpis]\nZaufane=" + KluczePaczek::daj().sciezka(QStringLiteral("zaufane")).toUtf8() + "\n");
    czytnik->UstawPlikPodpisu(ini);
    const QByteArray raport = raportDoPodpisu(false);
    const QByteArray podpis = podpisz(raport, true), drugi = podpisz(raport, false);
    ASSERT_FALSE(podpis.isEmpty());
    QByteArray zmieniony = raport;
    zmieniony.replace("<PL>1234.56</PL>", "<PL>9234.56</PL>");
    // A signature value that is no base64: the libraries cannot even read it.
    QByteArray nieczytelny = podpis;
    nieczytelny.insert(nieczytelny.indexOf('>', nieczytelny.indexOf("SignatureValue")) + 1, "!!**");
    const struct {
        const char *nazwa;
        QByteArray raport, podpisy, xades;
        QString powod;                    // the working version's reason, whole ("": none)
        QStringList wZdarzeniach;         // what the events say
    } przypadki[] = {
        {"two signatures of a changed report", zmieniony, "<Podpisy>" + podpis + drugi + "</Podpisy>", {},
         QStringLiteral("podpis sprawozdania „D1” (Rb-27s) nie potwierdza jego danych: Podpis jest nieprawidłowy: podpisane dane "
                        "zostały zmienione po złożeniu podpisu albo podpis nie pasuje do certyfikatu."),
         {}},
        {"a signature the libraries cannot read", raport, "<Podpisy>" + nieczytelny + "</Podpisy>", {},
         QStringLiteral("podpis sprawozdania „D1” (Rb-27s) nie potwierdza jego danych: Podpisu nie udało się sprawdzić: jego zapis "
                        "jest uszkodzony albo używa metody, której program nie obsługuje."),
         {QStringLiteral("wersja robocza (niezatwierdzona). (Szczegóły: xmlsec: ")}},
        {"a signature wrapped in the .xades file", raport, {}, "<Podpisy>\n" + podpis + "\n</Podpisy>\n", QString(),
         {QStringLiteral("Plik podpisy.xml.xades, wiersz 1: podpis (wiersz 2) leży w elemencie „Podpisy”, a podpisy pliku są "
                         "czytane tylko jako jego główny element albo elementy „Signatures”; nie został wczytany, więc "
                         "sprawozdanie „D1” wczytano bez niego.")}},
        {"something else in the .xades file", raport, {}, "<Signatures><Uwaga>x</Uwaga>" + podpis + "</Signatures>", QString(),
         {QStringLiteral("Plik podpisy.xml.xades, wiersz 1: element „Uwaga” nie jest podpisem; pominięto go.")}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QString plik = zapisz(QStringLiteral("podpisy.xml"), paczka(p.raport, p.podpisy.isEmpty() ? QByteArray() : p.podpisy + "\n"));
        QFile::remove(plik + QStringLiteral(".xades"));
        if (!p.xades.isEmpty())
            zapisz(QStringLiteral("podpisy.xml.xades"), p.xades);
        ASSERT_TRUE(czytnik->WczytajPaczke(plik)) << czytnik->Blad().toStdString();
        QStringList zdarzenia;
        for (const auto &z : czytnik->Zdarzenia())
            zdarzenia << z.opis;
        const QString wszystkie = zdarzenia.join(QLatin1Char('\n'));
        EXPECT_FALSE(wszystkie.contains(QStringLiteral("Nie wskazano folderu"))) << wszystkie.toStdString();
        EXPECT_EQ(czytnik->WersjeRobocze().value(czytnik->Naglowki().value(0)), p.powod);
        for (const QString &f : p.wZdarzeniach)
            EXPECT_TRUE(wszystkie.contains(f)) << wszystkie.toStdString();
        CzyscBufor(baza(), kBuf);
    }
}

} // namespace
