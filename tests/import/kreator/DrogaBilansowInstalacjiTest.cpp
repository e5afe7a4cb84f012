// The road of the financial statements keyed into their forms: in
// installation A unit 2 (without a REGON_2) keys its profit and loss account
// (ZS): the carry-over of last year declined, the first item typed, Down,
// the next one typed, a remark on its remarks tab; verified and approved
// through the approval wizard with the printout, sent in the statements'
// archive ("Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu") by
// the wizard "Eksport danych". Installation B imports that archive through
// the import wizard at the keyboard and holds exactly what A approved: every
// header value, row, remark and signatory. The same road for unit 1's
// balance sheet (BILJ) and statement of changes in the fund (FJ), keyed into
// their forms, and for the combined balance sheet (BILL) of the group of
// units 1 and 2, built by "Przelicz" from their keyed balance sheets, on the
// balance positions the year takes from the dictionary. Once for a period of
// 2019 and once for 2024.
#include "DrogaFormularzy.h"

#include "reports/statements/balance-sheet/InpBilJJB.h"
#include "reports/statements/profit-loss-fund/InpFJJB.h"
#include "reports/statements/profit-loss-fund/InpZSJB.h"
#include "import/wczytanie/UslugiWczytania.h"
#include "platform/base/Uslugi.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class DrogaBilansow : public DrogaFormularzy {
protected:
    // The JST's balance positions of the year opened from the dictionary, as
    // the first balance sheet or the positions window opens them (the same in
    // both installations).
    void pozycjeBilansuDrogi(const QString &rok)
    {
        const auto &otworz = uslugi().daj<import::UslugiWczytania>().AktualizujPozycjeBilansu;
        ASSERT_TRUE(bool(otworz));
        ASSERT_TRUE(otworz(*dmMainJB::dtmMainJB()->DB_JB, QStringLiteral("BILJ"), rok, QStringLiteral("4"), 7));
    }
    // The year's row of a dictionary position (0: none).
    int pozycjaDrogi(int idS, const QString &rok)
    {
        const QList<QVariantList> r = wierszeSesji(
            QStringLiteral("SELECT ID_BILPOZ FROM JBBILPOZ WHERE ID_S_BILPOZ = ? AND ID_JB = 0 AND ROK = ? AND TYPSPR = 'BILJ'"), {idS, rok});
        return r.size() == 1 ? r[0][0].toInt() : 0;
    }

    // Installation A's forms ready, no statement of units 1, 2 and the group
    // 90001 yet, and no balance position.
    void bezBilansowDrogi()
    {
        przygotujFormularze();
        for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD"})
            sqlSesji(QStringLiteral("DELETE FROM %1 WHERE ID_JB IN (1, 2, 90001) AND TYPSPR IN ('BILJ', 'BILL', 'ZS', 'FJ')")
                         .arg(QLatin1String(t)));
        sqlSesji(QStringLiteral("DELETE FROM JBBILPOZ"));
    }

    // The group 90001 of units 1 and 2 in installation A's year, with its signatories.
    void grupaDrogi(const QString &rok)
    {
        if (rok != QLatin1String("19")) {
            sqlSesji(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA, NAZWA_S, TYP_JB) "
                                    "VALUES (?, '4', 0, 7, 90001, '900000001', '00012', 'Grupa oświaty', 'GRO', 'G')"),
                     {rok});
            kodyJst();
        }
        sqlSesji(QStringLiteral("UPDATE JBDOP SET PRZEWZARZ = ?, SKARNIK = ?, EDYCJA = 'T' WHERE ID_JB = 90001"),
                 {QStringLiteral("Żaneta Śliwińska-Łuć"), QStringLiteral("Grzegorz Ćwiąkała")});
        sqlSesji(QStringLiteral("DELETE FROM JBGRUPS WHERE ID_GRUPY = 90001"));
        for (const int jb : {1, 2})
            sqlSesji(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90001, ?, ?, '4', 0, 7)"),
                     {jb, rok});
    }

    // The group 90001's combined sheet opened from the main window's "Bilans
    // łączny", built by "Przelicz" from its two members' sheets (`potem` then
    // works in the form), verified and approved through the wizard with the
    // printout, closed. Its IDSPRAW (0 when it is not there once, approved).
    int bilansGrupyDrogi(const QString &rok, const std::function<void(TFrmInpBilJJB &)> &potem)
    {
        using namespace klawiatura;
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), 90001)) {
            ADD_FAILURE() << "the group not on the main window's list";
            return 0;
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Ilość sprawozdań - 2, brakujących - 0, nie zakończonych - 0"), QStringLiteral("OK"));
        const bool otwarty = otworzForme<TFrmInpBilJJB>("bttnInpBilL", [&](TFrmInpBilJJB &f) {
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
            ASSERT_NE(f.GridJB, nullptr);
            ASSERT_TRUE(f.btnPrzelicz->isVisible());
            ASSERT_TRUE(kliknij(&f, QStringLiteral("Przelicz")));
            czekaj(50);
            EXPECT_EQ(f.GridJB->rowCount(), 2);
            if (potem)
                ASSERT_NO_FATAL_FAILURE(potem(f));
            EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(okna.zatwierdz(f, *odpowiedzi, {QStringLiteral("Dane poprawne"), QStringLiteral("Zatwierdzanie zakończone")}))
                << okna.okna.join(QLatin1Char(',')).toStdString();
            f.ToolbarButton971->click();   // "&Zamknij"
            czekajNa([&] { return !f.isVisible(); }, 5000);
        });
        EXPECT_TRUE(otwarty);
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        return otwarty ? zatwierdzonyDrogi(90001, "BILL", rok, okna.okna) : 0;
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

    // The approved report of the unit of the type in the year: its IDSPRAW (0 when not there once).
    int zatwierdzonyDrogi(int idJb, const char *typ, const QString &rok, const QStringList &przebieg)
    {
        const QList<QVariantList> n = wierszeSesji(
            QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = ? AND ROK = ? AND OKRES = '4' AND TYPSPR = ? "
                           "AND DATAZAK IS NOT NULL AND DATAZAK > ?"),
            {idJb, rok, QLatin1String(typ), QDate(2000, 1, 1)});
        EXPECT_EQ(n.size(), 1) << typ << " of unit " << idJb << " approved: " << przebieg.join(QLatin1Char(',')).toStdString();
        return n.size() == 1 ? n[0][0].toInt() : 0;
    }

    // The state of a report with its remarks as B is to hold it: the form
    // leaves the number of a remark typed into a new report empty; the
    // archive numbers every remark 0, which the JST stores.
    QStringList stanZUwagamiDrogi(const RaportDrogi &r)
    {
        QStringList stan = stanDrogi(r, r.id);
        for (QString &w : stan)
            if (w.contains(QLatin1String("UWAGIM1=")))
                w.replace(QStringLiteral("IDU=∅"), QStringLiteral("IDU=0"));
        return stan;
    }

    // A group's combined sheet `r` sent with its state `stan` (COUNTB, COUNTI
    // and COUNTO empty: its verification runs no rules, the archive sends
    // them as 0) as B receives it: the group's unit sheet (BILJ), its
    // remarks under that type.
    static std::pair<RaportDrogi, QStringList> odebranyBilansGrupyDrogi(const RaportDrogi &r, QStringList stan)
    {
        for (QString &w : stan) {
            if (w.contains(QLatin1String("STAMP=")))
                for (const char *licznik : {"COUNTB", "COUNTI", "COUNTO"})
                    w.replace(QLatin1String(licznik) + QStringLiteral("=∅"), QLatin1String(licznik) + QStringLiteral("=0"));
            w.replace(QStringLiteral("TYPSPR=BILL"), QStringLiteral("TYPSPR=BILJ"));
        }
        RaportDrogi b = r;
        b.typ = "BILJ";
        return {b, stan};
    }

    // The balance rows by their position's kind and name, not by its key (B
    // files the positions under its own keys), with the unit's codes.
    static constexpr const char *kWierszeBilansuDrogi =
        "(SELECT B.IDSPRAW, B.REGON, B.REGON_2, B.ROK, B.KWARTAL, B.DAT_SKW, P.TYP, P.NAZWA, B.SPOCZ, B.SKON, B.FLAG, "
        "B.ID_S_BILPOZ FROM JBBILJ B JOIN JBBILPOZ P ON P.ID_BILPOZ = B.ID_BILPOZ) WBIL";

    // Unit `idJb`'s balance sheet keyed into its form opened from the main
    // window: the carry-over declined, the opening and closing amount of
    // "I. Wartości niematerialne i prawne" and of "I. Fundusz jednostki"
    // typed (a sheet that balances), "Oblicz sumy", the remark `uwaga` typed
    // into the last field of the remarks tab; verified and approved through
    // the wizard with the printout, closed. The approved report (id 0 when
    // it is not there once).
    RaportDrogi wpiszBilansDrogi(int idJb, const QString &rok, const QString &spocz, const QString &skon, const QString &uwaga)
    {
        using namespace klawiatura;
        lista().refresh();
        if (!lista().locate(QStringLiteral("ID_JB"), idJb)) {
            ADD_FAILURE() << "unit " << idJb << " not on the main window's list";
            return {0, "BILJ", kWierszeBilansuDrogi, 0, idJb, "JBUWAGI"};
        }
        OknaZatwierdzenia okna;
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Przepisać stan końcowy bilansu"), QStringLiteral("Nie"));
        const bool otwarty = otworzForme<TFrmInpBilJJB>("bttnInpBilJ", [&](TFrmInpBilJJB &f) {
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
            for (const auto &[strona, siatka, pozycja] : {std::tuple{0, f.GridAktywa, 2}, std::tuple{1, f.GridPasywa, 18}}) {
                f.pgZakladki->setCurrentIndex(strona);
                ASSERT_NO_FATAL_FAILURE(doSiatki(f, siatka));
                ASSERT_TRUE(naKomorkeDrogi(siatka, pozycjaDrogi(pozycja, rok), "SPOCZ"));
                wpisz(spocz + QLatin1Char('\n'), 5);
                czekaj(50);
                wpisz(skon + QLatin1Char('\n'), 5);
                czekaj(50);
            }
            ASSERT_TRUE(kliknij(&f, QStringLiteral("Oblicz sumy")));
            czekaj(50);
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
        EXPECT_TRUE(otwarty) << "BILJ of unit " << idJb;
        EXPECT_TRUE(okna.pdfZapisany) << okna.okna.join(QLatin1Char(',')).toStdString();
        return {zatwierdzonyDrogi(idJb, "BILJ", rok, okna.okna), "BILJ", kWierszeBilansuDrogi, 0, idJb, "JBUWAGI"};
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
    const QString uwagaZS = QStringLiteral("Przychody ze źródeł – Łódź, ŻÓŁĆ");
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
        // The account's remark, typed on its remarks tab.
        forma.Strony->setCurrentWidget(forma.MemoUwagi->parentWidget());
        ASSERT_NO_FATAL_FAILURE(doSiatki(forma, forma.MemoUwagi));
        wpisz(uwagaZS);
        czekaj(30);
        EXPECT_EQ(forma.MemoUwagi->toPlainText(), uwagaZS);
        forma.Strony->setCurrentIndex(0);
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
    const RaportDrogi r{n[0][0].toInt(), "ZS", "JBZS", 0, 2, "JBUWAGI"};
    const QStringList stan = stanZUwagamiDrogi(r);
    const QString s = stan.join(QLatin1Char('|'));
    EXPECT_TRUE(s.contains(uwagaZS)) << s.toStdString();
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
    ASSERT_NO_FATAL_FAILURE(pozycjeBilansuDrogi(rok));
    const QString uwaga = QStringLiteral("Zbiory źródłowe – ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    const QString uwagaFJ = QStringLiteral("Zwiększenie funduszu – żółć");
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    {
        SCOPED_TRACE("BILJ");
        const RaportDrogi r = wpiszBilansDrogi(1, rok, QStringLiteral("1234,56"), QStringLiteral("78,9"), uwaga);
        ASSERT_NE(r.id, 0);
        wyslane.append({r, stanZUwagamiDrogi(r)});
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
        const int id = zatwierdzonyDrogi(1, "FJ", rok, okna.okna);
        ASSERT_NE(id, 0);
        const RaportDrogi r{id, "FJ", "JBFJ", 0, 1, "JBUWAGI"};
        wyslane.append({r, stanZUwagamiDrogi(r)});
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
        pozycjeBilansuDrogi(rok);
    });
}

// The group 90001 of units 1 and 2 (unit 2 without a REGON_2): each member
// keys and approves its balance sheet; the group's combined sheet, opened
// from the main window's "Bilans łączny", is built from them by "Przelicz",
// given a remark of its own after the members' joined remarks, verified and
// approved. The three travel in the statements' archive; B holds each as A
// approved it, the combined sheet as the group's unit sheet (BILJ: B builds
// the group's combined sheet from its members), its rows the members' sums.
TEST_P(DrogaBilansow, CombinedBalanceSheetOfAGroupBuiltFromKeyedMembersArrivesInTheJstAsApproved)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: the members' balance sheets, then the group's ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    bezBilansowDrogi();
    ASSERT_NO_FATAL_FAILURE(pozycjeBilansuDrogi(rok));
    grupaDrogi(rok);
    const QString uwaga1 = QStringLiteral("Szkoła – ąćęłńóśźż");
    const QString uwaga2 = QStringLiteral("Zespół „Orły” – ĄĆĘŁŃÓŚŹŻ");
    const QString uwagaL = QStringLiteral(" Łącznie – żółć");
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    for (const auto &[jb, spocz, skon, uwaga] :
         {std::tuple{1, "1234,56", "78,9", uwaga1}, std::tuple{2, "100,01", "200,02", uwaga2}}) {
        SCOPED_TRACE("BILJ of unit " + std::to_string(jb));
        const RaportDrogi r = wpiszBilansDrogi(jb, rok, QString::fromLatin1(spocz), QString::fromLatin1(skon), uwaga);
        ASSERT_NE(r.id, 0);
        wyslane.append({r, stanZUwagamiDrogi(r)});
    }
    {
        SCOPED_TRACE("BILL");
        const int id = bilansGrupyDrogi(rok, [&](TFrmInpBilJJB &f) {
            // The members and the state of their reports.
            for (int w = 0; w < f.GridJB->rowCount(); ++w)
                EXPECT_EQ(f.GridJB->item(w, 3)->text(), QStringLiteral("Zatwierdzone")) << w;
            // The group's own remark, after the members' remarks the sum joined.
            f.pgZakladki->setCurrentIndex(2);
            ASSERT_NO_FATAL_FAILURE(doSiatki(f, f.UwagiM1));
            EXPECT_EQ(f.UwagiM1->toPlainText(), QLatin1Char(' ') + uwaga1 + QLatin1Char(' ') + uwaga2);
            nacisnij(Qt::Key_End, Qt::ControlModifier);
            wpisz(uwagaL);
            czekaj(30);
            EXPECT_EQ(f.UwagiM1->toPlainText(), QLatin1Char(' ') + uwaga1 + QLatin1Char(' ') + uwaga2 + uwagaL);
            f.pgZakladki->setCurrentIndex(0);
        });
        ASSERT_NE(id, 0);
        const RaportDrogi r{id, "BILL", kWierszeBilansuDrogi, 0, 90001, "JBUWAGI"};
        const QStringList stan = stanZUwagamiDrogi(r);
        const QString s = stan.join(QLatin1Char('|'));
        for (const QString &w : {QStringLiteral("TYPSPR=BILL"), QStringLiteral("SPOCZ=1334.57"), QStringLiteral("SKON=278.92"),
                                 QStringLiteral("Suma pasywów"), QStringLiteral("Żaneta Śliwińska-Łuć"), uwagaL.trimmed()})
            EXPECT_TRUE(s.contains(w)) << w.toStdString() << "\n" << s.toStdString();
        wyslane.append(odebranyBilansGrupyDrogi(r, stan));
    }
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(wyslane.size()), 4);   // "Sprawozdania bilansowe, rachunek zysków, zmiany w funduszu"
    ASSERT_FALSE(nazwa.isEmpty());
    EXPECT_TRUE(nazwa.startsWith(QLatin1Char('B'))) << nazwa.toStdString();

    // ---- installation B: the JST, where the members are 41 and 42 and the group 90001 ----
    odbierzWB(cel, nazwa, rok, wyslane, false, 0, [&] {
        sql(QStringLiteral("DELETE FROM JBBILPOZ"));
        pozycjeBilansuDrogi(rok);
    });
}

// The balance sheets of two units and their group's combined sheet, on the
// positions A opened from the dictionary (as the balance-sheet window opens
// them), travel in the statements' archive to a JST that has not opened its
// positions for the year (nothing in JBBILPOZ): the wizard's positions step
// opens them there, so every unit is matched (no unit without an
// identifier), each sheet loads with every row as A approved it, value by
// value on each position's kind and name, and the combined sheet arrives as
// the group's unit sheet with its rows.
TEST_P(DrogaBilansow, UnitAndGroupBalanceSheetsArriveWholeInAJstThatHasNotOpenedItsPositions)
{
    using namespace klawiatura;
    const QString rok = QString::fromLatin1(GetParam());

    // ---- installation A: positions of the dictionary, the members' sheets, the group's ----
    instalacjaA(rok);
    if (HasFatalFailure())
        return;
    bezBilansowDrogi();
    ASSERT_NO_FATAL_FAILURE(pozycjeBilansuDrogi(rok));
    const int pozycjiA = wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ROK = ?"), {rok}).value(0).value(0).toInt();
    ASSERT_GT(pozycjiA, 40);
    grupaDrogi(rok);
    QList<std::pair<RaportDrogi, QStringList>> wyslane;
    for (const auto &[jb, spocz, skon, uwaga] : {std::tuple{1, "1234,56", "78,9", QStringLiteral("Szkoła – ąćęłńóśźż")},
                                                 std::tuple{2, "100,01", "200,02", QStringLiteral("Zespół „Orły” – ĄĆĘŁŃÓŚŹŻ")}}) {
        SCOPED_TRACE("BILJ of unit " + std::to_string(jb));
        const RaportDrogi r = wpiszBilansDrogi(jb, rok, QString::fromLatin1(spocz), QString::fromLatin1(skon), uwaga);
        ASSERT_NE(r.id, 0);
        wyslane.append({r, stanZUwagamiDrogi(r)});
    }
    {
        SCOPED_TRACE("BILL");
        const int id = bilansGrupyDrogi(rok, {});
        ASSERT_NE(id, 0);
        const RaportDrogi r{id, "BILL", kWierszeBilansuDrogi, 0, 90001, "JBUWAGI"};
        const QStringList stan = stanZUwagamiDrogi(r);
        const QString s = stan.join(QLatin1Char('|'));
        // The members' sums on the typed positions, among the sheet's rows.
        for (const QString &w : {QStringLiteral("I. Wartości niematerialne i prawne"), QStringLiteral("SPOCZ=1334.57"),
                                 QStringLiteral("SKON=278.92"), QStringLiteral("I. Fundusz jednostki")})
            EXPECT_TRUE(s.contains(w)) << w.toStdString() << "\n" << s.toStdString();
        wyslane.append(odebranyBilansGrupyDrogi(r, stan));
    }
    const int wierszyL = wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILJ WHERE IDSPRAW = ?"), {wyslane.last().first.id})
                             .value(0)
                             .value(0)
                             .toInt();
    EXPECT_GT(wierszyL, 20);
    const QString cel = m_foldery.filePath(QStringLiteral("wysylka"));
    const QString nazwa = wyslij(cel, int(wyslane.size()), 4);
    ASSERT_FALSE(nazwa.isEmpty());

    // ---- installation B: no balance position of any year ----
    odbierzWB(cel, nazwa, rok, wyslane, false, 0, [&] { sql(QStringLiteral("DELETE FROM JBBILPOZ")); });
    if (HasFatalFailure())
        return;
    // The group's sheet holds its rows, and B opened the dictionary's positions.
    const QList<QVariantList> l = wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILJ b JOIN JBSPRAWAKT a ON a.IDSPRAW = b.IDSPRAW "
                                                              "WHERE a.ID_JB = 90001 AND a.TYPSPR = 'BILJ' AND a.ROK = ?"),
                                               {rok});
    EXPECT_EQ(l.value(0).value(0).toInt(), wierszyL);
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT COUNT(*) FROM JBBILPOZ WHERE ROK = ? AND ID_JB = 0"), {rok}).value(0).value(0).toInt(),
              pozycjiA);
}

INSTANTIATE_TEST_SUITE_P(Okresy, DrogaBilansow, ::testing::Values("19", "24"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string("rok20") + i.param; });

} // namespace
