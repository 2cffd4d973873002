// Abort of both probers of the probe queue, from another thread as the queue calls it:
// before the probe no encoder is started at all, and during one the probe returns with
// nothing and its encoder is gone, long before the probe's time limit. Run under
// ThreadSanitizer too (scripts/test.sh): Abort touches nothing the probing thread uses.
#include "support/TempDir.h"
#include "tasks/OneShotProber.h"
#include "tasks/ProbeServerProber.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct AbortCase {
    const char* name;
    const char* serverMode;  // what the encoder does when asked for its probe server
    std::function<std::unique_ptr<FileProber>(const std::string& encoder, const ProbeLimits&)> make;
};

std::unique_ptr<FileProber> OneShot(const std::string& encoder, const ProbeLimits& limits)
{
    return std::make_unique<OneShotProber>(encoder, limits);
}

std::unique_ptr<FileProber> Server(const std::string& encoder, const ProbeLimits& limits)
{
    return std::make_unique<ProbeServerProber>(encoder, limits);
}

const std::vector<AbortCase>& Cases()
{
    static const std::vector<AbortCase> cases = {
        {"one encoder a file, its -i hangs", "exit 2", OneShot},
        {"the server hangs after its greeting", "printf 'vencore probe-server 1\\n'", Server},
        {"no server mode, and -i hangs", "exit 2", Server},
    };
    return cases;
}

class ProbeAbort : public ::testing::Test {
protected:
    // An encoder that notes each start's process id and then hangs; asked for its probe
    // server it does `serverMode` first.
    std::string Encoder(const std::string& serverMode)
    {
        const std::string path = dir.File("vencore.dll");
        std::ofstream(path, std::ios::trunc) << "#!/bin/sh\n"
                                             << "echo $$ >> '" << Starts() << "'\n"
                                             << "if [ \"$1\" = --probe-server ]; then " << serverMode << "; fi\n"
                                             << "exec sleep 600\n";
        fs::permissions(path, fs::perms::owner_all);
        fs::remove(Starts());
        return path;
    }
    std::string Starts() const { return dir.File("starts"); }
    std::vector<pid_t> Started() const
    {
        std::vector<pid_t> pids;
        std::ifstream in(Starts());
        for (pid_t pid; in >> pid;)
            pids.push_back(pid);
        return pids;
    }
    // Far beyond the test's own time limit: only the abort can end these probes.
    static ProbeLimits Limits()
    {
        ProbeLimits limits;
        limits.timeout = std::chrono::minutes(10);
        return limits;
    }

    TempDir dir;
};

TEST_F(ProbeAbort, AnAbortBeforeTheProbeStartsNoEncoder)
{
    for (const AbortCase& c : Cases()) {
        const std::unique_ptr<FileProber> prober = c.make(Encoder(c.serverMode), Limits());
        prober->Abort();
        EXPECT_FALSE(prober->Probe("/v/clip.avi").has_value()) << c.name;
        EXPECT_TRUE(Started().empty()) << c.name;
    }
}

TEST_F(ProbeAbort, AnAbortDuringAReadEndsTheProbeAndItsEncoder)
{
    for (const AbortCase& c : Cases()) {
        const std::unique_ptr<FileProber> prober = c.make(Encoder(c.serverMode), Limits());
        std::optional<ProbeResult> result = ProbeResult{};
        std::thread worker([&] { result = prober->Probe("/v/clip.avi"); });
        // Waits until the encoder the probe now reads from has started (for the second
        // case: the server; for the third: the -i call after the refused server).
        const std::size_t starts = std::string(c.name).find("no server") == 0 ? 2 : 1;
        for (int i = 0; i < 1000 && Started().size() < starts; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(Started().size(), starts) << c.name;
        prober->Abort();
        worker.join();
        EXPECT_FALSE(result.has_value()) << c.name;
        for (pid_t pid : Started())
            EXPECT_TRUE(::kill(pid, 0) != 0 && errno == ESRCH) << c.name << ": encoder " << pid << " still there";
        EXPECT_FALSE(prober->Probe("/v/next.avi").has_value()) << c.name;
        EXPECT_EQ(Started().size(), starts) << c.name << ": nothing started after the abort";
    }
}

}  // namespace
