// clipvane-batch as a user runs it: in a program directory of its own (the program,
// the encoder and the shipped profiles), on clips made for the test, with the real
// encoder. Exit statuses, messages, the JSON report, the profile choice, the output
// policy and a stop by SIGINT.
#include "encoder/AdapterRunner.h"
#include "encoder/ClipFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using encoder_test::Lines;
using encoder_test::MediaSeconds;
using encoder_test::ShellQuoted;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the program: status is its exit code, or -1 when it did not exit normally; out and
// err are what it wrote to stdout and stderr.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Each test gets a fresh root holding a program directory, laid out with the built program, the
// encoder under the name vencore.dll and a Profiles folder copied from the source profiles, plus
// an empty output directory.
class BatchProgram : public encoder_test::ClipFixture {
protected:
    void SetUp() override
    {
        // The process id and the test name keep the roots of concurrent test processes and of
        // different tests apart.
        root = fs::temp_directory_path() /
            ("clipvane-batch-test-" + std::to_string(getpid()) + "-" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same name left, since fs::copy_file with default
        // options fails when the target already exists.
        fs::remove_all(root);
        programDir = root / "program";
        outDir = root / "out";
        fs::create_directories(programDir / "Profiles");
        fs::create_directories(outDir);
        fs::copy_file(BATCH_PATH, programDir / "clipvane-batch");
        fs::copy_file(VENCORE_PATH, programDir / "vencore.dll");
        for (const auto& entry : fs::directory_iterator(fs::path(CLIPVANE_SOURCE_DIR) / "profiles"))
            fs::copy_file(entry.path(), programDir / "Profiles" / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the program through the shell with every argument quoted, stdin from /dev/null and both
    // output streams sent to files under root, which are read back afterwards.
    Result Run(const std::vector<std::string>& arguments)
    {
        // A supervisor that ignores SIGCHLD, a setting that outlives exec, stands for the parent
        // where asked.
        std::string command = ignoreChildSignals ? "exec bash -c 'trap \"\" CHLD; exec \"$0\" \"$@\"' " : "exec ";
        command += ShellQuoted((programDir / "clipvane-batch").string());
        for (const std::string& argument : arguments)
            command += " " + ShellQuoted(argument);
        command += " >" + ShellQuoted((root / "stdout").string()) + " 2>" + ShellQuoted((root / "stderr").string()) +
            " </dev/null";
        // std::system returns a wait status, not the exit code, hence the WIFEXITED and
        // WEXITSTATUS decoding below.
        const int status = std::system(command.c_str());
        Result result;
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadAll(root / "stdout");
        result.err = ReadAll(root / "stderr");
        return result;
    }

    // Sorted names, so comparisons do not depend on the order the directory lists them in.
    std::vector<std::string> OutputFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(outDir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root, programDir, outDir;
    // Set by a test before Run to start the program under a parent that ignores SIGCHLD.
    bool ignoreChildSignals = false;
};

TEST_F(BatchProgram, UsageAndSetupErrorsNameTheProblemAndExitWithTwo)
{
    const std::string clip = Path(kVideoOnly);
    // A .vcp file whose text is no profile at all, for the first case.
    std::ofstream(root / "hello.vcp") << "hello\n";
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-p", (root / "hello.vcp").string(), "-o", outDir.string(), clip}, "not a profile: "},
        {{"--frobnicate", clip}, "unknown option '--frobnicate'"},
        {{"-p", "No Such Profile", "-o", outDir.string(), clip}, "unknown profile 'No Such Profile'"},
        {{"-p", "/nowhere/x.vcp", "-o", outDir.string(), clip}, "no profile file /nowhere/x.vcp"},
        {{"-o", outDir.string()}, "no inputs"},
        {{"-o", (root / "missing").string(), clip}, "does not exist"},
        {{"-j", "0", clip}, "--jobs needs a whole number"},
    };
    // Each case must exit with 2, name its problem on stderr and print nothing on stdout.
    for (const auto& c : cases) {
        const Result result = Run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
    // None of the rejected runs left a file in the output directory.
    EXPECT_TRUE(OutputFiles().empty());

    // Removing the encoder comes last, because every later run in this test would otherwise fail
    // on it too.
    fs::remove(programDir / "vencore.dll");
    const Result noEncoder = Run({"-o", outDir.string(), clip});
    EXPECT_EQ(noEncoder.status, 2);
    EXPECT_NE(noEncoder.err.find("no encoder"), std::string::npos) << noEncoder.err;
}

TEST_F(BatchProgram, HelpVersionAndTheCatalogue)
{
    const Result help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: clipvane-batch"), std::string::npos);
    const Result version = Run({"--version"});
    EXPECT_EQ(version.out, std::string("clipvane-batch ") + CLIPVANE_VERSION + "\n");

    const Result list = Run({"--list-profiles"});
    EXPECT_EQ(list.status, 0);
    const auto lines = Lines(list.out);
    // The catalogue lists one profile per line as index, name and extension separated by tabs,
    // starting at index 0.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "0\tAudio - AAC (M4A)\t.m4a");
    EXPECT_NE(list.out.find("\tMP4 - H.264 + AAC\t.mp4"), std::string::npos);
    EXPECT_NE(list.out.find("\tWebM - VP9 + Opus\t.webm"), std::string::npos);
}

TEST_F(BatchProgram, TheProfileByNameByPathAndByTheStoredChoice)
{
    const std::string clip = Path(kVideoAndAudio);
    // By name, letter case ignored.
    EXPECT_EQ(Run({"-q", "-p", "webm - vp9 + opus", "-o", outDir.string(), clip}).status, 0);
    // By path, from anywhere.
    const fs::path ownProfile = root / "mine.vcp";
    fs::copy_file(programDir / "Profiles" / "QuickTime MOV - H.264 + AAC.vcp", ownProfile);
    EXPECT_EQ(Run({"-q", "--profile=" + ownProfile.string(), "-o", outDir.string(), clip}).status, 0);
    // The window's stored choice: the third profile of the catalogue.
    const auto catalogue = Lines(Run({"--list-profiles"}).out);
    // Profile=2 is a zero-based index, so it picks the third catalogue line; the stored Output
    // Path stands in for -o, which this run leaves out.
    std::ofstream(programDir / "Preferences.ini") << "[Main]\r\nProfile=2\r\nOutput Path=" << outDir.string() << "\r\n";
    // The extension is the last tab-separated field of that catalogue line, e.g. ".mkv" from
    // "2\tSome name\t.mkv".
    const std::string storedExt = catalogue.at(2).substr(catalogue.at(2).rfind('\t') + 1);
    EXPECT_EQ(Run({"-q", clip}).status, 0);
    const std::string before = ReadAll(programDir / "Preferences.ini");

    // One output per run: the stored profile's extension, .mov from the copied QuickTime profile
    // and .webm from the named one.
    std::vector<std::string> expected{"video_audio" + storedExt, "video_audio.mov", "video_audio.webm"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(OutputFiles(), expected);
    // The three-second clip must keep its length within 0.2 s.
    EXPECT_NEAR(MediaSeconds((outDir / "video_audio.webm").string()), 3.0, 0.2);
    // Preferences.ini is read, never written.
    EXPECT_EQ(ReadAll(programDir / "Preferences.ini"), before);
}

TEST_F(BatchProgram, ABrokenInputAmongGoodOnesFailsAloneAndEndsWithOne)
{
    const fs::path broken = root / "broken.avi";
    std::ofstream(broken) << "this is no video";
    // Two jobs, so the broken input is converted alongside a good one.
    const Result result = Run({"--json", "-j", "2", "-p", "MP4 - H.264 + AAC", "-o", outDir.string(),
                               Path(kVideoAndAudio), broken.string(), Path(kVideoOnly)});
    EXPECT_EQ(result.status, 1) << result.err;
    const auto lines = Lines(result.out);
    // One JSON line per input, whatever its outcome.
    ASSERT_EQ(lines.size(), 3u) << result.out;
    int failed = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_NE(line.find("\"seconds\":"), std::string::npos);
        if (line.find("\"status\":\"Failed\"") != std::string::npos) {
            ++failed;
            EXPECT_NE(line.find("broken.avi"), std::string::npos);
            EXPECT_NE(line.find("\"error\":\""), std::string::npos);
        } else {
            EXPECT_NE(line.find("\"status\":\"Complete\""), std::string::npos);
        }
    }
    EXPECT_EQ(failed, 1);
    // The summary on stderr counts the outcomes.
    EXPECT_NE(result.err.find("2 converted, 1 failed, 0 stopped in "), std::string::npos) << result.err;
    // Outputs take the input's stem and the profile's extension; the broken input leaves no file.
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"video_audio.mp4", "video_only.mp4"}));
    EXPECT_NEAR(MediaSeconds((outDir / "video_audio.mp4").string()), 3.0, 0.2);
    EXPECT_NEAR(MediaSeconds((outDir / "video_only.mp4").string()), 2.0, 0.2);
}

TEST_F(BatchProgram, UnderAParentThatIgnoresChildSignalsABrokenInputStillFails)
{
    ignoreChildSignals = true;
    const fs::path broken = root / "broken.avi";
    std::ofstream(broken) << "this is no video";
    const Result result =
        Run({"--json", "-p", "MKV - H.264 + AAC (quality)", "-o", outDir.string(), Path(kVideoOnly), broken.string()});
    EXPECT_EQ(result.status, 1) << result.err;
    const auto lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 2u) << result.out;
    EXPECT_NE(lines[0].find("\"status\":\"Complete\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("broken.avi"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"status\":\"Failed\""), std::string::npos) << lines[1];
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"video_only.mkv"});
}

TEST_F(BatchProgram, AProfileWhoseTypeWritesOtherFilesFailsWithTheEncodersReason)
{
    std::string profile = ReadAll(programDir / "Profiles" / "MKV - H.264 + AAC (quality).vcp");
    // 8 is the length of "Type=mkv"; if the shipped profile lacks that text, find gives npos and
    // replace throws std::out_of_range.
    profile.replace(profile.find("Type=mkv"), 8, "Type=m3u8");
    // Written in binary mode so the profile's bytes, line ends included, stay as read.
    std::ofstream(root / "playlist.vcp", std::ios::binary) << profile;
    const Result result =
        Run({"--json", "-p", (root / "playlist.vcp").string(), "-o", outDir.string(), Path(kVideoOnly)});
    EXPECT_EQ(result.status, 1) << result.err;
    const std::string reason = "Output type \"m3u8\" is not allowed in a profile.";
    // The JSON line's error and the finished line give the encoder's last line.
    EXPECT_NE(result.out.find(R"("error":"Output type \"m3u8\" is not allowed in a profile.")"), std::string::npos)
        << result.out;
    // The stderr line reads "Failed: <input> (<reason>)".
    EXPECT_NE(result.err.find("Failed: " + Path(kVideoOnly) + " (" + reason + ")"), std::string::npos) << result.err;
    // The failed task leaves nothing in the output directory.
    EXPECT_TRUE(OutputFiles().empty());
}

TEST_F(BatchProgram, NamesThatGiveNothingAreSkippedAloudAndTheRestConverts)
{
    std::ofstream(root / "notes.txt") << "no video";
    const Result result =
        Run({"--json", "-p", "MP4 - H.264 + AAC", "-o", outDir.string(), Path(kVideoOnly),
             (root / "notes.txt").string(), (root / "nosuchdir/").string(), (root / "missing.txt").string()});
    // Exit status 1 although no task failed, only because inputs were skipped.
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"video_only.mp4"});
    // Each skipped name is reported both on stderr and as a JSON line with a null output.
    for (const char* name : {"notes.txt", "nosuchdir/", "missing.txt"}) {
        const std::string path = (root / name).string();
        EXPECT_NE(result.err.find("clipvane-batch: skipped " + path + ": "), std::string::npos) << result.err;
        EXPECT_NE(result.out.find("{\"input\":\"" + path + "\",\"output\":null,\"status\":\"Skipped\""),
                  std::string::npos)
            << result.out;
    }
    // Four lines: the converted clip plus the three skipped names.
    EXPECT_EQ(Lines(result.out).size(), 4u) << result.out;
    EXPECT_NE(result.err.find("1 converted, 0 failed, 0 stopped, 3 skipped in "), std::string::npos) << result.err;
}

TEST_F(BatchProgram, RenameKeepsAnExistingOutput)
{
    // An output from before the run that --rename must not overwrite.
    std::ofstream(outDir / "video_only.mp4") << "an earlier output";
    const Result result = Run({"--rename", "--json", "-p", "MP4 - H.264 + AAC", "-o", outDir.string(),
                               Path(kVideoAndAudio), Path(kVideoOnly)});
    EXPECT_EQ(result.status, 0) << result.err;
    // The second task of the batch takes its position as the index.
    EXPECT_EQ(OutputFiles(), (std::vector<std::string>{"video_audio.mp4", "video_only.mp4", "video_only_2.mp4"}));
    // The earlier file's content is untouched.
    EXPECT_EQ(ReadAll(outDir / "video_only.mp4"), "an earlier output");
    // The report names the renamed output.
    EXPECT_NE(result.out.find("video_only_2.mp4"), std::string::npos);
}

TEST_F(BatchProgram, SigintStopsEveryEncoderAndLeavesNoOutput)
{
    // Long enough to be interrupted in the middle.
    const fs::path longClip = root / "long.avi";
    // A 30-second 640x360 clip at 25 fps, generated with ffmpeg so the encode is still running
    // when the signal arrives.
    ASSERT_EQ(std::system(("ffmpeg -v error -f lavfi -i testsrc=size=640x360:rate=25:duration=30 -c:v mpeg4 " +
                           ShellQuoted(longClip.string()))
                              .c_str()),
              0);
    // fork and execl, not the shell, so the pid that gets SIGINT is the program's own.
    const pid_t child = fork();
    if (child == 0) {
        // The child sends its streams to the files that are read afterwards, before replacing
        // itself with the program.
        freopen((root / "stdout").c_str(), "w", stdout);
        freopen((root / "stderr").c_str(), "w", stderr);
        const std::string program = (programDir / "clipvane-batch").string();
        execl(program.c_str(), program.c_str(), "--json", "-j", "2", "-p", "MP4 - H.264 + AAC", "-o", outDir.c_str(),
              longClip.c_str(), Path(kVideoAndAudio).c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit leaves without running the test process's exit
        // handlers in the child.
        _exit(99);
    }
    // Wait until the long encode has begun writing its partial file.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool writing = false;
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        writing = fs::exists(outDir / ".long.clipvane-part.mp4");
    }
    ASSERT_TRUE(writing);
    kill(child, SIGINT);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // 130 is 128 plus SIGINT's number 2.
    EXPECT_EQ(WEXITSTATUS(status), 130);

    // Neither a finished nor a partial file of the interrupted encode remains.
    EXPECT_FALSE(fs::exists(outDir / "long.mp4"));
    EXPECT_FALSE(fs::exists(outDir / ".long.clipvane-part.mp4"));
    EXPECT_NE(ReadAll(root / "stdout").find("\"status\":\"Stop\""), std::string::npos);
    // No encoder of this program directory is left running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // "[.]" keeps the shell that runs pgrep from matching its own command line.
    const std::string left = "pgrep -f " + ShellQuoted((root / "long[.]avi").string()) + " >/dev/null";
    // pgrep exits non-zero when no process's command line matches the long clip's path.
    EXPECT_NE(std::system(left.c_str()), 0) << "an encoder is still running";
}

}  // namespace
