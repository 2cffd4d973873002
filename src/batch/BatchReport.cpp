/*
 * Builds the batch tool's report text. It makes one JSON object per task for standard output,
 * plain lines for standard error, a live progress line fitted to a terminal width, and the closing
 * summary. Names and encoder messages are raw bytes, so a small UTF-8 decoder lets TerminalText
 * count columns and lets JsonString escape bytes that are not UTF-8. All functions here only build
 * strings, except PrintSkipped, which writes both streams.
 */
#include "batch/BatchReport.h"

#include "tasks/TimeText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct Utf8Char {
    std::size_t length = 0;  // 0: no valid sequence starts here
    unsigned int code = 0;
};

// The UTF-8 sequence starting at text[i].
Utf8Char Utf8At(const std::string& text, std::size_t i)
{
    // Casting to unsigned char keeps bytes of 0x80 and above from comparing as negative on
    // platforms where char is signed.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    std::size_t length = 0;
    unsigned int min = 0;
    unsigned int code = 0;
    if (first < 0x80)
        return {1, first};
    // The lead byte's high bits give the sequence length: 110xxxxx gives 2, 1110xxxx gives 3, and
    // 11110xxx gives 4. A continuation byte (10xxxxxx) or a byte of 0xF8 or more falls through to
    // invalid.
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
        return {};
    }
    // A sequence cut off by the end of the text is invalid, which also keeps byte() within the
    // string.
    if (i + length > text.size())
        return {};
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return {};
        // For "é", encoded C3 A9, code starts at 0x03, then becomes (0x03 << 6) | 0x29 = 0xE9.
        // That is at least min 0x80, so the result is {2, 0xE9}.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // This rejects overlong forms (C0 80 decodes to 0, which is below 0x80), values beyond
    // Unicode, and UTF-16 surrogate halves.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {length, code};
}

bool IsControl(unsigned int code)
{
    // Covers the C0 controls, DEL, and the C1 controls 0x80 to 0x9F.
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// The terminal columns a character takes: the combining marks none, the East Asian
// wide characters and emoji two.
int ColumnsOf(unsigned int code)
{
    const auto in = [&](unsigned int from, unsigned int to) { return code >= from && code <= to; };
    if (in(0x0300, 0x036F) || in(0x1AB0, 0x1AFF) || in(0x1DC0, 0x1DFF) || in(0x200B, 0x200F) || in(0x20D0, 0x20FF) ||
        in(0xFE00, 0xFE0F) || in(0xFE20, 0xFE2F))
        return 0;
    if (in(0x1100, 0x115F) || in(0x2E80, 0x303E) || in(0x3041, 0x33FF) || in(0x3400, 0x4DBF) || in(0x4E00, 0x9FFF) ||
        in(0xA000, 0xA4CF) || in(0xAC00, 0xD7A3) || in(0xF900, 0xFAFF) || in(0xFE30, 0xFE4F) || in(0xFF00, 0xFF60) ||
        in(0xFFE0, 0xFFE6) || in(0x1F300, 0x1F64F) || in(0x1F900, 0x1F9FF) || in(0x20000, 0x3FFFD))
        return 2;
    // Any character outside the listed ranges counts as one column.
    return 1;
}

// `text` for one terminal line: control characters (a name may hold a line break or an
// escape sequence) as "?", and, with `columns` positive, no more than that many columns.
// A byte that is no UTF-8 shows as one replacement character.
std::string TerminalText(const std::string& text, int columns)
{
    std::string shown;
    int used = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = Utf8At(text, i);
        // An invalid byte moves on by one, counts one column, and is copied as it stands.
        const std::size_t length = c.length == 0 ? 1 : c.length;
        const bool control = c.length != 0 && IsControl(c.code);
        const int width = c.length == 0 || control ? 1 : ColumnsOf(c.code);
        // A character that would overrun the limit is dropped whole, never split. With columns 5
        // and used 4, a wide character (width 2) ends the text.
        if (columns > 0 && used + width > columns)
            break;
        if (control)
            shown += '?';
        else
            shown.append(text, i, length);
        used += width;
        i += length;
    }
    return shown;
}

std::string Seconds(double value)
{
    char text[32];
    // Three decimals, with NaN or infinity written as 0.000, so the JSON number always stays
    // valid.
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
    return text;
}

std::string Clock(int seconds)
{
    return FormatTime(seconds < 0 ? 0 : seconds);
}

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8At(text, i).length;
        char escape[8];
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\udc%02x", c);
            json += escape;
            ++i;
            continue;
        }
        // A valid multi-byte character is copied raw, since a JSON string may hold UTF-8 directly.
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

}  // namespace

std::string TaskJsonLine(const FinishedTask& task)
{
    // An empty output and a negative length are written as JSON null rather than as an empty
    // string or a number.
    std::string line = "{\"input\":" + JsonString(task.input) +
        ",\"output\":" + (task.output.empty() ? std::string("null") : JsonString(task.output)) +
        ",\"status\":" + JsonString(task.status) +
        ",\"length\":" + (task.lengthSecs >= 0 ? Seconds(task.lengthSecs) : std::string("null")) +
        ",\"seconds\":" + Seconds(task.wallSecs);
    // Only a failed or skipped task carries "error"; other statuses omit the key.
    if (task.status == "Failed" || task.status == "Skipped")
        line += ",\"error\":" + JsonString(task.error);
    return line + "}\n";
}

std::string FinishedTaskLine(const FinishedTask& task, int done, int total)
{
    // For example: "[3/10] Complete: a.avi -> out/a.mp4".
    std::string line =
        "[" + std::to_string(done) + "/" + std::to_string(total) + "] " + task.status + ": " + task.input;
    if (task.status == "Complete")
        line += " -> " + task.output;
    if (task.status == "Failed" && !task.error.empty()) {
        // The last line of the encoder's words says most.
        std::string last = task.error;
        // Trailing line breaks are dropped first, so rfind finds the last line with text. From
        // "x\nbad input\n", the line gets " (bad input)".
        while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
            last.pop_back();
        const auto newline = last.rfind('\n');
        line += " (" + (newline == std::string::npos ? last : last.substr(newline + 1)) + ")";
    }
    return line + "\n";
}

std::string SkippedLine(const std::string& name, const std::string& reason)
{
    return "clipvane-batch: skipped " + name + ": " + reason + "\n";
}

std::string SkippedJsonLine(const std::string& name, const std::string& reason)
{
    // A negative length makes the JSON length null, and the empty output becomes null.
    FinishedTask task;
    task.input = name;
    task.status = "Skipped";
    task.lengthSecs = -1;
    task.error = reason;
    return TaskJsonLine(task);
}

void PrintSkipped(const std::vector<SkippedInput>& skipped, bool json)
{
    for (const SkippedInput& input : skipped) {
        // In JSON mode, each skip goes to both streams: the object to standard output and the
        // plain line to standard error.
        if (json)
            std::fputs(SkippedJsonLine(input.name, input.reason).c_str(), stdout);
        std::fputs(SkippedLine(input.name, input.reason).c_str(), stderr);
    }
}

std::string LiveProgressLine(const LiveProgress& progress, int columns)
{
    // For example: "2/5 files, 40%, 01:10 elapsed, 01:45 remaining  clip.avi", depending on the
    // format FormatTime produces.
    std::string line = std::to_string(progress.done) + "/" + std::to_string(progress.total) + " files, " +
        std::to_string(progress.percent) + "%, " + Clock(progress.elapsedSecs) + " elapsed";
    // A negative remaining time stands for an estimate that is not known yet.
    line += progress.remainingSecs < 0 ? std::string(", remaining unknown")
                                       : ", " + Clock(progress.remainingSecs) + " remaining";
    if (!progress.currentFile.empty())
        line += "  " + progress.currentFile;
    // The last column stays empty: a character there leaves some terminals about to wrap.
    return "\r" + TerminalText(line, columns > 0 ? std::max(1, columns - 1) : 0) + "\x1b[K";
}

std::string SummaryLine(const RunCounts& counts, double wallSecs)
{
    std::string line = std::to_string(counts.converted) + " converted, " + std::to_string(counts.failed) + " failed, " +
        std::to_string(counts.stopped) + " stopped";
    if (counts.notStarted > 0)
        line += ", " + std::to_string(counts.notStarted) + " not started";
    if (counts.skipped > 0)
        line += ", " + std::to_string(counts.skipped) + " skipped";
    // The wall time is rounded to tenths before formatting, so 12.34 seconds becomes 12.3.
    return line + " in " + FormatTime(std::round(wallSecs * 10) / 10) + "\n";
}
