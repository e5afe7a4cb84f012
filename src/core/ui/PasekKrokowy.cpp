/*
 * Keeps its own range, step and position and copies them to the progress bar after each change, so
 * the setters can come in any order.
 */
#include "core/ui/PasekKrokowy.h"

#include <algorithm>

PasekKrokowy::PasekKrokowy(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
    odswiez();
}

void PasekKrokowy::ustawMinimum(int value)
{
    m_min = value;
    odswiez();
}

void PasekKrokowy::ustawMaksimum(int value)
{
    m_max = value;
    odswiez();
}

void PasekKrokowy::ustawPozycje(int value)
{
    m_pozycja = value;
    odswiez();
}

void PasekKrokowy::krokuj()
{
    m_pozycja += m_krok;
    // Starts over past the end: from 9 with step 3 and maximum 10, 12 becomes m_min.
    if (m_pozycja > m_max)
        m_pozycja = m_min;
    odswiez();
}

void PasekKrokowy::odswiez()
{
    // std::clamp needs ordered bounds, and Qt would draw a range of 0 to 0 as a busy indicator, so
    // an empty or reversed range shows an empty bar.
    if (m_max > m_min) {
        QProgressBar::setRange(m_min, m_max);
        QProgressBar::setValue(std::clamp(m_pozycja, m_min, m_max));
    } else {
        QProgressBar::setRange(0, 1);
        QProgressBar::setValue(0);
    }
}
