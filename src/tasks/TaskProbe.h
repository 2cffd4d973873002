#pragma once
// Running the encoder on a new input file and collecting its whole report. Qt-free.
//
// The window does not process events while the probe runs: the caller waits for
// the encoder, in short slices, up to a time limit after which the encoder is ended
// and whatever it printed so far stands.
#include "platform/EncoderProcess.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

struct ProbeOutput {
    bool started = false;   // false: the pipe or the process could not be created
    bool timedOut = false;  // the encoder was still running at the limit and was ended
    std::string text;       // everything it printed, in order
};

struct ProbeLimits {
    std::chrono::milliseconds timeout{30000};
    int sliceMs = 50;  // longest single wait for output
    // The clock the limit is measured with; tests pass their own.
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

// The command-line text of a probe: " -i " and the quoted input path.
std::string ProbeCommandLine(const std::string& inputPath);

// Starts the encoder at `encoderPath` on `inputPath`, reads its output through
// `buffer` (reads of at most bufferSize - 1 bytes) until the pipe closes or the limit
// passes, then ends and reaps the encoder. Once `stop` is set (another thread may set
// it) no encoder is started, and a running one is ended after its current read (each
// waits at most limits.sliceMs): the output is then not started, whatever came so far.
ProbeOutput RunProbe(EncoderProcess& encoder, const std::string& encoderPath, const std::string& inputPath,
                     char* buffer, int bufferSize, const ProbeLimits& limits = {},
                     const std::atomic<bool>* stop = nullptr);

// The probe of one file through the encoder's "-i", in an encoder process of the calling
// thread's own (CreateEncoderProcess), as RunProbe makes it.
ProbeOutput ProbeThroughInputOption(const std::string& encoderPath, const std::string& inputPath,
                                    const ProbeLimits& limits, const std::atomic<bool>& stop);
