#pragma once

#include <optional>
#include <string>

namespace vencore {

// ffmpeg runs with "-loglevel level+info": every line it logs names its level, after the
// name of the part that logged it, if any:
//   [info]   Duration: 00:00:10.04, start: 0.000000, bitrate: 467 kb/s
//   [mp4 @ 0x55d0c0a0] [error] Could not find tag for codec ...
// The info lines tell the input's length; the caller is shown only what "-loglevel
// error" shows.
struct EncoderLogLine {
    bool shown = true;  // error, fatal or panic, or a line without a level of its own
    bool info = false;
    std::string text;  // the line without its level
};

EncoderLogLine ReadEncoderLogLine(const std::string& line);

// The input's length from an info line "  Duration: 00:00:10.04, start: ...", in
// seconds; nothing for other lines and for an input without a length ("Duration: N/A").
std::optional<double> InputDurationFrom(const EncoderLogLine& line);

}  // namespace vencore
