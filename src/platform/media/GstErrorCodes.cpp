/*
 * Turns a GStreamer error into a result code whose block names its domain; null gives kFail.
 */
#include "platform/media/GstErrorCodes.h"

namespace media {

ResultCode CodeFromGstError(const GError* error)
{
    if (!error)
        return kFail;
    std::uint32_t block = 0x80041500u;
    if (error->domain == GST_CORE_ERROR)
        block = 0x80041100u;
    else if (error->domain == GST_LIBRARY_ERROR)
        block = 0x80041200u;
    else if (error->domain == GST_RESOURCE_ERROR)
        block = 0x80041300u;
    else if (error->domain == GST_STREAM_ERROR)
        block = 0x80041400u;
    // A stream error with code 6 gives 0x80041406; only the low byte is kept.
    return ResultFromBits(block | (static_cast<std::uint32_t>(error->code) & 0xFFu));
}

}  // namespace media
