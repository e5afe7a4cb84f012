// Packages of the older layout (a two-character year, elements named after
// the buffer columns): the choice of the reader by the head, every unit read
// with its own temporary identifier, rows kept with their own report, what is
// refused, and failures that leave the buffer empty.
#include "BazaImportu.h"
#include "import/bufor/BuforImportu.h"
#include "import/xml/TdtmUnArchXJB.h"

using namespace import;

namespace {

constexpr int kBuf = 7;

class StaryCzytnikTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        czytnik = std::make_unique<TdtmUnArchXJB>(baza(), kBuf);
    }
    std::unique_ptr<TdtmUnArchXJB> czytnik;

    bool wczytaj(const QByteArray &tresc, const QString &nazwa = QStringLiteral("stara.xml"))
    {
        return czytnik->WczytajPlikXml(zapisz(nazwa, tresc));
    }
    int ile(const QString &tabela) { return liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?").arg(tabela), {kBuf}); }
    int wszystkie()
    {
        int n = 0;
        for (const QString &t : TabeleCzyszczoneBufora())
            if (baza().tableExists(t))
                n += liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=?").arg(t), {kBuf});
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

TEST(StaryFormat, GlowaPaczkiWybieraCzytnik)
{
    const QByteArray poczatek = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PaczkaSprawozdan>\n  <Okres>\n    ";
    struct {
        QByteArray glowa;
        bool stary;
    } przypadki[] = {
        {poczatek + "<Rok>19</Rok>\n    <Okres>4</Okres>", true},
        {poczatek + "<Rok>2019</Rok>\n    <TypOkresu>Kwartal</TypOkresu>", false},
        {poczatek + "<TypOkresu>Kwartal</TypOkresu><Okres>4</Okres><Rok>2019</Rok>", false},
        {poczatek + "<Rok>9</Rok>", false},
        {poczatek + "<Rok> 19</Rok>", false},
        {poczatek + "<Rok></Rok>", false},
        {poczatek + "<Rok>19", false},   // the head ends before "</Rok>"
        {poczatek, false},
        {poczatek + QByteArray(500, ' ') + "<Rok>19</Rok>", false},   // "Rok" begins after the head
        {poczatek + QByteArray(500 - poczatek.size() - 13, ' ') + "<Rok>19</Rok>", true},   // ends on the head's last byte
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(StaryFormatGlowy(p.glowa), p.stary) << p.glowa.toStdString();
    EXPECT_FALSE(StaryFormatPaczki(QStringLiteral("/nie/ma/takiego/pliku.xml")));
}

TEST_F(StaryCzytnikTest, JednostkaZRaportamiDIW)
{
    EXPECT_TRUE(StaryFormatPaczki(zapisz(QStringLiteral("glowa.xml"), paczkaStara())));
    EXPECT_FALSE(StaryFormatPaczki(zapisz(QStringLiteral("nowa.xml"), paczka())));

    ASSERT_TRUE(wczytaj(paczkaStara())) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->Rok(), QStringLiteral("19"));
    EXPECT_EQ(czytnik->Okres(), QStringLiteral("4"));
    EXPECT_EQ(czytnik->Jednostki(), QList<int>{-1});
    EXPECT_TRUE(czytnik->Zdarzenia().isEmpty());

    // The unit's columns as written, its identifier a temporary one.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_JB, ID_JST, ROK, OKRES, OKRES2, REGON, REGON_2, NAZWA, WK, PT FROM BUF_JBOBS WHERE BUF_ID=?"),
                      {kBuf}),
              (QList<QVariantList>{{-1, kJst, QStringLiteral("19"), QStringLiteral("4"), 0, QStringLiteral("123456789"),
                                    QStringLiteral("00011"), QStringLiteral("Szkoła im. O'Neilla 123456789"), QStringLiteral("12"),
                                    QStringLiteral("1")}}));
    // The headers: the type from the element, the identifier from the buffer's generator, the moment kept.
    const auto h = wiersze(QStringLiteral("SELECT TYPSPR, CZAST, WERSJA, PODTYP, ID_JB, ID_JST, OKRES2, DATAZAK, DATAWYSLANIA, STAMP, UWAGI, IDSPRAW "
                                          "FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY TYPSPR"),
                           {kBuf});
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h.at(0).mid(0, 11), (QVariantList{QStringLiteral("D"), 0, 1, 0, -1, kJst, 0, QDate(2020, 1, 10),
                                                QDateTime(QDate(2020, 1, 11), QTime(8, 0)), QStringLiteral("AB12"), QStringLiteral("żółć")}));
    // A header without PODTYP and OKRES2 gets 0 for them.
    EXPECT_EQ(h.at(1).mid(0, 7), (QVariantList{QStringLiteral("W"), 3, 2, 0, -1, kJst, 0}));
    EXPECT_EQ(czytnik->Naglowki().size(), 2);
    for (const auto &r : h)
        EXPECT_TRUE(czytnik->Naglowki().contains(r.at(11).toInt()));

    // The rows: "IDD" and "IDSPRAW" of the file never copied, the unit's temporary id, amounts and dates as written.
    const auto d = wiersze(QStringLiteral("SELECT R.PAR, R.R1, R.R4, R.R2, R.DAT_SKW, R.ID_JB, R.KWARTAL, R.IDD FROM BUF_JBD2 R "
                                          "JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID "
                                          "WHERE R.BUF_ID=? AND S.TYPSPR='D' ORDER BY R.PAR DESC"),
                           {kBuf});
    ASSERT_EQ(d.size(), 2);
    // An amount a row leaves out holds 0.
    EXPECT_EQ(d.at(0).mid(0, 7), (QVariantList{QStringLiteral("0830"), 1234.56, -0.1, 0.0, QDate(2019, 12, 31), -1, QStringLiteral("4")}));
    EXPECT_LT(d.at(0).at(7).toInt(), 900000);
    EXPECT_LT(d.at(1).at(7).toInt(), 900000);
    EXPECT_EQ(d.at(1).mid(0, 4), (QVariantList{QStringLiteral("0690"), 10.0, 0.0, 0.0}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT R.KOD_GRPAR, R.R1, R.R14, R.ROK, R.KWARTAL FROM BUF_JBW2 R JOIN BUF_JBSPRAWOZD S "
                                     "ON S.IDSPRAW=R.IDSPRAW WHERE R.BUF_ID=? AND S.TYPSPR='W'"),
                      {kBuf}),
              (QList<QVariantList>{{QStringLiteral("G1"), 500.0, 250.5, QStringLiteral("19"), QStringLiteral("4")}}));
}

TEST_F(StaryCzytnikTest, KazdaJednostkaPaczkiZeSwoimiRaportami)
{
    // Two units whose reports share type, part and version: each report keeps its own rows.
    QByteArray druga = sprawozdaniaStare();
    druga.replace("<PAR>0830</PAR><R1>1234.56</R1>", "<PAR>0970</PAR><R1>77.70</R1>");
    druga.replace("<R14>250.50</R14>", "<R14>1.01</R14>");
    const QByteArray tresc = paczkaStara(jednostkaStara("111111111", "11") + jednostkaStara("222222222", "12", druga));
    ASSERT_TRUE(wczytaj(tresc)) << czytnik->Blad().toStdString();
    EXPECT_EQ(czytnik->Jednostki(), (QList<int>{-1, -2}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_JB, REGON FROM BUF_JBOBS WHERE BUF_ID=? ORDER BY ID_JB DESC"), {kBuf}),
              (QList<QVariantList>{{-1, QStringLiteral("111111111")}, {-2, QStringLiteral("222222222")}}));
    const QString naRaport = QStringLiteral("SELECT O.REGON, R.PAR, R.R1 FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW "
                                            "JOIN BUF_JBOBS O ON O.ID_JB=S.ID_JB AND O.BUF_ID=S.BUF_ID "
                                            "WHERE R.BUF_ID=? AND R.ID_JB=S.ID_JB AND R.PAR<>'0690' ORDER BY O.REGON");
    EXPECT_EQ(wiersze(naRaport, {kBuf}), (QList<QVariantList>{{QStringLiteral("111111111"), QStringLiteral("0830"), 1234.56},
                                                               {QStringLiteral("222222222"), QStringLiteral("0970"), 77.7}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW "
                                    "WHERE R.BUF_ID=? AND R.ID_JB<>S.ID_JB"), {kBuf}),
              0);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 4);

    // The next package starts from a cleared buffer: its unit is -1 again.
    ASSERT_TRUE(wczytaj(paczkaStara(jednostkaStara("333333333"))));
    EXPECT_EQ(czytnik->Jednostki(), QList<int>{-1});
    EXPECT_EQ(ile(QStringLiteral("BUF_JBOBS")), 1);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 2);

    // The same unit twice: one row, its reports under one id, told of;
    // the same report twice is refused whole.
    ASSERT_TRUE(wczytaj(paczkaStara(jednostkaStara("123456789", "11", "") + jednostkaStara("123456789", "11"))))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(ile(QStringLiteral("BUF_JBOBS")), 1);
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("drugi raz")));
    EXPECT_FALSE(wczytaj(paczkaStara(jednostkaStara() + jednostkaStara()), QStringLiteral("dwa.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("dwa.xml, wiersz")) && czytnik->Blad().contains(QStringLiteral("jest w paczce drugi raz")))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(wszystkie(), 0);
}

TEST_F(StaryCzytnikTest, CoNieNalezyDoRaportuJestOdrzucone)
{
    const QByteArray inne =
        "<Rb-XY><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><R1>1</R1></Pozycja></Pozycje></Rb-XY>\n"
        "<Rb-27s><Pozycje tabela=\"JBD2\"><Pozycja><PAR>0690</PAR><R1>99</R1></Pozycja></Pozycje>"
        "<Naglowek><WERSJA>5</WERSJA></Naglowek>"
        "<Pozycje tabela=\"jbd2\"><Pozycja><PAR>0830</PAR><R1>5</R1></Pozycja></Pozycje></Rb-27s>\n"
        "<Rb-28s><Pozycje/></Rb-28s>\n";
    ASSERT_TRUE(wczytaj(paczkaStara(jednostkaStara("123456789", "11", sprawozdaniaStare() + inne)))) << czytnik->Blad().toStdString();
    struct {
        const char *zdarzenie;
        bool niewczytany;
    } odrzucone[] = {{"\"Rb-XY\" nie zostało wczytane", true}, {"bez nagłówka", true}};
    for (const auto &o : odrzucone) {
        EXPECT_TRUE(zdarzenieZ(QString::fromUtf8(o.zdarzenie))) << o.zdarzenie;
        // A report not read is counted as such, for the load's summary.
        for (const ZdarzenieImportu &z : czytnik->Zdarzenia())
            if (z.opis.contains(QString::fromUtf8(o.zdarzenie)))
                EXPECT_EQ(z.niewczytany, o.niewczytany) << o.zdarzenie;
    }
    // Rows before their header are the report's, read with it whole; nothing
    // of the parts refused is attached to another report.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW "
                                    "WHERE R.PAR='0690' AND R.R1=99 AND S.WERSJA=5")),
              1);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBW2")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 R JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW "
                                    "WHERE R.PAR='0830' AND R.R1=5 AND S.WERSJA=5")),
              1);
    EXPECT_EQ(ile(QStringLiteral("BUF_JBSPRAWOZD")), 3);
    // A header without "ID_JST" and "CZAST": its unit's JST, part 0.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_JST, CZAST, TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND WERSJA=5"), {kBuf}),
              (QList<QVariantList>{{kJst, 0, QStringLiteral("D")}}));

    // A report with a second header refuses the package: the rows after it
    // are of no report that can be told.
    const QByteArray dwa = "<Rb-27s><Naglowek><WERSJA>7</WERSJA></Naglowek><Naglowek><WERSJA>8</WERSJA></Naglowek>"
                           "<Pozycje tabela=\"JBD2\"><Pozycja><PAR>0830</PAR><R1>5</R1></Pozycja></Pozycje></Rb-27s>\n";
    EXPECT_FALSE(wczytaj(paczkaStara(jednostkaStara("123456789", "11", dwa)), QStringLiteral("dwa_naglowki.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("dwa_naglowki.xml, wiersz"))
                && czytnik->Blad().contains(QStringLiteral("ma drugi nagłówek")))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(wszystkie(), 0);

    // A unit without its header: its reports cannot be placed, and this is told.
    QByteArray bez = jednostkaStara();
    bez.remove(bez.indexOf("<Naglowek tabela=\"JBOBS\">"), bez.indexOf("</Naglowek>") + 11 - bez.indexOf("<Naglowek tabela=\"JBOBS\">"));
    ASSERT_TRUE(wczytaj(paczkaStara(bez + jednostkaStara("222222222")))) << czytnik->Blad().toStdString();
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("jednostka bez nagłówka")));
    EXPECT_EQ(ile(QStringLiteral("BUF_JBOBS")), 1);
}

// The smaller ways a package of this layout could be read otherwise than it
// was sent refuse it, naming the file, the line and the reason, the buffer
// left empty: no "Jednostki" read, a report whose header names a type its
// element is not, an empty position, an amount finer than a grosz, a header
// column twice. A unit whose header names no REGON and no codes is the one
// its rows name, a row of another refusing the package; a year of four
// digits is the package's year.
TEST_F(StaryCzytnikTest, DrobneNiezgodnosciIJednostkaZWierszy)
{
    const struct {
        const char *opis;
        QByteArray z, na, komunikat;
    } przypadki[] = {
        {"Jednostki misnamed", "<Jednostki>", "<Jednostka_>", "nic nie wczytano"},
        {"TYPSPR inny niż element", "<TYPSPR>D</TYPSPR>", "<TYPSPR>W</TYPSPR>", "jest sprawozdaniem typu D, a jego nagłówek podaje typ W"},
        {"pusta pozycja", "<Pozycje tabela=\"JBD2\">", "<Pozycje tabela=\"JBD2\"><Pozycja></Pozycja>", "jest pusta"},
        {"grosz", "<R1>1234.56</R1>", "<R1>1234.565</R1>", "\"1234.565\" w elemencie \"R1\" ma więcej miejsc po przecinku"},
        {"CZAST dwa razy", "<CZAST>0</CZAST>", "<CZAST>0</CZAST><czast>3</czast>", "dwa razy"},
    };
    for (const auto &p : przypadki) {
        QByteArray b = paczkaStara();
        ASSERT_TRUE(b.contains(p.z)) << p.opis;
        b.replace(b.indexOf(p.z), p.z.size(), p.na);
        if (p.z == "<Jednostki>")
            b.replace("</Jednostki>", "</Jednostka_>");
        EXPECT_FALSE(wczytaj(b, QStringLiteral("drobne.xml"))) << p.opis;
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("drobne.xml, wiersz ")) && czytnik->Blad().contains(QString::fromUtf8(p.komunikat)))
            << p.opis << ": " << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0) << p.opis;
    }

    // The unit's header without REGON, REGON_2 and codes, its year of four digits.
    QByteArray bez = paczkaStara();
    for (const char *k : {"<REGON>123456789</REGON>", "<REGON_2>00011</REGON_2>", "<WK>12</WK>", "<PK>61</PK>", "<GK>01</GK>", "<GT>1</GT>",
                          "<PT>1</PT>"})
        bez.replace(k, "");
    bez.replace("<Naglowek tabela=\"JBOBS\"><ROK>19</ROK>", "<Naglowek tabela=\"JBOBS\"><ROK>2019</ROK>");
    const QByteArray wiersz = "<DZIAL>801</DZIAL>", inny = "<DZIAL>750</DZIAL>";
    QByteArray b = bez;
    b.replace(wiersz, "<REGON>123456789</REGON><REGON_2>00011</REGON_2><WK>12</WK>" + wiersz);
    ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ROK, REGON, REGON_2, WK FROM BUF_JBOBS WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("19"), QStringLiteral("123456789"), QStringLiteral("00011"), QStringLiteral("12")}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBD2 WHERE BUF_ID=? AND REGON='123456789' AND REGON_2='00011' AND WK='12'"),
                     {kBuf}),
              2);
    for (const QByteArray &drugi : {QByteArray("<REGON>987654321</REGON>"), QByteArray("<WK>14</WK>")}) {
        QByteArray d = b;
        d.replace(inny, drugi + inny);
        EXPECT_FALSE(wczytaj(d, QStringLiteral("dwie.xml"))) << drugi.constData();
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("dwie.xml, wiersz ")) && czytnik->Blad().contains(QStringLiteral("pozycji nie jest jednostki")))
            << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0);
    }
}

// A report kept under a plan takes the plan its first row names: the plan
// number its sender gave names no plan of this buffer, and a report of
// another plan whose sender number equals one this buffer gave is no second
// copy of it.
TEST_F(StaryCzytnikTest, NumerPlanuNadawcyNieJestPlanemBufora)
{
    struct {
        const char *element, *tabela, *wiersz1, *wiersz2, *typ;
    } przypadki[] = {
        {"Rb-ZN", "JBZN2", "<CZESC>85/01</CZESC><PODTYPSPR>ZNZ</PODTYPSPR><K_0>1</K_0>",
         "<CZESC>85/02</CZESC><PODTYPSPR>ZNZ</PODTYPSPR><K_0>2</K_0>", "ZN"},
        {"Rb-27ZZ", "JBRBZZ", "<CZESC>85/01</CZESC><ROZDZIAL>85203</ROZDZIAL><R1>1</R1>",
         "<CZESC>85/02</CZESC><ROZDZIAL>85203</ROZDZIAL><R1>2</R1>", "RBZZ"},
        {"Rb-30", "JBRB30", "<RODZ>A1</RODZ><DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL><R1>1</R1>",
         "<RODZ>A2</RODZ><DZIAL>801</DZIAL><ROZDZIAL>80101</ROZDZIAL><R1>2</R1>", "RB30"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.element);
        const auto raport = [&](const QByteArray &podtyp, const char *wiersz) {
            return "<" + QByteArray(p.element) + "><Naglowek tabela=\"SPRAWOZD\"><ROK>19</ROK><OKRES>4</OKRES><PODTYP>" + podtyp
                   + "</PODTYP><WERSJA>1</WERSJA><CZAST>0</CZAST></Naglowek><Pozycje tabela=\"" + p.tabela + "\"><Pozycja>" + wiersz
                   + "</Pozycja></Pozycje></" + p.element + ">\n";
        };
        const QString plany = QStringLiteral("SELECT S.PODTYP, P.VAL1 FROM BUF_JBSPRAWOZD S JOIN BUF_JBSPRAWPLAN P ON P.PODTYP=S.PODTYP "
                                             "AND P.BUF_ID=S.BUF_ID AND P.TYPSPR=S.TYPSPR WHERE S.BUF_ID=? ORDER BY S.IDSPRAW");
        // The plan the first report gets ...
        ASSERT_TRUE(wczytaj(paczkaStara(jednostkaStara("123456789", "11", raport("900", p.wiersz1))))) << czytnik->Blad().toStdString();
        const QList<QVariantList> pierwszy = wiersze(plany, {kBuf});
        ASSERT_EQ(pierwszy.size(), 1);
        // ... and the next one it would get: the sender's number of the second report.
        const QByteArray nastepny = QByteArray::number(pierwszy.at(0).at(0).toInt() + 1);
        ASSERT_TRUE(wczytaj(paczkaStara(jednostkaStara("123456789", "11", raport("900", p.wiersz1) + raport(nastepny, p.wiersz2)))))
            << czytnik->Blad().toStdString();
        const QList<QVariantList> oba = wiersze(plany, {kBuf});
        ASSERT_EQ(oba.size(), 2) << czytnik->Blad().toStdString();
        EXPECT_NE(oba.at(0).at(0).toInt(), oba.at(1).at(0).toInt());
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR=?"), {kBuf, QString::fromLatin1(p.typ)}),
                  2);
    }
}

TEST_F(StaryCzytnikTest, OdrzuconaPaczkaZostawiaPustyBufor)
{
    struct {
        const char *opis, *z, *na, *komunikat;
    } przypadki[] = {
        {"kwota", "<R1>10.00</R1>", "<R1>10 zł</R1>", "nie jest kwotą"},
        {"kwota nieskończona", "<R1>10.00</R1>", "<R1>inf</R1>", "nie jest kwotą"},
        {"kwota nieliczbowa", "<R1>10.00</R1>", "<R1>NaN</R1>", "nie jest kwotą"},
        {"kwota za duża", "<R1>10.00</R1>", "<R1>1e400</R1>", "nie jest kwotą"},
        {"data nagłówka", "<DATAZAK>2020-01-10</DATAZAK>", "<DATAZAK>32.13.2020</DATAZAK>", "nie jest datą"},
        {"moment", "<DATAWYSLANIA>2020-01-11 08:00:00</DATAWYSLANIA>", "<DATAWYSLANIA>wczoraj</DATAWYSLANIA>", "nie jest datą"},
        {"rok paczki", "<Rok>19</Rok>", "<Rok>1x</Rok>", "okresu sprawozdawczego"},
        {"okres paczki", "<Okres>4</Okres></Okres>", "<Okres>7</Okres></Okres>", "okresu sprawozdawczego"},
        {"okres wiersza", "<KWARTAL>4</KWARTAL><DZIAL>750", "<KWARTAL>3</KWARTAL><DZIAL>750", "nie zgadza się z okresem paczki"},
        // Rows of a table that is not the report's: never dropped in silence.
        {"tabela spoza sprawozdania", "<Pozycje tabela=\"JBD2\">", "<Pozycje tabela=\"JBD2SUM\">", "nie należą do sprawozdania"},
        {"wartość bez kolumny", "<R1>10.00</R1>", "<R1>10.00</R1><R99>1</R99>", "„R99” pozycji nie jest kolumną tabeli JBD2"},
        {"wiersz innej jednostki", "<KWARTAL>4</KWARTAL><DZIAL>750", "<KWARTAL>4</KWARTAL><REGON>987654321</REGON><DZIAL>750",
         "pozycji nie jest jednostki paczki"},
        {"rok nagłówka", "<ROK>19</ROK><OKRES>4</OKRES><TYPSPR>W", "<ROK>18</ROK><OKRES>4</OKRES><TYPSPR>W", "nie zgadza się"},
        {"niedomknięty", "</Rb-28s>", "", "wiersz"},
        // A value given twice: never the last taken in silence.
        {"kwota dwa razy", "<R1>10.00</R1>", "<R1>10.00</R1><R1>20.00</R1>", "\"R1\" występuje w \"Pozycja\" dwa razy"},
        {"kwota dwa razy innymi literami", "<R1>10.00</R1>", "<R1>10.00</R1><r1>20.00</r1>", "\"r1\" występuje w"},
        {"data nagłówka dwa razy", "<DATAZAK>2020-01-10</DATAZAK>", "<DATAZAK>2020-01-10</DATAZAK><DATAZAK>2020-01-11</DATAZAK>",
         "\"DATAZAK\" występuje w \"Naglowek\" dwa razy"},
        {"regon jednostki dwa razy", "<REGON>123456789</REGON>", "<REGON>123456789</REGON><REGON>987654321</REGON>", "dwa razy"},
        {"rok paczki dwa razy", "<Rok>19</Rok>", "<Rok>19</Rok><Rok>18</Rok>", "\"Rok\" występuje w \"Okres\" dwa razy"},
        {"okres paczki dwa razy", "<Okres>4</Okres></Okres>", "<Okres>4</Okres><Okres>3</Okres></Okres>", "dwa razy"},
        {"okres paczki drugi", "</Okres>\n", "</Okres>\n  <Okres><Rok>18</Rok><Okres>4</Okres></Okres>\n",
         "\"Okres\" występuje w \"PaczkaSprawozdan\" dwa razy"},
    };
    for (const auto &p : przypadki) {
        // Whatever the buffer held before, a refused package leaves it empty.
        ASSERT_TRUE(wczytaj(paczkaStara()));
        QByteArray b = paczkaStara();
        ASSERT_TRUE(b.contains(p.z)) << p.opis;
        b.replace(p.z, p.na);
        EXPECT_FALSE(wczytaj(b, QStringLiteral("zla.xml"))) << p.opis;
        EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("zla.xml")) && czytnik->Blad().contains(QStringLiteral("wiersz "))
                    && czytnik->Blad().contains(QString::fromUtf8(p.komunikat)))
            << p.opis << ": " << czytnik->Blad().toStdString();
        EXPECT_EQ(wszystkie(), 0) << p.opis;
        EXPECT_TRUE(czytnik->Naglowki().isEmpty()) << p.opis;
    }
    // Characters beyond the basic plane are kept as written.
    QByteArray znaki = paczkaStara();
    znaki.replace("<Uwagi>żółć</Uwagi>", "<Uwagi>\xF0\x9F\x98\x80 \xE4\xB8\xAD</Uwagi>");
    ASSERT_TRUE(wczytaj(znaki, QStringLiteral("znaki.xml"))) << czytnik->Blad().toStdString();
    const QVariant uwagi = wiersze(QStringLiteral("SELECT UWAGI FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR='D'"), {kBuf}).at(0).at(0);
    EXPECT_EQ(uwagi.typeId() == QMetaType::QByteArray ? QString::fromUtf8(uwagi.toByteArray()) : uwagi.toString(),
              QString::fromUtf8("\xF0\x9F\x98\x80 \xE4\xB8\xAD"));
    // Another root, a missing file: false, the reason told.
    EXPECT_FALSE(wczytaj("<Paczka/>", QStringLiteral("inna.xml")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("inna.xml")) && czytnik->Blad().contains(QStringLiteral("PaczkaSprawozdan")));
    EXPECT_FALSE(czytnik->WczytajPlikXml(QStringLiteral("brak.xml"), folder()));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("brak.xml"))) << czytnik->Blad().toStdString();
    // Another workstation's rows are never touched.
    TdtmUnArchXJB inny(baza(), kBuf + 1);
    ASSERT_TRUE(inny.WczytajPlikXml(zapisz(QStringLiteral("inny.xml"), paczkaStara())));
    ASSERT_TRUE(wczytaj(paczkaStara()));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf + 1}), 2);
}

} // namespace
