#include "preview/TFilterGraph.h"

#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/TextHelpers.h"
#include "preview/EDirectShowException.h"

#include <algorithm>
#include <cmath>

TFilterGraph::TFilterGraph(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FilterGraph"));
}

TFilterGraph::~TFilterGraph()
{
    if (active_)
        Deactivate(false);
}

void TFilterGraph::SetActive(bool active)
{
    if (active == active_)
        return;
    if (active)
        Activate();
    else
        Deactivate(true);
}

// ---- Activation ---------------------------------------------------------------------------

void TFilterGraph::Activate()
{
    // A machine without a media engine leaves the graph active but empty: every
    // operation below then does nothing, as with a graph that holds no file.
    engine_ = media::CreateMediaEngine();
    active_ = true;
    if (engine_)
        engine_->SetNotifyCallback([this] { PumpNotifications(); });
    for (IGraphFilterProvider* provider : std::vector(providers_))
        AddProviderFilter(provider);
    SendControlEvent(GraphControlEvent::Activation, 1);
}

// `raising` is false in the destructor, where an error has nowhere to go: each step is
// then taken regardless of the one before.
void TFilterGraph::Deactivate(bool raising)
{
    auto step = [raising](auto&& body) {
        if (raising) {
            body();
            return;
        }
        try {
            body();
        } catch (...) {
        }
    };
    step([&] { SendControlEvent(GraphControlEvent::Activation, 0); });
    for (IGraphFilterProvider* provider : std::vector(providers_))
        step([&] { RemoveProviderFilter(provider); });
    if (engine_)
        engine_->SetNotifyCallback({});
    engine_.reset();
    active_ = false;
}

void TFilterGraph::AddProviderFilter(IGraphFilterProvider* provider)
{
    provider->NotifyFilter(FilterOperation::Adding);
    if (engine_) {
        if (media::VideoRenderer* filter = provider->GetFilter())
            engine_->AddFilter(*filter, provider->GetFilterName().toStdString());
    }
    provider->NotifyFilter(FilterOperation::Added);
}

void TFilterGraph::RemoveProviderFilter(IGraphFilterProvider* provider)
{
    provider->NotifyFilter(FilterOperation::Removing);
    if (engine_) {
        if (media::VideoRenderer* filter = provider->GetFilter())
            engine_->RemoveFilter(*filter);
    }
    provider->NotifyFilter(FilterOperation::Removed);
}

// ---- Linking -------------------------------------------------------------------------------

void TFilterGraph::InsertFilterProvider(IGraphFilterProvider* provider)
{
    if (!provider || std::find(providers_.begin(), providers_.end(), provider) != providers_.end())
        return;
    providers_.push_back(provider);
    if (active_)
        AddProviderFilter(provider);
}

void TFilterGraph::RemoveFilterProvider(IGraphFilterProvider* provider)
{
    auto found = std::find(providers_.begin(), providers_.end(), provider);
    if (found == providers_.end())
        return;
    providers_.erase(found);
    if (active_)
        RemoveProviderFilter(provider);
}

void TFilterGraph::InsertEventListener(IGraphListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void TFilterGraph::RemoveEventListener(IGraphListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void TFilterGraph::SendControlEvent(GraphControlEvent event, int param)
{
    // A copy: a listener may unlink itself while it is told.
    for (IGraphListener* listener : std::vector(listeners_))
        listener->HandleControlEvent(event, param);
}

// ---- Operations --------------------------------------------------------------------------------

media::ResultCode TFilterGraph::Check(media::ResultCode code) const
{
    return CheckMediaResult(code, *engine_);
}

void TFilterGraph::ClearGraph()
{
    if (!engine_)
        return;
    Stop();
    Check(engine_->DisconnectAll());
    std::vector<media::VideoRenderer*> kept;
    for (IGraphFilterProvider* provider : providers_) {
        if (media::VideoRenderer* filter = provider->GetFilter())
            kept.push_back(filter);
    }
    Check(engine_->RemoveFiltersExcept(kept));
}

media::ResultCode TFilterGraph::RenderFile(const QString& path)
{
    if (!engine_)
        return media::kFalse;
    SendControlEvent(GraphControlEvent::FileRendering);
    // The row's own bytes: a name in another encoding than UTF-8 names its file only so.
    const media::ResultCode result = Check(engine_->RenderFile(BytesFromQString(path)));
    ReapplyAudioAndRate();
    SendControlEvent(GraphControlEvent::FileRendered);
    return result;
}

long TFilterGraph::EngineVolume(int volume, bool linear)
{
    if (!linear)
        return static_cast<long>(volume) - 10000;
    return static_cast<long>(RoundHalfEven(std::log(static_cast<double>(volume) + 1.0) * 1085.73)) - 10000;
}

// The results are not looked at: a graph without sound or without seeking still plays.
void TFilterGraph::ReapplyAudioAndRate()
{
    engine_->SetVolume(EngineVolume(volume_, linearVolume_));
    engine_->SetBalance(balance_);
    engine_->SetRate(rate_);
}

bool TFilterGraph::Play()
{
    if (!engine_)
        return false;
    SendControlEvent(GraphControlEvent::Play);
    return media::Succeeded(Check(engine_->Run()));
}

bool TFilterGraph::Pause()
{
    if (!engine_)
        return false;
    SendControlEvent(GraphControlEvent::Pause);
    return Check(engine_->Pause()) == media::kOk;
}

bool TFilterGraph::Stop()
{
    if (!engine_)
        return false;
    SendControlEvent(GraphControlEvent::Stop);
    return Check(engine_->Stop()) == media::kOk;
}

int TFilterGraph::GetState()
{
    if (!engine_)
        return gsUninitialized;
    media::EngineState state = media::EngineState::Stopped;
    engine_->GetState(state);
    switch (state) {
    case media::EngineState::Stopped: return gsStopped;
    case media::EngineState::Paused: return gsPaused;
    case media::EngineState::Running: return gsPlaying;
    }
    return gsUninitialized;
}

// ---- Notifications -------------------------------------------------------------------------------

// Runs on the UI thread whenever the engine has notifications waiting. An error in a
// listener ends this round; the rest wait for the next round.
void TFilterGraph::PumpNotifications()
{
    guarded([&] {
        media::EngineEvent event;
        while (engine_ && engine_->GetEvent(event)) {
            for (IGraphListener* listener : std::vector(listeners_))
                listener->HandleGraphEvent(event.code, event.param1, event.param2);
        }
    });
}
