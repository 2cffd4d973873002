#pragma once

#include <optional>
#include <string>

namespace vencore {

// Reads a time given on the command line: either hours:minutes:seconds (the form the
// task list writes, e.g. 00:01:23.4, minutes above 59 allowed) or plain seconds.
// Returns nothing for text that is not a time or is negative.
std::optional<double> ParseTimeValue(const std::string& text);

// Seconds as a short decimal text with "." (no exponent), e.g. 83.4 or 10.
std::string FormatSecondsArgument(double seconds);

// Microseconds as seconds with two decimals, cut (not rounded), e.g. 12480000 -> 12.48.
// Negative values read as 0, since ffmpeg may report a small negative time at the start.
std::string FormatCentiseconds(long long microseconds);

}  // namespace vencore
