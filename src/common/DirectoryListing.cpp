#include "common/DirectoryListing.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

void SortNamesIgnoringCase(std::vector<std::string>& names)
{
    // Names that differ only in letter case can both exist; the exact bytes decide
    // between them so that the order never depends on the directory's own order.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = AsciiLower(a);
        const std::string lb = AsciiLower(b);
        return la != lb ? la < lb : a < b;
    });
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
