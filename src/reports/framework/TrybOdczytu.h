#pragma once
// Where the report modules read the records of a version: the report tables
// themselves or, in buffer mode, their BUF_ copies limited to the rows of one
// buffer (BUF_ID), which hold what an import brought in before it is loaded.
#include <QString>

struct TrybOdczytu {
    bool bufor = false;
    int bufId = 0;

    // The table of that name in this mode: its BUF_ copy in buffer mode.
    QString tabela(const QString &nazwa) const;
    // "SELECT * FROM <the table in this mode> WHERE <warunek>", in buffer mode
    // with " AND BUF_ID=:BUF_ID", then " ORDER BY <porzadek>" when one is given.
    QString zapytanie(const QString &nazwa, const QString &warunek, const QString &porzadek = {}) const;
};
