#pragma once
// The form of the supplementary annual reports Rb-UN and Rb-UZ: the report's
// positions as tree-ordered grids, one per page of the statutory form (Rb-UN
// one, Rb-UZ six), on the framework's paged tree form (TFrmStronDrzewa); on
// the Rb-UZ pages B and C the "ogółem"/"łącznie" column is the row's total.
// What differs between the two reports is the policy the form is given
// (PolitykaUNZ), chosen by the type of the open report.
#include "reports/framework/drzewo/FormularzStron.h"
#include "reports/revenue/supplementary/PolitykaUNZ.h"
#include "reports/revenue/supplementary/dmSprawJB_UNZ.h"

#include <QPointer>

class TfrmUNZ : public TFrmStronDrzewa {
    Q_OBJECT
public:
    // The Rb-UN or Rb-UZ session is open; its module is the current report module.
    explicit TfrmUNZ(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);

    TdtmSprawJB_UNZ *Modul() const { return m_modulUNZ; }
    PolitykaUNZ &Polityka() const { return *m_politykaUNZ; }

private:
    QPointer<TdtmSprawJB_UNZ> m_modulUNZ;
    PolitykaUNZ *m_politykaUNZ = nullptr;   // the form's policy (the frame owns it)
};

// The openers of the main window's buttons and of the import wizard (`zBufora`
// with the buffer's identifier): the session of the type, the form shown
// modally, the session closed in every case.
namespace UN {
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace UN
namespace UZ {
void OtworzSprawozdanie(bool zBufora = false, int bufId = 0);
} // namespace UZ
