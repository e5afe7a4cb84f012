// The road of the financial statements keyed into their forms: in
// installation A unit 2 (without a REGON_2) keys its profit and loss account
// (ZS): the carry-over of last year declined, the first item typed, Down,
// the next one typed; verified and approved through the approval wizard
// with the printout, sent in the statements' archive ("Sprawozdania bilansowe, rachunek zysków, zmiany w
// funduszu") by the wizard "Eksport danych". Installation B imports that
// archive through the import wizard at the keyboard and holds exactly what A
// approved: every header value, row and signatory. The same road for unit 1's
// balance sheet (BILJ) and statement of changes in the fund (FJ), keyed into
// their forms. Once for a period of 2019 and once for 2024.
#include "DrogaFormularzy.h"

#include "reports/statements/bilans/InpBilJJB.h"
#include "reports/statements/rachunek-fundusz/InpFJJB.h"
#include "reports/statements/rachunek-fundusz/InpZSJB.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class DrogaBilansow : public DrogaFormularzy {
protected:
    // The JST's balance-sheet positions of the year (the same in both
    // installations): assets 9101 over 9102 and their total, liabilities
    // 9201 over 9203 and their total.
    void pozycjeBilansuDrogi(const QString &rok, bool sesji)
    {
        const struct {
            int id;
            const char *typ;
            int kolej, parent, idS;
            const char *nazwa;
        } pozycje[] = {
            {9101, "A", 100, 0, 1, "A. Aktywa trwałe"},
            {9102, "A", 110, 9101, 2, "I. Wartości niematerialne i prawne"},
            {9199, "A", 10000, 0, 3, "Suma aktywów"},
            {9201, "P", 100, 0, 4, "A. Fundusze"},
            {9203, "P", 120, 9201, 5, "I. Fundusz jednostki"},
            {9299, "P", 10000, 0, 6, "Suma pasywów"},
        };
        for (const auto &p : pozycje) {
            const QString zapytanie = QStringLiteral(
                "INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, KOLEJ, PARENT, TYPSPR, STATUS, "
                "WIDOCZNE, ID_S_BILPOZ, DOPUSZCZAZNAK) VALUES (?, 7, 0, ?, '4', 0, ?, ?, ?, ?, 'BILJ', 'A', 'T', ?, 0)");
            const QVariantList w{p.id, rok, QString::fromLatin1(p.typ), QString::fromUtf8(p.nazwa), p.kolej, p.parent, p.idS};
            if (sesji)
                sqlSesji(zapytanie, w);
            else
                sql(zapytanie, w);
        }
    }

    // The grid of the balance sheet on the row of the position, in the column of the field.
    static bool naKomorkeDrogi(db::DataGrid *g, int idBilPoz, const char *pole)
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

    // The approved report of unit 1 of the type in the year: its IDSPRAW (0 when not there once).
    int zatwierdzonyDrogi(const char *typ, const QString &rok, const QStringList &przebieg)
    {
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND ROK = ? AND OKRES = '4' AND TYPSPR = ? "
                           "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
            {rok, QLatin1String(typ), QDate(2000, 1, 1)});
        EXPECT_EQ(n.size(), 1) << typ << " approved: " << przebieg.join(QLatin1Char(',')).toStdString();
        return n.size() == 1 ? n[0][0].toInt() : 0;
    }
};

TEST_P(DrogaBilansow, ProfitAndLossAccountKeyedInTheFormArrivesInTheJstAsApproved)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the statement keyed, verified and approved ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    // No statement of either unit yet, so that the archive holds the keyed one alone.
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
        sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB IN (1, 2) AND TYPSPR IN ('BILJ', 'BILL', 'ZS', 'FJ')").arg(QLatin1String(t)));
    lista().refresh();
    ASSERT_TRUE(lista().locate(QStringLiteral("ID_JB"), 2));
    OknaZatwierdzenia okna;
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    odpowiedzi->dodaj(QStringLiteral("Przepisać \"Rachunek zysków i strat jednostki (wariant porównawczy)\" z poprzedniego roku"),
                      QStringLiteral("Nie"));
    QStringList przebieg;
    const bool otwarty = otworzForme<TFrmInpZSJB>("BtnInpZS", [&](TFrmInpZSJB &forma) {
        db::DataGrid *g = forma.GridZS;
        g->setFocus();
        ASSERT_TRUE(czekajNa([&] { return g->hasFocus() && g->currentIndex().isValid(); }, 3000));
        const QModelIndex kwota = g->model()->index(g->currentIndex().row(), g->dataModel()->columnOf(QStringLiteral("CURR")));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(kwota).center());
        czekaj(30);
        wpisz(QStringLiteral("1234,56"), 5);
        nacisnij(Qt::Key_Down);
        czekaj(30);
        wpisz(QStringLiteral("78"), 5);
        nacisnij(Qt::Key_Down);
        czekaj(30);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
        przebieg << okna.okna;
        forma.ToolbarButton971->click();   // "&Zamknij"
        czekajNa([&] { return !forma.isVisible(); }, 5000);
    });
    ASSERT_TRUE(otwarty);
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QList<QVariantList> n = wierszeSesji(
        QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 2 AND ROK = ? AND OKRES = '4' AND TYPSPR = 'ZS' "
                       "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
        {rok, QDate(2000, 1, 1)});
    ASSERT_EQ(n.size(), 1) << przebieg.join(QLatin1Char(',')).toStdString();
    const RaportDrogi r{n[0][0].toInt(), "ZS", "JBZS", 0, 2};
    const QStringList stan = stanDrogi(r, r.id);
    const QString s = stan.join(QLatin1Char('|'));
    EXPECT_TRUE(s.contains(QStringLiteral("CURR=1234.56"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("CURR=78.00"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.toStdString();
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, 1, 4);   // "Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu"
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('B'))) << nazwa.toStdString();

    // ---- installation B: the JST, where the unit is 42 ----
    odbierzWB(cel, nazwa, rok, {{r, stan}}, false, 42);
}

// Unit 1 (with a REGON_2) keys its balance sheet (an asset's opening and
// closing amount, the fund, the sums, a remark with Polish letters) and its
// statement of changes in the fund (the fund at the beginning and an
// increase, recomputed, a remark); both go in the statements' archive, and B holds
// them as A approved them. The balance rows are compared by their
// position's name, as B files the positions under its own keys.
TEST_P(DrogaBilansow, BalanceSheetAndFundStatementKeyedInTheFormsArriveInTheJstAsApproved)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: both statements keyed, verified and approved ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    przygotujFormularze();
    for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
        sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB IN (1, 2) AND TYPSPR IN ('BILJ', 'BILL', 'ZS', 'FJ')").arg(QLatin1String(t)));
    sqlSesji(QStringLiteral("DELETE FROM JBBILPOZ"));
    pozycjeBilansuDrogi(rok, true);
    const QString uwaga = QStringLiteral("Zbiory źródłowe – ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    const QString uwagaFJ = QStringLiteral("Zwiększenie funduszu – żółć");
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    {
        SCOPED_TRACE("BILJ");
        lista().refresh();
        ASSERT_TRUE(lista().locate(QStringLiteral("ID_JB"), 1));
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Przepisać stan końcowy bilansu"), QStringLiteral("Nie"));
        const bool otwarty = otworzForme<TFrmInpBilJJB>("bttnInpBilJ", [&](TFrmInpBilJJB &f) {
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
            f.pgZakladki->setCurrentIndex(0);
            ASSERT_NO_FATAL_FAILURE(doSiatki(f, f.GridAktywa));
            ASSERT_TRUE(naKomorkeDrogi(f.GridAktywa, 9102, "SPOCZ"));
            wpisz(QStringLiteral("1234,56\n"), 5);
            czekaj(50);
            wpisz(QStringLiteral("78,9\n"), 5);
            czekaj(50);
            f.pgZakladki->setCurrentIndex(1);
            ASSERT_NO_FATAL_FAILURE(doSiatki(f, f.GridPasywa));
            ASSERT_TRUE(naKomorkeDrogi(f.GridPasywa, 9203, "SKON"));
            wpisz(QStringLiteral("78,9\n"), 5);
            czekaj(50);
            ASSERT_TRUE(kliknij(&f, QStringLiteral("Oblicz sumy")));
            czekaj(50);
            // The remark, typed into the last field of the remarks tab.
            f.pgZakladki->setCurrentIndex(2);
            ASSERT_NO_FATAL_FAILURE(doSiatki(f, f.UwagiM1));
            wpisz(uwaga);
            czekaj(30);
            EXPECT_EQ(f.UwagiM1->toPlainText(), uwaga);
            f.pgZakladki->setCurrentIndex(0);
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(okna.zatwierdz(f, *odpowiedzi, {QStringLiteral("Dane poprawne"), QStringLiteral("Zatwierdzanie zakończone")}))
                << okna.okna.join(QLatin1Char(',')).toStdString();
            f.ToolbarButton971->click();   // "&Zamknij"
            czekajNa([&] { return !f.isVisible(); }, 5000);
        });
        ASSERT_TRUE(otwarty);
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        const int id = zatwierdzonyDrogi("BILJ", rok, okna.okna);
        ASSERT_NE(id, 0);
        // The rows by their position's name and kind, not by its key.
        const RaportDrogi r{id, "BILJ",
                            "(SELECT B.IDSPRAW, P.TYP, P.NAZWA, B.SPOCZ, B.SKON, B.FLAG FROM JBBILJ B "
                            "JOIN JBBILPOZ P ON P.ID_BILPOZ = B.ID_BILPOZ) WBIL",
                            0, 1, "JBUWAGI"};
        // The form leaves the number of a remark typed into a new report
        // empty; the archive numbers every remark 0, which the JST stores.
        QStringList stan = stanDrogi(r, id);
        for (QString &w : stan)
            if (w.contains(QLatin1String("UWAGIM1=")))
                w.replace(QStringLiteral("IDU=∅"), QStringLiteral("IDU=0"));
        wyslane.append({r, stan});
    }
    {
        SCOPED_TRACE("FJ");
        lista().refresh();
        ASSERT_TRUE(lista().locate(QStringLiteral("ID_JB"), 1));
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Przepisać \"Zestawienie zmian w funduszu jednostki\" z poprzedniego roku"),
                          QStringLiteral("Nie"));
        const bool otwarty = otworzForme<TFrmInpFJJB>("BtnInpFJ", [&](TFrmInpFJJB &f) {
            db::DataGrid *g = f.GridFJ;
            ASSERT_NO_FATAL_FAILURE(doSiatki(f, g));
            ASSERT_TRUE(czekajNa([&] { return g->currentIndex().isValid(); }, 3000));
            const QModelIndex kwota = g->model()->index(g->currentIndex().row(), g->dataModel()->columnOf(QStringLiteral("CURR")));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(kwota).center());
            czekaj(30);
            // The fund at the beginning, then line 1.1 of the increases.
            for (const char *k : {"1000,01", "", "200,5"}) {
                wpisz(QString::fromLatin1(k), 5);
                nacisnij(Qt::Key_Down);
                czekaj(30);
            }
            ASSERT_TRUE(kliknij(&f, QStringLiteral("Przelicz")));
            czekaj(50);
            const db::MemTable &m = *f.Modul()->MemFJ;
            double koniec = -1;
            for (int w = 0; w < m.recordCount(); ++w)
                if (m.rowValue(w, m.fieldByName(QStringLiteral("ID_S_SPRPO")).index()).toInt() == 379)
                    koniec = m.rowValue(w, m.fieldByName(QStringLiteral("CURR")).index()).toDouble();
            EXPECT_DOUBLE_EQ(koniec, 1200.51) << "the fund at the end, recomputed";
            // The statement's remark, typed on its remarks tab.
            f.FJPageControl->setCurrentWidget(f.TabUwagi);
            ASSERT_NO_FATAL_FAILURE(doSiatki(f, f.MemoUwagi));
            wpisz(uwagaFJ);
            czekaj(30);
            EXPECT_EQ(f.MemoUwagi->toPlainText(), uwagaFJ);
            f.FJPageControl->setCurrentIndex(0);
            ASSERT_TRUE(kliknij(&f, QStringLiteral("Weryfikacja")));
            czekaj(100);
            EXPECT_TRUE(okna.zatwierdz(f, *odpowiedzi, {QStringLiteral("Zatwierdzanie zakończone")}))
                << okna.okna.join(QLatin1Char(',')).toStdString();
            f.ToolbarButton971->click();   // "&Zamknij"
            czekajNa([&] { return !f.isVisible(); }, 5000);
        });
        ASSERT_TRUE(otwarty);
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        const int id = zatwierdzonyDrogi("FJ", rok, okna.okna);
        ASSERT_NE(id, 0);
        const RaportDrogi r{id, "FJ", "JBFJ", 0, 1, "JBUWAGI"};
        QStringList stan = stanDrogi(r, id);
        for (QString &w : stan)
            if (w.contains(QLatin1String("UWAGIM1=")))
                w.replace(QStringLiteral("IDU=∅"), QStringLiteral("IDU=0"));
        wyslane.append({r, stan});
    }
    for (const auto &[r, stan] : wyslane) {
        SCOPED_TRACE(r.typ);
        const QString s = stan.join(QLatin1Char('|'));
        EXPECT_TRUE(s.contains(QStringLiteral("Żaneta Śliwińska-Łuć"))) << s.toStdString();
    }
    {
        const QString s = wyslane.value(0).second.join(QLatin1Char('|'));
        for (const QString &w : {QStringLiteral("SPOCZ=1234.56"), QStringLiteral("SKON=78.90"), QStringLiteral("Suma pasywów"), uwaga})
            EXPECT_TRUE(s.contains(w)) << w.toStdString() << "\n" << s.toStdString();
        const QString fj = wyslane.value(1).second.join(QLatin1Char('|'));
        EXPECT_TRUE(fj.contains(QStringLiteral("CURR=1200.51"))) << fj.toStdString();
        EXPECT_TRUE(fj.contains(uwagaFJ)) << fj.toStdString();
    }
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(wyslane.size()), 4);   // "Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu"
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('B'))) << nazwa.toStdString();

    // ---- installation B: the JST, where the unit is 41, with the same positions ----
    odbierzWB(cel, nazwa, rok, wyslane, false, 41, [&] {
        sql(QStringLiteral("DELETE FROM JBBILPOZ"));
        pozycjeBilansuDrogi(rok, false);
    });
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaBilansow, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
