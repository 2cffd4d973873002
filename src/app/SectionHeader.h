#pragma once
// The 18-pixel header of one "Profile Detail" section: a bold caption on the button
// shadow colour with the small "-"/"+" collapse button at its left. A double click
// on the header acts as a click on the button.
#include <QFrame>

class QLabel;
class QPushButton;

class SectionHeader : public QFrame {
    Q_OBJECT
public:
    SectionHeader(const QString& objectName, const QString& caption,
                  const QString& buttonName, QWidget* parent = nullptr);
    QPushButton* Button() const { return button_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* caption_ = nullptr;
    QPushButton* button_ = nullptr;
};
