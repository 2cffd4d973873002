#pragma once
// What the program tells the desktop beside its window: a notification when a batch
// ends, and the progress and number of tasks left on its launcher during a run. Both go
// over the session bus without waiting for an answer, so a desktop without those
// services neither slows nor stops the program. Tests install a recorder.
#include <QString>

namespace platform {

class DesktopNotices {
public:
    virtual ~DesktopNotices() = default;

    // A notification with the program's name and icon.
    virtual void Notify(const QString& summary, const QString& body) = 0;
    // The launcher shows `progress` (0 to 1) and `count`; visible false clears both.
    virtual void ShowLauncherProgress(double progress, int count, bool visible) = 0;

    static DesktopNotices& instance();
    static void setInstance(DesktopNotices* notices);  // nullptr puts the real one back
};

// The names the desktop knows the program by.
inline constexpr const char* kDesktopAppId = "org.clipvane.Clipvane";

}  // namespace platform
