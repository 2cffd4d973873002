#pragma once
// Images of the tool bar and preview buttons, and the welcome panel's picture: the
// program's own SVG pictures, built into it as resources.
#include <QIcon>
#include <QPixmap>

enum class ToolbarIcon {
    AddFiles,
    AddDirectory,
    MoveUp,
    MoveDown,
    Remove,
    Clear,
    Start,
    Stop,
    Settings,
    About,
    Help,
    Play,
    Pause,
    PreviewStop
};

// Rendered at the size a button shows it (48 pixels on the tool bar, 16 on the preview's
// buttons). The disabled mode is the greyed image the style derives from it.
QIcon MakeToolbarIcon(ToolbarIcon which);

QPixmap MakeWelcomePicture(int size);
