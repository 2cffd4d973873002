#pragma once
// What the settings dialog needs of the main window: the window it disables while it
// shows, the profile names the main window offers, its output directory, and a fresh
// load of the profile it shows once that profile's file has been saved. The main window
// implements it.
#include <QString>
#include <QStringList>

class QWidget;

class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;

    virtual QWidget* Window() = 0;
    // The names of the main window's profile list, in its order, and the one chosen there.
    virtual QStringList ProfileNames() const = 0;
    virtual QString ChosenProfileName() const = 0;
    virtual QString OutputDirectory() const = 0;
    virtual void SetOutputDirectory(const QString& directory) = 0;
    // The chosen profile's file changed: load it into the main window's editors again.
    virtual void ReloadChosenProfile() = 0;
};
