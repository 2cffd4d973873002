#pragma once
// Runs a piece of a Qt-free test as an ordinary user, so that permission bits count (root
// passes them all): in a child process that gives up root for the "nobody" account. Only
// for tests without threads (a fork copies just the calling thread).
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t kNobodyId = 65534;

// The exit code of `body` run as nobody: 0 for success by convention. -1 when this
// process is not root and cannot become another user.
inline int RunAsNobody(const std::function<int()>& body)
{
    if (::geteuid() != 0)
        return -1;
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyId) != 0 || ::setuid(kNobodyId) != 0)
            ::_exit(125);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}
