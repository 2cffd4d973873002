#include "tasks/ColumnStretch.h"

#include "common/TextHelpers.h"

std::optional<std::array<int, 4>> StretchColumns(int& widthRef, int newWidth, const std::array<int, 4>& widths)
{
    const int previous = widthRef;
    widthRef = newWidth;
    if (newWidth == previous)
        return std::nullopt;
    const int difference = newWidth - previous;
    std::array<int, 4> result{};
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const long long width = RoundHalfEven(widths[c] + difference * kColumnShares[c]);
        // A shrinking list can ask for less than nothing; a column stops at zero.
        result[c] = width < 0 ? 0 : static_cast<int>(width);
    }
    return result;
}
