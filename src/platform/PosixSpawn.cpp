#include "platform/PosixSpawn.h"

#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace posix_spawning {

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

long long DeadlineAfter(int waitMs)
{
    return waitMs < 0 ? -1 : MonotonicMs() + waitMs;
}

int PollTimeout(long long deadline)
{
    if (deadline < 0)
        return -1;
    const long long left = deadline - MonotonicMs();
    return left > 0 ? static_cast<int>(left) : 0;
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

SpawnAttributes::SpawnAttributes()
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

SpawnAttributes::~SpawnAttributes()
{
    posix_spawnattr_destroy(&attr_);
}

SpawnFileActions::SpawnFileActions(int stdinFd, int stdoutFd, int stderrFd)
{
    posix_spawn_file_actions_init(&actions_);
    const struct {
        int from;
        int to;
        int mode;
    } streams[] = {{stdinFd, STDIN_FILENO, O_RDONLY}, {stdoutFd, STDOUT_FILENO, O_WRONLY},
                   {stderrFd, STDERR_FILENO, O_WRONLY}};
    for (const auto& stream : streams) {
        if (stream.from >= 0)
            posix_spawn_file_actions_adddup2(&actions_, stream.from, stream.to);
        else
            posix_spawn_file_actions_addopen(&actions_, stream.to, "/dev/null", stream.mode, 0);
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Descriptors that a library opened without close-on-exec must not keep another
    // pipe open in the child.
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
#endif
}

SpawnFileActions::~SpawnFileActions()
{
    posix_spawn_file_actions_destroy(&actions_);
}

}  // namespace posix_spawning
