#pragma once
// The window "Mapowanie pozycji bilansu": the unit positions and the
// consolidated positions of the session's year side by side, the
// assignments between them, and their printout. It opens with the stored
// assignments; OK (or "Anuluj" answered Yes) saves them in one transaction.
#include "reports/statements/balance-positions/dmBilMapJB.h"

#include <QDialog>

class QCheckBox;
class QTabWidget;
class QTableWidget;

namespace bilanse {

class TfrmBilMapJB : public QDialog {
    Q_OBJECT
public:
    TfrmBilMapJB(TdtmBilMapJB &modul, QWidget *parent = nullptr);

    QTableWidget *Jednostkowe() const { return m_jednostkowe; }
    QTableWidget *Skonsolidowane() const { return m_skonsolidowane; }
    QTableWidget *Podglad() const { return m_podglad; }
    void Przypisz();
    void UsunPrzypisanie();
    void UsunZPodgladu();
    void Drukuj();
    void Odswiez();

protected:
    void reject() override;

private:
    void zaznaczPowiazane();

    TdtmBilMapJB &m_modul;
    bool m_zamykanie = false;
    QTabWidget *m_strony = nullptr;
    QTableWidget *m_jednostkowe = nullptr, *m_skonsolidowane = nullptr, *m_podglad = nullptr;
    QCheckBox *m_blokujJ = nullptr, *m_blokujS = nullptr;
};

// The opener of the main window. True when the assignments were saved.
bool PokazMapowanieBilansu();

} // namespace bilanse
