#pragma once
// What the program's libraries need from the ones above them, filled as the
// program fills it at start: the session's services, the report families
// with their openers, printing, verification and the workbook viewer. The
// executable calls it once before the start; the tests that work the program's
// windows call it to have the program's openers and services.
void ZarejestrujUslugiProgramu();
