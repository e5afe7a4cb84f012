// The rules the program ships (seed rows of the rule dictionary and the
// functions of the rules folder's definicjaJB.pas), each on a report where it
// must pass and on one where it must fail.
#include "WeryfikacjaTestowa.h"

#include "reports/framework/weryfikacja/SkryptJS.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

namespace {

QString plikRegul() { return testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/rules/definicjaJB.pas"); }

// Report identifiers of the fixture, by type.
const QHash<QString, int> &identyfikatory()
{
    static const QHash<QString, int> id = {{QStringLiteral("D"), 601}, {QStringLiteral("W"), 602}, {QStringLiteral("FJ"), 603},
                                           {QStringLiteral("ZS"), 604}, {QStringLiteral("BILJ"), 605}};
    return id;
}

} // namespace

class Reguly : public WeryfikacjaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        UstawBazySesji(&baza(), &baza());
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
    }

    void sprawozdanie(const QString &typ)
    {
        const int id = identyfikatory().value(typ);
        naglowek(id, typ);
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, ?, 0, 0, ?, 0)"),
                {kJb, kJst, typ, id});
    }

    // Every report of the balance family with every compared position at 100
    // (A.III and A.IV of the balance sheet together).
    void rowneSprawozdania()
    {
        for (const QString &typ : identyfikatory().keys())
            sprawozdanie(typ);
        for (const char *t : {"JBD2", "JBW2"})
            wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4) "
                                   "VALUES (?, '19', '4', '801', '80101', '401', 100, 100)")
                        .arg(QString::fromLatin1(t)),
                    {identyfikatory().value(QString::fromLatin1(t) == QLatin1String("JBD2") ? QStringLiteral("D") : QStringLiteral("W"))});
        for (const char *n : {"I. Fundusz jednostki na początek okresu (BO)", "1.1. zysk bilansowy za rok ubiegły",
                              "2.1. strata za rok ubiegły", "I.1.2. zrealizowane wydatki budżetowe",
                              "I.2.2. zrealizowane dochody budżetowe", "I.2.5. pokrycie amortyzacji", "I.3. wynik netto",
                              "3.a) zysk netto", "3.b) strata netto", "3.c) odpisy z zysku",
                              "II. Fundusz jednostki na koniec okresu (BZ)"})
            wykonaj(QStringLiteral("INSERT INTO JBFJ (IDSPRAW, ROK, KWARTAL, NAZWA, PREV, CURR) VALUES (?, '19', '4', ?, 100, 100)"),
                    {identyfikatory().value(QStringLiteral("FJ")), QString::fromUtf8(n)});
        for (const char *n : {"D.III. Pokrycie amortyzacji", "N. Zysk (strata) netto"})
            wykonaj(QStringLiteral("INSERT INTO JBZS (IDSPRAW, ROK, KWARTAL, NAZWA, PREV, CURR) VALUES (?, '19', '4', ?, 100, 100)"),
                    {identyfikatory().value(QStringLiteral("ZS")), QString::fromUtf8(n)});
        int idPoz = 9001;
        for (const auto &[n, v] : std::initializer_list<std::pair<const char *, double>>{
                 {"A.I. Fundusz jednostki", 100}, {"A.II. Wynik finansowy netto", 100}, {"A.II.1.1. Zysk netto", 100},
                 {"A.II.1.2. Strata netto", 100}, {"A.III. Nadwyżka środków obrotowych", 60},
                 {"A.IV. Odpisy z wyniku finansowego", 40}}) {
            wykonaj(QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, NAZWA, TYPSPR) VALUES (?, ?, 'BILJ')"),
                    {idPoz, QString::fromUtf8(n)});
            wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ROK, KWARTAL, ID_S_BILPOZ, SPOCZ, SKON) VALUES (?, '19', '4', ?, ?, ?)"),
                    {identyfikatory().value(QStringLiteral("BILJ")), idPoz, v, v});
            ++idPoz;
        }
    }

    // FUNKCJA of every finding of a report.
    QStringList funkcje(const QString &typ)
    {
        QStringList f;
        for (const auto &w : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA FROM JBBLEDY WHERE IDSPRAW = ? ORDER BY FUNKCJA"),
                                                      {identyfikatory().value(typ)}))
            f << w[0].toString().trimmed();
        return f;
    }

    bool weryfikuj(const QString &typ)
    {
        const bool wynik = sprawdz(identyfikatory().value(typ), typ, plikRegul());
        EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
        return wynik;
    }
};

TEST_F(Reguly, EveryShippedRuleHasItsFunction)
{
    ASSERT_TRUE(sprawdz(0, QStringLiteral("W"), plikRegul())) << modul->OstatniBlad().toStdString();
    const auto reguly = testing_support::wiersze(
        baza(), QStringLiteral("SELECT FUNKCJA FROM JBS_BLEDY UNION SELECT FUNKCJA FROM JBS_BLEDYPL"));
    EXPECT_GE(reguly.size(), 30);
    for (const auto &r : reguly)
        EXPECT_TRUE(modul->Skrypt(QStringLiteral("RAI2Fm1")).MaFunkcje(r[0].toString().trimmed())) << r[0].toString().toStdString();
}

TEST_F(Reguly, ReportsThatAgreePassEveryRule)
{
    rowneSprawozdania();
    for (const QString &typ : identyfikatory().keys()) {
        SCOPED_TRACE(typ.toStdString());
        weryfikuj(typ);
        EXPECT_EQ(funkcje(typ), QStringList());
        EXPECT_EQ(ilosci(identyfikatory().value(typ)), QList<int>({0, 0, 0}));
    }
}

TEST_F(Reguly, EachCrossCheckFailsWhenItsOwnPositionDiffers)
{
    struct Przypadek {
        const char *funkcja, *typ, *pozycja, *kolumna;
    } przypadki[] = {
        {"D_R4_FJ_I_2_2", "D", nullptr, "R4"},
        {"W_R4_FJ_I_1_2", "W", nullptr, "R4"},
        {"ZS_D_III_FJ_I_2_5", "ZS", "D.III. %", "CURR"},
        {"ZS_N_FJ_I_3", "ZS", "N. %", "CURR"},
        {"ZS_N_BILJ_A_II_PREV", "ZS", "N. %", "PREV"},
        {"ZS_N_BILJ_A_II_CURR", "ZS", "N. %", "CURR"},
        {"FJ_I_BILJ_A_I", "FJ", "I. %", "PREV"},
        {"FJ_1_1_BILJ_A_II_1_1", "FJ", "1.1. %", "PREV"},
        {"FJ_2_1_BILJ_A_II_1_2", "FJ", "2.1. %", "PREV"},
        {"FJ_3a_BILJ_A_II_1_1", "FJ", "3.a) %", "CURR"},
        {"FJ_3b_BILJ_A_II_1_2", "FJ", "3.b) %", "CURR"},
        {"FJ_3c_BILJ_A_III_IV", "FJ", "3.c) %", "CURR"},
        {"FJ_BZ_BILJ_A_I", "FJ", "II. %", "CURR"},
        {"FJ_I_2_5_ZS_D_III", "FJ", "I.2.5. %", "CURR"},
        {"FJ_I_3_ZS_N", "FJ", "I.3. %", "CURR"},
        {"FJ_I_1_2_W_R4", "FJ", "I.1.2. %", "CURR"},
        {"FJ_I_2_2_D_R4", "FJ", "I.2.2. %", "CURR"},
        {"BILJ_A_I_FJ_I", "BILJ", "A.I. %", "SPOCZ"},
        {"BILJ_A_II_1_1_FJ_I_I", "BILJ", "A.II.1.1. %", "SPOCZ"},
        {"BILJ_A_II_1_2_FJ_2_I", "BILJ", "A.II.1.2. %", "SPOCZ"},
        {"BILJ_A_II_1_1_FJ_3a", "BILJ", "A.II.1.1. %", "SKON"},
        {"BILJ_A_II_1_2_FJ_3b", "BILJ", "A.II.1.2. %", "SKON"},
        {"BILJ_A_III_IV_FJ_3c", "BILJ", "A.III. %", "SKON"},
        {"BILJ_A_I_FJ_II", "BILJ", "A.I. %", "SKON"},
        {"BILJ_A_II_ZS_N_PREV", "BILJ", "A.II. %", "SPOCZ"},
        {"BILJ_A_II_ZS_N_CURR", "BILJ", "A.II. %", "SKON"},
    };
    rowneSprawozdania();
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.funkcja);
        const QString typ = QString::fromLatin1(p.typ);
        const QString kol = QString::fromLatin1(p.kolumna);
        const int id = identyfikatory().value(typ);
        const QString tabela = typ == QLatin1String("D") ? QStringLiteral("JBD2")
                               : typ == QLatin1String("W") ? QStringLiteral("JBW2")
                               : QStringLiteral("JB") + typ;
        const QString gdzie = !p.pozycja ? QStringLiteral("IDSPRAW = ?")
                              : typ == QLatin1String("BILJ")
                                  ? QStringLiteral("IDSPRAW = ? AND ID_S_BILPOZ IN (SELECT ID_S_BILPOZ FROM S_BILANSPOZ WHERE NAZWA LIKE ?)")
                                  : QStringLiteral("IDSPRAW = ? AND NAZWA LIKE ?");
        QVariantList wartosci{id};
        if (p.pozycja)
            wartosci << QString::fromLatin1(p.pozycja);
        const auto przed = testing_support::wiersze(baza(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kol, tabela, gdzie), wartosci);
        ASSERT_EQ(przed.size(), 1);
        const double stara = przed[0][0].toDouble();
        wykonaj(QStringLiteral("UPDATE %1 SET %2 = %2 + 0.01 WHERE %3").arg(tabela, kol, gdzie), wartosci);
        weryfikuj(typ);
        EXPECT_TRUE(funkcje(typ).contains(QString::fromLatin1(p.funkcja))) << funkcje(typ).join(QLatin1Char(' ')).toStdString();
        const QVariant lewa = wartosc(QStringLiteral("SELECT LEWA FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = ?"),
                                      {id, QString::fromLatin1(p.funkcja)});
        EXPECT_NEAR(lewa.toDouble(), (typ == QLatin1String("BILJ") && kol == QLatin1String("SKON") &&
                                      QString::fromLatin1(p.pozycja).startsWith(QStringLiteral("A.III.")))
                                         ? 100.01
                                         : stara + 0.01,
                    1e-9);
        wykonaj(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabela, kol, gdzie), QVariantList{stara} + wartosci);
    }
}

TEST_F(Reguly, CrossCheckWithoutTheOtherReportIsNotMade)
{
    sprawozdanie(QStringLiteral("D"));
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4) VALUES (?, '19', '4', '801', '80101', '401', 1, 5)"),
            {identyfikatory().value(QStringLiteral("D"))});
    weryfikuj(QStringLiteral("D"));
    EXPECT_EQ(funkcje(QStringLiteral("D")), QStringList());
}

TEST_F(Reguly, LostTaxIncome)
{
    sprawozdanie(QStringLiteral("D"));
    naglowek(606, QStringLiteral("P"));
    for (const auto &[rozdzial, r11z] : std::initializer_list<std::pair<const char *, double>>{{"75615", 5}, {"75616", 7}, {"75601", 100}})
        wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R11Z) VALUES (?, '19', '4', '756', ?, '031', ?)"),
                {identyfikatory().value(QStringLiteral("D")), QString::fromLatin1(rozdzial), r11z});
    db::MemTable p2;
    for (const char *n : {"IDSPRAW", "ROK", "KWARTAL", "U1", "U4", "U5", "U6", "U7", "UUU5Z"})
        p2.addField(QString::fromLatin1(n),
                    QByteArray(n).startsWith('U') ? db::FieldType::Float
                    : QByteArray(n) == "IDSPRAW"  ? db::FieldType::Integer
                                                  : db::FieldType::String,
                    2);
    p2.createTable();
    modul->PodlaczZrodlo(QStringLiteral("P2"), &p2);
    struct Przypadek {
        double u1, uuu5z;
        QStringList funkcje;
    } przypadki[] = {
        {10, 12, {}},
        {10.01, 12, {QStringLiteral("P_U1_3")}},
        {10, 12.5, {QStringLiteral("P_UUU5Z_1")}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.u1);
        p2.emptyTable();
        p2.appendRecord({606, QStringLiteral("19"), QStringLiteral("4"), p.u1, 1, 2, 3, 4, p.uuu5z});
        EXPECT_EQ(sprawdz(606, QStringLiteral("P"), plikRegul()), p.funkcje.isEmpty());
        QStringList f;
        for (const auto &w : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA FROM JBBLEDY WHERE IDSPRAW = 606")))
            f << w[0].toString().trimmed();
        EXPECT_EQ(f, p.funkcje);
    }
}

TEST_F(Reguly, ExpenditureAgainstPlanAndClassification)
{
    sprawozdanie(QStringLiteral("W"));
    const int id = identyfikatory().value(QStringLiteral("W"));
    auto wiersz = [&](const char *dzial, const char *rozdzial, const char *par, double r1, double r4) {
        wykonaj(QStringLiteral("INSERT INTO JBW2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4) VALUES (?, '19', '4', ?, ?, ?, ?, ?)"),
                {id, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(par), r1, r4});
    };
    // A paragraph above its plan inside a chapter that keeps its plan: a warning only.
    wiersz("801", "80101", "401", 100, 120);
    wiersz("801", "80101", "421", 50, 30.004);
    weryfikuj(QStringLiteral("W"));
    EXPECT_EQ(funkcje(QStringLiteral("W")), QStringList({QStringLiteral("W_R4_PLAN")}));
    EXPECT_EQ(ilosci(id), QList<int>({0, 1, 0}));

    // The chapter above its plan by a cent: an error; a chapter of another section: a classification error.
    wiersz("801", "80101", "430", 0, 0.01);
    wiersz("801", "85201", "401", 1, 1);
    weryfikuj(QStringLiteral("W"));
    EXPECT_EQ(funkcje(QStringLiteral("W")), QStringList({QStringLiteral("W_KLASYFIKACJA"), QStringLiteral("W_R4_PLAN"),
                                                         QStringLiteral("W_R4_PLAN"), QStringLiteral("W_R4_PLAN_ROZDZ")}));
    EXPECT_EQ(ilosci(id), QList<int>({2, 2, 0}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'W_R4_PLAN_ROZDZ' AND ROZDZIAL = '80101'"), {id}), 1);
}

TEST_F(Reguly, RevenueClassification)
{
    sprawozdanie(QStringLiteral("D"));
    const int id = identyfikatory().value(QStringLiteral("D"));
    for (const auto &[dzial, rozdzial, par, zly] : std::initializer_list<std::tuple<const char *, const char *, const char *, bool>>{
             {"756", "75615", "031", false}, {"756", "75015", "031", true}, {"75", "75615", "031", true}, {"756", "75615", "", true}}) {
        SCOPED_TRACE(rozdzial);
        wykonaj(QStringLiteral("DELETE FROM JBD2"));
        wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R4) VALUES (?, '19', '4', ?, ?, ?, 1)"),
                {id, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(par)});
        weryfikuj(QStringLiteral("D"));
        EXPECT_EQ(funkcje(QStringLiteral("D")),
                  zly ? QStringList({QStringLiteral("D_KLASYFIKACJA")}) : QStringList());
    }
}

TEST_F(Reguly, OpenReportsRowsAreCheckedBeforeTheyAreSaved)
{
    rowneSprawozdania();
    db::MemTable w2;
    for (const char *n : {"DZIAL", "ROZDZIAL", "PAR"})
        w2.addField(QString::fromLatin1(n), db::FieldType::String, 5);
    w2.addField(QStringLiteral("R1"), db::FieldType::Float);
    w2.addField(QStringLiteral("R4"), db::FieldType::Float);
    w2.createTable();
    w2.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("401"), 100, 100.5});
    modul->PodlaczZrodlo(QStringLiteral("W2"), &w2);
    weryfikuj(QStringLiteral("W"));
    EXPECT_EQ(funkcje(QStringLiteral("W")), QStringList({QStringLiteral("W_R4_FJ_I_1_2"), QStringLiteral("W_R4_PLAN"),
                                                         QStringLiteral("W_R4_PLAN_ROZDZ")}));
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT LEWA FROM JBBLEDY WHERE FUNKCJA = 'W_R4_FJ_I_1_2'")).toDouble(), 100.5);
}
