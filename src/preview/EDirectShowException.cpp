/*
 * Turns a failed media result into an exception. CheckMediaResult asks the engine for the code's
 * text, and MediaErrorMessage cuts that text to size and appends the code as eight hex digits.
 */
#include "preview/EDirectShowException.h"

#include "platform/media/MediaEngine.h"

#include <cstdio>

namespace {

constexpr std::size_t kMaxTextBytes = 255;

std::string CutText(const std::string& text)
{
    if (text.size() <= kMaxTextBytes)
        return text;
    // Index 255 is the first byte that is dropped. If it is a continuation byte, the cut moves
    // back to that character's lead byte, so the whole character is dropped.
    std::size_t end = kMaxTextBytes;
    // Step back over continuation bytes so that no character is cut in half.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u)
        --end;
    return text.substr(0, end);
}

}  // namespace

std::string MediaErrorMessage(const std::string& engineText, media::ResultCode code)
{
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " ($%08X).", static_cast<unsigned>(static_cast<std::uint32_t>(code)));
    return CutText(engineText) + suffix;
}

EDirectShowException::EDirectShowException(const std::string& engineText, media::ResultCode code)
    : AppError(MediaErrorMessage(engineText, code)), code_(code)
{
}

media::ResultCode CheckMediaResult(media::ResultCode code, const media::MediaEngine& engine)
{
    if (media::Failed(code))
        throw EDirectShowException(engine.ErrorText(code), code);
    return code;
}
