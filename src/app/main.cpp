// Program start: the application, its windows in their start-up order, and the
// message loop, which ends when the main window closes.
#include "app/ApplicationForms.h"
#include "app/LocalBytes.h"
#include "app/TMainForm.h"
#include "convert/DemoDriver.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Clipvane"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // The names as the shell passed them: Qt's own list spells a name in another
    // encoding than UTF-8 with U+FFFD, which names no file. QApplication has already
    // taken its own options out of argv.
    QStringList names;
    for (int i = 1; i < argc; ++i)
        names << QStringFromBytes(argv[i]);
    ApplicationForms forms = CreateApplicationForms(names);
    forms.main->show();
    MaybeStartDemo(*forms.main);
    return app.exec();
}
