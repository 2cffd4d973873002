/*
 * Reads and writes the times that pass between the command line, ffmpeg arguments and progress
 * reports. ParseTimeValue splits text at its colons, handing the hour and minute fields to
 * ReadWhole and the seconds field to ReadDecimal, each of which must consume its whole text.
 * FormatSecondsArgument and FormatCentiseconds turn numbers back into text.
 */
#include "encoder/TimeValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vencore {

namespace {

std::optional<long long> ReadWhole(const std::string& text)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Anything left after the digits, such as a blank or a ".5", refuses the field.
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<double> ReadDecimal(const std::string& text)
{
    // Plain digits with an optional "." and fraction; no sign, exponent or blanks, so that
    // option texts like "1e3" or " 5" are refused rather than guessed at.
    if (text.empty() || text == ".")
        return std::nullopt;
    // A lone "." would pass this loop with no digit at all, hence the check above.
    bool seenDot = false;
    for (char c : text) {
        if (c == '.') {
            if (seenDot)
                return std::nullopt;
            seenDot = true;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> ParseTimeValue(const std::string& text)
{
    // Without a colon the whole text is plain seconds, e.g. "83.4".
    const auto firstColon = text.find(':');
    if (firstColon == std::string::npos)
        return ReadDecimal(text);

    const auto secondColon = text.find(':', firstColon + 1);
    // Exactly two colons are needed: "1:30" is refused here, and a third colon puts a ':' into the
    // seconds field, which ReadDecimal refuses.
    if (secondColon == std::string::npos)
        return std::nullopt;
    const auto hours = ReadWhole(text.substr(0, firstColon));
    const auto minutes = ReadWhole(text.substr(firstColon + 1, secondColon - firstColon - 1));
    const auto seconds = ReadDecimal(text.substr(secondColon + 1));
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    // For example, "00:01:23.4" gives 0 + 60 + 23.4 = 83.4.
    const double total = static_cast<double>(*hours) * 3600.0 + static_cast<double>(*minutes) * 60.0 + *seconds;
    // ReadWhole accepts a minus sign, so this is where a negative total is refused.
    if (total < 0 || !std::isfinite(total))
        return std::nullopt;
    return total;
}

std::string FormatSecondsArgument(double seconds)
{
    char text[64];
    // "%.6f" never writes an exponent. 83.4 becomes "83.400000" and then "83.4"; 10 becomes "10."
    // and then "10". Zeros before the "." stay, since stripping stops at it.
    std::snprintf(text, sizeof text, "%.6f", seconds);
    std::string result = text;
    // Trailing zeros and a bare "." only make the command line harder to read.
    while (!result.empty() && result.back() == '0')
        result.pop_back();
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

std::string FormatCentiseconds(long long microseconds)
{
    if (microseconds < 0)
        microseconds = 0;
    // Division cuts toward zero: 12489999 µs gives 1248 centiseconds, printed "12.48".
    const long long centiseconds = microseconds / 10000;
    char text[64];
    std::snprintf(text, sizeof text, "%lld.%02lld", centiseconds / 100, centiseconds % 100);
    return text;
}

}  // namespace vencore
