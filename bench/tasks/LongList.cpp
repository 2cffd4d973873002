/*
 * Measures a long task list against a scripted encoder. The encoder factory is replaced so that
 * every probe gets a CannedProbe, and rows are added through AddOneFile until probing has nothing
 * pending. Every second row is then selected, and Move Up and Remove are each timed through one
 * event-loop pass. Resident memory is read before the forms exist and again with every row in
 * place. The forms live in an inner scope, so they are destroyed before the factory is cleared.
 */
#include "LongList.h"

#include "../QtBench.h"
#include "app/ApplicationForms.h"
#include "app/TMainForm.h"
#include "platform/EncoderProcess.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <fstream>

using namespace bench;

namespace {

// The kernel gives VmRSS in kB. stol skips the spaces after the label and stops at the unit. The
// result is -1 when the file or the line is absent.
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// An encoder that answers every probe at once with the same report and keeps no record
// of its starts, so that the memory measured is the list's.
class CannedProbe final : public EncoderProcess {
public:
    StartResult Start(const std::string&, const std::string&) override { return StartResult::Started; }
    // Hands out the fixed report in chunks of at most maxBytes over successive reads. After the
    // whole report is sent, the next read returns ReadEnded and Running turns false. The report
    // text is shared by all objects, while the read position belongs to each object.
    int Read(char* buffer, int maxBytes, int) override
    {
        static const std::string report =
            "Input #0, avi, from 'x':\n  Duration: 00:01:40.00, start: 0.000000, bitrate: 846 kb/s\n"
            "    Stream #0:0: Video: mpeg4, yuv420p, 320x240, 25 fps\n";
        if (sent_ >= report.size()) {
            ended_ = true;
            return ReadEnded;
        }
        const std::size_t n = std::min(report.size() - sent_, static_cast<std::size_t>(maxBytes));
        std::memcpy(buffer, report.data() + sent_, n);
        sent_ += n;
        return static_cast<int>(n);
    }
    void Terminate() override { }
    EncoderExit Wait() override { return {.exited = true, .code = 0}; }
    bool Running() const override { return !ended_; }
    // Probes read with waits of their own; nothing watches a descriptor.
    int ReadDescriptor() const override { return -1; }

private:
    std::size_t sent_ = 0;
    bool ended_ = false;
};

}  // namespace

std::vector<std::string> MeasureLongList(int rows)
{
    QTemporaryDir programDir;  // the bench's Preferences.ini goes here
    // The factory is set before the forms exist, so every probe the list starts uses a
    // CannedProbe. It is cleared only after the inner scope has destroyed the forms.
    SetEncoderProcessFactory([] { return std::make_unique<CannedProbe>(); });
    const long before = ResidentKilobytes();

    std::vector<std::string> lines;
    {
        ApplicationForms forms = CreateApplicationForms(programDir.path().toStdString(), {});
        TMainForm& form = *forms.main;
        form.resize(800, 540);
        form.show();
        // One event pass lets the window show before the timed adds begin.
        QApplication::processEvents();

        Clock::time_point start = Clock::now();
        // Rows are spread over folders of 100: row 1234 becomes "/videos/folder 12/clip
        // 01234.avi".
        for (int i = 0; i < rows; ++i)
            form.AddOneFile(QString("/videos/folder %1/clip %2.avi").arg(i / 100).arg(i, 5, 10, QChar('0')));
        form.EnableListButtons(true);
        const double addSeconds = SecondsSince(start);
        const bool probed = SpinUntil([&] { return !form.Probing || form.Probing->Pending() == 0; }, 600000);
        const double probedSeconds = SecondsSince(start);
        QApplication::processEvents();
        const long withRows = ResidentKilobytes();

        // Selects rows 1, 3, 5 and so on. Row 0 stays unselected, so each selected row has a row
        // above it to move past.
        std::vector<bool> everySecond(static_cast<std::size_t>(rows), false);
        for (int i = 1; i < rows; i += 2)
            everySecond[static_cast<std::size_t>(i)] = true;
        form.ltvTask->SetSelectedRows(everySecond);
        start = Clock::now();
        form.tbtnUpClick();
        QApplication::processEvents();
        const double moveSeconds = SecondsSince(start);

        // The same pattern is selected again before Remove, so whatever Move Up did to the
        // selection does not change which rows are removed. With 10000 rows, 5000 should be left.
        form.ltvTask->SetSelectedRows(everySecond);
        start = Clock::now();
        form.tbtnRemoveClick();
        QApplication::processEvents();
        const double removeSeconds = SecondsSince(start);
        const int left = form.ltvTask->RowCount();

        lines = {
            Format("%d rows added in %.3f s, every row probed (scripted) after %.3f s%s; %d rows left after Remove",
                   rows, addSeconds, probedSeconds, probed ? "" : " (NOT all probed)", left),
            Format("Move Up with every second row of %d selected: %.3f s (target: well under 1 s)", rows, moveSeconds),
            Format("Remove of every second row of %d: %.3f s (target: well under 1 s)", rows, removeSeconds),
            Format("process memory with %d rows: %.1f MB (%.1f MB before the window; target < 150 MB)", rows,
                   withRows / 1024.0, before / 1024.0),
        };
    }
    SetEncoderProcessFactory({});
    return lines;
}
