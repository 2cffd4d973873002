#include "tasks/InputExpansion.h"

#include "common/FileTests.h"
#include "common/TextHelpers.h"
#include "tasks/InputFiles.h"

#include <fstream>

namespace {

bool IsListFile(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    const auto dot = name.rfind('.');
    return dot != std::string::npos && AsciiLower(name.substr(dot)) == ".tmp";
}

}  // namespace

std::vector<std::string> ReadListFile(const std::string& path)
{
    std::vector<std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            names.push_back(line);
    }
    return names;
}

std::vector<std::string> SupportedFilesIn(const std::string& directory, const std::vector<std::string>& exts,
                                          int* skipped)
{
    std::vector<std::string> names = ListInputFiles(directory, exts, skipped);
    SortNamesIgnoringCase(names);
    const std::string prefix = AddTrailingBackslash(directory);
    for (std::string& name : names)
        name = prefix + name;
    return names;
}

std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs, const std::vector<std::string>& exts,
                                      int* skipped)
{
    std::vector<std::string> files;
    const auto take = [&](const std::string& name, bool allowList) {
        if (IsDirectoryPath(name)) {
            for (std::string& file : SupportedFilesIn(name, exts, skipped))
                files.push_back(std::move(file));
        } else if (allowList && IsListFile(name) && IsRegularFilePath(name)) {
            return false;
        } else if (IsSupportedFileName(name, exts)) {
            files.push_back(name);
        } else if (skipped && IsSkippedForItsType(name, exts)) {
            ++*skipped;
        }
        return true;
    };
    for (const std::string& input : inputs)
        if (!take(input, true))
            for (const std::string& name : ReadListFile(input))
                take(name, false);
    return files;
}
