#pragma once
// A filter graph over the scripted media engine, with a video window and a seek bar
// linked to it as the main window links them, and a recording listener that writes
// the graph's control events and notifications into the engine's call journal, so
// that one list shows events and engine calls in the order they happened.
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "support/ScriptedMediaEngine.h"
#include "support/TestDoubles.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

inline std::string ControlEventName(GraphControlEvent event)
{
    switch (event) {
    case GraphControlEvent::Play: return "play";
    case GraphControlEvent::Pause: return "pause";
    case GraphControlEvent::Stop: return "stop";
    case GraphControlEvent::FileRendering: return "rendering";
    case GraphControlEvent::FileRendered: return "rendered";
    case GraphControlEvent::Activation: return "activation";
    }
    return "?";
}

class RecordingListener : public IGraphListener {
public:
    explicit RecordingListener(media::ScriptedMediaEngine*& engine) : engine_(engine) { }

    void HandleControlEvent(GraphControlEvent event, int param) override
    {
        Record("event " + ControlEventName(event) + " " + std::to_string(param));
    }
    void HandleGraphEvent(long code, std::intptr_t param1, std::intptr_t) override
    {
        Record("notify " + std::to_string(code) + " " + std::to_string(param1));
    }

private:
    void Record(const std::string& entry)
    {
        if (engine_)
            engine_->script->Record(entry);
    }
    media::ScriptedMediaEngine*& engine_;
};

class ScriptedGraphFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        media::SetMediaEngineFactory([this] {
            auto made = std::make_unique<media::ScriptedMediaEngine>();
            engine = made.get();
            ++enginesMade;
            return made;
        });
        host.resize(200, 180);
        window = new TVideoWindow(&host);
        window->setGeometry(0, 0, 160, 120);
        bar = new TDSTrackBar(&host);
        bar->setGeometry(0, 130, 200, 21);
        // The recorder hears everything first, so its entries come before the other
        // listeners' reactions.
        graph->InsertEventListener(&recorder);
        window->SetFilterGraph(graph.get());
        bar->SetFilterGraph(graph.get());
    }

    void TearDown() override
    {
        graph->RemoveEventListener(&recorder);
        graph.reset();
        engine = nullptr;
        media::SetMediaEngineFactory({});
    }

    // The journal from now on.
    void ForgetCalls() { engine->script->calls.clear(); }
    const std::vector<std::string>& Calls() const { return engine->script->calls; }

    // Activates the graph and renders `path` with the engine's duration set.
    void RenderFile(const std::string& path = "/clips/a.avi", media::MediaTime duration = 0)
    {
        graph->SetActive(true);
        engine->duration = duration;
        graph->ClearGraph();
        graph->RenderFile(QString::fromStdString(path));
    }

    media::ScriptedVideoRenderer* Renderer() const { return engine ? engine->script->renderer : nullptr; }

    media::ScriptedMediaEngine* engine = nullptr;
    int enginesMade = 0;
    RecordingListener recorder{engine};
    std::unique_ptr<TFilterGraph> graph = std::make_unique<TFilterGraph>();
    QWidget host;
    TVideoWindow* window = nullptr;
    TDSTrackBar* bar = nullptr;
};

// 0x80040216 and its text, as a failing engine reports a file it cannot render.
inline constexpr media::ResultCode kCannotRender = media::ResultFromBits(0x80040216u);
