#pragma once
// The Rb-33 report form: the financial plan of a special-purpose fund without
// legal personality, on three tabs and, from the 2005 form on, the tabs D1
// (receivables) and D2 (liabilities), each with paragraph rows over row 100
// and a total row. A report whose plan row says "Zbiorcze" in VAL2 is
// collective: it is keyed in like any other and can be recounted from its
// members.
#include "reports/plans/rb3x/FormularzRb3x.h"

class TfrmInpRB33JB : public TfrmInpRb3x {
    Q_OBJECT
public:
    explicit TfrmInpRB33JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    QList<int> UkryteStrony() const override;
    QString OpisPozycji(const QString &kod, const QString &par) const override;
};

namespace InpRB33JB {
void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId);
// The label of a row of tab C in the program's current period (the labels of
// the 2005 form, also after 2017); empty for any other pair.
QString PodajOpisPozycji(const QString &KOD, const QString &PAR);
QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR);
} // namespace InpRB33JB
