#pragma once
// The 18-pixel header of one "Profile Detail" section: a bold caption on the button
// shadow colour with the small "-"/"+" collapse button at its left. A double click
// on the header acts as a click on the button.
//
// Assistive technology reads the button as "Collapse <section>" while the section is
// expanded ("-") and "Expand <section>" while it is collapsed ("+"), with the matching
// expanded or collapsed state.
#include <QFrame>
#include <QPushButton>

class QLabel;

class SectionButton : public QPushButton {
    Q_OBJECT
public:
    SectionButton(const QString& section, QWidget* parent);
    const QString& Section() const { return section_; }
    // The caption "+" shows a collapsed section; any other an expanded one.
    bool ShowsCollapsed() const { return text() == QStringLiteral("+"); }

private:
    QString section_;
};

class SectionHeader : public QFrame {
    Q_OBJECT
public:
    SectionHeader(const QString& objectName, const QString& caption, const QString& buttonName,
                  QWidget* parent = nullptr);
    QPushButton* Button() const { return button_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* caption_ = nullptr;
    SectionButton* button_ = nullptr;
};
