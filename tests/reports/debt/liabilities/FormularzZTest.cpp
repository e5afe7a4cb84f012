// The liabilities form of periods from 2008 over a session of the family, on
// both storages: the tabs and sections of a period, the sums typed into the
// cells in automatic and manual mode, an approved version, the contracts'
// date checks and numbers, the units list outside the annual report, saving
// on close, a group's recount, the workbook of the open report and of every
// unit, and the opener.
#include "BazaZobowiazan.h"
#include "../../framework/formularz/ArkuszeTestu.h"
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/debt/liabilities/InpZ21JB.h"
#include "reports/debt/liabilities/Rejestracja.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

constexpr int kGrupa = 90001;

class FormularzZ : public BazaZobowiazan {
protected:
    // The session of the unit's report opened and the form shown.
    std::unique_ptr<TFrmInpZ21JB> pokaz(bool zBufora = false)
    {
        EXPECT_TRUE(otworz(QStringLiteral("Z"))) << komunikaty().join(QLatin1Char('|')).toStdString();
        if (!sesyjny())
            return nullptr;
        auto f = std::make_unique<TFrmInpZ21JB>(*SesjaSprawozdania::Biezaca(), *sesyjny());
        f->Sterownik().ZBufora = zBufora;
        f->JednostkaGrupowa = f->Logika().JednostkaGrupowa();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        return pokazany(std::move(f));
    }
    void zamknijSesje(std::unique_ptr<TFrmInpZ21JB> &f) { SesjaTestowa::zamknijSesje(f, QStringLiteral("Z")); }
    double kwota(const char *pole) { return sesyjny()->MemZ2->fieldByName(QString::fromLatin1(pole)).asFloat(); }
    static bool widoczna(const TFrmInpZ21JB &f, QWidget *strona) { return f.PCtrl->isTabVisible(f.PCtrl->indexOf(strona)); }
};

TEST_F(FormularzZ, TheTabsAndSectionsFollowThePeriod)
{
    const struct {
        const char *rok, *okres;
        bool c, e, f, umowy, c2, wierszUnijny;
    } przypadki[] = {
        {"04", "4", false, false, false, true, false, true},
        {"09", "4", true, false, false, true, false, true},
        {"10", "1", true, true, false, true, false, false},
        {"13", "3", true, true, false, true, false, false},
        {"13", "4", true, true, true, false, true, false},
        {"13", "L", true, true, false, false, true, false},
    };
    for (const auto &p : przypadki) {
        const QString rok = QString::fromLatin1(p.rok), kod = QString::fromLatin1(p.okres);
        const std::string opis = std::string(p.rok) + "/" + p.okres;
        okres(rok, kod);
        raport(kJb, 0, true, QStringLiteral("Z"), kod, rok);
        auto f = pokaz();
        ASSERT_TRUE(f) << opis;
        EXPECT_TRUE(widoczna(*f, f->TabA) && widoczna(*f, f->TabB)) << opis;
        EXPECT_EQ(widoczna(*f, f->TabC), p.c) << opis;
        EXPECT_EQ(widoczna(*f, f->TabD), p.c) << opis;
        EXPECT_EQ(widoczna(*f, f->TabE), p.e) << opis;
        EXPECT_EQ(widoczna(*f, f->TabF), p.f) << opis;
        EXPECT_EQ(f->PanelUmowy->isVisibleTo(f->TabD), p.umowy) << opis;
        EXPECT_EQ(f->PanelDSumy->isVisibleTo(f->TabD), !p.umowy) << opis;
        EXPECT_EQ(f->PanelC2->isVisibleTo(f->TabC), p.c2) << opis;
        EXPECT_EQ(f->LblC1->isVisibleTo(f->TabC), p.c2) << opis;
        for (QWidget *w : std::as_const(f->WierszUnijnyC1))
            EXPECT_EQ(w->isVisibleTo(f->TabC), p.wierszUnijny) << opis << " " << w->objectName().toStdString();
        // From mid-2006 on the co-financing from the state budget is not keyed.
        const bool kpb1 = rok < QLatin1String("06");
        EXPECT_EQ(f->Komorka(QStringLiteral("KPB1"))->isVisibleTo(f->TabC), kpb1) << opis;
        EXPECT_EQ(f->XKPB1->isVisibleTo(f->TabC), !kpb1) << opis;
        EXPECT_EQ(f->windowTitle().left(4), QStringLiteral("Rb-Z"));
        zamknijSesje(f);
    }
}

TEST_F(FormularzZ, AutomaticSumsFillTheSumCellsAndManualOnesAreCheckedInRed)
{
    raport(kJb, 0);
    auto f = pokaz();
    ASSERT_TRUE(f);
    // Automatic: the sum cells are yellow and closed, the others white and open.
    QLineEdit *suma = f->Komorka(QStringLiteral("E"));
    EXPECT_TRUE(suma->isReadOnly());
    EXPECT_FALSE(suma->isEnabled());
    EXPECT_EQ(f->TloKomorki(QStringLiteral("E")), QColor(Qt::yellow));
    EXPECT_EQ(f->TloKomorki(QStringLiteral("E11KR")), QColor(Qt::white));
    // A closed sum cell stays legible: its text colour is set, not the pale one
    // of disabled controls, with a contrast of at least 4.5:1 on its background.
    {
        const auto m = QRegularExpression(QStringLiteral("(?<![-\\w])color: (#[0-9a-f]{6})")).match(suma->styleSheet());
        ASSERT_TRUE(m.hasMatch()) << suma->styleSheet().toStdString();
        const auto jasnosc = [](const QColor &c) {
            const auto k = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * k(c.redF()) + 0.7152 * k(c.greenF()) + 0.0722 * k(c.blueF());
        };
        const double a = jasnosc(QColor(m.captured(1))), b = jasnosc(f->TloKomorki(QStringLiteral("E")));
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5);
    }
    EXPECT_FALSE(f->Komorka(QStringLiteral("E11KR"))->isReadOnly());
    EXPECT_FALSE(f->ButtonSum->isEnabled());
    EXPECT_EQ(f->RxSwAutoSum->toolTip(), QStringLiteral("Sumuj ręcznie"));

    wpisz(*f, "E11KR", QStringLiteral("10"));
    for (const char *p : {"E11KR", "E11KF", "E11KO", "E11", "E1KR", "E1KF", "E1KO", "E1", "EKR", "EKF", "EKO", "E"})
        EXPECT_DOUBLE_EQ(kwota(p), 10.0) << p;
    EXPECT_DOUBLE_EQ(kwota("E2"), 0.0);
    wpisz(*f, "F8U", QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(kwota("F8F"), 2.5);
    EXPECT_DOUBLE_EQ(kwota("F8"), 2.5);

    // Manual: the sum cells open, a wrong sum keeps what was typed and turns red.
    f->RxSwAutoSum->setChecked(false);
    f->RxSwAutoSumClick(false);
    EXPECT_FALSE(suma->isReadOnly());
    EXPECT_TRUE(suma->isEnabled());
    EXPECT_TRUE(f->ButtonSum->isEnabled());
    EXPECT_EQ(f->RxSwAutoSum->toolTip(), QStringLiteral("Sumuj automatycznie"));
    wpisz(*f, "E", QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(kwota("E"), 7.0);
    EXPECT_TRUE(f->BlednaSuma(QStringLiteral("E")));
    EXPECT_FALSE(f->BlednaSuma(QStringLiteral("EKO")));
    EXPECT_TRUE(f->Komorka(QStringLiteral("E"))->styleSheet().contains(QStringLiteral("#ff0000")));
    wpisz(*f, "F2R", QStringLiteral("1"));   // tab B leaves tab A's marks alone
    EXPECT_TRUE(f->BlednaSuma(QStringLiteral("E")));
    EXPECT_TRUE(f->BlednaSuma(QStringLiteral("F2F")));

    // Back to automatic only when the user agrees.
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    f->RxSwAutoSum->setChecked(true);
    f->RxSwAutoSumClick(true);
    EXPECT_TRUE(komunikaty().value(0).startsWith(QStringLiteral("Przełączenie sumowania w tryb automatyczny")));
    EXPECT_FALSE(f->RxSwAutoSum->isChecked());
    EXPECT_DOUBLE_EQ(kwota("E"), 7.0);
    dialogs->answer(ui::Button::Yes);
    f->RxSwAutoSum->setChecked(true);
    f->RxSwAutoSumClick(true);
    EXPECT_DOUBLE_EQ(kwota("E"), 10.0);
    EXPECT_DOUBLE_EQ(kwota("F2F"), 1.0);
    EXPECT_FALSE(f->BlednaSuma(QStringLiteral("E")));
    EXPECT_TRUE(suma->isReadOnly());
    zamknijSesje(f);
}

// A refresh of the state (another version, approval, correction...) shows
// the sum cells as computed ones again and offers manual sums; the switch
// stays where the user put it.
TEST_F(FormularzZ, ARefreshInManualModeShowsTheSumCellsComputedAgain)
{
    raport(kJb, 0);
    auto f = pokaz();
    ASSERT_TRUE(f);
    QLineEdit *suma = f->Komorka(QStringLiteral("E"));
    f->RxSwAutoSum->setChecked(false);
    f->RxSwAutoSumClick(false);
    ASSERT_FALSE(suma->isReadOnly());
    ASSERT_EQ(f->RxSwAutoSum->toolTip(), QStringLiteral("Sumuj automatycznie"));
    f->Sterownik().OdswiezStan();
    EXPECT_TRUE(suma->isReadOnly());
    EXPECT_FALSE(suma->isEnabled());
    EXPECT_EQ(f->TloKomorki(QStringLiteral("E")), QColor(Qt::yellow));
    EXPECT_TRUE(f->Komorka(QStringLiteral("F2F"))->isReadOnly());
    EXPECT_EQ(f->RxSwAutoSum->toolTip(), QStringLiteral("Sumuj ręcznie"));
    EXPECT_TRUE(f->RxSwAutoSum->isEnabled());
    EXPECT_FALSE(f->RxSwAutoSum->isChecked());
    EXPECT_FALSE(f->ButtonSum->isEnabled());
    // The cells that are not sums stay open.
    EXPECT_FALSE(f->Komorka(QStringLiteral("E11KR"))->isReadOnly());
    zamknijSesje(f);
}

// The caption is the report's symbol and the unit; "Druk" prints at once
// (no empty drop-down); the navigator deletes rows on the lists' tabs only.
TEST_F(FormularzZ, TheCaptionPrintButtonAndNavigatorAreTheFormsOwn)
{
    const struct {
        const char *rok, *okres;
    } okresy[] = {{"13", "3"}, {"13", "4"}};
    for (const auto &o : okresy) {
        SCOPED_TRACE(o.okres);
        okres(QString::fromLatin1(o.rok), QString::fromLatin1(o.okres));
        raport(kJb, 0, true, QStringLiteral("Z"), QString::fromLatin1(o.okres), QString::fromLatin1(o.rok));
        auto f = pokaz();
        ASSERT_TRUE(f);
        QString tytul;
        uRTUtilsJB::NazwaSprawozdania(QStringLiteral("Z"), tytul, true);
        EXPECT_EQ(f->windowTitle(), tytul);
        EXPECT_EQ(f->btnView->text(), QStringLiteral("Druk"));
        EXPECT_EQ(f->btnView->menu(), nullptr);
        EXPECT_EQ(f->BtnViewEPodpis->text(), QStringLiteral("E-Podpis"));
        auto *usun = f->DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavDelete"));
        ASSERT_TRUE(usun);
        const struct {
            QWidget *strona;
            bool usuwanie;
        } strony[] = {{f->TabA, false}, {f->TabD, true}, {f->TabB, false}, {f->TabF, true}, {f->TabC, false}};
        for (const auto &s : strony) {
            if (!widoczna(*f, s.strona) || (s.strona == f->TabD && !f->PanelUmowy->isVisibleTo(f->TabD)))
                continue;
            f->PCtrl->setCurrentWidget(s.strona);
            EXPECT_EQ(usun->isVisibleTo(f.get()), s.usuwanie) << s.strona->objectName().toStdString();
        }
        zamknijSesje(f);
    }
}

TEST_F(FormularzZ, AnApprovedVersionIsOnlyLookedAtAndItsSumsChecked)
{
    const int id = raport(kJb, 0, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("19"), QDate(2020, 2, 1));
    wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E11KR", 10.0}, {"E11KF", 3.0}, {"F2R", 1.0}});
    auto f = pokaz();
    ASSERT_TRUE(f);
    for (const char *p : {"E11KR", "E", "F2R", "KPB", "KP_C1"}) {
        EXPECT_TRUE(f->Komorka(QString::fromLatin1(p))->isReadOnly()) << p;
        EXPECT_FALSE(f->Komorka(QString::fromLatin1(p))->isEnabled()) << p;
    }
    EXPECT_EQ(f->TloKomorki(QStringLiteral("E11KR")), QColor(Qt::white));   // tab A stays readable
    EXPECT_TRUE(sesyjny()->MemZ2->readOnly());
    EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
    EXPECT_FALSE(f->RxSwAutoSum->isEnabled());
    EXPECT_TRUE(f->ButtonSum->isEnabled());
    EXPECT_EQ(f->ButtonSum->toolTip(), QStringLiteral("Sprawdź sumy"));
    EXPECT_TRUE(f->GridZB->readOnly());

    // The sums are only checked: nothing changes, the wrong ones turn red.
    f->PCtrl->setCurrentWidget(f->TabA);
    f->ButtonSumClick();
    EXPECT_DOUBLE_EQ(kwota("E11KF"), 3.0);
    for (const char *p : {"E11KF", "E11KO", "E1KR"})
        EXPECT_TRUE(f->BlednaSuma(QString::fromLatin1(p))) << p;
    EXPECT_FALSE(f->BlednaSuma(QStringLiteral("E")));   // 0 of parts that are all 0
    f->PCtrl->setCurrentWidget(f->TabB);
    f->ButtonSumClick();
    EXPECT_TRUE(f->BlednaSuma(QStringLiteral("F2F")));
    zamknijSesje(f);
}

TEST_F(FormularzZ, AnImportBufferLookChangesNothing)
{
    raport(kJb, 0);
    auto f = pokaz(true);
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->btnUsunSpr->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnKor->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnZakoncz->isVisibleTo(f.get()));
    EXPECT_TRUE(f->Komorka(QStringLiteral("E11KR"))->isReadOnly());
    EXPECT_TRUE(f->Komorka(QStringLiteral("F12I"))->isReadOnly());
    zamknijSesje(f);
}

TEST_F(FormularzZ, ContractsAreRefusedWithTheOffendingColumnAndNumberedInOrder)
{
    okres(QStringLiteral("12"), QStringLiteral("4"));
    raport(kJb, 0, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("12"));
    auto f = pokaz();
    ASSERT_TRUE(f);
    db::MemTable &zb = *sesyjny()->MemZ2ZB;
    auto umowa = [&zb](const QDate &p, const QDate &s, const QDate &z) {
        if (!zb.isEditing())
            zb.append();
        zb.fieldByName(QStringLiteral("ZBAP")).setAsDate(p);
        zb.fieldByName(QStringLiteral("ZBAS")).setAsDate(s);
        zb.fieldByName(QStringLiteral("ZBAZ")).setAsDate(z);
        zb.fieldByName(QStringLiteral("ZBAN")).setAsFloat(100);
    };
    dialogs->clear();
    umowa(QDate(2012, 6, 1), QDate(2012, 5, 1), QDate(2012, 4, 1));
    EXPECT_THROW(zb.post(), EAbort);
    QApplication::processEvents();   // the refusal is told once the post is over
    EXPECT_TRUE(zb.isEditing());   // the row stays to be mended
    ASSERT_EQ(dialogs->records().size(), 1);
    EXPECT_EQ(dialogs->records().at(0).message.caption, KontrolaDat::TytulKomunikatu());
    EXPECT_EQ(dialogs->records().at(0).message.text,
              QStringLiteral("Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty."));
    EXPECT_EQ(f->PCtrl->currentWidget(), f->TabD);
    const db::Field *kolumna = f->GridZB->dataModel()->field(f->GridZB->currentIndex().column());
    ASSERT_TRUE(kolumna);
    EXPECT_EQ(kolumna->fieldName(), QStringLiteral("ZBAZ"));

    // Equal dates pass; the empty amounts become 0; the rows take 1, 2, ...
    umowa(QDate(2012, 6, 1), QDate(2012, 6, 1), QDate(2012, 6, 1));
    zb.post();
    EXPECT_DOUBLE_EQ(zb.fieldByName(QStringLiteral("ZBBN")).asFloat(), 0.0);
    EXPECT_FALSE(zb.fieldByName(QStringLiteral("ZBBN")).isNull());
    umowa(QDate(2012, 1, 1), QDate(2013, 1, 1), QDate(2014, 1, 1));
    zb.post();
    QStringList lp;
    for (zb.first(); !zb.eof(); zb.next())
        lp << zb.fieldByName(QStringLiteral("LP")).asString();
    EXPECT_EQ(lp, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    zb.first();
    zb.deleteRecord();
    zb.first();
    EXPECT_EQ(zb.fieldByName(QStringLiteral("LP")).asInteger(), 1);
    EXPECT_EQ(zb.fieldByName(QStringLiteral("ZBAZ")).asDate(), QDate(2014, 1, 1));
    zamknijSesje(f);
}

TEST_F(FormularzZ, ClosingSavesEveryTableAndTheUnitsListOnlyInTheYear)
{
    for (const char *kod : {"2", "4"}) {
        const QString k = QString::fromLatin1(kod);
        okres(QStringLiteral("19"), k);
        if (k != QLatin1String("4"))
            jednostka(kJb, QStringLiteral("Szkoła"), QStringLiteral("123456789"), k);
        const int id = raport(kJb, 0, true, QStringLiteral("Z"), k);
        wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 1}, {"LP", QStringLiteral("1")}, {"PARENT", 0}, {"URZAD", QStringLiteral("U")}}, k);
        auto f = pokaz();
        ASSERT_TRUE(f);
        wpisz(*f, "E3KD", QStringLiteral("4"));
        f->accept();
        QApplication::processEvents();
        EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E3KD, E3, E, E42ZF")),
                  QStringList{QStringLiteral("4|4|4|0")}) << kod;
        EXPECT_EQ(zapisane(QStringLiteral("JBZ2KP"), id, QStringLiteral("KPB, KP_D2")), QStringList{QStringLiteral("0|0")}) << kod;
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZ2JEDNOSTKI WHERE IDSPRAW=?"), {id}), k == QLatin1String("4") ? 1 : 0)
            << kod;
        zamknijSesje(f);
    }
}

TEST_F(FormularzZ, AGroupsOpenReportIsRecountedWhenTheUserAgrees)
{
    jednostka(kGrupa, QStringLiteral("Grupa"), QStringLiteral("999999999"), QStringLiteral("4"), QStringLiteral("19"),
              QStringLiteral("G"));
    czlonek(kGrupa, kJb);
    const int czlonkowski = raport(kJb, 0);
    wiersz(QStringLiteral("JBZ2"), czlonkowski, kJb, {{"E3KD", 5.0}, {"E3KO", 5.0}, {"E3", 5.0}, {"E", 5.0}, {"EKO", 5.0}, {"EKD", 5.0}});
    kontekst.ID_JB = kGrupa;
    const int id = raport(kGrupa, 0);
    wiersz(QStringLiteral("JBZ2"), id, kGrupa, {{"E3KD", 1.0}});
    dialogs->answer(ui::Button::Yes);
    auto f = pokaz();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->JednostkaGrupowa);
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")));
    EXPECT_DOUBLE_EQ(kwota("E3KD"), 5.0);
    EXPECT_DOUBLE_EQ(kwota("E"), 5.0);
    f->accept();
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("ID_JB, E3KD, E")), QStringList{QStringLiteral("90001|5|5")});
    zamknijSesje(f);

    // An approved group report is not offered the recount.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 2, 1)), id});
    dialogs->clear();
    f = pokaz();
    ASSERT_TRUE(f);
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")));
    zamknijSesje(f);
}

TEST_F(FormularzZ, KeysPastAGroupsEdgesTurnThePage)
{
    okres(QStringLiteral("14"), QStringLiteral("4"));
    jednostka(kJb, QStringLiteral("Szkoła"), QStringLiteral("123456789"), QStringLiteral("4"), QStringLiteral("14"));
    raport(kJb, 0, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("14"));
    auto f = pokaz();
    ASSERT_TRUE(f);
    auto klawisz = [&f](const char *pole, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return BazaZobowiazan::klawisz(*f, pole, k, m);
    };
    // Past the last cell of tab A: tab B; before its first cell: nothing.
    EXPECT_EQ(klawisz("E42ZF", Qt::Key_Down), f->TabB);
    EXPECT_EQ(klawisz("E42ZF", Qt::Key_Return), f->TabB);
    EXPECT_EQ(klawisz("E", Qt::Key_Up), f->TabA);
    // Before tab B's first cell: tab A again.
    EXPECT_EQ(klawisz("F2", Qt::Key_Up), f->TabA);
    // Past the last C1 cell of a period from October 2013: the C2 panel, on the same page.
    EXPECT_EQ(klawisz("KPI1D", Qt::Key_Down), f->TabC);
    EXPECT_EQ(f->focusWidget(), f->Komorka(QStringLiteral("KP_C1")));
    // Past the last C2 cell: tab D with its two sums; past those: tab E.
    EXPECT_EQ(klawisz("KP_C7", Qt::Key_Return), f->TabD);
    EXPECT_EQ(klawisz("KP_D2", Qt::Key_Down), f->TabE);
    EXPECT_EQ(klawisz("KPB2", Qt::Key_Up), f->TabD);
    zamknijSesje(f);
}

// ---- workbooks ---------------------------------------------------------------------------------------------

using ArkuszeZ = ArkuszeTestu<FormularzZ>;

TEST_F(ArkuszeZ, TheOpenReportsSheetHoldsSectionsAToE)
{
    okres(QStringLiteral("09"), QStringLiteral("4"));
    jednostka(kJb, QStringLiteral("Szkoła"), QStringLiteral("123456789"), QStringLiteral("4"), QStringLiteral("09"));
    const int id = raport(kJb, 1, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("09"));
    wiersz(QStringLiteral("JBZ2"), id, kJb, {{"E", 11.5}, {"E11KR", 1.25}, {"E42ZF", 3.0}, {"F2", 4.0}, {"F12I", 6.0}},
           QStringLiteral("4"), QStringLiteral("09"));
    wiersz(QStringLiteral("JBZ2KP"), id, kJb,
           {{"LP", 1}, {"KPB", 7.0}, {"KPI1D", 8.0}, {"KPB2", 9.0}, {"KPI2", 10.0}, {"KP_C3", 11.0}, {"KP_C7", 12.0}, {"KP_D2", 13.0}},
           QStringLiteral("4"), QStringLiteral("09"));
    auto f = pokaz();
    ASSERT_TRUE(f);
    const QString cel = m_folder.filePath(QStringLiteral("z.xlsx"));
    dialogs->answerFile(cel);
    EXPECT_EQ(f->EksportXlsx(), cel);
    // The save dialog's proposal, then where the workbook went.
    ASSERT_GE(dialogs->records().size(), 2);
    EXPECT_EQ(dialogs->records().at(dialogs->records().size() - 2).file.fileName, QStringLiteral("Zobowiazania09100.xlsx"));
    EXPECT_EQ(dialogs->records().last().message.text, QStringLiteral("Zapisano plik:\n") + QDir::toNativeSeparators(cel));
    const QJsonObject k = arkusz(cel);
    const struct {
        const char *adres;
        const char *tekst;
    } teksty[] = {
        {"A1", "METRYKA"},
        {"B5", "Korekta 1"},
        {"A8", "A. Zobow. wg tytułów dłużnych"},
        {"B9", "Kwota zadłużenia ogółem(kol. 3+15)"},
        {"Q9", "pozostałe podmioty zagraniczne"},
        {"A10", "ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"},
        {"A12", "krótkotermionowe"},
        {"A20", "pozostałe"},
        {"A21", "B. Poręczenia i gwaranc."},
        {"H22", "pozostałe podmioty"},
        {"A25", "wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"},
        {"A28", "Ogółem kredyty i pożyczki, z tego:"},
        {"A30", "C2. Dodatkowe dane uzupełniające"},
        {"A33", "2. Przejęte zadłużenie SPZOZ na koniec okresu sprawozdawczego"},
        {"A36", "D. Zobow. z umów na lata nast.."},
        {"A39", "krótkoterminowe zobowiązania zrestrukturyzowane"},
        {"A40", "E. Zobow. z ods jed. z osob.prawną"},
        {"A42", "Wartość odsetek"},
    };
    for (const auto &t : teksty)
        EXPECT_EQ(tekst(k, t.adres), QString::fromUtf8(t.tekst)) << t.adres;
    EXPECT_TRUE(tekst(k, "A26").startsWith(QStringLiteral("C1. Kredyty i pożyczki")));
    // The amounts as stored; the totals as the rows give them, computed
    // before the sheet is written (the stored E and F2 disagreed with their
    // rows): E the sum of E1.1 and E4.2 (its total and its "ogółem"
    // column), F2 of its parts, none of which is stored.
    const struct {
        const char *adres;
        double kwota;
    } kwoty[] = {
        {"B10", 4.25}, {"E12", 1.25}, {"Q20", 3.0}, {"B23", 0.0}, {"H25", 6.0},  {"B28", 7.0},  {"E29", 8.0},
        {"C33", 11.0}, {"C35", 12.0}, {"B39", 13.0}, {"B42", 9.0}, {"D42", 10.0}, {"C10", 1.25},
    };
    for (const auto &p : kwoty)
        EXPECT_DOUBLE_EQ(liczba(k, p.adres), p.kwota) << p.adres;
    EXPECT_FALSE(k.contains(QStringLiteral("B33")));   // no plan for the taken-over debt
    zamknijSesje(f);
}

TEST_F(ArkuszeZ, EveryUnitsSheetAfterWhatWasTypedIsSaved)
{
    jednostka(101, QStringLiteral("Szkoła A"), QStringLiteral("111111111"));
    jednostka(102, QStringLiteral("Szkoła B"), QStringLiteral("222222222"));
    const int id = raport(kJb, 0);
    const int a = raport(101, 0);
    raport(102, -1);   // registered only: no sheet
    wiersz(QStringLiteral("JBZ2"), a, 101, {{"E3KD", 2.0}});
    wiersz(QStringLiteral("JBZ2KP"), a, 101, {{"LP", 1}, {"KP_D1", 4.0}});
    auto f = pokaz();
    ASSERT_TRUE(f);
    wpisz(*f, "E3KD", QStringLiteral("9"));
    const QString cel = m_folder.filePath(QStringLiteral("wszystkie.xlsx"));
    dialogs->answerFile(cel);
    EXPECT_EQ(f->EksportXlsxWszystkie(), cel);
    // What was typed was saved before the other units' reports passed through the module.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E3KD")), QStringList{QStringLiteral("9")});
    const QJsonObject pierwszy = arkusz(cel, 0);
    ASSERT_EQ(m_arkusze.size(), 2);
    EXPECT_TRUE(m_arkusze.at(0).toString().startsWith(QStringLiteral("100 ")));
    EXPECT_TRUE(m_arkusze.at(1).toString().startsWith(QStringLiteral("101 ")));
    EXPECT_DOUBLE_EQ(liczba(pierwszy, "N17"), 9.0);
    const QJsonObject drugi = arkusz(cel, 1);
    EXPECT_DOUBLE_EQ(liczba(drugi, "N17"), 2.0);
    EXPECT_DOUBLE_EQ(liczba(drugi, "B38"), 4.0);
    // The form shows its own unit's report again.
    EXPECT_EQ(sesyjny()->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);
    EXPECT_DOUBLE_EQ(kwota("E3KD"), 9.0);
    zamknijSesje(f);
}

// ---- the opener ----------------------------------------------------------------------------------------------

// A finding of Rb-Z names its cell as the form shows it and as the rule's
// own text begins ("E2.2 kol.4" for "E22KF"; a rule of a whole row, its row
// "E1.2"), never by the table's field: every shipped rule of the report
// whose text names its cell so.
TEST_F(FormularzZ, AFindingNamesItsCellAsTheRulesTextDoes)
{
    const OpisTypuSprawozdania *z = TypySprawozdan::Opis(QStringLiteral("Z"), true);
    ASSERT_TRUE(z && z->nazwaPolaBledu);
    QFile plik(testing_support::sourceDir() + QStringLiteral("/src/core/schema/seed/JBS_BLEDY.csv"));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly | QIODevice::Text));
    const QRegularExpression wiersz(QStringLiteral("^Z;[^;]*;[^;]*;[^;]*;([^;]*);\"?(E[0-9.]* kol\\.[0-9]+);"));
    int sprawdzonych = 0;
    while (!plik.atEnd()) {
        const QRegularExpressionMatch m = wiersz.match(QString::fromUtf8(plik.readLine()));
        if (!m.hasMatch())
            continue;
        // A rule on a whole row (no column in its field) names the row its text begins with.
        const QString nazwa = z->nazwaPolaBledu(m.captured(1));
        if (nazwa.contains(QLatin1Char(' ')))
            EXPECT_EQ(nazwa, m.captured(2)) << m.captured(1).toStdString();
        else
            EXPECT_TRUE(!nazwa.isEmpty() && m.captured(2).startsWith(nazwa + QLatin1Char(' '))) << m.captured(1).toStdString();
        ++sprawdzonych;
    }
    EXPECT_GT(sprawdzonych, 50);
    // A field of no cell of the form's table is left as it is.
    EXPECT_EQ(z->nazwaPolaBledu(QStringLiteral("F2")), QString());
}

TEST_F(FormularzZ, TheOpenerShowsTheFormAndAlwaysEndsTheSession)
{
    ZarejestrujZobowiazania();
    ASSERT_TRUE(RejestrOtwieraczy::Jest(QStringLiteral("InpZ21JB.OtworzSprawozdanie")));
    // The test's own module for the family (registration replaced the program's).
    zarejestrujRodzine();
    raport(kJb, 0);
    QString tytul;
    okno = [&tytul](QDialog &d) {
        tytul = d.objectName();
        return int(QDialog::Accepted);
    };
    RejestrOtwieraczy::Otworz(QStringLiteral("InpZ21JB.OtworzSprawozdanie"));
    EXPECT_EQ(tytul, QStringLiteral("FrmInpZ21JB"));
    EXPECT_EQ(sesyjny(), nullptr);   // released with the session
    RejestrOtwieraczy::WyczyscWszystkie();
}

} // namespace
