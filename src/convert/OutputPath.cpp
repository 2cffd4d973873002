#include "convert/OutputPath.h"

#include "app/TextHelpers.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameFileOnDisk(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    std::error_code error;
    // Both exist: the same inode, whatever the spelling or links in between.
    if (fs::equivalent(fs::path(a), fs::path(b), error))
        return true;
    // One of them does not exist (yet): compare the paths with links and "."/".."
    // resolved as far as they exist.
    error.clear();
    const fs::path resolvedA = fs::weakly_canonical(fs::path(a), error);
    if (error)
        return false;
    const fs::path resolvedB = fs::weakly_canonical(fs::path(b), error);
    if (error)
        return false;
    return resolvedA == resolvedB;
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

}  // namespace

OutputFileChecks RealOutputFileChecks()
{
    return {&FileExists, &SameFileOnDisk};
}

std::string FormOutputPath(const ltvItemData& task, const std::string& outputDir,
                           const std::string& outputExt, int rowPosition, bool renameExisting,
                           const OutputFileChecks& checks)
{
    const std::string directory = AddTrailingBackslash(outputDir);
    const std::string path = directory + task.NewName + outputExt;
    if (!(renameExisting && checks.exists(path)) && !checks.sameFile(path, task.InputFile))
        return path;

    // The indexed name is used as it is, also over an existing file of that name,
    // but never over the input.
    const std::string index = "_" + std::to_string(rowPosition);
    std::string stem = directory + task.NewName + index;
    for (int guard = 0; guard < 16 && checks.sameFile(stem + task.NewExt, task.InputFile); ++guard)
        stem += index;
    return stem + task.NewExt;
}
