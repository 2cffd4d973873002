#pragma once
// The audio sink of the playback graph: the desktop's sound server or the sound card
// when one answers, otherwise a silent sink that keeps the pace of the clock (a
// machine without sound still plays files, in silence, at their own speed).
#include <gst/gst.h>

namespace media {

// A new element in the NULL state; the caller owns the (non-floating) reference.
GstElement* MakeAudioOutput();

}  // namespace media
