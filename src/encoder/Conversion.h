#pragma once

#include "encoder/Arguments.h"

namespace vencore {

// Converts the input with ffmpeg and reports progress in the classic line form at least
// every half second, then a final line, whose time is the length the file holds, and a
// summary. Reported times never fall back and, but for the final one, never pass the
// length asked for. The output's type must be a single-file container (OutputContainer.h),
// whose muxer is named to ffmpeg. An output that runs past the length asked for by more
// than RunawayLimitSeconds allows is stopped and the run fails with a line that says so.
// Only an exit of ffmpeg with status 0 that wrote a file is a success: an end whose
// status was lost is a failure. ffmpeg writes under PartialOutputName(output); the file is moved onto the output
// only when ffmpeg succeeded and wrote at least one frame. Returns 0 only then; otherwise
// the partial file is removed, the reason (ffmpeg's own messages, a refused profile option,
// "Nothing was encoded: ...") is the last line printed and the result is non-zero.
int RunConversion(const ConversionRequest& request);

}  // namespace vencore
