#pragma once
// Result codes for GStreamer's errors. Every error domain gets its own block of
// negative 32-bit codes, so that the code in an error box says where a failure came
// from (core, library, resource such as the file, or stream such as its format).
#include "platform/media/MediaTypes.h"

#include <gst/gst.h>

namespace media {

// Blocks: 0x800411xx core, 0x800412xx library, 0x800413xx resource, 0x800414xx stream,
// 0x800415xx any other domain; the low byte is GStreamer's code within its domain.
ResultCode CodeFromGstError(const GError* error);

// Failures of the engine itself.
inline constexpr ResultCode kRenderTimeout = ResultFromBits(0x80041001u);
inline constexpr ResultCode kForeignRenderer = ResultFromBits(0x80041003u);
inline constexpr ResultCode kSecondRenderer = ResultFromBits(0x80041004u);
inline constexpr ResultCode kFilterNotInGraph = ResultFromBits(0x80041005u);
inline constexpr ResultCode kSeekRefused = ResultFromBits(0x80041006u);

}  // namespace media
