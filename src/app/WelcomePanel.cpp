#include "app/WelcomePanel.h"

#include "app/WelcomeColours.h"
#include "common/QtColours.h"

#include <QEvent>

WelcomePanel::WelcomePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panbg"));
    setAutoFillBackground(true);
    FollowPalette();
}

void WelcomePanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void WelcomePanel::FollowPalette()
{
    // Only the Window role is the panel's own; the rest still follows the window's
    // palette, so reading Base here sees a new palette. Setting the same colour again
    // changes nothing and sends no further palette change.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(WelcomeBackground(ToRgb(pal.color(QPalette::Base)))));
    setPalette(pal);
}
