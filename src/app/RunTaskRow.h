#pragma once
// The run's access to the task list rows: reading a task, writing its status.
#include "tasks/TaskRecord.h"

#include <QString>

class TMainForm;

// The task of row `row` (from 0), all fields, with its seconds derived from its texts.
ltvItemData ReadRunTask(TMainForm& form, int row);

// Writes the Status cell of row `row`; `tip` becomes the cell's tooltip (empty: none).
void WriteRunStatus(TMainForm& form, int row, const QString& status, const QString& tip = {});
