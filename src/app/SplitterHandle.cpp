/*
 * Builds the 10-pixel drag handle and forwards each mouse move over it, with its buttons,
 * modifiers and local x, to OnMouseMove.
 */
#include "app/SplitterHandle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

SplitterHandle::SplitterHandle(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("panSplitter"));
    setFixedWidth(10);
    setCursor(Qt::SizeHorCursor);
    setAccessibleName(QStringLiteral("<>"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("<>"), this);
    caption->setAlignment(Qt::AlignCenter);
    QFont f = caption->font();
    f.setPixelSize(9);
    caption->setFont(f);
    layout->addWidget(caption);
    // The label lets mouse events through, so moves over the caption reach the frame's
    // mouseMoveEvent.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    // Nothing is forwarded while no callback is set.
    if (OnMouseMove)
        OnMouseMove(event->buttons(), event->modifiers(), event->position().toPoint().x());
    QFrame::mouseMoveEvent(event);
}
