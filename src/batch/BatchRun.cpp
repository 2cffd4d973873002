#include "batch/BatchRun.h"

#include "tasks/NewTask.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler only writes the signal's number; the event loop does the rest.
int g_signalPipe[2] = {-1, -1};

// SIGHUP: the terminal or the ssh session has closed; a stop all the same.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnSignalCaught(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// The width of the terminal on standard error, 0 when it tells none.
int TerminalColumns()
{
    struct winsize size { };
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

void Print(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// The live line is redrawn this often, and at every change of task.
constexpr int kLiveRefreshMs = 500;

}  // namespace

BatchRun::BatchRun(BatchSetup setup, const BatchOptions& options, FileProberFactory probers)
    : setup_(std::move(setup)), options_(options), probers_(std::move(probers)),
      engine_(std::make_unique<ConversionEngine>(static_cast<ConversionView&>(*this)))
{
    terminal_ = !options_.quiet && ::isatty(STDERR_FILENO);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) == 0) {
        signalNotifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(signalNotifier_, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            ssize_t count = 0;
            while ((count = ::read(g_signalPipe[0], bytes, sizeof bytes)) > 0)
                for (ssize_t i = 0; i < count; ++i)
                    OnSignal(bytes[i]);
        });
        struct sigaction action { };
        action.sa_handler = OnSignalCaught;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kStopSignals)
            sigaction(signal, &action, nullptr);
        // A resized terminal gets the live line drawn anew at its width.
        if (terminal_)
            sigaction(SIGWINCH, &action, nullptr);
    }
    liveTimer_ = new QTimer(this);
    connect(liveTimer_, &QTimer::timeout, this, [this] { ShowLive(); });
}

BatchRun::~BatchRun()
{
    for (const int signal : kStopSignals)
        std::signal(signal, SIG_DFL);
    std::signal(SIGWINCH, SIG_DFL);
    delete signalNotifier_;
    for (int& end : g_signalPipe)
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
}

int BatchRun::Exec()
{
    clock_.start();
    ReportSkipped();
    if (terminal_)
        liveTimer_->start(kLiveRefreshMs);
    tasks_.resize(setup_.inputs.size());
    reported_.assign(setup_.inputs.size(), false);
    for (std::size_t i = 0; i < setup_.inputs.size(); ++i)
        tasks_[i] = NewTaskRecord(setup_.inputs[i], setup_.profile.outputExt);
    probed_.assign(tasks_.size(), false);

    // Probing only tells the tasks' lengths, for the total and the JSON report: a task's
    // command line does not depend on it. So conversions start at once, and a probe
    // worker per encoder keeps well ahead of them without taking more of the machine.
    probeQueue_ = std::make_unique<ProbeQueue>(probers_, std::clamp(setup_.jobs, 1, DefaultProbeWorkers()));
    connect(probeQueue_.get(), &ProbeQueue::Probed, this,
            [this](quint64 ticket, const std::string&, const std::optional<ProbeResult>& result) {
                OnProbed(ticket, result);
            });
    for (std::size_t i = 0; i < setup_.inputs.size(); ++i)
        tickets_.emplace(probeQueue_->Add(setup_.inputs[i]), i);
    probesLeft_ = tasks_.size();
    ShowLive();
    engine_->Start(tasks_, Settings());

    if (exitCode_ < 0)
        QCoreApplication::exec();
    return exitCode_;
}

void BatchRun::OnProbed(quint64 ticket, const std::optional<ProbeResult>& result)
{
    const auto found = tickets_.find(ticket);
    if (found == tickets_.end() || stopSignal_ != 0 || exitCode_ >= 0)
        return;
    const std::size_t index = found->second;
    ApplyProbeResult(tasks_[index], result);
    tasks_[index] = WithDerivedSeconds(tasks_[index]);
    engine_->SetTaskLengths(static_cast<int>(index), tasks_[index].LengthSecs, tasks_[index].OutLengthSecs);
    probed_[index] = true;
    if (--probesLeft_ == 0) {
        // Called from the queue's own signal: it goes once that has returned.
        probeQueue_.release()->deleteLater();
    }
    if (const auto waiting = unreported_.find(static_cast<int>(index)); waiting != unreported_.end()) {
        Report(waiting->second);
        unreported_.erase(waiting);
    }
    if (runOver_ && unreported_.empty())
        Finish();
}

RunSettings BatchRun::Settings() const
{
    RunSettings settings;
    settings.encoderPath = setup_.encoderPath;
    settings.outputDir = setup_.outputDir;
    settings.outputExt = setup_.profile.outputExt;
    settings.options = setup_.options;
    settings.renameExisting = !setup_.overwrite;
    settings.simultaneous = setup_.jobs;
    return settings;
}

void BatchRun::OnSignal(int signal)
{
    if (signal == SIGWINCH)
        ShowLive();
    else
        Interrupt(signal);
}

void BatchRun::Interrupt(int signal)
{
    if (stopSignal_ != 0 || exitCode_ >= 0)
        return;
    stopSignal_ = signal;
    if (probeQueue_)
        probeQueue_->CancelAll();
    // The engine ends the run once its running encoders have ended; a run that has ended
    // and waits only for probes ends now.
    if (engine_->Running())
        engine_->Stop();
    else
        Finish();
}

void BatchRun::TaskStatusChanged(int, const std::string&, const std::string&)
{
}

void BatchRun::CurrentFileChanged(const std::string& text)
{
    currentFile_ = text;
    ShowLive();
}

void BatchRun::BarsChanged(const ProgressBars& bars)
{
    // The total is known once every task is probed.
    if (bars.total && probesLeft_ == 0)
        totalPercent_ = *bars.total;
}

void BatchRun::TaskEnded(const TaskOutcome& outcome)
{
    // A task that ended before its probe (a file that fails at once) is reported with
    // its length once the probe has told it.
    if (!probed_[static_cast<std::size_t>(outcome.index)])
        unreported_.emplace(outcome.index, outcome);
    else
        Report(outcome);
}

void BatchRun::ReportSkipped()
{
    PrintSkipped(setup_.skipped, options_.json);
    counts_.skipped = static_cast<int>(setup_.skipped.size());
}

void BatchRun::Report(const TaskOutcome& outcome)
{
    ++done_;
    reported_[static_cast<std::size_t>(outcome.index)] = true;
    FinishedTask finished;
    finished.input = outcome.inputFile;
    finished.output = outcome.outputPath;
    finished.status = outcome.status;
    // Unknown (null in the JSON line) where the run was stopped before the probe ended.
    const auto index = static_cast<std::size_t>(outcome.index);
    finished.lengthSecs = probed_[index] ? tasks_[index].LengthSecs : -1;
    finished.wallSecs = outcome.wallSecs;
    finished.error = outcome.reason;
    if (options_.json)
        Print(stdout, TaskJsonLine(finished));
    // Quiet hides progress, not a failure's reason.
    if (options_.quiet && finished.status != "Failed")
        return;
    if (terminal_) {
        // The finished line goes above the live line, which is then drawn anew.
        Print(stderr, "\r\x1b[K" + FinishedTaskLine(finished, done_, static_cast<int>(tasks_.size())));
        ShowLive();
    } else {
        Print(stderr, FinishedTaskLine(finished, done_, static_cast<int>(tasks_.size())));
    }
}

void BatchRun::RunEnded(const RunSummary& summary)
{
    counts_.converted = summary.completedTasks;
    counts_.failed = summary.failedTasks;
    counts_.stopped = summary.stoppedTasks;
    startFailure_ = summary.end == RunSummary::End::StartFailed ? summary.startFailure : std::string();
    runOver_ = true;
    // Unless stopped, the reports that wait for their probes come first.
    if (stopSignal_ != 0 || unreported_.empty() || !startFailure_.empty())
        Finish();
}

void BatchRun::ShowLive()
{
    if (!terminal_ || exitCode_ >= 0)
        return;
    LiveProgress live;
    live.done = done_;
    live.total = static_cast<int>(tasks_.size());
    live.percent = totalPercent_;
    live.elapsedSecs = static_cast<int>(clock_.elapsed() / 1000);
    // Every length is needed: a file not yet probed would count as nothing left.
    if (probesLeft_ == 0)
        remainingSecs_ = RemainingSecsShown(EstimateRemainingSecs(engine_->Pace()), remainingSecs_);
    live.remainingSecs = remainingSecs_;
    live.currentFile = currentFile_;
    Print(stderr, LiveProgressLine(live, TerminalColumns()));
}

// After a stop or a failed start: the tasks that never started, so that the report
// accounts for every file.
void BatchRun::ReportNotStarted()
{
    for (std::size_t index = 0; index < tasks_.size(); ++index) {
        if (reported_[index])
            continue;
        ++counts_.notStarted;
        if (!options_.json)
            continue;
        FinishedTask task;
        task.input = tasks_[index].InputFile;
        task.status = "Not started";
        task.lengthSecs = probed_[index] ? tasks_[index].LengthSecs : -1;
        Print(stdout, TaskJsonLine(task));
    }
}

void BatchRun::Finish()
{
    if (probeQueue_)
        probeQueue_->CancelAll();
    for (const auto& [index, outcome] : unreported_)
        Report(outcome);
    unreported_.clear();
    ReportNotStarted();
    liveTimer_->stop();
    if (terminal_)
        Print(stderr, "\r\x1b[K");
    if (!startFailure_.empty())
        Print(stderr, "clipvane-batch: " + startFailure_ + "\n");
    if (!options_.quiet)
        Print(stderr, SummaryLine(counts_, clock_.elapsed() / 1000.0));
    if (stopSignal_ != 0)
        exitCode_ = stopSignal_ == SIGHUP ? 129 : 130;
    else if (counts_.failed > 0 || counts_.skipped > 0 || counts_.converted < static_cast<int>(tasks_.size()))
        exitCode_ = 1;
    else
        exitCode_ = 0;
    QCoreApplication::exit(exitCode_);
}
