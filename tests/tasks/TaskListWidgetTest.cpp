// The task list in the main window: adding through the dialogs, the folder and drops,
// moving, removing, the popup menu, the keys and the column widths.
#include "MainFormFixture.h"
#include "app/WelcomePanel.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

using TaskList = MainFormFixture;

TEST_F(TaskList, NewFileIsProbedAndFillsItsRow)
{
    // The welcome panel is visible until the first file is added.
    ASSERT_FALSE(form->panbg->isHidden());
    form->AddOneFile(Path("my clip.avi"));
    ASSERT_TRUE(WaitForProbes(*form));

    EXPECT_TRUE(form->panbg->isHidden());
    ASSERT_EQ(encoder.starts().size(), 1u);
    EXPECT_EQ(encoder.starts()[0].program, programValues().encoderPath);
    // The encoder is started with " -i " and the full path in double quotes, so a blank in the
    // name stays within one argument.
    EXPECT_EQ(encoder.starts()[0].commandLine, " -i \"" + clips.File("my clip.avi") + "\"");

    const ltvItemData task = Task(0);
    EXPECT_EQ(task.InputFile, clips.File("my clip.avi"));
    // 00:01:40.00 is the length the fixture's default encoder reports. Start and end times are
    // filled from it, the output name is the input name without its extension, and the output
    // extension is ".mp4".
    EXPECT_EQ(task.Length, "00:01:40.00");
    EXPECT_EQ(task.Size, " 320x240");
    EXPECT_EQ(task.Status, "OK");
    EXPECT_EQ(task.NewName, "my clip");
    EXPECT_EQ(task.NewExt, ".mp4");
    EXPECT_EQ(task.OrigStart, "00:00:00.0");
    EXPECT_EQ(task.OrigEnd, "00:01:40.00");
    EXPECT_EQ(task.OutLength, "00:01:40.00");
    EXPECT_EQ(task.StartTime, "00:00:00.0");
    EXPECT_EQ(task.EndTime, "00:01:40.00");
    // Only the caption and the first three cells have columns.
    EXPECT_EQ(form->ltvTask->topLevelItem(0)->text(2), " 320x240");
    EXPECT_EQ(form->ltvTask->columnCount(), 4);
}

TEST_F(TaskList, SamePathIsListedOnceButOtherLetterCaseIsAnotherFile)
{
    form->AddOneFile(Path("clip.avi"));
    form->AddOneFile(Path("clip.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Captions(), QStringList{Path("clip.avi")});
    // Duplicates are caught by an exact comparison of paths, before any probe. A path that differs
    // only in letter case is a new file.
    EXPECT_EQ(encoder.starts().size(), 1u);  // the duplicate is not even probed

    form->AddOneFile(Path("CLIP.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Captions(), (QStringList{Path("clip.avi"), Path("CLIP.avi")}));
}

TEST_F(TaskList, EncoderThatCannotStartLeavesTheLengthEmptyNotThePreviousOne)
{
    // One probe fails to start. The row whose probe failed (the second) ends up with an empty
    // length, size and end time, EndSecs -1 and status "OK", and nothing is carried over from the
    // first row.
    encoder.AddScript(EncoderScript{.startResult = EncoderProcess::StartResult::ProcessFailed});
    form->AddOneFile(Path("a.avi"));
    form->AddOneFile(Path("b.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    ASSERT_EQ(form->ltvTask->RowCount(), 2);
    EXPECT_EQ(Task(0).Length, "00:01:40.00");
    const ltvItemData second = Task(1);
    EXPECT_EQ(second.Length, "");
    EXPECT_EQ(second.Size, "");
    EXPECT_EQ(second.EndTime, "");
    EXPECT_EQ(second.Status, "OK");
    EXPECT_EQ(second.EndSecs, -1);
}

TEST_F(TaskList, DialogFilesAreAddedSecondToLastThenFirst)
{
    ScriptedDialogs& dialogs = scriptedDialogs();
    dialogs.openFileLists.push_back({Path("A.avi"), Path("B.avi"), Path("C.avi")});
    form->tbtnAddFile->click();
    ASSERT_TRUE(WaitForProbes(*form));

    ASSERT_EQ(dialogs.count(DialogCall::Kind::OpenFiles), 1);
    EXPECT_EQ(dialogs.last().filter, form->OpenDialogFilter);
    EXPECT_EQ(dialogs.last().owner, form);
    EXPECT_TRUE(
        form->OpenDialogFilter.startsWith("All Support Files(*.avi;*.mpg;*.mpeg;*.mp4;*.wmv;*.mov;*.vob;*.asf;*.mkv;"));
    // The dialog's three files arrive in the order B, C, A: from the second one to the last, then
    // the first.
    EXPECT_EQ(Captions(), (QStringList{Path("B.avi"), Path("C.avi"), Path("A.avi")}));
    // Several rows: none is selected and the output editor stays empty.
    EXPECT_FALSE(form->ltvTask->HasSelection());
    EXPECT_EQ(form->vleOutput->Value("New Filename"), "");
    EXPECT_TRUE(ListButtonsEnabled());
}

TEST_F(TaskList, DialogAcceptsAnyFileItIsGiven)
{
    // Files picked in the dialog are not checked against the extension list, so a .txt file is
    // added.
    scriptedDialogs().openFileLists.push_back({Path("notes.txt")});
    form->AddFiles1->trigger();
    EXPECT_EQ(Captions(), QStringList{Path("notes.txt")});
}

TEST_F(TaskList, OneRowAfterTheDialogIsSelectedAndLoadedEvenWhenCancelled)
{
    form->AddOneFile(Path("only.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    ASSERT_FALSE(form->ltvTask->HasSelection());
    // With no dialog answer queued, the dialog counts as cancelled. The single row is still
    // selected, and its output name, start time and end time are loaded into the editor.
    form->tbtnAddFile->click();  // no answer queued: the dialog is cancelled

    EXPECT_EQ(form->ltvTask->SelectedRows(), std::vector<bool>{true});
    EXPECT_EQ(form->vleOutput->Value("New Filename"), "only.mp4");
    EXPECT_EQ(form->vleOutput->Value("Start Time"), "00:00:00.0");
    EXPECT_EQ(form->vleOutput->Value("End Time"), "00:01:40.00");
    EXPECT_TRUE(ListButtonsEnabled());
}

TEST_F(TaskList, DirectoryAddsItsSupportedFilesInNameOrderIgnoringCase)
{
    // Only the folder's own files with supported extensions are taken. The hidden file, the file
    // in "sub", the folder "sub.avi" and "movie.wmv.bak" are all left out, and the rest are sorted
    // ignoring case.
    for (const char* name : {"b.avi", "A.MPG", "c.Mp4", "D.AVI", "notes.txt", ".hidden.avi", "sub/e.avi",
                             "sub.avi/f.avi", "movie.wmv.bak"})
        Touch(name);
    scriptedDialogs().folderChoices.push_back(QString::fromStdString(clips.Path().string()));
    form->tbtnAddDir->click();
    ASSERT_TRUE(WaitForProbes(*form));

    const std::vector<DialogCall> browses = scriptedDialogs().callsOf(DialogCall::Kind::BrowseForFolder);
    ASSERT_EQ(browses.size(), 1u);
    const DialogCall& call = browses[0];
    EXPECT_EQ(call.title, "Add a directory to the Task List");
    EXPECT_EQ(call.root, "");
    EXPECT_EQ(call.directory, "");
    EXPECT_EQ(Captions(), (QStringList{Path("A.MPG"), Path("b.avi"), Path("c.Mp4"), Path("D.AVI")}));
    EXPECT_FALSE(form->ltvTask->HasSelection());
    EXPECT_TRUE(ListButtonsEnabled());
}

// A large folder comes in a slice at a time: the window is back to its events at once,
// every file arrives in name order, and a Clear meanwhile drops the files still to come.
TEST_F(TaskList, LargeFolderComesInThroughTheEventLoopAndAClearEndsIt)
{
    QStringList expected;
    // The numbers run from 1000 to 1399, so the names all have the same length and their order
    // matches the numbers.
    for (int i = 0; i < 400; ++i) {
        const std::string name = "many/clip " + std::to_string(1000 + i) + ".avi";
        Touch(name);
        expected << Path(name);
    }
    scriptedDialogs().folderChoices.push_back(Path("many"));
    form->tbtnAddDir->click();
    // Right after the click the adding is still going on and some, but not all, rows are present,
    // so the files are coming in over several passes of the event loop.
    EXPECT_TRUE(form->AddingFiles());
    EXPECT_GT(form->ltvTask->RowCount(), 0);
    EXPECT_LT(form->ltvTask->RowCount(), 400);
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Captions(), expected);

    form->tbtnClearClick();
    scriptedDialogs().folderChoices.push_back(Path("many"));
    form->tbtnAddDir->click();
    // The Clear comes straight after the second folder is chosen. Spinning for 50 ms then lets any
    // pending slices run, and they must add nothing.
    form->tbtnClearClick();
    SpinUntil([] { return false; }, 50);
    EXPECT_FALSE(form->AddingFiles());
    EXPECT_EQ(form->ltvTask->RowCount(), 0);
}

TEST_F(TaskList, CancelledFolderBrowserAddsNothing)
{
    // No folder choice is queued, so the browser counts as cancelled.
    form->AddDirectorys1->trigger();
    EXPECT_EQ(form->ltvTask->RowCount(), 0);
    EXPECT_TRUE(ListButtonsDisabled());
}

TEST_F(TaskList, DropAddsDirectoriesAndSupportedFilesOnly)
{
    for (const char* name : {"dir/one.avi", "dir/Two.VOB", "dir/deeper/three.avi", "CLIP.AVI", "clip.srt"})
        Touch(name);
    // From a drop, a file must have a supported extension, while a folder adds its supported files
    // in name order without going into "deeper". A missing folder adds nothing.
    form->DropPaths({Path("CLIP.AVI"), Path("clip.srt"), Path("dir"), Path("missing-folder")});
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Captions(), (QStringList{Path("CLIP.AVI"), Path("dir/one.avi"), Path("dir/Two.VOB")}));
    EXPECT_TRUE(ListButtonsEnabled());
}

TEST_F(TaskList, DroppedUrisFromAFileManagerReachTheList)
{
    Touch("dropped.avi");
    Touch("folder/inside.mpeg");
    QMimeData data;
    // Local file URLs put the drop on the "text/uri-list" format a file manager sends. Both the
    // drag-enter and the drop go through the form's own event handling.
    data.setUrls({QUrl::fromLocalFile(Path("dropped.avi")), QUrl::fromLocalFile(Path("folder"))});
    ASSERT_TRUE(data.hasFormat("text/uri-list"));

    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form, &drop);
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Captions(), (QStringList{Path("dropped.avi"), Path("folder/inside.mpeg")}));
}

TEST_F(TaskList, DropWhileTheListIsDisabledIsIgnored)
{
    Touch("clip.avi");
    // A disabled list (as during a run) ignores drops, and the list buttons stay disabled.
    form->ltvTask->setEnabled(false);
    form->DropPaths({Path("clip.avi")});
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(form->ltvTask->RowCount(), 0);
    EXPECT_TRUE(ListButtonsDisabled());
}

TEST_F(TaskList, LongDroppedPathIsKeptWhole)
{
    std::string relative;
    while (relative.size() < 300)
        relative += "a-rather-long-folder-name/";
    Touch(relative + "CLIP.AVI");
    const QString file = Path(relative + "CLIP.AVI");
    ASSERT_GT(file.size(), 300);
    // The folder gives the same file a second time, so it is skipped as a duplicate. The single
    // probe gets the full path, more than 300 characters, as its last argument.
    form->DropPaths({file, Path(relative)});  // the folder holds the same file again
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Captions(), QStringList{file});
    ASSERT_EQ(encoder.starts().size(), 1u);
    EXPECT_EQ(encoder.starts()[0].args.back(), file.toStdString());
}

TEST_F(TaskList, RemoveOfManyScatteredRowsKeepsTheOthersInOrder)
{
    QStringList kept;
    std::vector<bool> selected;
    // Files are added one at a time, each probed before the next. Every third row is left
    // unselected and so kept.
    for (int i = 0; i < 60; ++i) {
        const QString path = Path("clip" + std::to_string(i) + ".avi");
        form->AddOneFile(path);
        ASSERT_TRUE(WaitForProbes(*form));
        selected.push_back(i % 3 != 0);
        if (i % 3 == 0)
            kept << path;
    }
    form->ltvTask->SetSelectedRows(selected);
    form->tbtnRemoveClick();
    EXPECT_EQ(Captions(), kept);
    EXPECT_FALSE(form->ltvTask->HasSelection());
    // Row 5 of the kept rows held clip15, since the kept rows are clips 0, 3, 6, ….
    EXPECT_EQ(Task(5).NewName, "clip15");  // the cells stay with their rows
}

class TaskListOfFive : public MainFormFixture {
protected:
    void SetUp() override
    {
        // Five files, clip0 to clip4, each probed. The list buttons are enabled as they would be
        // after a user adds files.
        MainFormFixture::SetUp();
        for (int i = 0; i < 5; ++i)
            form->AddOneFile(Name(i));
        ASSERT_TRUE(WaitForProbes(*form));
        // Each task's cells differ, so that a move shows whether they went along.
        for (int i = 0; i < 5; ++i) {
            ltvItemData task = Task(i);
            task.Status = "status " + std::to_string(i);
            form->ltvTask->WriteTask(i, TaskField::Status, task);
        }
        form->EnableListButtons(true);
    }

    QString Name(int i) const { return Path("clip" + std::to_string(i) + ".avi"); }

    QStringList Order(std::vector<int> rows) const
    {
        QStringList names;
        for (int r : rows)
            names << Name(r);
        return names;
    }

    void Select(std::vector<int> rows)
    {
        // Selects exactly the given rows of the five and clears the selection on the others.
        std::vector<bool> flags(5, false);
        for (int r : rows)
            flags[static_cast<std::size_t>(r)] = true;
        form->ltvTask->SetSelectedRows(flags);
    }

    std::vector<bool> Selection(std::vector<int> rows) const
    {
        std::vector<bool> flags(5, false);
        for (int r : rows)
            flags[static_cast<std::size_t>(r)] = true;
        return flags;
    }
};

TEST_F(TaskListOfFive, MoveUpOfRowsTwoAndThree)
{
    Select({2, 3});
    // What the editor shows for the first selected task, typed and not yet stored.
    form->vleOutput->SetValue("New Filename", "shown.mp4");
    // Rows 2 and 3 each step up one, row 1 drops below them, and the selection follows to rows 1
    // and 2.
    form->tbtnUp->click();
    EXPECT_EQ(Captions(), Order({0, 2, 3, 1, 4}));
    EXPECT_EQ(form->ltvTask->SelectedRows(), Selection({1, 2}));
    // Every cell travels with its caption.
    for (int row = 0; row < 5; ++row) {
        const ltvItemData task = Task(row);
        const int original = QStringList(Order({0, 1, 2, 3, 4})).indexOf(QString::fromStdString(task.InputFile));
        EXPECT_EQ(task.Status, "status " + std::to_string(original));
        EXPECT_EQ(task.NewName, "clip" + std::to_string(original));
    }
    // The first selected task is still the one shown: the move does not reload it.
    EXPECT_EQ(form->vleOutput->Value("New Filename"), "shown.mp4");
}

TEST_F(TaskListOfFive, MoveDownMirrorsMoveUp)
{
    Select({1, 2});
    form->tbtnDown->click();
    EXPECT_EQ(Captions(), Order({0, 3, 1, 2, 4}));
    EXPECT_EQ(form->ltvTask->SelectedRows(), Selection({2, 3}));
    // Row 1 now holds clip3, and its status came with it.
    EXPECT_EQ(Task(1).Status, "status 3");
}

TEST_F(TaskListOfFive, TopRowNeverMovesUpAndLastNeverMovesDown)
{
    // A selected top row going up, or last row going down, stays where it is. With nothing
    // selected both buttons leave the order unchanged.
    Select({0});
    form->tbtnUp->click();
    Select({4});
    form->tbtnDown->click();
    EXPECT_EQ(Captions(), Order({0, 1, 2, 3, 4}));
    Select({});
    form->tbtnUp->click();
    form->tbtnDown->click();
    EXPECT_EQ(Captions(), Order({0, 1, 2, 3, 4}));
}

TEST_F(TaskListOfFive, RemoveDeletesTheSelectedRowsAndEmptiesTheOutputEditor)
{
    form->vleOutput->SetValue("New Filename", "a.mp4");
    form->vleOutput->SetValue("Start Time", "00:00:01");
    form->vleOutput->SetValue("End Time", "00:00:02");
    // With nothing selected, Remove deletes no rows but still empties the output editor.
    Select({});
    form->tbtnRemove->click();
    EXPECT_EQ(form->ltvTask->RowCount(), 5);
    EXPECT_EQ(form->vleOutput->Value("New Filename"), "");
    EXPECT_EQ(form->vleOutput->Value("Start Time"), "");
    EXPECT_EQ(form->vleOutput->Value("End Time"), "");

    // The popup's Remove and the Delete key both remove exactly the selected rows. Once the list
    // is empty the list buttons are disabled.
    Select({0, 2, 3});
    form->Remove1->trigger();
    EXPECT_EQ(Captions(), Order({1, 4}));
    EXPECT_TRUE(ListButtonsEnabled());

    Select({0, 1});
    QTest::keyClick(form->ltvTask, Qt::Key_Delete);
    EXPECT_EQ(form->ltvTask->RowCount(), 0);
    EXPECT_TRUE(ListButtonsDisabled());
}

TEST_F(TaskListOfFive, BackspaceClearsTheListAtOnce)
{
    form->vleOutput->SetValue("New Filename", "a.mp4");
    // Backspace clears every row whatever is selected and empties the editor. The add buttons stay
    // enabled.
    QTest::keyClick(form->ltvTask, Qt::Key_Backspace);
    EXPECT_EQ(form->ltvTask->RowCount(), 0);
    EXPECT_EQ(form->vleOutput->Value("New Filename"), "");
    EXPECT_TRUE(ListButtonsDisabled());
    EXPECT_TRUE(form->tbtnAddFile->isEnabled());
    EXPECT_TRUE(form->tbtnAddDir->isEnabled());
}

TEST_F(TaskListOfFive, PopupEnablesItsItemsByTheSelectionAndTheRows)
{
    struct Case {
        bool emptyList;
        std::vector<int> selected;
        bool open;
    };
    // The cases run in order on one form, and only the last one empties the list. Open and Remove
    // need a selection, and Clear needs rows; adding is always offered. The popup is closed before
    // the next case.
    for (const Case& c : {Case{false, {}, false}, Case{false, {3}, true}, Case{true, {}, false}}) {
        if (c.emptyList)
            form->tbtnClear->click();
        Select(c.selected);
        emit form->ltvTask->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(form->Open1->isEnabled(), c.open);
        EXPECT_EQ(form->Remove1->isEnabled(), c.open);
        EXPECT_EQ(form->Clear1->isEnabled(), !c.emptyList);
        EXPECT_TRUE(form->AddFiles1->isEnabled());
        EXPECT_TRUE(form->AddDirectorys1->isEnabled());
        form->ppmTask->close();
    }
}

TEST_F(TaskList, ColumnsShareTheGrowthOfTheList)
{
    const int widths[4] = {form->ltvTask->columnWidth(0), form->ltvTask->columnWidth(1), form->ltvTask->columnWidth(2),
                           form->ltvTask->columnWidth(3)};
    // Growing the list by 100 past the reference gives the columns 49, 17, 15 and 19 of it.
    form->ltvTaskResize(form->ColumnWidthRef + 100);
    EXPECT_EQ(form->ltvTask->columnWidth(0), widths[0] + 49);
    EXPECT_EQ(form->ltvTask->columnWidth(1), widths[1] + 17);
    EXPECT_EQ(form->ltvTask->columnWidth(2), widths[2] + 15);
    EXPECT_EQ(form->ltvTask->columnWidth(3), widths[3] + 19);
}

TEST_F(TaskList, ResizingTheWindowStretchesTheColumns)
{
    // The form is shown so that resizing the window really resizes the list. The reference follows
    // the list's width, and the first and last columns gain 49 and 19.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QApplication::processEvents();
    ASSERT_EQ(form->ColumnWidthRef, form->ltvTask->width());
    const int before[2] = {form->ltvTask->columnWidth(0), form->ltvTask->columnWidth(3)};
    const int listWidth = form->ltvTask->width();

    form->resize(form->width() + 100, form->height());
    QApplication::processEvents();
    ASSERT_EQ(form->ltvTask->width(), listWidth + 100);
    EXPECT_EQ(form->ColumnWidthRef, listWidth + 100);
    EXPECT_EQ(form->ltvTask->columnWidth(0), before[0] + 49);
    EXPECT_EQ(form->ltvTask->columnWidth(3), before[1] + 19);
}

}  // namespace
