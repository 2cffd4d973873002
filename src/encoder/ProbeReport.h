#pragma once

#include <map>
#include <string>
#include <vector>

namespace vencore {

// The longest report the caller reads in one piece; a longer one would be split across
// reads and only the last piece would be parsed.
constexpr std::size_t kProbeReportLimit = 4096;

// The ffprobe arguments whose key=value output FormatProbeReport reads.
std::vector<std::string> ProbeCommand(const std::string& input);

// One [STREAM] or [FORMAT] block of ffprobe's key=value output.
struct ProbeSection {
    std::string kind;
    std::map<std::string, std::string> fields;
};

std::vector<ProbeSection> ParseProbeSections(const std::string& ffprobeOutput);

// The report in the classic form the main program parses:
//   Input #0, <format>, from '<input>':
//     Duration: HH:MM:SS.cc, start: S, bitrate: N kb/s
//       Stream #0:0: Video: <codec>, <pixel format>, <W>x<H> [SAR a:b DAR c:d], 25 fps, N kb/s
//       Stream #0:1: Audio: <codec>, 44100 Hz, stereo, fltp, N kb/s
// The fields hold no comma of their own, so the third comma field after "Video" is
// always the frame size. Never longer than kProbeReportLimit while the input name
// leaves room: stream lines that do not fit are left out, the first video line last.
std::string FormatProbeReport(const std::string& input, const std::vector<ProbeSection>& sections);

// Duration as HH:MM:SS.cc, rounded to the nearest hundredth, or N/A.
std::string FormatDuration(const std::string& secondsText);

}  // namespace vencore
