// Reports read from a package by the readers of balance sheets and Rb-27ZZ,
// matched with the database's unit and loaded: what the
// readers leave in the buffer is what the load needs (positions, plan rows,
// rows by report).
#include "BazaImportu.h"
#include "import/bufor/BuforImportu.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmImport.h"

#include "platform/ui/ScriptedDialogService.h"

using namespace import;

namespace {

constexpr int kBuf = 12;
constexpr int kJb = 31;

class CzytnikiDoBazyTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, REGON) VALUES ('19', '4', 0, ?, ?, 'Szkoła', "
                           "'123456789')"),
            {kJst, kJb});
    }
    // The buffered unit -1 matched with the database's unit.
    void dopasuj()
    {
        for (const char *t : {"BUF_JBOBS", "BUF_JBSPRAWOZD", "BUF_JBSPRAWPLAN", "BUF_JBBILJ", "BUF_JBBILPOZ", "BUF_JBUWAGI",
                              "BUF_JBZN2", "BUF_JBRBZZ", "BUF_JBRBZZDU", "BUF_JBN21", "BUF_JBN21B", "BUF_JBFJ", "BUF_JBZS",
                              "BUF_JBWS", "BUF_JBNWS", "BUF_JBF2", "BUF_JBF2UZUPELNIENIE"})
            sql(QStringLiteral("UPDATE %1 SET ID_JB=? WHERE ID_JB=-1 AND BUF_ID=?").arg(QLatin1String(t)), {kJb, kBuf});
    }
    bool wczytaj(const QByteArray &raporty)
    {
        TdtmImport czytnik(baza(), baza(), kBuf);
        const bool ok = czytnik.WczytajPaczke(zapisz(QStringLiteral("doBazy.xml"), paczka(raporty)));
        EXPECT_TRUE(ok) << czytnik.Blad().toStdString();
        dopasuj();
        return ok;
    }
    bool zaladuj(const QString &typ)
    {
        const int id = liczba(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR=?"), {kBuf, typ});
        WczytanieDoBazy w(baza(), kBuf);
        w.Dzisiaj = QDate(2020, 2, 10);
        w.SprawdzHaslo = [] { return true; };
        dialogi->answer(ui::Button::Yes);   // "wczytać sprawozdanie?"
        const bool ok = w.WczytajSprawozdanie(id);
        EXPECT_TRUE(ok) << w.Wynik().Podsumowanie().toStdString();
        return ok;
    }
    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

// A unit balance sheet: its amounts go to the database's shared position and
// to the unit's own sub-position, added under the shared one.
TEST_F(CzytnikiDoBazyTest, BilansJednostkiNaPozycjachBazy)
{
    sql(QStringLiteral("DELETE FROM S_BILBESTIA WHERE ID_BILBESTIA IN (80, 81)"));
    for (const QVariantList &s : {QVariantList{80, "A.II.1"}, QVariantList{81, "A.II.1.1"}})
        sql(QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) "
                           "VALUES (?, 'A', 'x', 'BILJ', ?, '2018-01-01', '2080-12-31')"),
            s);
    for (const QVariantList &p : {QVariantList{504, 4, 1000, 0}, QVariantList{505, 5, 1010, 504}})
        sql(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, "
                           "KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, ?, 0, '19', '4', 0, 'A', "
                           "'poz', 'T', 'T', ?, ?, 'BILJ', '2018-01-01', '2080-12-31', 'B', 'N', ?)"),
            {p.at(0), kJst, p.at(2), p.at(3), p.at(1)});
    ASSERT_TRUE(wczytaj("<B-Jed><Naglowek><WERSJA>1</WERSJA></Naglowek><Aktywa>"
                        "<Pozycja><Symbol>A.II.1.1</Symbol><P>1</P><K>2</K></Pozycja>"
                        "<Pozycja><Symbol>A.II.1</Symbol><Nazwa>Wiaty</Nazwa><K>3</K></Pozycja></Aktywa>"
                        "<Uzupelnienie><Pozycja><Symbol>8</Symbol><Opis>opis</Opis></Pozycja></Uzupelnienie></B-Jed>\n"));
    ASSERT_TRUE(zaladuj(QStringLiteral("BILJ")));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT P.NAZWA, P.PARENT, P.ID_JB, K.SPOCZ, K.SKON FROM JBBILJ K JOIN JBBILPOZ P "
                                         "ON P.ID_BILPOZ=K.ID_BILPOZ ORDER BY K.IDD"))),
              (Txt{"poz | 504 | 0 | 1 | 2", QStringLiteral("Wiaty | 504 | %1 | 0 | 3").arg(kJb).toStdString()}));
}

// Rb-27ZZ: the plan row read with the report becomes the database's, and the
// loaded header carries its subtype; the rows of both tables follow.
TEST_F(CzytnikiDoBazyTest, PlanRbZZZDysponentem)
{
    ASSERT_TRUE(wczytaj("<Rb-27ZZ><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/04</DysponentDotacji></Naglowek>"
                        "<Pozycje><Pozycja><Rozdzial>75011</Rozdzial><Paragraf>2350</Paragraf><PL>100</PL></Pozycja></Pozycje>"
                        "<NaleznosciB><Pozycja><Rozdzial>85203</Rozdzial><NZ>8</NZ></Pozycja></NaleznosciB></Rb-27ZZ>\n"));
    // Another unit's plan row first, so that the database's subtype differs from the buffer's.
    sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) VALUES (?, 99, '19', '4', 0, "
                       "'RBZZ', '85/04')"),
        {kJst});
    ASSERT_TRUE(zaladuj(QStringLiteral("RBZZ")));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT P.VAL1, P.ID_JB, (SELECT SUM(R1) FROM JBRBZZ R WHERE R.IDSPRAW=S.IDSPRAW), "
                                         "(SELECT SUM(R5) FROM JBRBZZDU R WHERE R.IDSPRAW=S.IDSPRAW) FROM JBSPRAWOZD S "
                                         "JOIN JBSPRAWPLAN P ON P.PODTYP=S.PODTYP WHERE S.TYPSPR='RBZZ'"))),
              Txt{QStringLiteral("85/04 | %1 | 100 | 8").arg(kJb).toStdString()});
}

// Rb-NDS of a period from 2018: its positions, read as rows of the
// supplement, are loaded with the report, and a second version replaces them.
TEST_F(CzytnikiDoBazyTest, NdsWierszeUzupelnieniaWBazie)
{
    for (const char *kwoty : {"<W>10</W><P>20.5</P>", "<W>11</W><P>21</P>"}) {
        SCOPED_TRACE(kwoty);
        CzyscBufor(baza(), kBuf);
        ASSERT_TRUE(wczytaj(QByteArray("<Rb-NDS><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Symbol>A</Symbol>") + kwoty
                            + "</Pozycja><Pozycja><Symbol>B</Symbol><W>3</W></Pozycja></Pozycje></Rb-NDS>\n"));
        ASSERT_TRUE(zaladuj(QStringLiteral("F")));
    }
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT U.R4, U.R1, S.TYPSPR, S.ID_JB FROM JBF2UZUPELNIENIE U JOIN JBSPRAWOZD S "
                                         "ON S.IDSPRAW=U.IDSPRAW ORDER BY U.IDD"))),
              (Txt{QStringLiteral("11 | 21 | F | %1").arg(kJb).toStdString(), QStringLiteral("3 | <null> | F | %1").arg(kJb).toStdString()}));
}

// The JST's consolidated balance sheet: its amounts on the JST's position of
// the year with the symbol's dictionary position, its remarks in the JST's
// record; a position the JST's balance sheet lacks refuses the report.
TEST_F(CzytnikiDoBazyTest, BilansSkonsolidowanyJstNaPozycjachJst)
{
    sql(QStringLiteral("INSERT INTO BILPOZ (ID_BILPOZ, ID_JST, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, "
                       "TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (601, ?, '19', '4', 0, 'P', 'II. Skumulowany wynik', "
                       "'N', 'T', 300, 0, 'BILS', '2018-01-01', '2080-12-31', 'B', 'N', 213)"),
        {kJst});
    ASSERT_TRUE(wczytaj("<B-Skon><Naglowek><WERSJA>1</WERSJA></Naglowek><Pasywa>"
                        "<Pozycja><Symbol>A.II</Symbol><P>10.5</P><K>12</K></Pozycja></Pasywa>"
                        "<Uzupelnienie><Pozycja><Symbol>3</Symbol><Opis>opis JST</Opis></Pozycja></Uzupelnienie></B-Skon>\n"));
    ASSERT_TRUE(zaladuj(QStringLiteral("BILS")));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT K.ID_BILPOZ, K.ID_S_BILPOZ, K.SPOCZ, K.SKON, S.TYPSPR FROM BILS K "
                                         "JOIN JBSPRAWOZD S ON S.IDSPRAW=K.IDSPRAW"))),
              (Txt{"601 | 213 | 10.5 | 12 | BILS"}));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT U.UWAGIM1 FROM UWAGI U JOIN JBSPRAWOZD S ON S.IDSPRAW=U.IDSPRAW "
                                         "WHERE S.TYPSPR='BILS'"))),
              (Txt{"opis JST"}));
}

} // namespace
