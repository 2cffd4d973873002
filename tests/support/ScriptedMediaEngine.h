#pragma once
// A media engine for widget tests: it records every call in order and answers from a
// script. Nothing is played; the test says what the graph holds (duration, position,
// whether the file has video), which calls fail with which code and text, and posts
// notifications and pictures itself.
//
//   auto engine = std::make_unique<media::ScriptedMediaEngine>();
//   engine->script->results["RenderFile"].push_back(code);   // the next RenderFile fails
//   engine->script->errorTexts[code] = "Cannot render the file.";
//   engine->duration = 955'000'000;                           // 95.5 s
//   ... drive the components ...
//   EXPECT_EQ(engine->script->calls, (std::vector<std::string>{"RenderFile /a.avi", ...}));
#include "platform/media/FrameSlot.h"
#include "platform/media/MediaEngine.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace media {

class ScriptedVideoRenderer;

// Shared by the engine and its renderers, which may outlive one another.
struct MediaScript {
    // Every call, in order: the call's name, then its arguments, separated by blanks
    // (renderer calls start with "Renderer."). Tests may add their own entries.
    std::vector<std::string> calls;
    // Answers per call name, used front first; kOk when a queue is empty.
    std::map<std::string, std::deque<ResultCode>> results;
    std::map<ResultCode, std::string> errorTexts;
    // The renderer most recently created and not yet destroyed.
    ScriptedVideoRenderer* renderer = nullptr;

    void Record(const std::string& call) { calls.push_back(call); }
    ResultCode Answer(const std::string& name);
};

class ScriptedVideoRenderer : public VideoRenderer {
public:
    explicit ScriptedVideoRenderer(std::shared_ptr<MediaScript> script);
    ~ScriptedVideoRenderer() override;

    bool IsConnected() const override { return connected; }
    ResultCode Stop() override;
    ResultCode Disconnect() override;
    ResultCode SetWindowPosition(int left, int top, int width, int height) override;
    ResultCode SetCaption(const std::string& caption) override;
    void SetFrameCallback(std::function<void()> callback) override;
    bool TakeFrame(VideoFrame& frame) override;

    // The test's side: a picture from "the streaming thread" (the wake-up is posted).
    void DeliverFrame(VideoFrame frame) { slot_.Put(std::move(frame)); }

    bool connected = false;
    bool inGraph = false;

private:
    std::shared_ptr<MediaScript> script_;
    FrameSlot slot_;
    QObject wakeContext_;
    std::function<void()> callback_;
};

class ScriptedMediaEngine : public MediaEngine {
public:
    ScriptedMediaEngine();

    std::unique_ptr<VideoRenderer> CreateVideoRenderer() override;
    ResultCode AddFilter(VideoRenderer& renderer, const std::string& name) override;
    ResultCode RemoveFilter(VideoRenderer& renderer) override;
    ResultCode DisconnectAll() override;
    ResultCode RemoveFiltersExcept(const std::vector<VideoRenderer*>& kept) override;
    ResultCode RenderFile(const std::string& path) override;
    ResultCode Run() override;
    ResultCode Pause() override;
    ResultCode Stop() override;
    ResultCode GetState(EngineState& state) override;
    ResultCode GetDuration(MediaTime& duration) override;
    ResultCode GetCurrentPosition(MediaTime& position) override;
    ResultCode GetStopPosition(MediaTime& position) override;
    ResultCode SetPositions(MediaTime current, Positioning currentFlags, MediaTime stop,
                            Positioning stopFlags) override;
    ResultCode SetRate(double rate) override;
    ResultCode SetVolume(long volume) override;
    ResultCode SetBalance(long balance) override;
    void SetNotifyCallback(std::function<void()> notify) override;
    bool GetEvent(EngineEvent& event) override;
    std::string ErrorText(ResultCode code) const override;

    // The test's side: queues a notification and, when notifications are on, calls
    // the notify callback at once (as the UI thread would on the next bus message).
    void PostEvent(long code, std::intptr_t param1 = 0, std::intptr_t param2 = 0);
    bool NotificationsOn() const { return static_cast<bool>(notify_); }

    std::shared_ptr<MediaScript> script;

    // The graph as the script describes it.
    bool fileHasVideo = true;  // a rendered file connects the renderer
    MediaTime duration = 0;
    MediaTime currentPosition = 0;
    MediaTime stopPosition = -1;  // -1: the duration
    EngineState state = EngineState::Stopped;
    bool hasMedia = false;

private:
    std::function<void()> notify_;
    std::deque<EngineEvent> events_;
};

}  // namespace media
