#pragma once
// What clipvane-batch prints: one JSON object per finished task, the progress line and
// the summary. Qt-free.
#include "batch/BatchInputs.h"

#include <string>
#include <vector>

struct FinishedTask {
    std::string input;
    std::string output;     // empty: none was formed (null in JSON)
    std::string status;     // "Complete", "Failed", "Stop", "Not started" or "Skipped"
    double lengthSecs = 0;  // negative: unknown (the probe could not read it), null in JSON
    double wallSecs = 0;
    std::string error;  // a failed task's reason, a skipped name's
};

// One line of JSON (ending in "\n"). Bytes of a name that are not UTF-8 are kept as
// "\udcXX" escapes (as Python's surrogateescape reads them), so no name is lost.
std::string TaskJsonLine(const FinishedTask& task);

// The line for one finished task when standard error is no terminal.
std::string FinishedTaskLine(const FinishedTask& task, int done, int total);

// The line on standard error for a name that gives nothing to convert, and its JSON line.
std::string SkippedLine(const std::string& name, const std::string& reason);
std::string SkippedJsonLine(const std::string& name, const std::string& reason);
// Every skipped name: its line on standard error (even when quiet: these are errors) and,
// with `json`, its JSON line on standard output.
void PrintSkipped(const std::vector<SkippedInput>& skipped, bool json);

struct LiveProgress {
    int done = 0;
    int total = 0;
    int percent = 0;
    int elapsedSecs = 0;
    int remainingSecs = -1;  // unknown until the total has moved
    std::string currentFile;
};

// The live line on a terminal: it starts with "\r" and clears the rest of the line. Cut
// to `columns` - 1 terminal columns when `columns` is positive, so that it never wraps
// (a wrapped line is not redrawn in place: every redraw would add a line). Control
// characters of a file name show as "?".
std::string LiveProgressLine(const LiveProgress& progress, int columns = 0);

struct RunCounts {
    int converted = 0;
    int failed = 0;
    int stopped = 0;
    int notStarted = 0;
    int skipped = 0;
};

// "N converted, M failed, K stopped in T", with ", J not started" and ", S skipped"
// before " in" where there are any.
std::string SummaryLine(const RunCounts& counts, double wallSecs);
