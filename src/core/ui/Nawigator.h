#pragma once
// A row of buttons that moves through and edits the dataset of a data
// source: first, prior, next, last, refresh; insert, delete (after a
// confirmation), edit, post, cancel. Each button is enabled when its action
// makes sense for the dataset's state. Refusals that end in the silent abort
// show nothing more; other failures go to the error reporter.
#include <QPointer>
#include <QWidget>
#include <functional>

class QToolButton;

namespace db {
class DataSource;
}

class TNawigator : public QWidget {
    Q_OBJECT
public:
    enum Przycisk : unsigned {
        Pierwszy = 0x1, Poprzedni = 0x2, Nastepny = 0x4, Ostatni = 0x8, Odswiez = 0x10,
        Wstaw = 0x20, Usun = 0x40, Edytuj = 0x80, Zapisz = 0x100, Anuluj = 0x200,
        Ruch = Pierwszy | Poprzedni | Nastepny | Ostatni | Odswiez,
        Edycja = Wstaw | Usun | Edytuj | Zapisz | Anuluj,
    };

    TNawigator(db::DataSource *zrodlo, unsigned przyciski, QWidget *parent = nullptr);

    QToolButton *przycisk(Przycisk p) const;
    // Where set, what "↻" does instead of reading the dataset again.
    std::function<void()> odswiez;
    // Runs the button's action (what a click does).
    void wykonaj(Przycisk p);
    void odswiezStan();

private:
    QPointer<db::DataSource> m_zrodlo;
    QList<QPair<Przycisk, QToolButton *>> m_przyciski;
};
