#include "tasks/StatusCellColours.h"

#include "common/Contrast.h"

namespace {

// A tint light enough to leave room for the text over it, strong enough to be seen.
constexpr double kBarTint = 0.35;

}  // namespace

StatusCellColours ChooseStatusCellColours(Rgb background, Rgb accent, Rgb text)
{
    Rgb bar = Mix(background, accent, kBarTint);
    // An accent as light or as dark as the background (a selected row's highlight)
    // would leave no visible bar: a shade of the text colour marks it instead.
    if (ContrastRatio(bar, background) < 1.2)
        bar = Mix(background, ReadableTextOn(background, text, kSmallTextContrast), 0.2);
    return {bar, ReadableTextOnBoth(background, bar, text, kSmallTextContrast)};
}
