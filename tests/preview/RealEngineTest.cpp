// The preview components over the real GStreamer engine, on clips made with ffmpeg's
// lavfi sources: a red clip paints red pixels, a second file reuses the renderer, a
// sound-only file plays without placing the picture, a file that cannot be rendered
// raises the media error, seeking shows the picture at the new place, and the end of
// a file leaves the graph playing. Runs without a display and without a sound device.
#include "support/TempDir.h"
#include "common/LocalBytes.h"
#include "platform/media/MediaEngine.h"
#include "preview/EDirectShowException.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "support/TestDoubles.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace {

constexpr media::MediaTime kSecond = media::kMediaTimePerSecond;

// The clips are made once per suite in SetUpTestSuite and deleted in TearDownTestSuite.
std::unique_ptr<TempDir> clips;

std::string ClipPath(const std::string& name)
{
    return clips->File(name);
}

void MakeClip(const QStringList& sourceAndOutput)
{
    QProcess ffmpeg;
    // "-v error" limits ffmpeg's output to errors, so a failure message carries only those; "-y"
    // overwrites a clip left from an earlier run.
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + sourceAndOutput);
    // ffmpeg gets up to 60000 ms to finish.
    ASSERT_TRUE(ffmpeg.waitForFinished(60000)) << "ffmpeg did not finish";
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

QString Out(const std::string& name)
{
    return QString::fromStdString(ClipPath(name));
}

// Processes events until `done` holds or `milliseconds` have passed.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer clock;
    clock.start();
    // Because done is checked before any wait, a condition that already holds returns at once;
    // otherwise events are processed in 10 ms steps until done holds or the limit passes, which
    // gives false.
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QTest::qWait(10);
    }
    return true;
}

bool IsRed(QColor c)
{
    // The wide margins absorb the colour drift of the lossy mpeg4 encoding.
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool IsBlue(QColor c)
{
    return c.blue() > 200 && c.red() < 60 && c.green() < 60;
}

class NotificationLog : public IGraphListener {
public:
    void HandleControlEvent(GraphControlEvent, int) override { }
    // Keeps every notification code in arrival order; control events are ignored.
    void HandleGraphEvent(long code, std::intptr_t, std::intptr_t) override { codes.push_back(code); }
    bool Saw(long code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
    std::vector<long> codes;
};

}  // namespace

class RealEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        clips = std::make_unique<TempDir>();
        // The clips are 160×120, the size the window gets in SetUp, last 1.5 s and run at 25
        // frames a second.
        MakeClip({"-f", "lavfi", "-i", "color=c=red:s=160x120:d=1.5:r=25", "-c:v", "mpeg4", Out("red.avi")});
        MakeClip({"-f", "lavfi", "-i", "color=c=blue:s=160x120:d=1.5:r=25", "-c:v", "mpeg4", Out("blue.avi")});
        MakeClip({"-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", Out("tone.wav")});
        // The fixed seed makes the 65536 junk bytes the same on every run.
        std::mt19937 random(8);
        std::string junk(65536, '\0');
        for (char& byte : junk)
            byte = static_cast<char>(random());
        WriteBytes(ClipPath("junk.avi"), junk);
        // A Latin-1 name, not UTF-8: the file system keeps its bytes as they are.
        std::filesystem::copy_file(ClipPath("red.avi"), ClipPath("caf\xe9.avi"));
    }

    static void TearDownTestSuite() { clips.reset(); }

    void SetUp() override
    {
        // The host is sized to hold both the window and the bar below it, and is shown before
        // activation so the window can be grabbed.
        host.resize(200, 160);
        window = new TVideoWindow(&host);
        window->setGeometry(0, 0, 160, 120);
        bar = new TDSTrackBar(&host);
        bar->setGeometry(0, 130, 200, 21);
        window->SetFilterGraph(graph.get());
        bar->SetFilterGraph(graph.get());
        // The log is hooked before activation so it hears every notification.
        graph->InsertEventListener(&log);
        host.show();
        graph->SetActive(true);
        // Activation is what makes the engine; if none was made, the test stops here with the
        // reason.
        ASSERT_NE(graph->Engine(), nullptr) << "GStreamer's playbin is not available";
    }

    void TearDown() override
    {
        // Unhooked before the graph is destroyed, so the graph keeps no pointer to the log.
        graph->RemoveEventListener(&log);
        graph.reset();
    }

    void PlayFile(const std::string& name)
    {
        // ClearGraph drops the previous file but keeps the renderer, as the same-renderer test
        // relies on.
        graph->ClearGraph();
        graph->RenderFile(Out(name));
        graph->Play();
    }

    QColor PixelAt(int x, int y) { return window->grab().toImage().pixelColor(x, y); }

    media::MediaEngine& Engine() { return *graph->Engine(); }

    std::unique_ptr<TFilterGraph> graph = std::make_unique<TFilterGraph>();
    NotificationLog log;
    QWidget host;
    TVideoWindow* window = nullptr;
    TDSTrackBar* bar = nullptr;
};

TEST_F(RealEngineTest, ARedClipPaintsRedPixelsOverTheWholeWindow)
{
    PlayFile("red.avi");
    ASSERT_TRUE(WaitUntil([&] { return window->PaintedFrames() > 0; }));
    EXPECT_TRUE(window->IsPlaced());
    // The centre and two points just inside opposite corners of the 160×120 window must all be
    // red.
    for (const QPoint& at : {QPoint(80, 60), QPoint(1, 1), QPoint(158, 118)}) {
        SCOPED_TRACE(at.x());
        EXPECT_TRUE(IsRed(PixelAt(at.x(), at.y()))) << PixelAt(at.x(), at.y()).name().toStdString();
    }
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
}

TEST_F(RealEngineTest, AFileNamedInAnotherEncodingThanUtf8Plays)
{
    graph->ClearGraph();
    // QStringFromBytes is used instead of fromStdString, which would read the Latin-1 byte as
    // UTF-8.
    graph->RenderFile(QStringFromBytes(ClipPath("caf\xe9.avi")));
    graph->Play();
    ASSERT_TRUE(WaitUntil([&] { return window->PaintedFrames() > 0; }));
    EXPECT_TRUE(IsRed(PixelAt(80, 60))) << PixelAt(80, 60).name().toStdString();
}

TEST_F(RealEngineTest, TheNextFileIsShownByTheSameRenderer)
{
    PlayFile("red.avi");
    ASSERT_TRUE(WaitUntil([&] { return window->PaintedFrames() > 0; }));
    media::VideoRenderer* renderer = window->GetFilter();

    PlayFile("blue.avi");
    EXPECT_EQ(window->GetFilter(), renderer);
    // The wait lasts until blue shows, because the first grabs may still hold the red picture.
    ASSERT_TRUE(WaitUntil([&] { return IsBlue(PixelAt(80, 60)); }));
}

TEST_F(RealEngineTest, ASoundOnlyFilePlaysWithoutPlacingThePicture)
{
    PlayFile("tone.wav");
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
    EXPECT_FALSE(window->IsPlaced());
    // A file with no video leaves the renderer unconnected and the window unplaced, yet the
    // renderer is still there.
    EXPECT_FALSE(window->GetFilter()->IsConnected());
    // It really plays: the position moves (on a silent sink where there is no sound).
    EXPECT_TRUE(WaitUntil([&] {
        media::MediaTime position = 0;
        return media::Succeeded(Engine().GetCurrentPosition(position)) && position > 0;
    }));
    // Nothing is painted, so the window stays black.
    EXPECT_EQ(PixelAt(80, 60), QColor(Qt::black));
}

TEST_F(RealEngineTest, AFileThatCannotBeRenderedRaisesTheMediaError)
{
    // The pattern is any text, a space, a "$" and eight upper-case hexadecimal digits in
    // parentheses, then a period.
    const QRegularExpression format(QStringLiteral("^.+ \\(\\$[0-9A-F]{8}\\)\\.$"));
    for (const std::string& path : {ClipPath("junk.avi"), ClipPath("missing.avi")}) {
        SCOPED_TRACE(path);
        graph->ClearGraph();
        try {
            graph->RenderFile(QString::fromStdString(path));
            ADD_FAILURE() << "no error raised";
        } catch (const EDirectShowException& error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(format.match(text).hasMatch()) << error.what();
            // The failure codes seen here are negative when read as signed values.
            EXPECT_LT(error.ErrorCode(), 0);
            // Formatting the unsigned code with %08X must give the same eight digits that end the
            // message.
            const QString suffix = QString::asprintf(" ($%08X).", static_cast<unsigned>(error.ErrorCode()));
            EXPECT_TRUE(text.endsWith(suffix)) << error.what();
        }
        EXPECT_EQ(graph->GetState(), TFilterGraph::gsStopped);
        EXPECT_NE(window->GetFilter(), nullptr);  // the renderer stays in the graph
    }
    // And the graph still plays the next good file.
    PlayFile("red.avi");
    EXPECT_TRUE(WaitUntil([&] { return window->PaintedFrames() > 0; }));
}

TEST_F(RealEngineTest, SeekingShowsThePictureAtTheNewPlace)
{
    PlayFile("red.avi");
    ASSERT_TRUE(WaitUntil([&] { return window->PaintedFrames() > 0; }));
    graph->Pause();
    Engine().SetPositions(kSecond, media::Positioning::Absolute, 0, media::Positioning::None);
    // The tolerance is one frame at 25 frames a second: one second less 40 ms.
    EXPECT_TRUE(WaitUntil([&] { return window->PaintedPosition() >= kSecond - kSecond / 25; }))
        << window->PaintedPosition();
    media::MediaTime stop = 0;
    ASSERT_TRUE(media::Succeeded(Engine().GetStopPosition(stop)));
    // Dividing by a tenth of a second gives 15 for a 1.5 s clip, and any excess under 0.1 s is
    // dropped by integer division.
    EXPECT_EQ(stop / (kSecond / 10), 15);  // 1.5 s
}

TEST_F(RealEngineTest, TheEndOfAFileLeavesTheGraphPlaying)
{
    PlayFile("red.avi");
    ASSERT_TRUE(WaitUntil([&] { return log.Saw(media::kEventComplete); }));
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
    EXPECT_TRUE(bar->TimerRunning());
    bar->TimerTick();
    // The tick at the end counts whole seconds, so the 1.5 s clip gives a maximum and value of 1.
    EXPECT_EQ(bar->maximum(), 1);
    EXPECT_EQ(bar->value(), 1);

    // Pause / Resume still work at the end.
    EXPECT_TRUE(graph->Pause());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPaused);
    EXPECT_TRUE(graph->Play());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
}
