#include "profiles/ProfileFiles.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> FindFilesByExt(const std::string& directory, const std::string& extension)
{
    const std::string wanted = AsciiLower(extension);
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(fs::path(AddTrailingBackslash(directory)), error);
    if (error)
        return names;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        std::error_code ignored;
        if (it->is_directory(ignored))
            continue;
        const std::string name = it->path().filename().string();
        const auto dot = name.rfind('.');
        if (dot != std::string::npos && AsciiLower(name.substr(dot)) == wanted)
            names.push_back(name);
    }
    // Names that differ only in letter case can both exist here; the exact bytes decide
    // between them so that the order never depends on the directory's own order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = AsciiLower(a);
        const std::string lb = AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::vector<std::string> SplitCommaList(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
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
    if (fs::exists(path, error))
        return path;
    // The catalogue lists X.VCP as X; on a file system that tells letter cases apart the
    // profile must still be found from its shown name.
    for (const std::string& file : FindFilesByExt(directory, ".vcp"))
        if (RemoveExt(file) == name)
            return directory + file;
    return path;
}
