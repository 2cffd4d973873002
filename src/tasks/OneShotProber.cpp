#include "tasks/OneShotProber.h"

#include "platform/EncoderProcess.h"

#include <vector>

namespace {
// The probe's read buffer: reads of at most 4096 bytes, as the window's run makes them.
constexpr int kBufferSize = 4097;
}  // namespace

OneShotProber::OneShotProber(std::string encoderPath, ProbeLimits limits)
    : encoderPath_(std::move(encoderPath)), limits_(std::move(limits))
{
}

std::optional<ProbeResult> OneShotProber::Probe(const std::string& path)
{
    std::unique_ptr<EncoderProcess> encoder = CreateEncoderProcess();
    {
        std::lock_guard lock(mutex_);
        if (aborted_)
            return std::nullopt;
        current_ = encoder.get();
    }
    std::vector<char> buffer(kBufferSize);
    const ProbeOutput output = RunProbe(*encoder, encoderPath_, path, buffer.data(), kBufferSize, limits_);
    {
        std::lock_guard lock(mutex_);
        current_ = nullptr;
    }
    if (!output.started)
        return std::nullopt;
    return ParseProbeOutput(output.text, path);
}

void OneShotProber::Abort()
{
    std::lock_guard lock(mutex_);
    aborted_ = true;
    if (current_)
        current_->Terminate();
}
