// The main window's preview pane over the scripted engine: Play, Pause / Resume,
// Stop, playing the selected task from the task list, errors in the standard error
// box, and the time label following the seek bar.
#include "app/TMainForm.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "support/MainWindowFixture.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMediaEngine.h"
#include "support/TestDoubles.h"
#include "tasks/TaskListView.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

using CallList = std::vector<std::string>;

// Multiply whole seconds by this to get engine media time.
constexpr media::MediaTime kSecond = media::kMediaTimePerSecond;

class PreviewPaneTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Each engine the window makes is recorded so tests can script it; it stays null until the
        // pane first activates the graph, which the no-op tests check.
        media::SetMediaEngineFactory([this] {
            auto made = std::make_unique<media::ScriptedMediaEngine>();
            engine = made.get();
            return made;
        });
        // Called after the factory is installed, so any engine the window makes comes from it.
        Start();
    }

    void TearDown() override
    {
        // The base teardown runs first and destroys the form and its graph while the factory is
        // still set; only then are the pointer and the factory cleared.
        MainWindowFixture::TearDown();
        engine = nullptr;
        media::SetMediaEngineFactory({});
    }

    void AddRows(std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            form->ltvTask->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromUtf8(path)}));
    }

    void Select(std::initializer_list<int> rows)
    {
        for (int row : rows)
            form->ltvTask->topLevelItem(row)->setSelected(true);
    }

    // The files rendered and the transport calls, in order.
    CallList Transport() const
    {
        CallList picked;
        // Keeps only the renderings and transport calls; GetState polls, renderer calls and
        // settings are dropped.
        for (const std::string& call : engine->script->calls) {
            if (call.rfind("RenderFile", 0) == 0 || call == "Run" || call == "Pause" || call == "Stop")
                picked.push_back(call);
        }
        return picked;
    }

    int State() const { return form->FilterGraph->GetState(); }

    media::ScriptedMediaEngine* engine = nullptr;
};

// The share of a picture's pixels, painted on `face` at the size its button shows it,
// that stand out clearly from the face: by at least 90 of the 255 grey levels.
double ClearlyVisibleShare(const QIcon& icon, QSize size, QIcon::Mode mode, const QColor& face)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(face);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    painter.end();
    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(face.rgb())) >= 90)
                ++clear;
    // The share is the count of contrasting pixels over the whole icon area; at 16×16 that area is
    // 256 pixels, so the 0.15 threshold below needs at least 39 of them.
    return static_cast<double>(clear) / (size.width() * size.height());
}

TEST_F(PreviewPaneTest, ButtonPicturesStandOutWhenEnabledAndGreyWhenDisabled)
{
    for (QPushButton* button : {form->sbtnPlay, form->sbtnPause, form->sbtnStop}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_TRUE(button->isEnabled());
        ASSERT_EQ(button->iconSize(), QSize(16, 16));
        const QColor face = button->palette().color(QPalette::Button);
        const double enabled = ClearlyVisibleShare(button->icon(), button->iconSize(), QIcon::Normal, face);
        EXPECT_GE(enabled, 0.15);
        // A disabled icon must show less than half as many contrasting pixels as the enabled one.
        EXPECT_LT(ClearlyVisibleShare(button->icon(), button->iconSize(), QIcon::Disabled, face), enabled / 2);
    }
}

TEST_F(PreviewPaneTest, TheComponentsAreLinkedAndKeepTheirNames)
{
    EXPECT_EQ(form->VideoWindow1->objectName(), QStringLiteral("VideoWindow1"));
    EXPECT_EQ(form->TrackBar->objectName(), QStringLiteral("TrackBar"));
    EXPECT_EQ(form->FilterGraph->objectName(), QStringLiteral("FilterGraph"));
    EXPECT_EQ(form->VideoWindow1->FilterGraph(), form->FilterGraph);
    EXPECT_EQ(form->TrackBar->FilterGraph(), form->FilterGraph);
    EXPECT_FALSE(form->FilterGraph->Active());
}

TEST_F(PreviewPaneTest, PlayWithAnEmptyListDoesNothing)
{
    form->sbtnPlay->click();
    EXPECT_FALSE(form->FilterGraph->Active());
    // With no rows the graph is never activated, so no engine is made and no dialog appears.
    EXPECT_EQ(engine, nullptr);
    EXPECT_TRUE(scriptedDialogs().calls().empty());
}

TEST_F(PreviewPaneTest, PlayWithoutASelectionSelectsAndPlaysTheFirstRow)
{
    AddRows({"/clips/first.avi", "/clips/second.avi"});
    form->sbtnPlay->click();
    EXPECT_TRUE(form->ltvTask->topLevelItem(0)->isSelected());
    ASSERT_NE(engine, nullptr);
    // Even the first play stops the graph before rendering and running.
    EXPECT_EQ(Transport(), (CallList{"Stop", "RenderFile /clips/first.avi", "Run"}));
    EXPECT_EQ(State(), TFilterGraph::gsPlaying);
    EXPECT_TRUE(form->VideoWindow1->IsPlaced());
    EXPECT_TRUE(form->TrackBar->TimerRunning());
}

TEST_F(PreviewPaneTest, PlayDoubleClickAndOpenTakeTheFirstSelectedRowInListOrder)
{
    AddRows({"/clips/a.avi", "/clips/b.avi", "/clips/c.avi"});
    // Rows 2 and 1 are selected in that order, but row 1 is chosen because the list order counts,
    // not the order of selection; so b is rendered by each of the three routes and c by none.
    Select({2, 1});
    form->sbtnPlay->click();
    form->ltvTaskDblClick();
    form->Open1->trigger();
    const CallList transport = Transport();
    EXPECT_EQ(std::count(transport.begin(), transport.end(), "RenderFile /clips/b.avi"), 3);
    EXPECT_EQ(std::count(transport.begin(), transport.end(), "RenderFile /clips/c.avi"), 0);
}

TEST_F(PreviewPaneTest, PauseAndStopBeforeAnyPreviewDoNothing)
{
    AddRows({"/clips/a.avi"});
    form->sbtnPause->click();
    form->sbtnStop->click();
    EXPECT_FALSE(form->FilterGraph->Active());
    EXPECT_EQ(engine, nullptr);
    EXPECT_TRUE(scriptedDialogs().calls().empty());
}

TEST_F(PreviewPaneTest, PauseResumeTogglesWithoutRenderingAgain)
{
    AddRows({"/clips/a.avi"});
    form->sbtnPlay->click();
    engine->script->calls.clear();
    form->sbtnPause->click();
    EXPECT_EQ(State(), TFilterGraph::gsPaused);
    form->sbtnPause->click();
    EXPECT_EQ(State(), TFilterGraph::gsPlaying);
    // Only the Pause and Run calls appear, so resuming does not render the file again.
    EXPECT_EQ(Transport(), (CallList{"Pause", "Run"}));
}

TEST_F(PreviewPaneTest, PauseAfterStopDoesNothing)
{
    AddRows({"/clips/a.avi"});
    form->sbtnPlay->click();
    form->sbtnStop->click();
    EXPECT_EQ(State(), TFilterGraph::gsStopped);
    EXPECT_FALSE(form->TrackBar->TimerRunning());
    engine->script->calls.clear();
    form->sbtnPause->click();
    // Once stopped, the Pause button neither pauses nor resumes.
    EXPECT_TRUE(Transport().empty());
    EXPECT_EQ(State(), TFilterGraph::gsStopped);
}

TEST_F(PreviewPaneTest, PlayDuringAPauseRestartsTheFileFromItsBeginning)
{
    AddRows({"/clips/a.avi"});
    form->sbtnPlay->click();
    form->sbtnPause->click();
    engine->script->calls.clear();
    form->sbtnPlay->click();
    EXPECT_EQ(Transport(), (CallList{"Stop", "RenderFile /clips/a.avi", "Run"}));
    // Playing during a pause renders the file again, so playback starts from position 0.
    EXPECT_EQ(engine->currentPosition, 0);
    EXPECT_EQ(State(), TFilterGraph::gsPlaying);
}

TEST_F(PreviewPaneTest, AFileThatCannotBeRenderedShowsTheErrorAndDoesNotPlay)
{
    AddRows({"/clips/broken.avi"});
    // The engine exists from the first play on: make it, then script its failure.
    form->FilterGraph->SetActive(true);
    const media::ResultCode code = media::ResultFromBits(0x80040216u);
    // The failure is queued only after SetActive(true), because the engine does not exist before
    // then.
    engine->script->results["RenderFile"].push_back(code);
    engine->script->errorTexts[code] = "Cannot render the file.";

    form->sbtnPlay->click();
    EXPECT_EQ(scriptedDialogs().errorTexts(), QStringList{QStringLiteral("Cannot render the file. ($80040216).")});
    EXPECT_EQ(Transport(), (CallList{"Stop", "RenderFile /clips/broken.avi"}));
    // The error is shown through the standard dialog, Run is never called and the graph stays
    // stopped.
    EXPECT_EQ(State(), TFilterGraph::gsStopped);

    // The pane stays usable.
    form->sbtnPlay->click();
    // The failed result was used up, so the second play renders and runs normally.
    EXPECT_EQ(State(), TFilterGraph::gsPlaying);
}

TEST_F(PreviewPaneTest, TheTimeLabelShowsTheBarsWholeSecondsAtEachTick)
{
    AddRows({"/clips/long.avi"});
    form->labPreviewTime->setText(QStringLiteral("00:00:07"));
    form->sbtnPlay->click();
    EXPECT_EQ(form->labPreviewTime->text(), QStringLiteral("00:00:07"));  // until the first tick

    engine->duration = 4000 * kSecond;
    // The position is 3725.4 s; whole seconds make it 3725 s, which is 1 h 2 min 5 s, so the label
    // reads 01:02:05 and the fraction is dropped.
    engine->currentPosition = 3725 * kSecond + 4 * kSecond / 10;
    form->TrackBar->TimerTick();
    EXPECT_EQ(form->labPreviewTime->text(), QStringLiteral("01:02:05"));
}

TEST_F(PreviewPaneTest, StopLeavesTheBarAndTheLabelWhereTheyWere)
{
    AddRows({"/clips/a.avi"});
    form->sbtnPlay->click();
    engine->duration = 100 * kSecond;
    engine->currentPosition = 42 * kSecond;
    form->TrackBar->TimerTick();
    form->sbtnStop->click();
    // The bar counts whole seconds, so 42 s of 100 s gives value 42, and Stop resets neither the
    // bar nor the label.
    EXPECT_EQ(form->TrackBar->value(), 42);
    EXPECT_EQ(form->labPreviewTime->text(), QStringLiteral("00:00:42"));
}

TEST_F(PreviewPaneTest, TheEndOfAFileLeavesThePreviewPlayingSoPauseStillPauses)
{
    AddRows({"/clips/a.avi"});
    form->sbtnPlay->click();
    engine->PostEvent(media::kEventComplete);
    // The end of the file does not stop the graph, so the next Pause click pauses it.
    EXPECT_EQ(State(), TFilterGraph::gsPlaying);
    form->sbtnPause->click();
    EXPECT_EQ(State(), TFilterGraph::gsPaused);
}
