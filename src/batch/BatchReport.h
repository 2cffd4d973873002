#pragma once
// What clipvane-batch prints: one JSON object per finished task, the progress line and
// the summary. Qt-free.
#include <string>

struct FinishedTask {
    std::string input;
    std::string output;
    std::string status;     // "Complete", "Failed" or "Stop"
    double lengthSecs = 0;  // negative: unknown (the probe could not read it), null in JSON
    double wallSecs = 0;
    std::string error;  // a failed task's reason
};

// One line of JSON (ending in "\n"). Bytes of a name that are not UTF-8 are kept as
// "\udcXX" escapes (as Python's surrogateescape reads them), so no name is lost.
std::string TaskJsonLine(const FinishedTask& task);

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

// The line for one finished task when standard error is no terminal.
std::string FinishedTaskLine(const FinishedTask& task, int done, int total);

struct LiveProgress {
    int done = 0;
    int total = 0;
    int percent = 0;
    int elapsedSecs = 0;
    int remainingSecs = -1;  // unknown until the total has moved
    std::string currentFile;
};

// The live line on a terminal: it starts with "\r" and clears the rest of the line.
std::string LiveProgressLine(const LiveProgress& progress);

// "N converted, M failed, K stopped in T".
std::string SummaryLine(int converted, int failed, int stopped, double wallSecs);
