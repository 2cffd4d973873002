#include "app/WelcomeColours.h"

#include "common/Contrast.h"

namespace {

// `fixed` where it reaches `minimum` on the background; else the first of the
// palette's colours that does, or black or white.
Rgb Readable(Rgb fixed, Rgb background, double minimum, Rgb paletteColour)
{
    if (ContrastRatio(fixed, background) >= minimum)
        return fixed;
    return ReadableTextOn(background, paletteColour, minimum);
}

}  // namespace

WelcomeScheme ChooseWelcomeColours(Rgb window, Rgb text, Rgb link)
{
    WelcomeScheme scheme;
    scheme.background = window;
    // The title (31 pixels, black weight) and the steps (17 pixels) are display text,
    // held to the ratio of large text; the link is body text.
    scheme.title = Readable(kWelcomeTitle, window, kLargeTextContrast, text);
    // The shadow is a faint copy of the title, a step from the background towards it.
    scheme.titleShadow = scheme.title == kWelcomeTitle ? kWelcomeTitleShadow : Mix(window, scheme.title, 0.25);
    scheme.steps = Readable(kWelcomeSteps, window, kLargeTextContrast, text);
    const Rgb paletteLink = ContrastRatio(link, window) >= kSmallTextContrast ? link : text;
    scheme.link = Readable(kWelcomeLink, window, kSmallTextContrast, paletteLink);
    scheme.linkPressed = scheme.link == kWelcomeLink ? kWelcomeLinkPressed : Mix(window, scheme.link, 0.6);
    return scheme;
}
