// The seek bar over the scripted engine: its timer follows play, pause and stop; a
// tick shows the position in whole intervals; releasing the thumb seeks by the
// bar's arithmetic; a held button freezes the thumb.
#include "ScriptedGraphFixture.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using CallList = std::vector<std::string>;

namespace {

// One second in media time; the tests below count 10,000,000 units to the second, so 955,000,000
// is 95.5 s.
constexpr media::MediaTime kSecond = media::kMediaTimePerSecond;

}  // namespace

// Adds helpers that the bar's tests share to the scripted graph fixture: playing a file of a
// chosen length, finding and clicking the thumb, and picking the seeks out of the engine's
// recorded calls.
class TrackBarTest : public ScriptedGraphFixture {
protected:
    // Renders a file of `duration` and plays it, so the bar has the graph's seeking.
    void Playing(media::MediaTime duration)
    {
        RenderFile("/clips/a.avi", duration);
        graph->Play();
    }

    // Gives the bar's style the bar's current orientation, range, value and ticks, so the handle
    // rectangle matches where the thumb is drawn now. It must be asked again after any tick that
    // moves the value.
    QPoint ThumbCentre() const
    {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->value();
        option.sliderValue = bar->value();
        option.tickPosition = bar->tickPosition();
        option.subControls = QStyle::SC_SliderHandle;
        return bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar).center();
    }

    // Presses and releases the left button on the thumb without moving it.
    void ClickThumb()
    {
        const QPoint at = ThumbCentre();
        // Press and release land on the same point, so the value does not change and the release
        // seeks to the value already shown.
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    }

    std::vector<std::string> Seeks() const
    {
        std::vector<std::string> seeks;
        for (const std::string& call : Calls()) {
            // A prefix test: rfind from position 0 matches only calls that start with
            // SetPositions.
            if (call.rfind("SetPositions", 0) == 0)
                seeks.push_back(call);
        }
        return seeks;
    }
};

TEST_F(TrackBarTest, StartsAsATenUnitBarWithTheDefaultInterval)
{
    TDSTrackBar lone;
    EXPECT_EQ(lone.objectName(), QStringLiteral("TrackBar"));
    EXPECT_EQ(lone.orientation(), Qt::Horizontal);
    EXPECT_EQ(lone.minimum(), 0);
    EXPECT_EQ(lone.maximum(), 10);
    EXPECT_EQ(lone.value(), 0);
    EXPECT_EQ(lone.pageStep(), 2);
    EXPECT_EQ(lone.TimerInterval(), 1000u);
    EXPECT_FALSE(lone.TimerRunning());
}

TEST_F(TrackBarTest, TheTimerRunsFromPlayUntilPauseOrStop)
{
    RenderFile();
    EXPECT_FALSE(bar->TimerRunning());
    graph->Play();
    EXPECT_TRUE(bar->TimerRunning());
    graph->Pause();
    EXPECT_FALSE(bar->TimerRunning());
    graph->Play();
    EXPECT_TRUE(bar->TimerRunning());
    graph->Stop();
    EXPECT_FALSE(bar->TimerRunning());

    // A disabled bar does not start its timer, even when the graph plays.
    bar->setEnabled(false);
    graph->Play();
    EXPECT_FALSE(bar->TimerRunning());
}

TEST_F(TrackBarTest, ChangingTheIntervalRestartsOrStopsARunningTimer)
{
    Playing(10 * kSecond);
    // An interval of 0 stops the running timer; a nonzero interval starts it again.
    bar->SetTimerInterval(0);
    EXPECT_FALSE(bar->TimerRunning());
    bar->SetTimerInterval(500);
    EXPECT_TRUE(bar->TimerRunning());
}

TEST_F(TrackBarTest, ATickShowsWholeIntervalsAndReportsMilliseconds)
{
    struct Report {
        unsigned current = 0, stop = 0;
        int calls = 0;
    } report;
    bar->SetOnTimer([&](TDSTrackBar* sender, unsigned current, unsigned stop) {
        EXPECT_EQ(sender, bar);
        report = {current, stop, report.calls + 1};
    });
    // The stop is 95,500 ms, and the position 472,999,999 truncates to 47,299 ms. With a 1000 ms
    // interval the maximum is 95,500 div 1000 = 95 and the value is 47,299 div 1000 = 47.
    Playing(955'000'000);  // 95.5 s
    engine->currentPosition = 472'999'999;
    bar->TimerTick();
    EXPECT_EQ(bar->maximum(), 95);
    EXPECT_EQ(bar->value(), 47);
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.current, 47'299u);
    EXPECT_EQ(report.stop, 95'500u);

    // At 250 ms the same times give 95,500 div 250 = 382 and 47,299 div 250 = 189.
    bar->SetTimerInterval(250);
    bar->TimerTick();
    EXPECT_EQ(bar->maximum(), 382);
    EXPECT_EQ(bar->value(), 189);
}

TEST_F(TrackBarTest, MillisecondsKeepTheLowThirtyTwoBits)
{
    // The stop is 2^32 + 90,000 ms. Keeping its low 32 bits leaves 90,000 ms, so the maximum is 90
    // and 30 s sits at value 30.
    Playing((4'294'967'296LL + 90'000) * 10'000);  // 2^32 ms and 90 s more
    engine->currentPosition = 30 * kSecond;
    bar->TimerTick();
    EXPECT_EQ(bar->maximum(), 90);
    EXPECT_EQ(bar->value(), 30);
}

TEST_F(TrackBarTest, ATickDoesNothingWhenThePositionCannotBeRead)
{
    int reports = 0;
    bar->SetOnTimer([&](TDSTrackBar*, unsigned, unsigned) { ++reports; });
    Playing(20 * kSecond);
    for (const char* failing : {"GetDuration", "GetCurrentPosition"}) {
        SCOPED_TRACE(failing);
        // Each pass queues one failure for the named call before the tick; the maximum keeps its
        // starting 10 and no report is made.
        engine->script->results[failing].push_back(media::kFail);
        bar->TimerTick();
        EXPECT_EQ(bar->maximum(), 10);
        EXPECT_EQ(reports, 0);
    }
}

TEST_F(TrackBarTest, ReleasingTheThumbSeeksByTheBarsArithmetic)
{
    struct Case {
        media::MediaTime current;
        std::string seek;
    };
    // A 95.5-second file: the bar's maximum is 95.
    const Case cases[] = {
        {95 * kSecond + 4 * kSecond / 10, "SetPositions 955000000 abs 955000000 none"},  // at 95: the stop
        {47 * kSecond, "SetPositions 472473684 abs 955000000 none"},                     // stop * 47 div 95
        {0, "SetPositions 0 abs 955000000 none"},
    };
    Playing(955'000'000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seek);
        engine->currentPosition = c.current;
        bar->TimerTick();
        // Clears the recorded calls, so only the click's seek is compared.
        ForgetCalls();
        ClickThumb();
        EXPECT_EQ(Seeks(), std::vector<std::string>{c.seek});
    }
}

TEST_F(TrackBarTest, ABarOfMaximumZeroSeeksToTheStart)
{
    // 500 ms div 1000 gives a maximum of 0, so the only value is 0 and the click seeks to the
    // start.
    Playing(5 * kSecond / 10);  // half a second: maximum 0
    engine->currentPosition = 2 * kSecond / 10;
    bar->TimerTick();
    ASSERT_EQ(bar->maximum(), 0);
    ForgetCalls();
    ClickThumb();
    EXPECT_EQ(Seeks(), std::vector<std::string>{"SetPositions 0 abs 5000000 none"});
    // The static helper also gives 0 for these arguments.
    EXPECT_EQ(TDSTrackBar::SeekTarget(5'000'000, 0, 0), 0);
}

TEST_F(TrackBarTest, WhileTheLeftButtonIsHeldTheTimerLeavesTheThumbAlone)
{
    Playing(60 * kSecond);
    engine->currentPosition = 10 * kSecond;
    bar->TimerTick();
    const QPoint at = ThumbCentre();
    QTest::mousePress(bar, Qt::LeftButton, {}, at);
    EXPECT_TRUE(bar->ButtonHeld());
    engine->currentPosition = 20 * kSecond;
    // While the left button is down, the tick leaves the value at 10 although the position reads
    // 20 s.
    bar->TimerTick();
    EXPECT_EQ(bar->value(), 10);

    QTest::mouseRelease(bar, Qt::LeftButton, {}, at);
    EXPECT_FALSE(bar->ButtonHeld());
    engine->currentPosition = 20 * kSecond;  // the release sought to 10 s; playback went on
    bar->TimerTick();
    // Once the button is released, ticks move the thumb again.
    EXPECT_EQ(bar->value(), 20);
}

TEST_F(TrackBarTest, OtherButtonsAndKeysDoNotSeek)
{
    Playing(60 * kSecond);
    engine->currentPosition = 10 * kSecond;
    bar->TimerTick();
    ForgetCalls();
    const QPoint at = ThumbCentre();
    QTest::mouseClick(bar, Qt::RightButton, {}, at);
    QTest::keyClick(bar, Qt::Key_Right);
    // The Right key steps the value from 10 to 11 and the right click leaves it alone; neither
    // records a SetPositions call.
    EXPECT_EQ(bar->value(), 11);
    EXPECT_TRUE(Seeks().empty());
}

TEST_F(TrackBarTest, WithoutAnActiveGraphTheBarIsAnOrdinaryTrackBar)
{
    ClickThumb();
    bar->TimerTick();
    // With no active graph, the click and the tick create no engine and the bar keeps its default
    // range.
    EXPECT_EQ(enginesMade, 0);
    EXPECT_EQ(bar->maximum(), 10);
}

TEST_F(TrackBarTest, ANewClockStartsPlaybackFromTheBeginning)
{
    Playing(30 * kSecond);
    ForgetCalls();
    engine->PostEvent(media::kEventClockChanged);
    // On the clock-changed event the bar reads the duration again and seeks to 0, with the 30 s
    // stop, 300,000,000, as the end.
    EXPECT_EQ(Calls(), (CallList{"notify 13 0", "GetDuration", "SetPositions 0 abs 300000000 none"}));
}

TEST_F(TrackBarTest, AfterDeactivationTheBarNoLongerSeeks)
{
    Playing(30 * kSecond);
    graph->SetActive(false);
    ClickThumb();  // would crash on a released engine
    bar->TimerTick();
    // Passing means that neither call reached the engine after deactivation.
    SUCCEED();
}
