/*
 * Measures the program when it is started in this process with a list file. Each round constructs
 * the forms with the list and waits for the first paint. It then spins the event loop with a
 * heartbeat running until adding and probing are done, and checks every row. Each round also times
 * vencore.dll -i run over the same files one after the other. MeasureListFileAdd turns the rounds
 * into medians, a ratio of probing time to sequential time, and the worst heartbeat gap.
 */
#include "ListFileAdd.h"

#include "../QtBench.h"
#include "app/ApplicationForms.h"
#include "app/TMainForm.h"
#include "platform/CommandLine.h"
#include "platform/EncoderProcess.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"

#include <array>

using namespace bench;

namespace {

// All times are counted from just before the forms are constructed. A nonempty problem means the
// round failed, and its later times are left at 0.
struct StartRound {
    double shownSecs = 0;          // construction with the list and show() returned
    double paintedSecs = 0;        // the first paint of the window arrived
    double probedSecs = 0;         // every row probed
    double longestGapMs = 0;       // the heartbeat from the first paint to the last probe
    double longestGapEndSecs = 0;  // after the first paint
    std::string problem;
};

// A wrong row count fails first. After that, each row needs status "OK" and a nonempty length, and
// the first row that fails is described in problem.
bool EveryRowProbed(TMainForm& form, int expectedRows, std::string& problem)
{
    if (form.ltvTask->RowCount() != expectedRows) {
        problem = Format("%d rows instead of %d", form.ltvTask->RowCount(), expectedRows);
        return false;
    }
    for (int row = 0; row < expectedRows; ++row) {
        ltvItemData record;
        form.ltvTask->ReadTask(row, TaskField::All, record);
        if (record.Status != "OK" || record.Length.empty()) {
            problem = Format("row %d: Status \"%s\", Length \"%s\"", row, record.Status.c_str(), record.Length.c_str());
            return false;
        }
    }
    return true;
}

StartRound StartWithList(const BenchClips& clips, const QString& programDir)
{
    StartRound round;
    Heartbeat heartbeat;
    const Clock::time_point start = Clock::now();
    // The clock starts before construction, so shownSecs and paintedSecs include building the
    // forms with the list.
    ApplicationForms forms = CreateApplicationForms(programDir.toStdString(), {clips.listFile});
    TMainForm& form = *forms.main;
    FirstPaint paint(&form);
    form.resize(800, 540);
    form.show();
    round.shownSecs = SecondsSince(start);
    // If no paint arrives within 10 s the round ends early, without a heartbeat or probe time.
    if (!SpinUntil([&] { return paint.Arrived(); }, 10000)) {
        round.problem = "the window was never painted";
        return round;
    }
    round.paintedSecs = SecondsSince(start);

    // The heartbeat covers only the span from the first paint to the end of probing, so stalls
    // during construction are not counted as gaps.
    heartbeat.Start();
    const bool probed =
        SpinUntil([&] { return !form.AddingFiles() && (!form.Probing || form.Probing->Pending() == 0); }, 600000);
    round.probedSecs = SecondsSince(start);
    heartbeat.Stop();
    round.longestGapMs = heartbeat.LongestGapMs();
    round.longestGapEndSecs = heartbeat.LongestGapEndSecs();
    if (!probed)
        round.problem = "the probes did not end within 10 minutes";
    else
        EveryRowProbed(form, static_cast<int>(clips.files.size()), round.problem);
    return round;
}

// The encoder alone: one probe after the other, each read to its end.
double ProbeAlone(const std::string& encoder, const QStringList& files)
{
    // Each file gets a fresh encoder process, which is read until ReadEnded and then waited for,
    // so the total is the sum of the sequential probes. A start that fails returns -1, which the
    // caller treats as a failed round.
    const Clock::time_point start = Clock::now();
    std::array<char, 4097> buffer{};
    for (const QString& file : files) {
        auto process = CreatePosixEncoderProcess();
        if (process->Start(encoder, " -i " + QuoteArgument(file.toStdString())) != EncoderProcess::StartResult::Started)
            return -1;
        while (process->Read(buffer.data(), 4096, 50) != EncoderProcess::ReadEnded) { }
        process->Wait();
    }
    return SecondsSince(start);
}

}  // namespace

std::vector<std::string> MeasureListFileAdd(const BenchClips& clips, const QString& programDir, int rounds)
{
    const std::string encoder = (programDir + "/vencore.dll").toStdString();
    const int count = static_cast<int>(clips.files.size());

    std::vector<double> ratios, painted, probed, shown;
    double longestGapMs = 0;
    for (int round = 0; round < rounds; ++round) {
        StartRound window;
        double alone = 0;
        // Even rounds start the window first and odd rounds start the sequential probes first, so
        // neither side always runs after the other.
        if (round % 2 == 0) {
            window = StartWithList(clips, programDir);
            alone = ProbeAlone(encoder, clips.files);
        } else {
            alone = ProbeAlone(encoder, clips.files);
            window = StartWithList(clips, programDir);
        }
        // The first failing round ends the whole measurement with a single line. An alone value of
        // 0 or less comes from the -1 that ProbeAlone returns.
        if (!window.problem.empty() || alone <= 0) {
            return {Format("list of %d files: round %d went wrong: %s", count, round + 1,
                           window.problem.empty() ? "vencore.dll -i could not be started" : window.problem.c_str())};
        }
        // The numerator includes constructing the forms. For example, every row probed 2.0 s after
        // start against 25.0 s sequential gives 0.08, under the 0.1 target.
        ratios.push_back(window.probedSecs / alone);
        painted.push_back(window.paintedSecs);
        probed.push_back(window.probedSecs);
        shown.push_back(window.shownSecs);
        // Across rounds the worst gap is kept, while the other values are reported as medians.
        longestGapMs = std::max(longestGapMs, window.longestGapMs);
        Say(Format("list of %d files, round %d: show() returned %.3f s, first paint %.3f s, every row probed "
                   "%.3f s (longest heartbeat gap %.1f ms, ending %.3f s after the first paint); vencore.dll -i one "
                   "by one %.3f s; ratio %.3f",
                   count, round + 1, window.shownSecs, window.paintedSecs, window.probedSecs, window.longestGapMs,
                   window.longestGapEndSecs, alone, window.probedSecs / alone));
    }
    return {
        Format("list of %d files, in the bench's process: the window painted %.3f s after the forms were "
               "constructed with the list (median; show() returned at %.3f s; target < 1 s)",
               count, Median(painted), Median(shown)),
        Format("list of %d files: every row probed %.3f s after start (median)", count, Median(probed)),
        Format("list of %d files, %d rounds: median ratio every row probed / vencore.dll -i one by one = %.3f "
               "(target <= 0.1 on 2 cores)",
               count, rounds, Median(ratios)),
        Format("list of %d files: longest heartbeat gap from the window's first paint to the last probe %.1f ms "
               "(target <= 50 ms)",
               count, longestGapMs),
    };
}
