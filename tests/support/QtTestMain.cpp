// main() of the widget tests: the offscreen platform, and the scripted dialogs,
// recording shell, recording power and notices and the tests' probers installed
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

OneWorkerProbers& oneWorkerProbers()
{
    static OneWorkerProbers probers;
    return probers;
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
    ProberChoice::setInstance(&oneWorkerProbers());
}

namespace {

class ResetDoublesBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { resetTestDoubles(); }
};

}  // namespace

int main(int argc, char** argv)
{
    // Before anything else, so that nothing can reach the real power off.
    platform::Power::setInstance(&recordingPower());
    platform::Dialogs::setInstance(&scriptedDialogs());
    platform::Shell::setInstance(&recordingShell());
    platform::DesktopNotices::setInstance(&recordingNotices());
    ProberChoice::setInstance(&oneWorkerProbers());

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetDoublesBeforeEachTest);
    return RUN_ALL_TESTS();
}
