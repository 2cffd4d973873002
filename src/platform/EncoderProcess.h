#pragma once
// The encoder as a child process: one pipe carrying its standard output and
// standard error, read in short slices so that the caller can keep the window
// alive, and terminated together with everything it started. Qt-free.
#include <functional>
#include <memory>
#include <string>

struct EncoderExit {
    bool exited = false;  // ended by itself; code is its exit status
    int code = 0;
    bool killed = false;  // ended by a signal; signal says which
    int signal = 0;
    bool terminatedByUs = false;  // it ended by the kill of Terminate()

    // Neither: the status was lost (reaped by someone else, as under a parent that
    // ignores SIGCHLD), so nothing is known of how it ended.
    bool Unknown() const { return !exited && !killed; }
    // Only an exit with status 0 is a success; an unknown end is none.
    bool Succeeded() const { return exited && code == 0; }
};

class EncoderProcess {
public:
    enum class StartResult { Started, PipeFailed, ProcessFailed };
    static constexpr int ReadEnded = 0;      // the pipe is closed: the encoder has ended
    static constexpr int ReadTimedOut = -1;  // nothing arrived within the wait

    virtual ~EncoderProcess() = default;

    // Starts `program` with the arguments split from `commandLine` (which begins
    // with a blank), in a new process group, with stdout and stderr on the pipe.
    virtual StartResult Start(const std::string& program, const std::string& commandLine) = 0;

    // Reads at most maxBytes into buffer, waiting at most waitMs. Returns the number
    // of bytes read (> 0), ReadEnded, or ReadTimedOut.
    virtual int Read(char* buffer, int maxBytes, int waitMs) = 0;

    // Kills the encoder and its whole process group; nothing when it has ended
    // (anything it left running in its group is killed all the same). Does not wait.
    virtual void Terminate() = 0;

    // Waits for the encoder to end and tells how it ended; blocks while it still
    // runs, so call it after ReadEnded or Terminate(). Later calls give the same.
    virtual EncoderExit Wait() = 0;

    virtual bool Running() const = 0;

    // The descriptor the output arrives on, for an event loop to watch: readable when a
    // Read has something to tell (output, or the end).
    virtual int ReadDescriptor() const = 0;

    // A descriptor that becomes readable when the encoder has ended, for an event loop
    // to watch after ReadEnded; -1 where there is none (then the caller polls Running).
    virtual int ExitDescriptor() const { return -1; }
};

// The real implementation (a spawned process with a pipe).
std::unique_ptr<EncoderProcess> CreatePosixEncoderProcess();

// The encoder process the program uses: the real one, unless a test has installed
// a factory of its own (see tests/support/ScriptedEncoderProcess.h).
std::unique_ptr<EncoderProcess> CreateEncoderProcess();
using EncoderProcessFactory = std::function<std::unique_ptr<EncoderProcess>()>;
void SetEncoderProcessFactory(EncoderProcessFactory factory);  // empty puts the real one back
