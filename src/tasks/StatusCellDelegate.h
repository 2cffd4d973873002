#pragma once
// Paints a running task's own percentage behind its Status text, while several tasks
// convert at once.
#include <QStyledItemDelegate>

class StatusCellDelegate : public QStyledItemDelegate {
public:
    // The item data role that holds the percentage (0..100; none: no bar).
    static constexpr int kPercentRole = Qt::UserRole + 64;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
