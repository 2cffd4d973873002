#include "profiles/TValueListEditor.h"

#include <QHeaderView>

TValueListEditor::TValueListEditor(QWidget* parent) : QTableWidget(0, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight());
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setStretchLastSection(true);
    setFrameShape(QFrame::NoFrame);
    setColumnWidth(0, 95);
}

int TValueListEditor::AppendRow(const QString& key, const QString& value)
{
    const int row = rowCount();
    insertRow(row);
    auto* keyItem = new QTableWidgetItem(key);
    keyItem->setFlags(Qt::ItemIsEnabled);
    setItem(row, 0, keyItem);
    setItem(row, 1, new QTableWidgetItem(value));
    emit StringsChange();
    return row;
}

void TValueListEditor::DeleteRow(int row)
{
    removeRow(row);
    emit StringsChange();
}

QString TValueListEditor::Key(int row) const
{
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->text() : QString();
}

QString TValueListEditor::ValueAt(int row) const
{
    const QTableWidgetItem* it = item(row, 1);
    return it ? it->text() : QString();
}

void TValueListEditor::SetValueAt(int row, const QString& value)
{
    if (QTableWidgetItem* it = item(row, 1)) {
        it->setText(value);
        emit StringsChange();
    }
}

int TValueListEditor::FindRow(const QString& key) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (Key(r).compare(key, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

QString TValueListEditor::Value(const QString& key) const
{
    const int row = FindRow(key);
    return row < 0 ? QString() : ValueAt(row);
}

void TValueListEditor::SetValue(const QString& key, const QString& value)
{
    const int row = FindRow(key);
    if (row < 0)
        AppendRow(key, value);
    else
        SetValueAt(row, value);
}
