// main() of the widget tests: the offscreen platform, no way to the real power
// off, and the scripted dialogs, recording shell and recording power installed
// before any test code runs and reset before every test.
#include "support/TestDoubles.h"

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

ScriptedDialogs& scriptedDialogs()
{
    static ScriptedDialogs dialogs;
    return dialogs;
}

RecordingShell& recordingShell()
{
    static RecordingShell shell;
    return shell;
}

RecordingPower& recordingPower()
{
    static RecordingPower power;
    return power;
}

RecordingNotices& recordingNotices()
{
    static RecordingNotices notices;
    return notices;
}

void resetTestDoubles()
{
    recordingNotices().reset();
    platform::DesktopNotices::setInstance(&recordingNotices());
    scriptedDialogs().reset();
    recordingShell().reset();
    recordingPower().reset();
    platform::Dialogs::setInstance(&scriptedDialogs());
    platform::Shell::setInstance(&recordingShell());
    platform::Power::setInstance(&recordingPower());
}

namespace {

class ResetDoublesBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetTestDoubles(); }
};

}  // namespace

int main(int argc, char** argv)
{
    // Before anything else, so that nothing can reach the real power off.
    setenv("CLIPVANE_NO_POWEROFF", "1", 1);
    platform::Power::setInstance(&recordingPower());
    platform::Dialogs::setInstance(&scriptedDialogs());
    platform::Shell::setInstance(&recordingShell());
    platform::DesktopNotices::setInstance(&recordingNotices());

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetDoublesBeforeEachTest);
    return RUN_ALL_TESTS();
}
