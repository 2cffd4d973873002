#pragma once
// The program started with a list file of many clips, in this process: the time until
// the window has painted, the time until every row is probed, the longest heartbeat gap
// meanwhile, against probing the same files with "vencore.dll -i" one after the other.
#include "BenchClips.h"

#include <string>
#include <vector>

// `programDir` holds vencore.dll and the profiles (MakeProgramFolder). Returns the
// summary lines.
std::vector<std::string> MeasureListFileAdd(const BenchClips& clips, const QString& programDir, int rounds);
