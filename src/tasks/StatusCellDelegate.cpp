#include "tasks/StatusCellDelegate.h"

#include <QPainter>

void StatusCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant percent = index.data(kPercentRole);
    if (percent.isValid()) {
        const int value = std::clamp(percent.toInt(), 0, 100);
        QRect bar = option.rect.adjusted(1, 2, -1, -2);
        bar.setWidth(bar.width() * value / 100);
        QColor fill = option.palette.color(QPalette::Highlight);
        fill.setAlpha(90);
        painter->fillRect(bar, fill);
    }
    QStyledItemDelegate::paint(painter, option, index);
}
