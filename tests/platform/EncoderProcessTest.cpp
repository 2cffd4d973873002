// The real encoder process against the scripted fake encoder: output read whole,
// silence, exit status, failed starts, and that nothing it started outlives a
// termination.
#include "platform/CommandLine.h"
#include "platform/EncoderProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A process that no longer runs: /proc has no entry for it, or it is a zombie
// waiting for whoever inherited it.
bool ProcessGone(pid_t pid)
{
    // A process that has gone has no entry here, so failing to open the file or read a line counts
    // as gone.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line))
        return true;
    // The command name sits in parentheses and may itself contain ')', so the last ')' marks its
    // end. The state letter comes two characters later, after a space.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size())
        return true;
    const char state = line[close + 2];
    // Z is a zombie and X is a dead process; both count as no longer running.
    return state == 'Z' || state == 'X';
}

// A killed process disappears shortly after the signal; give it a few seconds.
bool ProcessGoneSoon(pid_t pid)
{
    // 400 tries at 25 ms each give up after about ten seconds.
    for (int i = 0; i < 400; ++i) {
        if (ProcessGone(pid))
            return true;
        usleep(25000);
    }
    return false;
}

// Each test gets a fresh temporary directory and one POSIX encoder process. seen_ collects output
// across ReadUntil calls.
class EncoderProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/clipvane-encoder-test-XXXXXX";
        // mkdtemp fills in the XXXXXX in place, so pattern then holds the real directory name.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing in TearDown.
        fs::remove_all(dir_, ignored);
    }

    // Writes the fake encoder's script and returns the command line that makes the
    // fake encoder play it, followed by `args`.
    std::string ScriptedCommandLine(const std::string& script, const std::vector<std::string>& args = {})
    {
        const fs::path scriptPath = dir_ / "script.txt";
        std::ofstream(scriptPath, std::ios::binary) << script;
        // The command line begins with a space, as the other command lines here do, and every
        // argument passes through QuoteArgument.
        std::string commandLine = " " + QuoteArgument("--fake-script=" + scriptPath.string());
        for (const std::string& arg : args)
            commandLine += " " + QuoteArgument(arg);
        return commandLine;
    }

    void StartFake(const std::string& script, const std::vector<std::string>& args = {})
    {
        ASSERT_EQ(process_->Start(FAKE_ENCODER_PATH, ScriptedCommandLine(script, args)),
                  EncoderProcess::StartResult::Started);
    }

    // Reads until the pipe closes; counts the reads that delivered bytes. Gives up
    // (a failure) when the pipe stays open for half a minute of silence.
    std::string ReadToEnd(int bufferSize, int waitMs, int* dataReads = nullptr)
    {
        std::string all;
        std::vector<char> buffer(static_cast<std::size_t>(bufferSize));
        // Counts timed-out milliseconds in a row and resets when data comes. With waitMs 30, the
        // output fails after just over 1000 silent reads in a row.
        long long silentMs = 0;
        for (;;) {
            const int got = process_->Read(buffer.data(), bufferSize, waitMs);
            if (got == EncoderProcess::ReadEnded)
                return all;
            if (got == EncoderProcess::ReadTimedOut) {
                silentMs += waitMs;
                if (silentMs > 30000) {
                    ADD_FAILURE() << "the output never ended; so far: " << all;
                    return all;
                }
                continue;
            }
            silentMs = 0;
            // Any result that is neither sentinel must be a byte count from 1 to bufferSize.
            EXPECT_GT(got, 0);
            EXPECT_LE(got, bufferSize);
            all.append(buffer.data(), static_cast<std::size_t>(got));
            if (dataReads)
                ++*dataReads;
        }
    }

    // Reads until `pattern` has matched the output so far; returns its first group.
    std::string ReadUntil(const std::string& pattern)
    {
        // The search runs over all of seen_, including text kept from earlier calls. The returned
        // first group means every pattern needs a capture group.
        const std::regex re(pattern);
        char buffer[256];
        std::smatch match;
        while (!std::regex_search(seen_, match, re)) {
            // Timeouts simply loop again; only the end of output stops a search that never
            // matches.
            const int got = process_->Read(buffer, sizeof buffer, 100);
            if (got == EncoderProcess::ReadEnded) {
                ADD_FAILURE() << "output ended before " << pattern << "; output: " << seen_;
                return std::string();
            }
            if (got > 0)
                seen_.append(buffer, static_cast<std::size_t>(got));
        }
        return match[1];
    }

    fs::path dir_;
    std::unique_ptr<EncoderProcess> process_ = CreatePosixEncoderProcess();
    std::string seen_;
};

TEST_F(EncoderProcessTest, OutputOfStdoutAndStderrIsReadWholeAcrossReads)
{
    const std::string longLine(10000, 'x');
    // In the script, a real newline ends a command, while a \n escape (written \\n in C++) becomes
    // a newline in the output. print writes to stdout, eprint to stderr and sleep pauses in
    // milliseconds. The hex escapes come out as raw bytes.
    StartFake("print Duration: 00:00:05.00, start: 0\\n\n"
              "sleep 100\n"
              "eprint Stream #0:0: Video: h264, yuv420p, 320x240\\n\n"
              "sleep 100\n"
              "print " +
              longLine +
              "\\n\n"
              "print time=1.50 \\xC3\\xA9\n");
    EXPECT_TRUE(process_->Running());

    int dataReads = 0;
    const std::string output = ReadToEnd(7, 30, &dataReads);
    // Standard output and standard error arrive through the one Read, in the order written. The
    // last print has no newline, so neither does the output.
    EXPECT_EQ(output,
              "Duration: 00:00:05.00, start: 0\n"
              "Stream #0:0: Video: h264, yuv420p, 320x240\n" +
                  longLine +
                  "\n"
                  "time=1.50 \xC3\xA9");
    // The 10000-byte line alone needs at least 10000 / 7, rounded up to 1429 reads.
    EXPECT_GT(dataReads, 1000);  // a 7-byte buffer cannot take it in fewer

    const EncoderExit exit = process_->Wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 0);
    EXPECT_FALSE(exit.killed);
    EXPECT_FALSE(exit.terminatedByUs);
    EXPECT_FALSE(process_->Running());
    char buffer[8];
    // Once the process has been waited for, Read reports the end at once, even with no wait.
    EXPECT_EQ(process_->Read(buffer, sizeof buffer, 0), EncoderProcess::ReadEnded);
}

TEST_F(EncoderProcessTest, ReadTimesOutWhileTheEncoderIsSilent)
{
    // hang keeps the encoder alive without printing more.
    StartFake("print first\nhang\n");
    ReadUntil("(first)");
    char buffer[16];
    EXPECT_EQ(process_->Read(buffer, sizeof buffer, 50), EncoderProcess::ReadTimedOut);
    EXPECT_EQ(process_->Read(buffer, sizeof buffer, 0), EncoderProcess::ReadTimedOut);
    EXPECT_TRUE(process_->Running());

    process_->Terminate();
    // "first" was already taken by ReadUntil, so after the kill the output ends empty.
    EXPECT_EQ(ReadToEnd(16, 1000), "");
    const EncoderExit exit = process_->Wait();
    EXPECT_TRUE(exit.killed);
    EXPECT_EQ(exit.signal, SIGKILL);
    EXPECT_TRUE(exit.terminatedByUs);
}

TEST_F(EncoderProcessTest, ReportsTheExitCode)
{
    // The script never reaches "print never", since exit ends it first. 255 is the largest exit
    // code.
    for (int code : {0, 1, 3, 255}) {
        StartFake("print bye\nexit " + std::to_string(code) + "\nprint never\n");
        EXPECT_EQ(ReadToEnd(4096, 1000), "bye");
        const EncoderExit exit = process_->Wait();
        EXPECT_TRUE(exit.exited);
        EXPECT_EQ(exit.code, code);
        EXPECT_FALSE(exit.terminatedByUs);
    }
}

TEST_F(EncoderProcessTest, AnExitStatusLostToAnIgnoredChildSignalIsNoSuccess)
{
    // Ignored SIGCHLD: the kernel reaps the encoder itself and its status is gone.
    struct sigaction previous { };
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // The old disposition is saved and is restored right after Wait, before the checks.
    sigaction(SIGCHLD, &ignore, &previous);
    StartFake("print done\nexit 0\n");
    EXPECT_EQ(ReadToEnd(4096, 1000), "done");
    const EncoderExit exit = process_->Wait();
    sigaction(SIGCHLD, &previous, nullptr);
    // Even though the script exits 0, a status that cannot be collected must count as unknown, not
    // as success.
    EXPECT_TRUE(exit.Unknown());
    EXPECT_FALSE(exit.Succeeded());
}

TEST_F(EncoderProcessTest, ArgumentsArriveExactlyAsQuoted)
{
    // The arguments cover spaces, quotes, a leading dash, a trailing backslash, non-ASCII text, an
    // empty argument and a tab.
    const std::vector<std::string> args = {
        "-y", "-i", "/tmp/My Clips/say \"hi\".avi", "-dash.avi", "C:\\dir\\", "Vidéo 日本.mp4", "", "tab\there"};
    const fs::path record = dir_ / "args.txt";
    StartFake("record-args " + record.string() + "\n", args);
    ReadToEnd(4096, 1000);
    process_->Wait();

    std::string expected = "argc " + std::to_string(args.size()) + "\n";
    for (const std::string& arg : args)
        expected += std::regex_replace(arg, std::regex(R"(\\)"), R"(\\)") + "\n";
    std::ifstream in(record, std::ios::binary);
    const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recorded, expected);
}

TEST_F(EncoderProcessTest, StandardInputIsEmpty)
{
    // With a terminal or the caller's pipe as its input an encoder could wait for
    // keys; /dev/null gives it end of file at once.
    const fs::path script = dir_ / "cat.sh";
    std::ofstream(script) << "#!/bin/sh\nprintf '<'; cat; printf '>'\n";
    // Making the script executable lets Start run it directly with an empty command line.
    fs::permissions(script, fs::perms::owner_all);
    ASSERT_EQ(process_->Start(script.string(), ""), EncoderProcess::StartResult::Started);
    // "<>" comes out only if cat met end of file at once.
    EXPECT_EQ(ReadToEnd(64, 1000), "<>");
}

TEST_F(EncoderProcessTest, AProgramThatCannotRunIsAProcessFailure)
{
    const fs::path notExecutable = dir_ / "plain.txt";
    std::ofstream(notExecutable) << "print hi\n";
    fs::permissions(notExecutable, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path noFormat = dir_ / "garbage";
    std::ofstream(noFormat) << "\x01\x02\x03 not a program";
    fs::permissions(noFormat, fs::perms::owner_all);

    // The programs are a missing file, a file without execute permission, an executable in no
    // known format, a directory and an empty path.
    for (const std::string& program :
         {(dir_ / "missing").string(), notExecutable.string(), noFormat.string(), dir_.string(), std::string()}) {
        EXPECT_EQ(process_->Start(program, " -i \"x\""), EncoderProcess::StartResult::ProcessFailed) << program;
        EXPECT_FALSE(process_->Running());
        char buffer[8];
        EXPECT_EQ(process_->Read(buffer, sizeof buffer, 10), EncoderProcess::ReadEnded);
        process_->Terminate();  // harmless
        const EncoderExit exit = process_->Wait();
        // After a failed start, Wait reports no exit, no kill and no termination.
        EXPECT_FALSE(exit.exited || exit.killed || exit.terminatedByUs);
    }
}

TEST_F(EncoderProcessTest, NoFreeDescriptorForThePipeIsAPipeFailure)
{
    // The descriptor exhaustion and the lowered limit stay in a forked child, so the test process
    // keeps its own descriptors.
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // Use up every descriptor the process may have, then try to start.
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        // A soft limit of 64 makes the dup loop run out quickly; the loop stops at the first
        // failed dup.
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_NOFILE, &limit);
        while (dup(STDERR_FILENO) >= 0) { }
        std::unique_ptr<EncoderProcess> encoder = CreatePosixEncoderProcess();
        const auto result = encoder->Start(FAKE_ENCODER_PATH, " -i \"x\"");
        // _exit skips the child's copy of the test runner's exit handling; the exit code alone
        // carries the result.
        _exit(result == EncoderProcess::StartResult::PipeFailed ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "Start did not report PipeFailed";
}

TEST_F(EncoderProcessTest, TerminateLeavesNothingOfTheGroupBehind)
{
    // print-pid writes "pid N" and spawn-child writes "child N", one per line, as the ReadUntil
    // patterns below expect.
    StartFake("print-pid\nspawn-child\nprint ready\\n\nhang\n");
    const pid_t leader = std::stoi(ReadUntil(R"(pid (\d+)\n)"));
    const pid_t child = std::stoi(ReadUntil(R"(child (\d+)\n)"));
    ReadUntil("(ready)");
    // The spawned child must still be alive before Terminate for the final check to mean anything.
    ASSERT_FALSE(ProcessGone(child));

    process_->Terminate();
    // The child held the pipe too: the end of the output means it is gone as well.
    ReadToEnd(256, 1000);
    const EncoderExit exit = process_->Wait();
    EXPECT_TRUE(exit.killed);
    EXPECT_TRUE(exit.terminatedByUs);
    EXPECT_TRUE(ProcessGoneSoon(leader));
    EXPECT_TRUE(ProcessGoneSoon(child));
}

TEST_F(EncoderProcessTest, TerminateAfterTheEndChangesNothing)
{
    StartFake("print done\nexit 5\n");
    EXPECT_EQ(ReadToEnd(4096, 1000), "done");
    process_->Terminate();
    // Terminating a process that has already exited, even twice, leaves its recorded exit code 5
    // unchanged and does not mark it as terminated by us.
    process_->Terminate();
    const EncoderExit exit = process_->Wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 5);
    EXPECT_FALSE(exit.killed);
    EXPECT_FALSE(exit.terminatedByUs);
    process_->Terminate();
    // A further Wait returns the same stored result.
    EXPECT_EQ(process_->Wait().code, 5);
}

TEST_F(EncoderProcessTest, ANewStartOrTheEndOfTheObjectEndsTheRunningEncoder)
{
    StartFake("print-pid\nhang\n");
    const pid_t first = std::stoi(ReadUntil(R"(pid (\d+)\n)"));
    // Clearing seen_ keeps the next ReadUntil from matching the first encoder's pid line.
    seen_.clear();

    StartFake("print-pid\nhang\n");
    // Starting again ends the encoder that is still running.
    EXPECT_TRUE(ProcessGoneSoon(first));
    const pid_t second = std::stoi(ReadUntil(R"(pid (\d+)\n)"));
    ASSERT_NE(first, second);

    // Destroying the EncoderProcess ends its running encoder.
    process_.reset();
    EXPECT_TRUE(ProcessGoneSoon(second));
}

TEST_F(EncoderProcessTest, AnEncoderStillRunningIsKilledWhenTheProgramExits)
{
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    // The script is written before the fork, so the forked program only has to start it.
    const std::string commandLine = ScriptedCommandLine("print-pid\nspawn-child\nhang\n");
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        // The "program": starts an encoder, tells its ids, exits normally.
        close(report[0]);
        std::unique_ptr<EncoderProcess> encoder = CreatePosixEncoderProcess();
        if (encoder->Start(FAKE_ENCODER_PATH, commandLine) != EncoderProcess::StartResult::Started)
            _exit(10);
        std::string output;
        char buffer[256];
        // Reads until the "child" line has come in full, ending in its newline.
        while (output.find("child ") == std::string::npos || output.back() != '\n') {
            const int got = encoder->Read(buffer, sizeof buffer, 1000);
            if (got == EncoderProcess::ReadEnded)
                _exit(11);
            if (got > 0)
                output.append(buffer, static_cast<std::size_t>(got));
        }
        if (write(report[1], output.data(), output.size()) < 0)
            _exit(12);
        // release leaks the object so its destructor never runs, and std::exit, unlike _exit, runs
        // the exit-time handlers. Only exit-time handling can then kill the encoder.
        encoder.release();  // as if the owner were never destroyed
        std::exit(0);
    }
    close(report[1]);
    std::string ids;
    char buffer[256];
    // Reads until end of file, which comes only when every write end of the pipe is closed.
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        ids.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::smatch match;
    ASSERT_TRUE(std::regex_search(ids, match, std::regex(R"(pid (\d+)\nchild (\d+)\n)"))) << ids;
    EXPECT_TRUE(ProcessGoneSoon(std::stoi(match[1])));
    EXPECT_TRUE(ProcessGoneSoon(std::stoi(match[2])));
}

TEST(EncoderProcessFactory, GivesTheInstalledProcessOrTheRealOne)
{
    // With no factory installed, a process is still created.
    EXPECT_NE(CreateEncoderProcess(), nullptr);
    int made = 0;
    // The installed factory serves the next call, so made becomes 1.
    SetEncoderProcessFactory([&] {
        ++made;
        return CreatePosixEncoderProcess();
    });
    EXPECT_NE(CreateEncoderProcess(), nullptr);
    EXPECT_EQ(made, 1);
    // Passing nullptr removes the factory; made stays 1.
    SetEncoderProcessFactory(nullptr);
    EXPECT_NE(CreateEncoderProcess(), nullptr);
    EXPECT_EQ(made, 1);
}

}  // namespace
