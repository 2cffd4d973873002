// Measurements of clipvane-batch, not a test (ctest does not run it):
//   1. overhead: five generated 5-second 640x360 clips through clipvane-batch against the
//      same encoder command lines run back to back from a shell script (target <= 1.02);
//   2. two at a time: eight such clips through "clipvane-batch -j 2" against the same
//      command lines under "xargs -P2" (target <= 1.05).
// Paired rounds alternate which goes first; each figure is the median of the per-round
// time ratios. The command lines are formed by the same code the program uses.
//
//   build/bench/bench_batch [rounds]   (default: 15 rounds: a round varies by 10 % on a busy host)
#include "../BenchTiming.h"
#include "batch/BatchSetup.h"
#include "convert/OutputPath.h"
#include "convert/RunCommandLine.h"
#include "platform/CommandLine.h"
#include "store/Preferences.h"
#include "tasks/InputFiles.h"
#include "tasks/NewTask.h"
#include "tasks/ProbeParse.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using bench::Clock;
using bench::Median;
using bench::SecondsSince;

namespace {

// The same profile name goes to SettleBatch for the shell's command lines and to clipvane-batch's
// -p option, so both sides encode with one profile.
const char* const kProfile = "MP4 - H.264 + AAC";

// Wraps the text in single quotes for a POSIX shell; each embedded single quote becomes '\''
// (close, escaped quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// True only when std::system returns 0, so a nonzero exit status and a shell that could not be
// started both count as failure.
bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

// Collects everything the command writes to its standard output, in 4096-byte reads until fread
// returns 0; an empty string when popen fails.
std::string Output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The encoder command lines clipvane-batch gives for these clips, one shell line each.
std::vector<std::string> EncoderLines(const BatchFolders& folders, const std::vector<std::string>& clips,
                                      const std::string& outDir)
{
    // These options match what the clipvane-batch command below is given (profile, output folder,
    // overwrite, inputs), so both sides get the same settings.
    BatchOptions options;
    options.profile = kProfile;
    options.outputDir = outDir;
    options.overwrite = true;
    options.inputs = clips;
    // Any setup error ends the whole bench with status 1, since there would be no command lines to
    // compare.
    const BatchSetupResult settled = SettleBatch(options, folders, DefaultInputExts());
    if (!settled.error.empty()) {
        std::fprintf(stderr, "setup: %s\n", settled.error.c_str());
        std::exit(1);
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < clips.size(); ++i) {
        ltvItemData task = NewTaskRecord(clips[i], settled.setup.profile.outputExt);
        // The encoder is given only an input; its combined output (stderr merged by 2>&1) is
        // parsed as a probe report and applied to the task before the output path and command line
        // are formed from it.
        const std::string report = Output(Quoted(settled.setup.encoderPath) + " -i " + Quoted(clips[i]) + " 2>&1");
        ApplyProbeResult(task, ParseProbeOutput(report, clips[i]));
        // Runs after the probe result is applied, since the derived seconds come from the task as
        // the probe filled it.
        task = WithDerivedSeconds(task);
        // Files are numbered from 1 and checked against the real file system.
        const std::string path = FormOutputPath(task, outDir, settled.setup.profile.outputExt, static_cast<int>(i) + 1,
                                                false, RealOutputFileChecks());
        std::string line = Quoted(settled.setup.encoderPath);
        // The command line is split into arguments and each is quoted again, so paths with spaces
        // stay single shell words.
        for (const std::string& argument : SplitCommandLine(BuildRunCommandLine(task, settled.setup.options, path)))
            line += " " + Quoted(argument);
        // Output and errors are thrown away; only the exit status of the line is left.
        lines.push_back(line + " >/dev/null 2>&1");
    }
    return lines;
}

// One comparison: how many of the eight clips it uses, the -j value (which also picks sh or xargs
// below), and the target printed beside its median.
struct Pair {
    const char* name;
    int clips;
    int jobs;
    double target;
};

}  // namespace

int main(int argc, char** argv)
{
    // A non-numeric argument gives 0 rounds; the ratios then stay empty and Median prints -1.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    // The process id keeps two benches running at once out of each other's folders.
    const fs::path work = fs::temp_directory_path() / ("clipvane-bench-batch-" + std::to_string(getpid()));
    fs::create_directories(work / "in");
    BatchFolders folders;
    folders.programDir = std::string(CLIPVANE_BUILD_DIR) + "/";
    folders.preferencesPath = folders.programDir + "Preferences.ini.absent";
    folders.profilesDir = folders.programDir + "Profiles/";
    folders.defaultOutputDir = work.string();

    std::vector<std::string> clips;
    // All eight clips are made once; the first pair uses only the first five.
    for (int i = 1; i <= 8; ++i) {
        const std::string clip = (work / "in" / ("clip" + std::to_string(i) + ".avi")).string();
        // The tone rises 50 Hz per clip, 350 Hz for clip 1 up to 700 Hz for clip 8, so no two
        // clips have the same audio.
        if (!Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=640x360:rate=25:duration=5 -f lavfi -i "
                   "sine=frequency=" +
                   std::to_string(300 + 50 * i) + ":duration=5 -c:v mpeg4 -q:v 4 -c:a mp3 " + "-shortest " +
                   Quoted(clip)))
            return 1;
        clips.push_back(clip);
    }

    const Pair pairs[] = {{"clipvane-batch vs shell script, 5 clips", 5, 1, 1.02},
                          {"clipvane-batch -j 2 vs xargs -P2, 8 clips", 8, 2, 1.05}};
    std::vector<std::string> results;
    for (const Pair& pair : pairs) {
        const std::vector<std::string> these(clips.begin(), clips.begin() + pair.clips);
        const fs::path batchOut = work / "batch-out";
        const fs::path shellOut = work / "shell-out";
        fs::create_directories(batchOut);
        fs::create_directories(shellOut);
        // The shell side writes into shellOut and clipvane-batch into batchOut, so neither run
        // finds the other's files.
        const std::vector<std::string> lines = EncoderLines(folders, these, shellOut.string());
        const fs::path script = work / "lines.txt";
        {
            std::ofstream out(script);
            for (const std::string& line : lines)
                out << line << "\n";
        }
        std::string batch = Quoted(std::string(CLIPVANE_BUILD_DIR) + "/clipvane-batch") + " -q --overwrite -p " +
            Quoted(kProfile) + " -o " + Quoted(batchOut.string()) + " -j " + std::to_string(pair.jobs);
        for (const std::string& clip : these)
            batch += " " + Quoted(clip);
        // With one job the script runs line by line under sh; otherwise newlines become NULs so
        // xargs -0 takes each whole line as one item and runs it through sh -c, two at a time.
        const std::string shell = pair.jobs == 1
            ? "sh " + Quoted(script.string())
            : "tr '\\n' '\\0' < " + Quoted(script.string()) + " | xargs -0 -P2 -I{} sh -c '{}'";
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            double batchSecs = 0, shellSecs = 0;
            for (int k = 0; k < 2; ++k) {
                // Alternates who goes first: round 0 runs batch then shell, round 1 shell then
                // batch, and so on.
                const bool batchTurn = (round + k) % 2 == 0;
                // The folder is emptied before the clock starts, so deleting files is never timed.
                fs::remove_all(batchTurn ? batchOut : shellOut);
                fs::create_directories(batchTurn ? batchOut : shellOut);
                const auto start = Clock::now();
                const bool ok = Shell(batchTurn ? batch : shell);
                (batchTurn ? batchSecs : shellSecs) = SecondsSince(start);
                if (!ok) {
                    std::fprintf(stderr, "a %s run failed\n", batchTurn ? "batch" : "shell");
                    return 1;
                }
            }
            // Above 1 means clipvane-batch was slower: 10.2 s against 10.0 s gives 1.02, exactly
            // the first target.
            ratios.push_back(batchSecs / shellSecs);
            std::printf("%s, round %d: batch %.3f s, shell %.3f s, ratio %.3f\n", pair.name, round + 1, batchSecs,
                        shellSecs, batchSecs / shellSecs);
        }
        char line[256];
        // The median of the per-round ratios keeps one disturbed round from moving the figure.
        std::snprintf(line, sizeof line, "%s: median ratio %.3f (target <= %.2f)", pair.name, Median(ratios),
                      pair.target);
        results.push_back(line);
    }
    fs::remove_all(work);
    // The summaries are printed after all rounds, so they come last, after the per-round lines.
    for (const std::string& line : results)
        std::printf("%s\n", line.c_str());
    return 0;
}
