#pragma once
// The main window's side of a conversion run: it prepares the window, waits for rows
// that are still being probed, hands the tasks to the conversion engine and shows
// what the engine reports (statuses, bars, labels, the end of the batch).
#include "convert/ConversionEngine.h"

#include <QMetaObject>
#include <QObject>

#include <memory>

class TMainForm;

class RunController : public QObject, private ConversionView {
    Q_OBJECT
public:
    explicit RunController(TMainForm& form);
    ~RunController() override;

    // Start pressed with an existing output directory and at least one task, the
    // controls locked and the option text built.
    void Begin(const std::string& options);
    // Stop pressed.
    void Stop();
    bool Active() const { return phase_ != Phase::Idle; }
    ConversionEngine& Engine() { return *engine_; }

private:
    enum class Phase { Idle, WaitingForProbes, Converting };

    void Prepare();
    void ShowProbing(int pending);
    // The time labels, from the window's elapsed and remaining seconds.
    void ShowTimes();
    void StartEngine();
    void StopWhileWaiting();
    void EndRun();
    RunSettings CurrentSettings() const;

    // ConversionView
    void TaskStatusChanged(int index, const std::string& status, const std::string& reason) override;
    void TaskPercentChanged(int index, int percent) override;
    void CurrentFileChanged(const std::string& text) override;
    void EncoderTextRead(const std::string& text) override;
    void BarsChanged(const ProgressBars& bars) override;
    void TaskEnded(const TaskOutcome& outcome) override;
    void RunEnded(const RunSummary& summary) override;

    // The run as the desktop sees it: the caption's percentage and the launcher's
    // progress and count during it, a notification at its end.
    void ShowRunOnDesktop();
    void EndRunOnDesktop(const QString& message);

    TMainForm& form_;
    std::unique_ptr<ConversionEngine> engine_;
    Phase phase_ = Phase::Idle;
    std::string options_;
    int simultaneous_ = 1;
    int tasksLeft_ = 0;
    int totalPercent_ = 0;
    QString usualCaption_;
    QMetaObject::Connection probeWait_;
};
