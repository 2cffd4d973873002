#pragma once
// The video renderer: the filter that takes the decoded pictures of the rendered file.
// It has no window of its own here; the control that places it paints the frames it
// hands over, so the picture works the same on the offscreen platform.
#include "platform/media/MediaTypes.h"

#include <QImage>
#include <functional>
#include <string>

namespace media {

struct VideoFrame {
    QImage image;             // RGB32; a null image means the picture was cleared
    MediaTime position = -1;  // stream time of the picture, -1 when unknown
};

class VideoRenderer {
public:
    virtual ~VideoRenderer() = default;

    // True while a video stream of the rendered file is connected to the renderer.
    virtual bool IsConnected() const = 0;

    // The two steps of taking the renderer out of the graph: stop it, then disconnect
    // its input (which clears its picture).
    virtual ResultCode Stop() = 0;
    virtual ResultCode Disconnect() = 0;

    // Placing the picture: its rectangle in the owner's coordinates and its caption.
    virtual ResultCode SetWindowPosition(int left, int top, int width, int height) = 0;
    virtual ResultCode SetCaption(const std::string& caption) = 0;

    // `callback` runs on the UI thread whenever something arrives in the empty frame
    // slot; TakeFrame then empties the slot. Frames that arrive while the slot is full
    // replace the waiting one, so a slow painter only ever sees the latest picture.
    virtual void SetFrameCallback(std::function<void()> callback) = 0;
    virtual bool TakeFrame(VideoFrame& frame) = 0;
};

}  // namespace media
