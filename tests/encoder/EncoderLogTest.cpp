// ffmpeg's level-tagged lines: what the caller is shown and the input's length.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "encoder/EncoderLog.h"

namespace encoder_test {
namespace {

struct LogLineCase {
    const char* name;
    const char* line;
    bool shown;
    const char* text;
    std::optional<double> duration;
};

void PrintTo(const LogLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderLogLines : public testing::TestWithParam<LogLineCase> { };

TEST_P(EncoderLogLines, ShowWhatTheErrorLevelShowsAndGiveTheInputLength)
{
    const auto& c = GetParam();
    const vencore::EncoderLogLine read = vencore::ReadEncoderLogLine(c.line);
    EXPECT_EQ(read.shown, c.shown);
    EXPECT_EQ(read.text, c.text);
    const auto duration = vencore::InputDurationFrom(read);
    ASSERT_EQ(duration.has_value(), c.duration.has_value());
    if (duration) {
        EXPECT_NEAR(*duration, *c.duration, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EncoderLogLines,
    testing::Values(LogLineCase{"Duration", "[info]   Duration: 00:01:10.04, start: 0.000000, bitrate: 467 kb/s", false,
                                "  Duration: 00:01:10.04, start: 0.000000, bitrate: 467 kb/s", 70.04},
                    LogLineCase{"NoDuration", "[info]   Duration: N/A, bitrate: N/A", false,
                                "  Duration: N/A, bitrate: N/A", std::nullopt},
                    // Matroska tags name a stream's length in a metadata line, deeper in.
                    LogLineCase{"MetadataDuration", "[info]       DURATION        : 00:00:03.000000000", false,
                                "      DURATION        : 00:00:03.000000000", std::nullopt},
                    LogLineCase{"Error", "[error] file:in.avi: No such file or directory", true,
                                "file:in.avi: No such file or directory", std::nullopt},
                    LogLineCase{"ErrorOfAPart", "[libx264 @ 0x55d0c0a0] [error] width not divisible by 2 (161x120)",
                                true, "[libx264 @ 0x55d0c0a0] width not divisible by 2 (161x120)", std::nullopt},
                    LogLineCase{"WarningOfNestedParts",
                                "[mp4 @ 0x1] [h264 @ 0x2] [warning] non-existing PPS 0 referenced", false,
                                "[mp4 @ 0x1] [h264 @ 0x2] non-existing PPS 0 referenced", std::nullopt},
                    LogLineCase{"Fatal", "[fatal] Conversion failed!", true, "Conversion failed!", std::nullopt},
                    // A line ffmpeg printed without a level, or the rest of a message cut by a line
                    // break, is shown as it stands; so is a name in brackets that is no level.
                    LogLineCase{"Untagged", "Conversion failed!", true, "Conversion failed!", std::nullopt},
                    LogLineCase{"BracketsInAMessage", "[info] video:[1] kB", false, "video:[1] kB", std::nullopt},
                    LogLineCase{"NoLevel", "[q] to stop", true, "[q] to stop", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace encoder_test
