// The one-frame hand-over between a streaming thread and the UI thread: a wake-up is
// posted only when a frame lands in the empty slot, a newer frame replaces the one
// waiting, and nothing is posted once the slot is detached.
#include "platform/media/FrameSlot.h"

#include <QCoreApplication>
#include <QImage>
#include <QObject>
#include <gtest/gtest.h>
#include <thread>

namespace {

media::VideoFrame FrameAt(media::MediaTime position)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    return {image, position};
}

}  // namespace

TEST(FrameSlot, OnlyAFrameIntoTheEmptySlotWakesTheUiThreadAndTheLatestWins)
{
    QObject context;
    media::FrameSlot slot;
    int wakes = 0;
    slot.Attach(&context, [&] { ++wakes; });

    std::thread streaming([&] {
        for (int frame = 1; frame <= 50; ++frame)
            slot.Put(FrameAt(frame));
    });
    streaming.join();
    QCoreApplication::processEvents();

    EXPECT_EQ(wakes, 1);
    media::VideoFrame taken;
    ASSERT_TRUE(slot.Take(taken));
    EXPECT_EQ(taken.position, 50);
    EXPECT_FALSE(slot.Take(taken));

    // Empty again: the next frame wakes once more.
    slot.Put(FrameAt(51));
    QCoreApplication::processEvents();
    EXPECT_EQ(wakes, 2);
}

TEST(FrameSlot, ADetachedSlotPostsNothingButStillHoldsTheFrame)
{
    int wakes = 0;
    media::FrameSlot slot;
    {
        QObject context;
        slot.Attach(&context, [&] { ++wakes; });
        slot.Detach();
    }
    slot.Put(FrameAt(7));
    QCoreApplication::processEvents();
    EXPECT_EQ(wakes, 0);
    media::VideoFrame taken;
    EXPECT_TRUE(slot.Take(taken));
}
