// The Rb-3x forms over a session of the real Rb family: the rows and columns
// of the period, the control numbers and totals as the form forms them from
// typed rows, the locked cells, doubled paragraphs, which buttons and grids a
// report of the buffer, a collective, a member, an approved report and a user
// without rights gets, the Rb-31 tab C lock, the worksheet read back and the
// printout of the period's pages.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaRb3x.h"

#include "core/Konfiguracja.h"
#include "core/TProfile.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "core/uOkresy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/WersjeWydrukowZBazy.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb3x/InpRB30JB.h"
#include "reports/plans/rb3x/InpRB31JB.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/print/RysowanieWydruku.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

class FormularzRb3x : public SesjaRb3x {
protected:
    // AutoSum switched on through its button.
    static void autoSum(TfrmInpRb3x &f) { f.btnSumy->setChecked(true); }

    QStringList kody(TfrmInpRb3x &f, const QString &tabela)
    {
        QStringList r;
        db::MemTable *t = f.Tabela(tabela);
        for (int i = 0; i < t->recordCount(); ++i)
            r << t->rowValue(i, t->fieldByName(QStringLiteral("KOD")).index()).toString()
                     + t->rowValue(i, t->fieldByName(QStringLiteral("PAR")).index()).toString();
        return r;
    }
    static bool kolumnaWidoczna(TfrmInpRb3x &f, const QString &siatka, const QString &pole)
    {
        db::DataGrid *g = f.findChild<db::DataGrid *>(siatka);
        const int c = g && g->dataModel() ? g->dataModel()->columnOf(pole) : -1;
        return c >= 0 && !g->isColumnHidden(c);
    }
    // The stored amount of a row of the report.
    double zapisane(const QString &typ, int id, const char *kod, const char *par, const char *pole)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM JB%2 WHERE IDSPRAW=? AND KOD=? AND PAR=?").arg(QString::fromLatin1(pole), typ),
                       {id, QString::fromLatin1(kod), QString::fromLatin1(par)})
            .toDouble();
    }
};

} // namespace

// The period end decides the rows, the labels and the R5 columns of the form.
TEST_F(FormularzRb3x, ThePeriodEndDecidesRowsLabelsAndColumns)
{
    struct Przypadek {
        const char *rok, *okres;
        bool r5, w023, t140, z102;
    };
    for (const Przypadek &p : {Przypadek{"05", "2", true, false, false, false}, Przypadek{"05", "3", false, false, false, true},
                               Przypadek{"13", "4", false, false, false, true}, Przypadek{"14", "4", false, true, true, true},
                               Przypadek{"18", "4", false, true, true, false}}) {
        SCOPED_TRACE(std::string(p.rok) + "/" + p.okres);
        okres(QString::fromLatin1(p.rok), QString::fromLatin1(p.okres));
        ASSERT_GT(nowy(QStringLiteral("RB30")), 0) << komunikaty().join('|').toStdString();
        auto f = forma(QStringLiteral("RB30"));
        EXPECT_EQ(kolumnaWidoczna(*f, "GridA", "R5"), p.r5);
        EXPECT_EQ(kolumnaWidoczna(*f, "GridB1", "R5"), p.r5);
        EXPECT_EQ(kody(*f, "TblC").contains("W023"), p.w023);
        EXPECT_EQ(kody(*f, "TblC").contains("W050"), p.r5);
        EXPECT_EQ(kody(*f, "TblB1").contains("T140"), p.t140);
        EXPECT_EQ(kody(*f, "TblD2").contains("Z102"), p.z102);
        EXPECT_EQ(f->PCtrl->count(), 5);
        zamknijSesje(f, QStringLiteral("RB30"));
    }
}

// The header names the plan row the report is kept for: the symbol under the
// type's own caption, the chapter and the section, none of them editable;
// Rb-30 shows no such header.
TEST_F(FormularzRb3x, TheHeaderShowsThePlanRowsSymbolChapterAndSection)
{
    struct Przypadek {
        const char *typ, *rok, *etykieta;
    };
    for (const Przypadek &p : {Przypadek{"RB30", "19", nullptr}, Przypadek{"RB31", "19", "Symbol gosp. pom."},
                               Przypadek{"RB33", "19", "Symbol funduszu celowego"},
                               Przypadek{"RB32", "05", "Symbol środka"}}) {
        SCOPED_TRACE(p.typ);
        const QString typ = QString::fromLatin1(p.typ);
        if (QString::fromLatin1(p.rok) != kontekst.ROK)
            okres(QString::fromLatin1(p.rok), QStringLiteral("4"));
        ASSERT_GT(nowy(typ), 0) << komunikaty().join('|').toStdString();
        auto f = forma(typ);
        auto *lbl = f->findChild<QLabel *>(QStringLiteral("lblSymbol"));
        if (!p.etykieta) {
            EXPECT_EQ(lbl, nullptr);
        } else {
            ASSERT_NE(lbl, nullptr);
            EXPECT_EQ(lbl->text(), QString::fromUtf8(p.etykieta));
            EXPECT_TRUE(lbl->isVisible());
            for (const auto &[nazwa, wartosc] : {std::pair{"edSymbol", "12"}, std::pair{"edDzial", "700"},
                                                 std::pair{"edRozdzial", "70005"}}) {
                auto *e = f->findChild<QLineEdit *>(QLatin1String(nazwa));
                ASSERT_NE(e, nullptr) << nazwa;
                EXPECT_EQ(e->text(), QLatin1String(wartosc)) << nazwa;
                EXPECT_TRUE(e->isReadOnly()) << nazwa;
            }
            EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("lblDzial"))->text(), QStringLiteral("Dział"));
            EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("lblRozdzial"))->text(), QStringLiteral("Rozdział"));
        }
        zamknijSesje(f, typ);
    }
}

// Typed rows with AutoSum on: the control number of the plan row and the
// paragraphs, the section totals, W 070 and U 100; saving stores them.
TEST_F(FormularzRb3x, TypedRowsFormTheControlNumbersAndTotals)
{
    const int id = nowy(QStringLiteral("RB30"));
    ASSERT_GT(id, 0);
    auto f = forma(QStringLiteral("RB30"));
    autoSum(*f);
    wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "0"}, {"R1", 100.0}, {"R4", 90.0}});
    wpiszWiersz(*f, "TblA", "G", "097", {{"PAR4", "0"}, {"R1", 50.0}, {"R4", 40.0}});
    wpiszWiersz(*f, "TblA1", "K", "100", {{"R1", 1.0}, {"R4", 2.0}});
    wpiszWiersz(*f, "TblA1", "K", "110", {{"R4", 5.0}});
    wpiszWiersz(*f, "TblC", "W", "010", {{"R4", 5.0}});
    wpiszWiersz(*f, "TblC", "W", "020", {{"R4", 3.0}});
    wpiszWiersz(*f, "TblC", "W", "040", {{"R4", 4.0}});
    wpiszWiersz(*f, "TblD1", "U", "201", {{"R1", 1.0}, {"R4", 10.0}});
    wpiszWiersz(*f, "TblD1", "U", "204", {{"R1", 4.0}, {"R4", 40.0}});
    const QString kontrolna = QString::number(12 + 700 + 70005 + 830 + 970);
    EXPECT_EQ(komorka(*f, "TblA1", "H", "", "PAR").toString(), kontrolna);
    EXPECT_EQ(f->editH->text(), kontrolna);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 132);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "L", "190", "R4").toDouble(), 137);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblC", "W", "070", "R4").toDouble(), 4);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblD1", "U", "100", "R4").toDouble(), 50);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblD1", "U", "100", "R1").toDouble(), 5);
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    EXPECT_TRUE(f->windowTitle().endsWith(" *"));
    // While the rows go back into the report and to the database the wait window tells so.
    QStringList czekanie;
    db::MemTable *zrodlo = ModulSprawozdan<TdtmSprawJB_RB>::Instancja()->MemRB30;
    zrodlo->afterPost = [&czekanie](db::DataSet &) {
        if (TfrmCzekajObliczenia *w = fmCzekajObliczenia::frmCzekajObliczenia(); w && w->licznik > 0)
            czekanie << w->lbl()->text();
    };
    f->Sterownik().ZapiszWszystko();
    zrodlo->afterPost = nullptr;
    ASSERT_FALSE(czekanie.isEmpty());
    EXPECT_EQ(czekanie.first(), QStringLiteral("Proszę czekać - zapisywanie sprawozdania do bazy"));
    EXPECT_EQ(fmCzekajObliczenia::frmCzekajObliczenia() ? fmCzekajObliczenia::frmCzekajObliczenia()->licznik : 0, 0);
    EXPECT_FALSE(f->Sterownik().Zmieniony());
    EXPECT_EQ(wartosc("SELECT PAR FROM JBRB30 WHERE IDSPRAW=? AND KOD='H'", {id}).toString(), kontrolna);
    EXPECT_DOUBLE_EQ(zapisane("RB30", id, "L", "190", "R4"), 137);
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB30 WHERE IDSPRAW=? AND KOD='G'", {id}), 2);
    // The fixed rows are all saved, G and M first.
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB30 WHERE IDSPRAW=? AND KOD='W'", {id}), 19);
    zamknijSesje(f, QStringLiteral("RB30"));
}

// With AutoSum off the computed rows keep what is typed; switching it on recomputes them and marks the report modified.
TEST_F(FormularzRb3x, AutoSumOffKeepsTypedTotals)
{
    ASSERT_GT(nowy(QStringLiteral("RB30")), 0);
    auto f = forma(QStringLiteral("RB30"));
    f->btnSumy->setChecked(false);
    wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "0"}, {"R4", 100.0}});
    wpiszWiersz(*f, "TblA1", "H", "", {{"R4", 7.0}});
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 7);
    f->Sterownik().UstawZmieniony(false);
    autoSum(*f);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 100);
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    zamknijSesje(f, QStringLiteral("RB30"));
}

// J 100's plan cannot change in the 2005 form: a changed value is restored when the row is posted.
TEST_F(FormularzRb3x, J100PlanIsRestoredOnPosting)
{
    ASSERT_GT(nowy(QStringLiteral("RB30")), 0);
    auto f = forma(QStringLiteral("RB30"));
    wpiszWiersz(*f, "TblB1", "J", "100", {{"R1", 55.0}, {"R4", 66.0}});
    EXPECT_DOUBLE_EQ(komorka(*f, "TblB1", "J", "100", "R1").toDouble(), 0);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblB1", "J", "100", "R4").toDouble(), 66);
    zamknijSesje(f, QStringLiteral("RB30"));
}

// Two stored rows of one paragraph: the second shows the suffix "_1", the
// warning is shown, the report is modified, and saving is refused until it is corrected.
TEST_F(FormularzRb3x, DoubledParagraphsAreRenamedAndBlockTheSave)
{
    const int id = nowy(QStringLiteral("RB30"));
    ASSERT_GT(id, 0);
    zamknij(QStringLiteral("RB30"));
    wiersz("RB30", id, "G", "083", 10, 10, 0, "0");
    wiersz("RB30", id, "G", "083", 20, 20, 0, "0");
    wiersz("RB30", id, "G", "083", 30, 30, 0, "0");
    ASSERT_TRUE(otworzRb(QStringLiteral("RB30")));
    dialogs->clear();
    auto f = forma(QStringLiteral("RB30"));
    EXPECT_EQ(kody(*f, "TblA"), (QStringList{"G083", "G083_1", "G083_2"}));
    EXPECT_TRUE(f->ZnalezionoDuplikaty);
    EXPECT_TRUE(komunikaty().value(0).startsWith("Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną."))
        << komunikaty().join('|').toStdString();
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    f->Sterownik().ZapisujPrzyZamknieciu = true;
    dialogs->clear();
    EXPECT_THROW(f->Sterownik().ZapiszWszystko(), EAbort);
    EXPECT_FALSE(komunikaty().isEmpty());
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB30 WHERE IDSPRAW=? AND PAR LIKE '083_%'", {id}), 0);
    f->Sterownik().ZapisujPrzyZamknieciu = false;
    zamknijSesje(f, QStringLiteral("RB30"));
}

// Who may change what: the grids, "Usuń", "Korekta", "Zatwierdź", "Przelicz ..." and AutoSum by the report's state.
TEST_F(FormularzRb3x, EditabilityAndButtonsFollowTheReportsState)
{
    plan(QStringLiteral("RB30"), 801, -1, QStringLiteral("13"));
    plan(QStringLiteral("RB30"), 802, 801, QStringLiteral("14"));
    struct Przypadek {
        const char *nazwa;
        int podtyp;
        bool bufor, zatwierdzone, prawa;
        bool edycja, usunWidoczny, korektaWidoczna, zatwierdzWidoczny, przeliczWidoczny;
    };
    const QVector<Przypadek> przypadki{
        {"ordinary", 701, false, false, true, true, true, true, true, false},
        {"buffer", 701, true, false, true, false, false, false, false, false},
        {"collective", 801, false, false, true, false, true, false, true, true},
        {"member", 802, false, false, true, true, true, true, true, false},
        {"approved", 701, false, true, true, false, true, true, true, false},
        {"no rights", 701, false, false, false, false, true, true, true, false},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const int id = nowy(QStringLiteral("RB30"), p.podtyp);
        ASSERT_GT(id, 0);
        if (p.zatwierdzone) {
            zamknij(QStringLiteral("RB30"));
            wykonaj("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?", {data(QDate(2020, 1, 10)), id});
            ASSERT_TRUE(otworzRb(QStringLiteral("RB30"), p.podtyp));
        }
        auto f = forma(QStringLiteral("RB30"));
        UprawnieniaInpJB u = f->Sterownik().Uprawnienia;
        u.ZBufora = p.bufor;
        u.Edytowalny = p.prawa && !p.bufor;
        u.MozeZamykac = u.MozeUsuwac = true;
        f->Sterownik().ZBufora = p.bufor;
        f->Sterownik().Uprawnienia = u;
        f->Sterownik().OdswiezStan();
        EXPECT_EQ(f->MozeEdytowac(), p.edycja);
        EXPECT_EQ(!f->Siatka("TblA")->readOnly(), p.edycja);
        EXPECT_EQ(!f->Siatka("TblC")->readOnly(), p.edycja);
        EXPECT_EQ(!f->editH->isReadOnly(), p.edycja);
        EXPECT_EQ(f->btnSumy->isEnabled(), p.edycja);
        EXPECT_EQ(f->btnUsunSpr->isVisibleTo(f.get()), p.usunWidoczny);
        EXPECT_EQ(f->BtnKor->isVisibleTo(f.get()), p.korektaWidoczna);
        EXPECT_EQ(f->BtnZakoncz->isVisibleTo(f.get()), p.zatwierdzWidoczny);
        EXPECT_EQ(f->BtnPrzelZ->isVisibleTo(f.get()), p.przeliczWidoczny);
        if (p.podtyp == 801) {
            EXPECT_FALSE(f->btnUsunSpr->isEnabled());
            EXPECT_TRUE(f->Zbiorcze);
        }
        if (p.podtyp == 802)
            EXPECT_TRUE(f->Skladnik);
        // The remark button serves the current row of the grid in use.
        EXPECT_EQ(f->ButtonUwagi->toolTip(), QStringLiteral("Uwagi do aktualnych wierszy sprawozdania."));
        zamknijSesje(f, QStringLiteral("RB30"));
        wykonaj("DELETE FROM JBSPRAWAKT");
        wykonaj("DELETE FROM JBSPRAWOZD");
    }
}

// The control numbers' edits tell whether the sums are the form's: in the
// button-face colour for a version stored with AutoSum on, in the window
// colour for one without it, as soon as the form shows it.
TEST_F(FormularzRb3x, TheControlNumberEditsShowTheStoredAutoSum)
{
    const QColor przycisk = QApplication::palette().color(QPalette::Button);
    const QColor okno = QApplication::palette().color(QPalette::Base);
    ASSERT_NE(przycisk, okno);
    const int id = nowy(QStringLiteral("RB30"));
    ASSERT_GT(id, 0);
    zamknij(QStringLiteral("RB30"));
    for (const char *autoSum : {"T", "", "T"}) {
        SCOPED_TRACE(autoSum);
        const bool wlaczone = *autoSum == 'T';
        wykonaj("UPDATE JBSPRAWOZD SET AUTOSUM=? WHERE IDSPRAW=?", {QString::fromLatin1(autoSum), id});
        ASSERT_TRUE(otworzRb(QStringLiteral("RB30")));
        auto f = forma(QStringLiteral("RB30"));
        EXPECT_EQ(f->btnSumy->isChecked(), wlaczone);
        for (QLineEdit *e : {f->editH, f->editN})
            EXPECT_EQ(e->palette().color(QPalette::Base), wlaczone ? przycisk : okno) << e->objectName().toStdString();
        // Switched by the button, they follow it.
        f->btnSumy->click();
        for (QLineEdit *e : {f->editH, f->editN})
            EXPECT_EQ(e->palette().color(QPalette::Base), wlaczone ? okno : przycisk) << e->objectName().toStdString();
        zamknijSesje(f, QStringLiteral("RB30"));
    }
}

// "Otwórz" is shown only with the setting OtwieranieZak, and enabled on the last approved, unsent version.
TEST_F(FormularzRb3x, ReopeningFollowsTheSetting)
{
    const int id = nowy(QStringLiteral("RB30"));
    ASSERT_GT(id, 0);
    zamknij(QStringLiteral("RB30"));
    wykonaj("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?", {data(QDate(2020, 1, 10)), id});
    for (const bool ustawienie : {false, true}) {
        ASSERT_TRUE(otworzRb(QStringLiteral("RB30")));
        auto f = forma(QStringLiteral("RB30"));
        UprawnieniaInpJB u = f->Sterownik().Uprawnienia;
        u.OtwieranieZak = ustawienie;
        u.MozeZamykac = true;
        f->Sterownik().Uprawnienia = u;
        f->Sterownik().OdswiezStan();
        EXPECT_EQ(f->btnOtworzSpr->isVisibleTo(f.get()), ustawienie);
        if (ustawienie)
            EXPECT_TRUE(f->btnOtworzSpr->isEnabled());
        zamknijSesje(f, QStringLiteral("RB30"));
    }
}

// The tab C lock of Rb-31 outside the year end: an editable open version
// shows zeros, tells so at activation and saves the zeros; an approved one
// shows the stored values as its printout does; without the lock the values stay.
TEST_F(FormularzRb3x, TheTabCLockZeroesOnlyAnEditableOpenVersion)
{
    okres(QStringLiteral("19"), QStringLiteral("2"));
    struct Przypadek {
        const char *nazwa;
        bool blokada, zatwierdzone;
        double q110;
        bool komunikat;
    };
    for (const Przypadek &p : {Przypadek{"locked, open", true, false, 0, true},
                               Przypadek{"locked, approved", true, true, 100, false},
                               Przypadek{"unlocked, open", false, false, 100, false}}) {
        SCOPED_TRACE(p.nazwa);
        const int id = nowy(QStringLiteral("RB31"));
        ASSERT_GT(id, 0);
        zamknij(QStringLiteral("RB31"));
        wiersz("RB31", id, "S", "100", 0, 600, 0, "", QStringLiteral("uwaga"));
        wiersz("RB31", id, "Q", "110", 0, 100);
        if (p.zatwierdzone)
            wykonaj("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?", {data(QDate(2020, 1, 10)), id});
        ASSERT_TRUE(otworzRb(QStringLiteral("RB31")));
        dialogs->clear();
        auto f = forma(QStringLiteral("RB31"), p.blokada);
        EXPECT_DOUBLE_EQ(komorka(*f, "TblC", "Q", "110", "R4").toDouble(), p.q110);
        EXPECT_EQ(f->Siatka("TblC")->readOnly(), p.blokada || p.zatwierdzone);
        if (p.blokada && !p.zatwierdzone) {
            // The locked tab draws its amounts as an open one (the codes in the button face).
            f->PCtrl->setCurrentIndex(2);
            db::DataGrid *g = f->Siatka("TblC");
            g->setCurrentIndex(g->dataModel()->index(0, 0));
            QApplication::processEvents();
            const QImage obraz = g->viewport()->grab().toImage();
            const auto kolor = [&](int wiersz, const char *pole) {
                const QRect r = g->visualRect(g->dataModel()->index(wiersz, g->dataModel()->columnOf(QLatin1String(pole))));
                return obraz.pixelColor(r.topLeft() + QPoint(2, 2));
            };
            const QColor szary = QApplication::palette().color(QPalette::Button);
            EXPECT_EQ(kolor(4, "KOD"), szary);
            for (int wiersz : {3, 4})
                for (const char *pole : {"R1", "R4"})
                    EXPECT_NE(kolor(wiersz, pole), szary) << wiersz << pole;
        }
        f->activateWindow();
        QCoreApplication::sendEvent(f.get(), new QEvent(QEvent::ActivationChange));
        QApplication::processEvents();
        EXPECT_EQ(komunikaty().join('|').contains("zostały \r\nwyzerowane dane"), p.komunikat)
            << komunikaty().join('|').toStdString();
        if (p.komunikat) {
            EXPECT_TRUE(f->Sterownik().Zmieniony());
            f->Sterownik().ZapiszWszystko();
            EXPECT_DOUBLE_EQ(zapisane("RB31", f->Modul()->MemSprawozd->fieldByName("IDSPRAW").asInteger(), "S", "100", "R4"), 0);
            EXPECT_DOUBLE_EQ(zapisane("RB31", f->Modul()->MemSprawozd->fieldByName("IDSPRAW").asInteger(), "Q", "110", "R4"), 0);
            EXPECT_TRUE(wartosc("SELECT UWAGI FROM JBRB31 WHERE KOD='S' AND IDSPRAW=?",
                                {f->Modul()->MemSprawozd->fieldByName("IDSPRAW").asInteger()})
                            .toString()
                            .isEmpty());
        }
        zamknijSesje(f, QStringLiteral("RB31"));
        wykonaj("DELETE FROM JBSPRAWAKT");
        wykonaj("DELETE FROM JBSPRAWOZD");
    }
    // The year end is never locked.
    EXPECT_FALSE(BlokadaZakladkiC(QStringLiteral("tak"), QStringLiteral("4")));
}

// Rb-31's navigator serves the paragraph rows of tabs A and B, and nothing
// on tabs C to F.
TEST_F(FormularzRb3x, Rb31TheNavigatorServesTabsAAndBOnly)
{
    ASSERT_GT(nowy(QStringLiteral("RB31")), 0);
    auto f = forma(QStringLiteral("RB31"));
    wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "0"}, {"R4", 1.0}});
    wpiszWiersz(*f, "TblB", "M", "401", {{"PAR4", "0"}, {"R4", 1.0}});
    auto *edytuj = f->DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavEdit"));
    ASSERT_NE(edytuj, nullptr);
    for (int i = 0; i < f->PCtrl->count(); ++i) {
        SCOPED_TRACE(i);
        f->PCtrl->setCurrentIndex(i);
        QApplication::processEvents();
        edytuj->click();
        QStringList wEdycji;
        for (const SekcjaRb3x *s : f->Uklad().Sekcje())
            if (f->Tabela(s->tabela)->isEditing()) {
                wEdycji << s->tabela;
                f->Tabela(s->tabela)->cancel();
            }
        const QStringList oczekiwane = i == 0 ? QStringList{QStringLiteral("TblA")}
                                       : i == 1 ? QStringList{QStringLiteral("TblB")}
                                                : QStringList();
        EXPECT_EQ(wEdycji, oczekiwane) << wEdycji.join(' ').toStdString();
    }
    zamknijSesje(f, QStringLiteral("RB31"));
}

// Enter in the read-only grids of an approved Rb-31: on tabs C and F it moves
// on from any column of the last row, on tabs D and E only from the last
// value column of the last row.
TEST_F(FormularzRb3x, Rb31EnterInAnApprovedReportMovesOnAsEachTabDoes)
{
    const int id = nowy(QStringLiteral("RB31"));
    ASSERT_GT(id, 0);
    zamknij(QStringLiteral("RB31"));
    wykonaj("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?", {data(QDate(2020, 1, 10)), id});
    ASSERT_TRUE(otworzRb(QStringLiteral("RB31")));
    auto f = forma(QStringLiteral("RB31"));
    struct Przypadek {
        int zakladka;
        const char *tabela, *pole;
        int potem;
    };
    for (const Przypadek &p : {Przypadek{2, "TblC", "KOD", 3}, Przypadek{3, "TblD", "KOD", 3}, Przypadek{3, "TblD", "R4", 4},
                               Przypadek{4, "TblE", "WYSZ", 4}, Przypadek{4, "TblE", "R4", 5}, Przypadek{5, "TblF", "KOD", 0}}) {
        SCOPED_TRACE(std::string(p.tabela) + " " + p.pole);
        f->PCtrl->setCurrentIndex(p.zakladka);
        QApplication::processEvents();
        db::DataGrid *g = f->Siatka(QString::fromLatin1(p.tabela));
        ASSERT_TRUE(g->readOnly());
        db::DataSetModel *m = g->dataModel();
        g->setCurrentIndex(m->index(m->rowCount() - 1, m->columnOf(QString::fromLatin1(p.pole))));
        QTest::keyClick(g, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(f->PCtrl->currentIndex(), p.potem);
    }
    zamknijSesje(f, QStringLiteral("RB31"));
}

// The Rb-31 result settlement and working capital as the form forms them.
TEST_F(FormularzRb3x, Rb31SettlesTheResult)
{
    ASSERT_GT(nowy(QStringLiteral("RB31")), 0);
    auto f = forma(QStringLiteral("RB31"));
    autoSum(*f);
    wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "1"}, {"R4", 1000.0}});
    wpiszWiersz(*f, "TblA", "G", "092", {{"PAR4", ""}, {"R4", 0.0}});
    wpiszWiersz(*f, "TblB", "M", "401", {{"PAR4", "0"}, {"R4", 400.0}});
    wpiszWiersz(*f, "TblC", "Q", "110", {{"R4", 100.0}});
    wpiszWiersz(*f, "TblC", "Q", "111", {{"R4", 50.0}});
    wpiszWiersz(*f, "TblC", "Q", "120", {{"R4", 30.0}});
    EXPECT_EQ(komorka(*f, "TblA1", "H", "", "PAR").toString(), QStringLiteral("71640"));
    EXPECT_DOUBLE_EQ(komorka(*f, "TblC", "S", "100", "R4").toDouble(), 600);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblC", "R", "200", "R4").toDouble(), 470);
    zamknijSesje(f, QStringLiteral("RB31"));
}

// The worksheet: the metadata, each tab's title and header, the rows with
// their labels, R1 and R4 as numbers; no R5.
TEST_F(FormularzRb3x, TheWorksheetReadsBack)
{
    const int id = nowy(QStringLiteral("RB31"));
    ASSERT_GT(id, 0);
    auto f = forma(QStringLiteral("RB31"));
    wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "1"}, {"R1", 1234.5}, {"R4", 99.25}, {"R5", 77.0}});
    wpiszWiersz(*f, "TblC", "Q", "111", {{"R4", 50.0}});
    f->Sterownik().ZapiszWszystko();
    QTemporaryDir dir;
    const QString plik = dir.filePath("rb31.xlsx");
    f->SzablonXlsx = odczyt_xlsx::szablon();
    dialogs->answerFile(plik);
    ASSERT_EQ(f->EksportXlsx(), plik);
    const QJsonObject o = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(o.contains("blad")) << o.value("blad").toString().toStdString();
    const QJsonObject arkusze = o.value("komorki").toObject();
    ASSERT_EQ(arkusze.size(), 1);
    const QJsonObject k = arkusze.begin().value().toObject();
    QStringList teksty;
    QList<double> liczby;
    for (auto it = k.begin(); it != k.end(); ++it) {
        if (it.value().isDouble())
            liczby << it.value().toDouble();
        else
            teksty << it.value().toString();
    }
    for (const char *t : {"METRYKA", "A.Przychody", "B.Koszty", "C.Rozliczenie wyniku", "D.Podział zysku", "E.Stan",
                          "F.Dane uzupełniające", "  kwota zwolnienia od podatku dochodowego", "Plan (R1)"})
        EXPECT_TRUE(teksty.contains(QString::fromUtf8(t))) << t << " in " << teksty.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(liczby.contains(1234.5));
    EXPECT_TRUE(liczby.contains(99.25));
    EXPECT_FALSE(liczby.contains(77.0));
    zamknijSesje(f, QStringLiteral("RB31"));
}

// The printout of a 2005-form report shows its own pages: the rows of the
// older form (W 050) are not printed, those of its period are.
TEST_F(FormularzRb3x, ThePrintoutShowsThePagesOfThePeriodsForm)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    for (const bool stary : {false, true}) {
        SCOPED_TRACE(stary ? "old form" : "2005 form");
        if (stary)
            okres(QStringLiteral("05"), QStringLiteral("2"));
        ASSERT_GT(nowy(QStringLiteral("RB30")), 0);
        auto f = forma(QStringLiteral("RB30"));
        wpiszWiersz(*f, "TblC", "W", "010", {{"R4", 4321.5}});
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, QStringLiteral("jb_frSprRB30.frf"));
        ASSERT_EQ(podglady.size(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("rb30.pdf");
        ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(podglady.first(), pdf));
        const QString tekst = UruchomProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(tekst.contains("4 321,50")) << tekst.toStdString();
        EXPECT_EQ(tekst.contains("W 050"), stary);
        EXPECT_EQ(tekst.contains("W 094"), !stary);
        EXPECT_EQ(tekst.contains("I 110"), !stary);
        zamknijSesje(f, QStringLiteral("RB30"));
    }
}

// A collective report takes its members' sums and recomputes its control rows.
TEST_F(FormularzRb3x, ACollectiveReportSumsItsMembers)
{
    plan(QStringLiteral("RB30"), 801, -1, QStringLiteral("13"));
    plan(QStringLiteral("RB30"), 802, 801, QStringLiteral("14"));
    const int czlonek = nowy(QStringLiteral("RB30"), 802);
    ASSERT_GT(czlonek, 0);
    zamknij(QStringLiteral("RB30"));
    wiersz("RB30", czlonek, "G", "083", 100, 80, 0, "0");
    wiersz("RB30", czlonek, "W", "010", 5, 6);
    ASSERT_GT(nowy(QStringLiteral("RB30"), 801), 0);
    auto f = forma(QStringLiteral("RB30"));
    ASSERT_TRUE(f->Zbiorcze);
    f->Przelicz_Zbiorcze(false);
    EXPECT_EQ(kody(*f, "TblA"), QStringList{"G083"});
    EXPECT_DOUBLE_EQ(komorka(*f, "TblA1", "H", "", "R4").toDouble(), 80);
    EXPECT_DOUBLE_EQ(komorka(*f, "TblC", "W", "070", "R4").toDouble(), 6);
    EXPECT_TRUE(f->Sterownik().Zmieniony());
    // Approval waits for the members.
    dialogs->clear();
    EXPECT_FALSE(f->MoznaZatwierdzic());
    EXPECT_TRUE(komunikaty().value(0).startsWith("Nie można zamknąć sprawozdania sumarycznego"));
    zamknijSesje(f, QStringLiteral("RB30"));
}

// The row labels the summaries read, in the period given.
TEST_F(FormularzRb3x, RowLabelsOfRb30AndRb31)
{
    const OkresRb3x stary = OkresRb3x::Dla(QDate(2005, 6, 30)), nowy2018 = OkresRb3x::Dla(QDate(2018, 12, 31));
    EXPECT_EQ(InpRB30JB::OpisPozycji(nowy2018, "Z", "102"), QStringLiteral("Podatek VAT od otrzymanych dotacji przedmiotowych"));
    EXPECT_EQ(InpRB30JB::OpisPozycji(stary, "W", "050"), QStringLiteral("Zobowiązania i inne rozliczenia"));
    EXPECT_TRUE(InpRB30JB::OpisPozycji(nowy2018, "W", "050").isEmpty());
    EXPECT_TRUE(InpRB30JB::OpisPozycji(nowy2018, "G", "083").isEmpty());
    EXPECT_EQ(InpRB31JB::OpisPozycji(stary, "W", "070"), QStringLiteral("Stan środków obrotowych netto"));
    EXPECT_TRUE(InpRB31JB::OpisPozycji(stary, "W", "021").isEmpty());
    EXPECT_EQ(InpRB31JB::OpisPozycji(nowy2018, "S", "100"), QStringLiteral("Wynik finansowy brutto  (H - N)"));
}

// The export of every unit's report of the section and chapter saves what
// was typed first; a sheet is named by the unit cut to 31 characters and
// cleaned of []:*?/\; the amounts are numbers whatever the locale.
TEST_F(FormularzRb3x, ExportOfAllUnitsSavesFirstAndNamesSheetsSafely)
{
    wykonaj("UPDATE JBOBS SET NAZWA_S=? WHERE ID_JB=?",
            {QStringLiteral("Zakład [Gosp.]: *Komunalna?/Obsługa\\Szkół nr 12"), kJb});
    const int id = nowy(QStringLiteral("RB30"));
    ASSERT_GT(id, 0);
    auto f = forma(QStringLiteral("RB30"));
    wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "0"}, {"R1", 10.0}, {"R4", 4567.89}});
    EXPECT_EQ(liczba("SELECT COUNT(*) FROM JBRB30 WHERE IDSPRAW=?", {id}), 0);
    QTemporaryDir dir;
    const QString plik = dir.filePath("wszystkie.xlsx");
    f->SzablonXlsx = odczyt_xlsx::szablon();
    dialogs->answerFile(plik);
    ASSERT_EQ(f->EksportXlsxRb3x(), plik) << komunikaty().join('|').toStdString();
    EXPECT_DOUBLE_EQ(zapisane("RB30", id, "G", "083", "R4"), 4567.89);
    const QJsonObject o = odczyt_xlsx::komorki(plik);
    ASSERT_FALSE(o.contains("blad")) << o.value("blad").toString().toStdString();
    const QJsonArray arkusze = o.value("arkusze").toArray();
    ASSERT_EQ(arkusze.size(), 1);
    const QString nazwa = arkusze.first().toString();
    EXPECT_LE(nazwa.size(), 31) << nazwa.toStdString();
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        EXPECT_FALSE(nazwa.contains(c)) << nazwa.toStdString();
    EXPECT_TRUE(nazwa.startsWith(QStringLiteral("100 Zakład"))) << nazwa.toStdString();
    bool jest = false;
    for (const QJsonValue &a : o.value("komorki").toObject())
        for (const QJsonValue &k : a.toObject())
            jest = jest || (k.isDouble() && std::abs(k.toDouble() - 4567.89) < 0.005);
    EXPECT_TRUE(jest);
    // The form shows the unit's report again.
    EXPECT_EQ(kody(*f, "TblA"), QStringList{"G083"});
    zamknijSesje(f, QStringLiteral("RB30"));
}

// The print button's drop-down serves the periods of the 2010 forms: its 2009
// item prints the template in its version for the end of 2009 (the fourth
// quarter of year "09"), its e-signed item the e-signed template of the
// period. Rb-31 has no 2009 item; before 2010 there is no drop-down.
TEST_F(FormularzRb3x, The2009PrintoutTakesTheTemplateVersionOfTheEndOf2009)
{
    QStringList szukane;
    SzablonyWydrukow::UstawWyszukiwanieWersji([&szukane](const QString &obiekt, const QString &rok, const QString &okres,
                                                          const QDate &) {
        szukane << obiekt + QLatin1Char('|') + rok + QLatin1Char('|') + okres;
        return obiekt;
    });
    struct Przywroc {
        ~Przywroc() { SzablonyWydrukow::UstawWyszukiwanieWersji(nullptr); }
    } przywroc;
    {
        ASSERT_GT(nowy(QStringLiteral("RB30")), 0);
        auto f = forma(QStringLiteral("RB30"));
        QAction *wersja2009 = f->findChild<QAction *>(QStringLiteral("Podgldwydruku_konga"));
        ASSERT_NE(wersja2009, nullptr);
        EXPECT_EQ(wersja2009->text(), QStringLiteral("Podgląd wydruku/wydruk sprawozdania - wersja 2009r."));
        EXPECT_TRUE(wersja2009->isVisible());
        EXPECT_NE(f->btnView->menu(), nullptr);
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = podglad_testowy::Przechwytuj(podglady);
        wersja2009->trigger();
        okno = nullptr;
        ASSERT_FALSE(szukane.isEmpty());
        EXPECT_EQ(szukane.last(), QStringLiteral("jb_frSprRB30.frf|09|4"));
        // The database names no version: the type's own form of 2009, with its
        // symbol and without the rows of later years.
        EXPECT_TRUE(f->frReport1.PlikZaladowany().endsWith(QStringLiteral("jb_frSprRB30_2009.frf")))
            << f->frReport1.PlikZaladowany().toStdString();
        podglady = podgladyFormularza(okno, *f, f->frReport1.PlikZaladowany());
        ASSERT_EQ(podglady.size(), 1);
        EXPECT_TRUE(podglady.last().teksty().contains(QStringLiteral("Rb-30")));
        EXPECT_FALSE(podglady.last().teksty().contains(QStringLiteral("Rb-30S")));
        EXPECT_FALSE(podglady.last().teksty().contains(QStringLiteral("T 140")));
        szukane.clear();
        okno = podglad_testowy::Przechwytuj(podglady);
        f->BtnViewClick();
        okno = nullptr;
        ASSERT_FALSE(szukane.isEmpty());
        EXPECT_EQ(szukane.last(), QStringLiteral("jb_frSprRB30.frf|") + kontekst.ROK + QLatin1Char('|') + kontekst.OKRES);
        EXPECT_TRUE(f->frReport1.PlikZaladowany().endsWith(QStringLiteral("/jb_frSprRB30.frf")))
            << f->frReport1.PlikZaladowany().toStdString();
        podglady = podgladyFormularza(okno, *f, f->frReport1.PlikZaladowany());
        ASSERT_EQ(podglady.size(), 1);
        EXPECT_TRUE(podglady.last().teksty().contains(QStringLiteral("T 140")));
        zamknijSesje(f, QStringLiteral("RB30"));
    }
    // A version the database names goes before the type's own.
    {
        SzablonyWydrukow::UstawWyszukiwanieWersji([](const QString &obiekt, const QString &rok, const QString &, const QDate &) {
            return rok == QLatin1String("09") ? QStringLiteral("jb_frSprRB30_epodpis.frf") : obiekt;
        });
        ASSERT_GT(nowy(QStringLiteral("RB33")), 0);
        auto f = forma(QStringLiteral("RB33"));
        EXPECT_EQ(f->PlikWydruku(QStringLiteral("jb_frSprRB33.frf"), QStringLiteral("09"), QStringLiteral("4")),
                  QStringLiteral("jb_frSprRB30_epodpis.frf"));
        EXPECT_EQ(f->PlikWydruku(QStringLiteral("jb_frSprRB33.frf"), QStringLiteral("10"), QStringLiteral("1")),
                  QStringLiteral("jb_frSprRB33.frf"));
        EXPECT_EQ(f->PlikWydruku(QStringLiteral("jb_frSprRB33_epodpis.frf"), QStringLiteral("08"), QStringLiteral("4")),
                  QStringLiteral("jb_frSprRB33_epodpis.frf"));
        SzablonyWydrukow::UstawWyszukiwanieWersji([&szukane](const QString &obiekt, const QString &rok, const QString &okres,
                                                              const QDate &) {
            szukane << obiekt + QLatin1Char('|') + rok + QLatin1Char('|') + okres;
            return obiekt;
        });
        EXPECT_EQ(f->PlikWydruku(QStringLiteral("jb_frSprRB33.frf"), QStringLiteral("09"), QStringLiteral("4")),
                  QStringLiteral("jb_frSprRB33_2009.frf"));
        zamknijSesje(f, QStringLiteral("RB33"));
    }
    // Rb-32 prints its templates by their own names, never looked up among the versions.
    {
        ASSERT_GT(nowy(QStringLiteral("RB32")), 0);
        auto g = forma(QStringLiteral("RB32"));
        szukane.clear();
        EXPECT_EQ(g->PlikWydruku(QStringLiteral("jb_frSprRB32.frf"), QStringLiteral("05"), QStringLiteral("4")),
                  QStringLiteral("jb_frSprRB32.frf"));
        EXPECT_TRUE(szukane.isEmpty());
        EXPECT_EQ(g->btnView->text(), QStringLiteral("Podgląd"));
        zamknijSesje(g, QStringLiteral("RB32"));
    }
    // Rb-31 prints through "Podgląd" without a drop-down, also where the
    // 2010 forms give the others theirs: the e-signed printout is "E-Podpis".
    {
        const int podpis = Konfiguracja().Podpis;
        Konfiguracja().Podpis = 0;
        ASSERT_GT(nowy(QStringLiteral("RB31")), 0);
        auto f = forma(QStringLiteral("RB31"));
        EXPECT_EQ(f->findChild<QAction *>(QStringLiteral("Podgldwydruku_konga")), nullptr);
        EXPECT_NE(f->findChild<QAction *>(QStringLiteral("ActionPodpis")), nullptr);
        EXPECT_EQ(f->btnView->text(), QStringLiteral("Podgląd"));
        EXPECT_EQ(f->btnView->menu(), nullptr);
        EXPECT_TRUE(f->EPodpisDrukButton->isVisibleTo(f.get()));
        EXPECT_TRUE(f->EPodpisDrukButton->isEnabled());
        zamknijSesje(f, QStringLiteral("RB31"));
        ASSERT_GT(nowy(QStringLiteral("RB33")), 0);
        auto g = forma(QStringLiteral("RB33"));
        EXPECT_NE(g->btnView->menu(), nullptr);
        zamknijSesje(g, QStringLiteral("RB33"));
        Konfiguracja().Podpis = podpis;
    }
    {
        okres(QStringLiteral("09"), QStringLiteral("4"));
        ASSERT_GT(nowy(QStringLiteral("RB30")), 0);
        auto f = forma(QStringLiteral("RB30"));
        QAction *wersja2009 = f->findChild<QAction *>(QStringLiteral("Podgldwydruku_konga"));
        ASSERT_NE(wersja2009, nullptr);
        EXPECT_FALSE(wersja2009->isVisible());
        EXPECT_EQ(f->btnView->menu(), nullptr);
        zamknijSesje(f, QStringLiteral("RB30"));
    }
}

// The remark memo: in Rb-30 entering the lower grid shows the remark of its
// row; in Rb-31 the memo follows the tab only and keeps showing the upper
// grid's current row.
TEST_F(FormularzRb3x, TheRemarkMemoFollowsTheGridEnteredExceptInRb31)
{
    for (const char *typ : {"RB30", "RB31"}) {
        SCOPED_TRACE(typ);
        const QString t = QString::fromLatin1(typ);
        ASSERT_GT(nowy(t), 0);
        auto f = forma(t);
        wpiszWiersz(*f, "TblA", "G", "083", {{"PAR4", "0"}, {"R4", 1.0}, {"UWAGI", QStringLiteral("górny")}});
        wpiszWiersz(*f, "TblA1", "H", "", {{"UWAGI", QStringLiteral("dolny")}});
        QApplication::setActiveWindow(f.get());
        f->Siatka(QStringLiteral("TblA"))->setFocus();
        QApplication::processEvents();
        db::DataGrid *dolna = f->Siatka(QStringLiteral("TblA1"));
        dolna->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(dolna->hasFocus());
        EXPECT_EQ(f->Uwagi->toPlainText(), t == QLatin1String("RB30") ? QStringLiteral("dolny") : QStringLiteral("górny"));
        zamknijSesje(f, t);
    }
}

// Each version of the Rb-30 and Rb-33 printouts that a new installation's
// database names (the forms up to 2009; Rb-34's has its own fixture), printed from a saved
// report of the fourth quarter of 2009 through the form's print button, the
// versions looked up as the session does: the version's file is the one laid
// out, and the report's amount is on it.
TEST_F(FormularzRb3x, EachVersionANewInstallationNamesPrintsASavedReportOfItsPeriod)
{
    const WersjeWydrukowZBazy wersjeZBazy(baza());
    const auto wersje = testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM "
                                                                       "S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU IN ('jb_frSprRB30.frf', "
                                                                       "'jb_frSprRB33.frf') ORDER BY NAZWAOBIEKTU"));
    ASSERT_EQ(wersje.size(), 2);
    const QDate koniec(2009, 12, 31);
    okres(QStringLiteral("09"), QStringLiteral("4"));
    int n = 0;
    for (const QVariantList &v : wersje) {
        const QString obiekt = v.value(0).toString().trimmed(), plik = v.value(1).toString().trimmed();
        SCOPED_TRACE(plik.toStdString());
        ASSERT_LE(v.value(2).toDate(), koniec);
        ASSERT_GE(v.value(3).toDate(), koniec);
        const QString typ = obiekt.mid(8, 4).toUpper();   // "jb_frSprRB30.frf" -> "RB30"
        ASSERT_GT(nowy(typ), 0) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = forma(typ);
        // An amount of this report alone, keyed and saved.
        const int grosze = 123456 + 11111 * ++n;
        wpiszWiersz(*f, QStringLiteral("TblA"), QStringLiteral("G"), QStringLiteral("083"),
                    {{"PAR4", "0"}, {"R1", 2000.0}, {"R4", grosze / 100.0}});
        f->Sterownik().ZapiszDaneSprawozdania(false);
        const QString kwota = QStringLiteral("%1 %2,%3")
                                  .arg(grosze / 100000)
                                  .arg(grosze / 100 % 1000, 3, 10, QLatin1Char('0'))
                                  .arg(grosze % 100, 2, 10, QLatin1Char('0'));
        // The print button takes the template of the report's period (the
        // addressee's question left unanswered), the frame's print action
        // lays it out over the saved report.
        f->BtnViewClick();
        const QString zaladowany = QFileInfo(f->frReport1.PlikZaladowany()).fileName();
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, f->frReport1.PlikZaladowany());
        ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zaladowany, plik);
        const QString tekst = podglad_testowy::TekstStron(podglady.first());
        EXPECT_TRUE(tekst.contains(kwota)) << kwota.toStdString() << "\n" << tekst.toStdString();
        zamknijSesje(f, typ);
    }
}
