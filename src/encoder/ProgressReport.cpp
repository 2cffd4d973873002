/*
 * Turns ffmpeg's progress output into reports and prints them in the classic line form. Feed
 * buffers raw text until a newline arrives. ApplyLine then folds each key=value line into
 * current_, which carries over from one report to the next, and copies it out at each progress=
 * line. ReportedTime clamps the reported output time to the requested length and keeps it from
 * going back. RunawayLimitSeconds gives the cutoff past that length, and FormatProgressLine
 * renders a state.
 */
#include "encoder/ProgressReport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "encoder/TimeValue.h"

namespace vencore {

namespace {

std::string Trimmed(const std::string& text)
{
    // Only blanks are trimmed, not tabs; an all-blank text gives an empty result.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

template <typename Number> std::optional<Number> ReadLeadingNumber(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    Number value{};
    // from_chars stops at the first character that is not part of the number, so "1.2x" reads 1.2;
    // "N/A" reads nothing, which leaves the field at its earlier value.
    auto [ptr, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || ec != std::errc() || ptr == trimmed.data())
        return std::nullopt;
    return value;
}

}  // namespace

std::vector<ProgressState> ProgressParser::Feed(const std::string& text)
{
    std::vector<ProgressState> completed;
    pending_ += text;
    std::size_t start = 0;
    // Each pass takes one complete line and moves start past its newline. For example,
    // Feed("frame=1\nfp") applies "frame=1" and keeps "fp" in pending_ for the next call.
    for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
        std::string line = pending_.substr(start, end - start);
        // Lines ended by CRLF lose the CR, so "progress=end\r" still matches "end".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ApplyLine(line, completed);
        start = end + 1;
    }
    pending_.erase(0, start);
    return completed;
}

void ProgressParser::ApplyLine(const std::string& line, std::vector<ProgressState>& completed)
{
    // A line without '=' is skipped; the value keeps everything after the first '='.
    const auto equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);

    if (key == "frame") {
        if (auto number = ReadLeadingNumber<long long>(value))
            current_.frame = *number;
    } else if (key == "fps") {
        if (auto number = ReadLeadingNumber<double>(value))
            current_.fps = *number;
    } else if (key.starts_with("stream_") && key.ends_with("_q")) {
        // The first stream's quantiser, as the classic line shows it.
        if (auto number = ReadLeadingNumber<double>(value); number && key == "stream_0_0_q")
            current_.quality = *number;
    } else if (key == "total_size") {
        if (auto number = ReadLeadingNumber<long long>(value))
            current_.sizeBytes = *number;
    } else if (key == "out_time_us") {
        if (auto number = ReadLeadingNumber<long long>(value))
            current_.outputMicroseconds = *number;
    } else if (key == "bitrate") {
        if (auto number = ReadLeadingNumber<double>(value))
            current_.kilobitsPerSecond = *number;
    } else if (key == "speed") {
        const std::string speed = Trimmed(value);
        if (!speed.empty())
            current_.speed = speed;
    } else if (key == "progress") {
        // current_ is not reset, so the next report starts from these values; any value other than
        // "end" (e.g. "continue") gives ended false.
        current_.ended = value == "end";
        completed.push_back(current_);
    }
}

long long ReportedTime::Next(long long outputMicroseconds, std::optional<double> requestedSeconds)
{
    long long time = outputMicroseconds;
    // A negative requested length is ignored, as is a missing one.
    if (requestedSeconds && *requestedSeconds >= 0)
        time = std::min(time, std::llround(*requestedSeconds * 1e6));
    // last_ starts at 0, so a negative reported time yields 0 until the output passes it.
    last_ = std::max(last_, time);
    return last_;
}

std::optional<double> RunawayLimitSeconds(std::optional<double> requestedSeconds)
{
    if (!requestedSeconds)
        return std::nullopt;
    // For example, 60 s gives 60 + max(6, 10) = 70, and 300 s gives 300 + 30 = 330.
    return *requestedSeconds + std::max(*requestedSeconds * 0.1, 10.0);
}

std::string FormatProgressLine(const ProgressState& state, bool final)
{
    char fps[32];
    // Below 9.95 one decimal is shown (7.3 as "7.3"); from there on, a whole number (24.97 as "
    // 25").
    std::snprintf(fps, sizeof fps, state.fps < 9.95 ? "%3.1f" : "%3.0f", state.fps);
    char bitrate[48];
    // Any negative rate, such as the default -1, prints as N/A.
    if (state.kilobitsPerSecond < 0)
        std::snprintf(bitrate, sizeof bitrate, "N/A");
    else
        std::snprintf(bitrate, sizeof bitrate, "%6.1fkbits/s", state.kilobitsPerSecond);
    char line[256];
    std::snprintf(line, sizeof line, "frame=%5lld fps=%s q=%.1f %s=%8lldkB time=%s bitrate=%s speed=%s\n", state.frame,
                  fps, state.quality, final ? "Lsize" : "size", state.sizeBytes / 1024,
                  FormatCentiseconds(state.outputMicroseconds).c_str(), bitrate, state.speed.c_str());
    return line;
}

}  // namespace vencore
