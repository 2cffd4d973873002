#include "platform/ProbeServerProcess.h"

#include "platform/PosixSpawn.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace posix_spawning;

class PosixProbeServerProcess final : public ProbeServerProcess {
public:
    PosixProbeServerProcess() = default;
    PosixProbeServerProcess(const PosixProbeServerProcess&) = delete;
    PosixProbeServerProcess& operator=(const PosixProbeServerProcess&) = delete;

    ~PosixProbeServerProcess() override { Release(); }

    bool Start(const std::string& program, const std::vector<std::string>& arguments) override
    {
        Release();

        // The requests go through a socket rather than a pipe: a send to a server that
        // has ended then fails with EPIPE instead of raising SIGPIPE in this program.
        int requests[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, requests) != 0)
            return false;
        int answers[2];
        if (pipe2(answers, O_CLOEXEC) != 0) {
            close(requests[0]);
            close(requests[1]);
            return false;
        }
        requestFd_ = requests[0];
        answerFd_ = answers[0];
        int serverRequestEnd = requests[1];
        int serverAnswerEnd = answers[1];

        std::vector<std::string> args = arguments;
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        SpawnAttributes attributes;
        SpawnFileActions actions(serverRequestEnd, serverAnswerEnd, -1);
        pid_t pid = -1;
        const int spawnError =
            posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
        // Only the server may hold its ends: its end of input and of output must be seen.
        CloseIfOpen(serverRequestEnd);
        CloseIfOpen(serverAnswerEnd);
        if (spawnError != 0) {
            CloseIfOpen(requestFd_);
            CloseIfOpen(answerFd_);
            return false;
        }
        pid_ = pid;
        reaped_ = false;
        killSent_ = false;
        exit_ = EncoderExit{};
        return true;
    }

    bool Write(const std::string& data, int waitMs) override
    {
        if (requestFd_ < 0)
            return false;
        const long long deadline = DeadlineAfter(waitMs);
        std::size_t done = 0;
        while (done < data.size()) {
            pollfd entry{requestFd_, POLLOUT, 0};
            const int ready = poll(&entry, 1, PollTimeout(deadline));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            const ssize_t sent = send(requestFd_, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                done += static_cast<std::size_t>(sent);
                continue;
            }
            if (sent < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            return false;  // EPIPE, ECONNRESET: the server has ended
        }
        return true;
    }

    int Read(char* buffer, int maxBytes, int waitMs) override
    {
        if (answerFd_ < 0)
            return ReadEnded;
        if (maxBytes <= 0)
            return ReadTimedOut;
        const long long deadline = DeadlineAfter(waitMs);
        for (;;) {
            pollfd entry{answerFd_, POLLIN, 0};
            const int ready = poll(&entry, 1, PollTimeout(deadline));
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return ReadEnded;
            }
            if (ready == 0)
                return ReadTimedOut;
            const ssize_t got = read(answerFd_, buffer, static_cast<size_t>(maxBytes));
            if (got > 0)
                return static_cast<int>(got);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return ReadTimedOut;
            return ReadEnded;
        }
    }

    void Terminate() override
    {
        if (pid_ <= 0 || reaped_)
            return;
        // The leader is unreaped, so its id still names our group and nobody else's.
        if (!LeaderHasEnded())
            killSent_ = true;
        kill(-pid_, SIGKILL);
    }

    EncoderExit Wait() override
    {
        if (pid_ <= 0 || reaped_)
            return exit_;
        int status = 0;
        pid_t got;
        do {
            got = waitpid(pid_, &status, 0);
        } while (got < 0 && errno == EINTR);
        if (got == pid_) {
            const bool killedByUs = killSent_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            exit_ = ExitFromStatus(status, killedByUs);
        } else {
            exit_ = EncoderExit{};
        }
        reaped_ = true;
        return exit_;
    }

    bool Running() const override { return pid_ > 0 && !reaped_ && !LeaderHasEnded(); }

private:
    bool LeaderHasEnded() const
    {
        siginfo_t info{};
        int result;
        do {
            result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
        } while (result < 0 && errno == EINTR);
        if (result < 0)
            return true;
        return info.si_pid == pid_;
    }

    // Ends and reaps the current server, if any, and closes its channels.
    void Release()
    {
        CloseIfOpen(requestFd_);
        if (pid_ > 0 && !reaped_) {
            Terminate();
            Wait();
        }
        CloseIfOpen(answerFd_);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int requestFd_ = -1;
    int answerFd_ = -1;
    bool reaped_ = false;
    bool killSent_ = false;
    EncoderExit exit_;
};

}  // namespace

std::unique_ptr<ProbeServerProcess> CreatePosixProbeServerProcess()
{
    return std::make_unique<PosixProbeServerProcess>();
}
