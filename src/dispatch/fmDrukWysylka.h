#pragma once
// The window of the printout "Wykaz aktualnych sprawozdań" (dispatch/dmDrukWys.h):
// the dialog choosing the variant, and the main window's opener of it.
#include "dispatch/dmDrukWys.h"
#include "reports/framework/KontekstSesji.h"

#include <QDialog>
#include <functional>

class QRadioButton;

namespace dmDrukWys {

// The main window's printout: the dialog choosing the variant, then the preview.
void DrukWykazuAktualnych(const KontekstSesji &k);

} // namespace dmDrukWys

class TfmDrukWysylka : public QDialog {
    Q_OBJECT
public:
    explicit TfmDrukWysylka(QWidget *parent = nullptr);
    dmDrukWys::Wariant Wybrany() const;

    QRadioButton *rbZwykly = nullptr;
    QRadioButton *rbImport = nullptr;
    QRadioButton *rbZnacznik = nullptr;
    // Prints the chosen variant; set by the opener.
    std::function<void(dmDrukWys::Wariant)> Drukuj;

private:
    void Button1Click();
};
