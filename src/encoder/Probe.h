#pragma once

#include <string>

namespace vencore {

// Reports what the input holds (see FormatProbeReport) in one write. Returns 0 when the
// input could be read; otherwise prints a one-line reason and returns non-zero.
int RunProbe(const std::string& input);

}  // namespace vencore
