#pragma once
// The encoder's command line for converting one task. Qt-free.
#include "tasks/TaskRecord.h"

#include <string>

// The length of a trimmed task as "-t" takes it: seconds with their tenths, written as
// the time texts write them ("4.5", "0.4"; "4" for 4.0), rounded to tenths with an
// exact half going to the even neighbour.
std::string TrimLengthText(double seconds);

// " -y -i <input> <options> [-ss start] [-t seconds] <output>", beginning with a blank.
// `options` is the batch's option text (empty, or beginning with a blank). The start
// is passed only when the task's start was moved, the length only when the converted
// part is shorter or longer than the whole input.
std::string BuildRunCommandLine(const ltvItemData& task, const std::string& options, const std::string& outputPath);
