// The fake encoder itself, as later tests use it: a script beside a copy of the
// program, the log of every command line, and its printing commands.
#include "platform/CommandLine.h"
#include "platform/EncoderProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary directory. TearDown clears the two environment variables so a
// setenv in one test cannot reach later ones.
class FakeEncoderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/clipvane-fake-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        unsetenv("FAKE_ENCODER_ARGS_LOG");
        unsetenv("FAKE_ENCODER_SCRIPT");
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string Run(const std::string& program, const std::string& commandLine)
    {
        std::unique_ptr<EncoderProcess> process = CreatePosixEncoderProcess();
        // Runs one command line to its end, reading with one-second waits, and keeps the exit
        // status in lastExit_ for the checks that follow.
        EXPECT_EQ(process->Start(program, commandLine), EncoderProcess::StartResult::Started);
        std::string output;
        char buffer[512];
        for (int got; (got = process->Read(buffer, sizeof buffer, 1000)) != EncoderProcess::ReadEnded;)
            if (got > 0)
                output.append(buffer, static_cast<std::size_t>(got));
        lastExit_ = process->Wait();
        return output;
    }

    static std::string Contents(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path dir_;
    EncoderExit lastExit_;
};

TEST_F(FakeEncoderTest, ACopyNamedLikeTheEncoderPlaysTheScriptBesideIt)
{
    // The copy carries the name of the real encoder, and its script is the file beside it with
    // ".script" added.
    const fs::path encoder = dir_ / "vencore.dll";
    fs::copy_file(FAKE_ENCODER_PATH, encoder);
    std::ofstream(dir_ / "vencore.dll.script") << "# probe output\n"
                                                  "print Input #0, avi, from '\n"
                                                  "print-arg 2\n"
                                                  "print ':\\r\\n  Duration: 00:00:02.00, start\\x3A 0\\n\n"
                                                  "eprint to stderr\\\\n\n"
                                                  "exit 1\n";
    // The standard error text appears in the same output after the standard output text.
    EXPECT_EQ(Run(encoder.string(), " -i " + QuoteArgument("/tmp/My Clip.avi")),
              "Input #0, avi, from '/tmp/My Clip.avi':\r\n  Duration: 00:00:02.00, start: 0\n"
              "to stderr\\n");
    EXPECT_TRUE(lastExit_.exited);
    EXPECT_EQ(lastExit_.code, 1);
}

TEST_F(FakeEncoderTest, LogsEveryCommandLineWhenAskedTo)
{
    const fs::path script = dir_ / "script.txt";
    std::ofstream(script) << "print ok\n";
    const fs::path log = dir_ / "args.log";
    // Without a script beside it, the program under its plain path takes both the script and the
    // log from these variables.
    setenv("FAKE_ENCODER_SCRIPT", script.c_str(), 1);
    setenv("FAKE_ENCODER_ARGS_LOG", log.c_str(), 1);

    EXPECT_EQ(Run(FAKE_ENCODER_PATH, " -i " + QuoteArgument("/tmp/a\\b.avi")), "ok");
    EXPECT_EQ(Run(FAKE_ENCODER_PATH, " -y -i " + QuoteArgument("x\ny.avi") + " " + QuoteArgument("")), "ok");
    // Both runs are appended to the log. Each run writes "argc N" and then one argument per line,
    // with a backslash written twice, a newline written as \n, and an empty argument as an empty
    // line.
    EXPECT_EQ(Contents(log),
              "argc 2\n-i\n/tmp/a\\\\b.avi\n"
              "argc 4\n-y\n-i\nx\\ny.avi\n\n");
}

TEST_F(FakeEncoderTest, WithoutAScriptItSaysSoAndFails)
{
    // rfind at position 0 returns 0 only when the output begins with that text.
    EXPECT_EQ(Run(FAKE_ENCODER_PATH, " -i x").rfind("fake_encoder: no script", 0), 0u);
    // Running without a script ends with exit code 2.
    EXPECT_EQ(lastExit_.code, 2);
}

}  // namespace
