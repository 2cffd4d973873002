#pragma once
// What the look tests share: a dark palette as a desktop's dark theme gives it, and
// the contrast of painted text measured on the pixels of a grabbed widget.
#include "common/Contrast.h"
#include "common/QtColours.h"

#include <QImage>
#include <QPalette>

#include <algorithm>

inline QPalette DarkPalette()
{
    QPalette dark;
    const auto set = [&dark](QPalette::ColorRole role, QColor colour) { dark.setColor(role, colour); };
    set(QPalette::Window, QColor(53, 53, 53));
    set(QPalette::WindowText, QColor(235, 235, 235));
    set(QPalette::Base, QColor(35, 35, 35));
    set(QPalette::AlternateBase, QColor(45, 45, 45));
    set(QPalette::Text, QColor(235, 235, 235));
    set(QPalette::Button, QColor(53, 53, 53));
    set(QPalette::ButtonText, QColor(235, 235, 235));
    set(QPalette::Light, QColor(80, 80, 80));
    set(QPalette::Midlight, QColor(66, 66, 66));
    set(QPalette::Mid, QColor(40, 40, 40));
    set(QPalette::Dark, QColor(30, 30, 30));
    set(QPalette::Shadow, QColor(10, 10, 10));
    set(QPalette::Highlight, QColor(42, 130, 218));
    set(QPalette::HighlightedText, QColor(255, 255, 255));
    // A dark theme fades what is disabled towards the background.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(110, 110, 110));
    dark.setColor(QPalette::Disabled, QPalette::Highlight, QColor(70, 70, 70));
    return dark;
}

inline Rgb PixelAt(const QImage& image, QPoint at)
{
    return ToRgb(QColor(image.pixel(at)));
}

// The highest contrast of any pixel of `area` against `background`: the core of the
// text's strokes, where no smoothing blends it with the background.
inline double StrongestContrast(const QImage& image, QRect area, Rgb background)
{
    double strongest = 1.0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, ContrastRatio(PixelAt(image, {x, y}), background));
    return strongest;
}
