#pragma once
// Whether a path, in the file system's own bytes, names an existing directory or regular
// file (links followed). Qt-free.
#include <string>
#include <sys/stat.h>

inline bool IsDirectoryPath(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

inline bool IsRegularFilePath(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
