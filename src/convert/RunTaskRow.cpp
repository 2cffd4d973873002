/*
 * Reads one task-list row into a RunTask and writes its Status cell. Both go through RowItem, so a
 * row past the list's end raises AppError rather than touching a missing item.
 */
#include "convert/RunTaskRow.h"

#include "app/AppError.h"
#include "app/TMainForm.h"
#include "tasks/TaskListView.h"
#include "tasks/TimeText.h"

#include <QTreeWidgetItem>
#include <string>

namespace {

// The row layout of the task list: the caption in column 0, sub-item k in column k + 1.
enum Cell { Length = 0, Size, Status, NewName, NewExt, OrigStart, OrigEnd, OutLength, StartTime, EndTime };

QTreeWidgetItem* RowItem(TMainForm& form, int row)
{
    QTreeWidgetItem* item = form.ltvTask->topLevelItem(row);
    // A row index out of range, negative ones included, gives no item; the error names the index.
    if (!item)
        throw AppError("List index out of bounds (" + std::to_string(row) + ")");
    return item;
}

std::string CellText(QTreeWidgetItem* item, int cell)
{
    return item->text(cell + 1).toStdString();
}

}  // namespace

RunTask ReadRunTask(TMainForm& form, int row)
{
    QTreeWidgetItem* item = RowItem(form, row);
    RunTask task;
    task.inputFile = item->text(0).toStdString();
    task.newName = CellText(item, NewName);
    task.newExt = CellText(item, NewExt);
    task.startTime = CellText(item, StartTime);
    task.lengthSecs = ParseTime(CellText(item, Length));
    task.origStartSecs = ParseTime(CellText(item, OrigStart));
    // Parsed from the same startTime text stored above, so the seconds and the text always agree.
    task.startSecs = ParseTime(task.startTime);
    task.outLengthSecs = ParseTime(CellText(item, OutLength));
    return task;
}

void WriteRunStatus(TMainForm& form, int row, const QString& status, const QString& tip)
{
    QTreeWidgetItem* item = RowItem(form, row);
    item->setText(Status + 1, status);
    // Each call replaces the cell's earlier tip, so a status written without a tip clears a
    // previous failure reason.
    item->setToolTip(Status + 1, tip);
}
