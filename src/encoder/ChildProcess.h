#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vencore {

// ffmpeg or ffprobe running under the adapter. The child stays in the adapter's process
// group, so killing the group stops both; it is also told to die with the adapter
// (PR_SET_PDEATHSIG), so killing the adapter alone leaves nothing behind. Its standard
// output and error go to pipes of the adapter, never to the adapter's own output: a child
// that outlived the adapter for a moment must not hold the caller's pipe open.
class ChildProcess {
public:
    // Starts the program found through PATH. On failure returns nothing and sets error to a
    // one-line reason.
    static std::optional<ChildProcess> Start(const std::vector<std::string>& argv, std::string& error);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    struct Handlers {
        std::function<void(const std::string&)> onOutput;  // text from the child's stdout
        std::function<void(const std::string&)> onError;   // text from the child's stderr
        std::function<void()> onIdle;                      // called at least every idleMs
        int idleMs = -1;                                   // -1: no idle calls
    };

    // Delivers the child's output until both of its streams have ended.
    void Pump(const Handlers& handlers);

    struct Ending {
        bool known = false;     // false: its status was lost (reaped elsewhere), nothing is known
        bool bySignal = false;  // true: `code` is the signal number that ended it
        int code = -1;          // otherwise its exit status
        bool succeeded() const { return known && !bySignal && code == 0; }
    };

    // Waits for the child to end and tells how it ended.
    Ending Wait();

    // Kills the child at once (its output is not wanted any more); Pump then ends as its
    // streams close.
    void Kill();

private:
    ChildProcess(pid_t pid, int outputFd, int errorFd) : pid_(pid), outputFd_(outputFd), errorFd_(errorFd) { }

    pid_t pid_ = -1;
    int outputFd_ = -1;
    int errorFd_ = -1;
    bool waited_ = false;
};

// How a child ended, in words: "ffmpeg ended with status 1", "ffmpeg was ended by
// signal 9", "the end of ffmpeg is unknown (its exit status was lost)".
std::string DescribeEnding(const std::string& program, const ChildProcess::Ending& ending);

// Installs handlers so that SIGTERM, SIGINT and SIGHUP sent to the adapter are passed on
// to the running child, which then ends its output properly. SIGPIPE is ignored: a
// caller that stopped reading must not abort a conversion half-way.
void InstallStopForwarding();

// Asks for SIGTERM when the program that started the adapter dies, so that an orphaned
// conversion stops (and ends its output) instead of running on unseen.
void StopWithParent();

// The signal that asked the adapter to stop, or 0.
int StopSignalReceived();

}  // namespace vencore
