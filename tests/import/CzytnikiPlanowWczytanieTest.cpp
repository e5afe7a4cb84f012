// Plan reports read from a package and loaded into the database: each loaded
// header carries the database's plan entry of its report (an Rb-30 by
// symbol, section and chapter, a summary Rb-34 by the plan "0", an Rb-34 of a
// symbol by its section and chapter, an Rb-50 by its grantor), and every row
// read is loaded under it.
#include "BazaImportu.h"
#include "import/wczytanie/WczytanieDoBazy.h"
#include "import/xml/TdtmImport.h"
#include "platform/ui/ScriptedDialogService.h"

using namespace import;

namespace {

constexpr int kBuf = 8;
constexpr int kJb = 41;

class CzytnikiPlanowWczytanieTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, REGON, REGON_2, WK, PK, GK, GT, PT, TYP_JB) "
                           "VALUES ('19', '4', 0, ?, ?, 'Szkoła', '123456789', '00011', '12', '61', '01', '1', '1', 'S')"),
            {kJst, kJb});
        // The database's plan entries are numbered apart from the buffer's.
        for (int i = 0; i < 10; ++i)
            baza().generatorNext(QStringLiteral("GEN_JBSPRAWPLAN"));
        if (baza().isServer() && baza().inTransaction())
            baza().commit();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
    }
    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

TEST_F(CzytnikiPlanowWczytanieTest, WczytaneRaportyMajaSwojePlany)
{
    const QByteArray raporty =
        "<Rb-30><Naglowek><WERSJA>1</WERSJA><Dzial>801</Dzial><Rozdzial>80101</Rozdzial><SymbolPozabudzetowy>A1"
        "</SymbolPozabudzetowy></Naglowek><DochodyPozycje><Pozycja><Paragraf>0830</Paragraf><P>100</P></Pozycja></DochodyPozycje>"
        "<ZobowiazaniaPodsumowanie><Pozycja><Symbol>100</Symbol><W>4</W></Pozycja></ZobowiazaniaPodsumowanie></Rb-30>\n"
        "<Rb-34><Naglowek><WERSJA>1</WERSJA></Naglowek><DochodyPozycje><Pozycja><Paragraf>0830</Paragraf><P>10</P></Pozycja>"
        "</DochodyPozycje><NaleznosciPodsumowanie><Pozycja><Symbol>100</Symbol><P>1</P></Pozycja></NaleznosciPodsumowanie></Rb-34>\n"
        "<Rb-34><Naglowek><WERSJA>1</WERSJA><Dzial>750</Dzial><Rozdzial>75023</Rozdzial><SymbolPozabudzetowy>B7"
        "</SymbolPozabudzetowy></Naglowek><WydatkiPozycje><Pozycja><Paragraf>4010</Paragraf><W>20</W></Pozycja></WydatkiPozycje>"
        "</Rb-34>\n"
        "<Rb-50><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek><Pozycje><Pozycja>"
        "<Dzial>010</Dzial><Rozdzial>01095</Rozdzial><Paragraf>2010</Paragraf><P>5</P></Pozycja></Pozycje></Rb-50>\n"
        "<Rb-50D><Naglowek><WERSJA>1</WERSJA><DysponentDotacji>85/02</DysponentDotacji></Naglowek><WydatkiA><Pozycja>"
        "<Paragraf>4010</Paragraf><W>6</W></Pozycja></WydatkiA></Rb-50D>\n";
    TdtmImport czytnik(baza(), baza(), kBuf);
    ASSERT_TRUE(czytnik.WczytajPaczke(zapisz(QStringLiteral("plany.xml"), paczka(raporty, {}, "12345678900011"))))
        << czytnik.Blad().toStdString();
    // The matching, as the wizard's page does it: the buffered unit is this database's unit.
    for (const char *t : {"BUF_JBOBS", "BUF_JBSPRAWOZD", "BUF_JBSPRAWPLAN", "BUF_JBRB30", "BUF_JBRB34", "BUF_JBRB50"})
        sql(QStringLiteral("UPDATE %1 SET ID_JB=? WHERE ID_JB=-1 AND BUF_ID=?").arg(QLatin1String(t)), {kJb, kBuf});
    dialogi->answer(ui::Button::Yes);
    dialogi->answer(ui::Button::Ok);
    WczytanieDoBazy w(baza(), kBuf);
    ASSERT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    EXPECT_EQ(w.Wynik().wczytane, 4);

    // Each loaded header, its plan entry's key and its number of rows.
    const auto r = wiersze(QStringLiteral("SELECT S.TYPSPR, P.VAL1, P.DZIAL, P.ROZDZIAL, S.IDSPRAW FROM JBSPRAWOZD S JOIN JBSPRAWPLAN P "
                                          "ON P.PODTYP=S.PODTYP AND P.TYPSPR=S.TYPSPR AND P.ID_JB=S.ID_JB WHERE S.ID_JB=? "
                                          "ORDER BY S.TYPSPR, P.VAL1"),
                           {kJb});
    ASSERT_EQ(r.size(), 4);
    struct Oczekiwany {
        const char *typ, *val1, *dzial, *rozdzial, *tabela;
        int wierszy;
    };
    const Oczekiwany oczekiwane[] = {{"RB30", "A1", "801", "80101", "JBRB30", 2},
                                     {"RB34", "0", "0", "0", "JBRB34", 2},
                                     {"RB34", "B7", "750", "75023", "JBRB34", 1},
                                     {"RB50", "85/02", "", "", "JBRB50", 2}};
    for (int i = 0; i < 4; ++i) {
        const Oczekiwany &o = oczekiwane[i];
        EXPECT_EQ(r.at(i).at(0).toString().trimmed(), QLatin1String(o.typ)) << i;
        EXPECT_EQ(r.at(i).at(1).toString().trimmed(), QLatin1String(o.val1)) << i;
        EXPECT_EQ(r.at(i).at(2).toString().trimmed(), QLatin1String(o.dzial)) << i;
        EXPECT_EQ(r.at(i).at(3).toString().trimmed(), QLatin1String(o.rozdzial)) << i;
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=?").arg(QLatin1String(o.tabela)), {r.at(i).at(4)}),
                  o.wierszy)
            << o.typ << " " << o.val1;
    }
}

} // namespace
