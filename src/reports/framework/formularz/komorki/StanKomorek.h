#pragma once
// How the edit cells of a debt report form look for the state of the open
// report, as plain values: whether the cell takes typing, whether it is
// enabled and its background. The form applies them to its cells.
//
// - Zwykla: writable: editable, enabled, white; otherwise read-only and
//   disabled with the background left as it is.
// - ZawszeBiala: editable and enabled exactly when writable, white in either
//   case (the main matrix of a form, readable at a glance).
// - Suma: a cell computed from others: read-only, disabled and yellow while
//   sums are computed automatically (and whenever the report is not
//   writable); editable, enabled and white when the user sums by hand.
#include <QColor>
#include <optional>

enum class RodzajKomorki { Zwykla, ZawszeBiala, Suma };

struct StanKomorki {
    bool tylkoDoOdczytu = true;
    bool aktywna = false;
    std::optional<QColor> tlo;   // none: left as it is
    bool operator==(const StanKomorki &) const = default;
};

namespace StanKomorek {

// `reczneSumy`: the user sums by hand (the form's switch).
StanKomorki Stan(RodzajKomorki rodzaj, bool zapisywalny, bool reczneSumy);

inline QColor Bialy() { return QColor(Qt::white); }
inline QColor Zolty() { return QColor(Qt::yellow); }
// The text of a cell with its own background, enabled or not.
inline QColor TekstKomorki() { return QColor(Qt::black); }
// The text of a sum that disagrees with its parts.
inline QColor BlednaSuma() { return QColor(Qt::red); }

} // namespace StanKomorek
