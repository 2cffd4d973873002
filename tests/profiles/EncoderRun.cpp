#include "profiles/EncoderRun.h"

#include "platform/CommandLine.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

int RunProgram(const std::vector<std::string>& arguments, const std::string& logFile)
{
    std::vector<char*> argv;
    for (const std::string& arg : arguments)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawnError = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawnError != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

EncoderResult RunEncoder(const std::string& encoder, const std::string& input, const std::string& options,
                         const std::string& output, const std::string& logFile)
{
    const std::string commandLine =
        " -y -i " + QuoteArgument(input) + options + " " + QuoteArgument(output);
    std::vector<std::string> arguments = {encoder};
    for (const std::string& arg : SplitCommandLine(commandLine))
        arguments.push_back(arg);
    EncoderResult result;
    result.exitCode = RunProgram(arguments, logFile);
    result.output = ReadText(logFile);
    return result;
}

ProbedFile ProbeWithFfprobe(const std::string& path, const std::string& logFile)
{
    ProbedFile probed;
    RunProgram({"ffprobe", "-v", "error", "-show_entries", "format=format_name:stream=codec_type,codec_name", "-of",
                "default=noprint_wrappers=1", path},
               logFile);
    std::istringstream lines(ReadText(logFile));
    std::string line, codec;
    while (std::getline(lines, line)) {
        if (line.rfind("codec_name=", 0) == 0)
            codec = line.substr(11);
        else if (line == "codec_type=video")
            probed.videoCodecs.push_back(codec);
        else if (line == "codec_type=audio")
            probed.audioCodecs.push_back(codec);
        else if (line.rfind("format_name=", 0) == 0)
            probed.formatName = line.substr(12);
    }
    return probed;
}
