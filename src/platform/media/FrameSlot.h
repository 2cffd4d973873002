#pragma once
// A one-frame hand-over from a streaming thread to the UI thread. Put replaces what
// waits; only a Put into the empty slot posts a wake-up, so the UI thread's queue
// never fills with frames it could not paint in time.
#include "platform/media/VideoRenderer.h"

#include <QObject>
#include <functional>
#include <mutex>
#include <optional>

namespace media {

class FrameSlot {
public:
    // Wake-ups run `wake` on the thread of `context`; Detach stops them. Both are
    // called on the UI thread; Detach must come before `context` is destroyed.
    void Attach(QObject* context, std::function<void()> wake);
    void Detach();

    // Any thread.
    void Put(VideoFrame frame);
    // UI thread: takes the waiting frame; false when the slot is empty.
    bool Take(VideoFrame& frame);

private:
    std::mutex mutex_;
    std::optional<VideoFrame> pending_;
    QObject* context_ = nullptr;
    std::function<void()> wake_;
};

}  // namespace media
