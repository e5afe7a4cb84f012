// The rules the program ships (seed rows of the rule dictionary and the
// functions of the rules folder's definicjaJB.pas), each on a report where it
// must pass and on one where it must fail.
#include "WeryfikacjaTestowa.h"

#include "reports/framework/weryfikacja/SkryptJS.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <QRegularExpression>
#include <cmath>

namespace {

QString plikRegul() { return testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/reguly/definicjaJB.pas"); }

// Report identifiers of the fixture, by type.
const QHash<QString, int> &identyfikatory()
{
    static const QHash<QString, int> id = {{QStringLiteral("D"), 601}, {QStringLiteral("W"), 602}, {QStringLiteral("FJ"), 603},
                                           {QStringLiteral("ZS"), 604}, {QStringLiteral("BILJ"), 605},
                                           {QStringLiteral("RB30"), 607}};
    return id;
}

} // namespace

class Reguly : public WeryfikacjaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        UstawBazySesji(&baza(), &baza());
        okres(QStringLiteral("19"), QStringLiteral("4"));
        // The classification dictionaries are the tests' own: empty, they
        // leave the codes of the reports unchecked.
        for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARW", "S_PARD4", "S_PARW4"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    }

    // The period of the reports and of the verification (the rules in force
    // are those of the day after it).
    void okres(const QString &r, const QString &k)
    {
        rok = r;
        kwartal = k;
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(rok), KodOkresu(kwartal)));
    }

    void sprawozdanie(const QString &typ)
    {
        const int id = identyfikatory().value(typ);
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "COUNTB, COUNTO, COUNTI, CZAST) VALUES (?, ?, ?, ?, ?, 0, ?, 0, ?, 0, 0, 0, 0)"),
                {id, kJb, kJst, rok, kwartal, typ, id});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, ?, ?, 0, ?, 0, 0, ?, 0)"),
                {kJb, kJst, rok, kwartal, typ, id});
    }

    // Executed revenue and expenditure of one row each.
    void wykonanie(double dochody, double wydatki)
    {
        for (const auto &[t, typ, r4] : std::initializer_list<std::tuple<const char *, const char *, double>>{
                 {"JBD2", "D", dochody}, {"JBW2", "W", wydatki}})
            wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4) "
                                   "VALUES (?, ?, ?, '801', '80101', '401', ?, ?)")
                        .arg(QString::fromLatin1(t)),
                    {identyfikatory().value(QString::fromLatin1(typ)), rok, kwartal, r4, r4});
    }

    // The lines of the forms until 2010, named by their whole symbols as those
    // forms numbered them: the program ships no positions of those forms, so
    // the balance sheet's are the test's own (a name only, no side, no parent).
    struct Pozycja {
        const char *nazwa;
        double poprzedni, biezacy; // PREV and CURR, or SPOCZ and SKON of the balance sheet
    };
    void pozycje(const QString &typ, std::initializer_list<Pozycja> lista)
    {
        const int id = identyfikatory().value(typ);
        for (const auto &p : lista) {
            if (typ == QLatin1String("BILJ")) {
                wykonaj(QStringLiteral("INSERT INTO S_BILANSPOZ (ID_S_BILPOZ, NAZWA, TYPSPR) VALUES (?, ?, 'BILJ')"),
                        {idPozycji, QString::fromUtf8(p.nazwa)});
                wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ROK, KWARTAL, ID_S_BILPOZ, SPOCZ, SKON) VALUES (?, ?, ?, ?, ?, ?)"),
                        {id, rok, kwartal, idPozycji++, p.poprzedni, p.biezacy});
            } else {
                wykonaj(QStringLiteral("INSERT INTO JB%1 (IDSPRAW, ROK, KWARTAL, NAZWA, PREV, CURR) VALUES (?, ?, ?, ?, ?, ?)").arg(typ),
                        {id, rok, kwartal, QString::fromUtf8(p.nazwa), p.poprzedni, p.biezacy});
            }
        }
    }

    // Every report of the balance family with every compared position at 100
    // (A.III and A.IV of the balance sheet together).
    // (The statement of the fund in its form until the third quarter of 2008.)
    void rowneSprawozdania()
    {
        for (const QString &typ : identyfikatory().keys())
            sprawozdanie(typ);
        wykonanie(100, 100);
        pozycje(QStringLiteral("FJ"), {{"I. Fundusz jednostki na początek okresu (BO)", 100, 100},
                                       {"1.1. zysk bilansowy za rok ubiegły", 100, 100},
                                       {"2.1. strata za rok ubiegły", 100, 100},
                                       {"I.1.2. zrealizowane wydatki budżetowe", 100, 100},
                                       {"I.2.2. zrealizowane dochody budżetowe", 100, 100},
                                       {"I.2.5. pokrycie amortyzacji", 100, 100},
                                       {"I.3. wynik netto", 100, 100},
                                       {"3.a) zysk netto", 100, 100},
                                       {"3.b) strata netto", 100, 100},
                                       {"3.c) odpisy z zysku", 100, 100},
                                       {"II. Fundusz jednostki na koniec okresu (BZ)", 100, 100}});
        pozycje(QStringLiteral("ZS"), {{"D.III. Pokrycie amortyzacji", 100, 100}, {"N. Zysk (strata) netto", 100, 100}});
        pozycje(QStringLiteral("BILJ"), {{"A.I. Fundusz jednostki", 100, 100},
                                         {"A.II. Wynik finansowy netto", 100, 100},
                                         {"A.II.1.1. Zysk netto", 100, 100},
                                         {"A.II.1.2. Strata netto", 100, 100},
                                         {"A.III. Nadwyżka środków obrotowych", 60, 60},
                                         {"A.IV. Odpisy z wyniku finansowego", 40, 40}});
    }

    // Every report of the balance family in agreement, the statement of the
    // fund in its form from the fourth quarter of 2008 (its sums hold too).
    void rowneSprawozdania2008()
    {
        for (const QString &typ : identyfikatory().keys())
            sprawozdanie(typ);
        wykonanie(40, 50);
        pozycje(QStringLiteral("FJ"), {{"I. Fundusz jednostki na początek okresu (BO)", 90, 100},
                                       {"II. Zwiększenia funduszu", 10, 60},
                                       {"II.1. zysk bilansowy za rok ubiegły", 0, 10},
                                       {"II.2. zrealizowane wydatki budżetowe", 10, 50},
                                       {"III. Zmniejszenia funduszu", 0, 60},
                                       {"III.1. strata za rok ubiegły", 0, 5},
                                       {"III.2. zrealizowane dochody budżetowe", 0, 40},
                                       {"III.5. pokrycie amortyzacji", 0, 15},
                                       {"IV. Fundusz jednostki na koniec okresu (BZ)", 100, 100},
                                       {"V. Wynik finansowy netto", 5, 20},
                                       {"V.1. zysk netto (+)", 10, 20},
                                       {"V.2. strata netto (-)", 5, 0},
                                       {"VI. Nadwyżka środków obrotowych (-)", 0, 30},
                                       {"VII. Fundusz (IV+V+VI)", 95, 50}});
        pozycje(QStringLiteral("ZS"), {{"D.III. Pokrycie amortyzacji", 0, 15}, {"N. Zysk (strata) netto", 5, 20}});
        pozycje(QStringLiteral("BILJ"), {{"A.I. Fundusz jednostki", 100, 100},
                                         {"A.II. Wynik finansowy netto", 5, 20},
                                         {"A.II.1.1. Zysk netto", 10, 20},
                                         {"A.II.1.2. Strata netto", 5, 0}});
    }

    // One cross-check case: the rule, the report verified and the position
    // of that report moved by a cent (nullptr: its Rb-27S or Rb-28S row).
    struct Przypadek {
        const char *funkcja, *typ, *pozycja, *kolumna;
    };

    // Every case on reports that agree: moving the position by a cent makes
    // the rule find it, with the moved amount as the left side.
    void kazdaRegulaZnajdujeRoznice(std::initializer_list<Przypadek> przypadki, double wynikAIII = -1)
    {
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
                wartosci << QString::fromUtf8(p.pozycja);
            const auto przed = testing_support::wiersze(baza(), QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(kol, tabela, gdzie), wartosci);
            ASSERT_EQ(przed.size(), 1);
            const double stara = przed[0][0].toDouble();
            wykonaj(QStringLiteral("UPDATE %1 SET %2 = %2 + 0.01 WHERE %3").arg(tabela, kol, gdzie), wartosci);
            weryfikuj(typ);
            EXPECT_TRUE(funkcje(typ).contains(QString::fromLatin1(p.funkcja))) << funkcje(typ).join(QLatin1Char(' ')).toStdString();
            const QVariant lewa = wartosc(QStringLiteral("SELECT LEWA FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = ?"),
                                          {id, QString::fromLatin1(p.funkcja)});
            // A.III is compared together with A.IV.
            const bool zA_IV = p.pozycja && QString::fromUtf8(p.pozycja).startsWith(QStringLiteral("A.III."));
            EXPECT_NEAR(lewa.toDouble(), zA_IV ? wynikAIII : stara + 0.01, 1e-9);
            wykonaj(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(tabela, kol, gdzie), QVariantList{stara} + wartosci);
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

    QString rok, kwartal;
    int idPozycji = 9001;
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
    // The rules in force until the third quarter of 2008 (from the fourth,
    // the statement of the fund's sums would fail on this form).
    okres(QStringLiteral("08"), QStringLiteral("2"));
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
    okres(QStringLiteral("08"), QStringLiteral("2"));
    rowneSprawozdania();
    kazdaRegulaZnajdujeRoznice({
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
        // The previous year's columns.
        {"FJp_I_2_5_ZS_D_III", "FJ", "I.2.5. %", "PREV"},
        {"FJp_3a_BILJ_A_II_1_1", "FJ", "3.a) %", "PREV"},
        {"FJp_3b_BILJ_A_II_1_2", "FJ", "3.b) %", "PREV"},
        {"FJ_II_PREV_BILJ_A_I", "FJ", "II. %", "PREV"},
        {"BILJp_A_II_1_1_FJ_3a", "BILJ", "A.II.1.1. %", "SPOCZ"},
        {"BILJp_A_II_1_2_FJ_3b", "BILJ", "A.II.1.2. %", "SPOCZ"},
        {"BILJ_A_I_FJ_II_PREV", "BILJ", "A.I. %", "SPOCZ"},
        {"ZSp_D_III_FJ_I_2_5", "ZS", "D.III. %", "PREV"},
    }, 100.01);
}

TEST_F(Reguly, From2008ReportsThatAgreePassEveryRule)
{
    rowneSprawozdania2008();
    for (const QString &typ : identyfikatory().keys()) {
        SCOPED_TRACE(typ.toStdString());
        weryfikuj(typ);
        EXPECT_EQ(funkcje(typ), QStringList());
    }
}

TEST_F(Reguly, From2008EachRuleFailsWhenItsOwnPositionDiffers)
{
    rowneSprawozdania2008();
    kazdaRegulaZnajdujeRoznice({
        {"FJ8_II_PREV_SUM", "FJ", "II. %", "PREV"},
        {"FJ8_II_CURR_SUM", "FJ", "II. %", "CURR"},
        {"FJ8_III_PREV_SUM", "FJ", "III. %", "PREV"},
        {"FJ8_III_CURR_SUM", "FJ", "III. %", "CURR"},
        {"FJ8_IV_PREV_SUM", "FJ", "IV. %", "PREV"},
        {"FJ8_IV_CURR_SUM", "FJ", "IV. %", "CURR"},
        {"FJ8_VII_PREV_SUM", "FJ", "VII. %", "PREV"},
        {"FJ8_VII_CURR_SUM", "FJ", "VII. %", "CURR"},
        {"FJ8_I_BILJ_A_I", "FJ", "I. %", "CURR"},
        {"FJ8_II1_BILJ_A_II1_1", "FJ", "II.1. %", "CURR"},
        {"FJ8_II_2_W_R4", "FJ", "II.2. %", "CURR"},
        {"FJ8_III1_BILJ_AII1_2", "FJ", "III.1. %", "CURR"},
        {"FJ8_III2_D_R4", "FJ", "III.2. %", "CURR"},
        {"FJ8_III_5_ZS_D_III", "FJ", "III.5. %", "CURR"},
        {"FJ8p_III_5_ZS_D_III", "FJ", "III.5. %", "PREV"},
        {"FJ8_V_ZS_N", "FJ", "V. %", "CURR"},
        {"FJ8_V1_BILJ_A_II_1_1", "FJ", "V.1. %", "CURR"},
        {"FJ8p_V1_BILJ_A_II1_1", "FJ", "V.1. %", "PREV"},
        {"FJ8_V2_BILJ_A_II_1_2", "FJ", "V.2. %", "CURR"},
        {"FJ8p_V2_BILJ_A_II1_2", "FJ", "V.2. %", "PREV"},
        {"FJ8_IV_BILJ_A_I", "FJ", "IV. %", "CURR"},
        {"FJ8p_IV_BILJ_A_I", "FJ", "IV. %", "PREV"},
        {"BILJ8_A_I_FJ_I", "BILJ", "A.I. %", "SPOCZ"},
        {"BILJ8_A_II1_1_FJ_II1", "BILJ", "A.II.1.1. %", "SPOCZ"},
        {"BILJ8_AII1_2_FJ_III1", "BILJ", "A.II.1.2. %", "SPOCZ"},
        {"BILJ8_A_II1_1_FJ_V1", "BILJ", "A.II.1.1. %", "SKON"},
        {"BILJ8p_A_II1_1_FJ_V1", "BILJ", "A.II.1.1. %", "SPOCZ"},
        {"BILJ8_A_II1_2_FJ_V2", "BILJ", "A.II.1.2. %", "SKON"},
        {"BILJ8p_A_II1_2_FJ_V2", "BILJ", "A.II.1.2. %", "SPOCZ"},
        {"BILJ8_A_I_FJ_IV", "BILJ", "A.I. %", "SKON"},
        {"BILJ8p_A_I_FJ_IV", "BILJ", "A.I. %", "SPOCZ"},
        {"ZS8_D_III_FJ_III5", "ZS", "D.III. %", "CURR"},
        {"ZS8p_D_III_FJ_III5", "ZS", "D.III. %", "PREV"},
        {"ZS8_N_FJ_V", "ZS", "N. %", "CURR"},
        {"D8_R4_FJ_III2", "D", nullptr, "R4"},
        {"W8_R4_FJ_II_2", "W", nullptr, "R4"},
        // The net-result rules stay in force.
        {"ZS_N_BILJ_A_II_PREV", "ZS", "N. %", "PREV"},
        {"BILJ_A_II_ZS_N_CURR", "BILJ", "A.II. %", "SKON"},
    });
}

// The three statements as the program ships them (from 2011): the statement
// of the fund and the profit and loss account on the lines of their
// dictionary in force for the period, the balance sheet on the positions of
// its dictionary (those of 2018: the liabilities A of the forms from 2011
// are the same lines), with the unit's own breakdown of the other increases,
// and the unit's Rb-27S and Rb-28S each with a chapter's sum row (STATUS "1")
// over its paragraph row; all agreeing, last year's result and this year's
// a profit or a loss.
class RegulyFunduszu : public Reguly {
public:
    struct Uklad {
        const char *rok, *kwartal;
        bool zPiatym;   // the surplus IV and the fund V (until 2017); else the fund IV
        bool strata;    // both years end in a loss
    };
    static constexpr double kDochody = 4500.00, kWydatki = 244500.60, kInne = 777, kWynik1 = 186000.50, kWynik = 50, kBo = 1000;

protected:
    void zgodneSprawozdania(const Uklad &u)
    {
        // The reports of the form before.
        for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD", "JBD2", "JBW2", "JBFJ", "JBZS", "JBBILJ", "JBBLEDY"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        okres(QString::fromLatin1(u.rok), QString::fromLatin1(u.kwartal));
        for (const QString &typ : {QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("FJ"), QStringLiteral("ZS"),
                                   QStringLiteral("BILJ")})
            sprawozdanie(typ);
        // The executed revenue and expenditure: a paragraph row and its chapter's sum row.
        for (const auto &[t, typ, r4] : std::initializer_list<std::tuple<const char *, const char *, double>>{
                 {"JBD2", "D", kDochody}, {"JBW2", "W", kWydatki}})
            for (const auto &[status, par] : {std::pair{"0", "401"}, std::pair{"1", "81302"}})
                wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                                       "VALUES (?, ?, ?, '801', '80101', ?, ?, ?, ?)")
                            .arg(QString::fromLatin1(t)),
                        {identyfikatory().value(QString::fromLatin1(typ)), rok, kwartal, QString::fromLatin1(status),
                         QString::fromLatin1(par), r4, r4});
        // Last year's result and this year's: a profit, or a loss (taken
        // among this year's decreases, its line of the result positive).
        const double zysk1 = u.strata ? 0 : kWynik1, strata1 = u.strata ? kWynik1 : 0;
        const double zysk = u.strata ? 0 : kWynik, strata = u.strata ? kWynik : 0;
        const double wynik1 = zysk1 - strata1, wynik = zysk - strata, nadwyzka = u.zPiatym ? 20 : 0;
        zwiekszenia = zysk1 + kWydatki + kInne;
        zmniejszenia = strata1 + kDochody;
        bz = kBo + zwiekszenia - zmniejszenia;
        zyskNetto = zysk;
        // The lines by their order number: the current year's and the previous year's amounts.
        const QHash<int, std::pair<double, double>> kwoty{
            {100000, {kBo, kBo}},        {110000, {zwiekszenia, 0}}, {111000, {zysk1, 0}},
            {112000, {kWydatki, 0}},     {120000, {kInne, 0}},       {130000, {zmniejszenia, 0}},
            {131000, {strata1, 0}},      {132000, {kDochody, 0}},    {200000, {bz, kBo}},
            {300000, {wynik, wynik1}},   {310000, {zysk, zysk1}},    {330000, {strata, strata1}},
            {500000, {nadwyzka, 0}},     {600000, {bz + wynik - nadwyzka, kBo + wynik1}}};
        const QDate koniec = QDate(2000 + rok.toInt(), 3 * kwartal.toInt(), 1).addMonths(1).addDays(-1);
        const auto slownik = testing_support::wiersze(
            baza(), QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ FROM S_SPRPOZ WHERE TYPSPR IN ('FJ', 'FJZ', 'FJS', 'FJW') "
                                   "AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ DESC"),
            {koniec, koniec});
        ASSERT_GE(slownik.size(), 20);
        const int id = identyfikatory().value(QStringLiteral("FJ"));
        for (const auto &w : slownik) {
            const auto k = kwoty.value(w[2].toInt(), {0, 0});
            wykonaj(QStringLiteral("INSERT INTO JBFJ (IDSPRAW, ROK, KWARTAL, ID_S_SPRPO, NAZWA, KOLEJ, PREV, CURR) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, rok, kwartal, w[0], w[1], w[2], k.second, k.first});
        }
        // The other increases broken down by the unit (named as it likes).
        wykonaj(QStringLiteral("INSERT INTO JBFJ (IDSPRAW, ROK, KWARTAL, ID_S_SPRPO, NAZWA, KOLEJ, PREV, CURR) "
                               "VALUES (?, ?, ?, -1, '1. Darowizna', 119001, 0, ?)"),
                {id, rok, kwartal, kInne});
        // The profit and loss account: every line of the period, the net
        // result ("N." until 2017, "L." since) holding both years' results.
        const auto zs = testing_support::wiersze(
            baza(), QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT FROM S_SPRPOZ WHERE TYPSPR = 'ZS' AND DPOCZ <= ? "
                                   "AND DKON >= ? ORDER BY KOLEJ"),
            {koniec, koniec});
        ASSERT_GE(zs.size(), 20);
        int netto = 0;
        for (const auto &w : zs) {
            const bool wynikNetto = w[1].toString().contains(QStringLiteral("Zysk (strata) netto"));
            netto += wynikNetto ? 1 : 0;
            wykonaj(QStringLiteral("INSERT INTO JBZS (IDSPRAW, ROK, KWARTAL, ID_S_SPRPO, NAZWA, KOLEJ, PARENT, PREV, CURR) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {identyfikatory().value(QStringLiteral("ZS")), rok, kwartal, w[0], w[1], w[2], w[3],
                     wynikNetto ? wynik1 : 0.0, wynikNetto ? wynik : 0.0});
        }
        ASSERT_EQ(netto, 1);
        // The balance sheet: the fund, the result with its profit and its
        // loss (kept negative), "A. Fundusze" their sum, an asset as large, and
        // the totals of both sides.
        const struct {
            int idS;
            double spocz, skon;
        } bilans[] = {{1, kBo + wynik1, bz + wynik},  {2, kBo + wynik1, bz + wynik}, {53, kBo + wynik1, bz + wynik},
                      {17, kBo + wynik1, bz + wynik}, {18, kBo, bz},                 {19, wynik1, wynik},
                      {240, zysk1, zysk},             {241, -strata1, -strata},      {54, kBo + wynik1, bz + wynik}};
        for (const auto &b : bilans)
            wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ROK, KWARTAL, ID_S_BILPOZ, SPOCZ, SKON) VALUES (?, ?, ?, ?, ?, ?)"),
                    {identyfikatory().value(QStringLiteral("BILJ")), rok, kwartal, b.idS, b.spocz, b.skon});
    }

    // The left and right amounts of the report's finding of `funkcja` (empty: none).
    QList<double> znalezisko(const QString &typ, const char *funkcja)
    {
        const auto r = testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA, PRAWA FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = ?"),
                                                {identyfikatory().value(typ), QString::fromLatin1(funkcja)});
        return r.size() == 1 ? QList<double>{r[0][0].toDouble(), r[0][1].toDouble()} : QList<double>{};
    }

    double zwiekszenia = 0, zmniejszenia = 0, bz = 0, zyskNetto = 0;
};

const RegulyFunduszu::Uklad kUkladyFunduszu[] = {
    {"19", "4", false, false}, {"24", "4", false, true}, {"15", "4", true, true}, {"11", "2", true, false}};

TEST_F(RegulyFunduszu, AStatementThatAgreesPassesInEveryForm)
{
    for (const Uklad &u : kUkladyFunduszu) {
        SCOPED_TRACE(u.rok);
        ASSERT_NO_FATAL_FAILURE(zgodneSprawozdania(u));
        for (const QString &typ : {QStringLiteral("FJ"), QStringLiteral("BILJ"), QStringLiteral("ZS")}) {
            SCOPED_TRACE(typ.toStdString());
            weryfikuj(typ);
            EXPECT_EQ(funkcje(typ), QStringList());
        }
        for (const QString &typ : {QStringLiteral("D"), QStringLiteral("W")}) {
            weryfikuj(typ);
            EXPECT_EQ(funkcje(typ).filter(QStringLiteral("FJ")), QStringList()) << typ.toStdString();
        }
    }
}

// Each cross-check with the unit's Rb-27S and Rb-28S compares the line with
// the executed total (its sum row not counted again); a line moved by a cent
// is found by its own rules, the totals against their items.
TEST_F(RegulyFunduszu, EachLineIsComparedWithWhatItMustEqual)
{
    struct Przypadek {
        int kolej;
        const char *funkcja;
        double lewa, prawa;   // the finding's sides once the line holds a cent more
    };
    for (const Uklad &u : kUkladyFunduszu) {
        SCOPED_TRACE(u.rok);
        ASSERT_NO_FATAL_FAILURE(zgodneSprawozdania(u));
        for (const Przypadek &p : {Przypadek{112000, "FJ8_II_2_W_R4", kWydatki + 0.01, kWydatki},
                                   Przypadek{112000, "FJ8_II_CURR_SUM", zwiekszenia, zwiekszenia + 0.01},
                                   Przypadek{132000, "FJ8_III2_D_R4", kDochody + 0.01, kDochody},
                                   Przypadek{132000, "FJ8_III_CURR_SUM", zmniejszenia, zmniejszenia + 0.01},
                                   Przypadek{100000, "FJ8_IV_CURR_SUM", bz, bz + 0.01},
                                   Przypadek{310000, "FJ8_V1_BILJ_A_II_1_1", zyskNetto + 0.01, zyskNetto}}) {
            SCOPED_TRACE(p.funkcja);
            const char *gdzie = "IDSPRAW = ? AND KOLEJ = ?";
            wykonaj(QStringLiteral("UPDATE JBFJ SET CURR = CURR + 0.01 WHERE %1").arg(QLatin1String(gdzie)),
                    {identyfikatory().value(QStringLiteral("FJ")), p.kolej});
            weryfikuj(QStringLiteral("FJ"));
            const QList<double> z = znalezisko(QStringLiteral("FJ"), p.funkcja);
            ASSERT_EQ(z.size(), 2) << funkcje(QStringLiteral("FJ")).join(QLatin1Char(' ')).toStdString();
            EXPECT_NEAR(z[0], p.lewa, 1e-6);
            EXPECT_NEAR(z[1], p.prawa, 1e-6);
            // The field as the form captions the column.
            EXPECT_EQ(wartosc(QStringLiteral("SELECT POLEOPIS FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = ?"),
                              {identyfikatory().value(QStringLiteral("FJ")), QString::fromLatin1(p.funkcja)})
                          .toString()
                          .trimmed(),
                      QStringLiteral("Stan na koniec roku bieżącego"));
            wykonaj(QStringLiteral("UPDATE JBFJ SET CURR = CURR - 0.01 WHERE %1").arg(QLatin1String(gdzie)),
                    {identyfikatory().value(QStringLiteral("FJ")), p.kolej});
        }
        // The Rb-27S and Rb-28S verified: their executed totals against the statement.
        for (const auto &[typ, tabela, funkcja, suma] :
             std::initializer_list<std::tuple<const char *, const char *, const char *, double>>{
                 {"D", "JBD2", "D8_R4_FJ_III2", kDochody}, {"W", "JBW2", "W8_R4_FJ_II_2", kWydatki}}) {
            wykonaj(QStringLiteral("UPDATE %1 SET R4 = R4 + 0.01, R1 = R1 + 0.01 WHERE IDSPRAW = ?").arg(QLatin1String(tabela)),
                    {identyfikatory().value(QString::fromLatin1(typ))});
            weryfikuj(QString::fromLatin1(typ));
            const QList<double> z = znalezisko(QString::fromLatin1(typ), funkcja);
            ASSERT_EQ(z.size(), 2) << funkcja;
            EXPECT_NEAR(z[0], suma + 0.01, 1e-6) << funkcja;
            EXPECT_NEAR(z[1], suma, 1e-6) << funkcja;
            wykonaj(QStringLiteral("UPDATE %1 SET R4 = R4 - 0.01, R1 = R1 - 0.01 WHERE IDSPRAW = ?").arg(QLatin1String(tabela)),
                    {identyfikatory().value(QString::fromLatin1(typ))});
        }
    }
}

// A line of the balance sheet or of the profit and loss account moved by a
// cent is read where the form has it: each report verified finds exactly the
// rules that compare that line (the balance sheet's own totals among them).
TEST_F(RegulyFunduszu, ALineOfTheBalanceSheetOrTheAccountIsFoundInItsOwnForm)
{
    struct Przypadek {
        const char *typ, *kolumna;
        int pozycja;   // ID_S_BILPOZ of the balance sheet; 0: the account's net result
        QStringList fj, bilj, zs;
    };
    const Przypadek przypadki[] = {
        // "I. Fundusz jednostki" (A.I), "1. Zysk netto (+)" (A.II.1.1 of 2008),
        // "2. Strata netto (-)" (A.II.1.2), "II. Wynik finansowy netto" (A.II).
        {"BILJ", "SPOCZ", 18, {"FJ8_I_BILJ_A_I", "FJ8p_IV_BILJ_A_I"}, {"BILJ8_A_I_FJ_I", "BILJ8p_A_I_FJ_IV"}, {}},
        {"BILJ", "SKON", 240, {"FJ8_V1_BILJ_A_II_1_1"}, {"BILJ8_A_II1_1_FJ_V1"}, {}},
        {"BILJ", "SPOCZ", 241, {"FJ8_III1_BILJ_AII1_2", "FJ8p_V2_BILJ_A_II1_2"}, {"BILJ8_AII1_2_FJ_III1", "BILJ8p_A_II1_2_FJ_V2"}, {}},
        {"BILJ", "SKON", 19, {}, {"BILJ_A_II_ZS_N_CURR"}, {"ZS_N_BILJ_A_II_CURR"}},
        // "Suma aktywów" and "A. Fundusze", a top line of the liabilities.
        {"BILJ", "SKON", 53, {}, {"BILJ_SUMY_AP_SKON", "BILJ_SUMA_A_SKON"}, {}},
        {"BILJ", "SPOCZ", 17, {}, {"BILJ_SUMA_P_SPOCZ"}, {}},
        {"ZS", "CURR", 0, {"FJ8_V_ZS_N"}, {"BILJ_A_II_ZS_N_CURR"}, {"ZS8_N_FJ_V", "ZS_N_BILJ_A_II_CURR"}},
        {"ZS", "PREV", 0, {}, {"BILJ_A_II_ZS_N_PREV"}, {"ZS_N_BILJ_A_II_PREV"}},
    };
    for (const Uklad &u : kUkladyFunduszu) {
        SCOPED_TRACE(u.rok);
        ASSERT_NO_FATAL_FAILURE(zgodneSprawozdania(u));
        for (const Przypadek &p : przypadki) {
            SCOPED_TRACE(std::string(p.typ) + " " + p.kolumna + " " + std::to_string(p.pozycja));
            const QString zmiana = p.pozycja ? QStringLiteral("UPDATE JBBILJ SET %1 = %1 + ? WHERE IDSPRAW = ? AND ID_S_BILPOZ = ?")
                                             : QStringLiteral("UPDATE JBZS SET %1 = %1 + ? WHERE IDSPRAW = ? AND NAZWA LIKE ?");
            const QVariant gdzie = p.pozycja ? QVariant(p.pozycja) : QVariant(QStringLiteral("_. Zysk (strata) netto%"));
            const int id = identyfikatory().value(QString::fromLatin1(p.typ));
            wykonaj(zmiana.arg(QLatin1String(p.kolumna)), {0.01, id, gdzie});
            for (const auto &[typ, oczekiwane] : {std::pair{QStringLiteral("FJ"), p.fj}, std::pair{QStringLiteral("BILJ"), p.bilj},
                                                  std::pair{QStringLiteral("ZS"), p.zs}}) {
                weryfikuj(typ);
                QStringList o = oczekiwane, f = funkcje(typ);
                o.sort();
                f.sort();
                EXPECT_EQ(f, o) << typ.toStdString();
            }
            wykonaj(zmiana.arg(QLatin1String(p.kolumna)), {-0.01, id, gdzie});
        }
    }
}

// A chapter's executed expenditure above its plan is told with the chapter's
// amounts, its sum row not counted again.
TEST_F(Reguly, AChaptersPlanIsComparedWithItsRowsOnly)
{
    sprawozdanie(QStringLiteral("W"));
    for (const auto &[status, par, r1, r4] : std::initializer_list<std::tuple<const char *, const char *, double, double>>{
             {"0", "401", 100, 80}, {"0", "411", 50, 90.5}, {"1", "81613", 150, 170.5}})
        wykonaj(QStringLiteral("INSERT INTO JBW2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                               "VALUES (?, '19', '4', '801', '80101', ?, ?, ?, ?)"),
                {identyfikatory().value(QStringLiteral("W")), QString::fromLatin1(status), QString::fromLatin1(par), r1, r4});
    weryfikuj(QStringLiteral("W"));
    const auto r = testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA, PRAWA, ROZDZIAL FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'W_R4_PLAN_ROZDZ'"),
                                            {identyfikatory().value(QStringLiteral("W"))});
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0][0].toDouble(), 170.5);
    EXPECT_DOUBLE_EQ(r[0][1].toDouble(), 150);
    EXPECT_EQ(r[0][2].toString().trimmed(), QStringLiteral("80101"));
}

// The paragraphs of an Rb-28S against the dictionary: a chapter's sum row,
// whose PAR holds the chapter's control number, is no paragraph to look up.
TEST_F(Reguly, AChaptersSumRowIsNoParagraphOfTheClassification)
{
    sprawozdanie(QStringLiteral("W"));
    wykonaj(QStringLiteral("INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES ('401', 0, 'Wynagrodzenia', 'GMPWZ', ?, ?)"),
            {QDate(2000, 1, 1), QDate(2080, 12, 31)});
    for (const auto &[status, par] : {std::pair{"0", "401"}, std::pair{"0", "999"}, std::pair{"1", "81302"}})
        wykonaj(QStringLiteral("INSERT INTO JBW2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                               "VALUES (?, '19', '4', '801', '80101', ?, ?, 10, 10)"),
                {identyfikatory().value(QStringLiteral("W")), QString::fromLatin1(status), QString::fromLatin1(par)});
    weryfikuj(QStringLiteral("W"));
    const auto r = testing_support::wiersze(baza(), QStringLiteral("SELECT PAR FROM JBBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'W_KLAS_PAR'"),
                                            {identyfikatory().value(QStringLiteral("W"))});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toString().trimmed(), QStringLiteral("999"));
}

TEST_F(Reguly, CrossCheckWithoutTheOtherReportIsNotMade)
{
    sprawozdanie(QStringLiteral("D"));
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4) VALUES (?, '19', '4', '801', '80101', '401', 1, 5)"),
            {identyfikatory().value(QStringLiteral("D"))});
    weryfikuj(QStringLiteral("D"));
    EXPECT_EQ(funkcje(QStringLiteral("D")), QStringList());
}

// Tax income lost and tax reliefs (row rules of P) against the unit's Rb-27S:
// every field of reliefs n (rows 4 to 11) at n (R, instalments) and n + 0.5
// (Z, remissions), each the sum of its tax's paragraph in the Rb-27S.
TEST_F(Reguly, LostTaxIncomeAndTaxReliefs)
{
    const std::pair<int, const char *> paragrafy[] = {{4, "0320"}, {5, "031"}, {6, "0330"}, {7, "034"},
                                                      {8, "0350"}, {9, "050"}, {10, "0410"}, {11, "046"}};
    auto dochody = [&] {
        sprawozdanie(QStringLiteral("D"));
        for (const auto &[n, par] : paragrafy) {
            // Paragraph 031 in the two chapters the 2007 rule names.
            const QList<std::pair<const char *, double>> czesci =
                n == 5 ? QList<std::pair<const char *, double>>{{"75615", 0.4}, {"75616", 0.6}}
                       : QList<std::pair<const char *, double>>{{"75618", 1}};
            for (const auto &[rozdzial, udzial] : czesci)
                wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R11R, R11Z) "
                                       "VALUES (?, '19', '4', '756', ?, ?, ?, ?)"),
                        {identyfikatory().value(QStringLiteral("D")), QString::fromLatin1(rozdzial), QString::fromLatin1(par),
                         n * udzial, (n + 0.5) * udzial});
        }
    };
    naglowek(606, QStringLiteral("P"));
    db::MemTable p2;
    p2.addField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    p2.addField(QStringLiteral("ROK"), db::FieldType::String, 2);
    p2.addField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
    QStringList pola{QStringLiteral("U1"), QStringLiteral("U4"), QStringLiteral("U5"), QStringLiteral("U6"), QStringLiteral("U7")};
    for (const char *n : {"4", "5", "6", "7", "8", "9", "10", "11", "111", "1P"})
        for (const char *k : {"R", "Z"})
            pola << QStringLiteral("UUU%1%2").arg(QString::fromLatin1(n), QString::fromLatin1(k));
    for (const QString &n : pola)
        p2.addField(n, db::FieldType::Float);
    p2.createTable();
    modul->PodlaczZrodlo(QStringLiteral("P2"), &p2);
    auto zgodny = [] {
        QHash<QString, double> w{{QStringLiteral("U1"), 10}, {QStringLiteral("U4"), 1}, {QStringLiteral("U5"), 2},
                                 {QStringLiteral("U6"), 3}, {QStringLiteral("U7"), 4}};
        for (int n = 4; n <= 11; ++n) {
            w[QStringLiteral("UUU%1R").arg(n)] = n;
            w[QStringLiteral("UUU%1Z").arg(n)] = n + 0.5;
        }
        w[QStringLiteral("UUU1PR")] = 60;
        w[QStringLiteral("UUU1PZ")] = 64;
        w[QStringLiteral("UUU111R")] = 1;
        w[QStringLiteral("UUU111Z")] = 1;
        return w;
    };
    struct Przypadek {
        const char *pole;
        double wartosc;
        QStringList funkcje;
        bool bezDochodow = false;
    } przypadki[] = {
        {"U1", 10, {}},
        {"U1", 10.01, {QStringLiteral("P_U1_3")}},
        {"UUU4R", 4.01, {QStringLiteral("P_UUU1PR_1"), QStringLiteral("P_UUU4R_2")}},
        {"UUU10Z", -1, {QStringLiteral("P_UUU10Z_1"), QStringLiteral("P_UUU10Z_2"), QStringLiteral("P_UUU1PZ_1")}},
        {"UUU111R", 11.01, {QStringLiteral("P_UUU111R_2")}},
        {"UUU111Z", -1, {QStringLiteral("P_UUU111Z_1")}},
        {"UUU1PZ", 64.01, {QStringLiteral("P_UUU1PZ_1")}},
        {"UUU1PR", -60, {QStringLiteral("P_UUU1PR_1"), QStringLiteral("P_UUU1PR_2")}},
        // Two rules of each of these names (of 2007 and of 2010).
        {"UUU5R", 5.01, {QStringLiteral("P_UUU1PR_1"), QStringLiteral("P_UUU5R_1"), QStringLiteral("P_UUU5R_1"), QStringLiteral("P_UUU5R_2")}},
        {"UUU5Z", -5.5, {QStringLiteral("P_UUU1PZ_1"), QStringLiteral("P_UUU5Z_1"), QStringLiteral("P_UUU5Z_1"), QStringLiteral("P_UUU5Z_2")}},
        // Without the unit's Rb-27S the sums are not compared.
        {"UUU4R", 4.01, {QStringLiteral("P_UUU1PR_1")}, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(p.pole)).arg(p.wartosc).toStdString());
        wykonaj(QStringLiteral("DELETE FROM JBD2"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {identyfikatory().value(QStringLiteral("D"))});
        if (!p.bezDochodow)
            dochody();
        auto w = zgodny();
        w[QString::fromLatin1(p.pole)] = p.wartosc;
        QVariantList rekord{606, QStringLiteral("19"), QStringLiteral("4")};
        for (const QString &n : pola)
            rekord << w.value(n);
        p2.emptyTable();
        p2.appendRecord(rekord);
        EXPECT_EQ(sprawdz(606, QStringLiteral("P"), plikRegul()), p.funkcje.isEmpty()) << modul->OstatniBlad().toStdString();
        QStringList f;
        for (const auto &r : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA FROM JBBLEDY WHERE IDSPRAW = 606")))
            f << r[0].toString().trimmed();
        f.sort();
        QStringList oczekiwane = p.funkcje;
        oczekiwane.sort();
        EXPECT_EQ(f, oczekiwane);
    }
}

// The liabilities report from 2008 (row rules of Z): the condition each rule
// row states in its WYRAZENIE ("E1>=E11+E12", "E1.2KC>=0"), read as the
// field, the relation and the fields of the sum (none: zero).
namespace {

struct WarunekZ {
    QString funkcja, lewa, relacja;
    QStringList prawa;
};

WarunekZ warunekZ(const QString &funkcja, QString wyrazenie)
{
    // "E1.2KC" names the field E12KC.
    wyrazenie.remove(QLatin1Char(' ')).replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")), QStringLiteral("\\1\\2"));
    const QString relacja = wyrazenie.contains(QLatin1String(">=")) ? QStringLiteral(">=") : QStringLiteral("=");
    const QStringList strony = wyrazenie.split(relacja);
    WarunekZ w{funkcja, strony.value(0), relacja, strony.value(1).split(QLatin1Char('+'))};
    if (w.prawa == QStringList{QStringLiteral("0")})
        w.prawa.clear();
    return w;
}

qint64 centy(double v) { return std::llround(v * 100); }

double sumaPrawej(const WarunekZ &w, const QHash<QString, double> &wiersz)
{
    double s = 0;
    for (const QString &p : w.prawa)
        s += wiersz.value(p);
    return s;
}

bool spelnionyZ(const WarunekZ &w, const QHash<QString, double> &wiersz)
{
    const qint64 l = centy(wiersz.value(w.lewa)), p = centy(sumaPrawej(w, wiersz));
    return w.relacja == QLatin1String("=") ? l == p : l >= p;
}

// A row of the liabilities report where every rule holds, most sums exactly:
// every row of section E is a multiple of one set of columns (the domestic
// total the sum of its columns, the public sector the sum of groups I to IV,
// the foreign total of its two columns), E1 = E1.1 + E1.2 and the like, E the
// sum of E1 to E4; section F alike. Amounts carry cents.
QHash<QString, double> zgodnyWierszZ()
{
    const std::pair<const char *, double> kolumnyE[] = {
        {"", 83.21},  {"KO", 59.96}, {"KF", 11.10}, {"KR", 1.11}, {"KP", 2.22}, {"KS", 3.33}, {"KU", 4.44},  {"KC", 5.55},
        {"KK", 6.66}, {"KI", 7.77},  {"KB", 8.88},  {"KG", 9.99}, {"KD", 10.01}, {"ZO", 23.25}, {"ZZ", 11.12}, {"ZF", 12.13}};
    const std::pair<const char *, int> wierszeE[] = {{"E11", 1}, {"E12", 2}, {"E1", 3}, {"E21", 1}, {"E22", 3}, {"E2", 4},
                                                     {"E3", 1},  {"E41", 2}, {"E42", 1}, {"E4", 3},  {"E", 11}};
    const std::pair<const char *, double> kolumnyF[] = {{"", 15.55}, {"F", 10.10}, {"R", 1.01}, {"P", 2.02},
                                                        {"S", 3.03}, {"U", 4.04},  {"I", 5.45}};
    const std::pair<const char *, int> wierszeF[] = {{"F2", 1}, {"F8", 2}, {"F12", 3}};
    QHash<QString, double> w;
    auto wypelnij = [&w](const auto &wiersze, const auto &kolumny) {
        for (const auto &[wiersz, krotnosc] : wiersze)
            for (const auto &[kolumna, kwota] : kolumny)
                w[QString::fromLatin1(wiersz) + QString::fromLatin1(kolumna)] = std::round(krotnosc * kwota * 100) / 100;
    };
    wypelnij(wierszeE, kolumnyE);
    wypelnij(wierszeF, kolumnyF);
    return w;
}

} // namespace

// Every rule of the liabilities report from 2008, on a row where all hold and
// then with the rule's own field moved: a cent below its sum (or to -0.01
// where it may not be negative) fails the rule, and with it exactly the rules
// whose WYRAZENIE that row breaks; less than half a cent fails nothing.
// In two halves, each moving every other rule's field (the first also checks
// the agreeing row, the cases worked out by hand and a finding's texts), so
// that the two run side by side.
class RegulyZobowiazan : public Reguly {
protected:
    void sprawdzOd2008(int polowa);
};

TEST_F(RegulyZobowiazan, LiabilitiesFrom2008)
{
    sprawdzOd2008(0);
}

TEST_F(RegulyZobowiazan, LiabilitiesFrom2008SecondHalfOfTheRules)
{
    sprawdzOd2008(1);
}

void RegulyZobowiazan::sprawdzOd2008(int polowa)
{
    naglowek(608, QStringLiteral("Z"));
    QList<WarunekZ> warunki;
    // The rules of the form of 2008 (the program's own sums of the year's
    // report of 2007, in force on 2008-01-01 alone, are not of them).
    for (const auto &r : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA, WYRAZENIE FROM JBS_BLEDY WHERE TYPSPR = 'Z' "
                                                                          "AND DPOCZ = ? AND DKON > ? ORDER BY KOLEJN, FUNKCJA"),
                                                  {QDate(2008, 1, 1), QDate(2008, 1, 1)}))
        warunki << warunekZ(r[0].toString().trimmed(), r[1].toString());
    ASSERT_EQ(warunki.size(), 162);

    const QHash<QString, double> zgodny = zgodnyWierszZ();
    for (const WarunekZ &w : std::as_const(warunki)) {
        const QStringList uzyte = QStringList(w.prawa) << w.lewa;
        for (const QString &p : uzyte)
            ASSERT_TRUE(zgodny.contains(p)) << w.funkcja.toStdString() << " " << p.toStdString();
    }
    const QStringList pola = zgodny.keys();
    db::MemTable z2;
    z2.addField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    z2.addField(QStringLiteral("ROK"), db::FieldType::String, 2);
    z2.addField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
    for (const QString &n : pola)
        z2.addField(n, db::FieldType::Float);
    z2.createTable();

    // The sorted FUNKCJA of the findings of a verification of the row.
    auto zweryfikuj = [&](const QString &rok, const QString &kwartal, const QHash<QString, double> &w) {
        // A new period needs a module of its own (the rules in force differ);
        // within one period the module keeps its compiled rules.
        if (rok != this->rok || kwartal != this->kwartal)
            okres(rok, kwartal);
        modul->PodlaczZrodlo(QStringLiteral("Z2"), &z2);
        QVariantList rekord{608, rok, kwartal};
        for (const QString &n : pola)
            rekord << w.value(n);
        z2.emptyTable();
        z2.appendRecord(rekord);
        const bool wynik = sprawdz(608, QStringLiteral("Z"), plikRegul());
        EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
        QStringList f;
        for (const auto &r : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA FROM JBBLEDY WHERE IDSPRAW = 608")))
            f << r[0].toString().trimmed();
        f.sort();
        EXPECT_EQ(wynik, f.isEmpty());
        return f;
    };
    auto oczekiwane = [&](const QHash<QString, double> &w) {
        QStringList f;
        for (const WarunekZ &z : std::as_const(warunki))
            if (!spelnionyZ(z, w))
                f << z.funkcja;
        f.sort();
        return f;
    };

    if (polowa == 0) {
        EXPECT_EQ(zweryfikuj(QStringLiteral("19"), QStringLiteral("4"), zgodny), QStringList());

        // A few cases worked out by hand (they keep the reading of WYRAZENIE above honest).
        struct Przypadek {
            const char *rok, *kwartal, *pole;
            double wartosc;
            QStringList funkcje;
        } przypadki[] = {
            {"19", "4", "E", 915.31 + 0.01, {QStringLiteral("Z9_E_4")}},
            {"19", "4", "E", 915.31 + 0.004, {}},
            {"19", "4", "E12KC", -0.01, {QStringLiteral("Z9_E12KC_1")}},
            {"19", "4", "E12KU", 8.88 + 0.01, {QStringLiteral("Z9_E11E12KU"), QStringLiteral("Z9_E12KF_2")}},
            {"19", "4", "EKK", 73.26 - 0.01, {QStringLiteral("Z9_EKK_SumWier")}},
            {"19", "4", "F2I", 5.45 + 0.01, {QStringLiteral("Z9_F2_SumKol")}},
            {"19", "4", "F8", -0.01, {QStringLiteral("Z9_F8"), QStringLiteral("Z9_F8_SumKol")}},
            // In force from 2008: the third quarter of 2007 is verified on
            // 2007-10-01, the last on the first day of 2008.
            {"07", "3", "F8", -0.01, {}},
            {"07", "4", "F8", -0.01, {QStringLiteral("Z9_F8"), QStringLiteral("Z9_F8_SumKol")}},
        };
        for (const auto &p : przypadki) {
            SCOPED_TRACE(QStringLiteral("%1/%2 %3 %4").arg(QString::fromLatin1(p.rok), QString::fromLatin1(p.kwartal),
                                                         QString::fromLatin1(p.pole)).arg(p.wartosc).toStdString());
            auto w = zgodny;
            w[QString::fromLatin1(p.pole)] = p.wartosc;
            EXPECT_EQ(zweryfikuj(QString::fromLatin1(p.rok), QString::fromLatin1(p.kwartal), w), p.funkcje);
        }

        // A finding carries both sides and the rule's message.
        const auto b = testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA, PRAWA, OPIS FROM JBBLEDY WHERE IDSPRAW = 608 AND FUNKCJA = 'Z9_F8'"));
        ASSERT_EQ(b.size(), 1);
        EXPECT_NEAR(b[0][0].toDouble(), -0.01, 1e-9);
        EXPECT_NEAR(b[0][1].toDouble(), 0, 1e-9);
        EXPECT_TRUE(b[0][2].toString().startsWith(QStringLiteral("F2 kol.2; Wartość nominalna wymagalnych zobow."))) << b[0][2].toString().toStdString();
    }

    // Every rule on its own field (this half's rules).
    for (qsizetype i = polowa; i < warunki.size(); i += 2) {
        const WarunekZ &z = warunki.at(i);
        SCOPED_TRACE(z.funkcja.toStdString());
        const double podstawa = z.prawa.isEmpty() ? 0 : zgodny.value(z.lewa);
        for (const double o : {0.01, 0.004}) {
            auto w = zgodny;
            w[z.lewa] = podstawa - o;
            const QStringList f = zweryfikuj(QStringLiteral("19"), QStringLiteral("4"), w);
            EXPECT_EQ(f, oczekiwane(w));
            EXPECT_EQ(f.contains(z.funkcja), o > 0.005);
            if (o > 0.005) {
                // The finding carries the field and the sum, to the cent.
                const auto s = testing_support::wiersze(
                    baza(), QStringLiteral("SELECT LEWA, PRAWA FROM JBBLEDY WHERE IDSPRAW = 608 AND FUNKCJA = ?"), {z.funkcja});
                ASSERT_EQ(s.size(), 1);
                EXPECT_EQ(centy(s[0][0].toDouble()), centy(podstawa - o));
                EXPECT_EQ(centy(s[0][1].toDouble()), centy(sumaPrawej(z, w)));
            }
        }
    }
}

// Commitments, executed expenditure and liabilities of a row against its plan (a warning).
TEST_F(Reguly, CommitmentsExpenditureAndLiabilitiesWithinPlan)
{
    sprawozdanie(QStringLiteral("W"));
    const int id = identyfikatory().value(QStringLiteral("W"));
    struct Przypadek {
        double r1, r4, r10, r11;
        bool zly;
    } przypadki[] = {
        {100, 50, 30, 20, false}, {100, 50, 30, 20.01, true}, {100, 0, 0, 0, false}, {0, 0, 0.01, 0, true}, {0, 0, 0, 0, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.r11);
        wykonaj(QStringLiteral("DELETE FROM JBW2"));
        wykonaj(QStringLiteral("INSERT INTO JBW2 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, R1, R4, R10, R11) "
                               "VALUES (?, '19', '4', '801', '80101', '401', ?, ?, ?, ?)"),
                {id, p.r1, p.r4, p.r10, p.r11});
        weryfikuj(QStringLiteral("W"));
        EXPECT_EQ(funkcje(QStringLiteral("W")).contains(QStringLiteral("W_R1vsR4R10R11_2010")), p.zly)
            << funkcje(QStringLiteral("W")).join(QLatin1Char(' ')).toStdString();
    }
}

// Rb-30: net current assets at the start (K110) and at the end (P130) of the
// period as in part C (W070).
TEST_F(Reguly, NetCurrentAssetsOfRb30)
{
    sprawozdanie(QStringLiteral("RB30"));
    const int id = identyfikatory().value(QStringLiteral("RB30"));
    struct Przypadek {
        double k110R4, w070R1, w070R4, p130R4;
        QStringList funkcje;
    } przypadki[] = {
        {50, 50, 80, 80, {}},
        {50.01, 50, 80, 80, {QStringLiteral("RB30_K110_6")}},
        {50, 50, 80, 79.99, {QStringLiteral("RB30_P130_6")}},
        {50, 49, 81, 80, {QStringLiteral("RB30_K110_6"), QStringLiteral("RB30_P130_6")}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.k110R4);
        wykonaj(QStringLiteral("DELETE FROM JBRB30"));
        for (const auto &[kod, par, r1, r4] : std::initializer_list<std::tuple<const char *, const char *, double, double>>{
                 {"K", "110", 0, p.k110R4}, {"W", "010", p.w070R1, p.w070R4}, {"W", "070", p.w070R1, p.w070R4},
                 {"P", "130", 0, p.p130R4}, {"P", "120", 7, 7}})
            wykonaj(QStringLiteral("INSERT INTO JBRB30 (IDSPRAW, ROK, KWARTAL, KOD, PAR, R1, R4) VALUES (?, '19', '4', ?, ?, ?, ?)"),
                    {id, QString::fromLatin1(kod), QString::fromLatin1(par), r1, r4});
        weryfikuj(QStringLiteral("RB30"));
        EXPECT_EQ(funkcje(QStringLiteral("RB30")), p.funkcje);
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
    EXPECT_EQ(funkcje(QStringLiteral("W")), QStringList({QStringLiteral("W_R1vsR4R10R11_2010"), QStringLiteral("W_R4_PLAN")}));
    EXPECT_EQ(ilosci(id), QList<int>({0, 2, 0}));

    // The chapter above its plan by a cent: an error; a chapter of another section: a classification error.
    wiersz("801", "80101", "430", 0, 0.01);
    wiersz("801", "85201", "401", 1, 1);
    weryfikuj(QStringLiteral("W"));
    EXPECT_EQ(funkcje(QStringLiteral("W")),
              QStringList({QStringLiteral("W_KLASYFIKACJA"), QStringLiteral("W_R1vsR4R10R11_2010"), QStringLiteral("W_R1vsR4R10R11_2010"),
                           QStringLiteral("W_R4_PLAN"), QStringLiteral("W_R4_PLAN"), QStringLiteral("W_R4_PLAN_ROZDZ")}));
    EXPECT_EQ(ilosci(id), QList<int>({2, 4, 0}));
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

// The classification of the Rb-27S and Rb-28S rows against the dictionaries
// in force on the last day of the period (2019-12-31; the rules themselves
// are those of the day after), paragraphs also for the kind of the JST.
TEST_F(Reguly, ClassificationInForceOnTheLastDayOfThePeriod)
{
    const QDate zawsze(2000, 1, 1), otwarte(2080, 12, 31), ostatni(2019, 12, 31);
    for (const auto &[dzial, dpocz, dkon] : std::initializer_list<std::tuple<const char *, QDate, QDate>>{
             {"756", zawsze, otwarte}, {"801", zawsze, ostatni}, {"900", zawsze, ostatni.addDays(-1)}, {"700", ostatni.addDays(1), otwarte}})
        wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, DPOCZ, DKON) VALUES (?, ?, ?)"), {QString::fromLatin1(dzial), dpocz, dkon});
    for (const auto &[dzial, rozdzial] : std::initializer_list<std::pair<const char *, const char *>>{
             {"756", "75615"}, {"756", "75616"}, {"801", "80101"}, {"900", "90001"}, {"700", "70005"}})
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), zawsze, otwarte});
    for (const auto &[tabela, par, hist, gpw, dpocz, dkon] :
         std::initializer_list<std::tuple<const char *, const char *, int, const char *, QDate, QDate>>{
             {"S_PARD", "031", 0, "GMPW", zawsze, otwarte},
             {"S_PARD", "041", 0, "P", zawsze, otwarte},
             // Out of force before the period's end, in force again after it.
             {"S_PARD", "069", 0, "GMPW", zawsze, QDate(2018, 12, 31)},
             {"S_PARD", "069", 1, "GMPW", ostatni.addDays(1), otwarte},
             {"S_PARW", "401", 0, "GPW", zawsze, otwarte}})
        wykonaj(QStringLiteral("INSERT INTO %1 (PAR, HIST, GPW, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?)").arg(QString::fromLatin1(tabela)),
                {QString::fromLatin1(par), hist, QString::fromLatin1(gpw), dpocz, dkon});
    for (const auto &[tabela, par4] : std::initializer_list<std::pair<const char *, const char *>>{
             {"S_PARD4", "0"}, {"S_PARW4", "0"}, {"S_PARW4", "2"}})
        wykonaj(QStringLiteral("INSERT INTO %1 (PAR4) VALUES (?)").arg(QString::fromLatin1(tabela)), {QString::fromLatin1(par4)});
    sprawozdanie(QStringLiteral("D"));
    sprawozdanie(QStringLiteral("W"));

    struct Wiersz {
        const char *dzial, *rozdzial, *par, *par4;
    };
    // Rows of a report of the type; FUNKCJA of its findings.
    auto weryfikujWiersze = [&](const QString &typ, const QString &jst, std::initializer_list<Wiersz> wiersze) {
        const QString tabela = typ == QLatin1String("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2");
        wykonaj(QStringLiteral("DELETE FROM ") + tabela);
        for (const Wiersz &w : wiersze)
            wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4) "
                                   "VALUES (?, '19', '4', ?, ?, ?, ?, 1, 1)").arg(tabela),
                    {identyfikatory().value(typ), QString::fromLatin1(w.dzial), QString::fromLatin1(w.rozdzial),
                     QString::fromLatin1(w.par), QString::fromLatin1(w.par4)});
        okres(QStringLiteral("19"), QStringLiteral("4"));
        EXPECT_TRUE(sprawdz(identyfikatory().value(typ), typ, plikRegul(), jst));
        EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
        QStringList f = funkcje(typ);
        f.sort();
        return f;
    };

    struct Przypadek {
        const char *typ, *jst;
        Wiersz wiersz;
        QStringList funkcje;
        const char *opis;
    } przypadki[] = {
        {"D", "G", {"756", "75615", "031", "0"}, {}, ""},
        // In force to the period's last day.
        {"D", "G", {"801", "80101", "031", ""}, {}, ""},
        {"D", "G", {"900", "90001", "031", ""}, {QStringLiteral("D_KLAS_DZIAL")}, "(dział 900)"},
        // In force from the day the rules are chosen for, not on the last day.
        {"D", "G", {"700", "70005", "031", ""}, {QStringLiteral("D_KLAS_DZIAL")}, "(dział 700)"},
        // An unknown section: its chapter is not looked at.
        {"D", "G", {"999", "99999", "031", ""}, {QStringLiteral("D_KLAS_DZIAL")}, "(dział 999)"},
        {"D", "G", {"756", "80101", "031", ""}, {QStringLiteral("D_KLAS_ROZDZ"), QStringLiteral("D_KLASYFIKACJA")},
         "(rozdział 80101 w dziale 756)"},
        {"D", "G", {"756", "75699", "031", ""}, {QStringLiteral("D_KLAS_ROZDZ")}, "(rozdział 75699 w dziale 756)"},
        {"D", "G", {"756", "75615", "069", ""}, {QStringLiteral("D_KLAS_PAR")}, "(paragraf 069)"},
        {"D", "G", {"756", "75615", "041", ""}, {QStringLiteral("D_KLAS_PAR")},
         "(paragraf 041 nie dotyczy jednostek samorządu rodzaju G)"},
        {"D", "P", {"756", "75615", "041", ""}, {}, ""},
        {"D", "G", {"756", "75615", "031", "7"}, {QStringLiteral("D_KLAS_PAR")}, "(czwarta cyfra 7 paragrafu 031)"},
        // An expenditure paragraph among the revenue.
        {"D", "G", {"756", "75615", "401", "0"}, {QStringLiteral("D_KLAS_PAR")}, "(paragraf 401)"},
        // A paragraph longer than the dictionary's codes is no paragraph of
        // it, on every storage; the verification after it starts clean.
        {"D", "G", {"756", "75615", "0310", ""}, {QStringLiteral("D_KLAS_PAR")}, "(paragraf 0310)"},
        {"D", "G", {"756", "75615", "031", "0"}, {}, ""},
        {"W", "G", {"801", "80101", "4010", "0"}, {QStringLiteral("W_KLAS_PAR")}, "(paragraf 4010)"},
        {"W", "G", {"801", "80101", "401", "2"}, {}, ""},
        {"W", "G", {"801", "80101", "031", "0"}, {QStringLiteral("W_KLAS_PAR")}, "(paragraf 031)"},
        {"W", "G", {"801", "80101", "401", "9"}, {QStringLiteral("W_KLAS_PAR")}, "(czwarta cyfra 9 paragrafu 401)"},
        {"W", "G", {"700", "70005", "401", "0"}, {QStringLiteral("W_KLAS_DZIAL")}, "(dział 700)"},
        {"W", "M", {"801", "80101", "401", "0"}, {QStringLiteral("W_KLAS_PAR")},
         "(paragraf 401 nie dotyczy jednostek samorządu rodzaju M)"},
        {"W", "G", {"756", "80101", "401", "0"}, {QStringLiteral("W_KLAS_ROZDZ"), QStringLiteral("W_KLASYFIKACJA")},
         "(rozdział 80101 w dziale 756)"},
    };
    for (const auto &p : przypadki) {
        const QString typ = QString::fromLatin1(p.typ);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3/%4/%5%6").arg(typ, QString::fromLatin1(p.jst), QString::fromLatin1(p.wiersz.dzial),
                                                            QString::fromLatin1(p.wiersz.rozdzial), QString::fromLatin1(p.wiersz.par),
                                                            QString::fromLatin1(p.wiersz.par4)).toStdString());
        QStringList oczekiwane = p.funkcje;
        oczekiwane.sort();
        EXPECT_EQ(weryfikujWiersze(typ, QString::fromLatin1(p.jst), {p.wiersz}), oczekiwane);
        for (const auto &b : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA, OPIS FROM JBBLEDY WHERE IDSPRAW = ?"),
                                                      {identyfikatory().value(typ)}))
            EXPECT_TRUE(!b[0].toString().contains(QStringLiteral("_KLAS_"))
                        || b[1].toString().endsWith(QStringLiteral("okresu sprawozdawczego ") + QString::fromUtf8(p.opis))
                        || b[1].toString().endsWith(QStringLiteral("terytorialnego ") + QString::fromUtf8(p.opis)))
                << b[1].toString().toStdString();
    }

    // One finding per classification however many rows carry it, with the
    // classification to jump to; the result columns are not shown.
    EXPECT_EQ(weryfikujWiersze(QStringLiteral("D"), QStringLiteral("G"),
                               {{"999", "99901", "031", ""}, {"999", "99902", "031", ""}, {"756", "75615", "041", "0"},
                                {"756", "75616", "041", "0"}, {"756", "75616", "031", "0"}}),
              QStringList({QStringLiteral("D_KLAS_DZIAL"), QStringLiteral("D_KLAS_PAR"), QStringLiteral("D_KLAS_PAR")}));
    EXPECT_EQ(ilosci(identyfikatory().value(QStringLiteral("D"))), QList<int>({3, 0, 0}));
    const auto b = testing_support::wiersze(baza(), QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, OPERATOR FROM JBBLEDY WHERE IDSPRAW = ? "
                                                                   "ORDER BY FUNKCJA, ROZDZIAL"),
                                            {identyfikatory().value(QStringLiteral("D"))});
    ASSERT_EQ(b.size(), 3);
    const QStringList oczekiwane[] = {{QStringLiteral("999"), QString(), QString(), QStringLiteral("!")},
                                      {QStringLiteral("756"), QStringLiteral("75615"), QStringLiteral("0410"), QStringLiteral("!")},
                                      {QStringLiteral("756"), QStringLiteral("75616"), QStringLiteral("0410"), QStringLiteral("!")}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(b[i][k].toString().trimmed(), oczekiwane[i][k]) << i << " " << k;

    // Dictionaries with nothing in force on that day were never filled: the
    // codes are not checked against them.
    for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARW", "S_PARD4", "S_PARW4"})
        wykonaj(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    EXPECT_EQ(weryfikujWiersze(QStringLiteral("D"), QStringLiteral("G"), {{"999", "99901", "041", "7"}}), QStringList());
    EXPECT_EQ(weryfikujWiersze(QStringLiteral("W"), QStringLiteral("G"), {{"999", "99901", "031", "7"}}), QStringList());
}

TEST_F(Reguly, OpenReportsRowsAreCheckedBeforeTheyAreSaved)
{
    okres(QStringLiteral("08"), QStringLiteral("2"));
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

// The executed total of an open report against the statement of the fund:
// a chapter's sum row (STATUS "1", blanks aside) counts in no total, an
// empty amount counts as 0, the total is rounded to the cent once, and
// amounts held as text are read as the library reads them.
TEST_F(Reguly, AnOpenReportsExecutedTotalLeavesOutTheChaptersSumRows)
{
    struct Wiersz {
        QVariant status, r4;
    };
    const QVariant brak;
    struct Przypadek {
        const char *opis;
        bool kwotyTekstem;
        QList<Wiersz> wiersze;
        double lewa;
    } przypadki[] = {
        {"a sum row", false, {{QStringLiteral("0"), 100.5}, {QStringLiteral("1"), 1000.0}}, 100.5},
        {"a sum row with blanks", false, {{QStringLiteral(" 1 "), 1000.0}, {QString(), 20.25}}, 20.25},
        {"no status, no amount", false, {{brak, brak}, {QStringLiteral("0"), 0.004}, {QStringLiteral("0"), 0.004}}, 0.01},
        {"a status that only begins with 1", false, {{QStringLiteral("11"), 7.0}, {QStringLiteral("0"), 3.0}}, 10.0},
        {"amounts as text", true, {{QStringLiteral("0"), QStringLiteral("12,50")}, {QStringLiteral("1"), QStringLiteral("99")},
                                   {QStringLiteral("0"), QString()}}, 12.5},
    };
    okres(QStringLiteral("08"), QStringLiteral("2"));
    rowneSprawozdania();
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        db::MemTable w2;
        for (const char *n : {"DZIAL", "ROZDZIAL", "PAR", "STATUS"})
            w2.addField(QString::fromLatin1(n), db::FieldType::String, 5);
        w2.addField(QStringLiteral("R1"), db::FieldType::Float);
        if (p.kwotyTekstem)
            w2.addField(QStringLiteral("R4"), db::FieldType::String, 10);
        else
            w2.addField(QStringLiteral("R4"), db::FieldType::Float);
        w2.createTable();
        for (const Wiersz &w : p.wiersze)
            w2.appendRecord({QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("401"), w.status, 5000.0, w.r4});
        modul->PodlaczZrodlo(QStringLiteral("W2"), &w2);
        weryfikuj(QStringLiteral("W"));
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT LEWA FROM JBBLEDY WHERE FUNKCJA = 'W_R4_FJ_I_1_2'")).toDouble(), p.lewa);
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT PRAWA FROM JBBLEDY WHERE FUNKCJA = 'W_R4_FJ_I_1_2'")).toDouble(), 100);
        modul->PodlaczZrodlo(QStringLiteral("W2"), nullptr);
    }
}

// ---- the totals of the Rb-3x forms -------------------------------------------------------------------

namespace {

struct WierszRb3x {
    const char *kod, *par;
    double r1, r4, r5;
};
struct ZmianaRb3x {
    const char *kod, *par;       // the row whose execution (R4) goes up by a cent
    QStringList funkcje;         // the totals that then fail
};
struct SumyRb3x {
    const char *typ;
    int id;
    std::vector<WierszRb3x> wiersze;   // a report whose every total holds (H and N by their control numbers)
    std::vector<ZmianaRb3x> zmiany;
};

} // namespace

// The totals a form of Rb-30 to Rb-34 computes while its automatic sums are
// on, and the user types while they are off: a report whose totals hold
// passes; an item a cent up is found by the rule of its total alone (a total
// that is an item of another total by both), in the column changed.
TEST_F(Reguly, TheTotalsOfTheRb3xFormsAreCheckedByTheirRules)
{
    const SumyRb3x typy[] = {
        {"RB30", 621,
         {{"G", "083", 100.10, 90.20, 1}, {"G", "097", 50, 40, 2}, {"I", "110", 10, 20, 30}, {"K", "100", 5, 6, 7},
          {"H", "71640", 165.10, 156.20, 10}, {"K", "110", 1, 2, 3}, {"L", "190", 166.10, 158.20, 13},
          {"M", "401", 70, 60, 5}, {"J", "100", 9, 8, 4}, {"I", "100", 3, 4, 5}, {"P", "100", 2, 2, 2}, {"N", "8000", 75, 74, 7},
          {"P", "110", 1, 1, 1}, {"P", "120", 2, 2, 2}, {"P", "130", 3, 3, 3}, {"S", "190", 81, 80, 13},
          {"W", "010", 10, 20, 30}, {"W", "020", 1, 2, 3}, {"W", "030", 4, 5, 6}, {"W", "040", 2, 2, 2}, {"W", "070", 13, 25, 37},
          {"U", "201", 1, 2, 0}, {"U", "202", 3, 4, 0}, {"U", "203", 5, 6, 0}, {"U", "204", 7, 8, 0}, {"U", "100", 16, 20, 0}},
         {{"G", "097", {"RB30_H_SUMA"}}, {"K", "110", {"RB30_L_SUMA"}}, {"J", "100", {"RB30_N_SUMA"}},
          {"P", "120", {"RB30_S_SUMA"}}, {"W", "040", {"RB30_W070_SUMA"}}, {"U", "203", {"RB30_U100_SUMA"}},
          {"H", "71640", {"RB30_H_SUMA", "RB30_L_SUMA"}}}},
        {"RB31", 622,
         {{"G", "083", 100.10, 90.20, 1}, {"I", "110", 10, 20, 30}, {"K", "100", 5, 6, 7}, {"H", "1", 115.10, 116.20, 8},
          {"M", "401", 70, 60, 5}, {"I", "100", 3, 4, 5}, {"P", "100", 2, 2, 2}, {"N", "2", 75, 66, 7},
          {"S", "100", 40.10, 50.20, 1}, {"Q", "110", 1, 2, 3}, {"Q", "120", 4, 5, 6}, {"R", "200", 35.10, 43.20, -8},
          {"W", "010", 10, 20, 30}, {"W", "020", 1, 2, 3}, {"W", "030", 4, 5, 6}, {"W", "040", 2, 2, 2}, {"W", "070", 13, 25, 37}},
         {{"I", "110", {"RB31_H_SUMA"}}, {"P", "100", {"RB31_N_SUMA"}}, {"Q", "120", {"RB31_R200_SUMA"}},
          {"W", "030", {"RB31_W070_SUMA"}}, {"N", "2", {"RB31_N_SUMA", "RB31_S100_SUMA"}},
          {"S", "100", {"RB31_R200_SUMA", "RB31_S100_SUMA"}}}},
        {"RB32", 623,
         {{"G", "083", 100.10, 90.20, 0}, {"H", "1", 100.10, 90.20, 0}, {"K", "110", 1, 2, 0}, {"L", "190", 101.10, 92.20, 0},
          {"M", "401", 70, 60, 0}, {"N", "2", 70, 60, 0}, {"P", "120", 2, 3, 0}, {"S", "190", 72, 63, 0}},
         {{"G", "083", {"RB32_H_SUMA"}}, {"K", "110", {"RB32_L_SUMA"}}, {"M", "401", {"RB32_N_SUMA"}},
          {"P", "120", {"RB32_S_SUMA"}}}},
        {"RB33", 624,
         {{"G", "083", 100.10, 90.20, 1}, {"I", "110", 10, 20, 30}, {"K", "100", 5, 6, 7}, {"H", "1", 115.10, 116.20, 8},
          {"K", "110", 1, 2, 3}, {"L", "190", 116.10, 118.20, 11}, {"M", "401", 70, 60, 5}, {"I", "100", 3, 4, 5},
          {"P", "100", 2, 2, 2}, {"N", "2", 75, 66, 7}, {"P", "130", 3, 3, 3}, {"S", "190", 78, 69, 10},
          {"W", "010", 10, 20, 30}, {"W", "020", 1, 2, 3}, {"W", "030", 4, 5, 6}, {"W", "040", 2, 2, 2}, {"W", "070", 13, 25, 37},
          {"X", "101", 1, 2, 0}, {"X", "100", 3, 4, 0}, {"X", " ", 4, 6, 0}, {"Y", "201", 5, 6, 0}, {"Y", "100", 7, 8, 0},
          {"Y", " ", 12, 14, 0}},
         {{"K", "100", {"RB33_H_SUMA"}}, {"K", "110", {"RB33_L_SUMA"}}, {"I", "100", {"RB33_N_SUMA"}},
          {"P", "130", {"RB33_S_SUMA"}}, {"W", "010", {"RB33_W070_SUMA"}}, {"X", "101", {"RB33_X_SUMA"}},
          {"Y", "100", {"RB33_Y_SUMA"}}}},
        {"RB34", 625,
         {{"G", "083", 100.10, 90.20, 0}, {"H", "1", 100.10, 90.20, 0}, {"K", "150", 1, 2, 0}, {"L", "190", 101.10, 92.20, 0},
          {"M", "401", 70, 60, 0}, {"N", "2", 70, 60, 0}, {"P", "150", 2, 3, 0}, {"S", "190", 72, 63, 0}},
         {{"G", "083", {"RB34_H_SUMA"}}, {"K", "150", {"RB34_L_SUMA"}}, {"M", "401", {"RB34_N_SUMA"}},
          {"P", "150", {"RB34_S_SUMA"}}}},
    };
    // The findings of the totals of a report: rule, left, right, description.
    const auto sumy = [&](int id) {
        QList<QVariantList> out;
        for (const auto &w : testing_support::wiersze(baza(), QStringLiteral("SELECT FUNKCJA, LEWA, PRAWA, OPIS FROM JBBLEDY "
                                                                              "WHERE IDSPRAW = ? ORDER BY FUNKCJA"),
                                                      {id}))
            if (w[0].toString().trimmed().endsWith(QLatin1String("_SUMA")))
                out << w;
        return out;
    };
    for (const SumyRb3x &t : typy) {
        SCOPED_TRACE(t.typ);
        const QString typ = QString::fromLatin1(t.typ), tabela = QStringLiteral("JB") + typ;
        const bool r5 = t.typ != std::string("RB32") && t.typ != std::string("RB34");
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, COUNTB, "
                               "COUNTO, COUNTI, CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, 0, 0, 0, 0, 0, 0)"),
                {t.id, kJb, kJst, typ});
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, ?, 0, 0, ?, 0)"),
                {kJb, kJst, typ, t.id});
        for (const WierszRb3x &w : t.wiersze)
            wykonaj(r5 ? QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, KOD, PAR, R1, R4, R5) VALUES (?, '19', '4', ?, ?, ?, ?, ?)").arg(tabela)
                       : QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, KOD, PAR, R1, R4) VALUES (?, '19', '4', ?, ?, ?, ?)").arg(tabela),
                    r5 ? QVariantList{t.id, QString::fromLatin1(w.kod), QString::fromLatin1(w.par), w.r1, w.r4, w.r5}
                       : QVariantList{t.id, QString::fromLatin1(w.kod), QString::fromLatin1(w.par), w.r1, w.r4});
        const auto zweryfikuj = [&] {
            EXPECT_TRUE(sprawdz(t.id, typ, plikRegul()));
            EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
        };
        zweryfikuj();
        EXPECT_EQ(sumy(t.id), QList<QVariantList>());
        for (const ZmianaRb3x &z : t.zmiany) {
            SCOPED_TRACE(std::string(z.kod) + " " + z.par);
            const QString gdzie = QStringLiteral("WHERE IDSPRAW = ? AND KOD = ? AND PAR = ?");
            const QVariantList klucz{t.id, QString::fromLatin1(z.kod), QString::fromLatin1(z.par)};
            wykonaj(QStringLiteral("UPDATE %1 SET R4 = R4 + 0.01 %2").arg(tabela, gdzie), klucz);
            zweryfikuj();
            QStringList funkcje;
            for (const QVariantList &b : sumy(t.id)) {
                funkcje << b[0].toString().trimmed();
                EXPECT_TRUE(b[3].toString().contains(QStringLiteral("(kolumna R4)"))) << b[3].toString().toStdString();
                EXPECT_NEAR(std::abs(b[1].toDouble() - b[2].toDouble()), 0.01, 1e-6);
            }
            EXPECT_EQ(funkcje, z.funkcje);
            wykonaj(QStringLiteral("UPDATE %1 SET R4 = R4 - 0.01 %2").arg(tabela, gdzie), klucz);
        }
    }
}

// The sum row of a chapter (of Rb-27S, Rb-28S, Rb-50, Rb-27ZZ; of a section
// of Rb-27ZZ's supplementary parts): the form computes it while its sums are
// automatic, the user types it while they are manual. A sum row equal to its
// chapter's rows passes; a row a cent up is found, with the chapter and the
// column; another chapter's rows and sum row are no part of it.
TEST_F(Reguly, TheSumRowsOfTheClassificationGridsAreCheckedByTheirRules)
{
    struct Wiersz {
        const char *dzial, *rozdzial, *par, *status;
        double kwota;
    };
    // Two rows and the sum row of chapter 80101 (its control number in PAR),
    // and chapter 80104 with a row of its own.
    const std::vector<Wiersz> rozdzialy{{"801", "80101", "401", "0", 10.10}, {"801", "80101", "411", "0", 20.20},
                                        {"801", "80101", "81913", "1", 30.30}, {"801", "80104", "401", "0", 5},
                                        {"801", "80104", "81306", "1", 5}};
    // The supplementary parts: sections, the sum row's control number in ROZDZIAL.
    const std::vector<Wiersz> dzialy{{"801", "80101", nullptr, "0", 10.10}, {"801", "80104", nullptr, "0", 20.20},
                                     {"801", "81006", nullptr, "1", 30.30}, {"754", "75411", nullptr, "0", 5},
                                     {"754", "76165", nullptr, "1", 5}};
    const struct {
        const char *typ, *tabela, *funkcja, *kolumna;
        const char *wspolne;   // what every row of the report holds beside (a tab's symbol and level, a part)
        const std::vector<Wiersz> &wiersze;
        const char *rozdzial;  // the chapter a finding carries
        int id;
    } przypadki[] = {
        {"D", "JBD2", "D_SUMY_ROZDZ", "R11Z", nullptr, rozdzialy, "80101", 631},
        {"W", "JBW2", "W_SUMY_ROZDZ", "R14", nullptr, rozdzialy, "80101", 632},
        {"RB50", "JBRB50", "RB50_SUMY_ROZDZ", "KW2", "SYMBOL = 'W', KODN = '1'", rozdzialy, "80101", 633},
        {"RBZZ", "JBRBZZ", "RBZZ_SUMY_ROZDZ", "R10", nullptr, rozdzialy, "80101", 634},
        {"RBZZ", "JBRBZZDU", "RBZZ_SUMY_DU", "R5", "DU = 'B'", dzialy, "", 635},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.funkcja);
        const QString typ = QString::fromLatin1(p.typ), tabela = QString::fromLatin1(p.tabela), kol = QString::fromLatin1(p.kolumna);
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, COUNTB, "
                               "COUNTO, COUNTI, CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, ?, 0, 0, 0, 0, 0)"),
                {p.id, kJb, kJst, typ, p.id});
        for (const Wiersz &w : p.wiersze)
            wykonaj(w.par ? QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, %2, PAR) "
                                           "VALUES (?, '19', '4', ?, ?, ?, ?, ?)").arg(tabela, kol)
                          : QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, %2) "
                                           "VALUES (?, '19', '4', ?, ?, ?, ?)").arg(tabela, kol),
                    QVariantList{p.id, QString::fromLatin1(w.dzial), QString::fromLatin1(w.rozdzial), QString::fromLatin1(w.status), w.kwota}
                        + (w.par ? QVariantList{QString::fromLatin1(w.par)} : QVariantList{}));
        if (p.wspolne)
            wykonaj(QStringLiteral("UPDATE %1 SET %2 WHERE IDSPRAW = ?").arg(tabela, QString::fromLatin1(p.wspolne)), {p.id});
        const auto znalezione = [&] {
            EXPECT_TRUE(sprawdz(p.id, typ, plikRegul()));
            EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
            return testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA, PRAWA, DZIAL, ROZDZIAL, OPIS FROM JBBLEDY "
                                                                   "WHERE IDSPRAW = ? AND FUNKCJA = ?"),
                                            {p.id, QString::fromLatin1(p.funkcja)});
        };
        EXPECT_TRUE(znalezione().isEmpty());
        // The second row of the first chapter a cent up.
        wykonaj(QStringLiteral("UPDATE %1 SET %2 = %2 + 0.01 WHERE IDSPRAW = ? AND %3").arg(tabela, kol,
                    p.wiersze.at(1).par ? QStringLiteral("PAR = '411'") : QStringLiteral("ROZDZIAL = '80104' AND STATUS = '0'")),
                {p.id});
        const auto b = znalezione();
        ASSERT_EQ(b.size(), 1);
        EXPECT_NEAR(b[0][0].toDouble(), 30.30, 1e-9);
        EXPECT_NEAR(b[0][1].toDouble(), 30.31, 1e-9);
        EXPECT_EQ(b[0][2].toString().trimmed(), QStringLiteral("801"));
        EXPECT_EQ(b[0][3].toString().trimmed(), QString::fromLatin1(p.rozdzial));
        EXPECT_TRUE(b[0][4].toString().contains(QStringLiteral("(kolumna %1)").arg(kol))) << b[0][4].toString().toStdString();
    }
}

// The totals the one-row forms state in their captions and do not compute:
// Rb-PDP's row A1 (execution, reliefs, the decisions of 2005/2006, the
// earlier decisions from 2018), row N of the receivables and row E of the
// liabilities by debt title (the forms until 2007 and the reports of unit
// groups), in every column. A row whose totals hold passes; an item a cent
// up is found once, by its total's rule alone, with the total on the left:
// the year's liabilities report of 2007, verified on the day after the
// year, has seven of those totals checked by the rules of the form of 2008.
TEST_F(Reguly, TheTotalsOfTheOneRowFormsAreCheckedByTheirRules)
{
    struct Suma {
        QString funkcja, suma;
        QStringList skladniki;
    };
    struct Formularz {
        const char *typ, *zrodlo, *rok, *kwartal;
        int id;
        QList<Suma> sumy;
        // The reports for unit groups keep the whole year in their rows.
        bool rokPelny = false;
    };
    const auto wiersze = [](const char *przedrostek, int od, int do_, const char *przyrostek) {
        QStringList w;
        for (int n = od; n <= do_; ++n)
            w << QStringLiteral("%1%2%3").arg(QLatin1String(przedrostek)).arg(n).arg(QLatin1String(przyrostek));
        return w;
    };
    QList<Formularz> formularze{
        {"P", "P2", "19", "4", 641,
         {{QStringLiteral("P_A1WP_SUMA"), QStringLiteral("A1WP"), wiersze("A", 2, 11, "W")},
          {QStringLiteral("P_UU1P_SUMA"), QStringLiteral("UU1P"), wiersze("UU", 4, 11, "")},
          {QStringLiteral("P_AA1WP_SUMA"), QStringLiteral("AA1WP"), wiersze("AA", 4, 11, "W")}}},
        {"P", "P2", "05", "4", 642, {{QStringLiteral("P_UUU1P_SUMA"), QStringLiteral("UUU1P"), wiersze("UUU", 4, 11, "")}}},
        {"PRBN", "PRBN", "19", "4", 643, {}, true},
        {"PRBZ", "PRBZ", "19", "4", 644, {}, true},
        {"N", "N2", "07", "3", 645, {}},
        {"Z", "Z2", "07", "3", 646, {}},
        // The year's report of 2007, verified on the day after the year.
        {"N", "N2", "07", "4", 647, {}},
        {"Z", "Z2", "07", "4", 648, {}},
    };
    for (Formularz &f : formularze) {
        const QString w = QLatin1String(f.typ) == QLatin1String("PRBZ") || QLatin1String(f.typ) == QLatin1String("Z") ? QStringLiteral("E")
                                                                                                                      : QStringLiteral("N");
        const QString przedrostek = QLatin1String(f.typ) == QLatin1String("N") ? QStringLiteral("N_N_SUMA")
                                    : QLatin1String(f.typ) == QLatin1String("Z") ? QStringLiteral("Z_E_SUMA")
                                                                                  : QString::fromLatin1(f.typ) + QLatin1Char('_') + w + QStringLiteral("_SUMA");
        if (f.sumy.isEmpty())
            for (const char *k : {"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "ZO", "ZZ", "ZF"}) {
                const bool regula2008 = QLatin1String(f.typ) == QLatin1String("Z") && QLatin1String(f.kwartal) == QLatin1String("4")
                                        && QStringList({"KP", "KS", "KU", "KK", "ZO", "ZZ", "ZF"}).contains(QLatin1String(k));
                f.sumy << Suma{regula2008 ? QStringLiteral("Z9_E%1_SumWier").arg(QLatin1String(k))
                                          : przedrostek + (*k ? QStringLiteral("_") + QLatin1String(k) : QString()),
                               w + QLatin1String(k),
                               {w + QStringLiteral("1") + QLatin1String(k), w + QStringLiteral("2") + QLatin1String(k),
                                w + QStringLiteral("3") + QLatin1String(k), w + QStringLiteral("4") + QLatin1String(k)}};
            }
    }
    for (const Formularz &f : formularze) {
        SCOPED_TRACE(std::string(f.typ) + " " + f.rok);
        okres(QString::fromLatin1(f.rok), QString::fromLatin1(f.kwartal));
        const QString typ = QString::fromLatin1(f.typ);
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, COUNTB, "
                               "COUNTO, COUNTI, CZAST) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, 0, 0)"),
                {f.id, kJb, kJst, rok, kwartal, typ});
        // The row the form holds: every item a distinct amount, every total their sum.
        db::MemTable wiersz;
        QHash<QString, double> zgodne;
        double kwota = 0;
        for (const Suma &s : f.sumy) {
            double suma = 0;
            for (const QString &p : s.skladniki) {
                kwota += 1.01;
                zgodne.insert(p, kwota);
                suma += kwota;
            }
            zgodne.insert(s.suma, std::round(suma * 100) / 100);
        }
        wiersz.addField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
        wiersz.addField(QStringLiteral("ROK"), db::FieldType::String, 4);
        wiersz.addField(QStringLiteral("KWARTAL"), db::FieldType::String, 1);
        for (auto it = zgodne.cbegin(); it != zgodne.cend(); ++it)
            wiersz.addField(it.key(), db::FieldType::Float);
        wiersz.createTable();
        const auto ustaw = [&](const QHash<QString, double> &wartosci) {
            wiersz.emptyTable();
            wiersz.append();
            wiersz.fieldByName(QStringLiteral("IDSPRAW")).setValue(f.id);
            wiersz.fieldByName(QStringLiteral("ROK")).setValue(f.rokPelny ? QStringLiteral("20") + rok : rok);
            wiersz.fieldByName(QStringLiteral("KWARTAL")).setValue(kwartal);
            for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
                wiersz.fieldByName(it.key()).setValue(it.value());
            wiersz.post();
        };
        modul->PodlaczZrodlo(QString::fromLatin1(f.zrodlo), &wiersz);
        // The findings of these totals, by whichever rule states one: rule, left, right.
        const auto sumy = [&] {
            sprawdz(f.id, typ, plikRegul());
            EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
            QList<QVariantList> out;
            for (const auto &b : testing_support::wiersze(
                     baza(), QStringLiteral("SELECT FUNKCJA, LEWA, PRAWA, ALGORYTM FROM JBBLEDY WHERE IDSPRAW = ?"), {f.id})) {
                const QString wyrazenie = b[3].toString().remove(QLatin1Char(' '));
                if (std::any_of(f.sumy.cbegin(), f.sumy.cend(), [&](const Suma &s) {
                        return s.funkcja == b[0].toString().trimmed() || wyrazenie == s.suma + QLatin1Char('=') + s.skladniki.join(QLatin1Char('+'));
                    }))
                    out << b;
            }
            return out;
        };
        ustaw(zgodne);
        EXPECT_EQ(sumy().size(), 0);
        for (const Suma &s : f.sumy) {
            SCOPED_TRACE(s.funkcja.toStdString());
            QHash<QString, double> zmienione = zgodne;
            zmienione[s.skladniki.last()] += 0.01;
            ustaw(zmienione);
            const auto b = sumy();
            ASSERT_EQ(b.size(), 1);
            EXPECT_EQ(b[0][0].toString().trimmed(), s.funkcja);
            EXPECT_NEAR(b[0][1].toDouble(), zgodne.value(s.suma), 1e-6);
            EXPECT_NEAR(b[0][2].toDouble(), zgodne.value(s.suma) + 0.01, 1e-6);
        }
        modul->PodlaczZrodlo(QString::fromLatin1(f.zrodlo), nullptr);
    }
}
