#pragma once
// The dialog service of a run without a screen or a user (the administrator's
// command, a headless start, a test workstation): every message is written to
// the error output, one line each as `wiersz` lays it out, and answered with
// its default button (else its first); prompts are written and cancelled;
// file and folder choosers and the PIN are cancelled.
#include "platform/ui/DialogService.h"

#include <functional>

namespace ui {

class ConsoleDialogService : public DialogService {
public:
    // caption and text of a message (line breaks made "\n") -> the line written.
    using Wiersz = std::function<QString(const QString &caption, const QString &text)>;
    explicit ConsoleDialogService(Wiersz wiersz);

protected:
    Button showMessage(const MessageRequest &r) override;
    std::optional<QString> showTextPrompt(const TextPromptRequest &r) override;
    std::optional<QString> showOpenFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> showSaveFileName(const FileRequest &) override { return std::nullopt; }
    std::optional<QString> showFolderName(const FolderRequest &) override { return std::nullopt; }
    std::optional<PinAnswer> showSigningPin(const PinRequest &) override { return std::nullopt; }
    void doBeep() override {}

private:
    Wiersz m_wiersz;
};

} // namespace ui
