/*
 * Runs external programs for the profile tests and reads back what they wrote. RunProgram finds a
 * program through PATH and spawns it, with standard input from /dev/null and standard output and
 * error both sent to a log file that is truncated first, then waits for it. RunEncoder builds the
 * conversion's command line, splits it into arguments and runs it. ProbeWithFfprobe runs ffprobe
 * with bare key=value output and parses that into a ProbedFile. Both read their results back from
 * the log file, so each run overwrites the previous log.
 */
#include "profiles/EncoderRun.h"

#include "platform/CommandLine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

// The child gets this process's environment, including the PATH used to find the program.
extern char** environ;

int RunProgram(const std::vector<std::string>& arguments, const std::string& logFile)
{
    // The pointers point into `arguments`, which outlives the spawn; the trailing null ends the
    // list.
    std::vector<char*> argv;
    for (const std::string& arg : arguments)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Descriptor 2 is made a copy of the log only after the log is opened as standard output, so
    // error text lands in the same file.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns -1, the same value as EncoderResult's default exit code.
    if (spawnError != 0)
        return -1;
    int status = 0;
    // waitpid is called again until it reports the child.
    while (waitpid(pid, &status, 0) < 0) { }
    // A normal exit gives its status. A child killed by signal s gives 128 + s, so a kill by 9
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

std::string ReadText(const std::string& path)
{
    // Binary mode reads the bytes as written; a missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

EncoderResult RunEncoder(const std::string& encoder, const std::string& input, const std::string& options,
                         const std::string& output, const std::string& logFile)
{
    // The options carry their own leading space. For example, options " -s 640x480" give " -y -i
    // <input> -s 640x480 <output>", with both paths quoted.
    const std::string commandLine = " -y -i " + QuoteArgument(input) + options + " " + QuoteArgument(output);
    std::vector<std::string> arguments = {encoder};
    for (const std::string& arg : SplitCommandLine(commandLine))
        arguments.push_back(arg);
    EncoderResult result;
    result.exitCode = RunProgram(arguments, logFile);
    // The log is read even when the exit code is nonzero, so a failure's messages are kept.
    result.output = ReadText(logFile);
    return result;
}

ProbedFile ProbeWithFfprobe(const std::string& path, const std::string& logFile)
{
    ProbedFile probed;
    // -v error limits ffprobe's own messages to errors, and noprint_wrappers drops the section
    // headers, so each line is one key=value.
    RunProgram({"ffprobe", "-v", "error", "-show_entries",
                "format=format_name:stream=codec_type,codec_name,width,height,sample_aspect_ratio,r_frame_rate", "-of",
                "default=noprint_wrappers=1", path},
               logFile);
    std::istringstream lines(ReadText(logFile));
    std::string line, codec;
    bool firstVideo = false;  // the lines that follow belong to the first video stream
    auto valueOf = [&line](const char* key) {
        const std::string prefix = std::string(key) + "=";
        return line.rfind(prefix, 0) == 0 ? std::optional<std::string>(line.substr(prefix.size())) : std::nullopt;
    };
    // Within a stream the loop expects codec_name before codec_type. It keeps the name and files
    // it under video or audio when the type line comes.
    while (std::getline(lines, line)) {
        if (const auto name = valueOf("codec_name")) {
            codec = *name;
            firstVideo = false;
        } else if (line == "codec_type=video") {
            probed.videoCodecs.push_back(codec);
            // Only the first video stream turns this on, and the next codec_name turns it off, so
            // the sizes and rates of later streams are skipped.
            firstVideo = probed.videoCodecs.size() == 1;
        } else if (line == "codec_type=audio") {
            probed.audioCodecs.push_back(codec);
        } else if (const auto format = valueOf("format_name")) {
            probed.formatName = *format;
        } else if (!firstVideo) {
            continue;
        } else if (const auto width = valueOf("width")) {
            // atoi gives 0 for text that is not a number.
            probed.width = std::atoi(width->c_str());
        } else if (const auto height = valueOf("height")) {
            probed.height = std::atoi(height->c_str());
        } else if (const auto aspect = valueOf("sample_aspect_ratio")) {
            probed.sampleAspect = *aspect;
        } else if (const auto rate = valueOf("r_frame_rate")) {
            probed.frameRate = *rate;
        }
    }
    return probed;
}
