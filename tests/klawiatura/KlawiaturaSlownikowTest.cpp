// The partial-reports dictionary and the budget classification worked at the
// keyboard from the main window's launchers: a unit assigned to a part, its
// end date typed into the list and written by "Zamknij"; a removal given up
// by closing the window otherwise; a failed search answered on the real box;
// a new chapter version keyed with its period fields, the refusals of an
// open operation and of a short code answered on the real boxes.
#include "OknoProgramu.h"

#include "admin/KlasyfB.h"
#include "admin/fmSlownikSprCzast.h"
#include "admin/fmWizGrpPar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using namespace klawiatura;

class KlawiaturaSlownikow : public OknoProgramu {
protected:
    void SetUp() override
    {
        OknoProgramu::SetUp();
    }
    // The main window with partial reports managed here.
    void przygotujCzastkowe()
    {
        Konfiguracja().Czastkowe = true;
        Konfiguracja().CzastkoweEdycja = true;
        przygotuj({});
        if (HasFatalFailure())
            return;
        Konfiguracja().Czastkowe = true;
        Konfiguracja().CzastkoweEdycja = true;
        ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
        sqlSesji("DELETE FROM SPRCZAST_JB");
        sqlSesji("DELETE FROM S_SPRCZAST");
        sqlSesji("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (4, 'Oświata', ?, ?)", {QDate(2010, 1, 1), QDate(2080, 12, 31)});
        sqlSesji("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (5, 'Pomoc społeczna', ?, ?)",
                 {QDate(2010, 1, 1), QDate(2080, 12, 31)});
        sqlSesji("DELETE FROM JBDOP WHERE ID_JB IN (801, 802)");
        for (auto [id, nazwa] : {std::pair{801, "Szkoła Podstawowa nr 8"}, std::pair{802, "Przedszkole nr 2"}})
            sqlSesji("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, REGON, EDYCJA, TYP_JB, DPOCZ, DKON) "
                     "VALUES (?, 7, 0, ?, ?, 'T', 'J', ?, ?)",
                     {id, QString::fromUtf8(nazwa), QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0')), QDate(2010, 1, 1),
                      QDate(2080, 12, 31)});
    }
    // A button's Alt shortcut: the button clicks itself a moment later, as it shows its press.
    static void alt(Qt::Key k)
    {
        nacisnij(k, Qt::AltModifier);
        czekaj(250);
    }
    // Presses the focused button `przycisk` with Space and runs `krok` in the
    // group editor it opens, once that is the active modal window; an editor
    // left open by a failing step is closed. False: none showed.
    static bool wEdytorzeGrupy(QPushButton *przycisk, const std::function<void(TfrmWizGrpPar &)> &krok)
    {
        bool pokazany = false;
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
            auto *e = qobject_cast<TfrmWizGrpPar *>(QApplication::activeModalWidget());
            if (!e || !e->isVisible())
                return;
            zegar.stop();
            pokazany = true;
            QPointer<TfrmWizGrpPar> p(e);
            e->activateWindow();
            czekaj(20);
            krok(*e);
            czekaj(50);
            if (p && p->isVisible())
                p->close();
        });
        zegar.start();
        przycisk->setFocus();
        nacisnij(Qt::Key_Space);
        zegar.stop();
        return pokazany;
    }
    // Tab until `cel` has the focus; false when it never did.
    static bool tabDo(QWidget *cel, int klawiszy = 60)
    {
        for (int i = 0; i < klawiszy && fokus() != cel; ++i)
            nacisnij(Qt::Key_Tab);
        return fokus() == cel;
    }
};

TEST_F(KlawiaturaSlownikow, PartialReportAssignedAndDatedAtTheKeyboard)
{
    przygotujCzastkowe();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworz("btnSlownikSC", QStringLiteral("Słownik sprawozdań cząstkowych"), [&](QWidget &w) {
        auto *okno = qobject_cast<TfrmSlownikSprCzast *>(&w);
        ASSERT_NE(okno, nullptr);
        // A name no part begins with: the refusal on the real box; then "P" finds "Pomoc społeczna".
        okno->edSzukaj->setFocus();
        odpowiedzi->dodaj(QStringLiteral("Błąd wyszukiwania"), QStringLiteral("OK"));
        wpisz(QStringLiteral("X"));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        czekaj(50);
        okno->edSzukaj->setFocus();
        nacisnij(Qt::Key_Backspace);
        wpisz(QStringLiteral("p"));
        EXPECT_EQ(okno->lblNazwa->text(), QStringLiteral("Pomoc społeczna"));
        // A new part keyed on the page "Cząstkowe": "Dodaj", its name, "Zapisz".
        okno->btnDodaj->setFocus();
        nacisnij(Qt::Key_Space);
        EXPECT_EQ(fokus(), okno->edNazwa);
        wpisz(QStringLiteral("Drogi gminne\t"));
        ASSERT_TRUE(tabDo(okno->btnZapisz));
        nacisnij(Qt::Key_Space);
        EXPECT_EQ(okno->lblNazwa->text(), QStringLiteral("Drogi gminne"));
        EXPECT_EQ(okno->grdCzastki->rowCount(), 3);
        EXPECT_GT(okno->BiezacaCzastka(), 5) << "numbered below the parts already there";
        okno->edSzukaj->setFocus();
        wpisz(QStringLiteral("p"));
        // The unit found by its name, assigned with the keyboard.
        okno->strony->setCurrentIndex(1);
        okno->edSzukajUrzad->setFocus();
        wpisz(QStringLiteral("przedszkole nr"));
        ASSERT_EQ(komorka(okno->grdJednostki, okno->grdJednostki->currentRow(), 0), QStringLiteral("802"));
        ASSERT_TRUE(tabDo(okno->btnPrzypisz));
        nacisnij(Qt::Key_Space);
        ASSERT_EQ(okno->grdPrzypisane->rowCount(), 1);
        // Its end date typed into the list.
        okno->grdPrzypisane->setFocus();
        okno->grdPrzypisane->setCurrentCell(0, 4);
        nacisnij(Qt::Key_F2);
        nacisnij(Qt::Key_A, Qt::ControlModifier);
        wpisz(QStringLiteral("30.06.2020\n"));
        czekaj(50);
        EXPECT_EQ(komorka(okno->grdPrzypisane, 0, 4), QStringLiteral("30.06.2020"));
        // A date that is none: refused on the real box, the old one stays.
        okno->grdPrzypisane->setCurrentCell(0, 3);
        nacisnij(Qt::Key_F2);
        nacisnij(Qt::Key_A, Qt::ControlModifier);
        odpowiedzi->dodaj(QStringLiteral("nie jest poprawną datą"), QStringLiteral("OK"));
        wpisz(QStringLiteral("31.02.2020\n"));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        czekaj(50);
        EXPECT_EQ(komorka(okno->grdPrzypisane, 0, 3), QStringLiteral("01.01.2010"));
        EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM SPRCZAST_JB").value(0).value(0).toInt(), 0) << "written before \"Zamknij\"";
        okno->btnZamknij->setFocus();
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return !okno->isVisible(); }));
    }));
    EXPECT_EQ(wierszeSesji("SELECT CZAST, ID_JB, DPOCZ, DKON FROM SPRCZAST_JB"),
              (QList<QVariantList>{{5, 802, QDate(2010, 1, 1), QDate(2020, 6, 30)}}));

    // Removed, then the window closed with Esc: the assignment stays.
    ASSERT_TRUE(otworz("btnSlownikSC", QStringLiteral("Słownik sprawozdań cząstkowych"), [&](QWidget &w) {
        auto *okno = qobject_cast<TfrmSlownikSprCzast *>(&w);
        ASSERT_NE(okno, nullptr);
        okno->edSzukaj->setFocus();
        wpisz(QStringLiteral("pom"));
        okno->strony->setCurrentIndex(1);
        ASSERT_EQ(okno->grdPrzypisane->rowCount(), 1);
        okno->btnUsunPrzypisanie->setFocus();
        nacisnij(Qt::Key_Space);
        EXPECT_EQ(okno->grdPrzypisane->rowCount(), 0);
        nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(czekajNa([&] { return !okno->isVisible(); }));
    }));
    EXPECT_EQ(wierszeSesji("SELECT COUNT(*) FROM SPRCZAST_JB").value(0).value(0).toInt(), 1);
}

TEST_F(KlawiaturaSlownikow, ChapterVersionKeyedInTheClassification)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    sqlSesji("DELETE FROM S_ROZDZ WHERE DZIAL IN ('000', '001')");
    sqlSesji("DELETE FROM S_DZIAL WHERE DZIAL IN ('000', '001')");
    sqlSesji("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('000', 0, 'Dział pierwszy', ?, ?)",
             {QDate(2001, 1, 1), QDate(2080, 12, 31)});
    sqlSesji("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('000', '00001', 0, 'Stary rozdział', ?, ?)",
             {QDate(2019, 1, 1), QDate(2019, 12, 31)});
    ASSERT_TRUE(otworz("BtnKlasyfB", QStringLiteral("Klasyfikacja budżetowa"), [&](QWidget &w) {
        auto *okno = qobject_cast<TFrmKlasyfB *>(&w);
        ASSERT_NE(okno, nullptr);
        EXPECT_EQ(okno->pcKlasyf->currentIndex(), int(TFrmKlasyfB::Dzialy));
        EXPECT_EQ(okno->pcKlasyf->count(), 7);
        okno->grdDzialy->setCurrentCell(0, 0);
        ASSERT_EQ(okno->edDzial->text(), QStringLiteral("000"));
        okno->pcKlasyf->setCurrentIndex(TFrmKlasyfB::Rozdzialy);
        ZakladkaKlasyfikacji &z = okno->zakladka(RodzajKlasyfikacji::Rozdzialy);
        ASSERT_EQ(z.lista->rowCount(), 1);
        // The current version shortened to III kwart. 2019 with "&Edytuj" (Alt+E).
        z.lista->setFocus();
        alt(Qt::Key_E);
        ASSERT_TRUE(okno->OtwartaOperacja);
        EXPECT_EQ(fokus(), z.edNazwa);
        z.cbKwDo->setFocus();
        nacisnij(Qt::Key_Up);
        EXPECT_EQ(z.deDo->date(), QDate(2019, 9, 30));
        // Leaving the tab or the window is refused on the real boxes.
        odpowiedzi->dodaj(QStringLiteral("Przed zmianą zakładki"), QStringLiteral("OK"));
        okno->pcKlasyf->setFocus();
        nacisnij(Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        czekaj(50);
        EXPECT_EQ(okno->pcKlasyf->currentIndex(), int(TFrmKlasyfB::Rozdzialy));
        odpowiedzi->dodaj(QStringLiteral("Przed zamknięciem formularza"), QStringLiteral("OK"));
        z.edNazwa->setFocus();
        nacisnij(Qt::Key_Escape);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        czekaj(50);
        EXPECT_TRUE(okno->isVisible());
        // Alt+Z is "&Zatwierdź zmiany" alone ("Zam&knij" closes with Alt+K).
        alt(Qt::Key_Z);
        ASSERT_TRUE(czekajNa([&] { return !okno->OtwartaOperacja; }));

        // A new version: "&Dopisz nową" (Alt+D) starts with the section's code; three
        // characters are refused, the completed code and the next year pass.
        z.lista->setFocus();
        alt(Qt::Key_D);
        ASSERT_TRUE(okno->OtwartaOperacja);
        EXPECT_EQ(fokus(), z.edKod);
        EXPECT_EQ(z.edKod->text(), QStringLiteral("000"));
        odpowiedzi->dodaj(QStringLiteral("pięciu cyfr"), QStringLiteral("OK"));
        z.btnZatwierdz->setFocus();
        nacisnij(Qt::Key_Space);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        czekaj(50);
        EXPECT_TRUE(okno->OtwartaOperacja);
        z.edKod->setFocus();
        z.edKod->end(false);
        wpisz(QStringLiteral("01"));
        z.edNazwa->setFocus();
        wpisz(QStringLiteral("Nowy rozdział"));
        z.sbRokOd->setFocus();
        nacisnij(Qt::Key_A, Qt::ControlModifier);
        wpisz(QStringLiteral("2020\t"));
        EXPECT_EQ(z.deOd->date(), QDate(2020, 1, 1));
        z.sbRokDo->setFocus();
        nacisnij(Qt::Key_A, Qt::ControlModifier);
        wpisz(QStringLiteral("2020\t"));
        z.cbKwDo->setFocus();
        nacisnij(Qt::Key_Down);   // from III to IV kwart.
        EXPECT_EQ(z.deDo->date(), QDate(2020, 12, 31));
        z.btnZatwierdz->setFocus();
        nacisnij(Qt::Key_Space);
        ASSERT_TRUE(czekajNa([&] { return !okno->OtwartaOperacja; }));
        EXPECT_EQ(z.lista->rowCount(), 2);
        okno->btnZamknij->setFocus();
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return !okno->isVisible(); }));
    }));
    EXPECT_EQ(wierszeSesji("SELECT HIST, NAZWA, DPOCZ, DKON FROM S_ROZDZ WHERE ROZDZIAL = '00001' ORDER BY HIST"),
              (QList<QVariantList>{{0, QStringLiteral("Stary rozdział"), QDate(2019, 1, 1), QDate(2019, 9, 30)},
                                   {1, QStringLiteral("Nowy rozdział"), QDate(2020, 1, 1), QDate(2020, 12, 31)}}));
}

// A user group made at the keyboard: "Nowa grupa", its name, the type
// changed to expenditure, one paragraph added from the available list and
// "Zapisz"; then that paragraph is offered to no other group, and a second
// new group given up with Esc leaves nothing behind.
TEST_F(KlawiaturaSlownikow, UserGroupKeyedInTheClassification)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    sqlSesji("DELETE FROM S_GRPPAR");
    sqlSesji("UPDATE S_PARW SET ID_GRPPAR = NULL");
    sqlSesji("UPDATE S_PARD SET ID_GRPPAR = NULL");
    sqlSesji("DELETE FROM S_PARW WHERE PAR IN ('000', '001')");
    for (const char *par : {"000", "001"})
        sqlSesji("INSERT INTO S_PARW (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'G', ?, ?)",
                 {QString::fromLatin1(par), QStringLiteral("Wydatek %1").arg(QLatin1String(par)), QDate(2001, 1, 1), QDate(2080, 12, 31)});
    ASSERT_TRUE(otworz("BtnKlasyfB", QStringLiteral("Klasyfikacja budżetowa"), [&](QWidget &w) {
        auto *okno = qobject_cast<TFrmKlasyfB *>(&w);
        ASSERT_NE(okno, nullptr);
        okno->pcKlasyf->setCurrentIndex(TFrmKlasyfB::Grupy);
        EXPECT_EQ(okno->grdGrupy->rowCount(), 0);
        const bool pokazany = wEdytorzeGrupy(okno->btnNowaGrupa, [&](TfrmWizGrpPar &e) {
            EXPECT_EQ(fokus(), e.edNazwa);
            wpisz(QStringLiteral("Wydatki na drogi"));
            e.cbRodzaj->setFocus();
            nacisnij(Qt::Key_Down);
            EXPECT_EQ(e.Typ(), QStringLiteral("W"));
            e.grdDostepne->setFocus();
            ASSERT_GE(e.grdDostepne->currentRow(), 0);
            for (int i = 0; i < e.grdDostepne->rowCount() && komorka(e.grdDostepne, e.grdDostepne->currentRow(), 0) != QStringLiteral("001");
                 ++i)
                nacisnij(Qt::Key_Down);
            ASSERT_EQ(komorka(e.grdDostepne, e.grdDostepne->currentRow(), 0), QStringLiteral("001"));
            ASSERT_TRUE(e.btnDodaj->isEnabled());
            e.btnDodaj->setFocus();
            nacisnij(Qt::Key_Space);
            ASSERT_EQ(e.grdWybrane->rowCount(), 1);
            EXPECT_EQ(komorka(e.grdWybrane, 0, 0), QStringLiteral("001"));
            e.btnZapisz->setFocus();
            nacisnij(Qt::Key_Space);
            EXPECT_TRUE(czekajNa([&] { return !e.isVisible(); }));
        });
        ASSERT_TRUE(pokazany) << "no group editor from \"Nowa grupa\"";
        czekaj(50);
        ASSERT_EQ(okno->grdGrupy->rowCount(), 1);
        EXPECT_EQ(komorka(okno->grdGrupy, 0, 0), QStringLiteral("Wydatki na drogi"));
        EXPECT_EQ(okno->grdParGrupy->rowCount(), 1);
        // Another new group does not see the paragraph; given up with Esc.
        EXPECT_TRUE(wEdytorzeGrupy(okno->btnNowaGrupa, [&](TfrmWizGrpPar &e) {
            e.cbRodzaj->setFocus();
            nacisnij(Qt::Key_Down);
            for (int r = 0; r < e.grdDostepne->rowCount(); ++r)
                EXPECT_NE(komorka(e.grdDostepne, r, 0), QStringLiteral("001"));
            nacisnij(Qt::Key_Escape);
            EXPECT_TRUE(czekajNa([&] { return !e.isVisible(); }));
        }));
        czekaj(50);
        EXPECT_EQ(okno->grdGrupy->rowCount(), 1);
        okno->btnZamknij->setFocus();
        nacisnij(Qt::Key_Space);
        EXPECT_TRUE(czekajNa([&] { return !okno->isVisible(); }));
    }));
    const auto g = wierszeSesji("SELECT ID_GRPPAR, NAZWA, TYP, PARENT FROM S_GRPPAR");
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0][1].toString().trimmed(), QStringLiteral("Wydatki na drogi"));
    EXPECT_EQ(g[0][2].toString().trimmed(), QStringLiteral("W"));
    EXPECT_EQ(g[0][3].toInt(), 0);
    EXPECT_EQ(wierszeSesji("SELECT PAR FROM S_PARW WHERE ID_GRPPAR = ?", {g[0][0]}), (QList<QVariantList>{{QStringLiteral("001")}}));
}

} // namespace
