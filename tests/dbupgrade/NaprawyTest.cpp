// The steps of every start and the repairs after the version record, on
// crafted databases: the Rb-N/ZN numbering gap, Rb-50 reports without a plan
// sub-type, the P rules, the special-functions right, the shipped rights to
// the database's report types, the buffer copies of the
// local storage, the buffer identifier of the expenditure copies, the 2018
// balance positions, the symbol links, the units tables of the liabilities
// report, the pseudo-units and the template and period rows of Rb-N/ZN, the
// D and W report periods of JST 10247, the received groups' combined
// balance sheets stored under the group's own type; the
// indexes the looks of every start read, the addressee and consolidation
// tables of older databases with the classification's rows, and a second start that finds
// everything repaired and so writes nothing, even while another program holds
// an open write transaction.
#include "PomocTestow.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/StrukturaBazy.h"
#include "dbupgrade/dmMMutils.h"
#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"
#include "support/ObcaTransakcja.h"

#include <QDir>
#include <QRegularExpression>

using pomoc::kolumny;
using pomoc::liczba;
using pomoc::tekst;
using pomoc::wartosc;
using pomoc::wiersze;
using pomoc::wykonaj;

class Naprawy : public TestAktualizacji {
protected:
    // A start of the program on the database: both ladders and the repairs.
    static void uruchomStart(const TKontekstAktualizacji &k)
    {
        TAktualizacjaBazy a(k);
        QString w = WersjaBazy();
        a.UpgradeDATAInterbase(w);
        a.UpgradeDATA(w);
    }
    void utworzGdyBrak(const QString &tabela, const QString &ddl)
    {
        if (kolumny(baza(), tabela).isEmpty())
            wykonaj(baza(), ddl);
    }
};

// ---- the numbering of the 2010 Rb-N and ZN positions (server) ----------------------------------------

TEST_F(Naprawy, AGapInTheNumberingOfThe2010PositionsIsClosedAndTheReportRowsFollowByName)
{
    zbudujBaze();
    if (!pomoc::serwer()) {
        const QString przed = pomoc::zrzut(baza());
        aktualizacja().PoprawNumeracjeS_SPRPOZ();
        EXPECT_EQ(pomoc::zrzut(baza()), przed);
        return;
    }
    // A database of the time before the 2011 positions, whose 2010 positions
    // were numbered from 345 on, with the old generator and trigger.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO > 377"));
    for (int id = 377; id >= 344; --id)
        wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET ID_S_SPRPO = ID_S_SPRPO + 1 WHERE ID_S_SPRPO = ?"), {id});
    wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET PARENT = PARENT + 1 WHERE PARENT > 0 AND ID_S_SPRPO > 344"));
    wykonaj(baza(), QStringLiteral("CREATE SEQUENCE GEN_S_SPRPOZ_ID"));
    wykonaj(baza(), QStringLiteral("CREATE TRIGGER S_SPRPOZ_ID_S_SPRPO_TRIG FOR S_SPRPOZ ACTIVE BEFORE INSERT POSITION 0 AS "
                                   "BEGIN IF (NEW.ID_S_SPRPO IS NULL) THEN NEW.ID_S_SPRPO = GEN_ID(GEN_S_SPRPOZ_ID, 1); END"));
    utworzGdyBrak(QStringLiteral("JBN21"), QStringLiteral("CREATE TABLE JBN21 (IDD INTEGER, ROK CHAR(2), KOLEJ INTEGER, NAZWA VARCHAR(255), "
                                                          "PARENT INTEGER, ID_S_SPRPO INTEGER)"));
    utworzGdyBrak(QStringLiteral("JBZN2"), QStringLiteral("CREATE TABLE JBZN2 (IDD INTEGER, ROK CHAR(2), KOLEJ INTEGER, NAZWA VARCHAR(255), "
                                                          "PARENT INTEGER, ID_S_SPRPO INTEGER)"));
    auto wiersz = [this](const char *tabela, int idd, const char *rok, const char *nazwa, int id, int parent) {
        wykonaj(baza(), QStringLiteral("INSERT INTO %1 (IDD, ROK, NAZWA, ID_S_SPRPO, PARENT) VALUES (?, ?, ?, ?, ?)").arg(QString::fromLatin1(tabela)),
                {idd, QString::fromLatin1(rok), QString::fromUtf8(nazwa), id, parent});
    };
    wiersz("JBN21", 1, "10", "N1. papiery wartościowe (N1.1.+N1.2.)", 345, 0);
    wiersz("JBN21", 2, "10", "N1.1. krótkoterminowe", 346, 345);
    wiersz("JBN21", 3, "09", "N1.1. krótkoterminowe", 346, 345);
    wiersz("JBZN2", 1, "10", "E2.1. krótkoterminowe", 363, 362);

    TAktualizacjaBazy &a = aktualizacja();
    a.PoprawNumeracjeS_SPRPOZ();
    // The positions after the receivables list of 2008 and 2009 (182 to 199) and the guarantees position (200).
    EXPECT_EQ(tekstem(QStringLiteral("SELECT MIN(ID_S_SPRPO), MAX(ID_S_SPRPO) FROM S_SPRPOZ WHERE TYPSPR <> 'WS' "
                                            "AND ID_S_SPRPO > 200")),
              QStringList({"344|377"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_SPRPO, PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO IN (344, 345, 362, 366) ORDER BY 1")),
              QStringList({"344|0", "345|344", "362|361", "366|364"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, ID_S_SPRPO, PARENT FROM JBN21 ORDER BY IDD, ROK")),
              QStringList({"1|344|0", "2|345|344", "3|346|345"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_SPRPO, PARENT FROM JBZN2")), QStringList({"362|361"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GEN_S_SPRPOZ_ID'")), 0);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'S_SPRPOZ_ID_S_SPRPO_TRIG'")), 0);

    // Closed once: the next start moves nothing.
    const QString po = pomoc::zrzut(baza());
    a.PoprawNumeracjeS_SPRPOZ();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- Rb-50 and Rb-27ZZ reports without a plan sub-type (local) -------------------------------------------

TEST_F(Naprawy, Rb50ReportsWithoutAPlanSubTypeAreRemovedWithTheirRows)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "a repair of the local storage";
    zbudujBaze();
    utworzGdyBrak(QStringLiteral("JBRB50"), QStringLiteral("CREATE TABLE JBRB50 (IDD INTEGER, IDSPRAW INTEGER, KWOTA DOUBLE PRECISION)"));
    for (const auto &[id, podtyp] : {std::pair{7, 0}, std::pair{8, 3}}) {
        wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, IDSPRAW, CZAST) "
                                       "VALUES (1, 1, '19', '1', 0, 'RB50', ?, ?, 0)"),
                {podtyp, id});
        wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                       "VALUES (?, 1, 1, '19', '1', 0, 'RB50', ?, 0, 0)"),
                {id, podtyp});
        wykonaj(baza(), QStringLiteral("INSERT INTO JBRB50 (IDD, IDSPRAW) VALUES (?, ?)"), {id * 10, id});
    }
    aktualizacja().UsunRb50BezPodtypu();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW FROM JBRB50")), QStringList({"8"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWAKT")), QStringList({"8"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD")), QStringList({"8"}));
}

// ---- a group's combined balance sheet received under its own type ---------------------------------------

// The copies an earlier build stored of a received group's combined balance
// sheet (BILL, its source an import) become the group's unit sheet (BILJ)
// with their remarks, after the unit sheet's own versions; the registry of
// each type names its last version, and the JST's own combined sheet stays
// the group's current one (a group with none left has no BILL row). A unit's
// sheet and a keyed combined sheet are not touched; the next start writes nothing.
TEST_F(Naprawy, AReceivedCombinedSheetStoredUnderItsOwnTypeBecomesTheGroupsUnitSheet)
{
    zbudujBaze();
    struct Naglowek {
        int id, idJb;
        const char *typ;
        int wersja;
        const char *zrodlo;
    };
    // Group 90001: its own sheet (1), then A's received over it (2). Group
    // 90002: A's received (1) beside the unit sheet an older build stored (1).
    // Unit 5: its sheet received.
    for (const Naglowek &n : {Naglowek{11, 90001, "BILL", 1, "M"}, Naglowek{12, 90001, "BILL", 2, "Z"},
                              Naglowek{21, 90002, "BILL", 1, "X"}, Naglowek{22, 90002, "BILJ", 1, "D"},
                              Naglowek{31, 5, "BILJ", 1, "Z"}})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                       "ZRODLODAN) VALUES (?, ?, 7, '19', '4', 0, ?, 0, ?, 0, ?)"),
                {n.id, n.idJb, QString::fromLatin1(n.typ), n.wersja, QString::fromLatin1(n.zrodlo)});
    for (const auto &[idJb, typ, id, wersja] : {std::tuple{90001, "BILL", 12, 2}, std::tuple{90002, "BILL", 21, 1},
                                                std::tuple{90002, "BILJ", 22, 1}, std::tuple{5, "BILJ", 31, 1}})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW, "
                                       "PRZEKAZ) VALUES (?, 7, '19', '4', 0, ?, 0, 0, ?, ?, '1')"),
                {idJb, QString::fromLatin1(typ), wersja, id});
    for (const auto &[id, typ] : {std::pair{12, "BILL"}, std::pair{11, "BILL"}, std::pair{31, "BILJ"}})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR, UWAGIM1) "
                                       "VALUES (?, 1, 7, '19', '4', ?, 'uwaga')"),
                {id, QString::fromLatin1(typ)});
    aktualizacja().BilansLacznyOdebranyJakoJednostkowy();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW, TYPSPR, WERSJA FROM JBSPRAWOZD ORDER BY IDSPRAW")),
              QStringList({"11|BILL|1", "12|BILJ|2", "21|BILJ|2", "22|BILJ|1", "31|BILJ|1"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_JB, TYPSPR, IDSPRAW, WERSJA, PRZEKAZ FROM JBSPRAWAKT ORDER BY ID_JB, TYPSPR")),
              QStringList({"5|BILJ|31|1|1", "90001|BILJ|12|2|1", "90001|BILL|11|1|1", "90002|BILJ|21|2|1"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW, TYPSPR FROM JBUWAGI ORDER BY IDSPRAW")),
              QStringList({"11|BILL", "12|BILJ", "31|BILJ"}));
    const QString po = pomoc::zrzut(baza());
    aktualizacja().BilansLacznyOdebranyJakoJednostkowy();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

// ---- the P rules ----------------------------------------------------------------------------------------

TEST_F(Naprawy, TheRuleP_U1_3IsAddedOnceAndEndsTheOlderRuleOnlyThen)
{
    zbudujBaze();
    auto koniecP_U1_2 = [this] {
        return tekstem(QStringLiteral("SELECT DKON FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_2'")).value(0).left(10);
    };
    // (P_UUU5Z_1 also names a relief rule of 2010, KOLEJN 5810.)
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE (FUNKCJA = 'P_U1_3' AND KOLEJN = 5201) "
                                            "OR (FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5460)")),
              2);
    wykonaj(baza(), QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, DPOCZ, DKON) VALUES ('P', 'U1', 5200, 'P_U1_2', ?, ?)"),
            {QDate(2000, 1, 1), QDate(2080, 12, 31)});
    aktualizacja().DodajRegulyP();
    EXPECT_EQ(koniecP_U1_2(), QStringLiteral("2080-12-31"));

    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_3'"));
    aktualizacja().DodajRegulyP();
    aktualizacja().DodajRegulyP();
    EXPECT_EQ(koniecP_U1_2(), QStringLiteral("2003-01-01"));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT POLE, KOLEJN, WYRAZENIE, WARTOSC, LICZBA, ONLINE, DPOCZ, DKON FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_3'")),
              QStringList({"U1|5201|U1=U4+U5+U6+U7|T|T|N|2003-01-01|2080-12-31"}));
}

// ---- the special-functions right (local) ----------------------------------------------------------------

TEST_F(Naprawy, TheSpecialFunctionsRightIsAddedRefusedToEveryUserWhenThePatternLacksIt)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "a repair of the local storage";
    zbudujBaze();
    wykonaj(baza(), QStringLiteral("DELETE FROM RIGHPAT WHERE OPCJA = 'Funkcje specjalne'"));
    wykonaj(baza(), QStringLiteral("DELETE FROM RIGHTS WHERE OPCJA = 'Funkcje specjalne'"));
    wykonaj(baza(), QStringLiteral("INSERT INTO RIGHTS (USERID, GRUPA, OPCJA, VAL1) VALUES ('SKAR', 'Uprawnienia', 'Przeglądanie', 'Tak')"));
    // A user of the list who holds no right yet is one of every user too.
    wykonaj(baza(), QStringLiteral("INSERT INTO USER_ (USERID, USER_, RIGHTS, OPERATOR, LOGIN) VALUES ('NOWY', 'Nowy', 'U', 'ADM', 'NOWY')"));
    aktualizacja().DodajPrawoFunkcjeSpecjalne();
    aktualizacja().DodajPrawoFunkcjeSpecjalne();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT MODUL, VAL1 FROM RIGHPAT WHERE OPCJA = 'Funkcje specjalne'")),
              QStringList({"Uprawnienia|Nie"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT USERID, VAL1, OPERATOR FROM RIGHTS WHERE OPCJA = 'Funkcje specjalne' ORDER BY USERID")),
              QStringList({"ADM|Nie|ADM", "NOWY|Nie|ADM", "SKAR|Nie|ADM"}));
}

// A database upgraded by a build whose Rb-ZN and Rb-NWS steps gave no right to
// these reports gets the shipped rights of the types it has in the pattern,
// once; no user is granted one, and a type the database lacks gets none.
TEST_F(Naprawy, TheShippedRightsToTheDatabasesTypesAreAddedToThePatternOnceAndGrantedToNoOne)
{
    zbudujBaze();
    wykonaj(baza(), QStringLiteral("DELETE FROM RIGHPAT WHERE MODUL = 'Sprawozdania' AND OPCJA IN ('NWS', 'ZN')"));
    wykonaj(baza(), QStringLiteral("DELETE FROM RIGHTS WHERE GRUPA = 'Sprawozdania' AND OPCJA IN ('NWS', 'ZN')"));
    wykonaj(baza(), QStringLiteral("DELETE FROM S_TYPSPR WHERE TYPSPR = 'ZN'"));
    const QString prawaPrzed = tekstem(QStringLiteral("SELECT USERID, GRUPA, OPCJA, VAL1 FROM RIGHTS ORDER BY 1, 2, 3")).join(QLatin1Char(';'));
    aktualizacja().DodajPrawaDoTypowWzorca();
    aktualizacja().DodajPrawaDoTypowWzorca();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT OPCJA, VAL1 FROM RIGHPAT WHERE MODUL = 'Sprawozdania' AND OPCJA IN ('NWS', 'ZN')")),
              QStringList({"NWS|Tak"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT USERID, GRUPA, OPCJA, VAL1 FROM RIGHTS ORDER BY 1, 2, 3")).join(QLatin1Char(';')), prawaPrzed);
}

// ---- the buffer copies of the local storage ----------------------------------------------------------------

TEST_F(Naprawy, ABufferCopyGetsTheColumnsOfItsTableInItsOrderAndKeepsItsRows)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the buffer copies of the local storage";
    wykonaj(baza(), QStringLiteral("CREATE TABLE T_X (A INTEGER, B VARCHAR(10) COLLATE PL NOT NULL, C DOUBLE PRECISION, D INTEGER DEFAULT 0)"));
    wykonaj(baza(), QStringLiteral("CREATE TABLE BUF_T_X (A INTEGER, C DOUBLE PRECISION, WLASNA INTEGER, BUF_ID INTEGER NOT NULL)"));
    wykonaj(baza(), QStringLiteral("CREATE INDEX BUF_T_X_A ON BUF_T_X (A)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO BUF_T_X (A, C, BUF_ID) VALUES (1, 2.5, 9)"));
    wykonaj(baza(), QStringLiteral("CREATE TABLE T_Y (A INTEGER, B INTEGER)"));
    wykonaj(baza(), QStringLiteral("CREATE TABLE BUF_T_Y (BUF_ID INTEGER NOT NULL, A INTEGER)"));
    aktualizacja().UzupelnijKolumnyBuforow();
    EXPECT_EQ(kolumny(baza(), QStringLiteral("BUF_T_X")), QStringList({"A", "B", "C", "D", "WLASNA", "BUF_ID"}));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("BUF_T_Y")), QStringList({"BUF_ID", "A", "B"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT A, B, C, BUF_ID FROM BUF_T_X")), QStringList({"1|<null>|2.5|9"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'BUF_T_X_A'")), 1);
    // A waiting row may lack the new value; the default comes with the column.
    wykonaj(baza(), QStringLiteral("INSERT INTO BUF_T_X (A, BUF_ID) VALUES (2, 9)"));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT D FROM BUF_T_X WHERE A = 2")), QStringList({"0"}));
}

TEST_F(Naprawy, TheReportPartOfTheBufferRegistryCopiesOfAnOlderLayoutIsAddedWithItsKey)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "a repair of the local storage";
    BudowaBazy budowa;
    budowa.ustawWersje(QStringLiteral("3.7.5"));
    budowa.zbuduj(baza());
    wykonaj(baza(), QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, WERSJA, BUF_ID) "
                                   "VALUES (1, '19', '1', 0, 1, 1, 'D', 0, 0, 5)"));
    ASSERT_FALSE(kolumny(baza(), QStringLiteral("BUF_JBSPRAWOZD")).contains(QStringLiteral("CZAST")));
    TAktualizacjaBazy &a = aktualizacja();
    a.DodajCzastBuforPdx();
    EXPECT_TRUE(kolumny(baza(), QStringLiteral("BUF_JBSPRAWAKT")).contains(QStringLiteral("CZAST")));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT CZAST FROM BUF_JBSPRAWOZD")), QStringList({"0"}));
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPSPR, PODTYP, "
                                                "WERSJA, BUF_ID, CZAST) VALUES (2, '19', '1', 0, 1, 1, 'D', 0, 0, 5, 0)")),
                 EDBEngineError);
    const QString po = pomoc::zrzut(baza());
    a.DodajCzastBuforPdx();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

// ---- "4.1.0": BUF_ID last ------------------------------------------------------------------------------------

TEST_F(Naprawy, TheBufferIdentifierMovesLastOnceAndKeepsItsValues)
{
    wykonaj(baza(), QStringLiteral("CREATE TABLE BUF_JBW2 (IDD INTEGER NOT NULL, BUF_ID INTEGER NOT NULL, R1 DOUBLE PRECISION, PRIMARY KEY (IDD))"));
    wykonaj(baza(), QStringLiteral("CREATE TABLE BUF_JBW2SUM (IDD INTEGER, AR1 DOUBLE PRECISION, BUF_ID INTEGER NOT NULL)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO BUF_JBW2 (IDD, BUF_ID, R1) VALUES (1, 77, 12.5)"));
    const auto formaty = pomoc::serwer() ? pomoc::formatyTabel(baza()) : QMap<QString, int>();
    TAktualizacjaBazy &a = aktualizacja();
    a.PrzeniesBufIdNaKoniec();
    a.PrzeniesBufIdNaKoniec();
    EXPECT_EQ(kolumny(baza(), QStringLiteral("BUF_JBW2")), QStringList({"IDD", "R1", "BUF_ID"}));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("BUF_JBW2SUM")), QStringList({"IDD", "AR1", "BUF_ID"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, R1, BUF_ID FROM BUF_JBW2")), QStringList({"1|12.5|77"}));
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO BUF_JBW2 (IDD, R1) VALUES (2, 1)")), EDBEngineError);
    // The server counts changes of a table's structure: moving a column is none.
    if (pomoc::serwer()) {
        EXPECT_EQ(pomoc::formatyTabel(baza()), formaty);
    }
}

// ---- "4.1.01": the 2018 balance positions (server) -----------------------------------------------------------

TEST_F(Naprawy, TheThreeBalancePositionsOf2018AreThereExactlyOnce)
{
    zbudujBaze();
    const QStringList oczekiwane = {"306|P|B. Fundusze placówek|N|T|710|0|BILJ|2018-01-01|2080-12-31",
                                    "307|P|C. Państwowe fundusze celowe|T|T|720|0|BILJ|2018-01-01|2080-12-31",
                                    "308|P|D. Zobowiazania i rezerwy na zobowiązania|N|T|730|0|BILJ|2018-01-01|2080-12-31"};
    const QString sql = QStringLiteral("SELECT ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON "
                                       "FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (306, 307, 308) ORDER BY ID_S_BILPOZ");
    EXPECT_EQ(tekstem(sql), oczekiwane);
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET KOLEJ = 1 WHERE ID_S_BILPOZ = 307"));
    wykonaj(baza(), QStringLiteral("DELETE FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 308"));
    TAktualizacjaBazy &a = aktualizacja();
    a.OdnowPozycjeBilansu2018();
    a.OdnowPozycjeBilansu2018();
    EXPECT_EQ(tekstem(sql), oczekiwane);
}

// A database made when the earmarked funds of 2018 took no position under
// them: every start opens them, once, and the other positions stay.
TEST_F(Naprawy, TheEarmarkedFundsOf2018TakePositionsUnderThem)
{
    zbudujBaze();
    const QString sql = QStringLiteral("SELECT ID_S_BILPOZ, MOZNADODAC FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (242, 306, 307) "
                                       "ORDER BY ID_S_BILPOZ");
    EXPECT_EQ(tekstem(sql), QStringList({"242|T", "306|N", "307|T"}));
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET MOZNADODAC = 'N' WHERE ID_S_BILPOZ = 307"));
    TAktualizacjaBazy &a = aktualizacja();
    EXPECT_TRUE(a.OtworzFunduszeCelowe2018());
    EXPECT_TRUE(a.OtworzFunduszeCelowe2018());
    EXPECT_EQ(tekstem(sql), QStringList({"242|T", "306|N", "307|T"}));
}

// ---- the balance symbols ----------------------------------------------------------------------------------

TEST_F(Naprawy, BalancePositionsAreLinkedToTheirSymbolsAndTheSumRowsAreThere)
{
    zbudujBaze();
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_BILBESTIA WHERE ID_BILBESTIA BETWEEN 174 AND 179 AND SYMBOL = ' '")), 6);
    wykonaj(baza(), QStringLiteral("DELETE FROM S_BILBESTIA WHERE ID_BILBESTIA = 175"));
    // Symbol 163 with a wrong symbol (the dictionary of 2012 has it right).
    wykonaj(baza(), QStringLiteral("DELETE FROM S_BILBESTIA WHERE ID_BILBESTIA = 163"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL) VALUES (163, 'A', 'Inne środki', 'BILJ', 'X')"));
    wykonaj(baza(), QStringLiteral("DELETE FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (216, 55, 236, 999)"));
    for (const int id : {216, 55, 236, 999})
        wykonaj(baza(), QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, TYP, TYPSPR) VALUES (?, 'A', 'BILJ')"), {id});
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET ID_BILBESTIA = 1 WHERE ID_S_BILPOZ = 55"));
    TAktualizacjaBazy &a = aktualizacja();
    a.PoprawSekcjeRb34ISymbole();
    a.PowiazPozycjeBilansuZSymbolami();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT SYMBOL FROM S_BILBESTIA WHERE ID_BILBESTIA = 163")), QStringList({"B.III.1.4"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_BILBESTIA WHERE ID_BILBESTIA BETWEEN 174 AND 179")), 6);
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_BILPOZ, ID_BILBESTIA FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (55, 216, 236, 999) ORDER BY 1")),
              QStringList({"55|31", "216|173", "236|305", "999|<null>"}));
    const QString po = pomoc::zrzut(baza());
    a.PoprawSekcjeRb34ISymbole();
    a.PowiazPozycjeBilansuZSymbolami();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

TEST_F(Naprawy, TheSymbolLinkColumnIsAddedWhereItIsMissing)
{
    wykonaj(baza(), QStringLiteral("CREATE TABLE S_BILANSPOZ (ID_S_BILPOZ INTEGER NOT NULL, NAZWA VARCHAR(255), PRIMARY KEY (ID_S_BILPOZ))"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ) VALUES (117)"));
    aktualizacja().PowiazPozycjeBilansuZSymbolami();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_BILPOZ, ID_BILBESTIA FROM S_BILANSPOZ")), QStringList({"117|41"}));
}

// ---- the units tables of the liabilities report -------------------------------------------------------------

TEST_F(Naprawy, TheUnitsTablesOfTheLiabilitiesReportComeWithTheirKeyIndexAndGeneratedIds)
{
    zbudujBaze();
    for (const QString &t : {QStringLiteral("JBZ2JEDNOSTKI"), QStringLiteral("BUF_JBZ2JEDNOSTKI")}) {
        const QStringList k = kolumny(baza(), t);
        ASSERT_FALSE(k.isEmpty()) << t.toStdString();
        EXPECT_EQ(k.first(), QStringLiteral("IDD"));
        EXPECT_EQ(k.contains(QStringLiteral("BUF_ID")), t.startsWith(QLatin1String("BUF_")));
    }
    // The sibling program's tables only in a combined installation.
    EXPECT_TRUE(kolumny(baza(), QStringLiteral("Z2JEDNOSTKI")).isEmpty());
    wykonaj(baza(), QStringLiteral("INSERT INTO JBZ2JEDNOSTKI (IDSPRAW, PARENT, URZAD) VALUES (1, 0, 'Szkoła')"));
    EXPECT_GT(liczba(baza(), QStringLiteral("SELECT IDD FROM JBZ2JEDNOSTKI")), 0);
    const QString po = pomoc::zrzut(baza());
    aktualizacja().DodajKolumnyZ2KP();
    EXPECT_EQ(pomoc::zrzut(baza()), po);

    aktualizacja(true).DodajKolumnyZ2KP();
    EXPECT_EQ(kolumny(baza(), QStringLiteral("Z2JEDNOSTKI")).size(), kolumny(baza(), QStringLiteral("JBZ2JEDNOSTKI")).size() - 2);
    EXPECT_FALSE(kolumny(baza(), QStringLiteral("BUF_Z2JEDNOSTKI")).isEmpty());
}

// ---- the pseudo-units (server) ---------------------------------------------------------------------------------

TEST_F(Naprawy, ThePseudoUnitsOfTheInstallationsJstAreAddedWhenMissing)
{
    zbudujBaze();
    TAktualizacjaBazy &a = aktualizacja();
    a.DodajJednostkiPozorne();
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBDOP")), 0);   // no JST set up yet

    wykonaj(baza(), QStringLiteral("INSERT INTO PARAMS (IDJST, WK, PK, GK, GT, PT) VALUES (123, '02', '61', '01', '1', '1')"));
    TAktualizacjaBazy &b = aktualizacja();
    b.DodajJednostkiPozorne();
    wykonaj(baza(), QStringLiteral("DELETE FROM JBDOP WHERE ID_JB = 90002"));
    wykonaj(baza(), QStringLiteral("UPDATE JBDOP SET URZAD = 'zmieniona' WHERE ID_JB = 90000"));
    b.DodajJednostkiPozorne();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_JB, ID_JST, HISTORIA, URZAD, WK, GT, TYP_JB, EDYCJA, DPOCZ, DKON FROM JBDOP ORDER BY ID_JB")),
              QStringList({"90000|123|0|zmieniona|02|1|G|T|2002-12-31|2080-12-31",
                           "90001|123|0|zakłady budżetowe|02|1|G|T|2002-12-31|2080-12-31",
                           "90002|123|0|gospodarstwa pomocnicze jednostek budżetowych|02|1|G|T|2002-12-31|2080-12-31"}));
}

// ---- template and period rows of Rb-N/ZN, IVAL4 ------------------------------------------------------------

TEST_F(Naprawy, TheRbNTemplatesAndTheRb33PeriodsAreAddedOnce)
{
    zbudujBaze();
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprZN2.frf'"));
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_TYPOKR WHERE TYPSPR = 'RB33' AND OKRES = '1'"));
    TAktualizacjaBazy &a = aktualizacja();
    a.UzupelnijDaneRbN2010();
    a.UzupelnijDaneRbN2010();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT NAZWAOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprZN2.frf'")),
              QStringList({"jb_frSprZN2.frf|2010-01-01|2080-12-31"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT OKRES, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR WHERE TYPSPR = 'RB33' "
                                            "AND OKRES IN ('1', '3') ORDER BY OKRES")),
              QStringList({"1|GMPWZ|1|0|1", "3|GMPWZ|1|0|1"}));
    // The sibling program's rows only in a combined installation.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'frSprZN2.frf'")), 0);
}

TEST_F(Naprawy, TheStructuralExpenditurePositionsAndTemplatesAreAddedOnce)
{
    zbudujBaze();
    const QString pozycje = QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = 'WS'");
    const int wszystkie = liczba(baza(), pozycje);
    ASSERT_GT(wszystkie, 200);
    const QString wersje = QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                          "WHERE NAZWAOBIEKTU LIKE '%frSprWS%' ORDER BY NAZWAWERSJIOBIEKTU");
    // (the first row is the sibling program's, which the ladder writes in every installation)
    const QStringList oczekiwane{QStringLiteral("frSprWS.frf|frSprWS_2010.frf|2010-01-01|2080-12-31"),
                                 QStringLiteral("jb_frSprWS.frf|jb_frSprWS.frf|2004-01-01|2009-12-31"),
                                 QStringLiteral("jb_frSprWS.frf|jb_frSprWS_2010.frf|2010-01-01|2014-02-28"),
                                 QStringLiteral("jb_frSprWS.frf|jb_frSprWS_2014.frf|2014-03-01|2080-12-31")};

    // An older database: most positions missing, one id taken by another
    // type, the 2014 form unknown, the 2010 one open-ended, the plain name open-ended.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR = 'WS' AND ID_S_SPRPO > 100"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ) VALUES (8005, 'XX', 'obca', 0, 1)"));
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprWS_2014.frf'"));
    wykonaj(baza(), QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DATADO = ? WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprWS_2010.frf'"),
            {QDate(2080, 12, 31)});
    wykonaj(baza(), QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES "
                                   "('jb_frSprWS.frf', 'jb_frSprWS.frf', ?, ?)"),
            {QDate(2004, 1, 1), QDate(2080, 12, 31)});
    for (int i = 0; i < 2; ++i)
        aktualizacja().UzupelnijBiezacaBaze();
    EXPECT_EQ(liczba(baza(), pozycje), wszystkie - 1);
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT TYPSPR FROM S_SPRPOZ WHERE ID_S_SPRPO = 8005"))), QStringLiteral("XX"));
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO = 181"))),
              QStringLiteral("Wydatki strukturalne ogółem"));
    QStringList po = tekstem(wersje);
    po.sort();
    EXPECT_EQ(po, oczekiwane);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Naprawy, TheReceivablesPositionsOf2008AndTheGuaranteesPositionAreAddedOnce)
{
    zbudujBaze();
    const QString pozycje = QStringLiteral("SELECT TYPSPR, COUNT(*) FROM S_SPRPOZ WHERE TYPSPR IN ('NA', 'NB', 'ZNZ', 'ZNN') "
                                           "GROUP BY TYPSPR ORDER BY TYPSPR");
    const QStringList wszystkie = tekstem(pozycje);
    EXPECT_EQ(wszystkie, QStringList({"NA|35", "NB|1", "ZNN|11", "ZNZ|6"}));
    // An older database: the 2010 lists only, one id of the 2008 list taken by another type.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE (TYPSPR = 'NA' AND ID_S_SPRPO < 344) OR TYPSPR = 'NB'"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, KOLEJ) VALUES (190, 'XX', 'obca', 0, 1)"));
    for (int i = 0; i < 2; ++i)
        aktualizacja().UzupelnijBiezacaBaze();
    EXPECT_EQ(tekstem(pozycje), QStringList({"NA|34", "NB|1", "ZNN|11", "ZNZ|6"}));
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT TYPSPR FROM S_SPRPOZ WHERE ID_S_SPRPO = 190"))), QStringLiteral("XX"));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT PARENT, KOLEJ FROM S_SPRPOZ WHERE ID_S_SPRPO IN (182, 183) ORDER BY ID_S_SPRPO")),
              QStringList({"0|100000", "182|101000"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Naprawy, EmptyPlanValuesBecomeZeroAndNewPlanRowsGetZero)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "a repair of the local storage";
    zbudujBaze();
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4) VALUES (1, 1, '19', '1', 0, 'RB33', 'a', NULL)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4) VALUES (1, 1, '19', '1', 0, 'RB33', 'b', 4)"));
    aktualizacja().ZerujIVal4();
    EXPECT_EQ(tekstem(QStringLiteral("SELECT VAL1, IVAL4 FROM JBSPRAWPLAN ORDER BY VAL1")), QStringList({"a|0", "b|4"}));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) VALUES (1, 1, '19', '1', 0, 'RB33', 'c')"));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IVAL4 FROM JBSPRAWPLAN WHERE VAL1 = 'c'")), QStringList({"0"}));
}

// ---- the 2010 template versions of the expenditure report ----------------------------------------------

TEST_F(Naprawy, TheExpenditurePrintoutsOf2010AreWrittenOnceAndTheirDatesKept)
{
    zbudujBaze();
    const QString wersje = QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                          "WHERE NAZWAOBIEKTU LIKE '%frSprW%' AND NAZWAOBIEKTU NOT LIKE '%frSprWS%' "
                                          "ORDER BY NAZWAWERSJIOBIEKTU");
    const QStringList wszystkie = tekstem(wersje);
    // The 16 rows of 2010, the 6 of the forms before June 2006 and from 2019,
    // and the two the ladder writes for the forms of 2010 and 2019.
    EXPECT_EQ(wszystkie.size(), 24);
    EXPECT_TRUE(wszystkie.contains(QStringLiteral("frSprW_csv.frf|frSprW_csv_2009.frf|2000-01-01|2009-12-31")));
    EXPECT_TRUE(wszystkie.contains(QStringLiteral("jb_frSprW.frf|jb_frSprW_2008.frf|2007-12-31|2009-12-31")));

    // Rows 1 and 2 present (row 2 with other dates): nothing inserted, row 2's dates written again.
    wykonaj(baza(), QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DATAOD = ? WHERE NAZWAWERSJIOBIEKTU = 'frSprW_csv.frf'"), {QDate(2011, 1, 1)});
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprW_2010.frf'"));
    TAktualizacjaBazy &a = aktualizacja();
    a.UzupelnijBiezacaBaze();
    EXPECT_EQ(tekstem(wersje), wszystkie);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- the template versions of the tax-income printout ---------------------------------------------

TEST_F(Naprawy, TheTaxIncomePrintoutVersionsAreWrittenOnceAndKeptAsFound)
{
    zbudujBaze();
    const QString wersje = QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                          "WHERE NAZWAOBIEKTU = 'jb_frSprP.frf' ORDER BY DATAOD");
    const QStringList oczekiwane{QStringLiteral("jb_frSprP.frf|jb_frSprP_5.frf|2010-01-01|2014-02-28"),
                                 QStringLiteral("jb_frSprP.frf|jb_frSprP_2014.frf|2014-03-01|2017-12-31"),
                                 QStringLiteral("jb_frSprP.frf|jb_frSprP_2018.frf|2018-01-01|2080-12-31")};
    EXPECT_EQ(tekstem(wersje), oczekiwane);

    // A missing row is added again; a present one with other dates is given
    // back the period of the file shipped for it (one version per date).
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprP_2018.frf'"));
    wykonaj(baza(), QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DATADO = ? WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprP_5.frf'"),
            {QDate(2013, 12, 31)});
    aktualizacja().UzupelnijBiezacaBaze();
    EXPECT_EQ(tekstem(wersje), oczekiwane);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- the template versions of the revenue and expenditure printouts -------------------------------

TEST_F(Naprawy, TheRevenueAndExpenditurePrintoutsFollowTheFormOfTheirPeriod)
{
    zbudujBaze();
    // The file a report's printout takes: the version valid on the period's last day, else the object itself.
    const auto plik = [this](const char *obiekt, const QDate &koniec) {
        const auto w = wiersze(baza(),
                               QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = ? "
                                              "AND DATAOD <= ? AND DATADO >= ?"),
                               {QString::fromLatin1(obiekt), koniec, koniec});
        EXPECT_LE(w.size(), 1) << obiekt << " " << koniec.toString(Qt::ISODate).toStdString();
        return w.isEmpty() ? QString::fromLatin1(obiekt) : w.first().value(0).toString().trimmed();
    };
    const struct {
        const char *obiekt;
        QDate koniec;
        const char *plik;
    } przypadki[] = {
        {"jb_frSprD.frf", QDate(2006, 5, 31), "jb_frSprD_2005.frf"},
        {"jb_frSprD.frf", QDate(2006, 6, 30), "jb_frSprD.frf"},
        {"jb_frSprD_par.frf", QDate(2005, 12, 31), "jb_frSprD_par_2005.frf"},
        {"jb_frSprD_R.frf", QDate(2006, 3, 31), "jb_frSprD_R_2005.frf"},
        {"jb_frSprD_csv.frf", QDate(2019, 12, 31), "jb_frSprD_csv.frf"},
        {"jb_frSprW.frf", QDate(2006, 5, 31), "jb_frSprW_2005.frf"},
        {"jb_frSprW.frf", QDate(2006, 12, 31), "jb_frSprW.frf"},
        {"jb_frSprW.frf", QDate(2008, 3, 31), "jb_frSprW_2008.frf"},
        {"jb_frSprW.frf", QDate(2018, 12, 31), "jb_frSprW_2010.frf"},
        {"jb_frSprW.frf", QDate(2019, 3, 31), "jb_frSprW_2019.frf"},
        {"jb_frSprW_epodpis.frf", QDate(2018, 12, 31), "jb_frSprW_epodpis.frf"},
        {"jb_frSprW_epodpis.frf", QDate(2019, 12, 31), "jb_frSprW_2019_epodpis.frf"},
        {"jb_frSprW_par.frf", QDate(2006, 5, 31), "jb_frSprW_par_2005.frf"},
        {"jb_frSprW_par.frf", QDate(2007, 12, 31), "jb_frSprW_par_2009.frf"},
        {"jb_frSprW_par.frf", QDate(2019, 12, 31), "jb_frSprW_par.frf"},
        {"jb_frSprW_R.frf", QDate(2006, 5, 31), "jb_frSprW_R_2005.frf"},
        {"jb_frSprW_R.frf", QDate(2007, 9, 30), "jb_frSprW_R.frf"},
        {"jb_frSprW_R.frf", QDate(2009, 12, 31), "jb_frSprW_R_2008.frf"},
        {"jb_frSprW_R.frf", QDate(2020, 12, 31), "jb_frSprW_R_2010.frf"},
        {"jb_frSprW_csv.frf", QDate(2006, 4, 30), "jb_frSprW_csv_2005.frf"},
        {"jb_frSprW_csv.frf", QDate(2009, 12, 31), "jb_frSprW_csv_2009.frf"},
        {"jb_czastwy.frf", QDate(2019, 12, 31), "jb_czastwy.frf"},
    };
    const QDir szablony(testing_support::sourceDir() + QStringLiteral("/szablony"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.obiekt) + " " + p.koniec.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(plik(p.obiekt, p.koniec), QString::fromLatin1(p.plik));
        // Every file a version names ships with the program.
        EXPECT_TRUE(szablony.exists(QString::fromLatin1(p.plik)));
    }

    // A missing row comes back; the form of 2010 that runs on again ends with 2018; a second start writes nothing.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprW_2019.frf'"));
    wykonaj(baza(), QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DATADO = ? WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprW_2010.frf'"),
            {QDate(2080, 12, 31)});
    aktualizacja().UzupelnijBiezacaBaze();
    EXPECT_EQ(plik("jb_frSprW.frf", QDate(2018, 12, 31)), QStringLiteral("jb_frSprW_2010.frf"));
    EXPECT_EQ(plik("jb_frSprW.frf", QDate(2019, 12, 31)), QStringLiteral("jb_frSprW_2019.frf"));
    const QString po = pomoc::zrzut(baza());
    aktualizacja().UzupelnijBiezacaBaze();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- the password column of an older server database ----------------------------------------

TEST_F(Naprawy, ThePasswordColumnOfAnOlderServerDatabaseIsWidenedOnceKeepingItsRows)
{
    zbudujBaze();
    if (!pomoc::serwer()) {
        EXPECT_TRUE(aktualizacja().PoszerzKolumneHasla());
        return;
    }
    // An older layout: the password typed in a 20-character column.
    wykonaj(baza(), QStringLiteral("DELETE FROM USER_"));
    wykonaj(baza(), QStringLiteral("ALTER TABLE USER_ DROP PAS"));
    wykonaj(baza(), QStringLiteral("ALTER TABLE USER_ ADD PAS VARCHAR(20)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO USER_ (USERID, USER_, OPERATOR, RIGHTS, LOGIN, PAS) VALUES ('ABC', 'KOWALSKI', 'ADM', 'T', 'KOWALSKI', 'tajne')"));
    const QString szerokosc = QStringLiteral(
        "SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
        "WHERE R.RDB$RELATION_NAME = 'USER_' AND R.RDB$FIELD_NAME = 'PAS'");
    ASSERT_EQ(wartosc(baza(), szerokosc).toInt(), 20);
    EXPECT_TRUE(aktualizacja().PoszerzKolumneHasla());
    EXPECT_EQ(wartosc(baza(), szerokosc).toInt(), 128);
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT PAS FROM USER_ WHERE USERID = 'ABC'"))), QStringLiteral("tajne"));
    const auto formaty = pomoc::formatyTabel(baza());
    EXPECT_TRUE(aktualizacja().PoszerzKolumneHasla());   // the second start changes nothing
    EXPECT_EQ(pomoc::formatyTabel(baza()), formaty);
}

// ---- the Rb-34 row symbol of an older server database --------------------------------------------------

TEST_F(Naprawy, TheRb34SymbolColumnOfAnOlderServerDatabaseIsWidenedOnceKeepingItsRows)
{
    zbudujBaze();
    if (!pomoc::serwer()) {
        EXPECT_TRUE(aktualizacja().PoszerzSymbolRb34());
        return;
    }
    // An older layout: the symbol in a one-character column, in the table and its buffer copy.
    const auto szerokosc = [&](const char *tabela) {
        return wartosc(baza(), QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                              "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = '%1' "
                                              "AND R.RDB$FIELD_NAME = 'SYMBOL'")
                                   .arg(QString::fromLatin1(tabela)))
            .toInt();
    };
    for (const char *tabela : {"JBRB34", "BUF_JBRB34"}) {
        const QString t = QString::fromLatin1(tabela);
        wykonaj(baza(), QStringLiteral("DELETE FROM %1").arg(t));
        wykonaj(baza(), QStringLiteral("ALTER TABLE %1 DROP SYMBOL").arg(t));
        wykonaj(baza(), QStringLiteral("ALTER TABLE %1 ADD SYMBOL VARCHAR(1)").arg(t));
        ASSERT_EQ(szerokosc(tabela), 1);
    }
    wykonaj(baza(), QStringLiteral("INSERT INTO JBRB34 (IDSPRAW, KOD, PAR, SYMBOL) VALUES (1, 'G', '083', '7')"));
    EXPECT_TRUE(aktualizacja().PoszerzSymbolRb34());
    EXPECT_EQ(szerokosc("JBRB34"), 16);
    EXPECT_EQ(szerokosc("BUF_JBRB34"), 16);
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT SYMBOL FROM JBRB34 WHERE IDSPRAW = 1"))), QStringLiteral("7"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBRB34 (IDSPRAW, KOD, PAR, SYMBOL) VALUES (2, 'G', '083', '1234567890ABCDEF')"));
    const auto formaty = pomoc::formatyTabel(baza());
    EXPECT_TRUE(aktualizacja().PoszerzSymbolRb34());   // the second start changes nothing
    EXPECT_EQ(pomoc::formatyTabel(baza()), formaty);
}

// ---- the count of a version's saves -------------------------------------------------------------------

TEST_F(Naprawy, TheSaveCountOfReportVersionsIsAddedOnceToAnOlderDatabaseKeepingItsHeaders)
{
    zbudujBaze();
    // An older layout: the headers and their buffer copy without the count.
    for (const char *tabela : {"JBSPRAWOZD", "BUF_JBSPRAWOZD"})
        wykonaj(baza(), QStringLiteral("ALTER TABLE %1 DROP ZMIANA").arg(QLatin1String(tabela)));
    ASSERT_FALSE(kolumny(baza(), QStringLiteral("JBSPRAWOZD")).contains(QStringLiteral("ZMIANA")));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                                   "CZAST) VALUES (7, 100, 1, '19', '4', 0, 'D', 0, 0, 0)"));
    EXPECT_TRUE(aktualizacja().DodajLicznikZmianWersji());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBSPRAWOZD")).last(), QStringLiteral("ZMIANA"));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("BUF_JBSPRAWOZD")).mid(36), QStringList({"WERPROG", "CZAST", "ZMIANA", "BUF_ID"}));
    EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW, TYPSPR, ZMIANA FROM JBSPRAWOZD")), QStringList({"7|D|<null>"}));
    // The next start changes nothing.
    const QString przed = pomoc::zrzut(baza());
    EXPECT_TRUE(aktualizacja().DodajLicznikZmianWersji());
    EXPECT_EQ(pomoc::zrzut(baza()), przed);
}

// ---- the indexes the looks of every start read --------------------------------------------------------

TEST_F(Naprawy, TheIndexesTheLooksReadAreMadeOnceWhereTheyAreMissing)
{
    zbudujBaze();
    db::Introspection &struktura = baza().structure();
    // The list's indexes as the catalogue lays them out: on the buffer
    // copies too, but for those of a main table alone (the group sums' keys).
    QStringList indeksy;
    for (const db::schema::TableDef &t : SchemaCatalogue().layout())
        for (const db::schema::IndexDef &ix : t.indexes)
            if (TAktualizacjaBazy::IndeksyNapraw().contains(ix.name.startsWith(QLatin1String("BUF_")) ? ix.name.mid(4) : ix.name))
                indeksy << ix.name;
    EXPECT_TRUE(indeksy.contains(QStringLiteral("BUF_JBSPRAWAKT_TYPSPR")));
    EXPECT_TRUE(indeksy.contains(QStringLiteral("JBD2_KLUCZ")));
    EXPECT_FALSE(indeksy.contains(QStringLiteral("BUF_JBD2_KLUCZ")));
    // The pre-built database has them.
    for (const QString &n : indeksy)
        EXPECT_TRUE(struktura.indexExists(n)) << n.toStdString();

    // A database made before them: none of them, but another index on the
    // columns of one of them, which serves as well.
    for (const QString &n : indeksy)
        wykonaj(baza(), QStringLiteral("DROP INDEX %1").arg(n));
    wykonaj(baza(), QStringLiteral("CREATE INDEX JBUZ_POZYCJA ON JBUZ (ID_S_POZ)"));
    aktualizacja().UtworzIndeksyNapraw();
    for (const QString &n : indeksy)
        EXPECT_EQ(struktura.indexExists(n), n != QLatin1String("JBUZ_IDSPOZ")) << n.toStdString();
    EXPECT_FALSE(struktura.indexExists(QStringLiteral("BUF_JBD2_KLUCZ")));
    EXPECT_TRUE(struktura.hasIndexOn(QStringLiteral("JBSPRAWAKT"), {QStringLiteral("TYPSPR"), QStringLiteral("PODTYP")}));
    EXPECT_TRUE(struktura.hasIndexOn(QStringLiteral("BUF_JBSPRAWOZD"), {QStringLiteral("TYPSPR"), QStringLiteral("PODTYP")}));

    // Made once: the next start only looks.
    const QString po = pomoc::zrzut(baza());
    aktualizacja().UtworzIndeksyNapraw();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

// ---- the paragraph indexes of the local buffer copies ------------------------------------------------------

// The revenue and Rb-27ZZ buffer copies of a local database get an index on
// their classification at every start where it is missing (a new database
// gets it while it is built, by the start's own steps); the catalogue does not
// give it, and the server's buffer copies never get it.
TEST_F(Naprawy, TheLocalBufferCopiesGetTheirParagraphIndexesAtStartAndTheServersNone)
{
    zbudujBaze();
    db::Introspection &struktura = baza().structure();
    const QStringList d2 = {"IDSPRAW", "DZIAL", "ROZDZIAL", "PAR", "PAR4"};
    const QStringList rbzz = {"IDSPRAW", "STATUS", "DZIAL", "ROZDZIAL", "PAR", "PAR4"};
    const QList<std::tuple<QString, QStringList, QString>> indeksy = {
        {QStringLiteral("BUF_JBD2"), d2, QStringLiteral("BUF_JBD2_NDXDR")},
        {QStringLiteral("BUF_JBRBZZ"), rbzz, QStringLiteral("BUF_JBRBZZ_NDXDR")},
    };
    const bool lokalna = !pomoc::serwer();
    for (const auto &[tabela, kolumny, nazwa] : indeksy) {
        EXPECT_EQ(struktura.indexExists(nazwa), lokalna) << "a new database, " << nazwa.toStdString();
        if (lokalna)
            wykonaj(baza(), QStringLiteral("DROP INDEX %1").arg(nazwa));
    }
    // A database from before them.
    EXPECT_TRUE(aktualizacja().UzupelnijIndeksyBuforow());
    for (const auto &[tabela, kolumny, nazwa] : indeksy) {
        EXPECT_EQ(struktura.hasIndexOn(tabela, kolumny), lokalna) << tabela.toStdString();
        EXPECT_EQ(struktura.indexExists(nazwa), lokalna) << nazwa.toStdString();
    }
    // Made once: the next start only looks.
    const QString po = pomoc::zrzut(baza());
    EXPECT_TRUE(aktualizacja().UzupelnijIndeksyBuforow());
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

// ---- catalogue tables an older database lacks -----------------------------------------------------------

TEST_F(Naprawy, TheAddresseeAndConsolidationTablesAreMadeInADatabaseWithoutThem)
{
    zbudujBaze();
    const QString zbudowana = pomoc::zrzut(baza());
    // A database from before the tables: neither they nor the generators of their keys.
    for (const char *w : {"GRUPYPARS_GRPAR_D", "GRUPYPARS_GRPAR_W"})
        wykonaj(baza(), QStringLiteral("DROP VIEW %1").arg(QLatin1String(w)));
    for (const QString &t : TAktualizacjaBazy::TabeleDodawane())
        wykonaj(baza(), QStringLiteral("DROP TABLE %1").arg(t));
    for (const char *g : {"GEN_ADRESAT_IDTF", "GEN_S_GRPAR_ID", "GEN_S_CZESCIB_ID"}) {
        if (pomoc::serwer())
            wykonaj(baza(), QStringLiteral("DROP SEQUENCE %1").arg(QLatin1String(g)));
        else
            wykonaj(baza(), QStringLiteral("DELETE FROM GEN_VALUES WHERE NAME = '%1'").arg(QLatin1String(g)));
    }
    ASSERT_TRUE(kolumny(baza(), QStringLiteral("ADRESAT")).isEmpty());

    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    auto start = [&] { uruchomStart(k); };
    start();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // As the builder makes them: columns, keys, generator and trigger.
    // (The server names the columns' own domains anew.)
    const auto bezDomen = [](QString z) { return z.replace(QRegularExpression(QStringLiteral("RDB\\$\\d+")), QStringLiteral("RDB$")); };
    EXPECT_EQ(bezDomen(pomoc::zrzut(baza())), bezDomen(zbudowana));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBKONS")),
              (QStringList{"ID_JB", "ID_JST", "HISTORIA", "KONSOLIDACJA", "SPRAWOZDANIA"}));
    // The units' control data, which the rule scripts read.
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBKONTR")), (QStringList{"IDKONTR", "ID_JST", "ID_JB", "REGON", "REGON_2", "ROK",
                                                                        "OKRES", "OKRES2", "DZIAL", "ROZDZIAL", "PAR"}));
    // The generator fills the addressee's key.
    wykonaj(baza(), QStringLiteral("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')"));
    EXPECT_GT(liczba(baza(), QStringLiteral("SELECT IDTF FROM ADRESAT WHERE ADRESAT = 'RIO'")), 0);
    wykonaj(baza(), QStringLiteral("INSERT INTO JBKONTR (ID_JST, ID_JB, ROK, OKRES, OKRES2) VALUES (1, 100, '19', '4', 0)"));
    EXPECT_GT(liczba(baza(), QStringLiteral("SELECT IDKONTR FROM JBKONTR WHERE ID_JB = 100")), 0);

    // A database that has them: the next start only looks.
    const QString po = pomoc::zrzut(baza());
    start();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

TEST_F(Naprawy, AnOlderDatabaseGetsTheGroupParagraphsTableAndTheViewsOverIt)
{
    zbudujBaze();
    const QString zbudowana = pomoc::zrzut(baza());
    for (const char *w : {"GRUPYPARS_GRPAR_D", "GRUPYPARS_GRPAR_W"})
        wykonaj(baza(), QStringLiteral("DROP VIEW %1").arg(QLatin1String(w)));
    wykonaj(baza(), QStringLiteral("DROP TABLE GRUPYPAR"));

    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    uruchomStart(k);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("GRUPYPAR")), (QStringList{"PAR", "HIST", "ID_GRPAR"}));
    // (The server names the columns' own domains anew.)
    const auto bezDomen = [](QString z) { return z.replace(QRegularExpression(QStringLiteral("RDB\\$\\d+")), QStringLiteral("RDB$")); };
    EXPECT_EQ(bezDomen(pomoc::zrzut(baza())), bezDomen(zbudowana));
    wykonaj(baza(), QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES ('750', 0, 1)"));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM GRUPYPARS_GRPAR_W WHERE PAR = '750'")), 1);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM GRUPYPARS_GRPAR_D WHERE PAR = '750'")), 1);

    // Made once: the next start only looks.
    const QString po = pomoc::zrzut(baza());
    uruchomStart(k);
    EXPECT_EQ(pomoc::zrzut(baza()), po);
}

// ---- the classification of an older database ----------------------------------------------------------------

TEST_F(Naprawy, TheClassificationTablesAnOlderDatabaseLacksOrHasEmptyGetTheirRowsOnceAndInOneGo)
{
    zbudujBaze();
    const QStringList tabele = {QStringLiteral("S_DZIAL"), QStringLiteral("S_ROZDZ"), QStringLiteral("S_PARD"),
                                QStringLiteral("S_PARW"),  QStringLiteral("S_PARD4"), QStringLiteral("S_PARW4")};
    auto ile = [&] {
        QMap<QString, int> out;
        for (const QString &t : tabele)
            out[t] = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
        return out;
    };
    const QMap<QString, int> zbudowane = ile();
    // An older database: S_PARW4 missing, the others empty, except the
    // działy the user keyed in himself.
    wykonaj(baza(), QStringLiteral("DROP TABLE S_PARW4"));
    for (const QString &t : tabele.mid(0, 5))
        wykonaj(baza(), QStringLiteral("DELETE FROM %1").arg(t));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('999', 0, 'Własny', ?, ?)"),
            {QDate(2000, 1, 1), QDate(2080, 12, 31)});

    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    auto start = [&] { uruchomStart(k); };

    // The seed rows fail in the fourth table: none of the tables keeps a row of
    // this start, the table is made all the same, and the user is told.
    k.DaneStartowe = [](const QString &tabela) {
        auto dane = SchemaSeed(tabela);
        if (dane && tabela == QLatin1String("S_PARW"))
            dane->rows << dane->rows.first();   // a second row with the key of the first
        return dane;
    };
    start();
    auto oczekiwane = zbudowane;
    for (auto &n : oczekiwane)
        n = 0;
    oczekiwane[QStringLiteral("S_DZIAL")] = 1;
    EXPECT_EQ(ile(), oczekiwane);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("klasyfikacji budżetowej")))
        << dialogs->messages().first().text.toStdString();

    // The next start with sound rows fills every empty table; the user's działy stay.
    k.DaneStartowe = nullptr;
    start();
    oczekiwane = zbudowane;
    oczekiwane[QStringLiteral("S_DZIAL")] = 1;
    EXPECT_EQ(ile(), oczekiwane);
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT NAZWA FROM S_DZIAL"))), QStringLiteral("Własny"));
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT NAZWA FROM S_PARW WHERE PAR = '401'"))),
              QStringLiteral("Wynagrodzenia osobowe pracowników"));

    // Tables that hold rows are only looked at: the third start writes nothing.
    const QString po = pomoc::zrzut(baza());
    start();
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_EQ(dialogs->messages().size(), 1);
}

// ---- the D and W report periods of JST 10247 ------------------------------------------------------------

TEST_F(Naprawy, TheDAndWPeriodsOfJst10247LoseTheirUnitLettersAtEveryStartAndThoseOfAnotherJstKeepThem)
{
    zbudujBaze();
    // The sibling program's copy of the period settings, as a combined
    // installation has it.
    wykonaj(baza(), QStringLiteral("CREATE TABLE S_TYPOKR (TYPSPR VARCHAR(4) NOT NULL, OKRES CHAR(1) NOT NULL, OKRES2 INTEGER NOT NULL, "
                                   "GMPW VARCHAR(10), PRZEKAZ VARCHAR(2), OBOW CHAR(1), PRZEKPUSTE CHAR(1))"));
    wykonaj(baza(), QStringLiteral("INSERT INTO S_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                   "SELECT TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR"));
    wykonaj(baza(), QStringLiteral("INSERT INTO PARAMS (IDJST, WK, PK, GK, GT, PT) VALUES (10246, '02', '61', '01', '1', '1')"));
    auto okresy = [this](const char *tabela) {
        return tekstem(QStringLiteral("SELECT TYPSPR, OKRES, OKRES2, GMPW FROM %1 ORDER BY TYPSPR, OKRES, OKRES2").arg(QLatin1String(tabela)));
    };
    const QStringList dostarczone = okresy("JBS_TYPOKR");
    ASSERT_TRUE(dostarczone.contains(QStringLiteral("D|1|0|GMPWZ")));
    ASSERT_TRUE(dostarczone.contains(QStringLiteral("W|4|0|GMPWZ")));
    QStringList bezLiter;
    for (const QString &w : dostarczone)
        bezLiter << (w.startsWith(QLatin1String("D|")) || w.startsWith(QLatin1String("W|")) ? w.section(QLatin1Char('|'), 0, 2) + QLatin1Char('|')
                                                                                              : w);
    ASSERT_NE(bezLiter, dostarczone);

    // Starts one after another on the same database: the installation's JST
    // (read from its parameters) and whether it is a combined one.
    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    const struct {
        const char *opis;
        int jst;
        bool wspolna;
        const QStringList &jbsTypokr, &sTypokr;
    } przypadki[] = {
        {"another JST, combined installation: nothing changes", 10246, true, dostarczone, dostarczone},
        {"JST 10247: the program's period settings", 10247, false, bezLiter, dostarczone},
        {"JST 10247, combined installation: the sibling's too", 10247, true, bezLiter, bezLiter},
    };
    for (const auto &p : przypadki) {
        wykonaj(baza(), QStringLiteral("UPDATE PARAMS SET IDJST = ?"), {p.jst});
        k.WspolnaInstalacja = p.wspolna;
        uruchomStart(k);
        EXPECT_EQ(okresy("JBS_TYPOKR"), p.jbsTypokr) << p.opis;
        EXPECT_EQ(okresy("S_TYPOKR"), p.sTypokr) << p.opis;
    }
    // Letters keyed in again (the record of the quick start sees nothing of
    // it): the next start takes them away once more; the start after it
    // writes nothing.
    wykonaj(baza(), QStringLiteral("UPDATE JBS_TYPOKR SET GMPW = 'GM' WHERE TYPSPR = 'W' AND OKRES = '4'"));
    wykonaj(baza(), QStringLiteral("UPDATE S_TYPOKR SET GMPW = NULL WHERE TYPSPR = 'D' AND OKRES = '1'"));
    uruchomStart(k);
    EXPECT_EQ(okresy("JBS_TYPOKR"), bezLiter);
    EXPECT_EQ(okresy("S_TYPOKR"), bezLiter);
    const QString po = pomoc::zrzut(baza());
    uruchomStart(k);
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- a key's generator past its column's range ------------------------------------------------------------

// A rule's query of an earlier version could push a generator past the range
// of its INTEGER key (the findings' one to 2,147,483,690, so that every later
// finding failed to be stored): the next start, a quick one too, brings it
// back to the greatest key of its table; a generator within the range stays.
TEST_F(Naprawy, AKeysGeneratorPastItsColumnsRangeGoesBackToTheGreatestKeyAtStart)
{
    zbudujBaze();
    const bool serwer = pomoc::serwer();
    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    uruchomStart(k);
    auto generator = [&](const QString &g) {
        return serwer ? wartosc(baza(), QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(g)).toLongLong()
                      : wartosc(baza(), QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = ?"), {g}).toLongLong();
    };
    auto ustaw = [&](const QString &g, qint64 v) {
        if (serwer)
            wykonaj(baza(), QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(g).arg(v));
        else if (wykonaj(baza(), QStringLiteral("UPDATE GEN_VALUES SET VAL = ? WHERE NAME = ?"), {v, g}) == 0)
            wykonaj(baza(), QStringLiteral("INSERT INTO GEN_VALUES (NAME, VAL) VALUES (?, ?)"), {g, v});
    };
    const struct {
        const char *tabela, *generator;
        qint64 wartosc, poStarcie;
    } przypadki[] = {
        {"JBBLEDY", "GEN_JBBLEDY_IDBL", 2147483690LL, 7},
        {"BUF_JBBLEDY", "GEN_BUF_JBBLEDY_IDBL", 4294967296LL, 7},
        // Within the range: left as it is.
        {"JBD2", "GEN_JBD2_IDD", 2147483000LL, 2147483000LL},
    };
    for (const auto &p : przypadki) {
        if (QLatin1String(p.tabela).startsWith(QLatin1String("BUF_")))
            wykonaj(baza(), QStringLiteral("INSERT INTO %1 (IDBL, IDSPRAW, FORM, BUF_ID) VALUES (7, 1, 'W', 1)").arg(QLatin1String(p.tabela)));
        else if (QLatin1String(p.tabela) == QLatin1String("JBBLEDY"))
            wykonaj(baza(), QStringLiteral("INSERT INTO JBBLEDY (IDBL, IDSPRAW, FORM) VALUES (7, 1, 'W')"));
        ustaw(QString::fromLatin1(p.generator), p.wartosc);
    }
    uruchomStart(k);
    for (const auto &p : przypadki)
        EXPECT_EQ(generator(QString::fromLatin1(p.generator)), p.poStarcie) << p.generator;
    // A finding is stored again, with the key after the greatest.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBBLEDY (IDSPRAW, FORM) VALUES (2, 'W')"));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT IDBL FROM JBBLEDY WHERE IDSPRAW = 2")), 8);
    const QString po = pomoc::zrzut(baza());
    uruchomStart(k);
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_EQ(generator(QStringLiteral("GEN_JBBLEDY_IDBL")), 8);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- every repair changes what it finds; the next start writes nothing --------------------------------

TEST_F(Naprawy, EveryStartRepairsWhatItFindsAndTheNextStartWritesNothingWhileAnotherProgramSaves)
{
    zbudujBaze();
    const bool serwer = pomoc::serwer();
    // Rows each repair of every start looks at, some of them out of order.
    for (const auto &[podtyp, val1] : {std::pair{5, "0"}, std::pair{6, "5"}})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, VAL2, IVAL4) "
                                       "VALUES (?, 7, 1, '19', '4', 0, 'RB34', ?, '801', '80101', '', ?)"),
                {podtyp, QString::fromLatin1(val1), podtyp == 5 ? QVariant() : QVariant(2)});
    const char *const akt = "INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, IDSPRAW, PRZEKAZ, RODZSPR) "
                            "VALUES (1, 7, '19', '4', 0, ?, ?, 0, ?, ?, 'J')";
    wykonaj(baza(), QString::fromLatin1(akt), {QStringLiteral("RB34"), 5, 11, QVariant()});
    wykonaj(baza(), QString::fromLatin1(akt), {QStringLiteral("RB34"), 6, 12, QVariant()});
    wykonaj(baza(), QString::fromLatin1(akt), {QStringLiteral("RB50"), 0, 13, QStringLiteral("1")});
    wykonaj(baza(), QString::fromLatin1(akt), {QStringLiteral("RB50"), 3, 14, QStringLiteral("1")});
    for (const int id : {13, 14})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                       "VALUES (?, 1, 7, '19', '4', 0, 'RB50', ?, 0, 0)"),
                {id, id == 13 ? 0 : 3});
    wykonaj(baza(), QStringLiteral("INSERT INTO JBRB34 (IDD, IDSPRAW, ROK, DZIAL, ROZDZIAL) VALUES (1, 11, '19', NULL, '80101')"));
    wykonaj(baza(), QStringLiteral("INSERT INTO JBRB34 (IDD, IDSPRAW, ROK, DZIAL, ROZDZIAL) VALUES (2, 11, '19', '801', '80104')"));
    for (const auto &[idd, rok] : {std::pair{1, "12"}, std::pair{2, "14"}})
        wykonaj(baza(), QStringLiteral("INSERT INTO JBUZ (IDD, IDSPRAW, ROK, ID_S_POZ, NAZWA) VALUES (?, 15, ?, 17, 'B. Zobowiązania')"),
                {idd, QString::fromLatin1(rok)});
    wykonaj(baza(), QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
                                   "VALUES ('jb_frSprZ.frf', 'jb_frSprZ.frf', ?, NULL)"),
            {QDate(2008, 1, 1)});

    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    k.IdJst = 10247;   // the installation whose D and W periods lose their units' letters
    auto start = [&] { uruchomStart(k); };
    start();

    // What the first start repaired, and what it left as it was.
    const struct {
        const char *opis;
        const char *sql;
        QStringList lokalnie;
        QStringList naSerwerze;
    } przypadki[] = {
        {"Rb-34 rows without a section get an empty section and chapter", "SELECT IDD, DZIAL, ROZDZIAL FROM JBRB34 ORDER BY IDD",
         {"1||", "2|801|80104"}, {"1||", "2|801|80104"}},
        {"Rb-34 reports of a plan with VAL1 0 travel", "SELECT PODTYP, PRZEKAZ FROM JBSPRAWAKT WHERE TYPSPR = 'RB34' ORDER BY PODTYP",
         {"5|1", "6|<null>"}, {"5|1", "6|<null>"}},
        {"the name of position 17 from 2013 on", "SELECT ROK, NAZWA FROM JBUZ ORDER BY ROK",
         {"12|B. Zobowiązania", "14|B. Zobowiązania ogółem (B1+B2+B3+B4)"}, {"12|B. Zobowiązania", "14|B. Zobowiązania ogółem (B1+B2+B3+B4)"}},
        {"the end of the 2013 printout", "SELECT DATADO FROM S_OBIEKTYWERSJE WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprZ.frf'",
         {"2013-09-30"}, {"2013-09-30"}},
        {"the D and W periods of JST 10247", "SELECT COUNT(*) FROM JBS_TYPOKR WHERE TYPSPR IN ('D', 'W') AND (GMPW IS NULL OR GMPW <> '')",
         {"0"}, {"0"}},
        {"plan rows without IVAL4 (local)", "SELECT PODTYP, IVAL4 FROM JBSPRAWPLAN ORDER BY PODTYP", {"5|0", "6|2"}, {"5|<null>", "6|2"}},
        {"Rb-50 without a plan sub-type (local)", "SELECT IDSPRAW FROM JBSPRAWOZD WHERE TYPSPR = 'RB50' ORDER BY IDSPRAW", {"14"},
         {"13", "14"}},
        {"Rb-50 registry rows without a plan sub-type (local)", "SELECT IDSPRAW FROM JBSPRAWAKT WHERE TYPSPR = 'RB50' ORDER BY IDSPRAW",
         {"14"}, {"13", "14"}},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(tekstem(QString::fromLatin1(p.sql)), serwer ? p.naSerwerze : p.lokalnie) << p.opis;

    // The next start finds nothing to repair: it writes nothing, so another
    // program holding the write lock (SQLite) or every row the repairs look
    // at (server) does not hold it up.
    const QString po = pomoc::zrzut(baza());
    const QStringList zapisy = serwer
        ? QStringList{"UPDATE JBSPRAWAKT SET PRZEKAZ = PRZEKAZ", "UPDATE JBSPRAWOZD SET WERSJA = WERSJA",
                      "UPDATE JBSPRAWPLAN SET IVAL4 = IVAL4", "UPDATE JBRB34 SET DZIAL = DZIAL", "UPDATE JBUZ SET NAZWA = NAZWA",
                      "UPDATE JBS_TYPOKR SET GMPW = GMPW", "UPDATE S_OBIEKTYWERSJE SET DATADO = DATADO",
                      "UPDATE S_BILBESTIA SET SYMBOL = SYMBOL", "UPDATE S_BILANSPOZ SET ID_BILBESTIA = ID_BILBESTIA",
                      "UPDATE JBS_BLEDY SET DKON = DKON", "UPDATE CONF SET PARSTR = PARSTR", "UPDATE S_SPRPOZ SET NAZWA = NAZWA"}
        : QStringList{"INSERT INTO ZDARZEN (ID_ZD, TYP, KOMENTARZ) VALUES (999, 'TEST', 'zapis innego programu')"};
    testing_support::ObcaTransakcja obca(baza().settings(), zapisy, 20000);
    testing_support::CzekanieNaBlokade czekanie;
    EXPECT_NO_THROW(start());
    const bool czekano = czekanie.czekano();
    obca.zwolnij();
    EXPECT_FALSE(obca.czekanoNaNia());
    EXPECT_FALSE(czekano);
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- a local database of an older version: the program's collation in its definitions ------------------

TEST_F(Naprawy, AnOlderLocalDatabaseLosesTheProgramsCollationOnceKeepingRowsKeysAndIndexes)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the local database file";
    zbudujBaze();
    const QString plik = m_baza->settings().path;
    // As older versions declared them: text columns of a catalogue table with
    // the collation, and an index, a view, a key and a trigger naming it.
    dmMMutils::TStrukturaTabeli jst = dmMMutils::StrukturaTabeli(baza(), QStringLiteral("S_JSTWYK"));
    for (dmMMutils::TKolumna &k : jst.columns)
        if (k.definition.contains(QStringLiteral("CHAR"), Qt::CaseInsensitive))
            k.definition += QStringLiteral(" COLLATE PL");
    dmMMutils::PrzebudujTabele(baza(), QStringLiteral("S_JSTWYK"), jst.columns);
    for (const char *sql : {"CREATE INDEX S_JSTWYK_NAZWA_PL ON S_JSTWYK (NAZWA COLLATE PL, ID_JST)",
                            "CREATE VIEW JST_OD_K AS SELECT NAZWA FROM S_JSTWYK WHERE NAZWA >= 'K' COLLATE PL",
                            "CREATE TABLE T_PL (A VARCHAR(10) COLLATE PL NOT NULL, B INTEGER, CONSTRAINT PK_T_PL PRIMARY KEY (A))",
                            "CREATE TRIGGER T_PL_AI AFTER INSERT ON T_PL BEGIN "
                            "UPDATE T_PL SET B = (SELECT COUNT(*) FROM T_PL WHERE A <= NEW.A COLLATE PL) WHERE A = NEW.A; END",
                            "INSERT INTO T_PL (A) VALUES ('Łódź')", "INSERT INTO T_PL (A) VALUES ('Lodz')"})
        wykonaj(baza(), QString::fromUtf8(sql));
    const auto indeksy = [this] {
        QStringList out;
        for (const QVariantList &w : wiersze(baza(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' "
                                                                    "AND tbl_name IN ('S_JSTWYK', 'T_PL') ORDER BY name")))
            out << w.value(0).toString();
        return out;
    };
    const QString wierszeJst = QStringLiteral("SELECT * FROM S_JSTWYK ORDER BY rowid");
    const QStringList jstPrzed = tekstem(wierszeJst);
    const QStringList indeksyPrzed = indeksy();
    QString blad;
    testing_support::zwyklySqlite(plik, QStringLiteral("PRAGMA integrity_check"), &blad);
    ASSERT_TRUE(blad.contains(QStringLiteral("collation"))) << blad.toStdString();

    TKontekstAktualizacji k;
    k.DB_JB = &baza();
    uruchomStart(k);

    // Standard tools check, read and write the file; the trigger and the view work.
    const struct {
        const char *sql;
        QStringList wynik;
    } przypadki[] = {
        {"PRAGMA integrity_check", {"ok"}},
        {"SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE PL%'", {"0"}},
        {"INSERT INTO T_PL (A) VALUES ('Ćma')", {}},
        {"SELECT A, B FROM T_PL ORDER BY A", {"Lodz|1", "Ćma|2", "Łódź|1"}},
        {"SELECT COUNT(*) > 0 FROM JST_OD_K", {"1"}},
    };
    for (const auto &c : przypadki) {
        EXPECT_EQ(testing_support::zwyklySqlite(plik, QString::fromUtf8(c.sql), &blad), c.wynik) << c.sql;
        EXPECT_EQ(blad, QString()) << c.sql;
    }
    EXPECT_EQ(tekstem(wierszeJst), jstPrzed);
    EXPECT_EQ(indeksy(), indeksyPrzed);
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T_PL (A) VALUES ('Lodz')")), Exception);   // the key holds
    // The program sorts the Polish way.
    EXPECT_EQ(tekstem(QStringLiteral("SELECT A FROM T_PL ORDER BY A")), QStringList({"Ćma", "Lodz", "Łódź"}));

    // The next start finds nothing to rebuild and writes nothing.
    const QString po = pomoc::zrzut(baza());
    testing_support::ObcaTransakcja obca(baza().settings(),
                                         {"INSERT INTO ZDARZEN (ID_ZD, TYP, KOMENTARZ) VALUES (999, 'TEST', 'zapis innego programu')"},
                                         20000);
    EXPECT_NO_THROW(uruchomStart(k));
    obca.zwolnij();
    EXPECT_FALSE(obca.czekanoNaNia());
    EXPECT_EQ(pomoc::zrzut(baza()), po);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- a local database whose memos are declared as the server declares them ---------------------------

TEST_F(Naprawy, ALocalDatabaseWhoseMemosAreDeclaredAsServerTextBlobsIsLeftAsItIs)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the local storage's declarations";
    zbudujBaze();
    // A database built before memos were declared TEXT locally.
    int zmienione = 0;
    db::Introspection &struktura = baza().structure();
    for (const QString &t : struktura.tables())
        for (const db::ColumnInfo &c : struktura.columns(t))
            if (c.type.compare(QLatin1String("TEXT"), Qt::CaseInsensitive) == 0) {
                dmMMutils::ZmienDefinicjeKolumny(baza(), t, c.name, c.name + QStringLiteral(" BLOB SUB_TYPE TEXT"));
                ++zmienione;
            }
    ASSERT_GT(zmienione, 0);
    const QString przed = pomoc::zrzut(baza());
    for (int n = 1; n <= 2; ++n) {
        TKontekstAktualizacji k;
        k.DB_JB = &baza();
        TAktualizacjaBazy a(k);
        QString w = WersjaBazy();
        a.UpgradeDATAInterbase(w);
        a.UpgradeDATA(w);
        EXPECT_EQ(pomoc::zrzut(baza()), przed) << "start " << n;
    }
    // A memo column such a table gets is declared as the catalogue now
    // declares it, and its buffer copy takes the table's declaration.
    wykonaj(baza(), QStringLiteral("ALTER TABLE JBDOP DROP COLUMN UWAGI"));
    wykonaj(baza(), QStringLiteral("ALTER TABLE BUF_JBDOP DROP COLUMN UWAGI"));
    EXPECT_TRUE(aktualizacja::DodajKolumnyZKatalogu(baza(), TKontekstAktualizacji().KatalogBazy(), QStringLiteral("JBDOP"),
                                                    {QStringLiteral("UWAGI")}));
    aktualizacja().UzupelnijKolumnyBuforow();
    auto typ = [&struktura](const QString &tabela) {
        for (const db::ColumnInfo &c : struktura.columns(tabela))
            if (c.name == QLatin1String("UWAGI"))
                return c.type;
        return QStringLiteral("<brak>");
    };
    EXPECT_EQ(typ(QStringLiteral("JBDOP")), QStringLiteral("TEXT"));
    EXPECT_EQ(typ(QStringLiteral("BUF_JBDOP")), QStringLiteral("TEXT"));
}
