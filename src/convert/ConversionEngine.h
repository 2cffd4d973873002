#pragma once
// The conversion engine: a batch of tasks through the encoder, up to N at once, with
// progress, statuses, failure reasons and stop. It needs no widget; the main window
// and the batch command are views of it (ConversionView). Qt Core only.
#include "convert/OutputPath.h"
#include "convert/ProgressParse.h"
#include "convert/RemainingTime.h"
#include "tasks/TaskRecord.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class EncoderJob;

// What a batch is converted with, fixed when it starts.
struct RunSettings {
    std::string encoderPath;
    std::string outputDir;
    std::string outputExt;  // the profile's, with its dot
    std::string options;    // the batch's option text (empty, or beginning with a blank)
    bool renameExisting = false;
    int simultaneous = 1;  // encoders at once
};

// How one task of a batch ended.
struct TaskOutcome {
    int index = 0;
    std::string inputFile;
    std::string outputPath;
    std::string status;     // "Complete", "Failed" or "Stop"
    std::string reason;     // a failed task's last encoder lines
    double lengthSecs = 0;  // the task's probed length
    double wallSecs = 0;    // how long its encoder ran
};

// How the batch ended.
struct RunSummary {
    enum class End { Completed, Stopped, StartFailed };
    End end = End::Completed;
    int failedTasks = 0;
    int stoppedTasks = 0;
    int completedTasks = 0;
    int taskCount = 0;
    std::string startFailure;  // the message of a failed start
};

// The engine's window on the world. Every call comes on the engine's thread.
class ConversionView {
public:
    virtual ~ConversionView() = default;
    // A task's Status: "Converting", "Complete", "Failed" (with its reason) or "Stop".
    virtual void TaskStatusChanged(int index, const std::string& status, const std::string& reason) = 0;
    // A running task's own percentage (0..100), after each parsed read.
    virtual void TaskPercentChanged(int /*index*/, int /*percent*/) { }
    // The file being converted: the oldest running task's file name, and " (+k)"
    // when k more are running.
    virtual void CurrentFileChanged(const std::string& text) = 0;
    // The text of one read of an encoder's output.
    virtual void EncoderTextRead(const std::string& /*text*/) { }
    // New bar positions; a bar without a value keeps its own.
    virtual void BarsChanged(const ProgressBars& bars) = 0;
    virtual void TaskEnded(const TaskOutcome& /*outcome*/) { }
    virtual void RunEnded(const RunSummary& summary) = 0;
};

class ConversionEngine : public QObject {
    Q_OBJECT
public:
    explicit ConversionEngine(ConversionView& view, QObject* parent = nullptr);
    ~ConversionEngine() override;

    // Starts converting `tasks` in order; returns at once. The view hears the rest.
    void Start(std::vector<ltvItemData> tasks, RunSettings settings);
    // A task's lengths, learnt after the start: the batch command probes its files
    // while it converts them. A task's command line does not depend on them.
    void SetTaskLengths(int index, double lengthSecs, double outLengthSecs);
    // Ends every running encoder (their tasks "Stop") and starts nothing more.
    void Stop();

    bool Running() const { return running_; }
    // How far each running encoder has got and how fast, what waits, and the pace of the
    // ended ones: what the remaining time is worked out from.
    RunPace Pace() const;

    // The output path and the command line a task of this batch gets; the batch
    // remembers the paths it has given out.
    std::string OutputPathFor(int index);

private:
    struct ActiveTask;
    void StartMore();
    bool StartTask(int index);
    void OnOutput(ActiveTask& active, const std::string& text);
    void OnEnded(ActiveTask& active, bool failed, bool startFailed, const std::string& reason);
    void ShowCurrentFile();
    void ShowBars(bool includeCurrent);
    void FinishIfDone();
    ActiveTask* Oldest();

    ConversionView& view_;
    std::vector<ltvItemData> tasks_;
    RunSettings settings_;
    std::vector<std::unique_ptr<ActiveTask>> active_;
    BatchOutputPaths outputPaths_;
    int next_ = 0;
    bool running_ = false;
    bool stopRequested_ = false;
    bool finishing_ = false;
    double totalSecs_ = 0;
    double doneSecs_ = 0;
    std::vector<bool> counted_;  // the task's seconds are in doneSecs_
    double endedDoneSecs_ = 0;   // output seconds written by the encoders that have ended
    double endedWallSecs_ = 0;   // and the time they took
    RunSummary summary_;
};
