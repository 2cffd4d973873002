// The probe queue's client of the encoder's probe server: with the real vencore.dll every
// file gets the text "-i" gives, from one process; with encoders that lack the mode, die,
// answer nonsense or hang, every file still gets its answer, through "-i" or a new server,
// and a file that hangs holds up no other.

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "encoder/AdapterRunner.h"
#include "encoder/ProbeCases.h"
#include "tasks/ProbeServerClient.h"

namespace encoder_test {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed before the permissions
// change and before anything runs it; owner_all leaves read, write and execute for the owner only.
void WriteExecutable(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_all);
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, which is
// how a /proc entry that has vanished meanwhile drops out below.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The probe servers this test process has started and not yet reaped.
std::vector<pid_t> OwnProbeServers()
{
    // Scans /proc rather than trusting the client's counters, so the tests see which server
    // processes are really alive.
    std::vector<pid_t> found;
    // If /proc cannot be opened the loop ends at once and no servers are reported.
    DIR* proc = opendir("/proc");
    while (dirent* entry = proc ? readdir(proc) : nullptr) {
        // Non-numeric entries such as "self" give 0 from atoi and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        const std::string base = "/proc/" + std::string(entry->d_name);
        const std::string stat = FileText(base + "/stat");
        // The command name in stat sits in parentheses and may hold spaces or ')' itself, so the
        // fields are read after the last ')': first the state letter, then the parent's pid.
        const auto close = stat.rfind(')');
        int parent = 0;
        char state = 0;
        if (close == std::string::npos || std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2)
            continue;
        // A killed server that has not been reaped yet shows state 'Z' and is not counted. cmdline
        // holds the arguments NUL-separated, and find searches those raw bytes.
        if (parent == getpid() && state != 'Z' &&
            FileText(base + "/cmdline").find("--probe-server") != std::string::npos)
            found.push_back(pid);
    }
    if (proc)
        closedir(proc);
    return found;
}

// Uses the real encoder at VENCORE_PATH with the case files from ProbeCaseFixture.
class ProbeServerClientWithRealEncoder : public ProbeCaseFixture { };

// Each answer must match, byte for byte, a separate "-i" run of the same file. The counters show
// one server start, one report per path and no fallback.
TEST_F(ProbeServerClientWithRealEncoder, EveryFileGetsTheDashITextFromOneServer)
{
    ProbeServerClient client(VENCORE_PATH);
    const std::vector<std::string> paths = CasePaths();
    for (const auto& path : paths) {
        const ProbeOutput output = client.Probe(path);
        EXPECT_TRUE(output.started);
        EXPECT_FALSE(output.timedOut);
        EXPECT_EQ(output.text, RunAdapter({"-i", path}).output) << path;
    }
    EXPECT_EQ(client.Counts().serverStarts, 1);
    EXPECT_EQ(client.Counts().serverReports, static_cast<int>(paths.size()));
    EXPECT_EQ(client.Counts().fallbackProbes, 0);
    EXPECT_TRUE(client.ServerModeAvailable());
}

// The first file starts the server. It is then killed outright, with no chance to answer.
TEST_F(ProbeServerClientWithRealEncoder, AServerKilledBetweenFilesIsReplaced)
{
    ProbeServerClient client(VENCORE_PATH);
    const std::string first = Path(kVideoAndAudio), second = Path(kAudioOnly), third = Path(kOddName);
    EXPECT_EQ(client.Probe(first).text, RunAdapter({"-i", first}).output);
    const std::vector<pid_t> servers = OwnProbeServers();
    ASSERT_EQ(servers.size(), 1u);
    // SIGKILL ends the server without any reply, so the client only finds out when it next writes
    // or reads.
    kill(servers[0], SIGKILL);

    // The file the dead server was asked for goes through "-i"; the next one to a new server.
    EXPECT_EQ(client.Probe(second).text, RunAdapter({"-i", second}).output);
    // By now three files have been probed: the first and third were answered by a server and the
    // second went through "-i". That gives two reports, two server starts and one fallback.
    EXPECT_EQ(client.Counts().fallbackProbes, 1);
    EXPECT_EQ(client.Probe(third).text, RunAdapter({"-i", third}).output);
    EXPECT_EQ(client.Counts().serverStarts, 2);
    EXPECT_EQ(client.Counts().serverReports, 2);
}

// The wrapper answers "--probe-server" with a usage error and exit code 2 and hands every other
// call to the real encoder. So the one failed server start is counted, and every file after it
// goes through "-i".
TEST_F(ProbeServerClientWithRealEncoder, AnEncoderWithoutTheModeProbesEachFileWithDashI)
{
    // An older vencore.dll: its usage error for the switch, everything else as now.
    const fs::path older = Dir() + "/older-vencore.dll";
    WriteExecutable(older,
                    "#!/bin/sh\n"
                    "if [ \"$1\" = --probe-server ]; then\n"
                    "  echo 'No input file given. Usage: vencore.dll -i <input> | -y -i <input> [options] <output>'\n"
                    "  exit 2\n"
                    "fi\n"
                    "exec '" VENCORE_PATH "' \"$@\"\n");
    ProbeServerClient client(older.string());
    const std::vector<std::string> paths = CasePaths();
    for (const auto& path : paths)
        EXPECT_EQ(client.Probe(path).text, RunAdapter({"-i", path}).output) << path;
    EXPECT_FALSE(client.ServerModeAvailable());
    EXPECT_EQ(client.Counts().serverStarts, 1);
    EXPECT_EQ(client.Counts().fallbackProbes, static_cast<int>(paths.size()));
}

// Encoders played by scripts, for the ways a server can go wrong.
class ProbeServerClientWithScriptedEncoder : public testing::Test {
protected:
    // mkdtemp fills in the XXXXXX in place, so pattern then names the directory it created. A
    // failed ASSERT here stops the test before its body runs.
    void SetUp() override
    {
        char pattern[] = "/tmp/clipvane-probe-client-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A server that answers "served: <name>", dies on a name holding "die", answers
    // nonsense to "garble" and never answers "hang". Its "-i" prints "by -i: <name>".
    std::string ScriptedEncoder()
    {
        const fs::path script = dir_ / "vencore.dll";
        // The protocol the client is held to: a greeting line, names read NUL-terminated (so
        // "c\nd" arrives whole), and each reply as "report 0 <length>\n" followed by exactly that
        // many bytes with no trailing newline. LC_ALL=C makes ${#text} count bytes rather than
        // characters, so a name that is not UTF-8 still gets the right length.
        WriteExecutable(script,
                        "#!/bin/bash\n"
                        "export LC_ALL=C\n"
                        "if [ \"$1\" != --probe-server ]; then printf 'by -i: %s' \"$2\"; exit 0; fi\n"
                        "printf 'vencore probe-server 1\\n'\n"
                        "while IFS= read -r -d '' name; do\n"
                        "  case \"$name\" in\n"
                        "    *die*) exit 3 ;;\n"
                        "    *hang*) sleep 600 ;;\n"
                        "    *garble*) printf 'nonsense\\n' ;;\n"
                        "    *) text=\"served: $name\"; printf 'report 0 %d\\n%s' \"${#text}\" \"$text\" ;;\n"
                        "  esac\n"
                        "done\n");
        return script.string();
    }

    fs::path dir_;
};

// One sequence of files for a fresh client: the text each file must get, the server starts
// expected by the end, and whether server mode is still reported as available afterwards.
struct ScriptedCase {
    const char* name;
    std::vector<std::string> files;
    std::vector<std::string> texts;  // what each file gets
    int serverStarts;
    bool modeAvailableAfter;
};

TEST_F(ProbeServerClientWithScriptedEncoder, EveryFileGetsAnAnswerWhateverTheServerDoes)
{
    // In the first case "b die" kills the server, so that file falls back to "-i" and "c\nd"
    // starts a second server. In the third case each death costs a server. Once kMaxServerFailures
    // starts have died, no new server is tried, so f and g go through "-i" and the mode reads as
    // unavailable.
    const ScriptedCase cases[] = {
        {"a server that dies on a file is replaced for the next",
         {"a", "b die", "c\nd"},
         {"served: a", "by -i: b die", "served: c\nd"},
         2,
         true},
        {"an answer that is no frame is not taken", {"garble", "e"}, {"by -i: garble", "served: e"}, 2, true},
        {"servers that keep dying are given up",
         {"die 1", "die 2", "die 3", "f", "g"},
         {"by -i: die 1", "by -i: die 2", "by -i: die 3", "by -i: f", "by -i: g"},
         ProbeServerClient::kMaxServerFailures,
         false},
        {"a name with bytes that are not UTF-8 or a blank goes through whole",
         {"caf\xe9 \"x\" 'y'.avi"},
         {"served: caf\xe9 \"x\" 'y'.avi"},
         1,
         true},
    };
    const std::string encoder = ScriptedEncoder();
    for (const auto& c : cases) {
        // A new client for each case, so failure counts and server state never carry from one case
        // to the next; only the script is shared.
        ProbeServerClient client(encoder);
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            const ProbeOutput output = client.Probe(c.files[i]);
            EXPECT_EQ(output.text, c.texts[i]) << c.name;
            EXPECT_FALSE(output.timedOut) << c.name;
        }
        EXPECT_EQ(client.Counts().serverStarts, c.serverStarts) << c.name;
        EXPECT_EQ(client.ServerModeAvailable(), c.modeAvailableAfter) << c.name;
    }
}

TEST_F(ProbeServerClientWithScriptedEncoder, AFileThatHangsIsGivenUpWithoutHoldingUpTheOthers)
{
    // A one-second limit keeps the hang short. For a timeout the file gets an empty text and
    // timedOut, with no "-i" retry (fallbackProbes stays 0). The hung server is replaced for
    // "after", which gives two starts.
    ProbeLimits limits;
    limits.timeout = std::chrono::milliseconds(1000);
    ProbeServerClient client(ScriptedEncoder(), limits);
    EXPECT_EQ(client.Probe("before").text, "served: before");
    const ProbeOutput hung = client.Probe("hang");
    EXPECT_TRUE(hung.started);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(hung.text, "");
    EXPECT_EQ(client.Probe("after").text, "served: after");
    EXPECT_EQ(client.Counts().givenUp, 1);
    EXPECT_EQ(client.Counts().serverStarts, 2);
    EXPECT_EQ(client.Counts().fallbackProbes, 0);
    // The server that hung is gone; only the one that answered "after" runs.
    EXPECT_EQ(OwnProbeServers().size(), 1u);
}

TEST_F(ProbeServerClientWithScriptedEncoder, AbortEndsAProbeThatWaitsOnTheServerOrOnDashI)
{
    struct Case {
        const char* name;
        const char* script;
    };
    // One encoder greets and then never answers; the other lacks the mode and its "-i" run never
    // ends. Abort must end the probe in either case.
    const Case cases[] = {
        {"the server hangs", "#!/bin/sh\nprintf 'vencore probe-server 1\\n'\nexec sleep 600\n"},
        {"no mode, and -i hangs", "#!/bin/sh\n[ \"$1\" = --probe-server ] && exit 2\nexec sleep 600\n"},
    };
    for (const auto& c : cases) {
        const fs::path encoder = dir_ / "hanging-vencore.dll";
        // Each case writes its script to the same path, so the previous one is removed first.
        fs::remove(encoder);
        WriteExecutable(encoder, c.script);
        ProbeLimits limits;
        // With a two-minute limit, only Abort can end the probe within the test's time.
        limits.timeout = std::chrono::minutes(2);  // far beyond the test's own limit
        ProbeServerClient client(encoder.string(), limits);
        // The starting value claims a started, timed-out probe with text. The expectations can
        // only pass if Probe really overwrote it.
        ProbeOutput output{true, true, "not probed"};
        std::thread worker([&] { output = client.Probe("/v/clip.avi"); });
        // After 200 ms the probe may or may not be under way; Abort must work in both cases.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // whether or not it has begun
        client.Abort();
        worker.join();
        EXPECT_FALSE(output.started) << c.name;
        EXPECT_EQ(output.text, "") << c.name;
        // Once aborted, the client starts no further probes.
        EXPECT_FALSE(client.Probe("/v/next.avi").started) << c.name;
    }
}

TEST_F(ProbeServerClientWithScriptedEncoder, TheFakeEncoderHasNoModeAndIsAskedWithDashI)
{
    // The fake encoder prints its script whatever it is asked: never the greeting.
    const fs::path fake = dir_ / "vencore.dll";
    // The fake encoder reads the file named after itself with ".script" appended. "print-arg 2"
    // puts its second argument, the path after "-i", into the report between the two printed
    // pieces.
    fs::copy_file(FAKE_ENCODER_PATH, fake);
    std::ofstream(dir_ / "vencore.dll.script") << "print Input #0, avi, from '\nprint-arg 2\n"
                                                  "print ':\\n  Duration: 00:00:07.00, start: 0\\n\n";
    ProbeServerClient client(fake.string());
    EXPECT_EQ(client.Probe("/v/one.avi").text,
              "Input #0, avi, from '/v/one.avi':\n  Duration: 00:00:07.00, start: 0\n");
    EXPECT_EQ(client.Probe("/v/two.avi").text,
              "Input #0, avi, from '/v/two.avi':\n  Duration: 00:00:07.00, start: 0\n");
    EXPECT_FALSE(client.ServerModeAvailable());
    EXPECT_EQ(client.Counts().serverStarts, 1);
    // Because the fake never prints the greeting, one server start is spent and both files go
    // through "-i".
    EXPECT_EQ(client.Counts().fallbackProbes, 2);
}

TEST_F(ProbeServerClientWithScriptedEncoder, AMissingEncoderIsReportedAsNotStarted)
{
    // A path with no program behind it: the probe reports not started, and server mode is
    // unavailable.
    ProbeServerClient client((dir_ / "no-such-encoder").string());
    EXPECT_FALSE(client.Probe("/v/one.avi").started);
    EXPECT_FALSE(client.ServerModeAvailable());
}

}  // namespace
}  // namespace encoder_test
