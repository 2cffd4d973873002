#include "tasks/ProbeParse.h"
#include "tasks/TimeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kPath = "/tmp/clips/a.avi";

// Reports as the encoder prints them (captured from vencore.dll and older encoders).
const std::string kVideoAndAudio =
    "Input #0, avi, from '/tmp/clips/a.avi':\n"
    "  Duration: 00:00:01.02, start: 0.000000, bitrate: 846 kb/s\n"
    "    Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 320x240 [SAR 1:1 DAR 4:3], 25 fps, 394 kb/s\n"
    "    Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n";

struct ParseCase {
    const char* name;
    std::string text;
    std::string path;
    std::string length;
    std::string size;
};

TEST(ProbeParse, CutsLengthAndFrameSizeFromCapturedReports)
{
    const std::vector<ParseCase> cases = {
        {"video and audio", kVideoAndAudio, kPath, "00:00:01.02", " 320x240 [SAR 1:1 DAR 4:3]"},
        {"classic report",
         "Input #0, avi, from '/tmp/clips/a.avi':\n"
         "  Duration: 00:01:23.45, start: 0.000000, bitrate: 1234 kb/s\n"
         "    Stream #0.0: Video: mpeg4, yuv420p, 640x480 [PAR 1:1 DAR 4:3], 25.00 tb(r)\n",
         kPath, "00:01:23.45", " 640x480 [PAR 1:1 DAR 4:3]"},
        {"length unknown",
         "Input #0, mpegts, from '/tmp/clips/a.avi':\n"
         "  Duration: N/A, bitrate: N/A\n"
         "    Stream #0:0: Video: mpeg2video, yuv420p, 720x576, 25 fps\n",
         kPath, "N/A", " 720x576"},
        // No video stream: the third comma field after the duration line counts.
        {"audio only",
         "Input #0, mpeg, from '/tmp/clips/a.avi':\n"
         "  Duration: 00:00:01.99, start: 0.500000, bitrate: 396 kb/s\n"
         "    Stream #0:0: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n",
         kPath, "00:00:01.99", " 44100 Hz"},
        // The path in the report is the one passed, so "Video" in a folder name
        // before it is never taken for the stream.
        {"Video in the path",
         "Input #0, avi, from '/home/me/Video, old/a.avi':\n"
         "  Duration: 00:00:05.00, start: 0.000000, bitrate: 100 kb/s\n"
         "    Stream #0:0: Video: h264, yuv420p, 1280x720, 30 fps\n",
         "/home/me/Video, old/a.avi", "00:00:05.00", " 1280x720"},
        {"nothing but an error", "/tmp/clips/a.avi: No such file or directory\n", kPath, "", ""},
        {"empty output", "", kPath, "", ""},
        // Without the path the first length-of-path minus one characters are skipped.
        {"path missing", std::string(15, 'x') + "Duration: 00:00:02.00, a, b, Video: c, d, 8x8, e", kPath,
         "00:00:02.00", " 8x8"},
    };
    for (const ParseCase& c : cases) {
        const ProbeResult result = ParseProbeOutput(c.text, c.path);
        EXPECT_EQ(result.length, c.length) << c.name;
        EXPECT_EQ(result.size, c.size) << c.name;
    }
}

TEST(ProbeParse, LengthTextsReadAsSeconds)
{
    EXPECT_DOUBLE_EQ(ParseTime(ParseProbeOutput(kVideoAndAudio, kPath).length), 1.02);
    const std::string unknown = "from '" + kPath + "':\n  Duration: N/A, bitrate: N/A\n";
    EXPECT_EQ(ParseTime(ParseProbeOutput(unknown, kPath).length), -1);
}

}  // namespace
