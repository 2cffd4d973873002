/*
 * Finds the program's directory from the running executable and chooses where settings, profiles
 * and output go. When the program directory is writable, they go there. Otherwise they go to the
 * user's XDG configuration and data directories and videos folder, seeded from the program
 * directory.
 */
#include "app/StartFolders.h"

#include "app/ProgramFolders.h"
#include "app/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QStandardPaths>

#include <climits>
#include <unistd.h>

namespace {

std::string VideosFolder()
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    // The Movies location is created if it is missing; when it is empty or cannot be made, the
    // home directory is used instead.
    if (!videos.isEmpty() && QDir().mkpath(videos))
        return AddTrailingBackslash(QFile::encodeName(videos).toStdString());
    return AddTrailingBackslash(HomeDirectory());
}

}  // namespace

std::string ExecutableDirectory()
{
    // The link names the resolved executable in bytes; Qt's path of it would turn a
    // folder name in another encoding than UTF-8 into U+FFFD.
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    // A result that fills the whole buffer may be cut short, so it falls back to Qt's path.
    if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer) {
        const std::string path(buffer, static_cast<std::size_t>(length));
        const auto separator = path.rfind('/');
        if (separator != std::string::npos)
            return path.substr(0, separator + 1);
    }
    return AddTrailingBackslash(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

ProgramFolders ChooseProgramFolders(const std::string& programDir)
{
    if (CanWriteDirectory(programDir))
        return FoldersInProgramDir(programDir);
    UserFolders user;
    user.configHome = XdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    user.dataHome = XdgBaseDirectory("XDG_DATA_HOME", ".local/share");
    user.videosDir = VideosFolder();
    const ProgramFolders folders = FoldersOfUser(user);
    SeedUserFolders(programDir, folders);
    return folders;
}
