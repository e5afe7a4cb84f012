#pragma once
// The printouts of the budget units and of the unit groups: "frWykazJB.frf"
// over the unit versions (data set "Tbl_JBDop") and "frWykazGrupJB.frf" over
// the groups ("tblJBDop") with their members of the session period
// ("tblJBGrups", a detail by ID_GRUPY). Each unit row carries the marks the
// templates print beside its REGON: R1 "!" when the number fails its check,
// R2 "!" when its continuation is not exactly five characters long.
#include "platform/print/ZbiorDanych.h"

#include <QList>
#include <QVariantMap>

class TRaportJB;
class TdtmZarzGrpJB;

namespace dmWykazJB {

// The rows of a printout: every column of the rows (names in upper case, in
// the order of the first row) with the REGON marks R1 and R2.
druk::ZbiorDanych ZbiorJednostek(const QList<QVariantMap> &wiersze);

// Loads the unit list's template into `raport` and gives it the unit
// versions. A missing template: the message "Brak pliku definiującego wydruk
// \r(frWykazJB.frf)" and false.
bool PrzygotujWykazJednostek(TRaportJB &raport, const QList<QVariantMap> &jednostki);
// The same for the group list: the groups and the members of each in the
// session period of the module.
bool PrzygotujWykazGrup(TRaportJB &raport, const TdtmZarzGrpJB &grupy);

} // namespace dmWykazJB
