#pragma once
// What the print module needs from the units above it, read through
// uslugi().daj<UslugiDruku>() (platform/base/Uslugi.h). An unset member is an
// absent service.
#include <functional>

namespace db {
class DataSet;
}

struct UslugiDruku {
    // The data row of the unit chosen in the main window's unit list, valid
    // at the session period's end (the print variables "Rodz_JB",
    // "Rodz_JB_opis", "telefon", "adres_jb"); the shell fills it. Unset or
    // null: those variables stay empty.
    std::function<const db::DataSet *()> WierszJednostki;
};
