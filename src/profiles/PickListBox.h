#pragma once
// The in-place editor of a pick-list row: a drop-down list whose value changes only by
// choosing an item from the open list. Typing, the wheel and the arrow keys of the
// closed box do nothing; F4, Alt+Down and the space bar open the list.
#include <QComboBox>

class PickListBox : public QComboBox {
    Q_OBJECT
public:
    explicit PickListBox(QWidget* parent = nullptr);

    // An item was chosen from the open list since the box was created.
    bool ItemChosen() const { return itemChosen_; }

    void hidePopup() override;

signals:
    // The user chose an item from the open list.
    void ItemPicked();
    // The list closed (after a choice or without one).
    void PopupClosed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool itemChosen_ = false;
};
