#include "platform/Power.h"

#include "common/Installable.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QtGlobal>

namespace platform {

namespace {

class RealPower final : public Power {
public:
    void PowerOff() override
    {
        QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
        // Not interactive: the power off happens unattended at the end of a batch.
        // Failures are not reported to the user, as before; they are logged only.
        const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), false);
        if (reply.type() == QDBusMessage::ErrorMessage)
            qWarning("Power off failed: %s", qPrintable(reply.errorMessage()));
    }
};

}  // namespace

Power& Power::instance()
{
    return InstalledOrReal<Power, RealPower>();
}

void Power::setInstance(Power* power)
{
    InstalledInstance<Power>() = power;
}

}  // namespace platform
