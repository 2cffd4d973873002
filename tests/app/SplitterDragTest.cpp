// The "<>" handle: dragged as far as the pointer goes, it moves the profile column only
// within the window's width, which never changes.
#include "tasks/MainFormFixture.h"

#include "app/SplitterHandle.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace {

class SplitterDrag : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        QApplication::processEvents();
    }

    // The pointer, with the left button held since it was pressed on the handle, is
    // at `x` in the handle's own coordinates.
    void DragTo(int x)
    {
        QWidget* handle = form->panSplitter;
        const QPoint pos(x, handle->height() / 2);
        QMouseEvent move(QEvent::MouseMove, pos, handle->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QApplication::processEvents();
    }

    void ExpectWindowSize(const QSize& size) const
    {
        EXPECT_EQ(form->width(), size.width());
        EXPECT_EQ(form->height(), size.height());
    }

    void Press()
    {
        QWidget* handle = form->panSplitter;
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(5, handle->height() / 2));
    }
};

TEST_F(SplitterDrag, FarDragsStopAtTheLimitsAndTheWindowKeepsItsSize)
{
    const QSize window = form->size();
    const int shared = form->panMain->width() + form->panSplitter->width() + form->panProfile->width();
    Press();

    // Far to the left, again and again: the column widens until the task area reaches
    // its smallest width.
    for (int step = 0; step < 6; ++step)
        DragTo(-1200);
    ExpectWindowSize(window);
    EXPECT_EQ(form->panMain->width(), kTaskAreaMinWidth);
    EXPECT_EQ(form->panMain->width() + form->panSplitter->width() + form->panProfile->width(), shared);
    // The bottom panels still follow the task area.
    EXPECT_EQ(form->panBottomCenter->width(), kTaskAreaMinWidth);

    // Far to the right: the column keeps the preview's buttons and time label whole.
    for (int step = 0; step < 6; ++step)
        DragTo(2400);
    ExpectWindowSize(window);
    EXPECT_EQ(form->panProfile->width(), kProfileColumnMinWidth);
    EXPECT_GE(form->panProfile->width(), form->labPreviewTime->geometry().right() + 1);

    // Within the limits a step still moves the column by 5 - x.
    DragTo(2);
    EXPECT_EQ(form->panProfile->width(), kProfileColumnMinWidth + 3);
    ExpectWindowSize(window);
    QTest::mouseRelease(form->panSplitter, Qt::LeftButton, {}, QPoint(2, 5));
}

TEST_F(SplitterDrag, NarrowWindowLetsTheColumnShrinkButNotGrow)
{
    // The user made the window so narrow that the task area is below its smallest width.
    form->resize(500, form->height());
    QApplication::processEvents();
    ASSERT_LT(form->panMain->width(), kTaskAreaMinWidth);
    const QSize window = form->size();
    const int column = form->panProfile->width();
    Press();
    DragTo(-50);
    EXPECT_EQ(form->panProfile->width(), column);
    ExpectWindowSize(window);
    DragTo(9);
    EXPECT_EQ(form->panProfile->width(), column - 4);
    ExpectWindowSize(window);
    QTest::mouseRelease(form->panSplitter, Qt::LeftButton, {}, QPoint(9, 5));
}

}  // namespace
