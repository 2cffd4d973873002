#include "encoder/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace vencore {

namespace {

volatile sig_atomic_t g_childPid = 0;
volatile sig_atomic_t g_stopSignal = 0;

const int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// How long a child may take to finish its output after a forwarded stop request before it
// is killed outright.
constexpr auto kStopGrace = std::chrono::seconds(5);

void ForwardStop(int signalNumber)
{
    g_stopSignal = signalNumber;
    const pid_t child = g_childPid;
    if (child > 0)
        kill(child, signalNumber);
}

sigset_t StopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : kStopSignals)
        sigaddset(&set, signalNumber);
    return set;
}

void CloseIfOpen(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void ExecChild(char* const* argv, pid_t adapterPid, int outputFd, int errorFd, int statusFd)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The adapter may have died before the line above took effect.
    if (getppid() != adapterPid)
        _exit(127);

    struct sigaction defaultAction { };
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    for (int signalNumber : kStopSignals)
        sigaction(signalNumber, &defaultAction, nullptr);
    sigaction(SIGPIPE, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const int nullFd = open("/dev/null", O_RDONLY);
    if (nullFd >= 0)
        dup2(nullFd, STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    dup2(errorFd, STDERR_FILENO);
    // Descriptors inherited from whoever started the adapter (its output pipe among them)
    // must not live on in the child.
    close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);

    execvp(argv[0], argv);
    const int failure = errno;
    [[maybe_unused]] auto written = write(statusFd, &failure, sizeof failure);
    _exit(127);
}

}  // namespace

void InstallStopForwarding()
{
    struct sigaction action { };
    action.sa_handler = ForwardStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kStopSignals)
        sigaction(signalNumber, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

void StopWithParent()
{
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have gone before the request took effect.
    if (getppid() != parent)
        raise(SIGTERM);
}

std::string DescribeEnding(const std::string& program, const ChildProcess::Ending& ending)
{
    if (!ending.known)
        return "the end of " + program + " is unknown (its exit status was lost)";
    if (ending.bySignal)
        return program + " was ended by signal " + std::to_string(ending.code);
    return program + " ended with status " + std::to_string(ending.code);
}

int StopSignalReceived()
{
    return g_stopSignal;
}

std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, std::string& error)
{
    std::vector<char*> argvPointers;
    for (const auto& argument : argv)
        argvPointers.push_back(const_cast<char*>(argument.c_str()));
    argvPointers.push_back(nullptr);

    int outputPipe[2], errorPipe[2], statusPipe[2];
    if (pipe2(outputPipe, O_CLOEXEC) != 0) {
        error = std::string("Cannot create a pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (pipe2(errorPipe, O_CLOEXEC) != 0 || pipe2(statusPipe, O_CLOEXEC) != 0) {
        error = std::string("Cannot create a pipe: ") + std::strerror(errno);
        close(outputPipe[0]);
        close(outputPipe[1]);
        return std::nullopt;
    }

    // A stop request that arrives between fork and noting the child's id would otherwise be
    // lost; held back here, it is delivered (and forwarded) right after.
    const sigset_t stopSignals = StopSignalSet();
    sigset_t previousMask;
    sigprocmask(SIG_BLOCK, &stopSignals, &previousMask);
    const pid_t adapterPid = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        ExecChild(argvPointers.data(), adapterPid, outputPipe[1], errorPipe[1], statusPipe[1]);
    const int forkError = errno;
    if (pid > 0)
        g_childPid = pid;
    sigprocmask(SIG_SETMASK, &previousMask, nullptr);
    // A stop requested before there was a child to tell applies to this one.
    if (pid > 0 && g_stopSignal != 0)
        kill(pid, g_stopSignal);

    close(outputPipe[1]);
    close(errorPipe[1]);
    close(statusPipe[1]);
    if (pid < 0) {
        error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(forkError);
        close(outputPipe[0]);
        close(errorPipe[0]);
        close(statusPipe[0]);
        return std::nullopt;
    }

    int execError = 0;
    ssize_t got;
    do {
        got = read(statusPipe[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(statusPipe[0]);
    ChildProcess child(pid, outputPipe[0], errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        child.Wait();
        error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(execError) +
            (execError == ENOENT ? " (is it installed and on the PATH?)" : "");
        return std::nullopt;
    }
    return child;
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), outputFd_(other.outputFd_), errorFd_(other.errorFd_), waited_(other.waited_)
{
    other.pid_ = -1;
    other.outputFd_ = -1;
    other.errorFd_ = -1;
    other.waited_ = true;
}

ChildProcess::~ChildProcess()
{
    CloseIfOpen(outputFd_);
    CloseIfOpen(errorFd_);
    if (pid_ > 0 && !waited_) {
        kill(pid_, SIGKILL);
        Wait();
    }
}

void ChildProcess::Pump(const Handlers& handlers)
{
    using Clock = std::chrono::steady_clock;
    auto lastIdle = Clock::now();
    std::optional<Clock::time_point> stopNoticed;
    char buffer[8192];

    while (outputFd_ >= 0 || errorFd_ >= 0) {
        pollfd fds[2];
        int count = 0;
        if (outputFd_ >= 0)
            fds[count++] = {outputFd_, POLLIN, 0};
        if (errorFd_ >= 0)
            fds[count++] = {errorFd_, POLLIN, 0};
        const int timeout = handlers.idleMs >= 0 ? handlers.idleMs : (StopSignalReceived() ? 200 : -1);
        const int ready = poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR)
            break;

        for (int i = 0; i < count && ready > 0; ++i) {
            if (fds[i].revents == 0)
                continue;
            const bool isOutput = fds[i].fd == outputFd_;
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                const std::string text(buffer, static_cast<std::size_t>(got));
                const auto& handler = isOutput ? handlers.onOutput : handlers.onError;
                if (handler)
                    handler(text);
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                CloseIfOpen(isOutput ? outputFd_ : errorFd_);
            }
        }

        const auto now = Clock::now();
        if (handlers.onIdle && now - lastIdle >= std::chrono::milliseconds(handlers.idleMs)) {
            lastIdle = now;
            handlers.onIdle();
        }
        if (StopSignalReceived()) {
            if (!stopNoticed)
                stopNoticed = now;
            if (now - *stopNoticed > kStopGrace)
                kill(pid_, SIGKILL);
        }
    }
}

ChildProcess::Ending ChildProcess::Wait()
{
    if (waited_)
        return {};
    // Wait for the end without reaping first, so that the id stays valid while it is still
    // the target of forwarded signals.
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) { }
    g_childPid = 0;
    int status = 0;
    pid_t got;
    do {
        got = waitpid(pid_, &status, 0);
    } while (got < 0 && errno == EINTR);
    waited_ = true;
    if (got != pid_)
        return {};  // reaped by the kernel (SIGCHLD ignored) or someone else: unknown
    if (WIFSIGNALED(status))
        return {true, true, WTERMSIG(status)};
    if (WIFEXITED(status))
        return {true, false, WEXITSTATUS(status)};
    return {};
}

void ChildProcess::Kill()
{
    // Unreaped, the id still names our child.
    if (pid_ > 0 && !waited_)
        kill(pid_, SIGKILL);
}

}  // namespace vencore
