#pragma once
// A progress bar that is driven by steps: minimum, maximum, step and position
// like a classic progress control. Stepping past the maximum starts over at
// the minimum. A range without width (maximum not above minimum) shows an
// empty bar, not Qt's busy indicator.
#include <QProgressBar>

class PasekKrokowy : public QProgressBar {
    Q_OBJECT
public:
    explicit PasekKrokowy(QWidget *parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int krok() const { return m_krok; }
    int pozycja() const { return m_pozycja; }

    void ustawMinimum(int value);
    void ustawMaksimum(int value);
    void ustawKrok(int value) { m_krok = value; }
    void ustawPozycje(int value);
    // Position + step; past the maximum back to the minimum.
    void krokuj();

private:
    void odswiez();

    int m_min = 0;
    int m_max = 100;
    int m_krok = 1;
    int m_pozycja = 0;
};
