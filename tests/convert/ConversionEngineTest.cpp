// The conversion engine on its own, with scripted encoders and a view that records
// what it is told: several encoders at once, their order, the label of the oldest
// running task, the totals, Stop and failures.
#include "convert/ConversionEngine.h"
#include "support/ScriptedEncoderProcess.h"
#include "tasks/TimeText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

// Records everything the engine reports. Statuses are kept in call order as "index:status"
// strings, while reasons and percents keep only the latest value per task index. The onPercent
// hook lets a test act from inside the engine's callback, for example to call Stop or sample Pace
// mid-run.
struct RecordingView : ConversionView {
    void TaskStatusChanged(int index, const std::string& status, const std::string& reason) override
    {
        statuses.push_back(std::to_string(index) + ":" + status);
        // An empty reason leaves any earlier reason for that task in place.
        if (!reason.empty())
            reasons[index] = reason;
    }
    void TaskPercentChanged(int index, int percent) override
    {
        percents[index] = percent;
        if (onPercent)
            onPercent(index, percent);
    }
    void CurrentFileChanged(const std::string& text) override { labels.push_back(text); }
    void BarsChanged(const ProgressBars& bars) override
    {
        // Each bar is optional. An absent value leaves the recorded one unchanged, so currents
        // lists only the values the engine actually sent.
        if (bars.current) {
            current = *bars.current;
            currents.push_back(current);
        }
        if (bars.total)
            total = *bars.total;
    }
    void TaskEnded(const TaskOutcome& outcome) override { outcomes.push_back(outcome); }
    void RunEnded(const RunSummary& end) override
    {
        summary = end;
        ended = true;
    }
    std::vector<std::string> statuses;
    std::map<int, std::string> reasons;
    std::map<int, int> percents;
    std::vector<std::string> labels;
    std::function<void(int, int)> onPercent;
    // -1 marks a bar that has never been sent a value.
    int current = -1;
    std::vector<int> currents;
    int total = -1;
    std::vector<TaskOutcome> outcomes;
    RunSummary summary;
    bool ended = false;
};

// Each start plays its own script; the command lines are logged in start order.
class LoggedScript final : public EncoderProcess {
public:
    // log_ refers to the fixture's log, which outlives every process the factory makes.
    LoggedScript(EncoderScript script, std::vector<std::string>& log) : inner_(std::move(script)), log_(log) { }
    StartResult Start(const std::string& program, const std::string& commandLine) override
    {
        // The command line is logged before delegating, so a start that fails is logged too.
        // AFailedStartMarksTheTaskFailedAndEndsTheBatch relies on this when it counts one entry.
        log_.push_back(commandLine);
        return inner_.Start(program, commandLine);
    }
    int Read(char* buffer, int maxBytes, int waitMs) override { return inner_.Read(buffer, maxBytes, waitMs); }
    void Terminate() override { inner_.Terminate(); }
    EncoderExit Wait() override { return inner_.Wait(); }
    bool Running() const override { return inner_.Running(); }
    int ReadDescriptor() const override { return inner_.ReadDescriptor(); }

private:
    ScriptedEncoderProcess inner_;
    std::vector<std::string>& log_;
};

// A script that reports these times one read each, with silent reads between them so
// that encoders started together really run side by side.
EncoderScript Reporting(std::vector<double> times, int code = 0, std::string last = {})
{
    EncoderScript script;
    script.chunks.push_back(ScriptedChunk::Output("banner\n"));
    script.chunks.push_back(ScriptedChunk::Output("Output #0\n"));
    for (double t : times) {
        for (int i = 0; i < 20; ++i)
            script.chunks.push_back(ScriptedChunk::Silence());
        script.chunks.push_back(ScriptedChunk::Output("frame= 1 time=" + std::to_string(t) + " bitrate\n"));
    }
    if (!last.empty())
        script.chunks.push_back(ScriptedChunk::Output(last));
    // A normal exit with the given code. AnEncoderWhoseEndIsUnknownFailsWithThatReason replaces it
    // with a default EncoderExit to model a lost status.
    script.exit = EncoderExit{.exited = true, .code = code};
    return script;
}

class Engine : public ::testing::Test {
protected:
    // Clears the factory so a later test never calls a lambda that captured this fixture's this.
    void TearDown() override { SetEncoderProcessFactory({}); }

    void UseScripts(std::vector<EncoderScript> scripts)
    {
        scripts_ = std::move(scripts);
        SetEncoderProcessFactory([this] {
            // Starts beyond the script list reuse the last script. With three scripts, the fourth
            // start plays scripts_[2]; with one script, every start plays it. Each start gets its
            // own copy, so every start plays from the first chunk.
            const std::size_t n = std::min(started_++, scripts_.size() - 1);
            return std::make_unique<LoggedScript>(scripts_[n], log);
        });
    }

    static ltvItemData Task(const std::string& input, double lengthSecs)
    {
        ltvItemData task;
        task.InputFile = input;
        // NewName is the text between the last '/' and the last '.'. For example, "/in/more/a.mov"
        // gives "a".
        task.NewName = input.substr(input.rfind('/') + 1, input.rfind('.') - input.rfind('/') - 1);
        task.NewExt = ".mp4";
        task.Length = task.OrigEnd = task.OutLength = task.EndTime = FormatTime(lengthSecs);
        task.OrigStart = task.StartTime = "00:00:00.0";
        task.LengthSecs = task.OutLengthSecs = lengthSecs;
        task.StartSecs = task.OrigStartSecs = 0;
        return task;
    }

    RunSettings Settings(int simultaneous)
    {
        RunSettings settings;
        settings.encoderPath = "/enc/vencore.dll";
        settings.outputDir = out.path().toStdString();
        settings.outputExt = ".mp4";
        // This is the number of encoders the engine may run at once.
        settings.simultaneous = simultaneous;
        return settings;
    }

    // Pumps the event loop in 5 ms slices until the engine stops or 20 s pass. onEachTurn runs
    // between slices, outside any engine callback. It returns false on a timeout.
    bool RunToEnd(ConversionEngine& engine, const std::function<void()>& onEachTurn = {})
    {
        QDeadlineTimer deadline(20000);
        while (engine.Running() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (onEachTurn)
                onEachTurn();
        }
        return !engine.Running();
    }

    QTemporaryDir out;
    RecordingView view;
    std::vector<std::string> log;
    std::vector<EncoderScript> scripts_;
    std::size_t started_ = 0;
};

TEST_F(Engine, TwoAtOnceStartInListOrderAndCountEverySecondInTheTotal)
{
    UseScripts({Reporting({5, 10}), Reporting({10, 20}), Reporting({10})});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 10), Task("/in/b.avi", 20), Task("/in/c.avi", 10)}, Settings(2));

    // The first two start at once; the label names the oldest and counts the rest.
    ASSERT_EQ(log.size(), 2u);
    // Start launches the first two encoders before any event-loop turn, so both command lines are
    // logged as soon as Start returns.
    EXPECT_NE(log[0].find("a.avi"), std::string::npos);
    EXPECT_NE(log[1].find("b.avi"), std::string::npos);
    EXPECT_EQ(view.labels.back(), "a.avi (+1)");
    // c has no status yet: a waiting task is not reported until it starts.
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"0:Converting", "1:Converting"}));

    ASSERT_TRUE(RunToEnd(engine));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[2].find("c.avi"), std::string::npos);
    EXPECT_EQ(view.summary.end, RunSummary::End::Completed);
    EXPECT_EQ(view.summary.completedTasks, 3);
    // Every task ended complete, so each counts whole in the total bar.
    EXPECT_EQ(view.total, 100);
    EXPECT_EQ(view.current, 100);  // after the list's last task the bars keep their values
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.percents[i], 100);
    EXPECT_EQ(view.outcomes.size(), 3u);
}

TEST_F(Engine, ThePaceHoldsEachRunningEncoderAndWhatWaits)
{
    UseScripts({Reporting({5, 10}), Reporting({3, 20}), Reporting({10})});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 10), Task("/in/b.avi", 40), Task("/in/c.avi", 10)}, Settings(2));
    // Before any report: b has written nothing, so its leftSecs is its whole 40 s, and c's 10 s is
    // listed as waiting.
    RunPace atFirst = engine.Pace();
    EXPECT_EQ(atFirst.atOnce, 2);
    ASSERT_EQ(atFirst.running.size(), 2u);
    EXPECT_EQ(atFirst.running[0].doneSecs, 0);
    EXPECT_EQ(atFirst.running[1].leftSecs, 40);
    EXPECT_EQ(atFirst.waitingSecs, (std::vector<double>{10}));

    RunPace whileBoth;  // once a has written 5 s and b 3 s
    // This is sampled once, the first time both a and b have sent a percentage. Their first
    // reports are 5 and 3, so b still has 40 - 3 = 37 s left.
    view.onPercent = [&](int, int) {
        if (whileBoth.running.empty() && view.percents.size() == 2)
            whileBoth = engine.Pace();
    };
    ASSERT_TRUE(RunToEnd(engine));
    ASSERT_EQ(whileBoth.running.size(), 2u);
    EXPECT_EQ(whileBoth.running[0].doneSecs, 5);
    EXPECT_EQ(whileBoth.running[0].leftSecs, 5);
    EXPECT_EQ(whileBoth.running[1].doneSecs, 3);
    EXPECT_EQ(whileBoth.running[1].leftSecs, 37);
    EXPECT_GT(whileBoth.running[1].wallSecs, 0);
    EXPECT_TRUE(EstimateRemainingSecs(whileBoth).has_value());

    const RunPace atEnd = engine.Pace();
    EXPECT_TRUE(atEnd.running.empty());
    EXPECT_TRUE(atEnd.waitingSecs.empty());
    // Ended tasks count the time they last reported, not their length. b reported 20 of its 40 s,
    // so the sum is 10 + 20 + 10.
    EXPECT_EQ(atEnd.endedDoneSecs, 10 + 20 + 10);
    EXPECT_GT(atEnd.endedWallSecs, 0);
}

TEST_F(Engine, OneFailsWhileTheOtherCompletes)
{
    // a exits with code 1 after a last line of output, and that line becomes its failure reason.
    // The run still ends Completed: a failed task does not end the batch.
    UseScripts({Reporting({2}, 1, "Invalid data found when processing input\n"), Reporting({3, 6})});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 10), Task("/in/b.avi", 6)}, Settings(2));
    ASSERT_TRUE(RunToEnd(engine));
    EXPECT_EQ(view.summary.end, RunSummary::End::Completed);
    EXPECT_EQ(view.summary.failedTasks, 1);
    EXPECT_EQ(view.summary.taskCount, 2);
    EXPECT_NE(view.reasons[0].find("Invalid data"), std::string::npos);
    EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), "0:Failed"), view.statuses.end());
    EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), "1:Complete"), view.statuses.end());
}

TEST_F(Engine, AnEncoderWhoseEndIsUnknownFailsWithThatReason)
{
    // Its output may look finished; only an exit status of 0 says it is.
    EncoderScript lost = Reporting({10}, 0, "Conversion complete: 250 frames\n");
    // A default-built EncoderExit stands for a lost exit status. With Settings(1), b starts only
    // after a has been judged.
    lost.exit = EncoderExit{};
    UseScripts({lost, Reporting({10})});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 10), Task("/in/b.avi", 10)}, Settings(1));
    ASSERT_TRUE(RunToEnd(engine));
    EXPECT_EQ(view.summary.failedTasks, 1);
    EXPECT_EQ(view.summary.completedTasks, 1);
    ASSERT_EQ(view.outcomes.size(), 2u);
    EXPECT_EQ(view.outcomes[0].status, "Failed");
    // The fixed sentence follows the output lines after a newline, so only the end of the reason
    // is compared.
    EXPECT_TRUE(view.reasons[0].ends_with("\nThe encoder's end is unknown: its exit status was lost."))
        << view.reasons[0];
    EXPECT_EQ(view.outcomes[1].status, "Complete");
}

TEST_F(Engine, StopEndsEveryRunningEncoderAndStartsNothingMore)
{
    // One script, reused for every start, with enough reports that Stop always comes first.
    UseScripts({Reporting({1, 2, 3, 4, 5, 6, 7, 8})});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 10), Task("/in/b.avi", 10), Task("/in/c.avi", 10)}, Settings(2));
    // A partial output of a stopped task is removed; a finished file of that name is not.
    const std::string partialA = out.path().toStdString() + "/.a.clipvane-part.mp4";
    std::ofstream(partialA) << "half";
    std::ofstream(out.path().toStdString() + "/b.mp4") << "an earlier good output";

    view.onPercent = [&](int index, int) {
        // Stop is called from inside task 1's percent callback. Both running tasks end as "Stop",
        // c is never started and no third line is logged, and stoppedTasks counts only the two
        // that ran.
        if (index == 1)
            engine.Stop();
    };
    ASSERT_TRUE(RunToEnd(engine));
    EXPECT_EQ(view.summary.end, RunSummary::End::Stopped);
    EXPECT_EQ(view.summary.stoppedTasks, 2);
    EXPECT_EQ(log.size(), 2u);
    for (const char* expected : {"0:Stop", "1:Stop"})
        EXPECT_NE(std::find(view.statuses.begin(), view.statuses.end(), expected), view.statuses.end());
    EXPECT_EQ(std::find(view.statuses.begin(), view.statuses.end(), "2:Converting"), view.statuses.end());
    EXPECT_FALSE(std::ifstream(partialA).good());
    EXPECT_TRUE(std::ifstream(out.path().toStdString() + "/b.mp4").good());
}

TEST_F(Engine, AFailedStartMarksTheTaskFailedAndEndsTheBatch)
{
    EncoderScript refused;
    refused.startResult = EncoderProcess::StartResult::ProcessFailed;
    // The one script refuses to start. a is marked Failed, the run ends StartFailed with that
    // message, and b is never tried, which is why log holds one entry.
    UseScripts({refused});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 10), Task("/in/b.avi", 10)}, Settings(1));
    ASSERT_TRUE(RunToEnd(engine));
    EXPECT_EQ(view.summary.end, RunSummary::End::StartFailed);
    EXPECT_EQ(view.summary.startFailure, "Error on CreateProcess()");
    EXPECT_EQ(view.statuses, (std::vector<std::string>{"0:Converting", "0:Failed"}));
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(Engine, TasksNamedAlikeRunningTogetherWriteTwoFiles)
{
    UseScripts({Reporting({5, 10})});
    ConversionEngine engine(view);
    // Both tasks name "a" with ".mp4". The one written second gets "_2". The paths are sorted so
    // the check does not depend on which task ends first.
    engine.Start({Task("/in/a.avi", 10), Task("/in/more/a.mov", 10)}, Settings(2));  // "Overwrite"
    ASSERT_TRUE(RunToEnd(engine));
    ASSERT_EQ(view.outcomes.size(), 2u);
    std::vector<std::string> paths = {view.outcomes[0].outputPath, view.outcomes[1].outputPath};
    std::sort(paths.begin(), paths.end());
    const std::string dir = out.path().toStdString();
    EXPECT_EQ(paths, (std::vector<std::string>{dir + "/a.mp4", dir + "/a_2.mp4"}));
}

TEST_F(Engine, OneAtATimeMovesTheCurrentBarBackToZeroBetweenTasks)
{
    // c gets the last script again, so it reports 30 of its 120 s, which is 25. The total is 150 /
    // 240 = 62.5, which rounds to the even 62.
    UseScripts({Reporting({30, 60}), Reporting({30})});
    ConversionEngine engine(view);
    engine.Start({Task("/in/a.avi", 60), Task("/in/b.avi", 60), Task("/in/c.avi", 120)}, Settings(1));
    ASSERT_TRUE(RunToEnd(engine));
    // Prepared at 0; a: 50, 100, back to 0; b: 50, back to 0; c: 25, kept at the end.
    EXPECT_EQ(view.currents, (std::vector<int>{50, 100, 0, 50, 0, 25}));
    // Finished tasks count whole, the running one by its last report: (60 + 60 + 30) / 240.
    EXPECT_EQ(view.total, 62);
}

TEST_F(Engine, LengthsLearntAfterTheStartMoveTheBarsAndTheTotal)
{
    UseScripts({Reporting({5, 10}), Reporting({2, 4}), Reporting({10})});
    ConversionEngine engine(view);
    // Every length is 0 at the start, so no bar or percentage can be worked out until
    // SetTaskLengths supplies one.
    engine.Start({Task("/in/a.avi", 0), Task("/in/b.avi", 0), Task("/in/c.avi", 0)}, Settings(1));
    ASSERT_EQ(log.size(), 1u);
    const std::string lineBefore = log[0];
    // a's length comes while it runs, b's only after it has ended, c's before it starts.
    engine.SetTaskLengths(0, 20, 20);
    engine.SetTaskLengths(2, 10, 10);
    bool bLearnt = false;
    // b's length is set between loop turns once two outcomes exist, that is, after b has ended.
    ASSERT_TRUE(RunToEnd(engine, [&] {
        if (!bLearnt && view.outcomes.size() == 2) {
            engine.SetTaskLengths(1, 4, 4);
            bLearnt = true;
        }
    }));
    // a learned its 20 s while running; its last report was 10, giving 50.
    EXPECT_EQ(view.percents[0], 50);        // 10 of 20 s
    EXPECT_EQ(view.percents.count(1), 0u);  // no length while it ran: no percentage
    EXPECT_EQ(view.percents[2], 100);
    EXPECT_EQ(view.total, 100);  // (20 + 4 + 10) / 34: a length learnt after its task ended counts too
    ASSERT_EQ(view.outcomes.size(), 3u);
    EXPECT_EQ(view.outcomes[0].lengthSecs, 20);
    EXPECT_EQ(view.outcomes[2].lengthSecs, 10);
    // Learning a length does not change the command line already started for a.
    EXPECT_EQ(log[0], lineBefore);
    // Index 7 is past the three tasks, so the call is ignored.
    engine.SetTaskLengths(7, 1, 1);  // no such task: ignored
}

}  // namespace
