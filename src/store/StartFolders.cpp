#include "store/StartFolders.h"

#include "common/TextHelpers.h"
#include "store/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QStandardPaths>

#include <climits>
#include <unistd.h>

namespace {

// The user's videos folder (made when `create` and it is missing), else the home folder.
std::string VideosFolder(bool create)
{
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!videos.isEmpty() && (create ? QDir().mkpath(videos) : QDir(videos).exists()))
        return AddTrailingBackslash(QFile::encodeName(videos).toStdString());
    return AddTrailingBackslash(HomeDirectory());
}

UserFolders TheUsersFolders(bool create)
{
    UserFolders user;
    user.configHome = XdgBaseDirectory("XDG_CONFIG_HOME", ".config");
    user.dataHome = XdgBaseDirectory("XDG_DATA_HOME", ".local/share");
    user.videosDir = VideosFolder(create);
    return user;
}

bool HasProfiles(const std::string& directory)
{
    const QDir dir(QFile::decodeName(QByteArray::fromStdString(directory)));
    return !dir.entryList({QStringLiteral("*.vcp"), QStringLiteral("*.VCP")}, QDir::Files).isEmpty();
}

}  // namespace

std::string ExecutableDirectory()
{
    // The link names the resolved executable in bytes; Qt's path of it would turn a
    // folder name in another encoding than UTF-8 into U+FFFD.
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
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
    if (IsPortableProgramDir(programDir))
        return FoldersInProgramDir(programDir);
    const ProgramFolders folders = FoldersOfUser(TheUsersFolders(true));
    SeedUserFolders(programDir, folders);
    return folders;
}

ProgramFolders FoldersToRead(const std::string& programDir)
{
    const ProgramFolders beside = FoldersInProgramDir(programDir);
    if (IsPortableProgramDir(programDir))
        return beside;
    ProgramFolders folders = FoldersOfUser(TheUsersFolders(false));
    // Before the window's first start the user's folders are not there yet: the
    // program directory's files are what that start would copy.
    if (::access(folders.preferencesFile.c_str(), F_OK) != 0)
        folders.preferencesFile = beside.preferencesFile;
    if (!HasProfiles(folders.profilesDir))
        folders.profilesDir = beside.profilesDir;
    return folders;
}
