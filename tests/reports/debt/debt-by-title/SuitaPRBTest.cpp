// The family suite over the debt-by-title reports PRBN and PRBZ (the
// cell-form family "PRB") of a plan row of the unit group G1, under the
// pl_PL locale: an amount typed into the form's cell and saved by its frame,
// every template printed from the form, the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "BazaPRB.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/debt/debt-by-title/InpPRBNJB.h"
#include "reports/debt/debt-by-title/InpPRBZJB.h"
#include "reports/debt/debt-by-title/RejestracjaPRB.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

template <class Forma>
class RodzinaRbPRB : public BazaPRB {
protected:
    static constexpr bool naleznosci = std::is_same_v<Forma, TfrmInpPRBNJB>;
    static QString typ() { return naleznosci ? QStringLiteral("PRBN") : QStringLiteral("PRBZ"); }
    void zadeklaruj() { ZadeklarujTypyPRB(); }
    void zarejestruj() { ZarejestrujDlugWgTytulow(); }
    // The report of the unit's plan row, as the opener chooses it.
    bool otworzTyp()
    {
        if (!m_podtyp)
            m_podtyp = plan(typ(), QStringLiteral("G1"));
        return otworz(typ(), m_podtyp);
    }

    // An amount typed into a cell (its page shown) and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<Forma> f = forma();
        if (!f)
            return {};
        const QString pole = naleznosci ? QStringLiteral("N41ZF") : QStringLiteral("E3KO");
        QLineEdit *e = f->Komorka(pole);
        EXPECT_NE(e, nullptr) << pole.toStdString();
        if (!e)
            return {};
        for (int i = 0; i < f->PCtrl->count(); ++i)
            if (f->PCtrl->widget(i)->isAncestorOf(e))
                f->PCtrl->setCurrentIndex(i);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("1234,5"));
        QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &wyjscie);
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{pole, 1234.5}};
    }

    // The template printed from the form as its preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<Forma> f = forma();
        if (!f)
            return {};
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {naleznosci ? QStringLiteral("SPRAWOZDANIE O STANIE NALEŻNOŚCI (BP)")
                             : QStringLiteral("SPRAWOZDANIE O STANIE ZOBOWIĄZAŃ (BP)"),
                  QStringLiteral("1 234,50")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<Forma> f = forma();
        if (!f)
            return;
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    int m_podtyp = 0;
    // The form on the module of the open session; it closes without saving.
    std::unique_ptr<Forma> forma()
    {
        EXPECT_NE(sesyjny(), nullptr);
        if (!sesyjny())
            return nullptr;
        sesyjny()->WlaczNazwyPlanu();
        auto f = std::make_unique<Forma>(*SesjaSprawozdania::Biezaca(), *sesyjny());
        f->SzablonXlsx = odczyt_xlsx::szablon();
        f->show();
        QApplication::processEvents();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

using RodzinaPRBN = RodzinaRbPRB<TfrmInpPRBNJB>;
using RodzinaPRBZ = RodzinaRbPRB<TfrmInpPRBZJB>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(PRBN, SuitaRodziny, RodzinaPRBN);
INSTANTIATE_TYPED_TEST_SUITE_P(PRBZ, SuitaRodziny, RodzinaPRBZ);
