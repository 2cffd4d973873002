/*
 * Measures two ways of giving the program many files: naming them when the forms are constructed,
 * and adding a folder of them through the Add Directory button. MakeFolderOfLinks fills one folder
 * with links to the clips. Each round first times the first paint with every name passed to the
 * forms. It then builds fresh forms, installs FolderChoice as the dialogs, clicks the button from
 * the event loop, and records heartbeat gaps until the add ends. MeasureManyFiles stops at any
 * round whose row count differs from the file count.
 */
#include "ManyFiles.h"

#include "../QtBench.h"
#include "app/ApplicationForms.h"
#include "app/TMainForm.h"
#include "platform/Dialogs.h"
#include "tasks/TaskListView.h"

#include <QDir>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

using namespace bench;

namespace {

// The folder browser answers with the bench's folder; nothing else is asked for.
class FolderChoice final : public platform::Dialogs {
public:
    // Message boxes answer Ok and the file pickers return nothing, so any prompt during the add
    // returns at once instead of waiting in a modal loop.
    explicit FolderChoice(QString folder) : folder_(std::move(folder)) { }
    platform::MsgResult MessageBox(QWidget*, const QString&, const QString&, platform::MsgIcon,
                                   platform::MsgButtons) override
    {
        return platform::MsgResult::Ok;
    }
    QStringList OpenFiles(QWidget*, const QString&) override { return {}; }
    QString SaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    bool BrowseForFolder(QWidget*, const QString&, const QString&, QString& directory) override
    {
        directory = folder_;
        return true;
    }
    void BalloonTip(QWidget*, const QString&, const QString&) override { }
    void ErrorBox(const QString&) override { }

private:
    QString folder_;
};

// `count` names in `folder`, each a hard link to one of the clips in turn (a copy
// where the file system has no links).
QStringList MakeFolderOfLinks(const QString& folder, const QStringList& clips, int count)
{
    QDir().mkpath(folder);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        const QString& clip = clips[i % clips.size()];
        const QString name =
            QStringLiteral("%1/clip %2.%3").arg(folder).arg(i, 5, 10, QChar('0')).arg(QFileInfo(clip).suffix());
        std::error_code error;
        std::filesystem::create_hard_link(clip.toStdString(), name.toStdString(), error);
        if (error)
            std::filesystem::copy_file(clip.toStdString(), name.toStdString(), error);
        names << name;
    }
    return names;
}

// Times are in seconds from the start of their step, except for the gaps, which are in
// milliseconds.
struct Round {
    double paintedSecs = 0;
    int rowsAtPaint = 0;
    double addGapMs = 0;
    double addGapEndSecs = 0;
    int longGaps = 0;  // over 30 ms
    double addSecs = 0;
    int rowsAdded = 0;
};

Round MeasureRound(const QString& programDir, const QString& folder, const QStringList& names)
{
    Round round;
    {
        const Clock::time_point start = Clock::now();
        ApplicationForms forms = CreateApplicationForms(programDir.toStdString(), names);
        TMainForm& form = *forms.main;
        FirstPaint paint(&form);
        form.resize(800, 540);
        form.show();
        SpinUntil([&] { return paint.Arrived(); }, 60000);
        round.paintedSecs = SecondsSince(start);
        // The row count at paint shows how much of the named list was already added before the
        // window was first painted.
        round.rowsAtPaint = form.ltvTask->RowCount();
        form.tbtnClearClick();
    }
    {
        ApplicationForms forms = CreateApplicationForms(programDir.toStdString(), {});
        TMainForm& form = *forms.main;
        FirstPaint paint(&form);
        form.resize(800, 540);
        form.show();
        SpinUntil([&] { return paint.Arrived(); }, 60000);
        FolderChoice dialogs(folder);
        // The dialogs object is local to this scope, so it is uninstalled before the scope ends
        // and no dangling instance is left behind.
        platform::Dialogs::setInstance(&dialogs);
        Heartbeat heartbeat;
        heartbeat.Start();
        const Clock::time_point start = Clock::now();
        // Pressed as a user presses it: from the event loop.
        QTimer::singleShot(0, &form, [&form] { form.tbtnAddDir->click(); });
        // The add counts as done once a row exists and no add is running. Requiring rows first
        // keeps the wait from ending before the queued click has even started the add.
        SpinUntil([&] { return form.ltvTask->RowCount() > 0 && !form.AddingFiles(); }, 600000);
        round.addSecs = SecondsSince(start);
        heartbeat.Stop();
        round.addGapMs = heartbeat.LongestGapMs();
        round.addGapEndSecs = heartbeat.LongestGapEndSecs();
        // Counts every heartbeat gap above 30 ms, not only the longest one.
        for (double gap : heartbeat.GapsMs())
            round.longGaps += gap > 30 ? 1 : 0;
        round.rowsAdded = form.ltvTask->RowCount();
        platform::Dialogs::setInstance(nullptr);
        form.tbtnClearClick();
    }
    return round;
}

}  // namespace

std::vector<std::string> MeasureManyFiles(const BenchClips& clips, const QString& programDir, int files, int rounds)
{
    const QString folder = QFileInfo(clips.listFile).absolutePath() + QStringLiteral("/many");
    // Only the first four clip files serve as link targets. Because the copies cycle through the
    // originals in order, these are the four distinct clips.
    const QStringList names = MakeFolderOfLinks(folder, clips.files.mid(0, 4), files);
    std::vector<double> painted, gaps;
    for (int r = 0; r < rounds; ++r) {
        const Round round = MeasureRound(programDir, folder, names);
        if (round.rowsAdded != files)
            return {Format("%d files: the folder add gave %d rows", files, round.rowsAdded)};
        painted.push_back(round.paintedSecs);
        gaps.push_back(round.addGapMs);
        Say(Format("%d files, round %d: first paint %.3f s with %d rows in the list; folder add: %.3f s until the "
                   "last row, longest event-loop gap %.1f ms (ending %.3f s after the click; %d gaps over 30 ms)",
                   files, r + 1, round.paintedSecs, round.rowsAtPaint, round.addSecs, round.addGapMs,
                   round.addGapEndSecs, round.longGaps));
    }
    // The paint time is reported as a median, and the event-loop gap as the worst over all rounds.
    return {
        Format("%d files named on the command line: the window painted %.3f s after the forms were constructed "
               "(median; target < 1 s)",
               files, Median(painted)),
        Format("%d-file folder added through Add Directory: longest event-loop gap %.1f ms (worst of %d rounds; "
               "target <= 50 ms)",
               files, *std::max_element(gaps.begin(), gaps.end()), rounds),
    };
}
