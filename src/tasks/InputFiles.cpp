/*
 * Decides which files the task list accepts, by comparing a name's lower-cased extension with the
 * list, and builds the dialog's mask and filter from that same list. ListInputFiles and
 * IsSkippedForItsType keep the same rules: a name starting with a dot is never taken nor counted,
 * and only regular files are counted as skipped. File system errors are taken through error_code
 * arguments.
 */
#include "tasks/InputFiles.h"

#include "common/TextHelpers.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::vector<std::string> DefaultInputExts()
{
    return {".avi",  ".mpg", ".mpeg", ".mp4", ".wmv",  ".mov", ".vob", ".asf", ".mkv",
            ".webm", ".m4v", ".ts",   ".mts", ".m2ts", ".ogv", ".flv", ".3gp"};
}

std::string BuildInputMask(const std::vector<std::string>& exts)
{
    std::string mask;
    for (const std::string& ext : exts)
        mask += "*" + ext + ";";
    return mask;
}

std::string BuildOpenDialogFilter(const std::vector<std::string>& exts, const std::string& mask)
{
    std::string filter = "All Support Files(" + mask + ")|" + mask;
    for (const std::string& ext : exts) {
        // Drops the dot: ".m2ts" gives "M2TS Files (*.m2ts)|*.m2ts".
        std::string upper = ext.substr(1);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
        filter += "|" + upper + " Files (*" + ext + ")|*" + ext;
    }
    filter += "|All Files (*.*)|*.*";
    return filter;
}

bool IsSupportedFileName(const std::string& path, const std::vector<std::string>& exts)
{
    const std::string ext = AsciiLower(ExtractFileExt(path));
    // The match is exact, so exts must hold lower-case extensions with their dots.
    return std::find(exts.begin(), exts.end(), ext) != exts.end();
}

bool IsHiddenName(const std::string& path)
{
    const std::string name = ExtractFileName(path);
    return !name.empty() && name.front() == '.';
}

bool IsSkippedForItsType(const std::string& path, const std::vector<std::string>& exts)
{
    std::error_code error;
    return !IsHiddenName(path) && !IsSupportedFileName(path, exts) &&
        std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

std::vector<std::string> ListInputFiles(const std::string& directory, const std::vector<std::string>& exts,
                                        int* skipped)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    fs::directory_iterator it(fs::path(directory), error);
    // A missing or unreadable directory gives an empty list.
    if (error)
        return names;
    // increment(error) ends the loop on an error and keeps the names found so far.
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            break;
        std::string name = it->path().filename().string();
        std::error_code ignored;
        // is_regular_file on an entry follows links, so a link to a file counts; an error counts
        // as no file.
        if (IsHiddenName(name) || !it->is_regular_file(ignored))
            continue;
        if (IsSupportedFileName(name, exts))
            names.push_back(std::move(name));
        else if (skipped)
            ++*skipped;
    }
    return names;
}
