/*
 * Turns sRGB colours into relative luminance and compares two of them as a contrast ratio. The
 * readable-text choosers keep the preferred colour when it reaches the minimum, and otherwise fall
 * back to black or white.
 */
#include "common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

// One sRGB component, 0 to 255, as linear light from 0 to 1.
double Linear(std::uint8_t component)
{
    const double c = component / 255.0;
    // Below the threshold the curve is a straight line; above it, it is a power curve. Component 0
    // gives 0 and 255 gives 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Rgb colour)
{
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(Rgb first, Rgb second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The lighter luminance always goes on top, so argument order does not matter. White (1)
    // against black (0) gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Rgb ReadableTextOn(Rgb background, Rgb preferred, double minimum)
{
    if (ContrastRatio(preferred, background) >= minimum)
        return preferred;
    // On a tie, black wins.
    return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

Rgb ReadableTextOnBoth(Rgb first, Rgb second, Rgb preferred, double minimum)
{
    const auto worst = [&](Rgb text) { return std::min(ContrastRatio(text, first), ContrastRatio(text, second)); };
    if (worst(preferred) >= minimum)
        return preferred;
    return worst(kBlack) >= worst(kWhite) ? kBlack : kWhite;
}

Rgb Mix(Rgb from, Rgb to, double amount)
{
    const auto mix = [amount](std::uint8_t a, std::uint8_t b) {
        // The difference is taken as int, so a falling component works. For example, 0 to 255 at
        // 0.5 gives 127.5, which lround makes 128.
        return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(amount, 0.0, 1.0)));
    };
    return Rgb{mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}
