#pragma once
// The GStreamer video renderer: an appsink that takes RGB pictures (converted on the
// streaming thread by the playback graph) and hands the latest one to the UI thread
// through a one-frame slot.
#include "platform/media/FrameSlot.h"
#include "platform/media/VideoRenderer.h"

#include <QObject>
#include <gst/gst.h>
#include <memory>
#include <string>

namespace media {

class GstVideoRenderer : public VideoRenderer {
public:
    GstVideoRenderer();
    ~GstVideoRenderer() override;
    GstVideoRenderer(const GstVideoRenderer&) = delete;
    GstVideoRenderer& operator=(const GstVideoRenderer&) = delete;

    bool IsConnected() const override { return connected_; }
    ResultCode Stop() override;
    ResultCode Disconnect() override;
    ResultCode SetWindowPosition(int left, int top, int width, int height) override;
    ResultCode SetCaption(const std::string& caption) override;
    void SetFrameCallback(std::function<void()> callback) override;
    bool TakeFrame(VideoFrame& frame) override;

    // For the engine: the sink element (owned by the renderer; null when the appsink
    // plugin is missing) and the connection state after a rendering.
    GstElement* Sink() const { return sink_; }
    void SetConnected(bool connected);

private:
    GstElement* sink_ = nullptr;
    // Shared with the streaming thread's callbacks, which may outlive a moment of the
    // renderer's teardown.
    std::shared_ptr<FrameSlot> slot_;
    QObject wakeContext_;
    std::function<void()> callback_;
    bool connected_ = false;
    std::string caption_;
};

}  // namespace media
