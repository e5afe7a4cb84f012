#pragma once
// The Rb-31 report form: the financial plan of an auxiliary farm on six tabs,
// with the result settlement of tab C, which the setting "BlokCRb31" locks
// outside the year-end period (its stored values are then zeroed in an
// editable open version and saved so; an approved or buffered report shows
// what is stored).
#include "reports/plans/rb3x/FormularzRb3x.h"

class TfrmInpRB31JB : public TfrmInpRb3x {
    Q_OBJECT
public:
    // `blokadaC`: tab C is locked in the report's period.
    TfrmInpRB31JB(SesjaSprawozdania &sesja, bool blokadaC, QWidget *wlasciciel = nullptr);
    // The lock of the session's configuration for its period code.
    static bool BlokadaC(const KontekstSesji &k);
    QList<int> UkryteStrony() const override;
    QString OpisPozycji(const QString &kod, const QString &par) const override;

protected:
    void poAktywacji() override;
};

namespace InpRB31JB {
void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId);
// The label of a row of tabs C to F in the program's current period; empty for any other pair.
QString PodajOpisPozycji(const QString &KOD, const QString &PAR);
QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR);
} // namespace InpRB31JB
