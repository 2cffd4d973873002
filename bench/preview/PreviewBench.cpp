// Measures the preview on a generated 640x480 clip with sound:
//   - from Play (clear, render, run, as the pane's Play does) to the first frame
//     painted in the video window;
//   - from releasing the seek bar's thumb to the first frame of the new place painted.
// Prints each run, then the medians as the last two lines.
//
//   bench/preview/preview_bench [runs]      (offscreen unless QT_QPA_PLATFORM is set)
#include "../BenchTiming.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Media-time units per second; the seek check below takes fractions of it.
constexpr media::MediaTime kSecond = media::kMediaTimePerSecond;
constexpr int kClipSeconds = 20;

// Makes a kClipSeconds-long 640x480 H.264 clip with a 440 Hz AAC tone.
bool MakeClip(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=s=640x480:r=25:d=%1").arg(kClipSeconds), "-f", "lavfi", "-i",
                  QStringLiteral("sine=frequency=440:duration=%1").arg(kClipSeconds), "-c:v", "libx264", "-pix_fmt",
                  "yuv420p", "-c:a", "aac", path});
    // Waits at most two minutes; a timeout or a nonzero exit code gives false.
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0;
}

// Milliseconds until `done` holds, processing events; -1 after 10 s.
double MillisecondsUntil(const std::function<bool()>& done)
{
    // Events are processed for at most 1 ms per pass, so the condition is checked about once a
    // millisecond and the result is that fine.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 10000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    // Nanoseconds give a fraction of a millisecond, which elapsed() would lose.
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void Settle(int milliseconds)
{
    // qWait keeps processing events while it waits, so playback goes on between measured runs.
    QTest::qWait(milliseconds);
}

using bench::Median;

// Fills a slider style option from the bar's current state and asks the style for the handle's
// rectangle, so the press lands on the thumb wherever setValue put it.
QPoint ThumbCentre(const TDSTrackBar& bar)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.value();
    option.sliderValue = bar.value();
    option.tickPosition = bar.tickPosition();
    return bar.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &bar).center();
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("bench 640x480.mp4"));
    if (!dir.isValid() || !MakeClip(clip)) {
        std::fprintf(stderr, "could not make the clip with ffmpeg\n");
        return 1;
    }

    // The pane as the main window lays it out: a 190x100 picture above the bar.
    QWidget pane;
    pane.resize(200, 177);
    auto* window = new TVideoWindow(&pane);
    window->setGeometry(0, 0, 190, 100);
    auto* bar = new TDSTrackBar(&pane);
    bar->setGeometry(0, 123, 200, 21);
    TFilterGraph graph;
    window->SetFilterGraph(&graph);
    bar->SetFilterGraph(&graph);
    pane.show();

    std::vector<double> playTimes;
    for (int run = 0; run < runs; ++run) {
        // The run succeeds once the painted count passes this baseline, so frames from the run
        // before do not count.
        const int painted = window->PaintedFrames();
        QElapsedTimer clock;
        clock.start();
        if (!graph.Active())
            graph.SetActive(true);
        graph.ClearGraph();
        graph.RenderFile(clip);
        graph.Play();
        // The wait's own time only tells whether it timed out; the figure is taken from the clock
        // started before the graph was made active, so clearing, rendering and starting are all
        // included.
        const double rest = MillisecondsUntil([&] { return window->PaintedFrames() > painted; });
        const double total = rest < 0 ? -1 : static_cast<double>(clock.nsecsElapsed()) / 1e6;
        std::printf("play %2d: %7.1f ms%s\n", run + 1, total, run == 0 ? " (includes making the graph)" : "");
        if (total >= 0)
            playTimes.push_back(total);
        Settle(300);
    }

    // Seeks while playing, to whole seconds spread over the clip.
    std::vector<double> seekTimes;
    // The bar is ticked once before its maximum is read.
    bar->TimerTick();
    const int maximum = bar->maximum();
    // maximum must exceed 2 because the modulus below is maximum - 2; otherwise no seek runs and
    // Median prints -1.
    for (int run = 0; run < runs && maximum > 2; ++run) {
        // Spreads targets by steps of 7: with maximum 20 the first seeks go to 1, 8, 15, 4, 11 and
        // 18.
        const int target = 1 + (run * 7) % (maximum - 2);
        // The value is set first so the thumb, and the point pressed, sit at the target.
        bar->setValue(target);
        const QPoint at = ThumbCentre(*bar);
        media::MediaTime stop = 0;
        graph.Engine()->GetStopPosition(stop);
        // The expected position comes from the bar's own SeekTarget with the graph's stop
        // position, as the bar would compute it.
        const media::MediaTime position = TDSTrackBar::SeekTarget(stop, target, maximum);
        // Only the release is timed; the press happens before the clock starts.
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
        const double rest = MillisecondsUntil([&] {
            const media::MediaTime shown = window->PaintedPosition();
            // Accepts frames from 1/20 s before to 1/2 s after the target: for 8 s, positions from
            // 7.95 s up to just under 8.5 s.
            return shown >= position - kSecond / 20 && shown < position + kSecond / 2;
        });
        const double total = rest < 0 ? -1 : static_cast<double>(clock.nsecsElapsed()) / 1e6;
        std::printf("seek %2d to %2d s: %7.1f ms\n", run + 1, target, total);
        if (total >= 0)
            seekTimes.push_back(total);
        Settle(300);
    }

    // Playback is stopped before the summary, which gives medians over the runs that did not time
    // out.
    graph.Stop();
    std::printf("play to first frame painted: median %.1f ms over %zu runs (target < 300 ms)\n", Median(playTimes),
                playTimes.size());
    std::printf("seek by releasing the bar to new frame painted: median %.1f ms over %zu runs (target < 200 ms)\n",
                Median(seekTimes), seekTimes.size());
    return 0;
}
