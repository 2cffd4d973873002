/*
 * Reads the batch tool's arguments into BatchOptions. A table of option rules says which options
 * take a value. ParseBatchOptions splits each argument into a rule and an optional value, which
 * may be inline or in the next argument. Apply then checks the value and stores it. Parsing stops
 * at the first error, and the options filled in so far are still returned alongside the error
 * text.
 */
#include "batch/BatchOptions.h"

#include <charconv>

namespace {

enum class Takes { Nothing, Value };

// One entry per option. Apply dispatches on longName, so a short form reaches the same code as its
// long form.
struct OptionRule {
    const char* longName;
    char shortName;  // 0: none
    Takes takes;
};

constexpr OptionRule kOptions[] = {
    {"profile", 'p', Takes::Value},       {"output", 'o', Takes::Value},  {"jobs", 'j', Takes::Value},
    {"overwrite", 0, Takes::Nothing},     {"rename", 0, Takes::Nothing},  {"json", 0, Takes::Nothing},
    {"list-profiles", 0, Takes::Nothing}, {"quiet", 'q', Takes::Nothing}, {"help", 'h', Takes::Nothing},
    {"version", 0, Takes::Nothing},
};

// Both lookups are linear scans over the ten entries. FindShort is only ever given a character
// that follows '-', which is never 0, so entries without a short form cannot match.
const OptionRule* FindLong(const std::string& name)
{
    for (const OptionRule& rule : kOptions)
        if (name == rule.longName)
            return &rule;
    return nullptr;
}

const OptionRule* FindShort(char name)
{
    for (const OptionRule& rule : kOptions)
        if (rule.shortName == name)
            return &rule;
    return nullptr;
}

// Applies one option; returns the error text, empty when it was taken.
std::string Apply(const OptionRule& rule, const std::string& value, BatchOptions& options)
{
    // Each option that takes a value overwrites the earlier one, so a repeated option keeps its
    // last value.
    const std::string name = rule.longName;
    if (name == "profile") {
        if (value.empty())
            return "the profile name is empty";
        options.profile = value;
    } else if (name == "output") {
        if (value.empty())
            return "the output folder is empty";
        options.outputDir = value;
    } else if (name == "jobs") {
        int jobs = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
        // The whole text must be digits that fit an int. from_chars rejects a leading '+' or a
        // space, the end check rejects "4x", and the range check rejects "0" and "17". For
        // example, "4" gives 4.
        if (error != std::errc() || end != value.data() + value.size() || jobs < 1 || jobs > 16)
            return "--jobs needs a whole number from 1 to 16, not '" + value + "'";
        options.jobs = jobs;
    } else if (name == "overwrite") {
        options.overwrite = true;
    } else if (name == "rename") {
        // --overwrite and --rename share one field, so whichever comes later on the line wins.
        options.overwrite = false;
    } else if (name == "json") {
        options.json = true;
    } else if (name == "list-profiles") {
        options.listProfiles = true;
    } else if (name == "quiet") {
        options.quiet = true;
    } else if (name == "help") {
        options.help = true;
    } else if (name == "version") {
        options.version = true;
    }
    return {};
}

}  // namespace

BatchOptionsResult ParseBatchOptions(const std::vector<std::string>& arguments)
{
    BatchOptionsResult result;
    BatchOptions& options = result.options;
    bool onlyInputs = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument and a lone "-" are inputs, not options. After "--", everything is an
        // input, including another "--".
        if (onlyInputs || argument.size() < 2 || argument[0] != '-') {
            options.inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyInputs = true;
            continue;
        }
        const OptionRule* rule = nullptr;
        std::optional<std::string> value;
        std::string shown;
        if (argument.compare(0, 2, "--") == 0) {
            const auto equals = argument.find('=');
            // For "--jobs=4", equals is 6, so name is "jobs" (4 characters from position 2) and
            // the value is "4". For "--jobs=", the value is empty, and Apply then rejects it.
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            shown = "--" + name;
            rule = FindLong(name);
            if (rule && equals != std::string::npos) {
                // An inline value on a flag, such as "--json=1", is an error rather than being
                // ignored.
                if (rule->takes == Takes::Nothing) {
                    result.error = "option '" + shown + "' takes no value";
                    return result;
                }
                value = argument.substr(equals + 1);
            }
        } else {
            // Messages name only the dash and letter, for example "-p" for "-pNAME".
            shown = argument.substr(0, 2);
            rule = FindShort(argument[1]);
            // Letters after a value option are its value: "-pHD" gives "HD". Flags cannot be
            // bundled, so "-qh" is reported as an unknown option.
            if (rule && argument.size() > 2) {
                if (rule->takes == Takes::Nothing) {
                    result.error = "unknown option '" + argument + "'";
                    return result;
                }
                value = argument.substr(2);
            }
        }
        // An unknown long option keeps its "--name" form in the message, even when it carried
        // "=value".
        if (!rule) {
            result.error = "unknown option '" + shown + "'";
            return result;
        }
        if (rule->takes == Takes::Value && !value) {
            if (i + 1 >= arguments.size()) {
                result.error = "option '" + shown + "' needs a value";
                return result;
            }
            // The next argument is taken as the value even when it begins with '-', so "-o -x"
            // sets the output folder to "-x". The increment keeps the loop from reading it again
            // as an input.
            value = arguments[++i];
        }
        // A flag has no value, so it passes an empty string, which its branch of Apply does not
        // read.
        if (std::string error = Apply(*rule, value.value_or(std::string()), options); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    return result;
}

// The parser never reads this text, so a change to kOptions or Apply does not show up here by
// itself.
std::string BatchHelpText()
{
    return R"(Usage: clipvane-batch [options] INPUT...
Converts video files with a Clipvane profile, without a window.

An INPUT is a video file, a folder (its supported files directly inside it), or a
list file with the extension ".tmp" that names one file or folder per line. A name
that gives nothing to convert (missing, of another type, an empty folder) is
skipped with a line on standard error; the rest is converted.

Options:
  -p, --profile NAME|FILE  the profile: a name from --list-profiles (letter case
                           ignored) or the path of a .vcp file. Default: the
                           profile chosen in Clipvane's window, else the first one.
  -o, --output DIR         the folder the outputs are written to; it must exist.
                           Default: the output folder chosen in the window.
  -j, --jobs N             conversions at once, 1 to 16. Default: the window's
                           "Simultaneous conversions" setting.
      --overwrite          replace an existing output file of the same name.
      --rename             keep existing files: the output gets "_" and the task's
                           position before its extension. Default: the window's
                           "Output File Overwrite" setting.
      --json               print one JSON object per file on standard output, in
                           the order they finish, with "input", "output", "status"
                           ("Complete", "Failed", "Stop", "Not started" after a
                           stop, or "Skipped"), "length" (seconds, as probed),
                           "seconds" (time taken) and, for a failed or skipped
                           file, "error" (the encoder's last lines, or why).
      --list-profiles      print the profiles: index, name and output extension.
  -q, --quiet              no progress on standard error, only errors (a failed
                           file with its reason, a skipped name).
  -h, --help               this text.
      --version            the program's version.

Progress goes to standard error: a live line on a terminal, otherwise one line per
finished task, and a summary line "N converted, M failed, K stopped in T" at the end
(with the files not started and the names skipped, where there are any).
The settings of Clipvane's window (Preferences.ini) are read for the defaults and
never written.

Exit status:
  0    every file was converted
  1    at least one file failed or was skipped
  2    a usage or setup error (unknown option or profile, a file that is not a
       profile, no inputs, an output folder that does not exist, no encoder)
  129  stopped by SIGHUP (the terminal or session closed), as for 130
  130  stopped by SIGINT or SIGTERM: running encoders are ended, their partial
       outputs removed, their files reported as "Stop" and the files never
       started as "Not started"

Example, spreading a batch over two local jobs with GNU parallel:
  parallel -q -j2 clipvane-batch --json -p "MP4 - H.264 + AAC" -o out ::: *.avi > report.json
)";
}
