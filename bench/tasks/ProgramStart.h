#pragma once
// The real clipvane program started with a list file under Xvfb: the time from its start
// until its main window is mapped and until the X server sends it the window's first
// Expose. The window is then closed as a user closes it. Returns the summary lines (a
// line saying why, when Xvfb cannot be had).
#include <QString>

#include <string>
#include <vector>

// `programDir` holds clipvane, vencore.dll and the profiles (MakeProgramFolder).
std::vector<std::string> MeasureProgramStart(const QString& programDir, const QString& listFile, int fileCount,
                                             int rounds);
