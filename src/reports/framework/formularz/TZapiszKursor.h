#pragma once
// Keeps the screen cursor (and a status bar's simple text) for a scope:
// Czekaj shows the hourglass and "Proszę czekać..."; the end of the scope
// puts the remembered cursor back and empties the status bar's text.
#include <QPointer>
#include <Qt>

class QStatusBar;

class TZapiszKursor {
public:
    explicit TZapiszKursor(QStatusBar *pasek = nullptr);
    ~TZapiszKursor();
    TZapiszKursor(const TZapiszKursor &) = delete;
    TZapiszKursor &operator=(const TZapiszKursor &) = delete;

    void Czekaj();

private:
    QPointer<QStatusBar> m_pasek;
    Qt::CursorShape m_kursor;
};
