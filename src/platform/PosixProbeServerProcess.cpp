#include "platform/ProbeServerProcess.h"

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

void CloseIfOpen(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

long long MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The time left until deadline for poll(): -1 waits for ever.
int PollTimeout(long long deadline)
{
    if (deadline < 0)
        return -1;
    const long long left = deadline - MonotonicMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

long long DeadlineAfter(int waitMs)
{
    return waitMs < 0 ? -1 : MonotonicMs() + waitMs;
}

EncoderExit ExitFromStatus(int status, bool terminatedByUs)
{
    EncoderExit result;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.killed = true;
        result.signal = WTERMSIG(status);
    }
    result.terminatedByUs = terminatedByUs;
    return result;
}

// Its own process group, no blocked signals, default dispositions for the signals a
// parent may ignore.
class SpawnAttributes {
public:
    SpawnAttributes()
    {
        posix_spawnattr_init(&attr_);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
            sigaddset(&defaults, sig);
        posix_spawnattr_setpgroup(&attr_, 0);
        posix_spawnattr_setsigmask(&attr_, &none);
        posix_spawnattr_setsigdefault(&attr_, &defaults);
        posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

// Standard input from the request socket, standard output on the answer pipe, standard
// error to /dev/null, nothing else of ours left open in the server.
class SpawnFileActions {
public:
    SpawnFileActions(int requestEnd, int answerEnd)
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawn_file_actions_adddup2(&actions_, requestEnd, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions_, answerEnd, STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
#endif
    }
    ~SpawnFileActions()
    {
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    const posix_spawn_file_actions_t* get() const
    {
        return &actions_;
    }

private:
    posix_spawn_file_actions_t actions_;
};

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
        SpawnFileActions actions(serverRequestEnd, serverAnswerEnd);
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
