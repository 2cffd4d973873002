#pragma once

#include <string>

namespace vencore {

// An encode writes under PartialOutputName(output) (src/common/PartialOutputName.h) and
// only a finished one is moved onto the output's own name, so that a stopped or failed
// encode never leaves a file that looks complete and never destroys an earlier one.

// Moves the finished file onto the output name. Without `replace`, an existing output is
// kept and the move refused, also when that file appeared while the encode ran. Returns
// an empty text, or the reason the move failed (the finished file is then still there).
std::string MoveIntoPlace(const std::string& finished, const std::string& output, bool replace);

// The refusal of an output that exists when it may not be replaced.
std::string AlreadyExistsMessage(const std::string& output);

}  // namespace vencore
