#include "platform/media/GstAudioOutput.h"

#include <initializer_list>

namespace media {

namespace {

// A sink of this factory that can reach its device (it opens it on the way to READY).
GstElement* TryAudioSink(const char* factory)
{
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (!sink)
        return nullptr;
    gst_object_ref_sink(sink);
    const bool reachable = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
    gst_element_set_state(sink, GST_STATE_NULL);
    if (reachable)
        return sink;
    gst_object_unref(sink);
    return nullptr;
}

}  // namespace

GstElement* MakeAudioOutput()
{
    // The sound server first (PulseAudio, or PipeWire through it), then the card.
    for (const char* factory : {"pulsesink", "alsasink"}) {
        if (GstElement* sink = TryAudioSink(factory))
            return sink;
    }
    GstElement* silent = gst_element_factory_make("fakesink", "silent-audio-output");
    if (!silent)
        return nullptr;
    gst_object_ref_sink(silent);
    g_object_set(silent, "sync", TRUE, nullptr);
    return silent;
}

}  // namespace media
