#pragma once
// Small text helpers shared by every subsystem. Qt-free.
#include <string>

// Appends the native directory separator unless the text already ends in one.
std::string AddTrailingBackslash(const std::string& dir);

// The text before the last "." of the whole text; a text without "." comes back whole.
std::string RemoveExt(const std::string& name);

// The file-name part of a path (after the last separator).
std::string ExtractFileName(const std::string& path);

// The extension of the file-name part, from its last "." on, with the dot; empty when none.
std::string ExtractFileExt(const std::string& path);

// Nearest whole number, an exact half going to the even neighbour.
long long RoundHalfEven(double x);

// ASCII-only case folding and comparison (other bytes compare exactly).
std::string AsciiLower(const std::string& s);
bool SameTextAscii(const std::string& a, const std::string& b);
