/*
 * Renders an SVG file as an icon on demand. paint asks pixmap for the target size times the device
 * pixel ratio. pixmap fits the SVG's default size into that size with its aspect kept, renders it
 * once into the global pixmap cache, and lets the style derive the modes other than Normal. Copies
 * of the engine share one renderer.
 */
#include "app/SvgIconEngine.h"

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

SvgIconEngine::SvgIconEngine(const QString& file) : file_(file), renderer_(std::make_shared<QSvgRenderer>(file))
{
}

void SvgIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Example: a 16×16 rect at ratio 2 asks for 32×32, and the ratio set on the image draws it
    // back at 16×16.
    QPixmap image = pixmap(rect.size() * ratio, mode, state);
    image.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect, image);
}

QSize SvgIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    // An unreadable file gives an empty size, which makes pixmap return a null image.
    if (!renderer_->isValid())
        return {};
    return renderer_->defaultSize().scaled(size, Qt::KeepAspectRatio);
}

QPixmap SvgIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    const QSize shown = actualSize(size, mode, state);
    if (shown.isEmpty())
        return {};
    // A tool bar repaints its buttons often; each size and mode is rendered once. The
    // derived images follow the palette, so a new palette renders them anew.
    const qint64 palette = mode == QIcon::Normal ? 0 : QApplication::palette().cacheKey();
    const QString cacheKey = QStringLiteral("clipvane-svg:%1:%2x%3:%4:%5")
                                 .arg(file_)
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(int(mode))
                                 .arg(palette);
    QPixmap image;
    if (QPixmapCache::find(cacheKey, &image))
        return image;

    image = QPixmap(shown);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer_->render(&painter, QRectF(QPointF(0, 0), shown));
    }
    if (mode != QIcon::Normal) {
        QStyleOption option;
        option.palette = QApplication::palette();
        image = QApplication::style()->generatedIconPixmap(mode, image, &option);
    }
    QPixmapCache::insert(cacheKey, image);
    return image;
}

QIconEngine* SvgIconEngine::clone() const
{
    return new SvgIconEngine(*this);
}

QString SvgIconEngine::key() const
{
    return QStringLiteral("ClipvaneSvgIconEngine");
}

bool SvgIconEngine::isNull()
{
    return !renderer_->isValid();
}
