#include "app/ApplicationStart.h"

#include "common/ChildSignal.h"
#include "common/LocalBytes.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char kHelpText[] =
    "Usage: clipvane [FILE | FOLDER]...\n"
    "Starts Clipvane's window with the videos named (the videos in a folder; a .tmp file\n"
    "lists names, one a line) in its task list.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Converting without a window: clipvane-batch --help.\n";

}  // namespace

void SetUpApplication()
{
    // Before anything starts a child (the probe server, the encoders).
    RestoreDefaultChildSignal();
    // The window icon's resource file sits in a static library and is linked only when
    // named here.
    Q_INIT_RESOURCE(clipvane_icons);
    QApplication::setApplicationName(QStringLiteral("Clipvane"));
    QApplication::setApplicationVersion(QStringLiteral(CLIPVANE_VERSION));
    // The desktop entry's name: the desktop shows the window under the entry's icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.clipvane.Clipvane"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/clipvane/icon-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/clipvane/icon-256.png"), QSize(256, 256));
    QApplication::setWindowIcon(icon);
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

QStringList CommandLineNames(int argc, char* argv[])
{
    QStringList names;
    for (int i = 1; i < argc; ++i)
        names << QStringFromBytes(argv[i]);
    return names;
}

std::optional<int> AnswerInformationOptions(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            break;  // what follows is names
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("clipvane %s\n", CLIPVANE_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}
