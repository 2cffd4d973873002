/*
 * Drives the main window through a conversion run. Begin resets the window and shows the run on
 * the desktop. It then either starts the engine at once or waits for pending probes, showing their
 * count until none remain. The engine reports back through the private ConversionView overrides,
 * which write row statuses, bars, labels and the caption. Stop ends either the wait or the engine;
 * RunEnded or StopWhileWaiting then shows the end, and EndRun returns the window to idle. phase_
 * decides which path a Stop takes and whether a bar change reaches the desktop.
 */
#include "app/RunController.h"

#include "app/RunCompletion.h"
#include "app/RunTaskRow.h"
#include "app/TMainForm.h"
#include "common/LocalBytes.h"
#include "common/ProgramValues.h"
#include "platform/DesktopNotices.h"
#include "settings/TSettingForm.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"
#include "tasks/TimeText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// A whole number with a percent sign: 42 gives "42%".
QString Percent(int position)
{
    return QString::number(position) + QStringLiteral("%");
}

}  // namespace

// The engine is given this object as its view through the privately inherited base, and the
// controller is a Qt child of the window.
RunController::RunController(TMainForm& form)
    : QObject(&form), form_(form), engine_(std::make_unique<ConversionEngine>(static_cast<ConversionView&>(*this)))
{
}

RunController::~RunController() = default;

void RunController::Begin(const std::string& options)
{
    options_ = options;
    usualCaption_ = form_.windowTitle();
    // Counts down in TaskEnded and is shown as the launcher's count.
    tasksLeft_ = form_.ltvTask->topLevelItemCount();
    totalPercent_ = 0;
    Prepare();
    // Shows 0% in the caption and the full task count before any task starts.
    ShowRunOnDesktop();
    TaskProbing* probing = form_.Probing;
    // The engine starts only once no row is still being probed; each change of the pending count
    // updates the label until it reaches zero.
    if (probing && probing->Pending() > 0) {
        phase_ = Phase::WaitingForProbes;
        ShowProbing(probing->Pending());
        probeWait_ = connect(probing, &TaskProbing::PendingChanged, this, [this](int pending) {
            if (pending > 0) {
                ShowProbing(pending);
                return;
            }
            // Disconnected before starting, so a later PendingChanged cannot start the engine a
            // second time.
            disconnect(probeWait_);
            StartEngine();
        });
        return;
    }
    StartEngine();
}

void RunController::Prepare()
{
    form_.labConvertingFile->clear();
    BarsChanged(ProgressBars{0, 0});
    form_.panBottomCenter->hide();
    form_.panBottomLeft->show();
    // RunState 1 marks a run under way; Stop acts only in this state.
    form_.RunState = 1;
    form_.ElapsedSecs = 0;
    form_.RemainingSecs = 0;
    ShowTimes();
}

void RunController::ShowTimes()
{
    form_.labElapsed->setText(QString::fromStdString(FormatTime(form_.ElapsedSecs)));
    form_.labRemaining->setText(QString::fromStdString(FormatTime(form_.RemainingSecs)));
}

void RunController::ShowProbing(int pending)
{
    form_.labConvertingFile->setText(QStringLiteral("Probing %1 files").arg(pending));
}

RunSettings RunController::CurrentSettings() const
{
    RunSettings settings;
    settings.encoderPath = programValues().encoderPath;
    settings.outputDir = BytesFromQString(form_.edtOutputdir->text());
    settings.outputExt = form_.OutputExt.toStdString();
    settings.options = options_;
    TSettingForm* dialog = form_.SettingForm();
    settings.renameExisting = dialog && dialog->rdbRename && dialog->rdbRename->isChecked();
    // Without the dialog or its spin box, one encoder runs at a time.
    settings.simultaneous = dialog && dialog->speSimultaneous ? dialog->speSimultaneous->value() : 1;
    return settings;
}

void RunController::StartEngine()
{
    phase_ = Phase::Converting;
    // The clock runs from the first encoder on: a wait for probes is no conversion time,
    // and counted in, it would stretch the estimate of what remains.
    form_.timerTime->start();
    const RunSettings settings = CurrentSettings();
    // TaskPercentChanged reads this to decide whether rows show their own percent.
    simultaneous_ = settings.simultaneous;
    std::vector<ltvItemData> tasks;
    const int rows = form_.ltvTask->topLevelItemCount();
    tasks.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row)
        tasks.push_back(ReadRunTask(form_, row));
    engine_->Start(std::move(tasks), settings);
}

void RunController::Stop()
{
    if (form_.RunState != 1)
        return;
    // RunState 2 marks a stop already asked for, so a second Stop returns at the check above.
    form_.RunState = 2;
    if (phase_ == Phase::WaitingForProbes)
        StopWhileWaiting();
    else
        engine_->Stop();
}

// A Stop before the first task: that task is not started at all.
void RunController::StopWhileWaiting()
{
    // Disconnected first, so a probe that finishes after the stop cannot start the engine.
    disconnect(probeWait_);
    form_.timerTime->stop();
    form_.RemainingSecs = 0;
    ShowTimes();
    if (form_.ltvTask->topLevelItemCount() > 0)
        WriteRunStatus(form_, 0, QStringLiteral("Stop"));
    EndRunOnDesktop(QStringLiteral("The Coversion is canceled."));
    ShowRunMessage(form_, QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."),
                   platform::MsgIcon::Information);
    ShowIdlePanel(form_);
    form_.RunState = 0;
    EndRun();
}

void RunController::TaskStatusChanged(int index, const std::string& status, const std::string& reason)
{
    WriteRunStatus(form_, index, QString::fromStdString(status), QStringFromBytes(reason));
    // Any status other than Converting clears the row's own percent with -1.
    if (status != "Converting")
        form_.ltvTask->SetRowPercent(index, -1);
}

void RunController::TaskPercentChanged(int index, int percent)
{
    // One encoder at a time shows its progress in the bars alone.
    if (simultaneous_ > 1)
        form_.ltvTask->SetRowPercent(index, percent);
}

void RunController::CurrentFileChanged(const std::string& text)
{
    form_.labConvertingFile->setText(QStringFromBytes(text));
}

void RunController::EncoderTextRead(const std::string& text)
{
    form_.Memo1->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void RunController::BarsChanged(const ProgressBars& bars)
{
    if (bars.current) {
        form_.pgbCurrent->setValue(*bars.current);
        form_.labCurProgress->setText(Percent(form_.pgbCurrent->value()));
    }
    if (bars.total) {
        form_.pgbTotal->setValue(*bars.total);
        form_.labTotalProgress->setText(Percent(form_.pgbTotal->value()));
        // Prepare calls this while still Idle, so its reset to 0 leaves the caption alone.
        // Afterwards, only a change of the whole total percentage updates the caption and
        // launcher.
        if (phase_ != Phase::Idle && form_.pgbTotal->value() != totalPercent_) {
            totalPercent_ = form_.pgbTotal->value();
            ShowRunOnDesktop();
        }
    }
}

void RunController::TaskEnded(const TaskOutcome&)
{
    // It may go below zero; ShowRunOnDesktop shows such a value as 0.
    --tasksLeft_;
    ShowRunOnDesktop();
}

void RunController::ShowRunOnDesktop()
{
    form_.setWindowTitle(usualCaption_ + QStringLiteral(" - ") + Percent(totalPercent_));
    // The launcher takes a fraction: a total of 37 gives 0.37.
    platform::DesktopNotices::instance().ShowLauncherProgress(totalPercent_ / 100.0, std::max(0, tasksLeft_), true);
}

void RunController::EndRunOnDesktop(const QString& message)
{
    form_.setWindowTitle(usualCaption_);
    platform::DesktopNotices::instance().ShowLauncherProgress(0, 0, false);
    // Before any message box: a user in another window learns of the end at once.
    platform::DesktopNotices::instance().Notify(QStringLiteral("Clipvane"), message);
}

void RunController::RunEnded(const RunSummary& summary)
{
    // Whatever the estimate said last, nothing of this batch remains.
    form_.timerTime->stop();
    form_.RemainingSecs = 0;
    ShowTimes();
    switch (summary.end) {
    case RunSummary::End::Stopped:
        EndRunOnDesktop(QStringLiteral("The Coversion is canceled."));
        form_.timerTime->stop();
        ShowRunMessage(form_, QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."),
                       platform::MsgIcon::Information);
        ShowIdlePanel(form_);
        form_.RunState = 0;
        break;
    case RunSummary::End::StartFailed:
        EndRunOnDesktop(QString::fromStdString(summary.startFailure));
        ShowRunMessage(form_, QString::fromStdString(programValues().title),
                       QString::fromStdString(summary.startFailure), platform::MsgIcon::None);
        form_.timerTime->stop();
        ShowIdlePanel(form_);
        form_.RunState = 0;
        break;
    case RunSummary::End::Completed:
        EndRunOnDesktop(CompletionText(summary.failedTasks, summary.taskCount));
        CompleteRun(form_, summary.failedTasks, summary.taskCount);
        break;
    }
    // EndRun follows each of the three ends, including after CompleteRun has closed the window for
    // exit or power off.
    EndRun();
}

// However the batch ended, the window is usable again, and a window closed during
// the run ends the program now.
void RunController::EndRun()
{
    // Idle is set before the close below, so Active() already reports false there.
    phase_ = Phase::Idle;
    form_.UnlockControls();
    if (form_.CloseAfterRun) {
        // CompleteRun's power-off and exit paths return without clearing RunState, so it is
        // cleared here before the close.
        form_.RunState = 0;
        form_.close();
    }
}
