#pragma once
// The colours of the welcome panel. Its texts keep their own colours under every
// palette; the panel shows the palette's window colour behind them where all of them
// read on it, and white, the window colour they were chosen for, where they would not
// (a dark palette).
#include "common/Rgb.h"

inline constexpr Rgb kWelcomeTitle = kBlack;
inline constexpr Rgb kWelcomeTitleShadow{0xCA, 0xCA, 0xCA};
inline constexpr Rgb kWelcomeSteps{0x0D, 0x94, 0xDD};
inline constexpr Rgb kWelcomeLink{0x1B, 0x5F, 0xFC};
inline constexpr Rgb kWelcomeLinkPressed{0x80, 0xA5, 0xFD};

// The panel's background under a palette whose window colour is `window`.
Rgb WelcomeBackground(Rgb window);
