/*
 * Implements the parameter grid: each row is a pair of QTableWidgetItems, and the value item also
 * carries the row's read-only flag, edit style and pick list as data roles. ValueListDelegate
 * paints every cell and creates the in-place editors, while edit() decides which triggers may open
 * one for a row. The mouse handlers share resizingColumns_: a left press near the column border
 * sets it, moves then resize the key column, and the release clears it. UpdateValueFlags must run
 * after any change to the read-only flag or the edit style, because the item flags and the
 * accessible description are derived from both.
 */
#include "profiles/TValueListEditor.h"

#include <QResizeEvent>
#include <algorithm>

#include "profiles/PickListBox.h"
#include "profiles/ValueListDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cstdlib>

namespace {

// Row properties live on the value item.
constexpr int kReadOnlyRole = Qt::UserRole + 1;
// Holds an EditStyle stored as an int; RowEditStyleAt casts it back.
constexpr int kEditStyleRole = Qt::UserRole + 2;
// Holds a QStringList with the choices that the pick-list editor is filled with.
constexpr int kPickListRole = Qt::UserRole + 3;

// Added to each row's height, so a 17-pixel row takes 18 pixels including its grid line.
constexpr int kGridLine = 1;
// Only the starting width; the user can drag the border, and the value column takes whatever width
// is left.
constexpr int kInitialKeyWidth = 95;
// How near the column border (in pixels) the pointer must be to drag it.
constexpr int kBorderGrip = 3;

}  // namespace

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Fixed rows cannot be resized by the user, so every row stays DefaultRowHeight() + kGridLine
    // high.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight() + kGridLine);
    horizontalHeader()->setMinimumSectionSize(1);
    setColumnWidth(0, kInitialKeyWidth);
    // Uses the viewport width as it is now; resizeEvent fits the column again after every size
    // change.
    FitValueColumn();
    setFrameShape(QFrame::NoFrame);
    // The editor's height always fits its rows and the columns fill its width; the box
    // that holds the editors scrolls instead.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setWordWrap(false);
    // The current row is marked by the delegate's colours, never by the selection highlight.
    setSelectionMode(QAbstractItemView::NoSelection);
    // These only ask edit() to open an editor; edit() refuses any that do not suit the row.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab moves the focus out of the grid instead of from cell to cell.
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->setMouseTracking(true);

    delegate_ = new ValueListDelegate(this);
    setItemDelegate(delegate_);

    // The key cell of the current row shows whether the focus is here, also when it
    // moves between the in-place editor and some other window part.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // isAncestorOf covers the in-place editor, which is a child of this widget.
        const auto mine = [this](QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (mine(old) || mine(now))
            viewport()->update();
    });
}

QTableWidgetItem* TValueListEditor::ValueItem(int row) const
{
    // Returns null for out-of-range positions, including the -1 from FindRow, so every accessor by
    // position treats a missing row as a no-op or as the defaults.
    return row >= 0 && row < rowCount() ? item(row, 1) : nullptr;
}

int TValueListEditor::AppendRow(const QString& key, const QString& value)
{
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    // Enabled only: the key cell can be neither edited nor selected.
    keyItem->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, keyItem);
    auto* valueItem = new QTableWidgetItem(value);
    valueItem->setData(kReadOnlyRole, false);
    valueItem->setData(kEditStyleRole, static_cast<int>(EditStyle::Simple));
    setItem(row, 1, valueItem);
    // Applies the defaults (not read-only, plain): the value becomes editable and gets no
    // accessible description.
    UpdateValueFlags(row);
    // A grid always has a current cell while it has rows.
    if (currentRow() < 0)
        setCurrentCell(row, 1);
    // Emitted only after both items and the flags are in place.
    emit StringsChange();
    return row;
}

void TValueListEditor::DeleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    removeRow(row);
    emit StringsChange();
}

QString TValueListEditor::Key(int row) const
{
    const QTableWidgetItem* it = row >= 0 && row < rowCount() ? item(row, 0) : nullptr;
    return it ? it->text() : QString();
}

QString TValueListEditor::ValueAt(int row) const
{
    const QTableWidgetItem* it = ValueItem(row);
    return it ? it->text() : QString();
}

void TValueListEditor::SetValueAt(int row, const QString& value)
{
    // Emits StringsChange even when the new text equals the old one.
    if (QTableWidgetItem* it = ValueItem(row)) {
        it->setText(value);
        emit StringsChange();
    }
}

int TValueListEditor::FindRow(const QString& key) const
{
    // Linear scan in which the first match wins: with rows "Size" and "size", FindRow("SIZE")
    // returns 0.
    for (int r = 0; r < rowCount(); ++r)
        if (Key(r).compare(key, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

QString TValueListEditor::Value(const QString& key) const
{
    return ValueAt(FindRow(key));
}

void TValueListEditor::SetValue(const QString& key, const QString& value)
{
    const int row = FindRow(key);
    if (row < 0)
        AppendRow(key, value);
    else
        SetValueAt(row, value);
}

bool TValueListEditor::IsReadOnlyAt(int row) const
{
    const QTableWidgetItem* it = ValueItem(row);
    return it && it->data(kReadOnlyRole).toBool();
}

void TValueListEditor::SetReadOnlyAt(int row, bool readOnly)
{
    if (QTableWidgetItem* it = ValueItem(row)) {
        it->setData(kReadOnlyRole, readOnly);
        // The item flags and the description depend on this flag, so they are refreshed.
        UpdateValueFlags(row);
    }
}

TValueListEditor::EditStyle TValueListEditor::RowEditStyleAt(int row) const
{
    const QTableWidgetItem* it = ValueItem(row);
    return it ? static_cast<EditStyle>(it->data(kEditStyleRole).toInt()) : EditStyle::Simple;
}

void TValueListEditor::SetEditStyleAt(int row, EditStyle style)
{
    if (QTableWidgetItem* it = ValueItem(row)) {
        it->setData(kEditStyleRole, static_cast<int>(style));
        UpdateValueFlags(row);
    }
}

QStringList TValueListEditor::PickListAt(int row) const
{
    const QTableWidgetItem* it = ValueItem(row);
    return it ? it->data(kPickListRole).toStringList() : QStringList();
}

void TValueListEditor::SetPickListAt(int row, const QStringList& items)
{
    // No flag update is needed, because the list does not affect editability.
    if (QTableWidgetItem* it = ValueItem(row))
        it->setData(kPickListRole, items);
}

void TValueListEditor::UpdateValueFlags(int row)
{
    QTableWidgetItem* it = ValueItem(row);
    if (!it)
        return;
    // A pick-list row opens its list even when read-only; the list is all it offers.
    const bool pickList = RowEditStyleAt(row) == EditStyle::PickList;
    // A read-only pick-list row is still editable, so the list can open; a read-only plain row
    // gets only ItemIsEnabled.
    const bool editable = pickList || !IsReadOnlyAt(row);
    it->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled);
    // What the drop-down button and the grey text tell a sighted user.
    it->setData(Qt::AccessibleDescriptionRole,
                pickList        ? QStringLiteral("Pick list")
                    : !editable ? QStringLiteral("Read-only")
                                : QString());
}

void TValueListEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base call runs first, so currentRow() already names the new row when the delegate
    // repaints.
    QTableWidget::currentChanged(current, previous);
    // The grid repaints only the two value cells; the key cells carry the current-row
    // mark as well.
    if (previous.isValid())
        UpdateRow(previous.row());
    if (current.isValid())
        UpdateRow(current.row());
}

void TValueListEditor::UpdateRow(int row)
{
    // Covers the key cell and the value cell of the row.
    viewport()->update(visualRect(model()->index(row, 0)).united(visualRect(model()->index(row, 1))));
}

void TValueListEditor::SetCurrentRow(int row)
{
    if (row >= 0 && row < rowCount())
        setCurrentCell(row, 1);
}

bool TValueListEditor::HasInputFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void TValueListEditor::Refresh()
{
    viewport()->update();
    if (QWidget* editor = indexWidget(currentIndex()))
        editor->update();
}

bool TValueListEditor::DropDown(int row)
{
    if (RowEditStyleAt(row) != EditStyle::PickList)
        return false;
    SetCurrentRow(row);
    // AllEditTriggers always passes AllowsDropDown, so edit() opens the list whatever event
    // started this.
    return edit(model()->index(row, 1), AllEditTriggers, nullptr);
}

void TValueListEditor::EndEditing()
{
    if (!IsEditing())
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        // commitData reaches the delegate's setModelData, which calls CommitEditedValue; it must
        // come before the close, or the typed text is lost.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TValueListEditor::CommitEditedValue(int row, const QString& value)
{
    // ValueCommitted fires only on a real change: choosing the current value again, or a row that
    // does not exist, emits nothing.
    if (!ValueItem(row) || ValueAt(row) == value)
        return;
    SetValueAt(row, value);
    emit ValueCommitted(row);
}

bool TValueListEditor::IsDropDownKey(const QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    // F4 and Space with any modifiers, or Alt+Down and Alt+Up.
    return event->key() == Qt::Key_F4 || event->key() == Qt::Key_Space ||
        (alt && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up));
}

bool TValueListEditor::AllowsDropDown(EditTrigger trigger, const QEvent* event) const
{
    // A call from code (AllEditTriggers) or the platform edit key always opens the list; a typed
    // key opens it only when it is a drop-down key.
    if (trigger == AllEditTriggers || trigger == EditKeyPressed)
        return true;
    return trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress &&
        IsDropDownKey(static_cast<const QKeyEvent*>(event));
}

void TValueListEditor::keyPressEvent(QKeyEvent* event)
{
    // Keys without text never reach the edit triggers; the list keys are handled here.
    if (!IsEditing() && IsDropDownKey(event) && RowEditStyleAt(currentRow()) == EditStyle::PickList) {
        DropDown(currentRow());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool TValueListEditor::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Edits aimed at the key column are refused.
    if (!index.isValid() || index.column() != 1)
        return false;
    const int row = index.row();
    if (RowEditStyleAt(row) == EditStyle::PickList) {
        // Mouse presses open the list themselves (mousePressEvent); typed text never
        // reaches a pick-list row.
        if (!AllowsDropDown(trigger, event))
            return false;
        if (!QTableWidget::edit(index, trigger, event))
            return false;
        // The base edit has made the PickListBox through the delegate; its popup is opened unless
        // it is already showing.
        if (auto* box = qobject_cast<PickListBox*>(indexWidget(index)); box && !box->view()->isVisible())
            box->showPopup();
        return true;
    }
    // A read-only plain row refuses every trigger.
    if (IsReadOnlyAt(row))
        return false;
    return QTableWidget::edit(index, trigger, event);
}

QModelIndex TValueListEditor::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    // The key column is never current.
    return next.isValid() ? model()->index(next.row(), 1) : next;
}

void TValueListEditor::keyboardSearch(const QString&)
{
    // Typing never moves the current row.
}

bool TValueListEditor::NearColumnBorder(int x) const
{
    // The left edge of the value column, in viewport pixels. With the border at 95, x from 92 to
    // 98 grabs it.
    const int border = columnViewportPosition(1);
    return border >= 0 && std::abs(x - border) <= kBorderGrip;
}

void TValueListEditor::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && NearColumnBorder(pos.x())) {
        // The base class never sees this press, so the current cell stays as it was during the
        // drag.
        resizingColumns_ = true;
        emit MouseDown();
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && index.column() == 0) {
        // The key cell cannot be selected: the click makes its row current instead.
        SetCurrentRow(index.row());
        emit MouseDown();
        return;
    }
    QTableWidget::mousePressEvent(event);
    // After the base class has made the cell current: a pick-list row opens its list, and an
    // editable plain row starts editing on a single click.
    if (index.isValid() && event->button() == Qt::LeftButton) {
        if (RowEditStyleAt(index.row()) == EditStyle::PickList)
            DropDown(index.row());
        else if (!IsReadOnlyAt(index.row()) && !IsEditing())
            QTableWidget::edit(index, AllEditTriggers, nullptr);
    }
    emit MouseDown();
}

void TValueListEditor::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (resizingColumns_) {
        // The key column follows the pointer, at least 1 pixel wide, and the value column gets the
        // rest.
        setColumnWidth(0, std::max(1, x));
        FitValueColumn();
        return;
    }
    // The split cursor is shown only while no button is held, so it does not flicker during other
    // drags.
    if (event->buttons() == Qt::NoButton) {
        if (NearColumnBorder(x))
            viewport()->setCursor(Qt::SplitHCursor);
        else
            viewport()->unsetCursor();
    }
    QTableWidget::mouseMoveEvent(event);
}

void TValueListEditor::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    FitValueColumn();
}

void TValueListEditor::mouseReleaseEvent(QMouseEvent* event)
{
    // The release that ends a border drag is not passed on.
    if (resizingColumns_) {
        resizingColumns_ = false;
        return;
    }
    QTableWidget::mouseReleaseEvent(event);
}

void TValueListEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A second press on a pick-list cell is a press like the first (it reopens the list).
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && RowEditStyleAt(index.row()) == EditStyle::PickList) {
        // Without this, the base double-click handling would take the second press, and the list
        // would not reopen.
        mousePressEvent(event);
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

void TValueListEditor::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void TValueListEditor::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

int TValueListEditor::ValueColumnWidthNeeded() const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int row = 0; row < rowCount(); ++row) {
        // The button width is counted for every pick-list row, not only the current one, so the
        // width stays the same when the current row changes.
        const bool button = RowEditStyleAt(row) == EditStyle::PickList;
        widest = std::max(widest, ValueListDelegate::ValueCellWidth(metrics, ValueAt(row), button));
        // Every choice is measured, so any later pick fits.
        for (const QString& choice : PickListAt(row))
            widest = std::max(widest, ValueListDelegate::ValueCellWidth(metrics, choice, button));
    }
    return widest;
}

bool TValueListEditor::viewportEvent(QEvent* event)
{
    // Where the column is too narrow after all, a value that does not fit is shown
    // whole in a tip.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // The button is painted only on the current row, so only there does it take room from the
        // text.
        const bool button =
            index.isValid() && index.row() == CurrentRow() && RowEditStyleAt(index.row()) == EditStyle::PickList;
        if (index.isValid() && index.column() == 1 &&
            ValueListDelegate::ValueCellWidth(fontMetrics(), ValueAt(index.row()), button) > columnWidth(1)) {
            QToolTip::showText(help->globalPos(), ValueAt(index.row()), viewport());
        } else {
            QToolTip::hideText();
            // When the value fits, or the pointer is not over a value cell, any tip already
            // showing is hidden.
            event->ignore();
        }
        return true;
    }
    return QTableWidget::viewportEvent(event);
}

void TValueListEditor::FitValueColumn()
{
    // With a 300-pixel viewport and a 95-pixel key column, the value column is 205 pixels; it
    // never drops below 1.
    const int width = std::max(1, viewport()->width() - columnWidth(0));
    if (columnWidth(1) != width)
        setColumnWidth(1, width);
}
