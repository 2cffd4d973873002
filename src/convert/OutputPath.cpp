#include "convert/OutputPath.h"

#include "common/TextHelpers.h"

#include <algorithm>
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

std::string FormOutputPath(const ltvItemData& task, const std::string& outputDir, const std::string& outputExt,
                           int rowPosition, bool renameExisting, const OutputFileChecks& checks,
                           const std::vector<std::string>& givenPaths)
{
    const auto givenOut = [&](const std::string& candidate) {
        return std::any_of(givenPaths.begin(), givenPaths.end(),
                           [&](const std::string& given) { return checks.sameFile(candidate, given); });
    };
    const auto taken = [&](const std::string& candidate) {
        return checks.sameFile(candidate, task.InputFile) || givenOut(candidate);
    };

    const std::string directory = AddTrailingBackslash(outputDir);
    const std::string path = directory + task.NewName + outputExt;
    if (!(renameExisting && checks.exists(path)) && !taken(path))
        return path;

    // The indexed name is used as it is, also over an existing file of that name,
    // but never over the input or another task's output.
    const std::string extension = task.NewExt.empty() ? outputExt : task.NewExt;
    const std::string index = "_" + std::to_string(rowPosition);
    std::string stem = directory + task.NewName + index;
    for (int guard = 0; guard < 16 && taken(stem + extension); ++guard)
        stem += index;
    return stem + extension;
}

std::string BatchOutputPaths::Next(const ltvItemData& task, const std::string& outputDir, const std::string& outputExt,
                                   int rowPosition, bool renameExisting)
{
    std::string path = FormOutputPath(task, outputDir, outputExt, rowPosition, renameExisting, checks_, given_);
    given_.push_back(path);
    return path;
}
