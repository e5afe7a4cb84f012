#pragma once
// A buffered report shown in its own form: the opener of the report type's
// declaration in force for the period, called in buffer mode with the
// workstation's buffer identifier, so the form reads the BUF_ copies and
// nothing of the database's rows.
#include <QDate>
#include <QString>

namespace import {

struct SprawozdanieWBuforze {
    QString TYPSPR;        // report type code of the buffered header
    int PODTYP = 0;        // plan subtype of the plan reports
    int CZAST = -1;        // partial report of D and W (-1: the form asks)
    int BufId = 0;         // the workstation's buffer identifier
    QDate koniecOkresu;    // the last day of the report's period
};

// Opens the form; false (and nothing opened) for a type that has no form.
// The verification module is created again when the form freed it.
bool PodgladSprawozdania(const SprawozdanieWBuforze &sprawozdanie);

} // namespace import
