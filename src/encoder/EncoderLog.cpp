/*
 * Splits an ffmpeg log line into its level and its text, and reads the input's duration from an
 * info line. ReadEncoderLogLine walks the leading bracket groups until one names a level, and
 * InputDurationFrom relies on its info flag and its level-free text.
 */
#include "encoder/EncoderLog.h"

#include <array>
#include <string_view>

#include "encoder/TimeValue.h"

namespace vencore {

namespace {

// Lines at these levels are shown; the levels in kHiddenLevels are recognised as levels but kept
// out of view.
constexpr std::array<std::string_view, 3> kShownLevels = {"error", "fatal", "panic"};
constexpr std::array<std::string_view, 6> kHiddenLevels = {"quiet", "warning", "info", "verbose", "debug", "trace"};

template <std::size_t N> bool OneOf(std::string_view word, const std::array<std::string_view, N>& words)
{
    for (const auto candidate : words)
        if (word == candidate)
            return true;
    return false;
}

}  // namespace

EncoderLogLine ReadEncoderLogLine(const std::string& line)
{
    // The brackets before the level name the parts that logged the line ("[mp4 @ 0x...]");
    // they stay, as ffmpeg shows them without the level.
    std::string::size_type at = 0;
    while (at < line.size() && line[at] == '[') {
        const auto close = line.find("] ", at);
        if (close == std::string::npos)
            break;
        const std::string_view word(line.data() + at + 1, close - at - 1);
        const bool shown = OneOf(word, kShownLevels);
        if (shown || OneOf(word, kHiddenLevels)) {
            EncoderLogLine read;
            read.shown = shown;
            read.info = word == "info";
            read.text = line.substr(0, at) + line.substr(close + 2);
            return read;
        }
        // A group without " @ " is no part name, so the line is treated as untagged and shown
        // whole.
        if (word.find(" @ ") == std::string_view::npos)
            break;
        at = close + 2;
    }
    EncoderLogLine untagged;
    untagged.text = line;
    return untagged;
}

std::optional<double> InputDurationFrom(const EncoderLogLine& line)
{
    constexpr std::string_view kLead = "  Duration: ";
    if (!line.info || line.text.compare(0, kLead.size(), kLead) != 0)
        return std::nullopt;
    // Without a comma the rest of the line is taken, since npos as a length reads to the end; "
    // Duration: 00:00:10.04, start: ..." gives "00:00:10.04".
    const auto end = line.text.find(',', kLead.size());
    return ParseTimeValue(line.text.substr(kLead.size(), end == std::string::npos ? end : end - kLead.size()));
}

}  // namespace vencore
