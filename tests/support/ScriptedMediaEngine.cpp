/*
 * Records every media call into a shared MediaScript and answers each one from that call's queue
 * of result codes. Successful calls also change the engine's graph state (position, stop position,
 * state, hasMedia) or its latest renderer's inGraph and connected flags, which is how later
 * getters and IsConnected stay consistent with earlier calls. The renderer registers itself in the
 * script, and the engine reaches it only through script->renderer. Notifications flow from
 * PostEvent into a queue that GetEvent drains in order.
 */
#include "support/ScriptedMediaEngine.h"

#include <algorithm>
#include <sstream>

namespace media {

namespace {

std::string PositioningText(Positioning flags)
{
    // Any flag other than Absolute is recorded as "none".
    return flags == Positioning::Absolute ? "abs" : "none";
}

std::string NumberText(double value)
{
    // Stream formatting keeps recorded rates short: 1.5 gives "1.5" and 2.0 gives "2", where
    // std::to_string would give "2.000000".
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

ResultCode MediaScript::Answer(const std::string& name)
{
    auto found = results.find(name);
    // A call with no queued answer, or an emptied one, succeeds, so a test scripts only the
    // failures.
    if (found == results.end() || found->second.empty())
        return kOk;
    const ResultCode result = found->second.front();
    // Each queued answer is used once; a failure pushed once fails only the next such call.
    found->second.pop_front();
    return result;
}

// ---- Renderer ------------------------------------------------------------------------

ScriptedVideoRenderer::ScriptedVideoRenderer(std::shared_ptr<MediaScript> script) : script_(std::move(script))
{
    // The newest renderer replaces the one the engine talks to.
    script_->renderer = this;
    slot_.Attach(&wakeContext_, [this] {
        if (callback_)
            callback_();
    });
}

ScriptedVideoRenderer::~ScriptedVideoRenderer()
{
    // Detaches first so that no wake-up reaches the callback of a renderer being destroyed.
    slot_.Detach();
    // Cleared only if no newer renderer has taken its place.
    if (script_->renderer == this)
        script_->renderer = nullptr;
}

ResultCode ScriptedVideoRenderer::Stop()
{
    script_->Record("Renderer.Stop");
    return script_->Answer("Renderer.Stop");
}

ResultCode ScriptedVideoRenderer::Disconnect()
{
    script_->Record("Renderer.Disconnect");
    const ResultCode result = script_->Answer("Renderer.Disconnect");
    if (Succeeded(result))
        connected = false;
    return result;
}

ResultCode ScriptedVideoRenderer::SetWindowPosition(int left, int top, int width, int height)
{
    // Arguments go into the recorded text, such as "Renderer.SetWindowPosition 0 0 640 480", but
    // the answer is looked up by the bare name.
    script_->Record("Renderer.SetWindowPosition " + std::to_string(left) + " " + std::to_string(top) + " " +
                    std::to_string(width) + " " + std::to_string(height));
    return script_->Answer("Renderer.SetWindowPosition");
}

ResultCode ScriptedVideoRenderer::SetCaption(const std::string& caption)
{
    script_->Record("Renderer.SetCaption " + caption);
    return script_->Answer("Renderer.SetCaption");
}

void ScriptedVideoRenderer::SetFrameCallback(std::function<void()> callback)
{
    callback_ = std::move(callback);
}

bool ScriptedVideoRenderer::TakeFrame(VideoFrame& frame)
{
    return slot_.Take(frame);
}

// ---- Engine ---------------------------------------------------------------------------

ScriptedMediaEngine::ScriptedMediaEngine() : script(std::make_shared<MediaScript>())
{
}

std::unique_ptr<VideoRenderer> ScriptedMediaEngine::CreateVideoRenderer()
{
    script->Record("CreateVideoRenderer");
    return std::make_unique<ScriptedVideoRenderer>(script);
}

ResultCode ScriptedMediaEngine::AddFilter(VideoRenderer& renderer, const std::string& name)
{
    script->Record("AddFilter " + name);
    const ResultCode result = script->Answer("AddFilter");
    // Expects a renderer made by CreateVideoRenderer, since it is cast to ScriptedVideoRenderer.
    if (Succeeded(result))
        static_cast<ScriptedVideoRenderer&>(renderer).inGraph = true;
    return result;
}

ResultCode ScriptedMediaEngine::RemoveFilter(VideoRenderer& renderer)
{
    script->Record("RemoveFilter");
    const ResultCode result = script->Answer("RemoveFilter");
    if (Succeeded(result))
        static_cast<ScriptedVideoRenderer&>(renderer).inGraph = false;
    return result;
}

ResultCode ScriptedMediaEngine::DisconnectAll()
{
    script->Record("DisconnectAll");
    const ResultCode result = script->Answer("DisconnectAll");
    // Only the latest renderer is disconnected.
    if (Succeeded(result) && script->renderer)
        script->renderer->connected = false;
    return result;
}

ResultCode ScriptedMediaEngine::RemoveFiltersExcept(const std::vector<VideoRenderer*>& kept)
{
    script->Record("RemoveFiltersExcept " + std::to_string(kept.size()));
    const ResultCode result = script->Answer("RemoveFiltersExcept");
    if (Succeeded(result)) {
        hasMedia = false;
        // The latest renderer leaves the graph unless it is among those kept.
        if (script->renderer && std::find(kept.begin(), kept.end(), script->renderer) == kept.end())
            script->renderer->inGraph = false;
    }
    return result;
}

ResultCode ScriptedMediaEngine::RenderFile(const std::string& path)
{
    script->Record("RenderFile " + path);
    const ResultCode result = script->Answer("RenderFile");
    if (Succeeded(result)) {
        hasMedia = true;
        state = EngineState::Stopped;
        // A freshly rendered file starts at 0, with the stop position following the duration.
        currentPosition = 0;
        stopPosition = -1;
        // A renderer outside the graph stays unconnected even when the file has video.
        if (script->renderer && script->renderer->inGraph)
            script->renderer->connected = fileHasVideo;
    }
    return result;
}

ResultCode ScriptedMediaEngine::Run()
{
    script->Record("Run");
    const ResultCode result = script->Answer("Run");
    if (Succeeded(result))
        state = EngineState::Running;
    return result;
}

ResultCode ScriptedMediaEngine::Pause()
{
    script->Record("Pause");
    const ResultCode result = script->Answer("Pause");
    if (Succeeded(result))
        state = EngineState::Paused;
    return result;
}

ResultCode ScriptedMediaEngine::Stop()
{
    script->Record("Stop");
    const ResultCode result = script->Answer("Stop");
    if (Succeeded(result))
        state = EngineState::Stopped;
    return result;
}

ResultCode ScriptedMediaEngine::GetState(EngineState& stateOut)
{
    script->Record("GetState");
    // The state is written even when the scripted answer is a failure.
    stateOut = state;
    return script->Answer("GetState");
}

ResultCode ScriptedMediaEngine::GetDuration(MediaTime& durationOut)
{
    script->Record("GetDuration");
    const ResultCode result = script->Answer("GetDuration");
    if (Succeeded(result))
        durationOut = duration;
    return result;
}

ResultCode ScriptedMediaEngine::GetCurrentPosition(MediaTime& position)
{
    script->Record("GetCurrentPosition");
    const ResultCode result = script->Answer("GetCurrentPosition");
    if (Succeeded(result))
        position = currentPosition;
    return result;
}

ResultCode ScriptedMediaEngine::GetStopPosition(MediaTime& position)
{
    script->Record("GetStopPosition");
    const ResultCode result = script->Answer("GetStopPosition");
    // With stopPosition at -1 and duration 955'000'000, this returns 955000000.
    if (Succeeded(result))
        position = stopPosition >= 0 ? stopPosition : duration;
    return result;
}

ResultCode ScriptedMediaEngine::SetPositions(MediaTime current, Positioning currentFlags, MediaTime stop,
                                             Positioning stopFlags)
{
    script->Record("SetPositions " + std::to_string(current) + " " + PositioningText(currentFlags) + " " +
                   std::to_string(stop) + " " + PositioningText(stopFlags));
    const ResultCode result = script->Answer("SetPositions");
    if (Succeeded(result)) {
        // Only values flagged Absolute are stored; a position flagged otherwise keeps its old
        // value, though its number is still recorded.
        if (currentFlags == Positioning::Absolute)
            currentPosition = current;
        if (stopFlags == Positioning::Absolute)
            stopPosition = stop;
    }
    return result;
}

ResultCode ScriptedMediaEngine::SetRate(double rate)
{
    script->Record("SetRate " + NumberText(rate));
    return script->Answer("SetRate");
}

ResultCode ScriptedMediaEngine::SetVolume(long volume)
{
    script->Record("SetVolume " + std::to_string(volume));
    return script->Answer("SetVolume");
}

ResultCode ScriptedMediaEngine::SetBalance(long balance)
{
    script->Record("SetBalance " + std::to_string(balance));
    return script->Answer("SetBalance");
}

void ScriptedMediaEngine::SetNotifyCallback(std::function<void()> notify)
{
    // An empty function turns notifications off.
    script->Record(notify ? "SetNotifyCallback on" : "SetNotifyCallback off");
    notify_ = std::move(notify);
}

bool ScriptedMediaEngine::GetEvent(EngineEvent& event)
{
    // Events come out in the order they were posted; false means none is waiting.
    if (events_.empty())
        return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

std::string ScriptedMediaEngine::ErrorText(ResultCode code) const
{
    const auto found = script->errorTexts.find(code);
    // A text the test gave for this code wins over the standard one.
    return found != script->errorTexts.end() ? found->second : StandardErrorText(code);
}

void ScriptedMediaEngine::PostEvent(long code, std::intptr_t param1, std::intptr_t param2)
{
    events_.push_back({code, param1, param2});
    if (notify_) {
        // The callback runs from a copy, so it may call SetNotifyCallback and replace or clear
        // notify_ without destroying the function that is running.
        const std::function<void()> notify = notify_;
        notify();
    }
}

}  // namespace media
