#pragma once
// Paints a running task's own percentage in its Status cell, while several tasks
// convert at once: a bar behind the text, and the percentage in the text
// ("Converting 37%"), both in colours that read while the list is locked for the run.
#include <QStyledItemDelegate>

class StatusCellDelegate : public QStyledItemDelegate {
public:
    // The item data role that holds the percentage (0..100; none: no bar).
    static constexpr int kPercentRole = Qt::UserRole + 64;

    // What a running cell shows and is read as: its status and the percentage.
    static QString CellText(const QString& status, int percent);

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
