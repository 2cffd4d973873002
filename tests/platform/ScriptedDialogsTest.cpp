// The scripted dialogs of the widget tests: every call recorded, answers from the
// queues, a dismissing user when a queue is empty.
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using Kind = DialogCall::Kind;

namespace {

// The test main installs the recording doubles as the platform singletons, so any code reaching
// Dialogs, Shell or Power lands in them. Here the record starts empty.
TEST(ScriptedDialogs, TheTestMainInstallsTheDoubles)
{
    EXPECT_EQ(&platform::Dialogs::instance(), &scriptedDialogs());
    EXPECT_EQ(&platform::Shell::instance(), &recordingShell());
    EXPECT_EQ(&platform::Power::instance(), &recordingPower());
    EXPECT_TRUE(scriptedDialogs().calls().empty());
}

TEST(ScriptedDialogs, MessageBoxesAreRecordedAndAnsweredFromTheQueue)
{
    // One shared instance; everything queued or recorded here stays until resetTestDoubles runs.
    ScriptedDialogs& dialogs = scriptedDialogs();
    QWidget owner;
    // Answers are taken from the front of the queue, one per box.
    dialogs.messageResults = {MsgResult::Yes};
    auto& boxes = platform::Dialogs::instance();
    EXPECT_EQ(boxes.MessageBox(&owner, "Load Default", "Are you sure?", MsgIcon::Question, MsgButtons::YesNo),
              MsgResult::Yes);
    // Queue empty: the user dismisses the box.
    EXPECT_EQ(boxes.MessageBox(&owner, "Load Default", "Again?", MsgIcon::Question, MsgButtons::YesNo), MsgResult::No);
    // With the queue empty, an Ok-only box answers Ok, while a Yes/No box above answered No.
    EXPECT_EQ(boxes.MessageBox(nullptr, "Complete", "The coversion is completed successfully.", MsgIcon::Information,
                               MsgButtons::Ok),
              MsgResult::Ok);

    // All three boxes are recorded, in call order, whatever their answer.
    ASSERT_EQ(dialogs.count(Kind::MessageBox), 3);
    const DialogCall& first = dialogs.calls()[0];
    EXPECT_EQ(first.owner, &owner);
    EXPECT_EQ(first.caption, "Load Default");
    EXPECT_EQ(first.text, "Are you sure?");
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    // The record also keeps the answer that was given.
    EXPECT_EQ(first.result, MsgResult::Yes);
    EXPECT_EQ(dialogs.last().caption, "Complete");
    EXPECT_EQ(dialogs.last().icon, MsgIcon::Information);
}

TEST(ScriptedDialogs, FileAndFolderDialogsAnswerFromTheirQueuesOrCancel)
{
    ScriptedDialogs& dialogs = scriptedDialogs();
    auto& real = platform::Dialogs::instance();
    // One list queued: the first open gets it, and the second finds the queue empty and cancels
    // with an empty list.
    dialogs.openFileLists = {{"/tmp/a.avi", "/tmp/b.avi"}};
    // A nullopt entry scripts a cancel, which SaveFile reports as an empty string.
    dialogs.saveNames = {QString("/tmp/p.vcp"), std::nullopt};
    // A queued folder keeps its trailing "/", but the answer comes back trimmed. After a nullopt,
    // BrowseForFolder returns false and leaves the text as it was.
    dialogs.folderChoices = {QString("/tmp/out/"), std::nullopt};

    EXPECT_EQ(real.OpenFiles(nullptr, "AVI Files (*.avi)|*.avi"), QStringList({"/tmp/a.avi", "/tmp/b.avi"}));
    EXPECT_EQ(real.OpenFiles(nullptr, "AVI Files (*.avi)|*.avi"), QStringList());
    EXPECT_EQ(real.SaveFile(nullptr, "Profiles (*.vcp)|*.vcp", ".vcp"), "/tmp/p.vcp");
    EXPECT_EQ(real.SaveFile(nullptr, "Profiles (*.vcp)|*.vcp", ".vcp"), "");

    QString directory = "/was/here";
    EXPECT_TRUE(real.BrowseForFolder(nullptr, "Add a directory to the Task List", "", directory));
    EXPECT_EQ(directory, "/tmp/out");  // as the real dialog answers
    directory = "/kept";
    EXPECT_FALSE(real.BrowseForFolder(nullptr, "Select the output directory.", "", directory));
    EXPECT_EQ(directory, "/kept");

    // callsOf keeps only the calls of one kind, in their original order.
    const auto opens = dialogs.callsOf(Kind::OpenFiles);
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].filter, "AVI Files (*.avi)|*.avi");
    EXPECT_TRUE(opens[0].accepted);
    EXPECT_FALSE(opens[1].accepted);
    const auto saves = dialogs.callsOf(Kind::SaveFile);
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].defaultExt, ".vcp");
    EXPECT_EQ(saves[0].files, QStringList({"/tmp/p.vcp"}));
    EXPECT_FALSE(saves[1].accepted);
    const auto folders = dialogs.callsOf(Kind::BrowseForFolder);
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0].title, "Add a directory to the Task List");
    // The recorded directory is the text passed in, before the answer replaced it.
    EXPECT_EQ(folders[0].directory, "/was/here");
    EXPECT_EQ(folders[1].title, "Select the output directory.");
}

TEST(ScriptedDialogs, TipsAndErrorsAreRecordedInOrderAndSeenWhileOpen)
{
    ScriptedDialogs& dialogs = scriptedDialogs();
    QWidget target;
    std::vector<Kind> seenWhileOpen;
    // onCall runs during each call, the point where a real dialog would be open.
    dialogs.onCall = [&](const DialogCall& call) { seenWhileOpen.push_back(call.kind); };

    platform::Dialogs::instance().BalloonTip(&target, "Tip:", "Please select a file in Task List.");
    platform::Dialogs::instance().ErrorBox("List index out of bounds (7)");

    ASSERT_EQ(dialogs.calls().size(), 2u);
    EXPECT_EQ(dialogs.calls()[0].kind, Kind::BalloonTip);
    EXPECT_EQ(dialogs.calls()[0].owner, &target);
    EXPECT_EQ(dialogs.calls()[0].title, "Tip:");
    EXPECT_EQ(dialogs.calls()[0].text, "Please select a file in Task List.");
    EXPECT_EQ(dialogs.last().kind, Kind::ErrorBox);
    // ErrorBox takes its caption from the application display name, as the real one does.
    EXPECT_EQ(dialogs.last().caption, QGuiApplication::applicationDisplayName());
    // errorTexts gathers the texts of ErrorBox calls only, so the balloon tip is left out.
    EXPECT_EQ(dialogs.errorTexts(), QStringList({"List index out of bounds (7)"}));
    EXPECT_EQ(seenWhileOpen, (std::vector<Kind>{Kind::BalloonTip, Kind::ErrorBox}));

    // resetTestDoubles clears the record and removes the onCall hook.
    resetTestDoubles();
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_FALSE(dialogs.onCall);
}

}  // namespace
