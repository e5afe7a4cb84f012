// A new Rb-50 and a new Rb-27ZZ keyed from the keyboard as a person keys
// them: opened from the main window's launcher (the plan row chosen), rows
// begun with Down and typed left to right with Tab on two tabs, verified,
// approved through the wizard with the printout asked for and written to
// PDF, closed, then opened again from the launcher: approved, holding and
// showing what was typed.
#include "OknoCzesciBudzetowej.h"
#include "OknaZatwierdzenia.h"
#include "PierwszyWiersz.h"

#include "reports/plans/rb50/InpRB50JB.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "reports/plans/rbzz/InpRBZZJB.h"
#include "reports/framework/formularz/ListaKlasyfikacji.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QTest>
#include <algorithm>

namespace {

using namespace klawiatura;

class KlawiaturaRb50 : public OknoCzesciBudzetowej {
protected:
    // The tab of a tab bar clicked with the mouse.
    static void kliknijZakladke(QTabBar *zakladki, int indeks)
    {
        QTest::mouseClick(zakladki, Qt::LeftButton, Qt::NoModifier, zakladki->tabRect(indeks).center());
        czekaj(50);
    }

    // From the last amount back to the code column (KOD), the code typed there.
    static void wpiszKod(TfrmInpRB50JB &forma, const QString &kod)
    {
        for (int i = 0; i < 6 && forma.Komorki().pole() != QLatin1String("KOD"); ++i)
            nacisnij(Qt::Key_Backtab);
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("KOD"));
        wpisz(kod);
    }

    // Stored rows, sorted, as texts of their columns.
    QList<QStringList> zapisane(const QString &sqlTekst, const QVariant &id)
    {
        QList<QStringList> w;
        for (const QVariantList &r : wiersze(sqlTekst, {id})) {
            QStringList p;
            for (const QVariant &v : r)
                p << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2) : v.toString().trimmed());
            w << p;
        }
        std::sort(w.begin(), w.end());
        return w;
    }
    // The unit's Rb-50 gone from the database, as if never begun.
    void usunRb50()
    {
        sql("DELETE FROM JBRB50");
        sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = 'RB50'");
        sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RB50'");
    }
};

TEST_F(KlawiaturaRb50, Rb50KeyedOnTwoTabsApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RB50")));
    OknaZatwierdzenia okna;
    QStringList przebieg;
    ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
        // A gmina: the revenue tab of the gmina first. The code column takes digits, as every key of the grid.
        ASSERT_EQ(forma.PCtrl->count(), 4);
        EXPECT_EQ(forma.PCtrl->tabText(0), QStringLiteral("3. Gmina - dochody"));
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);   // a row begun in the empty tab: in the section column
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
        wpisz(QStringLiteral("010\t01010\t201\t0\t100\t90"));
        wpiszKod(forma, QStringLiteral("1"));
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(forma.Wiersze()->recordCount(), 1);

        // The expenditure tab: two rows of one chapter; the row still edited is kept.
        odpowiedzi->dodaj(QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania."), QStringLiteral("Tak"));
        kliknijZakladke(forma.PCtrl, 1);
        EXPECT_EQ(forma.Tabele().Symbol(), QStringLiteral("W"));
        EXPECT_TRUE(forma.Wiersze()->isEmpty());
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("010\t01010\t201\t0\t1234,56\t250"));
        wpiszKod(forma, QStringLiteral("2"));
        // The next row begins in the section column too, with the section of the row it came from.
        nacisnij(Qt::Key_Down);
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
        EXPECT_EQ(forma.Wiersze()->fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));
        nacisnij(Qt::Key_Tab);
        wpisz(QStringLiteral("01010\t231\t0\t10\t5"));
        wpiszKod(forma, QStringLiteral("3"));
        nacisnij(Qt::Key_Up);
        EXPECT_EQ(forma.Wiersze()->recordCount(), 2);
        // The chapter's sum follows the rows: 10 + 1010 + 2010 + 2310.
        ASSERT_TRUE(forma.Tabele().DoSumy(QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("010"),
                                          QStringLiteral("01010")));
        EXPECT_EQ(forma.Tabele().InpRB50SUM->fieldByName(QStringLiteral("APAR")).asString(), QStringLiteral("5340"));
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();

        EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
        przebieg << okna.okna;
        EXPECT_EQ(forma.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,56"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("5340"))) << tekst.toStdString();

    const auto naglowek = wiersze("SELECT IDSPRAW, DATAZAK FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RB50'");
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(1).toDate(), QDate::currentDate());
    const QList<QStringList> wpisane{{"0", "D", "G", "1", "010", "01010", "201", "0", "100.00", "90.00"},
                                     {"0", "W", "G", "2", "010", "01010", "201", "0", "1234.56", "250.00"},
                                     {"0", "W", "G", "3", "010", "01010", "231", "0", "10.00", "5.00"},
                                     {"1", "D", "G", "", "010", "01010", "3030", "", "100.00", "90.00"},
                                     {"1", "W", "G", "", "010", "01010", "5340", "", "1244.56", "255.00"}};
    EXPECT_EQ(zapisane(QStringLiteral("SELECT STATUS, SYMBOL, KODN, KOD, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2 FROM JBRB50 "
                                      "WHERE IDSPRAW = ?"),
                       naglowek.at(0).at(0)),
              wpisane);

    // Opened again: approved, the rows on their tabs.
    QList<QStringList> pokazane;
    ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
        EXPECT_EQ(forma.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        for (int z = 0; z < forma.PCtrl->count(); ++z) {
            kliknijZakladke(forma.PCtrl, z);
            const db::MemTable &m = *forma.Wiersze();
            for (int r = 0; r < m.recordCount(); ++r) {
                QStringList w{QStringLiteral("0"), forma.Tabele().Symbol(), forma.Tabele().Poziom()};
                for (const char *p : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"})
                    w << m.rowValue(r, m.fieldByName(QLatin1String(p)).index()).toString().trimmed();
                for (const char *p : {"KW1", "KW2"})
                    w << QString::number(m.rowValue(r, m.fieldByName(QLatin1String(p)).index()).toDouble(), 'f', 2);
                pokazane << w;
            }
        }
    }));
    std::sort(pokazane.begin(), pokazane.end());
    EXPECT_EQ(pokazane, wpisane.mid(0, 3));
}

// The chapter's "Wyliczone" follows the row as soon as it is posted where
// the cursor stays: the first row of a tab left by Up from its last amount.
TEST_F(KlawiaturaRb50, Rb50ComputedChapterSumsFollowUpFromTheLastAmount)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RB50")));
    ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("010\t01010\t201\t0\t1234,56\t1"));
        wpiszKod(forma, QStringLiteral("1"));
        for (int i = 0; i < 8 && forma.Komorki().pole() != QLatin1String("KW2"); ++i)
            nacisnij(Qt::Key_Tab);
        ASSERT_EQ(forma.Komorki().pole(), QStringLiteral("KW2"));
        wpisz(QStringLiteral("4321,99"));
        nacisnij(Qt::Key_Up);
        ASSERT_TRUE(czekajNa([&] { return !forma.Wiersze()->isEditing(); }));
        czekaj(50);
        const auto pokazana = [](QLineEdit *e) { return e->text().remove(QLatin1Char(' ')).remove(QChar(0x00A0)); };
        EXPECT_EQ(pokazana(forma.Ed_AKW1), QStringLiteral("1234,56"));
        EXPECT_EQ(pokazana(forma.Ed_AKW2), QStringLiteral("4321,99"));
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
}

TEST_F(KlawiaturaRb50, Rb27ZZKeyedWithItsPartAApprovedPrintedAndOpenedAgain)
{
    POMIN_BEZ_PDFTOTEXT();
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RBZZ")));
    OknaZatwierdzenia okna;
    QStringList przebieg;
    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
        ASSERT_EQ(forma.pc->count(), 3);
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("756\t75615\t031\t0\t1234,56\t0\t1000\t0\t0\t0\t0\t0"));
        // The next row takes the dział, and on entering the rozdział the rozdział, of the row it was begun from.
        nacisnij(Qt::Key_Down);
        EXPECT_EQ(forma.Wiersze()->fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("756"));
        nacisnij(Qt::Key_Tab);
        EXPECT_EQ(forma.Wiersze()->fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("75615"));
        forma.Wiersze()->cancel();   // (the navigator's cancel)
        nacisnij(Qt::Key_Up);
        ASSERT_EQ(forma.Wiersze()->recordCount(), 1);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();

        // Part A: two rozdziały of one dział.
        kliknijZakladke(forma.pc, 1);
        ASSERT_TRUE(forma.GridPDA->isVisible());
        forma.GridPDA->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("756\t75601\t10"));
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("756\t75615\t20"));
        nacisnij(Qt::Key_Up);
        EXPECT_EQ(forma.DaneUzupelniajace().mtbDUA->recordCount(), 2);
        kliknijZakladke(forma.pc, 0);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();

        EXPECT_TRUE(okna.zweryfikujIZatwierdz(forma, *odpowiedzi));
        przebieg << okna.okna;
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    ASSERT_FALSE(HasFailure()) << przebieg.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(okna.pdfZapisany) << przebieg.join(QLatin1Char(',')).toStdString();
    const QString tekst = okna.tekst();
    EXPECT_TRUE(tekst.contains(QStringLiteral("1 234,56"))) << tekst.toStdString();
    // The part's dział control number printed whole: 756 + 75601 + 75615.
    EXPECT_TRUE(tekst.contains(QStringLiteral("151972"))) << tekst.toStdString();

    const auto naglowek = wiersze("SELECT IDSPRAW, DATAZAK FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RBZZ'");
    ASSERT_EQ(naglowek.size(), 1);
    EXPECT_EQ(naglowek.at(0).at(1).toDate(), QDate::currentDate());
    EXPECT_EQ(zapisane(QStringLiteral("SELECT STATUS, DZIAL, ROZDZIAL, PAR, PAR4, R1, R4 FROM JBRBZZ WHERE IDSPRAW = ?"),
                       naglowek.at(0).at(0)),
              (QList<QStringList>{{"0", "756", "75615", "031", "0", "1234.56", "1000.00"},
                                  {"1", "756", "75615", "76681", "", "1234.56", "1000.00"}}));
    EXPECT_EQ(zapisane(QStringLiteral("SELECT DU, STATUS, DZIAL, ROZDZIAL, R2 FROM JBRBZZDU WHERE IDSPRAW = ?"),
                       naglowek.at(0).at(0)),
              (QList<QStringList>{{"A", "0", "756", "75601", "10.00"},
                                  {"A", "0", "756", "75615", "20.00"},
                                  {"A", "1", "756", "15197", "30.00"}}));

    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
        EXPECT_EQ(forma.BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        EXPECT_EQ(forma.Wiersze()->recordCount(), 1);
        EXPECT_EQ(forma.DaneUzupelniajace().mtbDUA->recordCount(), 2);
    }));
}

TEST_F(KlawiaturaRb50, Rb50RowsSortedByParagraphAndBack)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RB50")));
    ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
        kliknijZakladke(forma.PCtrl, 1);
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("756\t75615\t201\t0\t1\t1"));
        // Enter past the last column begins the next row, in the section column.
        nacisnij(Qt::Key_Return);
        czekaj(50);
        EXPECT_EQ(forma.Wiersze()->state(), db::DataSetState::Insert);
        EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
        wpisz(QStringLiteral("010\t01010\t231\t0\t2\t2"));
        nacisnij(Qt::Key_Up);
        ASSERT_EQ(forma.Wiersze()->recordCount(), 2);
        const auto dzialPierwszego = [&] {
            const db::MemTable &m = *forma.Wiersze();
            return m.rowValue(0, m.fieldByName(QStringLiteral("DZIAL")).index()).toString();
        };
        EXPECT_EQ(dzialPierwszego(), QStringLiteral("010"));
        ASSERT_TRUE(forma.BtnSortP && forma.BtnSortD);
        EXPECT_EQ(forma.BtnSortP->toolTip(), QStringLiteral("Uporządkowanie wg\r\nParagraf Dział Rozdział "));
        QTest::mouseClick(forma.BtnSortP, Qt::LeftButton);
        czekaj(20);
        EXPECT_EQ(forma.Wiersze()->indexName(), QStringLiteral("ParIndex"));
        EXPECT_EQ(dzialPierwszego(), QStringLiteral("756"));   // paragraph 201 before 231
        QTest::mouseClick(forma.BtnSortD, Qt::LeftButton);
        czekaj(20);
        EXPECT_EQ(forma.Wiersze()->indexName(), QStringLiteral("PrimIndex"));
        EXPECT_EQ(dzialPierwszego(), QStringLiteral("010"));
        // Sorted by paragraph when saved: each chapter's sum row once, ahead of its rows.
        QTest::mouseClick(forma.BtnSortP, Qt::LeftButton);
        czekaj(20);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    const auto zapisane = wiersze("SELECT STATUS, DZIAL, PAR FROM JBRB50 WHERE SYMBOL = 'W' ORDER BY DZIAL, STATUS DESC");
    ASSERT_EQ(zapisane.size(), 4);
    EXPECT_EQ(zapisane.at(0).at(0).toString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(zapisane.at(0).at(2).toString().trimmed(), QStringLiteral("3330"));   // 10 + 1010 + 2310
}

TEST_F(KlawiaturaRb50, Rb27ZZPartsLookupsClearedCellsAndRemarks)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RBZZ")));
    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
        // A period of 2019: column 7 is what is kept back for the local government.
        ASSERT_TRUE(forma.LblKolumna7);
        EXPECT_EQ(forma.LblKolumna7->text(), QStringLiteral("potrącone\nna rzecz\njednostek ST"));
        EXPECT_TRUE(forma.LblKolumna7->isVisible());

        kliknijZakladke(forma.pc, 1);
        db::MemTable &a = *forma.DaneUzupelniajace().mtbDUA;
        forma.GridPDA->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("756\t75601\t10"));
        nacisnij(Qt::Key_Down);   // posted; a new row in the dział column, the dział taken over
        ASSERT_EQ(a.state(), db::DataSetState::Insert);
        EXPECT_EQ(a.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("756"));

        // F5 on the dział: the list over the cell, standing on the row's dział; Down and Enter choose the other one.
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return forma.dblcDUA->isVisible(); }, 2000));
        EXPECT_EQ(forma.dblcDUA->pole(), QStringLiteral("DZIAL"));
        EXPECT_EQ(forma.dblcDUA->currentData().toString(), QStringLiteral("756"));
        nacisnij(Qt::Key_Up);
        nacisnij(Qt::Key_Return);
        EXPECT_FALSE(forma.dblcDUA->isVisible());
        EXPECT_EQ(a.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));
        // F5 again and Esc: the dział stays as it was.
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return forma.dblcDUA->isVisible(); }, 2000));
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Escape);
        EXPECT_FALSE(forma.dblcDUA->isVisible());
        EXPECT_EQ(a.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));

        // A rozdział the dictionary lacks: told, the first one of the dział put in, the list opened.
        odpowiedzi->dodaj(QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej."), QStringLiteral("OK"));
        nacisnij(Qt::Key_Tab);
        wpisz(QStringLiteral("99999\t"));
        ASSERT_TRUE(czekajNa([&] { return forma.dblcDUA->isVisible(); }, 2000));
        EXPECT_EQ(forma.dblcDUA->pole(), QStringLiteral("ROZDZIAL"));
        EXPECT_EQ(a.fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("01010"));
        nacisnij(Qt::Key_Return);   // chosen: the row is complete and posted
        EXPECT_FALSE(a.isEditing());
        EXPECT_EQ(a.recordCount(), 2);

        // Shift+Delete in an amount leaves it empty; the post puts 0 in.
        a.locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("756"), QStringLiteral("75601")});
        const int r2 = forma.GridPDA->dataModel()->columnOf(QStringLiteral("R2"));
        forma.GridPDA->setCurrentIndex(forma.GridPDA->model()->index(forma.GridPDA->currentIndex().row(), r2));
        forma.GridPDA->setFocus();
        nacisnij(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(a.isEditing());
        EXPECT_TRUE(a.fieldByName(QStringLiteral("R2")).isNull());
        wpisz(QStringLiteral("7"));
        nacisnij(Qt::Key_Up);
        EXPECT_FALSE(a.isEditing());

        // The "U" button: the remark of the current row, the button olive, the report marked changed.
        a.locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{QStringLiteral("756"), QStringLiteral("75601")});
        QString tytul;
        pozniej([&] {
            auto *u = czekajNaOkno<TFrmUwagiJB>();
            if (!u)
                return;
            tytul = u->windowTitle();
            u->MemoUwagi->setFocus();
            czekaj(50);
            wpisz(QStringLiteral("do wyjaśnienia"));
            u->BtnZamknij->click();
        });
        QTest::mouseClick(forma.btnIsUDUA, Qt::LeftButton);
        czekaj(50);
        EXPECT_EQ(tytul, QStringLiteral("Uwaga do dz. 756, rozdz. 75601"));
        EXPECT_EQ(a.fieldByName(QStringLiteral("UWAGI")).asString(), QStringLiteral("do wyjaśnienia"));
        EXPECT_FALSE(forma.btnIsUDUA->styleSheet().isEmpty());
        // The bottom bar's remarks button on this tab opens the same row's remark.
        tytul.clear();
        pozniej([&] {
            if (auto *u = czekajNaOkno<TFrmUwagiJB>()) {
                tytul = u->windowTitle();
                u->BtnZamknij->click();
            }
        });
        QTest::mouseClick(forma.BtnU, Qt::LeftButton);
        czekaj(50);
        EXPECT_EQ(tytul, QStringLiteral("Uwaga do dz. 756, rozdz. 75601"));
        EXPECT_TRUE(forma.windowTitle().endsWith(QLatin1String(" *")));

        // A row begun and left without its rozdział: leaving the grid offers to drop it.
        forma.GridPDA->setFocus();
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Down);
        ASSERT_EQ(a.state(), db::DataSetState::Insert);
        EXPECT_EQ(a.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("756"));
        odpowiedzi->dodaj(QStringLiteral("Niepoprawna klasyfikacja budżetowa"), QStringLiteral("OK"));
        QTest::mouseClick(forma.EdNazwaCzB, Qt::LeftButton);
        EXPECT_TRUE(czekajNa([&] { return a.state() != db::DataSetState::Insert; }, 2000));
        EXPECT_EQ(a.recordCount(), 2);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    const auto zapisane = wiersze("SELECT DZIAL, ROZDZIAL, R2, UWAGI FROM JBRBZZDU WHERE DU = 'A' AND STATUS = '0' "
                                  "ORDER BY DZIAL, ROZDZIAL");
    ASSERT_EQ(zapisane.size(), 2);
    EXPECT_EQ(zapisane.at(0).at(1).toString().trimmed(), QStringLiteral("01010"));
    EXPECT_EQ(zapisane.at(0).at(2).toDouble(), 0.0);
    EXPECT_EQ(zapisane.at(1).at(2).toDouble(), 7.0);
    EXPECT_EQ(zapisane.at(1).at(3).toString(), QStringLiteral("do wyjaśnienia"));
}

// Tab from a part row's first amount goes on to the next ones although the
// row is posted (and the part's rows put back) as the amount is left.
TEST_F(KlawiaturaRb50, Rb27ZZPartsAmountsKeyedWithTabAndShiftTab)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RBZZ")));
    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
        for (int czesc = 0; czesc < 2; ++czesc) {
            SCOPED_TRACE(czesc);
            db::DataGrid *g = czesc == 0 ? forma.GridPDA : forma.GridPDB;
            db::MemTable &t = czesc == 0 ? *forma.DaneUzupelniajace().mtbDUA : *forma.DaneUzupelniajace().mtbDUB;
            const auto kolumna = [&] {
                const db::Field *f = g->dataModel()->field(g->currentIndex().column());
                return f ? f->fieldName() : QString();
            };
            kliknijZakladke(forma.pc, czesc + 1);
            g->setFocus();
            nacisnij(Qt::Key_Down);
            wpisz(QStringLiteral("756\t75601\t10\t"));
            EXPECT_TRUE(czekajNa([&] { return !t.isEditing(); }, 2000));
            czekaj(50);
            EXPECT_EQ(kolumna(), QStringLiteral("R5"));
            wpisz(QStringLiteral("20\t"));
            czekaj(50);
            EXPECT_EQ(kolumna(), QStringLiteral("R6"));
            wpisz(QStringLiteral("30"));
            // Back with Shift+Tab: R5 typed again.
            nacisnij(Qt::Key_Backtab);
            czekaj(50);
            EXPECT_EQ(kolumna(), QStringLiteral("R5"));
            wpisz(QStringLiteral("25\t"));
            czekaj(50);
            if (t.isEditing())
                t.post();
            ASSERT_EQ(t.recordCount(), 1);
            EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R2")).asFloat(), 10.0);
            EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R5")).asFloat(), 25.0);
            EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("R6")).asFloat(), 30.0);
        }
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    const QVariant id = wiersze("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD WHERE TYPSPR = 'RBZZ'").value(0).value(0);
    EXPECT_EQ(zapisane(QStringLiteral("SELECT DU, STATUS, DZIAL, ROZDZIAL, R2, R5, R6 FROM JBRBZZDU WHERE IDSPRAW = ? AND STATUS = '0'"), id),
              (QList<QStringList>{{"A", "0", "756", "75601", "10.00", "25.00", "30.00"},
                                  {"B", "0", "756", "75601", "10.00", "25.00", "30.00"}}));
}

TEST_F(KlawiaturaRb50, Rb27ZZPartEnterDecimalsPostOnAmountDroppedListsAndNavigator)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RBZZ")));
    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
        kliknijZakladke(forma.pc, 1);
        db::MemTable &a = *forma.DaneUzupelniajace().mtbDUA;
        const auto kolumna = [&] {
            const db::Field *f = forma.GridPDA->dataModel()->field(forma.GridPDA->currentIndex().column());
            return f ? f->fieldName() : QString();
        };
        const auto pole = [&](int wiersz, const char *nazwa) {
            return a.rowValue(wiersz, a.fieldByName(QLatin1String(nazwa)).index());
        };
        forma.GridPDA->setFocus();
        nacisnij(Qt::Key_Down);
        // Enter takes what is typed and moves right; entering the first amount posts the row.
        wpisz(QStringLiteral("756\n75601\n"));
        EXPECT_EQ(kolumna(), QStringLiteral("R2"));
        EXPECT_FALSE(a.isEditing());
        EXPECT_EQ(a.recordCount(), 1);
        // "," and "." in an amount are the decimal separator; Enter in the last
        // column begins the next row in its dział column (the dział taken over).
        wpisz(QStringLiteral("12,5\n3.25\n1\n"));
        ASSERT_EQ(a.state(), db::DataSetState::Insert);
        EXPECT_EQ(kolumna(), QStringLiteral("DZIAL"));
        EXPECT_EQ(a.fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("756"));
        EXPECT_DOUBLE_EQ(pole(0, "R2").toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(pole(0, "R5").toDouble(), 3.25);
        EXPECT_DOUBLE_EQ(pole(0, "R6").toDouble(), 1.0);

        // The same pair again: refused on entering its amount, the cursor back
        // in the rozdział, which is as it was when entered (empty).
        odpowiedzi->dodaj(QStringLiteral("Taka klasyfikacja budżetowa już jest wprowadzona!"), QStringLiteral("OK"));
        wpisz(QStringLiteral("\n75601\n"));
        EXPECT_TRUE(czekajNa([&] { return kolumna() == QLatin1String("ROZDZIAL"); }, 2000));
        EXPECT_TRUE(a.isEditing());
        EXPECT_TRUE(a.fieldByName(QStringLiteral("ROZDZIAL")).asString().isEmpty());
        EXPECT_EQ(a.recordCount(), 1);

        // A rozdział the dictionary lacks: told, the dział's first one put in,
        // the list dropped down; Down and Tab in it take the next one and move on.
        odpowiedzi->dodaj(QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej."), QStringLiteral("OK"));
        wpisz(QStringLiteral("99999\n"));
        ASSERT_TRUE(czekajNa([&] { return forma.dblcDUA->isVisible() && forma.dblcDUA->view()->isVisible(); }, 2000));
        EXPECT_EQ(a.fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("75601"));
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Tab);
        EXPECT_TRUE(czekajNa([&] { return !forma.dblcDUA->isVisible(); }, 2000));
        EXPECT_TRUE(czekajNa([&] { return kolumna() == QLatin1String("R2"); }, 2000));
        EXPECT_FALSE(a.isEditing());
        EXPECT_EQ(a.recordCount(), 2);
        EXPECT_EQ(a.fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("75615"));

        // The main grid's lists drop down too: F5 on a new row's dział, Esc leaves it.
        kliknijZakladke(forma.pc, 0);
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_F5);
        ASSERT_TRUE(czekajNa([&] { return forma.Lista->isVisible() && forma.Lista->view()->isVisible(); }, 2000));
        nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(czekajNa([&] { return !forma.Lista->isVisible(); }, 2000));
        forma.Wiersze()->cancel();   // (the navigator's cancel)
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("756\t75615\t031\t0\t5"));
        nacisnij(Qt::Key_Up);
        ASSERT_EQ(forma.Wiersze()->recordCount(), 1);

        // On part A's tab the navigator deletes part A's current row, not a main one.
        kliknijZakladke(forma.pc, 1);
        ASSERT_EQ(a.fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("75615"));
        odpowiedzi->dodaj(QStringLiteral("Usunąć wiersz?"), QStringLiteral("Tak"));
        QTest::mouseClick(forma.DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavDelete")), Qt::LeftButton);
        czekaj(50);
        EXPECT_EQ(a.recordCount(), 1);
        EXPECT_EQ(forma.Wiersze()->recordCount(), 1);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(200);
    }));
    const QVariant id = wiersze("SELECT MAX(IDSPRAW) FROM JBSPRAWOZD WHERE TYPSPR = 'RBZZ'").value(0).value(0);
    EXPECT_EQ(zapisane(QStringLiteral("SELECT DU, STATUS, DZIAL, ROZDZIAL, R2, R5, R6 FROM JBRBZZDU WHERE IDSPRAW = ?"), id),
              (QList<QStringList>{{"A", "0", "756", "75601", "12.50", "3.25", "1.00"},
                                  {"A", "1", "756", "76357", "12.50", "3.25", "1.00"}}));
    EXPECT_EQ(zapisane(QStringLiteral("SELECT STATUS, DZIAL, ROZDZIAL, PAR, R1 FROM JBRBZZ WHERE IDSPRAW = ?"), id),
              (QList<QStringList>{{"0", "756", "75615", "031", "5.00"}, {"1", "756", "75615", "76681", "5.00"}}));
}

} // namespace

// The first row of a new and of a reopened empty Rb-50, begun every way a
// person begins it: no crash, no question, the row keyed, saved and shown again.
TEST_F(KlawiaturaRb50, Rb50FirstRowBegunEveryWayInNewAndReopenedReport)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RB50")));
    // A type sent even empty, as a gmina's Rb-50 is.
    sql("UPDATE JBS_TYPOKR SET PRZEKPUSTE = 1 WHERE TYPSPR = 'RB50'");
    bool pierwszy = true;
    for (const bool ponownie : {false, true}) {
        for (const SposobPoczatku &s : kSposobyPoczatku) {
            SCOPED_TRACE(std::string(s.nazwa) + (ponownie ? ", reopened" : ", new"));
            if (!pierwszy) {
                usunRb50();
                odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
            }
            pierwszy = false;
            if (ponownie) {
                // Begun, closed untouched, opened again: the report is stored without rows.
                ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
                    EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
                    czekaj(100);
                }));
                ASSERT_EQ(wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RB50'").size(), 1);
            }
            ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
                ASSERT_TRUE(forma.Wiersze()->isEmpty());
                zacznijPierwszyWiersz(forma, s.sposob);
                // Begun by a key: in the section column; typing begins the row there too.
                if (s.przedPisaniem()) {
                    EXPECT_EQ(forma.Wiersze()->state(), db::DataSetState::Insert);
                    EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
                }
                wpisz(QStringLiteral("010\t01010\t201\t0\t100,5\t90"));
                EXPECT_EQ(forma.Wiersze()->fieldByName(QStringLiteral("DZIAL")).asString(), QStringLiteral("010"));
                nacisnij(Qt::Key_Up);
                EXPECT_EQ(forma.Wiersze()->recordCount(), 1);
                EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
                czekaj(100);
            }));
            const QList<QStringList> wpisany{{"", "010", "01010", "201", "0", "100.50", "90.00"}};
            const auto id = wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RB50'");
            ASSERT_EQ(id.size(), 1);
            EXPECT_EQ(zapisane(QStringLiteral("SELECT KOD, DZIAL, ROZDZIAL, PAR, PAR4, KW1, KW2 FROM JBRB50 "
                                              "WHERE IDSPRAW = ? AND STATUS = '0'"),
                               id.at(0).at(0)),
                      wpisany);
            ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
                const db::MemTable &m = *forma.Wiersze();
                ASSERT_EQ(m.recordCount(), 1);
                // The plan column is titled with what it holds.
                EXPECT_EQ(forma.Grid->model()
                              ->headerData(forma.Grid->dataModel()->columnOf(QStringLiteral("KW1")), Qt::Horizontal)
                              .toString(),
                          QStringLiteral("Plan (po zmianach)\n13"));
                EXPECT_FALSE(forma.windowTitle().endsWith(QStringLiteral(" *"))) << forma.windowTitle().toStdString();
                QStringList w;
                for (const char *p : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"})
                    w << m.fieldByName(QLatin1String(p)).asString().trimmed();
                for (const char *p : {"KW1", "KW2"})
                    w << QString::number(m.fieldByName(QLatin1String(p)).asFloat(), 'f', 2);
                EXPECT_EQ(w, wpisany.at(0));
            }));
        }
    }
}

// A bad Rb-50 row at the keyboard: each is told with its own message,
// answered on the real box, and leaves the rows as the answer says.
TEST_F(KlawiaturaRb50, Rb50BadRowsToldAndAnswered)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RB50")));
    enum class Ruch { Brak, WGore, PozaSiatke };
    struct Przypadek {
        const char *nazwa;
        const char *poDziale;   // typed from the section column of the new row (the section taken over)
        Ruch ruch;
        const char *komunikat;
        const char *odpowiedz;
        bool wierszZostaje;     // the new row is still being keyed afterwards
    };
    const Przypadek przypadki[] = {
        {"incomplete new row", "", Ruch::WGore, "Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw", "OK", true},
        // (entering the amounts posts the row)
        {"repeated classification", "\t01010\t201\t0\t", Ruch::Brak,
         "Taka klasyfikacja budżetowa już jest wprowadzona!", "OK", true},
        {"bad row left and dropped", "", Ruch::PozaSiatke,
         "Na bieżącej pozycji sprawozdania niepoprawna podziałka klasyfikacji budżetowej.\rCzy chcesz usunąć tą pozycję?",
         "OK", false},
        {"bad row left and kept", "", Ruch::PozaSiatke,
         "Na bieżącej pozycji sprawozdania niepoprawna podziałka klasyfikacji budżetowej.\rCzy chcesz usunąć tą pozycję?",
         "Anuluj", true},
    };
    ASSERT_TRUE(otworzForme<TfrmInpRB50JB>("BtnInpRb50", [&](TfrmInpRB50JB &forma) {
        db::MemTable &m = *forma.Wiersze();
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(QStringLiteral("010\t01010\t201\t0\t100\t90"));
        nacisnij(Qt::Key_Down);     // posted, the next row begun
        nacisnij(Qt::Key_Escape);   // and dropped
        ASSERT_EQ(m.recordCount(), 1);
        ASSERT_FALSE(m.isEditing());
        for (const Przypadek &p : przypadki) {
            SCOPED_TRACE(p.nazwa);
            forma.Grid->setFocus();
            nacisnij(Qt::Key_Down);
            ASSERT_EQ(m.state(), db::DataSetState::Insert);
            const int pytan = int(odpowiedzi->pytania().size());
            // A box shows the text's line breaks as new lines.
            const QString komunikat = QString::fromUtf8(p.komunikat).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            odpowiedzi->dodaj(komunikat.section(QLatin1Char('\n'), 0, 0), QString::fromLatin1(p.odpowiedz));
            wpisz(QString::fromUtf8(p.poDziale));
            if (p.ruch == Ruch::WGore) {
                nacisnij(Qt::Key_Up);
            } else if (p.ruch == Ruch::PozaSiatke) {
                QTest::mouseClick(forma.MemoUwagi->viewport(), Qt::LeftButton);
                czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000);
                czekaj(50);
            }
            ASSERT_GT(odpowiedzi->pytania().size(), pytan);
            EXPECT_EQ(odpowiedzi->pytania().at(pytan).tekst, komunikat);
            EXPECT_EQ(m.isEditing(), p.wierszZostaje);
            if (p.wierszZostaje && p.ruch == Ruch::PozaSiatke)
                EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("ROZDZIAL"));
            if (m.isEditing()) {
                forma.Grid->setFocus();
                nacisnij(Qt::Key_Escape);
            }
            EXPECT_FALSE(m.isEditing());
            EXPECT_EQ(m.recordCount(), 1);
        }
        // Shift+Del leaves "0" in the fourth digit, nothing in a code, 0 in an amount.
        forma.Grid->setFocus();
        for (int i = 0; i < 7 && forma.Komorki().pole() != QLatin1String("PAR4"); ++i)
            nacisnij(Qt::Key_Tab);
        ASSERT_EQ(forma.Komorki().pole(), QStringLiteral("PAR4"));
        nacisnij(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_EQ(m.fieldByName(QStringLiteral("PAR4")).asString(), QStringLiteral("0"));
        nacisnij(Qt::Key_Backtab);
        nacisnij(Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(m.fieldByName(QStringLiteral("PAR")).asString().isEmpty());
        nacisnij(Qt::Key_Escape);
        EXPECT_FALSE(m.isEditing());
        EXPECT_EQ(m.fieldByName(QStringLiteral("PAR")).asString(), QStringLiteral("201"));

        // Another tab clicked while a row is half typed: "Tak" tries to keep
        // the row (an incomplete one is refused and the tab stays), "Nie"
        // drops it and the tab changes.
        const int zakladka = forma.AktywnaZakladka();
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        ASSERT_EQ(m.state(), db::DataSetState::Insert);
        wpisz(QStringLiteral("\t01010"));
        const struct {
            const char *odpowiedz;
            bool zostaje;   // on its tab, the row still being keyed
        } zmianyZakladki[] = {{"Tak", true}, {"Nie", false}};
        for (const auto &z : zmianyZakladki) {
            SCOPED_TRACE(z.odpowiedz);
            const int pytan = int(odpowiedzi->pytania().size());
            odpowiedzi->dodaj(QStringLiteral("Nie zakończyłeś edycji pozycji sprawozdania."), QString::fromLatin1(z.odpowiedz));
            if (z.zostaje)
                odpowiedzi->dodaj(QStringLiteral("Niepełne dane"), QStringLiteral("OK"));
            kliknijZakladke(forma.PCtrl, 1);
            czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 3000);
            czekaj(50);
            ASSERT_GE(int(odpowiedzi->pytania().size()), pytan + 1);
            EXPECT_EQ(forma.AktywnaZakladka() == zakladka, z.zostaje);
            EXPECT_EQ(forma.PCtrl->currentIndex() == 0, z.zostaje);
            EXPECT_EQ(m.isEditing(), z.zostaje);
        }
        kliknijZakladke(forma.PCtrl, 0);
        EXPECT_EQ(forma.AktywnaZakladka(), zakladka);
        EXPECT_EQ(m.recordCount(), 1);
        EXPECT_TRUE(odpowiedzi->nieoczekiwane().isEmpty()) << odpowiedzi->nieoczekiwane().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
}

// The first row of a new Rb-27ZZ of a type sent even empty, begun every way:
// nothing is asked before a code is typed, the row is stored as typed.
// Rows keyed on after the navigator's "+" in Rb-27ZZ, on the installation's
// classification: the row begun with "+" is posted by Tab out of its last
// cell and moves to its place among the others, the cursor with it; Down
// then begins a new row (never the row that follows it in the order), so
// that the whole row keyed next is a row of its own and the row below keeps
// its execution. Stored as typed and shown so again.
TEST_F(KlawiaturaRb50, Rb27ZZDownAfterARowBegunWithPlusBeginsANewRow)
{
    przygotuj({QStringLiteral("RBZZ")});
    if (HasFatalFailure())
        return;
    planCzesci(QStringLiteral("RBZZ"));
    odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    const QList<QStringList> wpisane{{"756", "75601", "001", "0", "2000.00", "250.00"},
                                     {"756", "75615", "031", "0", "300.00", "120.00"},
                                     {"756", "75616", "031", "0", "1000.00", "400.40"},
                                     {"756", "75616", "034", "0", "100.00", "90.00"}};
    // Plan, receivables, then the execution and the rest of the amounts at 0.
    const auto klawisze = [](const char *kody, const char *plan, const char *wykonanie) {
        return QString::fromLatin1(kody) + QStringLiteral("\t") + QString::fromLatin1(plan) + QStringLiteral("\t0\t")
            + QString::fromLatin1(wykonanie) + QStringLiteral("\t0\t0\t0\t0\t0");
    };
    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
        forma.Grid->setFocus();
        nacisnij(Qt::Key_Down);
        wpisz(klawisze("756\t75601\t001\t0", "2000", "250"), 5);
        nacisnij(Qt::Key_Down);
        // (the new row takes the section of the row it was begun from)
        wpisz(klawisze("756\t75616\t031\t0", "1000", "400,40"), 5);
        nacisnij(Qt::Key_Up);
        ASSERT_EQ(forma.Wiersze()->recordCount(), 2);
        ASSERT_EQ(forma.Wiersze()->fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("75601"));
        // Inserted before the first row, it goes after it once posted.
        wierszePoPlusie(forma, klawisze("756\t75615\t031\t0", "300", "120"), klawisze("756\t75616\t034\t0", "100", "90"));
        EXPECT_EQ(wierszeFormularza(forma, QStringLiteral("R4")), wpisane);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), 1) << "a question while the rows were keyed";
        EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
        czekaj(100);
    }));
    const auto id = wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RBZZ'");
    ASSERT_EQ(id.size(), 1);
    EXPECT_EQ(zapisane(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, R4 FROM JBRBZZ WHERE IDSPRAW = ? AND STATUS = '0'"),
                       id.at(0).at(0)),
              wpisane);
    ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) { EXPECT_EQ(wierszeFormularza(forma, QStringLiteral("R4")), wpisane); }));
}

TEST_F(KlawiaturaRb50, Rb27ZZFirstRowBegunEveryWayWithoutAQuestion)
{
    ASSERT_NO_FATAL_FAILURE(nowy(QStringLiteral("RBZZ")));
    sql("UPDATE JBS_TYPOKR SET PRZEKPUSTE = 1 WHERE TYPSPR = 'RBZZ'");
    bool pierwszy = true;
    for (const SposobPoczatku &s : kSposobyPoczatku) {
        SCOPED_TRACE(s.nazwa);
        if (!pierwszy) {
            sql("DELETE FROM JBRBZZ");
            sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = 'RBZZ'");
            sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RBZZ'");
            odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
        }
        pierwszy = false;
        ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
            ASSERT_TRUE(forma.Wiersze()->isEmpty());
            const int pytan = int(odpowiedzi->pytania().size());
            zacznijPierwszyWiersz(forma, s.sposob);
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question before anything was typed";
            EXPECT_EQ(forma.Komorki().pole(), QStringLiteral("DZIAL"));
            wpisz(QStringLiteral("756\t75615\t031\t0\t1234,56\t10"));
            EXPECT_EQ(int(odpowiedzi->pytania().size()), pytan) << "a question while the row was typed";
            EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
            czekaj(100);
        }));
        const auto id = wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'RBZZ'");
        ASSERT_EQ(id.size(), 1);
        EXPECT_EQ(zapisane(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, R1, R2 FROM JBRBZZ WHERE IDSPRAW = ? AND STATUS = '0'"),
                           id.at(0).at(0)),
                  (QList<QStringList>{{"756", "75615", "031", "0", "1234.56", "10.00"}}));
        // Opened again and left untouched: the caption has no changes mark;
        // the columns are titled in lines, the statutory label over the number.
        ASSERT_TRUE(otworzForme<TfrmInpRBZZJB>("BtnInpRb27ZZ", [&](TfrmInpRBZZJB &forma) {
            EXPECT_EQ(forma.Wiersze()->recordCount(), 1);
            czekaj(50);
            EXPECT_FALSE(forma.windowTitle().endsWith(QStringLiteral(" *"))) << forma.windowTitle().toStdString();
            const auto tytul = [&](const char *pole) {
                return forma.Grid->model()
                    ->headerData(forma.Grid->dataModel()->columnOf(QString::fromLatin1(pole)), Qt::Horizontal)
                    .toString();
            };
            EXPECT_EQ(tytul("R1"), QStringLiteral("Plan\n(po zmianach)\n4"));
            EXPECT_EQ(tytul("R12"), QStringLiteral("Dochody\nprzekazane\n8"));
            EXPECT_EQ(tytul("R6"), QStringLiteral("Saldo końcowe\nNadpłaty\n11"));
            EXPECT_TRUE(tytul("R11").startsWith(QStringLiteral("Dochody wykonane\nw tym\n"))) << tytul("R11").toStdString();
            EXPECT_TRUE(kliknij(&forma, QStringLiteral("&Zamknij")));
            czekaj(100);
        }));
        EXPECT_EQ(wiersze("SELECT COUNT(*) FROM JBRBZZ WHERE IDSPRAW = ? AND STATUS = '0'", {id.at(0).at(0)}).value(0).value(0).toInt(),
                  1);
    }
}
