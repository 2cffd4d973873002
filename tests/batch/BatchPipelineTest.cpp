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

    FileProberFactory Probers(const std::string& held)
    {
        return [this, held] { return std::make_unique<HeldProber>(held, release_); };
    }

    ScriptedEncoderProcess encoder_;
    std::atomic<bool> release_ = false;
    std::vector<bool> startedWhileHeld_;
};

TEST_F(BatchPipeline, ConversionsDoNotWaitForProbesAndReportsWaitForTheLength)
{
    BatchOptions options;
    options.quiet = true;
    options.json = true;
    BatchRun run(Setup(1), options, Probers("/in/a.avi"));
    // The first file's probe goes on once every file has been converted.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (encoder_.starts().size() == 3 && !encoder_.Running())
            release_ = true;
    });
    watch.start(5);
    testing::internal::CaptureStdout();
    const int status = run.Exec();
    const std::string json = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);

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
    BatchOptions options;
    options.quiet = true;
    options.json = true;
    BatchRun run(Setup(2), options, Probers("/in/a.avi"));
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (encoder_.starts().size() == 3 && !encoder_.Running())
            std::raise(SIGINT);
    });
    watch.start(5);
    testing::internal::CaptureStdout();
    const int status = run.Exec();
    const std::string json = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 130);
    EXPECT_FALSE(release_);  // the hanging probe was not waited for
    // Every task is reported; the one never probed has no length.
    EXPECT_NE(json.find("\"input\":\"/in/a.avi\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"length\":null"), std::string::npos) << json;
}

}  // namespace
