#pragma once
// The command line of clipvane-batch, read the GNU way: "--name=value" and
// "--name value", short forms "-p NAME" and "-pNAME", "--" before inputs that begin
// with "-". Qt-free.
#include <optional>
#include <string>
#include <vector>

struct BatchOptions {
    std::optional<std::string> profile;  // a catalogue name or a path to a .vcp file
    std::optional<std::string> outputDir;
    std::optional<int> jobs;
    std::optional<bool> overwrite;  // --overwrite: true, --rename: false
    bool json = false;
    bool listProfiles = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> inputs;
};

struct BatchOptionsResult {
    BatchOptions options;
    std::string error;  // one line naming the problem; empty when the line was read
};

BatchOptionsResult ParseBatchOptions(const std::vector<std::string>& arguments);

// The text of --help: complete on its own.
std::string BatchHelpText();
