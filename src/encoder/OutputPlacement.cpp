/*
 * Moves a finished temporary file to its output name, either replacing whatever is there or
 * refusing to. Without replacement it tries, in turn, a no-replace rename, then a hard link with
 * the temporary name removed afterwards, and last a look followed by a rename. Each step passes to
 * the next only on errors saying the file system lacks that operation. The result is an error
 * text, empty on success.
 */
#include "encoder/OutputPlacement.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vencore {

namespace {

std::string Failure(const std::string& output)
{
    // errno must still hold the failing call's code, e.g. "out.mp4: Permission denied".
    return output + ": " + std::strerror(errno);
}

bool Exists(const std::string& path)
{
    struct stat info { };
    // lstat counts a dangling symbolic link at the output as an existing name.
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::string AlreadyExistsMessage(const std::string& output)
{
    return "File '" + output + "' already exists and is not overwritten.";
}

std::string MoveIntoPlace(const std::string& finished, const std::string& output, bool replace)
{
    if (replace)
        return rename(finished.c_str(), output.c_str()) == 0 ? std::string() : Failure(output);

    if (renameat2(AT_FDCWD, finished.c_str(), AT_FDCWD, output.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST)
        return AlreadyExistsMessage(output);
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return Failure(output);

    // A file system without the no-replace rename: a new hard link never replaces a name.
    if (link(finished.c_str(), output.c_str()) == 0) {
        // The link left two names for the file; removing the temporary one leaves only the output.
        unlink(finished.c_str());
        return {};
    }
    if (errno == EEXIST)
        return AlreadyExistsMessage(output);
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return Failure(output);

    // Nor hard links (FAT): the best left is to look first.
    if (Exists(output))
        return AlreadyExistsMessage(output);
    return rename(finished.c_str(), output.c_str()) == 0 ? std::string() : Failure(output);
}

}  // namespace vencore
