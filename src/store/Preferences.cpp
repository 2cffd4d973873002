/*
 * Maps the "Main" and "Default" sections of the preferences file onto GeneralPreferences and
 * StoredProfile. Every function works through a TNewInifile that the caller opens and later
 * closes, except ReadVersionText, which opens and closes its own. Each key that is read falls back
 * to a default the caller supplies, and writes go to "Main" only.
 */
#include "store/Preferences.h"

using namespace PreferenceKeys;

GeneralPreferences MainDefaults(const std::string& defaultOutputDir)
{
    GeneralPreferences defaults;
    defaults.outputPath = defaultOutputDir;
    return defaults;
}

GeneralPreferences DefaultSectionDefaults(const std::string& defaultOutputDir)
{
    // Built from the main defaults, so the two sets differ only in autoOpenDir.
    GeneralPreferences defaults = MainDefaults(defaultOutputDir);
    defaults.autoOpenDir = false;
    return defaults;
}

std::string PreferencesPath(const std::string& directory)
{
    // No separator is added here, so `directory` must already end in one.
    return directory + kFileName;
}

GeneralPreferences ReadGeneralPreferences(const TNewInifile& ini, const std::string& section,
                                          const GeneralPreferences& defaults)
{
    GeneralPreferences prefs;
    prefs.outputPath = ini.ReadString(section, kOutputPath, defaults.outputPath);
    prefs.synMode = ini.ReadInteger(section, kSynMode, defaults.synMode);
    prefs.autoOpenDir = ini.ReadBool(section, kAutoOpenDir, defaults.autoOpenDir);
    prefs.autoExit = ini.ReadBool(section, kAutoExit, defaults.autoExit);
    prefs.autoTurnOff = ini.ReadBool(section, kAutoTurnOff, defaults.autoTurnOff);
    prefs.overwrite = ini.ReadBool(section, kOverwrite, defaults.overwrite);
    const int32_t simultaneous = ini.ReadInteger(section, kSimultaneous, defaults.simultaneous);
    // A value out of range is reset to 1, not clamped: a stored 20 and a stored 0 both read as 1.
    prefs.simultaneous = simultaneous >= 1 && simultaneous <= kMaxSimultaneous ? simultaneous : 1;
    return prefs;
}

void WriteGeneralPreferences(TNewInifile& ini, const GeneralPreferences& prefs)
{
    // The order matters: keys missing from the file are inserted under the header.
    ini.WriteString(kMainSection, kOutputPath, prefs.outputPath);
    ini.WriteInteger(kMainSection, kSynMode, prefs.synMode);
    ini.WriteBool(kMainSection, kAutoOpenDir, prefs.autoOpenDir);
    ini.WriteBool(kMainSection, kAutoExit, prefs.autoExit);
    ini.WriteBool(kMainSection, kAutoTurnOff, prefs.autoTurnOff);
    ini.WriteBool(kMainSection, kOverwrite, prefs.overwrite);
    // Each absent key lands directly below the header, so a key written later stands above the
    // ones written before it.
    ini.WriteInteger(kMainSection, kSimultaneous, prefs.simultaneous);
}

namespace {

// No key line can hold a line break, so this default tells an absent key from any value.
const char* const kAbsent = "\n";

bool HasMainKey(const TNewInifile& ini, const char* key)
{
    // Only the default itself can come back as "\n", so inequality means the key exists, even when
    // its value is empty.
    return ini.ReadString(kMainSection, key, kAbsent) != kAbsent;
}

}  // namespace

StoredProfile ReadStoredProfile(const TNewInifile& ini)
{
    StoredProfile stored;
    stored.index = ini.ReadInteger(kMainSection, kProfile, kDefaultProfile);
    stored.name = ini.ReadString(kMainSection, kProfileName, "");
    // An empty name stays empty when a "Profile" key is present, and then the stored index alone
    // decides in SelectStoredProfile.
    if (stored.name.empty() && !HasMainKey(ini, kProfile))
        stored.name = kDefaultProfileName;
    return stored;
}

int32_t SelectStoredProfile(const StoredProfile& stored, const std::vector<std::string>& catalogue)
{
    // The name wins over the index; if names repeat, the first equal entry is taken.
    if (!stored.name.empty())
        for (std::size_t i = 0; i < catalogue.size(); ++i)
            if (catalogue[i] == stored.name)
                return static_cast<int32_t>(i);
    // Example: index 5 with a catalogue of three entries gives -1, and so does any negative index.
    return stored.index >= 0 && static_cast<std::size_t>(stored.index) < catalogue.size() ? stored.index : -1;
}

void WriteMainPreferences(TNewInifile& ini, int32_t profileIndex, const std::string& profileName,
                          const GeneralPreferences& prefs)
{
    // The store finds a key by "key=" anywhere in a line: a name holding "=" could pass for
    // the line of another key, so such a name is not kept and the index alone decides.
    ini.WriteString(kMainSection, kProfileName, profileName.find('=') == std::string::npos ? profileName : "");
    ini.WriteInteger(kMainSection, kProfile, profileIndex);
    WriteGeneralPreferences(ini, prefs);
}

std::string ReadVersionText(const std::string& preferencesPath)
{
    TNewInifile ini(preferencesPath);
    std::string version = ini.ReadString(kMainSection, kVersion, kDefaultVersion);
    ini.Close();
    return version;
}
