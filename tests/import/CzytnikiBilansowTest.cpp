// Balance sheets read from packages: positions found by their balance symbol
// and side, the buffer's positions made once and shared, a unit's own
// sub-positions after the positions already under their parent, the remarks
// record, and what is told instead of written.
#include "BazaImportu.h"
#include "import/bufor/BuforImportu.h"
#include "import/xml/TdtmImport.h"

using namespace import;

namespace {

constexpr int kBuf = 7;

class CzytnikiBilansowTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        // The dictionary's balance symbols and, for the JST, the database's
        // positions of the year made from the dictionary.
        struct Symbol {
            int id;
            const char *rodzaj, *symbol;
            QDate dkon;
        };
        const Symbol symbole[] = {{77, "A", "A", QDate(2080, 12, 31)},      {79, "A", "A.II", QDate(2080, 12, 31)},
                                  {80, "A", "A.II.1", QDate(2080, 12, 31)}, {81, "A", "A.II.1.1", QDate(2080, 12, 31)},
                                  {91, "A", "A.II.1.2", QDate(2080, 12, 31)}, {82, "P", "A", QDate(2080, 12, 31)},
                                  {83, "P", "A.I", QDate(2080, 12, 31)},    {175, "P", " ", QDate(2080, 12, 31)},
                                  // no longer valid at the end of 2019
                                  {98, "A", "A.IV", QDate(2018, 12, 31)}};
        for (const Symbol &s : symbole) {
            sql(QStringLiteral("DELETE FROM S_BILBESTIA WHERE ID_BILBESTIA=?"), {s.id});
            sql(QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) "
                               "VALUES (?, ?, ?, 'BILJ', ?, ?, ?)"),
                {s.id, QString::fromLatin1(s.rodzaj), QStringLiteral("symbol %1").arg(s.id), QString::fromLatin1(s.symbol),
                 QDate(2018, 1, 1), s.dkon});
        }
        struct Pozycja {
            int id, idS;
            const char *typ, *nazwa;
            int kolej, parent;
        };
        const Pozycja pozycje[] = {{501, 1, "A", "A. Aktywa trwałe", 100, 0},
                                   {503, 3, "A", "II. Rzeczowe aktywa trwałe", 300, 501},
                                   {504, 4, "A", "1. Środki trwałe", 1000, 503},
                                   {505, 5, "A", "1.1. Grunty", 1010, 504},
                                   {506, 6, "A", "1.2. Budynki", 1020, 504},
                                   {513, 13, "A", "IV. Długoterminowe aktywa finansowe", 1300, 501},
                                   {517, 17, "P", "A. Fundusze", 100, 0},
                                   {518, 18, "P", "I. Fundusz jednostki", 200, 517},
                                   {554, 54, "P", "Suma pasywów", 9000, 0}};
        for (const Pozycja &p : pozycje)
            sql(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, "
                               "WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) "
                               "VALUES (?, ?, 0, '19', '4', 0, ?, ?, 'T', 'T', ?, ?, 'BILJ', ?, ?, 'B', 'N', ?)"),
                {p.id, kJst, QString::fromLatin1(p.typ), QString::fromUtf8(p.nazwa), p.kolej, p.parent, QDate(2018, 1, 1),
                 QDate(2080, 12, 31), p.idS});
        czytnik = std::make_unique<TdtmImport>(baza(), baza(), kBuf);
    }
    std::unique_ptr<TdtmImport> czytnik;

    bool wczytaj(const QByteArray &raporty, const QByteArray &regon = "123456789")
    {
        return czytnik->WczytajPaczke(zapisz(QStringLiteral("bilans.xml"), paczka(raporty, {}, regon)));
    }
    static QByteArray pozycja(const QByteArray &symbol, const QByteArray &p, const QByteArray &k, const QByteArray &nazwa = {})
    {
        return "<Pozycja>" + (symbol.isNull() ? QByteArray() : "<Symbol>" + symbol + "</Symbol>")
               + (nazwa.isEmpty() ? QByteArray() : "<Nazwa>" + nazwa + "</Nazwa>") + "<P>" + p + "</P><K>" + k + "</K></Pozycja>";
    }
    static QByteArray bilans(const QByteArray &aktywa, const QByteArray &pasywa = {}, const QByteArray &reszta = {})
    {
        return "<B-Jed Id=\"B1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Aktywa>" + aktywa + "</Aktywa><Pasywa>" + pasywa
               + "</Pasywa>" + reszta + "</B-Jed>\n";
    }
    bool zdarzenieZ(const QString &tekst)
    {
        for (const auto &z : czytnik->Zdarzenia())
            if (z.opis.contains(tekst))
                return true;
        return false;
    }
    // The amounts of the buffer by the dictionary position of their buffer position.
    QList<QVariantList> kwoty()
    {
        return wiersze(QStringLiteral("SELECT P.ID_S_BILPOZ, P.TYP, K.SPOCZ, K.SKON, K.ID_S_BILPOZ FROM BUF_JBBILJ K "
                                      "JOIN BUF_JBBILPOZ P ON P.ID_BILPOZ=K.ID_BILPOZ AND P.BUF_ID=K.BUF_ID "
                                      "WHERE K.BUF_ID=? ORDER BY K.IDD"),
                       {kBuf});
    }
};

// Which position a symbol and its side find: the side tells apart equal
// symbols, a missing symbol is the blank one of the sums, a symbol no longer
// valid in the period or unknown is told and written nowhere.
TEST_F(CzytnikiBilansowTest, SymbolIStronaWskazujaPozycje)
{
    struct Przypadek {
        const char *opis;
        bool aktywa;
        QByteArray symbol;   // null: no "Symbol" element
        int idS;             // the dictionary position found; 0: none
    } przypadki[] = {
        {"symbol aktywów", true, "A.II.1.1", 5},
        {"ten sam symbol, aktywa", true, "A", 1},
        {"ten sam symbol, pasywa", false, "A", 17},
        {"symbol z odstępami", false, " A.I ", 18},
        {"brak symbolu to suma", false, QByteArray(), 54},
        {"pusty symbol to suma", false, "", 54},
        {"symbol nieważny w okresie", true, "A.IV", 0},
        {"symbol nieznany", true, "Z.9", 0},
        {"symbol pasywów po stronie aktywów", true, "A.I", 0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        CzyscBufor(baza(), kBuf);
        const QByteArray poz = pozycja(p.symbol, "1.5", "2,25");
        ASSERT_TRUE(wczytaj(bilans(p.aktywa ? poz : QByteArray(), p.aktywa ? QByteArray() : poz))) << czytnik->Blad().toStdString();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR='BILJ'"), {kBuf}), 1);
        if (p.idS) {
            EXPECT_EQ(kwoty(), (QList<QVariantList>{{p.idS, QString::fromLatin1(p.aktywa ? "A" : "P"), 1.5, 2.25, p.idS}}));
            EXPECT_TRUE(czytnik->Zdarzenia().isEmpty());
        } else {
            // Nothing under the position read before, and the amounts are named in the event.
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILJ WHERE BUF_ID=?"), {kBuf}), 0);
            EXPECT_TRUE(zdarzenieZ(QStringLiteral("nie występuje wśród pozycji bilansu")));
            EXPECT_TRUE(zdarzenieZ(QStringLiteral("P = 1.5, K = 2,25")));
        }
    }
}

// The buffer's positions: the standard one copies the database's position and
// is shared (ID_JB 0), made with the positions above it; the positions of
// "Pasywa" get the buffer's own keys just as those of "Aktywa" do, so a sheet
// whose liabilities come first keeps all of its assets.
TEST_F(CzytnikiBilansowTest, PozycjeBuforaIKolejnoscSekcji)
{
    const QByteArray b = "<B-Jed Id=\"B1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pasywa>" + pozycja("A", "10", "20")
                         + pozycja("A.I", "1", "2") + pozycja({}, "11", "22") + "</Pasywa><Aktywa>" + pozycja("A", "3", "4")
                         + pozycja("A.II.1.2", "5", "6") + "</Aktywa></B-Jed>\n";
    ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
    EXPECT_EQ(kwoty(), (QList<QVariantList>{{17, QStringLiteral("P"), 10.0, 20.0, 17},
                                            {18, QStringLiteral("P"), 1.0, 2.0, 18},
                                            {54, QStringLiteral("P"), 11.0, 22.0, 54},
                                            {1, QStringLiteral("A"), 3.0, 4.0, 1},
                                            {6, QStringLiteral("A"), 5.0, 6.0, 6}}));
    // A.II.1.2 brought its parents (II. and 1.) with it; every key is the buffer's own.
    const auto p = wiersze(QStringLiteral("SELECT P.ID_S_BILPOZ, P.ID_JB, P.STATUS, P.ROK, P.OKRES, P.TYPSPR, P.NAZWA, "
                                          "COALESCE(R.ID_S_BILPOZ, 0) FROM BUF_JBBILPOZ P LEFT JOIN BUF_JBBILPOZ R "
                                          "ON R.ID_BILPOZ=P.PARENT AND R.BUF_ID=P.BUF_ID WHERE P.BUF_ID=? ORDER BY P.ID_S_BILPOZ"),
                           {kBuf});
    QList<int> slownikowe, rodzice;
    for (const auto &r : p) {
        slownikowe << r.at(0).toInt();
        rodzice << r.at(7).toInt();
        EXPECT_EQ(r.at(1).toInt(), 0);
        EXPECT_EQ(r.mid(2, 4), (QVariantList{QStringLiteral("B"), QStringLiteral("19"), QStringLiteral("4"), QStringLiteral("BILJ")}));
    }
    EXPECT_EQ(slownikowe, (QList<int>{1, 3, 4, 6, 17, 18, 54}));
    EXPECT_EQ(rodzice, (QList<int>{0, 1, 3, 4, 0, 17, 0}));
    // No key of the database's positions is taken over, on either side.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILPOZ WHERE BUF_ID=? AND ID_BILPOZ IN (501, 503, 504, 506, 517, 518, 554)"), {kBuf}), 0);
}

// Two balance sheets of one import share the standard position: one buffer
// position, the amounts of both units point at it.
TEST_F(CzytnikiBilansowTest, DwaBilanseJednaPozycja)
{
    ASSERT_TRUE(wczytaj(bilans(pozycja("A.II.1.1", "1", "2")), "111111111")) << czytnik->Blad().toStdString();
    ASSERT_TRUE(wczytaj(bilans(pozycja("A.II.1.1", "3", "4")), "222222222")) << czytnik->Blad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILPOZ WHERE BUF_ID=? AND ID_S_BILPOZ=5"), {kBuf}), 1);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT K.ID_JB, K.SKON FROM BUF_JBBILJ K JOIN BUF_JBBILPOZ P ON P.ID_BILPOZ=K.ID_BILPOZ "
                                     "AND P.BUF_ID=K.BUF_ID WHERE K.BUF_ID=? AND P.ID_S_BILPOZ=5 ORDER BY K.ID_JB DESC"),
                      {kBuf}),
              (QList<QVariantList>{{-1, 2.0}, {-2, 4.0}}));
}

// A unit's own sub-position: under the standard position of its symbol, with
// the next free order number after the children already in the buffer (the
// parent 1000, its children 1010 and 1020: 1030, then 1040), as the unit's
// position ("I", the unit's temporary id).
TEST_F(CzytnikiBilansowTest, PodpozycjaJednostkiPoPozycjachRodzica)
{
    ASSERT_TRUE(wczytaj(bilans(pozycja("A.II.1.1", "1", "1") + pozycja("A.II.1.2", "2", "2")
                               + pozycja("A.II.1", "3", "3", "Wiaty rowerowe") + pozycja("A.II.1", "4", "4", "Altana"))))
        << czytnik->Blad().toStdString();
    const int rodzic = liczba(QStringLiteral("SELECT ID_BILPOZ FROM BUF_JBBILPOZ WHERE BUF_ID=? AND ID_S_BILPOZ=4 AND STATUS='B'"), {kBuf});
    EXPECT_EQ(wiersze(QStringLiteral("SELECT KOLEJ, NAZWA, STATUS, ID_JB, PARENT, ID_S_BILPOZ FROM BUF_JBBILPOZ WHERE BUF_ID=? "
                                     "AND PARENT=? ORDER BY KOLEJ"),
                      {kBuf, rodzic}),
              (QList<QVariantList>{{1010, QStringLiteral("1.1. Grunty"), QStringLiteral("B"), 0, rodzic, 5},
                                   {1020, QStringLiteral("1.2. Budynki"), QStringLiteral("B"), 0, rodzic, 6},
                                   {1030, QStringLiteral("Wiaty rowerowe"), QStringLiteral("I"), -1, rodzic, 4},
                                   {1040, QStringLiteral("Altana"), QStringLiteral("I"), -1, rodzic, 4}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT P.NAZWA, K.SKON FROM BUF_JBBILJ K JOIN BUF_JBBILPOZ P ON P.ID_BILPOZ=K.ID_BILPOZ "
                                     "AND P.BUF_ID=K.BUF_ID WHERE K.BUF_ID=? AND P.STATUS='I' ORDER BY K.IDD"),
                      {kBuf}),
              (QList<QVariantList>{{QStringLiteral("Wiaty rowerowe"), 3.0}, {QStringLiteral("Altana"), 4.0}}));
}

// A sub-position read before its standard position: the standard position is
// made first as its parent (never parent 0), and the standard position's own
// amounts, read after it, go to the standard position, not to the unit's.
TEST_F(CzytnikiBilansowTest, PodpozycjaPrzedPozycjaStandardowa)
{
    ASSERT_TRUE(wczytaj(bilans(pozycja("A.II.1", "1", "1", "Sama") + pozycja("A.II.1", "2", "2"))))
        << czytnik->Blad().toStdString();
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT P.NAZWA, P.STATUS, P.KOLEJ, R.ID_S_BILPOZ, R.STATUS FROM BUF_JBBILPOZ P "
                                         "JOIN BUF_JBBILPOZ R ON R.ID_BILPOZ=P.PARENT AND R.BUF_ID=P.BUF_ID WHERE P.BUF_ID=? AND P.STATUS='I'"),
                          {kBuf})),
              Txt{"Sama | I | 1010 | 4 | B"});
    EXPECT_EQ(txt(wiersze(QStringLiteral("SELECT P.NAZWA, P.STATUS, K.SKON FROM BUF_JBBILJ K JOIN BUF_JBBILPOZ P ON P.ID_BILPOZ=K.ID_BILPOZ "
                                         "AND P.BUF_ID=K.BUF_ID WHERE K.BUF_ID=? ORDER BY K.IDD"),
                          {kBuf})),
              (Txt{"Sama | I | 1", "1. Środki trwałe | B | 2"}));
}

// The remarks record of a unit's balance sheet: one row per report with the
// fixed supplements 1 to 7 and the text of 8; what has no place is told.
TEST_F(CzytnikiBilansowTest, UwagiBilansuJednostki)
{
    const QByteArray uwagi =
        "<UzupelnienieStale><Pozycja><Symbol>1</Symbol><Uwagi>pierwsza</Uwagi><Wartosc>12,5</Wartosc></Pozycja>"
        "<Pozycja><Symbol>7</Symbol><Wartosc>-3.25</Wartosc></Pozycja>"
        "<Pozycja><Symbol>9</Symbol><Uwagi>bez miejsca</Uwagi></Pozycja>"
        "<Pozycja><Uwagi>bez symbolu</Uwagi></Pozycja></UzupelnienieStale>"
        "<Uzupelnienie><Pozycja><Symbol>8</Symbol><Opis>Opis &lt;długi&gt; żółć</Opis></Pozycja></Uzupelnienie>";
    ASSERT_TRUE(wczytaj(bilans(pozycja("A", "1", "2"), {}, uwagi))) << czytnik->Blad().toStdString();
    const auto u = wiersze(QStringLiteral("SELECT U.UWAGIA1, U.UWAGIF1, U.UWAGIA7, U.UWAGIF7, U.UWAGIM1, U.TYPSPR, U.ID_JB, U.KWARTAL "
                                          "FROM BUF_JBUWAGI U JOIN BUF_JBSPRAWOZD S ON S.IDSPRAW=U.IDSPRAW AND S.BUF_ID=U.BUF_ID "
                                          "WHERE U.BUF_ID=?"),
                           {kBuf});
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(u.at(0).at(0).toString(), QStringLiteral("pierwsza"));
    EXPECT_EQ(u.at(0).at(1).toDouble(), 12.5);
    EXPECT_TRUE(u.at(0).at(2).isNull());
    EXPECT_EQ(u.at(0).at(3).toDouble(), -3.25);
    EXPECT_EQ(testing_support::tekst(u.at(0).at(4)), QStringLiteral("Opis <długi> żółć"));
    EXPECT_EQ(u.at(0).mid(5), (QVariantList{QStringLiteral("BILJ"), -1, QStringLiteral("4")}));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("symbolu \"9\"")));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("bez symbolu")));
}

// The label the sender writes before a remark of the JST's balance sheets is
// dropped (from the 48th, 34th or 35th character on); a text without that
// label, or short enough, is kept whole.
TEST(TekstUwagiBilansuTest, EtykietaNadawcyOdcietaTekstBezNiejZachowany)
{
    const QString etykieta47 = QStringLiteral("Kwota zobowiązań wymagalnych jednostek (w zł):").leftJustified(47, u' ');
    const QString etykieta33 = QStringLiteral("Stan środków na koniec roku:").leftJustified(33, u' ');
    ASSERT_EQ(etykieta47.size(), 47);
    const QString dlugi = QStringLiteral("Uwagi jednostki bez etykiety, dłuższe niż czterdzieści osiem znaków razem");
    struct Przypadek {
        QString tekst;
        int od;
        QString wynik;
    } przypadki[] = {
        {etykieta47 + QStringLiteral("123"), 48, QStringLiteral("123")},                  // 50 characters: 48-50 kept
        {etykieta47 + QStringLiteral("1"), 48, etykieta47 + QStringLiteral("1")},        // 48: not longer than 48
        {etykieta33 + QStringLiteral("9 876,50"), 34, QStringLiteral("9 876,50")},
        {etykieta33.left(34 - 2) + QStringLiteral(":x yz"), 34, QStringLiteral("x yz")}, // the colon right before
        {dlugi, 48, dlugi},                                                              // no label: whole
        {dlugi, 35, dlugi},
        {QStringLiteral("krótki"), 35, QStringLiteral("krótki")},
        {QString(), 48, QString()},
        {etykieta47 + QStringLiteral("x"), 0, etykieta47 + QStringLiteral("x")},
    };
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(TekstUwagiBilansu(p.tekst, p.od), p.wynik) << p.tekst.toStdString() << " od " << p.od;
}

// A database without the tables of the JST's own balance sheets: told,
// nothing written for them, and the package's other reports are read.
TEST_F(CzytnikiBilansowTest, BilanseWlasneJstNieMajaTabel)
{
    for (const char *t : {"BUF_BILS", "BUF_BILB"})
        sql(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    const QByteArray b = "<B-Skon Id=\"S1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Aktywa>" + pozycja("A", "1", "2")
                         + "</Aktywa><Uzupelnienie><Pozycja><Symbol>1</Symbol><Opis>x</Opis></Pozycja></Uzupelnienie></B-Skon>\n"
                           "<B-Wyk Id=\"S2\"><Naglowek/></B-Wyk>\n"
                         + bilans(pozycja("A", "5", "6"));
    ASSERT_TRUE(wczytaj(b)) << czytnik->Blad().toStdString();
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("bilans \"B-Skon\" nie został wczytany")));
    EXPECT_TRUE(zdarzenieZ(QStringLiteral("bilans \"B-Wyk\" nie został wczytany")));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}),
              (QList<QVariantList>{{QStringLiteral("BILJ")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZDXML WHERE BUF_ID=? AND XMLELEMENTID='S1' AND IDSPRAW IS NULL"),
                      {kBuf}),
              (QList<QVariantList>{{1}}));
}

// The JST's own balance sheets: each position found by its symbol and side
// among the JST's positions of its kind (the same symbol of the other kind is
// not taken), the amounts in the kind's table, the remarks in the JST's
// remarks record, beside a unit's balance sheet of the same package.
TEST_F(CzytnikiBilansowTest, BilanseWlasneJstWTabelachSwojegoRodzaju)
{
    // The JST's positions of the year: a liability of each kind, and a BILB
    // position whose dictionary row carries a BILS symbol (never taken).
    struct PozycjaJst {
        int id, idS;
        const char *typSpr;
    };
    for (const PozycjaJst &p : {PozycjaJst{601, 213, "BILS"}, PozycjaJst{602, 205, "BILB"}})
        sql(QStringLiteral("INSERT INTO BILPOZ (ID_BILPOZ, ID_JST, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, "
                           "PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ) VALUES (?, ?, '19', '4', 0, 'P', 'poz', 'N', 'T', "
                           "100, 0, ?, ?, ?, 'B', 'N', ?)"),
            {p.id, kJst, QString::fromLatin1(p.typSpr), QDate(2018, 1, 1), QDate(2080, 12, 31), p.idS});
    const QByteArray paczkaJst =
        "<B-Skon Id=\"S1\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Aktywa/><Pasywa>" + pozycja("A.II", "1.25", "2.5")
        + pozycja("II.1", "7", "8") + "</Pasywa><Uzupelnienie><Pozycja><Symbol>3</Symbol><Opis>opis skonsolidowanego</Opis>"
          "</Pozycja></Uzupelnienie></B-Skon>\n"
          "<B-Wyk Id=\"S2\"><Naglowek><WERSJA>1</WERSJA></Naglowek><Pasywa>" + pozycja("II.1", "3", "4")
        + "</Pasywa><Uzupelnienie><Pozycja><Symbol>3</Symbol><Opis>opis wykonania</Opis></Pozycja></Uzupelnienie></B-Wyk>\n"
        + bilans(pozycja("A", "5", "6"));
    ASSERT_TRUE(wczytaj(paczkaJst)) << czytnik->Blad().toStdString();
    EXPECT_FALSE(zdarzenieZ(QStringLiteral("nie został wczytany")));

    struct Rodzaj {
        const char *typ, *tabela;
        QList<QVariantList> kwoty;
        const char *uwagi;
    };
    const Rodzaj rodzaje[] = {
        {"BILS", "BUF_BILS", {{213, 1.25, 2.5}}, "opis skonsolidowanego"},
        {"BILB", "BUF_BILB", {{205, 3.0, 4.0}}, "opis wykonania"},
    };
    for (const Rodzaj &r : rodzaje) {
        SCOPED_TRACE(r.typ);
        const int idSpraw = liczba(QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD WHERE BUF_ID=? AND TYPSPR=?"),
                                   {kBuf, QString::fromLatin1(r.typ)});
        ASSERT_GT(idSpraw, 0);
        const auto kwoty = wiersze(QStringLiteral("SELECT P.ID_S_BILPOZ, K.SPOCZ, K.SKON FROM %1 K JOIN BUF_BILPOZ P "
                                                  "ON P.ID_BILPOZ=K.ID_BILPOZ AND P.BUF_ID=K.BUF_ID WHERE K.BUF_ID=? AND K.IDSPRAW=?")
                                       .arg(QLatin1String(r.tabela)),
                                   {kBuf, idSpraw});
        ASSERT_EQ(kwoty.size(), r.kwoty.size());
        for (qsizetype i = 0; i < kwoty.size(); ++i) {
            EXPECT_EQ(kwoty.at(i).at(0).toInt(), r.kwoty.at(i).at(0).toInt());
            EXPECT_DOUBLE_EQ(kwoty.at(i).at(1).toDouble(), r.kwoty.at(i).at(1).toDouble());
            EXPECT_DOUBLE_EQ(kwoty.at(i).at(2).toDouble(), r.kwoty.at(i).at(2).toDouble());
        }
        const auto uwagi = wiersze(QStringLiteral("SELECT UWAGIM1 FROM BUF_UWAGI WHERE BUF_ID=? AND IDSPRAW=?"), {kBuf, idSpraw});
        ASSERT_EQ(uwagi.size(), 1);
        EXPECT_EQ(testing_support::tekst(uwagi.at(0).at(0)), QString::fromUtf8(r.uwagi));
    }
    // The unit's balance sheet stays in the unit's tables.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILJ WHERE BUF_ID=?"), {kBuf}), (QList<QVariantList>{{1}}));
}

} // namespace
