// The main window's task list handlers: adding, probing, moving and removing tasks.
#include "app/TMainForm.h"

#include "tasks/TaskListView.h"

#include <QToolButton>

void TMainForm::ConnectTaskList() {}
void TMainForm::BuildInputExts() {}
bool TMainForm::IsSupportedFile(const QString&) const { return false; }
void TMainForm::AddOneFile(const QString&) {}
void TMainForm::AddDirectory(const QString&) {}
void TMainForm::ProbeFile(const QString&) {}
// Sets the enabled state of the Up, Down, Remove, Clear and Start buttons together, as one switch
// for whether the list holds tasks to act on; the add buttons are not in this set, so files can
// still be added whatever value is passed.
void TMainForm::EnableListButtons(bool enabled)
{
    for (QToolButton* b : {tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnStart})
        b->setEnabled(enabled);
}
void TMainForm::tbtnAddFileClick() {}
void TMainForm::tbtnAddDirClick() {}
void TMainForm::tbtnUpClick() {}
void TMainForm::tbtnDownClick() {}
void TMainForm::tbtnRemoveClick() {}
void TMainForm::tbtnClearClick() {}
void TMainForm::ppmTaskPopup() {}
void TMainForm::ltvTaskKeyDown(int) {}
void TMainForm::ltvTaskDblClick() {}
void TMainForm::ltvTaskClick() {}
void TMainForm::ltvTaskResize(int) {}
void TMainForm::DropPaths(const QStringList&) {}
