#include "encoder/ProbeServer.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "encoder/ChildProcess.h"
#include "encoder/InputChecks.h"
#include "encoder/LibavProbe.h"
#include "encoder/ProbeReport.h"

namespace vencore {

namespace {

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// A stop request ends the server at once, also in the middle of a file: it holds nothing
// that must be finished, and the ffprobe it may be running dies with it.
void StopAtOnce()
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
        signal(signalNumber, SIG_DFL);
}

// Appends what arrives next to `pending`; false at the end of the input.
bool ReadMore(int fd, std::string& pending)
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            pending.append(buffer, static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return false;
    }
}

}  // namespace

ProbeOutcome ProbeInProcess(const std::string& input)
{
    // The checks come first, as for "-i": they also keep a named pipe from being opened.
    const std::string unreadable = CheckInputReadable(input);
    if (!unreadable.empty())
        return {1, unreadable + "\n"};
    if (auto sections = ReadProbeSections(input))
        return {0, FormatProbeReport(input, *sections)};
    return ProbeWithFfprobe(input);
}

std::string ProbeFrame(const ProbeOutcome& outcome)
{
    return "report " + std::to_string(outcome.status) + " " + std::to_string(outcome.text.size()) + "\n" + outcome.text;
}

int RunProbeServer(int inputFd, int outputFd)
{
    StopAtOnce();
    SilenceLibavMessages();
    if (!WriteAll(outputFd, kProbeServerGreeting))
        return 1;
    std::string pending;
    for (;;) {
        const auto end = pending.find('\0');
        if (end == std::string::npos) {
            if (!ReadMore(inputFd, pending))
                return 0;
            continue;
        }
        const std::string input = pending.substr(0, end);
        pending.erase(0, end + 1);
        if (!WriteAll(outputFd, ProbeFrame(ProbeInProcess(input))))
            return 1;
    }
}

}  // namespace vencore
