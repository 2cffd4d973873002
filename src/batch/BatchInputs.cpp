/*
 * Turns each command-line name into files to convert or a skipped entry with its reason.
 * ExpandBatchInputs passes every input to one Expansion with lists allowed. Files and skips build
 * up in a single BatchInputs, in the order they are met. Result moves that out, so it is called
 * once, at the end.
 */
#include "batch/BatchInputs.h"

#include "common/FileTests.h"
#include "tasks/InputExpansion.h"
#include "tasks/InputFiles.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Links followed: a dangling link is no file.
bool Exists(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0;
}

class Expansion {
public:
    explicit Expansion(const std::vector<std::string>& exts) : exts_(exts) { }

    void Take(const std::string& name, bool allowList)
    {
        // The order of the tests decides the reason given. A folder is tested before the list
        // extension, so a folder with a list-like name is read as a folder. A missing file of an
        // unsupported type reports "no such file", because existence is tested first.
        if (IsDirectoryPath(name))
            TakeFolder(name);
        else if (allowList && IsListFileName(name))
            TakeList(name);
        else if (!name.empty() && name.back() == '/')
            Skip(name, "no such folder");
        else if (!Exists(name))
            Skip(name, "no such file");
        else if (!IsSupportedFileName(name, exts_))
            Skip(name, "unsupported file type");
        else if (!IsRegularFilePath(name))
            Skip(name, "not a regular file");
        else
            inputs_.files.push_back(name);
    }

    BatchInputs Result() { return std::move(inputs_); }

private:
    void TakeFolder(const std::string& name)
    {
        // Listing a folder needs read permission, and entering it needs execute permission.
        // Without either, the folder gives no files, so it is skipped with a reason.
        if (::access(name.c_str(), R_OK | X_OK) != 0)
            return Skip(name, "the folder cannot be read");
        std::vector<std::string> files = SupportedFilesIn(name, exts_);
        if (files.empty())
            return Skip(name, "no video files in the folder");
        for (std::string& file : files)
            inputs_.files.push_back(std::move(file));
    }

    void TakeList(const std::string& name)
    {
        // A list that passes the extension test may still be missing, so it gets its own reason,
        // distinct from a missing video file.
        if (!Exists(name))
            return Skip(name, "no such list file");
        if (!IsRegularFilePath(name) || ::access(name.c_str(), R_OK) != 0)
            return Skip(name, "the list file cannot be read");
        const std::vector<std::string> names = ReadListFile(name);
        if (names.empty())
            return Skip(name, "the list file names no files");
        // One level: a list named in a list is a name like any other.
        for (const std::string& listed : names)
            Take(listed, false);
    }

    void Skip(const std::string& name, const char* reason) { inputs_.skipped.push_back({name, reason}); }

    // This is a reference to the caller's vector, which lives for the whole of ExpandBatchInputs,
    // as the Expansion does.
    const std::vector<std::string>& exts_;
    BatchInputs inputs_;
};

}  // namespace

BatchInputs ExpandBatchInputs(const std::vector<std::string>& inputs, const std::vector<std::string>& exts)
{
    Expansion expansion(exts);
    for (const std::string& input : inputs)
        expansion.Take(input, true);
    return expansion.Result();
}
