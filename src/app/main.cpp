// Program start: the application, its windows in their start-up order, and the
// message loop, which ends when the main window closes.
#include "app/ApplicationForms.h"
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

    ApplicationForms forms = CreateApplicationForms(QApplication::arguments().mid(1));
    forms.main->show();
    MaybeStartDemo(*forms.main);
    return app.exec();
}
