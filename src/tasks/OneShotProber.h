#pragma once
// A prober that starts the encoder once per file with " -i" and the quoted path: the
// way every encoder understands. Qt-free. Abort, from any thread, only sets a flag that
// the probing thread looks at between its reads; the encoder process is the probing
// thread's alone.
#include "tasks/ProbeQueue.h"
#include "tasks/TaskProbe.h"

#include <atomic>

class OneShotProber final : public FileProber {
public:
    explicit OneShotProber(std::string encoderPath, ProbeLimits limits = {});
    std::optional<ProbeResult> Probe(const std::string& path) override;
    void Abort() override;

private:
    std::string encoderPath_;
    ProbeLimits limits_;
    std::atomic<bool> aborted_{false};
};
