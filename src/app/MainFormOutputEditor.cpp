// The main window's per-task output editor (vleOutput): loading the clicked or newly
// selected task (and its end, when its probe gives it later), the tip when no task is
// loaded, and storing the options of the selected task. The editor always shows the
// first selected task, so that a store goes to the task whose values the user sees.
#include "app/TMainForm.h"

#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "platform/Dialogs.h"
#include "profiles/TValueListEditor.h"
#include "tasks/OutputEditorValues.h"
#include "tasks/OutputOptions.h"
#include "tasks/TaskListView.h"

void TMainForm::ConnectOutputEditor()
{
    ltvTask->OnSelectItem = [this] { guarded([&] { ltvTaskSelectItem(); }); };
    // A removed task can come back under the same path, as a new task.
    const auto forgetTask = [this] {
        OutputEditorTask.clear();
        OutputEditorAwaitingEnd = QPersistentModelIndex();
    };
    connect(ltvTask->model(), &QAbstractItemModel::rowsRemoved, this, forgetTask);
    connect(ltvTask->model(), &QAbstractItemModel::modelReset, this, forgetTask);
    // A probe writes its row cell by cell; the end is looked at once the whole row is
    // written.
    connect(ltvTask->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                const int row = OutputEditorAwaitingEnd.row();
                if (OutputEditorAwaitingEnd.isValid() && row >= topLeft.row() && row <= bottomRight.row())
                    QMetaObject::invokeMethod(
                        this, [this] { guarded([&] { ShowProbedEnd(); }); }, Qt::QueuedConnection);
            });
    connect(vleOutput, &TValueListEditor::MouseDown, this, [this] { guarded([&] { vleOutputMouseDown(); }); });
    connect(vleOutput, &TValueListEditor::ValueCommitted, this, [this](int) { guarded([&] { vleOutputValidate(); }); });
}

void TMainForm::ltvTaskClick()
{
    const int row = ltvTask->FirstSelectedRow();
    if (row < 0) {
        OutputEditorTask.clear();
        OutputEditorAwaitingEnd = QPersistentModelIndex();
        ClearOutputEditorValues(*vleOutput);
        return;
    }
    ltvItemData record;
    ltvTask->ReadTask(row, TaskField::All, record);
    OutputEditorTask = QStringFromBytes(record.InputFile);
    OutputEditorAwaitingEnd =
        record.EndTime.empty() ? QPersistentModelIndex(ltvTask->model()->index(row, 0)) : QPersistentModelIndex();
    // The extension of the profile now in force, not the one stored with the task. The
    // name keeps its bytes in another encoding than UTF-8 through the editor.
    vleOutput->SetValue(kNewFilenameKey, QStringFromBytes(record.NewName) + OutputExt);
    vleOutput->SetValue(kStartTimeKey, QString::fromStdString(record.StartTime));
    vleOutput->SetValue(kEndTimeKey, QString::fromStdString(record.EndTime));
}

void TMainForm::ltvTaskSelectItem()
{
    // Moving rows keeps the same task first in the selection: what the user has typed
    // for it stays in the editor. Any other task, or none, is loaded.
    const int row = ltvTask->FirstSelectedRow();
    if (row >= 0 && !OutputEditorTask.isEmpty()) {
        ltvItemData record;
        ltvTask->ReadTask(row, TaskField::InputFile, record);
        if (QStringFromBytes(record.InputFile) == OutputEditorTask)
            return;
    }
    ltvTaskClick();
}

void TMainForm::ShowProbedEnd()
{
    if (!OutputEditorAwaitingEnd.isValid())
        return;
    int row = OutputEditorAwaitingEnd.row();
    ltvItemData record;
    ltvTask->ReadTask(row, TaskField::InputFile, record);
    if (QStringFromBytes(record.InputFile) != OutputEditorTask) {
        // Moved up or down meanwhile: rows change places by their contents.
        row = ltvTask->FindCaption(OutputEditorTask);
        OutputEditorAwaitingEnd =
            row >= 0 ? QPersistentModelIndex(ltvTask->model()->index(row, 0)) : QPersistentModelIndex();
        if (row < 0)
            return;
    }
    ltvTask->ReadTask(row, TaskField::EndTime, record);
    if (record.EndTime.empty())
        return;
    OutputEditorAwaitingEnd = QPersistentModelIndex();
    // An end the user has typed meanwhile, or is typing, stays as it is.
    const bool typingEnd = vleOutput->IsEditing() && vleOutput->CurrentRow() == vleOutput->FindRow(kEndTimeKey);
    if (!typingEnd && vleOutput->Value(kEndTimeKey).isEmpty())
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
    StoreOutputOptions(record, BytesFromQString(vleOutput->Value(kNewFilenameKey)),
                       vleOutput->Value(kStartTimeKey).toStdString(), vleOutput->Value(kEndTimeKey).toStdString());
    for (int field : kOutputOptionFields)
        ltvTask->WriteTask(row, field, record);
}
