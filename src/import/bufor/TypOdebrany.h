#pragma once
// The type a report received from another installation is stored under, on
// every road that brings it (an archive's headers, a package, the load into
// the database): a type a unit group keeps of its own (the group's combined
// balance sheet, built by the receiving JST from its members' sheets) is
// received as the unit's type of its pair, so that it never becomes the
// JST's own combined sheet of the group; every other type is its own.
#include <QString>

namespace import {

QString TypOdebrany(const QString &kod);

} // namespace import
