#pragma once
// The demonstration run of clipvane-demo: it drives the shown main window through its
// own handlers, as a user would: the first profile, the output directory, Start,
// screenshots before, during and after the run, the message at the end answered, then
// the program ends.
#include <QString>

class TMainForm;

// Call once the main window is shown, before the event loop runs. The converted files go
// to `outputDir`, the screenshots to `shotsDir`.
void StartDemo(TMainForm& form, const QString& outputDir, const QString& shotsDir);
