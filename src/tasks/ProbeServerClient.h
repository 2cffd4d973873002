#pragma once
// Probing many files through one encoder process: the encoder's probe-server mode, for
// one worker of the probe queue. Qt-free. One client per worker thread, used only from
// that thread (see ProbeServerProcess.h), except Abort, which any thread may call.
//
// The conversation (the encoder's side is vencore.dll's ProbeServer.h):
//   start "<encoder> --probe-server"; its first line is the greeting
//       "vencore probe-server 1\n"
//   send  "<path>\0"
//   get   "report <status> <length>\n" and then <length> bytes: the text that
//       "<encoder> -i <path>" prints for the file, byte for byte
//
// Where the mode is not to be had, every file is probed the old way, one "-i" call per
// file (RunProbe of TaskProbe.h), so the result is the same text either way:
// - an encoder that does not greet (an older or replaced vencore.dll prints its usage
//   error instead and exits) never offers the mode: all files go through "-i";
// - a server that dies, or answers with anything but a frame, is dropped and the file
//   goes through "-i"; the next file starts a new server, until servers have failed
//   kMaxServerFailures times in a row, after which all files go through "-i" (a server
//   that says more than the frame keeps that answer but is replaced all the same);
// - a file that gets no answer within the time limit is given up (timedOut, as a "-i"
//   probe that hits the limit) and its server is killed; the next file starts a new
//   server, so one file that hangs holds up no other.
#include "platform/ProbeServerProcess.h"
#include "tasks/TaskProbe.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

struct ProbeServerCounts {
    int serverStarts = 0;    // servers started (greeted or not)
    int serverReports = 0;   // files answered by a server
    int fallbackProbes = 0;  // files probed through "-i"
    int givenUp = 0;         // files that hit the time limit in a server
};

class ProbeServerClient {
public:
    static constexpr int kMaxServerFailures = 3;
    using ServerFactory = std::function<std::unique_ptr<ProbeServerProcess>()>;

    // `limits` bound each file as they bound a "-i" probe: one time limit for the whole
    // of a file's probe, waited for in slices. `makeServer` makes the server processes
    // (the real ones unless a test says otherwise); the "-i" calls use the platform's
    // encoder process (CreateEncoderProcess).
    explicit ProbeServerClient(std::string encoderPath, ProbeLimits limits = {},
                               ServerFactory makeServer = CreatePosixProbeServerProcess);
    ~ProbeServerClient();
    ProbeServerClient(const ProbeServerClient&) = delete;
    ProbeServerClient& operator=(const ProbeServerClient&) = delete;

    // The encoder's report on one file, as RunProbe gives it: started is false when the
    // encoder could not be started at all, or the client has been aborted.
    ProbeOutput Probe(const std::string& inputPath);

    // Makes a running Probe return soon (within a read slice), not started, and every
    // later one at once; nothing is started after it. Any thread may call it: it only
    // sets a flag that the probing thread looks at between reads, and that thread alone
    // touches its processes.
    void Abort() { aborted_ = true; }

    // False once the encoder has shown that it does not offer the mode (or its servers
    // failed too often): from then on every file goes through "-i".
    bool ServerModeAvailable() const { return !serverRefused_; }
    const ProbeServerCounts& Counts() const { return counts_; }

private:
    // How a step of the conversation went: Done, no answer before the deadline, the
    // server ended or said something that is not an answer, or the client was aborted.
    enum class Answer { Done, TimedOut, Failed, Aborted };

    bool EnsureServer();
    Answer Ask(const std::string& inputPath, std::string& report);
    // Reads one line (without its "\n") of at most maxLength bytes before the deadline.
    Answer ReadLine(std::string& line, std::size_t maxLength, std::chrono::steady_clock::time_point deadline);
    Answer ReadBytes(std::size_t count, std::string& bytes, std::chrono::steady_clock::time_point deadline);
    // Fills pending_ with more of the server's output; Report when something came.
    Answer ReadMore(std::chrono::steady_clock::time_point deadline);
    void DropServer();

    std::string encoderPath_;
    ProbeLimits limits_;
    ServerFactory makeServer_;
    std::unique_ptr<ProbeServerProcess> server_;
    std::string pending_;  // server output read but not used yet
    bool serverRefused_ = false;
    int failuresInARow_ = 0;
    ProbeServerCounts counts_;

    std::atomic<bool> aborted_{false};
};
