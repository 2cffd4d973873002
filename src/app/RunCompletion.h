#pragma once
// The end of a conversion run: its messages, the idle panel and the completion
// actions the settings dialog asks for.
#include <QString>

#include "platform/Dialogs.h"

class TMainForm;

// The run's message boxes: an OK button, an explicit caption and icon.
void ShowRunMessage(TMainForm& form, const QString& caption, const QString& text, platform::MsgIcon icon);

// Hides the progress panel and shows the profile and output directory again.
void ShowIdlePanel(TMainForm& form);

// The message of a finished batch: success, or how many of its tasks failed.
QString CompletionText(int failedTasks, int taskCount);

// After the last task: the message (or power off, or exit), then idle. `failedTasks`
// of `taskCount` tasks failed.
void CompleteRun(TMainForm& form, int failedTasks, int taskCount);

// Powers the computer off; a failure is not reported.
void ShutDownComputer();
