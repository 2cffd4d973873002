/*
 * Adapts a ProbeServerClient to FileProber, parsing its report text into a ProbeResult.
 */
#include "tasks/ProbeServerProber.h"

ProbeServerProber::ProbeServerProber(std::string encoderPath, ProbeLimits limits)
    : client_(std::move(encoderPath), std::move(limits))
{
}

std::optional<ProbeResult> ProbeServerProber::Probe(const std::string& path)
{
    const ProbeOutput output = client_.Probe(path);
    if (!output.started)
        return std::nullopt;
    return ParseProbeOutput(output.text, path);
}

void ProbeServerProber::Abort()
{
    client_.Abort();
}
