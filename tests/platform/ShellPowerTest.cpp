// The shell's addresses, and the recorder that stands in for the real power off.
#include "platform/Power.h"
#include "platform/Shell.h"
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Text with a scheme stays an address. Paths, including ones with %, #, blanks, non-ASCII or a
// colon after the leading "/", become file URLs that convert back unchanged, and a relative path
// is resolved against the current directory.
TEST(ShellUrlFor, PathsBecomeFileAddressesAndAddressesStay)
{
    EXPECT_EQ(platform::ShellUrlFor("http://www.example.org/clipvane"), QUrl("http://www.example.org/clipvane"));
    EXPECT_EQ(platform::ShellUrlFor("mailto:support@example.org"), QUrl("mailto:support@example.org"));
    const QString paths[] = {"/opt/clipvane/Clipvane.html", "/tmp/50% #1 out/", "/tmp/Vidéo 日本", "/tmp/a:b"};
    for (const QString& path : paths) {
        const QUrl url = platform::ShellUrlFor(path);
        EXPECT_TRUE(url.isLocalFile()) << path.toStdString();
        EXPECT_EQ(url.toLocalFile(), path) << path.toStdString();
    }
    const QUrl relative = platform::ShellUrlFor("guide/index.html");
    EXPECT_TRUE(relative.isLocalFile());
    EXPECT_EQ(relative.toLocalFile(), QDir::current().absoluteFilePath("guide/index.html"));
}

TEST(RecordingShell, RecordsWhatWouldBeOpened)
{
    // The first Open answers from the queue, false; with the queue empty the second answers true.
    // Both targets are recorded either way.
    recordingShell().results = {false};
    EXPECT_FALSE(platform::Shell::instance().Open("/tmp/out"));
    EXPECT_TRUE(platform::Shell::instance().Open("http://www.example.org"));
    EXPECT_EQ(recordingShell().opened, QStringList({"/tmp/out", "http://www.example.org"}));
}

TEST(Power, TestsReachOnlyTheRecorder)
{
    // PowerOff only bumps the recorder's count; nothing is switched off.
    platform::Power::instance().PowerOff();
    EXPECT_EQ(recordingPower().powerOffCount, 1);
}

}  // namespace
