#pragma once
// Ten thousand files at once: the window's first paint with them named on the command
// line, and the longest time the window is kept from its events while Add Directory
// adds a folder of them.
#include "BenchClips.h"

#include <string>
#include <vector>

// `clips` gives the few clips the files are links to; `programDir` holds vencore.dll
// and the profiles (MakeProgramFolder). Returns the summary lines.
std::vector<std::string> MeasureManyFiles(const BenchClips& clips, const QString& programDir, int files, int rounds);
