// A running row's Status cell while the list is locked for the run: it reads as its
// status and percentage, and its text stands out from the bar and from the rest of the
// cell under the standard light palette and under a dark one.
#include "support/PaletteLook.h"
#include "tasks/StatusCellDelegate.h"
#include "tasks/TaskListView.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

TEST(StatusCell, ShowsTheRunningPercentageReadablyWhileTheListIsLocked)
{
    const struct {
        const char* palette;
        QPalette colours;
    } palettes[] = {{"standard light", QApplication::palette()}, {"dark", DarkPalette()}};
    for (const auto& p : palettes) {
        for (const int percent : {37, 90}) {
            SCOPED_TRACE(std::string(p.palette) + ", " + std::to_string(percent) + "%");
            TaskListView list;
            list.setPalette(p.colours);
            list.resize(600, 200);
            list.setColumnWidth(3, 140);
            const int row = list.AppendRow(QStringLiteral("/videos/clip.avi"));
            ltvItemData task;
            task.Status = "Converting";
            list.WriteTask(row, TaskField::Status, task);
            list.SetRowPercent(row, percent);
            list.setEnabled(false);  // as a run locks it
            list.show();

            QTreeWidgetItem* item = list.topLevelItem(row);
            const int column = 1 + TaskField::Status;
            EXPECT_EQ(item->data(column, Qt::AccessibleTextRole).toString(),
                      QStringLiteral("Converting %1%").arg(percent));
            EXPECT_EQ(item->text(column), "Converting");  // the task's status itself

            const QImage image = list.viewport()->grab().toImage();
            const QRect cell = list.visualItemRect(item).intersected(
                QRect(list.columnViewportPosition(column), 0, list.columnWidth(column), image.height()));
            const int barEnd = cell.left() + 1 + (cell.width() - 2) * percent / 100;
            // The bar's colour and the cell's beyond it, where no text is painted.
            const Rgb bar = PixelAt(image, {cell.left() + 2, cell.bottom() - 2});
            const Rgb rest = PixelAt(image, {cell.right() - 2, cell.bottom() - 2});
            EXPECT_NE(bar, rest);
            EXPECT_GE(
                StrongestContrast(image, QRect(cell.left(), cell.top(), barEnd - cell.left() - 1, cell.height()), bar),
                kSmallTextContrast);
            if (percent == 37) {
                // The text runs on past the bar: it reads there as well.
                EXPECT_GE(
                    StrongestContrast(image, QRect(barEnd + 1, cell.top(), cell.right() - barEnd, cell.height()), rest),
                    kSmallTextContrast);
            }
        }
    }
}

}  // namespace
