#pragma once
// The preview's seek bar: a horizontal track bar linked to the graph as a listener.
// While the graph plays, a timer polls the position and shows it in whole timer
// intervals (seconds at the default 1000 ms), then reports it through OnTimer.
// Releasing the left button on the bar seeks to the thumb's place.
#include "preview/GraphInterfaces.h"

#include <QPointer>
#include <QSlider>
#include <functional>

class TFilterGraph;
namespace media {
class MediaEngine;
}

class TDSTrackBar : public QSlider, public IGraphListener {
    Q_OBJECT
public:
    // sender, current position and stop position, both in milliseconds.
    using TimerHandler = std::function<void(TDSTrackBar* sender, unsigned currentPos, unsigned stopPos)>;

    explicit TDSTrackBar(QWidget* parent = nullptr);
    ~TDSTrackBar() override;

    TFilterGraph* FilterGraph() const;
    void SetFilterGraph(TFilterGraph* graph);

    // The thumb's length along the bar, in pixels.
    void SetThumbLength(int pixels);
    int ThumbLength() const;

    // Milliseconds between polls, and the unit of the bar's position and maximum.
    unsigned TimerInterval() const { return timerInterval_; }
    void SetTimerInterval(unsigned interval);
    void SetOnTimer(TimerHandler handler);

    bool TimerRunning() const { return timerId_ != 0; }
    bool ButtonHeld() const { return buttonHeld_; }

    void HandleGraphEvent(long code, std::intptr_t param1, std::intptr_t param2) override;
    void HandleControlEvent(GraphControlEvent event, int param) override;

    // One poll of the position (the timer's tick).
    void TimerTick();
    // Where releasing the thumb at `position` of a bar of `maximum` seeks to, for
    // a file whose playback stops at `stop` (100 ns units). A bar of maximum 0 (a
    // file shorter than one interval) seeks to the start: its thumb can only be at 0.
    static media::MediaTime SeekTarget(media::MediaTime stop, int position, int maximum);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void UpdateTimer();
    void SeekToThumb();

    QPointer<TFilterGraph> graph_;
    // The graph's seeking, held from its activation to its deactivation.
    media::MediaEngine* seeking_ = nullptr;
    unsigned timerInterval_ = 1000;
    bool timerWanted_ = false;
    int timerId_ = 0;
    bool buttonHeld_ = false;
    TimerHandler onTimer_;
};
