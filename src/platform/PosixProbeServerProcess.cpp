#include "platform/ProbeServerProcess.h"

#include "platform/PosixSpawn.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

        const pid_t pid = SpawnInOwnGroup(program, arguments, serverRequestEnd, serverAnswerEnd, -1);
        // Only the server may hold its ends: its end of input and of output must be seen.
        CloseIfOpen(serverRequestEnd);
        CloseIfOpen(serverAnswerEnd);
        if (pid < 0) {
            CloseIfOpen(requestFd_);
            CloseIfOpen(answerFd_);
            return false;
        }
        leader_.Started(pid);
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
        return ReadWithin(answerFd_, buffer, maxBytes, waitMs);
    }

    void Terminate() override { leader_.KillGroup(); }
    EncoderExit Wait() override { return leader_.Reap(); }
    bool Running() const override { return leader_.Running(); }

private:
    // Ends and reaps the current server, if any, and closes its channels.
    void Release()
    {
        CloseIfOpen(requestFd_);
        if (leader_.pid() > 0 && !leader_.Reaped()) {
            Terminate();
            Wait();
        }
        CloseIfOpen(answerFd_);
    }

    GroupLeader leader_;
    int requestFd_ = -1;
    int answerFd_ = -1;
};

}  // namespace

std::unique_ptr<ProbeServerProcess> CreatePosixProbeServerProcess()
{
    return std::make_unique<PosixProbeServerProcess>();
}
