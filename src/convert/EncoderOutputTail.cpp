/*
 * Keeps a bounded tail of encoder output and picks out its last non-blank lines, scanning back
 * from the end and splitting at both "\r" and "\n".
 */
#include "convert/EncoderOutputTail.h"

#include <algorithm>
#include <vector>

void EncoderOutputTail::Add(const char* data, std::size_t size)
{
    text_.append(data, size);
    // The text is cut only once it passes twice the limit, so cuts are rare; after a cut exactly
    // kKeepBytes remain, e.g. 16385 bytes drop to 8192.
    if (text_.size() > 2 * kKeepBytes)
        text_.erase(0, text_.size() - kKeepBytes);
}

std::string EncoderOutputTail::LastLines(int maxLines) const
{
    std::vector<std::string> lines;
    std::size_t end = text_.size();
    while (end > 0 && static_cast<int>(lines.size()) < maxLines) {
        const std::size_t breakAt = text_.find_last_of("\r\n", end - 1);
        const std::size_t start = breakAt == std::string::npos ? 0 : breakAt + 1;
        std::string line = text_.substr(start, end - start);
        // The empty piece between the two characters of "\r\n" fails this test and is skipped.
        if (line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(std::move(line));
        if (breakAt == std::string::npos)
            break;
        end = breakAt;
    }
    std::reverse(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& line : lines) {
        if (!joined.empty())
            joined += '\n';
        joined += line;
    }
    return joined;
}
