#pragma once
// The keys of Preferences.ini and the preference values that need no widget: one table
// of key names and defaults for the main window and the settings dialog. Qt-free.
#include "store/TNewInifile.h"

#include <cstdint>
#include <string>

namespace PreferenceKeys {
inline constexpr const char* kFileName = "Preferences.ini";
inline constexpr const char* kMainSection = "Main";        // the preferences in force
inline constexpr const char* kDefaultSection = "Default";  // read by "Load Default" only
inline constexpr const char* kOutputPath = "Output Path";
inline constexpr const char* kProfile = "Profile";
inline constexpr const char* kSynMode = "Syn Mode";
inline constexpr const char* kAutoOpenDir = "Auto Open Dir";
inline constexpr const char* kAutoExit = "Auto Exit";
inline constexpr const char* kAutoTurnOff = "Auto Turn Off";
inline constexpr const char* kOverwrite = "Overwrite";
inline constexpr const char* kSimultaneous = "Simultaneous";  // conversions at once
inline constexpr int32_t kMaxSimultaneous = 16;
inline constexpr const char* kVersion = "Version";
inline constexpr const char* kDefaultVersion = CLIPVANE_VERSION;  // the project version of the build
inline constexpr int32_t kDefaultProfile = 0;
}  // namespace PreferenceKeys

// The six keys that the settings dialog shows ("Profile" belongs to the main window).
struct GeneralPreferences {
    std::string outputPath;   // edtOutputDir / edtOutputdir
    int32_t synMode = 0;      // cmbSyn item index; -1 when nothing is selected
    bool autoOpenDir = true;  // chkOpenDir
    bool autoExit = false;    // chkExit
    bool autoTurnOff = false; // chkTurnoff
    bool overwrite = true;    // rdbOverWrite (rdbRename is its opposite)
    int32_t simultaneous = 1; // speSimultaneous, 1..16; a stored value outside reads as 1
};

// Defaults when a key of "Main" is absent: the default output folder (the program
// directory, or the user's videos folder when the program directory cannot be written),
// 0, true, false, false, true.
GeneralPreferences MainDefaults(const std::string& defaultOutputDir);
// Defaults of "Load Default" when a key of "Default" is absent: as "Main", but
// "Auto Open Dir" off.
GeneralPreferences DefaultSectionDefaults(const std::string& defaultOutputDir);

// `directory` (ending in the separator) + "Preferences.ini".
std::string PreferencesPath(const std::string& directory);

// Reads the six keys of a section, each falling back to its field in defaults.
GeneralPreferences ReadGeneralPreferences(const TNewInifile& ini, const std::string& section,
                                          const GeneralPreferences& defaults);

// TSettingForm.SavePreferences: writes the six keys to "Main" in the order "Output Path",
// "Syn Mode", "Auto Open Dir", "Auto Exit", "Auto Turn Off", "Overwrite". No Close.
void WriteGeneralPreferences(TNewInifile& ini, const GeneralPreferences& prefs);

// TMainForm.SavePreferences: "Profile" first, then the six keys as above. No Close.
void WriteMainPreferences(TNewInifile& ini, int32_t profileIndex, const GeneralPreferences& prefs);

// The start-up version read: "Main"/"Version" with the build's version as default, then Close (which
// rewrites the file and raises the store's errors).
std::string ReadVersionText(const std::string& preferencesPath);
