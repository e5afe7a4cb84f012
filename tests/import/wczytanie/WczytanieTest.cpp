// Loading buffered reports into the database: the version each report goes
// to (with its questions), the refusals, what the copy carries and replaces,
// and that a report that fails leaves nothing behind while the load goes on.
#include "../BazaImportu.h"
#include "import/wczytanie/KopiaSprawozdania.h"
#include "import/wczytanie/PozycjeBilansuWczytanie.h"
#include "import/wczytanie/UslugiWczytania.h"
#include "import/wczytanie/WczytanieDoBazy.h"

#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/GolePolaczenie.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace import;
using ui::Button;

namespace {

const QString kRobocza = QStringLiteral("wersja robocza");

class WczytanieTest : public BazaImportu {
protected:
    static constexpr int kBuf = 7;
    static constexpr int kJb = 11;

    void SetUp() override
    {
        BazaImportu::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
        for (int jb : {kJb, kJb + 1})
            sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA) VALUES ('19', '4', 0, ?, ?, ?)"),
                {kJst, jb, QStringLiteral("Szkoła %1").arg(jb)});
    }

    // A buffered header (D unless told) of unit kJb for 19/4.
    void bufNaglowek(int id, const QString &typ, int wersja, const QString &stamp, const QVariant &dataZak,
                     const QDate &datSkw, int zdarzImp = 0, int idJb = kJb)
    {
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                           "CZAST, STAMP, DATAZAK, DAT_SKW, ZDARZIMP, OPERATOR, BUF_ID) "
                           "VALUES (?, ?, ?, '19', '4', 0, ?, 0, ?, 0, ?, ?, ?, ?, 'IMP', ?)"),
            {id, idJb, kJst, typ, wersja, stamp, dataZak, datSkw, zdarzImp, kBuf});
    }
    void bufWiersz(const QString &tabela, int id, int idd, const char *dzial, const char *rozdzial, const char *par,
                   double r1, const char *par4 = "0", int idJb = kJb)
    {
        sql(QStringLiteral("INSERT INTO BUF_%1 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, "
                           "R1, BUF_ID) VALUES (?, ?, ?, ?, '19', '4', ?, ?, '0', ?, ?, ?, ?)")
                .arg(tabela),
            {idd, id, idJb, kJst, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(par),
             QString::fromLatin1(par4), r1, kBuf});
    }
    // A database header of unit kJb (and its registry row when `aktualna`).
    int bazaNaglowek(const QString &typ, int wersja, const QString &stamp, const QVariant &dataZak, const QDate &datSkw,
                     bool aktualna = true, int idJb = kJb)
    {
        sql(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, STAMP, "
                           "DATAZAK, DAT_SKW) VALUES (?, ?, '19', '4', 0, ?, 0, ?, 0, ?, ?, ?)"),
            {idJb, kJst, typ, wersja, stamp, dataZak, datSkw});
        const int n = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR=? AND WERSJA=?"),
                             {idJb, typ, wersja});
        if (aktualna) {
            sql(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"), {idJb, typ});
            sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, "
                               "IDSPRAW) VALUES (?, ?, '19', '4', 0, ?, 0, 0, ?, ?)"),
                {idJb, kJst, typ, wersja, n});
        }
        return n;
    }
    void bazaWiersz(int n, const char *dzial, const char *rozdzial, const char *par, double r1)
    {
        sql(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1) "
                           "VALUES (?, ?, ?, '19', '4', ?, ?, '0', ?, '0', ?)"),
            {n, kJb, kJst, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), QString::fromLatin1(par), r1});
    }

    WczytanieDoBazy silnik()
    {
        WczytanieDoBazy w(baza(), kBuf);
        w.Dzisiaj = QDate(2020, 2, 10);
        w.SprawdzHaslo = [this] {
            ++hasla;
            return hasloDobre;
        };
        return w;
    }
    // Headers of unit kJb and type: (WERSJA, STAMP, DATAZAK set) in version order.
    QList<QVariantList> naglowki(const QString &typ = QStringLiteral("D"))
    {
        return wiersze(QStringLiteral("SELECT IDSPRAW, WERSJA, STAMP, DATAZAK, ZDARZIMP FROM JBSPRAWOZD WHERE ID_JB=? AND "
                                      "TYPSPR=? ORDER BY WERSJA"),
                       {kJb, typ});
    }
    QStringList pytania()
    {
        QStringList t;
        for (const ui::MessageRequest &m : dialogi->messages())
            t << m.text;
        return t;
    }

    // An open version overwritten with the buffered one (alone, or in a load of all).
    void nadpisanie(bool wszystkie);

    // A county's resend of four reports (units kJb and kJb+1, D and W, one
    // row each, R1 = 100.25 + n for the n-th) over the database's version 0
    // of each, approved with the buffer's stamp or open; the database
    // versions' IDSPRAW in the reports' order.
    QList<int> czteryRaporty(bool zatwierdzone);

    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
    int hasla = 0;
    bool hasloDobre = true;
};

const QDate kStyczen(2020, 1, 15);
const QDate kLuty(2020, 2, 1);
const QDate kZak(2020, 1, 20);

QList<int> WczytanieTest::czteryRaporty(bool zatwierdzone)
{
    for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "BUF_JBSPRAWOZD", "BUF_JBD2", "BUF_JBW2", "JBD2", "JBW2"})
        sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
    dialogi->clear();
    int id = 100, idd = 1;
    QList<int> stare;
    for (int jb : {kJb, kJb + 1})
        for (const QString &typ : {QStringLiteral("D"), QStringLiteral("W")}) {
            stare << (zatwierdzone ? bazaNaglowek(typ, 0, QStringLiteral("AB12"), kZak, kStyczen, true, jb)
                                   : bazaNaglowek(typ, 0, kRobocza, QVariant(), kStyczen, true, jb));
            bufNaglowek(++id, typ, 0, QStringLiteral("AB12"), kZak, kStyczen, 0, jb);
            bufWiersz(QStringLiteral("JB") + typ + QStringLiteral("2"), id, idd++, "801", "80101", "083", id + 0.25, "0", jb);
        }
    return stare;
}

// The version decision: for each state of the database, the answers given,
// the questions asked (their beginnings) and the versions afterwards.
TEST_F(WczytanieTest, WyborWersjiTabela)
{
    enum Stan { Brak, RejestrBezNaglowka, Zaslepka, Otwarta, OtwartaTaSama, Zatwierdzona, TenSamZnacznik, Pozniejsza };
    struct Przypadek {
        const char *nazwa;
        Stan stan;
        QList<Button> odpowiedzi;
        bool hasloDobre;
        bool wczytane;
        QStringList poczatkiPytan;
        QList<int> wersjePo;   // WERSJA of every header afterwards
        int hasel;
    };
    const QString nadpisac = QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie \"Rb-27S\"?");
    const QString korekta = QStringLiteral("Ostatnio wprowadzone sprawozdanie jest zamknięte.");
    const QString ponownie = QStringLiteral("Sprawozdanie \"Rb-27S\" ze znacznikiem AB12 jest już wczytane. Czy wczytać ponownie ?");
    const QString data = QStringLiteral("Sprawozdanie \"Rb-27S\" ze znacznikiem AB12 ma datę lub wersję sprawozdania wcześniejszą "
                                        "niż sprawozdania w bazie programu (obecna data i wersja 2020-02-01 0, nowa data i "
                                        "wersja 2020-01-15 0). Czy wpisać sprawozdanie jako aktualne?");
    const QList<Przypadek> przypadki = {
        {"brak nagłówka", Brak, {}, true, true, {}, {0}, 0},
        {"rejestr bez nagłówka", RejestrBezNaglowka, {}, true, true, {}, {3}, 0},
        {"zaślepka", Zaslepka, {}, true, true, {}, {0}, 0},
        {"otwarta, tak i hasło", Otwarta, {Button::Yes}, true, true, {nadpisac}, {0}, 1},
        {"otwarta, złe hasło", Otwarta, {Button::Yes}, false, false, {nadpisac}, {0}, 1},
        {"otwarta, nie", Otwarta, {Button::No}, true, false, {nadpisac}, {0}, 0},
        {"zatwierdzona, korekta", Zatwierdzona, {Button::Yes}, true, true, {korekta}, {0, 1}, 0},
        {"zatwierdzona, nie", Zatwierdzona, {Button::No}, true, false, {korekta}, {0}, 0},
        // Loading an approved report again is confirmed by the password alone:
        // no question calls it an open one.
        {"ten sam znacznik, ponownie", TenSamZnacznik, {Button::Yes}, true, true, {ponownie}, {0}, 1},
        {"ten sam znacznik, ponownie, złe hasło", TenSamZnacznik, {Button::Yes}, false, false, {ponownie}, {0}, 1},
        {"ten sam znacznik, nie", TenSamZnacznik, {Button::No}, true, false, {ponownie}, {0}, 0},
        {"identyczna robocza", OtwartaTaSama, {Button::Ok}, true, false,
         {QStringLiteral("Sprawozdanie \"Rb-27S\" z danymi, takimi jak w buforze, jest już wczytane jako aktualne. "
                         "Wczytywanie zaniechane")},
         {0}, 0},
        {"późniejsza w bazie, tak", Pozniejsza, {Button::Yes, Button::Yes}, true, true, {data, korekta}, {0, 1}, 0},
        {"późniejsza w bazie, nie", Pozniejsza, {Button::No}, true, false, {data}, {0}, 0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM", "BUF_JBSPRAWOZD", "BUF_JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        dialogi->clear();
        hasla = 0;
        hasloDobre = p.hasloDobre;

        const bool roboczaB = p.stan == OtwartaTaSama;
        bufNaglowek(101, QStringLiteral("D"), 0, roboczaB ? kRobocza : QStringLiteral("AB12"),
                    roboczaB ? QVariant() : QVariant(kZak), kStyczen);
        bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0);
        int przed = 0;
        switch (p.stan) {
        case Brak:
            break;
        case RejestrBezNaglowka:
            sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA) "
                               "VALUES (?, ?, '19', '4', 0, 'D', 0, 0, 2)"),
                {kJb, kJst});
            break;
        case Zaslepka:
            przed = bazaNaglowek(QStringLiteral("D"), -1, kRobocza, {}, kStyczen);
            break;
        case Otwarta:
            przed = bazaNaglowek(QStringLiteral("D"), 0, kRobocza, {}, kStyczen);
            bazaWiersz(przed, "801", "80101", "092", 5.0);
            break;
        case OtwartaTaSama:
            przed = bazaNaglowek(QStringLiteral("D"), 0, kRobocza, {}, kStyczen);
            bazaWiersz(przed, "801", "80101", "083", 100.0);
            break;
        case Zatwierdzona:
            przed = bazaNaglowek(QStringLiteral("D"), 0, QStringLiteral("XX99"), kZak, kStyczen);
            break;
        case TenSamZnacznik:
            przed = bazaNaglowek(QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
            break;
        case Pozniejsza:
            przed = bazaNaglowek(QStringLiteral("D"), 0, QStringLiteral("XX99"), kZak, kLuty);
            break;
        }
        const QList<QVariantList> stanPrzed = wiersze(QStringLiteral("SELECT * FROM JBSPRAWOZD ORDER BY IDSPRAW"));
        const QList<QVariantList> aktPrzed = wiersze(QStringLiteral("SELECT * FROM JBSPRAWAKT"));
        const QList<QVariantList> wierszePrzed = wiersze(QStringLiteral("SELECT * FROM JBD2 ORDER BY IDD"));

        // Every question (the correction's among them) is asked with no
        // transaction of the load open.
        QList<bool> pytanieWTransakcji;
        for (Button b : p.odpowiedzi)
            dialogi->answerWith([&pytanieWTransakcji, this, b](const ui::MessageRequest &) {
                pytanieWTransakcji << baza().inTransaction();
                return b;
            });
        WczytanieDoBazy w = silnik();
        EXPECT_EQ(w.WczytajSprawozdanie(101, true), p.wczytane);
        EXPECT_FALSE(pytanieWTransakcji.contains(true)) << "a question asked inside the load's transaction";
        const QStringList zadane = pytania();
        ASSERT_EQ(zadane.size(), p.poczatkiPytan.size()) << zadane.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < zadane.size(); ++i)
            EXPECT_TRUE(zadane.at(i).startsWith(p.poczatkiPytan.at(i))) << zadane.at(i).toStdString();
        EXPECT_EQ(hasla, p.hasel);
        QList<int> wersje;
        for (const QVariantList &r : naglowki())
            wersje << r[1].toInt();
        EXPECT_EQ(wersje, p.wersjePo);

        if (!p.wczytane) {
            // Nothing of the report is written, nothing reopened.
            EXPECT_EQ(wiersze(QStringLiteral("SELECT * FROM JBSPRAWOZD ORDER BY IDSPRAW")), stanPrzed);
            EXPECT_EQ(wiersze(QStringLiteral("SELECT * FROM JBSPRAWAKT")), aktPrzed);
            EXPECT_EQ(wiersze(QStringLiteral("SELECT * FROM JBD2 ORDER BY IDD")), wierszePrzed);
            EXPECT_EQ(w.Wynik().odrzucone, 1);
            continue;
        }
        // The registry names the version that received the report; it holds
        // the sent rows only, approved as sent, marked imported.
        const QVariantList akt =
            wiersze(QStringLiteral("SELECT IDSPRAW, WERSJA FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR='D'"), {kJb}).value(0);
        ASSERT_EQ(akt.size(), 2);
        const int n = akt[0].toInt();
        EXPECT_EQ(akt[1].toInt(), p.wersjePo.last());
        if (p.stan == Zaslepka || p.stan == Otwarta || p.stan == TenSamZnacznik) {
            EXPECT_EQ(n, przed) << "the version is overwritten in place";
        }
        EXPECT_EQ(wiersze(QStringLiteral("SELECT PAR, R1 FROM JBD2 WHERE IDSPRAW=?"), {n}),
                  (QList<QVariantList>{{QStringLiteral("083"), 100.0}}));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW<>?"), {n}), 0);
        const QVariantList h = wiersze(QStringLiteral("SELECT STAMP, ZDARZIMP, ZRODLODAN, OPERATOR FROM JBSPRAWOZD WHERE IDSPRAW=?"),
                                       {n})
                                   .value(0);
        EXPECT_EQ(h, (QVariantList{QStringLiteral("AB12"), 2, QStringLiteral("D"), QStringLiteral("IMP")}));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=? AND DATAZAK IS NOT NULL"), {n}), 1);
        EXPECT_EQ(w.Wynik().wczytane, 1);
    }
}

// A new report's registry row takes the flags of the period's owed types.
// One report loaded alone: "Nie" to a question of the version choice leaves
// the database as it was and says so (the load does not end without a word);
// the questions name the report as its user knows it.
TEST_F(WczytanieTest, OdmowaPojedynczegoSprawozdaniaJestZglaszana)
{
    struct Przypadek {
        const char *nazwa;
        const char *stamp;         // the database version's (the buffered one's is AB12)
        QVariant dataZak;          // the database version's
        QStringList poczatkiPytan;  // after "Czy jesteś pewien…"
    };
    const QString koniec = QStringLiteral("Sprawozdanie \"Rb-27S\" nie zostało wczytane; sprawozdanie w bazie pozostało bez zmian.");
    const QList<Przypadek> przypadki = {
        {"ten sam znacznik", "AB12", kZak, {QStringLiteral("Sprawozdanie \"Rb-27S\" ze znacznikiem AB12 jest już wczytane."), koniec}},
        {"otwarta", "wersja robocza", {}, {QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie \"Rb-27S\"?"), koniec}},
        {"zatwierdzona", "XX99", kZak, {QStringLiteral("Ostatnio wprowadzone sprawozdanie jest zamknięte."), koniec}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM", "BUF_JBSPRAWOZD", "BUF_JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        dialogi->clear();
        bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
        bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0);
        const int n = bazaNaglowek(QStringLiteral("D"), 0, QString::fromLatin1(p.stamp), p.dataZak, kStyczen);
        bazaWiersz(n, "801", "80101", "092", 5.0);
        const QList<QVariantList> przed = wiersze(QStringLiteral("SELECT * FROM JBSPRAWOZD ORDER BY IDSPRAW"));
        dialogi->answerWith([](const ui::MessageRequest &) { return Button::Yes; });   // "Czy jesteś pewien…"
        dialogi->answerWith([](const ui::MessageRequest &) { return Button::No; });
        WczytanieDoBazy w = silnik();
        EXPECT_FALSE(w.WczytajSprawozdanie(101));
        QStringList zadane = pytania();
        ASSERT_FALSE(zadane.isEmpty());
        zadane.removeFirst();
        ASSERT_EQ(zadane.size(), p.poczatkiPytan.size()) << zadane.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < zadane.size(); ++i)
            EXPECT_TRUE(zadane.at(i).startsWith(p.poczatkiPytan.at(i))) << zadane.at(i).toStdString();
        EXPECT_EQ(wiersze(QStringLiteral("SELECT * FROM JBSPRAWOZD ORDER BY IDSPRAW")), przed);
        EXPECT_EQ(wiersze(QStringLiteral("SELECT PAR, R1 FROM JBD2 WHERE IDSPRAW=?"), {n}),
                  (QList<QVariantList>{{QStringLiteral("092"), 5.0}}));
    }
}

TEST_F(WczytanieTest, NowyRejestrZFlagamiOkresu)
{
    bufNaglowek(101, QStringLiteral("W"), 0, QStringLiteral("AB12"), kZak, QDate());
    bufWiersz(QStringLiteral("JBW2"), 101, 1, "801", "80101", "401", 10.0);
    WczytanieDoBazy w = silnik();
    ASSERT_TRUE(w.WczytajSprawozdanie(101, true));
    const QVariantList okr =
        wiersze(QStringLiteral("SELECT PRZEKAZ, OBOW, PRZEKPUSTE FROM JBS_TYPOKR WHERE TYPSPR='W' AND OKRES='4' AND OKRES2=0"))
            .value(0);
    ASSERT_EQ(okr.size(), 3);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT WERSJA, PRZEKAZ, OBOW, PRZEKPUSTE, DAT_SKW FROM JBSPRAWAKT WHERE ID_JB=?"), {kJb}),
              (QList<QVariantList>{{0, okr[0], okr[1], okr[2], wiersze(QStringLiteral("SELECT DAT_SKW FROM JBSPRAWAKT")).value(0).value(0)}}));
    // An empty report date takes the period's last day (the registry's).
    EXPECT_EQ(wiersze(QStringLiteral("SELECT DAT_SKW, PODTYP, DATAROZP FROM JBSPRAWOZD WHERE ID_JB=?"), {kJb}).value(0).value(1), 0);
    const QVariant dat = wiersze(QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE ID_JB=?"), {kJb}).value(0).value(0);
    EXPECT_EQ(dat.toDate(), QDate(2019, 12, 31));
    EXPECT_TRUE(pytania().isEmpty());
}

// The header as a load leaves it: the report date, start date and data
// source the sender gave, else the rows' latest date (then the period's last
// day), the load's day and "D" ("Z" for a whole archive); the import mark 2,
// a report marked 1 by the sender reopened as a working version.
TEST_F(WczytanieTest, NaglowekPoWczytaniuTabela)
{
    struct Przypadek {
        const char *nazwa;
        QDate datSkw, dataRozp;        // buffered
        QVariant zrodlo;               // buffered ZRODLODAN
        QDate datWierszy;              // buffered rows' DAT_SKW
        int zdarzImp;
        bool pelneArchiwum;
        QDate datSkwPo, dataRozpPo;
        QString zrodloPo, stampPo;
        bool zakPo;                    // DATAZAK kept
    };
    const QDate dzis(2020, 2, 10), rozp(2020, 1, 3);
    const QList<Przypadek> przypadki = {
        {"dated, all given", kStyczen, rozp, QStringLiteral("M"), QDate(2020, 1, 5), 0, false, kStyczen, rozp, QStringLiteral("M"),
         QStringLiteral("AB12"), true},
        {"dated, no start date or source", kStyczen, QDate(), QVariant(), {}, 0, false, kStyczen, dzis, QStringLiteral("D"),
         QStringLiteral("AB12"), true},
        {"blank source", kStyczen, rozp, QStringLiteral(" "), {}, 0, false, kStyczen, rozp, QStringLiteral("D"),
         QStringLiteral("AB12"), true},
        {"whole archive", kStyczen, rozp, QStringLiteral("M"), {}, 0, true, kStyczen, rozp, QStringLiteral("Z"),
         QStringLiteral("AB12"), true},
        {"undated, rows dated", QDate(), rozp, QStringLiteral("M"), QDate(2020, 1, 5), 0, false, QDate(2020, 1, 5), rozp,
         QStringLiteral("M"), QStringLiteral("AB12"), true},
        {"undated, rows undated", QDate(), QDate(), QVariant(), {}, 0, false, QDate(2019, 12, 31), dzis, QStringLiteral("D"),
         QStringLiteral("AB12"), true},
        {"marked 1 by the sender", kStyczen, rozp, QStringLiteral("M"), {}, 1, false, kStyczen, rozp, QStringLiteral("M"),
         QStringLiteral("wersja robocza"), false},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM", "BUF_JBSPRAWOZD", "BUF_JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, p.datSkw, p.zdarzImp);
        sql(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET DATAROZP=?, ZRODLODAN=? WHERE IDSPRAW=101"),
            {p.dataRozp.isValid() ? QVariant(p.dataRozp) : QVariant(QMetaType(QMetaType::QDate)), p.zrodlo});
        bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0);
        bufWiersz(QStringLiteral("JBD2"), 101, 2, "801", "80101", "092", 5.0);
        if (p.datWierszy.isValid())
            sql(QStringLiteral("UPDATE BUF_JBD2 SET DAT_SKW=? WHERE IDD=1"), {p.datWierszy});
        WczytanieDoBazy w = silnik();
        w.PelneArchiwum = p.pelneArchiwum;
        ASSERT_TRUE(w.WczytajSprawozdanie(101, true)) << w.Wynik().Podsumowanie().toStdString();
        const QVariantList h =
            wiersze(QStringLiteral("SELECT DAT_SKW, DATAROZP, ZDARZIMP, ZRODLODAN, STAMP, DATAZAK FROM JBSPRAWOZD WHERE ID_JB=?"),
                    {kJb})
                .value(0);
        ASSERT_EQ(h.size(), 6);
        EXPECT_EQ(h[0].toDate(), p.datSkwPo);
        EXPECT_EQ(h[1].toDate(), p.dataRozpPo);
        EXPECT_EQ(h[2].toInt(), 2);
        EXPECT_EQ(h[3].toString().trimmed(), p.zrodloPo);
        EXPECT_EQ(h[4].toString(), p.stampPo);
        EXPECT_EQ(!h[5].isNull(), p.zakPo);
        EXPECT_EQ(wiersze(QStringLiteral("SELECT PAR, R1 FROM JBD2 ORDER BY PAR")),
                  (QList<QVariantList>{{QStringLiteral("083"), 100.0}, {QStringLiteral("092"), 5.0}}));
    }
}

// Refusals: the import mark and units not matched with this database's.
TEST_F(WczytanieTest, OdmowyTabela)
{
    struct Przypadek {
        const char *nazwa;
        int zdarzImp;
        int idJb;
        bool zDopasowaniem;
        QString komunikat;   // the error shown; empty: none
        QString zdarzenie;   // a piece of the event
    };
    const QList<Przypadek> przypadki = {
        {"z błędami", -1, kJb, false, QStringLiteral("Sprawozdanie z błędami - nie można wczytać do bazy"),
         QStringLiteral("z błędami")},
        {"niestandardowe", -11, kJb, false,
         QStringLiteral("Dla danego typu sprawozdania i jednostki istnieją sprawozdania niestandardowe - nie można wczytać do bazy"),
         QStringLiteral("niestandardowe")},
        {"jednostka tymczasowa", 0, -2, false, {}, QStringLiteral("nie jest dopasowana do jednostki bazy")},
        {"jednostka zero", 0, 0, false, {}, QStringLiteral("nie jest dopasowana do jednostki bazy")},
        {"jednostki nie ma w bazie", 0, 99, false, {}, QStringLiteral("nie jest dopasowana do jednostki bazy")},
        {"usunięta z dopasowania", 0, kJb, true, {}, QStringLiteral("nie jest dopasowana do jednostki bazy")},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
        sql(QStringLiteral("DELETE FROM BUF_JBD2"));
        dialogi->clear();
        bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, p.zdarzImp, p.idJb);
        bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0, "0", p.idJb);
        WczytanieDoBazy w = silnik();
        if (p.zDopasowaniem)
            w.JednostkiDopasowane = QSet<int>{kJb + 1};
        EXPECT_FALSE(w.WczytajSprawozdanie(101, true));
        EXPECT_EQ(pytania(), p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        ASSERT_EQ(w.Wynik().zdarzenia.size(), 1);
        EXPECT_TRUE(w.Wynik().zdarzenia.first().contains(p.zdarzenie)) << w.Wynik().zdarzenia.first().toStdString();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 0);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2")), 0);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 0);
    }
    // A load of all: the unit this database lacks is refused, the other loaded.
    sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
    sql(QStringLiteral("DELETE FROM BUF_JBD2"));
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, 0, 99);
    bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0, "0", 99);
    bufNaglowek(102, QStringLiteral("D"), 0, QStringLiteral("AB13"), kZak, kStyczen, 0, kJb);
    bufWiersz(QStringLiteral("JBD2"), 102, 2, "801", "80101", "083", 100.0, "0", kJb);
    // The refused unit named as the file names it, not by an identifier.
    sql(QStringLiteral("INSERT INTO BUF_JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, BUF_ID) "
                       "VALUES ('19', '4', 0, ?, 99, '123456789', '00012', 'Szkoła „Pod Lipą”', ?)"),
        {kJst, kBuf});
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    {
        WczytanieDoBazy w = silnik();
        EXPECT_FALSE(w.WczytajWszystkie());
        EXPECT_EQ(w.Wynik().wczytane, 1);
        ASSERT_EQ(w.Wynik().zdarzenia.size(), 1);
        EXPECT_TRUE(w.Wynik().zdarzenia.first().startsWith(
            QStringLiteral("Sprawozdanie D (jednostka „Szkoła „Pod Lipą””, REGON 12345678900012, wersja 0): ")))
            << w.Wynik().zdarzenia.first().toStdString();
        EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_JB FROM JBSPRAWOZD")), (QList<QVariantList>{{kJb}}));
    }
    sql(QStringLiteral("DELETE FROM BUF_JBOBS"));
    // The single load tells the user why, before asking anything.
    sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD WHERE IDSPRAW=102"));
    sql(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET ID_JB=-5"));
    dialogi->clear();
    WczytanieDoBazy w = silnik();
    EXPECT_FALSE(w.WczytajSprawozdanie(101));
    EXPECT_EQ(pytania(), QStringList{QStringLiteral("Jednostka sprawozdania nie jest dopasowana do jednostki bazy - nie można "
                                                    "wczytać do bazy")});
}

// A report the checks marked 1 is loaded as an open working version, and
// the load's result says so, with the reason the reader of the file gave.
TEST_F(WczytanieTest, OznaczonyPrzezKontroleWczytanyJakoRoboczy)
{
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, 1);
    {
        WczytanieDoBazy w = silnik();
        ASSERT_TRUE(w.WczytajSprawozdanie(101, true));
        EXPECT_EQ(w.Wynik().robocze, 1);
        EXPECT_EQ(w.Wynik().zdarzenia,
                  QStringList{QStringLiteral("Sprawozdanie D (jednostka 11, wersja 0): wczytano jako wersję roboczą, niezatwierdzoną: "
                                             "przy wczytywaniu pliku wykryto w nim błędy (opisuje je strona zdarzeń importu).")});
    }
    EXPECT_EQ(wiersze(QStringLiteral("SELECT STAMP, ZDARZIMP FROM JBSPRAWOZD")), (QList<QVariantList>{{kRobocza, 2}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAZAK IS NULL")), 1);

    // A load of all: the count and the reason in the summary, shown as a warning.
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
        sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    bufNaglowek(102, QStringLiteral("W"), 0, QStringLiteral("AB13"), kZak, kStyczen, 0);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    w.PowodyWersjiRoboczej = {{101, QStringLiteral("podpis sprawozdania nie potwierdza jego danych.")}};
    EXPECT_TRUE(w.WczytajWszystkie());
    ASSERT_FALSE(dialogi->messages().isEmpty());
    EXPECT_EQ(dialogi->messages().last().kind, ui::DialogKind::Warning);
    EXPECT_EQ(dialogi->messages().last().text,
              QStringLiteral("Wczytywanie zakończone.\nWczytano sprawozdań: 2 (w tym jako wersje robocze, niezatwierdzone: 1), "
                             "odrzucono: 0.\nSprawozdanie D (jednostka 11, wersja 0): wczytano jako wersję roboczą, niezatwierdzoną: "
                             "podpis sprawozdania nie potwierdza jego danych."));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYPSPR, STAMP FROM JBSPRAWOZD ORDER BY TYPSPR")),
              (QList<QVariantList>{{QStringLiteral("D"), kRobocza}, {QStringLiteral("W"), QStringLiteral("AB13")}}));
}

// A county's resend: every report loaded again over its approved version
// with "Yes to all". A user with a password is asked it for each report with
// no transaction open, the answers gathered before the reports are written,
// which then go on in one group; a user without one is checked once, in
// place. Either way the group before the first question is committed, and
// the last one. The rows are the resent ones either way.
TEST_F(WczytanieTest, PonowneWczytanieZHaslemIBezHasla)
{
    struct Przypadek {
        bool bezHasla;
        int hasel, zatwierdzen;
        QList<int> wTransakcji;
    };
    for (const Przypadek &p : {Przypadek{false, 4, 2, {0, 0, 0, 0}}, Przypadek{true, 1, 2, {1}}}) {
        SCOPED_TRACE(p.bezHasla ? "bez hasła" : "z hasłem");
        const QList<int> stare = czteryRaporty(true);
        dialogi->answer(Button::Yes);        // "wczytać sprawozdania?"
        dialogi->answer(Button::YesToAll);   // "wczytać ponownie?"
        dialogi->answer(Button::Ok);         // the summary
        WczytanieDoBazy w = silnik();
        QList<int> wTransakcji;
        w.SprawdzHaslo = [&] {
            wTransakcji << int(baza().inTransaction());
            return true;
        };
        w.HasloBezPytania = [&] { return p.bezHasla; };
        int zatwierdzen = 0;
        w.PrzedZatwierdzeniemGrupy = [&] { ++zatwierdzen; };
        EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(w.Wynik().wczytane, 4);
        EXPECT_EQ(wTransakcji.size(), p.hasel);
        EXPECT_EQ(wTransakcji, p.wTransakcji);
        EXPECT_EQ(zatwierdzen, p.zatwierdzen);
        EXPECT_EQ(pytania().filter(QStringLiteral("Czy wczytać ponownie")).size(), 1);
        // The approved versions overwritten in place with the resent rows.
        EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD ORDER BY IDSPRAW")),
                  (QList<QVariantList>{{stare[0]}, {stare[1]}, {stare[2]}, {stare[3]}}));
        EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, R1 FROM JBD2 UNION ALL SELECT IDSPRAW, R1 FROM JBW2 ORDER BY 1")),
                  (QList<QVariantList>{{stare[0], 101.25}, {stare[1], 102.25}, {stare[2], 103.25}, {stare[3], 104.25}}));
    }
}

// Questions that each report of a bulk load asks, answered differently from
// report to report: they come in the reports' order, each password right
// after its report's question, none with a transaction open; each report
// gets what its own answers say (a "No" before a later "Yes to all" keeps
// its version), and the reports are written in one group, not a commit each.
TEST_F(WczytanieTest, PytaniaKazdegoSprawozdaniaWKolejnosciIJednaGrupa)
{
    const QString nadpisac = QStringLiteral("Czy nadpisać wprowadzone lecz nie zatwierdzone sprawozdanie");
    const QString ponownie = QStringLiteral("jest już wczytane. Czy wczytać ponownie ?");
    struct Przypadek {
        const char *nazwa;
        bool zatwierdzone;                 // the database's versions approved with the buffer's stamp, else open
        QList<Button> odpowiedzi;          // to the reports' questions, in order
        QList<bool> hasla;                 // the passwords' checks, in order
        QList<int> haslaPoKomunikatach;    // messages shown before each password
        QList<int> wczytane;               // the reports (1..4) written
    };
    const Przypadek przypadki[] = {
        {"ponowne wczytanie", true, {Button::Yes, Button::No, Button::YesToAll}, {true, false, true}, {2, 4, 4}, {1, 4}},
        {"nadpisanie otwartych", false, {Button::Yes, Button::No, Button::Yes, Button::Yes}, {true, false, true}, {2, 4, 5}, {1, 4}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const QList<int> stare = czteryRaporty(p.zatwierdzone);
        dialogi->answer(Button::Yes);   // "wczytać sprawozdania?"
        for (Button b : p.odpowiedzi)
            dialogi->answer(b);
        dialogi->answer(Button::Ok);    // the summary
        WczytanieDoBazy w = silnik();
        QList<int> haslaPo;
        bool wTransakcji = false;
        qsizetype nastepne = 0;
        w.SprawdzHaslo = [&] {
            haslaPo << int(dialogi->messages().size());
            wTransakcji = wTransakcji || baza().inTransaction();
            return p.hasla.value(nastepne++);
        };
        w.HasloBezPytania = [] { return false; };
        int zatwierdzen = 0;
        w.PrzedZatwierdzeniemGrupy = [&] { ++zatwierdzen; };
        EXPECT_FALSE(w.WczytajWszystkie());
        EXPECT_EQ(w.Wynik().wczytane, p.wczytane.size()) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(haslaPo, p.haslaPoKomunikatach);
        EXPECT_FALSE(wTransakcji);
        QStringList pytaniaRaportow = pytania().mid(1, p.odpowiedzi.size());
        for (const QString &t : pytaniaRaportow)
            EXPECT_TRUE(t.contains(p.zatwierdzone ? ponownie : nadpisac)) << t.toStdString();
        EXPECT_EQ(pytania().size(), p.odpowiedzi.size() + 2) << pytania().join(QLatin1Char('\n')).toStdString();
        // The group before the first question, and the one that wrote the reports.
        EXPECT_EQ(zatwierdzen, 2);
        // The rows written are those of the reports let through; the others keep their versions as they were.
        QList<QVariantList> wiersze_;
        for (int r : p.wczytane)
            wiersze_.append({stare[r - 1], 100 + r + 0.25});
        EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, R1 FROM JBD2 UNION ALL SELECT IDSPRAW, R1 FROM JBW2 ORDER BY 1")), wiersze_);
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=? AND DATAZAK IS NOT NULL"), {stare[r - 1]}),
                      p.zatwierdzone || p.wczytane.contains(r) ? 1 : 0)
                << r;
    }
}

// The reload question remembers "No to all" and "Yes to all" for later reports.
TEST_F(WczytanieTest, PonownieDlaWszystkich)
{
    for (Button odp : {Button::NoToAll, Button::YesToAll}) {
        SCOPED_TRACE(odp == Button::NoToAll ? "nie dla wszystkich" : "tak dla wszystkich");
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "BUF_JBSPRAWOZD"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        dialogi->clear();
        hasla = 0;
        for (int jb : {kJb, kJb + 1}) {
            bazaNaglowek(QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, true, jb);
            bufNaglowek(100 + jb, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, 0, jb);
        }
        dialogi->answer(Button::Yes);   // "wczytać sprawozdania?"
        dialogi->answer(odp);
        dialogi->answer(Button::Ok);   // the summary
        WczytanieDoBazy w = silnik();
        w.WczytajWszystkie();
        const QStringList t = pytania();
        EXPECT_EQ(t.filter(QStringLiteral("Czy wczytać ponownie")).size(), 1);
        if (odp == Button::NoToAll) {
            EXPECT_EQ(w.Wynik().wczytane, 0);
            EXPECT_EQ(w.Wynik().odrzucone, 2);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAZAK IS NULL")), 0);
        } else {
            EXPECT_EQ(w.Wynik().wczytane, 2);
            EXPECT_EQ(t.filter(QStringLiteral("Czy nadpisać")).size(), 0);
            EXPECT_EQ(hasla, 2);
        }
        EXPECT_TRUE(t.last().startsWith(QStringLiteral("Wczytywanie zakończone")));
        EXPECT_TRUE(w.TakDlaWszystkich == (odp == Button::YesToAll));
        EXPECT_TRUE(w.NieDlaWszystkich == (odp == Button::NoToAll));
    }
}

// An overwritten open version keeps nothing of its earlier content: rows,
// sums, remarks, findings, parameters, stored XML and signatures; the copy
// carries the signatures' own validity date, qualification and flags.
void WczytanieTest::nadpisanie(bool wszystkie)
{
    const int n = bazaNaglowek(QStringLiteral("D"), 0, kRobocza, {}, kStyczen);
    bazaWiersz(n, "801", "80101", "092", 5.0);
    sql(QStringLiteral("INSERT INTO JBD2SUM (IDSPRAW, DZIAL, ROZDZIAL, STATUS, AR1) VALUES (?, '801', '80101', '1', 5)"), {n});
    sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, IDU, UWAGIA1) VALUES (?, 0, 'stara uwaga')"), {n});
    sql(QStringLiteral("INSERT INTO JBBLEDY (IDSPRAW, OPIS, TYP) VALUES (?, 'stary błąd', 'B')"), {n});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (?, 'STARY', '1')"), {n});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, XMLELEMENTID) VALUES (1, ?, 'stary')"), {n});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (ID_EPODPIS, IDSPRAW, ID_SPRAWXML, PODPISUJACY, DATA_WAZNOSCI) "
                       "VALUES (1, ?, 1, 'Stary', ?)"),
        {n, QDate(2022, 12, 31)});

    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0);
    sql(QStringLiteral("INSERT INTO BUF_JBUWAGI (IDD, IDSPRAW, IDU, UWAGIA1, BUF_ID) VALUES (1, 101, 0, 'nowa uwaga', ?)"), {kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBBLEDY (BUF_ID, IDBL, IDSPRAW, OPIS, TYP) VALUES (?, 1, 101, 'nowy błąd', 'O')"), {kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDPARAMS (IDSPRAWOZDPARAMS, IDSPRAW, NAZWA, WARTOSC, BUF_ID) "
                       "VALUES (1, 101, 'SUMY_ROZP', 'T', ?)"),
        {kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, SKARBNIK, BUF_ID) "
                       "VALUES (1, 101, 'Jan Kowalski', 'Ewa Zięba', ?)"),
        {kBuf});
    for (int x : {1, 2})
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDXML (ID_SPRAWXML, XMLELEMENTID, WYEKSPORTOWANY_XML, TYPPODPISU, IDSPRAW, "
                           "CZY_EPODPISANE, BUF_ID) VALUES (?, ?, '<x/>', ?, 101, 0, ?)"),
            {40 + x, QStringLiteral("D%1").arg(x), x - 1, kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDEPODPIS (ID_EPODPIS, CZY_KWALIFIKOWANY, DANE, ID_SPRAWXML, IDSPRAW, "
                       "DATA_WAZNOSCI, PODPISUJACY, ROLA, BUF_ID) VALUES (50, 0, 'podpis', 42, 101, ?, 'Ewa Zięba', 'Skarbnik', ?)"),
        {QDate(2023, 5, 31), kBuf});

    // A second report, of another unit, whose buffer holds rows alone: its
    // overwritten version keeps none of its remarks and findings nor its
    // XML (its rows are no longer what it held), and takes none of the first
    // report's.
    const int n2 = bazaNaglowek(QStringLiteral("D"), 0, kRobocza, {}, kStyczen, true, kJb + 1);
    sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, IDU, UWAGIA1) VALUES (?, 0, 'stara uwaga 2')"), {n2});
    sql(QStringLiteral("INSERT INTO JBBLEDY (IDSPRAW, OPIS, TYP) VALUES (?, 'stary błąd 2', 'B')"), {n2});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, XMLELEMENTID) VALUES (2, ?, 'stary 2')"), {n2});
    sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ) VALUES (?, 'Zostaje')"), {n2});
    bufNaglowek(102, QStringLiteral("D"), 0, QStringLiteral("AB13"), kZak, kStyczen, 0, kJb + 1);
    bufWiersz(QStringLiteral("JBD2"), 102, 2, "801", "80101", "083", 7.0, "0", kJb + 1);

    WczytanieDoBazy w = silnik();
    if (wszystkie) {
        for (Button b : {Button::Yes, Button::Yes, Button::Yes, Button::Ok})
            dialogi->answer(b);
        ASSERT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    } else {
        dialogi->answer(Button::Yes);
        ASSERT_TRUE(w.WczytajSprawozdanie(101, true)) << w.Wynik().Podsumowanie().toStdString();
        dialogi->answer(Button::Yes);
        ASSERT_TRUE(w.WczytajSprawozdanie(102, true)) << w.Wynik().Podsumowanie().toStdString();
    }
    EXPECT_EQ(wiersze(QStringLiteral("SELECT PAR, R1 FROM JBD2 WHERE IDSPRAW=?"), {n2}), (QList<QVariantList>{{QStringLiteral("083"), 7.0}}));
    for (const char *t : {"JBUWAGI", "JBBLEDY"})
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW=?").arg(QString::fromLatin1(t)), {n2}), 0) << t;
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML WHERE IDSPRAW=?"), {n2}), 0);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT NAZWA FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? ORDER BY NAZWA"), {n2}),
              (QList<QVariantList>{{QStringLiteral("DATA_EKPORT")}, {QStringLiteral("DATA_IMPORT")}}));
    // Signatories the buffer does not have are kept.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT PRZEWZARZ FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {n2}),
              (QList<QVariantList>{{QStringLiteral("Zostaje")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, PAR FROM JBD2 WHERE IDSPRAW<>?"), {n2}), (QList<QVariantList>{{n, QStringLiteral("083")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, AR1 FROM JBD2SUM WHERE IDSPRAW<>?"), {n2}), (QList<QVariantList>{{n, 100.0}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, UWAGIA1 FROM JBUWAGI")), (QList<QVariantList>{{n, QStringLiteral("nowa uwaga")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, OPIS, TYP FROM JBBLEDY")),
              (QList<QVariantList>{{n, QStringLiteral("nowy błąd"), QStringLiteral("O")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT NAZWA, WARTOSC FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? ORDER BY NAZWA"), {n}),
              (QList<QVariantList>{{QStringLiteral("DATA_EKPORT"), QStringLiteral("0")},
                                   {QStringLiteral("DATA_IMPORT"), QString::number(QDate(1899, 12, 30).daysTo(QDate(2020, 2, 10)))},
                                   {QStringLiteral("SUMY_ROZP"), QStringLiteral("T")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, PRZEWZARZ, SKARBNIK FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {n}),
              (QList<QVariantList>{{n, QStringLiteral("Jan Kowalski"), QStringLiteral("Ewa Zięba")}}));
    const QList<QVariantList> xml =
        wiersze(QStringLiteral("SELECT ID_SPRAWXML, XMLELEMENTID, TYPPODPISU, CZY_EPODPISANE FROM JBSPRAWOZDXML WHERE IDSPRAW=? "
                               "AND TYPPODPISU<10 ORDER BY XMLELEMENTID"),
                {n});
    ASSERT_EQ(xml.size(), 2);
    EXPECT_EQ(xml[1][1].toString(), QStringLiteral("D2"));
    // The earlier version's XML and signature are gone: the report holds the
    // element it was read from, signed as that element is.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML WHERE IDSPRAW=? AND TYPPODPISU>=10"), {n}), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDXML")), 2);
    // The new signature refers to the copy of its own XML row (D2), not the first.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_SPRAWXML, CZY_KWALIFIKOWANY, DATA_WAZNOSCI, PODPISUJACY, ROLA FROM "
                                     "JBSPRAWOZDEPODPIS ORDER BY ID_EPODPIS")),
              (QList<QVariantList>{{xml[1][0], 0, QDate(2023, 5, 31), QStringLiteral("Ewa Zięba"), QStringLiteral("Skarbnik")}}));
}

TEST_F(WczytanieTest, NadpisanaWersjaBezStarychWierszy)
{
    nadpisanie(false);
}

// The same within a load of all reports, which looks up once what the buffer
// holds for every report.
TEST_F(WczytanieTest, NadpisanaWersjaBezStarychWierszyWeWczytaniuWszystkich)
{
    nadpisanie(true);
}

// The chapter sums and their control number: PAR with PAR4 from the year 04
// on, PAR alone before it.
TEST_F(WczytanieTest, SumyRozdzialowIApar)
{
    for (const auto &[rok, apar] : {std::pair{"19", 77493}, std::pair{"03", 75945}}) {
        SCOPED_TRACE(rok);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM", "BUF_JBSPRAWOZD", "BUF_JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
        bufWiersz(QStringLiteral("JBD2"), 101, 1, "750", "75023", "075", 10.10);
        bufWiersz(QStringLiteral("JBD2"), 101, 2, "750", "75023", "097", 0.20);
        bufWiersz(QStringLiteral("JBD2"), 101, 3, "801", "80101", "083", 1.0);
        WczytanieDoBazy w = silnik();
        w.RokPliku = QString::fromLatin1(rok);
        ASSERT_TRUE(w.WczytajSprawozdanie(101, true));
        EXPECT_EQ(wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, STATUS, APAR, AR1 FROM JBD2SUM ORDER BY DZIAL")),
                  (QList<QVariantList>{{QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("1"), QString::number(apar), 10.30},
                                       {QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("1"),
                                        QString::number(rok == std::string("19") ? 801 + 80101 + 830 : 801 + 80101 + 83), 1.0}}));
    }
}

// The chapter sums to the cent: each row's amount rounded first (halves away
// from zero), an empty amount as 0; a code that is not all digits counts 0 in
// the control number; rows not in force (STATUS other than "0") stay out.
TEST_F(WczytanieTest, SumyRozdzialowWGroszachIKodyNieliczbowe)
{
    struct Wiersz {
        const char *rozdzial, *status, *par, *par4;
        QVariant r1;
    };
    struct Przypadek {
        const char *nazwa;
        QList<Wiersz> wiersze;
        int apar;
        double ar1;
    };
    const QList<Przypadek> przypadki = {
        {"polgrosze w gore", {{"75023", "0", "075", "0", 0.005}, {"75023", "0", "097", "0", 0.005}}, 750 + 75023 + 750 + 970, 0.02},
        {"polgrosze ujemne", {{"75023", "0", "075", "0", -0.005}, {"75023", "0", "097", "0", -0.125}}, 750 + 75023 + 750 + 970, -0.14},
        {"kwota pusta", {{"75023", "0", "075", "0", QVariant()}, {"75023", "0", "097", "0", QVariant()}}, 750 + 75023 + 750 + 970, 0.0},
        {"paragraf z litera", {{"75023", "0", "07A", "0", 1.0}, {"75023", "0", "097", "", 2.0}}, 750 + 75023 + 0 + 97, 3.0},
        {"rozdzial z litera", {{"7502X", "0", "075", "0", 1.0}}, 750 + 0 + 750, 1.0},
        {"rozdzial pusty", {{"", "0", "075", "0", 1.0}}, 750 + 0 + 750, 1.0},
        {"paragraf pusty lub ze spacjami", {{"75023", "0", "", "", 1.0}, {"75023", "0", "  ", " ", 2.0}}, 750 + 75023, 3.0},
        {"paragraf ze spacjami wokol cyfr", {{"75023", "0", " 075", "0 ", 1.0}, {"75023", "0", "097 ", "0", 2.0}},
         750 + 75023 + 750 + 970, 3.0},
        {"wiersz nie w mocy", {{"75023", "0", "075", "0", 1.0}, {"75023", "1", "097", "0", 5.0}}, 750 + 75023 + 750, 1.0},
        {"rozdzial ze spacjami wokol cyfr",
         {{"7502", "0", "075", "0", 1.0}, {" 7502", "0", "097", "0", 2.0}, {"7502 ", "0", "083", "0", 4.0}},
         750 + 7502 + 750 + 970 + 830, 7.0},
        {"rozdzial pusty i ze spacjami", {{"", "0", "075", "0", 1.0}, {"  ", "0", "097", "0", 2.0}}, 750 + 0 + 750 + 970, 3.0},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM", "BUF_JBSPRAWOZD", "BUF_JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
        int idd = 1;
        for (const Wiersz &w : p.wiersze)
            sql(QStringLiteral("INSERT INTO BUF_JBD2 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, "
                               "PAR4, R1, BUF_ID) VALUES (?, 101, ?, ?, '19', '4', '750', ?, ?, ?, ?, ?, ?)"),
                {idd++, kJb, kJst, QString::fromLatin1(w.rozdzial), QString::fromLatin1(w.status), QString::fromLatin1(w.par),
                 QString::fromLatin1(w.par4), w.r1, kBuf});
        WczytanieDoBazy w = silnik();
        w.RokPliku = QStringLiteral("19");
        ASSERT_TRUE(w.WczytajSprawozdanie(101, true)) << w.Wynik().Podsumowanie().toStdString();
        const QList<QVariantList> s = wiersze(QStringLiteral("SELECT APAR, AR1, AR2 FROM JBD2SUM"));
        ASSERT_EQ(s.size(), 1);
        EXPECT_EQ(s[0][0].toString(), QString::number(p.apar));
        EXPECT_DOUBLE_EQ(s[0][1].toDouble(), p.ar1);
        EXPECT_EQ(s[0][2].toDouble(), 0.0);
    }
}

// A load of all: each report's chapter sums, chapter by chapter in the order
// of their trimmed codes, whatever its codes look like. A code with blanks
// around it counts as the trimmed code, an empty one and one that is not
// there as the same empty code; amounts go to the cent row by row (halves
// away from zero, an empty amount as 0). Reports with only plain codes and
// reports with a blank, empty or missing code (in force or not) go in the
// same load.
TEST_F(WczytanieTest, WszystkieRaportySumyRozdzialowWedlugKodowTabela)
{
    struct Wiersz {
        QVariant dzial, rozdzial;
        const char *status, *par;
        QVariant r1, r4;
    };
    struct Przypadek {
        const char *nazwa, *typ;
        QList<Wiersz> wiersze;
        Txt sumy;   // DZIAL | ROZDZIAL | APAR | AR1 | AR4, in key order
    };
    const QVariant brak;
    const auto k = [](const char *t) { return QVariant(QString::fromUtf8(t)); };
    const auto z = [](double grosze) { return QString::number(grosze / 100.0, 'g', 17).toStdString(); };
    const auto suma = [&](const char *dz, const char *ro, int apar, double ar1, double ar4) {
        return std::string(dz) + " | " + ro + " | " + std::to_string(apar) + " | " + z(ar1) + " | " + z(ar4);
    };
    const QList<Przypadek> przypadki = {
        {"kody zwykle, kwoty do zaokraglenia", "D",
         {{k("801"), k("80101"), "0", "083", 1.234, brak},
          {k("750"), k("75023"), "0", "075", 0.005, -0.005},
          {k("600"), k("60016"), "0", "401", brak, brak},
          {k("750"), k("75023"), "0", "097", 0.125, -0.125},
          {k("750"), k("75023"), "0", " 09", 2.675, -2.675}},
         {suma("600", "60016", 600 + 60016 + 4010, 0, 0), suma("750", "75023", 750 + 75023 + 750 + 970 + 90, 282, -282),
          suma("801", "80101", 801 + 80101 + 830, 123, 0)}},
        {"wydatki, kody zwykle", "W",
         {{k("801"), k("80101"), "0", "401", 10.005, 1.0}, {k("801"), k("80104"), "0", "401", 0.015, brak},
          {k("801"), k("80101"), "0", "417", -0.015, 2.5}},
         {suma("801", "80101", 801 + 80101 + 4010 + 4170, 999, 350), suma("801", "80104", 801 + 80104 + 4010, 2, 0)}},
        {"spacje na koncu kodow", "D",
         {{k("75"), k("7502"), "0", "075", 1.0, brak}, {k("75 "), k("7502 "), "0", "097", 2.0, brak},
          {k("75"), k("7502 "), "0", "083", 4.0, brak}, {k("8 "), k("8"), "0", "083", 8.0, brak}},
         {suma("75", "7502", 75 + 7502 + 750 + 970 + 830, 700, 0), suma("8", "8", 8 + 8 + 830, 800, 0)}},
        {"spacje na poczatku kodow", "D",
         {{k(" 75"), k("7502"), "0", "075", 1.0, brak}, {k("75"), k("7502"), "0", "097", 2.0, brak},
          {k("75"), k(" 7502"), "0", "083", 4.0, brak}, {k(" 8"), k("  8"), "0", "083", 8.0, brak},
          {k("9"), k("9"), "0", "083", 16.0, brak}},
         {suma("75", "7502", 75 + 7502 + 750 + 970 + 830, 700, 0), suma("8", "8", 8 + 8 + 830, 800, 0),
          suma("9", "9", 9 + 9 + 830, 1600, 0)}},
        {"kody puste, ze spacjami i nieobecne", "D",
         {{brak, k("7502"), "0", "075", 1.0, brak}, {k(""), k("7502"), "0", "097", 2.0, brak},
          {k("   "), k("7502"), "0", "083", 4.0, brak}, {k("75"), brak, "0", "075", 8.0, brak},
          {k("75"), k(""), "0", "097", 16.0, brak}},
         {suma("", "7502", 7502 + 750 + 970 + 830, 700, 0), suma("75", "", 75 + 750 + 970, 2400, 0)}},
        {"litery i polskie znaki", "D",
         {{k("7Ł"), k("7502A"), "0", "075", 1.0, brak}, {k("75"), k("7502B"), "0", "097", 2.0, brak},
          {k("A1"), k("ąę"), "0", "083", 4.0, brak}, {k("75"), k("7502A"), "0", "083", 8.0, brak}},
         {suma("75", "7502A", 75 + 830, 800, 0), suma("75", "7502B", 75 + 970, 200, 0), suma("7Ł", "7502A", 750, 100, 0),
          suma("A1", "ąę", 830, 400, 0)}},
        {"znaki przed cyframi", "D",
         {{k("-1"), k("7502"), "0", "075", 1.0, brak}, {k("75"), k("+7502"), "0", "097", 2.0, brak},
          {k("75"), k("7502"), "0", "083", 4.0, brak}},
         {suma("-1", "7502", 7502 + 750, 100, 0), suma("75", "+7502", 75 + 970, 200, 0), suma("75", "7502", 75 + 7502 + 830, 400, 0)}},
        {"kod ze spacja tylko w wierszu nie w mocy", "D",
         {{k("75"), k("7502"), "0", "075", 1.0, brak}, {k(" 75"), k("7502"), "1", "097", 5.0, brak}},
         {suma("75", "7502", 75 + 7502 + 750, 100, 0)}},
    };
    int idd = 1;
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek &p = przypadki.at(i);
        const int jb = 100 + i, id = 200 + i;
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA) VALUES ('19', '4', 0, ?, ?, ?)"),
            {kJst, jb, QStringLiteral("Jednostka %1").arg(jb)});
        bufNaglowek(id, QString::fromLatin1(p.typ), 0, QStringLiteral("S%1").arg(id), kZak, kStyczen, 0, jb);
        for (const Wiersz &w : p.wiersze)
            sql(QStringLiteral("INSERT INTO BUF_%1 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, "
                               "PAR4, R1, R4, BUF_ID) VALUES (?, ?, ?, ?, '19', '4', ?, ?, ?, ?, '0', ?, ?, ?)")
                    .arg(p.typ == std::string("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2")),
                {idd++, id, jb, kJst, w.dzial, w.rozdzial, QString::fromLatin1(w.status), QString::fromLatin1(w.par), w.r1, w.r4,
                 kBuf});
    }
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    w.RokPliku = QStringLiteral("19");
    ASSERT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    EXPECT_EQ(w.Wynik().wczytane, przypadki.size());

    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek &p = przypadki.at(i);
        SCOPED_TRACE(p.nazwa);
        Txt sumy;
        for (const QVariantList &r :
             wiersze(QStringLiteral("SELECT m.DZIAL, m.ROZDZIAL, m.APAR, m.AR1, m.AR4, m.STATUS, m.ID_JB FROM %1SUM m "
                                    "JOIN JBSPRAWOZD s ON s.IDSPRAW=m.IDSPRAW WHERE s.ID_JB=? ORDER BY m.IDD")
                         .arg(p.typ == std::string("D") ? QStringLiteral("JBD2") : QStringLiteral("JBW2")),
                     {100 + i})) {
            EXPECT_EQ(r[5].toString(), QStringLiteral("1"));
            EXPECT_EQ(r[6].toInt(), 100 + i);
            sumy.push_back((testing_support::tekst(r[0]) + QStringLiteral(" | ") + testing_support::tekst(r[1]) +
                            QStringLiteral(" | ") + r[2].toString() + QStringLiteral(" | ") +
                            QString::number(r[3].toDouble(), 'g', 17) + QStringLiteral(" | ") +
                            QString::number(r[4].toDouble(), 'g', 17))
                               .toStdString());
        }
        EXPECT_EQ(sumy, p.sumy);
    }
}

// A load of all: the sender's chapter sum rows (STATUS 1) of each report are
// set to the sums rebuilt from its own rows, whichever report of the load
// has them; a report without any keeps its rows as they came.
TEST_F(WczytanieTest, WszystkieRaportyWierszeSumNadawcyUzgodnione)
{
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    bufNaglowek(102, QStringLiteral("D"), 0, QStringLiteral("AB13"), kZak, kStyczen, 0, kJb + 1);
    bufNaglowek(103, QStringLiteral("W"), 0, QStringLiteral("AB14"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBD2"), 101, 1, "750", "75023", "075", 1.25);
    bufWiersz(QStringLiteral("JBD2"), 101, 2, "750", "75023", "097", 2.5);
    bufWiersz(QStringLiteral("JBD2"), 102, 3, "750", "75023", "075", 4.0, "0", kJb + 1);
    bufWiersz(QStringLiteral("JBW2"), 103, 5, "801", "80101", "401", 8.0);
    // The senders' sum rows, with amounts that are not the rows' sums.
    for (const auto &[tabela, idd, id, dzial, rozdzial] :
         {std::tuple{"JBD2", 4, 101, "750", "75023"}, std::tuple{"JBW2", 6, 103, "801", "80101"}})
        sql(QStringLiteral("INSERT INTO BUF_%1 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, R1, BUF_ID) "
                           "VALUES (?, ?, ?, ?, '19', '4', ?, ?, '1', 99, ?)")
                .arg(QString::fromLatin1(tabela)),
            {idd, id, kJb, kJst, QString::fromLatin1(dzial), QString::fromLatin1(rozdzial), kBuf});
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    ASSERT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    EXPECT_EQ(w.Wynik().wczytane, 3);

    const auto wierszeTabeli = [this](const QString &tabela) {
        return wiersze(QStringLiteral("SELECT s.ID_JB, w.STATUS, w.ROZDZIAL, ROUND(w.R1*100,0) FROM %1 w "
                                      "JOIN JBSPRAWOZD s ON s.IDSPRAW=w.IDSPRAW ORDER BY s.ID_JB, w.STATUS, w.IDD")
                           .arg(tabela));
    };
    EXPECT_EQ(wierszeTabeli(QStringLiteral("JBD2")),
              (QList<QVariantList>{{kJb, QStringLiteral("0"), QStringLiteral("75023"), 125.0},
                                   {kJb, QStringLiteral("0"), QStringLiteral("75023"), 250.0},
                                   {kJb, QStringLiteral("1"), QStringLiteral("75023"), 375.0},
                                   {kJb + 1, QStringLiteral("0"), QStringLiteral("75023"), 400.0}}));
    EXPECT_EQ(wierszeTabeli(QStringLiteral("JBW2")),
              (QList<QVariantList>{{kJb, QStringLiteral("0"), QStringLiteral("80101"), 800.0},
                                   {kJb, QStringLiteral("1"), QStringLiteral("80101"), 800.0}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT s.ID_JB, s.TYPSPR, m.ROZDZIAL, ROUND(m.AR1*100,0) FROM JBD2SUM m "
                                     "JOIN JBSPRAWOZD s ON s.IDSPRAW=m.IDSPRAW ORDER BY s.ID_JB")),
              (QList<QVariantList>{{kJb, QStringLiteral("D"), QStringLiteral("75023"), 375.0},
                                   {kJb + 1, QStringLiteral("D"), QStringLiteral("75023"), 400.0}}));
}

// An amount finer than the grosz (an archive member's four places) goes
// into the database's DOUBLE PRECISION columns as it came, never rounded on
// the way; the chapter sums take each row to the grosz.
TEST_F(WczytanieTest, KwotyWierszyDocierajaTakJakPrzyszly)
{
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    bufNaglowek(103, QStringLiteral("W"), 0, QStringLiteral("AB14"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBD2"), 101, 1, "750", "75023", "075", 0.001);
    bufWiersz(QStringLiteral("JBD2"), 101, 2, "750", "75023", "097", 2.5);
    bufWiersz(QStringLiteral("JBW2"), 103, 5, "801", "80101", "401", -1234.5678);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    ASSERT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    EXPECT_EQ(wiersze(QStringLiteral("SELECT R1 FROM JBD2 WHERE STATUS='0' ORDER BY IDD")), (QList<QVariantList>{{0.001}, {2.5}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT R1 FROM JBW2 WHERE STATUS='0'")), (QList<QVariantList>{{-1234.5678}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ROUND(AR1*100,0) FROM JBD2SUM")), (QList<QVariantList>{{250.0}}));
}

// The copied rows and the chapter sums take their keys from the tables'
// generators, the rows in the buffer's order, after the keys already given;
// the generators move on past them, so a row added afterwards takes the next
// key.
TEST_F(WczytanieTest, KluczeWierszyISumZGeneratorow)
{
    const int inny = bazaNaglowek(QStringLiteral("D"), 0, QStringLiteral("X1"), kZak, kStyczen, true, kJb + 1);
    bazaWiersz(inny, "750", "75023", "075", 1.0);
    sql(QStringLiteral("INSERT INTO JBD2SUM (IDSPRAW, DZIAL, ROZDZIAL, STATUS) VALUES (?, '750', '75023', '1')"), {inny});
    const int wiersz0 = liczba(QStringLiteral("SELECT MAX(IDD) FROM JBD2")),
              suma0 = liczba(QStringLiteral("SELECT MAX(IDD) FROM JBD2SUM"));

    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBD2"), 101, 30, "801", "80101", "083", 3.0);
    bufWiersz(QStringLiteral("JBD2"), 101, 10, "750", "75023", "075", 1.0);
    bufWiersz(QStringLiteral("JBD2"), 101, 20, "750", "75023", "097", 2.0);
    WczytanieDoBazy w = silnik();
    ASSERT_TRUE(w.WczytajSprawozdanie(101, true)) << w.Wynik().Podsumowanie().toStdString();
    const int n = naglowki().value(0).value(0).toInt();
    ASSERT_NE(n, inny);

    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDD, PAR FROM JBD2 WHERE IDSPRAW=? ORDER BY IDD"), {n}),
              (QList<QVariantList>{{wiersz0 + 1, QStringLiteral("075")},
                                   {wiersz0 + 2, QStringLiteral("097")},
                                   {wiersz0 + 3, QStringLiteral("083")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDD, ROZDZIAL FROM JBD2SUM WHERE IDSPRAW=? ORDER BY IDD"), {n}),
              (QList<QVariantList>{{suma0 + 1, QStringLiteral("75023")}, {suma0 + 2, QStringLiteral("80101")}}));

    bazaWiersz(inny, "801", "80101", "083", 4.0);
    sql(QStringLiteral("INSERT INTO JBD2SUM (IDSPRAW, DZIAL, ROZDZIAL, STATUS) VALUES (?, '801', '80101', '1')"), {inny});
    EXPECT_EQ(liczba(QStringLiteral("SELECT MAX(IDD) FROM JBD2 WHERE IDSPRAW=?"), {inny}), wiersz0 + 4);
    EXPECT_EQ(liczba(QStringLiteral("SELECT MAX(IDD) FROM JBD2SUM WHERE IDSPRAW=?"), {inny}), suma0 + 3);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDD) FROM JBD2")), 5);
}

// A load of all: each report gets its own buffered rows and parameters, in
// the buffer's key order, although the reports' rows interleave in the
// buffer and were not written in key order; a report with no rows gets none.
TEST_F(WczytanieTest, WszystkieRaportyZPrzeplecionymiWierszamiWKolejnosciBufora)
{
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    bufNaglowek(102, QStringLiteral("D"), 0, QStringLiteral("AB13"), kZak, kStyczen, 0, kJb + 1);
    bufNaglowek(103, QStringLiteral("W"), 0, QStringLiteral("AB14"), kZak, kStyczen);
    struct Wiersz {
        int idd, id;
        const char *par;
        double r1;
    };
    for (const Wiersz &w : {Wiersz{1, 101, "075", 1.25}, Wiersz{2, 102, "091", 2.5}, Wiersz{3, 101, "097", 3.75},
                            Wiersz{5, 102, "083", 5.0}, Wiersz{4, 101, "083", 4.01}})
        bufWiersz(QStringLiteral("JBD2"), w.id, w.idd, "750", "75023", w.par, w.r1, "0", w.id == 102 ? kJb + 1 : kJb);
    for (const auto &[klucz, id, nazwa] : {std::tuple{12, 102, "P2"}, std::tuple{11, 101, "P1"}, std::tuple{13, 101, "P3"}})
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDPARAMS (IDSPRAWOZDPARAMS, IDSPRAW, NAZWA, WARTOSC, BUF_ID) "
                           "VALUES (?, ?, ?, 'x', ?)"),
            {klucz, id, QString::fromLatin1(nazwa), kBuf});
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    ASSERT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
    EXPECT_EQ(w.Wynik().wczytane, 3);

    const auto raport = [this](int jb, const QString &typ) {
        return liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB=? AND TYPSPR=?"), {jb, typ});
    };
    const auto wierszeRaportu = [this](int n) {
        return wiersze(QStringLiteral("SELECT PAR, R1 FROM JBD2 WHERE IDSPRAW=? ORDER BY IDD"), {n});
    };
    const auto parametry = [this](int n) {
        return wiersze(QStringLiteral("SELECT NAZWA FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA NOT LIKE 'DATA%' "
                                      "ORDER BY IDSPRAWOZDPARAMS"),
                       {n});
    };
    const int d1 = raport(kJb, QStringLiteral("D")), d2 = raport(kJb + 1, QStringLiteral("D")),
              w1 = raport(kJb, QStringLiteral("W"));
    EXPECT_EQ(wierszeRaportu(d1), (QList<QVariantList>{{QStringLiteral("075"), 1.25}, {QStringLiteral("097"), 3.75},
                                                        {QStringLiteral("083"), 4.01}}));
    EXPECT_EQ(wierszeRaportu(d2), (QList<QVariantList>{{QStringLiteral("091"), 2.5}, {QStringLiteral("083"), 5.0}}));
    EXPECT_EQ(parametry(d1), (QList<QVariantList>{{QStringLiteral("P1")}, {QStringLiteral("P3")}}));
    EXPECT_EQ(parametry(d2), (QList<QVariantList>{{QStringLiteral("P2")}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2 WHERE IDSPRAW=?"), {w1}), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPARAMS WHERE IDSPRAW=? AND NAZWA NOT LIKE 'DATA%'"), {w1}), 0);
}

// A failure in one report's copy rolls the whole report back (its new
// version and registry row too); the load goes on and the summary counts it.
TEST_F(WczytanieTest, BladWKopiiNieZostawiaNiczegoIWczytywanieIdzieDalej)
{
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0);
    bufNaglowek(102, QStringLiteral("W"), 0, QStringLiteral("AB13"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBW2"), 102, 2, "801", "80101", "401", 7.0);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    w.PoWyborzeWersji = [this](int n) {
        if (liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=? AND TYPSPR='D'"), {n}) > 0)
            throw EDatabaseError(QStringLiteral("awaria dysku"));
    };
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYPSPR FROM JBSPRAWOZD")), (QList<QVariantList>{{QStringLiteral("W")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYPSPR FROM JBSPRAWAKT")), (QList<QVariantList>{{QStringLiteral("W")}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2")), 1);
    EXPECT_EQ(w.Wynik().wczytane, 1);
    EXPECT_EQ(w.Wynik().odrzucone, 1);
    const QString ost = pytania().last();
    EXPECT_TRUE(ost.startsWith(QStringLiteral("Wczytywanie zakończone.\nWczytano sprawozdań: 1, odrzucono: 1.")))
        << ost.toStdString();
    EXPECT_TRUE(ost.contains(QStringLiteral("awaria dysku")));
}

// A failure in the last of a report's writes, when the ones before it are
// already sent with it (the header's columns, the dates of the export and
// import, the rows): the report goes back whole, registry row and header
// too; the next report is loaded whole and the summary tells the reason.
TEST_F(WczytanieTest, BladOstatniegoZapisuCofaCaleSprawozdanie)
{
    // The chapter sums of unit kJb+1 refused by the database.
    if (baza().isServer()) {
        sql(QStringLiteral("CREATE EXCEPTION E_AWARIA_SUM 'awaria sum'"));
        sql(QStringLiteral("CREATE TRIGGER T_AWARIA_SUM FOR JBD2SUM BEFORE INSERT AS BEGIN "
                           "IF (NEW.ID_JB = %1) THEN EXCEPTION E_AWARIA_SUM; END")
                .arg(kJb + 1));
    } else {
        sql(QStringLiteral("CREATE TRIGGER T_AWARIA_SUM BEFORE INSERT ON JBD2SUM WHEN NEW.ID_JB = %1 "
                           "BEGIN SELECT RAISE(ABORT, 'awaria sum'); END")
                .arg(kJb + 1));
    }
    for (int i : {0, 1}) {
        bufNaglowek(101 + i, QStringLiteral("D"), 0, QStringLiteral("AB%1").arg(i), kZak, kStyczen, 0, kJb + i);
        bufWiersz(QStringLiteral("JBD2"), 101 + i, 1 + 2 * i, "801", "80101", "083", 100.25 + i, "0", kJb + i);
        bufWiersz(QStringLiteral("JBD2"), 101 + i, 2 + 2 * i, "801", "80101", "092", 5.5, "0", kJb + i);
    }
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZDPARAMS (IDSPRAWOZDPARAMS, IDSPRAW, NAZWA, WARTOSC, BUF_ID) VALUES (1, 102, "
                       "'P1', 'x', ?)"),
        {kBuf});
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_EQ(w.Wynik().wczytane, 1);
    EXPECT_EQ(w.Wynik().odrzucone, 1);
    ASSERT_EQ(w.Wynik().zdarzenia.size(), 1);
    EXPECT_TRUE(w.Wynik().zdarzenia.first().startsWith(QStringLiteral(
        "Sprawozdanie D (jednostka 12, wersja 0): Błąd wczytywania sprawozdania - nic nie zapisano: ")))
        << w.Wynik().zdarzenia.first().toStdString();
    EXPECT_TRUE(w.Wynik().zdarzenia.first().contains(QStringLiteral("awaria sum")));
    // Nothing of unit kJb+1 in any table; unit kJb's report whole.
    for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM"})
        EXPECT_EQ(wiersze(QStringLiteral("SELECT DISTINCT ID_JB FROM %1").arg(QString::fromLatin1(t))), (QList<QVariantList>{{kJb}}))
            << t;
    const int n = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD"));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, NAZWA, WARTOSC FROM JBSPRAWOZDPARAMS ORDER BY NAZWA")),
              (QList<QVariantList>{{n, QStringLiteral("DATA_EKPORT"), QStringLiteral("0")},
                                   {n, QStringLiteral("DATA_IMPORT"), QStringLiteral("43871")}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT PAR, R1 FROM JBD2 ORDER BY PAR")),
              (QList<QVariantList>{{QStringLiteral("083"), 100.25}, {QStringLiteral("092"), 5.5}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT DZIAL, ROZDZIAL, APAR, AR1 FROM JBD2SUM")),
              (QList<QVariantList>{{QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("82652"), 105.75}}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ZDARZIMP, STAMP FROM JBSPRAWOZD")), (QList<QVariantList>{{2, QStringLiteral("AB0")}}));
    sql(QStringLiteral("DROP TRIGGER T_AWARIA_SUM"));
    if (baza().isServer())
        sql(QStringLiteral("DROP EXCEPTION E_AWARIA_SUM"));
}

// A report's writes sent together store what each statement sent alone
// stores: texts with quotes, marks and Polish letters, empty and missing
// values, dates, amounts, a text of any length; a mark inside a literal of
// the statement's text is no mark.
TEST_F(WczytanieTest, ZapisyRaportuRazemJakPojedynczo)
{
    struct Przypadek {
        const char *nazwa;
        QVariant dzial, dataSkw, r1, uwagi;
    };
    const QList<Przypadek> przypadki = {
        {"plain", QStringLiteral("801"), QDate(2020, 1, 15), 100.25, QStringLiteral("uwaga")},
        {"quote, mark and Polish letters", QStringLiteral("'?:"), QDate(2019, 12, 31), -2.5,
         QStringLiteral("Zażółć gęślą jaźń ? :X 'y'")},
        {"missing values", QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QDate)),
         QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::QString))},
        {"empty text, cents", QStringLiteral(""), QDate(2000, 2, 29), 1234567.89, QStringLiteral("")},
        {"long remark", QStringLiteral("9"), QDate(2024, 6, 30), 0.01, QString(3000, QChar(u'ł'))},
    };
    const QString wstaw = QStringLiteral(
        "INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, DZIAL, DAT_SKW, R1, UWAGI, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, '0')");
    QStringList typy;
    for (const char *k : {"IDSPRAW", "ID_JB", "ID_JST", "DZIAL", "DAT_SKW", "R1", "UWAGI"})
        typy << QStringLiteral("TYPE OF COLUMN JBD2.%1").arg(QString::fromLatin1(k));
    // The second statement's literal holds a question mark and a colon.
    const QString zmien = QStringLiteral("UPDATE JBD2 SET PAR=?, STATUS='?' WHERE IDSPRAW=? AND COALESCE(DZIAL,'')<>'a?:b'");
    const QStringList typyZmiany = {QStringLiteral("TYPE OF COLUMN JBD2.PAR"), QStringLiteral("INTEGER")};
    InstrukcjeGrupy instrukcje(baza());
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek &p = przypadki.at(i);
        instrukcje.wykonaj(wstaw, {100 + i, kJb, kJst, p.dzial, p.dataSkw, p.r1, p.uwagi});
        instrukcje.wykonaj(zmien, {QStringLiteral("0%1").arg(i), 100 + i});
    }
    instrukcje.zbieraj();
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek &p = przypadki.at(i);
        instrukcje.dopisz(wstaw, {200 + i, kJb, kJst, p.dzial, p.dataSkw, p.r1, p.uwagi}, typy);
        instrukcje.dopisz(zmien, {QStringLiteral("0%1").arg(i), 200 + i}, typyZmiany);
    }
    // Nothing is written before the set is sent (on SQLite each runs at once).
    if (baza().isServer())
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW>=200")), 0);
    instrukcje.wyslij();
    const QString odczyt = QStringLiteral("SELECT DZIAL, DAT_SKW, R1, UWAGI, PAR, STATUS FROM JBD2 WHERE IDSPRAW=?");
    for (int i = 0; i < przypadki.size(); ++i) {
        const Przypadek &p = przypadki.at(i);
        SCOPED_TRACE(p.nazwa);
        const QVariantList sam = wiersze(odczyt, {100 + i}).value(0), razem = wiersze(odczyt, {200 + i}).value(0);
        ASSERT_EQ(razem.size(), 6);
        EXPECT_EQ(razem, sam);
        EXPECT_EQ(razem[0].toString(), p.dzial.toString());
        EXPECT_EQ(razem[1].toDate(), p.dataSkw.toDate());
        EXPECT_EQ(razem[2].isNull(), p.r1.isNull());
        EXPECT_EQ(qRound64(razem[2].toDouble() * 100), qRound64(p.r1.toDouble() * 100));
        EXPECT_EQ(razem[3].toString(), p.uwagi.toString());
        EXPECT_EQ(razem[4].toString(), QStringLiteral("0%1").arg(i));
        EXPECT_EQ(razem[5].toString(), QStringLiteral("?"));
    }
}

// A version number another workstation took meanwhile (the key of the
// headers refuses the second): the report is chosen again and loaded once,
// without asking twice.
TEST_F(WczytanieTest, KolizjaNumeruWersjiPonawiaWybor)
{
    bazaNaglowek(QStringLiteral("D"), 0, QStringLiteral("XX99"), kZak, kStyczen);
    bufNaglowek(101, QStringLiteral("D"), 2, QStringLiteral("AB12"), kZak, kStyczen);
    bufWiersz(QStringLiteral("JBD2"), 101, 1, "801", "80101", "083", 100.0);
    dialogi->answer(Button::Yes);   // correction
    WczytanieDoBazy w = silnik();
    int wywolan = 0;
    w.PoWyborzeWersji = [&](int) {
        // The first time, "another workstation" holds version 2 of the report.
        if (wywolan++ == 0)
            sql(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, 'D', 0, 2, 0)"),
                {kJb, kJst});
    };
    ASSERT_TRUE(w.WczytajSprawozdanie(101, true));
    EXPECT_EQ(wywolan, 2);
    EXPECT_EQ(pytania().size(), 1) << pytania().join(QLatin1Char('|')).toStdString();
    QList<int> wersje;
    for (const QVariantList &r : naglowki())
        wersje << r[1].toInt();
    EXPECT_EQ(wersje, (QList<int>{0, 2}));
}

// Progress before each report; a cancel leaves the finished reports loaded.
TEST_F(WczytanieTest, PostepIPrzerwanie)
{
    for (int jb : {kJb, kJb + 1})
        bufNaglowek(100 + jb, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, 0, jb);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    QStringList postep;
    w.Postep = [&](const PostepWczytania &p) {
        postep << QStringLiteral("%1 %2 %3/%4").arg(p.jednostka, p.sprawozdanie).arg(p.numer).arg(p.liczba);
        return p.numer < 2;
    };
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_EQ(postep, (QStringList{QStringLiteral("Szkoła 11 Rb-27S wersja 0 1/2"), QStringLiteral("Szkoła 12 Rb-27S wersja 0 2/2")}));
    EXPECT_TRUE(w.Wynik().przerwane);
    EXPECT_EQ(w.Wynik().wczytane, 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 1);
}

// Inside a group's transaction the progress may not ask anything: the
// question "Czy przerwać?" would hold the group's locks while it is read.
TEST_F(WczytanieTest, PostepPytaTylkoPozaTransakcjaGrupy)
{
    for (int jb : {kJb, kJb + 1})
        bufNaglowek(100 + jb, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, 0, jb);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    w.CzasGrupyMs = 600000;   // one group for both reports
    QList<bool> mozePytac, wTransakcji;
    w.Postep = [&](const PostepWczytania &p) {
        mozePytac << p.mozePytac;
        wTransakcji << baza().inTransaction();
        return true;
    };
    EXPECT_TRUE(w.WczytajWszystkie());
    EXPECT_EQ(mozePytac, (QList<bool>{true, false}));
    EXPECT_EQ(wTransakcji, (QList<bool>{false, true}));
    EXPECT_EQ(w.Wynik().wczytane, 2);
}

// Balance rows on this database's positions: shared positions by their
// dictionary id, own positions reused by name under the parent's
// counterpart or added there; a row whose position cannot be placed refuses
// the report.
TEST_F(WczytanieTest, PozycjeBilansuTabela)
{
    struct Przypadek {
        const char *nazwa;
        bool slownikowaWBazie;     // the database has the shared position
        const char *mozna;         // its MOZNADODAC
        int dzieci;                // children it already has
        bool wlasnaJuzJest;        // the unit's own position is already there
        bool wczytane;
        int dodanych;              // own positions added
    };
    const QList<Przypadek> przypadki = {
        {"własna dodana", true, "T", 0, false, true, 1},
        {"własna ponownie użyta", true, "T", 0, true, true, 0},
        {"brak pozycji słownikowej", false, "T", 0, false, false, 0},
        {"nadrzędna nie przyjmuje", true, "N", 0, false, false, 0},
        {"nadrzędna ma 99 podrzędnych", true, "T", 99, false, false, 0},
        {"nadrzędna ma 98 podrzędnych", true, "T", 98, false, true, 1},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBBILJ", "JBBILPOZ", "BUF_JBSPRAWOZD", "BUF_JBBILJ", "BUF_JBBILPOZ"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        const auto pozycja = [this](const char *tabela, int id, int idJb, int parent, int idS, const char *nazwa,
                                    const char *mozna, int kolej) {
            sql(QStringLiteral("INSERT INTO %1 (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, "
                               "KOLEJ, PARENT, TYPSPR, STATUS, ID_S_BILPOZ%2) VALUES (?, ?, ?, '19', '4', 0, 'A', ?, ?, 'T', ?, ?, "
                               "'BILJ', 'B', ?%3)")
                    .arg(QString::fromLatin1(tabela),
                         QString::fromLatin1(tabela).startsWith(QLatin1String("BUF_")) ? QStringLiteral(", BUF_ID") : QString(),
                         QString::fromLatin1(tabela).startsWith(QLatin1String("BUF_")) ? QStringLiteral(", 7") : QString()),
                {id, kJst, idJb, QString::fromUtf8(nazwa), QString::fromLatin1(mozna), kolej, parent, idS});
        };
        // The sender: shared position 5 (dictionary 300), its own position 6 under it.
        pozycja("BUF_JBBILPOZ", 5, 0, 0, 300, "Aktywa trwałe", "T", 100);
        pozycja("BUF_JBBILPOZ", 6, kJb, 5, 10006, "Własna pozycja", "T", 101);
        // This database: the shared position under another id.
        if (p.slownikowaWBazie)
            pozycja("JBBILPOZ", 900, 0, 0, 300, "Aktywa trwałe", p.mozna, 100);
        for (int i = 0; i < p.dzieci; ++i)
            pozycja("JBBILPOZ", 1000 + i, 0, 900, 400 + i, "Inna", "N", 101 + i);
        if (p.wlasnaJuzJest)
            pozycja("JBBILPOZ", 950, kJb, 900, 10950, "Własna pozycja", "T", 101);
        bufNaglowek(101, QStringLiteral("BILJ"), 0, QStringLiteral("AB12"), kZak, kStyczen);
        for (const auto &[idd, poz] : {std::pair{1, 5}, std::pair{2, 6}})
            sql(QStringLiteral("INSERT INTO BUF_JBBILJ (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_BILPOZ, BUF_ID) "
                               "VALUES (?, 101, ?, ?, '19', '4', ?, 7)"),
                {idd, kJb, kJst, poz});
        const int pozycjiPrzed = liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ"));

        WczytanieDoBazy w = silnik();
        EXPECT_EQ(w.WczytajSprawozdanie(101, true), p.wczytane) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ")), pozycjiPrzed + p.dodanych);
        if (!p.wczytane) {
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 0);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILJ")), 0);
            continue;
        }
        const int wlasna = p.wlasnaJuzJest
            ? 950
            : liczba(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE STATUS='U' AND PARENT=900 AND ID_JB=?"), {kJb});
        EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_BILPOZ FROM JBBILJ ORDER BY IDD")),
                  (QList<QVariantList>{{900}, {wlasna}}));
        if (!p.wlasnaJuzJest) {
            EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_S_BILPOZ, NAZWA, MOZNADODAC, KOLEJ FROM JBBILPOZ WHERE ID_BILPOZ=?"), {wlasna}),
                      (QList<QVariantList>{{wlasna + 10000, QStringLiteral("Własna pozycja"), QStringLiteral("T"), 101 + p.dzieci}}));
        }
    }
}

// Rb-NDS rows go to their own tables when the database has them; rows the
// database has no table for refuse the report instead of being dropped.
TEST_F(WczytanieTest, WierszeRbNds)
{
    // Rows of a layout of this test's own, in place of the catalogue's tables.
    sql(QStringLiteral("DROP TABLE BUF_JBF2"));
    sql(QStringLiteral("DROP TABLE JBF2"));
    const QString kolumny = QStringLiteral("(IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, KOD VARCHAR(10), KWOTA DOUBLE PRECISION%1)");
    sql(QStringLiteral("CREATE TABLE BUF_JBF2 ") + kolumny.arg(QStringLiteral(", BUF_ID INTEGER")));
    bufNaglowek(101, QStringLiteral("F"), 0, QStringLiteral("AB12"), kZak, kStyczen);
    sql(QStringLiteral("INSERT INTO BUF_JBF2 (IDD, IDSPRAW, KOD, KWOTA, BUF_ID) VALUES (1, 101, 'A1', 12.5, 7)"));
    {
        WczytanieDoBazy w = silnik();
        EXPECT_FALSE(w.WczytajSprawozdanie(101, true));
        EXPECT_TRUE(w.Wynik().zdarzenia.value(0).contains(QStringLiteral("JBF2"))) << w.Wynik().zdarzenia.value(0).toStdString();
        // The failure came after the header, its registry row and its
        // parameters were written: none of them stays.
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBSPRAWOZDPARAMS"})
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 0) << t;
    }
    // The main table numbers its rows itself.
    QString glowna = kolumny.arg(QString());
    if (baza().isServer())
        glowna.replace(QStringLiteral("IDD INTEGER NOT NULL PRIMARY KEY"),
                       QStringLiteral("IDD INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    sql(QStringLiteral("CREATE TABLE JBF2 ") + glowna);
    WczytanieDoBazy w = silnik();
    ASSERT_TRUE(w.WczytajSprawozdanie(101, true)) << w.Wynik().Podsumowanie().toStdString();
    const int n = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE TYPSPR='F'"));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, KOD, KWOTA FROM JBF2")), (QList<QVariantList>{{n, QStringLiteral("A1"), 12.5}}));
}

// A planned report: its plan entry is carried over from the buffer (IVAL4 0,
// VAL2 empty) once, and the report's versions carry that entry's PODTYP.
TEST_F(WczytanieTest, PlanPrzeniesionyIPodtypRaportu)
{
    // Rb-50 and the State Treasury report: the plan entry named by the first row's part, and the rows;
    // a State Treasury report without a grantor is read with an empty (not null) part and plan VAL1.
    struct Przypadek {
        const char *typ, *tabela, *czesc, *wiersz;
    };
    const QList<Przypadek> przypadki = {
        {"RB50", "JBRB50", "758",
         "INSERT INTO BUF_JBRB50 (IDD, IDSPRAW, ID_JB, ID_JST, CZESC, SYMBOL, KOD, DZIAL, ROZDZIAL, PAR, KW1, BUF_ID) "
         "VALUES (1, 101, ?, ?, ?, 'D', 'G', '758', '75801', '292', 10, 7)"},
        {"ZN", "JBZN2", "758",
         "INSERT INTO BUF_JBZN2 (IDD, IDSPRAW, ID_JB, ID_JST, CZESC, KOLEJ, K_0, BUF_ID) VALUES (1, 101, ?, ?, ?, 1, 10, 7)"},
        {"ZN", "JBZN2", "",
         "INSERT INTO BUF_JBZN2 (IDD, IDSPRAW, ID_JB, ID_JST, CZESC, KOLEJ, K_0, BUF_ID) VALUES (1, 101, ?, ?, ?, 1, 10, 7)"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " '" + p.czesc + "'");
        const QString typ = QString::fromLatin1(p.typ), tabela = QString::fromLatin1(p.tabela), czesc = QString::fromLatin1(p.czesc);
        for (const QString &t : {QStringLiteral("JBSPRAWOZD"), QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWPLAN"),
                                 QStringLiteral("BUF_JBSPRAWPLAN"), QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("BUF_") + tabela})
            sql(QStringLiteral("DELETE FROM %1").arg(t));
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, VAL2, IVAL4, "
                           "BUF_ID) VALUES (555, ?, ?, '19', '4', 0, ?, ?, 'X', 3, 7)"),
            {kJst, kJb, typ, czesc});
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                           "STAMP, DATAZAK, DAT_SKW, BUF_ID) VALUES (101, ?, ?, '19', '4', 0, ?, 555, 0, 0, 'AB12', ?, ?, 7)"),
            {kJb, kJst, typ, kZak, kStyczen});
        sql(QString::fromLatin1(p.wiersz), {kJb, kJst, czesc});
        for (int raz = 0; raz < 2; ++raz) {
            SCOPED_TRACE(raz);
            dialogi->answer(Button::Yes);   // "wczytać sprawozdanie?"
            if (raz == 1) {
                dialogi->answer(Button::Yes);   // correction
            }
            WczytanieDoBazy w = silnik();
            if (raz == 1)
                sql(QStringLiteral("UPDATE BUF_JBSPRAWOZD SET STAMP='AB13'"));
            ASSERT_TRUE(w.WczytajSprawozdanie(101)) << w.Wynik().Podsumowanie().toStdString();
            const QList<QVariantList> plan =
                wiersze(QStringLiteral("SELECT PODTYP, VAL1, VAL2, IVAL4 FROM JBSPRAWPLAN WHERE ID_JB=? AND TYPSPR=?"), {kJb, typ});
            ASSERT_EQ(plan.size(), 1);
            EXPECT_EQ(plan[0].mid(1), (QVariantList{czesc, QVariant(), 0}));
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR=? AND PODTYP=?"), {typ, plan[0][0]}), raz + 1);
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE TYPSPR=? AND PODTYP=?"), {typ, plan[0][0]}), 1);
            // Every version holds the row.
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 w JOIN JBSPRAWOZD h ON h.IDSPRAW=w.IDSPRAW WHERE w.CZESC=?")
                                 .arg(tabela),
                             {czesc}),
                      raz + 1);
        }
    }
}

// A report kept under a budget part whose approved version the database
// holds under its plan entry comes again with the same stamp but rows that
// name no part (a package that lost the grantor): the stamp makes it that
// report, so the reload question is put and nothing becomes a second current
// report under another plan entry. Every such type the declarations give.
TEST_F(WczytanieTest, TenSamZnacznikPodInnymPlanemToTeSamoSprawozdanie)
{
    int typow = 0;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie()) {
        if (o.plan != OpisTypuSprawozdania::Plan::CzescBudzetu)
            continue;
        ++typow;
        SCOPED_TRACE(o.kod.toStdString());
        QString pole;
        for (const OpisTypuSprawozdania::PolePlanu &p : o.polaPlanu)
            if (p.z == OpisTypuSprawozdania::PolePlanu::Z::VAL1 && p.stala.isEmpty())
                pole = p.pole;
        ASSERT_FALSE(pole.isEmpty());
        const QString tabela = o.tabeleKopii.value(0).tabela;
        for (const QString &t : {QStringLiteral("JBSPRAWOZD"), QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWPLAN"),
                                 QStringLiteral("BUF_JBSPRAWPLAN"), QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("BUF_") + tabela})
            sql(QStringLiteral("DELETE FROM %1").arg(t));
        // A plan entry and, under it, the approved header of stamp AB12: in
        // the database (its key from the generator), or in the buffer ("BUF_", key 101).
        const auto planINaglowek = [&](const QString &bufor, int podtyp, const QString &czesc) {
            const bool b = !bufor.isEmpty();
            sql(QStringLiteral("INSERT INTO %1JBSPRAWPLAN (%2PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
                               "VALUES (%3?, ?, ?, '19', '4', 0, ?, ?)")
                    .arg(bufor, b ? QStringLiteral("BUF_ID, ") : QString(), b ? QStringLiteral("?, ") : QString()),
                (b ? QVariantList{kBuf} : QVariantList()) + QVariantList{podtyp, kJst, kJb, o.kod, czesc});
            sql(QStringLiteral("INSERT INTO %1JBSPRAWOZD (%2ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, STAMP, "
                               "DATAZAK, DAT_SKW) VALUES (%3?, ?, '19', '4', 0, ?, ?, 0, 0, 'AB12', ?, ?)")
                    .arg(bufor, b ? QStringLiteral("IDSPRAW, BUF_ID, ") : QString(), b ? QStringLiteral("?, ?, ") : QString()),
                (b ? QVariantList{101, kBuf} : QVariantList()) + QVariantList{kJb, kJst, o.kod, podtyp, kZak, kStyczen});
        };
        // The database: the approved report under the plan entry of part "85".
        planINaglowek(QString(), 300, QStringLiteral("85"));
        const int n = liczba(QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE TYPSPR=?"), {o.kod});
        sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, WERSJA, IDSPRAW) "
                           "VALUES (?, ?, '19', '4', 0, ?, 300, 0, 0, ?)"),
            {kJb, kJst, o.kod, n});
        // The buffer: the same report (its stamp), its plan and row without the part.
        planINaglowek(QStringLiteral("BUF_"), 555, QStringLiteral(""));
        sql(QStringLiteral("INSERT INTO BUF_%1 (IDD, IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, %2, BUF_ID) VALUES (1, 101, ?, ?, '19', '4', '', 7)")
                .arg(tabela, pole),
            {kJb, kJst});
        for (const Button ponownie : {Button::No, Button::Yes}) {
            SCOPED_TRACE(ponownie == Button::No ? "declined" : "reloaded");
            dialogi->clear();
            dialogi->answer(Button::Yes);   // "wczytać sprawozdanie?"
            dialogi->answer(ponownie);      // the reload question
            WczytanieDoBazy w = silnik();
            EXPECT_EQ(w.WczytajSprawozdanie(101), ponownie == Button::Yes) << w.Wynik().Podsumowanie().toStdString();
            EXPECT_TRUE(pytania().value(1).startsWith(QStringLiteral("Sprawozdanie \"%1\" ze znacznikiem AB12 jest już wczytane. "
                                                                     "Czy wczytać ponownie")
                                                          .arg(o.symbol.isEmpty() ? o.kod : o.symbol)))
                << pytania().join(u'|').toStdString();
            EXPECT_EQ(wiersze(QStringLiteral("SELECT PODTYP, WERSJA FROM JBSPRAWAKT WHERE TYPSPR=?"), {o.kod}), (QList<QVariantList>{{300, 0}}));
            EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR=?"), {o.kod}), 1);
        }
    }
    EXPECT_GE(typow, 3);
}

// "Przepisz dane z JB": the buffered unit's non-empty columns over the
// unit's current version only; unticked, nothing.
TEST_F(WczytanieTest, DaneJednostki)
{
    for (int h : {1, 2})
        sql(QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, ULICA, KODPOCZ) VALUES (?, ?, ?, 'Szkoła', 'Stara', "
                           "'00-001')"),
            {kJb, kJst, h});
    sql(QStringLiteral("INSERT INTO BUF_JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, ULICA, KODPOCZ, BUF_ID) VALUES (?, ?, 9, 'Inna', "
                       "'Nowa', '', 7)"),
        {kJb, kJst});
    for (bool zaznaczone : {false, true}) {
        SCOPED_TRACE(zaznaczone);
        WczytanieDoBazy w = silnik();
        w.PrzepiszDaneJB = zaznaczone;
        w.PrzepiszDaneJednostek();
        EXPECT_EQ(wiersze(QStringLiteral("SELECT HISTORIA, ULICA, KODPOCZ FROM JBDOP ORDER BY HISTORIA")),
                  (QList<QVariantList>{{1, QStringLiteral("Stara"), QStringLiteral("00-001")},
                                       {2, QString::fromLatin1(zaznaczone ? "Nowa" : "Stara"), QStringLiteral("00-001")}}));
    }
}

// The selected reports only, in the order given; false when any is refused.
TEST_F(WczytanieTest, WybraneSprawozdania)
{
    for (int jb : {kJb, kJb + 1})
        bufNaglowek(100 + jb, QStringLiteral("D"), 0, QStringLiteral("AB12"), kZak, kStyczen, 0, jb);
    bufNaglowek(200, QStringLiteral("W"), 0, QStringLiteral("AB12"), kZak, kStyczen, -1);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);   // "z błędami"
    dialogi->answer(Button::Ok);   // the summary
    WczytanieDoBazy w = silnik();
    EXPECT_FALSE(w.WczytajWybrane({200, 100 + kJb + 1}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_JB, TYPSPR FROM JBSPRAWOZD")), (QList<QVariantList>{{kJb + 1, QStringLiteral("D")}}));
    EXPECT_EQ(w.Wynik().wczytane, 1);
    EXPECT_EQ(w.Wynik().odrzucone, 1);
    EXPECT_TRUE(pytania().last().startsWith(QStringLiteral("Wczytywanie zakończone.\nWczytano sprawozdań: 1, odrzucono: 1.")));
}

// The units' positions brought in line with the dictionary before the
// classification: once for each JST and report type of this workstation's
// buffered headers, with the imported year and period; a dictionary position
// the synchronisation adds is then known to the classification (stays "B").
TEST_F(WczytanieTest, PozycjeJednostekZgodneZeSlownikiemPrzedKlasyfikacja)
{
    QStringList wywolania;
    uslugi().daj<UslugiWczytania>().AktualizujPozycjeBilansu = [&](db::Database &b, const QString &typ, const QString &rok,
                                                                  const QString &okres, int idJst) {
        wywolania << QStringLiteral("%1 %2 %3/%4").arg(typ).arg(idJst).arg(rok, okres);
        if (typ == QLatin1String("BILJ") && idJst == kJst)
            b.execute(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, "
                                     "WIDOCZNE, KOLEJ, PARENT, TYPSPR, STATUS, ID_S_BILPOZ) VALUES (901, ?, 0, '19', '4', 0, 'A', "
                                     "'Aktywa', 'T', 'T', 100, 0, 'BILJ', 'B', 300)"),
                      {kJst});
        return true;
    };
    bufNaglowek(101, QStringLiteral("D"), 0, QStringLiteral("S1"), kZak, kStyczen);
    bufNaglowek(102, QStringLiteral("BILJ"), 0, QStringLiteral("S2"), kZak, kStyczen);
    bufNaglowek(103, QStringLiteral("BILJ"), 0, QStringLiteral("S3"), kZak, kStyczen, 0, kJb + 1);
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, BUF_ID) "
                       "VALUES (104, ?, ?, '19', '4', 0, 'BILJ', 0, 0, 0, ?)"),
        {kJb, kJst + 1, kBuf});
    // Another workstation's header names nothing here.
    sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, BUF_ID) "
                       "VALUES (105, ?, ?, '19', '4', 0, 'Z', 0, 0, 0, 8)"),
        {kJb, kJst});
    sql(QStringLiteral("INSERT INTO BUF_JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, KOLEJ, PARENT, TYPSPR, "
                       "STATUS, ID_S_BILPOZ, BUF_ID) VALUES (1, ?, 0, '19', '4', 0, 'A', 'Aktywa', 100, 0, 'BILJ', 'B', 300, ?)"),
        {kJst, kBuf});

    PozycjeBilansuWczytanie p(baza(), kBuf);
    EXPECT_TRUE(p.PrzygotujPozycjeBilansu(QStringLiteral("19"), QStringLiteral("4")));
    EXPECT_EQ(wywolania, (QStringList{QStringLiteral("BILJ %1 19/4").arg(kJst), QStringLiteral("D %1 19/4").arg(kJst),
                                      QStringLiteral("BILJ %1 19/4").arg(kJst + 1)}));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT STATUS FROM BUF_JBBILPOZ WHERE ID_BILPOZ=1")), (QList<QVariantList>{{QStringLiteral("B")}}));
    EXPECT_EQ(p.Slownik().value(1), 901);

    // Without the service the positions are left as they are and the classification still runs.
    uslugi().daj<UslugiWczytania>().AktualizujPozycjeBilansu = nullptr;
    sql(QStringLiteral("DELETE FROM JBBILPOZ"));
    wywolania.clear();
    EXPECT_TRUE(p.PrzygotujPozycjeBilansu(QStringLiteral("19"), QStringLiteral("4")));
    EXPECT_TRUE(wywolania.isEmpty());
    EXPECT_EQ(wiersze(QStringLiteral("SELECT STATUS FROM BUF_JBBILPOZ WHERE ID_BILPOZ=1")), (QList<QVariantList>{{QStringLiteral("B")}}));
}

// Classification of the buffered positions against the database's.
TEST_F(WczytanieTest, KlasyfikacjaPozycjiBilansu)
{
    const auto pozycja = [this](const char *tabela, int id, int idJb, int parent, int idS, const char *nazwa, const char *status,
                                const char *mozna, int kolej) {
        const bool buf = QString::fromLatin1(tabela).startsWith(QLatin1String("BUF_"));
        sql(QStringLiteral("INSERT INTO %1 (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, "
                           "PARENT, TYPSPR, STATUS, ID_S_BILPOZ%2) VALUES (?, ?, ?, '19', '4', 0, 'A', ?, ?, 'T', ?, ?, 'BILJ', ?, ?%3)")
                .arg(QString::fromLatin1(tabela), buf ? QStringLiteral(", BUF_ID") : QString(), buf ? QStringLiteral(", 7") : QString()),
            {id, kJst, idJb, QString::fromUtf8(nazwa), QString::fromLatin1(mozna), kolej, parent, QString::fromLatin1(status), idS});
    };
    // Sent: dictionary positions 1 (known here), 2 (unknown here), 3 (known,
    // takes no children); own positions 10 under 1 (exists here), 11 under 1
    // (new), 12 under 11 (new under new), 13 without parent, 14 under 3.
    pozycja("BUF_JBBILPOZ", 1, 0, 0, 300, "A", "B", "T", 100);
    pozycja("BUF_JBBILPOZ", 2, 0, 0, 301, "B", "B", "T", 200);
    pozycja("BUF_JBBILPOZ", 3, 0, 0, 302, "C", "B", "N", 300);
    pozycja("BUF_JBBILPOZ", 10, kJb, 1, 0, "Istniejąca", "I", "T", 101);
    pozycja("BUF_JBBILPOZ", 11, kJb, 1, 0, "Nowa", "I", "T", 102);
    pozycja("BUF_JBBILPOZ", 12, kJb, 11, 0, "Pod nową", "I", "T", 103);
    pozycja("BUF_JBBILPOZ", 13, kJb, 0, 0, "Bez rodzica", "I", "T", 104);
    pozycja("BUF_JBBILPOZ", 14, kJb, 3, 0, "Pod C", "I", "T", 301);
    pozycja("BUF_JBBILPOZ", 15, kJb, 1, 0, "Przysłana", "X", "T", 105);

    // Another workstation's own position.
    sql(QStringLiteral("INSERT INTO BUF_JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, NAZWA, PARENT, STATUS, BUF_ID) "
                       "VALUES (50, ?, ?, '19', '4', 0, 'Obca', 0, 'X', 8)"),
        {kJst, kJb});

    PozycjeBilansuWczytanie k(baza(), kBuf);
    // No database position for the period: every sent position but "B" is to be added.
    k.KlasyfikujPozycjeBilansu(QStringLiteral("19"), QStringLiteral("4"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBILPOZ WHERE STATUS='I' AND BUF_ID=7")), 6);
    EXPECT_TRUE(k.SaNowePozycjeBilansu());

    pozycja("JBBILPOZ", 901, 0, 0, 300, "A", "B", "T", 100);
    pozycja("JBBILPOZ", 903, 0, 0, 302, "C", "B", "N", 300);
    pozycja("JBBILPOZ", 910, kJb, 901, 10910, "Istniejąca", "U", "T", 101);
    k.KlasyfikujPozycjeBilansu(QStringLiteral("19"), QStringLiteral("4"));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT ID_BILPOZ, STATUS FROM BUF_JBBILPOZ ORDER BY ID_BILPOZ")),
              (QList<QVariantList>{{1, QStringLiteral("B")},
                                   {2, QStringLiteral("D")},
                                   {3, QStringLiteral("B")},
                                   {10, QStringLiteral("I")},
                                   {11, QStringLiteral("I")},
                                   {12, QStringLiteral("I")},
                                   {13, QStringLiteral("N")},
                                   {14, QStringLiteral("N")},
                                   {15, QStringLiteral("I")},
                                   {50, QStringLiteral("X")}}));
    EXPECT_EQ(k.Slownik().value(1), 901);
    EXPECT_EQ(k.Slownik().value(10), 910);
    EXPECT_FALSE(k.Slownik().contains(11));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT STATUS FROM BUF_JBBILPOZ WHERE BUF_ID=8")), (QList<QVariantList>{{QStringLiteral("X")}}));
}

// A bulk load commits its reports in groups (three here): a failure in the
// middle of report k, after its version and registry row are written, takes
// back that report alone and the rest of its group is loaded whole; a group
// whose commit fails is refused whole, the other groups are loaded; a
// version number taken meanwhile is chosen again with the finished reports
// of the group kept. The counts and the events say so in every case.
TEST_F(WczytanieTest, GrupySprawozdanTabela)
{
    enum Awaria { WRaporcie, PrzyZatwierdzeniu, Kolizja };
    struct Przypadek {
        const char *nazwa;
        Awaria awaria;
        int ktory;                 // the report (1..7) or the group (1..3) that fails
        QList<int> odrzucone;      // reports (1..7) not loaded
        QString zdarzenie;         // a piece of each refusal's event
    };
    const QList<Przypadek> przypadki = {
        {"pierwsze sprawozdanie grupy", WRaporcie, 1, {1}, QStringLiteral("awaria dysku")},
        {"ostatnie sprawozdanie grupy", WRaporcie, 3, {3}, QStringLiteral("awaria dysku")},
        {"pierwsze sprawozdanie drugiej grupy", WRaporcie, 4, {4}, QStringLiteral("awaria dysku")},
        {"ostatnie sprawozdanie, samo w grupie", WRaporcie, 7, {7}, QStringLiteral("awaria dysku")},
        {"zatwierdzenie pierwszej grupy", PrzyZatwierdzeniu, 1, {1, 2, 3}, QStringLiteral("Błąd zatwierdzenia zapisu")},
        {"zatwierdzenie drugiej grupy", PrzyZatwierdzeniu, 2, {4, 5, 6}, QStringLiteral("Błąd zatwierdzenia zapisu")},
        {"zatwierdzenie ostatniej grupy", PrzyZatwierdzeniu, 3, {7}, QStringLiteral("Błąd zatwierdzenia zapisu")},
        {"numer wersji zajęty w środku grupy", Kolizja, 5, {}, {}},
    };
    for (int jb = kJb + 2; jb < kJb + 7; ++jb)
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA) VALUES ('19', '4', 0, ?, ?, ?)"),
            {kJst, jb, QStringLiteral("Szkoła %1").arg(jb)});
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBD2SUM", "JBUWAGI", "JBSPRAWOZDPARAMS", "BUF_JBSPRAWOZD", "BUF_JBD2"})
            sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        dialogi->clear();
        // Report i (1..7) is unit kJb+i-1's D, with one row of R1 = i.
        for (int i = 1; i <= 7; ++i) {
            bufNaglowek(100 + i, QStringLiteral("D"), 0, QStringLiteral("AB%1").arg(i), kZak, kStyczen, 0, kJb + i - 1);
            bufWiersz(QStringLiteral("JBD2"), 100 + i, i, "801", "80101", "083", i, "0", kJb + i - 1);
        }
        dialogi->answer(Button::Yes);
        dialogi->answer(Button::Ok);
        WczytanieDoBazy w = silnik();
        w.RaportowWGrupie = 3;
        w.CzasGrupyMs = 60000;
        bool kolizja = false;
        w.PoWyborzeWersji = [&](int n) {
            const int jb = liczba(QStringLiteral("SELECT ID_JB FROM JBSPRAWOZD WHERE IDSPRAW=?"), {n});
            if (jb - kJb + 1 != p.ktory)
                return;
            if (p.awaria == WRaporcie) {
                // Something of the report's own written, then the failure.
                sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, IDU, UWAGIA1) VALUES (?, 0, 'w połowie')"), {n});
                throw EDatabaseError(QStringLiteral("awaria dysku"));
            }
            if (p.awaria == Kolizja && !kolizja) {
                // Another workstation's version 0 of the same report.
                kolizja = true;
                sql(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                   "VALUES (?, ?, '19', '4', 0, 'D', 0, 0, 0)"),
                    {jb, kJst});
            }
        };
        int zatwierdzen = 0;
        w.PrzedZatwierdzeniemGrupy = [&] {
            if (p.awaria == PrzyZatwierdzeniu && ++zatwierdzen == p.ktory)
                throw EDBEngineError(QStringLiteral("brak miejsca na dysku"), EDBEngineError::Unknown);
        };
        EXPECT_EQ(w.WczytajWszystkie(), p.odrzucone.isEmpty());

        QList<QVariantList> oczekiwane, oczekiwaneSumy;
        for (int i = 1; i <= 7; ++i)
            if (!p.odrzucone.contains(i)) {
                oczekiwane << QVariantList{kJb + i - 1, double(i)};
                oczekiwaneSumy << QVariantList{kJb + i - 1, double(i)};
            }
        EXPECT_EQ(wiersze(QStringLiteral("SELECT s.ID_JB, w.R1 FROM JBD2 w JOIN JBSPRAWOZD s ON s.IDSPRAW=w.IDSPRAW ORDER BY 1")),
                  oczekiwane);
        EXPECT_EQ(wiersze(QStringLiteral("SELECT s.ID_JB, w.AR1 FROM JBD2SUM w JOIN JBSPRAWOZD s ON s.IDSPRAW=w.IDSPRAW ORDER BY 1")),
                  oczekiwaneSumy);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 7 - p.odrzucone.size());
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 7 - p.odrzucone.size());
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ZDARZIMP=2")), 7 - p.odrzucone.size());
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI")), 0);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPARAMS WHERE IDSPRAW NOT IN (SELECT IDSPRAW FROM "
                                        "JBSPRAWOZD)")),
                  0);
        EXPECT_EQ(w.Wynik().wczytane, 7 - p.odrzucone.size());
        EXPECT_EQ(w.Wynik().odrzucone, p.odrzucone.size());
        EXPECT_EQ(w.Wynik().zdarzenia.size(), p.odrzucone.size()) << w.Wynik().zdarzenia.join(u'\n').toStdString();
        for (int i : p.odrzucone)
            EXPECT_EQ(w.Wynik().zdarzenia.filter(QStringLiteral("jednostka %1,").arg(kJb + i - 1)).filter(p.zdarzenie).size(), 1)
                << i;
        const QString ost = pytania().last();
        EXPECT_TRUE(ost.startsWith(QStringLiteral("Wczytywanie zakończone.\nWczytano sprawozdań: %1, odrzucono: %2.")
                                       .arg(7 - p.odrzucone.size())
                                       .arg(p.odrzucone.size())))
            << ost.toStdString();
        EXPECT_FALSE(baza().inTransaction());
    }
}

// The storage itself refuses a group's commit (SQLite: a deferred key check,
// the server: a commit trigger, both when the third report's unit is in the
// headers): that group (the third and fourth reports) is rolled back and
// refused with the storage's reason, the group committed before it stays.
TEST_F(WczytanieTest, ZatwierdzenieOdrzuconePrzezBaze)
{
    for (int jb = kJb + 2; jb < kJb + 4; ++jb)
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA) VALUES ('19', '4', 0, ?, ?, ?)"),
            {kJst, jb, QStringLiteral("Szkoła %1").arg(jb)});
    for (int i = 1; i <= 4; ++i) {
        bufNaglowek(100 + i, QStringLiteral("D"), 0, QStringLiteral("AB%1").arg(i), kZak, kStyczen, 0, kJb + i - 1);
        bufWiersz(QStringLiteral("JBD2"), 100 + i, i, "801", "80101", "083", i, "0", kJb + i - 1);
    }
    const int odrzucana = kJb + 2;
    if (baza().isServer()) {
        sql(QStringLiteral("CREATE EXCEPTION ODMOWA_ZATWIERDZENIA 'odmowa zatwierdzenia'"));
        sql(QStringLiteral("CREATE TRIGGER ODMOWA_ZATWIERDZENIA ON TRANSACTION COMMIT AS BEGIN "
                           "IF (EXISTS (SELECT 1 FROM JBSPRAWOZD WHERE ID_JB = %1)) THEN EXCEPTION ODMOWA_ZATWIERDZENIA; END")
                .arg(odrzucana));
    } else {
        sql(QStringLiteral("PRAGMA foreign_keys = ON"));
        sql(QStringLiteral("CREATE TABLE ODMOWA_RODZIC (ID INTEGER PRIMARY KEY)"));
        sql(QStringLiteral("CREATE TABLE ODMOWA_DZIECKO (ID INTEGER REFERENCES ODMOWA_RODZIC (ID) DEFERRABLE INITIALLY DEFERRED)"));
        sql(QStringLiteral("CREATE TRIGGER ODMOWA_ZATWIERDZENIA AFTER INSERT ON JBSPRAWOZD WHEN NEW.ID_JB = %1 "
                           "BEGIN INSERT INTO ODMOWA_DZIECKO (ID) VALUES (1); END")
                .arg(odrzucana));
    }
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    w.RaportowWGrupie = 2;
    w.CzasGrupyMs = 60000;
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_FALSE(baza().inTransaction());
    EXPECT_EQ(wiersze(QStringLiteral("SELECT s.ID_JB, w.R1 FROM JBD2 w JOIN JBSPRAWOZD s ON s.IDSPRAW=w.IDSPRAW ORDER BY 1")),
              (QList<QVariantList>{{kJb, 1.0}, {kJb + 1, 2.0}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 2);
    EXPECT_EQ(w.Wynik().wczytane, 2);
    EXPECT_EQ(w.Wynik().odrzucone, 2);
    const QStringList z = w.Wynik().zdarzenia;
    ASSERT_EQ(z.size(), 2) << z.join(u'\n').toStdString();
    for (int jb : {kJb + 2, kJb + 3})
        EXPECT_EQ(z.filter(QStringLiteral("jednostka %1,").arg(jb)).filter(QStringLiteral("Błąd zatwierdzenia zapisu")).size(), 1)
            << z.join(u'\n').toStdString();
    EXPECT_TRUE(pytania().last().startsWith(QStringLiteral("Wczytywanie zakończone.\nWczytano sprawozdań: 2, odrzucono: 2.")));
    if (baza().isServer())
        sql(QStringLiteral("DROP TRIGGER ODMOWA_ZATWIERDZENIA"));
}

// Every question of a bulk load (here the overwrite question and the
// password of the third report) is put with no transaction open: the reports
// before it are committed by then, another connection sees them and may
// write; the report is then loaded with the answers given.
TEST_F(WczytanieTest, PytanieBezOtwartejTransakcji)
{
    for (int jb = kJb + 2; jb < kJb + 4; ++jb)
        sql(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA) VALUES ('19', '4', 0, ?, ?, ?)"),
            {kJst, jb, QStringLiteral("Szkoła %1").arg(jb)});
    const int otwarta = bazaNaglowek(QStringLiteral("D"), 0, kRobocza, {}, kStyczen, true, kJb + 2);
    for (int i = 1; i <= 4; ++i) {
        bufNaglowek(100 + i, QStringLiteral("D"), 0, QStringLiteral("AB%1").arg(i), kZak, kStyczen, 0, kJb + i - 1);
        bufWiersz(QStringLiteral("JBD2"), 100 + i, i, "801", "80101", "083", i, "0", kJb + i - 1);
    }
    const QString polaczenie = QStringLiteral("DRUGIE_STANOWISKO");
    {
        QSqlDatabase drugie = testing_support::golePolaczenie(baza().settings(), polaczenie);
        ASSERT_TRUE(drugie.open()) << drugie.lastError().text().toStdString();
        // What the other connection sees and whether it can write, while a box is open.
        QStringList stan;
        const auto zObcegoStanowiska = [&](const QString &co) {
            QSqlQuery q(drugie);
            const bool zapis = q.exec(QStringLiteral("UPDATE JSTOBS SET NAZWA=NAZWA WHERE ID_JST=%1").arg(kJst + 1));
            q.exec(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE ZDARZIMP=2"));
            q.next();
            stan << QStringLiteral("%1: transakcja %2, zapis %3, wczytane %4")
                        .arg(co)
                        .arg(int(baza().inTransaction()))
                        .arg(int(zapis))
                        .arg(q.value(0).toInt());
        };
        dialogi->answer(Button::Yes);   // "wczytać sprawozdania?"
        dialogi->answerWith([&](const ui::MessageRequest &m) {
            zObcegoStanowiska(m.text.left(15));
            return Button::Yes;
        });
        dialogi->answer(Button::Ok);
        WczytanieDoBazy w = silnik();
        w.SprawdzHaslo = [&] {
            ++hasla;
            zObcegoStanowiska(QStringLiteral("hasło"));
            return true;
        };
        EXPECT_TRUE(w.WczytajWszystkie()) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(stan, (QStringList{QStringLiteral("Czy nadpisać wp: transakcja 0, zapis 1, wczytane 2"),
                                     QStringLiteral("hasło: transakcja 0, zapis 1, wczytane 2")}));
        EXPECT_EQ(hasla, 1);
        EXPECT_EQ(pytania().filter(QStringLiteral("Czy nadpisać")).size(), 1);
        EXPECT_EQ(w.Wynik().wczytane, 4);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 4);
        EXPECT_EQ(wiersze(QStringLiteral("SELECT R1 FROM JBD2 WHERE IDSPRAW=?"), {otwarta}), (QList<QVariantList>{{3.0}}));
    }
    QSqlDatabase::removeDatabase(polaczenie);
}

TEST_F(WczytanieTest, PustyBufor)
{
    dialogi->answer(Button::Yes);
    WczytanieDoBazy w = silnik();
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_EQ(pytania(), QStringList{QStringLiteral("Brak sprawozdań w buforze.")});
}

} // namespace
