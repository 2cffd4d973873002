#include "tasks/FileAddQueue.h"

namespace {

// A slice adds files for this long; the window answers within about this time.
constexpr qint64 kSliceMs = 8;
// So many files are added before the clock is first read: a handful of files is
// always added at once.
constexpr qsizetype kFilesBeforeTiming = 64;

}  // namespace

FileAddQueue::FileAddQueue(AddOne add, QObject* parent) : QObject(parent), add_(std::move(add))
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { AddSlice(kSliceMs); });
}

void FileAddQueue::Add(const QStringList& paths)
{
    const bool wasBusy = Busy();
    waiting_ += paths;
    // The first files at once, no more: the handler that called may have spent its
    // share of the window's time already (listing a folder).
    if (!wasBusy)
        AddSlice(0);
}

void FileAddQueue::AddSlice(qint64 sliceMs)
{
    QElapsedTimer slice;
    slice.start();
    qsizetype added = 0;
    while (Busy()) {
        if (added >= kFilesBeforeTiming && added % 16 == 0 && slice.elapsed() >= sliceMs)
            break;
        // The index moves on first: the add may end the program's event handling
        // with an error box, and the file is not added twice.
        add_(waiting_[next_++]);
        ++added;
    }
    if (Busy())
        timer_.start();
    else
        Cancel();
}

void FileAddQueue::Finish()
{
    while (Busy())
        add_(waiting_[next_++]);
    Cancel();
}

void FileAddQueue::Cancel()
{
    timer_.stop();
    waiting_.clear();
    next_ = 0;
}
