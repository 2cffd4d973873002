#pragma once
// The welcome panel `panbg` over the empty task list: it paints itself and its texts
// in the colours of WelcomeColours.h, and paints them anew whenever the palette changes.
#include "app/WelcomeColours.h"

#include <QFrame>

#include <utility>
#include <vector>

class QLabel;

class WelcomePanel : public QFrame {
public:
    enum class Text { Title, TitleShadow, Steps, Link };

    explicit WelcomePanel(QWidget* parent);

    // Paints `label` in the colour of its kind of text, now and after each palette change.
    void Colour(QLabel* label, Text kind);
    // The link shows that it is pressed while the mouse button is down on it.
    void SetLinkPressed(bool pressed);
    const WelcomeScheme& Scheme() const { return scheme_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowPalette();
    // Keeps the panel whole inside the task area where it is narrower than the place
    // the panel was laid out for.
    void StayWhole();
    void PaintText(QLabel* label, Text kind) const;

    WelcomeScheme scheme_{};
    std::vector<std::pair<QLabel*, Text>> texts_;
    bool linkPressed_ = false;
};
