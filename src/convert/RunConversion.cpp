#include "convert/RunConversion.h"

#include "app/ProgramValues.h"
#include "app/TMainForm.h"
#include "app/TextHelpers.h"
#include "convert/EncoderOutputTail.h"
#include "convert/OutputPath.h"
#include "convert/PartialOutput.h"
#include "convert/ProgressParse.h"
#include "convert/RunCommandLine.h"
#include "convert/RunCompletion.h"
#include "convert/RunTaskRow.h"
#include "convert/StartFailure.h"
#include "platform/EncoderProcess.h"
#include "settings/TSettingForm.h"
#include "tasks/TaskListView.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

namespace {

// A read waits at most this long before the event queue is pumped again, so that
// Stop, the timer, painting and the preview answer at once: a playing preview paints
// a frame every 40 ms or less, and it must not stutter while the encoder is silent.
constexpr int kReadSliceMs = 10;
constexpr int kReadMaxBytes = 4095;
// The lines of a failed encoder's output shown on its Status cell.
constexpr int kFailureTipLines = 6;

void PumpEvents()
{
    QCoreApplication::processEvents();
}

QString Percent(int position)
{
    return QString::number(position) + QStringLiteral("%");
}

// How one task ended.
enum class TaskEnd { Done, Failed, Stopped, StartFailed };

class ConversionRun {
public:
    ConversionRun(TMainForm& form, std::string options) : form_(form), options_(std::move(options)) {}

    void Run()
    {
        Prepare();
        const int rows = form_.ltvTask->topLevelItemCount();
        for (int row = 0; row < rows; ++row) {
            switch (ConvertTask(row, row == rows - 1)) {
            case TaskEnd::Done:
                break;
            case TaskEnd::Failed:
                ++failedTasks_;
                break;
            case TaskEnd::Stopped:
            case TaskEnd::StartFailed:
                return;
            }
        }
        CompleteRun(form_, failedTasks_, rows);
    }

    // Whatever ended the run early (an error raised in it), no encoder is left behind,
    // nor the part of an output it was writing, and the window is idle again.
    void Abandon()
    {
        if (form_.Encoder) {
            form_.TerminateEncoder();
            form_.Encoder->Wait();
        }
        if (!encodingPath_.empty())
            RemovePartialOutput(encodingPath_);
        EndIdle();
    }

private:
    void Prepare()
    {
        form_.labConvertingFile->clear();
        form_.labElapsed->clear();
        form_.labRemaining->clear();
        ShowBars({0, 0});
        form_.panBottomCenter->hide();
        form_.panBottomLeft->show();
        form_.RunState = 1;
        form_.ElapsedSecs = 0;
        form_.RemainingSecs = 0;
        form_.timerTime->start();
        doneSecs_ = 0;
        totalSecs_ = 0;
        for (int row = 0; row < form_.ltvTask->topLevelItemCount(); ++row)
            totalSecs_ += ReadRunTask(form_, row).OutLengthSecs;
    }

    TaskEnd ConvertTask(int row, bool lastRow)
    {
        PumpEvents();
        // A Stop pressed before this task began: it is not started at all.
        if (form_.RunState == 2)
            return Stopped(row);

        const ltvItemData task = ReadRunTask(form_, row);
        WriteRunStatus(form_, row, QStringLiteral("Converting"));
        form_.labConvertingFile->setText(QString::fromStdString(ExtractFileName(task.InputFile)));

        const std::string outputPath = outputPaths_.Next(task, form_.edtOutputdir->text().toStdString(),
                                                         form_.OutputExt.toStdString(), row + 1, RenameExisting());
        const std::string commandLine = BuildRunCommandLine(task, options_, outputPath);

        form_.Encoder = CreateEncoderProcess();
        const EncoderProcess::StartResult start = form_.Encoder->Start(programValues().encoderPath, commandLine);
        if (start != EncoderProcess::StartResult::Started)
            return FailedStart(row, outputPath, start);

        encodingPath_ = outputPath;
        EncoderOutputTail tail;
        ReadOutput(task, tail);
        const EncoderExit exit = EndEncoder();
        encodingPath_.clear();

        const bool stopped = form_.RunState == 2;
        const bool failed = (exit.exited && exit.code != 0) || (exit.killed && !exit.terminatedByUs);
        // The encoder renames its output into place only when it succeeded; whatever
        // it wrote of a stopped or failed encode goes.
        if (stopped || failed)
            RemovePartialOutput(outputPath);
        if (stopped)
            return Stopped(row);

        doneSecs_ += task.OutLengthSecs;
        if (failed)
            WriteRunStatus(form_, row, QStringLiteral("Failed"), QString::fromUtf8(tail.LastLines(kFailureTipLines)));
        else
            WriteRunStatus(form_, row, QStringLiteral("Complete"));
        if (!lastRow) {
            form_.pgbCurrent->setValue(0);
            form_.labCurProgress->setText(Percent(0));
        }
        return failed ? TaskEnd::Failed : TaskEnd::Done;
    }

    // Reads the encoder's output until it ends: each read into Memo1 and, from the
    // third read of the task on, into the bars.
    void ReadOutput(const ltvItemData& task, EncoderOutputTail& tail)
    {
        TaskProgress progress(task.OutLengthSecs, doneSecs_, totalSecs_);
        char* buffer = form_.EncoderBuffer.data();
        for (;;) {
            PumpEvents();
            const int got = form_.Encoder->Read(buffer, kReadMaxBytes, kReadSliceMs);
            if (got == EncoderProcess::ReadTimedOut)
                continue;
            if (got <= 0)
                break;
            // The text of a read is exactly its bytes, never the tail of an earlier one.
            buffer[got] = '\0';
            const std::string text(buffer, static_cast<std::size_t>(got));
            tail.Add(buffer, static_cast<std::size_t>(got));
            form_.Memo1->setPlainText(QString::fromUtf8(text));
            if (const auto bars = progress.OnRead(text))
                ShowBars(*bars);
        }
    }

    // The output has ended: waits (still pumping) for the encoder itself to end, ends
    // anything it left running in its group, and tells how it ended.
    EncoderExit EndEncoder()
    {
        while (form_.Encoder->Running()) {
            PumpEvents();
            QThread::msleep(5);
        }
        form_.TerminateEncoder();
        return form_.Encoder->Wait();
    }

    bool RenameExisting() const
    {
        TSettingForm* settings = form_.SettingForm();
        return settings && settings->rdbRename && settings->rdbRename->isChecked();
    }

    void ShowBars(const ProgressBars& bars)
    {
        if (bars.current) {
            form_.pgbCurrent->setValue(*bars.current);
            form_.labCurProgress->setText(Percent(form_.pgbCurrent->value()));
        }
        if (bars.total) {
            form_.pgbTotal->setValue(*bars.total);
            form_.labTotalProgress->setText(Percent(form_.pgbTotal->value()));
        }
    }

    TaskEnd Stopped(int row)
    {
        form_.timerTime->stop();
        WriteRunStatus(form_, row, QStringLiteral("Stop"));
        ShowRunMessage(form_, QStringLiteral("Cancel"), QStringLiteral("The Coversion is canceled."),
                       platform::MsgIcon::Information);
        EndIdle();
        return TaskEnd::Stopped;
    }

    // The message, and the run ends; the task shows why it did not run.
    TaskEnd FailedStart(int row, const std::string& outputPath, EncoderProcess::StartResult start)
    {
        const QString text = QString::fromStdString(StartFailureMessage(start));
        WriteRunStatus(form_, row, QStringLiteral("Failed"), text);
        RemovePartialOutput(outputPath);
        ShowRunMessage(form_, QString::fromStdString(programValues().title), text, platform::MsgIcon::None);
        EndIdle();
        return TaskEnd::StartFailed;
    }

    void EndIdle()
    {
        form_.timerTime->stop();
        ShowIdlePanel(form_);
        form_.RunState = 0;
    }

    TMainForm& form_;
    const std::string options_;
    // Every task of the batch gets a path no earlier task of it was given.
    BatchOutputPaths outputPaths_;
    // The output of the encoder now running; empty between encoders.
    std::string encodingPath_;
    double totalSecs_ = 0;
    double doneSecs_ = 0;
    int failedTasks_ = 0;
};

}  // namespace

void RunConversion(TMainForm& form, const std::string& options)
{
    ConversionRun run(form, options);
    try {
        run.Run();
    } catch (...) {
        run.Abandon();
        throw;
    }
}
