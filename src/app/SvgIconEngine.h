#pragma once
// An icon drawn from one SVG picture at whatever size and pixel ratio it is shown, so
// that it stays sharp on every screen. Modes other than Normal are the style's derived
// images of that rendering (the greyed picture of a disabled button).
#include <QIconEngine>

#include <memory>

class QSvgRenderer;

class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(const QString& file);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;
    bool isNull() override;

private:
    QString file_;
    // Shared by the copies Qt makes of an icon; read only after construction.
    std::shared_ptr<QSvgRenderer> renderer_;
};
