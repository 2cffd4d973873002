#include "platform/EncoderProcess.h"

#include "platform/PosixSpawn.h"

#include "platform/CommandLine.h"

#include <cstdlib>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <mutex>
#include <set>
#include <sys/syscall.h>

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
        const pid_t pid = SpawnInOwnGroup(program, SplitCommandLine(commandLine), -1, writeFd, writeFd);
        CloseIfOpen(writeFd);  // only the encoder may hold the write end
        if (pid < 0) {
            CloseIfOpen(readFd_);
            return StartResult::ProcessFailed;
        }

        leader_.Started(pid);
        // The child is not reaped before Release, so its id names no other process.
        exitFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        LiveGroups::instance().add(pid);
        return StartResult::Started;
    }

    int Read(char* buffer, int maxBytes, int waitMs) override { return ReadWithin(readFd_, buffer, maxBytes, waitMs); }

    void Terminate() override { leader_.KillGroup(); }

    EncoderExit Wait() override
    {
        const bool reapsNow = leader_.pid() > 0 && !leader_.Reaped();
        const EncoderExit exit = leader_.Reap();
        if (reapsNow)
            LiveGroups::instance().remove(leader_.pid());
        return exit;
    }

    int ReadDescriptor() const override { return readFd_; }
    int ExitDescriptor() const override { return exitFd_; }

    bool Running() const override { return leader_.Running(); }

private:
    // Ends and reaps the current encoder, if any, and closes the pipe.
    void Release()
    {
        if (leader_.pid() > 0 && !leader_.Reaped()) {
            Terminate();
            Wait();
        }
        CloseIfOpen(readFd_);
        CloseIfOpen(exitFd_);
    }

    GroupLeader leader_;
    int readFd_ = -1;
    int exitFd_ = -1;  // a pidfd of the encoder, readable once it has ended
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
