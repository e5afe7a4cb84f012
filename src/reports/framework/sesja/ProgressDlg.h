#pragma once
// The progress window shown while the rule set runs: one bar, 0 to 100, and
// an optional line of text above it (hidden while empty). It has no behaviour
// of its own; its owner shows it, hands the bar to the worker and frees it.
#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);

    QProgressBar *ProgressBar;
    QLabel *Opis;
    void UstawOpis(const QString &tekst);
};
