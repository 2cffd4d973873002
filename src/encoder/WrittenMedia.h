#pragma once

#include <optional>
#include <string>

namespace vencore {

// What a finished encode put into its file, as ffprobe reads it back.
struct WrittenMedia {
  bool readable = false;          // ffprobe ran and could read the file
  bool holdsAPacket = false;      // at least one stream has at least one packet
  std::optional<double> seconds;  // the file's length, when the container gives one
};

// Reads the file's length and its first packet only, so that a long output costs no more
// than a short one. A stop request forwarded to ffprobe ends the reading early; the result
// is then not readable.
WrittenMedia InspectWrittenFile(const std::string& path);

}  // namespace vencore
