// The task list finds a row by its caption through an index kept with the rows: it
// must stay true across every way rows are added, moved, renamed, removed and cleared.
#include "tasks/TaskListView.h"

#include <gtest/gtest.h>

namespace {

class CaptionIndex : public ::testing::Test {
protected:
    void Add(int count)
    {
        for (int i = 0; i < count; ++i)
            list.AppendRow(QStringLiteral("/videos/clip %1.avi").arg(next++));
    }
    QString Caption(int row) const { return list.topLevelItem(row)->text(0); }
    // Every row is found at its own place.
    void ExpectEveryRowFound() const
    {
        for (int row = 0; row < list.RowCount(); ++row)
            ASSERT_EQ(list.FindCaption(Caption(row)), row) << Caption(row).toStdString();
    }
    void Select(const std::vector<int>& rows)
    {
        std::vector<bool> selected(static_cast<std::size_t>(list.RowCount()), false);
        for (int row : rows)
            selected[static_cast<std::size_t>(row)] = true;
        list.SetSelectedRows(selected);
    }

    TaskListView list;
    int next = 0;
};

TEST_F(CaptionIndex, FollowsMovesRenamesRemovalsAndAClear)
{
    Add(60);
    ExpectEveryRowFound();

    // Move Up and Down swap whole records, captions included; halfway through a swap
    // two rows share a caption and the first of them is the one found.
    ltvItemData first, second;
    list.ReadTask(3, TaskField::All, first);
    list.ReadTask(4, TaskField::All, second);
    list.WriteTask(3, TaskField::All, second);
    EXPECT_EQ(list.FindCaption(QString::fromStdString(second.InputFile)), 3);
    EXPECT_EQ(list.FindCaption(QString::fromStdString(first.InputFile)), -1);
    list.WriteTask(4, TaskField::All, first);
    EXPECT_EQ(list.FindCaption(QString::fromStdString(first.InputFile)), 4);
    ExpectEveryRowFound();

    // A few runs of rows are removed one run at a time.
    const QString gone = Caption(10);
    Select({10, 11, 12, 30});
    list.RemoveSelectedRows();
    EXPECT_EQ(list.RowCount(), 56);
    EXPECT_EQ(list.FindCaption(gone), -1);
    ExpectEveryRowFound();

    // Many scattered rows: the list is taken apart and the rest put back.
    std::vector<int> everySecond;
    for (int row = 1; row < list.RowCount(); row += 2)
        everySecond.push_back(row);
    const QString alsoGone = Caption(everySecond.back());
    Select(everySecond);
    list.RemoveSelectedRows();
    EXPECT_EQ(list.RowCount(), 28);
    EXPECT_EQ(list.FindCaption(alsoGone), -1);
    ExpectEveryRowFound();

    // A row added as a plain item is found as well.
    list.addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("/videos/plain.avi")}));
    EXPECT_EQ(list.FindCaption(QStringLiteral("/videos/plain.avi")), 28);

    const QString kept = Caption(0);
    list.clear();
    EXPECT_EQ(list.FindCaption(kept), -1);
    EXPECT_EQ(list.FindCaption(QStringLiteral("/videos/plain.avi")), -1);
    list.AppendRow(kept);
    EXPECT_EQ(list.FindCaption(kept), 0);
    // Letter case counts: another file on this system.
    EXPECT_EQ(list.FindCaption(kept.toUpper()), -1);
}

}  // namespace
