// The reports read as one row per dictionary position (F-Zzf, F-Rzs, Rb-WS,
// Rb-N, Rb-ZN) and Rb-27ZZ and Rb-28nws: the label lookups through the reader,
// the positions a report leaves out, the plan rows that give Rb-ZN and
// Rb-27ZZ their subtype, and labels the dictionary does not hold.
#include "BazaImportu.h"
#include "import/bufor/BuforImportu.h"
#include "import/xml/TdtmImport.h"

using namespace import;

namespace {

constexpr int kBuf = 8;

class CzytnikiListPozycjiTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        czytnik = std::make_unique<TdtmImport>(baza(), baza(), kBuf);
    }
    std::unique_ptr<TdtmImport> czytnik;

    bool wczytaj(const QByteArray &raporty, const QByteArray &regon = "123456789")
    {
        return czytnik->WczytajPaczke(zapisz(QStringLiteral("listy.xml"), paczka(raporty, {}, regon)));
    }
    bool zdarzenieZ(const QString &tekst)
    {
        for (const auto &z : czytnik->Zdarzenia())
            if (z.opis.contains(tekst))
                return true;
        return false;
    }
    // Ten receivables positions of part A in place of the dictionary's.
    void dziesiecPozycjiNA()
    {
        sql(QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR='NA'"));
        for (int i = 1; i <= 10; ++i)
            sql(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) "
                               "VALUES (?, 'NA', ?, ?, ?, '2010-01-01', '2080-12-31')"),
                {9000 + i, QStringLiteral("N%1. pozycja %1").arg(i), i > 1 ? 9001 : 0, 1000 * i});
        // Not valid at the end of 2019: never added.
        sql(QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ, DPOCZ, DKON) "
                           "VALUES (9099, 'NA', 'N99. dawna', 0, 99000, '2010-01-01', '2018-12-31')"));
    }
};

// Labels through each type's lookup: the dictionary's position, order, parent
// and name; the fund changes also take the sum multiplier and the bold mark.
// A label the dictionary does not hold keeps the row under its label, with no
// position, and is told.
TEST_F(CzytnikiListPozycjiTest, EtykietyWedlugTypu)
{
    struct Przypadek {
        const char *element, *tabela, *etykieta;
        int id;              // expected ID_S_SPRPO; 0: not found
        const char *nazwa;   // the name begins so
    } przypadki[] = {
        {"F-Rzs", "BUF_JBZS", "A.II", 415, "II. Zmiana stanu"},
        {"F-Rzs", "BUF_JBZS", "G.III", 33, "III. Inne"},
        {"F-Rzs", "BUF_JBZS", "I", 488, "I. Zysk (strata) brutto"},
        {"F-Rzs", "BUF_JBZS", "Q.XX", 0, "Q.XX"},
        {"Rb-WS", "BUF_JBWS", "02", 8004, "02 Infrastruktura"},
        {"Rb-WS", "BUF_JBWS", "999", 0, "999"},
        {"F-Zzf", "BUF_JBFJ", "I.1", 382, "1. Zwiększenia"},
        {"F-Zzf", "BUF_JBFJ", "III.2", 404, "2. strata netto"},
        {"F-Zzf", "BUF_JBFJ", "I.1.10", 392, "1.10. Inne"},
        {"F-Zzf", "BUF_JBFJ", "", 0, ""},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.element) + " " + p.etykieta);
        CzyscBufor(baza(), kBuf);
        const QByteArray e = p.element;
        ASSERT_TRUE(wczytaj("<" + e + " Id=\"L1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pozycje><Pozycja><Symbol>" + p.etykieta
                            + "</Symbol><P>1,5</P><B>2.5</B><Uwagi>u</Uwagi></Pozycja></Pozycje></" + e + ">\n"))
            << czytnik->Blad().toStdString();
        const auto r = wiersze(QStringLiteral("SELECT R.ID_S_SPRPO, R.NAZWA, R.KOLEJ, R.PARENT, R.PREV, R.CURR, R.IDSPRAW - S.IDSPRAW, "
                                              "R.ID_JB, R.KWARTAL FROM %1 R JOIN BUF_JBSPRAWOZD S ON S.BUF_ID=R.BUF_ID WHERE R.BUF_ID=?")
                                   .arg(QLatin1String(p.tabela)),
                               {kBuf});
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r.at(0).at(0).toInt(), p.id);
        EXPECT_TRUE(r.at(0).at(1).toString().startsWith(QString::fromUtf8(p.nazwa))) << r.at(0).at(1).toString().toStdString();
        EXPECT_EQ(r.at(0).mid(4), (QVariantList{1.5, 2.5, 0, -1, QStringLiteral("4")}));
        if (p.id) {
            const auto s = wiersze(QStringLiteral("SELECT KOLEJ, PARENT, MNOZNIKSUM, POGRUB FROM S_SPRPOZ WHERE ID_S_SPRPO=?"), {p.id}).at(0);
            EXPECT_EQ(r.at(0).mid(2, 2), s.mid(0, 2));
            if (QLatin1String(p.element) == QLatin1String("F-Zzf")) {
                EXPECT_EQ(wiersze(QStringLiteral("SELECT MNOZNIKSUM, POGRUB FROM BUF_JBFJ WHERE BUF_ID=?"), {kBuf}).at(0), s.mid(2));
            }
            EXPECT_TRUE(czytnik->Zdarzenia().isEmpty());
        } else {
            EXPECT_EQ(r.at(0).mid(2, 2), (QVariantList{0, 0}));
            EXPECT_TRUE(zdarzenieZ(QStringLiteral("nie występuje w słowniku")));
        }
    }
}

// Rb-N: the positions a section leaves out are added with zeros, with the
// dictionary's names, order and parents; a label the dictionary lacks keeps
// its row and the position it was meant to be is added too; a section the
// report lacks adds nothing.
TEST_F(CzytnikiListPozycjiTest, RbNUzupelniaBrakujacePozycje)
{
    dziesiecPozycjiNA();
    const QByteArray n = "<Rb-N Id=\"N1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Naleznosci>"
                         "<Pozycja><Symbol>N2</Symbol><N>100</N><KO>40</KO><Uwagi>druga</Uwagi></Pozycja>"
                         "<Pozycja><Symbol>N5</Symbol><N>5,5</N></Pozycja>"
                         "<Pozycja><Symbol>N9</Symbol><ZPZ>9</ZPZ></Pozycja>"
                         "</Naleznosci></Rb-N>\n";
    ASSERT_TRUE(wczytaj(n)) << czytnik->Blad().toStdString();
    const auto r = wiersze(QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, K_0, KO, ZF FROM BUF_JBN21 WHERE BUF_ID=? ORDER BY KOLEJ"),
                           {kBuf});
    ASSERT_EQ(r.size(), 10);
    for (int i = 1; i <= 10; ++i) {
        const auto &w = r.at(i - 1);
        EXPECT_EQ(w.mid(0, 4), (QVariantList{9000 + i, QStringLiteral("N%1. pozycja %1").arg(i), 1000 * i, i > 1 ? 9001 : 0}));
        const double k0 = i == 2 ? 100.0 : i == 5 ? 5.5 : 0.0;
        EXPECT_EQ(w.mid(4), (QVariantList{k0, i == 2 ? 40.0 : 0.0, i == 9 ? 9.0 : 0.0})) << i;
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBN21B WHERE BUF_ID=?"), {kBuf}), 0);

    // "N11" is no position: its row stays with its label, and all ten are added.
    CzyscBufor(baza(), kBuf);
    ASSERT_TRUE(wczytaj("<Rb-N><Naglowek/><Naleznosci><Pozycja><Symbol>N11</Symbol><N>7</N></Pozycja></Naleznosci>"
                        "<PoreczeniaGwarancje><Pozycja><Symbol>X</Symbol><O>3</O><PP>2</PP></Pozycja></PoreczeniaGwarancje></Rb-N>\n"))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBN21 WHERE BUF_ID=?"), {kBuf}), 11);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT NAZWA, ID_S_SPRPO, K_0 FROM BUF_JBN21 WHERE BUF_ID=? AND K_0<>0"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("N11"), 0, 7.0}}));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("\"N11\"")));
    // Part B: its own dictionary ("NB") and map, the label kept, every NB position added.
    const int nb = liczba(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR='NB' AND DPOCZ<=? AND DKON>=?"),
                          {QDate(2019, 12, 31), QDate(2019, 12, 31)});
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBN21B WHERE BUF_ID=?"), {kBuf}), nb + 1);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT NAZWA, K_0, Z FROM BUF_JBN21B WHERE BUF_ID=? AND ID_S_SPRPO=0"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("X"), 3.0, 2.0}}));
}

// The additional information of an Rb-N report: each child after the first
// gives the remarks of the row of its position; one naming no row is told.
TEST_F(CzytnikiListPozycjiTest, RbNInformacjeDodatkowe)
{
    dziesiecPozycjiNA();
    const QByteArray n = "<Rb-N Id=\"N1\"><Naglowek/><Naleznosci><Pozycja><Symbol>N2</Symbol><N>1</N><Uwagi>stara</Uwagi></Pozycja>"
                         "</Naleznosci></Rb-N>\n";
    const QByteArray rozwiniecie =
        "<SprawozdaniaRozwiniecie><R Sprawozdanie=\"#N1\"><INFORMACJE_DODATKOWE><POZYCJA_9001>wstęp</POZYCJA_9001>"
        "<POZYCJA_9002>uwaga do N2</POZYCJA_9002><POZYCJA_9003>uwaga do N3</POZYCJA_9003><POZYCJA_7777>nic</POZYCJA_7777>"
        "</INFORMACJE_DODATKOWE></R></SprawozdaniaRozwiniecie>\n";
    ASSERT_TRUE(czytnik->WczytajPaczke(zapisz(QStringLiteral("n.xml"), paczka(n, rozwiniecie)))) << czytnik->Blad().toStdString();
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT ID_S_SPRPO, UWAGI FROM BUF_JBN21 WHERE BUF_ID=? AND ID_S_SPRPO IN (9001, 9002, 9003) "
                                         "ORDER BY ID_S_SPRPO"),
                          {kBuf})),
              (Txt{"9001 | <null>", "9002 | uwaga do N2", "9003 | uwaga do N3"}));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("\"POZYCJA_7777\" nie wskazuje pozycji")));
}

// Rb-ZN: both sections in one table told apart by PODTYPSPR, each completed
// from its own dictionary, every row with the grantor's budget part; a plan
// row of its own per report gives the header its subtype.
TEST_F(CzytnikiListPozycjiTest, RbZNObieSekcjeIWierszPlanu)
{
    const int czb = liczba(QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET='85/02'"));
    ASSERT_GT(czb, 0);
    const auto zn = [](const QByteArray &id, const QByteArray &dysponent, const QByteArray &wersja = "1") {
        return "<Rb-ZN Id=\"" + id + "\"><Naglowek><WERSJA>" + wersja + "</WERSJA>"
               + (dysponent.isNull() ? QByteArray() : "<DysponentDotacji>" + dysponent + "</DysponentDotacji>")
               + "</Naglowek><TytulyDluzne><Pozycja><Symbol>E2.1</Symbol><Z>10</Z><KO>4</KO></Pozycja></TytulyDluzne>"
                 "<Naleznosci><Pozycja><Symbol>N4</Symbol><Z>20</Z><ZPZ>1</ZPZ></Pozycja></Naleznosci></Rb-ZN>\n";
    };
    // The same report twice is refused plainly, and nothing of the package stays.
    EXPECT_FALSE(wczytaj(zn("Z1", "85/02") + zn("Z4", "85/02")));
    EXPECT_TRUE(czytnik->Blad().contains(QStringLiteral("dysponent \"85/02\", wersja 1"))) << czytnik->Blad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWPLAN WHERE BUF_ID=?"), {kBuf}), 0);
    // Z4: another version of the report of Z1's grantor shares its plan row, with rows of its own.
    ASSERT_TRUE(wczytaj(zn("Z1", "85/02") + zn("Z2", QByteArray()) + zn("Z3", "99/99") + zn("Z4", "85/02", "2"))) << czytnik->Blad().toStdString();
    const int znz = liczba(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR='ZNZ' AND DKON>='2019-12-31'"));
    const int znn = liczba(QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR='ZNN' AND DKON>='2019-12-31'"));
    struct Oczekiwane {
        const char *id, *val1, *val3;
    } oczekiwane[] = {{"Z1", "85/02", nullptr}, {"Z2", "", "0"}, {"Z3", "99/99", "0"}, {"Z4", "85/02", nullptr}};
    for (const Oczekiwane &o : oczekiwane) {
        SCOPED_TRACE(o.id);
        const int idSpraw = liczba(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZDXML WHERE BUF_ID=? AND XMLELEMENTID=?"),
                                   {kBuf, QString::fromLatin1(o.id)});
        const QString val1 = QString::fromLatin1(o.val1), val3 = o.val3 ? QString::fromLatin1(o.val3) : QString::number(czb);
        EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT S.TYPSPR, P.TYPSPR, P.VAL1, P.VAL3, P.ID_JB, P.ID_JST, P.KWARTAL, P.REGON, "
                                             "P.DZIAL, P.ROZDZIAL FROM BUF_JBSPRAWOZD S JOIN BUF_JBSPRAWPLAN P ON P.PODTYP=S.PODTYP "
                                             "AND P.BUF_ID=S.BUF_ID WHERE S.IDSPRAW=? AND S.BUF_ID=?"),
                              {idSpraw, kBuf})),
                  Txt{QStringLiteral("ZN | ZN | %1 | %2 | -1 | %3 | 4 | 123456789 | <null> | <null>").arg(val1, val3).arg(kJst).toStdString()});
        EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT PODTYPSPR, COUNT(*), SUM(K_0), SUM(KO), SUM(ZF), MIN(CZESC), MAX(CZESC) FROM BUF_JBZN2 "
                                             "WHERE IDSPRAW=? AND BUF_ID=? GROUP BY PODTYPSPR ORDER BY PODTYPSPR"),
                              {idSpraw, kBuf})),
                  (Txt{QStringLiteral("ZNN | %1 | 20 | 0 | 1 | %2 | %2").arg(znn).arg(val1).toStdString(),
                       QStringLiteral("ZNZ | %1 | 10 | 4 | 0 | %2 | %2").arg(znz).arg(val1).toStdString()}));
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWPLAN WHERE BUF_ID=?"), {kBuf}), 3);
    // The labels found their own section's positions.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBZN2 WHERE BUF_ID=? AND ((ID_S_SPRPO=362 AND K_0=10) "
                                    "OR (ID_S_SPRPO=371 AND K_0=20))"),
                     {kBuf}),
              8);
}

// Rb-27ZZ: one header and one plan row per unit and budget part (a second
// element of the same part joins the first report), the section from the
// chapter, the supplementary sections in their own table.
TEST_F(CzytnikiListPozycjiTest, RbZZPlanNaDysponentaIDzialZRozdzialu)
{
    const auto zz = [](const QByteArray &id, const QByteArray &dysponent, const QByteArray &pozycje) {
        return "<Rb-27ZZ Id=\"" + id + "\"><Naglowek><WERSJA>1</WERSJA><DataSprawozdania>2020-01-20</DataSprawozdania>"
               + (dysponent.isNull() ? QByteArray() : "<DysponentDotacji>" + dysponent + "</DysponentDotacji>") + "</Naglowek>"
               + pozycje + "</Rb-27ZZ>\n";
    };
    const QByteArray raporty =
        zz("Z1", "85/02",
           "<Pozycje><Pozycja><Rozdzial>75011</Rozdzial><Paragraf>2350</Paragraf><PL>100</PL><DW>50,5</DW></Pozycja>"
           "<Pozycja><Dzial>852</Dzial><Rozdzial>75011</Rozdzial><Paragraf>0690</Paragraf><NP>1</NP></Pozycja></Pozycje>"
           "<NaleznosciA><Pozycja><Rozdzial>85203</Rozdzial><NA>7</NA></Pozycja></NaleznosciA>"
           "<NaleznosciB><Pozycja><Rozdzial>85203</Rozdzial><NZ>8</NZ></Pozycja></NaleznosciB>")
        + zz("Z2", "85/02", "<Pozycje><Pozycja><Rozdzial>85219</Rozdzial><PL>3</PL></Pozycja></Pozycje>")
        + zz("Z3", QByteArray(), "<Pozycje><Pozycja><Paragraf>2010</Paragraf><PL>4</PL></Pozycja></Pozycje>");
    ASSERT_TRUE(wczytaj(raporty)) << czytnik->Blad().toStdString();
    const int czb = liczba(QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET='85/02'"));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT P.VAL1, P.VAL3, P.TYPSPR, S.TYPSPR, S.DAT_SKW, S.ID_JB FROM BUF_JBSPRAWOZD S "
                                         "JOIN BUF_JBSPRAWPLAN P ON P.PODTYP=S.PODTYP AND P.BUF_ID=S.BUF_ID WHERE S.BUF_ID=? ORDER BY P.VAL1"),
                          {kBuf})),
              (Txt{" | 0 | RBZZ | RBZZ | 2020-01-20 | -1", QStringLiteral("85/02 | %1 | RBZZ | RBZZ | 2020-01-20 | -1").arg(czb).toStdString()}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWPLAN WHERE BUF_ID=?"), {kBuf}), 2);
    // The second element of 85/02 joined the first report, its XML too.
    const int pierwszy = liczba(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZDXML WHERE BUF_ID=? AND XMLELEMENTID='Z1'"), {kBuf});
    EXPECT_EQ(liczba(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZDXML WHERE BUF_ID=? AND XMLELEMENTID='Z2'"), {kBuf}), pierwszy);
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("dołączono")));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, R1, R4, R6, CZESC, STATUS, ID_JB FROM BUF_JBRBZZ WHERE BUF_ID=? "
                                         "AND IDSPRAW=? ORDER BY IDD"),
                          {kBuf, pierwszy})),
              (Txt{"750 | 75011 | 2350 | 100 | 50.5 | 0 | 85/02 | 0 | -1", "852 | 75011 | 0690 | 0 | 0 | 1 | 85/02 | 0 | -1",
                   "852 | 85219 | <null> | 3 | 0 | 0 | 85/02 | 0 | -1"}));
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT DU, DZIAL, R2, R5, CZESC FROM BUF_JBRBZZDU WHERE BUF_ID=? ORDER BY IDD"), {kBuf})),
              (Txt{"A | 852 | 7 | 0 | 85/02", "B | 852 | 0 | 8 | 85/02"}));
    // No chapter: no section either; no grantor: an empty budget part.
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, CZESC FROM BUF_JBRBZZ WHERE BUF_ID=? AND PAR='2010'"), {kBuf})),
              Txt{"<null> | <null> | "});
}

// Rb-28nws: the header of its type, "P4" into PAR4, the amounts by its map;
// a section before the header is the report's, read with it.
TEST_F(CzytnikiListPozycjiTest, RbNWSiSekcjaPrzedNaglowkiem)
{
    ASSERT_TRUE(wczytaj("<Rb-28nws Id=\"W1\"><Pozycje><Pozycja><Paragraf>999</Paragraf><P>1</P></Pozycja></Pozycje>"
                        "<Naglowek><WERSJA>2</WERSJA></Naglowek><Pozycje><Pozycja><Dzial>801</Dzial><Rozdzial>80101</Rozdzial>"
                        "<Paragraf>605</Paragraf><P4>9</P4><P>1000</P><W>250.25</W><Uwagi>nws</Uwagi></Pozycja></Pozycje></Rb-28nws>\n"))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT S.TYPSPR, S.WERSJA, R.DZIAL, R.ROZDZIAL, R.PAR, R.PAR4, R.R1, R.R4 FROM BUF_JBNWS R "
                                         "JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=R.IDSPRAW AND S.BUF_ID=R.BUF_ID WHERE R.BUF_ID=?"),
                          {kBuf})),
              (Txt{"NWS | 2 | <null> | <null> | 999 | <null> | 1 | 0", "NWS | 2 | 801 | 80101 | 605 | 9 | 1000 | 250.25"}));
    EXPECT_FALSE(zdarzenieZ(QStringLiteral("przed jego nagłówkiem")));
}

} // namespace
