// The main window's preview pane: Play, Pause / Resume, Stop, playing the selected
// task, and the time label that follows the seek bar.
#include "app/TMainForm.h"
#include "common/HandlerGuard.h"
#include "preview/TDSTrackBar.h"
#include "preview/TFilterGraph.h"
#include "preview/TVideoWindow.h"
#include "tasks/TaskListView.h"
#include "tasks/TimeText.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItem>

namespace {

// The first selected row in list order (not in the order of selecting), or null.
QTreeWidgetItem* FirstSelectedRow(const QTreeWidget& list)
{
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        if (QTreeWidgetItem* item = list.topLevelItem(row); item->isSelected())
            return item;
    }
    return nullptr;
}

}  // namespace

void TMainForm::ConnectPreview()
{
    // The video window first: it is the graph's filter provider as well as a listener.
    VideoWindow1->SetFilterGraph(FilterGraph);
    TrackBar->SetFilterGraph(FilterGraph);
    TrackBar->SetOnTimer(
        [this](TDSTrackBar*, unsigned currentPos, unsigned stopPos) { TrackBarTimer(currentPos, stopPos); });
    connect(sbtnPlay, &QPushButton::clicked, this, [this] { guarded([&] { sbtnPlayClick(); }); });
    connect(sbtnPause, &QPushButton::clicked, this, [this] { guarded([&] { sbtnPauseClick(); }); });
    connect(sbtnStop, &QPushButton::clicked, this, [this] { guarded([&] { sbtnStopClick(); }); });
}

// Renders and plays the first selected task's input file. An error ends it at the
// failing step: a file that cannot be rendered leaves the graph empty and silent.
void TMainForm::PlaySelectedTask()
{
    QTreeWidgetItem* row = FirstSelectedRow(*ltvTask);
    if (!row)
        return;
    if (!FilterGraph->Active())
        FilterGraph->SetActive(true);
    FilterGraph->ClearGraph();
    FilterGraph->RenderFile(row->text(0));
    FilterGraph->Play();
}

// Play always renders the file again, so it restarts a paused or stopped preview.
void TMainForm::sbtnPlayClick()
{
    if (ltvTask->topLevelItemCount() == 0)
        return;
    if (!FirstSelectedRow(*ltvTask))
        ltvTask->topLevelItem(0)->setSelected(true);
    PlaySelectedTask();
}

void TMainForm::sbtnPauseClick()
{
    if (FilterGraph->GetState() == TFilterGraph::gsPlaying)
        FilterGraph->Pause();
    else if (FilterGraph->GetState() == TFilterGraph::gsPaused)
        FilterGraph->Play();
}

// The position stays where it is; so do the bar and the label, whose timer stops.
void TMainForm::sbtnStopClick()
{
    FilterGraph->Stop();
}

// The bar counts whole seconds (its interval is 1000 ms), so the text never has tenths.
void TMainForm::TrackBarTimer(unsigned, unsigned)
{
    labPreviewTime->setText(QString::fromStdString(FormatTime(TrackBar->value())));
}
