/*
 * Plays the platform dialogs for tests. Each request takes its answer from a queue the test
 * filled, or a cancel or dismissal once that queue is empty, and is logged as a DialogCall. Every
 * method fills in a call, takes its answer, then hands the call to record, which appends it to the
 * log before running the onCall hook. The queries filter that log; reset empties the log, every
 * queue and the hook.
 */
#include "support/ScriptedDialogs.h"

#include "platform/FileDialogFilter.h"
#include "platform/RealDialogs.h"

#include <gtest/gtest.h>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Takes the next scripted answer, or `dismissed` once the queue has run out.
template <class T> T TakeFrontOr(std::deque<T>& queue, T dismissed)
{
    if (queue.empty())
        return dismissed;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
}

// The next chosen name, or nothing for a cancel.
std::optional<QString> TakeChoice(std::deque<std::optional<QString>>& queue)
{
    if (queue.empty())
        return std::nullopt;
    // Read before pop_front destroys the front entry; a queued nullopt stands for a cancel, just
    // as an empty queue does.
    const bool chosen = queue.front().has_value();
    const QString name = chosen ? *queue.front() : QString();
    queue.pop_front();
    if (!chosen)
        return std::nullopt;
    return name;
}

}  // namespace

void ScriptedDialogs::record(const DialogCall& call)
{
    // Logged before the hook runs, so a hook that reads the log already finds this call.
    calls_.push_back(call);
    // A copy: the hook may itself cause further calls.
    if (onCall)
        onCall(call);
}

MsgResult ScriptedDialogs::MessageBox(QWidget* owner, const QString& caption, const QString& text, MsgIcon icon,
                                      MsgButtons buttons)
{
    // With no scripted answer, a Yes/No box counts as answered No and any other box as OK.
    const MsgResult dismissed = buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
    DialogCall call{.kind = DialogCall::Kind::MessageBox};
    call.owner = owner;
    call.caption = caption;
    call.text = text;
    call.icon = icon;
    call.buttons = buttons;
    call.result = TakeFrontOr(messageResults, dismissed);
    call.accepted = true;
    record(call);
    return call.result;
}

QStringList ScriptedDialogs::OpenFiles(QWidget* owner, const QString& filter)
{
    DialogCall call{.kind = DialogCall::Kind::OpenFiles};
    call.owner = owner;
    call.filter = filter;
    call.files = TakeFrontOr(openFileLists, QStringList());
    // An empty list, whether scripted or from an empty queue, counts as a cancel.
    call.accepted = !call.files.isEmpty();
    record(call);
    return call.files;
}

QString ScriptedDialogs::SaveFile(QWidget* owner, const QString& filter, const QString& defaultExt)
{
    DialogCall call{.kind = DialogCall::Kind::SaveFile};
    call.owner = owner;
    call.filter = filter;
    call.defaultExt = defaultExt;
    const std::optional<QString> name = TakeChoice(saveNames);
    call.accepted = name.has_value();
    if (name)
        call.files << *name;
    record(call);
    // An empty string on cancel, since the file list is then empty.
    return call.files.value(0);
}

bool ScriptedDialogs::BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& directory)
{
    DialogCall call{.kind = DialogCall::Kind::BrowseForFolder};
    call.owner = owner;
    call.title = title;
    call.root = root;
    call.directory = directory;
    const std::optional<QString> folder = TakeChoice(folderChoices);
    call.accepted = folder.has_value();
    if (folder) {
        // As the real folder dialog answers: no trailing separator except the root.
        directory = platform::FolderPathWithoutTrailingSeparator(*folder);
        // The log keeps the path as it was handed back to the caller, after trimming.
        call.files << directory;
    }
    record(call);
    return call.accepted;
}

void ScriptedDialogs::BalloonTip(QWidget* target, const QString& title, const QString& text)
{
    DialogCall call{.kind = DialogCall::Kind::BalloonTip};
    call.owner = target;
    call.title = title;
    call.text = text;
    record(call);
}

void ScriptedDialogs::ErrorBox(const QString& text)
{
    DialogCall call{.kind = DialogCall::Kind::ErrorBox};
    call.caption = platform::RealDialogs::ErrorCaption();
    call.text = text;
    call.icon = MsgIcon::Error;
    call.accepted = true;
    record(call);
}

std::vector<DialogCall> ScriptedDialogs::callsOf(DialogCall::Kind kind) const
{
    std::vector<DialogCall> matching;
    for (const DialogCall& call : calls_)
        if (call.kind == kind)
            matching.push_back(call);
    return matching;
}

int ScriptedDialogs::count(DialogCall::Kind kind) const
{
    return static_cast<int>(callsOf(kind).size());
}

const DialogCall& ScriptedDialogs::last() const
{
    if (calls_.empty()) {
        // With no calls the test fails, and a static placeholder keeps the returned reference
        // valid.
        ADD_FAILURE() << "no dialog was called";
        static const DialogCall none{.kind = DialogCall::Kind::MessageBox};
        return none;
    }
    return calls_.back();
}

QStringList ScriptedDialogs::errorTexts() const
{
    QStringList texts;
    for (const DialogCall& call : calls_)
        if (call.kind == DialogCall::Kind::ErrorBox)
            texts << call.text;
    return texts;
}

void ScriptedDialogs::reset()
{
    calls_.clear();
    messageResults.clear();
    openFileLists.clear();
    saveNames.clear();
    folderChoices.clear();
    // The hook goes too, so one test's hook never fires in the next.
    onCall = nullptr;
}
