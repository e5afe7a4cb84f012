#pragma once
// What the load of buffered reports needs from the libraries above it, read
// through uslugi().daj<import::UslugiWczytania>() (platform/base/Uslugi.h).
// An unset member is an absent service.
#include <QString>
#include <functional>

namespace db {
class Database;
}

namespace import {

struct UslugiWczytania {
    // The balance positions of a JST's year and period brought in line with
    // the dictionary of a report type and written (types without balance
    // positions change nothing). False when they could not be written (the
    // user is told). Unset: the positions are left as they are.
    std::function<bool(db::Database &baza, const QString &typSpr, const QString &rok, const QString &okres, int idJst)>
        AktualizujPozycjeBilansu;
};

} // namespace import
