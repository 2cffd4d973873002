#pragma once
// The media engine over GStreamer: a playbin whose video sink is the renderer's
// appsink, whose audio sink is the sound server, the card, or a silent sink, and
// whose bus is read on the UI thread through a socket notifier on its poll
// descriptor, without ever blocking there.
#include "platform/media/MediaEngine.h"

#include <deque>
#include <gst/gst.h>
#include <map>
#include <memory>

class QSocketNotifier;

namespace media {

class GstVideoRenderer;

class GstMediaEngine : public MediaEngine {
public:
    // Null when GStreamer cannot start or has no playbin.
    static std::unique_ptr<GstMediaEngine> Create();
    ~GstMediaEngine() override;
    GstMediaEngine(const GstMediaEngine&) = delete;
    GstMediaEngine& operator=(const GstMediaEngine&) = delete;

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

private:
    explicit GstMediaEngine(GstElement* playbin);

    // The graph back to empty: NULL state, nothing rendered, the renderer unconnected.
    void ResetMedia();
    ResultCode ChangeState(GstState state);
    ResultCode WaitForPreroll();
    ResultCode TakeFailure();
    ResultCode RecordError(GstMessage* message);
    ResultCode Fail(ResultCode code, const std::string& text);
    ResultCode Seek(double rate, GstSeekType currentType, MediaTime current, GstSeekType stopType, MediaTime stop);

    // Reads every waiting bus message without blocking and queues the notifications.
    void DrainBus();
    void TranslateMessage(GstMessage* message);
    void OnBusReadable();

    GstElement* playbin_ = nullptr;
    GstBus* bus_ = nullptr;
    // Takes the pictures while no renderer is in the graph (no window of its own pops up).
    GstElement* idleVideoSink_ = nullptr;
    GstElement* panorama_ = nullptr;
    GstVideoRenderer* renderer_ = nullptr;
    std::unique_ptr<QSocketNotifier> busNotifier_;

    std::deque<EngineEvent> events_;
    std::function<void()> notify_;
    std::map<ResultCode, std::string> errorTexts_;

    EngineState state_ = EngineState::Stopped;
    bool hasMedia_ = false;
    MediaTime stopPosition_ = -1;  // -1: the end of the file
    double rate_ = 1.0;
    // How long RenderFile waits for the file to be ready: generous, since a file on a
    // slow network share must not fail for being slow.
    GstClockTime renderTimeout_ = 20 * GST_SECOND;
};

}  // namespace media
