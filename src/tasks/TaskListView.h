#pragma once
// The task list: a report-style list whose rows are the tasks. Each row holds the
// caption (input file) and ten cells; only the first three cells have columns shown.
#include <QTreeWidget>
#include <functional>

class TaskListView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kCellCount = 10;   // sub-items 0..9
    static constexpr int kShownColumns = 4; // caption, Length, Size, Status

    explicit TaskListView(QWidget* parent = nullptr);

    std::function<void(int key)> OnKeyDown;
    std::function<void(int newWidth)> OnResize;
    std::function<void()> OnClick;
    std::function<void()> OnDoubleClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
