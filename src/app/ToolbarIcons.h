#pragma once
// Images of the tool bar and preview buttons, and the welcome panel's picture.
#include <QIcon>
#include <QPixmap>

enum class ToolbarIcon {
    AddFiles, AddDirectory, MoveUp, MoveDown, Remove, Clear, Start, Stop, Settings, About, Help,
    Play, Pause, PreviewStop
};

// A 48x48 icon; its disabled mode is the greyed image that Qt derives from it.
QIcon MakeToolbarIcon(ToolbarIcon which);

QPixmap MakeWelcomePicture(int size);
