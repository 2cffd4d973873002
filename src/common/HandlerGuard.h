#pragma once
// Every handler that can raise an error runs its body inside guarded(): an error
// shows its text in the application's standard error box and ends that handler;
// the program goes on. No C++ exception may cross the Qt event loop.
//
//   void TMainForm::tbtnStartClick() { guarded([&] { ... }); }
#include <QString>
#include <exception>
#include <utility>

namespace handler_guard_detail {

// Shows the text in the application's standard error box and lets nothing escape. The
// box belongs to the platform layer, which defines this (platform/Dialogs.cpp); the
// guard itself stays below every layer that uses it.
void ShowHandlerError(const QString& text) noexcept;

}  // namespace handler_guard_detail

// Runs body; returns true when it ran to its end, false when an error ended it.
template <class F> bool guarded(F&& body) noexcept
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
