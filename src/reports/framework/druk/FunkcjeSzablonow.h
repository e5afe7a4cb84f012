#pragma once
// The program's functions offered to print templates, so that a printout
// shows exactly what the program computed: ROUNDPL, ROUNDX, ROUNDXPL (the
// program's rounding), R4VSR1, R4VSR1X, R4vsR1only (execution percentage),
// JESTNULL, USTAWNULL. Every module that prints calls ZarejestrujFunkcjeFR()
// before it loads a template; registering again is harmless.
#include <QString>
#include <QStringList>

namespace druk {
class KontekstWyrazen;
}

namespace FunkcjeSzablonow {

void ZarejestrujFunkcjeFR();

// One help line per function for template authors: name, category, description.
struct OpisFunkcji {
    QString nazwa, kategoria, opis;
};
QList<OpisFunkcji> OpisyFunkcji();

} // namespace FunkcjeSzablonow
