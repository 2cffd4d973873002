#pragma once
// The inputs of clipvane-batch turned into the files to convert: a video file, a
// folder's supported files directly inside it, a list file (".tmp") with one file or
// folder per line. Every name that gives nothing to convert is kept with its reason, so
// that none is dropped in silence. Names are bytes, as the file system has them. Qt-free.
#include <string>
#include <vector>

struct SkippedInput {
    std::string name;
    std::string reason;  // "no such file", "unsupported file type", ...
};

struct BatchInputs {
    std::vector<std::string> files;
    std::vector<SkippedInput> skipped;  // in the order they were named
};

// Other files inside a named folder are not named by the user and are left out quietly,
// as the window's folder add leaves them; a folder that gives no file at all is skipped.
BatchInputs ExpandBatchInputs(const std::vector<std::string>& inputs, const std::vector<std::string>& exts);
