#include "profiles/PickListBox.h"

#include <QKeyEvent>
#include <QWheelEvent>

PickListBox::PickListBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    setFrame(false);
    setObjectName(QStringLiteral("PickList"));
    // The list opens where the user picks; choosing is the only way to change the value.
    connect(this, &QComboBox::activated, this, [this](int) {
        itemChosen_ = true;
        emit ItemPicked();
    });
}

void PickListBox::hidePopup()
{
    QComboBox::hidePopup();
    emit PopupClosed();
}

void PickListBox::keyPressEvent(QKeyEvent* event)
{
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_F4:
    case Qt::Key_Space:
        showPopup();
        event->accept();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (alt) {
            showPopup();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Leaving the editor: the grid's delegate decides what happens.
        event->ignore();
        return;
    default: break;
    }
    // Keyboard search and the arrow keys would change the value without the list being
    // opened; swallow them so they reach neither the box nor the grid behind it.
    event->accept();
}

void PickListBox::wheelEvent(QWheelEvent* event)
{
    event->accept();
}
