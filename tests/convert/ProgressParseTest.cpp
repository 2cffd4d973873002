// The progress figures of a run: the "time" reports, the bars and the remaining time.
#include "convert/EncoderOutputTail.h"
#include "convert/ProgressParse.h"
#include "convert/RemainingTime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The last "time=" report in the text wins. A report counts only when a plain number follows '='
// directly and ends with a blank such as a space or "\r". A space after '=', "N/A", a comma, a
// trailing letter, or text ending right after the number gives no report.
TEST(ReadProgressTime, ReportsAndNonReports)
{
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"frame=  123 fps= 25 q=2.0 size=     512kB time=12.48 bitrate= 336.1kbits/s", 12.48},
        {"time=7 ", 7},
        {"frame=1 time=3.5\r\nframe=2 time=4.25 bitrate=1\r", 4.25},  // the later report
        {"time=12.48", std::nullopt},                                 // not ended by a blank
        {"time= 12.48 ", std::nullopt},
        {"time=N/A bitrate=N/A ", std::nullopt},
        {"time=1,5 ", std::nullopt},
        {"time=1.5x ", std::nullopt},
        {"Input #0, avi, from 'a.avi':\n  Duration: 00:01:00.00, start: 0.000000 ", std::nullopt},
        {"abcd12.5 no report", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReadProgressTime(c.text), c.expected);
    }
}

TEST(BarPosition, RoundsHalfToEvenAndHoldsTheRange)
{
    // Rounding is half to even, so 37.5 gives 38 and 36.5 gives 36. The result is clamped to
    // 0..100, and even 1e300 gives 100. NaN and infinity give no position at all.
    EXPECT_EQ(BarPosition(37.5), 38);
    EXPECT_EQ(BarPosition(36.5), 36);
    EXPECT_EQ(BarPosition(-12), 0);
    EXPECT_EQ(BarPosition(250), 100);
    EXPECT_EQ(BarPosition(1e300), 100);
    EXPECT_EQ(BarPosition(std::nan("")), std::nullopt);
    EXPECT_EQ(BarPosition(INFINITY), std::nullopt);
}

TEST(TaskProgress, FirstTwoReadsAreNeverParsed)
{
    // The arguments are the task's length, the seconds done before it, and the whole run's
    // seconds. The first two reads are skipped even when they hold reports. The third read yields
    // bars even without a report, both still at 0.
    TaskProgress progress(60, 0, 60);
    EXPECT_FALSE(progress.OnRead("time=30.00 "));
    EXPECT_FALSE(progress.OnRead("time=40.00 "));
    EXPECT_EQ(progress.currentSecs(), 0);
    const auto bars = progress.OnRead("banner without a report");
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->current, 0);
    EXPECT_EQ(bars->total, 0);
}

TEST(TaskProgress, SecondOfThreeTasks)
{
    // Tasks of 60, 60 and 120 seconds; the first is done.
    TaskProgress progress(60, 60, 240);
    progress.OnRead("banner");
    progress.OnRead("banner");
    const auto bars = progress.OnRead("frame=1 time=30.00 bitrate=1 ");
    ASSERT_TRUE(bars);
    // 30 of this task's 60 s gives 50. The total is (60 + 30) / 240 = 37.5.
    EXPECT_EQ(bars->current, 50);
    EXPECT_EQ(bars->total, 38);  // 37.5 rounds to the even 38
}

TEST(TaskProgress, SmallerTimeIgnoredAndBeyondTheLengthIsFull)
{
    TaskProgress progress(10, 0, 20);
    progress.OnRead("");
    progress.OnRead("");
    EXPECT_EQ(progress.OnRead("time=6.00 ")->current, 60);
    // A time below the best so far is ignored, and current stays at 60.
    EXPECT_EQ(progress.OnRead("time=2.00 ")->current, 60);
    EXPECT_EQ(progress.currentSecs(), 6);
    const auto beyond = progress.OnRead("time=14.00 ");
    // The current bar caps at 100. The total uses the reported 14 s uncapped: 14 / 20 = 70.
    EXPECT_EQ(beyond->current, 100);
    EXPECT_EQ(beyond->total, 70);
}

TEST(TaskProgress, ZeroLengthsLeaveTheirBars)
{
    // With zero lengths there is nothing to divide by. Bars are still returned, but both are
    // empty.
    TaskProgress progress(0, 0, 0);
    progress.OnRead("");
    progress.OnRead("");
    const auto bars = progress.OnRead("time=5.00 ");
    ASSERT_TRUE(bars);
    EXPECT_FALSE(bars->current);
    EXPECT_FALSE(bars->total);
}

// Running encoders as {written, still to write, wall seconds}.
RunPace Pace(std::vector<RunningPace> running, std::vector<double> waiting = {}, int atOnce = 1,
             double endedDoneSecs = 0, double endedWallSecs = 0)
{
    // The fields are running encoders, waiting lengths, slots at once, and the seconds written and
    // wall seconds of ended tasks.
    return RunPace{std::move(running), std::move(waiting), atOnce, endedDoneSecs, endedWallSecs};
}

// Each encoder's pace is its written over wall seconds. The second case goes at 2 per s: 30 / 2 +
// 20 / 2 + 4 / 2. In the "takes the first slot" case, the 10 s file runs from 5 to 15, the 40 s
// one ends at 35, and the 30 s file runs from 15 to 45. In the free-slot case, the waiting 6 s at
// pace 2 takes 3 s, outlasting the running one's 2 s. The not-yet-heard encoder uses the ended
// tasks' pace, 10 / 5 = 2, giving 20 / 2. With nothing written and nothing ended, there is no
// estimate.
TEST(RemainingTime, PlaysTheRunForwardAtTheEncodersPace)
{
    const struct {
        const char* what;
        RunPace pace;
        std::optional<double> seconds;
    } cases[] = {
        {"one at a time: 30 s of 120 written in 30 s", Pace({{30, 90, 30}}), 90},
        {"one at a time, two more waiting", Pace({{10, 30, 5}}, {20, 4}), 15 + 10 + 2},
        {"done: nothing left", Pace({{40, 0, 20}}), 0},
        // The 10 s file ends at 10 s; the 40 s one converts on alone. Elapsed time over
        // the total bar would say (50 - 10) / 2 = 20.
        {"two at once, uneven lengths", Pace({{5, 5, 5}, {5, 35, 5}}, {}, 2), 35},
        {"two at once, a waiting file takes the first slot that frees", Pace({{5, 5, 5}, {5, 35, 5}}, {10, 30}, 2),
         5 + 10 + 30},
        {"each encoder at its own pace", Pace({{20, 10, 10}, {5, 10, 10}}, {}, 2), 20},
        {"an encoder not yet heard from goes at the run's pace", Pace({{0, 20, 0.2}}, {}, 1, 10, 5), 10},
        {"a slot left free starts a waiting file at once", Pace({{4, 4, 2}}, {6}, 2), 3},
        {"just started: nothing measured yet", Pace({{0, 60, 0.4}, {0, 30, 0.4}}, {}, 2), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> seconds = EstimateRemainingSecs(c.pace);
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.what;
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.what;
        }
    }
}

TEST(RemainingTime, ShownInWholeSecondsOrTheLastEstimate)
{
    // Estimates are shown in whole seconds, with halves going to the even neighbour. Without an
    // estimate, the last shown value is kept.
    EXPECT_EQ(RemainingSecsShown(90.0, 0), 90);
    EXPECT_EQ(RemainingSecsShown(1.5, 0), 2);  // a half to the even neighbour
    EXPECT_EQ(RemainingSecsShown(2.5, 0), 2);
    EXPECT_EQ(RemainingSecsShown(std::nullopt, 17), 17);  // nothing to go by
}

TEST(EncoderOutputTail, LastLinesOfOutput)
{
    EncoderOutputTail tail;
    const std::string output =
        "Input #0\nframe=1 time=0.5 \rframe=2 time=1.0 \r\n\n[mp4] Could not write header\nConversion failed!\n";
    // Fed in pieces cut anywhere.
    for (std::size_t i = 0; i < output.size(); i += 7)
        tail.Add(output.data() + i, std::min<std::size_t>(7, output.size() - i));
    EXPECT_EQ(tail.LastLines(2), "[mp4] Could not write header\nConversion failed!");
    // Empty lines are not counted, and the final newline adds no empty last line, so three lines
    // reach back to the last progress line.
    EXPECT_EQ(tail.LastLines(3), "frame=2 time=1.0 \n[mp4] Could not write header\nConversion failed!");
}

TEST(EncoderOutputTail, KeepsOnlyTheEnd)
{
    EncoderOutputTail tail;
    const std::string line(100, 'x');
    for (int i = 0; i < 1000; ++i)
        tail.Add((line + "\n").data(), line.size() + 1);
    // A final piece with no newline still counts as the last line.
    tail.Add("last words", 10);
    EXPECT_EQ(tail.LastLines(1), "last words");
}

}  // namespace
