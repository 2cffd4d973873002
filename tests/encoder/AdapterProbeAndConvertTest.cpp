// vencore.dll against real clips: the probe report, conversions with their progress
// reports, start and length, read back the way the main program reads them.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"
#include "encoder/MainProgramParse.h"

namespace encoder_test {
namespace {

// ffprobe's view of a file: "format_name", "duration", "video" (WxH of a video stream) and
// "audio" ("yes" when there is an audio stream).
std::map<std::string, std::string> Inspect(const std::string& path)
{
    std::map<std::string, std::string> facts;
    // The "file:" prefix keeps names such as "-out ..." from being read as options.
    const std::string output = CommandOutput(
        "ffprobe -v error -show_entries format=format_name,duration:stream=codec_type,width,height -of default=nw=1 " +
        ShellQuoted("file:" + path));
    // Width and height arrive as separate lines, width first; the width waits here until a height
    // line completes "WxH". With several video streams, the last pair overwrites facts["video"].
    std::string pendingWidth;
    for (const auto& line : Lines(output)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // The value is everything after the first '=', so a value that contains '=' stays whole.
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "width") {
            pendingWidth = value;
        } else if (key == "height" && !pendingWidth.empty()) {
            facts["video"] = pendingWidth + "x" + value;
        } else if (key == "codec_type" && value == "audio") {
            facts["audio"] = "yes";
        } else if (key == "format_name" || key == "duration") {
            // format_name is a comma-separated list of names, which is why the conversion test
            // searches it for c.format instead of comparing.
            facts[key] = value;
        }
    }
    return facts;
}

class EncoderAdapterProbe : public ClipFixture { };

TEST_F(EncoderAdapterProbe, ReportGivesLengthAndFrameSizeInOneRead)
{
    struct Case {
        const char* clip;
        double seconds;
        const char* size;  // the main program's size text, up to the first blank after it
    };
    // The audio-only clip has no frame size, so only the " 44100 Hz" prefix of its field is
    // compared; the video clips are also checked in full below.
    const Case cases[] = {
        {kVideoAndAudio, 3.0, " 160x120"},
        {kVideoOnly, 2.0, " 160x120"},
        {kAudioOnly, 2.0, " 44100 Hz"},  // no video: the sample rate field, as the main program reads it
        {kOddName, 3.0, " 160x120"},
    };
    for (const auto& c : cases) {
        const std::string path = Path(c.clip);
        const auto result = RunAdapter({"-i", path});
        EXPECT_EQ(result.exitCode, 0) << c.clip << "\n" << result.output;
        // Exactly one read, of at most 4096 bytes (the buffer ReadUntil reads into), so the main
        // program gets length and size from a single chunk.
        ASSERT_EQ(result.reads.size(), 1u) << c.clip << "\n" << result.output;
        EXPECT_LE(result.output.size(), 4096u);
        const std::string firstLine = Lines(result.output).at(0);
        // rfind(text, 0) == 0 is a starts-with test, because it only looks for a match at position
        // 0.
        EXPECT_EQ(firstLine.rfind("Input #0, ", 0), 0u) << firstLine;
        // The path must come back unchanged between the quotes, which the odd-name clip puts to
        // the test.
        EXPECT_TRUE(firstLine.ends_with(" from '" + path + "':")) << firstLine;

        const auto fields = ParseProbeChunk(path, result.reads[0]);
        EXPECT_NEAR(ParseTimeText(fields.length), c.seconds, 0.1) << c.clip << " length '" << fields.length << "'";
        // Only the first strlen(c.size) characters are compared, so text after the expected prefix
        // is allowed.
        EXPECT_EQ(fields.size.substr(0, std::string(c.size).size()), c.size)
            << c.clip << " size '" << fields.size << "'";
        if (std::string(c.size).find('x') != std::string::npos) {
            EXPECT_EQ(fields.size, " 160x120 [SAR 1:1 DAR 4:3]") << c.clip;
        }
    }
}

// One profile run: options go between the input and the output as ConversionArguments places them,
// and seconds is both the written file's length and the last progress time.
struct ConversionCase {
    const char* name;
    const char* clip;
    std::vector<std::string> options;
    std::string output;
    const char* format;  // a name in ffprobe's format_name
    const char* video;   // WxH, or "" for none
    bool audio;
    double seconds;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderAdapterConversion : public ClipFixture, public testing::WithParamInterface<ConversionCase> { };

TEST_P(EncoderAdapterConversion, WritesAPlayableFileAndReportsProgress)
{
    const auto& c = GetParam();
    const std::string output = Path(c.output);
    const auto result = RunAdapter(ConversionArguments(Path(c.clip), c.options, output));
    ASSERT_EQ(result.exitCode, 0) << result.output;

    const auto facts = Inspect(output);
    // A missing format_name maps to npos, so the check fails instead of at() throwing.
    EXPECT_NE(facts.count("format_name") ? facts.at("format_name").find(c.format) : std::string::npos,
              std::string::npos)
        << c.format;
    EXPECT_EQ(facts.count("video") ? facts.at("video") : "", c.video);
    EXPECT_EQ(facts.count("audio") > 0, c.audio);
    // A missing duration becomes -1, outside the 0.15 tolerance of every case, so the check fails
    // instead of stod throwing.
    EXPECT_NEAR(std::stod(facts.count("duration") ? facts.at("duration") : "-1"), c.seconds, 0.15);
    // Starts at -1 so that a popen failure, which leaves it untouched, fails the status check.
    int decodeStatus = -1;
    const std::string decodeErrors = CommandOutput(
        "ffmpeg -nostdin -v error -i " + ShellQuoted("file:" + output) + " -f null - 2>&1", &decodeStatus);
    EXPECT_EQ(decodeStatus, 0);
    EXPECT_EQ(decodeErrors, "");

    // Every progress line reads as the run reads it; the times grow and end at the output's
    // length, counted from the requested start.
    const auto lines = Lines(result.output);
    // -1 lets the first time, even 0, pass the growing check; after the loop it holds the last
    // time seen.
    double previous = -1;
    int progressLines = 0;
    for (const auto& line : lines) {
        if (line.find("time") == std::string::npos)
            continue;
        const auto seconds = ParseProgressChunk(line);
        // Any line containing "time" must parse, not only the usual progress lines.
        ASSERT_TRUE(seconds.has_value()) << line;
        EXPECT_GE(*seconds, previous) << line;
        previous = *seconds;
        ++progressLines;
    }
    EXPECT_GE(progressLines, 1);
    // StartOnly shows the counting: -ss 00:00:02 on a 3-second clip leaves 1 second, so the last
    // time and the file's duration must both be near 1.0.
    EXPECT_NEAR(previous, c.seconds, 0.15);
    ASSERT_GE(lines.size(), 2u);
    // The second-to-last line must be ffmpeg's final size summary and the last line the adapter's
    // own closing line, in that order.
    EXPECT_NE(lines[lines.size() - 2].find(" Lsize="), std::string::npos) << lines[lines.size() - 2];
    EXPECT_EQ(lines.back().rfind("Conversion complete: ", 0), 0u) << lines.back();
    // Each read, parsed on its own as the run parses it, gives a number or has no "time".
    for (const auto& read : result.reads) {
        // A read ends wherever the pipe split the output, so a chunk can hold part of a line;
        // every chunk containing "time" must still parse.
        if (read.find("time") != std::string::npos) {
            EXPECT_TRUE(ParseProgressChunk(read).has_value()) << read;
        }
    }
}

// The name generator names each test after its case, so case names must be unique and made of
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Profiles, EncoderAdapterConversion,
                         testing::Values(ConversionCase{"MpegFourAviWithClassicBitRates",
                                                        ClipFixture::kVideoAndAudio,
                                                        {"-vcodec", "mpeg4", "-b", "300k", "-acodec", "libmp3lame",
                                                         "-ab", "64k", "-ar", "22050"},
                                                        "out1.avi",
                                                        "avi",
                                                        "160x120",
                                                        true,
                                                        3.0},
                                         ConversionCase{"ScaledH264WithVolumeDeinterlaceBitExact",
                                                        ClipFixture::kVideoAndAudio,
                                                        {"-s", "96x72", "-vcodec", "libx264", "-acodec", "aac", "-vol",
                                                         "512", "-deinterlace", "-bitexact"},
                                                        "out2.mp4",
                                                        "mp4",
                                                        "96x72",
                                                        true,
                                                        3.0},
                                         ConversionCase{"VideoOnlyWithAudioSwitchedOff",
                                                        ClipFixture::kVideoOnly,
                                                        {"-vcodec", "mpeg4", "-an", "-vol", "300"},
                                                        "out3.mov",
                                                        "mov",
                                                        "160x120",
                                                        false,
                                                        2.0},
                                         ConversionCase{"AudioOnlyToMp3",
                                                        ClipFixture::kAudioOnly,
                                                        {"-vn", "-acodec", "libmp3lame", "-ab", "64k", "-ac", "1"},
                                                        "out4.mp3",
                                                        "mp3",
                                                        "",
                                                        true,
                                                        2.0},
                                         ConversionCase{"OddNamesBothWays",
                                                        ClipFixture::kOddName,
                                                        {"-vcodec", "mpeg4", "-acodec", "aac"},
                                                        "-out \"q\" 'x' ÄÖÜ time 5 .mp4",
                                                        "mp4",
                                                        "160x120",
                                                        true,
                                                        3.0},
                                         ConversionCase{
                                             "StartAndLength",
                                             ClipFixture::kVideoAndAudio,
                                             {"-vcodec", "mpeg4", "-acodec", "aac", "-ss", "00:00:01.0", "-t", "1"},
                                             "out6.mp4",
                                             "mp4",
                                             "160x120",
                                             true,
                                             1.0},
                                         ConversionCase{"StartOnly",
                                                        ClipFixture::kVideoAndAudio,
                                                        {"-vcodec", "mpeg4", "-an", "-ss", "00:00:02"},
                                                        "out7.avi",
                                                        "avi",
                                                        "160x120",
                                                        false,
                                                        1.0},
                                         ConversionCase{"LengthOnly",
                                                        ClipFixture::kVideoOnly,
                                                        {"-vcodec", "mpeg4", "-t", "1"},
                                                        "out8.avi",
                                                        "avi",
                                                        "160x120",
                                                        false,
                                                        1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture only for its clips and paths and calls no GetParam, so it runs once rather than
// once per profile.
TEST_F(EncoderAdapterConversion, ReportsArriveWhileEncodingNotAllAtTheEnd)
{
    // Paced to real time, the 2-second clip takes at least 2 seconds to convert: with a
    // report at least every half second, several reads must carry a "time" of their own.
    const auto result =
        RunAdapter({"-y", "-i", Path(kVideoOnly), "-vf", "realtime", "-vcodec", "mpeg4", Path("paced.avi")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Counts reads, not lines: a read holding several reports counts once, so the count shows
    // reports spread over separate pipe reads.
    int readsWithTime = 0;
    for (const auto& read : result.reads)
        readsWithTime += read.find("time=") != std::string::npos ? 1 : 0;
    // 2 seconds of paced encoding with a report at least every 0.5 seconds gives about four
    // reports before the end, hence at least 4.
    EXPECT_GE(readsWithTime, 4) << result.output;
}

}  // namespace
}  // namespace encoder_test
