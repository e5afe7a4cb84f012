/*
 * Ties the progress callbacks of the summing to a wait window with two counters, created at the
 * start and destroyed at the end.
 */
#include "reports/revenue/supplementary/OknoSumowaniaUNZ.h"

#include "core/ui/PleaseWait2.h"

#include <QPointer>
#include <memory>

PostepSumowaniaUNZ OknoSumowaniaUNZ()
{
    // The callbacks share this one pointer. QPointer turns null when the window is destroyed, and
    // the step callbacks then answer true, just as before the window exists.
    auto okno = std::make_shared<QPointer<TPleaseWait2Frm>>();
    PostepSumowaniaUNZ p;
    p.poczatek = [okno](const QString &komentarz, int wiersze) {
        auto *w = new TPleaseWait2Frm(nullptr, nullptr, nullptr);
        *okno = w;
        w->UstawKomentarz(komentarz);
        w->PokazProcenty();
        w->Wyswietl();
        w->UstawMax(wiersze);
    };
    p.wierszePozycji = [okno](int wiersze) {
        if (TPleaseWait2Frm *w = *okno) {
            w->UstawMax2(wiersze);
            w->UstawPozycje2(0);
        }
    };
    p.krokPozycji = [okno] {
        TPleaseWait2Frm *w = *okno;
        return !w || w->Krok2(true);
    };
    p.krok = [okno] {
        TPleaseWait2Frm *w = *okno;
        return !w || w->Krok(true);
    };
    p.koniec = [okno] {
        // The shared pointer is cleared before the window goes, so a repeated call finds nothing
        // to close.
        TPleaseWait2Frm *w = *okno;
        *okno = nullptr;
        if (!w)
            return;
        w->hide();
        w->Zakoncz();
        // Closed from inside its own "Anuluj" handler it goes once the handler is done.
        if (w->wObsludze())
            w->deleteLater();
        else
            delete w;
    };
    return p;
}
