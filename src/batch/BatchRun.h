#pragma once
// One run of clipvane-batch: the conversion engine converts the inputs while they are
// probed for their lengths beside it; progress goes to standard error, the JSON report to
// standard output. SIGINT, SIGTERM and SIGHUP (a closed terminal) stop it. Qt Core only.
#include "batch/BatchOptions.h"
#include "batch/BatchReport.h"
#include "batch/BatchSetup.h"
#include "convert/ConversionEngine.h"
#include "tasks/ProbeQueue.h"

#include <QElapsedTimer>
#include <QObject>

#include <map>
#include <memory>
#include <unordered_map>

class QSocketNotifier;
class QTimer;

class BatchRun : public QObject, private ConversionView {
    Q_OBJECT
public:
    BatchRun(BatchSetup setup, const BatchOptions& options, FileProberFactory probers);
    ~BatchRun() override;

    // Runs the batch to its end and gives the exit status.
    int Exec();

private:
    void OnProbed(quint64 ticket, const std::optional<ProbeResult>& result);
    RunSettings Settings() const;
    void Report(const TaskOutcome& outcome);
    void OnSignal(int signal);
    void Interrupt(int signal);
    void ShowLive();
    void ReportSkipped();
    void ReportNotStarted();
    void Finish();

    // ConversionView
    void TaskStatusChanged(int index, const std::string& status, const std::string& reason) override;
    void CurrentFileChanged(const std::string& text) override;
    void BarsChanged(const ProgressBars& bars) override;
    void TaskEnded(const TaskOutcome& outcome) override;
    void RunEnded(const RunSummary& summary) override;

    BatchSetup setup_;
    BatchOptions options_;
    FileProberFactory probers_;
    std::unique_ptr<ProbeQueue> probeQueue_;
    std::unique_ptr<ConversionEngine> engine_;
    std::vector<ltvItemData> tasks_;
    std::unordered_map<quint64, std::size_t> tickets_;  // a probe's ticket: its task's index
    std::vector<bool> probed_;
    std::size_t probesLeft_ = 0;
    std::map<int, TaskOutcome> unreported_;  // ended before their probe
    std::vector<bool> reported_;
    bool runOver_ = false;  // the engine has ended the run
    std::string startFailure_;
    int stopSignal_ = 0;  // the signal that stopped the run
    bool terminal_ = false;
    int done_ = 0;
    RunCounts counts_;
    int totalPercent_ = 0;
    int remainingSecs_ = -1;  // the last estimate; unknown at first
    std::string currentFile_;
    QElapsedTimer clock_;
    QTimer* liveTimer_ = nullptr;
    QSocketNotifier* signalNotifier_ = nullptr;
    int exitCode_ = -1;
};
