// The preference keys of Preferences.ini: their defaults, and the order in which the
// main window and the settings dialog write them.
#include "store/Preferences.h"
#include "core/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Both default sets take this folder, and its trailing slash appears unchanged as the Output Path
// value in the expected file bytes below.
const std::string kProgramDir = "/opt/clipvane/";

// Compares the six general fields one by one; simultaneous is not compared here, so two sets that
// differ only there still pass.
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
    TempDir dir;
    // The fresh folder holds no Preferences.ini, so every key is absent and each read falls back
    // to the defaults passed in.
    const TNewInifile ini(dir.File("Preferences.ini"));
    const GeneralPreferences main = ReadGeneralPreferences(ini, "Main", MainDefaults(kProgramDir));
    EXPECT_EQ(main.outputPath, kProgramDir);
    EXPECT_EQ(main.synMode, 0);
    EXPECT_TRUE(main.autoOpenDir);
    EXPECT_FALSE(main.autoExit);
    EXPECT_FALSE(main.autoTurnOff);
    EXPECT_TRUE(main.overwrite);

    const GeneralPreferences defaults =
        ReadGeneralPreferences(ini, "Default", DefaultSectionDefaults(kProgramDir));
    EXPECT_FALSE(defaults.autoOpenDir);  // the one default that differs from "Main"
    // The expected Default values start from the Main defaults with only autoOpenDir flipped, so
    // any other difference between the two default sets makes ExpectSame fail.
    GeneralPreferences expected = MainDefaults(kProgramDir);
    expected.autoOpenDir = false;
    ExpectSame(defaults, expected);
}

TEST(Preferences, FirstRunSaveOfTheMainWindowGivesTheEightKeysInTheirKnownOrder)
{
    TempDir dir;
    const std::string path = PreferencesPath(dir.Path().string() + "/");
    // Reading the version of a file that does not exist yet gives "1.8" and, as the next check
    // shows, leaves an empty file behind.
    EXPECT_EQ(ReadVersionText(path), "1.8");
    EXPECT_EQ(ReadBytes(path), "");  // the start leaves an empty file

    TNewInifile ini(path);
    // The expected bytes show the order: Simultaneous first, then the six general keys in the
    // reverse of the struct's field order, then Profile, which gives 1 + 6 + 1 = 8 keys, each line
    // ending in CRLF.
    WriteMainPreferences(ini, 0, MainDefaults(kProgramDir));
    // The store reaches the disk only on Close, so the bytes are checked after it.
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nSimultaneous=1\r\nOverwrite=1\r\nAuto Turn Off=0\r\nAuto Exit=0\r\nAuto Open Dir=1\r\n"
              "Syn Mode=0\r\nOutput Path=/opt/clipvane/\r\nProfile=0\r\n");
}

TEST(Preferences, SettingsSaveReplacesItsSevenKeysInPlaceAndLeavesTheRest)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    // The starting file uses bare LF endings, has Version first and has no Simultaneous key, while
    // [Default] holds only an Output Path.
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
    // The expected bytes show the settings save replacing each existing key on its own line,
    // inserting the missing Simultaneous right after the [Main] header, leaving Version, Profile
    // and [Default] untouched and rewriting every line ending as CRLF.
    WriteGeneralPreferences(ini, prefs);
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nSimultaneous=1\r\nVersion=1.8\r\nOverwrite=0\r\nAuto Turn Off=1\r\nAuto Exit=1\r\nAuto Open Dir=0\r\n"
              "Syn Mode=-1\r\nOutput Path=/new out/\r\nProfile=2\r\n[Default]\r\nOutput Path=/def/\r\n");

    const TNewInifile again(path);
    // Reading Main back gives exactly what was written, including the synMode of -1 and the output
    // path with a space.
    ExpectSame(ReadGeneralPreferences(again, "Main", MainDefaults(kProgramDir)), prefs);
    // [Default] holds only Output Path, so that field is the only one that differs from the
    // section's defaults.
    GeneralPreferences fromDefault = DefaultSectionDefaults(kProgramDir);
    fromDefault.outputPath = "/def/";
    ExpectSame(ReadGeneralPreferences(again, "Default", DefaultSectionDefaults(kProgramDir)), fromDefault);
}

TEST(Preferences, SettingsSaveInAnEmptyFileWritesNoProfile)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    TNewInifile ini(path);
    // In an empty file the same keys come out in the same order, but Profile is absent because
    // WriteGeneralPreferences never writes it.
    WriteGeneralPreferences(ini, MainDefaults(kProgramDir));
    ini.Close();
    EXPECT_EQ(ReadBytes(path),
              "[Main]\r\nSimultaneous=1\r\nOverwrite=1\r\nAuto Turn Off=0\r\nAuto Exit=0\r\nAuto Open Dir=1\r\n"
              "Syn Mode=0\r\nOutput Path=/opt/clipvane/\r\n");
}

TEST(Preferences, VersionReadRewritesTheFileInNormalForm)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, "[main]\nversion=2.0 beta\nProfile=1");
    // The section and key are found despite their lower case, and the value keeps its inner space.
    EXPECT_EQ(ReadVersionText(path), "2.0 beta");
    // The read rewrites the whole file with CRLF endings and a final line end, while the names
    // keep their stored case.
    EXPECT_EQ(ReadBytes(path), "[main]\r\nversion=2.0 beta\r\nProfile=1\r\n");
}

}  // namespace

TEST(Preferences, SimultaneousConversionsReadAsOneOutsideTheirRange)
{
    const struct {
        const char* stored;
        int32_t read;
    } cases[] = {{"", 1}, {"Simultaneous=2\r\n", 2}, {"Simultaneous=16\r\n", 16}, {"Simultaneous=0\r\n", 1},
                 {"Simultaneous=17\r\n", 1}, {"Simultaneous=-3\r\n", 1}, {"Simultaneous=two\r\n", 1}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("Preferences.ini");
        // Every case also gives [Default] its own Simultaneous=4, so the second read shows that
        // each section's key is read separately from the other's.
        WriteBytes(path, std::string("[Main]\r\n") + c.stored + "[Default]\r\nSimultaneous=4\r\n");
        const TNewInifile ini(path);
        EXPECT_EQ(ReadGeneralPreferences(ini, PreferenceKeys::kMainSection, MainDefaults("/")).simultaneous, c.read)
            << c.stored;
        EXPECT_EQ(ReadGeneralPreferences(ini, PreferenceKeys::kDefaultSection, MainDefaults("/")).simultaneous, 4);
    }
}
