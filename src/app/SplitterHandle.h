#pragma once
// The "<>" handle between the task area and the profile column. Dragging it with the
// left button reports the pointer's x in the handle's own coordinates; the width that
// gives the column is DraggedProfileColumnWidth.
#include "app/ProfileColumnDrag.h"

#include <QFrame>
#include <functional>

class SplitterHandle : public QFrame {
    Q_OBJECT
public:
    explicit SplitterHandle(QWidget* parent = nullptr);
    std::function<void(Qt::MouseButtons, Qt::KeyboardModifiers, int)> OnMouseMove;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
