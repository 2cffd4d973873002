// The video window over the scripted engine: placing the renderer's picture on play
// (only for a file with video), the notifications it reacts to, and painting the
// latest frame over its whole area, black before the first.
#include "ScriptedGraphFixture.h"
#include "common/AppError.h"

#include <QCoreApplication>
#include <QImage>
#include <algorithm>

using CallList = std::vector<std::string>;

namespace {

// Fills an image of one colour at 64 by 48, smaller than the 160 by 120 window. A window that is
// entirely this colour therefore shows the frame was drawn over the whole area.
QImage Filled(QColor colour, int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Every pixel of the window's picture has this colour.
bool AllPixels(const QImage& image, QColor colour)
{
    // Returns false at the first pixel of any other colour.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != colour)
                return false;
        }
    }
    return true;
}

CallList RendererCalls(const CallList& calls)
{
    CallList picked;
    for (const std::string& call : calls) {
        // Keeps only the calls that start with "Renderer.", so engine calls such as Run and events
        // do not count.
        if (call.rfind("Renderer.", 0) == 0)
            picked.push_back(call);
    }
    return picked;
}

}  // namespace

class VideoWindowTest : public ScriptedGraphFixture {
protected:
    // Renders the window as it is now into an image.
    QImage Picture() { return window->grab().toImage(); }
};

TEST_F(VideoWindowTest, IsBlackBeforeTheFirstFrameAndHasTheDefaultSize)
{
    TVideoWindow lone;
    // 160 by 120 is also the rectangle the renderer is placed at on play.
    EXPECT_EQ(lone.size(), QSize(160, 120));
    EXPECT_EQ(lone.objectName(), QStringLiteral("VideoWindow1"));
    EXPECT_TRUE(AllPixels(lone.grab().toImage(), Qt::black));

    RenderFile();
    graph->Play();
    EXPECT_TRUE(AllPixels(Picture(), Qt::black));
}

TEST_F(VideoWindowTest, OnPlayAFileWithVideoIsPlacedOverTheWindow)
{
    RenderFile();
    ForgetCalls();
    graph->Play();
    // After the play event and before the engine is asked to run, the picture is placed at the
    // window's own rectangle and captioned with the window's object name.
    EXPECT_EQ(Calls(),
              (CallList{"event play 0", "Renderer.SetWindowPosition 0 0 160 120", "Renderer.SetCaption VideoWindow1",
                        "Run"}));
    EXPECT_TRUE(window->IsPlaced());
}

TEST_F(VideoWindowTest, OnPlayAFileWithoutVideoPlacesNothing)
{
    graph->SetActive(true);
    // Makes the rendered file audio-only.
    engine->fileHasVideo = false;
    graph->RenderFile(QStringLiteral("/clips/tone.mp3"));
    ForgetCalls();
    graph->Play();
    EXPECT_EQ(Calls(), (CallList{"event play 0", "Run"}));
    EXPECT_FALSE(window->IsPlaced());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
}

TEST_F(VideoWindowTest, PaintsTheLatestFrameOverItsWholeArea)
{
    RenderFile();
    graph->Play();
    Renderer()->DeliverFrame({Filled(Qt::green), 0});
    // Both frames arrive before events are processed. The red one replaces the green one, and a
    // single paint carries position 400,000.
    Renderer()->DeliverFrame({Filled(Qt::red), 400'000});  // replaces the waiting one
    QCoreApplication::processEvents();

    EXPECT_TRUE(AllPixels(Picture(), Qt::red));
    EXPECT_EQ(window->PaintedFrames(), 1);
    EXPECT_EQ(window->PaintedPosition(), 400'000);
}

TEST_F(VideoWindowTest, AFrameThatArrivedBeforePlayIsShownOncePlaced)
{
    RenderFile();
    Renderer()->DeliverFrame({Filled(Qt::blue), 0});  // the paused graph's first picture
    QCoreApplication::processEvents();
    // While the window is not placed, a delivered frame is kept but not shown.
    EXPECT_TRUE(AllPixels(Picture(), Qt::black));

    graph->Play();
    // Placing the window on play shows the kept frame at once.
    EXPECT_TRUE(AllPixels(Picture(), Qt::blue));
}

TEST_F(VideoWindowTest, AClearedPictureTurnsTheWindowBlackAgain)
{
    RenderFile();
    graph->Play();
    Renderer()->DeliverFrame({Filled(Qt::red), 0});
    QCoreApplication::processEvents();
    // A null image clears the picture.
    Renderer()->DeliverFrame({QImage(), -1});
    QCoreApplication::processEvents();
    EXPECT_TRUE(AllPixels(Picture(), Qt::black));
}

TEST_F(VideoWindowTest, ReactsToPaletteChangedAndRenderDeviceSetOnly)
{
    RenderFile();
    graph->Play();
    struct Case {
        long code;
        bool connected;
        CallList expected;
    };
    // Palette changed re-places and re-captions a connected renderer but only re-captions an
    // unconnected one. Render device set only re-captions. Complete and clock changed leave the
    // renderer alone.
    const Case cases[] = {
        {media::kEventPaletteChanged,
         true,
         {"Renderer.SetWindowPosition 0 0 160 120", "Renderer.SetCaption VideoWindow1"}},
        {media::kEventPaletteChanged, false, {"Renderer.SetCaption VideoWindow1"}},
        {media::kEventRenderDeviceSet, true, {"Renderer.SetCaption VideoWindow1"}},
        {media::kEventComplete, true, {}},
        {media::kEventClockChanged, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Renderer()->connected = c.connected;
        ForgetCalls();
        engine->PostEvent(c.code);
        EXPECT_EQ(RendererCalls(Calls()), c.expected);
    }
}

TEST_F(VideoWindowTest, ResizingMovesThePlacedPicture)
{
    host.show();  // a hidden widget hears of its new size only when it is shown
    RenderFile();
    graph->Play();
    ForgetCalls();
    // Moving and resizing the placed window re-places the picture at the new rectangle.
    window->setGeometry(4, 6, 100, 80);
    EXPECT_EQ(RendererCalls(Calls()), CallList{"Renderer.SetWindowPosition 4 6 100 80"});
}

TEST_F(VideoWindowTest, AFailedPlacementRaisesTheMediaError)
{
    RenderFile();
    const media::ResultCode failure = media::ResultFromBits(0x80040209u);
    // Queues one failure for the placement, and the text the engine gives for that failure.
    engine->script->results["Renderer.SetWindowPosition"].push_back(failure);
    engine->script->errorTexts[failure] = "The operation cannot be performed.";
    try {
        graph->Play();
        // Reached only if Play returns without throwing.
        ADD_FAILURE() << "no error raised";
    } catch (const AppError& error) {
        // The message is the engine's text, followed in parentheses by the result code in hex
        // after a dollar sign.
        EXPECT_STREQ(error.what(), "The operation cannot be performed. ($80040209).");
    }
    // The event came first; the engine was not asked to run.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "Run"), 0);
}
