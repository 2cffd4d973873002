#include "app/WelcomeColours.h"

#include "common/Contrast.h"

#include <initializer_list>

Rgb WelcomeBackground(Rgb window)
{
    // Every text of the panel is to reach at least the ratio of large text on it.
    for (Rgb text : {kWelcomeTitle, kWelcomeSteps, kWelcomeLink}) {
        if (ContrastRatio(text, window) < kLargeTextContrast)
            return kWhite;
    }
    return window;
}
