#pragma once
// Images of the tool bar and preview buttons, and the welcome panel's picture.
#include <QIcon>
#include <QPixmap>

enum class ToolbarIcon {
    AddFiles, AddDirectory, MoveUp, MoveDown, Remove, Clear, Start, Stop, Settings, About, Help,
    Play, Pause, PreviewStop
};

// The tool bar shows these at 48 pixels, the preview's buttons at 16; drawn pictures
// carry an image for each size. The disabled mode is the greyed image that Qt derives.
QIcon MakeToolbarIcon(ToolbarIcon which);

QPixmap MakeWelcomePicture(int size);
