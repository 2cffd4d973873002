#pragma once
// The program's windows as main() makes them (the main window, the about box, the
// settings dialog and the custom size dialog), started in a program directory of the
// test's own: Preferences.ini and Profiles/ are read and written there, as beside an
// installed program, and never in the build tree or in another test's directory.
//
// A widget test that needs the main window derives its fixture from MainWindowFixture;
// a test that needs several program directories or starts (a table of cases, the next
// start reading what the first wrote) uses ProgramDirectory and ProgramWindows alone.
#include "app/ApplicationForms.h"
#include "app/TMainForm.h"
#include "platform/EncoderProcess.h"
#include "support/ScriptedEncoderProcess.h"
#include "support/TempDir.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

// A fresh program directory with an empty Profiles/, removed with everything in it.
class ProgramDirectory : public TempDir {
public:
    ProgramDirectory() { std::filesystem::create_directory(ProfilesDir()); }

    // The directory as the program shows it (the default output directory): with its
    // trailing separator.
    std::string Text() const { return Path().string() + "/"; }

    std::filesystem::path ProfilesDir() const { return Path() / "Profiles"; }
    std::string Profile(const std::string& name) const { return (ProfilesDir() / (name + ".vcp")).string(); }
    std::string Preferences() const { return File("Preferences.ini"); }

    void Write(const std::string& name, const std::string& bytes) const { WriteBytes(File(name), bytes); }
    std::string Read(const std::string& name) const { return ReadBytes(File(name)); }
    void WriteProfile(const std::string& name, const std::string& bytes) const { WriteBytes(Profile(name), bytes); }
    std::string ReadProfile(const std::string& name) const { return ReadBytes(Profile(name)); }
};

// One start of the program in `dir`, with `arguments` as its command line. The
// secondary windows are the main window's children and go with it.
struct ProgramWindows : ApplicationForms {
    explicit ProgramWindows(const ProgramDirectory& dir, const QStringList& arguments = {})
        : ApplicationForms(CreateApplicationForms(dir.Path().string(), arguments))
    {
    }
    // Shows the main window, which loads its preferences and its profile then.
    void ShowMain() { main->show(); }
};

class MainWindowFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        Close();
        SetEncoderProcessFactory({});
    }

    // Starts the program: the windows of an earlier start are gone first, as when the
    // program is started again.
    TMainForm& Start(const QStringList& arguments = {})
    {
        Close();
        windows.emplace(programDir, arguments);
        form = windows->main.get();
        return *form;
    }
    // Takes the windows down without closing them (nothing is saved).
    void Close()
    {
        form = nullptr;
        windows.reset();
    }

    // Every encoder the program starts from now on plays `encoder`'s scripts.
    static void UseEncoder(ScriptedEncoderProcess& encoder)
    {
        SetEncoderProcessFactory([&encoder] { return encoder.Share(); });
    }

    ProgramDirectory programDir;
    std::optional<ProgramWindows> windows;
    TMainForm* form = nullptr;  // the main window of `windows`, while it is started
};
