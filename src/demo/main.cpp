// clipvane-demo: the program's own window at work, for a machine without a display
// (scripts/demo.sh runs it on a virtual display). It starts the windows as clipvane
// does, with the files of its command line in the task list, and drives them through a
// conversion (demo/DemoDriver.h).
//
//   clipvane-demo --output DIR [--shots DIR] FILE...
//
// --output names the directory of the converted files; --shots the directory of the
// screenshots (default: the output directory's parent).
#include "app/ApplicationForms.h"
#include "app/ApplicationStart.h"
#include "app/TMainForm.h"
#include "demo/DemoDriver.h"
#include "store/StartFolders.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    SetUpApplication();

    QString outputDir;
    QString shotsDir;
    QStringList files;
    const QStringList names = CommandLineNames(argc, argv);
    for (int i = 0; i < names.size(); ++i) {
        const bool hasValue = i + 1 < names.size();
        if (names[i] == QStringLiteral("--output") && hasValue)
            outputDir = names[++i];
        else if (names[i] == QStringLiteral("--shots") && hasValue)
            shotsDir = names[++i];
        else
            files << names[i];
    }
    if (outputDir.isEmpty()) {
        std::fprintf(stderr, "usage: clipvane-demo --output DIR [--shots DIR] FILE...\n");
        return 2;
    }
    if (shotsDir.isEmpty())
        shotsDir = QDir(outputDir).absoluteFilePath(QStringLiteral(".."));

    ApplicationForms forms = CreateApplicationForms(ExecutableDirectory(), files);
    forms.main->show();
    StartDemo(*forms.main, outputDir, shotsDir);
    return app.exec();
}
