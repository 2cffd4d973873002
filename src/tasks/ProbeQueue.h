#pragma once
// Probing new input files beside the window: a queue of paths served by a few worker
// threads, each with its own prober (one encoder it keeps, or one encoder a file).
// Results come back on the queue's own thread, in the order they finish. Qt Core only.
#include "tasks/ProbeParse.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What a worker uses to probe one file. Probe runs on the worker's thread; Abort may be
// called from another thread and makes a running Probe return soon.
class FileProber {
public:
    virtual ~FileProber() = default;
    // The parsed report, or nothing when no encoder could be started at all.
    virtual std::optional<ProbeResult> Probe(const std::string& path) = 0;
    virtual void Abort() = 0;
};
using FileProberFactory = std::function<std::unique_ptr<FileProber>()>;

// The number of workers the program uses: one per processor, 2 to 8.
int DefaultProbeWorkers();

class ProbeQueue : public QObject {
    Q_OBJECT
public:
    ProbeQueue(FileProberFactory factory, int workers, QObject* parent = nullptr);
    ~ProbeQueue() override;

    // Queues a probe of `path`; returns its ticket.
    quint64 Add(const std::string& path);
    // A cancelled probe's result is never delivered.
    void Cancel(quint64 ticket);
    void CancelAll();

signals:
    // A probe has finished; `result` is empty when no encoder could be started.
    void Probed(quint64 ticket, const std::string& path, const std::optional<ProbeResult>& result);

private:
    struct Job {
        quint64 ticket;
        std::string path;
    };
    void WorkerLoop(FileProber* prober);
    void Deliver(quint64 ticket, const std::string& path, const std::optional<ProbeResult>& result);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::vector<quint64> running_;  // tickets being probed now
    std::vector<quint64> cancelledRunning_;
    std::vector<std::unique_ptr<FileProber>> probers_;
    std::vector<std::thread> threads_;
    quint64 nextTicket_ = 1;
    bool closing_ = false;
};
