// Measurements of the conversion run, not a test (ctest does not run it); see README.md.
// Eight generated 5-second 640x360 clips are converted by the main window (Start
// pressed, the run followed in the event loop until the window is idle again), with
// "Simultaneous conversions" 1 and 2, and by a shell from the command lines the window
// used: one after the other, and two at a time under xargs -P2. Each round runs the four
// in a rotated order. Figures: the median per-round ratios
//   run N=1 / shell one by one   (target <= 1.05)
//   run N=2 / run N=1            (target <= 0.8)
//   run N=2 / xargs -P2          (target <= 1.05)
// and the longest gap of a 10 ms heartbeat timer during the runs (target <= 50 ms).
//
//   build/bench/bench_convert [rounds] [clips] [seconds]   (defaults: 4 rounds, 8 clips, 5 s)
#include "../QtBench.h"
#include "RunSides.h"
#include "app/ApplicationForms.h"
#include "common/ProgramValues.h"
#include "app/TMainForm.h"
#include "settings/TSettingForm.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/resource.h>

#include <array>
#include <cstdlib>

using namespace bench;

namespace {

const QString kCompleted = QStringLiteral("Complete: The coversion is completed successfully.");

// CPU seconds this process (the window's side, not the encoders) has used so far.
double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void EmptyFolder(const QString& path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

struct RunTimes {
    double seconds = -1;       // Start pressed to the window idle again
    double startReturnMs = 0;  // how long the press of Start took to return
    double ownCpuSeconds = 0;
    double longestGapMs = 0;
    double longestGapEndSecs = 0;  // after Start was pressed
};

enum Side { RunOne, RunTwo, ShellOne, ShellTwo };
const char* const kSideNames[] = {"run N=1", "run N=2", "shell one by one", "xargs -P2"};

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const int clipCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    const int seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    platform::Dialogs::setInstance(&dialogs);

    QTemporaryDir dir;
    const QString profileName = QStringLiteral("MP4 - H.264 + AAC");
    const QString inDir = dir.filePath(QStringLiteral("in"));
    const QString outDir = dir.filePath(QStringLiteral("out"));
    for (const QString& folder : {QStringLiteral("Profiles"), QStringLiteral("in"), QStringLiteral("out")})
        QDir(dir.path()).mkpath(folder);
    if (!QFile::copy(QStringLiteral(CLIPVANE_SOURCE_DIR "/profiles/") + profileName + ".vcp",
                     dir.filePath(QStringLiteral("Profiles/")) + profileName + ".vcp")) {
        Say("the shipped MP4 profile is missing");
        return 1;
    }
    Say(Format("Generating %d clips of %d s (640x360, H.264 + AAC)", clipCount, seconds));
    const QStringList clips = MakeClips(inDir, clipCount, seconds);
    if (clips.isEmpty()) {
        Say("ffmpeg could not make the clips");
        return 1;
    }

    ApplicationForms forms = CreateApplicationForms(dir.path().toStdString(), {});
    TMainForm& form = *forms.main;
    programValues().encoderPath = VENCORE_PATH;
    form.cmbProfile->setCurrentIndex(form.cmbProfile->findText(profileName));
    form.cmbProfileChange();
    form.edtOutputdir->setText(outDir);
    forms.settings->rdbOverWrite->setChecked(true);
    for (QCheckBox* box : {forms.settings->chkOpenDir, forms.settings->chkExit, forms.settings->chkTurnoff})
        box->setChecked(false);
    form.resize(800, 540);
    form.show();

    // The rows are probed with the real encoder first; only the run's encoders are recorded.
    for (const QString& clip : clips)
        form.AddOneFile(clip);
    form.EnableListButtons(true);
    if (!SpinUntil([&] { return !form.Probing || form.Probing->Pending() == 0; }, 120000)) {
        Say("the clips were not probed within 2 minutes");
        return 1;
    }
    std::vector<std::vector<std::string>> startedCommands;
    RecordEncoderStarts(&startedCommands);

    Heartbeat heartbeat;
    std::vector<double> allGapsMs;
    auto throughTheRun = [&](int simultaneous) {
        RunTimes times;
        EmptyFolder(outDir);
        forms.settings->speSimultaneous->setValue(simultaneous);
        startedCommands.clear();
        dialogs.lastMessage.clear();
        const double cpuBefore = OwnCpuSeconds();
        heartbeat.Start();
        const Clock::time_point start = Clock::now();
        form.tbtnStart->click();
        times.startReturnMs = SecondsSince(start) * 1000;
        const bool ended = SpinUntil([&] { return form.RunState == 0; }, 3600000);
        times.seconds = SecondsSince(start);
        heartbeat.Stop();
        times.ownCpuSeconds = OwnCpuSeconds() - cpuBefore;
        times.longestGapMs = heartbeat.LongestGapMs();
        times.longestGapEndSecs = heartbeat.LongestGapEndSecs();
        allGapsMs.insert(allGapsMs.end(), heartbeat.GapsMs().begin(), heartbeat.GapsMs().end());
        if (!ended || dialogs.lastMessage != kCompleted || static_cast<int>(startedCommands.size()) != clipCount) {
            Say(Format("the run with N=%d did not complete: \"%s\", %zu encoders started", simultaneous,
                       dialogs.lastMessage.toStdString().c_str(), startedCommands.size()));
            times.seconds = -1;
        }
        return times;
    };

    // The first run finds the command lines; the shell runs them as they were.
    if (throughTheRun(1).seconds < 0)
        return 1;
    const QString linesFile = dir.filePath(QStringLiteral("lines.txt"));
    if (!WriteLines(linesFile, ShellLines(startedCommands))) {
        Say("could not write the command lines");
        return 1;
    }
    auto byTheShell = [&](int jobs) {
        EmptyFolder(outDir);
        const double elapsed = RunByShell(linesFile, jobs);
        if (elapsed < 0)
            Say(Format("a command line failed when the shell ran them %s", jobs == 1 ? "one by one" : "two at a time"));
        return elapsed;
    };

    std::vector<double> overhead, twoVersusOne, twoVersusXargs;
    double longestGapMs = 0;
    for (int round = 0; round < rounds; ++round) {
        std::array<double, 4> secs{};
        std::string details;
        for (int k = 0; k < 4; ++k) {
            const Side side = static_cast<Side>((round + k) % 4);
            if (side == RunOne || side == RunTwo) {
                const RunTimes times = throughTheRun(side == RunOne ? 1 : 2);
                if (times.seconds < 0)
                    return 1;
                secs[side] = times.seconds;
                longestGapMs = std::max(longestGapMs, times.longestGapMs);
                details += Format("%s %.2f s (Start returned in %.1f ms, window's CPU %.2f s, longest gap %.1f ms "
                                  "ending at %.2f s); ",
                                  kSideNames[side], times.seconds, times.startReturnMs, times.ownCpuSeconds,
                                  times.longestGapMs, times.longestGapEndSecs);
            } else {
                secs[side] = byTheShell(side == ShellOne ? 1 : 2);
                if (secs[side] < 0)
                    return 1;
                details += Format("%s %.2f s; ", kSideNames[side], secs[side]);
            }
        }
        overhead.push_back(secs[RunOne] / secs[ShellOne]);
        twoVersusOne.push_back(secs[RunTwo] / secs[RunOne]);
        twoVersusXargs.push_back(secs[RunTwo] / secs[ShellTwo]);
        Say(Format("round %d: %sratios %.3f, %.3f, %.3f", round + 1, details.c_str(), overhead.back(),
                   twoVersusOne.back(), twoVersusXargs.back()));
    }

    std::sort(allGapsMs.begin(), allGapsMs.end());
    if (!allGapsMs.empty())
        Say(Format("heartbeat gaps during the runs: %zu ticks, median %.1f ms, 99th percentile %.1f ms",
                   allGapsMs.size(), allGapsMs[allGapsMs.size() / 2], allGapsMs[allGapsMs.size() * 99 / 100]));
    Say(Format("%d clips of %d s, %d rounds:", clipCount, seconds, rounds));
    Say(Format("batch overhead: median ratio run N=1 / shell one by one %.3f (target <= 1.05)", Median(overhead)));
    Say(Format("simultaneous: median ratio run N=2 / run N=1 %.3f (target <= 0.8)", Median(twoVersusOne)));
    Say(Format("simultaneous: median ratio run N=2 / xargs -P2 %.3f (target <= 1.05)", Median(twoVersusXargs)));
    Say(Format("responsiveness: longest heartbeat gap during the runs %.1f ms (target <= 50 ms)", longestGapMs));
    SetEncoderProcessFactory({});
    forms.main.reset();
    platform::Dialogs::setInstance(nullptr);
    return 0;
}
