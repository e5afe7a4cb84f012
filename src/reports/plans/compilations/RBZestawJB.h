#pragma once
// The window "Zestawienia zbiorcze sprawozdań RB": one button per Rb-3x type;
// each asks for the dominant report and prints the type's collective
// statement of the unit's reports in the period.
#include <QDialog>

struct KontekstSesji;

class QPushButton;

class TfrmRBZestawJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRBZestawJB(QWidget *parent = nullptr);
    QPushButton *btnRB30 = nullptr, *btnRB31 = nullptr, *btnRB32 = nullptr, *btnRB33 = nullptr, *btnRB34 = nullptr;
    QPushButton *BtnZamknij = nullptr;
    // The statement of a type: the dominant report, then the printout.
    void Zestawienie(const QString &typ);
};

namespace fmRBZestawJB {
// The statements' window over the session `k`, modally.
void PokazZestawieniaZbiorcze(const KontekstSesji &k);
} // namespace fmRBZestawJB

// Registers the window's opener for the main window.
void ZarejestrujZestawieniaRb();
