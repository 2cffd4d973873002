#pragma once
// Dialogs for widget tests: nothing is shown. Every call is recorded in calls(),
// and the answers come from queues that the test fills beforehand. When a queue is
// empty the answer is that of a user who dismisses the dialog: OK for an OK box,
// No for a Yes/No box, cancel for the file and folder dialogs.
//
//   ScriptedDialogs& dialogs = scriptedDialogs();      // installed by the test main
//   dialogs.messageResults.push_back(platform::MsgResult::Yes);
//   dialogs.openFileLists.push_back({"/tmp/a.avi", "/tmp/b.avi"});
//   dialogs.folderChoices.push_back("/tmp/out");        // std::nullopt = cancel
//   ... drive the form ...
//   ASSERT_EQ(dialogs.count(DialogCall::Kind::MessageBox), 1);
//   EXPECT_EQ(dialogs.last().text, "The coversion is completed successfully.");
#include "platform/Dialogs.h"
#include "support/QtPrinters.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct DialogCall {
    enum class Kind { MessageBox, OpenFiles, SaveFile, BrowseForFolder, BalloonTip, ErrorBox };
    Kind kind = Kind::MessageBox;

    // The arguments; fields that a kind does not have stay empty.
    QPointer<QWidget> owner{};  // MessageBox, OpenFiles, SaveFile, BrowseForFolder; BalloonTip: target
    QString caption{};          // MessageBox; ErrorBox: the application's title
    QString text{};             // MessageBox, BalloonTip, ErrorBox
    platform::MsgIcon icon = platform::MsgIcon::None;         // MessageBox
    platform::MsgButtons buttons = platform::MsgButtons::Ok;  // MessageBox
    QString filter{};                                         // OpenFiles, SaveFile
    QString defaultExt{};                                     // SaveFile
    QString title{};                                          // BrowseForFolder, BalloonTip
    QString root{};                                           // BrowseForFolder
    QString directory{};                                      // BrowseForFolder: the directory text as passed in

    // The answer given.
    platform::MsgResult result = platform::MsgResult::Ok;  // MessageBox
    QStringList files{};                                   // OpenFiles; SaveFile and BrowseForFolder: the one path
    bool accepted = false;                                 // false when the dialog was "cancelled"
};

class ScriptedDialogs : public platform::Dialogs {
public:
    platform::MsgResult MessageBox(QWidget* owner, const QString& caption, const QString& text, platform::MsgIcon icon,
                                   platform::MsgButtons buttons) override;
    QStringList OpenFiles(QWidget* owner, const QString& filter) override;
    QString SaveFile(QWidget* owner, const QString& filter, const QString& defaultExt) override;
    bool BrowseForFolder(QWidget* owner, const QString& title, const QString& root, QString& directory) override;
    void BalloonTip(QWidget* target, const QString& title, const QString& text) override;
    void ErrorBox(const QString& text) override;

    // Answers, used front first.
    std::deque<platform::MsgResult> messageResults;
    std::deque<QStringList> openFileLists;             // an empty list = cancel
    std::deque<std::optional<QString>> saveNames;      // nullopt = cancel
    std::deque<std::optional<QString>> folderChoices;  // nullopt = cancel

    // Called with each call after it was recorded and answered, while the "dialog"
    // would be open: lets a test look at the windows at that moment.
    std::function<void(const DialogCall&)> onCall;

    // What happened.
    const std::vector<DialogCall>& calls() const { return calls_; }
    std::vector<DialogCall> callsOf(DialogCall::Kind kind) const;
    int count(DialogCall::Kind kind) const;
    const DialogCall& last() const;  // the latest call; fails the test when there is none
    QStringList errorTexts() const;  // the texts of all ErrorBox calls, in order

    // Forgets the calls and empties the answer queues.
    void reset();

private:
    void record(const DialogCall& call);

    std::vector<DialogCall> calls_;
};
