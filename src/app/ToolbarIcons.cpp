#include "app/ToolbarIcons.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

struct IconSource {
    ToolbarIcon which;
    const char* themeName;  // name in the desktop's icon theme; empty: always drawn
    const char* glyph;      // drawn when the theme lacks the icon
    QRgb colour;
};

constexpr IconSource kSources[] = {
    {ToolbarIcon::AddFiles, "list-add", "+", 0xFF2E8B57},
    {ToolbarIcon::AddDirectory, "folder-new", "D", 0xFFDAA520},
    {ToolbarIcon::MoveUp, "", "up", 0xFF2F7FD8},
    {ToolbarIcon::MoveDown, "", "down", 0xFF2F7FD8},
    {ToolbarIcon::Remove, "list-remove", "\u2212", 0xFFB22222},
    {ToolbarIcon::Clear, "edit-clear-all", "\u00D7", 0xFFB22222},
    {ToolbarIcon::Start, "", "play", 0xFF1FA34A},
    {ToolbarIcon::Stop, "", "stop", 0xFFD03A2F},
    {ToolbarIcon::Settings, "preferences-system", "S", 0xFF696969},
    {ToolbarIcon::About, "help-about", "i", 0xFF1E90FF},
    {ToolbarIcon::Help, "help-browser", "?", 0xFF1E90FF},
    // The preview's buttons show their pictures at 16 pixels, where the theme's pale
    // media images all but vanish: they are drawn, in full colour.
    {ToolbarIcon::Play, "", "play", 0xFF228B22},
    {ToolbarIcon::Pause, "", "pause", 0xFF2F6FB4},
    {ToolbarIcon::PreviewStop, "", "stop", 0xFFB22222},
};

// Sizes a drawn shape is painted at, so that no size is a blurred copy of another.
constexpr int kDrawnSizes[] = {16, 22, 32, 48};

// The shapes that stand for moving and for the run: arrows, a play mark, a stop square.
QPainterPath ShapePath(const QString& shape)
{
    QPainterPath path;
    if (shape == QLatin1String("up")) {
        path.moveTo(24, 6); path.lineTo(42, 26); path.lineTo(31, 26); path.lineTo(31, 42);
        path.lineTo(17, 42); path.lineTo(17, 26); path.lineTo(6, 26); path.closeSubpath();
    } else if (shape == QLatin1String("down")) {
        path.moveTo(24, 42); path.lineTo(42, 22); path.lineTo(31, 22); path.lineTo(31, 6);
        path.lineTo(17, 6); path.lineTo(17, 22); path.lineTo(6, 22); path.closeSubpath();
    } else if (shape == QLatin1String("play")) {
        path.moveTo(12, 6); path.lineTo(42, 24); path.lineTo(12, 42); path.closeSubpath();
    } else if (shape == QLatin1String("stop")) {
        path.addRoundedRect(QRectF(9, 9, 30, 30), 4, 4);
    } else if (shape == QLatin1String("pause")) {
        path.addRoundedRect(QRectF(10, 7, 11, 34), 2, 2);
        path.addRoundedRect(QRectF(27, 7, 11, 34), 2, 2);
    }
    return path;
}

// A shape laid out on a 48-unit square, painted at `size` pixels with an outline of
// at least one pixel.
QPixmap DrawShape(const QPainterPath& shape, QRgb colour, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = size / 48.0;
    p.scale(scale, scale);
    QLinearGradient fill(0, 6, 0, 42);
    const QColor base = QColor::fromRgba(colour);
    fill.setColorAt(0, base.lighter(135));
    fill.setColorAt(1, base.darker(115));
    p.setBrush(fill);
    p.setPen(QPen(base.darker(160), std::max(1.5, 1.0 / scale)));
    p.drawPath(shape);
    return pixmap;
}

QIcon DrawGlyph(const IconSource& source)
{
    const QPainterPath shape = ShapePath(QString::fromLatin1(source.glyph));
    if (!shape.isEmpty()) {
        QIcon icon;
        for (int size : kDrawnSizes)
            icon.addPixmap(DrawShape(shape, source.colour, size));
        return icon;
    }

    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgba(source.colour));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
    QFont f;
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(4, 4, 40, 40), Qt::AlignCenter, QString::fromUtf8(source.glyph));
    return QIcon(pixmap);
}

}  // namespace

QIcon MakeToolbarIcon(ToolbarIcon which)
{
    for (const IconSource& source : kSources) {
        if (source.which != which)
            continue;
        const QString name = QString::fromLatin1(source.themeName);
        if (name.isEmpty())
            return DrawGlyph(source);
        // The 48-pixel images of the theme that the dependency script installs; the
        // running desktop's theme may not carry full-colour images at that size.
        const QString file = QStringLiteral("/usr/share/icons/Adwaita/48x48/legacy/%1.png").arg(name);
        if (QFile::exists(file))
            return QIcon(file);
        QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return themed;
        return DrawGlyph(source);
    }
    return {};
}

QPixmap MakeWelcomePicture(int size)
{
    // A film strip with a play mark: the program's picture on the welcome panel.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 200.0;
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0D, 0x94, 0xDD));
    p.drawRoundedRect(QRectF(20, 30, 160, 140), 14, 14);
    p.setBrush(Qt::white);
    for (int i = 0; i < 6; ++i) {
        p.drawRect(QRectF(30 + i * 25, 38, 14, 12));
        p.drawRect(QRectF(30 + i * 25, 150, 14, 12));
    }
    p.setBrush(QColor(0xF3, 0xF3, 0xF3));
    p.drawRect(QRectF(30, 58, 140, 84));
    QPainterPath play;
    play.moveTo(85, 75);
    play.lineTo(125, 100);
    play.lineTo(85, 125);
    play.closeSubpath();
    p.setBrush(QColor(0x1B, 0x5F, 0xFC));
    p.drawPath(play);
    return pixmap;
}
