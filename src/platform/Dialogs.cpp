#include "platform/Dialogs.h"

#include "platform/RealDialogs.h"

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
