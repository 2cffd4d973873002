#pragma once
// What the platform's child processes (the encoder, the probe server) share: a clean
// start in a process group of their own with chosen standard streams, waits with a
// deadline, and how a reaped process ended. Qt-free; used only inside src/platform.
#include "platform/EncoderProcess.h"

#include <spawn.h>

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
