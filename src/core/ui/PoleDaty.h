#pragma once
// The date field of the administration's dialogs: a day, month and four-digit
// year ("dd.MM.yyyy") from 1900 to 2080 with the calendar to drop down. A
// click selects the part of the date it falls on, so that the digits typed
// next replace it (a click leaves a bare cursor in a full part, which would
// take no digit).
class QDateEdit;
class QWidget;

namespace ZDutils {

QDateEdit *PoleDaty(QWidget *rodzic, const char *nazwa);

} // namespace ZDutils
