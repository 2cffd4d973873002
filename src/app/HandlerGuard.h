#pragma once
// Runs a handler's body; an error raised inside it is shown in the application's
// standard error box and ends that handler. No exception crosses the event loop.
#include "platform/Dialogs.h"

#include <QString>
#include <exception>
#include <utility>

template <class Body>
void guarded(Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception& error) {
        platform::Dialogs::instance().ErrorBox(QString::fromUtf8(error.what()));
    } catch (...) {
        platform::Dialogs::instance().ErrorBox(QStringLiteral("Unknown error."));
    }
}
