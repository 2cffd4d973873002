// clipvane-batch converts while it probes: conversions start before the files are
// probed, in list order; a task that ends before its probe is reported with the probed
// length; an interrupt while a probe hangs stops the run at once.
#include "batch/BatchRun.h"
#include "support/ScriptedEncoderProcess.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Probes every file at once, except the one named `held`, whose probe waits until the
// test lets it go (or gives up after ten seconds).
class HeldProber final : public FileProber {
public:
    HeldProber(std::string held, std::atomic<bool>& release) : held_(std::move(held)), release_(release) { }
    std::optional<ProbeResult> Probe(const std::string& path) override
    {
        if (path == held_)
            for (int i = 0; i < 1000 && !release_ && !aborted_; ++i)
                std::this_thread::sleep_for(10ms);
        return ProbeResult{"00:00:10.00", " 160x120"};
    }
    void Abort() override { aborted_ = true; }

private:
    std::string held_;
    std::atomic<bool>& release_;
    std::atomic<bool> aborted_ = false;
};

class BatchPipeline : public ::testing::Test {
protected:
    void SetUp() override
    {
        encoder_.AddScript({.chunks = {ScriptedChunk::Output("frame= 1 time=10.00 bitrate\n")}});
        SetEncoderProcessFactory([this] {
            // Whether the held probe had ended when this encoder started.
            startedWhileHeld_.push_back(!release_);
            return encoder_.Share();
        });
    }
    void TearDown() override { SetEncoderProcessFactory({}); }

    BatchSetup Setup(int jobs) const
    {
        BatchSetup setup;
        setup.encoderPath = "/enc/vencore.dll";
        setup.profile.outputExt = ".mp4";
        setup.outputDir = ::testing::TempDir();
        setup.jobs = jobs;
        setup.inputs = {"/in/a.avi", "/in/b.avi", "/in/c.avi"};
        return setup;
    }

    struct Result {
        int status = -1;
        std::string json;
    };

    // Runs the batch of a, b and c with a's probe held; once all three encoders have
    // started and ended, `afterTheLast` runs.
    Result RunWithTheFirstProbeHeld(int jobs, const std::function<void()>& afterTheLast)
    {
        BatchOptions options;
        options.quiet = true;
        options.json = true;
        BatchRun run(Setup(jobs), options, [this] { return std::make_unique<HeldProber>("/in/a.avi", release_); });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (encoder_.starts().size() == 3 && !encoder_.Running())
                afterTheLast();
        });
        watch.start(5);
        testing::internal::CaptureStdout();
        Result result;
        result.status = run.Exec();
        result.json = testing::internal::GetCapturedStdout();
        return result;
    }

    ScriptedEncoderProcess encoder_;
    std::atomic<bool> release_ = false;
    std::vector<bool> startedWhileHeld_;
};

TEST_F(BatchPipeline, ConversionsDoNotWaitForProbesAndReportsWaitForTheLength)
{
    // The probe goes on once every file has been converted.
    const Result result = RunWithTheFirstProbeHeld(1, [this] { release_ = true; });
    const std::string& json = result.json;
    EXPECT_EQ(result.status, 0);

    ASSERT_EQ(encoder_.starts().size(), 3u);
    EXPECT_EQ(startedWhileHeld_, (std::vector<bool>{true, true, true}));
    for (std::size_t i = 0; i < 3; ++i)  // list order
        EXPECT_NE(encoder_.starts()[i].commandLine.find(std::string(1, "abc"[i]) + ".avi"), std::string::npos);
    // The lines waited for the probes (behind a's in the one worker): each has its length.
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 3) << json;
    for (const char* input : {"/in/a.avi", "/in/b.avi", "/in/c.avi"})
        EXPECT_NE(json.find(std::string("\"input\":\"") + input + "\""), std::string::npos) << json;
    EXPECT_EQ(json.find("\"length\":null"), std::string::npos) << json;
    EXPECT_NE(json.find("\"length\":10"), std::string::npos) << json;
}

TEST_F(BatchPipeline, AnInterruptWhileAProbeHangsStopsTheRunAtOnce)
{
    const Result result = RunWithTheFirstProbeHeld(2, [] { std::raise(SIGINT); });
    EXPECT_EQ(result.status, 130);
    EXPECT_FALSE(release_);  // the hanging probe was not waited for
    // Every task is reported; the one never probed has no length.
    EXPECT_NE(result.json.find("\"input\":\"/in/a.avi\""), std::string::npos) << result.json;
    EXPECT_NE(result.json.find("\"length\":null"), std::string::npos) << result.json;
}

}  // namespace
