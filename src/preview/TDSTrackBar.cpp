/*
 * A horizontal QSlider that follows a TFilterGraph as a listener: Play starts a polling timer,
 * Pause and Stop end it, and Activation hands it the engine used for seeking. Each tick rescales
 * the bar to the duration in whole timer intervals. Releasing the left button maps the thumb back
 * to a media time and seeks there. While the button is held, ticks leave the bar alone, so a drag
 * is not overwritten.
 */
#include "preview/TDSTrackBar.h"

#include "common/AppError.h"
#include "common/HandlerGuard.h"
#include "platform/media/MediaEngine.h"
#include "preview/TFilterGraph.h"

#include <QMouseEvent>
#include <QProxyStyle>
#include <QStyleOptionSlider>
#include <QTimerEvent>
#include <climits>

namespace {

// Values above INT_MAX are clamped, so a very long duration cannot turn into a negative slider
// value.
int ToSliderValue(std::uint32_t value)
{
    return value > static_cast<std::uint32_t>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

// Milliseconds of a media time, as the low 32 bits of the signed 64-bit quotient.
std::uint32_t Milliseconds(media::MediaTime time)
{
    return static_cast<std::uint32_t>(time / 10000);
}

}  // namespace

namespace {

// The widget style of the application with one change: the slider's thumb length.
class ThumbLengthStyle : public QProxyStyle {
public:
    explicit ThumbLengthStyle(int length) : length_(length) { }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SliderLength)
            return length_;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int length_;
};

}  // namespace

void TDSTrackBar::SetThumbLength(int pixels)
{
    // setStyle does not take ownership, so parenting the style to the bar ties its lifetime to the
    // bar.
    auto* style = new ThumbLengthStyle(pixels);
    style->setParent(this);
    setStyle(style);
    update();
}

int TDSTrackBar::ThumbLength() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
}

TDSTrackBar::TDSTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("TrackBar"));
    setRange(0, 10);
    setValue(0);
    setSingleStep(1);
    setPageStep(2);
    setTickPosition(QSlider::TicksAbove);
    setTickInterval(1);
}

TDSTrackBar::~TDSTrackBar()
{
    SetFilterGraph(nullptr);
}

TFilterGraph* TDSTrackBar::FilterGraph() const
{
    return graph_;
}

void TDSTrackBar::SetFilterGraph(TFilterGraph* graph)
{
    if (graph_ == graph)
        return;
    if (graph_)
        graph_->RemoveEventListener(this);
    graph_ = graph;
    if (graph)
        graph->InsertEventListener(this);
}

void TDSTrackBar::SetTimerInterval(unsigned interval)
{
    timerInterval_ = interval;
    UpdateTimer();
}

void TDSTrackBar::SetOnTimer(TimerHandler handler)
{
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TDSTrackBar::UpdateTimer()
{
    // Any running timer is killed first, so each call leaves at most one timer, and a new one
    // starts only with a nonzero interval while playback is wanted.
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    if (timerInterval_ == 0 || !timerWanted_)
        return;
    // startTimer takes int milliseconds, so the interval is clamped, and a result of 0 means no
    // timer could be started.
    timerId_ = startTimer(static_cast<int>(std::min<unsigned>(timerInterval_, INT_MAX)));
    if (timerId_ == 0)
        throw AppError("Not enough timers available");
}

// ---- Listener -------------------------------------------------------------------------------

void TDSTrackBar::HandleControlEvent(GraphControlEvent event, int param)
{
    switch (event) {
    case GraphControlEvent::Play:
        timerWanted_ = isEnabled();
        UpdateTimer();
        break;
    case GraphControlEvent::Pause:
    case GraphControlEvent::Stop:
        timerWanted_ = false;
        UpdateTimer();
        break;
    // An engine is held only from activation (param 1) to deactivation (param 0), and only while
    // the bar is linked to a graph.
    case GraphControlEvent::Activation: seeking_ = param == 1 && graph_ ? graph_->Engine() : nullptr; break;
    default: break;
    }
}

void TDSTrackBar::HandleGraphEvent(long code, std::intptr_t, std::intptr_t)
{
    if (code != media::kEventClockChanged || !seeking_)
        return;
    // A new clock starts playback over: from the beginning, to the end as it was.
    media::MediaTime duration = 0;
    seeking_->GetDuration(duration);
    // The stop flag None leaves the stop position as it is, and only the current position moves to
    // 0.
    seeking_->SetPositions(0, media::Positioning::Absolute, duration, media::Positioning::None);
}

// ---- Timer ----------------------------------------------------------------------------------

void TDSTrackBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timerId_ || timerId_ == 0) {
        QSlider::timerEvent(event);
        return;
    }
    // An error raised during a tick goes to the handler guard instead of leaving the timer event.
    guarded([&] { TimerTick(); });
}

void TDSTrackBar::TimerTick()
{
    // No poll happens while no engine is held, while the user drags the thumb, or with an interval
    // of 0.
    if (!seeking_ || buttonHeld_ || timerInterval_ == 0)
        return;
    media::MediaTime duration = 0;
    media::MediaTime current = 0;
    if (media::Failed(seeking_->GetDuration(duration)) || media::Failed(seeking_->GetCurrentPosition(current)))
        return;
    const std::uint32_t durationMs = Milliseconds(duration);
    const std::uint32_t currentMs = Milliseconds(current);
    setMinimum(0);
    // Both values are whole intervals: a 9.5 s file at 1000 ms gives 95,000,000 units, then 9500
    // ms, then maximum 9, and 4.2 s played gives value 4.
    setMaximum(ToSliderValue(durationMs / timerInterval_));
    setValue(ToSliderValue(currentMs / timerInterval_));
    if (onTimer_)
        onTimer_(this, currentMs, durationMs);
}

// ---- Seeking --------------------------------------------------------------------------------

media::MediaTime TDSTrackBar::SeekTarget(media::MediaTime stop, int position, int maximum)
{
    if (maximum == 0)
        return 0;
    // Multiplying before dividing keeps precision: stop 95,000,000 with the thumb at 3 of 9 gives
    // 31,666,666 (about 3.17 s).
    return stop * static_cast<media::MediaTime>(position) / static_cast<media::MediaTime>(maximum);
}

void TDSTrackBar::mousePressEvent(QMouseEvent* event)
{
    QSlider::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        buttonHeld_ = true;
}

void TDSTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    // The thumb's value is read while buttonHeld_ is still set, so no tick can move it first, and
    // the flag clears afterwards either way.
    if (event->button() == Qt::LeftButton && seeking_)
        guarded([&] { SeekToThumb(); });
    buttonHeld_ = false;
}

// The results are not checked: a failed seek leaves playback where it was. Without a
// stop position there is nothing to scale the thumb to, so nothing is sought.
void TDSTrackBar::SeekToThumb()
{
    media::MediaTime stop = 0;
    if (media::Failed(seeking_->GetStopPosition(stop)))
        return;
    seeking_->SetPositions(SeekTarget(stop, value(), maximum()), media::Positioning::Absolute, stop,
                           media::Positioning::None);
}
