#pragma once
// How well text of one colour reads on another: the ratio of their relative
// luminances, from 1 (the same) to 21 (black on white), as the Web Content
// Accessibility Guidelines measure it.
#include "common/Rgb.h"

// Small text reads well from this ratio on, large text from the next.
inline constexpr double kSmallTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;

double RelativeLuminance(Rgb colour);
double ContrastRatio(Rgb first, Rgb second);

// `preferred` when it reaches `minimum` on `background`; otherwise black or white,
// whichever stands out more.
Rgb ReadableTextOn(Rgb background, Rgb preferred, double minimum);

// `preferred` when it reaches `minimum` on both backgrounds (a text that spans two);
// otherwise black or white, whichever stands out more on the worse of the two.
Rgb ReadableTextOnBoth(Rgb first, Rgb second, Rgb preferred, double minimum);

// The colour `amount` (0..1) of the way from `from` to `to`, as paint laid thinly
// over a background shows.
Rgb Mix(Rgb from, Rgb to, double amount);
