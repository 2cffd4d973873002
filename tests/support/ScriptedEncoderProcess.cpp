/*
 * Plays an EncoderScript in place of a real encoder, feeding a non-blocking pipe so that a watcher
 * of ReadDescriptor sees output as from a real process. Start picks the script, resets the cursor
 * and opens the pipe, and Stage puts one step into it: a single token byte for a silent read, or
 * as much chunk text as fits. Read consumes that step, then stages the next, and TopUp refills the
 * pipe as reads make room. The write end is closed when the script ends or Terminate kills it, so
 * the reader sees end of file. Share hands out forwarding handles, so the test keeps this object
 * and what it recorded.
 */
#include "support/ScriptedEncoderProcess.h"

#include "platform/CommandLine.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

ScriptedEncoderProcess::ScriptedEncoderProcess() : ScriptedEncoderProcess(EncoderScript{})
{
}

ScriptedEncoderProcess::ScriptedEncoderProcess(EncoderScript script)
{
    scripts_.push_back(std::move(script));
}

ScriptedEncoderProcess::~ScriptedEncoderProcess()
{
    ClosePipe();
}

void ScriptedEncoderProcess::AddScript(EncoderScript script)
{
    scripts_.push_back(std::move(script));
}

EncoderProcess::StartResult ScriptedEncoderProcess::Start(const std::string& program, const std::string& commandLine)
{
    // The count is taken before this start is recorded, so start k plays script k, and later
    // starts repeat the last one: with 2 scripts, the third start has 2 earlier starts and plays
    // min(2, 1) = 1.
    const std::size_t index = std::min(starts_.size(), scripts_.size() - 1);
    starts_.push_back({program, commandLine, SplitCommandLine(commandLine)});
    // The pipe of the previous start is closed before the cursor is reset, so no leftover bytes
    // reach this start's reader.
    ClosePipe();
    chunkIndex_ = 0;
    offsetInChunk_ = 0;
    writtenOfChunk_ = 0;
    terminated_ = false;
    readsOfThisStart_ = 0;
    // A script that does not start leaves current_ at -1, so Read ends at once and Wait returns a
    // default EncoderExit.
    running_ = scripts_[index].startResult == StartResult::Started;
    current_ = running_ ? static_cast<int>(index) : -1;
    if (running_) {
        int fds[2];
        // Non-blocking, so TopUp can stop at a full pipe instead of blocking the test's thread.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            running_ = false;
            current_ = -1;
            return StartResult::PipeFailed;
        }
        readFd_ = fds[0];
        writeFd_ = fds[1];
        Stage();
    }
    return scripts_[index].startResult;
}

const EncoderScript* ScriptedEncoderProcess::CurrentScript() const
{
    return current_ < 0 ? nullptr : &scripts_[static_cast<std::size_t>(current_)];
}

void ScriptedEncoderProcess::Stage()
{
    const EncoderScript* script = CurrentScript();
    if (script && !terminated_) {
        // An empty output chunk delivers nothing.
        while (chunkIndex_ < script->chunks.size() && !script->chunks[chunkIndex_].silence &&
               script->chunks[chunkIndex_].text.empty())
            ++chunkIndex_;
        if (chunkIndex_ < script->chunks.size()) {
            if (script->chunks[chunkIndex_].silence) {
                // The token only makes the descriptor readable; Read discards it and reports a
                // timeout.
                const char token = 's';
                (void)!::write(writeFd_, &token, 1);
            } else {
                TopUp();
            }
            return;
        }
    }
    // The output has ended: the reader sees the end of the pipe.
    if (writeFd_ >= 0) {
        ::close(writeFd_);
        writeFd_ = -1;
    }
}

void ScriptedEncoderProcess::TopUp()
{
    const std::string& text = CurrentScript()->chunks[chunkIndex_].text;
    while (writeFd_ >= 0 && writtenOfChunk_ < text.size()) {
        const ssize_t put = ::write(writeFd_, text.data() + writtenOfChunk_, text.size() - writtenOfChunk_);
        if (put <= 0)
            return;  // full: the rest goes in as reads make room
        writtenOfChunk_ += static_cast<std::size_t>(put);
    }
}

void ScriptedEncoderProcess::ClosePipe()
{
    for (int* fd : {&readFd_, &writeFd_}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

int ScriptedEncoderProcess::Read(char* buffer, int maxBytes, int /*waitMs*/)
{
    // Runs before the counters move, so the first read of a start passes 0.
    if (beforeRead)
        beforeRead(readsOfThisStart_);
    ++readsOfThisStart_;
    ++readCount_;
    const EncoderScript* script = CurrentScript();
    if (!script || terminated_)
        return ReadEnded;
    if (maxBytes <= 0)
        return ReadTimedOut;
    if (chunkIndex_ >= script->chunks.size()) {
        running_ = false;  // the script has printed everything and ended
        return ReadEnded;
    }
    const ScriptedChunk& chunk = script->chunks[chunkIndex_];
    // Consumes the token, stages the next step and reports that nothing arrived.
    if (chunk.silence) {
        char token = 0;
        (void)!::read(readFd_, &token, 1);
        ++chunkIndex_;
        Stage();
        return ReadTimedOut;
    }
    // Only what is already in the pipe is asked for, so a read never waits; with a 10-byte chunk
    // and maxBytes 4, this read returns 4 and offsetInChunk_ becomes 4.
    const std::size_t inPipe = writtenOfChunk_ - offsetInChunk_;
    const ssize_t got = ::read(readFd_, buffer, std::min(inPipe, static_cast<std::size_t>(maxBytes)));
    if (got <= 0)
        return ReadTimedOut;
    offsetInChunk_ += static_cast<std::size_t>(got);
    // Refills before the chunk is finished, so text longer than the pipe holds still comes through
    // in later reads.
    TopUp();
    if (offsetInChunk_ == chunk.text.size()) {
        ++chunkIndex_;
        offsetInChunk_ = 0;
        writtenOfChunk_ = 0;
        Stage();
    }
    return static_cast<int>(got);
}

void ScriptedEncoderProcess::Terminate()
{
    ++terminateCount_;
    // Every call is counted, but only one on a running script ends it.
    if (!running_)
        return;
    running_ = false;
    terminated_ = true;
    ++effectiveTerminations_;
    // What was in the pipe is lost with the process; its end shows on the descriptor.
    char drain[4096];
    while (readFd_ >= 0 && ::read(readFd_, drain, sizeof drain) > 0) { }
    // Because terminated_ is set, Stage closes the write end here.
    Stage();
}

EncoderExit ScriptedEncoderProcess::Wait()
{
    if (terminated_)
        return EncoderExit{.killed = true, .signal = SIGKILL, .terminatedByUs = true};
    const EncoderScript* script = CurrentScript();
    if (!script)
        return EncoderExit{};
    running_ = false;
    return script->exit;
}

bool ScriptedEncoderProcess::Running() const
{
    return running_;
}

namespace {

class ForwardingEncoderProcess final : public EncoderProcess {
public:
    explicit ForwardingEncoderProcess(EncoderProcess& target) : target_(target) { }
    StartResult Start(const std::string& program, const std::string& commandLine) override
    {
        return target_.Start(program, commandLine);
    }
    int Read(char* buffer, int maxBytes, int waitMs) override { return target_.Read(buffer, maxBytes, waitMs); }
    void Terminate() override { target_.Terminate(); }
    EncoderExit Wait() override { return target_.Wait(); }
    bool Running() const override { return target_.Running(); }
    int ReadDescriptor() const override { return target_.ReadDescriptor(); }

private:
    // Only a reference: the handle forwards to the test's object and must not outlive it.
    EncoderProcess& target_;
};

}  // namespace

std::unique_ptr<EncoderProcess> ScriptedEncoderProcess::Share()
{
    return std::make_unique<ForwardingEncoderProcess>(*this);
}
