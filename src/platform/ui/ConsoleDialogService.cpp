/*
 * Answers dialogs without a user: messages go through the caller's layout function to stderr, and
 * prompts come back as cancelled.
 */
#include "platform/ui/ConsoleDialogService.h"

#include <QTextStream>

namespace ui {

ConsoleDialogService::ConsoleDialogService(Wiersz wiersz) : m_wiersz(std::move(wiersz)) {}

Button ConsoleDialogService::showMessage(const MessageRequest &r)
{
    QString tekst = r.text;
    // CR LF goes first; replacing lone CR first would turn each CR LF into two line breaks.
    tekst.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextStream(stderr) << m_wiersz(r.caption, tekst) << Qt::endl;
    if (r.defaultButton != Button::NoButton)
        return r.defaultButton;
    return r.buttons.isEmpty() ? Button::NoButton : r.buttons.first();
}

std::optional<QString> ConsoleDialogService::showTextPrompt(const TextPromptRequest &r)
{
    QTextStream(stderr) << r.caption << ": " << r.label << Qt::endl;
    return std::nullopt;
}

} // namespace ui
