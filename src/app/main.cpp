// Program start: the application, the main window, then the about box, the settings
// dialog and the custom size dialog, in this order, and the message loop.
#include "app/AboutForm.h"
#include "app/TMainForm.h"
#include "profiles/TSizeForm.h"
#include "settings/TSettingForm.h"

#include <QApplication>
#include <QFont>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Clipvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Clipvane"));
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    TMainForm mainForm(QApplication::arguments().mid(1));
    TAboutForm aboutForm(&mainForm);
    TSettingForm settingForm(&mainForm);
    TSizeForm sizeForm(&mainForm);
    mainForm.SetSecondaryForms(&aboutForm, &settingForm, &sizeForm);
    settingForm.FormCreate();

    mainForm.show();
    return app.exec();
}
