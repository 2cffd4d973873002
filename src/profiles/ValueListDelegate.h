#pragma once
// Paints the cells of a TValueListEditor by the editor's colour rules (CellColours.h)
// and makes its in-place editors: a drop-down list for pick-list rows, a line edit for
// plain rows.
#include "profiles/CellColours.h"

#include <QStyledItemDelegate>

class TValueListEditor;

class ValueListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ValueListDelegate(TValueListEditor* owner);

    // The width a value cell needs to show `text` whole, with the drop-down button
    // beside it when it has one.
    static int ValueCellWidth(const QFontMetrics& metrics, const QString& text, bool dropDownButton);

    // The colours the cell at `index` is painted in, as things stand now.
    CellColours ColoursFor(const QModelIndex& index, const QPalette& palette) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

private:
    void PaintDropDownButton(QPainter* painter, const QStyleOptionViewItem& option) const;

    TValueListEditor* owner_;
};
