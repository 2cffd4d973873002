// The preference keys of Preferences.ini: their defaults, and the order in which the
// main window and the settings dialog write them.
#include "store/Preferences.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Passed to the default builders; an absent Output Path reads as this directory.
const std::string kProgramDir = "/opt/clipvane/";

// Compares the six general fields; simultaneous is left out and checked in its own test.
void ExpectSame(const GeneralPreferences& actual, const GeneralPreferences& expected)
{
    EXPECT_EQ(actual.outputPath, expected.outputPath);
    EXPECT_EQ(actual.synMode, expected.synMode);
    EXPECT_EQ(actual.autoOpenDir, expected.autoOpenDir);
    EXPECT_EQ(actual.autoExit, expected.autoExit);
    EXPECT_EQ(actual.autoTurnOff, expected.autoTurnOff);
    EXPECT_EQ(actual.overwrite, expected.overwrite);
}

TEST(Preferences, AbsentKeysTakeTheDefaultsOfTheirSection)
{
    // The file does not exist, so every key is absent and each field comes from the defaults
    // passed in.
    TempDir dir;
    const TNewInifile ini(dir.File("Preferences.ini"));
    const GeneralPreferences main = ReadGeneralPreferences(ini, "Main", MainDefaults(kProgramDir));
    EXPECT_EQ(main.outputPath, kProgramDir);
    EXPECT_EQ(main.synMode, 0);
    EXPECT_TRUE(main.autoOpenDir);
    EXPECT_FALSE(main.autoExit);
    EXPECT_FALSE(main.autoTurnOff);
    EXPECT_TRUE(main.overwrite);

    const GeneralPreferences defaults = ReadGeneralPreferences(ini, "Default", DefaultSectionDefaults(kProgramDir));
    EXPECT_FALSE(defaults.autoOpenDir);  // the one default that differs from "Main"
    GeneralPreferences expected = MainDefaults(kProgramDir);
    expected.autoOpenDir = false;
    ExpectSame(defaults, expected);
}

TEST(Preferences, FirstRunSaveOfTheMainWindowGivesTheNineKeysInTheirKnownOrder)
{
    TempDir dir;
    // ReadVersionText on a missing file returns "1.8" and creates the file empty. The save then
    // writes Simultaneous first and Profile Name last, nine keys in all, with CRLF line ends.
    const std::string path = PreferencesPath(dir.Path().string() + "/");
    EXPECT_EQ(ReadVersionText(path), "1.8");
    EXPECT_EQ(ReadBytes(path), "");  // the start leaves an empty file

    TNewInifile ini(path);
    WriteMainPreferences(ini, 5, "MP4 - H.264 + AAC", MainDefaults(kProgramDir));
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nSimultaneous=1\r\nOverwrite=1\r\nAuto Turn Off=0\r\nAuto Exit=0\r\nAuto Open Dir=1\r\n"
              "Syn Mode=0\r\nOutput Path=/opt/clipvane/\r\nProfile=5\r\nProfile Name=MP4 - H.264 + AAC\r\n");
}

TEST(Preferences, TheStoredProfileNameWinsOverAShiftedIndex)
{
    // The catalogue after profiles were added in front of the one chosen earlier.
    const std::vector<std::string> catalogue = {"Audio - AAC (M4A)", "Audio - FLAC", "MP4 - H.264 + AAC",
                                                "MP4 - H.265 (HEVC) + AAC", "WebM - VP9 + Opus"};
    // The cases trace these rules. An exact, case-sensitive name match wins whatever the index
    // says. Otherwise an index inside the catalogue is taken, and one outside gives -1. An
    // unreadable index gives 0, and an empty name counts as none. With neither key, the default
    // profile name is used, found here at position 2.
    const struct {
        const char* what;
        const char* main;  // the key lines of "Main"
        int32_t selected;
    } cases[] = {
        {"name found", "Profile=1\r\nProfile Name=WebM - VP9 + Opus\r\n", 4},
        {"name found, index outside", "Profile=17\r\nProfile Name=MP4 - H.265 (HEVC) + AAC\r\n", 3},
        {"name found above the index", "Profile Name=Audio - FLAC\r\nProfile=0\r\n", 1},
        {"name in other letter case is another name", "Profile=0\r\nProfile Name=webm - vp9 + opus\r\n", 0},
        {"name unknown: the index", "Profile=3\r\nProfile Name=Removed Profile\r\n", 3},
        {"name unknown, index outside: nothing", "Profile=9\r\nProfile Name=Removed Profile\r\n", -1},
        {"name empty: the index", "Profile=2\r\nProfile Name=\r\n", 2},
        {"no name: the index, as before names were stored", "Profile=0\r\n", 0},
        {"no name, nothing selected when saved", "Profile=-1\r\n", -1},
        {"no name, index unreadable: 0", "Profile=two\r\n", 0},
        {"neither key: the default profile", "Output Path=/srv/\r\n", 2},
        {"neither key, empty name: the default profile", "Profile Name=\r\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("Preferences.ini");
        WriteBytes(path, std::string("[Main]\r\n") + c.main);
        const TNewInifile ini(path);
        EXPECT_EQ(SelectStoredProfile(ReadStoredProfile(ini), catalogue), c.selected);
    }
}

// With no file, the stored name is the default profile name. When that name is missing from the
// catalogue, the first profile is taken, and an empty catalogue gives -1.
TEST(Preferences, AFirstStartTakesTheFirstProfileWhenTheDefaultOneIsMissing)
{
    TempDir dir;
    const TNewInifile none(dir.File("Preferences.ini"));
    const StoredProfile stored = ReadStoredProfile(none);
    EXPECT_EQ(stored.name, PreferenceKeys::kDefaultProfileName);
    EXPECT_EQ(SelectStoredProfile(stored, {"Alpha", "Beta"}), 0);
    EXPECT_EQ(SelectStoredProfile(stored, {}), -1);
}

TEST(Preferences, TheNameIsSavedBesideTheIndexAndReadBack)
{
    // Bytes that are not UTF-8 are stored and read back unchanged.
    const struct {
        const char* what;
        int32_t index;
        std::string name;
        std::string storedName;  // what "Profile Name" holds afterwards
    } cases[] = {
        {"a profile", 3, "WebM - AV1 + Opus", "WebM - AV1 + Opus"},
        {"nothing selected", -1, "", ""},
        // A name holding "=" could pass for another key's line: only the index is kept.
        {"a name that holds a key", 2, "x Output Path=y", ""},
        {"bytes of another code page", 1, "Qualit\xE4t", "Qualit\xE4t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("Preferences.ini");
        // A file of an earlier version: the new key goes in at the top of "Main".
        WriteBytes(path, "[Main]\r\nOutput Path=/srv/\r\nProfile=0\r\n");
        TNewInifile ini(path);
        GeneralPreferences prefs = MainDefaults(kProgramDir);
        prefs.outputPath = "/srv/";
        WriteMainPreferences(ini, c.index, c.name, prefs);
        ini.Close();

        // The search is for a whole line between CRLFs, so for an empty stored name it checks that
        // the key is written with nothing after "=", not merely present.
        EXPECT_NE(ReadBytes(path).find("\r\nProfile Name=" + c.storedName + "\r\n"), std::string::npos);
        const TNewInifile again(path);
        const StoredProfile stored = ReadStoredProfile(again);
        EXPECT_EQ(stored.index, c.index);
        EXPECT_EQ(stored.name, c.storedName);
        // The Output Path line of the earlier file survives the rewrite.
        EXPECT_EQ(again.ReadString("Main", "Output Path", ""), "/srv/");
    }
}

TEST(Preferences, SettingsSaveReplacesItsSevenKeysInPlaceAndLeavesTheRest)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    // The file has LF ends and holds Version, Profile and a Default section that this save does
    // not own. Its seven keys are rewritten in place and Simultaneous is added at the top of Main.
    // Version, Profile and Default stay, and every line end becomes CRLF.
    WriteBytes(path,
               "[Main]\nVersion=1.8\nOverwrite=1\nAuto Turn Off=0\nAuto Exit=0\nAuto Open Dir=1\n"
               "Syn Mode=0\nOutput Path=/old/\nProfile=2\n[Default]\nOutput Path=/def/\n");
    GeneralPreferences prefs;
    prefs.outputPath = "/new out/";
    prefs.synMode = -1;  // nothing selected
    prefs.autoOpenDir = false;
    prefs.autoExit = true;
    prefs.autoTurnOff = true;
    prefs.overwrite = false;
    TNewInifile ini(path);
    WriteGeneralPreferences(ini, prefs);
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nSimultaneous=1\r\nVersion=1.8\r\nOverwrite=0\r\nAuto Turn Off=1\r\nAuto Exit=1\r\nAuto Open "
              "Dir=0\r\n"
              "Syn Mode=-1\r\nOutput Path=/new out/\r\nProfile=2\r\n[Default]\r\nOutput Path=/def/\r\n");

    // Main reads back the values just written. Default, untouched, gives its own Output Path and
    // the Default-section defaults for everything else.
    const TNewInifile again(path);
    ExpectSame(ReadGeneralPreferences(again, "Main", MainDefaults(kProgramDir)), prefs);
    GeneralPreferences fromDefault = DefaultSectionDefaults(kProgramDir);
    fromDefault.outputPath = "/def/";
    ExpectSame(ReadGeneralPreferences(again, "Default", DefaultSectionDefaults(kProgramDir)), fromDefault);
}

// Unlike the main window's save, this one writes neither Profile nor Profile Name, so an empty
// file ends after Output Path.
TEST(Preferences, SettingsSaveInAnEmptyFileWritesNoProfile)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    TNewInifile ini(path);
    WriteGeneralPreferences(ini, MainDefaults(kProgramDir));
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nSimultaneous=1\r\nOverwrite=1\r\nAuto Turn Off=0\r\nAuto Exit=0\r\nAuto Open Dir=1\r\n"
              "Syn Mode=0\r\nOutput Path=/opt/clipvane/\r\n");
}

// Section and key are found regardless of letter case. The read rewrites the whole file with CRLF
// ends and a final line end, but keeps the letter case of names.
TEST(Preferences, VersionReadRewritesTheFileInNormalForm)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, "[main]\nversion=2.0 beta\nProfile=1");
    EXPECT_EQ(ReadVersionText(path), "2.0 beta");
    EXPECT_EQ(ReadBytes(path), "[main]\r\nversion=2.0 beta\r\nProfile=1\r\n");
}

}  // namespace

// In Main, Simultaneous that is absent, unreadable or outside 1 to 16 reads as 1. The Default
// section holds 4 in every case and always reads as 4, so each section is read on its own.
TEST(Preferences, SimultaneousConversionsReadAsOneOutsideTheirRange)
{
    const struct {
        const char* stored;
        int32_t read;
    } cases[] = {{"", 1},
                 {"Simultaneous=2\r\n", 2},
                 {"Simultaneous=16\r\n", 16},
                 {"Simultaneous=0\r\n", 1},
                 {"Simultaneous=17\r\n", 1},
                 {"Simultaneous=-3\r\n", 1},
                 {"Simultaneous=two\r\n", 1}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("Preferences.ini");
        WriteBytes(path, std::string("[Main]\r\n") + c.stored + "[Default]\r\nSimultaneous=4\r\n");
        const TNewInifile ini(path);
        EXPECT_EQ(ReadGeneralPreferences(ini, PreferenceKeys::kMainSection, MainDefaults("/")).simultaneous, c.read)
            << c.stored;
        EXPECT_EQ(ReadGeneralPreferences(ini, PreferenceKeys::kDefaultSection, MainDefaults("/")).simultaneous, 4);
    }
}
