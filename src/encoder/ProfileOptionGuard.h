#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vencore {

// A profile is data that users pass around, so its option text may only ask ffmpeg for
// what a profile is for: how the one output is encoded. Every word must be an option of
// the allow-list below, followed by exactly as many values as it takes; nothing may name a
// further output, a statistics or log file, a URL, a muxer that writes files of its own,
// or a filter that opens files, plug-ins or sockets. Flag values are checked word by word
// against the words known to be harmless: a flag can switch on a file of its own.

// What kind of value an allowed option takes, and so how its value is checked.
enum class ProfileValue {
    None,         // a switch: -an, -vn, -bitexact, ...
    Text,         // a number, size, rate, preset name, metadata text ... (no URL, no "file:")
    Codec,        // an encoder name or "copy"
    Muxer,        // the output format of -f: a container that writes one file
    CodecFlags,   // -flags: "+cgop+ildct" of the harmless words only (pass1 writes a log file)
    FormatFlags,  // -fflags
    MovFlags,     // -movflags
    ScalerFlags,  // -sws_flags
    StreamMap,    // -map: a stream of the one input, or a label of -filter_complex
    FilterGraph,  // -vf, -af, -filter_complex
};

// The allowed option that the word names, with or without a stream specifier ("-c:v",
// "-b:a:0", "-filter:a"); nothing when the word is not allowed in a profile.
std::optional<ProfileValue> AllowedProfileOption(const std::string& word);

// Whether the value may follow an option that takes this kind of value.
bool ProfileValueAllowed(ProfileValue kind, const std::string& value);

// The first word of an argument list that the allow-list refuses: an unknown option, a
// value it does not allow, a stray word, or an option whose value is missing. Nothing
// when every word is allowed.
std::optional<std::string> FirstRefusedWord(const std::vector<std::string>& arguments);

// The message, and the exit status, with which a conversion refuses a word.
std::string NotAllowedInProfile(const std::string& word);
constexpr int kNotAllowedExitStatus = 1;

}  // namespace vencore
