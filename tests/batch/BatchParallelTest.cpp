// clipvane-batch spread by GNU parallel the way the README shows it: two jobs at once on
// this machine, one clip per job, the real encoder, and the JSON lines of all jobs read as
// one report.
#include "encoder/AdapterRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using encoder_test::CommandOutput;
using encoder_test::Lines;
using encoder_test::MediaSeconds;
using encoder_test::ShellQuoted;

namespace {

// The value of a string field of one JSON line, escapes undone; nullopt when absent.
// Enough for what the report writes: \" \\ \n \r \t and \u00XX.
std::optional<std::string> JsonText(const std::string& line, const std::string& key)
{
    // Looks only for the first "key":" with an opening quote, so a key whose value is null or a
    // number yields nullopt, as for a missing output.
    const std::string opening = "\"" + key + "\":\"";
    auto at = line.find(opening);
    if (at == std::string::npos)
        return std::nullopt;
    std::string value;
    // Copies characters up to the first unescaped quote; a line cut short ends the value at the
    // line's end.
    for (at += opening.size(); at < line.size() && line[at] != '"'; ++at) {
        if (line[at] != '\\') {
            value += line[at];
            continue;
        }
        // line.at throws when the backslash is the last character.
        const char escaped = line.at(++at);
        switch (escaped) {
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 't': value += '\t'; break;
        case 'u':
            value += static_cast<char>(std::stoi(line.substr(at + 1, 4), nullptr, 16));
            at += 4;
            break;
        default: value += escaped;
        }
    }
    return value;
}

// The value of a number field of one JSON line; NaN when absent or null.
double JsonNumber(const std::string& line, const std::string& key)
{
    // atof reads the digits right after the colon; NaN for null or absent makes any EXPECT_NEAR on
    // it fail.
    const std::string opening = "\"" + key + "\":";
    const auto at = line.find(opening);
    if (at == std::string::npos || line.compare(at + opening.size(), 4, "null") == 0)
        return std::nan("");
    return std::atof(line.c_str() + at + opening.size());
}

std::string FirstVideoCodec(const std::string& file)
{
    // ffprobe's codec name for the first video stream, with stderr dropped; empty when the file
    // has no video stream or cannot be read.
    std::string codec = CommandOutput("ffprobe -v error -select_streams v:0 -show_entries stream=codec_name "
                                      "-of csv=p=0 " +
                                      ShellQuoted(file) + " 2>/dev/null");
    // Trailing line ends are stripped so the result compares directly with "h264".
    while (!codec.empty() && (codec.back() == '\n' || codec.back() == '\r'))
        codec.pop_back();
    return codec;
}

class BatchParallel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Named by process id so concurrent runs never share folders; removed first in case an
        // earlier run left it behind.
        root = fs::temp_directory_path() / ("clipvane-parallel-test-" + std::to_string(getpid()));
        fs::remove_all(root);
        programDir = root / "program";
        clipDir = root / "clips";
        outDir = root / "out";
        // parallel-home becomes PARALLEL_HOME for parallel below, keeping its own files inside
        // root.
        for (const fs::path& dir : {programDir / "Profiles", clipDir, outDir, root / "parallel-home"})
            fs::create_directories(dir);
        fs::copy_file(BATCH_PATH, programDir / "clipvane-batch");
        // The real encoder this time, under the name the batch program starts.
        fs::copy_file(VENCORE_PATH, programDir / "vencore.dll");
        for (const auto& entry : fs::directory_iterator(fs::path(CLIPVANE_SOURCE_DIR) / "profiles"))
            fs::copy_file(entry.path(), programDir / "Profiles" / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(root); }

    // A clip of `seconds` at 160x120, with a tone when `audio`.
    std::string MakeClip(const std::string& name, int seconds, bool audio)
    {
        const std::string path = (clipDir / name).string();
        const std::string length = std::to_string(seconds);
        // A 25 fps test pattern from ffmpeg's lavfi source; with audio, a 440 Hz tone is added as
        // AAC, and -shortest ends the file with the shorter stream.
        std::string command =
            "ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi -i testsrc=size=160x120:rate=25:"
            "duration=" +
            length;
        if (audio)
            command += " -f lavfi -i sine=frequency=440:duration=" + length + " -c:a aac -shortest";
        command += " -c:v mpeg4 " + ShellQuoted(path) + " 2>&1";
        int status = -1;
        const std::string said = CommandOutput(command, &status);
        // A failed ffmpeg fails the test, but the path is returned all the same.
        EXPECT_EQ(status, 0) << said;
        return path;
    }

    fs::path root, programDir, clipDir, outDir;
};

TEST_F(BatchParallel, TwoLocalJobsConvertEveryClipAndReportOneJsonLineEach)
{
    // A missing parallel fails the test rather than skipping it.
    ASSERT_EQ(std::system("command -v parallel >/dev/null"), 0)
        << "GNU parallel is missing: run scripts/install-deps.sh";
    // Blanks, quotes and a new container type go through parallel's quoting as well.
    const std::map<std::string, std::pair<std::string, int>> clips = {
        {MakeClip("one.avi", 1, false), {"one.mp4", 1}},
        {MakeClip("second take.mkv", 2, true), {"second take.mp4", 2}},
        {MakeClip("it's \"three\".mp4", 3, true), {"it's \"three\".mp4", 3}},
    };

    std::string inputs;
    for (const auto& [input, expected] : clips)
        inputs += " " + ShellQuoted(input);
    const fs::path report = root / "report.json";
    const fs::path progress = root / "progress.txt";
    // -q has parallel quote each argument, -j2 runs two jobs at once and ::: gives one job per
    // input; stdout collects the JSON lines, stderr the progress and summaries, and stdin is
    // empty.
    const std::string command = "PARALLEL_HOME=" + ShellQuoted((root / "parallel-home").string()) +
        " parallel --will-cite -q -j2 " + ShellQuoted((programDir / "clipvane-batch").string()) +
        " --json -p 'MP4 - H.264 + AAC' -o " + ShellQuoted(outDir.string()) + " :::" + inputs + " >" +
        ShellQuoted(report.string()) + " 2>" + ShellQuoted(progress.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    // Read before the assertions so every failure message can show what the jobs printed.
    const std::string said = CommandOutput("cat " + ShellQuoted(progress.string()));
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;

    const std::vector<std::string> lines = Lines(CommandOutput("cat " + ShellQuoted(report.string())));
    ASSERT_EQ(lines.size(), clips.size()) << said;
    std::vector<std::string> reported;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::optional<std::string> input = JsonText(line, "input");
        const std::optional<std::string> output = JsonText(line, "output");
        ASSERT_TRUE(input && output);
        // The reported input must equal a key of clips exactly, so names pass through parallel and
        // the program unchanged; a .mkv input is expected to become .mp4, and the .mp4 input keeps
        // its name.
        const auto clip = clips.find(*input);
        ASSERT_NE(clip, clips.end());
        reported.push_back(*input);
        const auto& [outputName, seconds] = clip->second;

        EXPECT_EQ(JsonText(line, "status"), "Complete");
        EXPECT_EQ(*output, (outDir / outputName).string());
        // The reported length must be within 0.1 s of the clip, and the file's measured length
        // below within 0.2 s.
        EXPECT_NEAR(JsonNumber(line, "length"), seconds, 0.1);
        EXPECT_GE(JsonNumber(line, "seconds"), 0);
        EXPECT_EQ(JsonText(line, "error"), std::nullopt);

        EXPECT_EQ(FirstVideoCodec(*output), "h264");
        EXPECT_NEAR(MediaSeconds(*output), seconds, 0.2);
    }
    // Sorting puts equal names side by side, so adjacent_find finds any duplicate; with the line
    // count checked above, each clip appears exactly once.
    std::sort(reported.begin(), reported.end());
    EXPECT_TRUE(std::adjacent_find(reported.begin(), reported.end()) == reported.end()) << "a clip was reported twice";

    // The outputs and nothing else: no partial file of any job is left behind.
    std::vector<std::string> written;
    // Only the three outputs, sorted because directory order is unspecified.
    for (const auto& entry : fs::directory_iterator(outDir))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"it's \"three\".mp4", "one.mp4", "second take.mp4"}));
    // Each job ends with its own summary.
    std::size_t summaries = 0;
    // Each job converts one clip, so each summary starts "1 converted, 0 failed, 0 stopped in ";
    // the bool adds as 0 or 1.
    for (const std::string& line : Lines(said))
        summaries += line.rfind("1 converted, 0 failed, 0 stopped in ", 0) == 0;
    EXPECT_EQ(summaries, clips.size()) << said;
}

}  // namespace
