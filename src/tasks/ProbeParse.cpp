#include "tasks/ProbeParse.h"

namespace {

// The cut rules count positions from 1, with 0 for "not found"; these helpers keep
// that arithmetic literal so that odd reports are cut exactly as before.

// Position of the first occurrence of `what` in `text`, from 1; 0 when absent or empty.
long long Find(const std::string& what, const std::string& text)
{
    if (what.empty())
        return 0;
    const auto at = text.find(what);
    return at == std::string::npos ? 0 : static_cast<long long>(at) + 1;
}

// The rest of `text` from position k on: all of it for k below 1, empty beyond the end.
std::string From(const std::string& text, long long k)
{
    if (k < 1)
        return text;
    if (k > static_cast<long long>(text.size()))
        return std::string();
    return text.substr(static_cast<std::size_t>(k - 1));
}

// The first k characters of `text`: empty for k of 0 or less.
std::string FirstChars(const std::string& text, long long k)
{
    if (k <= 0)
        return std::string();
    return text.substr(0, static_cast<std::size_t>(k));
}

}  // namespace

ProbeResult ParseProbeOutput(const std::string& text, const std::string& path)
{
    ProbeResult result;
    // Past the input's name, which the report repeats before the duration.
    std::string rest = From(text, Find(path, text) + static_cast<long long>(path.size()));
    // After "Duration", then past its colon and the blank behind it.
    rest = From(rest, Find("Duration", rest) + 1);
    rest = From(rest, Find(":", rest) + 2);
    // The length runs up to the next comma.
    const long long lengthEnd = Find(",", rest);
    result.length = FirstChars(rest, lengthEnd - 1);
    rest = From(rest, lengthEnd + 1);
    // The size is the third comma field of the first video stream.
    rest = From(rest, Find("Video", rest));
    rest = From(rest, Find(",", rest) + 1);
    rest = From(rest, Find(",", rest) + 1);
    result.size = FirstChars(rest, Find(",", rest) - 1);
    return result;
}
