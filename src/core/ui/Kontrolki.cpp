/*
 * Switches a window's controls off and on in two ways. DisableWszystkie notes each direct child's
 * own state in a table that the caller keeps until EnableWszystkie uses it up to put the states
 * back. DisablePodrzedne and EnablePodrzedne walk the whole subtree and remember nothing, so the
 * second also turns on controls that were off before the first.
 */
#include "core/ui/Kontrolki.h"

#include "core/ZDutils/ObslugaBledow.h"

#include <QWidget>

namespace ZDutils {

namespace {

// Child widgets that are controls of the window (child windows are not).
QList<QWidget *> kontrolkiPodrzedne(const QWidget *okno)
{
    QList<QWidget *> list;
    for (QObject *o : okno->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow())
            list.append(w);
    }
    return list;
}

// A control's own Enabled state (isEnabled() also reflects its parents).
bool wlasnieWlaczona(const QWidget *w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

} // namespace

std::unique_ptr<TabelaStanowKontrolek> DisableWszystkie(QWidget *okno)
{
    if (!okno)
        return nullptr;
    auto tabela = std::make_unique<TabelaStanowKontrolek>();
    tabela->wlasciciel = okno;
    try {
        const QList<QWidget *> kontrolki = kontrolkiPodrzedne(okno);
        for (int i = 0; i < kontrolki.size(); ++i) {
            QWidget *w = kontrolki[i];
            // The state must be noted before the next line clears it. Direct children are enough:
            // Qt disables what lies inside them along with them and keeps each inner control's own
            // setting.
            tabela->wiersze.append({i, wlasnieWlaczona(w), w->objectName(), w});
            w->setEnabled(false);
        }
    } catch (...) {
        ObsluzBlad(QStringLiteral("DisableWszystkie"),
                   QStringLiteral("Błąd w trakcie blokowania elementów kontrolnych."), true, QString(), true);
    }
    return tabela;
}

void EnableWszystkie(std::unique_ptr<TabelaStanowKontrolek> &tabela)
{
    if (!tabela)
        return;
    try {
        // Each control gets its own state back, also when controls were
        // added or removed meanwhile (their indexes then no longer match).
        if (tabela->wlasciciel) {
            // A control deleted meanwhile reads as null here, and one moved to another parent is
            // left alone. A control that was off before has wlaczone false and stays off.
            for (const StanKontrolki &wiersz : std::as_const(tabela->wiersze))
                if (wiersz.kontrolka && wiersz.kontrolka->parentWidget() == tabela->wlasciciel)
                    wiersz.kontrolka->setEnabled(wiersz.wlaczone);
        }
    } catch (...) {
        ObsluzBlad(QStringLiteral("EnableWszystkie"),
                   QStringLiteral("Błąd w trakcie odblokowywania elementów kontrolnych."), true, QString(), true);
    }
    // Outside the try, so the table is used up also when its window is gone.
    tabela.reset();
}

void DisablePodrzedne(QWidget *kontrolka)
{
    if (!kontrolka)
        return;
    try {
        for (QWidget *w : kontrolkiPodrzedne(kontrolka)) {
            // Deeper controls get an off setting of their own, so enabling just this one later
            // does not bring them back.
            DisablePodrzedne(w);
            w->setEnabled(false);
        }
    } catch (...) {
        ObsluzBlad(QStringLiteral("ZDutils.DisablePodrzedne"),
                   QStringLiteral("Błąd w trakcie blokowania elementów kontrolnych."), true, QString(), true);
    }
}

void EnablePodrzedne(QWidget *kontrolka)
{
    if (!kontrolka)
        return;
    try {
        for (QWidget *w : kontrolkiPodrzedne(kontrolka)) {
            w->setEnabled(true);
            EnablePodrzedne(w);
        }
    } catch (...) {
        ObsluzBlad(QStringLiteral("ZDutils.EnablePodrzedne"),
                   QStringLiteral("Błąd w trakcie odblokowywania elementów kontrolnych."), true, QString(), true);
    }
}

} // namespace ZDutils
