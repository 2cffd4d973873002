#pragma once
// A prober for the probe queue's workers that keeps one encoder in its probe-server mode
// and sends it file after file, falling back to one " -i" call per file where the mode
// is not to be had (see ProbeServerClient.h). The same results as OneShotProber, without
// an encoder process per file. Qt Core only (through FileProber).
#include "tasks/ProbeQueue.h"
#include "tasks/ProbeServerClient.h"

class ProbeServerProber final : public FileProber {
public:
    explicit ProbeServerProber(std::string encoderPath, ProbeLimits limits = {});
    std::optional<ProbeResult> Probe(const std::string& path) override;
    void Abort() override;

private:
    ProbeServerClient client_;
};
