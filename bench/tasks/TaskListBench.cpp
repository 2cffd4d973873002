// Measurements of the task list, not a test (ctest does not run it):
//   1. a folder of generated clips added through AddDirectory, against probing the
//      same files with vencore.dll alone, back to back, alternating which goes first;
//      the median of the per-round time ratios (target <= 1.15);
//   2. a list of 10,000 rows: Move Up with every second row selected, Remove of half
//      the rows (each well under a second), and the process memory with the full list
//      (target < 150 MB).
//
//   build/bench/bench_task_list [clips] [rounds]     (defaults: 100 clips, 5 rounds)
#include "../BenchTiming.h"
#include "app/ProgramValues.h"
#include "app/TMainForm.h"
#include "platform/CommandLine.h"
#include "platform/EncoderProcess.h"
#include "platform/ScriptedEncoderProcess.h"
#include "tasks/TaskListView.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::SecondsSince;

template <class... Args>
std::string Format(const char* format, Args... args)
{
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool MakeClips(const QString& directory, int count)
{
    const QString first = directory + "/clip000.avi";
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=1",
                            "-f", "lavfi", "-i", "sine=duration=1", "-c:v", "mpeg4", "-c:a", "mp2", "-shortest",
                            first});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return false;
    // Copies of one clip: the probes all do the same work.
    for (int i = 1; i < count; ++i)
        if (!QFile::copy(first, directory + QString("/clip%1.avi").arg(i, 3, 10, QChar('0'))))
            return false;
    return true;
}

// The encoder alone: one probe after the other, each read to its end.
double ProbeAlone(const std::string& encoder, const QStringList& files)
{
    const auto start = Clock::now();
    std::array<char, 4097> buffer{};
    for (const QString& file : files) {
        auto process = CreatePosixEncoderProcess();
        if (process->Start(encoder, " -i " + QuoteArgument(file.toStdString())) !=
            EncoderProcess::StartResult::Started)
            return -1;
        while (process->Read(buffer.data(), 4096, 50) != EncoderProcess::ReadEnded) {
        }
        process->Wait();
    }
    return SecondsSince(start);
}

double AddThroughTheList(TMainForm& form, const QString& directory)
{
    form.tbtnClearClick();
    const auto start = Clock::now();
    form.AddDirectory(directory);
    return SecondsSince(start);
}

// Each measurement returns its summary lines, printed together at the end.
std::vector<std::string> MeasureFolderAdd(TMainForm& form, int clipCount, int rounds)
{
    QTemporaryDir clips;
    if (!MakeClips(clips.path(), clipCount)) {
        return {"folder of clips: could not make clips with ffmpeg"};
    }
    QStringList files;
    for (const QString& name : QDir(clips.path()).entryList({"*.avi"}, QDir::Files, QDir::Name))
        files << clips.path() + "/" + name;
    SetEncoderProcessFactory({});  // the real encoder
    programValues().encoderPath = VENCORE_PATH;

    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double listed = 0;
        double alone = 0;
        if (round % 2 == 0) {
            listed = AddThroughTheList(form, clips.path());
            alone = ProbeAlone(VENCORE_PATH, files);
        } else {
            alone = ProbeAlone(VENCORE_PATH, files);
            listed = AddThroughTheList(form, clips.path());
        }
        if (form.ltvTask->RowCount() != clipCount || alone <= 0) {
            return {"folder of clips: round " + std::to_string(round + 1) + " went wrong"};
        }
        ratios.push_back(listed / alone);
        std::printf("round %d: AddDirectory %.3f s, vencore.dll alone %.3f s, ratio %.3f\n", round + 1, listed,
                    alone, listed / alone);
        std::fflush(stdout);
    }
    form.tbtnClearClick();
    return {Format("folder of %d clips, %d rounds: median ratio AddDirectory / vencore.dll alone = %.3f "
                   "(target <= 1.15)",
                   clipCount, rounds, Median(ratios))};
}

std::vector<std::string> MeasureLongList(TMainForm& form)
{
    constexpr int kRows = 10000;
    const long before = ResidentKilobytes();
    ScriptedEncoderProcess encoder(EncoderScript{
        .chunks = {ScriptedChunk::Output("Input #0, avi, from 'x':\n  Duration: 00:01:40.00, start: 0.000000, "
                                         "bitrate: 846 kb/s\n    Stream #0:0: Video: mpeg4, yuv420p, 320x240, "
                                         "25 fps\n")}});
    SetEncoderProcessFactory([&encoder] { return encoder.Share(); });

    auto start = Clock::now();
    for (int i = 0; i < kRows; ++i)
        form.AddOneFile(QString("/videos/folder %1/clip %2.avi").arg(i / 100).arg(i, 5, 10, QChar('0')));
    form.EnableListButtons(true);
    const double addSeconds = SecondsSince(start);
    QApplication::processEvents();
    const long withRows = ResidentKilobytes();

    std::vector<bool> everySecond(kRows, false);
    for (int i = 1; i < kRows; i += 2)
        everySecond[static_cast<std::size_t>(i)] = true;
    form.ltvTask->SetSelectedRows(everySecond);
    start = Clock::now();
    form.tbtnUpClick();
    QApplication::processEvents();
    const double moveSeconds = SecondsSince(start);

    form.ltvTask->SetSelectedRows(everySecond);
    start = Clock::now();
    form.tbtnRemoveClick();
    QApplication::processEvents();
    const double removeSeconds = SecondsSince(start);
    const int left = form.ltvTask->RowCount();
    SetEncoderProcessFactory({});

    return {
        Format("10000 rows added with a scripted probe in %.3f s; %d rows left after Remove", addSeconds, left),
        Format("Move Up with every second row of 10000 selected: %.3f s", moveSeconds),
        Format("Remove of every second row of 10000: %.3f s", removeSeconds),
        Format("process memory with 10000 rows: %.1f MB (%.1f MB before the list; target < 150 MB)",
               withRows / 1024.0, before / 1024.0),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int clipCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir programDir;  // Preferences.ini of the bench goes here
    programValues().programDirOverride = programDir.path().toStdString();
    TMainForm form;
    form.resize(800, 540);
    form.show();
    QApplication::processEvents();

    std::vector<std::string> summary = MeasureFolderAdd(form, clipCount, rounds);
    for (std::string& line : MeasureLongList(form))
        summary.push_back(std::move(line));
    for (const std::string& line : summary)
        std::printf("%s\n", line.c_str());
    return 0;
}
