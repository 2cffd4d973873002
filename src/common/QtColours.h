#pragma once
// Between the Qt-free colours of the colour rules and Qt's.
#include "common/Rgb.h"

#include <QColor>
#include <QString>

inline Rgb ToRgb(const QColor& colour)
{
    return Rgb{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue())};
}

inline QColor ToQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

// The colour as a style sheet writes it, "#rrggbb".
inline QString StyleSheetColour(Rgb colour)
{
    return ToQColor(colour).name(QColor::HexRgb);
}
