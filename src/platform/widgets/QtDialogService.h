/*
 * Overrides the protected show methods behind the base class's interface, so that requests appear
 * as Qt dialogs; the signing PIN request has no override here and stays as the base class has it.
 */
#pragma once
// The dialog service on Qt widgets: QMessageBox, QInputDialog, QFileDialog.
#include "platform/ui/DialogService.h"

namespace ui {

class QtDialogService : public DialogService {
protected:
    Button showMessage(const MessageRequest &request) override;
    std::optional<QString> showTextPrompt(const TextPromptRequest &request) override;
    std::optional<QString> showOpenFileName(const FileRequest &request) override;
    std::optional<QString> showSaveFileName(const FileRequest &request) override;
    std::optional<QString> showFolderName(const FolderRequest &request) override;
    void doBeep() override;
};

} // namespace ui
