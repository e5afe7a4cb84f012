#pragma once
// Switching the controls of a window off for the duration of some work and
// back on exactly as they were.
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QWidget;

namespace ZDutils {

// The state of one direct child control before it was switched off.
struct StanKontrolki {
    int indeks = 0;             // its index among the window's direct child controls
    bool wlaczone = true;       // its own Enabled state
    QString nazwa;
    QPointer<QWidget> kontrolka;
};

// The control states of one window, as DisableWszystkie found them.
struct TabelaStanowKontrolek {
    QPointer<QWidget> wlasciciel;
    QList<StanKontrolki> wiersze;
};

// Notes the Enabled state of every direct child control of the window (in
// index order) and switches each off. Returns the table as far as it was built.
std::unique_ptr<TabelaStanowKontrolek> DisableWszystkie(QWidget *okno);
// Gives each control noted in the table its former state back, then frees
// the table (the variable is cleared). Nothing when there is no table or its
// window is gone.
void EnableWszystkie(std::unique_ptr<TabelaStanowKontrolek> &tabela);

// Every descendant of the control off (each child's own children first) / on
// (each child first, then its children).
void DisablePodrzedne(QWidget *kontrolka);
void EnablePodrzedne(QWidget *kontrolka);

} // namespace ZDutils
