// The paragraph groups worked at the keyboard from the main window's
// launcher: a group keyed in its grid, refused without a fourth digit and
// for a code its flow has, written with the digits of a quick button;
// paragraphs assigned with Enter, found with the quick search, the filter
// switched; the group deleted with its paragraphs after the real question;
// the statutory groups inserted once.
#include "OknoProgramu.h"

#include "admin/fmGrupyP.h"
#include "core/Konfiguracja.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace klawiatura;

class KlawiaturaGrupParagrafow : public OknoProgramu {
protected:
    int liczSesji(const QString &sql, const QVariantList &w = {})
    {
        const auto r = wierszeSesji(sql, w);
        return r.isEmpty() ? -1 : r.first().first().toInt();
    }
    // The paragraph groups' window opened from the main window's launcher, `krok` run in it.
    bool otworzGrupy(const std::function<void(TfrmGrupyP *)> &krok)
    {
        return otworz("btnGrPar", QStringLiteral("Grupy paragrafów"), [&](QWidget &w) {
            auto *okno = qobject_cast<TfrmGrupyP *>(&w);
            ASSERT_NE(okno, nullptr);
            krok(okno);
        });
    }
    static QString biezacyPar(const QTableWidget *t)
    {
        return t->currentRow() < 0 ? QString() : t->item(t->currentRow(), 0)->text();
    }
};

TEST_F(KlawiaturaGrupParagrafow, AGroupKeyedAssignedSearchedAndDeletedFromTheMainWindow)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworzGrupy([&](TfrmGrupyP *okno) {
        EXPECT_TRUE(okno->rbDochody->isChecked());

        // Expenditure (Alt+W): a new group keyed in the grid.
        nacisnij(Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->rbWydatki->isChecked(); }));
        const int grup = okno->grdGrupy->rowCount();
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Wstaw")));
        EXPECT_EQ(okno->stan(), TfrmGrupyP::Stan::Wstawianie);
        EXPECT_TRUE(okno->cbCyfry[0]->isChecked() && okno->cbCyfry[9]->isChecked());   // a new group counts every digit
        wpisz(QStringLiteral("K1\tGrupa z klawiatury\n"));
        // No digit: refused on the real box, the row stays in insert.
        ASSERT_TRUE(kliknij(okno, QStringLiteral("żadna")));
        odpowiedzi->dodaj(QStringLiteral("Proszę zaznaczyć przynajmniej jedną 4-tą cyfrę paragrafu"), QStringLiteral("OK"));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Zapisz")));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_EQ(okno->stan(), TfrmGrupyP::Stan::Wstawianie);
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM S_GRPAR WHERE KOD_GRPAR = 'K1'"), 0);
        ASSERT_TRUE(kliknij(okno, QStringLiteral("tylko 8 i 9")));
        EXPECT_TRUE(okno->cbCyfry[8]->font().bold());
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Zapisz")));
        EXPECT_EQ(okno->stan(), TfrmGrupyP::Stan::Przegladanie);
        EXPECT_EQ(okno->grdGrupy->rowCount(), grup + 1);
        const auto zapisana = wierszeSesji("SELECT PRZEPLYW, NAZWA, PAR4G, PAR4_0, PAR4_8, ID_GRPAR FROM S_GRPAR WHERE KOD_GRPAR = 'K1'");
        ASSERT_EQ(zapisana.size(), 1);
        EXPECT_EQ(zapisana.first().at(0).toString(), QStringLiteral("W"));
        EXPECT_EQ(zapisana.first().at(1).toString(), QStringLiteral("Grupa z klawiatury"));
        EXPECT_EQ(zapisana.first().at(2).toString().trimmed(), QStringLiteral("89"));
        EXPECT_EQ(zapisana.first().at(3).toString(), QStringLiteral("N"));
        EXPECT_EQ(zapisana.first().at(4).toString(), QStringLiteral("T"));
        const int id = zapisana.first().at(5).toInt();

        // The same code again in the flow: refused, then given up.
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Wstaw")));
        wpisz(QStringLiteral("K1\tDruga\n"));
        odpowiedzi->dodaj(QStringLiteral("Proszę wprowadzić unikalny KOD."), QStringLiteral("OK"));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Zapisz")));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Anuluj")));
        EXPECT_EQ(okno->grdGrupy->rowCount(), grup + 1);
        EXPECT_EQ(okno->BiezacaGrupa().value(QStringLiteral("ID_GRPAR")).toInt(), id);

        // The paragraphs (Alt+P): three Enters assign three consecutive versions.
        nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 1; }));
        ASSERT_TRUE(okno->btnDodajParagraf->isEnabled());
        ASSERT_TRUE(czekajNa([&] { return fokus() == okno->grdParagrafy; }));
        QStringList oczekiwane;
        for (int r = 0; r < 3; ++r)
            oczekiwane << okno->grdParagrafy->item(r, 0)->text();
        okno->grdParagrafy->setCurrentCell(0, 0);
        for (int i = 0; i < 3; ++i)
            nacisnij(Qt::Key_Return);
        QStringList przypisane;
        for (const auto &r : wierszeSesji("SELECT PAR FROM GRUPYPAR WHERE ID_GRPAR = ? ORDER BY PAR", {id}))
            przypisane << r.first().toString().trimmed();
        EXPECT_EQ(przypisane, oczekiwane);
        EXPECT_EQ(okno->grdPrzypisania->rowCount(), 3);
        EXPECT_TRUE(okno->grdParagrafy->item(0, 0)->font().italic());
        // Enter on a version already in the group only shows it below.
        nacisnij(Qt::Key_Home, Qt::ControlModifier);
        nacisnij(Qt::Key_Return);
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = ?", {id}), 3);
        EXPECT_EQ(biezacyPar(okno->grdPrzypisania), oczekiwane.first());

        // The quick search: the column title clicked, 40 typed.
        QHeaderView *h = okno->grdParagrafy->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
        ASSERT_TRUE(czekajNa([&] { return okno->edSzukaj->isVisible() && fokus() == okno->edSzukaj; }));
        wpisz(QStringLiteral("40"));
        EXPECT_TRUE(biezacyPar(okno->grdParagrafy).startsWith(QStringLiteral("40")));
        nacisnij(Qt::Key_Return);
        EXPECT_FALSE(okno->edSzukaj->isVisible());
        EXPECT_EQ(fokus(), okno->grdParagrafy);

        // The filter: "wszystkie" shows at least as many versions.
        const int okresu = okno->grdParagrafy->rowCount();
        okno->btnFiltr->click();
        ASSERT_TRUE(okno->rbFiltr[0]->isVisible());
        okno->rbFiltr[0]->click();
        EXPECT_GT(okno->grdParagrafy->rowCount(), okresu);
        okno->rbFiltr[2]->click();
        EXPECT_TRUE(okno->edDataFiltru->isVisible());

        // Back on the groups (Alt+G): deleting asks; "Nie" keeps both, "Tak" removes both.
        nacisnij(Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 0; }));
        odpowiedzi->dodaj(QStringLiteral("istnieją przypisane paragrafy!"), QStringLiteral("Nie"));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Usuń")));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = ?", {id}), 3);
        odpowiedzi->dodaj(QStringLiteral("istnieją przypisane paragrafy!"), QStringLiteral("Tak"));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Usuń")));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = ?", {id}), 0);
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM S_GRPAR WHERE ID_GRPAR = ?", {id}), 0);
        EXPECT_EQ(okno->grdGrupy->rowCount(), grup);
    }));
}

// A ticked box puts the group into edit; leaving the tab with no box ticked
// is refused and keeps the groups' tab; the window closes after the digit is given.
TEST_F(KlawiaturaGrupParagrafow, LeavingTheTabWritesTheGroupOrRefusesWithoutADigit)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworzGrupy([&](TfrmGrupyP *okno) {
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Wstaw")));
        wpisz(QStringLiteral("D1\tDochody próbne\n"));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Zapisz")));
        const int id = okno->BiezacaGrupa().value(QStringLiteral("ID_GRPAR")).toInt();
        ASSERT_GT(id, 0);
        EXPECT_EQ(wierszeSesji("SELECT PRZEPLYW FROM S_GRPAR WHERE ID_GRPAR = ?", {id}).first().first().toString(), QStringLiteral("D"));

        okno->cbCyfry[5]->click();
        EXPECT_EQ(okno->stan(), TfrmGrupyP::Stan::Edycja);
        ASSERT_TRUE(kliknij(okno, QStringLiteral("żadna")));
        odpowiedzi->dodaj(QStringLiteral("Proszę zaznaczyć przynajmniej jedną 4-tą cyfrę paragrafu"), QStringLiteral("OK"));
        nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_EQ(okno->Zakladki->currentIndex(), 0);
        ASSERT_TRUE(kliknij(okno, QStringLiteral("tylko 0")));
        nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 1; }));
        EXPECT_EQ(wierszeSesji("SELECT PAR4G FROM S_GRPAR WHERE ID_GRPAR = ?", {id}).first().first().toString().trimmed(),
                  QStringLiteral("0"));
        EXPECT_TRUE(okno->lblGrupa->text().contains(QStringLiteral("D1")));
    }));
}

// The statutory groups offered while their data file ships and the INI does
// not say they were added: the question answered, the three-line message
// confirmed, the offer gone and the groups in the expenditure list.
TEST_F(KlawiaturaGrupParagrafow, TheStatutoryGroupsAreAddedOnceFromTheWindow)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworzGrupy([&](TfrmGrupyP *okno) {
        ASSERT_TRUE(okno->ButtonDopiszGrupyUstawowe->isVisible());
        odpowiedzi->dodaj(QStringLiteral("Czy dodać do słownika grupy paragrafów"), QStringLiteral("Tak"));
        odpowiedzi->dodaj(QStringLiteral("Dodano do słownika grupy paragrafów"), QStringLiteral("OK"));
        ASSERT_TRUE(kliknij(okno, QStringLiteral("Dopisz wg. ust. z 27-08-2009r.")));
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; }));
        EXPECT_FALSE(okno->ButtonDopiszGrupyUstawowe->isVisible());
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM S_GRPAR WHERE KOD_GRPAR IN ('DB00', 'DM00', 'DM10')"), 3);
        EXPECT_GT(liczSesji("SELECT COUNT(*) FROM GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR WHERE G.KOD_GRPAR = 'B110'"), 10);
        // The income list shows the three income groups.
        QStringList kody;
        for (int r = 0; r < okno->grdGrupy->rowCount(); ++r)
            kody << okno->grdGrupy->item(r, 0)->text();
        EXPECT_TRUE(kody.contains(QStringLiteral("DM10"))) << kody.join(' ').toStdString();
    }));
    EXPECT_EQ(Konfiguracja().Ini.czytaj(QStringLiteral("Settings"), QStringLiteral("GrPar2010")), QStringLiteral("OK"));
}

// Income has no group: nothing can be assigned. A version valid only before
// the period is on yellow in both lists; choosing the other flow brings the
// filter back to the period's versions.
TEST_F(KlawiaturaGrupParagrafow, InactiveVersionsOnYellowAndTheFilterResetByTheFlow)
{
    przygotuj({});
    if (HasFatalFailure())
        return;
    sqlSesji("INSERT INTO S_PARW (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES ('X01', 0, 'Dawny', ?, ?)", {QDate(2000, 1, 1), QDate(2018, 12, 31)});
    sqlSesji("DELETE FROM S_GRPAR WHERE PRZEPLYW = 'D'");
    // No paragraph assigned yet (a new database holds the statutory groups' paragraphs).
    sqlSesji("DELETE FROM GRUPYPAR");
    if (dmMainJB::dtmMainJB()->DB_JB->inTransaction())
        dmMainJB::dtmMainJB()->DB_JB->commit();
    ASSERT_TRUE(otworzGrupy([&](TfrmGrupyP *okno) {
        EXPECT_EQ(okno->grdGrupy->rowCount(), 0);
        nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 1; }));
        EXPECT_FALSE(okno->btnDodajParagraf->isEnabled());
        nacisnij(Qt::Key_Return);   // nothing to assign to: no box, nothing written
        EXPECT_EQ(liczSesji("SELECT COUNT(*) FROM GRUPYPAR"), 0);

        nacisnij(Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 0; }));
        nacisnij(Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->rbWydatki->isChecked(); }));
        ASSERT_GT(okno->grdGrupy->rowCount(), 0);
        nacisnij(Qt::Key_P, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 1; }));
        okno->btnFiltr->click();
        okno->rbFiltr[0]->click();
        int x01 = -1;
        for (int r = 0; r < okno->grdParagrafy->rowCount(); ++r)
            if (okno->grdParagrafy->item(r, 0)->text() == QLatin1String("X01"))
                x01 = r;
        ASSERT_GE(x01, 0);
        EXPECT_EQ(okno->grdParagrafy->item(x01, 0)->background().color(), QColor(Qt::yellow));
        EXPECT_NE(okno->grdParagrafy->item(0, 0)->background().color(), QColor(Qt::yellow));
        okno->grdParagrafy->setCurrentCell(x01, 0);
        okno->grdParagrafy->setFocus();
        nacisnij(Qt::Key_Return);
        ASSERT_EQ(okno->grdPrzypisania->rowCount(), 1);
        EXPECT_EQ(okno->grdPrzypisania->item(0, 1)->text(), QStringLiteral("Dawny"));
        EXPECT_EQ(okno->grdPrzypisania->item(0, 0)->background().color(), QColor(Qt::yellow));
        // Dates as everywhere else in the program.
        EXPECT_EQ(okno->grdParagrafy->item(x01, 2)->text(), QStringLiteral("01.01.2000"));
        EXPECT_EQ(okno->grdPrzypisania->item(0, 3)->text(), QStringLiteral("31.12.2018"));
        // Removing it with Enter in the lower list.
        okno->grdPrzypisania->setFocus();
        nacisnij(Qt::Key_Return);
        EXPECT_EQ(okno->grdPrzypisania->rowCount(), 0);
        EXPECT_FALSE(okno->btnUsunParagraf->isEnabled());

        nacisnij(Qt::Key_G, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->Zakladki->currentIndex() == 0; }));
        nacisnij(Qt::Key_D, Qt::AltModifier);
        ASSERT_TRUE(czekajNa([&] { return okno->rbDochody->isChecked(); }));
        EXPECT_TRUE(okno->rbFiltr[1]->isChecked());
    }));
}

} // namespace
