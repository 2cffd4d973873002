#include "tasks/TaskListView.h"

#include "tasks/StatusCellDelegate.h"

#include "common/AppError.h"
#include "common/Contrast.h"
#include "common/LocalBytes.h"
#include "common/QtColours.h"

#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// The record's sub-items past the Status cell have no column: they are kept with the
// row under roles of their own. As columns, hidden or not, they would still be offered
// to assistive technology as cells of the list.
constexpr int kUnshownCellRole = Qt::UserRole + 100;

bool IsShownCell(int cell)
{
    return cell + 1 < TaskListView::kShownColumns;
}

// A row of the list: what a cell's tip tells a sighted user is also its description.
class TaskItem final : public QTreeWidgetItem {
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    explicit TaskItem(const QString& caption) : QTreeWidgetItem(kType)
    {
        setText(0, caption);
        for (int c = 1; c < TaskListView::kShownColumns; ++c)
            setText(c, QString());
    }

    QVariant data(int column, int role) const override
    {
        // What a cell's tip tells a sighted user (a failed task's reason on its
        // Status) is its description for assistive technology.
        if (role == Qt::AccessibleDescriptionRole) {
            const QVariant own = QTreeWidgetItem::data(column, role);
            return own.isValid() ? own : QTreeWidgetItem::data(column, Qt::ToolTipRole);
        }
        return QTreeWidgetItem::data(column, role);
    }
};

// Cell -1 is the caption in column 0; sub-item k lies in column k + 1 while it has a
// column, and under its own role of column 0 after that.
class TreeRows final : public TaskRows {
public:
    explicit TreeRows(QTreeWidget* tree) : tree_(tree) { }

    std::string Cell(int row, int cell) const override
    {
        const QTreeWidgetItem* item = Item(row);
        const QVariant value =
            IsShownCell(cell) ? item->data(cell + 1, Qt::DisplayRole) : item->data(0, kUnshownCellRole + cell);
        // The record's texts are bytes (a file name in another encoding than UTF-8
        // among them); the cells keep every one of them.
        return BytesFromQString(value.toString());
    }

    void SetCell(int row, int cell, const std::string& text) override
    {
        QTreeWidgetItem* item = Item(row);
        if (IsShownCell(cell))
            item->setText(cell + 1, QStringFromBytes(text));
        else
            item->setData(0, kUnshownCellRole + cell, QStringFromBytes(text));
    }

private:
    QTreeWidgetItem* Item(int row) const
    {
        QTreeWidgetItem* item = tree_->topLevelItem(row);
        if (!item)
            throw AppError("List index out of bounds (" + std::to_string(row) + ")");
        return item;
    }

    QTreeWidget* tree_;
};

// Runs of consecutive selected rows.
int CountRuns(const std::vector<bool>& selected)
{
    int runs = 0;
    for (std::size_t r = 0; r < selected.size(); ++r)
        if (selected[r] && (r == 0 || !selected[r - 1]))
            ++runs;
    return runs;
}

constexpr int kRunsRemovedOneByOne = 16;

constexpr Rgb kHeaderGrey{0xF3, 0xF3, 0xF3};

}  // namespace

TaskListView::TaskListView(QWidget* parent) : QTreeWidget(parent), rows_(std::make_unique<TreeRows>(this))
{
    setObjectName(QStringLiteral("ltvTask"));
    setAccessibleName(QStringLiteral("Task List"));
    setColumnCount(kShownColumns);
    setHeaderLabels(
        {QStringLiteral("Input File"), QStringLiteral("Length"), QStringLiteral("Size"), QStringLiteral("Status")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    PaintHeader();
    setColumnWidth(0, 260);
    setColumnWidth(1, 90);
    setColumnWidth(2, 80);
    setColumnWidth(3, 100);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TaskListView::SelectionChanged);

    // The caption index follows every way rows come, go and change: adds, removals
    // (one by one or all taken apart), a clear, and a caption written over (a move).
    QAbstractItemModel* rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
        if (!parent.isValid())
            for (int row = first; row <= last; ++row)
                IndexRow(topLevelItem(row));
    });
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parent, int first, int last) {
                if (!parent.isValid())
                    for (int row = first; row <= last; ++row)
                        UnindexRow(topLevelItem(row));
            });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        captions_.clear();
        rowCaptions_.clear();
        for (int row = 0; row < topLevelItemCount(); ++row)
            IndexRow(topLevelItem(row));
    });
    connect(rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (topLeft.parent().isValid() || topLeft.column() != 0)
                    return;
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    CaptionMayHaveChanged(topLevelItem(row));
            });
}

TaskListView::~TaskListView()
{
    // The rows go with the model, after this object's own members: the index must
    // not hear of them any more.
    model()->disconnect(this);
}

void TaskListView::IndexRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString caption = item->text(0);
    captions_.insert(caption, item);
    rowCaptions_.insert(item, caption);
}

void TaskListView::UnindexRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const auto known = rowCaptions_.find(item);
    if (known == rowCaptions_.end())
        return;
    captions_.remove(known.value(), item);
    rowCaptions_.erase(known);
}

void TaskListView::CaptionMayHaveChanged(QTreeWidgetItem* item)
{
    const auto known = item ? rowCaptions_.find(item) : rowCaptions_.end();
    if (known == rowCaptions_.end() || known.value() == item->text(0))
        return;
    UnindexRow(item);
    IndexRow(item);
}

void TaskListView::PaintHeader()
{
    const Rgb text = ReadableTextOn(kHeaderGrey, ToRgb(palette().color(QPalette::ButtonText)), kSmallTextContrast);
    header()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: 0px;"
                                           " border-right: 1px solid #D8D8D8; padding-left: 3px; }")
                                .arg(StyleSheetColour(kHeaderGrey), StyleSheetColour(text)));
}

void TaskListView::changeEvent(QEvent* event)
{
    QTreeWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        PaintHeader();
}

void TaskListView::SelectionChanged()
{
    if (!replacingSelection_ && OnSelectItem)
        OnSelectItem();
}

int TaskListView::AppendRow(const QString& caption)
{
    addTopLevelItem(new TaskItem(caption));
    return topLevelItemCount() - 1;
}

int TaskListView::FindCaption(const QString& caption) const
{
    int first = -1;
    for (auto it = captions_.constFind(caption); it != captions_.cend() && it.key() == caption; ++it) {
        // The model remembers where each row was last seen, so this is no walk of the list.
        const int row = indexFromItem(it.value()).row();
        if (row >= 0 && (first < 0 || row < first))
            first = row;
    }
    return first;
}

void TaskListView::ReadTask(int row, int selector, ltvItemData& record) const
{
    ::ReadTask(*rows_, row, selector, record);
}

void TaskListView::WriteTask(int row, int selector, const ltvItemData& record)
{
    ::WriteTask(*rows_, row, selector, record);
}

std::vector<bool> TaskListView::SelectedRows() const
{
    std::vector<bool> selected(static_cast<std::size_t>(topLevelItemCount()), false);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.parent().isValid())
            continue;
        for (int r = range.top(); r <= range.bottom(); ++r)
            if (r >= 0 && r < static_cast<int>(selected.size()))
                selected[static_cast<std::size_t>(r)] = true;
    }
    return selected;
}

void TaskListView::SetSelectedRows(const std::vector<bool>& selected)
{
    // One selection change for the whole list: row by row it would cost a selection
    // update (and a repaint request) per row.
    QItemSelection selection;
    const int count = std::min(static_cast<int>(selected.size()), topLevelItemCount());
    const int lastColumn = columnCount() - 1;
    for (int r = 0; r < count;) {
        if (!selected[static_cast<std::size_t>(r)]) {
            ++r;
            continue;
        }
        int end = r;
        while (end + 1 < count && selected[static_cast<std::size_t>(end + 1)])
            ++end;
        selection.select(model()->index(r, 0), model()->index(end, lastColumn));
        r = end + 1;
    }
    // Cleared first: replacing one scattered selection by another in one step makes
    // the selection model compare every old range with every new one.
    replacingSelection_ = true;
    selectionModel()->clearSelection();
    selectionModel()->select(selection, QItemSelectionModel::Select);
    replacingSelection_ = false;
    SelectionChanged();
}

int TaskListView::FirstSelectedRow() const
{
    const std::vector<bool> selected = SelectedRows();
    for (std::size_t r = 0; r < selected.size(); ++r)
        if (selected[r])
            return static_cast<int>(r);
    return -1;
}

bool TaskListView::HasSelection() const
{
    return selectionModel()->hasSelection();
}

void TaskListView::RemoveSelectedRows()
{
    const std::vector<bool> selected = SelectedRows();
    const auto runs = CountRuns(selected);
    if (runs == 0)
        return;
    selectionModel()->clearSelection();
    if (runs <= kRunsRemovedOneByOne) {
        // From the last row to the first, a run of selected rows at a time.
        for (int r = static_cast<int>(selected.size()) - 1; r >= 0;) {
            if (!selected[static_cast<std::size_t>(r)]) {
                --r;
                continue;
            }
            int first = r;
            while (first - 1 >= 0 && selected[static_cast<std::size_t>(first - 1)])
                --first;
            model()->removeRows(first, r - first + 1);
            r = first - 1;
        }
        return;
    }
    // Many scattered rows: each removal would move every index the views keep, so
    // the list is taken apart once and the rows that stay are put back in order.
    const int scroll = verticalScrollBar()->value();
    const QList<QTreeWidgetItem*> rows = invisibleRootItem()->takeChildren();
    QList<QTreeWidgetItem*> kept;
    kept.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        if (r < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(r)])
            delete rows[r];
        else
            kept.append(rows[r]);
    }
    addTopLevelItems(kept);
    verticalScrollBar()->setValue(scroll);
}

void TaskListView::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        OnKeyDown(event->key());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TaskListView::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // The scroll area passes its viewport's resizes here as well: the list's own
    // outer width is what the columns follow.
    if (OnResize)
        OnResize(width());
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    if (OnClick && event->button() == Qt::LeftButton)
        OnClick();
}

void TaskListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (OnDoubleClick && event->button() == Qt::LeftButton)
        OnDoubleClick();
}

void TaskListView::SetRowPercent(int row, int percent)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    const int column = 1 + TaskField::Status;
    if (!statusDelegate_) {
        statusDelegate_ = new StatusCellDelegate(this);
        setItemDelegateForColumn(column, statusDelegate_);
    }
    if (percent < 0) {
        item->setData(column, StatusCellDelegate::kPercentRole, QVariant());
        item->setData(column, Qt::AccessibleTextRole, QVariant());
        return;
    }
    item->setData(column, StatusCellDelegate::kPercentRole, percent);
    item->setData(column, Qt::AccessibleTextRole, StatusCellDelegate::CellText(item->text(column), percent));
}
