#pragma once
// Small pieces the report input forms share: their buttons made the same way,
// and running the action of a control so that no failure reaches the event
// loop (the silent cancellation ends it quietly, other failures go to the
// exception reporter under the control's context).
#include <QString>
#include <functional>

class QPushButton;
class QToolButton;
class QWidget;

namespace KontrolkiFormularza {

// A push button that is never the default by itself.
QPushButton *Przycisk(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz);
// A tool button of the form's bars.
QToolButton *Szybki(QWidget *rodzic, const char *nazwa, const QString &napis, const QString &podpowiedz);
// Runs `akcja`; EAbort ends it quietly, another failure is reported with `kontekst`.
void Wykonaj(const char *kontekst, const std::function<void()> &akcja);

} // namespace KontrolkiFormularza
