/*
 * Records each desktop notice and each launcher progress update in order instead of showing them;
 * reset() empties both lists.
 */
#pragma once
// Desktop notices for tests: what the program told the desktop, kept in order.
#include "platform/DesktopNotices.h"

#include <QStringList>

#include <vector>

class RecordingNotices : public platform::DesktopNotices {
public:
    struct Launcher {
        double progress;
        int count;
        bool visible;
    };
    // Kept as one string: summary and body joined by a colon and a space.
    void Notify(const QString& summary, const QString& body) override { notifications << summary + ": " + body; }
    void ShowLauncherProgress(double progress, int count, bool visible) override
    {
        launcher.push_back({progress, count, visible});
    }
    void reset()
    {
        notifications.clear();
        launcher.clear();
    }

    QStringList notifications;
    std::vector<Launcher> launcher;
};
