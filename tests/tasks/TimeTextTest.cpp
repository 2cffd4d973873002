#include "tasks/TimeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TimeText, FormatTimeGivesTwoDigitFieldsAndOneTenthsDigit)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00:00:00"},       {83.4, "00:01:23.4"},  {3725, "01:02:05"},
        {59.96, "00:01:00"},                       // never a tenths field of two digits
        {360000, "100:00:00"}, {-1, "00:00:-01"},  // the unknown end of an input
        {0.05, "00:00:00"},                        // 0.5 tenths rounds to the even 0
        {0.15, "00:00:00.2"},  {0.25, "00:00:00.2"},  {3599.9, "00:59:59.9"},
        {3599.95, "01:00:00"}, {83.45, "00:01:23.4"}, {86399, "23:59:59"},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(FormatTime(seconds), expected) << seconds;
}

struct ParseCase {
    std::string text;
    double expected;
};

TEST(TimeText, ParseTimeReadsThreeFieldsOrGivesMinusOne)
{
    const std::vector<ParseCase> cases = {
        {"1:2:3", 3723},
        {"00:01:23.45", 83.45},
        {"00:00:-01", -1},
        {"100:00:00", 360000},
        {"00:90:00", 5400},  // minutes above 59 are taken as they are
        {"-1:00:00", -3600},
        {" 1: 2: 3", 3723},   // blanks before each number
        {"00:00:3 ", 3},      // a real number may have blanks after it
        {"$A:0x2:1", 36121},  // hours and minutes may be hexadecimal
        {"00:00:.5", -1},     // seconds must not begin with "."
        {"00:00:0.5", 0.5},
        {"01:02", -1},    // two-part texts are refused
        {"1:2:3:4", -1},  // seconds "3:4" is not a number
        {"N/A", -1},
        {"", -1},
        {"::", -1},
        {"1:2:", -1},
        {"1 :2:3", -1},                           // nothing may follow the hours
        {"1.5:0:0", -1},                          // hours are whole numbers
        {"1:2:3,5", -1},                          // the decimal separator is "."
        {"1:2:$3", -1},                           // seconds are never hexadecimal
        {"2147483647:0:0", 2147483647.0 * 3600},  // no wrap-around of large hours
        {"2147483648:0:0", -1},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseTime(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TimeText, EveryTenthsValueSurvivesFormatThenParse)
{
    // Whole tenths up to a little past 100 hours, in steps that hit every field.
    for (long long tenths = 0; tenths <= 3600100; tenths += 37) {
        const double seconds = tenths / 10.0;
        const std::string text = FormatTime(seconds);
        EXPECT_NEAR(ParseTime(text), seconds, 1e-9) << text;
        EXPECT_EQ(FormatTime(ParseTime(text)), text);
    }
    EXPECT_DOUBLE_EQ(ParseTime(FormatTime(-1)), -1);
}

}  // namespace
