#pragma once

#include "encoder/Arguments.h"

namespace vencore {

// Converts the input with ffmpeg and reports progress in the classic line form at least
// every half second, then a final line, whose time is the length the file holds, and a
// summary. ffmpeg writes under PartialOutputName(output); the file is moved onto the output
// only when ffmpeg succeeded and wrote at least one frame. Returns 0 only then; otherwise
// the partial file is removed, the reason (ffmpeg's own messages, a refused profile option,
// "Nothing was encoded: ...") is the last line printed and the result is non-zero.
int RunConversion(const ConversionRequest& request);

}  // namespace vencore
