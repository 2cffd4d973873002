#pragma once

#include <string>

namespace vencore {

// Writes the text to standard output with as few write calls as possible: the caller
// reads the pipe in chunks and parses each chunk on its own, so a report written at once
// arrives in one piece. A reader that has gone away is ignored.
void WriteOutput(const std::string& text);

// The names passed to ffmpeg carry a "file:" prefix (see Conversion.cpp); ffmpeg's
// messages are shown with the names as the caller gave them.
std::string WithoutFilePrefix(std::string message, const std::string& path);

}  // namespace vencore
