#pragma once
// A list of many rows (filled through AddOneFile, probed by a scripted encoder): Move Up
// with every second row selected, Remove of every second row, and the process's resident
// memory with the full list. Returns the summary lines.
#include <string>
#include <vector>

std::vector<std::string> MeasureLongList(int rows);
