#pragma once
// What the window benchmarks share: turning the event loop until something holds, a
// heartbeat timer whose late ticks show how long the window was kept from its events,
// the first paint of a window, and printf-style lines.
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

template <class... Args> std::string Format(const char* format, Args... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

inline void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Turns the event loop, as it turns for a user, until `done` holds or the time is up.
// It sleeps between events: a loop that polls would take a processor from the encoders
// and the probes being measured.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer wake;  // the deadline is looked at even when nothing else happens
    wake.start(50);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// A 10 ms timer: a gap between two ticks much longer than 10 ms is time in which the
// event loop did not turn, so the window neither painted nor took input.
class Heartbeat {
public:
    Heartbeat()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const Clock::time_point now = Clock::now();
            const double gap = std::chrono::duration<double, std::milli>(now - last_).count();
            gapsMs_.push_back(gap);
            Note(gap, now);
            last_ = now;
        });
    }

    // Starts counting from now; earlier gaps are forgotten.
    void Start()
    {
        gapsMs_.clear();
        longestMs_ = 0;
        longestEndSecs_ = 0;
        started_ = last_ = Clock::now();
        timer_.start(10);
    }
    // The gap up to now counts too: a loop kept busy to the end shows.
    void Stop()
    {
        const Clock::time_point now = Clock::now();
        Note(std::chrono::duration<double, std::milli>(now - last_).count(), now);
        timer_.stop();
    }
    double LongestGapMs() const { return longestMs_; }
    // When the longest gap ended, in seconds after Start: where to look for its cause.
    double LongestGapEndSecs() const { return longestEndSecs_; }
    const std::vector<double>& GapsMs() const { return gapsMs_; }

private:
    void Note(double gapMs, Clock::time_point now)
    {
        if (gapMs > longestMs_) {
            longestMs_ = gapMs;
            longestEndSecs_ = std::chrono::duration<double>(now - started_).count();
        }
    }

    QTimer timer_;
    Clock::time_point started_;
    Clock::time_point last_;
    double longestMs_ = 0;
    double longestEndSecs_ = 0;
    std::vector<double> gapsMs_;
};

// Notes the first paint event of any widget inside `window` (the window included).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool Arrived() const { return arrived_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!arrived_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            arrived_ = true;
        return false;
    }

private:
    QWidget* window_;
    bool arrived_ = false;
};

}  // namespace bench
