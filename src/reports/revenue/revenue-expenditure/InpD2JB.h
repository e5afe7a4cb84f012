#pragma once
// The revenue report's input form (Rb-27S, "Sprawozdanie o dochodach
// budżetowych jednostek organizacyjnych"): the classification-grid form of
// InpDW with the revenue columns (KolumnyD2), templates and exports.
//
// InpD2JB::OtworzSprawozdanie opens it: it starts the report session, shows
// the form modally and always ends the session.
#include "reports/revenue/revenue-expenditure/InpDW.h"

class TfrmInpD2JB : public TfrmInpDW {
    Q_OBJECT
public:
    // The D session is open: the D/W module is the current report module.
    explicit TfrmInpD2JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    const PrzelacznikiD2 &Przelaczniki() const { return m_przelaczniki; }

    // What the revenue form is made of for the session's switches.
    static OpisFormularzaDW Opis(const PrzelacznikiD2 &p);

private:
    PrzelacznikiD2 m_przelaczniki;
};

namespace InpD2JB {
// Opens the unit's revenue report: `czastka` -1 asks for the partial report
// (0 when partial reports are off); from the import buffer the report is
// shown read-only. The session always ends with the form.
void OtworzSprawozdanie(bool zBufora, int idBufora, int czastka);
} // namespace InpD2JB
