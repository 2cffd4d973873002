/*
 * Shows one frameless tool-tip window at a time near a screen point. It removes it on a click,
 * when its target is left or hidden, or when its timer runs out. showFor closes whatever tip the
 * shared CurrentTip pointer holds, builds the new one, places it within the screen and starts its
 * timer. Every way of removal calls close(), which hides the frame; hideEvent then removes the
 * filter on the target and schedules deletion, after which the QPointer reads null. An
 * accessibility factory presents the frame as an alert.
 */
#include "platform/BalloonTip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace platform {

namespace {

QPointer<BalloonTip>& CurrentTip()
{
    // A QPointer becomes null once its tip is deleted, so current() cannot hand out a deleted tip.
    static QPointer<BalloonTip> tip;
    return tip;
}

int& HideDelay()
{
    // Shared by all tips and read when showFor starts the timer, so a change applies to tips shown
    // afterwards.
    static int ms = 6000;
    return ms;
}

// A sighted user sees the tip appear where the pointer is; a screen reader announces an
// alert when one shows.
QAccessibleInterface* BalloonTipFactory(const QString& className, QObject* object)
{
    // The name compared is the meta-object class name, which includes the namespace.
    if (className == QLatin1String("platform::BalloonTip") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
    return nullptr;
}

}  // namespace

BalloonTip::BalloonTip(QWidget* target, const QString& title, const QString& text)
    : QFrame(target, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), target_(target),
      titleLabel_(new QLabel(title, this)), textLabel_(new QLabel(text, this)), hideTimer_(new QTimer(this))
{
    // The static initialiser installs the factory once, on the first construction.
    static const bool factoryInstalled = (QAccessible::installFactory(&BalloonTipFactory), true);
    (void)factoryInstalled;
    setObjectName(QStringLiteral("BalloonTip"));
    setAccessibleName(title);
    setAccessibleDescription(text);
    // The tip appears without taking focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(iconSize, iconSize));

    titleLabel_->setObjectName(QStringLiteral("title"));
    titleLabel_->setTextFormat(Qt::PlainText);
    QFont bold = titleLabel_->font();
    bold.setBold(true);
    titleLabel_->setFont(bold);
    textLabel_->setObjectName(QStringLiteral("text"));
    textLabel_->setTextFormat(Qt::PlainText);
    textLabel_->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(icon, 0, 0);
    layout->addWidget(titleLabel_, 0, 1);
    layout->addWidget(textLabel_, 1, 1);
    layout->setColumnStretch(1, 1);

    hideTimer_->setSingleShot(true);
    connect(hideTimer_, &QTimer::timeout, this, &QWidget::close);
    // With a null target, only a click or the timer removes the tip.
    if (target)
        target->installEventFilter(this);
}

BalloonTip* BalloonTip::showFor(QWidget* target, const QString& title, const QString& text, const QPoint& globalPos)
{
    // Closing the old tip hides it, which schedules its deletion in hideEvent.
    if (BalloonTip* old = CurrentTip())
        old->close();
    auto* tip = new BalloonTip(target, title, text);
    CurrentTip() = tip;
    tip->adjustSize();

    // Below and a little right of the point, like a tip; kept on the screen.
    QPoint place = globalPos + QPoint(8, 16);
    if (QScreen* screen = QGuiApplication::screenAt(globalPos)) {
        const QRect area = screen->availableGeometry();
        // For example, with the area's right edge at 1919 and a tip 300 wide, x is at most 1619.
        place.setX(qMin(place.x(), area.right() - tip->width()));
        if (place.y() + tip->height() > area.bottom())
            place.setY(globalPos.y() - tip->height() - 8);
        // The left and top clamps come last, so a tip larger than the area still keeps its
        // top-left corner visible.
        place.setX(qMax(place.x(), area.left()));
        place.setY(qMax(place.y(), area.top()));
    }
    tip->move(place);
    tip->show();
    // Qt tells nothing of a tool tip window that shows; an alert that shows is what a
    // screen reader announces.
    QAccessibleEvent shown(tip, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(tip, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    tip->hideTimer_->start(HideDelay());
    return tip;
}

BalloonTip* BalloonTip::current()
{
    return CurrentTip();
}

int BalloonTip::hideDelayMs()
{
    return HideDelay();
}

void BalloonTip::setHideDelayMs(int ms)
{
    HideDelay() = ms;
}

QString BalloonTip::title() const
{
    return titleLabel_->text();
}

QString BalloonTip::text() const
{
    return textLabel_->text();
}

void BalloonTip::mousePressEvent(QMouseEvent* event)
{
    // Accepting keeps the click from passing on to widgets below.
    event->accept();
    close();
}

bool BalloonTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Leave:
        // Leaving or hiding the watched target closes the tip; other events pass through
        // untouched.
        case QEvent::Hide: close(); break;
        default: break;
        }
    }
    // The base result is returned, so the target still receives every event.
    return QFrame::eventFilter(watched, event);
}

void BalloonTip::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // Hidden by any means (also with its parent window) means gone.
    if (target_)
        target_->removeEventFilter(this);
    deleteLater();
}

}  // namespace platform
