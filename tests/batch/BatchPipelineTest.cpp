// clipvane-batch converts while it probes: conversions start before the files are
// probed, in list order; a task that ends before its probe is reported with the probed
// length; an interrupt while a probe hangs stops the run at once. How a run ends: a
// hang-up, the files never started, the errors that quiet still shows.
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

// Tells every file's length at once.
class InstantProber final : public FileProber {
public:
    std::optional<ProbeResult> Probe(const std::string&) override { return ProbeResult{"00:00:10.00", " 160x120"}; }
    void Abort() override { }
};

class BatchEnd : public ::testing::Test {
protected:
    void TearDown() override { SetEncoderProcessFactory({}); }

    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };

    Result Run(std::vector<EncoderScript> scripts, bool quiet)
    {
        encoder_ = std::make_unique<ScriptedEncoderProcess>(scripts.front());
        for (std::size_t i = 1; i < scripts.size(); ++i)
            encoder_->AddScript(scripts[i]);
        encoder_->beforeRead = beforeRead_;
        SetEncoderProcessFactory([this] { return encoder_->Share(); });
        BatchSetup setup;
        setup.encoderPath = "/enc/vencore.dll";
        setup.profile.outputExt = ".mp4";
        setup.outputDir = ::testing::TempDir();
        setup.inputs = {"/in/a.avi", "/in/b.avi", "/in/c.avi"};
        BatchOptions options;
        options.quiet = quiet;
        options.json = true;
        BatchRun run(setup, options, [] { return std::make_unique<InstantProber>(); });
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        Result result;
        result.status = run.Exec();
        result.err = testing::internal::GetCapturedStderr();
        result.out = testing::internal::GetCapturedStdout();
        return result;
    }

    std::unique_ptr<ScriptedEncoderProcess> encoder_;
    std::function<void(int)> beforeRead_;
};

TEST_F(BatchEnd, AHangUpStopsTheRunAndEveryFileIsReported)
{
    EncoderScript endless;
    endless.chunks.assign(100000, ScriptedChunk::Silence());
    beforeRead_ = [](int read) {
        if (read == 3)
            std::raise(SIGHUP);
    };
    const Result result = Run({endless}, false);
    EXPECT_EQ(result.status, 129);
    EXPECT_EQ(encoder_->starts().size(), 1u);
    EXPECT_NE(result.out.find("{\"input\":\"/in/a.avi\",\"output\":\"" + ::testing::TempDir()), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("\"status\":\"Stop\""), std::string::npos) << result.out;
    for (const char* input : {"/in/b.avi", "/in/c.avi"})
        EXPECT_NE(
            result.out.find(std::string("{\"input\":\"") + input + "\",\"output\":null,\"status\":\"Not started\""),
            std::string::npos)
            << result.out;
    EXPECT_NE(result.err.find("0 converted, 0 failed, 1 stopped, 2 not started in "), std::string::npos) << result.err;
}

TEST_F(BatchEnd, QuietStillShowsAFailuresReasonAndAStartFailure)
{
    EncoderScript broken;
    broken.chunks = {ScriptedChunk::Output("Invalid data found when processing input\n")};
    broken.exit = EncoderExit{.exited = true, .code = 1};
    EncoderScript refused;
    refused.startResult = EncoderProcess::StartResult::ProcessFailed;
    const Result result = Run({broken, refused}, true);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Failed: /in/a.avi (Invalid data found when processing input)"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("clipvane-batch: Error on CreateProcess()"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("converted"), std::string::npos) << result.err;  // no summary: that is progress
    EXPECT_NE(result.out.find("\"input\":\"/in/c.avi\",\"output\":null,\"status\":\"Not started\""), std::string::npos)
        << result.out;
}

}  // namespace
