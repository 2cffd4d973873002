#include "profiles/ValueListDelegate.h"

#include "profiles/PickListBox.h"
#include "profiles/TValueListEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>

namespace {

// Width of the drop-down button drawn in the current pick-list cell.
constexpr int kButtonWidth = 16;
// The text stands this far right of and below the cell's top left corner.
constexpr int kTextInset = 2;

Rgb ToRgb(const QColor& c)
{
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

QColor ToColor(const Rgb& c)
{
    return QColor(c.r, c.g, c.b);
}

}  // namespace

ValueListDelegate::ValueListDelegate(TValueListEditor* owner) : QStyledItemDelegate(owner), owner_(owner)
{
}

int ValueListDelegate::ValueCellWidth(const QFontMetrics& metrics, const QString& text, bool dropDownButton)
{
    // The insets either side, the grid line, and the button.
    return metrics.horizontalAdvance(text) + 2 * kTextInset + 1 + (dropDownButton ? kButtonWidth : 0);
}

CellColours ValueListDelegate::ColoursFor(const QModelIndex& index, const QPalette& palette) const
{
    const int row = index.row();
    CellState cell;
    cell.valueColumn = index.column() == 1;
    cell.currentRow = row == owner_->CurrentRow();
    cell.readOnly = owner_->IsReadOnlyAt(row);
    cell.pickList = owner_->RowEditStyleAt(row) == TValueListEditor::EditStyle::PickList;
    cell.editorFocused = owner_->HasInputFocus();
    return ChooseCellColours(cell, ToRgb(palette.color(QPalette::Base)), ToRgb(palette.color(QPalette::Text)));
}

void ValueListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CellColours colours = ColoursFor(index, option.palette);
    painter->save();
    painter->fillRect(option.rect, ToColor(colours.background));
    painter->setPen(ToColor(colours.text));
    painter->setFont(option.font);
    QRect textRect = option.rect.adjusted(kTextInset, kTextInset, -kTextInset, 0);
    const bool buttonShown = index.column() == 1 && index.row() == owner_->CurrentRow() &&
        owner_->RowEditStyleAt(index.row()) == TValueListEditor::EditStyle::PickList;
    if (buttonShown)
        textRect.setRight(textRect.right() - kButtonWidth);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
    if (buttonShown)
        PaintDropDownButton(painter, option);
}

void ValueListDelegate::PaintDropDownButton(QPainter* painter, const QStyleOptionViewItem& option) const
{
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton button;
    button.rect = QRect(option.rect.right() - kButtonWidth + 1, option.rect.top(), kButtonWidth, option.rect.height());
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.palette = option.palette;
    style->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, painter, option.widget);
    QStyleOption arrow;
    arrow.rect = button.rect.adjusted(4, 5, -4, -5);
    arrow.state = QStyle::State_Enabled;
    arrow.palette = option.palette;
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, option.widget);
}

QWidget* ValueListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    // The in-place editor is named after its row, as its key cell names it on screen.
    const QString key = owner_->Key(index.row());
    if (owner_->RowEditStyleAt(index.row()) != TValueListEditor::EditStyle::PickList) {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setFont(option.font);
        line->setAccessibleName(key);
        return line;
    }
    auto* box = new PickListBox(parent);
    box->addItems(owner_->PickListAt(index.row()));
    box->setFont(option.font);
    box->setAccessibleName(key);
    // A combo box reads its current item as its name here; the row is told beside it.
    box->setAccessibleDescription(key);
    QPointer<PickListBox> guard(box);
    auto* self = const_cast<ValueListDelegate*>(this);
    connect(box, &PickListBox::ItemPicked, self, [self, guard] {
        if (!guard)
            return;
        emit self->commitData(guard);
        emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
    });
    // The list closes before a choice arrives; wait for it, and close the editor only
    // when nothing was chosen.
    connect(box, &PickListBox::PopupClosed, self, [self, guard] {
        QTimer::singleShot(0, self, [self, guard] {
            if (guard && guard->isVisible() && !guard->ItemChosen())
                emit self->closeEditor(guard, QAbstractItemDelegate::NoHint);
        });
    });
    return box;
}

void ValueListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString value = index.data(Qt::DisplayRole).toString();
    if (auto* box = qobject_cast<PickListBox*>(editor)) {
        // A shown text that is not in the list (a custom size) selects nothing.
        box->setCurrentIndex(box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(value);
}

void ValueListDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<PickListBox*>(editor)) {
        // Leaving the box without a choice keeps the value, also one that is no item.
        if (box->ItemChosen())
            owner_->CommitEditedValue(index.row(), box->currentText());
        return;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        owner_->CommitEditedValue(index.row(), line->text());
}

void ValueListDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex&) const
{
    // Inside the cell's grid lines.
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}
