#include "platform/media/GstVideoRenderer.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

namespace media {

namespace {

// The picture as a QImage of its own (the buffer goes back to the decoder at once).
VideoFrame FrameFromSample(GstSample* sample)
{
    VideoFrame frame;
    GstVideoInfo info;
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (!caps || !buffer || !gst_video_info_from_caps(&info, caps))
        return frame;
    GstVideoFrame mapped;
    if (!gst_video_frame_map(&mapped, &info, buffer, GST_MAP_READ))
        return frame;
    const QImage view(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&mapped, 0)), GST_VIDEO_FRAME_WIDTH(&mapped),
                      GST_VIDEO_FRAME_HEIGHT(&mapped), GST_VIDEO_FRAME_PLANE_STRIDE(&mapped, 0), QImage::Format_RGB32);
    frame.image = view.copy();
    gst_video_frame_unmap(&mapped);

    const GstSegment* segment = gst_sample_get_segment(sample);
    const GstClockTime pts = GST_BUFFER_PTS(buffer);
    if (segment && GST_CLOCK_TIME_IS_VALID(pts)) {
        const guint64 streamTime = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, pts);
        if (GST_CLOCK_TIME_IS_VALID(streamTime))
            frame.position = static_cast<MediaTime>(streamTime / 100);
    }
    return frame;
}

GstFlowReturn DeliverSample(GstSample* sample, gpointer userData)
{
    if (sample) {
        auto& slot = *static_cast<std::shared_ptr<FrameSlot>*>(userData);
        VideoFrame frame = FrameFromSample(sample);
        if (!frame.image.isNull())
            slot->Put(std::move(frame));
        gst_sample_unref(sample);
    }
    return GST_FLOW_OK;
}

GstFlowReturn OnNewPreroll(GstAppSink* sink, gpointer userData)
{
    return DeliverSample(gst_app_sink_pull_preroll(sink), userData);
}

GstFlowReturn OnNewSample(GstAppSink* sink, gpointer userData)
{
    return DeliverSample(gst_app_sink_pull_sample(sink), userData);
}

void ReleaseSlotReference(gpointer userData)
{
    delete static_cast<std::shared_ptr<FrameSlot>*>(userData);
}

}  // namespace

GstVideoRenderer::GstVideoRenderer() : slot_(std::make_shared<FrameSlot>())
{
    sink_ = gst_element_factory_make("appsink", nullptr);
    if (!sink_)
        return;
    gst_object_ref_sink(sink_);

    // BGRx in memory is QImage's RGB32 on a little-endian machine: no conversion left
    // for the UI thread.
    GstCaps* caps =
        gst_caps_from_string(G_BYTE_ORDER == G_LITTLE_ENDIAN ? "video/x-raw,format=BGRx" : "video/x-raw,format=xRGB");
    g_object_set(sink_, "caps", caps, "sync", TRUE, "qos", TRUE, "max-buffers", 1u, "drop", TRUE, "enable-last-sample",
                 FALSE, nullptr);
    gst_caps_unref(caps);

    GstAppSinkCallbacks callbacks{};
    callbacks.new_preroll = OnNewPreroll;
    callbacks.new_sample = OnNewSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink_), &callbacks, new std::shared_ptr<FrameSlot>(slot_),
                               ReleaseSlotReference);

    slot_->Attach(&wakeContext_, [this] {
        if (callback_)
            callback_();
    });
}

GstVideoRenderer::~GstVideoRenderer()
{
    slot_->Detach();
    if (sink_) {
        // No more pictures from a graph that may still hold the sink. The graph has
        // already stopped streaming into it (the window removes its renderer from the
        // graph before releasing it), so no callback is running on the slot's holder
        // that the old callbacks' release deletes.
        GstAppSinkCallbacks none{};
        gst_app_sink_set_callbacks(GST_APP_SINK(sink_), &none, nullptr, nullptr);
        gst_object_unref(sink_);
    }
}

ResultCode GstVideoRenderer::Stop()
{
    return kOk;
}

ResultCode GstVideoRenderer::Disconnect()
{
    SetConnected(false);
    return kOk;
}

ResultCode GstVideoRenderer::SetWindowPosition(int, int, int width, int height)
{
    // The picture is scaled by its painter; only a nonsensical rectangle is refused.
    return width < 0 || height < 0 ? kInvalidArgument : kOk;
}

ResultCode GstVideoRenderer::SetCaption(const std::string& caption)
{
    caption_ = caption;
    return kOk;
}

void GstVideoRenderer::SetFrameCallback(std::function<void()> callback)
{
    callback_ = std::move(callback);
}

bool GstVideoRenderer::TakeFrame(VideoFrame& frame)
{
    return slot_->Take(frame);
}

void GstVideoRenderer::SetConnected(bool connected)
{
    if (connected_ && !connected)
        slot_->Put(VideoFrame{});  // the picture goes with the connection
    connected_ = connected;
}

}  // namespace media
