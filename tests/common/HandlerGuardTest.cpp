// The handler guard: an error ends the handler, shows its text in the standard
// error box, and the program goes on.
#include "common/AppError.h"
#include "common/HandlerGuard.h"
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

// Every raise throws before reachedTheEnd is set. guarded must return false, skip the rest of the
// handler and show exactly one error box with the thrown text. An AppError and a std::out_of_range
// both show their own message. A thrown int carries no text, so the box shows "Unknown error.".
TEST(HandlerGuard, AnErrorEndsTheHandlerAndShowsItsText)
{
    struct Case {
        std::function<void()> raise;
        QString text;
    };
    const Case cases[] = {
        {[] { throw AppError("Cannot create file \"/tmp/Preferences.ini\". Is a directory"); },
         "Cannot create file \"/tmp/Preferences.ini\". Is a directory"},
        {[] { throw std::out_of_range("List index out of bounds (3)"); }, "List index out of bounds (3)"},
        {[] { throw AppError("Cannot open file \"/tmp/Vidéo.vcp\". No such file or directory"); },
         "Cannot open file \"/tmp/Vidéo.vcp\". No such file or directory"},
        {[] { throw 42; }, "Unknown error."},
    };
    for (const Case& c : cases) {
        // Clears the recorded dialogs from the previous case. Without this, the one-call check
        // would see the boxes of every earlier case.
        resetTestDoubles();
        bool reachedTheEnd = false;
        const bool completed = guarded([&] {
            c.raise();
            reachedTheEnd = true;
        });
        EXPECT_FALSE(completed);
        EXPECT_FALSE(reachedTheEnd);
        // This is ASSERT, not EXPECT, so last() is never read from an empty record.
        ASSERT_EQ(scriptedDialogs().calls().size(), 1u);
        EXPECT_EQ(scriptedDialogs().last().kind, DialogCall::Kind::ErrorBox);
        EXPECT_EQ(scriptedDialogs().last().text, c.text);
    }
}

TEST(HandlerGuard, AHandlerWithoutErrorShowsNothing)
{
    int runs = 0;
    // guarded returns true when the handler returns normally, and it runs the handler exactly
    // once.
    EXPECT_TRUE(guarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(scriptedDialogs().calls().empty());
}

// The error is thrown inside a slot run by the button's clicked signal. guarded catches it there,
// so the second click is still handled and the event loop keeps dispatching.
TEST(HandlerGuard, TheEventLoopGoesOnAfterAFailedClick)
{
    QPushButton button("&Start");
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        guarded([&] {
            ++clicks;
            throw AppError("The output path does not exist.");
        });
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    bool timerRan = false;
    // A zero-delay single shot only runs when the loop processes events. Waiting for it, up to
    // 5000 ms, proves the loop survived both failed clicks.
    QTimer::singleShot(0, [&] { timerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan; }, 5000));
    EXPECT_EQ(clicks, 2);
    // Each failed click shows its own error box, in click order.
    EXPECT_EQ(scriptedDialogs().errorTexts(),
              QStringList({"The output path does not exist.", "The output path does not exist."}));
}

}  // namespace
