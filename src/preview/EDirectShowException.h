#pragma once
// The error of a failed media call: the engine's text for the code, then " ($%x)."
// with the code as eight upper-case hexadecimal digits, e.g.
// "Cannot render the file. ($80040216)." Nobody in the preview catches it: the
// handler guard shows it and the handler ends there.
#include "common/AppError.h"
#include "platform/media/MediaTypes.h"

#include <string>

namespace media {
class MediaEngine;
}

class EDirectShowException : public AppError {
public:
    EDirectShowException(const std::string& engineText, media::ResultCode code);
    media::ResultCode ErrorCode() const { return code_; }

private:
    media::ResultCode code_;
};

// The message for a failed code: the text (cut to 255 bytes, never inside a UTF-8
// character) followed by " ($XXXXXXXX).".
std::string MediaErrorMessage(const std::string& engineText, media::ResultCode code);

// Raises EDirectShowException when `code` failed (is negative); returns it otherwise.
media::ResultCode CheckMediaResult(media::ResultCode code, const media::MediaEngine& engine);
