#include "tasks/TaskProbe.h"

#include "platform/CommandLine.h"

#include <vector>

namespace {
// A probe report is a few lines; anything past this is noise that must not grow the
// program's memory while a misbehaving encoder keeps printing until the limit.
constexpr std::size_t kMaxReportBytes = 1 << 20;
// The read buffer of a probe, as the window's run sizes its reads.
constexpr int kProbeBufferSize = 4097;

bool Stopped(const std::atomic<bool>* stop)
{
    return stop && stop->load();
}
}  // namespace

std::string ProbeCommandLine(const std::string& inputPath)
{
    return " -i " + QuoteArgument(inputPath);
}

ProbeOutput RunProbe(EncoderProcess& encoder, const std::string& encoderPath, const std::string& inputPath,
                     char* buffer, int bufferSize, const ProbeLimits& limits, const std::atomic<bool>* stop)
{
    ProbeOutput output;
    if (Stopped(stop))
        return output;
    if (encoder.Start(encoderPath, ProbeCommandLine(inputPath)) != EncoderProcess::StartResult::Started)
        return output;
    output.started = true;

    // The whole report is collected and parsed once: a report that arrives in
    // several reads must give the same result as one that arrives at once.
    const auto deadline = limits.now() + limits.timeout;
    const int readSize = bufferSize - 1;
    for (;;) {
        if (Stopped(stop))
            break;
        if (limits.now() >= deadline) {
            output.timedOut = true;
            break;
        }
        const int got = encoder.Read(buffer, readSize, limits.sliceMs);
        if (got == EncoderProcess::ReadEnded)
            break;
        if (got > 0 && output.text.size() < kMaxReportBytes)
            output.text.append(buffer, static_cast<std::size_t>(got));
    }
    // Ends an encoder that is still running (nothing to one that has ended) and
    // reaps it, so that no finished probe is left behind as a zombie.
    encoder.Terminate();
    encoder.Wait();
    if (Stopped(stop))
        return {};
    return output;
}

ProbeOutput ProbeThroughInputOption(const std::string& encoderPath, const std::string& inputPath,
                                    const ProbeLimits& limits, const std::atomic<bool>& stop)
{
    if (stop)
        return {};
    const std::unique_ptr<EncoderProcess> encoder = CreateEncoderProcess();
    std::vector<char> buffer(kProbeBufferSize, '\0');
    return RunProbe(*encoder, encoderPath, inputPath, buffer.data(), kProbeBufferSize, limits, &stop);
}
