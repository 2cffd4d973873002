// The desktop notices on a private session bus of the test's own: a fake notification
// service receives the notification, a listener sees the launcher's signals, and with
// no notification service at all nothing waits or fails.
#include "platform/DesktopNotices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QObject>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Exported on the private bus as the notification service. Each Notify call records one line: the
// app name, icon, summary, body and desktop-entry hint, joined by "|".
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    // The slot's argument types must match the D-Bus Notify signature for calls to reach it. The
    // unnamed arguments are the replaced id, the actions and the timeout. The return value is the
    // notification id.
    uint Notify(const QString& appName, uint, const QString& icon, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap& hints, int)
    {
        received << appName + "|" + icon + "|" + summary + "|" + body + "|" +
                hints.value(QStringLiteral("desktop-entry")).toString();
        return 1;
    }

public:
    QStringList received;
};

// Records, in arrival order, the URI and the property map of every launcher-entry Update signal it
// receives.
class LauncherListener : public QObject {
    Q_OBJECT
public slots:
    void Update(const QString& appUri, const QVariantMap& properties)
    {
        uris << appUri;
        updates.push_back(properties);
    }

public:
    QStringList uris;
    std::vector<QVariantMap> updates;
};

// A session bus of this test alone, started before the program's side first uses one.
class PrivateBus : public ::testing::Test {
protected:
    // Runs once, before any test. It starts a forked session daemon, reads its address line and
    // then its pid line, and points DBUS_SESSION_BUS_ADDRESS at it before the code under test
    // first connects to a session bus.
    static void SetUpTestSuite()
    {
        FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
        ASSERT_NE(daemon, nullptr);
        char address[512] = {}, pid[32] = {};
        ASSERT_NE(fgets(address, sizeof address, daemon), nullptr);
        ASSERT_NE(fgets(pid, sizeof pid, daemon), nullptr);
        // pclose waits only for the launching command; the forked daemon keeps running until
        // TearDownTestSuite.
        pclose(daemon);
        // trimmed drops the newline that fgets keeps.
        address_ = QString::fromLatin1(address).trimmed();
        daemonPid_ = std::atoi(pid);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toLatin1());
    }
    static void TearDownTestSuite()
    {
        // The pid stays 0 if setup failed before reading it, so no signal is sent.
        if (daemonPid_ > 0)
            kill(daemonPid_, SIGTERM);
    }

    // Calls and signals on D-Bus are delivered only while the event loop runs, so this loop
    // processes events in 20 ms slices until done() holds or the deadline passes.
    static void Spin(const std::function<bool()>& done, int ms = 5000)
    {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    static inline QString address_;
    static inline int daemonPid_ = 0;
};

// Declared first, so in the default order the fresh bus has no notification service yet. The call
// must return well within one second instead of waiting for an answer.
TEST_F(PrivateBus, WithoutANotificationServiceNothingWaitsOrFails)
{
    QDeadlineTimer took(1000);
    platform::DesktopNotices::instance().Notify(QStringLiteral("Clipvane"), QStringLiteral("nobody listens"));
    EXPECT_FALSE(took.hasExpired());
}

TEST_F(PrivateBus, TheNotificationReachesTheServiceWithTheProgramsNameAndIcon)
{
    // The fake service gets a connection of its own, given a name so it can be disconnected at the
    // end.
    QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("fake-notifications"));
    ASSERT_TRUE(service.isConnected());
    FakeNotificationService fake;
    // ExportAllSlots makes Notify callable at the standard object path.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &fake,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

    platform::DesktopNotices::instance().Notify(QStringLiteral("Clipvane"),
                                                QStringLiteral("The coversion is completed successfully."));
    // The notification may arrive only after Notify returns, so the test spins until the fake has
    // received it.
    Spin([&] { return !fake.received.isEmpty(); });
    ASSERT_EQ(fake.received.size(), 1);
    // The icon and the desktop-entry hint both carry the application id, and the summary is the
    // name passed as the first argument.
    EXPECT_EQ(fake.received.front(),
              "Clipvane|org.clipvane.Clipvane|Clipvane|The coversion is completed successfully.|org.clipvane.Clipvane");
    // The name is released and the connection closed so that later tests find no notification
    // service.
    service.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-notifications"));
}

TEST_F(PrivateBus, TheLauncherHearsProgressAndCountThenTheirEnd)
{
    QDBusConnection listener = QDBusConnection::connectToBus(address_, QStringLiteral("launcher"));
    LauncherListener heard;
    // The empty service and path match any sender and object; only the interface and the member
    // name filter the signals.
    ASSERT_TRUE(listener.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                 QStringLiteral("Update"), &heard, SLOT(Update(QString, QVariantMap))));
    // The match rule must be in place before the signals are sent.
    Spin([] { return false; }, 200);

    // The first call shows progress 0.37 and count 5; the second, with false, hides both.
    platform::DesktopNotices::instance().ShowLauncherProgress(0.37, 5, true);
    platform::DesktopNotices::instance().ShowLauncherProgress(0, 0, false);
    Spin([&] { return heard.updates.size() >= 2; });
    // Exactly two updates, one for each call and no more.
    ASSERT_EQ(heard.updates.size(), 2u);
    // The URI names the application's desktop file.
    EXPECT_EQ(heard.uris.front(), "application://org.clipvane.Clipvane.desktop");
    EXPECT_DOUBLE_EQ(heard.updates[0].value("progress").toDouble(), 0.37);
    EXPECT_TRUE(heard.updates[0].value("progress-visible").toBool());
    EXPECT_EQ(heard.updates[0].value("count").toLongLong(), 5);
    EXPECT_TRUE(heard.updates[0].value("count-visible").toBool());
    EXPECT_FALSE(heard.updates[1].value("progress-visible").toBool());
    EXPECT_FALSE(heard.updates[1].value("count-visible").toBool());
    QDBusConnection::disconnectFromBus(QStringLiteral("launcher"));
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object is created before the tests, since the D-Bus connections and the
    // event processing in Spin need one.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "DesktopNoticesTest.moc"
