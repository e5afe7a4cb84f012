/*
 * Plays the user's part: each kind of dialog takes its reply from the front of its queue, and
 * whatever is shown goes into one shared list of records. A request that finds its queue empty
 * still gets a reply and raises the unscripted count. Replies are queued before the code under
 * test runs; the records and counts are read afterwards.
 */
#include "platform/ui/ScriptedDialogService.h"

namespace ui {

void ScriptedDialogService::answer(Button button)
{
    // A fixed button is stored as a handler that ignores the request, so answer() and answerWith()
    // share one queue and keep their relative order.
    m_messageAnswers.append([button](const MessageRequest &) { return button; });
}

void ScriptedDialogService::answerWith(MessageHandler handler)
{
    m_messageAnswers.append(std::move(handler));
}

void ScriptedDialogService::answerText(std::optional<QString> text) { m_textAnswers.append(std::move(text)); }

void ScriptedDialogService::answerFile(std::optional<QString> fileName) { m_fileAnswers.append(std::move(fileName)); }

void ScriptedDialogService::answerFolder(std::optional<QString> folder) { m_folderAnswers.append(std::move(folder)); }
void ScriptedDialogService::answerPin(std::optional<PinAnswer> pin) { m_pinAnswers.append(std::move(pin)); }

QList<MessageRequest> ScriptedDialogService::messages() const
{
    QList<MessageRequest> list;
    for (const Record &r : m_records)
        if (r.shown == Shown::Message)
            list.append(r.message);
    return list;
}

QStringList ScriptedDialogService::texts() const
{
    QStringList list;
    for (const Record &r : m_records) {
        // File, folder, PIN and beep records add nothing, so positions in this list need not match
        // those in records().
        if (r.shown == Shown::Message)
            list.append(r.message.text);
        else if (r.shown == Shown::TextPrompt)
            list.append(r.prompt.label);
    }
    return list;
}

int ScriptedDialogService::beeps() const
{
    int n = 0;
    for (const Record &r : m_records)
        n += r.shown == Shown::Beep ? 1 : 0;
    return n;
}

int ScriptedDialogService::pendingAnswers() const
{
    // Not zero at the end of a run means that some scripted dialog was never shown.
    return int(m_messageAnswers.size() + m_textAnswers.size() + m_fileAnswers.size() + m_folderAnswers.size()
               + m_pinAnswers.size());
}

void ScriptedDialogService::clear()
{
    m_messageAnswers.clear();
    m_textAnswers.clear();
    m_fileAnswers.clear();
    m_folderAnswers.clear();
    m_pinAnswers.clear();
    m_records.clear();
    m_unscripted = 0;
}

Button ScriptedDialogService::showMessage(const MessageRequest &request)
{
    // Recorded before it is answered, so that a handler that shows another
    // message (or a test that looks at the records) sees the order of showing.
    Record record;
    record.shown = Shown::Message;
    record.message = request;
    // An index and not a reference: a handler may show further dialogs, and their appends can move
    // the list's storage.
    const qsizetype index = m_records.size();
    m_records.append(record);

    Button answer;
    if (!m_messageAnswers.isEmpty()) {
        // Taken off the queue before the call, so a message shown from inside the handler gets the
        // next answer and not this one again.
        const MessageHandler handler = m_messageAnswers.takeFirst();
        answer = handler(request);
    } else {
        ++m_unscripted;
        // With the buttons Yes and No and no default the answer is Yes; value(0) on an empty list
        // gives a default-built Button instead of failing.
        answer = request.defaultButton != Button::NoButton ? request.defaultButton : request.buttons.value(0);
    }
    // The index holds only while the list is not cleared, so a handler must not call clear().
    m_records[index].answer = answer;
    return answer;
}

std::optional<QString> ScriptedDialogService::showTextPrompt(const TextPromptRequest &request)
{
    Record record;
    record.shown = Shown::TextPrompt;
    record.prompt = request;
    if (!m_textAnswers.isEmpty()) {
        // A queued nullopt cancels the prompt too, but it is a scripted answer and leaves the
        // count alone.
        record.textAnswer = m_textAnswers.takeFirst();
    } else {
        ++m_unscripted;
    }
    m_records.append(record);
    return record.textAnswer;
}

std::optional<QString> ScriptedDialogService::nextFile(Shown shown, const FileRequest &request)
{
    Record record;
    record.shown = shown;
    record.file = request;
    if (!m_fileAnswers.isEmpty()) {
        // Open and save choosers draw on this one queue, so their answers must be queued in the
        // order the choosers appear.
        record.textAnswer = m_fileAnswers.takeFirst();
    } else {
        ++m_unscripted;
    }
    m_records.append(record);
    return record.textAnswer;
}

std::optional<QString> ScriptedDialogService::showOpenFileName(const FileRequest &request)
{
    return nextFile(Shown::OpenFile, request);
}

std::optional<QString> ScriptedDialogService::showSaveFileName(const FileRequest &request)
{
    return nextFile(Shown::SaveFile, request);
}

std::optional<QString> ScriptedDialogService::showFolderName(const FolderRequest &request)
{
    Record record;
    record.shown = Shown::Folder;
    record.folder = request;
    if (!m_folderAnswers.isEmpty()) {
        record.textAnswer = m_folderAnswers.takeFirst();
    } else {
        ++m_unscripted;
    }
    m_records.append(record);
    return record.textAnswer;
}

std::optional<PinAnswer> ScriptedDialogService::showSigningPin(const PinRequest &request)
{
    Record record;
    record.shown = Shown::SigningPin;
    record.pin = request;
    if (!m_pinAnswers.isEmpty())
        record.pinAnswer = m_pinAnswers.takeFirst();
    else
        ++m_unscripted;
    m_records.append(record);
    return record.pinAnswer;
}

void ScriptedDialogService::doBeep()
{
    Record record;
    record.shown = Shown::Beep;
    // A beep needs no reply, so it takes nothing from a queue and never counts as unscripted.
    m_records.append(record);
}

} // namespace ui
