/*
 * Builds a section header: a bold caption label on the palette's Dark colour, with a small
 * collapse button over its left end.
 */
#include "app/SectionHeader.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

SectionHeader::SectionHeader(const QString& objectName, const QString& caption,
                             const QString& buttonName, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setFixedHeight(18);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);

    // Leading blanks leave room for the button, as the caption is drawn from the left edge.
    caption_ = new QLabel(QStringLiteral("      ") + caption, this);
    QFont bold = caption_->font();
    bold.setBold(true);
    bold.setPixelSize(11);
    caption_->setFont(bold);
    // The label is a fixed 400 pixels wide; a longer caption is cut off at the frame's edge.
    caption_->setGeometry(0, 0, 400, 18);
    caption_->setAccessibleName(caption);

    button_ = new QPushButton(QStringLiteral("-"), this);
    button_->setObjectName(buttonName);
    // A 12×12 button at (5,3) is centred in the 18-pixel height and sits within the caption's
    // leading blanks.
    button_->setGeometry(5, 3, 12, 12);
    QFont buttonFont = button_->font();
    buttonFont.setBold(true);
    buttonFont.setPixelSize(16);
    button_->setFont(buttonFont);
    button_->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; margin: 0px; }"));
    button_->setAccessibleName(QStringLiteral("Collapse ") + caption);
    button_->setFocusPolicy(Qt::NoFocus);
    // Raised above the label, which was created first and covers the button's area.
    button_->raise();
}

void SectionHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left-button double click clicks the button; the event still passes on to QFrame.
    if (event->button() == Qt::LeftButton)
        button_->click();
    QFrame::mouseDoubleClickEvent(event);
}
