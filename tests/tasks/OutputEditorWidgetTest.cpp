// The per-task output editor vleOutput: loading the clicked or newly selected task, the
// tip when no task is loaded, and storing typed values into the task it shows.
#include "MainFormFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class OutputEditor : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    // The task list holds one 100-second clip, clicked so that it is loaded.
    void LoadOneTask()
    {
        form->AddOneFile(Path("clip.avi"));
        ASSERT_TRUE(WaitForProbes(*form));
        ClickRow(0);
    }

    void ClickRow(int row)
    {
        const QRect rect = form->ltvTask->visualItemRect(form->ltvTask->topLevelItem(row));
        QTest::mouseClick(form->ltvTask->viewport(), Qt::LeftButton, {}, rect.center());
    }

    void PressValue(const QString& key)
    {
        const int row = form->vleOutput->FindRow(key);
        const QRect rect = form->vleOutput->visualItemRect(form->vleOutput->item(row, 1));
        QTest::mousePress(form->vleOutput->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseRelease(form->vleOutput->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // As the user commits a typed value: the editor's own commit path.
    void Type(const QString& key, const QString& text)
    {
        form->vleOutput->CommitEditedValue(form->vleOutput->FindRow(key), text);
    }

    QString Value(const QString& key) const { return form->vleOutput->Value(key); }
};

TEST_F(OutputEditor, ClickOnATaskLoadsItsNameWithTheCurrentExtensionAndItsRange)
{
    form->AddOneFile(Path("first.avi"));
    form->AddOneFile(Path("second.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    form->OutputExt = ".mkv";  // another profile since the files were added
    ClickRow(1);
    EXPECT_EQ(Value("New Filename"), "second.mkv");
    EXPECT_EQ(Value("Start Time"), "00:00:00.0");
    EXPECT_EQ(Value("End Time"), "00:01:40.00");
    // Loading stores nothing: the task keeps the extension it was added with.
    EXPECT_EQ(Task(1).NewExt, ".mp4");

    form->ltvTask->SetSelectedRows({false, false});
    form->ltvTaskClick();
    EXPECT_EQ(Value("New Filename"), "");
    EXPECT_EQ(Value("End Time"), "");
}

TEST_F(OutputEditor, PressWithNoTaskLoadedShowsTheTipAndOpensNoEditor)
{
    PressValue("Start Time");
    ASSERT_EQ(scriptedDialogs().count(DialogCall::Kind::BalloonTip), 1);
    const DialogCall& tip = scriptedDialogs().last();
    EXPECT_EQ(tip.title, "Tip:");
    EXPECT_EQ(tip.text, "Please select a file in Task List.");
    EXPECT_EQ(tip.owner, form->vleOutput);
    EXPECT_FALSE(form->vleOutput->IsEditing());
}

TEST_F(OutputEditor, TipReturnsOnceTheNameIsEmptied)
{
    LoadOneTask();
    PressValue("Start Time");
    EXPECT_EQ(scriptedDialogs().count(DialogCall::Kind::BalloonTip), 0);
    form->vleOutput->EndEditing();

    Type("New Filename", "");
    PressValue("End Time");
    EXPECT_EQ(scriptedDialogs().count(DialogCall::Kind::BalloonTip), 1);
    EXPECT_FALSE(form->vleOutput->IsEditing());
}

TEST_F(OutputEditor, StoreChecksTimesAgainstTheInputAndTheOtherBound)
{
    LoadOneTask();
    Type("Start Time", "00:00:30");
    ltvItemData task = Task(0);
    EXPECT_EQ(task.StartTime, "00:00:30");
    EXPECT_EQ(task.EndTime, "00:01:40");
    EXPECT_EQ(task.OutLength, "00:01:10");

    // 20 is not above the start of 30 that the editor still shows: the end stays.
    Type("End Time", "00:00:20");
    task = Task(0);
    EXPECT_EQ(task.StartTime, "00:00:30");
    EXPECT_EQ(task.EndTime, "00:01:40");
    EXPECT_EQ(task.OutLength, "00:01:10");
    // The typed text stays visible until the task is loaded again.
    EXPECT_EQ(Value("End Time"), "00:00:20");
    ClickRow(0);
    EXPECT_EQ(Value("End Time"), "00:01:40");

    Type("Start Time", "00:02:30");  // beyond the input
    EXPECT_EQ(Task(0).StartTime, "00:00:30");
    Type("End Time", "00:02:30");  // the end is not limited by the input
    EXPECT_EQ(Task(0).EndTime, "00:02:30");
    EXPECT_EQ(Task(0).OutLength, "00:02:00");
    // The input's own bounds never change.
    EXPECT_EQ(Task(0).OrigEnd, "00:01:40.00");
    EXPECT_EQ(Task(0).Length, "00:01:40.00");
}

TEST_F(OutputEditor, TypedNameKeepsItsOwnExtension)
{
    LoadOneTask();
    Type("New Filename", "clip.avi");
    EXPECT_EQ(Task(0).NewName, "clip");
    EXPECT_EQ(Task(0).NewExt, ".avi");
    ClickRow(0);
    EXPECT_EQ(Value("New Filename"), "clip.mp4");
}

TEST_F(OutputEditor, TypingIntoTheEditorStoresOnLeavingTheCell)
{
    LoadOneTask();
    PressValue("Start Time");
    ASSERT_TRUE(form->vleOutput->IsEditing());
    auto* line = qobject_cast<QLineEdit*>(form->vleOutput->indexWidget(form->vleOutput->currentIndex()));
    ASSERT_NE(line, nullptr) << "no in-place editor opened";
    line->selectAll();
    QTest::keyClicks(line, "00:01:00");
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();  // the item view commits a Return after the key event
    EXPECT_EQ(Task(0).StartTime, "00:01:00");
    EXPECT_EQ(Task(0).OutLength, "00:00:40");
}

TEST_F(OutputEditor, NewSelectionIsLoadedSoAStoreGoesToTheTaskShown)
{
    form->AddOneFile(Path("a.avi"));
    form->AddOneFile(Path("b.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    ClickRow(0);
    form->ltvTask->SetSelectedRows({false, true});
    EXPECT_EQ(Value("New Filename"), "b.mp4");
    Type("Start Time", "00:00:10");
    EXPECT_EQ(Task(0).StartTime, "00:00:00.0");
    EXPECT_EQ(Task(0).NewName, "a");
    EXPECT_EQ(Task(1).StartTime, "00:00:10");
    EXPECT_EQ(Task(1).NewName, "b");

    // No task selected: nothing is shown, and nothing is stored.
    form->ltvTask->SetSelectedRows({false, false});
    EXPECT_EQ(Value("New Filename"), "");
    Type("Start Time", "00:00:20");
    EXPECT_EQ(Task(0).StartTime, "00:00:00.0");
    EXPECT_EQ(Task(1).StartTime, "00:00:10");
}

TEST_F(OutputEditor, ArrowKeyInTheListLoadsTheNextTaskAndTheEditStaysWithIt)
{
    form->AddOneFile(Path("a.avi"));
    form->AddOneFile(Path("b.avi"));
    ASSERT_TRUE(WaitForProbes(*form));
    ClickRow(0);
    form->ltvTask->setFocus();
    QTest::keyClick(form->ltvTask, Qt::Key_Down);
    ASSERT_EQ(form->ltvTask->SelectedRows(), (std::vector<bool>{false, true}));
    EXPECT_EQ(Value("New Filename"), "b.mp4");

    // The user edits the time the editor shows, as typed into its cell.
    PressValue("Start Time");
    auto* line = qobject_cast<QLineEdit*>(form->vleOutput->indexWidget(form->vleOutput->currentIndex()));
    ASSERT_NE(line, nullptr) << "no in-place editor opened";
    line->selectAll();
    QTest::keyClicks(line, "00:00:30");
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();

    const ltvItemData second = Task(1);
    EXPECT_EQ(second.NewName, "b");
    EXPECT_EQ(second.StartTime, "00:00:30");
    EXPECT_EQ(second.EndTime, "00:01:40");
    EXPECT_EQ(second.OutLength, "00:01:10");
    const ltvItemData first = Task(0);
    EXPECT_EQ(first.NewName, "a");
    EXPECT_EQ(first.StartTime, "00:00:00.0");
    EXPECT_EQ(first.EndTime, "00:01:40.00");
    EXPECT_EQ(first.OutLength, "00:01:40.00");

    // Back up again: the first task is shown as it was stored.
    form->ltvTask->setFocus();
    QTest::keyClick(form->ltvTask, Qt::Key_Up);
    EXPECT_EQ(Value("New Filename"), "a.mp4");
    EXPECT_EQ(Value("Start Time"), "00:00:00.0");
}

TEST_F(OutputEditor, TaskShownWhileProbedShowsItsEndWhenTheProbeGivesIt)
{
    form->AddOneFile(Path("clip.avi"));
    ASSERT_EQ(Task(0).Status, "Probing");
    form->ltvTask->SetSelectedRows({true});
    EXPECT_EQ(Value("New Filename"), "clip.mp4");
    EXPECT_EQ(Value("End Time"), "");
    ASSERT_TRUE(WaitForProbes(*form));
    QApplication::processEvents();
    EXPECT_EQ(Value("End Time"), "00:01:40.00");
    EXPECT_EQ(Value("Start Time"), "00:00:00.0");

    // An end typed while the file is probed stays, in the task and in the editor.
    form->AddOneFile(Path("other.avi"));
    form->ltvTask->SetSelectedRows({false, true});
    ASSERT_EQ(Task(1).Status, "Probing");
    Type("End Time", "00:00:50");
    ASSERT_TRUE(WaitForProbes(*form));
    QApplication::processEvents();
    EXPECT_EQ(Value("End Time"), "00:00:50");
    EXPECT_EQ(Task(1).EndTime, "00:00:50");
    EXPECT_EQ(Task(1).Length, "00:01:40.00");
}

TEST_F(OutputEditor, UnknownLengthRefusesEveryStartButTakesAnEnd)
{
    encoder.AddScript(EncoderScript{
        .chunks = {ScriptedChunk::Output("from '" + clips.File("live.mpg") +
                                         "':\n  Duration: N/A, bitrate: N/A\n"
                                         "    Stream #0:0: Video: mpeg2video, yuv420p, 720x576, 25 fps\n")}});
    form->AddOneFile(Path("live.mpg"));  // plays the first script, then the unknown length
    form->AddOneFile(Path("live2.mpg"));
    ASSERT_TRUE(WaitForProbes(*form));
    ClickRow(1);
    ASSERT_EQ(Task(1).Length, "N/A");
    EXPECT_EQ(Value("End Time"), "N/A");
    Type("Start Time", "00:00:10");
    EXPECT_EQ(Task(1).StartTime, "00:00:00");
    Type("End Time", "00:00:50");
    EXPECT_EQ(Task(1).StartTime, "00:00:00");
    EXPECT_EQ(Task(1).EndTime, "00:00:50");
    EXPECT_EQ(Task(1).OutLength, "00:00:50");
}

}  // namespace
