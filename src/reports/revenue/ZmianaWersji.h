#pragma once
// Whether a family module may change the rows of the version it holds by an
// operation of its own (group sums, filling from another report): a version
// must be loaded and open.
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/MemTable.h"

// The reason the rows may not be changed now; empty when they may.
inline QString PowodBlokadyZmian(const TdtmSprawJB &m)
{
    if (!m.MemSprawozd->active() || m.MemSprawozd->isEmpty())
        return QStringLiteral("Nie wczytano sprawozdania.");
    if (NaglowkiSprawozdan::Zatwierdzona(m.MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).asDate()))
        return QStringLiteral("Sprawozdanie jest zatwierdzone; nie można zmienić jego wartości.");
    return {};
}
