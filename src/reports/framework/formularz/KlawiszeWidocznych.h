#pragma once
// Keys of a report form that go only to what the person sees:
// - the arrows on a button (a push or tool button, a check box) move the
//   keyboard to the next (Right, Down) or previous (Left, Up) button of the
//   same panel that is shown and enabled, never out of the panel into a
//   chooser, a date or a grid whose value the next arrow would change;
// - the arrows, Home, End and the wheel on a tab bar, and Ctrl+Tab,
//   Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp within a page control, go to
//   the tabs shown, never to a page whose tab is hidden;
// - Tab and Shift+Tab in a box of several lines move the keyboard on, never
//   typed into its text as a tab character.
// The frame of every report form keeps a guard that watches the keys of its
// window while the window is active.
#include <QObject>
#include <QPointer>
#include <QWidget>

class QEvent;

namespace KlawiszeWidocznych {

// True when the event was taken (the caller drops it).
bool Obsluz(QWidget &okno, QObject *obiekt, QEvent *zdarzenie);

// Watches the application's key and wheel events for the window `okno`
// (while it is the active window) from its creation to its destruction.
class Straz : public QObject {
public:
    explicit Straz(QWidget &okno);
    ~Straz() override;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    QPointer<QWidget> m_okno;
};

} // namespace KlawiszeWidocznych
