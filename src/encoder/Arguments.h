#pragma once

#include <string>
#include <variant>
#include <vector>

namespace vencore {

// "-i <input>" alone: report what the input holds.
struct ProbeRequest {
    std::string input;
};

// "[-y] -i <input> <options...> <output>": the last argument is always the output file,
// so an option word that lost its value can never swallow the output name.
struct ConversionRequest {
    std::string input;
    std::string output;
    bool overwrite = false;            // "-y" before the input
    std::vector<std::string> options;  // everything between the input and the output
};

struct ArgumentError {
    std::string message;
};

using Request = std::variant<ProbeRequest, ConversionRequest, ArgumentError>;

// Reads the arguments as the main program passes them (argv without the program name).
Request ParseArguments(const std::vector<std::string>& arguments);

}  // namespace vencore
