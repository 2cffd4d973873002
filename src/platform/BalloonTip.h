#pragma once
// A small tip window in the manner of a balloon: information icon, bold title and
// text, shown near the pointer over a widget. It goes away on a click, when the
// pointer leaves that widget, when the widget goes away, or after a few seconds.
// One tip at a time: showing a new one removes the old one. Assistive technology meets
// it as an alert, named by its title and described by its text, announced as it shows.
#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;

namespace platform {

class BalloonTip : public QFrame {
    Q_OBJECT
public:
    // Shows the tip for `target` near `globalPos` (a point on the screen, usually
    // the pointer). Returns the tip, which deletes itself when it is hidden.
    static BalloonTip* showFor(QWidget* target, const QString& title, const QString& text, const QPoint& globalPos);

    // The tip now shown, or nullptr.
    static BalloonTip* current();

    // How long a tip stays when nothing else removes it.
    static int hideDelayMs();
    static void setHideDelayMs(int ms);

    QString title() const;
    QString text() const;
    QWidget* target() const { return target_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    BalloonTip(QWidget* target, const QString& title, const QString& text);

    QPointer<QWidget> target_;
    QLabel* titleLabel_;
    QLabel* textLabel_;
    QTimer* hideTimer_;
};

}  // namespace platform
