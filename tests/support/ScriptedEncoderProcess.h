#pragma once
// An encoder process that plays a script instead of running a program, for tests of
// the probe, the run and their widgets. Qt-free. Like the real process it offers a
// descriptor to watch: a pipe it writes its script into, one step at a time (a chunk's
// text, a byte for a silent read), and closes at the script's end or a kill, so that
// the engine reads it as it reads a real encoder.
//
//   ScriptedEncoderProcess encoder({.chunks = {ScriptedChunk::Output("Duration: 00:01:40.00, "),
//                                              ScriptedChunk::Silence(),
//                                              ScriptedChunk::Output("time=12.5 ")},
//                                   .exit = {.exited = true, .code = 0}});
//   SetEncoderProcessFactory([&] { return encoder.Share(); });
//   ... run the code under test ...
//   encoder.starts()[0].commandLine == " -i \"/tmp/a.avi\""
#include "platform/EncoderProcess.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One step of the encoder's output as the reader sees it.
struct ScriptedChunk {
    std::string text{};    // delivered by reads, split when a read asks for less
    bool silence = false;  // this read waits and gets nothing (ReadTimedOut)

    static ScriptedChunk Output(std::string text) { return {std::move(text), false}; }
    static ScriptedChunk Silence() { return {std::string(), true}; }
};

// One start of the encoder: whether it starts, what it prints, how it ends.
struct EncoderScript {
    EncoderProcess::StartResult startResult = EncoderProcess::StartResult::Started;
    std::vector<ScriptedChunk> chunks{};
    EncoderExit exit{.exited = true, .code = 0};
};

// What one call of Start received.
struct ScriptedStart {
    std::string program;
    std::string commandLine;
    std::vector<std::string> args;  // commandLine split as the real process splits it
};

class ScriptedEncoderProcess final : public EncoderProcess {
public:
    ScriptedEncoderProcess();  // starts, prints nothing, exits with 0
    explicit ScriptedEncoderProcess(EncoderScript script);

    // Start number k plays script k; once the scripts run out, the last one repeats.
    void AddScript(EncoderScript script);

    StartResult Start(const std::string& program, const std::string& commandLine) override;
    int Read(char* buffer, int maxBytes, int waitMs) override;
    void Terminate() override;  // a running script ends at once, killed by SIGKILL
    EncoderExit Wait() override;
    bool Running() const override;
    int ReadDescriptor() const override { return readFd_; }

    // What happened so far.
    const std::vector<ScriptedStart>& starts() const { return starts_; }
    int readCount() const { return readCount_; }            // all reads, of all starts
    int terminateCount() const { return terminateCount_; }  // calls, also ineffective ones
    int effectiveTerminations() const { return effectiveTerminations_; }

    // Called at the beginning of each Read with the number of reads of the current
    // start before it (0 for the first): lets a test press Stop in the middle of a run.
    std::function<void(int readOfThisStart)> beforeRead;

    // A handle that forwards every call to this object, for SetEncoderProcessFactory.
    // It must not outlive this object.
    std::unique_ptr<EncoderProcess> Share();

    ~ScriptedEncoderProcess() override;
    ScriptedEncoderProcess(const ScriptedEncoderProcess&) = delete;
    ScriptedEncoderProcess& operator=(const ScriptedEncoderProcess&) = delete;

private:
    // Puts the current step into the pipe, or closes it when the output has ended.
    void Stage();
    // Writes as much of the current chunk's text as the pipe takes.
    void TopUp();
    void ClosePipe();

    std::vector<EncoderScript> scripts_;
    std::vector<ScriptedStart> starts_;
    const EncoderScript* CurrentScript() const;

    int current_ = -1;  // index of the script now playing, -1 when none
    std::size_t chunkIndex_ = 0;
    std::size_t offsetInChunk_ = 0;   // of the current chunk, read
    std::size_t writtenOfChunk_ = 0;  // of the current chunk, in the pipe
    int readFd_ = -1;
    int writeFd_ = -1;
    bool running_ = false;
    bool terminated_ = false;
    int readsOfThisStart_ = 0;
    int readCount_ = 0;
    int terminateCount_ = 0;
    int effectiveTerminations_ = 0;
};
