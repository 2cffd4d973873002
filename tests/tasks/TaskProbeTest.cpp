/*
 * Runs RunProbe against a ScriptedEncoderProcess that replays a script of output chunks and
 * silences, then checks what the probe captured and how it handled the process. Each test builds a
 * script, a 4097-byte buffer and, where needed, ProbeLimits, then calls Probe. It then checks the
 * returned ProbeOutput fields (started, timedOut, text) against the fake's record of starts, reads
 * and terminations. ParseProbeOutput is run on the captured text to show that split reads, long
 * reports and timeouts still leave the duration and video size readable.
 */
#include "support/ScriptedEncoderProcess.h"
#include "tasks/ProbeParse.h"
#include "tasks/TaskProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace {

// The path holds a space, so the command line has to quote it while the argument list keeps it
// bare.
const std::string kPath = "/tmp/clips/my clip.avi";
// Minimal report with one Duration line and one video stream line; parsing it gives length
// "00:01:40.00" and size " 320x240 [SAR 1:1 DAR 4:3]", the reference for every split-read script.
const std::string kReport =
    "Input #0, avi, from '/tmp/clips/my clip.avi':\n"
    "  Duration: 00:01:40.00, start: 0.000000, bitrate: 846 kb/s\n"
    "    Stream #0:0: Video: mpeg4 (Simple Profile), yuv420p, 320x240 [SAR 1:1 DAR 4:3], 25 fps, 394 kb/s\n"
    "    Stream #0:1: Audio: mp2, 44100 Hz, mono, s16p, 384 kb/s\n";

// Turns ascending offsets into consecutive Output chunks that together rebuild text. For example,
// cuts {10, 60} on a 100-character text give pieces [0,10), [10,60) and [60,100). Empty cuts give
// a single chunk with the whole text. Cuts must be ascending and no larger than text.size().
std::vector<ScriptedChunk> Pieces(const std::string& text, std::vector<std::size_t> cuts)
{
    std::vector<ScriptedChunk> chunks;
    std::size_t from = 0;
    // cuts is taken by value, so closing the last piece here leaves the caller's vector unchanged.
    cuts.push_back(text.size());
    for (std::size_t cut : cuts) {
        chunks.push_back(ScriptedChunk::Output(text.substr(from, cut - from)));
        from = cut;
    }
    return chunks;
}

// Fixes the program path and kPath and passes the whole array size; the default limits are
// whatever a value-initialised ProbeLimits holds.
ProbeOutput Probe(ScriptedEncoderProcess& encoder, std::array<char, 4097>& buffer, const ProbeLimits& limits = {})
{
    return RunProbe(encoder, "/opt/vencore.dll", kPath, buffer.data(), static_cast<int>(buffer.size()), limits);
}

TEST(TaskProbe, StartsTheEncoderWithTheQuotedInput)
{
    ScriptedEncoderProcess encoder(EncoderScript{.chunks = {ScriptedChunk::Output(kReport)}});
    std::array<char, 4097> buffer{};
    const ProbeOutput output = Probe(encoder, buffer);
    ASSERT_EQ(encoder.starts().size(), 1u);
    EXPECT_EQ(encoder.starts()[0].program, "/opt/vencore.dll");
    // The command line starts with a space and wraps the path in double quotes, while args keep it
    // as one unquoted element.
    EXPECT_EQ(encoder.starts()[0].commandLine, " -i \"/tmp/clips/my clip.avi\"");
    EXPECT_EQ(encoder.starts()[0].args, (std::vector<std::string>{"-i", kPath}));
    EXPECT_TRUE(output.started);
    EXPECT_FALSE(output.timedOut);
    EXPECT_EQ(output.text, kReport);
}

// However the report is split across reads, with or without pauses between the
// pieces, and whatever an earlier longer read left in the shared buffer, the
// probe sees the report exactly once, in order.
TEST(TaskProbe, ReportInSeveralReadsGivesTheSameResultAsOneRead)
{
    // Scripts: one chunk; five uneven chunks including a one-byte piece (60 to 61); a split at 90
    // with two silent reads between; and one chunk per byte.
    const std::vector<std::vector<ScriptedChunk>> scripts = {
        Pieces(kReport, {}),
        Pieces(kReport, {10, 60, 61, 150}),
        {ScriptedChunk::Output(kReport.substr(0, 90)), ScriptedChunk::Silence(), ScriptedChunk::Silence(),
         ScriptedChunk::Output(kReport.substr(90))},
        // One byte at a time: the last read is shorter than every other.
        [] {
            std::vector<std::size_t> cuts;
            for (std::size_t i = 1; i < kReport.size(); ++i)
                cuts.push_back(i);
            return Pieces(kReport, cuts);
        }(),
    };
    const ProbeResult whole = ParseProbeOutput(kReport, kPath);
    ASSERT_EQ(whole.length, "00:01:40.00");
    ASSERT_EQ(whole.size, " 320x240 [SAR 1:1 DAR 4:3]");
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        ScriptedEncoderProcess encoder(EncoderScript{.chunks = scripts[i]});
        std::array<char, 4097> buffer{};
        // A longer text from an earlier use of the shared buffer must not leak in.
        std::fill(buffer.begin(), buffer.end() - 1, 'Z');
        const ProbeOutput output = Probe(encoder, buffer);
        EXPECT_EQ(output.text, kReport) << "script " << i;
        const ProbeResult result = ParseProbeOutput(output.text, kPath);
        EXPECT_EQ(result.length, whole.length) << "script " << i;
        EXPECT_EQ(result.size, whole.size) << "script " << i;
    }
}

TEST(TaskProbe, ReportLongerThanOneReadIsKeptWhole)
{
    // Many stream lines push the video line past the first 4096 bytes.
    std::string report = "Input #0, avi, from '" + kPath + "':\n  Duration: 00:00:10.00, start: 0, bitrate: 1 kb/s\n";
    // Filler lines grow the report past 5000 bytes, so the video line can only be reached by
    // reading beyond one buffer's worth.
    while (report.size() < 5000)
        report += "    Stream #0:9: Data: none\n";
    report += "    Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps\n";
    ScriptedEncoderProcess encoder(EncoderScript{.chunks = {ScriptedChunk::Output(report)}});
    std::array<char, 4097> buffer{};
    const ProbeOutput output = Probe(encoder, buffer);
    EXPECT_EQ(output.text, report);
    EXPECT_GE(encoder.readCount(), 3);  // at most 4096 bytes a read
    EXPECT_EQ(ParseProbeOutput(output.text, kPath).size, " 320x240");
}

TEST(TaskProbe, EncoderThatCannotStartGivesNoOutput)
{
    // Both start failures must give the same result: not started, empty text and no reads at all.
    for (auto failure : {EncoderProcess::StartResult::PipeFailed, EncoderProcess::StartResult::ProcessFailed}) {
        ScriptedEncoderProcess encoder(EncoderScript{.startResult = failure});
        std::array<char, 4097> buffer{};
        const ProbeOutput output = Probe(encoder, buffer);
        EXPECT_FALSE(output.started);
        EXPECT_EQ(output.text, "");
        EXPECT_EQ(encoder.readCount(), 0);
    }
}

TEST(TaskProbe, EncoderStillRunningAtTheLimitIsEndedAndWhatItPrintedStands)
{
    // The encoder prints its duration line, then hangs.
    std::vector<ScriptedChunk> chunks = {ScriptedChunk::Output(kReport.substr(0, 120))};
    // A thousand silent reads keep the fake running far longer than any limit lets the probe wait.
    for (int i = 0; i < 1000; ++i)
        chunks.push_back(ScriptedChunk::Silence());
    ScriptedEncoderProcess encoder(EncoderScript{.chunks = chunks});

    // Every look at the clock is one second later.
    auto clock = std::chrono::steady_clock::time_point{};
    ProbeLimits limits;
    // Each call to now advances the shared clock by one second, so the limit is reached after a
    // fixed number of clock checks, whatever the wall time. The read-count bound then caps how
    // many reads the probe made before ending the process.
    limits.now = [&clock] { return clock += std::chrono::seconds(1); };
    std::array<char, 4097> buffer{};
    const ProbeOutput output = Probe(encoder, buffer, limits);

    EXPECT_TRUE(output.timedOut);
    // The first 120 characters include the Duration line, so the length still parses from what was
    // printed before the hang.
    EXPECT_EQ(output.text, kReport.substr(0, 120));
    // Exactly one termination hit a process that was still running.
    EXPECT_EQ(encoder.effectiveTerminations(), 1);
    EXPECT_FALSE(encoder.Running());
    EXPECT_LE(encoder.readCount(), 31);
    EXPECT_EQ(ParseProbeOutput(output.text, kPath).length, "00:01:40.00");
}

TEST(TaskProbe, EncoderThatEndsInTimeIsNotKilled)
{
    // A silent read before the report must not count as a timeout under the default limits.
    ScriptedEncoderProcess encoder(EncoderScript{.chunks = {ScriptedChunk::Silence(), ScriptedChunk::Output(kReport)}});
    std::array<char, 4097> buffer{};
    const ProbeOutput output = Probe(encoder, buffer);
    EXPECT_FALSE(output.timedOut);
    EXPECT_EQ(encoder.effectiveTerminations(), 0);
    EXPECT_FALSE(encoder.Running());
}

}  // namespace
