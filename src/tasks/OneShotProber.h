#pragma once
// A prober that starts the encoder once per file with " -i" and the quoted path: the
// way every encoder understands, and the fallback when a lasting probe process is not
// to be had. Qt-free.
#include "tasks/ProbeQueue.h"
#include "tasks/TaskProbe.h"

#include <memory>
#include <mutex>

class EncoderProcess;

class OneShotProber final : public FileProber {
public:
    explicit OneShotProber(std::string encoderPath, ProbeLimits limits = {});
    std::optional<ProbeResult> Probe(const std::string& path) override;
    void Abort() override;

private:
    std::string encoderPath_;
    ProbeLimits limits_;
    std::mutex mutex_;
    EncoderProcess* current_ = nullptr;
    bool aborted_ = false;
};
