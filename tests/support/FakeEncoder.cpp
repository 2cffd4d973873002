// fake_encoder: a stand-in for the encoder program in tests. It does what a small
// script says, so that a test can give the probe and the run exact output, delays
// and exit codes.
//
// Where the script comes from (the first that applies):
//   1. a first argument "--fake-script=<file>" (taken away before anything else
//      sees the arguments);
//   2. the environment variable FAKE_ENCODER_SCRIPT;
//   3. the file "<path of this program>.script", so that a copy of this program
//      named vencore.dll in a test's program directory finds vencore.dll.script.
// Without a script it prints a usage line on standard error and exits with 2.
//
// When the environment variable FAKE_ENCODER_ARGS_LOG names a file, every run first
// appends its arguments to that file (format of log-args below).
//
// Script lines (one command a line; empty lines and lines starting with # are
// skipped; an unknown command exits with 2):
//   print <text>        writes <text> to standard output at once. Escapes: \n \r \t
//                       \\ and \xHH; nothing else is added (no line end).
//   eprint <text>       the same on standard error.
//   print-arg <n>       writes argument n (1 = first after the program name).
//   print-pid           writes "pid <own process id>\n".
//   sleep <ms>          waits that many milliseconds.
//   spawn-child         starts a child process in the same process group that keeps
//                       standard output and error open and sleeps for a long time;
//                       prints "child <pid>\n" so that the test knows it.
//   record-args <file>  writes the arguments to <file>, replacing it (format below).
//   log-args <file>     appends the arguments to <file> (format below).
//   write-partial <text> writes <text> (escapes as for print) to the name a real
//                       encoder writes its output under until it succeeds:
//                       PartialOutputName(last argument).
//   exit <code>         ends with that exit code. The end of the script exits with 0.
//   raise <signal>      ends killed by that signal number, as a crash would.
//   hang                sleeps until killed.
//
// Argument file format: a line "argc <n>", then each argument on its own line with
// "\" written as "\\" and a line break as "\n", so every argument is one line.
#include "common/PartialOutputName.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

void WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void SleepMs(long ms)
{
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) { }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case 'x':
            if (i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
                out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
                i += 2;
                break;
            }
            out += "\\x";
            break;
        default: out += '\\'; out += next;
        }
    }
    return out;
}

std::string ArgumentRecord(const std::vector<std::string>& args)
{
    std::string out = "argc " + std::to_string(args.size()) + "\n";
    for (const std::string& arg : args) {
        for (char c : arg) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
        out += '\n';
    }
    return out;
}

bool WriteArguments(const std::string& file, const std::vector<std::string>& args, bool append)
{
    std::ofstream out(file, append ? std::ios::app | std::ios::binary : std::ios::binary);
    out << ArgumentRecord(args);
    return static_cast<bool>(out);
}

void SpawnChild()
{
    const pid_t pid = fork();
    if (pid == 0) {
        // Stays in our process group and keeps our output open, like a helper
        // process of a real encoder would.
        for (;;)
            SleepMs(100000);
    }
    if (pid > 0)
        WriteAll(STDOUT_FILENO, "child " + std::to_string(pid) + "\n");
}

[[noreturn]] void Fail(const std::string& message)
{
    WriteAll(STDERR_FILENO, "fake_encoder: " + message + "\n");
    std::exit(2);
}

std::string FindScript(std::vector<std::string>& args, const char* programPath)
{
    const std::string option = "--fake-script=";
    if (!args.empty() && args[0].rfind(option, 0) == 0) {
        std::string path = args[0].substr(option.size());
        args.erase(args.begin());
        return path;
    }
    if (const char* fromEnvironment = std::getenv("FAKE_ENCODER_SCRIPT"))
        return fromEnvironment;
    const std::string beside = std::string(programPath) + ".script";
    if (access(beside.c_str(), R_OK) == 0)
        return beside;
    return std::string();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string scriptPath = FindScript(args, argv[0]);

    if (const char* log = std::getenv("FAKE_ENCODER_ARGS_LOG"))
        WriteArguments(log, args, true);

    if (scriptPath.empty())
        Fail("no script (set FAKE_ENCODER_SCRIPT or pass --fake-script=<file>)");
    std::ifstream script(scriptPath, std::ios::binary);
    if (!script)
        Fail("cannot read script " + scriptPath);

    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t blank = line.find(' ');
        const std::string command = line.substr(0, blank);
        const std::string rest = blank == std::string::npos ? std::string() : line.substr(blank + 1);

        if (command == "print") {
            WriteAll(STDOUT_FILENO, Unescape(rest));
        } else if (command == "eprint") {
            WriteAll(STDERR_FILENO, Unescape(rest));
        } else if (command == "print-arg") {
            const long n = std::strtol(rest.c_str(), nullptr, 10);
            if (n >= 1 && static_cast<std::size_t>(n) <= args.size())
                WriteAll(STDOUT_FILENO, args[static_cast<std::size_t>(n) - 1]);
        } else if (command == "print-pid") {
            WriteAll(STDOUT_FILENO, "pid " + std::to_string(getpid()) + "\n");
        } else if (command == "sleep") {
            SleepMs(std::strtol(rest.c_str(), nullptr, 10));
        } else if (command == "spawn-child") {
            SpawnChild();
        } else if (command == "record-args") {
            if (!WriteArguments(rest, args, false))
                Fail("cannot write " + rest);
        } else if (command == "log-args") {
            if (!WriteArguments(rest, args, true))
                Fail("cannot write " + rest);
        } else if (command == "write-partial") {
            const std::string partial = args.empty() ? std::string() : PartialOutputName(args.back());
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << Unescape(rest);
            if (!out)
                Fail("cannot write " + partial);
        } else if (command == "exit") {
            return static_cast<int>(std::strtol(rest.c_str(), nullptr, 10));
        } else if (command == "raise") {
            const int signalNumber = static_cast<int>(std::strtol(rest.c_str(), nullptr, 10));
            std::signal(signalNumber, SIG_DFL);
            std::raise(signalNumber);
            Fail("still alive after signal " + rest);
        } else if (command == "hang") {
            for (;;)
                SleepMs(100000);
        } else {
            Fail("unknown script command: " + command);
        }
    }
    return 0;
}
