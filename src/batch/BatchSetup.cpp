/*
 * Settles a batch run before any conversion starts. The order is fixed: check the encoder, read
 * the window's stored choices, read the catalogue, pick and load the profile, settle the output
 * folder, overwrite policy and job count, then expand the inputs. Preferences.ini only supplies
 * defaults; command-line options win wherever they are given. Every failure returns early as a
 * one-line message in the result, and usageError marks the ones caused by the command line itself.
 * ReadCatalogue pairs the catalogue's names with the profile folder's .vcp files by position.
 */
#include "batch/BatchSetup.h"

#include "common/AppError.h"
#include "common/FileTests.h"
#include "common/TextHelpers.h"
#include "profiles/MemoryProfileEditor.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileLoader.h"
#include "store/Preferences.h"
#include "store/TNewInifile.h"

#include <algorithm>
#include <unistd.h>

namespace {

bool EndsWithVcp(const std::string& name)
{
    // The size must be above 4, so a bare ".vcp" is not taken as a path. The suffix is lower-cased
    // first, so "Clip.VCP" matches.
    return name.size() > 4 && AsciiLower(name.substr(name.size() - 4)) == ".vcp";
}

// The window's stored choices, read without writing the file back.
struct StoredChoices {
    int profileIndex = PreferenceKeys::kDefaultProfile;
    std::string profileName = PreferenceKeys::kDefaultProfileName;  // as at the window's first start
    GeneralPreferences general;
    int simultaneous = 1;
};

StoredChoices ReadStoredChoices(const BatchFolders& folders)
{
    StoredChoices stored;
    stored.general = MainDefaults(folders.programDir);
    stored.general.outputPath = folders.defaultOutputDir;
    // With no preferences file, the defaults stand, and the output folder is the one derived from
    // the program's folders.
    if (!IsRegularFilePath(folders.preferencesPath))
        return stored;
    try {
        const TNewInifile ini(folders.preferencesPath);
        stored.general = ReadGeneralPreferences(ini, PreferenceKeys::kMainSection, stored.general);
        const StoredProfile profile = ReadStoredProfile(ini);
        stored.profileIndex = profile.index;
        stored.profileName = profile.name;
        const int simultaneous = ini.ReadInteger(PreferenceKeys::kMainSection, "Simultaneous", 1);
        // Stored counts outside 1..16 fall back to 1, so 0 or 20 both give 1.
        stored.simultaneous = simultaneous >= 1 && simultaneous <= 16 ? simultaneous : 1;
    } catch (const AppError&) {
        // An unreadable preferences file leaves the defaults.
    }
    return stored;
}

// The output extension of a profile file: "." + its "Type".
std::string ProfileOutputExt(const std::string& path)
{
    // Stays ".mp4" unless LoadProfileInto reports a type through the callback.
    std::string ext = ".mp4";
    MemoryProfileEditor video, audio, advanced;
    LoadProfileInto(
        path, {&video, &audio, &advanced}, [&](const std::string& e) { ext = e; }, false);
    return ext;
}

// Whatever file is named, the profile reader makes options of it: a file with no
// "[Main]" section and no "Type" would convert with the encoder's own defaults.
bool IsProfile(const std::string& path)
{
    const TNewInifile store(path);
    return !store.ReadString("Main", "Type", "").empty();
}

}  // namespace

std::vector<CatalogueEntry> ReadCatalogue(const std::string& profilesDir)
{
    std::vector<CatalogueEntry> entries;
    // Both lists come from one listing, in the same order.
    const std::vector<std::string> names = ProfileCatalogue(profilesDir);
    const std::vector<std::string> files = FindFilesByExt(profilesDir, ".vcp");
    // If the two lists differ in length, entries past the shorter one are dropped.
    for (std::size_t i = 0; i < names.size() && i < files.size(); ++i) {
        CatalogueEntry entry;
        entry.index = static_cast<int>(i);
        entry.name = names[i];
        entry.path = profilesDir + files[i];
        try {
            entry.outputExt = ProfileOutputExt(entry.path);
        } catch (const AppError&) {
            // One unreadable profile shows "?" as its extension in --list-profiles instead of
            // failing the whole listing.
            entry.outputExt = "?";
        }
        entries.push_back(entry);
    }
    return entries;
}

BatchSetupResult SettleBatch(const BatchOptions& options, const BatchFolders& folders,
                             const std::vector<std::string>& inputExts)
{
    BatchSetupResult result;
    BatchSetup& setup = result.setup;
    // Returns a copy of the result as built so far. main prints setup.skipped on error, so a
    // failure after the inputs are expanded still reports each skipped name.
    const auto fail = [&](std::string error) {
        result.error = std::move(error);
        return result;
    };
    const auto usage = [&](std::string error) {
        result.usageError = true;
        return fail(std::move(error));
    };

    setup.encoderPath = folders.programDir + "vencore.dll";
    if (::access(setup.encoderPath.c_str(), X_OK) != 0)
        return fail("no encoder: " + setup.encoderPath + " is missing or cannot be run");

    const StoredChoices stored = ReadStoredChoices(folders);
    const std::vector<CatalogueEntry> catalogue = ReadCatalogue(folders.profilesDir);

    if (options.profile) {
        const std::string& wanted = *options.profile;
        // A name containing "/" or ending in ".vcp" is a file path, outside the catalogue, which
        // index -1 marks. Anything else is looked up by catalogue name with SameTextAscii.
        const bool isPath = wanted.find('/') != std::string::npos || EndsWithVcp(wanted);
        if (isPath) {
            if (!IsRegularFilePath(wanted))
                return fail("no profile file " + wanted);
            setup.profile.name = RemoveExt(ExtractFileName(wanted));
            setup.profile.path = wanted;
            setup.profile.index = -1;
        } else {
            const auto found = std::find_if(catalogue.begin(), catalogue.end(),
                                            [&](const CatalogueEntry& e) { return SameTextAscii(e.name, wanted); });
            if (found == catalogue.end())
                return fail("unknown profile '" + wanted + "' (see --list-profiles)");
            setup.profile = *found;
        }
    } else {
        if (catalogue.empty())
            return fail("no profiles in " + folders.profilesDir);
        const auto named = std::find_if(catalogue.begin(), catalogue.end(), [&](const CatalogueEntry& e) {
            // The stored name must match exactly, and an empty one never matches. After that come
            // the stored index, when it is in range, and then the first entry.
            return !stored.profileName.empty() && e.name == stored.profileName;
        });
        if (named != catalogue.end())
            setup.profile = *named;
        else if (stored.profileIndex >= 0 && stored.profileIndex < static_cast<int>(catalogue.size()))
            setup.profile = catalogue[static_cast<std::size_t>(stored.profileIndex)];
        else
            setup.profile = catalogue.front();
    }

    try {
        // Reported with the user's own text when --profile was given, otherwise with the chosen
        // catalogue path.
        if (!IsProfile(setup.profile.path))
            return usage("not a profile: " + options.profile.value_or(setup.profile.path));
        // The option text the window builds for a profile it has just loaded: the
        // editors hold the file's own choices.
        MemoryProfileEditor video, audio, advanced;
        const ProfileEditorSet editors{&video, &audio, &advanced};
        LoadProfileInto(
            setup.profile.path, editors, [&](const std::string& ext) { setup.profile.outputExt = ext; }, false);
        // Built from the editors just filled by LoadProfileInto, so it needs the line above to
        // have run first.
        setup.options = BuildProfileOptions(setup.profile.path, editors, false);
    } catch (const AppError& error) {
        return fail("the profile " + setup.profile.path + " cannot be read: " + error.what());
    }

    setup.outputDir = options.outputDir.value_or(stored.general.outputPath);
    if (!IsDirectoryPath(setup.outputDir))
        return fail("the output folder " + setup.outputDir + " does not exist");
    setup.overwrite = options.overwrite.value_or(stored.general.overwrite);
    // A stored value has already been limited to 1..16. A command-line value is taken as it stands
    // here.
    setup.jobs = options.jobs.value_or(stored.simultaneous);

    // Checked after the profile and output folder, so errors in those are reported before a
    // missing input list.
    if (options.inputs.empty())
        return usage("no inputs: name video files, folders or list files");
    BatchInputs inputs = ExpandBatchInputs(options.inputs, inputExts);
    setup.inputs = std::move(inputs.files);
    setup.skipped = std::move(inputs.skipped);
    // Reached when every name was skipped. The skipped list is already set, so each name can still
    // say why it gave nothing.
    if (setup.inputs.empty())
        return fail("no video files among the inputs");
    return result;
}
