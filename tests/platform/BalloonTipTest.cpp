// The balloon tip: what it shows, where, and everything that removes it.
#include "platform/BalloonTip.h"
#include "platform/RealDialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <memory>

using platform::BalloonTip;

namespace {

class BalloonTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 200);
        target_ = new QWidget(window_.get());
        target_->setGeometry(10, 10, 200, 100);
        window_->show();
        // Waiting until the window is exposed settles its screen position, so the global points
        // that tests map through the target are real positions.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    void TearDown() override
    {
        // The hide delay is static and shared by every tip, so restoring the value read at
        // construction keeps one test's delay out of the next.
        BalloonTip::setHideDelayMs(defaultDelay_);
        // Destroying the window also destroys the target, its child; any posted deferred deletes
        // are then run, so tips that closed in this test are destroyed before the next test
        // starts.
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A tip that closed is deleted by the event loop soon after.
    static bool GoneSoon(const QPointer<BalloonTip>& tip)
    {
        // A QPointer turns null once its object is destroyed; qWaitFor keeps the event loop
        // running for up to five seconds so the pending deletion can happen.
        return QTest::qWaitFor([&] { return tip.isNull(); }, 5000);
    }

    std::unique_ptr<QWidget> window_;
    QWidget* target_ = nullptr;
    // Read when the fixture is built, before the test body can change the delay.
    const int defaultDelay_ = BalloonTip::hideDelayMs();
};

TEST_F(BalloonTipTest, ShowsIconTitleAndTextNearThePointer)
{
    // (20, 30) lies inside the target's 200x100 area, given here in screen coordinates.
    const QPoint pointer = target_->mapToGlobal(QPoint(20, 30));
    QPointer<BalloonTip> tip = BalloonTip::showFor(target_, "Tip:", "Please select a file in Task List.", pointer);
    ASSERT_TRUE(tip);
    EXPECT_EQ(BalloonTip::current(), tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->isWindow());
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::ToolTip));
    EXPECT_EQ(tip->title(), "Tip:");
    EXPECT_EQ(tip->text(), "Please select a file in Task List.");
    // The title and icon labels are looked up by object name, so renaming them breaks these
    // checks.
    auto* title = tip->findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font().bold());
    auto* icon = tip->findChild<QLabel*>("icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(tip->target(), target_);
    // Close to the pointer and not covering it.
    EXPECT_FALSE(tip->frameGeometry().contains(pointer));
    // The tip must sit near the pointer. For a 200x60 tip, its centre must be less than 200 + 60 +
    // 40 = 300 pixels from the pointer, measured as a Manhattan distance.
    EXPECT_LT((tip->frameGeometry().center() - pointer).manhattanLength(), tip->width() + tip->height() + 40);
}

TEST_F(BalloonTipTest, TheRealDialogsShowIt)
{
    platform::RealDialogs dialogs;
    // This call takes no position, so only the target and the text are checked.
    dialogs.BalloonTip(target_, "Tip:", "Please select a file in Task List.");
    ASSERT_NE(BalloonTip::current(), nullptr);
    EXPECT_EQ(BalloonTip::current()->target(), target_);
    EXPECT_EQ(BalloonTip::current()->text(), "Please select a file in Task List.");
}

TEST_F(BalloonTipTest, ANewTipReplacesTheOldOne)
{
    QPointer<BalloonTip> first = BalloonTip::showFor(target_, "Tip:", "one", QPoint(50, 50));
    QPointer<BalloonTip> second = BalloonTip::showFor(target_, "Tip:", "two", QPoint(50, 50));
    // Showing the second tip closes the first, but the first is destroyed only later by the event
    // loop, so the test waits for it instead of checking at once.
    EXPECT_TRUE(GoneSoon(first));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(BalloonTip::current(), second);
}

TEST_F(BalloonTipTest, AClickRemovesIt)
{
    QPointer<BalloonTip> tip = BalloonTip::showFor(target_, "Tip:", "text", QPoint(50, 50));
    QTest::mouseClick(tip, Qt::LeftButton);
    EXPECT_TRUE(GoneSoon(tip));
    // Once the tip closes, current() no longer refers to it.
    EXPECT_EQ(BalloonTip::current(), nullptr);
}

TEST_F(BalloonTipTest, ItGoesAwayByItself)
{
    // With a 50 ms delay the tip closes well within GoneSoon's five seconds; TearDown restores the
    // default.
    BalloonTip::setHideDelayMs(50);
    QPointer<BalloonTip> tip = BalloonTip::showFor(target_, "Tip:", "text", QPoint(50, 50));
    EXPECT_TRUE(GoneSoon(tip));
}

TEST_F(BalloonTipTest, ItGoesWhenThePointerLeavesOrTheWidgetGoes)
{
    QPointer<BalloonTip> tip = BalloonTip::showFor(target_, "Tip:", "text", QPoint(50, 50));
    // The Leave event is sent straight to the target without moving any real pointer.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(target_, &leave);
    EXPECT_TRUE(GoneSoon(tip));

    tip = BalloonTip::showFor(target_, "Tip:", "text", QPoint(50, 50));
    target_->hide();
    EXPECT_TRUE(GoneSoon(tip));

    // The target is shown again first, because a tip for the hidden target would be removed at
    // once.
    target_->show();
    tip = BalloonTip::showFor(target_, "Tip:", "text", QPoint(50, 50));
    delete target_;
    target_ = nullptr;
    // This is checked without turning the event loop, so the tip has to be destroyed while the
    // target is being deleted.
    EXPECT_TRUE(tip.isNull());
}

}  // namespace
