/*
 * Drives playback through one GStreamer playbin. Create starts GStreamer once and builds the
 * playbin; the constructor gives it an idle video sink, the audio output and a socket notifier on
 * its bus. RenderFile resets the graph, sets the file's URI and pauses to preroll, waiting on the
 * bus until a deadline; Run, Pause and Stop change the playbin's state only while media is loaded,
 * and state_ keeps the reported state. Bus messages become events in events_, drained by the
 * notifier, which then calls notify_, or by GetEvent; errors keep their text in errorTexts_ for
 * ErrorText. MediaTime counts 100-ns units.
 */
#include "platform/media/GstMediaEngine.h"

#include "platform/media/GstAudioOutput.h"
#include "platform/media/GstErrorCodes.h"
#include "platform/media/GstVideoRenderer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cmath>

namespace media {

namespace {

bool StartGStreamer()
{
    // Static: gst_init_check runs once, and every later call returns that first result, a failure
    // included.
    static const bool started = gst_init_check(nullptr, nullptr, nullptr);
    return started;
}

GstElement* MakeOwned(const char* factory, const char* name)
{
    GstElement* element = gst_element_factory_make(factory, name);
    // Sinking the floating reference gives the engine one of its own, which a later
    // gst_object_unref balances.
    if (element)
        gst_object_ref_sink(element);
    return element;
}

// Flush drops queued data so a seek shows at once; accurate seeks to the exact time, not the
// nearest key frame.
constexpr GstSeekFlags kSeekFlags = static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);

}  // namespace

std::unique_ptr<GstMediaEngine> GstMediaEngine::Create()
{
    if (!StartGStreamer())
        return nullptr;
    GstElement* playbin = MakeOwned("playbin", "preview-graph");
    if (!playbin)
        return nullptr;
    return std::unique_ptr<GstMediaEngine>(new GstMediaEngine(playbin));
}

GstMediaEngine::GstMediaEngine(GstElement* playbin) : playbin_(playbin)
{
    bus_ = gst_element_get_bus(playbin_);

    idleVideoSink_ = MakeOwned("fakesink", "idle-video-output");
    if (idleVideoSink_) {
        // With sync on, the idle sink takes pictures at the clock's pace, not as fast as they are
        // decoded.
        g_object_set(idleVideoSink_, "sync", TRUE, nullptr);
        g_object_set(playbin_, "video-sink", idleVideoSink_, nullptr);
    }
    if (GstElement* audio = MakeAudioOutput()) {
        g_object_set(playbin_, "audio-sink", audio, nullptr);
        // The playbin holds its own reference to the sink, so this one is dropped at once.
        gst_object_unref(audio);
    }

    GPollFD pollFd{};
    gst_bus_get_pollfd(bus_, &pollFd);
    // The poll descriptor turns readable while messages wait, so the UI thread learns of them
    // without blocking.
    busNotifier_ = std::make_unique<QSocketNotifier>(pollFd.fd, QSocketNotifier::Read);
    QObject::connect(busNotifier_.get(), &QSocketNotifier::activated, busNotifier_.get(), [this] { OnBusReadable(); });
}

GstMediaEngine::~GstMediaEngine()
{
    // The notifier goes first so no bus callback reaches a half-destroyed engine; the graph drops
    // to NULL before its elements are released.
    busNotifier_.reset();
    gst_element_set_state(playbin_, GST_STATE_NULL);
    if (panorama_)
        gst_object_unref(panorama_);
    if (idleVideoSink_)
        gst_object_unref(idleVideoSink_);
    gst_object_unref(bus_);
    gst_object_unref(playbin_);
}

// ---- Filters ------------------------------------------------------------------------------

std::unique_ptr<VideoRenderer> GstMediaEngine::CreateVideoRenderer()
{
    auto renderer = std::make_unique<GstVideoRenderer>();
    if (!renderer->Sink())
        return nullptr;
    return renderer;
}

ResultCode GstMediaEngine::AddFilter(VideoRenderer& renderer, const std::string& name)
{
    // Renderers of another kind, or whose appsink could not be made, are refused.
    auto* ours = dynamic_cast<GstVideoRenderer*>(&renderer);
    if (!ours || !ours->Sink())
        return Fail(kForeignRenderer, "The filter does not belong to this graph.");
    // The renderer already in the graph is accepted again without change.
    if (renderer_ == ours)
        return kOk;
    if (renderer_)
        return Fail(kSecondRenderer, "The graph already holds a video renderer.");
    // A sink can only be exchanged in an idle graph: a file in it has to be rendered again.
    ResetMedia();
    if (!name.empty())
        gst_object_set_name(GST_OBJECT(ours->Sink()), name.c_str());
    g_object_set(playbin_, "video-sink", ours->Sink(), nullptr);
    renderer_ = ours;
    return kOk;
}

ResultCode GstMediaEngine::RemoveFilter(VideoRenderer& renderer)
{
    if (&renderer != renderer_)
        return Fail(kFilterNotInGraph, "The filter is not in the graph.");
    ResetMedia();
    g_object_set(playbin_, "video-sink", idleVideoSink_, nullptr);
    renderer_ = nullptr;
    return kOk;
}

ResultCode GstMediaEngine::DisconnectAll()
{
    // Unlike ResetMedia, hasMedia_ and the stop position stay as they are.
    gst_element_set_state(playbin_, GST_STATE_NULL);
    if (renderer_)
        renderer_->SetConnected(false);
    return kOk;
}

ResultCode GstMediaEngine::RemoveFiltersExcept(const std::vector<VideoRenderer*>& kept)
{
    ResetMedia();
    // The renderer stays only when listed in kept; otherwise the idle sink replaces it.
    if (renderer_ && std::find(kept.begin(), kept.end(), renderer_) == kept.end()) {
        g_object_set(playbin_, "video-sink", idleVideoSink_, nullptr);
        renderer_ = nullptr;
    }
    return kOk;
}

void GstMediaEngine::ResetMedia()
{
    gst_element_set_state(playbin_, GST_STATE_NULL);
    hasMedia_ = false;
    stopPosition_ = -1;
    if (renderer_)
        renderer_->SetConnected(false);
}

// ---- Building ------------------------------------------------------------------------------

ResultCode GstMediaEngine::RenderFile(const std::string& path)
{
    ResetMedia();
    // A new file is reported as Stopped, whatever ran before.
    state_ = EngineState::Stopped;

    GError* error = nullptr;
    // On failure the GError's message, when there is one, becomes the error text.
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (!uri) {
        const std::string text = error ? error->message : "The file name is not valid.";
        g_clear_error(&error);
        return Fail(kInvalidArgument, text);
    }
    g_object_set(playbin_, "uri", uri, nullptr);
    g_free(uri);

    // Paused, the graph reads the file up to its first picture: when that has worked
    // the file is rendered, and the picture waits in the renderer.
    ResultCode result = kOk;
    // ASYNC is the usual answer while the file is read; SUCCESS and NO_PREROLL need no wait.
    switch (gst_element_set_state(playbin_, GST_STATE_PAUSED)) {
    case GST_STATE_CHANGE_FAILURE: result = TakeFailure(); break;
    case GST_STATE_CHANGE_ASYNC: result = WaitForPreroll(); break;
    default: break;
    }
    if (Failed(result)) {
        // A failed file leaves the graph in NULL with hasMedia_ false.
        ResetMedia();
        return result;
    }

    hasMedia_ = true;
    if (renderer_) {
        gint videoStreams = 0;
        // An audio-only file has no video stream, so the renderer stays unconnected.
        g_object_get(playbin_, "n-video", &videoStreams, nullptr);
        renderer_->SetConnected(videoStreams > 0);
    }
    return kOk;
}

ResultCode GstMediaEngine::WaitForPreroll()
{
    // One deadline for the whole wait: with the 20-second timeout and 5 seconds gone, the next pop
    // waits at most 15; a null pop means time ran out.
    const GstClockTime deadline = gst_util_get_timestamp() + renderTimeout_;
    for (;;) {
        const GstClockTime now = gst_util_get_timestamp();
        if (now >= deadline)
            return Fail(kRenderTimeout, "The file could not be opened in time.");
        GstMessage* message = gst_bus_timed_pop_filtered(
            bus_, deadline - now, static_cast<GstMessageType>(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_ERROR));
        if (!message)
            continue;
        const bool done = GST_MESSAGE_TYPE(message) == GST_MESSAGE_ASYNC_DONE;
        const bool ours = GST_MESSAGE_SRC(message) == GST_OBJECT(playbin_);
        const ResultCode result = done ? kOk : RecordError(message);
        gst_message_unref(message);
        // ASYNC_DONE from an element inside the playbin is skipped; an error from any element ends
        // the wait with its code.
        if (!done || ours)
            return result;
    }
}

// After a refused state change: the error that the refusing element posted.
ResultCode GstMediaEngine::TakeFailure()
{
    ResultCode result = kFail;
    while (GstMessage* message = gst_bus_pop(bus_)) {
        // Only the first error sets the result; later errors and other messages still become
        // events through TranslateMessage.
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR && result == kFail)
            result = RecordError(message);
        else
            TranslateMessage(message);
        gst_message_unref(message);
    }
    // A refusal with no error on the bus becomes kFail with its standard text.
    return result == kFail ? Fail(kFail, StandardErrorText(kFail)) : result;
}

ResultCode GstMediaEngine::RecordError(GstMessage* message)
{
    GError* error = nullptr;
    gchar* debug = nullptr;
    gst_message_parse_error(message, &error, &debug);
    const ResultCode code = CodeFromGstError(error);
    // One text per code, overwritten by a later error with the same code; empty when the GError
    // has no message.
    errorTexts_[code] = error && error->message ? error->message : "";
    g_clear_error(&error);
    g_free(debug);
    return code;
}

ResultCode GstMediaEngine::Fail(ResultCode code, const std::string& text)
{
    errorTexts_[code] = text;
    return code;
}

// ---- Transport ---------------------------------------------------------------------------

ResultCode GstMediaEngine::ChangeState(GstState state)
{
    if (!hasMedia_)
        return kOk;  // an empty graph changes state without anything to do
    // An ASYNC change counts as success; only a refusal looks for the error on the bus.
    if (gst_element_set_state(playbin_, state) == GST_STATE_CHANGE_FAILURE)
        return TakeFailure();
    return kOk;
}

ResultCode GstMediaEngine::Run()
{
    const ResultCode result = ChangeState(GST_STATE_PLAYING);
    if (Succeeded(result))
        state_ = EngineState::Running;
    return result;
}

ResultCode GstMediaEngine::Pause()
{
    const ResultCode result = ChangeState(GST_STATE_PAUSED);
    if (Succeeded(result))
        state_ = EngineState::Paused;
    return result;
}

// A stopped graph keeps its position and its picture: underneath it is paused, and
// only its reported state differs.
ResultCode GstMediaEngine::Stop()
{
    const ResultCode result = ChangeState(GST_STATE_PAUSED);
    if (Succeeded(result))
        state_ = EngineState::Stopped;
    return result;
}

ResultCode GstMediaEngine::GetState(EngineState& state)
{
    state = state_;
    return kOk;
}

// ---- Seeking ---------------------------------------------------------------------------

ResultCode GstMediaEngine::GetDuration(MediaTime& duration)
{
    if (!hasMedia_)
        return kNotImplemented;
    gint64 nanoseconds = -1;
    if (!gst_element_query_duration(playbin_, GST_FORMAT_TIME, &nanoseconds) || nanoseconds < 0)
        return kFail;
    // Nanoseconds to 100-ns units: 1.5 s, 1,500,000,000 ns, becomes 15,000,000.
    duration = nanoseconds / 100;
    return kOk;
}

ResultCode GstMediaEngine::GetCurrentPosition(MediaTime& position)
{
    if (!hasMedia_)
        return kNotImplemented;
    gint64 nanoseconds = -1;
    if (!gst_element_query_position(playbin_, GST_FORMAT_TIME, &nanoseconds) || nanoseconds < 0)
        return kFail;
    position = nanoseconds / 100;
    return kOk;
}

ResultCode GstMediaEngine::GetStopPosition(MediaTime& position)
{
    // An explicit stop counts only while a file is loaded; otherwise the duration stands in.
    if (stopPosition_ >= 0 && hasMedia_) {
        position = stopPosition_;
        return kOk;
    }
    return GetDuration(position);
}

ResultCode GstMediaEngine::SetPositions(MediaTime current, Positioning currentFlags, MediaTime stop,
                                        Positioning stopFlags)
{
    if (!hasMedia_)
        return kNotImplemented;
    if (currentFlags == Positioning::None && stopFlags == Positioning::None)
        return kOk;
    if (stopFlags == Positioning::Absolute)
        stopPosition_ = std::max<MediaTime>(stop, 0);
    // Any flag other than Absolute maps to GST_SEEK_TYPE_NONE, leaving that end where it is.
    return Seek(rate_, currentFlags == Positioning::Absolute ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, current,
                stopFlags == Positioning::Absolute ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stop);
}

ResultCode GstMediaEngine::Seek(double rate, GstSeekType currentType, MediaTime current, GstSeekType stopType,
                                MediaTime stop)
{
    // Back to nanoseconds, negatives clamped to 0: 15,000,000 units become 1,500,000,000 ns.
    const gint64 currentNs = std::max<MediaTime>(current, 0) * 100;
    const gint64 stopNs = std::max<MediaTime>(stop, 0) * 100;
    if (!gst_element_seek(playbin_, rate, GST_FORMAT_TIME, kSeekFlags, currentType, currentNs, stopType, stopNs))
        return Fail(kSeekRefused, "The position could not be set.");
    return kOk;
}

ResultCode GstMediaEngine::SetRate(double rate)
{
    // Negated so that NaN, which fails every comparison, is refused too.
    if (!(rate > 0.0))
        return kInvalidArgument;
    if (rate == rate_)
        return kOk;
    rate_ = rate;
    // Without a file the rate is only stored; the next seek carries it.
    if (!hasMedia_)
        return kOk;
    // A new rate is a seek to where playback is now.
    MediaTime position = 0;
    const bool known = Succeeded(GetCurrentPosition(position));
    // An unknown position leaves the current one in place; the stop end moves only when a stop was
    // given.
    return Seek(rate_, known ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, position,
                stopPosition_ >= 0 ? GST_SEEK_TYPE_SET : GST_SEEK_TYPE_NONE, stopPosition_);
}

// ---- Audio ------------------------------------------------------------------------------

ResultCode GstMediaEngine::SetVolume(long volume)
{
    volume = std::clamp(volume, -10000L, 0L);
    // Hundredths of a decibel: -2000 gives 10^(-1) = 0.1, 0 gives 1.0, and -10000 gives exact
    // silence.
    const double linear = volume <= -10000 ? 0.0 : std::pow(10.0, static_cast<double>(volume) / 2000.0);
    g_object_set(playbin_, "volume", linear, nullptr);
    return kOk;
}

// The balance needs an element of its own in the audio path; it is only put there when
// the balance leaves the centre, and then it takes effect from the next file on.
ResultCode GstMediaEngine::SetBalance(long balance)
{
    balance = std::clamp(balance, -10000L, 10000L);
    if (!panorama_) {
        if (balance == 0)
            return kOk;
        panorama_ = MakeOwned("audiopanorama", "balance");
        // Without the audiopanorama plugin panorama_ stays null, so the next call tries again.
        if (!panorama_)
            return kNotImplemented;
        g_object_set(playbin_, "audio-filter", panorama_, nullptr);
    }
    // The range -10000..10000 maps onto -1..1: 5000 becomes 0.5.
    g_object_set(panorama_, "panorama", static_cast<gfloat>(balance) / 10000.0f, nullptr);
    return kOk;
}

// ---- Notifications --------------------------------------------------------------------------

void GstMediaEngine::SetNotifyCallback(std::function<void()> notify)
{
    notify_ = std::move(notify);
}

bool GstMediaEngine::GetEvent(EngineEvent& event)
{
    // Draining first catches messages the notifier has not handled yet.
    DrainBus();
    if (events_.empty())
        return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

void GstMediaEngine::DrainBus()
{
    while (GstMessage* message = gst_bus_pop(bus_)) {
        TranslateMessage(message);
        gst_message_unref(message);
    }
}

void GstMediaEngine::TranslateMessage(GstMessage* message)
{
    // End of stream and a new clock count only from the playbin itself; errors count from any
    // element.
    const bool fromGraph = GST_MESSAGE_SRC(message) == GST_OBJECT(playbin_);
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_EOS:
        if (fromGraph)
            events_.push_back({kEventComplete, kOk, 0});
        break;
    case GST_MESSAGE_NEW_CLOCK:
        if (fromGraph)
            events_.push_back({kEventClockChanged, 0, 0});
        break;
    case GST_MESSAGE_ERROR: events_.push_back({kEventErrorAbort, RecordError(message), 0}); break;
    default: break;
    }
}

void GstMediaEngine::OnBusReadable()
{
    DrainBus();
    // The callback runs only when the drain queued at least one event.
    if (!events_.empty() && notify_) {
        // A copy: the callback may replace itself.
        const std::function<void()> notify = notify_;
        notify();
    }
}

// ---- Texts ------------------------------------------------------------------------------

std::string GstMediaEngine::ErrorText(ResultCode code) const
{
    const auto found = errorTexts_.find(code);
    return found != errorTexts_.end() ? found->second : StandardErrorText(code);
}

}  // namespace media
