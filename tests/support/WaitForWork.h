#pragma once
// Waiting in tests for the work the main window does beside itself: probes of new
// rows, and a conversion run. The event loop turns meanwhile, as it does for a user.
#include "app/TMainForm.h"
#include "tasks/TaskProbing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

// Turns the event loop until `done` holds or 30 s have passed; returns `done()`.
inline bool SpinUntil(const std::function<bool()>& done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Until every file of the adds is in the list and every row has its probe result.
inline bool WaitForProbes(TMainForm& form)
{
    return SpinUntil([&] { return !form.AddingFiles() && (!form.Probing || form.Probing->Pending() == 0); });
}

// Until the run has ended and the window is idle again.
inline bool WaitForRunEnd(TMainForm& form)
{
    return SpinUntil([&] { return form.RunState == 0; });
}
