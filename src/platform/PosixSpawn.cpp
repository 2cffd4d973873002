/*
 * Spawns child processes as leaders of their own process groups with chosen standard streams, and
 * reads their output with a deadline. It also tracks each leader until it is reaped.
 * SpawnInOwnGroup takes its setup from SpawnAttributes and SpawnFileActions, and ReadWithin keeps
 * one deadline across retries through DeadlineAfter and PollTimeout. GroupLeader needs Started
 * before KillGroup or Reap. After Reap, the exit is cached and the group is no longer signalled.
 */
#include "platform/PosixSpawn.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
    // Whole milliseconds: tv_sec 5 and tv_nsec 250000000 give 5250.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long long DeadlineAfter(int waitMs)
{
    // A wait of 0 gives a deadline of now, so PollTimeout returns 0 and poll checks only once.
    return waitMs < 0 ? -1 : MonotonicMs() + waitMs;
}

int PollTimeout(long long deadline)
{
    if (deadline < 0)
        return -1;
    const long long left = deadline - MonotonicMs();
    // A deadline already passed gives 0 rather than a negative value, which poll would take as
    // waiting for ever.
    return left > 0 ? static_cast<int>(left) : 0;
}

EncoderExit ExitFromStatus(int status, bool terminatedByUs)
{
    EncoderExit result;
    // A status that is neither an exit nor a signal leaves both flags false, which EncoderExit
    // reads as unknown.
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
    // Group 0 makes the child's group id equal its own pid, so kill(-pid) in KillGroup reaches it
    // and every descendant that stays in the group.
    posix_spawnattr_setpgroup(&attr_, 0);
    posix_spawnattr_setsigmask(&attr_, &none);
    // Ignored dispositions survive exec, so the listed signals are reset to their defaults in the
    // child.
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
    } streams[] = {
        {stdinFd, STDIN_FILENO, O_RDONLY}, {stdoutFd, STDOUT_FILENO, O_WRONLY}, {stderrFd, STDERR_FILENO, O_WRONLY}};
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

pid_t SpawnInOwnGroup(const std::string& program, std::vector<std::string> arguments, int stdinFd, int stdoutFd,
                      int stderrFd)
{
    // argv[0] is the program path. The argv pointers point into the local copy `arguments`, which
    // lives past the posix_spawn call.
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    SpawnFileActions actions(stdinFd, stdoutFd, stderrFd);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ) != 0)
        return -1;
    return pid;
}

int ReadWithin(int fd, char* buffer, int maxBytes, int waitMs)
{
    if (fd < 0)
        return 0;
    if (maxBytes <= 0)
        return -1;
    const long long deadline = DeadlineAfter(waitMs);
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = poll(&entry, 1, PollTimeout(deadline));
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (ready == 0)
            return -1;
        const ssize_t got = read(fd, buffer, static_cast<size_t>(maxBytes));
        if (got > 0)
            return static_cast<int>(got);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && errno == EAGAIN)
            return -1;
        // End of file: every process that held the write end is gone.
        return 0;
    }
}

void GroupLeader::Started(pid_t pid)
{
    pid_ = pid;
    reaped_ = false;
    killSent_ = false;
    exit_ = EncoderExit{};
}

void GroupLeader::KillGroup()
{
    if (pid_ <= 0 || reaped_)
        return;
    // Also after the leader ended by itself, anything it left behind in its group goes
    // with it.
    if (!HasEnded())
        killSent_ = true;
    kill(-pid_, SIGKILL);
}

EncoderExit GroupLeader::Reap()
{
    if (pid_ <= 0 || reaped_)
        return exit_;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    if (got == pid_) {
        // A child that was already on its way out when the kill came ends with its own
        // status: then the kill did nothing.
        const bool killedByUs = killSent_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        exit_ = ExitFromStatus(status, killedByUs);
    } else {
        exit_ = EncoderExit{};  // reaped elsewhere: nothing is known
    }
    // Set in both branches, so later Reap calls return exit_ unchanged and KillGroup stops
    // signalling an id that may be handed out again.
    reaped_ = true;
    return exit_;
}

bool GroupLeader::HasEnded() const
{
    siginfo_t info{};
    int result;
    do {
        // WNOWAIT leaves the leader unreaped, so its id stays reserved. WNOHANG returns at once,
        // with si_pid still 0 while the leader runs.
        result = waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return true;  // not our child any more
    return info.si_pid == pid_;
}

}  // namespace posix_spawning
