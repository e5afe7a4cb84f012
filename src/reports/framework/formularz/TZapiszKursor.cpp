/*
 * Remembers the cursor's shape on construction and restores it in the destructor, so the wait
 * cursor ends however the scope is left, exceptions included.
 */
#include "reports/framework/formularz/TZapiszKursor.h"

#include "platform/ui/ScreenCursor.h"

#include <QStatusBar>

TZapiszKursor::TZapiszKursor(QStatusBar *pasek) : m_pasek(pasek), m_kursor(ui::ScreenCursor::shape()) {}

TZapiszKursor::~TZapiszKursor()
{
    ui::ScreenCursor::setShape(m_kursor);
    if (m_pasek)
        m_pasek->clearMessage();
}

void TZapiszKursor::Czekaj()
{
    ui::ScreenCursor::setShape(Qt::WaitCursor);
    if (m_pasek)
        m_pasek->showMessage(QStringLiteral("Proszę czekać..."));
}
