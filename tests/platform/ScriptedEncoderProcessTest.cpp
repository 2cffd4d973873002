// The scripted encoder process that widget and run tests use in place of the real one.
#include "support/ScriptedEncoderProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Makes one Read with a timeout argument of 50 and stores the raw return value in *result, so
// callers can check ReadTimedOut or ReadEnded. Text comes back only when the count is positive.
// maxBytes must not exceed the 64-byte buffer.
std::string ReadOnce(EncoderProcess& process, int maxBytes, int* result)
{
    char buffer[64];
    *result = process.Read(buffer, maxBytes, 50);
    return *result > 0 ? std::string(buffer, static_cast<std::size_t>(*result)) : std::string();
}

TEST(ScriptedEncoderProcess, PlaysItsChunksSilencesAndExit)
{
    // The script holds two output chunks with a silent read between them, then an exit with code
    // 3.
    ScriptedEncoderProcess encoder({.chunks = {ScriptedChunk::Output("Duration: 00:01:40.00, "),
                                               ScriptedChunk::Silence(), ScriptedChunk::Output("time=12.5 ")},
                                    .exit = {.exited = true, .code = 3}});
    EXPECT_EQ(encoder.Start("/opt/prog/vencore.dll", " -i \"/tmp/My Clip.avi\""), EncoderProcess::StartResult::Started);
    EXPECT_TRUE(encoder.Running());

    int result = 0;
    // "Duration: " is exactly 10 bytes; the rest of the chunk, "00:01:40.00, ", comes with the
    // next read.
    EXPECT_EQ(ReadOnce(encoder, 10, &result), "Duration: ");  // split to the reader's size
    EXPECT_EQ(ReadOnce(encoder, 64, &result), "00:01:40.00, ");
    // The Silence step makes this read time out.
    ReadOnce(encoder, 64, &result);
    EXPECT_EQ(result, EncoderProcess::ReadTimedOut);
    EXPECT_EQ(ReadOnce(encoder, 64, &result), "time=12.5 ");
    // After the last chunk the next read ends, and the process counts as stopped.
    ReadOnce(encoder, 64, &result);
    EXPECT_EQ(result, EncoderProcess::ReadEnded);
    EXPECT_FALSE(encoder.Running());

    // Terminating after the end is not counted: effectiveTerminations stays 0 and terminatedByUs
    // stays false.
    encoder.Terminate();  // after the end: no effect
    const EncoderExit exit = encoder.Wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 3);
    EXPECT_FALSE(exit.terminatedByUs);
    EXPECT_EQ(encoder.effectiveTerminations(), 0);

    ASSERT_EQ(encoder.starts().size(), 1u);
    EXPECT_EQ(encoder.starts()[0].program, "/opt/prog/vencore.dll");
    EXPECT_EQ(encoder.starts()[0].commandLine, " -i \"/tmp/My Clip.avi\"");
    // Args are split by the command-line rules: the leading blank is skipped and the quotes are
    // removed.
    EXPECT_EQ(encoder.starts()[0].args, (std::vector<std::string>{"-i", "/tmp/My Clip.avi"}));
}

TEST(ScriptedEncoderProcess, TerminateEndsTheOutputAtOnce)
{
    ScriptedEncoderProcess encoder({.chunks = {ScriptedChunk::Output("one"), ScriptedChunk::Output("two")}});
    // Stop pressed while the second read waits.
    encoder.beforeRead = [&](int readOfThisStart) {
        if (readOfThisStart == 1)
            encoder.Terminate();
    };
    encoder.Start("enc", " -y");
    int result = 0;
    EXPECT_EQ(ReadOnce(encoder, 64, &result), "one");
    ReadOnce(encoder, 64, &result);
    EXPECT_EQ(result, EncoderProcess::ReadEnded);
    const EncoderExit exit = encoder.Wait();
    // A termination is reported as a SIGKILL that the caller itself caused.
    EXPECT_TRUE(exit.killed);
    EXPECT_EQ(exit.signal, SIGKILL);
    EXPECT_TRUE(exit.terminatedByUs);
    EXPECT_EQ(encoder.effectiveTerminations(), 1);
}

TEST(ScriptedEncoderProcess, EachStartPlaysTheNextScriptAndTheLastOneRepeats)
{
    // Each Start takes the next script in the queue, and once the queue runs out the last script
    // is played again.
    ScriptedEncoderProcess encoder({.startResult = EncoderProcess::StartResult::PipeFailed});
    encoder.AddScript({.startResult = EncoderProcess::StartResult::ProcessFailed});
    encoder.AddScript({.chunks = {ScriptedChunk::Output("ok")}});

    EXPECT_EQ(encoder.Start("enc", " a"), EncoderProcess::StartResult::PipeFailed);
    EXPECT_FALSE(encoder.Running());
    int result = 0;
    // After a failed start, Read reports the end at once.
    ReadOnce(encoder, 64, &result);
    EXPECT_EQ(result, EncoderProcess::ReadEnded);
    EXPECT_EQ(encoder.Start("enc", " b"), EncoderProcess::StartResult::ProcessFailed);
    // " c" and " d" both run the last script and both get "ok".
    for (const char* commandLine : {" c", " d"}) {
        EXPECT_EQ(encoder.Start("enc", commandLine), EncoderProcess::StartResult::Started);
        EXPECT_EQ(ReadOnce(encoder, 64, &result), "ok");
    }
    // Failed starts are recorded too, which makes four in all.
    ASSERT_EQ(encoder.starts().size(), 4u);
    EXPECT_EQ(encoder.starts()[3].commandLine, " d");
}

// The engine reads only when the descriptor says so: each step of the script (a chunk,
// a silent read, the end) makes it readable, and the end, also a kill's, closes it.
TEST(ScriptedEncoderProcess, ItsDescriptorIsReadableForEveryStepAndEndsWithTheScript)
{
    // Polls with a zero timeout: readable now, with no waiting.
    const auto readable = [](int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, 0) == 1;
    };
    // A read returning 0 means the write end is closed.
    const auto atEnd = [](int fd) {
        char byte = 0;
        return ::read(fd, &byte, 1) == 0;
    };
    // A chunk longer than a pipe holds goes in as reads make room.
    const std::string longChunk(70000, 'x');
    ScriptedEncoderProcess encoder(
        {.chunks = {ScriptedChunk::Output("one"), ScriptedChunk::Silence(), ScriptedChunk::Output(longChunk)}});
    encoder.Start("enc", " -y");
    const int fd = encoder.ReadDescriptor();
    ASSERT_GE(fd, 0);
    std::vector<char> buffer(8192);
    std::string text;
    int silences = 0;
    // The limit of 100 steps stops a runaway loop. Every step, whether a chunk, a silence or the
    // end, must make the descriptor readable before Read is called.
    for (int step = 0; step < 100; ++step) {
        ASSERT_TRUE(readable(fd)) << step;
        // Timeout 0: the read relies on the descriptor's readiness alone. With an 8192-byte
        // buffer, the 70000-byte chunk takes 9 reads.
        const int got = encoder.Read(buffer.data(), static_cast<int>(buffer.size()), 0);
        if (got == EncoderProcess::ReadEnded)
            break;
        if (got == EncoderProcess::ReadTimedOut)
            ++silences;
        else
            text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    EXPECT_EQ(text, "one" + longChunk);
    EXPECT_EQ(silences, 1);
    EXPECT_FALSE(encoder.Running());

    int result = 0;
    ScriptedEncoderProcess killed({.chunks = {ScriptedChunk::Output("one"), ScriptedChunk::Output("two")}});
    killed.Start("enc", " -y");
    // Terminate before any read: the descriptor becomes readable and shows end of file at once.
    killed.Terminate();
    ASSERT_TRUE(readable(killed.ReadDescriptor()));
    EXPECT_TRUE(atEnd(killed.ReadDescriptor()));

    ScriptedEncoderProcess ended({.chunks = {ScriptedChunk::Output("one")}});
    ended.Start("enc", " -y");
    // Once the only chunk is read, the end step closes the descriptor before Read has reported
    // ReadEnded.
    EXPECT_EQ(ReadOnce(ended, 64, &result), "one");
    ASSERT_TRUE(readable(ended.ReadDescriptor()));
    EXPECT_TRUE(atEnd(ended.ReadDescriptor()));
}

TEST(ScriptedEncoderProcess, SharedHandlesReachTheSameScript)
{
    ScriptedEncoderProcess encoder({.chunks = {ScriptedChunk::Output("shared")}});
    // Every handle from Share drives the same script. The factory is cleared right after, so later
    // CreateEncoderProcess calls are unaffected.
    SetEncoderProcessFactory([&] { return encoder.Share(); });
    std::unique_ptr<EncoderProcess> handle = CreateEncoderProcess();
    SetEncoderProcessFactory(nullptr);

    handle->Start("enc", " -i \"x\"");
    int result = 0;
    EXPECT_EQ(ReadOnce(*handle, 64, &result), "shared");
    // The start and the read made through the handle are counted on the original.
    EXPECT_EQ(encoder.starts().size(), 1u);
    EXPECT_EQ(encoder.readCount(), 1);
}

}  // namespace
