/*
 * Runs a batch of encode tasks, several at once, in list order. Start resets the run and calls
 * StartMore, which fills free slots. Each task gets an output path, a command line and an encoder
 * process, wrapped in an EncoderJob whose output and exit callbacks lead to OnOutput and OnEnded.
 * OnEnded records the outcome, removes partial output unless the task completed, frees the slot
 * and starts more. FinishIfDone reports the run once nothing runs and nothing more will start.
 * totalSecs_ and doneSecs_ count output seconds for the total bar.
 */
#include "convert/ConversionEngine.h"

#include "common/TextHelpers.h"
#include "convert/EncoderJob.h"
#include "convert/EncoderOutputTail.h"
#include "convert/OutputPath.h"
#include "convert/PartialOutput.h"
#include "convert/RunCommandLine.h"
#include "convert/StartFailure.h"
#include "platform/EncoderProcess.h"

#include <algorithm>

namespace {

// The lines of a failed encoder's output kept as its reason.
constexpr int kFailureTipLines = 6;
// The last line of the reason when the encoder's exit status was lost: its output may
// look finished, but only its status tells that it succeeded.
constexpr const char* kUnknownEndReason = "The encoder's end is unknown: its exit status was lost.";

using Clock = std::chrono::steady_clock;

}  // namespace

// StartTask's callbacks hold a reference to this object. It lives in active_ until OnEnded erases
// it.
struct ConversionEngine::ActiveTask {
    // The task's own progress only: the total counts every running task, so the engine
    // works it out (ShowBars), and the task's parse is given none.
    ActiveTask(int taskIndex, double outLengthSecs)
        : index(taskIndex), progress(outLengthSecs, 0, 0), started(Clock::now())
    {
    }
    int index;
    std::string outputPath;
    TaskProgress progress;
    EncoderOutputTail tail;
    EncoderJob* job = nullptr;
    Clock::time_point started;
    // The last percent shown for this task. It is reused when this task becomes the oldest running
    // one.
    int percent = 0;
};

ConversionEngine::ConversionEngine(ConversionView& view, QObject* parent) : QObject(parent), view_(view)
{
}

ConversionEngine::~ConversionEngine()
{
    // The jobs are children: each ends its encoder as it goes.
    for (auto& active : active_)
        if (active->job)
            active->job->Terminate();
}

void ConversionEngine::Start(std::vector<ltvItemData> tasks, RunSettings settings)
{
    tasks_ = std::move(tasks);
    settings_ = std::move(settings);
    // At least one slot, so StartMore can always start a task.
    settings_.simultaneous = std::max(1, settings_.simultaneous);
    active_.clear();
    outputPaths_ = BatchOutputPaths();
    next_ = 0;
    running_ = true;
    stopRequested_ = false;
    summary_ = RunSummary{};
    summary_.taskCount = static_cast<int>(tasks_.size());
    totalSecs_ = 0;
    doneSecs_ = 0;
    counted_.assign(tasks_.size(), false);
    endedDoneSecs_ = 0;
    endedWallSecs_ = 0;
    for (const ltvItemData& task : tasks_)
        totalSecs_ += task.OutLengthSecs;
    // With an empty list nothing starts, and FinishIfDone ends the run at once as completed.
    StartMore();
    FinishIfDone();
}

void ConversionEngine::SetTaskLengths(int index, double lengthSecs, double outLengthSecs)
{
    if (index < 0 || index >= static_cast<int>(tasks_.size()))
        return;
    ltvItemData& task = tasks_[static_cast<std::size_t>(index)];
    // Only the difference is applied. A counted task going from 60 to 90 seconds raises both the
    // total and the done seconds by 30.
    totalSecs_ += outLengthSecs - task.OutLengthSecs;
    if (counted_[static_cast<std::size_t>(index)])
        doneSecs_ += outLengthSecs - task.OutLengthSecs;
    task.LengthSecs = lengthSecs;
    task.OutLengthSecs = outLengthSecs;
    for (auto& active : active_)
        if (active->index == index)
            active->progress.SetOutLength(outLengthSecs);
}

void ConversionEngine::Stop()
{
    // A second stop, or a stop with no run, does nothing.
    if (!running_ || stopRequested_)
        return;
    stopRequested_ = true;
    for (auto& active : active_)
        if (active->job)
            active->job->Terminate();
}

std::string ConversionEngine::OutputPathFor(int index)
{
    const ltvItemData& task = tasks_.at(static_cast<std::size_t>(index));
    return outputPaths_.Next(task, settings_.outputDir, settings_.outputExt, index + 1, settings_.renameExisting);
}

void ConversionEngine::StartMore()
{
    // Stops filling slots once a stop was asked for, a start failed, the slots are full or the
    // list is used up.
    while (running_ && !stopRequested_ && summary_.startFailure.empty() &&
           static_cast<int>(active_.size()) < settings_.simultaneous && next_ < static_cast<int>(tasks_.size()))
        StartTask(next_++);
}

bool ConversionEngine::StartTask(int index)
{
    const ltvItemData& task = tasks_[static_cast<std::size_t>(index)];
    // The task joins active_ before its start is tried, so a failed start ends through the same
    // OnEnded path as any other end.
    view_.TaskStatusChanged(index, "Converting", {});
    auto owned = std::make_unique<ActiveTask>(index, task.OutLengthSecs);
    ActiveTask& active = *owned;
    active_.push_back(std::move(owned));
    ShowCurrentFile();

    active.outputPath = OutputPathFor(index);
    const std::string commandLine = BuildRunCommandLine(task, settings_.options, active.outputPath);
    std::unique_ptr<EncoderProcess> process = CreateEncoderProcess();
    const EncoderProcess::StartResult started = process->Start(settings_.encoderPath, commandLine);
    if (started != EncoderProcess::StartResult::Started) {
        // A non-empty startFailure also halts StartMore.
        summary_.startFailure = StartFailureMessage(started);
        OnEnded(active, true, true, summary_.startFailure);
        return false;
    }
    active.job = new EncoderJob(
        std::move(process), [this, &active](const std::string& text) { OnOutput(active, text); },
        [this, &active](const EncoderExit& exit) {
            // Stopped by us counts as a stop, not a failure; anything else but a clean
            // exit fails, also an end whose status was lost.
            const bool failed = !exit.Succeeded() && !(exit.killed && exit.terminatedByUs);
            std::string reason;
            if (failed)
                reason = active.tail.LastLines(kFailureTipLines);
            // The lost-status line follows the tail lines, with a line break only when there is
            // tail text.
            if (failed && exit.Unknown())
                reason += (reason.empty() ? "" : "\n") + std::string(kUnknownEndReason);
            OnEnded(active, failed, false, reason);
        },
        this);
    return true;
}

void ConversionEngine::OnOutput(ActiveTask& active, const std::string& text)
{
    active.tail.Add(text.data(), text.size());
    view_.EncoderTextRead(text);
    const auto bars = active.progress.OnRead(text);
    if (!bars)
        return;
    if (bars->current) {
        active.percent = *bars->current;
        view_.TaskPercentChanged(active.index, active.percent);
    } else if (tasks_[static_cast<std::size_t>(active.index)].OutLengthSecs != 0) {
        return;  // a figure that cannot be shown ends this read's update
    }
    // The current bar follows the oldest running task only.
    ShowBars(&active == Oldest());
}

void ConversionEngine::ShowBars(bool includeCurrent)
{
    ProgressBars bars;
    if (includeCurrent)
        if (ActiveTask* oldest = Oldest(); oldest && tasks_[static_cast<std::size_t>(oldest->index)].OutLengthSecs != 0)
            bars.current = oldest->percent;
    if (totalSecs_ != 0) {
        double converted = doneSecs_;
        for (const auto& active : active_)
            converted += active->progress.currentSecs();
        // For example, 120 seconds done plus 30 running out of 600 gives 25.
        bars.total = BarPosition(converted / totalSecs_ * 100);
    }
    view_.BarsChanged(bars);
}

void ConversionEngine::OnEnded(ActiveTask& active, bool failed, bool startFailed, const std::string& reason)
{
    const ltvItemData& task = tasks_[static_cast<std::size_t>(active.index)];
    TaskOutcome outcome;
    outcome.index = active.index;
    outcome.inputFile = task.InputFile;
    outcome.outputPath = active.outputPath;
    outcome.lengthSecs = task.LengthSecs;
    outcome.wallSecs = std::chrono::duration<double>(Clock::now() - active.started).count();
    // A failed start ran no encoder, so it adds nothing to the pace figures.
    if (!startFailed) {
        endedDoneSecs_ += active.progress.currentSecs();
        endedWallSecs_ += outcome.wallSecs;
    }

    // While a stop is requested, any task that ends counts as stopped, even when its exit failed.
    if (stopRequested_ && !startFailed) {
        outcome.status = "Stop";
        ++summary_.stoppedTasks;
    } else {
        // A failed task's full length counts as done, so the total bar moves past it.
        doneSecs_ += task.OutLengthSecs;
        counted_[static_cast<std::size_t>(active.index)] = true;
        outcome.status = failed ? "Failed" : "Complete";
        outcome.reason = reason;
        ++(failed ? summary_.failedTasks : summary_.completedTasks);
    }
    // Failed and stopped encodes leave partial files; a failed start wrote none.
    if (outcome.status != "Complete" && !startFailed)
        RemovePartialOutput(active.outputPath);

    // deleteLater is used because OnEnded usually runs from inside the job's own exit callback.
    if (active.job)
        active.job->deleteLater();
    // This is read before the erase, which destroys active.
    const bool lastTask = active.index == static_cast<int>(tasks_.size()) - 1;
    active_.erase(std::find_if(active_.begin(), active_.end(), [&](const auto& p) { return p.get() == &active; }));

    // A failed start ends the batch: nothing more starts, and what runs is stopped.
    if (startFailed)
        Stop();
    view_.TaskStatusChanged(outcome.index, outcome.status, outcome.reason);
    view_.TaskEnded(outcome);
    if (!stopRequested_ && !startFailed) {
        // The current bar follows the oldest running task; after the list's last task
        // the bars keep their values.
        if (ActiveTask* oldest = Oldest()) {
            ProgressBars bars;
            bars.current = oldest->percent;
            view_.BarsChanged(bars);
        } else if (!lastTask) {
            ProgressBars bars;
            bars.current = 0;
            view_.BarsChanged(bars);
        }
        StartMore();
        ShowCurrentFile();
    }
    // Runs after every end, so the last task to end closes the run.
    FinishIfDone();
}

RunPace ConversionEngine::Pace() const
{
    RunPace pace;
    pace.atOnce = settings_.simultaneous;
    pace.endedDoneSecs = endedDoneSecs_;
    pace.endedWallSecs = endedWallSecs_;
    const Clock::time_point now = Clock::now();
    for (const auto& active : active_) {
        const double length = tasks_[static_cast<std::size_t>(active->index)].OutLengthSecs;
        const double done = active->progress.currentSecs();
        pace.running.push_back({.doneSecs = done,
                                .leftSecs = std::max(0.0, length - done),
                                .wallSecs = std::chrono::duration<double>(now - active->started).count()});
    }
    // Waiting tasks count only while more of them will still start.
    if (running_ && !stopRequested_)
        for (std::size_t i = static_cast<std::size_t>(next_); i < tasks_.size(); ++i)
            pace.waitingSecs.push_back(tasks_[i].OutLengthSecs);
    return pace;
}

ConversionEngine::ActiveTask* ConversionEngine::Oldest()
{
    ActiveTask* oldest = nullptr;
    // The lowest index is also the earliest started, because tasks start in list order.
    for (const auto& active : active_)
        if (!oldest || active->index < oldest->index)
            oldest = active.get();
    return oldest;
}

void ConversionEngine::ShowCurrentFile()
{
    ActiveTask* oldest = Oldest();
    if (!oldest)
        return;
    std::string text = ExtractFileName(tasks_[static_cast<std::size_t>(oldest->index)].InputFile);
    // With three tasks running, this shows e.g. "clip.mp4 (+2)".
    if (active_.size() > 1)
        text += " (+" + std::to_string(active_.size() - 1) + ")";
    view_.CurrentFileChanged(text);
}

void ConversionEngine::FinishIfDone()
{
    if (!running_ || !active_.empty())
        return;
    const bool allStarted = next_ >= static_cast<int>(tasks_.size());
    // A stop or a failed start ends the run with tasks left unstarted.
    if (!allStarted && !stopRequested_ && summary_.startFailure.empty())
        return;
    running_ = false;
    // A failed start also sets stopRequested_ through Stop, so it must be tested first.
    if (!summary_.startFailure.empty())
        summary_.end = RunSummary::End::StartFailed;
    else if (stopRequested_)
        summary_.end = RunSummary::End::Stopped;
    else
        summary_.end = RunSummary::End::Completed;
    view_.RunEnded(summary_);
}
