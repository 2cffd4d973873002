/*
 * Serves probe requests from a ticketed queue with a fixed set of worker threads, one prober each.
 * Add and Cancel change the shared queue, running_ and cancelledRunning_ lists under one mutex;
 * each worker takes a job, probes it unlocked, then decides under the lock whether to post the
 * result. Posted results reach the queue's thread through a queued call to Deliver, which emits
 * Probed. The destructor sets closing_, aborts every prober and joins every thread.
 */
#include "tasks/ProbeQueue.h"

#include <QMetaObject>

#include <algorithm>

int DefaultProbeWorkers()
{
    // hardware_concurrency may return 0 when it cannot tell: that gives 2 workers, as 16
    // processors give 8.
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp(static_cast<int>(processors), 2, 8);
}

ProbeQueue::ProbeQueue(FileProberFactory factory, int workers, QObject* parent) : QObject(parent)
{
    // Lets receivers connect to Probed through queued connections, whose arguments Qt must know by
    // type.
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<std::optional<ProbeResult>>("std::optional<ProbeResult>");
    // At least one worker: 0 or a negative count still gives one.
    for (int i = 0; i < std::max(1, workers); ++i) {
        probers_.push_back(factory());
        // The prober lives on the heap, so its address stays valid when probers_ grows.
        FileProber* prober = probers_.back().get();
        threads_.emplace_back([this, prober] { WorkerLoop(prober); });
    }
}

ProbeQueue::~ProbeQueue()
{
    {
        std::lock_guard lock(mutex_);
        // Set before the probers are aborted, so a worker whose probe returns early sees closing_
        // and posts nothing.
        closing_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (auto& prober : probers_)
        prober->Abort();
    for (auto& thread : threads_)
        thread.join();
}

quint64 ProbeQueue::Add(const std::string& path)
{
    quint64 ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        queue_.push_back({ticket, path});
    }
    wake_.notify_one();
    return ticket;
}

void ProbeQueue::Cancel(quint64 ticket)
{
    std::lock_guard lock(mutex_);
    // A job still waiting is simply dropped; a running one is marked once, and an unknown or
    // finished ticket changes nothing.
    const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& job) { return job.ticket == ticket; });
    if (queued != queue_.end())
        queue_.erase(queued);
    else if (std::find(running_.begin(), running_.end(), ticket) != running_.end() &&
             std::find(cancelledRunning_.begin(), cancelledRunning_.end(), ticket) == cancelledRunning_.end())
        cancelledRunning_.push_back(ticket);
}

void ProbeQueue::CancelAll()
{
    std::lock_guard lock(mutex_);
    queue_.clear();
    for (quint64 ticket : running_)
        if (std::find(cancelledRunning_.begin(), cancelledRunning_.end(), ticket) == cancelledRunning_.end())
            cancelledRunning_.push_back(ticket);
}

void ProbeQueue::WorkerLoop(FileProber* prober)
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // closing_ wins over a non-empty queue, so no job starts once the destructor has run.
            wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            if (closing_)
                return;
            job = std::move(queue_.front());
            queue_.pop_front();
            running_.push_back(job.ticket);
        }
        // Probed without the lock, so Add, Cancel and the other workers go on meanwhile.
        const std::optional<ProbeResult> result = prober->Probe(job.path);
        std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), job.ticket));
        const auto cancelled = std::find(cancelledRunning_.begin(), cancelledRunning_.end(), job.ticket);
        // The cancel mark is consumed here, so the list holds only tickets still running.
        if (cancelled != cancelledRunning_.end()) {
            cancelledRunning_.erase(cancelled);
            continue;
        }
        if (closing_)
            return;
        // Posted while the queue is alive (the destructor takes the lock first); a
        // queue deleted before the event is handled drops its posted events.
        QMetaObject::invokeMethod(
            this, [this, ticket = job.ticket, path = job.path, result] { Deliver(ticket, path, result); },
            Qt::QueuedConnection);
    }
}

void ProbeQueue::Deliver(quint64 ticket, const std::string& path, const std::optional<ProbeResult>& result)
{
    // A probe cancelled after its worker posted the result is no longer known to Cancel
    // (it has left running_): its owner drops it.
    emit Probed(ticket, path, result);
}
