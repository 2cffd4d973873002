#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vencore {

// The profile options turned into arguments that today's ffmpeg understands.
struct TranslatedOptions {
    std::vector<std::string> outputArguments;  // placed between the input and the output file
    std::optional<double> startSeconds;        // "-ss": seek in the input before decoding
    std::optional<double> lengthSeconds;       // "-t": length of the output
    std::string error;                         // non-empty: the options cannot be used
    bool notAllowed = false;                   // the error is a word the profile allow-list refuses
};

// Translates the option words of the profiles. Words that ffmpeg dropped or renamed are
// rewritten (see the table in OptionTranslation.cpp); every other allowed word is passed
// on as it stands, and a word that the profile allow-list refuses is an error. All video filters end up in one "-vf" and all audio filters in one "-af",
// because ffmpeg keeps only the last of several.
TranslatedOptions TranslateOptions(const std::vector<std::string>& options);

}  // namespace vencore
