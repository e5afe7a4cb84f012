#pragma once
// The Rb-30 report form: the financial plan of a budget establishment on five
// tabs (revenue, costs, state, investment financing, cash settlement with the
// budget) in the layout of its period (UkladRb3x).
#include "reports/plans/rb3x/FormularzRb3x.h"

class TfrmInpRB30JB : public TfrmInpRb3x {
    Q_OBJECT
public:
    explicit TfrmInpRB30JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    // The 2005 form prints pages 1, 3, 4 and 6 of the template; the old one 0, 2 and 5.
    QList<int> UkryteStrony() const override;
    QString OpisPozycji(const QString &kod, const QString &par) const override;
};

namespace InpRB30JB {
// The opener of the main window and of the import wizard's preview.
void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId);
// The label of a row of the labelled sections in the program's current
// period ("W" by the period's layout, "U" and "Z" in any period); empty for
// any other pair.
void PodajOpisPozycji(const QString &KOD, const QString &PAR, QString &tekst);
// The same in the period given.
QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR);
} // namespace InpRB30JB
