#pragma once

#include <string>

namespace vencore {

// What a probe of one input prints and the exit status it ends with.
struct ProbeOutcome {
    int status = 0;    // 0: the input could be read
    std::string text;  // the report (see FormatProbeReport), or a one-line reason
};

// Probes the input with ffprobe: the reference for every other way of probing, since its
// report (and its reason when a file cannot be read) is what "-i" prints.
ProbeOutcome ProbeWithFfprobe(const std::string& input);

// Reports what the input holds (see FormatProbeReport) in one write. Returns 0 when the
// input could be read; otherwise prints a one-line reason and returns non-zero.
int RunProbe(const std::string& input);

}  // namespace vencore
