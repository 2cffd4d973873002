#include "tasks/TaskListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

TaskListView::TaskListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ltvTask"));
    setAccessibleName(QStringLiteral("Task List"));
    setColumnCount(1 + kCellCount);
    setHeaderLabels({QStringLiteral("Input File"), QStringLiteral("Length"), QStringLiteral("Size"),
                     QStringLiteral("Status")});
    for (int c = kShownColumns; c < 1 + kCellCount; ++c)
        setColumnHidden(c, true);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background-color: #F3F3F3; border: 0px; border-right: 1px solid #D8D8D8;"
        " padding-left: 3px; }"));
    setColumnWidth(0, 260);
    setColumnWidth(1, 90);
    setColumnWidth(2, 80);
    setColumnWidth(3, 100);
    setContextMenuPolicy(Qt::CustomContextMenu);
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
    if (OnResize)
        OnResize(event->size().width());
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
