#pragma once
// The plan-row chooser: which row of the report plan a plan-kept report
// (Rb-30 to Rb-34, Rb-50, Rb-27ZZ, Rb-ZN, the debt-by-title reports) is
// opened for. Two read-only grids on the current report module's plan rows
// (SrcSprawPlan): the Rb-3x one (section, chapter, symbol, kind) and the
// one-column one of the rows' names.
#include <QDialog>
#include <QString>

class QPushButton;
namespace db {
class DataGrid;
}

class TfrmWybierzPlanJB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWybierzPlanJB(QWidget *parent = nullptr);

    // Sets the grids, columns and width for the type.
    void UstawTyp(const QString &typ);
    // Binds both grids to the current report module's plan rows.
    void FormShow();

    db::DataGrid *GridRb3x;
    db::DataGrid *GridRB;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    // The caption of GridRB's one column.
    QString NaglowekNazwy;
    // Whether GridRb3x shows "Rodzaj".
    bool PokazRodzaj = false;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void ustawKolumny();
};

// Shows the chooser for the type; true on OK (the plan query stays on the
// chosen row). The plan rows' names are switched on while it is shown.
bool ChooseSprawPlan(const QString &typ);
