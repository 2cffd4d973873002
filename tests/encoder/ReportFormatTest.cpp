// The probe report and the progress lines, read back the way the main program reads them.

#include <gtest/gtest.h>

#include "encoder/ProbeReport.h"
#include "encoder/ProgressReport.h"
#include "encoder/MainProgramParse.h"

namespace vencore {
namespace {

using encoder_test::ParseProbeChunk;
using encoder_test::ParseProgressChunk;

// kVideoStream is one video stream in ffprobe's default section output: "[STREAM]" with key=value
// lines and "[/STREAM]"; its size field is expected to read back as " 640x480 [SAR 1:1 DAR 4:3]".
const char* const kVideoStream =
    "[STREAM]\nindex=0\ncodec_name=h264\nprofile=High\ncodec_type=video\nwidth=640\nheight=480\n"
    "sample_aspect_ratio=1:1\ndisplay_aspect_ratio=4:3\npix_fmt=yuv420p\nr_frame_rate=25/1\n"
    "avg_frame_rate=25/1\nbit_rate=500000\n[/STREAM]\n";
// One audio stream in the same form. With no video present, its sample rate is what the size field
// reads back, as " 44100 Hz".
const char* const kAudioStream =
    "[STREAM]\nindex=1\ncodec_name=aac\nprofile=LC\ncodec_type=audio\nsample_fmt=fltp\nsample_rate=44100\n"
    "channels=2\nchannel_layout=stereo\nbit_rate=128000\n[/STREAM]\n";
// The format section's duration of 83.454999 seconds reads back as the length "00:01:23.45".
const char* const kFormat = "[FORMAT]\nformat_name=mov,mp4,m4a,3gp,3g2,mj2\nstart_time=0.000000\nduration=83.454999\n"
                            "bit_rate=628000\n[/FORMAT]\n";

// length and size are the fields the main program's parser must recover from the report; size
// keeps its leading space.
struct ProbeCase {
    const char* name;
    std::string input;
    std::string ffprobeOutput;
    std::string length;
    std::string size;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const ProbeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderProbeReportFields : public testing::TestWithParam<ProbeCase> { };

// The report must begin with "Input #0, " and hold the input name in single quotes.
// ParseProbeChunk then reads it as the main program does and must recover the expected length and
// size.
TEST_P(EncoderProbeReportFields, ReadBackAsTheMainProgramReadsThem)
{
    const auto& c = GetParam();
    const std::string report = FormatProbeReport(c.input, ParseProbeSections(c.ffprobeOutput));
    EXPECT_EQ(report.rfind("Input #0, ", 0), 0u) << report;
    EXPECT_NE(report.find("'" + c.input + "'"), std::string::npos) << report;
    const auto fields = ParseProbeChunk(c.input, report);
    EXPECT_EQ(fields.length, c.length) << report;
    EXPECT_EQ(fields.size, c.size) << report;
}

// Stream order does not matter: the video dimensions are found even after an audio stream. A
// duration of N/A passes through as "N/A". A comma in a codec profile, report-like words or quotes
// in the file name, and non-ASCII names must not shift any field.
INSTANTIATE_TEST_SUITE_P(
    Streams, EncoderProbeReportFields,
    testing::Values(ProbeCase{"VideoAndAudio", "/m/clip.avi", std::string(kVideoStream) + kAudioStream + kFormat,
                              "00:01:23.45", " 640x480 [SAR 1:1 DAR 4:3]"},
                    ProbeCase{"AudioBeforeVideo", "/m/clip.avi", std::string(kAudioStream) + kVideoStream + kFormat,
                              "00:01:23.45", " 640x480 [SAR 1:1 DAR 4:3]"},
                    ProbeCase{"AudioOnlyGivesTheSampleRateField", "/m/song.mp3", std::string(kAudioStream) + kFormat,
                              "00:01:23.45", " 44100 Hz"},
                    ProbeCase{"UnknownDuration", "/m/live.ts",
                              std::string(kVideoStream) + "[FORMAT]\nformat_name=mpegts\nduration=N/A\n[/FORMAT]\n",
                              "N/A", " 640x480 [SAR 1:1 DAR 4:3]"},
                    ProbeCase{
                        "CommaInCodecProfileDoesNotShiftFields", "/m/c.mkv",
                        "[STREAM]\ncodec_name=hevc\nprofile=Main, Still\ncodec_type=video\nwidth=320\nheight=240\n"
                        "pix_fmt=yuv420p\n[/STREAM]\n" +
                            std::string(kFormat),
                        "00:01:23.45", " 320x240"},
                    ProbeCase{"NameHoldingReportWords", "/m/Duration, Video: a, b, c 'x'.avi",
                              std::string(kVideoStream) + kFormat, "00:01:23.45", " 640x480 [SAR 1:1 DAR 4:3]"},
                    ProbeCase{"NonAsciiName", "/m/Grüße 日本 \"q\".mp4", std::string(kVideoStream) + kFormat,
                              "00:01:23.45", " 640x480 [SAR 1:1 DAR 4:3]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Seconds round half up to hundredths and carry over. For example, 59.996 gives "00:01:00.00",
// 83.455 gives .46 while 83.454999 gives .45, and 3725 s gives "01:02:05.00". Hours are not capped
// at two digits, so 360000 s is "100:00:00.00". Empty input and "N/A" both give "N/A".
TEST(EncoderProbeReport, DurationRoundsToHundredths)
{
    EXPECT_EQ(FormatDuration("83.454999"), "00:01:23.45");
    EXPECT_EQ(FormatDuration("83.455"), "00:01:23.46");
    EXPECT_EQ(FormatDuration("59.996"), "00:01:00.00");
    EXPECT_EQ(FormatDuration("3725"), "01:02:05.00");
    EXPECT_EQ(FormatDuration("360000"), "100:00:00.00");
    EXPECT_EQ(FormatDuration("N/A"), "N/A");
    EXPECT_EQ(FormatDuration(""), "N/A");
}

// With 200 audio streams ahead of the video stream, the report must still fit in kProbeReportLimit
// bytes. It must also keep the video line, so that the size field still reads as the video
// dimensions.
TEST(EncoderProbeReport, ManyStreamsStayWithinOneReadAndKeepTheVideoLine)
{
    std::string output;
    for (int i = 0; i < 200; ++i)
        output += kAudioStream;
    output += kVideoStream;
    output += kFormat;
    const std::string report = FormatProbeReport("/m/many.mkv", ParseProbeSections(output));
    EXPECT_LE(report.size(), kProbeReportLimit);
    EXPECT_EQ(ParseProbeChunk("/m/many.mkv", report).size, " 640x480 [SAR 1:1 DAR 4:3]");
}

// The output is fed in two pieces, cut every 7 bytes from 0 up to the full length. The parser must
// buffer partial lines and emit exactly one report per "progress=" line. In the second block, N/A
// values keep the previous figures: the time stays at 12480000 µs and the bitrate at 336.1.
TEST(EncoderProgressReport, BlocksCutAnywhereGiveWholeReports)
{
    const std::string output = "frame=25\nfps=24.50\nstream_0_0_q=2.0\nbitrate= 336.1kbits/s\ntotal_size=524288\n"
                               "out_time_us=12480000\nout_time=00:00:12.480000\nspeed=1.2x\nprogress=continue\n"
                               "frame=30\nfps=25.00\nstream_0_0_q=N/A\nbitrate=N/A\ntotal_size=N/A\nout_time_us=N/A\n"
                               "speed=N/A\nprogress=end\n";
    for (std::size_t cut = 0; cut <= output.size(); cut += 7) {
        ProgressParser parser;
        auto reports = parser.Feed(output.substr(0, cut));
        const auto rest = parser.Feed(output.substr(cut));
        reports.insert(reports.end(), rest.begin(), rest.end());
        ASSERT_EQ(reports.size(), 2u) << cut;
        EXPECT_EQ(reports[0].frame, 25);
        EXPECT_EQ(reports[0].sizeBytes, 524288);
        EXPECT_EQ(reports[0].outputMicroseconds, 12480000);
        EXPECT_FALSE(reports[0].ended);
        // N/A keeps what was known before.
        EXPECT_EQ(reports[1].frame, 30);
        EXPECT_EQ(reports[1].outputMicroseconds, 12480000);
        EXPECT_DOUBLE_EQ(reports[1].kilobitsPerSecond, 336.1);
        EXPECT_TRUE(reports[1].ended);
    }
}

// The line uses fixed padding, and 512 × 1024 bytes shows as "512kB". The final form, with true,
// uses "Lsize=" instead of "size=".
TEST(EncoderProgressReport, LineHasTheClassicFieldsAndTheRunReadsItsTime)
{
    ProgressState state;
    state.frame = 123;
    state.fps = 25;
    state.quality = 2;
    state.sizeBytes = 512 * 1024;
    state.outputMicroseconds = 12480000;
    state.kilobitsPerSecond = 336.1;
    state.speed = "1.2x";
    EXPECT_EQ(FormatProgressLine(state, false),
              "frame=  123 fps= 25 q=2.0 size=     512kB time=12.48 bitrate= 336.1kbits/s speed=1.2x\n");
    EXPECT_NE(FormatProgressLine(state, true).find(" Lsize=     512kB time=12.48 "), std::string::npos);

    // Pairs of microseconds and the seconds read back from the line. A negative time prints as 0,
    // and 999999 µs reads as 0.99, so the digits are cut off rather than rounded. 36000000000 µs
    // reads as 36000 s.
    const std::vector<std::pair<long long, double>> times = {
        {12480000, 12.48}, {0, 0}, {-23000, 0}, {999999, 0.99}, {36000000000LL, 36000}};
    for (const auto& [microseconds, seconds] : times) {
        state.outputMicroseconds = microseconds;
        EXPECT_EQ(ParseProgressChunk(FormatProgressLine(state, false)), seconds) << microseconds;
    }
}

// ReportedTime::Next never returns less than its previous result and clamps negative times to 0.
// When a length is asked for, the result is capped at that length in microseconds. For example,
// RunsPastTheEnd with 1.0 s turns 1020000 into 1000000. An asked length of 0.0 caps everything at
// 0, while nullopt means no cap. Last returns the most recent result.
TEST(EncoderProgressReport, ReportedTimesNeverFallBackNorPassTheLengthAskedFor)
{
    struct Case {
        const char* name;
        std::optional<double> asked;
        std::vector<long long> ffmpeg;    // microseconds as ffmpeg reported them
        std::vector<long long> reported;  // as the run reports them
    };
    const std::vector<Case> cases = {
        {"InOrder", 2.0, {0, 500000, 1500000, 2000000}, {0, 500000, 1500000, 2000000}},
        {"StepsBackByAPacket", 2.0, {1020000, 1000000, 1040000}, {1020000, 1020000, 1040000}},
        {"RunsPastTheEnd", 1.0, {980000, 1020000, 1000000}, {980000, 1000000, 1000000}},
        {"LengthUnknown", std::nullopt, {3000000, 2900000, 3100000}, {3000000, 3000000, 3100000}},
        {"NothingAskedFor", 0.0, {40000, 0}, {0, 0}},
        {"NegativeStart", 2.0, {-23000, 10000}, {0, 10000}},
    };
    for (const auto& c : cases) {
        ReportedTime time;
        std::vector<long long> reported;
        for (long long microseconds : c.ffmpeg)
            reported.push_back(time.Next(microseconds, c.asked));
        EXPECT_EQ(reported, c.reported) << c.name;
        EXPECT_EQ(time.Last(), c.reported.back()) << c.name;
    }
}

// The limit is the larger of the length plus 10 % and the length plus 10 s: 0 and 3 give 10 and
// 13, while 100 and 7200 give 110 and 7920. An unknown length gives no limit.
TEST(EncoderProgressReport, ARunawayIsTenPercentOrTenSecondsPastTheLength)
{
    EXPECT_EQ(RunawayLimitSeconds(std::nullopt), std::nullopt);
    EXPECT_DOUBLE_EQ(*RunawayLimitSeconds(0.0), 10.0);
    EXPECT_DOUBLE_EQ(*RunawayLimitSeconds(3.0), 13.0);
    EXPECT_DOUBLE_EQ(*RunawayLimitSeconds(100.0), 110.0);
    EXPECT_DOUBLE_EQ(*RunawayLimitSeconds(7200.0), 7920.0);
}

}  // namespace
}  // namespace vencore
