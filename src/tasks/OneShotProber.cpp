/*
 * Probes one file per call through ProbeThroughInputOption and parses the report; Abort sets the
 * flag that call watches.
 */
#include "tasks/OneShotProber.h"

OneShotProber::OneShotProber(std::string encoderPath, ProbeLimits limits)
    : encoderPath_(std::move(encoderPath)), limits_(std::move(limits))
{
}

std::optional<ProbeResult> OneShotProber::Probe(const std::string& path)
{
    const ProbeOutput output = ProbeThroughInputOption(encoderPath_, path, limits_, aborted_);
    // No started encoder gives no result at all.
    if (!output.started)
        return std::nullopt;
    return ParseProbeOutput(output.text, path);
}

void OneShotProber::Abort()
{
    aborted_ = true;
}
