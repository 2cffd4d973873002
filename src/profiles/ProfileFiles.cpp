/*
 * Finds profile files and splits their comma lists. Directory paths are built by plain string
 * joining, so every directory passed in must already end in its separator.
 */
#include "profiles/ProfileFiles.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> SplitCommaList(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // Each comma closes the item that began after the previous comma: for a,b,,c the items are a,
    // b and an empty one, and c is dropped because no comma follows it.
    for (auto comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        items.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

std::string ProfilesDirectory(const std::string& programDir)
{
    return AddTrailingBackslash(programDir + "Profiles");
}

std::vector<std::string> ProfileCatalogue(const std::string& profilesDirectory)
{
    std::vector<std::string> names;
    for (const std::string& file : FindFilesByExt(profilesDirectory, ".vcp"))
        names.push_back(RemoveExt(file));
    return names;
}

std::string ProfileFilePath(const std::string& programDir, const std::string& name)
{
    return ProfileFileIn(ProfilesDirectory(programDir), name);
}

std::string ProfileFileIn(const std::string& directory, const std::string& name)
{
    const std::string path = directory + name + ".vcp";
    std::error_code error;
    // An error from the existence check is held in error instead of being thrown, and it counts as
    // the file not existing, so the case-insensitive search runs instead.
    if (fs::exists(path, error))
        return path;
    // The catalogue lists X.VCP as X; on a file system that tells letter cases apart the
    // profile must still be found from its shown name.
    for (const std::string& file : FindFilesByExt(directory, ".vcp"))
        if (RemoveExt(file) == name)
            return directory + file;
    return path;
}
