// The store's dealings with the file system: the two error texts, and the replace of a
// file through a temporary file so that a failed write never harms the old contents.
#include "store/TNewInifile.h"
#include "app/AppError.h"
#include "core/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Returns the AppError text, or "<no error>" when nothing is thrown, so that a missing failure
// shows as a readable mismatch; any other exception type propagates and fails the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& e) {
        return e.what();
    }
    return "<no error>";
}

// The names are sorted so that they compare equal to a fixed list; the tests use this to show that
// no temporary file is left beside the target.
std::vector<std::string> NamesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t PermissionsOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 07777 drops the file-type bits and keeps the permission, setuid, setgid and
    // sticky bits, so the result compares directly with values such as 0640.
    return info.st_mode & 07777;
}

const std::string kOldContents = "[Main]\r\nProfile=3\r\nOutput Path=/keep/me/\r\n";

TEST(TNewInifileFile, MissingFileIsAnEmptyStoreAndCloseCreatesIt)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    TNewInifile ini(path);
    // A missing file is an empty store with no lines, and a read returns the default it was given.
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_EQ(ini.ReadString("Main", "Version", "1.8"), "1.8");
    ini.Close();
    EXPECT_TRUE(fs::is_regular_file(path));
    // Close creates the file even when nothing was written, and it is empty.
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, UnreadableFileFailsAtCreateWithTheSystemsText)
{
    // A socket exists at the path but cannot be opened, even by root.
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size, so a long temporary path stops the test here instead of
    // overrunning it in strcpy.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The failure comes from the constructor itself, with "Cannot open file", the quoted path and
    // the system's text for ENXIO.
    EXPECT_EQ(ErrorOf([&] { TNewInifile ini(path); }),
              "Cannot open file \"" + path + "\". " + std::strerror(ENXIO));
    ::close(sock);
}

// The file is read in the constructor, so the EIO surfaces there before any method is called.
TEST(TNewInifileFile, ReadErrorFailsAtCreate)
{
    // The process's own memory file opens but cannot be read from its start.
    EXPECT_EQ(ErrorOf([] { TNewInifile ini("/proc/self/mem"); }),
              std::string("Cannot open file \"/proc/self/mem\". ") + std::strerror(EIO));
}

TEST(TNewInifileFile, DirectoryAtThePathReadsAsEmptyAndFailsAtClose)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    fs::create_directory(path);
    // A file inside the directory shows that the failed Close neither removed nor replaced the
    // directory.
    WriteBytes(path + "/inside.txt", "untouched");
    TNewInifile ini(path);
    // The directory reads as an empty store, so the default 0 comes back.
    EXPECT_EQ(ini.ReadInteger("Main", "Profile", 0), 0);
    ini.WriteInteger("Main", "Profile", 1);
    // Writing the new contents fails with EISDIR and is reported as "Cannot create file".
    EXPECT_EQ(ErrorOf([&] { ini.Close(); }),
              "Cannot create file \"" + path + "\". " + std::strerror(EISDIR));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(ReadBytes(path + "/inside.txt"), "untouched");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, TargetInAMissingDirectoryFailsAtClose)
{
    TempDir dir;
    const std::string path = dir.File("gone/Preferences.ini");
    TNewInifile ini(path);
    ini.WriteInteger("Main", "Profile", 1);
    EXPECT_EQ(ErrorOf([&] { ini.Close(); }),
              "Cannot create file \"" + path + "\". " + std::strerror(ENOENT));
    // Close does not create the missing parent folder.
    EXPECT_FALSE(fs::exists(dir.File("gone")));
}

// Stands in for a full disk: the process may not write more than a few bytes to any file.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the saved limits for the destructor.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The default action of SIGXFSZ ends the process, so it is ignored first; a write past the
        // limit then fails with EFBIG instead.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Restores the limit and the previous handler, so that later tests write normally again.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_ {};
    void (*previousHandler_)(int) = nullptr;
};

TEST(TNewInifileFile, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, kOldContents);
    TNewInifile ini(path);
    // A 4096-byte value makes the new contents far larger than the 16-byte limit.
    ini.WriteString("Main", "Output Path", std::string(4096, 'x'));
    std::string error;
    {
        FileSizeLimit limit(16);
        error = ErrorOf([&] { ini.Close(); });
    }
    EXPECT_EQ(error, "Cannot create file \"" + path + "\". " + std::strerror(EFBIG));
    // The old file keeps its exact bytes after the failed write.
    EXPECT_EQ(ReadBytes(path), kOldContents);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, ReplaceKeepsThePermissionBitsAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, kOldContents);
    // 0640 is set before the store is opened, and the check below shows that the replaced file
    // keeps this mode.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TNewInifile ini(path);
    ini.WriteInteger("Main", "Profile", 4);
    ini.Close();
    EXPECT_EQ(PermissionsOf(path), 0640u);
    // Only the Profile line changes, and the other lines keep their order.
    EXPECT_EQ(ReadBytes(path), "[Main]\r\nProfile=4\r\nOutput Path=/keep/me/\r\n");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    // Fixing the umask at 022 keeps the expected 0644 independent of the environment's mask; the
    // previous mask is restored right after Close.
    const mode_t mask = ::umask(022);
    TNewInifile(path).Close();
    ::umask(mask);
    EXPECT_EQ(PermissionsOf(path), 0644u);
}

TEST(TNewInifileFile, LinkedFileIsReplacedBehindTheLink)
{
    TempDir dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("Preferences.ini");
    WriteBytes(real, kOldContents);
    fs::create_symlink(real, link);
    TNewInifile ini(link);
    ini.WriteInteger("Main", "Profile", 5);
    ini.Close();
    // The link is still a link and the real file holds the new bytes, so the replace went to the
    // file behind the link instead of putting a regular file in the link's place.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "[Main]\r\nProfile=5\r\nOutput Path=/keep/me/\r\n");
}

}  // namespace
