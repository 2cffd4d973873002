#pragma once
// Time texts: hh:mm:ss with an optional single tenths digit. Qt-free.
#include <string>

std::string FormatTime(double seconds);
// Seconds, or -1 for any text that cannot be read.
double ParseTime(const std::string& text);
