#pragma once
// Every handler that can raise an error runs its body inside guarded(): an error
// shows its text in the application's standard error box and ends that handler;
// the program goes on. No C++ exception may cross the Qt event loop.
//
//   void TMainForm::tbtnStartClick() { guarded([&] { ... }); }
#include "platform/Dialogs.h"

#include <QString>
#include <exception>
#include <utility>

namespace handler_guard_detail {

inline void ShowHandlerError(const QString& text) noexcept
{
    try {
        platform::Dialogs::instance().ErrorBox(text);
    } catch (...) {
        // Showing the error failed as well; nothing more can be done here, and
        // the event loop must not see it.
    }
}

}  // namespace handler_guard_detail

// Runs body; returns true when it ran to its end, false when an error ended it.
template <class F>
bool guarded(F&& body) noexcept
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (const std::exception& error) {
        handler_guard_detail::ShowHandlerError(QString::fromUtf8(error.what()));
    } catch (...) {
        handler_guard_detail::ShowHandlerError(QStringLiteral("Unknown error."));
    }
    return false;
}
