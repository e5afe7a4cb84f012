#pragma once
// The dialog service for tests: answers come from queues filled by the test,
// and everything shown is recorded in order.
//
// A message with no queued answer is answered as if the user pressed Enter
// (its default button, else its first one); a prompt, file or folder chooser or the PIN with no
// queued answer is cancelled. Such answers are counted in unscripted().
#include "platform/ui/DialogService.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

namespace ui {

class ScriptedDialogService : public DialogService {
public:
    enum class Shown { Message, TextPrompt, OpenFile, SaveFile, Folder, SigningPin, Beep };

    struct Record {
        Shown shown = Shown::Message;
        MessageRequest message;        // Message
        TextPromptRequest prompt;      // TextPrompt
        FileRequest file;              // OpenFile, SaveFile
        FolderRequest folder;          // Folder
        PinRequest pin;                // SigningPin
        std::optional<PinAnswer> pinAnswer;
        Button answer = Button::NoButton;
        std::optional<QString> textAnswer;
    };

    using MessageHandler = std::function<Button(const MessageRequest &)>;

    // Answers, used in the order queued.
    void answer(Button button);
    void answerWith(MessageHandler handler);          // decides while the box is "open"
    void answerText(std::optional<QString> text);     // prompts; nullopt = cancel
    void answerFile(std::optional<QString> fileName); // file choosers; nullopt = cancel
    void answerFolder(std::optional<QString> folder); // folder chooser; nullopt = cancel
    void answerPin(std::optional<PinAnswer> pin);      // the signing's PIN; nullopt = cancel

    const QList<Record> &records() const { return m_records; }
    // Only the message boxes and dialogs, in order.
    QList<MessageRequest> messages() const;
    // Every shown text (messages and prompt labels), in order.
    QStringList texts() const;
    int beeps() const;
    int pendingAnswers() const;
    int unscripted() const { return m_unscripted; }
    void clear();

protected:
    Button showMessage(const MessageRequest &request) override;
    std::optional<QString> showTextPrompt(const TextPromptRequest &request) override;
    std::optional<QString> showOpenFileName(const FileRequest &request) override;
    std::optional<QString> showSaveFileName(const FileRequest &request) override;
    std::optional<QString> showFolderName(const FolderRequest &request) override;
    std::optional<PinAnswer> showSigningPin(const PinRequest &request) override;
    void doBeep() override;

private:
    std::optional<QString> nextFile(Shown shown, const FileRequest &request);

    QList<MessageHandler> m_messageAnswers;
    QList<std::optional<QString>> m_textAnswers;
    QList<std::optional<QString>> m_fileAnswers;
    QList<std::optional<QString>> m_folderAnswers;
    QList<std::optional<PinAnswer>> m_pinAnswers;
    QList<Record> m_records;
    int m_unscripted = 0;
};

} // namespace ui
