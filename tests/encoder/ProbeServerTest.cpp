// vencore.dll --probe-server against "-i": one process serves many files, and each
// framed report is byte for byte what "-i" prints for the same file, with the same exit
// status, whatever the file is or is called.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "encoder/AdapterRunner.h"
#include "encoder/ProbeCases.h"

namespace encoder_test {
namespace {

const std::string kGreeting = "vencore probe-server 1\n";

struct ServerRun {
    int exitCode = -1;
    std::string output;
};

// Starts the probe server, writes `input` to it and closes its input, and reads all it
// prints until it ends (at most a minute; then the output says so).
ServerRun RunServer(const std::string& input)
{
    int toServer[2], fromServer[2];
    if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        dup2(toServer[0], STDIN_FILENO);
        dup2(fromServer[1], STDOUT_FILENO);
        execl(VENCORE_PATH, VENCORE_PATH, "--probe-server", static_cast<char*>(nullptr));
        _exit(126);
    }
    close(toServer[0]);
    close(fromServer[1]);

    // Writing and reading go side by side, so that neither pipe can fill up and stall.
    ServerRun run;
    std::size_t written = 0;
    int writeFd = toServer[1];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (;;) {
        if (writeFd >= 0 && written == input.size()) {
            close(writeFd);
            writeFd = -1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            run.output += "(the server did not end within a minute)";
            kill(-pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{fromServer[0], POLLIN, 0}, {writeFd, POLLOUT, 0}};
        if (poll(fds, writeFd >= 0 ? 2 : 1, 1000) <= 0)
            continue;
        if (writeFd >= 0 && (fds[1].revents & (POLLOUT | POLLERR))) {
            const ssize_t sent = write(writeFd, input.data() + written, input.size() - written);
            if (sent < 0) {
                close(writeFd);
                writeFd = -1;
            } else {
                written += static_cast<std::size_t>(sent);
            }
        }
        if (fds[0].revents) {
            char buffer[4096];
            const ssize_t got = read(fromServer[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            run.output.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (writeFd >= 0)
        close(writeFd);
    close(fromServer[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

struct Frame {
    int status = -1;
    std::string report;
};

// Reads the greeting and the frames as a client must: by the lengths in the headers
// alone. Fails the test where the output does not split into exactly that.
std::vector<Frame> SplitFrames(const std::string& output)
{
    std::vector<Frame> frames;
    EXPECT_EQ(output.substr(0, kGreeting.size()), kGreeting);
    std::size_t at = kGreeting.size();
    while (at < output.size()) {
        const std::size_t lineEnd = output.find('\n', at);
        if (lineEnd == std::string::npos) {
            ADD_FAILURE() << "an unfinished header: " << output.substr(at);
            break;
        }
        Frame frame;
        std::size_t length = 0;
        char tail = 0;
        const std::string header = output.substr(at, lineEnd - at);
        if (std::sscanf(header.c_str(), "report %d %zu%c", &frame.status, &length, &tail) != 2) {
            ADD_FAILURE() << "not a frame header: " << header;
            break;
        }
        frame.report = output.substr(lineEnd + 1, length);
        EXPECT_EQ(frame.report.size(), length) << "a frame cut short";
        frames.push_back(frame);
        at = lineEnd + 1 + length;
    }
    return frames;
}

std::string Requests(const std::vector<std::string>& paths)
{
    std::string requests;
    for (const auto& path : paths)
        requests += path + '\0';
    return requests;
}

class ProbeServerReports : public ProbeCaseFixture { };

TEST_F(ProbeServerReports, EachReportIsWhatDashIPrintsForTheSameFile)
{
    const std::vector<std::string> paths = CasePaths();
    const ServerRun run = RunServer(Requests(paths));
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<Frame> frames = SplitFrames(run.output);
    ASSERT_EQ(frames.size(), paths.size()) << run.output;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const AdapterResult classic = RunAdapter({"-i", paths[i]});
        EXPECT_EQ(frames[i].report, classic.output) << "file " << i << ": " << paths[i];
        EXPECT_EQ(frames[i].status, classic.exitCode) << "file " << i << ": " << paths[i];
    }
}

TEST_F(ProbeServerReports, AReportDoesNotDependOnTheFilesBeforeIt)
{
    // The same file first, after every other case, and after itself.
    const std::string clip = Path(kVideoAndAudio);
    std::vector<std::string> paths = {clip};
    for (const auto& path : CasePaths())
        paths.push_back(path);
    paths.push_back(clip);
    paths.push_back(clip);
    const std::vector<Frame> frames = SplitFrames(RunServer(Requests(paths)).output);
    ASSERT_EQ(frames.size(), paths.size());
    EXPECT_EQ(frames.front().report, RunAdapter({"-i", clip}).output);
    EXPECT_EQ(frames[frames.size() - 2].report, frames.front().report);
    EXPECT_EQ(frames.back().report, frames.front().report);
}

TEST_F(ProbeServerReports, InputEndsTheServer)
{
    struct Case {
        const char* name;
        std::string input;
        std::size_t frames;
    };
    const std::string clip = Path(kAudioOnly);
    const Case cases[] = {
        {"no names at all", "", 0},
        {"an unfinished last name is dropped", clip + '\0' + clip, 1},
        {"an empty name is a name", std::string(1, '\0'), 1},
    };
    for (const auto& c : cases) {
        const ServerRun run = RunServer(c.input);
        EXPECT_EQ(run.exitCode, 0) << c.name;
        EXPECT_EQ(SplitFrames(run.output).size(), c.frames) << c.name << "\n" << run.output;
    }
}

TEST_F(ProbeServerReports, TheSwitchIsAModeOnlyAlone)
{
    // With anything beside it the switch is an ordinary argument, and the usage error
    // (exit 2) is what an encoder without the mode gives a caller.
    const AdapterResult result = RunAdapter({"--probe-server", "-x"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.output.find(kGreeting), std::string::npos);
}

}  // namespace
}  // namespace encoder_test
