#pragma once

#include <optional>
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

// The times a conversion reports, as the caller measures its progress by them: never past
// the length the run was asked for (where that is known) and never back, though ffmpeg's
// own reports run a little past the end and may step back by a packet's length.
class ReportedTime {
public:
    long long Next(long long outputMicroseconds, std::optional<double> requestedSeconds);
    long long Last() const { return last_; }

private:
    long long last_ = 0;
};

// How far an output may run past the length it was asked for before the conversion is
// stopped as a runaway (a looping filter, padding without end): 10 % of that length, and
// at least 10 s, so that a short clip is not stopped for what a container or a filter adds
// at its end. Nothing when the length asked for is unknown.
std::optional<double> RunawayLimitSeconds(std::optional<double> requestedSeconds);

// The classic report line, e.g.
//   frame=  123 fps= 25 q=2.0 size=     512kB time=12.48 bitrate= 336.1kbits/s speed=1.2x
// "time=" is followed at once by the output seconds with "." and two decimals, then a
// blank. The final report says "Lsize=" in place of "size=".
std::string FormatProgressLine(const ProgressState& state, bool final);

}  // namespace vencore
