#pragma once
// A two-column key/value grid: one row per parameter, key on the left, value on the
// right, with per-row read-only flags, edit styles and pick lists.
#include <QStringList>
#include <QTableWidget>

class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    enum class EditStyle { Simple, PickList };

    explicit TValueListEditor(QWidget* parent = nullptr);

    int RowCount() const { return rowCount(); }
    int DefaultRowHeight() const { return 17; }

    // Appends a row and returns its position.
    int AppendRow(const QString& key, const QString& value);
    void DeleteRow(int row);
    QString Key(int row) const;
    QString ValueAt(int row) const;
    void SetValueAt(int row, const QString& value);

    // Rows by key: the first row whose key equals the text, ignoring letter case.
    int FindRow(const QString& key) const;
    QString Value(const QString& key) const;       // empty when there is no such row
    void SetValue(const QString& key, const QString& value);  // appends a row when missing

signals:
    // After every change of the contents (keys or values).
    void StringsChange();
};
