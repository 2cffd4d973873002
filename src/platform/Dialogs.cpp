#include "platform/Dialogs.h"

#include "common/Installable.h"

#include "platform/RealDialogs.h"

#include "common/HandlerGuard.h"

namespace platform {

Dialogs& Dialogs::instance()
{
    return InstalledOrReal<Dialogs, RealDialogs>();
}

void Dialogs::setInstance(Dialogs* dialogs)
{
    InstalledInstance<Dialogs>() = dialogs;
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
