#pragma once
// The welcome panel `panbg` over the empty task list: it paints the background of
// WelcomeColours.h and paints it anew whenever the palette changes.
#include <QFrame>

class WelcomePanel : public QFrame {
public:
    explicit WelcomePanel(QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void FollowPalette();
};
