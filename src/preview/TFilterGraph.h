#pragma once
// The preview's playback graph: a non-visual component over the media engine. It is
// created inactive; activating it makes the engine and puts the linked providers'
// filters (the video window's renderer) into it. It renders a file, plays, pauses,
// stops, reports its state, and passes the engine's notifications and its own
// actions (control events) to the linked listeners.
//
// Failed engine calls raise EDirectShowException; nothing here catches it.
#include "platform/media/MediaEngine.h"
#include "preview/GraphInterfaces.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class TFilterGraph : public QObject {
    Q_OBJECT
public:
    // The values of GetState.
    enum GraphState : int { gsUninitialized = 0, gsStopped = 1, gsPaused = 2, gsPlaying = 3 };

    explicit TFilterGraph(QObject* parent = nullptr);
    ~TFilterGraph() override;

    // True while the engine (the graph manager) exists. Setting it true creates the
    // engine; setting it false releases it.
    bool Active() const { return active_; }
    void SetActive(bool active);

    // Stops the graph and takes every filter out of it but the providers' filters.
    void ClearGraph();
    // Builds the playback graph for the file. kFalse when inactive; failures raise.
    media::ResultCode RenderFile(const QString& path);
    bool Play();   // true when the engine call succeeded
    bool Pause();  // true when the engine call returned kOk
    bool Stop();   // true when the engine call returned kOk
    int GetState();

    // Asking the graph for the engine's interfaces: null while inactive, or when no
    // engine could be made on this machine.
    media::MediaEngine* Engine() const { return engine_.get(); }

    // Linking, called by the components when their FilterGraph changes.
    void InsertFilterProvider(IGraphFilterProvider* provider);
    void RemoveFilterProvider(IGraphFilterProvider* provider);
    void InsertEventListener(IGraphListener* listener);
    void RemoveEventListener(IGraphListener* listener);

    // Audio and rate, re-applied after each rendering. Volume 0..10000; balance
    // -10000..10000; rate 1.0 is normal speed.
    int Volume() const { return volume_; }
    void SetVolume(int volume) { volume_ = volume; }
    void SetBalance(int balance) { balance_ = balance; }
    double Rate() const { return rate_; }
    void SetRate(double rate) { rate_ = rate; }
    void SetLinearVolume(bool linear) { linearVolume_ = linear; }

    // The engine's volume value for a component volume (hundredths of a decibel).
    static long EngineVolume(int volume, bool linear);

private:
    void Activate();
    void Deactivate(bool raising);
    void AddProviderFilter(IGraphFilterProvider* provider);
    void RemoveProviderFilter(IGraphFilterProvider* provider);
    void SendControlEvent(GraphControlEvent event, int param = 0);
    void ReapplyAudioAndRate();
    void PumpNotifications();
    media::ResultCode Check(media::ResultCode code) const;

    std::unique_ptr<media::MediaEngine> engine_;
    bool active_ = false;
    std::vector<IGraphFilterProvider*> providers_;
    std::vector<IGraphListener*> listeners_;

    int volume_ = 10000;
    int balance_ = 0;
    double rate_ = 1.0;
    bool linearVolume_ = true;
};
