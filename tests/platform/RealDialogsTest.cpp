// The real dialogs as they are prepared: every modal dialog is handed to an exec
// function that this test overrides, so nothing modal is ever shown.
#include "platform/FileDialogFilter.h"
#include "platform/RealDialogs.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace platform;

namespace {

// The filter of the task list's open dialog, as the program builds it.
const QString kOpenFilter = "All Support Files(*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;)|"
                            "*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;|"
                            "AVI Files (*.avi)|*.avi|MPG Files (*.mpg)|*.mpg|MPEG Files (*.mpeg)|*.mpeg|"
                            "MP4 Files (*.mp4)|*.mp4|WMV Files (*.wmv)|*.wmv|MOV Files (*.mov)|*.mov|"
                            "VOB Files (*.vob)|*.vob|ASF Files (*.asf)|*.asf|All Files (*.*)|*.*";

// Test subclass of RealDialogs that overrides both exec hooks, so each test can inspect the fully
// prepared dialog and return the user's answer without showing anything. With no handler set, a
// message box answers Ok and a file dialog returns an empty list, which the tests treat as a
// cancel.
class AnsweringDialogs : public RealDialogs {
public:
    // Gets the prepared box and returns a QMessageBox button code; RealDialogs turns that code
    // into the MsgResult that the cases below expect.
    std::function<int(QMessageBox&)> onMessageBox;
    // Returns the paths the user would pick; an empty list stands for Cancel.
    std::function<QStringList(QFileDialog&)> onFileDialog;

protected:
    int execMessageBox(QMessageBox& box) override { return onMessageBox ? onMessageBox(box) : QMessageBox::Ok; }
    QStringList execFileDialog(QFileDialog& dialog) override
    {
        return onFileDialog ? onFileDialog(dialog) : QStringList();
    }
};

// Pipe-separated description|pattern pairs become Qt filters. Semicolons in a pattern become
// single spaces and a trailing semicolon is dropped. A description that already holds a
// parenthesised list keeps its text, with that list rewritten the same way.
TEST(NameFiltersFromPairs, TurnsDescriptionPatternPairsIntoQtFilters)
{
    EXPECT_EQ(NameFiltersFromPairs(kOpenFilter),
              QStringList({"All Support Files(*.avi *.mpg *.mpeg *.mp4 *.wmv *.mov *.vob *.asf)", "AVI Files (*.avi)",
                           "MPG Files (*.mpg)", "MPEG Files (*.mpeg)", "MP4 Files (*.mp4)", "WMV Files (*.wmv)",
                           "MOV Files (*.mov)", "VOB Files (*.vob)", "ASF Files (*.asf)", "All Files (*.*)"}));
    EXPECT_EQ(NameFiltersFromPairs("Profiles (*.vcp)|*.vcp"), QStringList({"Profiles (*.vcp)"}));
    // "Orphan" has no pattern after it and is dropped; "; " still gives a single space between
    // patterns.
    EXPECT_EQ(NameFiltersFromPairs("Clips|*.avi; *.mp4|Orphan"), QStringList({"Clips (*.avi *.mp4)"}));
    // An empty pattern matches everything, shown as (*).
    EXPECT_EQ(NameFiltersFromPairs("Anything|"), QStringList({"Anything (*)"}));
    EXPECT_EQ(NameFiltersFromPairs(""), QStringList());
}

// Any number of trailing separators go, but a lone "/" stays so that it still names the root;
// empty input stays empty.
TEST(FolderPathWithoutTrailingSeparator, KeepsOnlyTheRootsSeparator)
{
    const std::pair<QString, QString> cases[] = {{"/tmp/out/", "/tmp/out"},
                                                 {"/tmp/out", "/tmp/out"},
                                                 {"/tmp/out//", "/tmp/out"},
                                                 {"/", "/"},
                                                 {"", ""},
                                                 {"/home/me/Vidéos/", "/home/me/Vidéos"}};
    // The chosen path is streamed into a failure message, so the failing case can be told apart.
    for (const auto& [chosen, kept] : cases)
        EXPECT_EQ(FolderPathWithoutTrailingSeparator(chosen), kept) << chosen.toStdString();
}

// One row maps the platform icon and buttons to the QMessageBox icon and buttons expected, plus
// the raw button code the fake user returns and the MsgResult that code must yield.
struct MessageCase {
    MsgIcon icon;
    MsgButtons buttons;
    QMessageBox::Icon boxIcon;
    QMessageBox::StandardButtons boxButtons;
    int userAnswer;
    MsgResult result;
};

TEST(RealDialogs, MessageBoxShowsCaptionTextIconAndButtons)
{
    // The Warning row answers Cancel, a button a Yes/No box does not have, and still expects No;
    // MsgIcon::None maps to NoIcon and Error maps to Critical.
    const MessageCase cases[] = {
        {MsgIcon::Information, MsgButtons::Ok, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok,
         MsgResult::Ok},
        {MsgIcon::None, MsgButtons::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, MsgResult::Ok},
        {MsgIcon::Question, MsgButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes, MsgResult::Yes},
        {MsgIcon::Question, MsgButtons::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::No, MsgResult::No},
        {MsgIcon::Warning, MsgButtons::YesNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Cancel, MsgResult::No},
        {MsgIcon::Error, MsgButtons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, MsgResult::Ok},
    };
    // A single owner outlives every box in the loop, and each box must be parented to it.
    QWidget owner;
    for (const MessageCase& c : cases) {
        AnsweringDialogs dialogs;
        bool shown = false;
        dialogs.onMessageBox = [&](QMessageBox& box) {
            shown = true;
            EXPECT_EQ(box.windowTitle(), "Load Default");
            EXPECT_EQ(box.text(), "Are you sure to load <the> default preferences?");
            // Plain text, so "<the>" in the message is shown literally and not read as markup.
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.icon(), c.boxIcon);
            EXPECT_EQ(box.standardButtons(), c.boxButtons);
            EXPECT_EQ(box.parentWidget(), &owner);
            // On a Yes/No box, Escape must count as No.
            if (c.buttons == MsgButtons::YesNo) {
                EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::No));
            }
            return c.userAnswer;
        };
        EXPECT_EQ(dialogs.MessageBox(&owner, "Load Default", "Are you sure to load <the> default preferences?", c.icon,
                                     c.buttons),
                  c.result);
        // Without this flag, a MessageBox that never reached the exec hook would pass, because
        // none of the checks inside the handler would run.
        EXPECT_TRUE(shown);
    }
}

// ErrorBox takes neither an owner nor a caption: its title is the application display name. The
// name is saved and restored so that later tests see the original one.
TEST(RealDialogs, ErrorBoxIsCriticalUnderTheApplicationsTitle)
{
    const QString before = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName("Clipvane");
    AnsweringDialogs dialogs;
    int shown = 0;
    dialogs.onMessageBox = [&](QMessageBox& box) {
        ++shown;
        EXPECT_EQ(box.windowTitle(), "Clipvane");
        EXPECT_EQ(box.text(), "Cannot open file \"/tmp/x.ini\". No such file or directory");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        return QMessageBox::Ok;
    };
    dialogs.ErrorBox("Cannot open file \"/tmp/x.ini\". No such file or directory");
    // Exactly one box per ErrorBox call.
    EXPECT_EQ(shown, 1);
    QGuiApplication::setApplicationDisplayName(before);
}

TEST(RealDialogs, OpenFilesAsksForSeveralExistingFilesWithTheFirstFilterChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // These files are never created, because the handler hands the paths back directly.
    const QString first = dir.filePath("a.avi");
    const QString second = dir.filePath("b c.mp4");

    AnsweringDialogs dialogs;
    QWidget owner;
    QString startedIn;
    dialogs.onFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.parentWidget(), &owner);
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFiles);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog.nameFilters(), NameFiltersFromPairs(kOpenFilter));
        EXPECT_EQ(dialog.selectedNameFilter(), NameFiltersFromPairs(kOpenFilter).first());
        // The start directory of this first dialog is overwritten by the second handler; only the
        // second one is checked.
        startedIn = dialog.directory().absolutePath();
        return QStringList({first, second});
    };
    EXPECT_EQ(dialogs.OpenFiles(&owner, kOpenFilter), QStringList({first, second}));

    // The next time it starts where the files were chosen.
    dialogs.onFileDialog = [&](QFileDialog& dialog) {
        startedIn = dialog.directory().absolutePath();
        return QStringList();
    };
    EXPECT_EQ(dialogs.OpenFiles(&owner, kOpenFilter), QStringList());
    // The second dialog starts in the directory of the files chosen before, so RealDialogs
    // remembers it between calls. Both sides go through absolutePath to normalise them.
    EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
}

// Filters match extensions without regard to case. "d.txt" and "e.avi.txt" are hidden, since only
// the last extension counts, while subdirectories are listed regardless of the filter.
TEST(RealDialogs, OpenDialogMatchesExtensionsInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.avi", "B.AVI", "c.Mp4", "d.txt", "e.avi.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));

    AnsweringDialogs dialogs;
    QStringList shown;
    dialogs.onFileDialog = [&](QFileDialog& dialog) {
        // The handler points the dialog at the temporary directory itself, because OpenFiles
        // starts somewhere else.
        dialog.setDirectory(dir.path());
        dialog.show();  // not modal: only to let the dialog list the directory
        // The widget-based dialog keeps its QFileSystemModel as a child; the listing is read from
        // that model.
        auto* model = dialog.findChild<QFileSystemModel*>();
        EXPECT_NE(model, nullptr);
        if (!model)
            return QStringList();
        // The names are sorted by code point, so "B.AVI" (B is 66) comes before "a.avi" (a is 97).
        const QStringList expected = {"B.AVI", "a.avi", "c.Mp4", "sub"};
        auto listed = [&] {
            const QModelIndex parent = model->index(dir.path());
            QStringList names;
            for (int row = 0; row < model->rowCount(parent); ++row)
                names << model->index(row, 0, parent).data().toString();
            names.sort();
            return names;
        };
        // Listing runs on a thread of its own; on a mismatch the comparison below shows it.
        (void)QTest::qWaitFor([&] { return listed() == expected; }, 10000);
        shown = listed();
        dialog.hide();
        return QStringList();
    };
    // With a null owner the dialog has no parent widget.
    dialogs.OpenFiles(nullptr, kOpenFilter);
    EXPECT_EQ(shown, QStringList({"B.AVI", "a.avi", "c.Mp4", "sub"}));
}

// A default extension given with a dot, ".vcp", becomes the suffix "vcp". Overwrite confirmation
// is turned off in the dialog.
TEST(RealDialogs, SaveFileAppendsTheDefaultExtensionAndNeverAsksToReplace)
{
    AnsweringDialogs dialogs;
    dialogs.onFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.defaultSuffix(), "vcp");
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Profiles (*.vcp)"}));
        return QStringList({"/tmp/My Profile.vcp"});
    };
    EXPECT_EQ(dialogs.SaveFile(nullptr, "Profiles (*.vcp)|*.vcp", ".vcp"), "/tmp/My Profile.vcp");
    dialogs.onFileDialog = [](QFileDialog&) { return QStringList(); };
    // An extension without a dot is accepted too, and a cancelled dialog returns an empty QString.
    EXPECT_EQ(dialogs.SaveFile(nullptr, "Profiles (*.vcp)|*.vcp", "vcp"), QString());
}

TEST(RealDialogs, BrowseForFolderStartsInAnExistingDirectoryAndAnswersWithoutSeparator)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AnsweringDialogs dialogs;
    QWidget owner;
    QString startedIn;
    QStringList answer;
    dialogs.onFileDialog = [&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select the output directory.");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        EXPECT_EQ(dialog.parentWidget(), &owner);
        startedIn = dialog.directory().absolutePath();
        return answer;
    };

    // A directory text that names no directory is emptied, even when cancelled.
    QString directory = dir.filePath("gone");
    // "gone" was never created, so the directory text is emptied; the empty answer is a cancel and
    // yields false.
    EXPECT_FALSE(dialogs.BrowseForFolder(&owner, "Select the output directory.", "", directory));
    EXPECT_EQ(directory, "");

    directory = dir.path();
    // The answer ends in "/" and comes back without it. The folder "out" does not need to exist.
    answer = {dir.filePath("out") + "/"};
    EXPECT_TRUE(dialogs.BrowseForFolder(&owner, "Select the output directory.", "", directory));
    EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
    EXPECT_EQ(directory, dir.filePath("out"));

    // Choosing the root keeps its only separator, as FolderPathWithoutTrailingSeparator does.
    answer = {"/"};
    EXPECT_TRUE(dialogs.BrowseForFolder(&owner, "Select the output directory.", "", directory));
    EXPECT_EQ(directory, "/");

    // Without a directory it starts at the root text.
    directory.clear();
    // With no directory text, the dialog starts at the root argument; on cancel it returns false
    // and leaves the text empty.
    answer = {};
    EXPECT_FALSE(dialogs.BrowseForFolder(&owner, "Select the output directory.", dir.path(), directory));
    EXPECT_EQ(startedIn, QDir(dir.path()).absolutePath());
    EXPECT_EQ(directory, "");
}

}  // namespace
