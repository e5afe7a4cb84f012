#pragma once
// The signals that end the program.
//
// SIGTERM and SIGINT end it as closing it would: the handler only notes the
// signal (a byte into a pipe); the message loop then ends every event loop
// that runs (open windows included), and the program goes down its ordinary
// way, rolling back what is open and closing its databases. A second such
// signal before that ends the program at once. The server's client library
// takes these signals for itself when it is loaded or connects; the data
// layer gives the program's handling back after every server connection.
//
// A fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) is written to the
// exception log before the program ends: the signal, the time, the window
// that was active and a backtrace. Everything the handler needs is prepared
// beforehand (the log's open descriptor, the texts of the block, the active
// window's title, kept current as the active window changes), so that the
// handler itself only writes; then the signal takes its default action. A
// mark in the workstation's own state folder lets the next start tell the
// user, once, that the program ended abnormally and where the log is.
#include <QString>

namespace SygnalyProgramu {

// ---- SIGTERM and SIGINT -------------------------------------------------------------------------------
// Installs the handlers (once a QCoreApplication exists; installing again
// only puts the handlers back in place).
void ZakonczNaSygnal();
// The signal that asked the program to end; 0 while none came.
int SygnalZakonczenia();

// ---- fatal signals ---------------------------------------------------------------------------------------
// Installs the handlers, writing to the log `dziennik` and leaving the mark
// `znacznik` (by default "awaria" in the user's state folder); the active
// window's title is followed from then on (with a QGuiApplication).
void ZapisujAwarie(const QString &dziennik, const QString &znacznik = {});
// Another log from now on (the data folder named by the configuration).
void UstawDziennikAwarii(const QString &dziennik);
// The window named in a crash record; called as the active window changes.
void UstawOknoAwarii(const QString &tytul);
// The mark of an abnormal end of the previous run: when there is one, the
// user is told through the dialog service that the program ended abnormally
// and where its log is, and the mark is removed (so it is told once). True
// when it was told.
bool ZglosPoprzedniaAwarie(const QString &znacznik = {});
// The default mark: "awaria" in the user's state folder.
QString DomyslnyZnacznik();

} // namespace SygnalyProgramu
