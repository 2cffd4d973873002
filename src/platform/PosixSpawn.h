#pragma once
// What the platform's child processes (the encoder, the probe server) share: a clean
// start in a process group of their own with chosen standard streams, waits with a
// deadline, and how a reaped process ended. Qt-free; used only inside src/platform.
#include "platform/EncoderProcess.h"

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace posix_spawning {

// Closes a descriptor that is open and marks it closed.
void CloseIfOpen(int& fd);

long long MonotonicMs();
// The deadline of a wait of `waitMs` (negative: none), and the poll() timeout left
// until it (-1 waits for ever).
long long DeadlineAfter(int waitMs);
int PollTimeout(long long deadline);

// How a process ended, from its wait status.
EncoderExit ExitFromStatus(int status, bool terminatedByUs);

// Starts `program` with `arguments` (without the program's name) in a process group of
// its own, its standard streams as SpawnFileActions takes them. The child's id, or -1
// when it cannot be started (glibc reports a program that cannot be executed here).
pid_t SpawnInOwnGroup(const std::string& program, std::vector<std::string> arguments, int stdinFd, int stdoutFd,
                      int stderrFd);

// Reads at most maxBytes from fd, waiting at most waitMs: the number of bytes read
// (> 0), 0 once every writer is gone, -1 when nothing arrived within the wait.
int ReadWithin(int fd, char* buffer, int maxBytes, int waitMs);

// The leader of a child's process group, from its start until it is reaped. While it is
// unreaped its id still names the group and nobody else's, so killing the group can
// reach only what we started.
class GroupLeader {
public:
    void Started(pid_t pid);
    pid_t pid() const { return pid_; }
    bool Reaped() const { return reaped_; }
    // Kills the whole group; nothing once the leader is reaped. Does not wait.
    void KillGroup();
    // Waits for the leader and tells how it ended; later calls give the same.
    EncoderExit Reap();
    bool Running() const { return pid_ > 0 && !reaped_ && !HasEnded(); }

private:
    bool HasEnded() const;

    pid_t pid_ = -1;
    bool reaped_ = false;
    bool killSent_ = false;  // KillGroup() found the leader still running
    EncoderExit exit_;
};

// Its own process group, no blocked signals, default dispositions for the signals a
// parent may ignore.
class SpawnAttributes {
public:
    SpawnAttributes();
    ~SpawnAttributes();
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attr_; }

private:
    posix_spawnattr_t attr_;
};

// The child's standard streams: each from the given descriptor, or /dev/null where it
// is -1; nothing else of ours left open in the child.
class SpawnFileActions {
public:
    SpawnFileActions(int stdinFd, int stdoutFd, int stderrFd);
    ~SpawnFileActions();
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

}  // namespace posix_spawning
