#pragma once
// Where the encoder writes the output of one task. Qt-free.
#include "tasks/TaskRecord.h"

#include <functional>
#include <string>

// The file system questions the rule asks; tests give their own answers.
struct OutputFileChecks {
    std::function<bool(const std::string& path)> exists;
    // True when both texts name the same file: the same text, or the same file
    // reached through another spelling or a link.
    std::function<bool(const std::string& a, const std::string& b)> sameFile;
};

// The checks against the real file system.
OutputFileChecks RealOutputFileChecks();

// directory/NewName + outputExt, or directory/NewName_<rowPosition> + NewExt when that
// file exists and existing files are to be kept (renameExisting), or when it is the
// input file itself. The input is never the output: should the indexed name be the
// input as well, the index is repeated until it is not. `rowPosition` counts from 1.
std::string FormOutputPath(const ltvItemData& task, const std::string& outputDir,
                           const std::string& outputExt, int rowPosition, bool renameExisting,
                           const OutputFileChecks& checks);
