/*
 * Checks, before ffmpeg starts, that the input opens and is a regular file or block device. It
 * also checks that the output's directory is writable and that the output is not a directory, a
 * pipe, a socket or the input itself. Each check returns an empty string when all holds, and
 * otherwise a one-line reason.
 */
#include "encoder/InputChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vencore {

std::string CheckInputReadable(const std::string& input)
{
    if (input.empty())
        return "No input file name given.";
    // Without O_NONBLOCK, opening a named pipe would wait for a writer that never comes.
    const int fd = open(input.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return input + ": " + std::strerror(errno);
    struct stat info { };
    const bool known = fstat(fd, &info) == 0;
    // The descriptor is needed only for fstat; a file whose type cannot be read passes both checks
    // below.
    close(fd);
    if (known && S_ISDIR(info.st_mode))
        return input + ": " + std::strerror(EISDIR);
    // Reading a pipe, socket or character device could wait for ever.
    if (known && !S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode))
        return input + ": not a regular file";
    return {};
}

std::string CheckOutputWritable(const std::string& input, const std::string& output)
{
    if (output.empty())
        return "No output file name given.";
    const auto slash = output.rfind('/');
    // The directory is the part before the last slash: "out/a.mp4" gives "out", "/a.mp4" gives
    // "/", and a bare name gives the current directory.
    const std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : output.substr(0, slash));
    struct stat directoryInfo { };
    if (stat(directory.c_str(), &directoryInfo) != 0)
        return output + ": cannot write to directory '" + directory + "': " + std::strerror(errno);
    if (!S_ISDIR(directoryInfo.st_mode))
        return output + ": cannot write to directory '" + directory + "': " + std::strerror(ENOTDIR);
    if (access(directory.c_str(), W_OK | X_OK) != 0)
        return output + ": cannot write to directory '" + directory + "': " + std::strerror(errno);

    struct stat outputInfo { };
    // A missing output is fine, since it will be created in the directory checked above.
    if (stat(output.c_str(), &outputInfo) != 0)
        return {};
    if (S_ISDIR(outputInfo.st_mode))
        return output + ": " + std::strerror(EISDIR);
    // ffmpeg would wait for a reader of a named pipe for ever.
    if (S_ISFIFO(outputInfo.st_mode) || S_ISSOCK(outputInfo.st_mode))
        return output + ": not a regular file";
    struct stat inputInfo { };
    if (stat(input.c_str(), &inputInfo) == 0 && inputInfo.st_dev == outputInfo.st_dev &&
        inputInfo.st_ino == outputInfo.st_ino)
        return output + ": the output file is the input file; choose another output name.";
    return {};
}

}  // namespace vencore
