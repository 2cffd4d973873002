// Measurements of the conversion run, not a test (ctest does not run it):
//   1. batch overhead: five generated 5-second clips converted through the run (Start
//      pressed on the main window, real vencore.dll, the shipped MP4 profile) against
//      the same encoder command lines run back to back from a shell script; paired
//      rounds alternating which goes first; the median of the per-round time ratios
//      (target <= 1.05);
//   2. responsiveness: the longest gap between two ticks of a 10 ms heartbeat timer
//      while the run goes on, over all rounds (target <= 100 ms).
//
//   build/bench/bench_convert [rounds] [clips] [seconds]   (defaults: 5 rounds, 5 clips, 5 s)
#include "../BenchTiming.h"
#include "app/ApplicationForms.h"
#include "app/ProgramValues.h"
#include "app/TMainForm.h"
#include "platform/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/EncoderProcess.h"
#include "settings/TSettingForm.h"
#include "tasks/TaskListView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
using bench::SecondsSince;

// Message boxes answered at once: the run's completion message must not wait for a user.
class QuietDialogs : public platform::Dialogs {
public:
    platform::MsgResult MessageBox(QWidget*, const QString& caption, const QString& text, platform::MsgIcon,
                                   platform::MsgButtons) override
    {
        lastMessage = caption + QStringLiteral(": ") + text;
        return platform::MsgResult::Ok;
    }
    QStringList OpenFiles(QWidget*, const QString&) override { return {}; }
    QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool BrowseForFolder(QWidget*, const QString&, const QString&, QString&) override { return false; }
    void BalloonTip(QWidget*, const QString&, const QString&) override {}
    void ErrorBox(const QString& text) override { lastMessage = text; }

    QString lastMessage;
};

// The real encoder process, remembering every command line it was started with.
std::vector<std::vector<std::string>> startedCommands;

class RecordingEncoderProcess final : public EncoderProcess {
public:
    StartResult Start(const std::string& program, const std::string& commandLine) override
    {
        std::vector<std::string> command = SplitCommandLine(commandLine);
        command.insert(command.begin(), program);
        startedCommands.push_back(command);
        return real_->Start(program, commandLine);
    }
    int Read(char* buffer, int maxBytes, int waitMs) override { return real_->Read(buffer, maxBytes, waitMs); }
    void Terminate() override { real_->Terminate(); }
    EncoderExit Wait() override { return real_->Wait(); }
    bool Running() const override { return real_->Running(); }

private:
    std::unique_ptr<EncoderProcess> real_ = CreatePosixEncoderProcess();
};

std::unique_ptr<EncoderProcess> MakeRecordingEncoder()
{
    return std::make_unique<RecordingEncoderProcess>();
}

std::string ShellQuote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// CPU seconds this process (the window's thread, not the encoders) has used so far.
double OwnCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool RunQuietly(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(300000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int clips = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QuietDialogs dialogs;
    platform::Dialogs::setInstance(&dialogs);

    QTemporaryDir dir;
    const QString profileName = QStringLiteral("MP4 - H.264 + AAC");
    QDir(dir.path()).mkpath(QStringLiteral("Profiles"));
    QDir(dir.path()).mkpath(QStringLiteral("in"));
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    if (!QFile::copy(QStringLiteral(CLIPVANE_SOURCE_DIR "/profiles/") + profileName + ".vcp",
                     dir.filePath(QStringLiteral("Profiles/")) + profileName + ".vcp")) {
        Say("the shipped MP4 profile is missing");
        return 1;
    }
    programValues().programDirOverride = dir.path().toStdString();

    ApplicationForms forms = CreateApplicationForms({});
    TMainForm& form = *forms.main;
    programValues().encoderPath = VENCORE_PATH;
    SetEncoderProcessFactory(&MakeRecordingEncoder);
    form.cmbProfile->setCurrentIndex(form.cmbProfile->findText(profileName));
    form.cmbProfileChange();
    form.edtOutputdir->setText(dir.filePath(QStringLiteral("out")));
    forms.settings->rdbOverWrite->setChecked(true);
    for (QCheckBox* box : {forms.settings->chkOpenDir, forms.settings->chkExit, forms.settings->chkTurnoff})
        box->setChecked(false);

    Say("Generating " + std::to_string(clips) + " clips of " + std::to_string(seconds) + " s (640x360, H.264 + AAC)");
    const char* sources[] = {"testsrc2", "smptebars", "rgbtestsrc", "testsrc", "yuvtestsrc"};
    for (int i = 0; i < clips; ++i) {
        const QString path = dir.filePath(QStringLiteral("in/clip-%1.mp4").arg(i + 1));
        const QString length = QString::number(seconds);
        if (!RunQuietly("ffmpeg", {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   QString::fromLatin1(sources[i % 5]) + "=size=640x360:rate=25:duration=" + length,
                                   "-f", "lavfi", "-i", "sine=frequency=440:duration=" + length, "-shortest",
                                   "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", path})) {
            Say("ffmpeg could not make the clips");
            return 1;
        }
        form.AddOneFile(path);
    }
    form.EnableListButtons(true);

    // The heartbeat: the longest gap between two of its ticks while a run goes on.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    Clock::time_point lastTick;
    double longestGapMs = 0;
    std::vector<double> gapsMs;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - lastTick).count();
        gapsMs.push_back(gap);
        longestGapMs = std::max(longestGapMs, gap);
        lastTick = now;
    });

    double ownCpu = 0;
    auto throughTheRun = [&] {
        startedCommands.clear();
        lastTick = Clock::now();
        heartbeat.start(10);
        const double cpuBefore = OwnCpuSeconds();
        const Clock::time_point start = Clock::now();
        form.tbtnStart->click();
        const double elapsed = SecondsSince(start);
        ownCpu = OwnCpuSeconds() - cpuBefore;
        heartbeat.stop();
        return elapsed;
    };

    // The first run finds the command lines; the script runs them as they were.
    throughTheRun();
    if (dialogs.lastMessage != QStringLiteral("Complete: The coversion is completed successfully.")) {
        Say("the run did not complete: " + dialogs.lastMessage.toStdString());
        return 1;
    }
    const std::string scriptPath = dir.filePath(QStringLiteral("batch.sh")).toStdString();
    {
        std::ofstream script(scriptPath);
        script << "set -e\n";
        for (const auto& command : startedCommands) {
            for (const std::string& arg : command)
                script << ShellQuote(arg) << ' ';
            script << ">/dev/null 2>&1\n";
        }
    }
    auto fromTheScript = [&] {
        const Clock::time_point start = Clock::now();
        if (!RunQuietly("sh", {QString::fromStdString(scriptPath)}))
            Say("the script's batch failed");
        return SecondsSince(start);
    };

    longestGapMs = 0;
    gapsMs.clear();
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double run = 0, script = 0;
        if (round % 2 == 0) {
            run = throughTheRun();
            script = fromTheScript();
        } else {
            script = fromTheScript();
            run = throughTheRun();
        }
        ratios.push_back(run / script);
        char line[160];
        std::snprintf(line, sizeof line, "round %d: run %.2f s (window's own CPU %.2f s), script %.2f s, ratio %.3f",
                      round + 1, run, ownCpu, script, run / script);
        Say(line);
    }

    char overhead[160];
    std::snprintf(overhead, sizeof overhead, "batch overhead: median ratio run/script %.3f over %d rounds (target <= 1.05)",
                  Median(ratios), rounds);
    char gap[160];
    std::snprintf(gap, sizeof gap, "responsiveness: longest heartbeat gap during the runs %.1f ms (target <= 100 ms)",
                  longestGapMs);
    std::sort(gapsMs.begin(), gapsMs.end());
    if (!gapsMs.empty()) {
        char spread[200];
        std::snprintf(spread, sizeof spread, "heartbeat gaps: %zu ticks, median %.1f ms, 99th percentile %.1f ms",
                      gapsMs.size(), gapsMs[gapsMs.size() / 2], gapsMs[gapsMs.size() * 99 / 100]);
        Say(spread);
    }
    Say(overhead);
    Say(gap);
    forms.main.reset();
    programValues().programDirOverride.clear();
    return 0;
}
