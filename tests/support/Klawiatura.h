#pragma once
// A person at the keyboard, for tests that drive the program's real windows.
//
// Keys go to the window that has the focus through the window system's path
// (as the platform delivers them: shortcut overrides, the focus widget, event
// filters), one key at a time, with the application's events processed after
// each. Questions are answered by pressing the real message box's button from
// a timer while the box runs its own event loop, as a person causes it.
//
//   klawiatura::Odpowiedzi odp;                 // watches for message boxes
//   odp.dodaj("zainicjować", "Tak");            // the next box with this text: "Tak"
//   klawiatura::Pozniej([&] { ...keys... });    // runs inside the modal loop the click below enters
//   przycisk->click();
//
// A message box nobody armed an answer for is taken as a fault: after a short
// time it is recorded (Odpowiedzi::nieoczekiwane) and closed with Esc, so that
// a test fails instead of hanging.
#include <QAbstractItemView>
#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class QComboBox;
class QMessageBox;

namespace klawiatura {

// The widget that has the keyboard focus now (nullptr: none).
QWidget *fokus();

// Presses and releases one key in the window that has the focus.
void nacisnij(Qt::Key klawisz, Qt::KeyboardModifiers modyfikatory = Qt::NoModifier);
// A double click at `pos` of the widget, through the window system's path
// (press, release, press, release: the toolkit makes the double click of it).
void dwukrotnie(QWidget *widget, QPoint pos);
// Types the text, character by character ("\t" is Tab, "\n" Enter), at a
// typist's pace (`odstepMs` of events processed between the keys).
void wpisz(const QString &tekst, int odstepMs = 0);

// Processes events for the given time.
void czekaj(int ms);
// Processes events until `warunek` holds or the time runs out; true when it held.
bool czekajNa(const std::function<bool()> &warunek, int ms = 5000);

// A visible top-level window whose title contains `tytul` (nullptr: none).
QWidget *okno(const QString &tytul);
// Waits for such a window; nullptr when none showed in time.
QWidget *czekajNaOkno(const QString &tytul, int ms = 5000);
// Waits for a visible top-level window of the class T.
template <class T>
T *czekajNaOkno(int ms = 5000)
{
    T *znalezione = nullptr;
    czekajNa(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                    znalezione = t;
                    return true;
                }
            return false;
        },
        ms);
    return znalezione;
}

// Runs the step from the event loop as soon as control returns to it: the
// way to act inside a modal window that the next call opens and waits in.
void pozniej(std::function<void()> krok);

// Clicks a button of a window by its text ("&" ignored); false when the
// window has no such visible, enabled button.
bool kliknij(QWidget *okno, const QString &tekstPrzycisku);

// What the chooser's dropped-down list cuts of its entries or of the screen;
// empty when every entry shows whole within the screen (or the list takes
// the whole width of the screen).
QString obcietaLista(const QComboBox &lista);

// The text a view shows in a cell (the display role).
QString komorka(const QAbstractItemView *widok, int wiersz, int kolumna);

// What a message box showed and what was pressed.
struct Pytanie {
    QString tytul;
    QString tekst;
    QString odpowiedz;   // the button pressed; empty: closed with Esc as unexpected
};

// Watches for message boxes while it lives and answers them from the queue
// of armed answers (the first answer whose fragment the box's text contains).
class Odpowiedzi : public QObject {
public:
    explicit Odpowiedzi(int cierpliwoscMs = 3000);
    ~Odpowiedzi() override;

    // Arms one answer: a box whose text contains `fragment` gets `przycisk`
    // pressed ("Tak", "Nie", "OK", "Anuluj"...; "Esc" presses the Esc key in
    // the box). An empty fragment matches any box.
    void dodaj(const QString &fragment, const QString &przycisk);
    // Takes back the armed answers for `fragment` not used yet; how many.
    int wycofaj(const QString &fragment);
    // Armed answers not used yet.
    int oczekujace() const { return int(m_kolejka.size()); }
    // Every box seen, in order.
    const QList<Pytanie> &pytania() const { return m_pytania; }
    // The boxes nobody had an answer for (closed with Esc).
    QStringList nieoczekiwane() const;

private:
    void sprawdz();

    struct Uzbrojona {
        QString fragment;
        QString przycisk;
    };
    QList<Uzbrojona> m_kolejka;
    QList<Pytanie> m_pytania;
    QTimer m_zegar;
    int m_cierpliwosc;
    QPointer<QMessageBox> m_bezOdpowiedzi;
    qint64 m_odKiedy = 0;
};

} // namespace klawiatura
