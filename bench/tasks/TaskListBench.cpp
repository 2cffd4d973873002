// Measurements of the task list, not a test (ctest does not run it); see README.md:
//   1. a long list: Move Up with every second row selected, Remove of half the rows, and
//      the process's memory with the full list (target < 150 MB);
//   2. the program started with a list file of many clips, in this process: the window's
//      first paint (target < 1 s), every row probed against "vencore.dll -i" one file
//      after the other (target: median ratio <= 0.1 on 2 cores), the longest heartbeat
//      gap meanwhile (target <= 50 ms);
//   3. the real clipvane program started with the same list file under Xvfb, until its
//      window is mapped and exposed (target < 1 s).
//
//   4. ten thousand files: the first paint with them on the command line (target < 1 s),
//      the longest event-loop gap while Add Directory adds a folder of them (<= 50 ms).
//
//   build/bench/bench_task_list [rounds] [files] [rows] [many]
//   (defaults: 3 rounds, 1000 files, 10000 rows, 10000 many)
#include "../QtBench.h"
#include "BenchClips.h"
#include "ListFileAdd.h"
#include "LongList.h"
#include "ManyFiles.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;
    const int rows = argc > 3 ? std::max(2, std::atoi(argv[3])) : 10000;
    const int many = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10000;

    // First, while the process holds nothing else: its memory is the list's.
    std::vector<std::string> summary = MeasureLongList(rows);

    QTemporaryDir work;
    const QString programDir = work.filePath(QStringLiteral("program"));
    BenchClips clips;
    bench::Say(bench::Format("Generating %d files (copies of four 1-second clips)", files));
    if (!MakeProgramFolder(programDir, true) || !MakeBenchClips(work.filePath(QStringLiteral("clips")), files, clips)) {
        bench::Say("could not make the clips or the program folder");
        return 1;
    }
    for (std::string& line : MeasureManyFiles(clips, programDir, many, rounds))
        summary.push_back(std::move(line));
    for (std::string& line : MeasureListFileAdd(clips, programDir, rounds))
        summary.push_back(std::move(line));
    for (std::string& line : MeasureProgramStart(programDir, clips.listFile, files, rounds))
        summary.push_back(std::move(line));

    for (const std::string& line : summary)
        bench::Say(line);
    return 0;
}
