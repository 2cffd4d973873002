#pragma once

#include <optional>
#include <string>
#include <vector>

#include "encoder/ProbeReport.h"

namespace vencore {

// Reads the input's header with libavformat inside this process and gives the same
// sections that ParseProbeSections makes of ffprobe's output for ProbeCommand: the same
// fields, spelled as ffprobe spells them, so that FormatProbeReport turns both into the
// same bytes. Opens the input the way ffprobe does (the "file:" name, all programs of a
// transport stream scanned, the stream info looked up, every stream's decoder opened).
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
