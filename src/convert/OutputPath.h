#pragma once
// Where the encoder writes the output of one task. Qt-free.
#include "tasks/TaskRecord.h"

#include <functional>
#include <string>
#include <vector>

// The file system questions the rule asks; tests give their own answers.
struct OutputFileChecks {
    std::function<bool(const std::string& path)> exists;
    // True when both texts name the same file: the same text, or the same file
    // reached through another spelling or a link.
    std::function<bool(const std::string& a, const std::string& b)> sameFile;
};

// The checks against the real file system.
OutputFileChecks RealOutputFileChecks();

// directory/NewName + outputExt, or the indexed name directory/NewName_<rowPosition> +
// NewExt when that path is taken:
//   - a file of that path exists and existing files are to be kept (renameExisting);
//   - it is the input file itself;
//   - an earlier task of the same batch was given it (`givenPaths`), whatever the
//     option, so that no two tasks of one batch write the same file.
// A task without an extension of its own (one added before a profile was chosen)
// takes outputExt for its indexed name too. Should the indexed name be the input or
// given out as well, the index is repeated until it is neither. `rowPosition` counts
// from 1. Without `givenPaths` no path has been given out yet.
std::string FormOutputPath(const ltvItemData& task, const std::string& outputDir, const std::string& outputExt,
                           int rowPosition, bool renameExisting, const OutputFileChecks& checks,
                           const std::vector<std::string>& givenPaths = {});

// The output paths of one batch: each task's path is formed against the paths given
// to the tasks before it, and remembered.
class BatchOutputPaths {
public:
    explicit BatchOutputPaths(OutputFileChecks checks = RealOutputFileChecks()) : checks_(std::move(checks)) { }

    std::string Next(const ltvItemData& task, const std::string& outputDir, const std::string& outputExt,
                     int rowPosition, bool renameExisting);

    const std::vector<std::string>& Given() const { return given_; }

private:
    OutputFileChecks checks_;
    std::vector<std::string> given_;
};
