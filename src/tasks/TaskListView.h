#pragma once
// The task list: a report-style list whose rows are the tasks. Each row holds the
// caption (input file) and ten cells; only the first three cells have columns, the
// others are kept with the row and never shown (nor offered to assistive technology).
// A cell's tip is also its accessible description.
#include "tasks/TaskRecord.h"

#include <QHash>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

class StatusCellDelegate;

class TaskListView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kCellCount = TaskField::CellCount;  // sub-items 0..9
    static constexpr int kShownColumns = 4;                  // caption, Length, Size, Status

    explicit TaskListView(QWidget* parent = nullptr);
    ~TaskListView() override;

    int RowCount() const { return topLevelItemCount(); }

    // A new last row with this caption and ten empty cells; returns its index.
    int AppendRow(const QString& caption);

    // The first row whose caption is exactly this text (letter case counts), or -1.
    // Found through an index of the captions, not a walk of the rows: every added file
    // is looked up, and a walk would make adding n files cost n squared.
    int FindCaption(const QString& caption) const;

    // The task of a row (see ReadTask and WriteTask in tasks/TaskRecord.h). A row
    // index outside the list raises "List index out of bounds (n)".
    void ReadTask(int row, int selector, ltvItemData& record) const;
    void WriteTask(int row, int selector, const ltvItemData& record);

    // The selection as one flag per row, and the lowest selected row (-1 for none).
    std::vector<bool> SelectedRows() const;
    void SetSelectedRows(const std::vector<bool>& selected);
    int FirstSelectedRow() const;
    bool HasSelection() const;

    // Deletes every selected row.
    void RemoveSelectedRows();

    // A running task's own percentage, painted behind its Status and read out with it;
    // a negative value takes it away.
    void SetRowPercent(int row, int percent);

    // The cells as ReadTask and WriteTask reach them.
    TaskRows& Rows() { return *rows_; }
    const TaskRows& Rows() const { return *rows_; }

    std::function<void(int key)> OnKeyDown;
    // After each change of the selection, by mouse, key or SetSelectedRows (once for
    // the whole change, never for a passing state of it).
    std::function<void()> OnSelectItem;
    std::function<void(int newWidth)> OnResize;
    std::function<void()> OnClick;
    std::function<void()> OnDoubleClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SelectionChanged();
    // The header keeps its light grey whatever the palette; its captions take the
    // palette's button text where that reads on the grey, black or white otherwise.
    void PaintHeader();

    void IndexRow(QTreeWidgetItem* item);
    void UnindexRow(QTreeWidgetItem* item);
    void CaptionMayHaveChanged(QTreeWidgetItem* item);

    std::unique_ptr<TaskRows> rows_;
    // Each row by its caption, and each row's caption as indexed (to find its entry
    // again once the caption has been written over).
    QMultiHash<QString, QTreeWidgetItem*> captions_;
    QHash<QTreeWidgetItem*, QString> rowCaptions_;
    bool replacingSelection_ = false;
    StatusCellDelegate* statusDelegate_ = nullptr;
};
