#include "tasks/NewTask.h"

#include "common/TextHelpers.h"

#include <array>

namespace {

constexpr const char* kZeroTime = "00:00:00.0";

// One row held in memory, to derive the seconds exactly as a row of the list does.
class SingleRow final : public TaskRows {
public:
    std::string Cell(int, int cell) const override { return cells_[static_cast<std::size_t>(cell + 1)]; }
    void SetCell(int, int cell, const std::string& text) override { cells_[static_cast<std::size_t>(cell + 1)] = text; }

private:
    std::array<std::string, TaskField::CellCount + 1> cells_;
};

}  // namespace

ltvItemData NewTaskRecord(const std::string& inputFile, const std::string& outputExt)
{
    ltvItemData record;
    record.InputFile = inputFile;
    record.Status = "Probing";
    record.NewName = RemoveExt(ExtractFileName(inputFile));
    record.NewExt = outputExt;
    record.OrigStart = kZeroTime;
    record.StartTime = kZeroTime;
    return record;
}

void ApplyProbeResult(ltvItemData& record, const std::optional<ProbeResult>& result)
{
    record.Length = result ? result->length : std::string();
    record.Size = result ? result->size : std::string();
    record.OrigEnd = record.Length;
    // An end the user chose while the file was being probed stays; the start cannot
    // have moved (no start is taken before the length is known).
    if (record.EndTime.empty()) {
        record.EndTime = record.Length;
        record.OutLength = record.Length;
    }
    record.Status = "OK";
}

ltvItemData WithDerivedSeconds(const ltvItemData& record)
{
    SingleRow row;
    WriteTask(row, 0, TaskField::All, record);
    ltvItemData read;
    ReadTask(row, 0, TaskField::All, read);
    return read;
}
