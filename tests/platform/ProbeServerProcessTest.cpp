// The probe server as a child process: requests in through its standard input, answers
// out of its standard output and nothing else, no SIGPIPE for a server that has gone,
// and a kill that takes everything the server started.
#include "platform/ProbeServerProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Reads until `count` bytes or the end have come (at most ten seconds).
std::string ReadAtLeast(ProbeServerProcess& server, std::size_t count)
{
    std::string text;
    for (int slice = 0; slice < 100 && text.size() < count; ++slice) {
        char buffer[256];
        const int got = server.Read(buffer, sizeof buffer, 100);
        if (got == ProbeServerProcess::ReadEnded)
            break;
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

bool ProcessGoneSoon(pid_t pid)
{
    for (int i = 0; i < 400; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!stat || !std::getline(stat, line))
            return true;
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
            return true;
        usleep(25000);
    }
    return false;
}

TEST(ProbeServerProcess, RequestsGoInAndAnswersComeOutWithAnyBytes)
{
    auto server = CreatePosixProbeServerProcess();
    ASSERT_TRUE(server->Start("/bin/cat", {}));
    char buffer[16];
    EXPECT_EQ(server->Read(buffer, sizeof buffer, 50), ProbeServerProcess::ReadTimedOut);
    const std::string request = std::string("first\0second\n\xe9", 14);
    ASSERT_TRUE(server->Write(request, 1000));
    EXPECT_EQ(ReadAtLeast(*server, request.size()), request);
    EXPECT_TRUE(server->Running());
}

TEST(ProbeServerProcess, OnlyTheStandardOutputIsRead)
{
    auto server = CreatePosixProbeServerProcess();
    ASSERT_TRUE(server->Start("/bin/sh", {"-c", "echo noise >&2; echo answer; exit 3"}));
    EXPECT_EQ(ReadAtLeast(*server, 1000), "answer\n");
    const EncoderExit exit = server->Wait();
    EXPECT_TRUE(exit.exited);
    EXPECT_EQ(exit.code, 3);
}

TEST(ProbeServerProcess, WritingToAServerThatHasEndedFailsQuietly)
{
    // The test would die of SIGPIPE if the write raised it.
    auto server = CreatePosixProbeServerProcess();
    ASSERT_TRUE(server->Start("/bin/true", {}));
    EXPECT_EQ(ReadAtLeast(*server, 1), "");
    server->Wait();
    EXPECT_FALSE(server->Write(std::string(100000, 'x'), 1000));
    EXPECT_FALSE(server->Running());
}

TEST(ProbeServerProcess, TerminateEndsTheServerAndWhatItStarted)
{
    auto server = CreatePosixProbeServerProcess();
    ASSERT_TRUE(server->Start("/bin/sh", {"-c", "sleep 600 & echo $!; wait"}));
    const std::string line = ReadAtLeast(*server, 2);
    ASSERT_FALSE(line.empty());
    const pid_t child = static_cast<pid_t>(std::stol(line));
    server->Terminate();
    const EncoderExit exit = server->Wait();
    EXPECT_TRUE(exit.killed);
    EXPECT_TRUE(exit.terminatedByUs);
    EXPECT_TRUE(ProcessGoneSoon(child));
}

TEST(ProbeServerProcess, AProgramThatCannotRunIsNotStarted)
{
    auto server = CreatePosixProbeServerProcess();
    EXPECT_FALSE(server->Start("/nonexistent/vencore.dll", {"--probe-server"}));
    EXPECT_FALSE(server->Running());
    char buffer[4];
    EXPECT_EQ(server->Read(buffer, sizeof buffer, 10), ProbeServerProcess::ReadEnded);
    EXPECT_FALSE(server->Write("x", 10));
}

}  // namespace
