/*
 * Probes one input by running ffprobe as a child process. The input is checked first, then
 * ffprobe's key=value output goes to ProbeReport to build the report. When the file cannot be
 * read, ffprobe's error text supplies the reason. RunProbe prints the outcome in one write and
 * returns its status.
 */
#include "encoder/Probe.h"

#include "encoder/ChildProcess.h"
#include "encoder/ConsoleOutput.h"
#include "encoder/InputChecks.h"
#include "encoder/ProbeReport.h"

namespace vencore {

namespace {

// Returns the last line that is not blank, without its trailing blanks: "a\nerr: x\n\n" gives
// "err: x".
std::string LastLine(const std::string& text)
{
    auto end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos)
        return {};
    const auto start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace

ProbeOutcome ProbeWithFfprobe(const std::string& input)
{
    const std::string unreadable = CheckInputReadable(input);
    if (!unreadable.empty())
        return {1, unreadable + "\n"};

    std::string error;
    auto probe = ChildProcess::Start(ProbeCommand(input), error);
    if (!probe)
        return {3, error + "\n"};
    std::string output, messages;
    probe->Pump({[&](const std::string& text) { output += text; }, [&](const std::string& text) { messages += text; },
                 nullptr, -1});
    const auto ending = probe->Wait();
    if (!ending.succeeded()) {
        std::string reason = WithoutFilePrefix(LastLine(messages), input);
        // ffprobe failed without printing a reason, so the reason is built from how the process
        // ended.
        if (reason.empty())
            reason = input + ": cannot be read (" + DescribeEnding("ffprobe", ending) + ")";
        return {1, reason + "\n"};
    }
    return {0, FormatProbeReport(input, ParseProbeSections(output))};
}

int RunProbe(const std::string& input)
{
    const ProbeOutcome outcome = ProbeWithFfprobe(input);
    WriteOutput(outcome.text);
    return outcome.status;
}

}  // namespace vencore
