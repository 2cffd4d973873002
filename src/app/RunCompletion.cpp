#include "app/RunCompletion.h"

#include "app/TMainForm.h"
#include "platform/Power.h"
#include "platform/Shell.h"
#include "settings/TSettingForm.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QTimer>

namespace {

bool Checked(QCheckBox* box)
{
    return box && box->isChecked();
}

}  // namespace

QString CompletionText(int failedTasks, int taskCount)
{
    if (failedTasks == 0)
        return QStringLiteral("The coversion is completed successfully.");
    return QStringLiteral("The conversion finished, but %1 of %2 files failed.").arg(failedTasks).arg(taskCount);
}

void ShowRunMessage(TMainForm& form, const QString& caption, const QString& text, platform::MsgIcon icon)
{
    platform::Dialogs::instance().MessageBox(&form, caption, text, icon, platform::MsgButtons::Ok);
}

void ShowIdlePanel(TMainForm& form)
{
    form.panBottomLeft->hide();
    form.panBottomCenter->show();
}

void CompleteRun(TMainForm& form, int failedTasks, int taskCount)
{
    form.timerTime->stop();
    TSettingForm* settings = form.SettingForm();
    const bool turnOff = settings && Checked(settings->chkTurnoff);
    const bool exitProgram = settings && Checked(settings->chkExit);

    // Closing the window during a run saves the preferences and leaves the end of the
    // program to the Start handler, once the run has returned.
    if (turnOff) {
        ShutDownComputer();
        form.close();
        return;
    }
    if (exitProgram) {
        form.close();
        return;
    }

    // Failed files are news the user has to act on, not a plain report.
    ShowRunMessage(form, QStringLiteral("Complete"), CompletionText(failedTasks, taskCount),
                   failedTasks > 0 ? platform::MsgIcon::Warning : platform::MsgIcon::Information);
    if (settings && Checked(settings->chkOpenDir))
        platform::Shell::instance().Open(form.edtOutputdir->text());
    form.RunState = 0;
    ShowIdlePanel(form);
}

void ShutDownComputer()
{
    try {
        platform::Power::instance().PowerOff();
    } catch (...) {
        // The system refused; the program ends all the same.
    }
}
