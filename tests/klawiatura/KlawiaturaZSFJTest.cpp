// The profit and loss account and the fund statement keyed as a person keys them.
//
// The profit and loss account: begun from the main
// window's launcher (the carry-over of last year declined on the real box),
// amounts typed with Down between the rows (over the computed line B to its
// first item), Ctrl+Delete and Insert that neither delete nor insert a row,
// the subtotals following every row, a wrong sign refused on the real box and typed again into the same cell,
// a click on a computed line moving the cursor on to a line that takes typing,
// verified, approved with the printout written to PDF, closed with
// "&Zamknij" and opened again to compare the grid with the report's table.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"

#include "core/Konfiguracja.h"
#include "reports/statements/profit-loss-fund/InpFJJB.h"
#include "reports/statements/profit-loss-fund/InpZSJB.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

class KlawiaturaZS : public FormularzKlawiatury {
protected:
    static QString pole(const db::DataGrid &g)
    {
        const db::Field *f = g.dataModel() && g.currentIndex().isValid() ? g.dataModel()->field(g.currentIndex().column()) : nullptr;
        return f ? f->fieldName() : QString();
    }
    static int pozycja(const db::DataSet &d) { return d.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(); }
    // A click into the current year's amount of the line `id`, as a person picks it.
    static void kliknijKwote(db::DataGrid *g, const db::DataSet &d, int id)
    {
        int wiersz = -1;
        for (int w = 0; w < d.recordCount(); ++w)
            if (d.rowValue(w, d.fieldByName(QStringLiteral("ID_S_SPRPO")).index()).toInt() == id)
                wiersz = w;
        ASSERT_GE(wiersz, 0);
        const QModelIndex k = g->model()->index(wiersz, g->dataModel()->columnOf(QStringLiteral("CURR")));
        g->scrollTo(k);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(k).center());
        klawiatura::czekaj(50);
    }
    // The year with the account reported, the new report begun and last
    // year's account declined when asked.
    bool nowyZS()
    {
        przygotujRok("17", {QStringLiteral("ZS")});
        if (HasFatalFailure())
            return false;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Przepisać \"Rachunek zysków i strat jednostki (wariant porównawczy)\" z poprzedniego roku"),
                          QStringLiteral("Nie"));
        return true;
    }
    // Runs `krok` on the form opened from its launcher, its grid in focus
    // and the questions of its opening answered.
    bool wZS(const std::function<void(TFrmInpJB &, db::DataGrid *, const db::DataSet &)> &krok)
    {
        return otworzFormularz("BtnInpZS", [&](TFrmInpJB &f) {
            auto *forma = qobject_cast<TFrmInpZSJB *>(&f);
            ASSERT_NE(forma, nullptr);
            db::DataGrid *g = forma->GridZS;
            ASSERT_TRUE(fokusNa(g));
            ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0 && g->currentIndex().isValid(); }));
            krok(f, g, *forma->Modul()->MemZS);
        });
    }
    // The new report opened from its launcher; the step runs once the cursor
    // stands on the first item of A, in its amount of the current year.
    void otworzNaPierwszejKwocie(const std::function<void(TFrmInpJB &, db::DataGrid *, const db::DataSet &)> &krok)
    {
        ASSERT_TRUE(wZS([&](TFrmInpJB &f, db::DataGrid *g, const db::DataSet &d) {
            ASSERT_EQ(pozycja(d), 414);
            ASSERT_EQ(pole(*g), QStringLiteral("CURR"));
            krok(f, g, d);
        }));
    }
    QVariant zapisane(int id, const char *kolumna = "CURR")
    {
        const auto w = wierszeSesji(QStringLiteral("SELECT S.%1 FROM JBZS S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW AND "
                                                   "A.ID_JB = 1 AND A.TYPSPR = 'ZS' AND A.ROK = '17' AND S.ID_S_SPRPO = ?")
                                        .arg(QString::fromLatin1(kolumna)),
                                    {id});
        return w.size() == 1 ? w.at(0).value(0) : QVariant();
    }
};

TEST_F(KlawiaturaZS, KeyedOverComputedLinesRefusedVerifiedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    // Costs of depreciation may not be negative.
    sql("UPDATE S_SPRPOZ SET DOPUSZCZAZNAK = 1 WHERE ID_S_SPRPO = 9");
    if (!nowyZS())
        return;
    OknaZatwierdzenia okna;
    QString ostrzezenie;
    QStringList przebieg;
    QList<int> odwiedzone;
    ASSERT_TRUE(otworzFormularz("BtnInpZS", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpZSJB *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->GridZS;
        const db::DataSet &d = *forma->Modul()->MemZS;
        ASSERT_TRUE(fokusNa(g));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return g->currentIndex().isValid(); }));
        // The form stands on the first item of A, in its amount of the current
        // year: what is typed at once goes there.
        EXPECT_EQ(pozycja(d), 414);
        ASSERT_EQ(pole(*g), QStringLiteral("CURR"));

        // A.I to A.VI, Down after each: the last Down passes line B.
        for (const char *kwota : {"100", "0", "0", "0", "0", "20,5"}) {
            odwiedzone << pozycja(d);
            klawiatura::wpisz(QString::fromLatin1(kwota), 5);
            klawiatura::nacisnij(Qt::Key_Down);
            klawiatura::czekaj(30);
        }
        EXPECT_EQ(pozycja(d), 9) << "Down stopped on the computed line B";
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 413, QStringLiteral("CURR")).toDouble(), 120.5);

        // Ctrl+Delete and Insert change no row.
        const int wierszy = d.recordCount();
        klawiatura::nacisnij(Qt::Key_Delete, Qt::ControlModifier);
        klawiatura::nacisnij(Qt::Key_Insert);
        klawiatura::czekaj(30);
        EXPECT_EQ(d.recordCount(), wierszy);

        // A negative depreciation: told on the real box, then typed right.
        odpowiedzi->dodaj(QStringLiteral("powinna być dodatnia"), QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("-5"), 5);
        klawiatura::nacisnij(Qt::Key_Down);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        ostrzezenie = odpowiedzi->pytania().constLast().tekst;
        // The same cell is open again with the refused text selected.
        EXPECT_EQ(pozycja(d), 9);
        ASSERT_EQ(pole(*g), QStringLiteral("CURR"));
        klawiatura::wpisz(QStringLiteral("30"), 5);
        klawiatura::nacisnij(Qt::Key_Down);
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9, QStringLiteral("CURR")).toDouble(), 30);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 8, QStringLiteral("CURR")).toDouble(), 30);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 44, QStringLiteral("CURR")).toDouble(), 90.5);

        // A click on a computed line puts the cursor on the line below it
        // that takes typing (the grey A. on A.I, C past the sum D on D.I),
        // after the last one (the net result) on the line above it: what is
        // typed next goes there, never into the line the cursor stood on.
        const auto klik = [&](int id) { kliknijKwote(g, d, id); };
        const int przed = pozycja(d);
        const double wynik = wartosc(d, QStringLiteral("ID_S_SPRPO"), 44, QStringLiteral("CURR")).toDouble();
        klik(413);
        EXPECT_EQ(pozycja(d), 414);
        EXPECT_EQ(pole(*g), QStringLiteral("CURR"));
        klawiatura::wpisz(QStringLiteral("100"), 5);
        klawiatura::nacisnij(Qt::Key_Down);
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 414, QStringLiteral("CURR")).toDouble(), 100);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), przed, QStringLiteral("CURR")).toDouble(), 0)
            << "the digits went into the line the cursor stood on";
        klik(420);
        EXPECT_EQ(pozycja(d), 22);
        klik(44);
        EXPECT_EQ(pozycja(d), 411);
        EXPECT_EQ(pole(*g), QStringLiteral("CURR"));
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 44, QStringLiteral("CURR")).toDouble(), wynik);

        EXPECT_TRUE(okna.zweryfikujIZatwierdz(f, *odpowiedzi));
        przebieg << okna.okna;
        zamknij(f);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(odwiedzone, (QList<int>{414, 415, 416, 417, 418, 419}));
    EXPECT_EQ(ostrzezenie, QStringLiteral("Kwota wprowadzona w polu \"Stan na koniec roku bieżącego\" powinna być dodatnia."));

    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    for (const char *napis : {"Rachunek zysków i strat", "jednostki (wariant porównawczy)", "N. Zysk (strata) netto",
                              "120,50", "90,50", "Stan na koniec", "Regionalna Izba Obrachunkowa"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(napis))) << napis << "\n" << tekst.toStdString();

    // Opened again (approved: nothing is aligned): the grid and the table hold what was typed.
    ASSERT_TRUE(otworzFormularz("BtnInpZS", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpZSJB *>(&f);
        ASSERT_NE(forma, nullptr);
        const db::DataSet &d = *forma->Modul()->MemZS;
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 414, QStringLiteral("CURR")).toDouble(), 100);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 44, QStringLiteral("CURR")).toDouble(), 90.5);
        EXPECT_TRUE(forma->GridZS->readOnly());
        zamknij(f);
    }));
    EXPECT_DOUBLE_EQ(zapisane(419).toDouble(), 20.5);
    EXPECT_DOUBLE_EQ(zapisane(413).toDouble(), 120.5);
    EXPECT_DOUBLE_EQ(zapisane(44).toDouble(), 90.5);
}

// Tab and Enter after an amount go on to the next cell that takes typing:
// from the current year's amount to the next line's last year's amount,
// over the names and the computed lines; Shift+Tab comes back. What is typed
// after them arrives there.
TEST_F(KlawiaturaZS, TabAndEnterAfterAnAmountGoOnToTheNextCellThatTakesTyping)
{
    if (!nowyZS())
        return;
    otworzNaPierwszejKwocie([&](TFrmInpJB &f, db::DataGrid *g, const db::DataSet &d) {
        const struct {
            const char *klawisze;
            int pozycja;        // where the cursor stands after them
            const char *kolumna;
        } kroki[] = {
            {"100\t", 415, "PREV"},   // Tab: the next line, its first amount
            {"7\t", 415, "CURR"},     // Tab within the line
            {"8\n", 416, "PREV"},     // Enter on the last amount: as Tab
        };
        for (const auto &k : kroki) {
            SCOPED_TRACE(k.klawisze);
            klawiatura::wpisz(QString::fromLatin1(k.klawisze), 5);
            klawiatura::czekaj(30);
            EXPECT_EQ(pozycja(d), k.pozycja);
            EXPECT_EQ(pole(*g), QLatin1String(k.kolumna));
        }
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 414, QStringLiteral("CURR")).toDouble(), 100);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 415, QStringLiteral("PREV")).toDouble(), 7);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 415, QStringLiteral("CURR")).toDouble(), 8);
        // Over the computed line B from the last line of A, and back.
        kliknijKwote(g, d, 419);
        ASSERT_EQ(pozycja(d), 419);
        klawiatura::wpisz(QStringLiteral("2\t"), 5);
        klawiatura::czekaj(30);
        EXPECT_EQ(pozycja(d), 9);
        EXPECT_EQ(pole(*g), QStringLiteral("PREV"));
        klawiatura::wpisz(QStringLiteral("3"), 5);
        klawiatura::nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
        klawiatura::czekaj(30);
        EXPECT_EQ(pozycja(d), 419);
        EXPECT_EQ(pole(*g), QStringLiteral("CURR"));
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 419, QStringLiteral("CURR")).toDouble(), 2);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9, QStringLiteral("PREV")).toDouble(), 3);
        zamknij(f);
    });
    EXPECT_DOUBLE_EQ(zapisane(415, "PREV").toDouble(), 7);
    EXPECT_DOUBLE_EQ(zapisane(9, "PREV").toDouble(), 3);
}

// Amounts copied from an office program, their digits grouped with a space,
// a no-break space, a narrow no-break space or a thin space, pasted with
// Ctrl+V into the cell's editor (opened with a double click): each is taken
// as the amount it shows, sign and grosze included, and stored.
TEST_F(KlawiaturaZS, AmountsPastedGroupedWithAnySpaceAreTakenAsTheyRead)
{
    if (!nowyZS())
        return;
    const struct {
        const char16_t *tekst;
        double kwota;
    } wklejone[] = {
        {u"1 234 567", 1234567},
        {u"1\u00A0234\u00A0567,89", 1234567.89},
        {u"-1\u202F234\u202F567,89", -1234567.89},
        {u"12\u2009345,5", 12345.5},
        {u"\u202F-99\u202F999\u202F999\u202F999,99\u202F", -99999999999.99},
    };
    const int linia = 414;
    double ostatnia = 0;
    ASSERT_TRUE(wZS([&](TFrmInpJB &f, db::DataGrid *g, const db::DataSet &d) {
        for (const auto &w : wklejone) {
            const QString tekst = QString::fromUtf16(w.tekst);
            SCOPED_TRACE(tekst.toStdString());
            kliknijKwote(g, d, linia);
            ASSERT_EQ(pozycja(d), linia);
            const QModelIndex k = g->currentIndex();
            klawiatura::dwukrotnie(g->viewport(), g->visualRect(k).center());
            klawiatura::czekaj(30);
            auto *edytor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_TRUE(edytor && g->isAncestorOf(edytor)) << "no cell editor";
            QGuiApplication::clipboard()->setText(tekst);
            klawiatura::nacisnij(Qt::Key_A, Qt::ControlModifier);
            klawiatura::nacisnij(Qt::Key_V, Qt::ControlModifier);
            klawiatura::nacisnij(Qt::Key_Tab);
            klawiatura::czekaj(30);
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), linia, QStringLiteral("CURR")).toDouble(), w.kwota);
            ostatnia = w.kwota;
        }
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        zamknij(f);
    }));
    EXPECT_DOUBLE_EQ(zapisane(linia).toDouble(), ostatnia);
}

// The total A. follows each amount of its first item as the cell takes it
// (Tab, Enter, Shift+Tab), while the cursor stays in the item's line: not
// only once the line is left.
TEST_F(KlawiaturaZS, TheTotalFollowsEachAmountAsItsCellTakesIt)
{
    if (!nowyZS())
        return;
    otworzNaPierwszejKwocie([&](TFrmInpJB &f, db::DataGrid *g, const db::DataSet &d) {
        klawiatura::nacisnij(Qt::Key_Backtab, Qt::ShiftModifier);
        klawiatura::czekaj(30);
        ASSERT_EQ(pole(*g), QStringLiteral("PREV"));
        const struct {
            const char *klawisze;
            Qt::Key klawisz;    // the key that ends the amount
            const char *kolumna;   // where the cursor stands after it, in the same line
            double prev, curr;     // the total A. then
        } kroki[] = {
            {"40", Qt::Key_Tab, "CURR", 40, 0},
            {"7,25", Qt::Key_Backtab, "PREV", 40, 7.25},
            {"55", Qt::Key_Return, "CURR", 55, 7.25},
            {"3", Qt::Key_Backtab, "PREV", 55, 3},
        };
        for (const auto &k : kroki) {
            SCOPED_TRACE(k.klawisze);
            klawiatura::wpisz(QString::fromLatin1(k.klawisze), 5);
            klawiatura::nacisnij(k.klawisz, k.klawisz == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
            klawiatura::czekaj(30);
            EXPECT_EQ(pozycja(d), 414);
            EXPECT_EQ(pole(*g), QLatin1String(k.kolumna));
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 413, QStringLiteral("PREV")).toDouble(), k.prev);
            EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 413, QStringLiteral("CURR")).toDouble(), k.curr);
        }
        // What is typed next still goes into the cell the cursor stands on.
        klawiatura::wpisz(QStringLiteral("12\t"), 5);
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 414, QStringLiteral("PREV")).toDouble(), 12);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 413, QStringLiteral("PREV")).toDouble(), 12);
        zamknij(f);
    });
    EXPECT_DOUBLE_EQ(zapisane(413, "PREV").toDouble(), 12);
    EXPECT_DOUBLE_EQ(zapisane(413).toDouble(), 3);
}

// The fund statement: begun from its launcher (the carry-over declined),
// amounts typed with Down from row to row, Ctrl+Delete that removes no row,
// the extra pages not offered without the workstation's switch, "Przelicz"
// summing the position tree, approved with the printout written to PDF and
// opened again to compare.
class KlawiaturaFJ : public KlawiaturaZS {
protected:
    // The year with the fund statement reported, the new report begun and
    // last year's statement declined when asked.
    bool nowyFJ()
    {
        przygotujRok("17", {QStringLiteral("FJ")});
        if (HasFatalFailure())
            return false;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Przepisać \"Zestawienie zmian w funduszu jednostki\" z poprzedniego roku"),
                          QStringLiteral("Nie"));
        return true;
    }
    // The current row's amount of the current year, clicked when the cursor stands elsewhere.
    static void naKwocieBiezacej(db::DataGrid *g)
    {
        if (pole(*g) == QLatin1String("CURR"))
            return;
        const QModelIndex kwota = g->model()->index(g->currentIndex().row(), g->dataModel()->columnOf(QStringLiteral("CURR")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(kwota).center());
        klawiatura::czekaj(30);
    }
    // The amount typed into the current line, then Down.
    static void wpiszIZejdz(const char *kwota)
    {
        klawiatura::wpisz(QString::fromLatin1(kwota), 5);
        klawiatura::nacisnij(Qt::Key_Down);
        klawiatura::czekaj(30);
    }
    // "Przelicz" clicked with `odpowiedz` armed for its question (none: no
    // question may come) and "OK" for each of the notes `noty`; the text of
    // the question that came (empty: none).
    QString przelicz(TFrmInpJB &f, const char *odpowiedz, std::initializer_list<const char *> noty = {})
    {
        const QString pytanie = QStringLiteral("zostaną zastąpione sumami");
        const qsizetype bylo = odpowiedzi->pytania().size();
        if (odpowiedz)
            odpowiedzi->dodaj(pytanie, QString::fromUtf8(odpowiedz));
        for (const char *n : noty)
            odpowiedzi->dodaj(QString::fromUtf8(n), QStringLiteral("OK"));
        EXPECT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Przelicz")));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        for (qsizetype i = bylo; i < odpowiedzi->pytania().size(); ++i)
            if (odpowiedzi->pytania().at(i).tekst.contains(pytanie))
                return odpowiedzi->pytania().at(i).tekst;
        return {};
    }
    QVariant zapisaneFJ(int id)
    {
        const auto w = wierszeSesji(QStringLiteral("SELECT S.CURR FROM JBFJ S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW AND "
                                                   "A.ID_JB = 1 AND A.TYPSPR = 'FJ' AND A.ROK = '17' AND S.ID_S_SPRPO = ?"),
                                    {id});
        return w.size() == 1 ? w.at(0).value(0) : QVariant();
    }
};

TEST_F(KlawiaturaFJ, KeyedSummedApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    przygotujRok("17", {QStringLiteral("FJ")});
    if (HasFatalFailure())
        return;
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Przepisać \"Zestawienie zmian w funduszu jednostki\" z poprzedniego roku"),
                      QStringLiteral("Nie"));
    QStringList przebieg;
    QList<int> odwiedzone;
    ASSERT_TRUE(otworzFormularz("BtnInpFJ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpFJJB *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->GridFJ;
        const db::DataSet &d = *forma->Modul()->MemFJ;
        EXPECT_FALSE(forma->MultiTabCB->isEnabled());
        ASSERT_TRUE(fokusNa(g));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return g->currentIndex().isValid(); }));
        EXPECT_EQ(pozycja(d), 412);
        naKwocieBiezacej(g);
        ASSERT_EQ(pole(*g), QStringLiteral("CURR"));
        // The fund at the beginning, then line 1.1 of the increases.
        for (const char *kwota : {"1000", "", "200"}) {
            odwiedzone << pozycja(d);
            klawiatura::wpisz(QString::fromLatin1(kwota), 5);
            klawiatura::nacisnij(Qt::Key_Down);
            klawiatura::czekaj(30);
        }
        const int wierszy = d.recordCount();
        klawiatura::nacisnij(Qt::Key_Delete, Qt::ControlModifier);
        klawiatura::czekaj(30);
        EXPECT_EQ(d.recordCount(), wierszy);

        // "Przelicz": the tree of the positions sums the increases and the fund at the end.
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Przelicz")));
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 382, QStringLiteral("CURR")).toDouble(), 200);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 379, QStringLiteral("CURR")).toDouble(), 1200);

        // The verification: the statement agrees with itself, so the rules
        // find nothing; the approval verifies it once more.
        odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        ASSERT_TRUE(klawiatura::kliknij(&f, QStringLiteral("Weryfikacja")));
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        odpowiedzi->dodaj(QStringLiteral("Dane poprawne."), QStringLiteral("OK"));
        EXPECT_TRUE(okna.zatwierdz(f, *odpowiedzi, {QStringLiteral("Zatwierdzanie zakończone")}));
        przebieg << okna.okna;
        zamknij(f);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(odwiedzone, (QList<int>{412, 382, 383}));
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    for (const char *napis : {"Zestawienie zmian", "w funduszu jednostki", "1.1. Zysk bilansowy za rok ubiegły", "1 200,00",
                              "Regionalna Izba Obrachunkowa"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(napis))) << napis << "\n" << tekst.toStdString();

    ASSERT_TRUE(otworzFormularz("BtnInpFJ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpFJJB *>(&f);
        ASSERT_NE(forma, nullptr);
        const db::DataSet &d = *forma->Modul()->MemFJ;
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 379, QStringLiteral("CURR")).toDouble(), 1200);
        EXPECT_TRUE(forma->GridFJ->readOnly());
        zamknij(f);
    }));
    EXPECT_DOUBLE_EQ(zapisaneFJ(412).toDouble(), 1000);
    EXPECT_DOUBLE_EQ(zapisaneFJ(383).toDouble(), 200);
    EXPECT_DOUBLE_EQ(zapisaneFJ(379).toDouble(), 1200);
}

// An amount typed into a sum line (1. Zwiększenia, over its child 1.1) is
// not replaced by "Przelicz" without a word: the question names the line with
// both amounts; "Nie" keeps what was typed, "Tak" sums; a line at zero or
// already holding its sum asks nothing. The answer is what is saved.
TEST_F(KlawiaturaFJ, PrzeliczAsksBeforeItReplacesATypedSumLine)
{
    if (!nowyFJ())
        return;
    QString pytanie;
    ASSERT_TRUE(otworzFormularz("BtnInpFJ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpFJJB *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->GridFJ;
        const db::DataSet &d = *forma->Modul()->MemFJ;
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        ASSERT_TRUE(fokusNa(g));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return g->currentIndex().isValid(); }));
        naKwocieBiezacej(g);
        ASSERT_EQ(pozycja(d), 412);
        // The sum line 1 (382) typed at once, then its child 1.1 (383).
        klawiatura::nacisnij(Qt::Key_Down);
        klawiatura::czekaj(30);
        ASSERT_EQ(pozycja(d), 382);
        wpiszIZejdz("5000");
        ASSERT_EQ(pozycja(d), 383);
        wpiszIZejdz("1000,5");
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 382, QStringLiteral("CURR")).toDouble(), 5000);

        pytanie = przelicz(f, "Nie");
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 382, QStringLiteral("CURR")).toDouble(), 5000);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 379, QStringLiteral("CURR")).toDouble(), 0);

        EXPECT_FALSE(przelicz(f, "Tak").isEmpty());
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 382, QStringLiteral("CURR")).toDouble(), 1000.5);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 379, QStringLiteral("CURR")).toDouble(), 1000.5);

        // Summed again: nothing typed over a sum, no question.
        EXPECT_EQ(przelicz(f, nullptr), QString());
        zamknij(f);
    }));
    EXPECT_TRUE(pytanie.contains(QStringLiteral(": stan na koniec roku bieżącego 5\u00A0000,00 → 1\u00A0000,50")))
        << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Zastąpić je sumami?"))) << pytanie.toStdString();
    EXPECT_DOUBLE_EQ(zapisaneFJ(382).toDouble(), 1000.5);
    EXPECT_DOUBLE_EQ(zapisaneFJ(383).toDouble(), 1000.5);
}

// The statement before 2008-10-01 sums by its fixed steps: an amount typed
// into its line 1 (the sum of lines 1.1 to 1.6) is not replaced without a
// word either. The question names the line; "Nie" keeps the typed amount
// and changes nothing else, "Tak" sums (with the two notes about lines 1.6
// and 2.8 not broken down); the answer is what is saved.
TEST_F(KlawiaturaFJ, PrzeliczBefore2008AsksBeforeItReplacesATypedSumLine)
{
    // The dictionary of that statement: 23 lines, line 1 the 2nd (lines 1.1
    // to 1.6 after it), line 2 the 9th, the fund at the end the 23rd.
    for (int n = 1; n <= 23; ++n) {
        const int kolej = n <= 8 ? 108000 + n * 1000 : n <= 17 ? 119000 + (n - 8) * 1000 : 140000 + n * 1000;
        sql("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
            "VALUES (?, ?, ?, 0, 0, ?, ?, ?, 'N', 1)",
            {9000 + n, n <= 8 ? QStringLiteral("FJZ") : QStringLiteral("FJ"), QStringLiteral("Linia %1").arg(n), kolej,
             QDate(2006, 1, 1), QDate(2008, 9, 30)});
    }
    przygotujRok("07", {QStringLiteral("FJ")});
    if (HasFatalFailure())
        return;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Przepisać \"Zestawienie zmian w funduszu jednostki\" z poprzedniego roku"),
                      QStringLiteral("Nie"));
    QString pytanie;
    ASSERT_TRUE(otworzFormularz("BtnInpFJ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpFJJB *>(&f);
        ASSERT_NE(forma, nullptr);
        db::DataGrid *g = forma->GridFJ;
        const db::DataSet &d = *forma->Modul()->MemFJ;
        ASSERT_EQ(d.recordCount(), 23);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        ASSERT_TRUE(fokusNa(g));
        kliknijKwote(g, d, 9002);
        ASSERT_EQ(pozycja(d), 9002);
        wpiszIZejdz("5000");
        ASSERT_EQ(pozycja(d), 9003);
        wpiszIZejdz("1000,5");
        ASSERT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9002, QStringLiteral("CURR")).toDouble(), 5000);

        // "Nie": nothing summed, so no notes either.
        const qsizetype pytan = odpowiedzi->pytania().size();
        pytanie = przelicz(f, "Nie");
        EXPECT_EQ(odpowiedzi->pytania().size(), pytan + 1) << "more than the question after \"Nie\"";
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9002, QStringLiteral("CURR")).toDouble(), 5000);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9023, QStringLiteral("CURR")).toDouble(), 0);

        const auto noty = {"Pozycja 1.6. nie jest rozpisana", "Pozycja 2.8. nie jest rozpisana"};
        EXPECT_FALSE(przelicz(f, "Tak", noty).isEmpty());
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9002, QStringLiteral("CURR")).toDouble(), 1000.5);
        EXPECT_DOUBLE_EQ(wartosc(d, QStringLiteral("ID_S_SPRPO"), 9003, QStringLiteral("CURR")).toDouble(), 1000.5);

        // Summed again: nothing typed over a sum, no question (only the two notes).
        EXPECT_EQ(przelicz(f, nullptr, noty), QString());
        zamknij(f);
    }));
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Linia 2: stan na koniec roku bieżącego 5\u00A0000,00 → 1\u00A0000,50")))
        << pytanie.toStdString();
    EXPECT_TRUE(pytanie.contains(QStringLiteral("Zastąpić je sumami?"))) << pytanie.toStdString();
    const auto zapisane = [&](int id) {
        const auto w = wierszeSesji(QStringLiteral("SELECT S.CURR FROM JBFJ S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW AND "
                                                   "A.ID_JB = 1 AND A.TYPSPR = 'FJ' AND A.ROK = '07' AND S.ID_S_SPRPO = ?"),
                                    {id});
        return w.size() == 1 ? w.at(0).value(0).toDouble() : -1.0;
    };
    EXPECT_DOUBLE_EQ(zapisane(9002), 1000.5);
    EXPECT_DOUBLE_EQ(zapisane(9003), 1000.5);
}

} // namespace

namespace {

// The extra pages, switched on in the parameters: "Inne zwiększenia:" keyed
// from its first line (a click into the empty list and Down), a name, the
// previous and the current year with Tab; nothing goes into the hidden key,
// and "Zamknij" stores the line.
TEST_F(KlawiaturaFJ, OtherIncreasesAreKeyedIntoTheirNameAndAmounts)
{
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    Konfiguracja().Ini.zapisz(QStringLiteral("Zaawansowane"), QStringLiteral("FJMultiTab"), QStringLiteral("tak"));
    if (!nowyFJ())
        return;
    ASSERT_TRUE(otworzFormularz("BtnInpFJ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpFJJB *>(&f);
        ASSERT_NE(forma, nullptr);
        ASSERT_TRUE(forma->MultiTabCB->isEnabled());
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        QTest::mouseClick(forma->MultiTabCB, Qt::LeftButton);
        klawiatura::czekaj(30);
        forma->FJPageControl->setCurrentWidget(forma->TabZwiekszenia);
        klawiatura::czekaj(50);
        db::DataGrid *lista = forma->GridFJZI;
        const db::DataSet &inne = *lista->dataModel()->dataSet();
        ASSERT_TRUE(inne.isEmpty());
        const int pytan = int(odpowiedzi->pytania().size());
        // A click into the empty list, Down: its first line.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(lista->viewport()->width() / 3, 10));
        klawiatura::czekaj(30);
        klawiatura::nacisnij(Qt::Key_Down);
        klawiatura::czekaj(30);
        ASSERT_TRUE(lista->hasFocus());
        ASSERT_EQ(inne.recordCount() + (inne.state() == db::DataSetState::Insert ? 1 : 0), 1);
        klawiatura::wpisz(QStringLiteral("Darowizna\t0\t250"), 5);
        klawiatura::nacisnij(Qt::Key_Up);
        klawiatura::czekaj(50);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << odpowiedzi->pytania().constLast().tekst.toStdString();
        EXPECT_EQ(wartosc(inne, QStringLiteral("NAZWA"), QStringLiteral("Darowizna"), QStringLiteral("CURR")).toDouble(), 250);
        zamknij(f);
    }));
    const auto w = wierszeSesji(QStringLiteral("SELECT S.NAZWA, S.CURR, S.KOLEJ FROM JBFJ S, JBSPRAWAKT A WHERE A.IDSPRAW = S.IDSPRAW "
                                               "AND A.ID_JB = 1 AND A.TYPSPR = 'FJ' AND A.ROK = '17' AND S.NAZWA = 'Darowizna'"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_DOUBLE_EQ(w.at(0).at(1).toDouble(), 250);
    EXPECT_GE(w.at(0).at(2).toInt(), 119001);
}

// The pages whose tabs are hidden (the extra pages, off) take no keys:
// the arrows, Home and End on the tabs and Ctrl+Tab in the form go only to
// the tabs shown ("Całość", "Uwagi"), and what is typed never reaches a
// hidden page's lines.
TEST_F(KlawiaturaFJ, TheKeysReachOnlyThePagesWhoseTabsAreShown)
{
    if (!nowyFJ())
        return;
    ASSERT_TRUE(otworzFormularz("BtnInpFJ", [&](TFrmInpJB &f) {
        auto *forma = qobject_cast<TFrmInpFJJB *>(&f);
        ASSERT_NE(forma, nullptr);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        QTabWidget *strony = forma->FJPageControl;
        QTabBar *pasek = strony->tabBar();
        QStringList widoczne;
        for (int i = 0; i < pasek->count(); ++i)
            if (pasek->isTabVisible(i))
                widoczne << pasek->tabText(i);
        ASSERT_EQ(widoczne, (QStringList{QStringLiteral("Całość"), QStringLiteral("Uwagi")}));
        QStringList odwiedzone;
        const auto sprawdz = [&] {
            odwiedzone << pasek->tabText(strony->currentIndex());
            EXPECT_TRUE(pasek->isTabVisible(strony->currentIndex())) << odwiedzone.join(QLatin1String(" > ")).toStdString();
        };
        for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Left, Qt::Key_End, Qt::Key_Home}) {
            // The tabs have the keyboard (a page shown may take it into its grid).
            pasek->setFocus(Qt::TabFocusReason);
            klawiatura::czekaj(20);
            klawiatura::nacisnij(k);
            klawiatura::czekaj(20);
            sprawdz();
        }
        EXPECT_EQ(odwiedzone, (QStringList{QStringLiteral("Uwagi"), QStringLiteral("Uwagi"), QStringLiteral("Całość"),
                                           QStringLiteral("Całość"), QStringLiteral("Uwagi"), QStringLiteral("Całość")}));
        ASSERT_TRUE(fokusNa(forma->GridFJ));
        odwiedzone.clear();
        klawiatura::nacisnij(Qt::Key_Tab, Qt::ControlModifier);
        klawiatura::czekaj(20);
        sprawdz();
        klawiatura::nacisnij(Qt::Key_Tab, Qt::ControlModifier);
        klawiatura::czekaj(20);
        sprawdz();
        EXPECT_EQ(odwiedzone, (QStringList{QStringLiteral("Uwagi"), QStringLiteral("Całość")}));
        // Nothing typed on the way reached the increases' lines.
        const db::DataSet &zwiekszenia = *forma->GridFJZ->dataModel()->dataSet();
        for (int w = 0; w < zwiekszenia.recordCount(); ++w)
            EXPECT_EQ(zwiekszenia.rowValue(w, zwiekszenia.fieldByName(QStringLiteral("CURR")).index()).toDouble(), 0);
        zamknij(f);
    }));
}

} // namespace
