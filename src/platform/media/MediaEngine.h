#pragma once
// The media engine: the playback graph behind the preview. It renders one file at a
// time into a graph that holds the video renderer, runs, pauses and stops it, seeks,
// sets volume, balance and rate, and hands its notifications to the UI thread.
//
// Only the UI thread calls it. Failed calls return a negative result code whose text
// ErrorText gives. The real engine is GStreamer (GstMediaEngine); tests use the
// ScriptedMediaEngine (tests/support).
#include "platform/media/MediaTypes.h"
#include "platform/media/VideoRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace media {

class MediaEngine {
public:
    virtual ~MediaEngine() = default;

    // ---- Filters ---------------------------------------------------------------------
    // A new video renderer that belongs to this engine (not yet in the graph).
    virtual std::unique_ptr<VideoRenderer> CreateVideoRenderer() = 0;
    // Puts a renderer of this engine into the graph under `name`, or takes it out.
    virtual ResultCode AddFilter(VideoRenderer& renderer, const std::string& name) = 0;
    virtual ResultCode RemoveFilter(VideoRenderer& renderer) = 0;
    // Disconnects every connection in the graph.
    virtual ResultCode DisconnectAll() = 0;
    // Removes every filter but the renderers in `kept`: what is left is an empty graph
    // holding those renderers, unconnected.
    virtual ResultCode RemoveFiltersExcept(const std::vector<VideoRenderer*>& kept) = 0;

    // ---- Building ----------------------------------------------------------------------
    // Builds the playback graph for the file (UTF-8 path). Returns when the graph is
    // ready to run or has failed: the result says which.
    virtual ResultCode RenderFile(const std::string& path) = 0;

    // ---- Transport ---------------------------------------------------------------------
    virtual ResultCode Run() = 0;
    virtual ResultCode Pause() = 0;
    // Stops the graph; the position is kept.
    virtual ResultCode Stop() = 0;
    virtual ResultCode GetState(EngineState& state) = 0;

    // ---- Seeking (100 ns units) ------------------------------------------------------------
    virtual ResultCode GetDuration(MediaTime& duration) = 0;
    virtual ResultCode GetCurrentPosition(MediaTime& position) = 0;
    // Where playback ends: the duration unless a stop position has been set.
    virtual ResultCode GetStopPosition(MediaTime& position) = 0;
    virtual ResultCode SetPositions(MediaTime current, Positioning currentFlags, MediaTime stop,
                                    Positioning stopFlags) = 0;
    virtual ResultCode SetRate(double rate) = 0;

    // ---- Audio ---------------------------------------------------------------------------
    // Volume in hundredths of a decibel, -10000 (silence) to 0 (full); balance -10000
    // (left only) to 10000 (right only).
    virtual ResultCode SetVolume(long volume) = 0;
    virtual ResultCode SetBalance(long balance) = 0;

    // ---- Notifications -----------------------------------------------------------------------
    // `notify` runs on the UI thread when notifications are waiting; an empty function
    // turns the calls off. GetEvent takes the next one without waiting.
    virtual void SetNotifyCallback(std::function<void()> notify) = 0;
    virtual bool GetEvent(EngineEvent& event) = 0;

    // ---- Texts -----------------------------------------------------------------------------
    // The engine's own text for a failed result code.
    virtual std::string ErrorText(ResultCode code) const = 0;
};

// A new engine from the installed factory (by default the GStreamer engine). Null
// when no engine can be made on this machine.
std::unique_ptr<MediaEngine> CreateMediaEngine();

using MediaEngineFactory = std::function<std::unique_ptr<MediaEngine>()>;
// Tests install a factory of scripted engines; an empty one puts the real one back.
void SetMediaEngineFactory(MediaEngineFactory factory);

// Texts for the result codes that do not come from the media framework itself.
std::string StandardErrorText(ResultCode code);

}  // namespace media
