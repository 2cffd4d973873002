#include "convert/EncoderJob.h"

#include <QSocketNotifier>
#include <QTimer>

#include <array>

namespace {

// One read takes at most what the encoder's pipe buffer hands over at once; the
// progress parse sees each read as one text.
constexpr int kReadMaxBytes = 4095;
// After the output has closed the process is about to end; where the system offers no
// descriptor for its end (no pidfd), its exit is looked for this often instead of waiting.
constexpr int kExitPollMs = 5;

}  // namespace

EncoderJob::EncoderJob(std::unique_ptr<EncoderProcess> process, std::function<void(const std::string&)> onOutput,
                       std::function<void(const EncoderExit&)> onEnded, QObject* parent)
    : QObject(parent), process_(std::move(process)), onOutput_(std::move(onOutput)), onEnded_(std::move(onEnded))
{
    poll_ = new QTimer(this);
    connect(poll_, &QTimer::timeout, this, [this] { CheckExited(); });
    notifier_ = new QSocketNotifier(process_->ReadDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { ReadAvailable(); });
}

EncoderJob::~EncoderJob()
{
    // Gone before the process closes the descriptor it watches.
    delete exitNotifier_;
    if (!ended_ && process_) {
        process_->Terminate();
        process_->Wait();
    }
}

void EncoderJob::Terminate()
{
    if (!ended_)
        process_->Terminate();
}

void EncoderJob::ReadAvailable()
{
    if (outputClosed_)
        return;
    std::array<char, kReadMaxBytes + 1> buffer{};
    const int got = process_->Read(buffer.data(), kReadMaxBytes, 0);
    if (got == EncoderProcess::ReadTimedOut)
        return;
    if (got <= 0) {
        OutputClosed();
        return;
    }
    // The handler may stop the run and terminate this process: the next read then
    // reports the end.
    onOutput_(std::string(buffer.data(), static_cast<std::size_t>(got)));
}

void EncoderJob::OutputClosed()
{
    outputClosed_ = true;
    notifier_->setEnabled(false);
    CheckExited();
    if (ended_)
        return;
    // The next task starts the moment this one has ended, not at the next poll.
    if (const int exitDescriptor = process_->ExitDescriptor(); exitDescriptor >= 0) {
        exitNotifier_ = new QSocketNotifier(exitDescriptor, QSocketNotifier::Read, this);
        connect(exitNotifier_, &QSocketNotifier::activated, this, [this] { CheckExited(); });
        return;
    }
    poll_->start(kExitPollMs);
}

void EncoderJob::CheckExited()
{
    if (ended_ || process_->Running())
        return;
    poll_->stop();
    if (exitNotifier_)
        exitNotifier_->setEnabled(false);
    // Anything the encoder left running in its group goes with it.
    process_->Terminate();
    const EncoderExit exit = process_->Wait();
    ended_ = true;
    onEnded_(exit);
}
