#pragma once

#include <optional>
#include <string>

namespace vencore {

// What a finished encode put into its file, as ffprobe reads it back.
struct WrittenMedia {
    bool readable = false;          // the file could be opened as ffprobe opens it
    bool holdsAPacket = false;      // at least one stream has at least one packet
    std::optional<double> seconds;  // the file's length, when the container gives one

    bool operator==(const WrittenMedia&) const = default;
};

// Reads back the file a conversion wrote: its length and its first packet only, so that a
// long output costs no more than a short one. libavformat reads it in this process, in a
// few milliseconds once loaded (loading takes a few tens, against a hundred or so for
// starting ffprobe); where the libraries cannot be loaded, ffprobe reads the file.
WrittenMedia InspectWrittenMedia(const std::string& path);

// The two ways of reading, which give the same answers: ffprobe's report of the length and
// first packet ("-read_intervals %+#1"), and the same reading with libavformat here, which
// gives nothing where the libraries cannot be loaded. A stop request forwarded to ffprobe
// ends its reading early; the result is then not readable.
WrittenMedia InspectWithFfprobe(const std::string& path);
std::optional<WrittenMedia> InspectInProcess(const std::string& path);

}  // namespace vencore
