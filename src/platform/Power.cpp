#include "platform/Power.h"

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
        // Test programs set this before anything runs: a test that reaches the real
        // power off by mistake must not take the machine down with it.
        if (qEnvironmentVariableIsSet("CLIPVANE_NO_POWEROFF")) {
            qWarning("Power off refused: CLIPVANE_NO_POWEROFF is set.");
            return;
        }
        QDBusInterface manager(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                               QStringLiteral("org.freedesktop.login1.Manager"), QDBusConnection::systemBus());
        // Not interactive: the power off happens unattended at the end of a batch.
        // Failures are not reported to the user, as before; they are logged only.
        const QDBusMessage reply = manager.call(QStringLiteral("PowerOff"), false);
        if (reply.type() == QDBusMessage::ErrorMessage)
            qWarning("Power off failed: %s", qPrintable(reply.errorMessage()));
    }
};

Power*& Installed()
{
    static Power* power = nullptr;
    return power;
}

}  // namespace

Power& Power::instance()
{
    if (Power* installed = Installed())
        return *installed;
    static RealPower real;
    return real;
}

void Power::setInstance(Power* power)
{
    Installed() = power;
}

}  // namespace platform
