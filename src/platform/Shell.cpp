#include "platform/Shell.h"

#include "common/Installable.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

namespace {

class RealShell final : public Shell {
public:
    bool Open(const QString& target) override
    {
        if (target.isEmpty())
            return false;
        return QDesktopServices::openUrl(ShellUrlFor(target));
    }
};

}  // namespace

QUrl ShellUrlFor(const QString& target)
{
    // A path starts with a separator or names no scheme; anything with a scheme
    // of two letters or more ("http:", "mailto:", "file:") is an address.
    if (!target.startsWith(u'/')) {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)
            return url;
    }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

Shell& Shell::instance()
{
    return InstalledOrReal<Shell, RealShell>();
}

void Shell::setInstance(Shell* shell)
{
    InstalledInstance<Shell>() = shell;
}

}  // namespace platform
