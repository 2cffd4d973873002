#pragma once
// One task of the batch and its exchange with a row of the task list. The row is the
// only store of a task: a record lives only while an operation holds it. Qt-free.
#include <string>

// Eleven texts kept in the row (caption and sub-items 0..9) and six seconds values
// derived from the time texts whenever the record is read from a row.
struct ltvItemData {
    std::string InputFile;  // caption
    std::string Length;     // sub-item 0
    std::string Size;       // sub-item 1
    std::string Status;     // sub-item 2
    std::string NewName;    // sub-item 3
    std::string NewExt;     // sub-item 4
    std::string OrigStart;  // sub-item 5
    std::string OrigEnd;    // sub-item 6
    std::string OutLength;  // sub-item 7
    std::string StartTime;  // sub-item 8
    std::string EndTime;    // sub-item 9

    double LengthSecs = 0;
    double OrigStartSecs = 0;
    double OrigEndSecs = 0;
    double OutLengthSecs = 0;
    double StartSecs = 0;
    double EndSecs = 0;
};

// Selectors of ReadTask and WriteTask: all fields, the caption, or one sub-item.
namespace TaskField {
constexpr int All = -2;
constexpr int InputFile = -1;
constexpr int Length = 0;
constexpr int Size = 1;
constexpr int Status = 2;
constexpr int NewName = 3;
constexpr int NewExt = 4;
constexpr int OrigStart = 5;
constexpr int OrigEnd = 6;
constexpr int OutLength = 7;
constexpr int StartTime = 8;
constexpr int EndTime = 9;
constexpr int CellCount = 10;  // sub-items 0..9 of every row
}  // namespace TaskField

// The cells of the task list's rows, as ReadTask and WriteTask see them.
// Cell -1 is the row's caption, cells 0..9 its sub-items.
class TaskRows {
public:
    virtual ~TaskRows() = default;
    virtual std::string Cell(int row, int cell) const = 0;
    virtual void SetCell(int row, int cell, const std::string& text) = 0;
};

// Copies the cells named by the selector into the record; the other fields keep their
// values. Reading a time text also sets its seconds value (-1 when unreadable).
void ReadTask(const TaskRows& rows, int row, int selector, ltvItemData& record);

// Copies the fields named by the selector into the row's cells (which must exist).
void WriteTask(TaskRows& rows, int row, int selector, ltvItemData record);
