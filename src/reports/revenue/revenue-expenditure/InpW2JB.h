#pragma once
// The expenditure report's input form (Rb-28S, "Sprawozdanie o wydatkach
// budżetowych jednostek organizacyjnych"): the classification-grid form of
// InpDW with the expenditure columns (KolumnyW2: the 2006 split of the due
// liabilities, the 2010 layout with the village-fund column R14 and its header
// row of cells, the monthly locks "BlokMies" and "BlokZ"), the paragraph-group
// column with the editing rules of the grouping mode from 2019, the
// expenditure dictionaries, and its own templates and exports.
//
// InpW2JB::OtworzSprawozdanie opens it as the revenue form is opened.
#include "reports/revenue/revenue-expenditure/InpDW.h"

class TfrmInpW2JB : public TfrmInpDW {
    Q_OBJECT
public:
    // The W session is open: the D/W module is the current report module.
    explicit TfrmInpW2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    // What the expenditure form is made of for the switches.
    static OpisFormularzaDW Opis(const PrzelacznikiW2 &p);
};

namespace InpW2JB {
// Opens the unit's expenditure report (arguments as InpD2JB::OtworzSprawozdanie).
void OtworzSprawozdanie(bool zBufora, int idBufora, int czastka);
} // namespace InpW2JB
