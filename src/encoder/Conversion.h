#pragma once

#include "encoder/Arguments.h"

namespace vencore {

// Converts the input with ffmpeg and reports progress in the classic line form at least
// every half second, then a final line and a summary. Returns 0 only when ffmpeg wrote the
// whole output; otherwise ffmpeg's own messages are the last lines printed and the result
// is non-zero.
int RunConversion(const ConversionRequest& request);

}  // namespace vencore
