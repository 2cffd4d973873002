/*
 * Expands named inputs into file paths: a list file is known by its extension and read line by
 * line, and a folder is listed by ListInputFiles, sorted ignoring case and prefixed with the
 * folder.
 */
#include "tasks/InputExpansion.h"

#include "common/TextHelpers.h"
#include "tasks/InputFiles.h"

#include <fstream>

bool IsListFileName(const std::string& path)
{
    return AsciiLower(ExtractFileExt(path)) == ".tmp";
}

std::vector<std::string> ReadListFile(const std::string& path)
{
    std::vector<std::string> names;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Only one trailing CR is dropped, so CR LF lines give clean names.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines, including ones that held only a CR, give no name.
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
