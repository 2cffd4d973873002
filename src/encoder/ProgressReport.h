#pragma once

#include <string>
#include <vector>

namespace vencore {

// One report of ffmpeg's "-progress" output: a block of key=value lines that ends with
// "progress=continue" or "progress=end".
struct ProgressState {
    long long frame = 0;
    double fps = 0;
    double quality = -1;
    long long sizeBytes = 0;
    long long outputMicroseconds = 0;  // time reached in the output, from the requested start
    double kilobitsPerSecond = -1;     // -1: not known yet
    std::string speed = "N/A";
    bool ended = false;
};

// Collects ffmpeg's progress output, which may arrive cut anywhere, into whole reports.
class ProgressParser {
public:
    // Adds a piece of output; returns the reports completed by it, oldest first. Values that
    // ffmpeg gives as N/A keep the value of the report before.
    std::vector<ProgressState> Feed(const std::string& text);

private:
    void ApplyLine(const std::string& line, std::vector<ProgressState>& completed);

    std::string pending_;
    ProgressState current_;
};

// The classic report line, e.g.
//   frame=  123 fps= 25 q=2.0 size=     512kB time=12.48 bitrate= 336.1kbits/s speed=1.2x
// "time=" is followed at once by the output seconds with "." and two decimals, then a
// blank. The final report says "Lsize=" in place of "size=".
std::string FormatProgressLine(const ProgressState& state, bool final);

}  // namespace vencore
