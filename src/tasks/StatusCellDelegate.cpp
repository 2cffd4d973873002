#include "tasks/StatusCellDelegate.h"

#include "common/QtColours.h"
#include "tasks/StatusCellColours.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

QString StatusCellDelegate::CellText(const QString& status, int percent)
{
    return status + QStringLiteral(" %1%").arg(std::clamp(percent, 0, 100));
}

void StatusCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant percent = index.data(kPercentRole);
    if (!percent.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int value = std::clamp(percent.toInt(), 0, 100);
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    // The row's background as the locked list paints the row's other cells; the bar
    // and the text take the active colours, not the locked list's faded ones.
    const QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Active : QPalette::Disabled;
    const Rgb background = ToRgb(palette.color(group, selected ? QPalette::Highlight : QPalette::Base));
    const StatusCellColours colours = ChooseStatusCellColours(
        background, ToRgb(palette.color(QPalette::Active, QPalette::Highlight)),
        ToRgb(palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text)));

    painter->save();
    painter->fillRect(option.rect, ToQColor(background));
    QRect bar = option.rect.adjusted(1, 2, -1, -2);
    bar.setWidth(bar.width() * value / 100);
    painter->fillRect(bar, ToQColor(colours.bar));

    // The percentage is what the cell is for: when the column is narrow, the status
    // word gives way, never the number.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    const QFontMetrics metrics(option.font);
    const QString number = CellText(QString(), value);
    const QString status = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                              std::max(0, textRect.width() - metrics.horizontalAdvance(number)));
    painter->setFont(option.font);
    painter->setPen(ToQColor(colours.text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, status + number);
    painter->restore();
}
