// Stopping vencore.dll mid-conversion leaves no encoder behind, and every error ends it
// promptly with a clear last line and a non-zero status.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/PartialOutputName.h"
#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"

namespace encoder_test {
namespace {

// How the conversion is stopped: "KillGroup" (as the main program stops it),
// "KillAdapterAlone", "KillEncoderAlone" (ffmpeg dies under the adapter) or "Terminate"
// (SIGTERM, which the adapter passes on to ffmpeg).
class EncoderAdapterStop : public ClipFixture, public testing::WithParamInterface<std::string> { };

TEST_P(EncoderAdapterStop, LeavesNoEncoderBehind)
{
    // The realtime filter paces the conversion to the clip's own speed, so it is surely
    // still running when it is stopped.
    const std::string way = GetParam();
    const std::string marker = "stop-" + way + "-" + std::to_string(getpid());
    const std::string output = Path(marker + ".avi");
    RunningAdapter adapter({"-y", "-i", Path(kVideoAndAudio), "-vf", "realtime", "-vcodec", "mpeg4", output});
    ASSERT_TRUE(adapter.ReadUntil([](const std::string& text) { return text.find("time=") != std::string::npos; }))
        << adapter.output();
    ASSERT_GE(ProcessesMentioning(marker).size(), 2u) << "the adapter and ffmpeg should both be running";

    if (way == "KillGroup") {
        kill(-adapter.pid(), SIGKILL);
    } else if (way == "KillAdapterAlone") {
        kill(adapter.pid(), SIGKILL);
    } else if (way == "KillEncoderAlone") {
        for (pid_t pid : ProcessesMentioning(marker))
            if (pid != adapter.pid())
                kill(pid, SIGKILL);
    } else {
        kill(adapter.pid(), SIGTERM);
    }
    // The caller's pipe must end: no child may hold it open.
    EXPECT_TRUE(adapter.ReadToEnd());
    const int status = adapter.Wait();
    EXPECT_EQ(SurvivorsMentioning(marker), std::vector<pid_t>());
    // Nothing that looks finished; the partial file may stay only when the adapter itself
    // was killed outright, and then whoever killed it removes it.
    EXPECT_FALSE(std::filesystem::exists(output));
    if (way == "Terminate" || way == "KillEncoderAlone") {
        EXPECT_FALSE(std::filesystem::exists(PartialOutputName(output)));
    }

    if (way == "Terminate") {
        EXPECT_EQ(status, 128 + SIGTERM);
        EXPECT_EQ(LastLine(adapter.output()), "Conversion stopped by signal 15.");
    } else if (way == "KillEncoderAlone") {
        // A conversion that did not end well is never reported as done.
        EXPECT_EQ(status, 1);
        EXPECT_EQ(LastLine(adapter.output()), "ffmpeg was ended by signal 9.");
    } else {
        EXPECT_EQ(status, 128 + SIGKILL);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EncoderAdapterStop,
                         testing::Values("KillGroup", "KillAdapterAlone", "KillEncoderAlone", "Terminate"),
                         [](const auto& info) { return info.param; });

struct ErrorCase {
    const char* name;
    std::vector<std::string> arguments;  // "<dir>" stands for the clip directory
    std::vector<std::string> environment;
    const char* lastLineHolds;
    bool oneLine;  // the adapter's own check: nothing but the reason
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderAdapterErrors : public ClipFixture, public testing::WithParamInterface<ErrorCase> { };

TEST_P(EncoderAdapterErrors, EndWithAClearLastLine)
{
    const auto& c = GetParam();
    std::ofstream(Path("junk.avi")) << "this is no video";
    std::filesystem::create_directories(Path("folder.avi"));
    if (!std::filesystem::exists(Path("fifo.avi"))) {
        ASSERT_EQ(mkfifo(Path("fifo.avi").c_str(), 0600), 0);
    }
    std::vector<std::string> arguments;
    for (std::string argument : c.arguments) {
        if (const auto at = argument.find("<dir>"); at != std::string::npos)
            argument.replace(at, 5, Dir());
        arguments.push_back(argument);
    }
    const auto result = RunAdapter(arguments, c.environment);
    EXPECT_NE(result.exitCode, 0) << result.output;
    EXPECT_NE(result.exitCode, -1) << "did not end";
    EXPECT_NE(LastLine(result.output).find(c.lastLineHolds), std::string::npos) << result.output;
    if (c.oneLine) {
        EXPECT_EQ(result.output, LastLine(result.output) + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderAdapterErrors,
    testing::Values(
        ErrorCase{"ProbeMissingInput", {"-i", "<dir>/missing.avi"}, {}, "missing.avi: No such file or directory", true},
        ErrorCase{"ProbeUnreadableInput", {"-i", "<dir>/junk.avi"}, {}, "junk.avi: Invalid data found", true},
        ErrorCase{"ProbeDirectory", {"-i", "<dir>/folder.avi"}, {}, "folder.avi: Is a directory", true},
        ErrorCase{"ProbeNamedPipeDoesNotWait", {"-i", "<dir>/fifo.avi"}, {}, "fifo.avi: not a regular file", true},
        ErrorCase{"ConvertNamedPipeDoesNotWait",
                  {"-y", "-i", "<dir>/fifo.avi", "<dir>/out.mp4"},
                  {},
                  "fifo.avi: not a regular file",
                  true},
        ErrorCase{"OutputNamedPipeDoesNotWait",
                  {"-y", "-i", "<dir>/video_only.avi", "-f", "avi", "<dir>/fifo.avi"},
                  {},
                  "fifo.avi: not a regular file",
                  true},
        ErrorCase{"ProbeDevice", {"-i", "/dev/zero"}, {}, "/dev/zero: not a regular file", true},
        ErrorCase{"ProbeWithoutFfprobe",
                  {"-i", "<dir>/video_only.avi"},
                  {"PATH=/nonexistent"},
                  "Cannot start ffprobe: No such file or directory",
                  true},
        ErrorCase{"ConvertMissingInput",
                  {"-y", "-i", "<dir>/missing.avi", "<dir>/out.mp4"},
                  {},
                  "missing.avi: No such file or directory",
                  true},
        ErrorCase{
            "ConvertUnreadableInput", {"-y", "-i", "<dir>/junk.avi", "<dir>/out.mp4"}, {}, "Invalid data found", false},
        ErrorCase{"OutputDirectoryMissing",
                  {"-y", "-i", "<dir>/video_only.avi", "<dir>/no/such/dir/out.mp4"},
                  {},
                  "cannot write to directory",
                  true},
        ErrorCase{"OutputDirectoryIsAFile",
                  {"-y", "-i", "<dir>/video_only.avi", "<dir>/junk.avi/out.mp4"},
                  {},
                  "Not a directory",
                  true},
        ErrorCase{"UnknownCodec",
                  {"-y", "-i", "<dir>/video_only.avi", "-vcodec", "nosuchcodec", "<dir>/out.mp4"},
                  {},
                  "Unknown encoder 'nosuchcodec'",
                  false},
        ErrorCase{"WithoutFfmpeg",
                  {"-y", "-i", "<dir>/video_only.avi", "<dir>/out.mp4"},
                  {"PATH=/nonexistent"},
                  "Cannot start ffmpeg: No such file or directory",
                  false},
        ErrorCase{"SwitchWithoutValue",
                  {"-y", "-i", "<dir>/video_only.avi", "-s", "<dir>/out.mp4"},
                  {},
                  "Missing argument for option 's'.",
                  true},
        ErrorCase{"OutputIsTheInputSpelledOtherwise",
                  {"-y", "-i", "<dir>/video_only.avi", "-an", "<dir>/./video_only.avi"},
                  {},
                  "the output file is the input file",
                  true},
        ErrorCase{"ExistingOutputWithoutOverwrite",
                  {"-i", "<dir>/video_only.avi", "-an", "<dir>/junk.avi"},
                  {},
                  "already exists",
                  false},
        ErrorCase{"NoArguments", {}, {}, "No input file given", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncoderAdapterErrors, RefusedOutputLeavesTheInputAlone)
{
    const auto sizeBefore = std::filesystem::file_size(Path(kVideoOnly));
    RunAdapter({"-y", "-i", Path(kVideoOnly), "-an", Dir() + "/./" + kVideoOnly});
    EXPECT_EQ(std::filesystem::file_size(Path(kVideoOnly)), sizeBefore);
    int status = -1;
    CommandOutput("ffprobe -v error " + ShellQuoted("file:" + Path(kVideoOnly)) + " 2>&1", &status);
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace encoder_test
