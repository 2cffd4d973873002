/*
 * Builds the collapsible section header and gives its button its own accessibility interface. A
 * factory, installed when the first SectionButton is made, answers for objects of class
 * SectionButton. It reads the button's name and expanded or collapsed state from its caption at
 * every request, and turns the press action into a click. SectionHeader places the caption and
 * button by fixed geometry and sends left double clicks to the button.
 */
#include "common/SectionHeader.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMouseEvent>

namespace {

// The section button as assistive technology sees it: its name says what a press does.
class SectionButtonAccessible : public QAccessibleWidget {
public:
    explicit SectionButtonAccessible(SectionButton* button) : QAccessibleWidget(button, QAccessible::Button) { }

    QString text(QAccessible::Text t) const override
    {
        // The name is built at each request from the current caption. For a section "Video"
        // showing "-", it reads "Collapse Video".
        if (t == QAccessible::Name)
            return (Button()->ShowsCollapsed() ? QStringLiteral("Expand ") : QStringLiteral("Collapse ")) +
                Button()->Section();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.collapsed = Button()->ShowsCollapsed();
        s.expanded = !s.collapsed;
        return s;
    }

    // Press comes first, then the widget's own actions.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& name) override
    {
        // The press goes through click(), so the button's clicked signal runs exactly as for a
        // mouse press.
        if (name == pressAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    // The cast holds because the factory makes this interface only for SectionButton objects.
    SectionButton* Button() const { return static_cast<SectionButton*>(widget()); }
};

QAccessibleInterface* SectionButtonFactory(const QString& className, QObject* object)
{
    // Any other class gets nullptr, so Qt falls back to its own interfaces.
    if (className == QLatin1String("SectionButton") && object && object->isWidgetType())
        return new SectionButtonAccessible(static_cast<SectionButton*>(object));
    return nullptr;
}

}  // namespace

SectionButton::SectionButton(const QString& section, QWidget* parent)
    : QPushButton(QStringLiteral("-"), parent), section_(section)
{
    // Installed before the first button is asked for its interface. A change of the
    // caption ("-" / "+") tells assistive technology that the name changed.
    static const bool factoryInstalled = (QAccessible::installFactory(&SectionButtonFactory), true);
    (void)factoryInstalled;
}

SectionHeader::SectionHeader(const QString& objectName, const QString& caption, const QString& buttonName,
                             QWidget* parent)
    : QFrame(parent)
{
    setObjectName(objectName);
    setFixedHeight(18);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The header's background takes the palette's Dark colour.
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);

    // Leading blanks leave room for the button, as the caption is drawn from the left edge.
    caption_ = new QLabel(QStringLiteral("      ") + caption, this);
    QFont bold = caption_->font();
    bold.setBold(true);
    bold.setPixelSize(11);
    caption_->setFont(bold);
    // The label spans the header from its left edge; the leading blanks keep its text clear of the
    // button.
    caption_->setGeometry(0, 0, 400, 18);
    caption_->setAccessibleName(caption);

    button_ = new SectionButton(caption, this);
    button_->setObjectName(buttonName);
    // The button sits inside the label's area; raise() keeps it stacked above the label so it
    // receives clicks.
    button_->setGeometry(5, 3, 12, 12);
    QFont buttonFont = button_->font();
    buttonFont.setBold(true);
    buttonFont.setPixelSize(16);
    button_->setFont(buttonFont);
    button_->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; margin: 0px; }"));
    // Clicking the button leaves keyboard focus where it was.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->raise();
}

void SectionHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only a left double click toggles; every double click still reaches QFrame.
    if (event->button() == Qt::LeftButton)
        button_->click();
    QFrame::mouseDoubleClickEvent(event);
}
