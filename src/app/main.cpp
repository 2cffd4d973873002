// Program start: the application, its windows in their start-up order, and the
// message loop, which ends when the main window closes.
#include "app/ApplicationForms.h"
#include "app/TMainForm.h"
#include "store/StartFolders.h"
#include "common/LocalBytes.h"
#include "convert/DemoDriver.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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

    // The names as the shell passed them: Qt's own list spells a name in another
    // encoding than UTF-8 with U+FFFD, which names no file. QApplication has already
    // taken its own options out of argv.
    QStringList names;
    for (int i = 1; i < argc; ++i)
        names << QStringFromBytes(argv[i]);
    ApplicationForms forms = CreateApplicationForms(ExecutableDirectory(), names);
    forms.main->show();
    MaybeStartDemo(*forms.main);
    return app.exec();
}
