#pragma once
// The window the user works in, for the dialogs and wait windows placed over it.

class QWidget;

namespace ui {

// The window the user is working in (the modal one, else the active window,
// else the main window); nullptr without a QApplication.
QWidget *activeWindow();

} // namespace ui
