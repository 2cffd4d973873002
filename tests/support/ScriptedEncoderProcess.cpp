#include "support/ScriptedEncoderProcess.h"

#include "platform/CommandLine.h"

#include <algorithm>
#include <csignal>
#include <cstring>

ScriptedEncoderProcess::ScriptedEncoderProcess() : ScriptedEncoderProcess(EncoderScript{})
{
}

ScriptedEncoderProcess::ScriptedEncoderProcess(EncoderScript script)
{
    scripts_.push_back(std::move(script));
}

void ScriptedEncoderProcess::AddScript(EncoderScript script)
{
    scripts_.push_back(std::move(script));
}

EncoderProcess::StartResult ScriptedEncoderProcess::Start(const std::string& program, const std::string& commandLine)
{
    const std::size_t index = std::min(starts_.size(), scripts_.size() - 1);
    starts_.push_back({program, commandLine, SplitCommandLine(commandLine)});
    chunkIndex_ = 0;
    offsetInChunk_ = 0;
    terminated_ = false;
    readsOfThisStart_ = 0;
    running_ = scripts_[index].startResult == StartResult::Started;
    current_ = running_ ? static_cast<int>(index) : -1;
    return scripts_[index].startResult;
}

const EncoderScript* ScriptedEncoderProcess::CurrentScript() const
{
    return current_ < 0 ? nullptr : &scripts_[static_cast<std::size_t>(current_)];
}

int ScriptedEncoderProcess::Read(char* buffer, int maxBytes, int /*waitMs*/)
{
    if (beforeRead)
        beforeRead(readsOfThisStart_);
    ++readsOfThisStart_;
    ++readCount_;
    const EncoderScript* script = CurrentScript();
    if (!script || terminated_)
        return ReadEnded;
    if (maxBytes <= 0)
        return ReadTimedOut;

    while (chunkIndex_ < script->chunks.size()) {
        const ScriptedChunk& chunk = script->chunks[chunkIndex_];
        if (chunk.silence) {
            ++chunkIndex_;
            return ReadTimedOut;
        }
        const std::size_t left = chunk.text.size() - offsetInChunk_;
        if (left == 0) {  // an empty output chunk delivers nothing
            ++chunkIndex_;
            offsetInChunk_ = 0;
            continue;
        }
        const std::size_t count = std::min(left, static_cast<std::size_t>(maxBytes));
        std::memcpy(buffer, chunk.text.data() + offsetInChunk_, count);
        offsetInChunk_ += count;
        if (offsetInChunk_ == chunk.text.size()) {
            ++chunkIndex_;
            offsetInChunk_ = 0;
        }
        return static_cast<int>(count);
    }
    running_ = false;  // the script has printed everything and ended
    return ReadEnded;
}

void ScriptedEncoderProcess::Terminate()
{
    ++terminateCount_;
    if (!running_)
        return;
    running_ = false;
    terminated_ = true;
    ++effectiveTerminations_;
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

private:
    EncoderProcess& target_;
};

}  // namespace

std::unique_ptr<EncoderProcess> ScriptedEncoderProcess::Share()
{
    return std::make_unique<ForwardingEncoderProcess>(*this);
}
