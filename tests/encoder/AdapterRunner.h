#pragma once

// Starts vencore.dll the way the main program does: in a process group of its own, with
// standard output and error on one pipe, and reads what it prints.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace encoder_test {

class RunningAdapter {
public:
    // extraEnvironment entries ("NAME=value") replace those of the test's environment.
    explicit RunningAdapter(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment = {});
    ~RunningAdapter();

    pid_t pid() const { return pid_; }

    // Reads until the output so far satisfies the predicate or the pipe ends; false when
    // the limit passed first (the test then fails instead of hanging).
    bool ReadUntil(const std::function<bool(const std::string&)>& done,
                   std::chrono::seconds limit = std::chrono::seconds(60));
    // Reads until the pipe ends; false when the limit passed first.
    bool ReadToEnd(std::chrono::seconds limit = std::chrono::seconds(60));
    // Waits for the adapter's end and gives its exit status, or 128 + signal.
    int Wait();

    const std::string& output() const { return output_; }
    // Each read as it arrived, as the main program would see it.
    const std::vector<std::string>& reads() const { return reads_; }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    bool ended_ = false;
    bool waited_ = false;
    int status_ = -1;
    std::string output_;
    std::vector<std::string> reads_;
};

struct AdapterResult {
    int exitCode = -1;
    std::string output;
    std::vector<std::string> reads;
};

// Runs the adapter to its end (failing the test if it takes more than a minute).
AdapterResult RunAdapter(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {});

// Processes whose command line holds the text (the test's unique output paths).
std::vector<pid_t> ProcessesMentioning(const std::string& text);

// The same, after giving dying ones up to ten seconds to go.
std::vector<pid_t> SurvivorsMentioning(const std::string& text);

// The last line of a text, without its line break.
std::string LastLine(const std::string& text);

// Runs a shell command and gives its standard output (for ffmpeg and ffprobe checks).
std::string CommandOutput(const std::string& command, int* exitCode = nullptr);

// Quotes a text for the shell.
std::string ShellQuoted(const std::string& text);

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);

// The length of a media file in seconds, as ffprobe reads it; -1 when it cannot.
double MediaSeconds(const std::string& path);

// The adapter's arguments for converting `input` with profile `options` into `output`.
std::vector<std::string> ConversionArguments(const std::string& input, const std::vector<std::string>& options,
                                             const std::string& output);

}  // namespace encoder_test
