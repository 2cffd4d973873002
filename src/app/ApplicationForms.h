#pragma once
// The program's windows, created in the start-up order: the main window (whose
// FormCreate takes the command line), then the about box, the settings dialog and the
// custom size dialog. The secondary windows are children of the main window and live
// as long as it does.
#include <QStringList>
#include <memory>
#include <string>

class TMainForm;
class TAboutForm;
class TSettingForm;
class TSizeForm;

struct ApplicationForms {
    std::unique_ptr<TMainForm> main;
    TAboutForm* about = nullptr;
    TSettingForm* settings = nullptr;
    TSizeForm* size = nullptr;
};

// `programDir` is the program directory: main() gives the executable's, a test its own.
ApplicationForms CreateApplicationForms(const std::string& programDir, const QStringList& arguments);
