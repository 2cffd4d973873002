#pragma once
// The end of an encoder's console output, kept so that a failed task can show why it
// failed. Qt-free.
#include <cstddef>
#include <string>

class EncoderOutputTail {
public:
    // Adds one read of the output; only the last few kilobytes are kept.
    void Add(const char* data, std::size_t size);

    // The last `maxLines` lines that hold more than blanks, joined by "\n". Progress
    // reports overwrite their line with a carriage return, so "\r" ends a line too.
    std::string LastLines(int maxLines) const;

private:
    static constexpr std::size_t kKeepBytes = 8192;
    std::string text_;
};
