#pragma once
// What the print module needs from the units above it, read through
// uslugi().daj<UslugiDruku>() (platform/base/Uslugi.h). An unset member is an
// absent service.
#include <functional>

namespace db {
class DataSet;
}

struct UslugiDruku {
    // The data row of the unit chosen in the main window's unit list (the
    // print variables "Rodz_JB", "Rodz_JB_opis", "telefon"). Unset or null:
    // those variables stay empty.
    std::function<const db::DataSet *()> WierszJednostki;
};
