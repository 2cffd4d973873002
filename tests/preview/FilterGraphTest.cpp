// The filter graph over the scripted engine: the control events and engine calls in
// their order, the steps of activation and deactivation, ClearGraph keeping the
// renderer, failures raising the media error, and the notification pump.
#include "preview/EDirectShowException.h"
#include "ScriptedGraphFixture.h"

#include <QCoreApplication>
#include <algorithm>

using CallList = std::vector<std::string>;

class FilterGraphTest : public ScriptedGraphFixture { };

// Before SetActive(true) every transport call must answer false, RenderFile must answer kFalse and
// ClearGraph must do nothing; enginesMade staying 0 shows that the engine factory runs only on
// activation, not when the graph is constructed.
TEST_F(FilterGraphTest, BeforeActivationNothingHappensAndNoEngineIsMade)
{
    EXPECT_FALSE(graph->Active());
    EXPECT_FALSE(graph->Play());
    EXPECT_FALSE(graph->Pause());
    EXPECT_FALSE(graph->Stop());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsUninitialized);
    EXPECT_EQ(graph->RenderFile(QStringLiteral("/clips/a.avi")), media::kFalse);
    graph->ClearGraph();
    EXPECT_EQ(enginesMade, 0);
    EXPECT_EQ(graph->Engine(), nullptr);
}

TEST_F(FilterGraphTest, ActivationMakesTheRendererAddsItThenTellsTheListeners)
{
    graph->SetActive(true);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(graph->Active());
    // The recorder writes its "event" entries into the same journal as the engine calls, so this
    // order is checked: the notify callback is hooked first, the renderer is created and added
    // under the window's object name, and only then do listeners hear activation with 1.
    EXPECT_EQ(
        Calls(),
        (CallList{"SetNotifyCallback on", "CreateVideoRenderer", "AddFilter VideoWindow1", "event activation 1"}));
    EXPECT_EQ(window->GetFilter(), Renderer());
    EXPECT_TRUE(Renderer()->inGraph);
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsStopped);

    graph->SetActive(true);  // already active: nothing more
    // The factory's counter proves that the second SetActive(true) made no second engine.
    EXPECT_EQ(enginesMade, 1);
}

TEST_F(FilterGraphTest, DeactivationTellsTheListenersThenRemovesTheRenderer)
{
    graph->SetActive(true);
    ForgetCalls();
    auto script = engine->script;  // the engine goes with the graph's deactivation
    graph->SetActive(false);
    // Listeners hear activation 0 while the renderer is still in the graph; the renderer is
    // stopped and disconnected before it is removed, and the callback is unhooked last; the
    // journal is read through the copy taken above.
    EXPECT_EQ(script->calls,
              (CallList{"event activation 0", "Renderer.Stop", "Renderer.Disconnect", "RemoveFilter",
                        "SetNotifyCallback off"}));
    EXPECT_FALSE(graph->Active());
    EXPECT_EQ(window->GetFilter(), nullptr);
    // Once removed, the renderer is no longer held by the engine's script.
    EXPECT_EQ(script->renderer, nullptr);
}

TEST_F(FilterGraphTest, RenderingSendsRenderingCallsTheEngineReappliesAudioAndRateThenSendsRendered)
{
    graph->SetActive(true);
    ForgetCalls();
    // The non-ASCII path checks that the name reaches the engine unchanged; volume, balance and
    // rate are sent after RenderFile and before the rendered event, so listeners reacting to
    // rendered find them already applied.
    EXPECT_EQ(graph->RenderFile(QStringLiteral("/clips/Grüße.avi")), media::kOk);
    EXPECT_EQ(Calls(),
              (CallList{"event rendering 0", "RenderFile /clips/Grüße.avi", "SetVolume 0", "SetBalance 0", "SetRate 1",
                        "event rendered 0"}));
}

TEST_F(FilterGraphTest, VolumeOnTheLinearScale)
{
    struct Case {
        int volume;
        long engineVolume;
    };
    // Round(ln(volume + 1) * 1085.73) - 10000
    for (const Case& c : {Case{10000, 0}, Case{0, -10000}, Case{1, -9247}, Case{100, -4989}, Case{5000, -752}}) {
        SCOPED_TRACE(c.volume);
        // For 100: ln 101 ≈ 4.6151, times 1085.73 ≈ 5010.8, rounded to 5011, minus 10000 gives
        // -4989; for 0, ln 1 is 0, so the result is -10000; for 10000 the product rounds to 10000,
        // giving 0.
        EXPECT_EQ(TFilterGraph::EngineVolume(c.volume, true), c.engineVolume);
    }
    // Off the linear scale the value only has 10000 taken away: 4000 gives -6000, with no
    // logarithm.
    EXPECT_EQ(TFilterGraph::EngineVolume(4000, false), -6000);
}

TEST_F(FilterGraphTest, TransportSendsItsEventBeforeTheEngineCall)
{
    RenderFile();
    ForgetCalls();
    EXPECT_TRUE(graph->Play());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
    EXPECT_TRUE(graph->Pause());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPaused);
    EXPECT_TRUE(graph->Stop());
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsStopped);

    CallList transport;
    for (const std::string& call : Calls()) {
        // GetState polls and renderer calls are dropped, so only the events and the engine's
        // transport calls are compared, whatever polling happens between them.
        if (call != "GetState" && call.rfind("Renderer.", 0) != 0)
            transport.push_back(call);
    }
    EXPECT_EQ(transport, (CallList{"event play 0", "Run", "event pause 0", "Pause", "event stop 0", "Stop"}));
}

TEST_F(FilterGraphTest, PauseAndStopAreTrueOnlyForPlainSuccessPlayForAnySuccess)
{
    RenderFile();
    // Each scripted result is queued under the engine call's name and answers the next such call;
    // kFalse is a success code other than kOk, so Play reports true while Pause and Stop report
    // false.
    engine->script->results["Run"].push_back(media::kFalse);
    engine->script->results["Pause"].push_back(media::kFalse);
    engine->script->results["Stop"].push_back(media::kFalse);
    EXPECT_TRUE(graph->Play());
    EXPECT_FALSE(graph->Pause());
    EXPECT_FALSE(graph->Stop());
}

TEST_F(FilterGraphTest, ClearGraphStopsDisconnectsAndKeepsOnlyTheRenderer)
{
    RenderFile();
    graph->Play();
    media::VideoRenderer* renderer = window->GetFilter();
    ForgetCalls();
    graph->ClearGraph();
    // ClearGraph announces stop, stops the engine, disconnects everything and removes every filter
    // but the renderer, which stays in the graph without its connections.
    EXPECT_EQ(Calls(), (CallList{"event stop 0", "Stop", "DisconnectAll", "RemoveFiltersExcept 1"}));
    EXPECT_EQ(window->GetFilter(), renderer);
    EXPECT_TRUE(Renderer()->inGraph);
    EXPECT_FALSE(Renderer()->connected);

    // The next file connects the same renderer again.
    graph->RenderFile(QStringLiteral("/clips/b.avi"));
    // The next render reconnects the renderer that was kept rather than making a new one.
    EXPECT_TRUE(Renderer()->connected);
}

TEST_F(FilterGraphTest, AFileThatCannotBeRenderedRaisesTheEngineTextWithItsCode)
{
    graph->SetActive(true);
    engine->script->results["RenderFile"].push_back(kCannotRender);
    // The message is the engine's text for the code followed by the code in hexadecimal.
    engine->script->errorTexts[kCannotRender] = "Cannot render the file.";
    ForgetCalls();
    try {
        graph->RenderFile(QStringLiteral("/clips/broken.avi"));
        FAIL() << "no error raised";
    } catch (const EDirectShowException& error) {
        EXPECT_STREQ(error.what(), "Cannot render the file. ($80040216).");
        EXPECT_EQ(error.ErrorCode(), kCannotRender);
    }
    // Rendering was announced, rendered was not, and nothing was re-applied.
    EXPECT_EQ(Calls(), (CallList{"event rendering 0", "RenderFile /clips/broken.avi"}));
}

TEST_F(FilterGraphTest, FailingTransportAndClearingCallsRaise)
{
    const media::ResultCode failure = media::ResultFromBits(0x8004020Bu);
    RenderFile();
    engine->script->errorTexts[failure] = "Some failure.";
    // Failures are queued one call at a time and each is used up when raised; so when
    // RemoveFiltersExcept fails, the failure queued earlier for DisconnectAll is already gone and
    // ClearGraph gets that far.
    for (const char* call : {"Run", "Pause", "Stop", "DisconnectAll", "RemoveFiltersExcept"}) {
        SCOPED_TRACE(call);
        engine->script->results[call].push_back(failure);
        const std::string name = call;
        try {
            if (name == "Run")
                graph->Play();
            else if (name == "Pause")
                graph->Pause();
            else if (name == "Stop")
                graph->Stop();
            else
                graph->ClearGraph();
            // ADD_FAILURE instead of FAIL, so the remaining calls are still tried.
            ADD_FAILURE() << "no error raised";
        } catch (const EDirectShowException& error) {
            EXPECT_STREQ(error.what(), "Some failure. ($8004020B).");
        }
    }
}

TEST_F(FilterGraphTest, NotificationsReachEveryListenerAndTheEndOfAFileLeavesItPlaying)
{
    RenderFile();
    graph->Play();
    ForgetCalls();
    engine->PostEvent(media::kEventComplete, 0);
    EXPECT_EQ(Calls(), CallList{"notify 1 0"});
    // Completion is passed on to listeners but does not move the graph out of playing.
    EXPECT_EQ(graph->GetState(), TFilterGraph::gsPlaying);
}

TEST_F(FilterGraphTest, AnErrorInTheNotificationPumpIsShownAndTheNextNotificationIsHandled)
{
    // This listener throws on its first notification only, so the second one shows whether the
    // pump keeps working after an error.
    struct ThrowingOnce : IGraphListener {
        bool thrown = false;
        void HandleControlEvent(GraphControlEvent, int) override { }
        void HandleGraphEvent(long, std::intptr_t, std::intptr_t) override
        {
            if (!thrown) {
                thrown = true;
                // The error must not leave PostEvent; it is expected to reach the error dialog
                // checked below.
                throw AppError("listener failed");
            }
        }
    } thrower;
    graph->SetActive(true);
    graph->InsertEventListener(&thrower);
    ForgetCalls();
    engine->PostEvent(media::kEventComplete);
    engine->PostEvent(media::kEventClockChanged);
    // Unhooked before the local listener is destroyed, so the graph keeps no pointer to it.
    graph->RemoveEventListener(&thrower);

    EXPECT_EQ(scriptedDialogs().errorTexts(), QStringList{QStringLiteral("listener failed")});
    // The recorder heard both: it comes before the thrower in the list.
    EXPECT_EQ(Calls().front(), "notify 1 0");
    // The second post, recorded as "notify 13 0", reached the recorder, so the pump went on after
    // the throw.
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "notify 13 0"), Calls().end());
}

TEST_F(FilterGraphTest, AProviderLinkedToAnActiveGraphBringsItsFilterAtOnceAndTakesItAway)
{
    graph->SetActive(true);
    ForgetCalls();
    window->SetFilterGraph(nullptr);
    // Unlinking the window from an active graph stops, disconnects and removes its renderer
    // without deactivating the graph.
    EXPECT_EQ(Calls(), (CallList{"Renderer.Stop", "Renderer.Disconnect", "RemoveFilter"}));
    EXPECT_EQ(window->GetFilter(), nullptr);

    ForgetCalls();
    window->SetFilterGraph(graph.get());
    // Relinking to an active graph creates and adds the renderer at once.
    EXPECT_EQ(Calls(), (CallList{"CreateVideoRenderer", "AddFilter VideoWindow1"}));
    EXPECT_NE(window->GetFilter(), nullptr);
}

TEST_F(FilterGraphTest, DestroyingTheGraphReleasesItAndTheComponentsForgetIt)
{
    graph->SetActive(true);
    auto script = engine->script;
    // Unhooked first because the fixture's engine pointer would be left dangling while the graph
    // is destroyed, and the recorder writes through it.
    graph->RemoveEventListener(&recorder);
    graph.reset();
    EXPECT_EQ(window->FilterGraph(), nullptr);
    // Both components lose their link to the graph when it is destroyed.
    EXPECT_EQ(bar->FilterGraph(), nullptr);
    EXPECT_EQ(window->GetFilter(), nullptr);
    EXPECT_EQ(script->renderer, nullptr);
    graph = std::make_unique<TFilterGraph>();  // for TearDown
}
