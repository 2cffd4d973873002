#pragma once
// The colours of the welcome panel. The panel shows the palette's window colour, as
// the task list it covers does (never a white block on a dark desktop). Its texts keep
// their own colours wherever those read on it; a text whose colour does not read takes
// the palette's text colour (the link the palette's link colour, where that reads).
#include "common/Rgb.h"

inline constexpr Rgb kWelcomeTitle = kBlack;
inline constexpr Rgb kWelcomeTitleShadow{0xCA, 0xCA, 0xCA};
inline constexpr Rgb kWelcomeSteps{0x0D, 0x94, 0xDD};
inline constexpr Rgb kWelcomeLink{0x1B, 0x5F, 0xFC};
inline constexpr Rgb kWelcomeLinkPressed{0x80, 0xA5, 0xFD};

struct WelcomeScheme {
    Rgb background;
    Rgb title;
    Rgb titleShadow;
    Rgb steps;
    Rgb link;
    Rgb linkPressed;
    friend bool operator==(const WelcomeScheme&, const WelcomeScheme&) = default;
};

// The panel's colours under a palette whose window colour (of lists and text fields)
// is `window`, whose text colour is `text` and whose link colour is `link`.
WelcomeScheme ChooseWelcomeColours(Rgb window, Rgb text, Rgb link);
