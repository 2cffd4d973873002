/*
 * Moves texts between a row's cells and an ltvItemData. TextOf and SecondsOf map a selector to the
 * record's text field and, for time texts, to its seconds field. ReadOne copies one cell and
 * derives its seconds value. ReadTask and WriteTask handle either one selector or, for All, every
 * cell from the caption (-1) through 9. Seconds values never reach the row: they are derived again
 * on each read.
 */
#include "tasks/TaskRecord.h"

#include "tasks/TimeText.h"

namespace {

// The text field kept in a cell; nullptr for a cell that holds nothing of the record.
std::string* TextOf(ltvItemData& record, int cell)
{
    // All (-2) and any value outside -1..9 fall through to default.
    switch (cell) {
    case TaskField::InputFile: return &record.InputFile;
    case TaskField::Length: return &record.Length;
    case TaskField::Size: return &record.Size;
    case TaskField::Status: return &record.Status;
    case TaskField::NewName: return &record.NewName;
    case TaskField::NewExt: return &record.NewExt;
    case TaskField::OrigStart: return &record.OrigStart;
    case TaskField::OrigEnd: return &record.OrigEnd;
    case TaskField::OutLength: return &record.OutLength;
    case TaskField::StartTime: return &record.StartTime;
    case TaskField::EndTime: return &record.EndTime;
    default: return nullptr;
    }
}

// The seconds value that follows a time text; nullptr for the texts that are no time.
double* SecondsOf(ltvItemData& record, int cell)
{
    // Size, Status, NewName and NewExt have texts but no seconds value.
    switch (cell) {
    case TaskField::Length: return &record.LengthSecs;
    case TaskField::OrigStart: return &record.OrigStartSecs;
    case TaskField::OrigEnd: return &record.OrigEndSecs;
    case TaskField::OutLength: return &record.OutLengthSecs;
    case TaskField::StartTime: return &record.StartSecs;
    case TaskField::EndTime: return &record.EndSecs;
    default: return nullptr;
    }
}

void ReadOne(const TaskRows& rows, int row, int cell, ltvItemData& record)
{
    std::string* text = TextOf(record, cell);
    // A selector with no field (outside -1..9) reads nothing and leaves the record as it was.
    if (!text)
        return;
    *text = rows.Cell(row, cell);
    // Example: "00:01:05" gives 65 in LengthSecs; a text such as "n/a" gives -1.
    if (double* seconds = SecondsOf(record, cell))
        *seconds = ParseTime(*text);
}

}  // namespace

void ReadTask(const TaskRows& rows, int row, int selector, ltvItemData& record)
{
    if (selector != TaskField::All) {
        ReadOne(rows, row, selector, record);
        return;
    }
    // Starts at -1, so the caption is read along with the ten sub-items: eleven cells in all.
    for (int cell = TaskField::InputFile; cell < TaskField::CellCount; ++cell)
        ReadOne(rows, row, cell, record);
}

void WriteTask(TaskRows& rows, int row, int selector, ltvItemData record)
{
    if (selector != TaskField::All) {
        // A selector with no field writes nothing.
        if (const std::string* text = TextOf(record, selector))
            rows.SetCell(row, selector, *text);
        return;
    }
    // TextOf covers every cell from -1 to 9, so the pointer is never null in this loop.
    for (int cell = TaskField::InputFile; cell < TaskField::CellCount; ++cell)
        rows.SetCell(row, cell, *TextOf(record, cell));
}
