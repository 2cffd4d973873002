// clipvane-batch hands each probed file to the engine at once: conversions start while
// later files are still being probed, in list order, and an interrupt in that time
// stops what runs and leaves the rest unstarted.
#include "batch/BatchRun.h"
#include "support/ScriptedEncoderProcess.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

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

TEST_F(BatchPipeline, ConversionsStartWhileLaterFilesAreStillProbed)
{
    BatchOptions options;
    options.quiet = true;
    BatchRun run(Setup(1), options, Probers("/in/c.avi"));
    // The held probe goes on once both files before it have been converted.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (encoder_.starts().size() == 2 && !encoder_.Running())
            release_ = true;
    });
    watch.start(5);
    EXPECT_EQ(run.Exec(), 0);

    ASSERT_EQ(encoder_.starts().size(), 3u);
    EXPECT_EQ(startedWhileHeld_, (std::vector<bool>{true, true, false}));
    for (std::size_t i = 0; i < 3; ++i)  // list order
        EXPECT_NE(encoder_.starts()[i].commandLine.find(std::string(1, "abc"[i]) + ".avi"), std::string::npos);
}

TEST_F(BatchPipeline, AnInterruptWhileAFileIsProbedStopsTheRunWithoutStartingIt)
{
    BatchOptions options;
    options.quiet = true;
    BatchRun run(Setup(2), options, Probers("/in/b.avi"));
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (encoder_.starts().size() == 1 && !encoder_.Running())
            std::raise(SIGINT);
    });
    watch.start(5);
    EXPECT_EQ(run.Exec(), 130);
    EXPECT_EQ(encoder_.starts().size(), 1u);  // b and c never started
}

}  // namespace
