#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "encoder/ProbeReport.h"

struct AVFormatContext;

namespace vencore {

struct LibavInputCloser {
    void operator()(AVFormatContext* context) const;
};
using LibavInput = std::unique_ptr<AVFormatContext, LibavInputCloser>;

// Opens the input the way ffprobe does before it prints anything (the "file:" name, all
// programs of a transport stream scanned, the stream info looked up, every stream's
// decoder opened), ready for the packets to be read. Gives nothing where ffprobe would
// end with an error, and where the libraries cannot be loaded.
LibavInput OpenAsFfprobeDoes(const std::string& input);

// Reads the input's header with libavformat inside this process and gives the same
// sections that ParseProbeSections makes of ffprobe's output for ProbeCommand: the same
// fields, spelled as ffprobe spells them, so that FormatProbeReport turns both into the
// same bytes. Opens the input with OpenAsFfprobeDoes.
//
// Gives nothing where the libraries cannot be loaded (see LibavLibrary.h), and where
// ffprobe would not print a report (the input cannot be opened, its
// stream info cannot be found, a decoder refuses to open): its reason for that is
// ffprobe's own message, which only ffprobe can give word for word.
//
// Every call starts from fresh contexts and frees them, so a report never depends on
// the files read before it.
std::optional<std::vector<ProbeSection>> ReadProbeSections(const std::string& input);

// Keeps libavformat's and libavcodec's messages off this process's output streams
// (a caller that serves reports on standard output must never see them there).
void SilenceLibavMessages();

}  // namespace vencore
