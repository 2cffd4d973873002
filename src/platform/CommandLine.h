#pragma once
// Command-line texts as the encoder receives them: one text that the platform splits
// into arguments by the Windows rules (blanks separate, double quotes group, a
// backslash run before a quote escapes it). Qt-free.
#include <string>
#include <vector>

std::vector<std::string> SplitCommandLine(const std::string& text);

// Encloses an argument in double quotes so that SplitCommandLine gives it back as
// exactly one unchanged argument, whatever it holds (quotes, blanks, backslashes,
// a leading dash, non-ASCII letters). Ordinary paths come out as "path".
std::string QuoteArgument(const std::string& arg);
