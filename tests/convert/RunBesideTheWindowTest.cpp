// The work beside the window, through the main window: probe results that find their
// row wherever it has moved (and none once it is gone), Start waiting for probes,
// Stop during that wait, and two conversions at once with their labels, per-row
// percentages, caption and launcher.
#include "convert/RunFixture.h"

#include "common/TextHelpers.h"
#include "tasks/StatusCellDelegate.h"
#include "tasks/TaskProbing.h"

#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <condition_variable>
#include <map>
#include <mutex>

namespace {

// Probes that wait until the test releases a result for their file.
struct Gate {
    // Guards released, waiting and the aborted_ flag of each GatedProber.
    std::mutex mutex;
    std::condition_variable changed;
    // Results the test has released, keyed by input path. Entries are never removed, so a second
    // probe of a path returns at once.
    std::map<std::string, ProbeResult> released;
    // The number of probes blocked in Probe right now.
    int waiting = 0;

    // Stores a result with the given length and a fixed size text. It then wakes every waiting
    // probe so each rechecks its own path.
    void Release(const std::string& path, const std::string& length)
    {
        std::lock_guard lock(mutex);
        released[path] = ProbeResult{length, " 320x240"};
        changed.notify_all();
    }
};

// Holds each probe on the gate until the test releases its file or the prober is aborted.
class GatedProber final : public FileProber {
public:
    explicit GatedProber(Gate& gate) : gate_(gate) { }
    std::optional<ProbeResult> Probe(const std::string& path) override
    {
        std::unique_lock lock(gate_.mutex);
        ++gate_.waiting;
        // The predicate is checked under the lock before waiting, so a result released before the
        // probe began is returned at once.
        gate_.changed.wait(lock, [&] { return aborted_ || gate_.released.count(path) > 0; });
        --gate_.waiting;
        // An abort wins over a released result and gives no result.
        if (aborted_)
            return std::nullopt;
        return gate_.released[path];
    }
    // Aborting one prober wakes them all. The others find their own flag unset and go on waiting.
    void Abort() override
    {
        std::lock_guard lock(gate_.mutex);
        aborted_ = true;
        gate_.changed.notify_all();
    }

private:
    Gate& gate_;
    // Read and written only while gate_.mutex is held.
    bool aborted_ = false;
};

class BesideTheWindow : public RunFixture {
protected:
    void SetUp() override
    {
        RunFixture::SetUp();
        // Replaces the window's probing with one whose probers all wait on this fixture's gate.
        form->Probing = new TaskProbing(
            *form->ltvTask, [this] { return std::make_unique<GatedProber>(gate); }, 2, form);
    }
    void TearDown() override
    {
        // The probers are ended with the window; release nothing more.
        RunFixture::TearDown();
    }

    // Adds a file the way the window does and enables the list buttons, leaving its probe pending.
    QString Add(const std::string& name)
    {
        const QString path = QString::fromStdString(InPath(name));
        form->AddOneFile(path);
        form->EnableListButtons(true);
        return path;
    }
    // Renders each row as name=length/status, so a whole list can be compared in one expectation.
    std::vector<std::string> Lengths()
    {
        std::vector<std::string> lengths;
        for (int row = 0; row < form->ltvTask->RowCount(); ++row) {
            ltvItemData task;
            form->ltvTask->ReadTask(row, TaskField::All, task);
            lengths.push_back(ExtractFileName(task.InputFile) + "=" + task.Length + "/" + task.Status);
        }
        return lengths;
    }

    Gate gate;
};

TEST_F(BesideTheWindow, ResultsFindTheirRowWhereverItHasMoved)
{
    Add("a.avi");
    Add("b.avi");
    Add("c.avi");
    // Until its result arrives, each row shows no length and the status Probing.
    EXPECT_EQ(Lengths(), (std::vector<std::string>{"a.avi=/Probing", "b.avi=/Probing", "c.avi=/Probing"}));
    // c moves to the top while its probe is still out.
    form->ltvTask->SetSelectedRows({false, false, true});
    form->tbtnUp->click();
    form->tbtnUp->click();
    // Results are released only after the move, so matching them by position would put them on the
    // wrong rows.
    gate.Release(InPath("a.avi"), "00:00:01.00");
    gate.Release(InPath("b.avi"), "00:00:02.00");
    gate.Release(InPath("c.avi"), "00:00:03.00");
    ASSERT_TRUE(WaitForProbes(*form));
    // Each length landed on its own file's row, in the new order.
    EXPECT_EQ(Lengths(),
              (std::vector<std::string>{"c.avi=00:00:03.00/OK", "a.avi=00:00:01.00/OK", "b.avi=00:00:02.00/OK"}));
}

TEST_F(BesideTheWindow, ARemovedRowsResultAndResultsAfterClearAreDropped)
{
    Add("a.avi");
    Add("b.avi");
    form->ltvTask->SetSelectedRows({true, false});
    form->tbtnRemove->click();
    // Removing a leaves only b's probe pending.
    EXPECT_EQ(form->Probing->Pending(), 1);
    // a's result still arrives but has no row to go to.
    gate.Release(InPath("a.avi"), "00:00:01.00");
    gate.Release(InPath("b.avi"), "00:00:02.00");
    ASSERT_TRUE(WaitForProbes(*form));
    EXPECT_EQ(Lengths(), std::vector<std::string>{"b.avi=00:00:02.00/OK"});

    Add("c.avi");
    Add("d.avi");
    form->tbtnClear->click();
    // Clear leaves no probe pending.
    EXPECT_EQ(form->Probing->Pending(), 0);
    // Added again after the clear: this row gets its own result, not the dropped one's.
    Add("c.avi");
    // The new c row takes 5 seconds. d's 4 seconds arrive for a row that is gone.
    gate.Release(InPath("c.avi"), "00:00:05.00");
    gate.Release(InPath("d.avi"), "00:00:04.00");
    ASSERT_TRUE(WaitForProbes(*form));
    // A predicate that never holds just runs the event loop until the timeout, so a late result
    // would have had time to land.
    SpinUntil([] { return false; }, 50);
    EXPECT_EQ(Lengths(), std::vector<std::string>{"c.avi=00:00:05.00/OK"});
}

TEST_F(BesideTheWindow, StartWaitsForTheProbesThenConverts)
{
    Add("a.avi");
    Add("b.avi");
    UseScriptedEncoder({Printing({"banner", "Output #0", "time=1.00 "})});
    form->tbtnStart->click();
    // Start with probes still out already counts as a run: RunState is 1, Start is disabled and
    // the label counts the pending probes.
    EXPECT_EQ(form->RunState, 1);
    EXPECT_FALSE(form->tbtnStart->isEnabled());
    EXPECT_EQ(form->labConvertingFile->text(), "Probing 2 files");
    EXPECT_TRUE(scripted->starts().empty());
    // No conversion time passes yet: the clock starts with the first encoder.
    EXPECT_EQ(form->labElapsed->text(), "00:00:00");
    EXPECT_EQ(form->labRemaining->text(), "00:00:00");
    EXPECT_FALSE(form->timerTime->isActive());

    // Releasing b first leaves one probe pending, and the run still waits.
    gate.Release(InPath("b.avi"), "00:00:02.00");
    ASSERT_TRUE(SpinUntil([&] { return form->labConvertingFile->text() == "Probing 1 files"; }));
    EXPECT_TRUE(scripted->starts().empty());
    gate.Release(InPath("a.avi"), "00:00:02.00");
    // Once a is released too, both tasks convert and the run ends.
    ASSERT_TRUE(WaitForRunEnd(*form));
    EXPECT_EQ(scripted->starts().size(), 2u);
    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Status(1), "Complete");
    // The only message is the success one, spelled as the window spells it.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The coversion is completed successfully.");
    EXPECT_EQ(form->labRemaining->text(), "00:00:00");
}

TEST_F(BesideTheWindow, StopDuringTheWaitIsAStopBeforeTheFirstTask)
{
    Add("a.avi");
    Add("b.avi");
    form->tbtnStart->click();
    ASSERT_EQ(form->labConvertingFile->text(), "Probing 2 files");
    form->tbtnStop->click();
    EXPECT_EQ(form->RunState, 0);
    // The first row takes the stop. The second keeps Probing, since its probe is still out.
    EXPECT_EQ(Status(0), "Stop");
    EXPECT_EQ(Status(1), "Probing");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The Coversion is canceled.");
    EXPECT_TRUE(form->tbtnStart->isEnabled());
    EXPECT_FALSE(form->tbtnStop->isEnabled());
    // The probes still finish, and nothing starts when they do.
    gate.Release(InPath("a.avi"), "00:00:02.00");
    gate.Release(InPath("b.avi"), "00:00:02.00");
    ASSERT_TRUE(WaitForProbes(*form));
    SpinUntil([] { return false; }, 50);
    EXPECT_TRUE(scripted->starts().empty());
    // The second row turns OK once its result arrives.
    EXPECT_EQ(Status(1), "OK");
}

// A script of many silent reads around its reports, so that two encoders run side by side.
EncoderScript Slow(std::vector<std::string> times, int code = 0)
{
    // Each report is preceded by 40 silent reads, so a second encoder gets its reads in between.
    // The exit carries the given code.
    EncoderScript script;
    script.chunks.push_back(ScriptedChunk::Output("banner"));
    script.chunks.push_back(ScriptedChunk::Output("Output #0"));
    for (const std::string& time : times) {
        for (int i = 0; i < 40; ++i)
            script.chunks.push_back(ScriptedChunk::Silence());
        script.chunks.push_back(ScriptedChunk::Output("frame= 5 time=" + time + " bitrate"));
    }
    // A nonzero code makes the task Failed, as c's script in the next test shows.
    script.exit = EncoderExit{.exited = true, .code = code};
    return script;
}

class TwoAtOnce : public RunFixture {
protected:
    // Each encoder process the window asks for takes the next script.
    void UseSeparateScripts(std::vector<EncoderScript> scripts)
    {
        scripts_ = std::move(scripts);
        SetEncoderProcessFactory([this] {
            // started_ counts the processes made. Past the last script, every new process reuses
            // the last one, so a single script serves every task.
            const std::size_t n = std::min(started_++, scripts_.size() - 1);
            auto process = std::make_unique<ScriptedEncoderProcess>(scripts_[n]);
            // Every read of every process calls onRead, if the test has set it.
            process->beforeRead = [this](int) {
                if (onRead)
                    onRead();
            };
            return process;
        });
    }
    // Called before every read of every encoder: the window as it stands then.
    std::function<void()> onRead;
    std::vector<EncoderScript> scripts_;
    std::size_t started_ = 0;
};

TEST_F(TwoAtOnce, LabelsPercentagesCaptionLauncherAndNotification)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 20);
    // Two encoders run at once.
    settings().speSimultaneous->setValue(2);
    UseSeparateScripts(
        {Slow({"5.00", "10.00"}), Slow({"2.00", "4.00", "6.00", "8.00", "10.00"}), Slow({"10.00", "20.00"}, 1)});
    const QString caption = form->windowTitle();

    QStringList labels;
    std::vector<int> percentsOfB;
    QStringList captions;
    onRead = [&] {
        // While two encoders run, the label names one file and adds (+1) for the other.
        labels << form->labConvertingFile->text();
        // The second row's percentage is held in a role of its status column and is invalid while
        // the row paints none.
        const QVariant percent =
            form->ltvTask->topLevelItem(1)->data(1 + TaskField::Status, StatusCellDelegate::kPercentRole);
        if (percent.isValid())
            percentsOfB.push_back(percent.toInt());
        // During the run the caption gains " - " and a percentage.
        captions << form->windowTitle();
    };
    PressStart();
    EXPECT_TRUE(labels.contains("a.avi (+1)"));
    EXPECT_TRUE(labels.contains("b.avi (+1)"));
    EXPECT_FALSE(percentsOfB.empty());
    // b's percentage never goes back.
    EXPECT_TRUE(std::is_sorted(percentsOfB.begin(), percentsOfB.end()));
    EXPECT_TRUE(std::any_of(captions.begin(), captions.end(),
                            [&](const QString& c) { return c.startsWith(caption + " - ") && c.endsWith("%"); }));
    // After the run the caption is the one from before.
    EXPECT_EQ(form->windowTitle(), caption);

    EXPECT_EQ(Status(0), "Complete");
    EXPECT_EQ(Status(1), "Complete");
    // c's exit code of 1 makes it Failed, even though it reported its full length.
    EXPECT_EQ(Status(2), "Failed");
    // Finished rows paint no percentage.
    EXPECT_FALSE(
        form->ltvTask->topLevelItem(1)->data(1 + TaskField::Status, StatusCellDelegate::kPercentRole).isValid());
    // The total bar reaches 100 even with one task failed.
    EXPECT_EQ(form->pgbTotal->value(), 100);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The conversion finished, but 1 of 3 files failed.");

    const RecordingNotices& notices = recordingNotices();
    // The desktop notification repeats the message after the application's name.
    EXPECT_EQ(notices.notifications, QStringList{"Clipvane: The conversion finished, but 1 of 3 files failed."});
    ASSERT_GE(notices.launcher.size(), 3u);
    // The first launcher update is visible with all three tasks counted. The last one hides it,
    // and the one before that has counted down to 0.
    EXPECT_TRUE(notices.launcher.front().visible);
    EXPECT_EQ(notices.launcher.front().count, 3);
    EXPECT_FALSE(notices.launcher.back().visible);
    const auto last = notices.launcher.end() - 2;
    EXPECT_EQ(last->count, 0);
}

TEST_F(TwoAtOnce, StopEndsBothRunningEncoders)
{
    AddTask(InPath("a.avi"), 10);
    AddTask(InPath("b.avi"), 10);
    AddTask(InPath("c.avi"), 10);
    settings().speSimultaneous->setValue(2);
    // One script, reused by every process, with eight slow reports, so the run is still going when
    // Stop comes.
    UseSeparateScripts({Slow({"1.00", "2.00", "3.00", "4.00", "5.00", "6.00", "7.00", "8.00"})});
    form->tbtnStart->click();
    // Both a and b are running once the label reads "a.avi (+1)".
    ASSERT_TRUE(SpinUntil([&] { return form->labConvertingFile->text() == "a.avi (+1)"; }));
    form->tbtnStop->click();
    ASSERT_TRUE(WaitForRunEnd(*form));
    EXPECT_EQ(Status(0), "Stop");
    EXPECT_EQ(Status(1), "Stop");
    // The third task never started and keeps OK, and only two processes were made.
    EXPECT_EQ(Status(2), "OK");
    EXPECT_EQ(started_, 2u);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "The Coversion is canceled.");
    // The notification for a stop follows the same form as for a finished run.
    EXPECT_EQ(recordingNotices().notifications, QStringList{"Clipvane: The Coversion is canceled."});
}

}  // namespace
