#pragma once
// One running encoder of a conversion: its output is read as the event loop reports
// its descriptor ready, never by waiting inside a handler. Qt Core only.
#include "platform/EncoderProcess.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

class EncoderJob : public QObject {
    Q_OBJECT
public:
    // Takes a started process. `onOutput` gets each read's text, `onEnded` the exit
    // once the output has closed and the process has ended.
    EncoderJob(std::unique_ptr<EncoderProcess> process, std::function<void(const std::string&)> onOutput,
               std::function<void(const EncoderExit&)> onEnded, QObject* parent = nullptr);
    ~EncoderJob() override;

    // Kills the encoder and its process group; its end is reported as usual.
    void Terminate();

private:
    void ReadAvailable();
    void OutputClosed();
    void CheckExited();

    std::unique_ptr<EncoderProcess> process_;
    std::function<void(const std::string&)> onOutput_;
    std::function<void(const EncoderExit&)> onEnded_;
    QSocketNotifier* notifier_ = nullptr;
    QSocketNotifier* exitNotifier_ = nullptr;  // watches for the end after the output closed
    QTimer* poll_ = nullptr;                   // looks for the end where the process offers no descriptor for it
    bool outputClosed_ = false;
    bool ended_ = false;
};
