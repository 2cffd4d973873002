#pragma once
// The keys of Preferences.ini and the preference values that need no widget: one table
// of key names and defaults for the main window and the settings dialog. Qt-free.
#include "store/TNewInifile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PreferenceKeys {
inline constexpr const char* kFileName = "Preferences.ini";
inline constexpr const char* kMainSection = "Main";        // the preferences in force
inline constexpr const char* kDefaultSection = "Default";  // read by "Load Default" only
inline constexpr const char* kOutputPath = "Output Path";
inline constexpr const char* kProfile = "Profile";
inline constexpr const char* kProfileName = "Profile Name";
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
// The profile of a first start. The catalogue is sorted by name, so its first entry is
// whichever name sorts first ("Audio - ..."), not the general-purpose profile.
inline constexpr const char* kDefaultProfileName = "MP4 - H.264 + AAC";
}  // namespace PreferenceKeys

// The main window's profile choice as "Main" stores it: the position in the catalogue,
// and the name, which still finds the profile after others were added or removed.
struct StoredProfile {
    int32_t index = PreferenceKeys::kDefaultProfile;  // "Profile"
    std::string name;                                 // "Profile Name"; empty: none stored
};

// Reads "Profile" and "Profile Name". A file with neither key, as at a first start, gives
// the default profile's name (and index 0, for a catalogue without that profile).
StoredProfile ReadStoredProfile(const TNewInifile& ini);

// The catalogue position that a stored choice selects: the entry whose name equals the
// stored name byte for byte; without one, the stored index when it lies in the catalogue;
// otherwise -1, no selection.
int32_t SelectStoredProfile(const StoredProfile& stored, const std::vector<std::string>& catalogue);

// The six keys that the settings dialog shows ("Profile" belongs to the main window).
struct GeneralPreferences {
    std::string outputPath;    // edtOutputDir / edtOutputdir
    int32_t synMode = 0;       // cmbSyn item index; -1 when nothing is selected
    bool autoOpenDir = true;   // chkOpenDir
    bool autoExit = false;     // chkExit
    bool autoTurnOff = false;  // chkTurnoff
    bool overwrite = true;     // rdbOverWrite (rdbRename is its opposite)
    int32_t simultaneous = 1;  // speSimultaneous, 1..16; a stored value outside reads as 1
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

// TMainForm.SavePreferences: "Profile Name" (the selected profile's name, empty when
// nothing is selected), "Profile", then the six keys as above. No Close. Written in this
// order, a file that had none of them gets "Profile Name" as its last line, below every
// key that a name could otherwise be taken for.
void WriteMainPreferences(TNewInifile& ini, int32_t profileIndex, const std::string& profileName,
                          const GeneralPreferences& prefs);

// The start-up version read: "Main"/"Version" with the build's version as default, then Close (which
// rewrites the file and raises the store's errors).
std::string ReadVersionText(const std::string& preferencesPath);
