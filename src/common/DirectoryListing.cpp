#include "common/DirectoryListing.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

void SortNamesIgnoringCase(std::vector<std::string>& names)
{
    // Names that differ only in letter case can both exist; the exact bytes decide
    // between them so that the order never depends on the directory's own order.
    // Each name is lowered once, not at every comparison: a folder of ten thousand
    // files is sorted while the window waits.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names) {
        std::string lower = AsciiLower(name);
        keyed.emplace_back(std::move(lower), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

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
    SortNamesIgnoringCase(names);
    return names;
}
