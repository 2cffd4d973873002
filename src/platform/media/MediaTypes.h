#pragma once
// The vocabulary shared by the media engine and the preview components: result
// codes, media time, graph states, seeking flags and notifications.
#include <cstdint>

namespace media {

// A 32-bit result code in the style of the platform's HRESULT: zero or positive
// succeeds, negative fails. Failures carry a text (MediaEngine::ErrorText).
using ResultCode = std::int32_t;

constexpr ResultCode ResultFromBits(std::uint32_t bits)
{
    return static_cast<ResultCode>(bits);
}

inline constexpr ResultCode kOk = 0;
inline constexpr ResultCode kFalse = 1;  // succeeded, but did nothing
inline constexpr ResultCode kFail = ResultFromBits(0x80004005u);
inline constexpr ResultCode kNotImplemented = ResultFromBits(0x80004001u);
inline constexpr ResultCode kInvalidArgument = ResultFromBits(0x80070057u);
inline constexpr ResultCode kUnexpected = ResultFromBits(0x8000FFFFu);

inline constexpr bool Failed(ResultCode code)
{
    return code < 0;
}
inline constexpr bool Succeeded(ResultCode code)
{
    return code >= 0;
}

// Positions and durations: units of 100 nanoseconds, signed 64-bit.
using MediaTime = std::int64_t;
inline constexpr MediaTime kMediaTimePerSecond = 10'000'000;

// What the engine's transport is doing (its target state while a change is on the way).
enum class EngineState { Stopped, Paused, Running };

// How SetPositions treats one of its two positions.
enum class Positioning { None, Absolute };

// Notification codes that the engine delivers, in the platform's numbering.
inline constexpr long kEventComplete = 0x01;    // end of the stream
inline constexpr long kEventErrorAbort = 0x03;  // playback stopped by an error; param1 = code
inline constexpr long kEventPaletteChanged = 0x09;
inline constexpr long kEventClockChanged = 0x0D;
inline constexpr long kEventRenderDeviceSet = 0x53;

struct EngineEvent {
    long code = 0;
    std::intptr_t param1 = 0;
    std::intptr_t param2 = 0;
};

}  // namespace media
