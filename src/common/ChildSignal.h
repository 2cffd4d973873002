#pragma once
// A program that starts children must learn how each one ended. A parent that ignores
// SIGCHLD (supervisors and daemons do, and the setting outlives exec) makes the kernel
// reap every child at once, so that a wait finds nothing and an exit status is lost.
// Each program of Clipvane puts the default back first thing. Header-only: the encoder
// links nothing of the program's libraries.
#include <csignal>

inline void RestoreDefaultChildSignal()
{
    struct sigaction action { };
    action.sa_handler = SIG_DFL;  // also clears SA_NOCLDWAIT
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, nullptr);
}
