#pragma once
// What the in-process spreadsheet needs from the desktop: showing a saved
// workbook with the program the desktop opens xlsx files with, where the
// program would have brought the spreadsheet's window forward.
//
// The executable fills it at start (ZarejestrujUslugiExcel); without it (the
// tests) nothing is started and showing a workbook answers false.
#include <QString>
#include <functional>

struct UslugiExcel {
    // Opens the file with the desktop's default program; false when it could not.
    std::function<bool(const QString &plik)> PokazSkoroszyt;
};

// Fills UslugiExcel with the desktop's default program (QDesktopServices).
void ZarejestrujUslugiExcel();
