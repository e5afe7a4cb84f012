#pragma once
// What the modules of the one-row reports (Rb-PDP and the lost-income
// request, Rb-ST) share beside their families.
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "platform/db/MemTable.h"

// Whether a family module may change the rows of the version it holds by an
// operation of its own (group sums, filling from another report): a version
// must be loaded and open. The reason the rows may not be changed now; empty
// when they may.
inline QString PowodBlokadyZmian(const TdtmSprawJB &m)
{
    if (!m.MemSprawozd->active() || m.MemSprawozd->isEmpty())
        return QStringLiteral("Nie wczytano sprawozdania.");
    if (NaglowkiSprawozdan::Zatwierdzona(m.MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).asDate()))
        return QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zmienić jego wartości.");
    return {};
}

// Rows are loaded as they are stored: the check of typed amounts (more than
// two decimals) is held back for the scope, whatever the form set it to.
class BezKontroliLiczb {
public:
    BezKontroliLiczb() : m_inp(dtmInpJB()), m_bylo(m_inp && m_inp->KontrolaLiczb)
    {
        if (m_inp)
            m_inp->KontrolaLiczb = false;
    }
    ~BezKontroliLiczb()
    {
        if (m_inp)
            m_inp->KontrolaLiczb = m_bylo;
    }
    BezKontroliLiczb(const BezKontroliLiczb &) = delete;
    BezKontroliLiczb &operator=(const BezKontroliLiczb &) = delete;

private:
    TdtmInpJB *m_inp;
    bool m_bylo;
};
