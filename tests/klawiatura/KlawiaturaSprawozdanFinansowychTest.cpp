// The three financial statements of a unit keyed at the keyboard into their
// forms opened from the main window, on what a new installation ships (the
// balance positions the year takes from the dictionary, the lines of the
// profit and loss account and of the fund statement, the rules): a set that
// agrees verifies "Dane poprawne." in each form, the balance sheet checked
// once more when the other two are there; one amount changed in the fund
// statement is found by exactly the rule that compares it.
#include "FormularzKlawiatury.h"

#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "reports/statements/balance-sheet/InpBilJJB.h"
#include "reports/statements/profit-loss-fund/InpFJJB.h"
#include "reports/statements/profit-loss-fund/InpZSJB.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The year of the set, and whether its results are a loss.
struct ZestawSprawozdan {
    const char *rok;
    bool strata;
};

class KlawiaturaSprawozdanFinansowych : public FormularzKlawiatury, public ::testing::WithParamInterface<ZestawSprawozdan> {
protected:
    QString rok() const { return QString::fromLatin1(GetParam().rok); }

    // A cell clicked, the amount typed into it and Enter (the row saved).
    // The row is the one whose `klucz` (the position's dictionary id) is `id`.
    static void wpisz(db::DataGrid *g, const char *klucz, int id, const char *kolumna, const char *kwota)
    {
        db::DataSet &d = *g->dataModel()->dataSet();
        int wiersz = -1;
        for (int w = 0; w < d.recordCount(); ++w)
            if (d.rowValue(w, d.fieldByName(QString::fromLatin1(klucz)).index()).toInt() == id)
                wiersz = w;
        ASSERT_GE(wiersz, 0) << klucz << " " << id;
        const QModelIndex k = g->model()->index(wiersz, g->dataModel()->columnOf(QString::fromLatin1(kolumna)));
        g->scrollTo(k);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(k).center());
        klawiatura::czekaj(30);
        ASSERT_EQ(g->currentIndex().row(), wiersz) << klucz << " " << id;
        klawiatura::wpisz(QString::fromLatin1(kwota), 5);
        klawiatura::nacisnij(Qt::Key_Return);
        klawiatura::czekaj(30);
    }

    // "Weryfikacja" clicked on the form of the report `typ`; the rules that
    // found something in it, sorted (their list read and closed; with none,
    // "Dane poprawne." answered).
    QStringList zweryfikuj(TFrmInpJB &f, const char *typ, bool poprawne)
    {
        const qsizetype pytan = odpowiedzi->pytania().size();
        if (poprawne)
            odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        bool lista = false;
        QTimer zegar;
        zegar.setInterval(30);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            if (auto *b = qobject_cast<TFrmBledyJB *>(QApplication::activeModalWidget())) {
                lista = true;
                b->btnZamknij->click();
            }
        });
        zegar.start();
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        if (poprawne)
            EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 20000));
        else
            EXPECT_TRUE(klawiatura::czekajNa([&] { return lista; }, 20000));
        klawiatura::czekaj(100);
        zegar.stop();
        EXPECT_EQ(lista, !poprawne) << typ;
        EXPECT_EQ(odpowiedzi->pytania().size(), pytan + (poprawne ? 1 : 0)) << odpowiedzi->pytania().constLast().tekst.toStdString();
        QStringList reguly;
        for (const QVariantList &w : znalezione(typ))
            reguly << w.value(0).toString();
        return reguly;
    }
    // The findings of the unit's current report of `typ`: the rule, its left and right amounts.
    QList<QVariantList> znalezione(const char *typ)
    {
        QList<QVariantList> w = wierszeSesji(
            QStringLiteral("SELECT B.FUNKCJA, B.LEWA, B.PRAWA FROM JBBLEDY B JOIN JBSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW "
                           "WHERE A.ID_JB = 1 AND A.ROK = ? AND A.TYPSPR = ? ORDER BY B.FUNKCJA"),
            {rok(), QLatin1String(typ)});
        for (QVariantList &r : w)
            r[0] = r[0].toString().trimmed();
        return w;
    }

    // The forms opened from the launcher (a new report begun, last year's declined) and worked by `krok`.
    template <class Forma>
    void formularz(const char *launcher, const QString &przepisac, const std::function<void(Forma &)> &krok)
    {
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(przepisac, QStringLiteral("Nie"));
        ASSERT_TRUE(otworzFormularz(launcher, [&](TFrmInpJB &f0) {
            auto *f = qobject_cast<Forma *>(&f0);
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
            krok(*f);
            zamknij(f0);
        })) << launcher;
    }
    void bilans(const std::function<void(TFrmInpBilJJB &)> &krok)
    {
        formularz<TFrmInpBilJJB>("bttnInpBilJ", QStringLiteral("Przepisać stan końcowy bilansu"), krok);
    }
};

// The set: the balance sheet holds the fund 10 000,00 at the start of the
// year and 12 000,00 at its end, last year's result 500,00 and this year's
// 800,00 (a profit, or a loss kept negative), an asset as large as the
// liabilities; the profit and loss account its net result of both years (from
// the sales, or from the depreciation); the fund statement the fund at its
// start (9 000,00 a year earlier), the increases (last year's profit and the
// expenditure) and decreases (last year's loss), the result's profit or loss
// (typed as an amount), the fund after the result.
TEST_P(KlawiaturaSprawozdanFinansowych, AConsistentSetVerifiesCleanAndOneChangedAmountIsFound)
{
    const bool strata = GetParam().strata;
    const QStringList typy{QStringLiteral("BILJ"), QStringLiteral("ZS"), QStringLiteral("FJ")};
    if (rok() == QLatin1String("19"))
        przygotuj(typy);
    else
        przygotujRok(GetParam().rok, typy);
    if (HasFatalFailure())
        return;
    const char *bilj = "ID_S_BILPOZ", *linia = "ID_S_SPRPO";
    bilans([&](TFrmInpBilJJB &f) {
        f.pgZakladki->setCurrentWidget(f.GridAktywa);
        // "I. Wartości niematerialne i prawne".
        ASSERT_NO_FATAL_FAILURE(wpisz(f.GridAktywa, bilj, 2, "SPOCZ", strata ? "9500" : "10500"));
        ASSERT_NO_FATAL_FAILURE(wpisz(f.GridAktywa, bilj, 2, "SKON", strata ? "11200" : "12800"));
        f.pgZakladki->setCurrentWidget(f.GridPasywa);
        // "I. Fundusz jednostki"; "1. Zysk netto (+)" or "2. Strata netto (-)" (typed positive).
        const int wynik = strata ? 241 : 240;
        for (const auto &[idS, kolumna, kwota] : {std::tuple{18, "SPOCZ", "10000"}, std::tuple{18, "SKON", "12000"},
                                                  std::tuple{wynik, "SPOCZ", "500"}, std::tuple{wynik, "SKON", "800"}})
            ASSERT_NO_FATAL_FAILURE(wpisz(f.GridPasywa, bilj, idS, kolumna, kwota));
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Oblicz sumy")));
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(wartosc(*f.mtbPasywa, QString::fromLatin1(bilj), 54, QStringLiteral("SKON")).toDouble(), strata ? 11200 : 12800)
            << "Suma pasywów";
        EXPECT_EQ(zweryfikuj(f, "BILJ", true), QStringList());
    });
    if (HasFatalFailure())
        return;

    // The profit and loss account: the sales ("A.I") or the depreciation
    // ("B.I") of both years, the net result computed.
    formularz<TFrmInpZSJB>("BtnInpZS",
                           QStringLiteral("Przepisać \"Rachunek zysków i strat jednostki (wariant porównawczy)\" z poprzedniego roku"),
                           [&](TFrmInpZSJB &f) {
                               const int pozycja = strata ? 9 : 414;
                               ASSERT_NO_FATAL_FAILURE(wpisz(f.GridZS, linia, pozycja, "PREV", "500"));
                               ASSERT_NO_FATAL_FAILURE(wpisz(f.GridZS, linia, pozycja, "CURR", "800"));
                               EXPECT_DOUBLE_EQ(wartosc(*f.Modul()->MemZS, QString::fromLatin1(linia), 491, QStringLiteral("CURR"))
                                                    .toDouble(),
                                                strata ? -800 : 800)
                                   << "L. Zysk (strata) netto";
                               EXPECT_EQ(zweryfikuj(f, "ZS", true), QStringList());
                           });
    if (HasFatalFailure())
        return;

    formularz<TFrmInpFJJB>(
        "BtnInpFJ", QStringLiteral("Przepisać \"Zestawienie zmian w funduszu jednostki\" z poprzedniego roku"), [&](TFrmInpFJJB &f) {
            // I. the fund at the start; 1.1 last year's profit or 2.1 its
            // loss; 1.2 the expenditure; III's 1. profit or 2. loss; IV. the
            // fund after the result.
            const QList<std::tuple<int, const char *, const char *>> wpisy =
                strata ? QList<std::tuple<int, const char *, const char *>>{{412, "PREV", "9000"},  {412, "CURR", "10000"},
                                                                           {428, "CURR", "500"},   {384, "PREV", "1000"},
                                                                           {384, "CURR", "2500"},  {404, "PREV", "500"},
                                                                           {404, "CURR", "800"},   {493, "PREV", "9500"},
                                                                           {493, "CURR", "11200"}}
                       : QList<std::tuple<int, const char *, const char *>>{{412, "PREV", "9000"},  {412, "CURR", "10000"},
                                                                           {383, "CURR", "500"},   {384, "PREV", "1000"},
                                                                           {384, "CURR", "1500"},  {403, "PREV", "500"},
                                                                           {403, "CURR", "800"},   {493, "PREV", "10500"},
                                                                           {493, "CURR", "12800"}};
            for (const auto &[id, kolumna, kwota] : wpisy)
                ASSERT_NO_FATAL_FAILURE(wpisz(f.GridFJ, linia, id, kolumna, kwota));
            ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Przelicz")));
            klawiatura::czekaj(50);
            const db::DataSet &d = *f.Modul()->MemFJ;
            EXPECT_DOUBLE_EQ(wartosc(d, QString::fromLatin1(linia), 379, QStringLiteral("CURR")).toDouble(), 12000) << "II. (BZ)";
            EXPECT_DOUBLE_EQ(wartosc(d, QString::fromLatin1(linia), 378, QStringLiteral("CURR")).toDouble(), strata ? -800 : 800)
                << "III. the result";
            EXPECT_EQ(zweryfikuj(f, "FJ", true), QStringList());

            // This year's profit or loss one złoty more than in the balance
            // sheet: exactly that comparison fails.
            const int wynik = strata ? 404 : 403;
            ASSERT_NO_FATAL_FAILURE(wpisz(f.GridFJ, linia, wynik, "CURR", "801"));
            EXPECT_EQ(zweryfikuj(f, "FJ", false),
                      QStringList({strata ? QStringLiteral("FJ8_V2_BILJ_A_II_1_2") : QStringLiteral("FJ8_V1_BILJ_A_II_1_1")}));
            const QList<QVariantList> z = znalezione("FJ");
            ASSERT_EQ(z.size(), 1);
            EXPECT_DOUBLE_EQ(z[0][1].toDouble(), 801);
            EXPECT_DOUBLE_EQ(z[0][2].toDouble(), 800);
            ASSERT_NO_FATAL_FAILURE(wpisz(f.GridFJ, linia, wynik, "CURR", "800"));
            EXPECT_EQ(zweryfikuj(f, "FJ", true), QStringList());
        });
    if (HasFatalFailure())
        return;

    // The balance sheet again, now against the other two.
    ASSERT_TRUE(otworzFormularz("bttnInpBilJ", [&](TFrmInpJB &f) {
        EXPECT_EQ(zweryfikuj(f, "BILJ", true), QStringList());
        zamknij(f);
    }));
}

INSTANTIATE_TEST_SUITE_P(Lata, KlawiaturaSprawozdanFinansowych,
                         ::testing::Values(ZestawSprawozdan{"24", false}, ZestawSprawozdan{"19", true}),
                         [](const ::testing::TestParamInfo<ZestawSprawozdan> &i) {
                             return std::string("rok20") + i.param.rok + (i.param.strata ? "_strata" : "_zysk");
                         });

} // namespace
