// A batch through the Start button with the scripted encoder: command lines, output
// names, progress figures, the timer, locking, and what each read leaves in Memo1.
#include "convert/RunFixture.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

namespace {

using RunBatch = RunFixture;

TEST_F(RunBatch, CommandLinesOfEachTask)
{
    // OutPath("") is still expected to join the directory and the file name, as the lines below
    // show.
    form->edtOutputdir->setText(OutDir());  // without a trailing separator
    AddTask(InPath("a.avi"), 60);
    // Going by the expected lines, the arguments after the length are a start and an end. A start
    // of -1 leaves the start where it was, and a missing end leaves the full length.
    AddTask(InPath("b c.avi"), 60, 10.5);    // start moved: start text and the rest
    AddTask(InPath("d.avi"), 30);            // after a task with a start: no -ss
    AddTask(InPath("e.avi"), 30, -1, 20.5);  // end moved: the length only
    AddTask(InPath("f.avi"), 30, 3.0, 7.5);  // lengths keep their tenths
    AddTask(InPath("g.avi"), 30, -1, 0.4);   // a short trim is no zero length
    AddTask(InPath("h.avi"), 30, 2, 6);      // whole seconds stay whole
    PressStart();

    const auto& starts = scripted->starts();
    ASSERT_EQ(starts.size(), 7u);
    EXPECT_EQ(starts[0].program, programValues().encoderPath);
    // InPath("") and OutPath("") are the prefixes that each expected line puts in front of the
    // bare file name.
    const std::string in = InPath(""), out = OutPath("");
    // A whole input gets neither -ss nor -t. The line has only the leading -y, the quoted input
    // and the quoted output with the profile's .mp4 extension.
    EXPECT_EQ(starts[0].commandLine, " -y -i \"" + in + "a.avi\" \"" + out + "a.mp4\"");
    // A start of 10.5 in a 60-second input goes in as -ss 00:00:10.5, and the rest, 60 - 10.5 =
    // 49.5, goes in as -t.
    EXPECT_EQ(starts[1].commandLine, " -y -i \"" + in + "b c.avi\" -ss 00:00:10.5 -t 49.5 \"" + out + "b c.mp4\"");
    EXPECT_EQ(starts[2].commandLine, " -y -i \"" + in + "d.avi\" \"" + out + "d.mp4\"");
    EXPECT_EQ(starts[3].commandLine, " -y -i \"" + in + "e.avi\" -t 20.5 \"" + out + "e.mp4\"");
    // From 3 to 7.5 the length is 7.5 - 3 = 4.5. The start text of a whole second carries no
    // tenths.
    EXPECT_EQ(starts[4].commandLine, " -y -i \"" + in + "f.avi\" -ss 00:00:03 -t 4.5 \"" + out + "f.mp4\"");
    EXPECT_EQ(starts[5].commandLine, " -y -i \"" + in + "g.avi\" -t 0.4 \"" + out + "g.mp4\"");
    EXPECT_EQ(starts[6].commandLine, " -y -i \"" + in + "h.avi\" -ss 00:00:02 -t 4 \"" + out + "h.mp4\"");
    // Every row of the batch ends as Complete.
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(Status(row), "Complete");
}

TEST_F(RunBatch, RenameAndOverwriteOfAnExistingOutput)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 10);
    // The record's NewExt goes into row 2, the third task, so that task has an extension of its
    // own.
    ltvItemData record;
    record.NewExt = ".mkv";
    form->ltvTask->WriteTask(2, TaskField::NewExt, record);
    // An empty c.mp4 already takes the third task's plain output name, while a.mp4 is free.
    QFile existing(QString::fromStdString(OutPath("c.mp4")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    settings().rdbRename->setChecked(true);
    PressStart();
    ASSERT_EQ(scripted->starts().size(), 3u);
    // The last argument is the output path. a.mp4 is free, so the first task keeps its plain name.
    EXPECT_EQ(scripted->starts()[0].args.back(), OutPath("a.mp4"));
    // Rename treats c.mp4 as taken. The name gets the row's 1-based position, 3, and the task's
    // own .mkv instead of the profile's .mp4.
    EXPECT_EQ(scripted->starts()[2].args.back(), OutPath("c_3.mkv"));

    // Starts pile up across presses, so the second batch is starts 3 to 5.
    settings().rdbOverWrite->setChecked(true);
    PressStart();
    ASSERT_EQ(scripted->starts().size(), 6u);
    // Overwrite writes over the file that is there, under the profile's extension and without an
    // index.
    EXPECT_EQ(scripted->starts()[5].args.back(), OutPath("c.mp4"));
}

TEST_F(RunBatch, TasksNamedAlikeUnderOverwriteEachGetTheirOwnFile)
{
    // A file of an earlier run, and three inputs that all make "clip.mp4".
    QFile earlier(QString::fromStdString(OutPath("clip.mp4")));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    // The subdirectory lets a fourth input share the file name clip.avi with the first.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("in/more")));
    AddTask(InPath("clip.avi"), 10);
    AddTask(InPath("other.avi"), 10);
    AddTask(InPath("clip.mov"), 10);
    AddTask(InPath("more/clip.avi"), 10);
    settings().rdbOverWrite->setChecked(true);

    // The first clip task replaces the earlier run's file. clip.mov in row 3 and more/clip.avi in
    // row 4 meet that path, already given in this batch, so each gets its row position as index.
    const std::vector<std::string> expected = {OutPath("clip.mp4"), OutPath("other.mp4"), OutPath("clip_3.mp4"),
                                               OutPath("clip_4.mp4")};
    // Each Start is a batch of its own: the second replaces what the first wrote.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        PressStart();
        // Starts count up over both runs, 4 and then 8, and 4 * (run - 1) + task picks out this
        // run's.
        ASSERT_EQ(scripted->starts().size(), 4u * run);
        for (std::size_t task = 0; task < expected.size(); ++task)
            EXPECT_EQ(scripted->starts()[4 * (run - 1) + task].args.back(), expected[task]) << task;
    }
}

// A task added before a profile was chosen (from the command line or a list file)
// has no extension of its own; renamed, it takes the profile's.
TEST_F(RunBatch, TaskWithoutExtensionIsRenamedWithTheProfilesExtension)
{
    // The input clip.mp4 and an output a.mp4 both exist, so each case's row needs an index.
    const std::string input = InPath("clip.mp4");
    for (const std::string& path : {input, OutPath("a.mp4")}) {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
    }
    AddTask(InPath("a.avi"), 10);
    AddTask(input, 10);
    // A default record writes an empty NewExt into both rows.
    ltvItemData noExtension;
    for (int row = 0; row < 2; ++row)
        form->ltvTask->WriteTask(row, TaskField::NewExt, noExtension);

    // Each case sets the output directory and checks the output of one row in its own batch.
    const struct {
        const char* name;
        QString outputDir;
        int row;
        std::string expected;
    } cases[] = {
        {"not overwrite", OutDir(), 0, OutPath("a_1.mp4")},
        {"the output would be the input", dir.filePath(QStringLiteral("in")), 1,
         dir.filePath(QStringLiteral("in/clip_2.mp4")).toStdString()},
    };
    // Rename holds for both cases. The second case would index the input even without it, as
    // OutputEqualToInputGetsItsIndex shows.
    settings().rdbRename->setChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->edtOutputdir->setText(c.outputDir);
        // Earlier starts stay in the list, so before marks where this case's batch begins. Each
        // press starts both tasks.
        const std::size_t before = scripted->starts().size();
        PressStart();
        ASSERT_EQ(scripted->starts().size(), before + 2);
        // Row 0, at position 1, gives a_1, and row 1, at position 2, gives clip_2. Both take the
        // profile's .mp4, since the tasks have none.
        EXPECT_EQ(scripted->starts()[before + c.row].args.back(), c.expected);
    }
}

TEST_F(RunBatch, OutputEqualToInputGetsItsIndex)
{
    const std::string input = InPath("clip.mp4");
    QFile file(QString::fromStdString(input));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    AddTask(InPath("other.avi"), 10);
    AddTask(input, 10);
    // out/../in spells the input's directory another way, so the plain output would be the input
    // file itself.
    form->edtOutputdir->setText(dir.filePath(QStringLiteral("out/../in")));
    PressStart();
    ASSERT_EQ(scripted->starts().size(), 2u);
    // The index 2 is the row's position, and the path keeps the output directory as it was typed.
    EXPECT_EQ(scripted->starts()[1].args.back(), dir.filePath(QStringLiteral("out/../in/clip_2.mp4")).toStdString());
    // args[2], after -y and -i, is the input path, unchanged.
    EXPECT_EQ(scripted->starts()[1].args[2], input);
}

// The bars and labels as they stand before each read of each start.
struct BarsSeen {
    // How many encoders had been started at that moment, so 1 while the first task runs.
    int start;
    // The read index passed to beforeRead, counting from 0 before that encoder's first read.
    int read;
    int current;
    int total;
    QString currentText;
    QString totalText;
};

TEST_F(RunBatch, ProgressOfTheSecondOfThreeTasks)
{
    // Lengths of 60, 60 and 120 make a batch of 240 seconds.
    AddTask(InPath("a.avi"), 60);
    AddTask(InPath("b.avi"), 60);
    AddTask(InPath("c.avi"), 120);
    // Each start takes the next script. The first two put their report in the third read.
    UseScriptedEncoder({Printing({"banner", "banner", "frame=9 time=60.00 bitrate=1 "}),
                        Printing({"banner", "banner", "frame=1 time=30.00 bitrate=1 ", "end"}), Printing({"banner"})});
    std::vector<BarsSeen> seen;
    // Takes a snapshot of both bars and both labels before every read of every encoder.
    scripted->beforeRead = [&](int read) {
        seen.push_back({static_cast<int>(scripted->starts().size()), read, form->pgbCurrent->value(),
                        form->pgbTotal->value(), form->labCurProgress->text(), form->labTotalProgress->text()});
    };
    PressStart();

    // Looks up the snapshot for one read of one start. A missing one fails the test and returns an
    // empty record.
    auto at = [&](int start, int read) {
        for (const BarsSeen& s : seen)
            if (s.start == start && s.read == read)
                return s;
        ADD_FAILURE() << "no read " << read << " of start " << start;
        return BarsSeen{};
    };
    // Before read 3 the first task's reads 0 to 2 have been handled, and time 60 of 60 seconds is
    // 100%.
    EXPECT_EQ(at(1, 3).current, 100);  // the first task's report
    EXPECT_EQ(at(2, 0).current, 0);    // reset for the next task
    EXPECT_EQ(at(2, 0).currentText, "0%");
    // 60 / 240 = 25 stays on the total bar while the new task has reported nothing.
    EXPECT_EQ(at(2, 0).total, 25);  // kept from the first task
    const BarsSeen second = at(2, 3);
    // 30 of the second task's 60 seconds.
    EXPECT_EQ(second.current, 50);
    EXPECT_EQ(second.total, 38);  // 90 / 240 = 37.5 rounds to the even 38
    EXPECT_EQ(second.currentText, "50%");
    // The label shows the same rounded figure as the bar.
    EXPECT_EQ(second.totalText, "38%");
}

TEST_F(RunBatch, OnlyTheThirdRealReadOnMovesTheBars)
{
    AddTask(InPath("a.avi"), 60);
    // Reads that time out are no reads: two reports, each in a real read, are still
    // the first two.
    EncoderScript script = Printing({"time=30.00 "});
    // Silence chunks are reads that time out, and they are not counted as reads.
    script.chunks.push_back(ScriptedChunk::Silence());
    script.chunks.push_back(ScriptedChunk::Silence());
    script.chunks.push_back(ScriptedChunk::Output("time=40.00 "));
    UseScriptedEncoder({script});
    PressStart();
    // The two reports, 30 and 40, came in the first and second real reads, so nothing moved.
    EXPECT_EQ(form->pgbCurrent->value(), 0);
    EXPECT_EQ(form->labCurProgress->text(), "0%");

    // The same script gains a third real read, and 45 of 60 seconds gives 75%.
    script.chunks.push_back(ScriptedChunk::Output("time=45.00 "));
    script.chunks.push_back(ScriptedChunk::Output("time=15.00 "));  // smaller: ignored
    UseScriptedEncoder({script});
    PressStart();
    // After the last task the bars keep their values.
    EXPECT_EQ(form->pgbCurrent->value(), 75);
    EXPECT_EQ(form->labCurProgress->text(), "75%");
    // With a single task the total bar matches the current one.
    EXPECT_EQ(form->pgbTotal->value(), 75);
}

TEST_F(RunBatch, ReportBeyondTheLengthShowsFull)
{
    AddTask(InPath("a.avi"), 60);
    // 75 seconds of a 60-second task would be 125%.
    UseScriptedEncoder({Printing({"banner", "banner", "time=75.00 "})});
    PressStart();
    // The figure is capped at 100.
    EXPECT_EQ(form->pgbCurrent->value(), 100);
    EXPECT_EQ(form->labCurProgress->text(), "100%");
    EXPECT_EQ(form->labTotalProgress->text(), "100%");
}

TEST_F(RunBatch, MemoHoldsExactlyTheBytesOfEachRead)
{
    AddTask(InPath("a.avi"), 60);
    UseScriptedEncoder({Printing({"first long read time=50.00 x", "short", "time=5.00 "})});
    std::vector<QString> memo;
    // The snapshot before read n shows what read n - 1 left behind.
    scripted->beforeRead = [&](int) { memo.push_back(form->Memo1->toPlainText()); };
    PressStart();
    // memo[0] is taken before the first read, so four snapshots are needed to cover three reads.
    ASSERT_GE(memo.size(), 4u);
    // Memo1 is replaced by each read's bytes rather than appended to.
    EXPECT_EQ(memo[1], "first long read time=50.00 x");
    EXPECT_EQ(memo[2], "short");
    EXPECT_EQ(memo[3], "time=5.00 ");
    // 5 / 60 = 8.3 gives 8, where a leftover time=50.00 would give 83.
    EXPECT_EQ(form->pgbCurrent->value(), 8);  // no stale "time=50.00" behind "short"
}

TEST_F(RunBatch, TimerShowsElapsedAndRemaining)
{
    form->ElapsedSecs = 29;
    form->RemainingSecs = 90;
    form->pgbTotal->setValue(25);
    // One tick adds a second to ElapsedSecs, so 29 becomes 30, shown as 00:00:30.
    form->timerTimeTimer();
    EXPECT_EQ(form->ElapsedSecs, 30);
    EXPECT_EQ(form->labElapsed->text(), "00:00:30");
    // No encoder has shown its pace: the total bar alone does not move the estimate.
    EXPECT_EQ(form->RemainingSecs, 90);
    // 90 seconds is shown as 00:01:30.
    EXPECT_EQ(form->labRemaining->text(), "00:01:30");

    form->timerTimeTimer();
    // A second tick moves elapsed to 31 and still leaves the estimate at 90.
    EXPECT_EQ(form->RemainingSecs, 90);
    EXPECT_EQ(form->labElapsed->text(), "00:00:31");
}

TEST_F(RunBatch, ControlsLockedDuringTheRunAndUnlockedAfter)
{
    AddTask(InPath("a.avi"), 10);
    bool checked = false;
    // The checks run once, before the encoder's first read, while the run is under way.
    scripted->beforeRead = [&](int read) {
        if (read != 0)
            return;
        checked = true;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 form->tbtnAddFile, form->tbtnAddDir, form->tbtnUp, form->tbtnDown, form->tbtnRemove, form->tbtnClear,
                 form->tbtnStart, form->tbtnSetting, form->ltvTask, form->gpbProfile})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        // Stop and About stay usable while the list, the profile box and the other buttons are
        // disabled.
        EXPECT_TRUE(form->tbtnStop->isEnabled());
        EXPECT_TRUE(form->tbtnAbout->isEnabled());
        EXPECT_TRUE(form->timerTime->isActive());
        // RunState is 1 during a run and 0 after it.
        EXPECT_EQ(form->RunState, 1);
        // The bottom-left panel is shown during the run and the bottom-center one is hidden. After
        // the run they swap back.
        EXPECT_FALSE(form->panBottomLeft->isHidden());
        EXPECT_TRUE(form->panBottomCenter->isHidden());
        // The label shows the file name only, without its directory.
        EXPECT_EQ(form->labConvertingFile->text(), "a.avi");
        EXPECT_EQ(Status(0), "Converting");
    };
    PressStart();
    // Makes sure the checks inside the callback ran at all.
    EXPECT_TRUE(checked);
    for (QWidget* w : std::initializer_list<QWidget*>{form->tbtnAddFile, form->tbtnStart, form->tbtnSetting,
                                                      form->ltvTask, form->gpbProfile})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(form->tbtnStop->isEnabled());
    EXPECT_FALSE(form->timerTime->isActive());
    EXPECT_EQ(form->RunState, 0);
    EXPECT_TRUE(form->panBottomLeft->isHidden());
    EXPECT_FALSE(form->panBottomCenter->isHidden());
}

TEST_F(RunBatch, MissingOutputDirectoryStopsStartBeforeAnythingChanges)
{
    AddTask(InPath("a.avi"), 10);
    form->edtOutputdir->setText(dir.filePath(QStringLiteral("nowhere")));
    // The output directory is checked before any encoder starts or any state changes.
    PressStart();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].caption, "Output path does not exist");
    EXPECT_EQ(Messages()[0].text, "The output path does not exist. Please specify another one.");
    EXPECT_EQ(Messages()[0].icon, platform::MsgIcon::Information);
    EXPECT_TRUE(scripted->starts().empty());
    // The row keeps OK, and the buttons keep their state from before the press.
    EXPECT_EQ(Status(0), "OK");
    EXPECT_TRUE(form->tbtnStart->isEnabled());
    EXPECT_FALSE(form->tbtnStop->isEnabled());
}

TEST_F(RunBatch, EmptyListDoesNothing)
{
    // Start is enabled by hand, so the empty list, not a disabled button, is what stops anything
    // from happening.
    form->tbtnStart->setEnabled(true);
    PressStart();
    // No dialog of any kind is shown for an empty list.
    EXPECT_TRUE(scriptedDialogs().calls().empty());
    EXPECT_TRUE(scripted->starts().empty());
    EXPECT_EQ(form->RunState, 0);
    EXPECT_TRUE(form->panBottomLeft->isHidden());
}

}  // namespace
