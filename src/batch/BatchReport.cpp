#include "batch/BatchReport.h"

#include "tasks/TimeText.h"

#include <cmath>
#include <cstdio>

namespace {

// The length of the UTF-8 sequence starting at text[i], or 0 when it is not one.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    std::size_t length = 0;
    unsigned int min = 0;
    unsigned int code = 0;
    if (first < 0x80)
        return 1;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        code = first & 0x1F;
        min = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        code = first & 0x0F;
        min = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        code = first & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string Seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
    return text;
}

std::string Clock(int seconds)
{
    return FormatTime(seconds < 0 ? 0 : seconds);
}

}  // namespace

std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text, i);
        char escape[8];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\udc%02x", c);
            json += escape;
            ++i;
            continue;
        }
        if (length > 1) {
            json.append(text, i, length);
            i += length;
            continue;
        }
        switch (c) {
        case '"': json += "\\\""; break;
        case '\\': json += "\\\\"; break;
        case '\n': json += "\\n"; break;
        case '\r': json += "\\r"; break;
        case '\t': json += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                json += escape;
            } else {
                json += static_cast<char>(c);
            }
        }
        ++i;
    }
    return json + "\"";
}

std::string TaskJsonLine(const FinishedTask& task)
{
    std::string line = "{\"input\":" + JsonString(task.input) + ",\"output\":" + JsonString(task.output) +
        ",\"status\":" + JsonString(task.status) +
        ",\"length\":" + (task.lengthSecs >= 0 ? Seconds(task.lengthSecs) : std::string("null")) +
        ",\"seconds\":" + Seconds(task.wallSecs);
    if (task.status == "Failed")
        line += ",\"error\":" + JsonString(task.error);
    return line + "}\n";
}

std::string FinishedTaskLine(const FinishedTask& task, int done, int total)
{
    std::string line =
        "[" + std::to_string(done) + "/" + std::to_string(total) + "] " + task.status + ": " + task.input;
    if (task.status == "Complete")
        line += " -> " + task.output;
    if (task.status == "Failed" && !task.error.empty()) {
        // The last line of the encoder's words says most.
        std::string last = task.error;
        while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
            last.pop_back();
        const auto newline = last.rfind('\n');
        line += " (" + (newline == std::string::npos ? last : last.substr(newline + 1)) + ")";
    }
    return line + "\n";
}

std::string LiveProgressLine(const LiveProgress& progress)
{
    std::string line = "\r" + std::to_string(progress.done) + "/" + std::to_string(progress.total) + " files, " +
        std::to_string(progress.percent) + "%, " + Clock(progress.elapsedSecs) + " elapsed";
    line += progress.remainingSecs < 0 ? std::string(", remaining unknown")
                                       : ", " + Clock(progress.remainingSecs) + " remaining";
    if (!progress.currentFile.empty())
        line += "  " + progress.currentFile;
    return line + "\x1b[K";
}

std::string SummaryLine(int converted, int failed, int stopped, double wallSecs)
{
    return std::to_string(converted) + " converted, " + std::to_string(failed) + " failed, " + std::to_string(stopped) +
        " stopped in " + FormatTime(std::round(wallSecs * 10) / 10) + "\n";
}
