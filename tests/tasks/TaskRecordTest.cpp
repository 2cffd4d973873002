/*
 * Tests ReadTask and WriteTask, which copy between one row of a TaskRows table and an ltvItemData
 * record, one field at a time or all together, chosen by a TaskField selector. TableRows
 * implements TaskRows over an in-memory vector of maps, so the test can inspect every cell. Cell
 * -1, the caption, holds the input file and cells 0 to 9 hold the other texts, so selector s maps
 * to cell s and kRow index s + 1. Reading a time text also sets its seconds field, -1 when the
 * text is unreadable. Selectors outside the cell range neither read nor write.
 */
#include "tasks/TaskRecord.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Rows as a table of texts: row -> cell (-1 caption, 0..9 sub-items) -> text.
class TableRows : public TaskRows {
public:
    // at() throws for a missing row or cell instead of inserting an empty one.
    std::string Cell(int row, int cell) const override { return cells.at(row).at(cell); }
    // Can only overwrite cells that Append created; an unknown cell throws rather than growing the
    // row.
    void SetCell(int row, int cell, const std::string& text) override { cells.at(row).at(cell) = text; }

    // Stores texts[0] as the caption (cell -1) and texts[k] as cell k - 1, so texts needs at least
    // CellCount + 1 entries or at() throws. Returns the new row's index, 0 for the first row.
    int Append(std::vector<std::string> texts)
    {
        std::map<int, std::string> row;
        for (int cell = -1; cell < TaskField::CellCount; ++cell)
            row[cell] = texts.at(static_cast<std::size_t>(cell + 1));
        cells.push_back(row);
        return static_cast<int>(cells.size()) - 1;
    }

    // Public so the round-trip test can compare whole rows directly.
    std::vector<std::map<int, std::string>> cells;
};

// Indexed by cell + 1; for example, OutLength "00:01:10" reads as 70 seconds and StartTime
// "00:00:30" as 30.
const std::vector<std::string> kRow = {"/v/a.avi",   "00:01:40", " 320x240", "OK",       "a",       ".mp4",
                                       "00:00:00.0", "00:01:40", "00:01:10", "00:00:30", "00:01:40"};

TEST(TaskRecord, AllFieldsReadTextsAndDeriveSeconds)
{
    TableRows rows;
    const int row = rows.Append(kRow);
    ltvItemData record;
    ReadTask(rows, row, TaskField::All, record);
    EXPECT_EQ(record.InputFile, "/v/a.avi");
    EXPECT_EQ(record.Size, " 320x240");
    EXPECT_EQ(record.Status, "OK");
    EXPECT_EQ(record.NewName, "a");
    EXPECT_EQ(record.NewExt, ".mp4");
    EXPECT_EQ(record.EndTime, "00:01:40");
    // "00:01:40" gives 1 * 60 + 40 = 100 seconds.
    EXPECT_DOUBLE_EQ(record.LengthSecs, 100);
    EXPECT_DOUBLE_EQ(record.OrigStartSecs, 0);
    EXPECT_DOUBLE_EQ(record.OrigEndSecs, 100);
    EXPECT_DOUBLE_EQ(record.OutLengthSecs, 70);
    EXPECT_DOUBLE_EQ(record.StartSecs, 30);
    EXPECT_DOUBLE_EQ(record.EndSecs, 100);
}

TEST(TaskRecord, UnreadableLengthGivesMinusOneSeconds)
{
    TableRows rows;
    std::vector<std::string> texts = kRow;
    // Marks Length, OrigEnd, OutLength and EndTime as unreadable; StartTime still reads 30, so
    // each field's seconds are derived on their own.
    for (std::size_t cell : {1u, 7u, 8u, 10u})
        texts[cell] = "N/A";
    const int row = rows.Append(texts);
    ltvItemData record;
    ReadTask(rows, row, TaskField::All, record);
    EXPECT_EQ(record.LengthSecs, -1);
    EXPECT_EQ(record.OrigEndSecs, -1);
    EXPECT_EQ(record.OutLengthSecs, -1);
    EXPECT_EQ(record.EndSecs, -1);
    EXPECT_EQ(record.StartSecs, 30);
}

// Each selector reads exactly its own text (and its seconds); every other field,
// the seconds included, keeps what the record held.
TEST(TaskRecord, OneSelectorReadsOneFieldOnly)
{
    TableRows rows;
    const int row = rows.Append(kRow);
    // Pairs a selector with pointers to its text member and its seconds member, nullptr for fields
    // without seconds.
    struct Case {
        int selector;
        std::string ltvItemData::*text;
        double ltvItemData::*seconds;
    };
    const std::vector<Case> cases = {
        {TaskField::InputFile, &ltvItemData::InputFile, nullptr},
        {TaskField::Length, &ltvItemData::Length, &ltvItemData::LengthSecs},
        {TaskField::Size, &ltvItemData::Size, nullptr},
        {TaskField::Status, &ltvItemData::Status, nullptr},
        {TaskField::NewName, &ltvItemData::NewName, nullptr},
        {TaskField::NewExt, &ltvItemData::NewExt, nullptr},
        {TaskField::OrigStart, &ltvItemData::OrigStart, &ltvItemData::OrigStartSecs},
        {TaskField::OrigEnd, &ltvItemData::OrigEnd, &ltvItemData::OrigEndSecs},
        {TaskField::OutLength, &ltvItemData::OutLength, &ltvItemData::OutLengthSecs},
        {TaskField::StartTime, &ltvItemData::StartTime, &ltvItemData::StartSecs},
        {TaskField::EndTime, &ltvItemData::EndTime, &ltvItemData::EndSecs},
    };
    const std::vector<std::string ltvItemData::*> allTexts = {
        &ltvItemData::InputFile, &ltvItemData::Length,    &ltvItemData::Size,      &ltvItemData::Status,
        &ltvItemData::NewName,   &ltvItemData::NewExt,    &ltvItemData::OrigStart, &ltvItemData::OrigEnd,
        &ltvItemData::OutLength, &ltvItemData::StartTime, &ltvItemData::EndTime};
    const std::vector<double ltvItemData::*> allSeconds = {&ltvItemData::LengthSecs,  &ltvItemData::OrigStartSecs,
                                                           &ltvItemData::OrigEndSecs, &ltvItemData::OutLengthSecs,
                                                           &ltvItemData::StartSecs,   &ltvItemData::EndSecs};

    // Every text starts as "old" and every seconds as 7, so any field changed besides the chosen
    // one shows up. No kRow time gives 7 seconds (they give 0, 30, 70 or 100), so a read that sets
    // seconds must change it.
    for (const Case& c : cases) {
        ltvItemData record;
        for (auto text : allTexts)
            record.*text = "old";
        for (auto seconds : allSeconds)
            record.*seconds = 7;
        ReadTask(rows, row, c.selector, record);
        EXPECT_EQ(record.*c.text, kRow.at(static_cast<std::size_t>(c.selector + 1))) << c.selector;
        for (auto text : allTexts) {
            if (text != c.text) {
                EXPECT_EQ(record.*text, "old") << c.selector;
            }
        }
        for (auto seconds : allSeconds) {
            if (seconds != c.seconds) {
                EXPECT_EQ(record.*seconds, 7) << c.selector;
            }
        }
        if (c.seconds) {
            EXPECT_NE(record.*c.seconds, 7) << c.selector;
        }
    }
}

TEST(TaskRecord, WriteOneSelectorChangesOneCell)
{
    // Writes an empty record through each selector in turn; only the selected cell may become
    // empty.
    for (int selector = TaskField::InputFile; selector < TaskField::CellCount; ++selector) {
        TableRows rows;
        const int row = rows.Append(kRow);
        ltvItemData record;  // all texts empty
        WriteTask(rows, row, selector, record);
        for (int cell = -1; cell < TaskField::CellCount; ++cell)
            EXPECT_EQ(rows.Cell(row, cell), cell == selector ? "" : kRow.at(static_cast<std::size_t>(cell + 1)))
                << "selector " << selector << " cell " << cell;
    }
}

TEST(TaskRecord, OtherSelectorsReadAndWriteNothing)
{
    TableRows rows;
    const int row = rows.Append(kRow);
    // -3 lies below the caption cell, and 10, 11 and 100 lie at or past CellCount.
    for (int selector : {-3, 10, 11, 100}) {
        ltvItemData record;
        ReadTask(rows, row, selector, record);
        EXPECT_EQ(record.InputFile, "");
        EXPECT_EQ(record.EndTime, "");
        WriteTask(rows, row, selector, record);
        ltvItemData reread;
        ReadTask(rows, row, TaskField::All, reread);
        EXPECT_EQ(reread.InputFile, kRow[0]);
        EXPECT_EQ(reread.EndTime, kRow[10]);
    }
}

TEST(TaskRecord, AllFieldsRoundTripBetweenRows)
{
    TableRows rows;
    const int first = rows.Append(kRow);
    // After reading All from the first row and writing All into this empty one, the two rows must
    // be equal, which shows All covers every cell from -1 to 9.
    const int second = rows.Append(std::vector<std::string>(11, ""));
    ltvItemData record;
    ReadTask(rows, first, TaskField::All, record);
    WriteTask(rows, second, TaskField::All, record);
    EXPECT_EQ(rows.cells[1], rows.cells[0]);
}

}  // namespace
