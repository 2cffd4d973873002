// The main window's conversion run handlers: Start, Stop, the timer, and the locking
// of everything that could change the batch while it runs.
#include "app/TMainForm.h"

#include "app/RunCompletion.h"
#include "app/RunController.h"
#include "app/RunProfileOptions.h"
#include "app/SplitterHandle.h"
#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "convert/RemainingTime.h"
#include "platform/EncoderProcess.h"
#include "tasks/FileAddQueue.h"
#include "tasks/TaskListView.h"
#include "tasks/TimeText.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

void TMainForm::ConnectRun()
{
    Run = new RunController(*this);
    connect(tbtnStart, &QToolButton::clicked, this, [this] { guarded([&] { tbtnStartClick(); }); });
    connect(tbtnStop, &QToolButton::clicked, this, [this] { guarded([&] { tbtnStopClick(); }); });
    connect(timerTime, &QTimer::timeout, this, [this] { guarded([&] { timerTimeTimer(); }); });
}

void TMainForm::tbtnStartClick()
{
    ltvTask->setFocus();
    const QString outputDir = edtOutputdir->text();
    if (outputDir.isEmpty() || !IsDirectoryAt(outputDir)) {
        ShowRunMessage(*this, QStringLiteral("Output path does not exist"),
                       QStringLiteral("The output path does not exist. Please specify another one."),
                       platform::MsgIcon::Information);
        edtOutputdir->setFocus();
        return;
    }
    // A long add still going on: the batch is every file the user added.
    Adds->Finish();
    if (ltvTask->topLevelItemCount() == 0)
        return;

    LockControls();
    std::string options;
    try {
        // A profile that cannot be read stops Start here, before the run.
        options = RunProfileOptions(*this);
    } catch (...) {
        UnlockControls();
        throw;
    }
    // The run goes on beside the window; the controller unlocks it when the batch ends.
    Run->Begin(options);
}

void TMainForm::tbtnStopClick()
{
    Run->Stop();
}

void TMainForm::timerTimeTimer()
{
    ++ElapsedSecs;
    labElapsed->setText(QString::fromStdString(FormatTime(ElapsedSecs)));
    RemainingSecs = RemainingSecsShown(EstimateRemainingSecs(Run->Engine().Pace()), RemainingSecs);
    labRemaining->setText(QString::fromStdString(FormatTime(RemainingSecs)));
}

void TMainForm::LockControls()
{
    // The preview's own Stop: a run and a playing preview do not go together.
    sbtnStopClick();
    for (QToolButton* button : {tbtnAddFile, tbtnAddDir, tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnStart})
        button->setEnabled(false);
    tbtnStop->setEnabled(true);
    tbtnSetting->setEnabled(false);
    ltvTask->setEnabled(false);
    panSplitter->setEnabled(false);
    gpbProfile->setEnabled(false);
}

void TMainForm::UnlockControls()
{
    for (QToolButton* button : {tbtnAddFile, tbtnAddDir, tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnStart})
        button->setEnabled(true);
    tbtnStop->setEnabled(false);
    tbtnSetting->setEnabled(true);
    ltvTask->setEnabled(true);
    panSplitter->setEnabled(true);
    gpbProfile->setEnabled(true);
}
