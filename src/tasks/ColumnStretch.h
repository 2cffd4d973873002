#pragma once
// How the task list's four columns share a change of the list's width. Qt-free.
#include <array>
#include <optional>

constexpr int kInitialColumnWidthRef = 562;
constexpr std::array<double, 4> kColumnShares{0.49, 0.17, 0.15, 0.19};

// The list is now `newWidth` wide; `widthRef` holds the width at the last adjustment
// and is set to newWidth. Returns the new column widths, or nothing when the width has
// not changed. Each column gets its share of the difference, rounded half to even;
// a column never gets a negative width.
std::optional<std::array<int, 4>> StretchColumns(int& widthRef, int newWidth, const std::array<int, 4>& widths);
