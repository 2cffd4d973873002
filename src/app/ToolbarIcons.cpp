#include "app/ToolbarIcons.h"

#include "app/SvgIconEngine.h"

#include <QPainter>
#include <QSvgRenderer>

// A resource file in a static library is linked only when something names it. (Outside
// the unnamed namespace: the macro declares the resource's initialiser where it stands.)
static void LoadIconResources()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(app_icons);
        return true;
    }();
    (void)loaded;
}

namespace {

struct IconFile {
    ToolbarIcon which;
    const char* file;
};

// The preview's buttons show their pictures at 16 pixels; theirs are drawn on a
// 16-pixel grid with one-pixel outlines, so they do not blur into the button face.
constexpr IconFile kFiles[] = {
    {ToolbarIcon::AddFiles, "add-files.svg"},  {ToolbarIcon::AddDirectory, "add-directory.svg"},
    {ToolbarIcon::MoveUp, "move-up.svg"},      {ToolbarIcon::MoveDown, "move-down.svg"},
    {ToolbarIcon::Remove, "remove.svg"},       {ToolbarIcon::Clear, "clear.svg"},
    {ToolbarIcon::Start, "start.svg"},         {ToolbarIcon::Stop, "stop.svg"},
    {ToolbarIcon::Settings, "settings.svg"},   {ToolbarIcon::About, "about.svg"},
    {ToolbarIcon::Help, "help.svg"},           {ToolbarIcon::Play, "preview-play.svg"},
    {ToolbarIcon::Pause, "preview-pause.svg"}, {ToolbarIcon::PreviewStop, "preview-stop.svg"},
};

QString ResourcePath(const char* file)
{
    return QStringLiteral(":/icons/") + QLatin1String(file);
}

}  // namespace

QIcon MakeToolbarIcon(ToolbarIcon which)
{
    LoadIconResources();
    for (const IconFile& entry : kFiles) {
        if (entry.which == which)
            return QIcon(new SvgIconEngine(ResourcePath(entry.file)));
    }
    return {};
}

QPixmap MakeWelcomePicture(int size)
{
    LoadIconResources();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(ResourcePath("welcome.svg")).render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}
