/*
 * Runs vencore.dll as a child process for the tests and collects what it prints, alongside small
 * shell, ffprobe and text helpers. The RunningAdapter constructor forks and executes the adapter
 * in a process group of its own, with standard output and error joined on one pipe. ReadUntil and
 * ReadToEnd pull that pipe into output_ and keep each chunk in reads_. Wait reaps the child once
 * and caches its status, and the destructor kills and reaps the group if nobody waited. RunAdapter
 * chains these steps for a run to its end, reading everything before waiting.
 */
#include "encoder/AdapterRunner.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace encoder_test {

namespace {

// Keeps each inherited entry unless an override starts with its "NAME=" prefix, then appends all
// overrides. For example, with {"PATH=/nonexistent"} the inherited PATH entry is dropped and the
// override is added at the end. An entry without '=' gets the name "" (npos + 1 wraps to 0), and
// every override starts with "", so such an entry is dropped whenever extra is not empty.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra)
{
    std::vector<std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('=') + 1);
        bool replaced = false;
        for (const auto& override : extra)
            replaced = replaced || override.rfind(name, 0) == 0;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), extra.begin(), extra.end());
    return merged;
}

}  // namespace

RunningAdapter::RunningAdapter(const std::vector<std::string>& arguments,
                               const std::vector<std::string>& extraEnvironment)
{
    std::vector<std::string> argv = {VENCORE_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // These pointers point into argv's strings, so argv must not change before execve; data()
    // gives the writable char* that execve's signature asks for.
    std::vector<char*> argvPointers;
    for (auto& argument : argv)
        argvPointers.push_back(argument.data());
    argvPointers.push_back(nullptr);
    std::vector<std::string> environment = MergedEnvironment(extraEnvironment);
    std::vector<char*> environmentPointers;
    for (auto& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program, which holds only the dup2 copies
    // (dup2 clears close-on-exec on the new descriptor).
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    pid_ = fork();
    // In the child, setpgid(0, 0) starts a group whose id is the child's pid, so kill(-pid_)
    // reaches the adapter and whatever it starts inside that group.
    if (pid_ == 0) {
        setpgid(0, 0);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        execve(argvPointers[0], argvPointers.data(), environmentPointers.data());
        // Reached only when execve failed, so Wait then sees 126; _exit skips the exit handlers
        // and stdio buffers that fork copied from the test.
        _exit(126);
    }
    setpgid(pid_, pid_);  // also here, so the group exists before any kill of it
    // With the parent's write end closed, read returns 0 once every writer, the adapter and any
    // child holding its output, has closed the pipe.
    close(fds[1]);
    readFd_ = fds[0];
}

RunningAdapter::~RunningAdapter()
{
    // A run that was never waited for is killed as a whole group and then reaped, so no zombie
    // stays behind.
    if (!waited_ && pid_ > 0) {
        kill(-pid_, SIGKILL);
        Wait();
    }
    if (readFd_ >= 0)
        close(readFd_);
}

bool RunningAdapter::ReadUntil(const std::function<bool(const std::string&)>& done, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended_ && !done(output_)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd{readFd_, POLLIN, 0};
        // A timeout or an interrupted poll loops back, and the next pass computes the time left
        // again and ends on the deadline.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = read(readFd_, buffer, sizeof buffer);
        // 0 means end of file, and a read error is treated as the end as well; either way
        // ReadUntil then returns true.
        if (got <= 0) {
            ended_ = true;
        } else {
            reads_.emplace_back(buffer, static_cast<std::size_t>(got));
            output_ += reads_.back();
        }
    }
    return true;
}

bool RunningAdapter::ReadToEnd(std::chrono::seconds limit)
{
    // The predicate never holds, so ReadUntil returns true only through ended_ or false on
    // timeout; "&& ended_" makes that explicit.
    return ReadUntil([](const std::string&) { return false; }, limit) && ended_;
}

int RunningAdapter::Wait()
{
    if (!waited_) {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        // A death by signal maps to 128 + signal, as a shell reports it: SIGKILL (9) gives 137.
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return status_;
}

AdapterResult RunAdapter(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment)
{
    RunningAdapter adapter(arguments, extraEnvironment);
    AdapterResult result;
    // Reading comes before waiting, because waiting first could block forever while the adapter
    // sits on a full pipe. On a timeout exitCode stays -1 and the destructor kills the group.
    if (!adapter.ReadToEnd()) {
        result.output = "(the adapter did not end within a minute)";
        return result;
    }
    result.exitCode = adapter.Wait();
    result.output = adapter.output();
    result.reads = adapter.reads();
    return result;
}

std::vector<pid_t> ProcessesMentioning(const std::string& text)
{
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent* entry = readdir(proc)) {
        // Names that are not numbers, such as "self", "." or "..", give 0 from atoi and are
        // skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream cmdline("/proc/" + std::string(entry->d_name) + "/cmdline", std::ios::binary);
        // cmdline separates arguments with NUL bytes, so a text without NUL can only match inside
        // a single argument.
        const std::string content((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
        // A process that has ended but is not yet reaped has an empty command line.
        if (content.find(text) != std::string::npos)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

std::vector<pid_t> SurvivorsMentioning(const std::string& text)
{
    // Polls every 100 ms for at most 100 attempts, about ten seconds, then reports whatever is
    // still running.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (ProcessesMentioning(text).empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return ProcessesMentioning(text);
}

std::string LastLine(const std::string& text)
{
    std::string trimmed = text;
    // All trailing line breaks are stripped first, so "a\nb\n\n" gives "b"; a text with no line
    // break comes back whole.
    while (!trimmed.empty() && trimmed.back() == '\n')
        trimmed.pop_back();
    const auto newline = trimmed.rfind('\n');
    return newline == std::string::npos ? trimmed : trimmed.substr(newline + 1);
}

std::string CommandOutput(const std::string& command, int* exitCode)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    const int status = pclose(pipe);
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each '\n'; a final line break adds no empty line, but a blank line in the
    // middle stays as "".
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

double MediaSeconds(const std::string& path)
{
    const std::string text = CommandOutput("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                           ShellQuoted("file:" + path) + " 2>/dev/null");
    // The "file:" prefix makes ffprobe read a name starting with '-' as a path; errors go to
    // /dev/null, so empty output means -1.
    return text.empty() ? -1 : std::atof(text.c_str());
}

std::vector<std::string> ConversionArguments(const std::string& input, const std::vector<std::string>& options,
                                             const std::string& output)
{
    // -y makes reruns overwrite outputs left by earlier runs; options sit between the input and
    // the output, so ffmpeg applies them to the output.
    std::vector<std::string> arguments = {"-y", "-i", input};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(output);
    return arguments;
}

}  // namespace encoder_test
