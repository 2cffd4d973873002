#include "platform/Dialogs.h"

#include "platform/RealDialogs.h"

#include "common/HandlerGuard.h"

namespace platform {

namespace {

Dialogs*& Installed()
{
    static Dialogs* dialogs = nullptr;
    return dialogs;
}

}  // namespace

Dialogs& Dialogs::instance()
{
    if (Dialogs* installed = Installed())
        return *installed;
    static RealDialogs real;
    return real;
}

void Dialogs::setInstance(Dialogs* dialogs)
{
    Installed() = dialogs;
}

}  // namespace platform

void handler_guard_detail::ShowHandlerError(const QString& text) noexcept
{
    try {
        platform::Dialogs::instance().ErrorBox(text);
    } catch (...) {
        // Showing the error failed as well; nothing more can be done here, and
        // the event loop must not see it.
    }
}
