#pragma once
// The four windows of the program in a temporary program directory: Preferences.ini
// and Profiles/ live there, and the catalogue is built from there, as at start-up.
#include "app/TMainForm.h"
#include "profiles/TSizeForm.h"
#include "profiles/TValueListEditor.h"
#include "settings/TSettingForm.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

// The program directory of one test: a fresh directory with an empty Profiles/.
class TempProgramDir {
public:
    TempProgramDir()
    {
        dir_.setAutoRemove(true);
        path_ = dir_.path().toStdString() + "/";
        std::filesystem::create_directory(path_ + "Profiles");
    }

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }
    std::string Profile(const std::string& name) const { return path_ + "Profiles/" + name + ".vcp"; }
    std::string Preferences() const { return path_ + "Preferences.ini"; }
    std::string ReadProfile(const std::string& name) const { return Read("Profiles/" + name + ".vcp"); }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    void WriteProfile(const std::string& name, const std::string& bytes) const
    {
        Write("Profiles/" + name + ".vcp", bytes);
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
private:
    QTemporaryDir dir_;
    std::string path_;
};

// The windows as main() makes them, in the program directory `dir`.
struct Forms {
    explicit Forms(const TempProgramDir& dir)
    {
        main = std::make_unique<TMainForm>(dir.Path());
        settings = std::make_unique<TSettingForm>(*main);
        size = std::make_unique<TSizeForm>(main.get(), main->vleVideo);
        main->SetSecondaryForms(nullptr, settings.get(), size.get());
        settings->FormCreate();
    }
    ~Forms()
    {
        size.reset();
        settings.reset();
        main.reset();
    }
    // Shows the main window, which loads its preferences and its profile.
    void ShowMain() { main->show(); }

    std::unique_ptr<TMainForm> main;
    std::unique_ptr<TSettingForm> settings;
    std::unique_ptr<TSizeForm> size;
};
