#pragma once

// The main program's reading of the encoder's reports, written out here step by step as
// the oracle for the adapter's output: the probe's length and frame size, and the "time"
// value of one read during a run.

#include <optional>
#include <string>

namespace encoder_test {

struct ProbeFields {
    std::string length;
    std::string size;
};

// Length: the text after the colon and blank that follow "Duration", up to the next
// comma. Size: the third comma field of the first "Video" line after it.
inline ProbeFields ParseProbeChunk(const std::string& path, const std::string& chunk)
{
    // Positions count from 1 as the main program counts them; 0 means "not found".
    auto find = [](const std::string& text, const std::string& what) -> long {
        const auto at = text.find(what);
        return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
    };
    auto from = [](const std::string& text, long position) -> std::string {
        if (position < 1)
            position = 1;
        if (position > static_cast<long>(text.size()))
            return {};
        return text.substr(static_cast<std::size_t>(position - 1));
    };
    auto first = [](const std::string& text, long count) -> std::string {
        return count <= 0 ? std::string() : text.substr(0, static_cast<std::size_t>(count));
    };

    ProbeFields fields;
    std::string s = from(chunk, find(chunk, path) + static_cast<long>(path.size()));
    s = from(s, find(s, "Duration") + 1);
    s = from(s, find(s, ":") + 2);
    const long d = find(s, ",");
    fields.length = first(s, d - 1);
    s = from(s, d + 1);
    s = from(s, find(s, "Video"));
    s = from(s, find(s, ",") + 1);
    s = from(s, find(s, ",") + 1);
    fields.size = first(s, find(s, ",") - 1);
    return fields;
}

// The number after the first "time" of a read and one more character, up to a blank.
inline std::optional<double> ParseProgressChunk(const std::string& chunk)
{
    const auto at = chunk.find("time");
    if (at == std::string::npos)
        return std::nullopt;
    std::string s = at + 5 <= chunk.size() ? chunk.substr(at + 5) : std::string();
    const auto blank = s.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    s = s.substr(0, blank);
    if (s.empty() || s.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    try {
        return std::stod(s);
    } catch (...) {
        return std::nullopt;
    }
}

// The "time" of an adapter's final report (its "Lsize" line), read as the main program
// reads a report.
inline std::optional<double> FinalReportSeconds(const std::string& output)
{
    std::size_t start = 0;
    for (auto end = output.find('\n'); start < output.size(); end = output.find('\n', start)) {
        const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.find(" Lsize=") != std::string::npos)
            return ParseProgressChunk(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return std::nullopt;
}

// The main program's time text reader: H:M:S with S a decimal number, else -1.
inline double ParseTimeText(const std::string& text)
{
    const auto a = text.find(':');
    if (a == std::string::npos)
        return -1;
    const auto b = text.find(':', a + 1);
    if (b == std::string::npos)
        return -1;
    try {
        const std::string seconds = text.substr(b + 1);
        if (seconds.empty() || seconds[0] == '.')
            return -1;
        return std::stoi(text.substr(0, a)) * 3600.0 + std::stoi(text.substr(a + 1, b - a - 1)) * 60.0 +
            std::stod(seconds);
    } catch (...) {
        return -1;
    }
}

}  // namespace encoder_test
