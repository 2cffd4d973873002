// A program directory that cannot be written (a read-only mount) or that is marked as
// installed (root may write it, and must not): the window comes up whole without a
// message, with Preferences.ini and the profiles in the user's folders and the user's
// videos folder as the output folder, and writes nothing beside the program.
#include "app/TMainForm.h"
#include "common/ProgramValues.h"
#include "profiles/TValueListEditor.h"
#include "settings/TSettingForm.h"
#include "support/MainWindowFixture.h"
#include "support/ReadOnlyDirectory.h"
#include "support/TempDir.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes, so the CRLF line ends written by the program are compared exactly
// as stored.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text)
{
    // Writes through a temporary stream that truncates, in binary so the CRLF text lands
    // unchanged; the folder must already exist, since an ofstream creates none.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Full paths of every entry below dir, folders included, sorted because directory iteration order
// is unspecified; two listings are then equal exactly when the same entries exist.
std::vector<std::string> Listing(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every entry of the directory with the bytes of each file.
std::vector<std::pair<std::string, std::string>> Contents(const std::string& dir)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // Folders get a fixed marker because only regular files have bytes; comparing bytes also
    // catches a file rewritten in place, which a listing of names would miss.
    for (const std::string& name : Listing(dir))
        entries.emplace_back(name, fs::is_regular_file(name) ? ReadText(name) : std::string("(folder)"));
    return entries;
}

std::string Profile(const std::string& bitRate)
{
    // A profile with the single parameter "Bit Rate" whose caption and value are both the rate,
    // e.g. Profile("800k") holds "Value=800k"; tests compare whole files against it, so a saved
    // profile must match it byte for byte.
    return "[Main]\r\nType=mp4\r\nPara=1\r\n0=Bit Rate\r\n[Bit Rate]\r\nSort=1\r\nList=0\r\nCaption=" + bitRate +
        "\r\nValue=" + bitRate + "\r\ncmd=-b\r\n";
}

class ReadOnlyProgramDirTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // The home folder must exist up front, because the tests expect the window to create
        // home/Videos inside it.
        fs::create_directories(home);
        WriteText(program + "Profiles/Alpha.vcp", Profile("800k"));
        WriteText(program + "Profiles/Beta.vcp", Profile("1200k"));
        // Version=2.0 feeds the window title checked later, and the Default section is what "Load
        // Default" is expected to read.
        WriteText(program + "Preferences.ini",
                  "[Main]\r\nVersion=2.0\r\n[Default]\r\nOutput Path=/srv/default/\r\nAuto Exit=1\r\n");
        for (const auto& [name, value] : std::vector<std::pair<const char*, std::string>>{
                 {"HOME", home}, {"XDG_CONFIG_HOME", base + "config"}, {"XDG_DATA_HOME", base + "data"}}) {
            // The old value is copied into the optional before setenv runs, since setenv may
            // invalidate the pointer getenv returned.
            const char* old = std::getenv(name);
            savedEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            ::setenv(name, value.c_str(), 1);
        }
    }
    void TearDown() override
    {
        // The base fixture tears down first, so the window is gone while the test's environment
        // still holds; each variable is then restored, or unset when it had no value before.
        MainWindowFixture::TearDown();
        for (const auto& [name, value] : savedEnv_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

    TMainForm& StartShown()
    {
        Start().show();
        return *form;
    }

    // Paths are built by appending text such as "Profiles/Alpha.vcp" straight onto this, so it is
    // expected to end with a separator.
    const std::string program = programDir.Text();
    TempDir root_;  // the user's home and folders
    // Members initialize in declaration order, so root_ must stay above base, and base above home
    // and the two expected paths built from it.
    const std::string base = root_.Path().string() + "/";
    const std::string home = base + "home";
    // The expected places under XDG_CONFIG_HOME and XDG_DATA_HOME as SetUp sets them.
    const std::string userPreferences = base + "config/clipvane/Preferences.ini";
    const std::string userProfiles = base + "data/clipvane/Profiles/";
    std::vector<std::pair<const char*, std::optional<std::string>>> savedEnv_;
};

TEST_F(ReadOnlyProgramDirTest, TheWindowComesUpWholeWithTheUsersFoldersAndNoMessage)
{
    ReadOnlyDirectory readOnly(program);
    // When the directory cannot be made read-only the test skips, since a writable directory would
    // not show what it checks.
    if (!readOnly.Works())
        GTEST_SKIP() << "this process can make no directory read-only";
    // Taken before the window starts, so any file later created beside the program makes the final
    // comparison fail.
    const std::vector<std::string> shipped = Listing(program);

    TMainForm& form = StartShown();

    // No dialog of any kind; on failure the error texts shown are printed.
    EXPECT_TRUE(scriptedDialogs().calls().empty()) << scriptedDialogs().errorTexts().join('\n').toStdString();
    EXPECT_EQ(programValues().folders.preferencesFile, userPreferences);
    EXPECT_EQ(programValues().folders.profilesDir, userProfiles);
    // The program directory's Preferences.ini gave the starting values.
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Clipvane V2.0"));
    // Both profiles come from the program directory; the first, Alpha, is selected with its bit
    // rate 800k.
    ASSERT_EQ(form.cmbProfile->count(), 2);
    EXPECT_EQ(form.cmbProfile->currentText(), QStringLiteral("Alpha"));
    EXPECT_EQ(form.vleVideo->Value(QStringLiteral("Bit Rate")), QStringLiteral("800k"));
    const QString videos = QString::fromStdString(home + "/Videos/");
    EXPECT_EQ(form.edtOutputdir->text(), videos);
    EXPECT_TRUE(fs::is_directory(home + "/Videos"));
    EXPECT_EQ(form.SettingForm()->edtOutputDir->text(), videos);

    // "Load Default" reads the "Default" section that came with the program.
    scriptedDialogs().messageResults.push_back(platform::MsgResult::Yes);
    // The Yes queued just above answers the confirming message this click brings up.
    form.SettingForm()->btnDefault->click();
    EXPECT_EQ(form.SettingForm()->edtOutputDir->text(), QStringLiteral("/srv/default/"));
    EXPECT_TRUE(form.SettingForm()->chkExit->isChecked());

    // Closing saves the preferences; the test expects Output Path to be the videos folder, not
    // /srv/default/, since "Load Default" changed only the settings form, which was never
    // confirmed with OK.
    form.close();
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty()) << scriptedDialogs().errorTexts().join('\n').toStdString();
    const std::string saved = ReadText(userPreferences);
    EXPECT_NE(saved.find("Output Path=" + home + "/Videos/\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Auto Exit=1\r\n"), std::string::npos) << saved;
    EXPECT_EQ(Listing(program), shipped) << "nothing was written beside the program";
}

TEST_F(ReadOnlyProgramDirTest, ProfileChangesGoToTheUsersCopy)
{
    ReadOnlyDirectory readOnly(program);
    if (!readOnly.Works())
        GTEST_SKIP() << "this process can make no directory read-only";
    TMainForm& form = StartShown();
    // Opens the settings, changes the bit rate and confirms with OK, which saves the selected
    // profile.
    form.bbtnSettingClick();
    form.SettingForm()->vleVideo->SetValue(QStringLiteral("Bit Rate"), QStringLiteral("900k"));
    form.SettingForm()->btnOK->click();

    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty()) << scriptedDialogs().errorTexts().join('\n').toStdString();
    // The user's copy holds the new rate while the shipped profile keeps 800k.
    EXPECT_EQ(ReadText(userProfiles + "Alpha.vcp"), Profile("900k"));
    EXPECT_EQ(ReadText(program + "Profiles/Alpha.vcp"), Profile("800k"));
    EXPECT_EQ(form.vleVideo->Value(QStringLiteral("Bit Rate")), QStringLiteral("900k"));
    form.close();

    // The next start keeps the user's profile and the choices made.
    TMainForm& again = StartShown();
    // The second start in the same fixture must read the user's copy rather than the shipped
    // Alpha.vcp.
    EXPECT_EQ(again.vleVideo->Value(QStringLiteral("Bit Rate")), QStringLiteral("900k"));
    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty());
}

TEST_F(ReadOnlyProgramDirTest, AnInstalledProgramDirectoryStaysAsShippedThoughItMayBeWritten)
{
    // No read-only mount here: the directory stays writable and this marker alone makes it count
    // as installed; it is written before the snapshot so it is part of what must stay.
    WriteText(program + ".installed", "installed\n");
    // Contents rather than Listing, because in a writable directory a file could be rewritten in
    // place without any name changing.
    const auto shipped = Contents(program);

    TMainForm& form = StartShown();
    EXPECT_EQ(programValues().folders.preferencesFile, userPreferences);
    EXPECT_EQ(programValues().folders.profilesDir, userProfiles);
    EXPECT_EQ(form.edtOutputdir->text(), QString::fromStdString(home + "/Videos/"));
    form.bbtnSettingClick();
    form.SettingForm()->vleVideo->SetValue(QStringLiteral("Bit Rate"), QStringLiteral("900k"));
    form.SettingForm()->btnOK->click();
    form.close();

    EXPECT_TRUE(scriptedDialogs().errorTexts().isEmpty()) << scriptedDialogs().errorTexts().join('\n').toStdString();
    EXPECT_EQ(ReadText(userProfiles + "Alpha.vcp"), Profile("900k"));
    EXPECT_NE(ReadText(userPreferences).find("Output Path=" + home + "/Videos/\r\n"), std::string::npos);
    EXPECT_EQ(Contents(program), shipped) << "nothing was written beside the program";
}

}  // namespace
