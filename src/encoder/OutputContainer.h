#pragma once

#include <optional>
#include <string>

namespace vencore {

// A profile's type is the output's extension, and ffmpeg would pick the muxer from it:
// some muxers write playlists, segments, chunks or numbered images beside the output
// (m3u8, mpd, %d.png). The output's container therefore comes from a table of containers
// that write the one file only, and is named to ffmpeg outright.

// The output's type: what follows the last "." of its file name ("" without one).
std::string OutputTypeOf(const std::string& outputPath);

// The muxer for a type (any letter case), or nothing when the type is not a single-file
// container of the table.
std::optional<std::string> MuxerForType(const std::string& type);

// Whether a muxer that a profile names with -f writes the one file only: the muxers of
// the table and the DVD, VCD and DV flavours of MPEG and DV.
bool IsSingleFileMuxer(const std::string& muxer);

// The refusal of a type that is not in the table.
std::string OutputTypeNotAllowed(const std::string& type);

}  // namespace vencore
