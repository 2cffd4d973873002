#include "tasks/OutputOptions.h"
#include "tasks/TimeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A task as AddOneFile leaves it, for an input of the given length text, then with
// the chosen range stored so far.
ltvItemData Task(const std::string& length, const std::string& start = "00:00:00.0", std::string end = "")
{
    if (end.empty())
        end = length;
    ltvItemData record;
    record.InputFile = "/v/clip.avi";
    record.Length = record.OrigEnd = length;
    record.OrigStart = "00:00:00.0";
    record.StartTime = start;
    record.EndTime = end;
    record.NewName = "clip";
    record.NewExt = ".mp4";
    // As ReadTask derives them.
    record.LengthSecs = record.OrigEndSecs = ParseTime(length);
    record.OrigStartSecs = 0;
    record.StartSecs = ParseTime(start);
    record.EndSecs = ParseTime(end);
    return record;
}

struct StoreCase {
    const char* name;
    ltvItemData task;
    std::string startText;
    std::string endText;
    std::string start;
    std::string end;
    std::string outLength;
};

TEST(OutputOptions, TimesOutsideTheInputKeepTheStoredBound)
{
    const std::vector<StoreCase> cases = {
        {"start 30 of 100 s", Task("00:01:40"), "00:00:30", "00:01:40", "00:00:30", "00:01:40", "00:01:10"},
        // The start shown is still 30: an end of 20 is not above it and stays 100.
        {"end before the start", Task("00:01:40", "00:00:30"), "00:00:30", "00:00:20", "00:00:30", "00:01:40",
         "00:01:10"},
        {"start beyond the input", Task("00:01:40"), "00:02:30", "00:01:40", "00:00:00", "00:01:40", "00:01:40"},
        // The end is not limited by the input's length.
        {"end beyond the input", Task("00:01:40"), "00:00:00", "00:02:30", "00:00:00", "00:02:30", "00:02:30"},
        {"start without colons", Task("00:01:40", "00:00:10"), "5", "00:01:40", "00:00:10", "00:01:40", "00:01:30"},
        {"two-part texts", Task("00:01:40", "00:00:10", "00:01:00"), "00:20", "01:10", "00:00:10", "00:01:00",
         "00:00:50"},
        {"start at the end", Task("00:01:40"), "00:01:40", "00:01:40", "00:00:00", "00:01:40", "00:01:40"},
        {"end at zero", Task("00:01:40"), "00:00:00", "00:00:00", "00:00:00", "00:01:40", "00:01:40"},
        {"negative start", Task("00:01:40"), "00:00:-5", "00:01:40", "00:00:00", "00:01:40", "00:01:40"},
        {"tenths kept", Task("00:01:40"), "00:00:12.25", "00:01:00.05", "00:00:12.2", "00:01:00", "00:00:47.8"},
        // Unknown length (-1): every start is refused, a readable end above the start is stored.
        {"unknown length, start", Task("N/A"), "00:00:10", "", "00:00:00", "00:00:-01", "00:00:-01"},
        {"unknown length, end", Task("N/A"), "00:00:10", "00:00:50", "00:00:00", "00:00:50", "00:00:50"},
    };
    for (const StoreCase& c : cases) {
        ltvItemData record = c.task;
        StoreOutputOptions(record, "clip.mp4", c.startText, c.endText);
        EXPECT_EQ(record.StartTime, c.start) << c.name;
        EXPECT_EQ(record.EndTime, c.end) << c.name;
        EXPECT_EQ(record.OutLength, c.outLength) << c.name;
        EXPECT_EQ(record.OrigEnd, c.task.OrigEnd) << c.name;  // the input's bounds never change
    }
}

TEST(OutputOptions, NameSplitsIntoNameAndExtension)
{
    const std::vector<std::vector<std::string>> cases = {
        {"clip.avi", "clip", ".avi"},
        {"my.clip.mkv", "my.clip", ".mkv"},
        {"clip", "clip", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        ltvItemData record = Task("00:01:40");
        StoreOutputOptions(record, c[0], "00:00:00", "00:01:40");
        EXPECT_EQ(record.NewName, c[1]) << c[0];
        EXPECT_EQ(record.NewExt, c[2]) << c[0];
    }
}

TEST(OutputOptions, WritesNameExtensionLengthStartAndEnd)
{
    EXPECT_EQ(kOutputOptionFields, (std::array<int, 5>{3, 4, 7, 8, 9}));
}

}  // namespace
