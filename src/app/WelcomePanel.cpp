#include "app/WelcomePanel.h"

#include "common/QtColours.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

WelcomePanel::WelcomePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panbg"));
    setAutoFillBackground(true);
    FollowPalette();
    if (parent)
        parent->installEventFilter(this);
}

bool WelcomePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        StayWhole();
    return QFrame::eventFilter(watched, event);
}

void WelcomePanel::StayWhole()
{
    constexpr int kLeft = 40;  // where the panel stands in a wide enough task area
    const int room = parentWidget()->width() - width();
    move(std::clamp(room, 0, kLeft), y());
}

void WelcomePanel::Colour(QLabel* label, Text kind)
{
    texts_.emplace_back(label, kind);
    PaintText(label, kind);
}

void WelcomePanel::SetLinkPressed(bool pressed)
{
    linkPressed_ = pressed;
    for (const auto& [label, kind] : texts_)
        if (kind == Text::Link)
            PaintText(label, kind);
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
    scheme_ = ChooseWelcomeColours(ToRgb(pal.color(QPalette::Base)), ToRgb(pal.color(QPalette::Text)),
                                   ToRgb(pal.color(QPalette::Link)));
    pal.setColor(QPalette::Window, ToQColor(scheme_.background));
    setPalette(pal);
    for (const auto& [label, kind] : texts_)
        PaintText(label, kind);
}

void WelcomePanel::PaintText(QLabel* label, Text kind) const
{
    Rgb colour = scheme_.title;
    switch (kind) {
    case Text::Title: colour = scheme_.title; break;
    case Text::TitleShadow: colour = scheme_.titleShadow; break;
    case Text::Steps: colour = scheme_.steps; break;
    case Text::Link: colour = linkPressed_ ? scheme_.linkPressed : scheme_.link; break;
    }
    const QString sheet = QStringLiteral("color: %1;").arg(StyleSheetColour(colour));
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}
