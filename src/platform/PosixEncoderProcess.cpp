#include "platform/EncoderProcess.h"

#include "platform/PosixSpawn.h"

#include "platform/CommandLine.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace posix_spawning;

// Process groups of encoders that have not been reaped yet. When the program ends
// normally while one still runs (the window closed in the middle of a run), the
// exit handler kills them, so that no encoder goes on writing files behind a
// program that is gone.
class LiveGroups {
public:
    static LiveGroups& instance()
    {
        // Never destroyed: the exit handler may run after static destructors began.
        static LiveGroups* groups = new LiveGroups;
        return *groups;
    }

    void add(pid_t group)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!exitHandlerInstalled_) {
            std::atexit(&LiveGroups::killAllAtExit);
            exitHandlerInstalled_ = true;
        }
        groups_.insert(group);
    }

    void remove(pid_t group)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        groups_.erase(group);
    }

private:
    static void killAllAtExit()
    {
        LiveGroups& self = instance();
        std::lock_guard<std::mutex> lock(self.mutex_);
        // Each leader is still unreaped, so its id cannot have been handed to
        // another process group: the signal reaches only what we started.
        for (pid_t group : self.groups_)
            kill(-group, SIGKILL);
        self.groups_.clear();
    }

    std::mutex mutex_;
    std::set<pid_t> groups_;
    bool exitHandlerInstalled_ = false;
};

class PosixEncoderProcess final : public EncoderProcess {
public:
    PosixEncoderProcess() = default;
    PosixEncoderProcess(const PosixEncoderProcess&) = delete;
    PosixEncoderProcess& operator=(const PosixEncoderProcess&) = delete;

    ~PosixEncoderProcess() override { Release(); }

    StartResult Start(const std::string& program, const std::string& commandLine) override
    {
        // One encoder at a time: whatever ran before is ended first.
        Release();

        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return StartResult::PipeFailed;
        readFd_ = fds[0];
        int writeFd = fds[1];

        std::vector<std::string> args = SplitCommandLine(commandLine);
        args.insert(args.begin(), program);
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);

        SpawnAttributes attributes;
        SpawnFileActions actions(-1, writeFd, writeFd);
        pid_t pid = -1;
        // glibc reports a program that cannot be executed (missing, not executable,
        // no valid format) as the result of posix_spawn itself.
        const int spawnError =
            posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
        CloseIfOpen(writeFd);  // only the encoder may hold the write end
        if (spawnError != 0) {
            CloseIfOpen(readFd_);
            return StartResult::ProcessFailed;
        }

        pid_ = pid;
        // The child is not reaped before Release, so its id names no other process.
        exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        reaped_ = false;
        killSent_ = false;
        exit_ = EncoderExit{};
        LiveGroups::instance().add(pid_);
        return StartResult::Started;
    }

    int Read(char* buffer, int maxBytes, int waitMs) override
    {
        if (readFd_ < 0)
            return ReadEnded;
        if (maxBytes <= 0)
            return ReadTimedOut;
        const long long deadline = DeadlineAfter(waitMs);
        for (;;) {
            pollfd entry{readFd_, POLLIN, 0};
            const int ready = poll(&entry, 1, PollTimeout(deadline));
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                return ReadEnded;
            }
            if (ready == 0)
                return ReadTimedOut;

            const ssize_t got = read(readFd_, buffer, static_cast<size_t>(maxBytes));
            if (got > 0)
                return static_cast<int>(got);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return ReadTimedOut;
            // End of file: every process that held the write end is gone.
            return ReadEnded;
        }
    }

    void Terminate() override
    {
        if (pid_ <= 0 || reaped_)
            return;
        // While the leader is unreaped its id stays reserved, so the group signal
        // cannot reach anybody else's processes. Also after the leader ended by
        // itself, anything it left behind in its group goes with it.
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
            // An encoder that was already on its way out when the kill came ends
            // with its own status: then the kill did nothing.
            const bool killedByUs = killSent_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            exit_ = ExitFromStatus(status, killedByUs);
        } else {
            exit_ = EncoderExit{};  // reaped elsewhere: nothing is known
        }
        reaped_ = true;
        LiveGroups::instance().remove(pid_);
        return exit_;
    }

    int ReadDescriptor() const override { return readFd_; }
    int ExitDescriptor() const override { return exitFd_; }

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
            return true;  // not our child any more
        return info.si_pid == pid_;
    }

    // Ends and reaps the current encoder, if any, and closes the pipe.
    void Release()
    {
        if (pid_ > 0 && !reaped_) {
            Terminate();
            Wait();
        }
        CloseIfOpen(readFd_);
        CloseIfOpen(exitFd_);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int readFd_ = -1;
    int exitFd_ = -1;  // a pidfd of the encoder, readable once it has ended
    bool reaped_ = false;
    bool killSent_ = false;  // Terminate() found the leader still running
    EncoderExit exit_;
};

EncoderProcessFactory& InstalledFactory()
{
    static EncoderProcessFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<EncoderProcess> CreatePosixEncoderProcess()
{
    return std::make_unique<PosixEncoderProcess>();
}

std::unique_ptr<EncoderProcess> CreateEncoderProcess()
{
    if (InstalledFactory())
        return InstalledFactory()();
    return CreatePosixEncoderProcess();
}

void SetEncoderProcessFactory(EncoderProcessFactory factory)
{
    InstalledFactory() = std::move(factory);
}

bool EncoderProcessFactoryReplaced()
{
    return static_cast<bool>(InstalledFactory());
}
