#pragma once
// Reading an input file's length and video frame size out of the encoder's probe
// report. Qt-free.
//
// The report names the input, then "Duration: 00:01:23.45, start: ...", then the
// streams; the frame size is the third comma field of the first "Video" stream:
//   "Video: mpeg4, yuv420p, 640x480 [SAR 1:1 DAR 4:3], 25 fps" -> " 640x480 [SAR 1:1 DAR 4:3]"
#include <string>

struct ProbeResult {
    std::string length;  // "00:01:23.45", "N/A", or whatever the cut rules give
    std::string size;    // with its leading blank
};

// Cuts the two texts out of the whole report of one probe of `path`. Never fails:
// a report without the expected parts gives whatever the cut rules leave (a report
// without any comma gives two empty texts).
ProbeResult ParseProbeOutput(const std::string& text, const std::string& path);
