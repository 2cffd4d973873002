// The main window's per-task output editor (vleOutput): loading the clicked task,
// the tip when no task is loaded, and storing the options of the selected task.
#include "app/TMainForm.h"

#include "app/HandlerGuard.h"
#include "platform/Dialogs.h"
#include "profiles/TValueListEditor.h"
#include "tasks/OutputEditorValues.h"
#include "tasks/OutputOptions.h"
#include "tasks/TaskListView.h"

void TMainForm::ConnectOutputEditor()
{
    connect(vleOutput, &TValueListEditor::MouseDown, this, [this] { guarded([&] { vleOutputMouseDown(); }); });
    connect(vleOutput, &TValueListEditor::ValueCommitted, this, [this](int) {
        guarded([&] { vleOutputValidate(); });
    });
}

void TMainForm::ltvTaskClick()
{
    const int row = ltvTask->FirstSelectedRow();
    if (row < 0) {
        ClearOutputEditorValues(*vleOutput);
        return;
    }
    ltvItemData record;
    ltvTask->ReadTask(row, TaskField::All, record);
    // The extension of the profile now in force, not the one stored with the task.
    vleOutput->SetValue(kNewFilenameKey, QString::fromStdString(record.NewName) + OutputExt);
    vleOutput->SetValue(kStartTimeKey, QString::fromStdString(record.StartTime));
    vleOutput->SetValue(kEndTimeKey, QString::fromStdString(record.EndTime));
}

void TMainForm::vleOutputMouseDown()
{
    if (vleOutput->Value(kNewFilenameKey).isEmpty()) {
        platform::Dialogs::instance().BalloonTip(vleOutput, QStringLiteral("Tip:"),
                                                 QStringLiteral("Please select a file in Task List."));
        // Nothing is loaded that an edit could be stored into.
        vleOutput->EndEditing();
        return;
    }
    RefreshEditors();
}

void TMainForm::vleOutputValidate()
{
    const int row = ltvTask->FirstSelectedRow();
    if (row < 0)
        return;
    ltvItemData record;
    ltvTask->ReadTask(row, TaskField::All, record);
    StoreOutputOptions(record, vleOutput->Value(kNewFilenameKey).toStdString(),
                       vleOutput->Value(kStartTimeKey).toStdString(), vleOutput->Value(kEndTimeKey).toStdString());
    for (int field : kOutputOptionFields)
        ltvTask->WriteTask(row, field, record);
}
