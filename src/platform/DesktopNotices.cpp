/*
 * Sends the program's desktop notices over the D-Bus session bus. Notify calls the notification
 * service's Notify method, and ShowLauncherProgress emits a launcher entry Update signal.
 * instance() gives what setInstance installed, or the session bus implementation, and both
 * messages are sent without waiting for a reply.
 */
#include "platform/DesktopNotices.h"

#include "common/Installable.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace platform {

namespace {

class SessionBusNotices final : public DesktopNotices {
public:
    void Notify(const QString& summary, const QString& body) override
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        QVariantMap hints;
        hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopAppId));
        // Arguments in the notification spec's order: application name, replaces-id 0 for a new
        // notice, icon, summary, body, no actions, hints, and -1 for the server's own expiry.
        call << QStringLiteral("Clipvane") << uint(0) << QString::fromLatin1(kDesktopAppId) << summary << body
             << QStringList() << hints << int(-1);
        // Sent, not awaited: the answer (or the lack of a service) does not matter.
        call.setAutoStartService(false);
        QDBusConnection::sessionBus().send(call);
    }

    void ShowLauncherProgress(double progress, int count, bool visible) override
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(QStringLiteral("/org/clipvane/Clipvane"),
                                       QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
        QVariantMap properties;
        // When hidden, progress and count go out as 0 along with visibility false.
        properties.insert(QStringLiteral("progress"), visible ? progress : 0.0);
        properties.insert(QStringLiteral("progress-visible"), visible);
        // The count is sent as a 64-bit integer, not as an int.
        properties.insert(QStringLiteral("count"), qint64(visible ? count : 0));
        properties.insert(QStringLiteral("count-visible"), visible);
        // The application URI names the launcher entry, built from the desktop id plus ".desktop".
        signal << QStringLiteral("application://") + QString::fromLatin1(kDesktopAppId) + QStringLiteral(".desktop")
               << properties;
        QDBusConnection::sessionBus().send(signal);
    }
};

}  // namespace

DesktopNotices& DesktopNotices::instance()
{
    return InstalledOrReal<DesktopNotices, SessionBusNotices>();
}

void DesktopNotices::setInstance(DesktopNotices* notices)
{
    InstalledInstance<DesktopNotices>() = notices;
}

}  // namespace platform
