// The main window's task list handlers: adding, moving and removing tasks, the popup
// menu, the keys and the column widths.
#include "app/TMainForm.h"
#include "app/WelcomePanel.h"

#include "common/HandlerGuard.h"
#include "common/LocalBytes.h"
#include "common/TextHelpers.h"
#include "platform/Dialogs.h"
#include "tasks/ColumnStretch.h"
#include "tasks/FileAddQueue.h"
#include "tasks/InputExpansion.h"
#include "tasks/InputFiles.h"
#include "tasks/NewTask.h"
#include "tasks/OutputEditorValues.h"
#include "tasks/RowMoves.h"
#include "tasks/TaskListView.h"
#include "tasks/TaskProbing.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

namespace {

// toStdString gives UTF-8, not the file system bytes that BytesFromQString gives; it is used here
// only for the extension list.
std::vector<std::string> ToStdStrings(const QStringList& texts)
{
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        result.push_back(text.toStdString());
    return result;
}

// Whole records change places, caption and all ten cells.
void SwapTasks(TaskListView& list, int a, int b)
{
    // Both records are read before either is written; writing row a first would make the second
    // read see the swapped data.
    ltvItemData first;
    ltvItemData second;
    list.ReadTask(a, TaskField::All, first);
    list.ReadTask(b, TaskField::All, second);
    list.WriteTask(a, TaskField::All, second);
    list.WriteTask(b, TaskField::All, first);
}

void ApplyMoves(TaskListView& list, const RowMovePlan& plan)
{
    // The swaps run in plan order, then the plan's selection is applied so the selection follows
    // the moved rows.
    for (const auto& [a, b] : plan.swaps)
        SwapTasks(list, a, b);
    list.SetSelectedRows(plan.selected);
}

// Files left out for their type would otherwise vanish without a word: one tip per
// drop or folder add says how many.
void TellSkippedFiles(QWidget* list, int skipped)
{
    // Zero or fewer shows nothing. One gives the singular text, and three gives "3 files were
    // skipped: not a supported video type."
    if (skipped <= 0)
        return;
    const QString count =
        skipped == 1 ? QStringLiteral("1 file was skipped") : QStringLiteral("%1 files were skipped").arg(skipped);
    platform::Dialogs::instance().BalloonTip(list, QStringLiteral("Tip:"),
                                             count + QStringLiteral(": not a supported video type."));
}

}  // namespace

void TMainForm::ConnectTaskList()
{
    // Adds calls AddOneFile once for each queued path. It must exist before the buttons and
    // actions below can use it.
    Adds = new FileAddQueue([this](const QString& path) { guarded([&] { AddOneFile(path); }); }, this);
    const auto wireButton = [this](QToolButton* button, void (TMainForm::*handler)()) {
        connect(button, &QToolButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    wireButton(tbtnAddFile, &TMainForm::tbtnAddFileClick);
    wireButton(tbtnAddDir, &TMainForm::tbtnAddDirClick);
    wireButton(tbtnUp, &TMainForm::tbtnUpClick);
    wireButton(tbtnDown, &TMainForm::tbtnDownClick);
    wireButton(tbtnRemove, &TMainForm::tbtnRemoveClick);
    wireButton(tbtnClear, &TMainForm::tbtnClearClick);

    const auto wireAction = [this](QAction* action, void (TMainForm::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    wireAction(Open1, &TMainForm::ltvTaskDblClick);
    wireAction(AddFiles1, &TMainForm::tbtnAddFileClick);
    wireAction(AddDirectorys1, &TMainForm::tbtnAddDirClick);
    wireAction(Remove1, &TMainForm::tbtnRemoveClick);
    wireAction(Clear1, &TMainForm::tbtnClearClick);

    connect(ltvTask, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu opens only when guarded reports true for the pass that enables its entries.
        if (guarded([&] { ppmTaskPopup(); }))
            ppmTask->popup(ltvTask->viewport()->mapToGlobal(pos));
    });
    // The list view takes these as plain callback members, so each one is guarded by hand.
    ltvTask->OnKeyDown = [this](int key) { guarded([&] { ltvTaskKeyDown(key); }); };
    ltvTask->OnResize = [this](int width) { guarded([&] { ltvTaskResize(width); }); };
    ltvTask->OnClick = [this] { guarded([&] { ltvTaskClick(); }); };
    ltvTask->OnDoubleClick = [this] { guarded([&] { ltvTaskDblClick(); }); };
}

void TMainForm::BuildInputExts()
{
    // The extension list, the mask and the dialog filter all come from one list, so they agree.
    // This must run before any file is tested.
    const std::vector<std::string> exts = DefaultInputExts();
    const std::string mask = BuildInputMask(exts);
    InputExts.clear();
    for (const std::string& ext : exts)
        InputExts << QString::fromStdString(ext);
    InputMask = QString::fromStdString(mask);
    OpenDialogFilter = QString::fromStdString(BuildOpenDialogFilter(exts, mask));
}

bool TMainForm::IsSupportedFile(const QString& path) const
{
    // InputExts is converted again on every call.
    return IsSupportedFileName(BytesFromQString(path), ToStdStrings(InputExts));
}

void TMainForm::AddOneFile(const QString& path)
{
    // The welcome panel is hidden on every add, even a duplicate. A path whose caption is already
    // in the list adds no second row.
    panbg->hide();
    if (ltvTask->FindCaption(path) >= 0)
        return;

    // The row is there at once; its length and size follow when the probe beside the
    // window has read them.
    const int row = ltvTask->AppendRow(path);
    // The new record takes the output extension that is current at the time of the add.
    ltvTask->WriteTask(row, TaskField::All, NewTaskRecord(BytesFromQString(path), OutputExt.toStdString()));
    ProbeFile(path);
}

QStringList TMainForm::DirectoryFiles(const QString& directory, int& skipped) const
{
    // Only the files directly inside; hidden files, special files and
    // sub-directories stay out. Extensions match in any letter case. The names are
    // listed as the file system's bytes, so that a name in another encoding than UTF-8
    // is added too.
    int left = 0;
    QStringList files;
    for (const std::string& file : SupportedFilesIn(BytesFromQString(directory), ToStdStrings(InputExts), &left))
        files << QStringFromBytes(file);
    // The count is added to skipped rather than assigned, so a caller can total it over several
    // directories, as DropPaths does.
    skipped += left;
    return files;
}

int TMainForm::AddDirectory(const QString& directory)
{
    int skipped = 0;
    Adds->Add(DirectoryFiles(directory, skipped));
    return skipped;
}

bool TMainForm::AddingFiles() const
{
    // This is false before ConnectTaskList has created Adds.
    return Adds && Adds->Busy();
}

void TMainForm::EnableListButtons(bool enabled)
{
    // The add buttons are not in this set, so they stay usable with an empty list.
    for (QToolButton* b : {tbtnUp, tbtnDown, tbtnRemove, tbtnClear, tbtnStart})
        b->setEnabled(enabled);
}

void TMainForm::tbtnAddFileClick()
{
    const QStringList files = platform::Dialogs::instance().OpenFiles(this, OpenDialogFilter);
    if (!files.isEmpty()) {
        // The dialog returns the file that had the focus first; it is added last.
        Adds->Add(files.mid(1) << files.first());
    }
    // Only rows already in the list are counted here; files still in the queue are not.
    if (ltvTask->RowCount() == 1) {
        ltvTask->SetSelectedRows({true});
        ltvTaskClick();
    }
    ltvTask->setFocus();
    if (ltvTask->RowCount() > 0)
        EnableListButtons(true);
}

void TMainForm::tbtnAddDirClick()
{
    QString directory;
    if (platform::Dialogs::instance().BrowseForFolder(this, QStringLiteral("Add a directory to the Task List"),
                                                      QString(), directory))
        TellSkippedFiles(ltvTask, AddDirectory(directory));
    ltvTask->setFocus();
    if (ltvTask->RowCount() > 0)
        EnableListButtons(true);
}

void TMainForm::DropPaths(const QStringList& paths)
{
    // A conversion is running: the list must not change under it.
    if (!ltvTask->isEnabled())
        return;
    int skipped = 0;
    QStringList files;
    for (const QString& path : paths) {
        if (IsDirectoryAt(path))
            files += DirectoryFiles(path, skipped);
        else if (IsSupportedFile(path))
            files << path;
        else if (IsSkippedForItsType(BytesFromQString(path), ToStdStrings(InputExts)))
            ++skipped;
    }
    Adds->Add(files);
    if (ltvTask->RowCount() > 0)
        EnableListButtons(true);
    TellSkippedFiles(ltvTask, skipped);
}

void TMainForm::tbtnUpClick()
{
    if (!ltvTask->HasSelection())
        return;
    ApplyMoves(*ltvTask, PlanMoveUp(ltvTask->SelectedRows()));
}

void TMainForm::tbtnDownClick()
{
    if (!ltvTask->HasSelection())
        return;
    ApplyMoves(*ltvTask, PlanMoveDown(ltvTask->SelectedRows()));
}

void TMainForm::tbtnRemoveClick()
{
    // Probes are forgotten before removal, because the captions are read from the rows that are
    // about to go.
    if (Probing) {
        const std::vector<bool> selected = ltvTask->SelectedRows();
        for (std::size_t row = 0; row < selected.size(); ++row)
            if (selected[row])
                Probing->Forget(ltvTask->topLevelItem(static_cast<int>(row))->text(0));
    }
    ltvTask->RemoveSelectedRows();
    ClearOutputEditorValues(*vleOutput);
    if (ltvTask->RowCount() == 0)
        EnableListButtons(false);
}

void TMainForm::tbtnClearClick()
{
    // Pending adds are cancelled first so that queued files do not reappear in the cleared list,
    // and forgotten probes no longer write to rows.
    Adds->Cancel();
    if (Probing)
        Probing->ForgetAll();
    ltvTask->clear();
    ClearOutputEditorValues(*vleOutput);
    EnableListButtons(false);
}

void TMainForm::ppmTaskPopup()
{
    const bool selection = ltvTask->HasSelection();
    Open1->setEnabled(selection);
    Remove1->setEnabled(selection);
    Clear1->setEnabled(ltvTask->RowCount() > 0);
    // Adding is always offered, even on an empty list.
    AddFiles1->setEnabled(true);
    AddDirectorys1->setEnabled(true);
}

void TMainForm::ltvTaskKeyDown(int key)
{
    // Backspace clears the whole list; Delete removes only the selected rows.
    if (key == Qt::Key_Backspace)
        tbtnClearClick();
    else if (key == Qt::Key_Delete)
        tbtnRemoveClick();
}

void TMainForm::ltvTaskDblClick()
{
    if (ltvTask->HasSelection())
        PlaySelectedTask();
}

void TMainForm::ltvTaskResize(int newWidth)
{
    std::array<int, 4> widths{};
    for (int c = 0; c < 4; ++c)
        widths[static_cast<std::size_t>(c)] = ltvTask->columnWidth(c);
    // StretchColumns may return nothing, and then all four widths stay as they are.
    if (const auto stretched = StretchColumns(ColumnWidthRef, newWidth, widths))
        for (int c = 0; c < 4; ++c)
            ltvTask->setColumnWidth(c, (*stretched)[static_cast<std::size_t>(c)]);
}
