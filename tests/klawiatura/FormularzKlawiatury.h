#pragma once
// Helpers of the keyboard tests of the report forms: a report begun from its
// launcher (the question of a new report answered "Tak"), the cells of a
// form's rows read by a key field, and the form closed with "&Zamknij" (which
// saves) so that a second opening shows what was stored.
#include "OknoProgramu.h"

#include "reports/framework/formularz/InpJB.h"
#include "platform/db/DataSet.h"

#include <QToolButton>

class FormularzKlawiatury : public OknoProgramu {
protected:
    // The value of `pole` in the row whose `klucz` field holds `wartosc` (invalid: no such row).
    static QVariant wartosc(const db::DataSet &d, const QString &klucz, const QVariant &wartosc, const QString &pole)
    {
        if (!d.active())
            return {};
        const db::Field *k = d.findField(klucz);
        const db::Field *p = d.findField(pole);
        if (!k || !p)
            return {};
        for (int w = 0; w < d.recordCount(); ++w)
            if (d.rowValue(w, k->index()).toString().trimmed() == wartosc.toString().trimmed())
                return d.rowValue(w, p->index());
        return {};
    }

    // Closes the form as a person does: "&Zamknij" (the rows are saved on closing).
    static void zamknij(QWidget &f)
    {
        auto *forma = qobject_cast<TFrmInpJB *>(&f);
        ASSERT_NE(forma, nullptr);
        forma->ToolbarButton971->click();
        klawiatura::czekajNa([&] { return !forma->isVisible(); }, 5000);
        EXPECT_FALSE(forma->isVisible()) << "the form did not close";
    }

    // `klik` refused as a save of the form is: the box telling it
    // ("Sprawozdanie nie zostało zapisane.") answered "OK", told once and
    // nothing more asked, the form still open. The box's text (empty: none came).
    QString odmowaZapisu(QWidget &forma, const std::function<void()> &klik)
    {
        const qsizetype bylo = odpowiedzi->pytania().size();
        odpowiedzi->dodaj(QStringLiteral("Sprawozdanie nie zostało zapisane."), QStringLiteral("OK"));
        klik();
        EXPECT_TRUE(klawiatura::czekajNa([&] { return odpowiedzi->oczekujace() == 0; }, 5000)) << "the save was not refused";
        odpowiedzi->wycofaj(QStringLiteral("Sprawozdanie nie zostało zapisane."));
        klawiatura::czekaj(100);
        EXPECT_EQ(int(odpowiedzi->pytania().size()), bylo + 1) << "told more than once, or more was asked";
        EXPECT_TRUE(forma.isVisible()) << "the form closed";
        return odpowiedzi->pytania().value(bylo).tekst;
    }

    // Clicks the launcher and runs `krok` inside the modal loop of the report form it opens.
    bool otworzFormularz(const char *launcher, const std::function<void(TFrmInpJB &)> &krok)
    {
        return otworzForme<TFrmInpJB>(launcher, krok);
    }

    // Waits until the widget has the keyboard focus (true) or the time runs out.
    static bool fokusNa(QWidget *w, int ms = 3000)
    {
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
        return klawiatura::czekajNa([w] { return w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()); }, ms);
    }
};
