/*
 * Reads and writes task list rows for a run through the list view's task fields.
 */
#include "app/RunTaskRow.h"

#include "app/TMainForm.h"
#include "tasks/TaskListView.h"

#include <QTreeWidgetItem>

ltvItemData ReadRunTask(TMainForm& form, int row)
{
    ltvItemData task;
    form.ltvTask->ReadTask(row, TaskField::All, task);
    return task;
}

void WriteRunStatus(TMainForm& form, int row, const QString& status, const QString& tip)
{
    ltvItemData task;
    // Only the Status field is written, so the other fields of this fresh record do not matter.
    task.Status = status.toStdString();
    form.ltvTask->WriteTask(row, TaskField::Status, task);
    // The Status column is the row's third sub-item, after the caption.
    if (QTreeWidgetItem* item = form.ltvTask->topLevelItem(row))
        item->setToolTip(1 + TaskField::Status, tip);
}
