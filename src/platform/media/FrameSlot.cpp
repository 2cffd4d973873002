#include "platform/media/FrameSlot.h"

#include <QMetaObject>
#include <utility>

namespace media {

void FrameSlot::Attach(QObject* context, std::function<void()> wake)
{
    std::lock_guard lock(mutex_);
    context_ = context;
    wake_ = std::move(wake);
}

void FrameSlot::Detach()
{
    std::lock_guard lock(mutex_);
    context_ = nullptr;
    wake_ = nullptr;
}

void FrameSlot::Put(VideoFrame frame)
{
    std::lock_guard lock(mutex_);
    const bool wasEmpty = !pending_.has_value();
    pending_ = std::move(frame);
    // Posted under the lock so that Detach cannot slip in between and leave the
    // wake-up aimed at a context that is being destroyed.
    if (wasEmpty && context_ && wake_)
        QMetaObject::invokeMethod(context_, wake_, Qt::QueuedConnection);
}

bool FrameSlot::Take(VideoFrame& frame)
{
    std::lock_guard lock(mutex_);
    if (!pending_)
        return false;
    frame = std::move(*pending_);
    pending_.reset();
    return true;
}

}  // namespace media
