#pragma once
// What the import wizard needs of the main window, which lives above the
// import: the choice of the program's working period and of the unit in the
// unit list. The program fills it at start; an unset member is a service the
// program does not have, and the wizard leaves the period and the unit as
// they are.
#include <QString>
#include <functional>

struct UslugiKreatoraImportu {
    // Chooses the working period by its two-digit year and its combined
    // period code (OPZAM: "4000" a quarter, "1200" a month); false when the
    // main window does not offer that period.
    std::function<bool(const QString &rok, const QString &okresOkres2)> WybierzOkres;
    // Makes the unit current in the main window's unit list; false when the
    // list has no such unit.
    std::function<bool(int idJb)> WybierzJednostke;
};
