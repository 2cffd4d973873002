#pragma once
// The profile parameter editor: a two-column grid, key on the left and value on the
// right, one row per parameter, no title row and no border. The key column is fixed:
// it is never the current cell and never edited. Each row carries a read-only flag, an
// edit style and a pick list:
//   - pick-list row: a drop-down button in the value cell opens the list; only choosing
//     an item changes the value (also when the row is read-only); typing does nothing;
//   - plain row: any text can be typed, unless the row is read-only (then it cannot be
//     changed, and its value is painted light grey).
// The current row is marked: its value cell black on the window colour (never the
// selection highlight), its key cell focus blue while the editor has the input focus.
// Rows are 17 pixels high plus one grid line, so a window that shows n rows whole is
// n x 18 pixels high.
//
// Rows are addressed by position (from 0) or by key: the first row whose key equals the
// text, ignoring letter case.
//
// Assistive technology reads each cell's text; a value cell's description says whether
// its row is a pick list or fixed (read-only).
#include <QStringList>
#include <QTableWidget>

class ValueListDelegate;

class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    enum class EditStyle { Simple, PickList };

    explicit TValueListEditor(QWidget* parent = nullptr);

    int RowCount() const { return rowCount(); }
    int DefaultRowHeight() const { return 17; }

    // Appends a row and returns its position. The first row of an empty editor becomes
    // its current row.
    int AppendRow(const QString& key, const QString& value);
    void DeleteRow(int row);
    QString Key(int row) const;
    QString ValueAt(int row) const;
    void SetValueAt(int row, const QString& value);

    int FindRow(const QString& key) const;                    // -1 when there is no such row
    QString Value(const QString& key) const;                  // empty when there is no such row
    void SetValue(const QString& key, const QString& value);  // appends a row when missing

    // Row properties by position; a position without a row reads as the defaults
    // (not read-only, plain, no list) and is not changed.
    bool IsReadOnlyAt(int row) const;
    void SetReadOnlyAt(int row, bool readOnly);
    EditStyle RowEditStyleAt(int row) const;
    void SetEditStyleAt(int row, EditStyle style);
    QStringList PickListAt(int row) const;
    void SetPickListAt(int row, const QStringList& items);

    // The same by key.
    bool IsReadOnly(const QString& key) const { return IsReadOnlyAt(FindRow(key)); }
    void SetReadOnly(const QString& key, bool readOnly) { SetReadOnlyAt(FindRow(key), readOnly); }
    EditStyle RowEditStyle(const QString& key) const { return RowEditStyleAt(FindRow(key)); }
    void SetEditStyle(const QString& key, EditStyle style) { SetEditStyleAt(FindRow(key), style); }
    QStringList PickList(const QString& key) const { return PickListAt(FindRow(key)); }
    void SetPickList(const QString& key, const QStringList& items) { SetPickListAt(FindRow(key), items); }

    // The current row (-1 when there is none); the current column is always 1.
    int CurrentRow() const { return currentRow(); }
    void SetCurrentRow(int row);
    // The editor or its in-place editor (or its open drop-down list) has the input focus.
    bool HasInputFocus() const;

    // Repaints every cell and the in-place editor: the current-row marks depend on which
    // editor has the focus.
    void Refresh();
    // Opens the drop-down list of a pick-list row (makes it the current row); false when
    // the row has no pick list.
    bool DropDown(int row);
    // Leaves editing mode: a typed value is committed, the in-place editor closes.
    void EndEditing();
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }

    // The value column's width that shows every row's value and every choice of its
    // list whole.
    int ValueColumnWidthNeeded() const;

    // Called by the in-place editors when the user leaves them with a value.
    void CommitEditedValue(int row, const QString& value);

signals:
    // After every change of the contents: a row appended or deleted, a value set.
    void StringsChange();
    // A mouse button was pressed in the grid (after the grid has handled it).
    void MouseDown();
    // The user changed the value of a row and left its in-place editor (moved to
    // another cell, left the editor, pressed Enter, or chose from the drop-down list).
    void ValueCommitted(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QTableWidgetItem* ValueItem(int row) const;
    void UpdateValueFlags(int row);
    void UpdateRow(int row);
    bool NearColumnBorder(int x) const;
    // The value column takes the width that the key column leaves.
    void FitValueColumn();
    bool AllowsDropDown(EditTrigger trigger, const QEvent* event) const;
    static bool IsDropDownKey(const QKeyEvent* event);

    ValueListDelegate* delegate_ = nullptr;
    bool resizingColumns_ = false;
};
