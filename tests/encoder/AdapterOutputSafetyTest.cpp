// What a conversion leaves in the output folder: a file under the output's name only when
// the encode succeeded and wrote something, an earlier output kept when it did not, no
// partial file after a stop, and a final report that ends at the length written.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/PartialOutputName.h"
#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"
#include "encoder/MainProgramParse.h"

namespace encoder_test {
namespace {

namespace fs = std::filesystem;

// "time=" appears in the adapter's progress lines, so this turns true once the encode has begun
// reporting; it is passed to ReadUntil as the stop condition.
bool HasTime(const std::string& text)
{
    return text.find("time=") != std::string::npos;
}

// Reads the whole file as binary; a missing file gives an empty string.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The adapter started by a middle process that stands for the main program: killing the
// middle one is the main program dying under a running conversion.
class AdapterUnderAParent {
public:
    // argv starts with VENCORE_PATH, and pointers holds pointers into these strings plus a closing
    // null, as execv requires; they stay valid because the exec happens in the child while they
    // are still in scope.
    explicit AdapterUnderAParent(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {VENCORE_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> pointers;
        for (auto& argument : argv)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        int fds[2];
        // With O_CLOEXEC no stray copy of either end passes through other execs; dup2 gives the
        // adapter's stdout and stderr copies without that flag, so they survive its exec.
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        // parent_ is the middle process, which stands for the main program.
        parent_ = fork();
        if (parent_ == 0) {
            // The grandchild becomes the adapter, with stdout and stderr both going into the pipe.
            if (fork() == 0) {
                dup2(fds[1], STDOUT_FILENO);
                dup2(fds[1], STDERR_FILENO);
                execv(pointers[0], pointers.data());
                // Reached only if execv fails; _exit leaves without running the test process's
                // exit handlers in the copy.
                _exit(126);
            }
            // The middle process only waits and never reaps the adapter; it also keeps its own
            // copy of the write end, so the pipe reaches end of file only after both it and the
            // adapter are gone.
            for (;;)
                pause();
        }
        // The test closes its own write end, so end of file depends only on the two children.
        close(fds[1]);
        readFd_ = fds[0];
    }
    ~AdapterUnderAParent()
    {
        KillParent();
        close(readFd_);
    }
    void KillParent()
    {
        // A second call, such as the one from the destructor, does nothing once parent_ has been
        // set to -1.
        if (parent_ <= 0)
            return;
        kill(parent_, SIGKILL);
        // Reaping the middle process leaves no zombie; the adapter keeps running without its
        // parent.
        waitpid(parent_, nullptr, 0);
        parent_ = -1;
    }
    // Reads until the text shows or the adapter's output ends (the adapter has ended).
    std::string ReadUntil(const std::string& wanted)
    {
        char buffer[4096];
        // An empty wanted never matches, so the loop reads to end of file; output_ collects across
        // calls, so each call returns everything read so far.
        while (wanted.empty() || output_.find(wanted) == std::string::npos) {
            const ssize_t got = read(readFd_, buffer, sizeof buffer);
            // A return of 0 is end of file and a negative one is an error; both end the loop.
            if (got <= 0)
                break;
            output_.append(buffer, static_cast<std::size_t>(got));
        }
        return output_;
    }

private:
    pid_t parent_ = -1;
    int readFd_ = -1;
    std::string output_;
};

class EncoderAdapterOutput : public ClipFixture { };

TEST_F(EncoderAdapterOutput, IsWrittenUnderATemporaryNameUntilTheEncodeSucceeded)
{
    const std::string output = Path("temporary.avi");
    // The realtime filter slows the encode to the clip's own pace, so the file system can be
    // checked while it runs.
    RunningAdapter adapter({"-y", "-i", Path(kVideoOnly), "-vf", "realtime", "-vcodec", "mpeg4", output});
    ASSERT_TRUE(adapter.ReadUntil(HasTime)) << adapter.output();
    // While the encode runs, only the partial name exists.
    EXPECT_TRUE(fs::exists(PartialOutputName(output)));
    EXPECT_FALSE(fs::exists(output));
    ASSERT_TRUE(adapter.ReadToEnd());
    EXPECT_EQ(adapter.Wait(), 0) << adapter.output();
    // After success the output is under its final name, and the partial file is gone.
    EXPECT_TRUE(fs::exists(output));
    EXPECT_FALSE(fs::exists(PartialOutputName(output)));
}

// How an encode ends without success: "Terminate" (SIGTERM, also what the adapter gets
// when the main program dies), "KillParent" (the main program dies), "KillEncoderAlone"
// (ffmpeg dies under the adapter), "KillGroup" (the main program's Stop, SIGKILL to the
// group) and "EncoderFails" (ffmpeg refuses the options).
struct InterruptionCase {
    // Holds one of the five ways named above; the test tells them apart by string comparison.
    const char* way;
    bool earlierOutput;  // a good file lies under the output name before the run
};

// Prints the way plus "Earlier", so that failures name the case instead of showing raw bytes.
void PrintTo(const InterruptionCase& c, std::ostream* os)
{
    *os << c.way << (c.earlierOutput ? "Earlier" : "");
}

class EncoderAdapterInterrupted : public ClipFixture, public testing::WithParamInterface<InterruptionCase> { };

TEST_P(EncoderAdapterInterrupted, LeavesNothingThatLooksFinishedAndKeepsAnEarlierOutput)
{
    const auto& c = GetParam();
    // The way, the earlier flag and the pid make the output name unique per case and per test
    // process; the same marker is used to find processes whose command lines mention it.
    const std::string marker =
        std::string("interrupted-") + c.way + (c.earlierOutput ? "-earlier-" : "-") + std::to_string(getpid());
    const std::string output = Path(marker + ".avi");
    if (c.earlierOutput)
        fs::copy_file(Path(kVideoOnly), output);
    // An unknown codec makes the encoder refuse the options, so that case fails without ever
    // reporting progress.
    const std::string codec = std::string(c.way) == "EncoderFails" ? "nosuchcodec" : "mpeg4";
    const std::vector<std::string> arguments = {"-y",  "-i",  Path(kVideoAndAudio), "-vf", "realtime", "-vcodec",
                                                codec, output};

    std::string printed;
    if (std::string(c.way) == "KillParent") {
        AdapterUnderAParent adapter(arguments);
        // The middle process is killed only after progress shows, so the encode is under way; in
        // the failure message, ReadUntil("") reads the rest of the output.
        ASSERT_TRUE(HasTime(adapter.ReadUntil("time="))) << adapter.ReadUntil("");
        adapter.KillParent();
        printed = adapter.ReadUntil("");
        // When its parent dies the adapter ends as if by signal 15, and this is its last line.
        EXPECT_EQ(LastLine(printed), "Conversion stopped by signal 15.");
    } else {
        RunningAdapter adapter(arguments);
        // The refused codec never reaches a progress line, so there is nothing to wait for.
        if (std::string(c.way) != "EncoderFails") {
            ASSERT_TRUE(adapter.ReadUntil(HasTime)) << adapter.output();
            ASSERT_TRUE(fs::exists(PartialOutputName(output)));
        }
        if (std::string(c.way) == "Terminate")
            kill(adapter.pid(), SIGTERM);
        if (std::string(c.way) == "KillGroup")
            kill(-adapter.pid(), SIGKILL);
        if (std::string(c.way) == "KillEncoderAlone")
            for (pid_t pid : ProcessesMentioning(marker))
                if (pid != adapter.pid())
                    kill(pid, SIGKILL);
        ASSERT_TRUE(adapter.ReadToEnd());
        // Each way ends with a non-zero exit code.
        EXPECT_NE(adapter.Wait(), 0);
        printed = adapter.output();
    }
    // No process that mentions the marker may outlive the run, whatever the way.
    EXPECT_EQ(SurvivorsMentioning(marker), std::vector<pid_t>());

    if (c.earlierOutput)
        EXPECT_EQ(FileBytes(output), FileBytes(Path(kVideoOnly))) << "the earlier output was touched\n" << printed;
    else
        EXPECT_FALSE(fs::exists(output)) << printed;
    // Only a SIGKILL of the adapter itself may leave the partial file; the main program
    // removes it then.
    if (std::string(c.way) != "KillGroup") {
        EXPECT_FALSE(fs::exists(PartialOutputName(output))) << printed;
    }
}

// There are eight cases; KillGroup and EncoderFails run only with an earlier output, and the
// Earlier or New suffix keeps each way's two cases apart in the test names.
INSTANTIATE_TEST_SUITE_P(Ways, EncoderAdapterInterrupted,
                         testing::Values(InterruptionCase{"Terminate", false}, InterruptionCase{"Terminate", true},
                                         InterruptionCase{"KillParent", false}, InterruptionCase{"KillParent", true},
                                         InterruptionCase{"KillEncoderAlone", false},
                                         InterruptionCase{"KillEncoderAlone", true},
                                         InterruptionCase{"KillGroup", true}, InterruptionCase{"EncoderFails", true}),
                         [](const auto& info) {
                             return std::string(info.param.way) + (info.param.earlierOutput ? "Earlier" : "New");
                         });

TEST_F(EncoderAdapterOutput, WithoutOverwriteAFileThatAppearsDuringTheEncodeIsKept)
{
    const std::string output = Path("appearing.avi");
    // There is no -y, so the adapter must not replace a file that is already under the output
    // name.
    RunningAdapter adapter({"-i", Path(kVideoOnly), "-vf", "realtime", "-vcodec", "mpeg4", output});
    ASSERT_TRUE(adapter.ReadUntil(HasTime)) << adapter.output();
    // A file appears under the output name while the encode is still running.
    std::ofstream(output) << "someone else's file";
    ASSERT_TRUE(adapter.ReadToEnd());
    // The adapter exits with 1, names the clash in its last line, keeps the other file's bytes and
    // removes its own partial file.
    EXPECT_EQ(adapter.Wait(), 1) << adapter.output();
    EXPECT_NE(LastLine(adapter.output()).find("already exists"), std::string::npos) << adapter.output();
    EXPECT_EQ(FileBytes(output), "someone else's file");
    EXPECT_FALSE(fs::exists(PartialOutputName(output)));
}

struct EmptyCase {
    const char* name;
    const char* clip;
    std::vector<std::string> options;
    const char* output;
    const char* lastLine;
};

void PrintTo(const EmptyCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderAdapterEmptyOutput : public ClipFixture, public testing::WithParamInterface<EmptyCase> { };

TEST_P(EncoderAdapterEmptyOutput, IsAFailureWithAClearReason)
{
    const auto& c = GetParam();
    const std::string output = Path(c.output);
    const auto result = RunAdapter(ConversionArguments(Path(c.clip), c.options, output));
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_EQ(LastLine(result.output), c.lastLine) << result.output;
    // Neither the final name nor the partial name may remain after a run that encoded nothing.
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(PartialOutputName(output)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderAdapterEmptyOutput,
    testing::Values(EmptyCase{"StartBeyondTheEnd",
                              ClipFixture::kVideoAndAudio,
                              {"-vcodec", "mpeg4", "-ss", "00:00:05"},
                              "beyond.mp4",
                              "Nothing was encoded: the start (5 s) is at or beyond the end of the input."},
                    EmptyCase{"AudioStartBeyondTheEnd",
                              ClipFixture::kAudioOnly,
                              {"-vn", "-acodec", "libmp3lame", "-ss", "00:00:09.5"},
                              "beyond.mp3",
                              "Nothing was encoded: the start (9.5 s) is at or beyond the end of the input."},
                    EmptyCase{"ZeroLength",
                              ClipFixture::kVideoOnly,
                              {"-vcodec", "mpeg4", "-t", "0"},
                              "zero.avi",
                              "Nothing was encoded: the length is 0."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EncoderAdapterOutput, LengthInTenthsIsHonoured)
{
    const std::string output = Path("tenths.mp4");
    // A 4.5-second cut of a five-second clip must give a file within 0.05 s of that length and a
    // final report of exactly 4.5.
    const auto result =
        RunAdapter({"-y", "-i", Path(kFiveSeconds), "-vcodec", "mpeg4", "-acodec", "aac", "-t", "4.5", output});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NEAR(MediaSeconds(output), 4.5, 0.05);
    EXPECT_EQ(FinalReportSeconds(result.output), std::optional<double>(4.5)) << result.output;
}

struct WrittenLengthCase {
    const char* name;
    const char* clip;
    std::vector<std::string> options;
    const char* output;
    std::optional<double> asked;  // the length the run was asked for; none: the file holds less
};

void PrintTo(const WrittenLengthCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderAdapterFinalReport : public ClipFixture, public testing::WithParamInterface<WrittenLengthCase> { };

TEST_P(EncoderAdapterFinalReport, GivesTheLengthAskedForOrElseTheLengthWritten)
{
    // ffmpeg's own last report lags the file's end by the frames still in the encoder's
    // queue (an H.264 output of 2 s reported 1.88), and containers round the file's length
    // to their own grid (an MPEG program stream of 3 s holds 2.97): either way the run
    // would end short of 100 %. A run that wrote what it was asked for reports exactly that
    // length, the one the main program measures against; one whose file holds less reports
    // what the file holds.
    const auto& c = GetParam();
    const std::string output = Path(c.output);
    const auto result = RunAdapter(ConversionArguments(Path(c.clip), c.options, output));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const auto reported = FinalReportSeconds(result.output);
    ASSERT_TRUE(reported.has_value()) << result.output;
    if (c.asked) {
        // A run that wrote the asked length reports exactly that value, and the file may differ by
        // up to 0.1 s, which covers the 2.97 s program stream.
        EXPECT_DOUBLE_EQ(*reported, *c.asked) << result.output;
        EXPECT_NEAR(*reported, MediaSeconds(output), 0.1) << result.output;
    } else {
        // Without an asked length, the report follows the file to within 0.011 s and stays under
        // 1.5 s, since the trim filter keeps about one second.
        EXPECT_NEAR(*reported, MediaSeconds(output), 0.011) << result.output;
        EXPECT_LT(*reported, 1.5) << result.output;
    }
}

// The asked lengths are whole-clip lengths, except the cut from a start: 1.5 s into the
// five-second clip leaves 5 - 1.5 = 3.5 s.
INSTANTIATE_TEST_SUITE_P(
    Outputs, EncoderAdapterFinalReport,
    testing::Values(WrittenLengthCase{"VideoOnlyH264",
                                      ClipFixture::kVideoOnly,
                                      {"-vcodec", "libx264", "-pix_fmt", "yuv420p", "-an"},
                                      "h264_video_only.mp4",
                                      2.0},
                    WrittenLengthCase{"H264WithAudio",
                                      ClipFixture::kVideoAndAudio,
                                      {"-vcodec", "libx264", "-pix_fmt", "yuv420p", "-acodec", "aac"},
                                      "h264_audio.mp4",
                                      3.0},
                    WrittenLengthCase{"VideoOnlyH264FromAStart",
                                      ClipFixture::kFiveSeconds,
                                      {"-vcodec", "libx264", "-pix_fmt", "yuv420p", "-an", "-ss", "00:00:01.5"},
                                      "h264_from_start.mkv",
                                      3.5},
                    WrittenLengthCase{"MpegProgramStream",
                                      ClipFixture::kVideoAndAudio,
                                      {"-vcodec", "mpeg2video", "-acodec", "mp2"},
                                      "program.mpg",
                                      3.0},
                    WrittenLengthCase{"CutShortByAFilter",
                                      ClipFixture::kVideoOnly,
                                      {"-vcodec", "libx264", "-pix_fmt", "yuv420p", "-an", "-vf", "trim=duration=1"},
                                      "h264_trimmed.mp4",
                                      std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct HostileCase {
    const char* name;
    std::vector<std::string> options;  // "<dir>" stands for the clip directory
    const char* refusedWord;
    const char* wouldWrite;  // a file the options ask for, in the clip directory, or ""
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderAdapterHostileProfile : public ClipFixture, public testing::WithParamInterface<HostileCase> { };

TEST_P(EncoderAdapterHostileProfile, IsRefusedBeforeAnythingIsWritten)
{
    const auto& c = GetParam();
    // Only the first "<dir>" is replaced, and every option below holds at most one.
    auto expand = [](std::string text) {
        if (const auto at = text.find("<dir>"); at != std::string::npos)
            text.replace(at, 5, Dir());
        return text;
    };
    const std::string output = Path(std::string("hostile-") + c.name + ".avi");
    std::vector<std::string> arguments = {"-y", "-i", Path(kVideoAndAudio)};
    for (const auto& option : c.options)
        arguments.push_back(expand(option));
    arguments.push_back(output);
    const auto result = RunAdapter(arguments);
    EXPECT_EQ(result.exitCode, 1);
    // The output is exactly the refusal line, so nothing else is printed before the refusal.
    EXPECT_EQ(result.output, "Option \"" + expand(c.refusedWord) + "\" is not allowed in a profile.\n");
    EXPECT_FALSE(fs::exists(output));
    EXPECT_FALSE(fs::exists(PartialOutputName(output)));
    // An empty wouldWrite means the options name no file in the clip folder, as with the network,
    // tee and movie cases, so there is nothing more to check.
    if (*c.wouldWrite) {
        EXPECT_FALSE(fs::exists(expand(c.wouldWrite)));
    }
}

// The refused word is either the offending option itself or the whole option value that holds it,
// such as a full filter graph or a file: address.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderAdapterHostileProfile,
    testing::Values(
        HostileCase{"ExtraOutputFile", {"-vcodec", "mpeg4", "<dir>/extra.avi"}, "<dir>/extra.avi", "<dir>/extra.avi"},
        HostileCase{"StatisticsFile", {"-vstats_file", "<dir>/stats.log"}, "-vstats_file", "<dir>/stats.log"},
        HostileCase{"FileUrl", {"-an", "file:<dir>/copy.avi"}, "file:<dir>/copy.avi", "<dir>/copy.avi"},
        HostileCase{"NetworkAddress", {"-f", "mpegts", "tcp://127.0.0.1:9"}, "tcp://127.0.0.1:9", ""},
        HostileCase{"TeeMuxer", {"-f", "tee", "-map", "0"}, "tee", ""},
        HostileCase{"MovieFilter",
                    {"-vf", "movie=<dir>/video_only.avi[m];[in][m]overlay"},
                    "movie=<dir>/video_only.avi[m];[in][m]overlay",
                    ""},
        HostileCase{"AmovieInAComplexGraph",
                    {"-filter_complex", "amovie=<dir>/audio_only.mp3"},
                    "amovie=<dir>/audio_only.mp3",
                    ""},
        HostileCase{"MetadataWrittenToAFile",
                    {"-af", "ametadata=mode=print:file=<dir>/meta.txt"},
                    "ametadata=mode=print:file=<dir>/meta.txt",
                    "<dir>/meta.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace encoder_test
