#include "encoder/Conversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>

#include "common/PartialOutputName.h"
#include "encoder/ChildProcess.h"
#include "encoder/ConsoleOutput.h"
#include "encoder/EncoderLog.h"
#include "encoder/InputChecks.h"
#include "encoder/OptionTranslation.h"
#include "encoder/OutputContainer.h"
#include "encoder/OutputPlacement.h"
#include "encoder/ProfileOptionGuard.h"
#include "encoder/ProgressReport.h"
#include "encoder/TimeValue.h"
#include "encoder/WrittenMedia.h"

namespace vencore {

namespace {

using Clock = std::chrono::steady_clock;

// The caller expects a progress line at least every half second, also while ffmpeg is
// still opening the input or seeking and has nothing to report. ffmpeg reports every
// quarter second while it outputs frames; when it has been silent this long, the last
// report is repeated. Checked every kIdleCheckMs, so the gap stays below half a second.
constexpr auto kReportInterval = std::chrono::milliseconds(400);
constexpr int kIdleCheckMs = 50;
constexpr const char* kEncoderReportPeriod = "0.25";
constexpr std::size_t kKeptMessageLines = 30;
// A length this close to the requested one is that length: containers round to their own
// frame and sample grid, and ffmpeg's last report gives the time of the last packet it
// wrote, short of the end by that packet's length.
constexpr double kRequestedLengthTolerance = 0.1;

// The names go to ffmpeg as "file:" URLs: a name beginning with "-" is then no option,
// and a name holding ":" is no protocol.
std::string AsFileUrl(const std::string& path)
{
    return "file:" + path;
}

// ffmpeg writes the partial file, which is the adapter's own and may be replaced; whether
// the output itself may be replaced is decided when the finished file is moved there.
std::vector<std::string> EncoderCommand(const ConversionRequest& request, const TranslatedOptions& options,
                                        const std::string& muxer, const std::string& partial)
{
    // The info lines are read for the input's length only (see EncoderLog.h).
    std::vector<std::string> command = {"ffmpeg",        "-hide_banner",       "-nostdin",  "-nostats",
                                        "-loglevel",     "level+info",         "-progress", "pipe:1",
                                        "-stats_period", kEncoderReportPeriod, "-y"};
    // Before the input, -ss seeks fast; ffmpeg then decodes from the key frame before the
    // start and drops what lies before it, so the output begins exactly there.
    if (options.startSeconds)
        command.insert(command.end(), {"-ss", FormatSecondsArgument(*options.startSeconds)});
    command.insert(command.end(), {"-i", AsFileUrl(request.input)});
    // The container is named, never guessed from the name; a profile's own -f (or -target)
    // comes later and wins, and is a single-file muxer too.
    command.insert(command.end(), {"-f", muxer});
    command.insert(command.end(), options.outputArguments.begin(), options.outputArguments.end());
    if (options.lengthSeconds)
        command.insert(command.end(), {"-t", FormatSecondsArgument(*options.lengthSeconds)});
    command.push_back(AsFileUrl(partial));
    return command;
}

// Keeps the last lines of ffmpeg's messages, as "-loglevel error" shows them: on failure
// they are the last lines printed. Notes the input's length on the way.
class MessageTail {
public:
    void Add(const std::string& text)
    {
        pending_ += text;
        for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
            Keep(pending_.substr(0, end));
            pending_.erase(0, end + 1);
        }
    }
    std::optional<double> InputSeconds() const { return inputSeconds_; }
    std::string Text(const ConversionRequest& request)
    {
        if (!pending_.empty())
            Keep(pending_);
        pending_.clear();
        const std::string partial = AsFileUrl(PartialOutputName(request.output));
        std::string text;
        for (auto line : lines_) {
            for (auto at = line.find(partial); at != std::string::npos;
                 at = line.find(partial, at + request.output.size()))
                line.replace(at, partial.size(), request.output);
            text += WithoutFilePrefix(line, request.input) + "\n";
        }
        return text;
    }

private:
    void Keep(std::string text)
    {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const EncoderLogLine line = ReadEncoderLogLine(text);
        if (!inputSeconds_)
            inputSeconds_ = InputDurationFrom(line);
        if (!line.shown || line.text.empty())
            return;
        lines_.push_back(line.text);
        if (lines_.size() > kKeptMessageLines)
            lines_.pop_front();
    }
    std::string pending_;
    std::deque<std::string> lines_;
    std::optional<double> inputSeconds_;
};

bool IsRegularFile(const std::string& path)
{
    struct stat info { };
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat info { };
    return lstat(path.c_str(), &info) == 0;
}

std::string NothingEncodedMessage(const TranslatedOptions& options)
{
    if (options.lengthSeconds && *options.lengthSeconds <= 0)
        return "Nothing was encoded: the length is 0.\n";
    if (options.startSeconds)
        return "Nothing was encoded: the start (" + FormatSecondsArgument(*options.startSeconds) +
            " s) is at or beyond the end of the input.\n";
    return "Nothing was encoded: the output holds no frame.\n";
}

// The length the run was asked for: from the start to the input's end, or the "-t" length
// where that ends sooner. Unknown where ffmpeg knows no length for the input and no "-t"
// was given.
std::optional<double> RequestedSeconds(const TranslatedOptions& options, std::optional<double> inputSeconds)
{
    std::optional<double> remaining;
    if (inputSeconds)
        remaining = std::max(0.0, *inputSeconds - options.startSeconds.value_or(0));
    if (options.lengthSeconds && (!remaining || *options.lengthSeconds < *remaining))
        return options.lengthSeconds;
    return remaining;
}

bool IsRequestedLength(double seconds, std::optional<double> requested)
{
    return requested && *requested > 0 && std::fabs(seconds - *requested) <= kRequestedLengthTolerance;
}

// The length the final report gives when ffmpeg's last report fell short of the requested
// one: what the file holds. The last report (the time of the last packet muxed) lags the
// end by the frames an encoder reorders, several tenths of a second at a low frame rate.
std::string OneDecimal(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds);
    return text;
}

std::string RunawayMessage(double reachedSeconds, double requestedSeconds)
{
    return "The conversion was stopped: the output ran past the expected length (" + OneDecimal(reachedSeconds) +
        " s of " + OneDecimal(requestedSeconds) + " s).\n";
}

long long WrittenMicroseconds(const WrittenMedia& media, std::optional<double> requested,
                              long long reportedMicroseconds)
{
    if (!media.seconds)
        return reportedMicroseconds;
    const double seconds = IsRequestedLength(*media.seconds, requested) ? *requested : *media.seconds;
    return std::llround(seconds * 1e6);
}

}  // namespace

int RunConversion(const ConversionRequest& request)
{
    const TranslatedOptions options = TranslateOptions(request.options);
    if (!options.error.empty()) {
        WriteOutput(options.error + "\n");
        return options.notAllowed ? kNotAllowedExitStatus : 2;
    }
    const std::string type = OutputTypeOf(request.output);
    const std::optional<std::string> muxer = MuxerForType(type);
    if (!muxer) {
        WriteOutput(OutputTypeNotAllowed(type) + "\n");
        return kNotAllowedExitStatus;
    }
    const std::string partial = PartialOutputName(request.output);
    for (const std::string& problem :
         {CheckInputReadable(request.input), CheckOutputWritable(request.input, request.output),
          CheckOutputWritable(request.input, partial)}) {
        if (!problem.empty()) {
            WriteOutput(problem + "\n");
            return 1;
        }
    }
    if (!request.overwrite && Exists(request.output)) {
        WriteOutput(AlreadyExistsMessage(request.output) + "\n");
        return 1;
    }

    // The header names no file: the caller looks for the first "time" in what it reads, and
    // a file name could hold that word.
    std::string header = "Output #0, " + (type.empty() ? std::string("unknown") : type) + ", encoder options:";
    for (const auto& argument : options.outputArguments)
        header += " " + argument;
    WriteOutput(header + "\n");

    std::string error;
    auto encoder = ChildProcess::Start(EncoderCommand(request, options, *muxer, partial), error);
    if (!encoder) {
        WriteOutput(error + "\n");
        return 3;
    }
    ProgressParser parser;
    ProgressState latest;  // as ffmpeg reported it
    ProgressState shown;   // as it was printed: its time kept in order
    ReportedTime reportedTime;
    std::string runaway;  // the reason, once the output ran past its length and was stopped
    MessageTail messages;
    auto lastReport = Clock::now();
    auto report = [&](const ProgressState& state) {
        WriteOutput(FormatProgressLine(state, false));
        lastReport = Clock::now();
    };
    ChildProcess::Handlers handlers;
    handlers.onOutput = [&](const std::string& text) {
        for (const auto& state : parser.Feed(text)) {
            latest = state;
            const std::optional<double> requested = RequestedSeconds(options, messages.InputSeconds());
            const double reached = state.outputMicroseconds / 1e6;
            if (const auto limit = RunawayLimitSeconds(requested); limit && runaway.empty() && reached > *limit) {
                runaway = RunawayMessage(reached, *requested);
                encoder->Kill();
            }
            shown = state;
            shown.outputMicroseconds = reportedTime.Next(state.outputMicroseconds, requested);
            if (!state.ended && runaway.empty())
                report(shown);  // the last report is printed as the final line below
        }
    };
    handlers.onError = [&](const std::string& text) { messages.Add(text); };
    handlers.onIdle = [&] {
        if (Clock::now() - lastReport >= kReportInterval)
            report(shown);
    };
    handlers.idleMs = kIdleCheckMs;
    encoder->Pump(handlers);
    const auto ending = encoder->Wait();

    // Whatever ends here without success leaves no partial file behind.
    auto fail = [&](const std::string& text, int status) {
        RemovePartialOutputFiles(request.output);
        WriteOutput(text);
        return status;
    };
    auto stopped = [&] {
        const int stopSignal = StopSignalReceived();
        return fail(messages.Text(request) + "Conversion stopped by signal " + std::to_string(stopSignal) + ".\n",
                    128 + stopSignal);
    };
    if (StopSignalReceived())
        return stopped();
    if (!runaway.empty())
        return fail(messages.Text(request) + runaway, 1);
    if (!ending.succeeded() || !IsRegularFile(partial)) {
        std::string failure = messages.Text(request);
        if (!ending.known)
            failure += "The end of ffmpeg is unknown: its exit status was lost.\n";
        else if (ending.bySignal)
            failure += "ffmpeg was ended by signal " + std::to_string(ending.code) + ".\n";
        else if (failure.empty())
            failure = ending.code == 0 ? "ffmpeg wrote no output file.\n"
                                       : "ffmpeg ended with status " + std::to_string(ending.code) + ".\n";
        return fail(failure, 1);
    }

    // Where ffmpeg's last report reached the requested length, the output holds it; only
    // where it did not is the file read back, for its length and whether it holds anything.
    const std::optional<double> requested = RequestedSeconds(options, messages.InputSeconds());
    if (latest.outputMicroseconds > 0 && IsRequestedLength(latest.outputMicroseconds / 1e6, requested)) {
        latest.outputMicroseconds = std::llround(*requested * 1e6);
    } else {
        const WrittenMedia written = InspectWrittenMedia(partial);
        if (StopSignalReceived())
            return stopped();
        const bool empty = written.readable ? !written.holdsAPacket : latest.outputMicroseconds <= 0;
        if (empty)
            return fail(messages.Text(request) + NothingEncodedMessage(options), 1);
        latest.outputMicroseconds = WrittenMicroseconds(written, requested, latest.outputMicroseconds);
    }

    if (const std::string problem = MoveIntoPlace(partial, request.output, request.overwrite); !problem.empty())
        return fail(messages.Text(request) + problem + "\n", 1);
    // The final time never falls behind a time reported before.
    latest.outputMicroseconds = std::max(latest.outputMicroseconds, reportedTime.Last());
    WriteOutput(messages.Text(request) + FormatProgressLine(latest, true) + "Conversion complete: " +
                std::to_string(latest.frame) + " frames, " + FormatCentiseconds(latest.outputMicroseconds) + " s, " +
                std::to_string(latest.sizeBytes / 1024) + "kB written.\n");
    return 0;
}

}  // namespace vencore
