// The balance sheets opened from the main window and worked from the
// keyboard, on the positions the JST's year takes from the dictionary a new
// installation ships: a new unit balance sheet (the carry-over question
// declined), amounts typed with a decimal comma and Enter through the assets
// grid, a net loss typed positive and kept negative, a sign the position
// refuses told on the real message box, the tree summed into both sides'
// totals, printed to PDF (as stored and rounded), verified and approved,
// saved and shown again on the next opening; totals that do not match their
// sides found by the verification; a click on a side's tab leaving the keys
// with its grid; a group's combined sheet built from its members' reports
// and saved.
#include "FormularzKlawiatury.h"
#include "OknaZatwierdzenia.h"

#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "reports/framework/OknoImportu.h"
#include "reports/statements/balance-sheet/InpBilJJB.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

class KlawiaturaBilansuJednostki : public FormularzKlawiatury {
protected:
    // The dictionary's positions used here (ID_S_BILPOZ).
    enum Pozycja {
        AktywaTrwale = 1,       // "A. Aktywa trwałe"
        Wartosci = 2,           // "I. Wartości niematerialne i prawne", under it
        Rzeczowe = 3,           // "II. Rzeczowe aktywa trwałe", under it
        Naleznosci = 12,        // "III. Należności długoterminowe", under it
        SumaAktywow = 53,       // "Suma aktywów"
        Fundusze = 17,          // "A. Fundusze"
        FunduszJednostki = 18,  // "I. Fundusz jednostki", under it
        StrataNetto = 241,      // "2. Strata netto (-)", under its result under "A. Fundusze"
        SumaPasywow = 54,       // "Suma pasywów"
    };

    // The installation's data with the reports of `typy` of unit 1 not
    // begun, and the JST's balance positions of 2019 opened from the
    // dictionary, as the first balance sheet or the positions window opens them.
    void przygotujBilans(const QStringList &typy = {QStringLiteral("BILJ")})
    {
        sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
        przygotuj(typy);
        if (HasFatalFailure())
            return;
        bilanse::TdtmBilPozJB pozycje;
        pozycje.Rok = QStringLiteral("19");
        pozycje.IdJst = 7;
        pozycje.AktualizujBilPoz();
        ASSERT_TRUE(pozycje.Zapisz());
        ASSERT_GT(id(SumaPasywow), 0);
    }
    // The JST's row of 2019 of a dictionary position (0: none).
    int id(int idS)
    {
        return wierszeSesji(QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE ID_S_BILPOZ = ? AND ROK = '19' AND ID_JB = 0"), {idS})
            .value(0)
            .value(0)
            .toInt();
    }
    // przygotujBilans(), the new report begun and last year's closing amounts declined when asked.
    bool nowyBilans()
    {
        przygotujBilans();
        if (HasFatalFailure())
            return false;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Przepisać stan końcowy bilansu"), QStringLiteral("Nie"));
        return true;
    }
    // nowyBilans(), the form opened from its launcher and worked by `krok`
    // once the questions of its opening are answered.
    void wNowymBilansie(const std::function<void(TFrmInpBilJJB &)> &krok)
    {
        if (!nowyBilans())
            return;
        ASSERT_TRUE(otworzFormularz("bttnInpBilJ", [&](TFrmInpJB &f0) {
            auto *f = qobject_cast<TFrmInpBilJJB *>(&f0);
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
            krok(*f);
        }));
    }
    // A unit's balance sheet of 2019 Q4 (current), approved on `zatwierdzone`, with its rows and remark.
    void bilansJednostki(int idSpraw, int idJb, const QDate &zatwierdzone, const QList<std::pair<int, double>> &wiersze,
                         const QString &uwaga)
    {
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = ? AND TYPSPR = 'BILJ'", {idJb});
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = ? AND TYPSPR = 'BILJ'", {idJb});
        sql("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAZAK, DAT_SKW, "
            "NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) VALUES (?, ?, 7, '19', '4', 0, 'BILJ', 0, 0, ?, ?, 'N', 'N', 0, 0, 0, 0)",
            {idSpraw, idJb, zatwierdzone.isValid() ? QVariant(zatwierdzone) : QVariant(QMetaType(QMetaType::QDate)),
             QDate(2019, 12, 31)});
        sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
            "VALUES (?, 7, '19', '4', 0, 'BILJ', 0, 0, ?, 0)",
            {idJb, idSpraw});
        for (const auto &[id, kwota] : wiersze)
            sql("INSERT INTO JBBILJ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG) "
                "VALUES (?, ?, 7, '19', '4', ?, ?, ?, 'G')",
                {idSpraw, idJb, id, kwota, kwota});
        sql("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, UWAGIF1) "
            "VALUES (?, ?, 7, '19', '4', 'BILJ', 0, ?, 1)",
            {idSpraw, idJb, uwaga});
    }
    static db::DataGrid *siatka(TFrmInpBilJJB &f, bool pasywa)
    {
        f.pgZakladki->setCurrentIndex(pasywa ? 1 : 0);
        db::DataGrid *g = pasywa ? f.GridPasywa : f.GridAktywa;
        fokusNa(g);
        klawiatura::czekaj(30);
        return g;
    }
    // Stands the grid on the row of the position, in the column of the field.
    static bool naKomorke(db::DataGrid *g, int idBilPoz, const char *pole)
    {
        db::DataSet *d = g->dataModel()->dataSet();
        klawiatura::nacisnij(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < d->recordCount() && d->fieldByName(QStringLiteral("ID_BILPOZ")).asInteger() != idBilPoz; ++i)
            klawiatura::nacisnij(Qt::Key_Down);
        if (d->fieldByName(QStringLiteral("ID_BILPOZ")).asInteger() != idBilPoz)
            return false;
        g->setCurrentIndex(g->model()->index(g->currentIndex().row(), g->dataModel()->columnOf(QString::fromLatin1(pole))));
        klawiatura::czekaj(20);
        return true;
    }
    static double kwota(db::DataGrid *g, int idBilPoz, const char *pole)
    {
        return wartosc(*g->dataModel()->dataSet(), QStringLiteral("ID_BILPOZ"), idBilPoz, QString::fromLatin1(pole)).toDouble();
    }
    double zapisane(int idBilPoz, const char *pole)
    {
        return wierszeSesji(QStringLiteral("SELECT %1 FROM JBBILJ WHERE ID_JB = 1 AND ROK = '19' AND ID_BILPOZ = %2")
                                .arg(QString::fromLatin1(pole))
                                .arg(idBilPoz))
            .value(0)
            .value(0)
            .toDouble();
    }
    // The amounts typed into the cells, each row's cell followed by Enter.
    struct Wpis {
        bool pasywa;
        int idS;
        const char *pole, *kwota;
    };
    void wpisz(TFrmInpBilJJB &f, std::initializer_list<Wpis> wpisy)
    {
        for (const Wpis &w : wpisy) {
            db::DataGrid *g = siatka(f, w.pasywa);
            ASSERT_TRUE(naKomorke(g, id(w.idS), w.pole)) << w.idS;
            klawiatura::wpisz(QString::fromLatin1(w.kwota) + QLatin1Char('\n'), 5);
            klawiatura::czekaj(40);
        }
    }
    // "Weryfikacja" clicked; the rules that found something in the report,
    // sorted (the list of findings read and closed; with none, "Dane poprawne." answered).
    QStringList zweryfikuj(TFrmInpJB &f, bool poprawne)
    {
        OknaZatwierdzenia okna;
        EXPECT_TRUE(okna.zweryfikuj(f, *odpowiedzi, poprawne));
        klawiatura::czekaj(50);
        QStringList reguly;
        for (const QVariantList &w : wierszeSesji(QStringLiteral("SELECT B.FUNKCJA FROM JBBLEDY B JOIN JBSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW "
                                                                 "WHERE A.ID_JB = 1 AND A.ROK = '19' AND A.TYPSPR = 'BILJ' ORDER BY 1")))
            reguly << w.value(0).toString().trimmed();
        return reguly;
    }
};

} // namespace

TEST_F(KlawiaturaBilansuJednostki, KeyedSummedPrintedSavedAndShownAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujBilans();
    if (HasFatalFailure())
        return;
    // The dictionary ships no position that refuses a negative amount but the
    // loss, which the form turns negative itself: the unit's fund is given
    // that rule to show the refusal.
    sqlSesji(QStringLiteral("UPDATE JBBILPOZ SET DOPUSZCZAZNAK = 1 WHERE ID_BILPOZ = ?"), {id(FunduszJednostki)});
    OknaZatwierdzenia okna;
    QString tekst, zaokraglony;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Przepisać stan końcowy bilansu"), QStringLiteral("Nie"));
    ASSERT_TRUE(otworzFormularz("bttnInpBilJ", [&](TFrmInpJB &f0) {
        auto *f = qobject_cast<TFrmInpBilJJB *>(&f0);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Bilans jednostkowy - Szkoła Podstawowa nr 1")))
            << f->windowTitle().toStdString();
        EXPECT_EQ(f->cbxFlag->currentText(), QStringLiteral("w groszach"));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));

        // Assets: one row per position, by KOLEJ, the total last; amounts typed with a comma, Enter on.
        db::DataGrid *a = siatka(*f, false);
        const int aktywow = a->dataModel()->dataSet()->recordCount();
        EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ROK = '19' AND TYP = 'A' AND ID_JB = 0"))
                      .value(0)
                      .value(0)
                      .toInt(),
                  aktywow);
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
        klawiatura::wpisz(QStringLiteral("1,5\n"), 5);
        klawiatura::czekaj(50);
        EXPECT_EQ(a->dataModel()->field(a->currentIndex().column())->fieldName(), QStringLiteral("SKON"))
            << "Enter goes one column right";
        klawiatura::wpisz(QStringLiteral("2.25\n"), 5);
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), "SPOCZ"), 1.5);
        EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), "SKON"), 2.25);
        EXPECT_EQ(a->dataModel()->dataSet()->fieldByName(QStringLiteral("ID_BILPOZ")).asInteger(), id(Rzeczowe))
            << "Enter in the closing amount goes on to the next row";
        EXPECT_EQ(a->dataModel()->dataSet()->recordCount(), aktywow) << "no row is added";
        ASSERT_NO_FATAL_FAILURE(wpisz(*f, {{false, Naleznosci, "SKON", "197,75"}}));

        // Liabilities: the net loss typed positive is kept negative; a
        // negative fund is refused on the message box.
        db::DataGrid *p = siatka(*f, true);
        ASSERT_TRUE(naKomorke(p, id(StrataNetto), "SKON"));
        klawiatura::wpisz(QStringLiteral("100\n"), 5);
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(kwota(p, id(StrataNetto), "SKON"), -100);
        ASSERT_TRUE(naKomorke(p, id(FunduszJednostki), "SKON"));
        odpowiedzi->dodaj(QStringLiteral("Kwota wprowadzona w polu \"Stan na koniec roku\" powinna być dodatnia."),
                          QStringLiteral("OK"));
        klawiatura::wpisz(QStringLiteral("-5\n"), 5);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        EXPECT_TRUE(p->dataModel()->dataSet()->isEditing()) << "the refused row is not posted";
        EXPECT_EQ(p->dataModel()->field(p->currentIndex().column())->fieldName(), QStringLiteral("SKON"));
        klawiatura::nacisnij(Qt::Key_Escape);
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(kwota(p, id(FunduszJednostki), "SKON"), 0) << "Escape drops the refused amount";
        klawiatura::wpisz(QStringLiteral("300\n"), 5);
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(kwota(p, id(FunduszJednostki), "SKON"), 300);
        ASSERT_NO_FATAL_FAILURE(wpisz(*f, {{true, FunduszJednostki, "SPOCZ", "1,5"}}));

        // The sums over the tree, into both sides' totals.
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Oblicz sumy")));
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(kwota(a, id(AktywaTrwale), "SKON"), 200);
        EXPECT_DOUBLE_EQ(kwota(a, id(SumaAktywow), "SPOCZ"), 1.5);
        EXPECT_DOUBLE_EQ(kwota(a, id(SumaAktywow), "SKON"), 200);
        EXPECT_DOUBLE_EQ(kwota(p, id(Fundusze), "SKON"), 200);
        EXPECT_DOUBLE_EQ(kwota(p, id(SumaPasywow), "SPOCZ"), 1.5);
        EXPECT_DOUBLE_EQ(kwota(p, id(SumaPasywow), "SKON"), 200);

        // Printed: assets and liabilities side by side, the totals on their own line.
        f->btnView->click();
        klawiatura::czekajNa([&] { return okna.pdfZapisany; }, 15000);
        klawiatura::czekaj(100);
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        tekst = okna.tekst();

        // Rounded to whole złoty from the print menu: sums of the rounded
        // amounts; afterwards the grids show the stored amounts, editable.
        okna.pdfZapisany = false;
        QAction *zlote = nullptr;
        for (QAction *a : f->MenuWydruku()->actions())
            if (a->text() == QStringLiteral("Drukuj zaokrąglając do pełnych złotych"))
                zlote = a;
        ASSERT_NE(zlote, nullptr);
        zlote->trigger();
        klawiatura::czekajNa([&] { return okna.pdfZapisany; }, 15000);
        klawiatura::czekaj(100);
        EXPECT_TRUE(okna.pdfZapisany);
        zaokraglony = okna.tekst();
        EXPECT_FALSE(f->GridAktywa->readOnly());
        EXPECT_EQ(f->GridAktywa->dataModel()->dataSet(), f->mtbAktywa);
        EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), "SKON"), 2.25);

        // Verified (the sides agree) and approved: the grids are closed to typing.
        okna.pdfZapisany = false;
        EXPECT_TRUE(okna.zatwierdz(f0, *odpowiedzi, {QStringLiteral("Dane poprawne"), QStringLiteral("Zatwierdzanie zakończone")}))
            << okna.okna.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(f->GridAktywa->readOnly());
        EXPECT_TRUE(f->GridPasywa->readOnly());
        EXPECT_FALSE(f->btnSumy->isEnabled());
        zamknij(f0);
    }));
    for (const char *t : {"BILANS", "AKTYWA", "PASYWA", "I. Wartości niematerialne i prawne", "2. Strata netto (-)",
                          "197,75", "2,25", "-100,00", "200,00", "(kierownik jednostki)"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    // The totals' line: both totals with their amounts.
    const auto liniaSum = [](const QString &t) {
        for (const QString &l : t.split(QLatin1Char('\n')))
            if (l.contains(QStringLiteral("Suma aktywów")))
                return l.simplified();
        return QString();
    };
    EXPECT_EQ(liniaSum(tekst), QStringLiteral("Suma aktywów 1,50 200,00 Suma pasywów 1,50 200,00")) << tekst.toStdString();
    // 1.5, 2.25 and 197.75 rounded to 2, 2 and 198; the totals of the rounded amounts.
    EXPECT_FALSE(zaokraglony.contains(QStringLiteral("2,25"))) << zaokraglony.toStdString();
    EXPECT_TRUE(zaokraglony.contains(QStringLiteral("-100"))) << zaokraglony.toStdString();
    EXPECT_FALSE(zaokraglony.contains(QStringLiteral("-100,00"))) << zaokraglony.toStdString();
    EXPECT_EQ(liniaSum(zaokraglony), QStringLiteral("Suma aktywów 2 200 Suma pasywów 2 200")) << zaokraglony.toStdString();

    // Saved on closing: the amounts, the totals, the precision letter.
    EXPECT_DOUBLE_EQ(zapisane(id(Wartosci), "SPOCZ"), 1.5);
    EXPECT_DOUBLE_EQ(zapisane(id(Wartosci), "SKON"), 2.25);
    EXPECT_DOUBLE_EQ(zapisane(id(StrataNetto), "SKON"), -100);
    EXPECT_DOUBLE_EQ(zapisane(id(SumaAktywow), "SKON"), 200);
    EXPECT_DOUBLE_EQ(zapisane(id(SumaPasywow), "SPOCZ"), 1.5);
    EXPECT_DOUBLE_EQ(zapisane(id(SumaPasywow), "SKON"), 200);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT DISTINCT FLAG FROM JBBILJ WHERE ID_JB = 1 AND ROK = '19'")),
              (QList<QVariantList>{{QStringLiteral("G")}}));

    // Opened again: what was typed is shown, no carry-over is offered.
    ASSERT_TRUE(otworzFormularz("bttnInpBilJ", [&](TFrmInpJB &f0) {
        auto *f = qobject_cast<TFrmInpBilJJB *>(&f0);
        ASSERT_NE(f, nullptr);
        EXPECT_DOUBLE_EQ(kwota(f->GridAktywa, id(Wartosci), "SKON"), 2.25);
        EXPECT_DOUBLE_EQ(kwota(f->GridPasywa, id(StrataNetto), "SKON"), -100);
        EXPECT_DOUBLE_EQ(kwota(f->GridPasywa, id(SumaPasywow), "SKON"), 200);
        EXPECT_TRUE(f->GridAktywa->readOnly()) << "approved";
        zamknij(f0);
    }));
}

// Totals that do not match their sides are found by the verification: the
// sides summed apart (the assets larger at the year's end), then a total
// typed over by hand.
TEST_F(KlawiaturaBilansuJednostki, TotalsThatDoNotMatchTheirSidesAreFound)
{
    wNowymBilansie([&](TFrmInpBilJJB &f0) {
        TFrmInpBilJJB *f = &f0;
        ASSERT_NO_FATAL_FAILURE(wpisz(*f, {{false, Wartosci, "SPOCZ", "100"},
                                           {false, Wartosci, "SKON", "120,5"},
                                           {true, FunduszJednostki, "SPOCZ", "100"},
                                           {true, FunduszJednostki, "SKON", "120"}}));
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Oblicz sumy")));
        klawiatura::czekaj(50);
        EXPECT_EQ(zweryfikuj(f0, false), QStringList({QStringLiteral("BILJ_SUMY_AP_SKON")}));
        const QList<QVariantList> opis =
            wierszeSesji(QStringLiteral("SELECT B.OPIS, B.LEWA, B.PRAWA FROM JBBLEDY B JOIN JBSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW "
                                        "WHERE A.ID_JB = 1 AND A.ROK = '19' AND A.TYPSPR = 'BILJ'"));
        ASSERT_EQ(opis.size(), 1);
        EXPECT_TRUE(opis[0][0].toString().contains(QStringLiteral("Stan na koniec roku \"Sumy aktywów\" powinien być równy stanowi "
                                                                  "na koniec roku \"Sumy pasywów\"")))
            << opis[0][0].toString().toStdString();
        EXPECT_DOUBLE_EQ(opis[0][1].toDouble(), 120.5);
        EXPECT_DOUBLE_EQ(opis[0][2].toDouble(), 120);

        // The liabilities' total typed to match the assets: now it does not match its side.
        ASSERT_NO_FATAL_FAILURE(wpisz(*f, {{true, SumaPasywow, "SKON", "120,5"}}));
        EXPECT_EQ(zweryfikuj(f0, false), QStringList({QStringLiteral("BILJ_SUMA_P_SKON")}));

        // Both sides agreeing and summed (the total typed over given way to
        // when asked): nothing found.
        ASSERT_NO_FATAL_FAILURE(wpisz(*f, {{true, FunduszJednostki, "SKON", "120,5"}}));
        odpowiedzi->dodaj(QStringLiteral("zostaną zastąpione sumami"), QStringLiteral("Tak"));
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Oblicz sumy")));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        EXPECT_EQ(zweryfikuj(f0, true), QStringList());
        zamknij(f0);
    });
    EXPECT_DOUBLE_EQ(zapisane(id(SumaPasywow), "SKON"), 120.5);
}

// A click on a side's tab leaves the keys with its grid, wherever they were
// (in the other side's grid, on the tabs reached with Tab, on a button just
// clicked): what is typed at once goes into the cell of the row the grid
// stands on, on either side.
TEST_F(KlawiaturaBilansuJednostki, AClickOnASidesTabLeavesTheKeysWithItsGrid)
{
    wNowymBilansie([&](TFrmInpBilJJB &f0) {
        TFrmInpBilJJB *f = &f0;
        QTabBar *strony = f->pgZakladki->tabBar();
        const struct {
            const char *skad;
            std::function<void()> fokus;
        } przypadki[] = {
            {"\"Oblicz sumy\"",
             [&] { QTest::mouseClick(f->btnSumy, Qt::LeftButton, Qt::NoModifier, f->btnSumy->rect().center()); }},
            {"the tabs", [&] { strony->setFocus(Qt::TabFocusReason); }},
            {"the assets' grid", [&] { fokusNa(f->GridAktywa); }},
        };
        double kwota = 0;
        for (const auto &p : przypadki) {
            SCOPED_TRACE(p.skad);
            // Each side on a row of its own amounts (the sums change none of them).
            ASSERT_TRUE(naKomorke(siatka(*f, true), id(FunduszJednostki), "SPOCZ"));
            ASSERT_TRUE(naKomorke(siatka(*f, false), id(Wartosci), "SPOCZ"));
            p.fokus();
            klawiatura::czekaj(30);
            for (const auto &[indeks, g, wiersz] :
                 {std::tuple{1, f->GridPasywa, id(FunduszJednostki)}, std::tuple{0, f->GridAktywa, id(Wartosci)}}) {
                QTest::mouseClick(strony, Qt::LeftButton, Qt::NoModifier, strony->tabRect(indeks).center());
                klawiatura::czekaj(50);
                ASSERT_EQ(f->pgZakladki->currentWidget(), g);
                ASSERT_EQ(g->dataModel()->dataSet()->fieldByName(QStringLiteral("ID_BILPOZ")).asInteger(), wiersz);
                const db::Field *pole = g->dataModel()->field(g->currentIndex().column());
                ASSERT_NE(pole, nullptr);
                const QString nazwa = pole->fieldName();
                kwota += 1;
                klawiatura::wpisz(QString::number(kwota) + QStringLiteral(",5"), 5);
                klawiatura::nacisnij(Qt::Key_Return);
                klawiatura::czekaj(50);
                EXPECT_DOUBLE_EQ(this->kwota(g, wiersz, nazwa.toLatin1().constData()), kwota + 0.5)
                    << "typed after the click on its tab " << indeks << " into " << nazwa.toStdString();
                // Back where the case begins, on the same side.
                if (indeks == 1)
                    p.fokus();
            }
        }
        zamknij(f0);
    });
}

// After a click on a button the arrows walk the buttons shown beside it and
// nothing else: never into the precision's chooser, where a Down would turn
// grosze into złote, nor into a grid or a page not shown.
TEST_F(KlawiaturaBilansuJednostki, ArrowsAfterAButtonClickWalkOnlyTheButtonsShown)
{
    wNowymBilansie([&](TFrmInpBilJJB &f) {
        ASSERT_EQ(f.cbxFlag->currentText(), QStringLiteral("w groszach"));
        QTest::mouseClick(f.btnSumy, Qt::LeftButton, Qt::NoModifier, f.btnSumy->rect().center());
        klawiatura::czekaj(50);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        ASSERT_TRUE(fokusNa(f.btnSumy));
        QStringList droga;
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
            for (int i = 0; i < 30; ++i) {
                klawiatura::nacisnij(k);
                klawiatura::czekaj(5);
                QWidget *w = QApplication::focusWidget();
                droga << (w ? w->objectName() : QStringLiteral("-"));
                EXPECT_TRUE(qobject_cast<QAbstractButton *>(w) && w->isVisible() && w->window() == &f)
                    << "the arrows reached " << droga.join(QLatin1String(" > ")).toStdString();
                if (HasFailure())
                    break;
            }
        }
        EXPECT_EQ(f.cbxFlag->currentText(), QStringLiteral("w groszach"));
        zamknij(f);
    });
}

// While the import wizard is open a new balance sheet does not offer last
// year's closing balance by itself (with the wizard closed it does: the
// test above answers that question).
TEST_F(KlawiaturaBilansuJednostki, LastYearsBalanceIsNotOfferedWhileTheImportWizardIsOpen)
{
    przygotujBilans();
    if (HasFatalFailure())
        return;
    const OknoImportu::Znacznik otwarte;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    ASSERT_TRUE(otworzFormularz("bttnInpBilJ", [&](TFrmInpJB &f) {
        klawiatura::czekaj(300);
        f.close();
    }));
    for (const klawiatura::Pytanie &p : odpowiedzi->pytania())
        EXPECT_FALSE(p.tekst.contains(QStringLiteral("Przepisać stan końcowy bilansu")));
    EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(KlawiaturaBilansuJednostki, TheCombinedSheetIsBuiltFromItsMembersPrintedAndSaved)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotujBilans({QStringLiteral("BILL")});
    if (HasFatalFailure())
        return;
    for (int jb : {1, 2})
        sql("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, '19', '4', 0, 7)", {jb});
    sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 90001 AND TYPSPR = 'BILL'");
    sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 90001 AND TYPSPR = 'BILL'");
    bilansJednostki(7701, 1, {}, {{id(Wartosci), 1.5}, {id(StrataNetto), -10}}, QStringLiteral("pierwsza"));
    bilansJednostki(7702, 2, QDate(2020, 2, 1), {{id(Wartosci), 2}}, QStringLiteral("druga"));
    sql("UPDATE JBDOP SET PROCENTUDZIALU = 50 WHERE ID_JB = 1");
    ASSERT_TRUE(lista().locate("ID_JB", 90001));
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Ilość sprawozdań - 2, brakujących - 0, nie zakończonych - 1"), QStringLiteral("OK"));
    ASSERT_TRUE(otworzFormularz("bttnInpBilL", [&](TFrmInpJB &f0) {
        auto *f = qobject_cast<TFrmInpBilJJB *>(&f0);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        // The group's combined sheet, not a unit's.
        EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Bilans łączny - Grupa oświaty"))) << f->windowTitle().toStdString();
        EXPECT_DOUBLE_EQ(kwota(f->GridAktywa, id(Wartosci), "SPOCZ"), 3.5);
        EXPECT_DOUBLE_EQ(kwota(f->GridPasywa, id(StrataNetto), "SKON"), -10);
        // The members and the state of their reports.
        ASSERT_NE(f->GridJB, nullptr);
        f->pgZakladki->setCurrentWidget(f->pgJednostkowe);
        ASSERT_EQ(f->GridJB->rowCount(), 2);
        EXPECT_EQ(f->GridJB->item(0, 3)->text(), QStringLiteral("Otwarte"));
        EXPECT_EQ(f->GridJB->item(1, 3)->text(), QStringLiteral("Zatwierdzone"));
        // Each member's own balance sheet under the list's cursor, moved with the keys.
        EXPECT_DOUBLE_EQ(kwota(f->GridAktywaJB, id(Wartosci), "SPOCZ"), 1.5);
        // The member's own share over its pages, and its switch: the share columns by that share.
        ASSERT_NE(f->LblUdzialJednostki, nullptr);
        EXPECT_TRUE(f->LblUdzialJednostki->isVisible());
        EXPECT_EQ(f->LblUdzialJednostki->text(), QStringLiteral("Udział jednostki: 50,00 %"));
        EXPECT_TRUE(f->CheckBoxUPJednostki->isVisible());
        EXPECT_EQ(f->CheckBoxUPJednostki->text(), QStringLiteral("Pokaż wg udziałów jednostki"));
        f->pgJednostkowe->setCurrentWidget(f->GridAktywaJB);
        QTest::mouseClick(f->CheckBoxUPJednostki, Qt::LeftButton, {}, QPoint(6, f->CheckBoxUPJednostki->height() / 2));
        ASSERT_TRUE(f->CheckBoxUPJednostki->isChecked());
        EXPECT_GE(f->GridAktywaJB->dataModel()->columnOf(QStringLiteral("SPOCZudzial")), 0);
        EXPECT_DOUBLE_EQ(kwota(f->GridAktywaJB, id(Wartosci), "SPOCZudzial"), 0.75);
        f->pgJednostkowe->setCurrentWidget(f->GridJB);
        fokusNa(f->GridJB);
        klawiatura::nacisnij(Qt::Key_Down);
        EXPECT_EQ(f->GridJB->currentRow(), 1);
        EXPECT_DOUBLE_EQ(kwota(f->GridAktywaJB, id(Wartosci), "SPOCZ"), 2);
        EXPECT_EQ(f->LblUdzialJednostki->text(), QStringLiteral("Udział jednostki:")) << "the second member has no share";
        EXPECT_FALSE(f->CheckBoxUPJednostki->isVisible());
        EXPECT_TRUE(f->GridAktywaJB->readOnly());
        EXPECT_EQ(f->UwagiA.at(0)->text(), QStringLiteral(" pierwsza druga"));
        // Printed: the combined title and the page of its members.
        f->btnView->click();
        klawiatura::czekajNa([&] { return okna.pdfZapisany; }, 15000);
        klawiatura::czekaj(100);
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        zamknij(f0);
    }));
    const QString tekst = okna.tekst();
    for (const char *t : {"BILANS ŁĄCZNY", "Grupa oświaty", "3,50", "pierwsza druga",
                          "Jednostki, których bilanse złożyły się na bilans łączny", "Zespół Szkół", "Zatwierdzone"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    const QList<QVariantList> zapisane = wierszeSesji(
        QStringLiteral("SELECT B.SPOCZ FROM JBBILJ B JOIN JBSPRAWAKT A ON A.IDSPRAW = B.IDSPRAW "
                       "WHERE A.ID_JB = 90001 AND A.TYPSPR = 'BILL' AND B.ID_BILPOZ = ?"),
        {id(Wartosci)});
    ASSERT_EQ(zapisane.size(), 1);
    EXPECT_DOUBLE_EQ(zapisane.at(0).value(0).toDouble(), 3.5);
    // The sheet knows the member reports it was built from.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT P.WARTOSC FROM JBSPRAWOZDPARAMS P JOIN JBSPRAWAKT A ON A.IDSPRAW = P.IDSPRAW "
                                          "WHERE A.ID_JB = 90001 AND A.TYPSPR = 'BILL' ORDER BY P.WARTOSC")),
              (QList<QVariantList>{{QStringLiteral("1=7701")}, {QStringLiteral("2=7702")}}));
}

// The balance grids at the keyboard: amounts shown in grosze with two
// decimals, End and Ctrl+Right to the last amount and Right never into "U",
// the record navigator acting on the page shown, "Oblicz sumy" making a
// parent the sum of its children (what was typed into the parent gives way
// only after the user said so),
// the amount titles not cut; saved.
TEST_F(KlawiaturaBilansuJednostki, GridKeysNavigatorFormatsAndSumsOfParents)
{
    wNowymBilansie([&](TFrmInpBilJJB &f0) {
        TFrmInpBilJJB *f = &f0;
        db::DataGrid *a = siatka(*f, false);
        const auto pole = [](db::DataGrid *g) { return g->dataModel()->field(g->currentIndex().column())->fieldName(); };
        const auto pokazana = [](db::DataGrid *g, int id, const char *p) {
            db::DataSet *d = g->dataModel()->dataSet();
            for (int r = 0; r < d->recordCount(); ++r)
                if (d->rowValue(r, d->fieldByName(QStringLiteral("ID_BILPOZ")).index()).toInt() == id)
                    return g->model()
                        ->data(g->model()->index(r, g->dataModel()->columnOf(QString::fromLatin1(p))), Qt::DisplayRole)
                        .toString()
                        .remove(QLatin1Char(' '))
                        .remove(QChar(0x00A0));
            return QString();
        };
        // "A. Aktywa trwałe" typed, then its child: the sums make it its child's sum.
        ASSERT_TRUE(naKomorke(a, id(AktywaTrwale), "SPOCZ"));
        klawiatura::wpisz(QStringLiteral("1000,5\n"), 5);
        klawiatura::czekaj(30);
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
        klawiatura::wpisz(QStringLiteral("250000,5\n"), 5);
        klawiatura::czekaj(30);
        EXPECT_EQ(pokazana(a, id(AktywaTrwale), "SPOCZ"), QStringLiteral("1000,50"));
        EXPECT_EQ(pokazana(a, id(Wartosci), "SPOCZ"), QStringLiteral("250000,50"));

        // End and Ctrl+Right: the closing amount; Right there stays, "U" is never entered.
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
        klawiatura::nacisnij(Qt::Key_End);
        EXPECT_EQ(pole(a), QStringLiteral("SKON"));
        klawiatura::nacisnij(Qt::Key_Right);
        EXPECT_EQ(pole(a), QStringLiteral("SKON"));
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
        klawiatura::nacisnij(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(pole(a), QStringLiteral("SKON"));

        // The name column stands first and is fixed: Home and Left keep to the
        // amounts, Enter on the closing amount goes to the next row's opening one.
        EXPECT_EQ(a->horizontalHeader()->logicalIndex(0), a->dataModel()->columnOf(QStringLiteral("NAZWA")));
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SKON"));
        klawiatura::nacisnij(Qt::Key_Home);
        EXPECT_EQ(pole(a), QStringLiteral("SPOCZ"));
        klawiatura::nacisnij(Qt::Key_Left);
        EXPECT_EQ(pole(a), QStringLiteral("SPOCZ"));
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SKON"));
        const int wierszSkon = a->currentIndex().row();
        klawiatura::nacisnij(Qt::Key_Return);
        klawiatura::czekaj(30);
        EXPECT_EQ(pole(a), QStringLiteral("SPOCZ"));
        EXPECT_EQ(a->currentIndex().row(), wierszSkon + 1);

        // The amount titles are not cut.
        for (const char *p : {"SPOCZ", "SKON"}) {
            const int k = a->dataModel()->columnOf(QString::fromLatin1(p));
            const QString tytul = a->model()->headerData(k, Qt::Horizontal).toString();
            EXPECT_GE(a->columnWidth(k), a->horizontalHeader()->fontMetrics().horizontalAdvance(tytul)) << p;
        }

        // On "Pasywa" the navigator edits the liabilities, not the assets.
        db::DataGrid *p = siatka(*f, true);
        ASSERT_TRUE(naKomorke(p, id(FunduszJednostki), "SKON"));
        QTest::mouseClick(f->DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavEdit")), Qt::LeftButton);
        klawiatura::czekaj(30);
        EXPECT_TRUE(f->mtbPasywa->isEditing());
        EXPECT_FALSE(f->mtbAktywa->isEditing());
        QTest::mouseClick(f->DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavCancel")), Qt::LeftButton);
        klawiatura::czekaj(30);
        EXPECT_FALSE(f->mtbPasywa->isEditing());

        // The sums: "A. Aktywa trwałe" is its child's sum; "A. Fundusze"'s children are all zero.
        // What was typed into the parent is not replaced without a word: the
        // question names it with both amounts; "Nie" keeps it, "Tak" sums.
        const int pytan = int(odpowiedzi->pytania().size());
        odpowiedzi->dodaj(QStringLiteral("zostaną zastąpione sumami"), QStringLiteral("Nie"));
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Oblicz sumy")));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return int(odpowiedzi->pytania().size()) > pytan; }));
        klawiatura::czekaj(50);
        const QString pytanie = odpowiedzi->pytania().at(pytan).tekst;
        EXPECT_TRUE(pytanie.contains(QStringLiteral("A. Aktywa trwałe: stan na początek 1\u00A0000,50 → 250\u00A0000,50")))
            << pytanie.toStdString();
        EXPECT_DOUBLE_EQ(kwota(a, id(AktywaTrwale), "SPOCZ"), 1000.5);
        odpowiedzi->dodaj(QStringLiteral("zostaną zastąpione sumami"), QStringLiteral("Tak"));
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Oblicz sumy")));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        klawiatura::czekaj(50);
        EXPECT_DOUBLE_EQ(kwota(a, id(AktywaTrwale), "SPOCZ"), 250000.5);
        EXPECT_DOUBLE_EQ(kwota(a, id(SumaAktywow), "SPOCZ"), 250000.5);
        EXPECT_EQ(pokazana(a, id(SumaAktywow), "SPOCZ"), QStringLiteral("250000,50"));
        // Summed again, nothing typed over a sum: no question.
        const int potem = int(odpowiedzi->pytania().size());
        ASSERT_TRUE(klawiatura::kliknij(f, QStringLiteral("Oblicz sumy")));
        klawiatura::czekaj(50);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), potem);
        zamknij(f0);
    });
    EXPECT_DOUBLE_EQ(zapisane(id(Wartosci), "SPOCZ"), 250000.5);
    EXPECT_DOUBLE_EQ(zapisane(id(AktywaTrwale), "SPOCZ"), 250000.5);
}

// A new database: the year has no balance positions of its own until the
// positions window is saved; the balance sheet opens at once with the
// dictionary's common positions, without "Brak definicji pozycji bilansu".
TEST_F(KlawiaturaBilansuJednostki, ANewDatabaseOpensTheBalanceSheetWithTheDictionarysPositions)
{
    sql("DELETE FROM JBBILPOZ");
    sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    przygotuj({QStringLiteral("BILJ")});
    if (HasFatalFailure())
        return;
    const int slownikowych = wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE TYPSPR = 'BILJ'")).value(0).value(0).toInt();
    if (slownikowych == 0)
        GTEST_SKIP() << "the test database has no balance dictionary";
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Przepisać stan końcowy bilansu"), QStringLiteral("Nie"));
    bool otwarty = false;
    ASSERT_TRUE(otworzFormularz("bttnInpBilJ", [&](TFrmInpJB &f0) {
        auto *f = qobject_cast<TFrmInpBilJJB *>(&f0);
        ASSERT_NE(f, nullptr);
        otwarty = true;
        ASSERT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_GT(f->mtbAktywa->recordCount(), 0);
        EXPECT_GT(f->mtbPasywa->recordCount(), 0);
        zamknij(f0);
    }));
    EXPECT_TRUE(otwarty);
    for (const klawiatura::Pytanie &q : odpowiedzi->pytania())
        EXPECT_FALSE(q.tekst.contains(QStringLiteral("Brak definicji pozycji bilansu"))) << q.tekst.toStdString();
    EXPECT_GT(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ID_JST = 7 AND ROK = '19' AND TYPSPR = 'BILJ'"))
                  .value(0)
                  .value(0)
                  .toInt(),
              0);
}


namespace {

// An amount typed at once into an assets cell (no F2 first) holds however
// the cell is left: Tab, Enter, Down, Up, a click on another cell, the
// "Pasywa" page and back, the navigator's "Zapisz"; then "&Zamknij" saves
// what was typed last.
TEST_F(KlawiaturaBilansuJednostki, AnAmountTypedAtOnceHoldsHoweverTheCellIsLeft)
{
    wNowymBilansie([&](TFrmInpBilJJB &f0) {
        TFrmInpBilJJB *f = &f0;
        // Just opened, the cursor where the form put it: typed at once, the
        // amount goes into the row's opening amount, never into its name.
        db::DataGrid *a = f->GridAktywa;
        ASSERT_TRUE(fokusNa(a));
        ASSERT_TRUE(klawiatura::czekajNa([&] { return a->currentIndex().isValid(); }));
        const int pierwszy = a->dataModel()->dataSet()->fieldByName(QStringLiteral("ID_BILPOZ")).asInteger();
        klawiatura::wpisz(QStringLiteral("5\t"), 5);
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(kwota(a, pierwszy, "SPOCZ"), 5);
        a = siatka(*f, false);
        const auto klik = [&a](int idBilPoz, const char *pole) {
            db::DataSet *d = a->dataModel()->dataSet();
            for (int r = 0; r < d->recordCount(); ++r)
                if (d->rowValue(r, d->fieldByName(QStringLiteral("ID_BILPOZ")).index()).toInt() == idBilPoz) {
                    const QModelIndex k = a->model()->index(r, a->dataModel()->columnOf(QString::fromLatin1(pole)));
                    QTest::mouseClick(a->viewport(), Qt::LeftButton, Qt::NoModifier, a->visualRect(k).center());
                }
            klawiatura::czekaj(30);
        };
        const struct {
            const char *jak;
            const char *pole;
            const char *wpisane;
            double kwota;
            std::function<void()> wyjscie;
        } sposoby[] = {
            {"Tab", "SPOCZ", "11,25", 11.25, [] { klawiatura::nacisnij(Qt::Key_Tab); }},
            {"Enter", "SKON", "22,5", 22.5, [] { klawiatura::nacisnij(Qt::Key_Return); }},
            {"Down", "SPOCZ", "33", 33, [] { klawiatura::nacisnij(Qt::Key_Down); }},
            {"Up", "SKON", "44,75", 44.75, [] { klawiatura::nacisnij(Qt::Key_Up); }},
            {"a click on another cell", "SPOCZ", "55,01", 55.01, [&] { klik(id(Rzeczowe), "SKON"); }},
            {"the Pasywa page", "SKON", "66,1", 66.1,
             [&] {
                 QTabBar *strony = f->pgZakladki->tabBar();
                 QTest::mouseClick(strony, Qt::LeftButton, Qt::NoModifier, strony->tabRect(1).center());
                 klawiatura::czekaj(50);
                 QTest::mouseClick(strony, Qt::LeftButton, Qt::NoModifier, strony->tabRect(0).center());
             }},
            {"a click on the name, typed there", "NAZWA", "12,5", 12.5, [] { klawiatura::nacisnij(Qt::Key_Tab); }},
            {"Zapisz", "SPOCZ", "77,7", 77.7,
             [&] {
                 QTest::mouseClick(f->DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavPost")), Qt::LeftButton);
             }},
        };
        for (const auto &s : sposoby) {
            a = siatka(*f, false);
            ASSERT_TRUE(naKomorke(a, id(Wartosci), s.pole)) << s.jak;
            if (qstrcmp(s.pole, "NAZWA") == 0)
                klik(id(Wartosci), "NAZWA");
            klawiatura::wpisz(QString::fromLatin1(s.wpisane), 5);
            s.wyjscie();
            klawiatura::czekaj(50);
            // Typed on the name, the amount is the row's opening one.
            EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), qstrcmp(s.pole, "NAZWA") == 0 ? "SPOCZ" : s.pole), s.kwota) << s.jak;
            EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral(" *"))) << s.jak;
        }
        // Typed at once and left by closing the form: saved.
        a = siatka(*f, false);
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SKON"));
        klawiatura::wpisz(QStringLiteral("88,8"), 5);
        zamknij(f0);
    });
    EXPECT_DOUBLE_EQ(zapisane(id(Wartosci), "SPOCZ"), 77.7);
    EXPECT_DOUBLE_EQ(zapisane(id(Wartosci), "SKON"), 88.8);
}

// An amount typed over a cell that shows one, reached with the mouse: a
// click on the cell the cursor stands in, or a double click, and what is
// typed replaces the amount; a click inside the cell's open editor places
// the cursor there, so that a part of the amount can be typed over.
TEST_F(KlawiaturaBilansuJednostki, AnAmountTypedAfterAClickReplacesTheCellsAmount)
{
    wNowymBilansie([&](TFrmInpBilJJB &f) {
        db::DataGrid *a = siatka(f, false);
        const auto klik = [&a](const QModelIndex &k, bool podwojny) {
            const QPoint p = a->viewport()->mapTo(a->window(), a->visualRect(k).center());
            if (podwojny)
                QTest::mouseDClick(a->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
            else
                QTest::mouseClick(a->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
            klawiatura::czekaj(QApplication::doubleClickInterval() + 20);
        };
        const struct {
            const char *jak;
            int klikniec;
            bool podwojny;
        } sposoby[] = {
            {"a click on the cell, then another", 2, false},
            {"a double click", 1, true},
            {"a click on the cell, then a double click", 2, true},
        };
        for (const auto &s : sposoby) {
            SCOPED_TRACE(s.jak);
            ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
            klawiatura::wpisz(QStringLiteral("1500\t"), 5);
            klawiatura::czekaj(30);
            ASSERT_DOUBLE_EQ(kwota(a, id(Wartosci), "SPOCZ"), 1500);
            ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
            const QModelIndex k = a->currentIndex();
            for (int i = 0; i < s.klikniec; ++i)
                klik(k, s.podwojny && i == s.klikniec - 1);
            klawiatura::wpisz(QStringLiteral("99999999999,99\t"), 5);
            klawiatura::czekaj(30);
            EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), "SPOCZ"), 99999999999.99);
        }
        // Tab on from an amount typed, then a click on the cell it went to:
        // what is typed replaces the cell's amount.
        for (const auto &[wpisane, kwotaKonca] : {std::pair{"1500", 1500.0}, std::pair{"99999999999,99", 99999999999.99}}) {
            ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
            klawiatura::wpisz(QStringLiteral("1000\t"), 5);
            klawiatura::czekaj(30);
            ASSERT_EQ(a->dataModel()->field(a->currentIndex().column())->fieldName(), QStringLiteral("SKON"));
            klik(a->currentIndex(), false);
            klawiatura::wpisz(QString::fromLatin1(wpisane) + QLatin1Char('\t'), 5);
            klawiatura::czekaj(30);
            EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), "SKON"), kwotaKonca) << wpisane;
        }
        // The editor open: a first click in it keeps its text selected, a
        // second places the cursor after the first digit.
        ASSERT_TRUE(naKomorke(a, id(Wartosci), "SPOCZ"));
        klawiatura::wpisz(QStringLiteral("1500"), 5);
        auto *e = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(e && a->isAncestorOf(e));
        e->setCursorPosition(1);
        const QPoint poPierwszej = e->mapTo(e->window(), e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center());
        e->end(false);
        QTest::mouseClick(e->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, poPierwszej);
        klawiatura::czekaj(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(e->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, poPierwszej);
        klawiatura::czekaj(30);
        ASSERT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->cursorPosition(), 1);
        klawiatura::wpisz(QStringLiteral("2\t"), 5);
        klawiatura::czekaj(30);
        EXPECT_DOUBLE_EQ(kwota(a, id(Wartosci), "SPOCZ"), 12500);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        zamknij(f);
    });
}

} // namespace
