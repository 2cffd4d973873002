#pragma once

#include <string>

#include "encoder/Probe.h"

namespace vencore {

// The probe server, "vencore.dll --probe-server": one process that probes many files,
// reading their headers with libavformat in-process instead of starting ffprobe for each.
//
// The conversation, on the server's standard input and output:
//   1. At its start the server writes the greeting line kProbeServerGreeting. An encoder
//      without this mode prints its usage error instead and exits with 2, so a caller
//      that does not get the greeting as the first line probes with "-i" instead.
//   2. The caller writes input paths, each ended by a NUL byte, so that any name passes
//      (blanks, quotes, line breaks, bytes that are not UTF-8). A name is served once its
//      NUL has arrived; an unfinished name at the end of the input is dropped.
//   3. For each name, in order, the server writes one frame: the header line
//        "report <status> <length>\n"
//      (decimal numbers in ASCII), then exactly <length> bytes: the text that
//      "vencore.dll -i <name>" prints for that file, byte for byte, and <status> the
//      exit status that call ends with. The framing never looks into the report, so the
//      report may hold any byte, line breaks and NULs included.
//   4. At the end of its input the server exits with 0; when its output has gone away it
//      exits with 1. SIGTERM, SIGINT and SIGHUP end it at once, also in the middle of a
//      file (and its parent's death sends it SIGTERM, see StopWithParent).
// A file that hangs the probe hangs the server: the caller gives up on it after its time
// limit and starts a new server for the next file.
constexpr const char* kProbeServerSwitch = "--probe-server";
constexpr const char* kProbeServerGreeting = "vencore probe-server 1\n";

// The same outcome as ProbeWithFfprobe, from libavformat in-process wherever its
// report is certain to be the same; otherwise (the file cannot be opened, see
// ReadProbeSections) through ffprobe.
ProbeOutcome ProbeInProcess(const std::string& input);

// One frame of step 3.
std::string ProbeFrame(const ProbeOutcome& outcome);

// Serves names from inputFd and writes the greeting and the frames to outputFd until the
// input ends. Returns the exit status.
int RunProbeServer(int inputFd, int outputFd);

}  // namespace vencore
