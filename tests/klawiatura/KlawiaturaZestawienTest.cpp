// The collective statements worked as a person works them: the window opened
// from the main window's button, a type chosen with its Alt key, the dominant
// report picked in the chooser with the arrow keys and Enter, the addressee
// chosen, the statement printed to PDF from the preview and read back.
#include <QLabel>
#include <QPushButton>

#include "OknaZatwierdzenia.h"
#include "OknoProgramu.h"

#include "reports/plans/compilations/RBZestawJB.h"
#include "reports/plans/compilations/WybSprJB.h"

#include <QTableWidget>

namespace {

class KlawiaturaZestawien : public OknoProgramu {
protected:
    // Unit 1's Rb-34: a collective (9301) and two components, one of them
    // corrected (its first version no longer current).
    void rb30()
    {
        sqlSesji("DELETE FROM JBSPRAWPLAN WHERE ID_JB = 1 AND TYPSPR = 'RB34'");
        const char *plan = "INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, "
                           "VAL2, IVAL4) VALUES (?, 7, 1, '19', '4', 0, 'RB34', ?, ?, NULL, ?, ?)";
        sqlSesji(plan, {9301, QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QString)),
                        QStringLiteral("Zbiorcze"), -1});
        sqlSesji(plan, {9302, QStringLiteral("801"), QStringLiteral("80101"), QVariant(QMetaType(QMetaType::QString)), 9301});
        sqlSesji(plan, {9303, QStringLiteral("801"), QStringLiteral("80104"), QVariant(QMetaType(QMetaType::QString)), 9301});
        const struct {
            int id, podtyp, wersja;
            bool biezaca;
            double r1;
        } raporty[] = {{9401, 9302, 0, false, 5000}, {9402, 9302, 1, true, 1234.56},
                       {9403, 9303, 0, true, 765.44},  {9404, 9301, 0, true, 90000}};
        for (const auto &r : raporty) {
            sqlSesji("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                     "VALUES (?, 1, 7, '19', '4', 0, 'RB34', ?, ?, 0)",
                     {r.id, r.podtyp, r.wersja});
            if (r.biezaca)
                sqlSesji("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, PRZEKAZ, CZAST) "
                         "VALUES (1, 7, '19', '4', 0, 'RB34', ?, ?, ?, '1', 0)",
                         {r.podtyp, r.wersja, r.id});
            sqlSesji("INSERT INTO JBRB34 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, KOD, PAR, PAR4, R1, R4) "
                     "VALUES (?, 1, 7, '19', '4', 'W', '020', '', ?, ?)",
                     {r.id, r.r1, r.r1});
        }
    }
};

TEST_F(KlawiaturaZestawien, AnRb34StatementIsPrintedForTheDominantReportChosenWithTheKeyboard)
{
    POMIN_BEZ_PDFTOTEXT();
    przygotuj({"RB34"});
    if (HasFatalFailure())
        return;
    rb30();

    OknaZatwierdzenia wydruk;
    // The chooser, once on top: the second position with the arrow, Enter.
    bool wybrano = false, podpowiedz = false;
    QTimer zegar;
    zegar.setInterval(30);
    QObject::connect(&zegar, &QTimer::timeout, &zegar, [&] {
        auto *w = qobject_cast<TfrmWybSprJB *>(QApplication::activeModalWidget());
        if (!w || wybrano)
            return;
        wybrano = true;
        podpowiedz = w->lblZbiorcze->isVisible();
        QTimer::singleShot(0, w, [w = QPointer<TfrmWybSprJB>(w)] {
            if (!w)
                return;
            w->dbgWybor->setFocus();
            klawiatura::czekaj(20);
            klawiatura::nacisnij(Qt::Key_Down);
            klawiatura::nacisnij(Qt::Key_Return);
        });
    });
    zegar.start();

    const bool otwarte = otworz("btnDrukZbiorowek", QStringLiteral("Zestawienia zbiorcze sprawozdań RB"), [&](QWidget &w) {
        auto *f = qobject_cast<TfrmRBZestawJB *>(&w);
        ASSERT_NE(f, nullptr);
        // Rb-30 .. Rb-33 as their launchers in the main window; Rb-34 always.
        EXPECT_EQ(f->btnRB30->isEnabled(), przycisk("BtnInpRb30")->isEnabled());
        EXPECT_EQ(f->btnRB33->isEnabled(), przycisk("BtnInpRb33")->isEnabled());
        ASSERT_TRUE(f->btnRB34->isEnabled());
        klawiatura::nacisnij(Qt::Key_4, Qt::AltModifier);
        EXPECT_TRUE(klawiatura::czekajNa([&] { return wydruk.pdfZapisany; }, 20000));
        klawiatura::czekaj(100);
        klawiatura::nacisnij(Qt::Key_Z, Qt::AltModifier);
        EXPECT_TRUE(klawiatura::czekajNa([f = QPointer<TfrmRBZestawJB>(f)] { return !f || !f->isVisible(); }));
    });
    zegar.stop();
    ASSERT_TRUE(otwarte);
    EXPECT_TRUE(wybrano);
    EXPECT_FALSE(podpowiedz) << "the hint belongs to the Rb-30 .. Rb-32 page";
    ASSERT_TRUE(wydruk.pdfZapisany);
    EXPECT_EQ(wydruk.okna, (QStringList{"TfrmAdresat", "PodgladZestawienia"}));
    const QString tekst = wydruk.tekst();
    // The current versions of both components; the collective and the old version left out.
    EXPECT_TRUE(tekst.contains(QStringLiteral("2 000,00"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("92 000,00"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("dział 801, rozdział 80101"))) << tekst.toStdString();
    // The labelled rows carry the captions of the Rb-34 form.
    EXPECT_TRUE(tekst.contains(QStringLiteral("Należności netto"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Sekcja W"))) << tekst.toStdString();
    // The module is freed with the window.
    EXPECT_EQ(dmRBZestawJB::dtmRBZestawJB(), nullptr);
}

} // namespace
