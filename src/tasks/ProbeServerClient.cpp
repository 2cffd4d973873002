/*
 * Probes one file at a time through a long-lived encoder server, falling back to a "-i" run. Probe
 * calls EnsureServer to start and check a greeted server, then Ask sends the path and reads a
 * header line and the report. ReadLine and ReadBytes take their bytes from pending_, which
 * ReadMore fills slice by slice until a deadline. Every failure goes through DropServer, which
 * also empties pending_, so bytes of one server never mix with the next. serverRefused_ and
 * failuresInARow_ decide when servers stop being tried.
 */
#include "tasks/ProbeServerClient.h"

#include <charconv>
#include <utility>

namespace {

const char kServerSwitch[] = "--probe-server";
const char kGreeting[] = "vencore probe-server 1";
const char kReportWord[] = "report ";

// A header line is a few dozen bytes; a longer one is not an answer of ours.
constexpr std::size_t kMaxHeaderLength = 64;
// As for a "-i" probe: a report is a few lines, a bigger one is an encoder gone wrong.
constexpr std::size_t kMaxReportBytes = 1 << 20;

// Reads "<status> <length>" after the word; false for anything else.
bool ParseHeader(const std::string& line, std::size_t& length)
{
    // "report 0 1234" gives length 1234; "report 0 1234 " (trailing blank) or "report 0 2000000"
    // (over the limit) gives false. The status is checked for form only.
    const std::string word = kReportWord;
    if (line.compare(0, word.size(), word) != 0)
        return false;
    const char* at = line.data() + word.size();
    const char* end = line.data() + line.size();
    int status = 0;
    auto [afterStatus, statusError] = std::from_chars(at, end, status);
    // End is tested before the dereference, so "report 7" fails without reading past the text.
    if (statusError != std::errc() || afterStatus == end || *afterStatus != ' ')
        return false;
    auto [afterLength, lengthError] = std::from_chars(afterStatus + 1, end, length);
    return lengthError == std::errc() && afterLength == end && length <= kMaxReportBytes;
}

}  // namespace

ProbeServerClient::ProbeServerClient(std::string encoderPath, ProbeLimits limits, ServerFactory makeServer)
    : encoderPath_(std::move(encoderPath)), limits_(std::move(limits)), makeServer_(std::move(makeServer))
{
}

ProbeServerClient::~ProbeServerClient() = default;

ProbeOutput ProbeServerClient::Probe(const std::string& inputPath)
{
    if (aborted_)
        return {};
    // A name with a NUL in it cannot be sent; no file has one, and "-i" gives its answer.
    if (inputPath.find('\0') == std::string::npos && EnsureServer()) {
        std::string report;
        switch (Ask(inputPath, report)) {
        case Answer::Done:
            ++counts_.serverReports;
            // A good answer ends the run of failures: fail, fail, success, fail counts as one.
            failuresInARow_ = 0;
            // Output beyond the frame is out of turn: the next file gets a new server.
            if (!pending_.empty())
                DropServer();
            // Started, not timed out, with the report text.
            return {true, false, std::move(report)};
        case Answer::TimedOut:
            // Asking again through "-i" would hang as long once more.
            ++counts_.givenUp;
            DropServer();
            return {true, true, std::string()};
        case Answer::Failed:
            DropServer();
            // With kMaxServerFailures at 3, the third failure in a row turns server mode off for
            // good.
            if (++failuresInARow_ >= kMaxServerFailures)
                serverRefused_ = true;
            break;
        // Empty output means not started, as for an aborted client.
        case Answer::Aborted: DropServer(); return {};
        }
    }
    // An abort that came while the server failed keeps the "-i" probe from starting.
    if (aborted_)
        return {};
    ++counts_.fallbackProbes;
    return ProbeThroughInputOption(encoderPath_, inputPath, limits_, aborted_);
}

bool ProbeServerClient::EnsureServer()
{
    if (server_)
        return true;
    if (serverRefused_ || aborted_)
        return false;
    server_ = makeServer_();
    // Counted even when the factory gives nothing or the start fails.
    ++counts_.serverStarts;
    if (!server_ || !server_->Start(encoderPath_, {kServerSwitch})) {
        server_.reset();
        // A server that cannot start is not tried again.
        serverRefused_ = true;
        return false;
    }
    pending_.clear();
    // An encoder without the mode says something else first (its usage error) or nothing.
    std::string greeting;
    // The greeting gets one full time limit of its own.
    const auto deadline = limits_.now() + limits_.timeout;
    const Answer answer = ReadLine(greeting, kMaxHeaderLength, deadline);
    if (answer == Answer::Aborted) {
        // Not marked refused: an abort says nothing about the encoder.
        DropServer();
        return false;
    }
    if (answer != Answer::Done || greeting != kGreeting) {
        DropServer();
        serverRefused_ = true;
        return false;
    }
    return true;
}

ProbeServerClient::Answer ProbeServerClient::Ask(const std::string& inputPath, std::string& report)
{
    // One deadline covers both the header and the report bytes.
    const auto deadline = limits_.now() + limits_.timeout;
    std::string request = inputPath;
    // The path ends at the NUL, which is why names holding one are never sent.
    request += '\0';
    if (!server_->Write(request, static_cast<int>(limits_.timeout.count())))
        return Answer::Failed;
    std::string header;
    const Answer headerAnswer = ReadLine(header, kMaxHeaderLength, deadline);
    // TimedOut, Failed and Aborted pass up unchanged.
    if (headerAnswer != Answer::Done)
        return headerAnswer;
    std::size_t length = 0;
    if (!ParseHeader(header, length))
        return Answer::Failed;
    return ReadBytes(length, report, deadline);
}

ProbeServerClient::Answer ProbeServerClient::ReadLine(std::string& line, std::size_t maxLength,
                                                      std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            // With maxLength 64, a line of exactly 64 bytes passes; a newline at index 70 fails.
            if (end > maxLength)
                return Answer::Failed;
            line = pending_.substr(0, end);
            // Bytes after the newline stay in pending_ for the next read.
            pending_.erase(0, end + 1);
            return Answer::Done;
        }
        // No newline yet but already too long: fails without waiting for more.
        if (pending_.size() > maxLength)
            return Answer::Failed;
        const Answer more = ReadMore(deadline);
        if (more != Answer::Done)
            return more;
    }
}

ProbeServerClient::Answer ProbeServerClient::ReadBytes(std::size_t count, std::string& bytes,
                                                       std::chrono::steady_clock::time_point deadline)
{
    // Extra bytes beyond count stay in pending_, where Probe sees them as output out of turn.
    while (pending_.size() < count) {
        const Answer more = ReadMore(deadline);
        if (more != Answer::Done)
            return more;
    }
    bytes = pending_.substr(0, count);
    pending_.erase(0, count);
    return Answer::Done;
}

ProbeServerClient::Answer ProbeServerClient::ReadMore(std::chrono::steady_clock::time_point deadline)
{
    char buffer[4096];
    for (;;) {
        // Abort is checked before the deadline, so an abort reports Aborted even past the limit.
        if (aborted_)
            return Answer::Aborted;
        if (limits_.now() >= deadline)
            return Answer::TimedOut;
        // Waits at most one slice; a slice with nothing read loops back to the abort and deadline
        // checks.
        const int got = server_->Read(buffer, static_cast<int>(sizeof buffer), limits_.sliceMs);
        if (got == ProbeServerProcess::ReadEnded)
            return Answer::Failed;
        if (got > 0) {
            pending_.append(buffer, static_cast<std::size_t>(got));
            return Answer::Done;
        }
    }
}

void ProbeServerClient::DropServer()
{
    if (server_) {
        server_->Terminate();
        // Waiting after Terminate lets the process end before a new server starts.
        server_->Wait();
        server_.reset();
    }
    pending_.clear();
}
