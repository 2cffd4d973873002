// Program start: the application, its windows in their start-up order, and the
// message loop, which ends when the main window closes.
#include "app/ApplicationForms.h"
#include "app/ApplicationStart.h"
#include "app/TMainForm.h"
#include "store/StartFolders.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerInformationOptions(argc, argv))
        return *answered;
    QApplication app(argc, argv);
    SetUpApplication();
    ApplicationForms forms = CreateApplicationForms(ExecutableDirectory(), CommandLineNames(argc, argv));
    forms.main->show();
    return app.exec();
}
