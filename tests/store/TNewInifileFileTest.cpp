// The store's dealings with the file system: the two error texts, the replace of a file
// through a temporary file so that a failed write never harms the old contents, a file
// without write permission left alone, and the write in place where no temporary file
// can be made.
#include "common/AppError.h"
#include "support/TempDir.h"
#include "store/TNewInifile.h"
#include "support/AsAnotherUser.h"
#include "support/ReadOnlyDirectory.h"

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

// Only AppError is caught, so any other exception escapes and fails the test. "<no error>" marks
// an action that completed normally.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const AppError& e) {
        return e.what();
    }
    return "<no error>";
}

// Every entry is listed, hidden ones included, so a leftover temporary file of any name would show
// up in the result.
std::vector<std::string> NamesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits. A
// failed stat is reported, and the zeroed struct then gives 0.
mode_t PermissionsOf(const std::string& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

// CR LF line ends are used so that a rewrite leaves these bytes unchanged except for the value
// that was written.
const std::string kOldContents = "[Main]\r\nProfile=3\r\nOutput Path=/keep/me/\r\n";

TEST(TNewInifileFile, MissingFileIsAnEmptyStoreAndCloseCreatesIt)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    TNewInifile ini(path);
    // A missing file is not an error: the store is simply empty and every read returns its
    // default.
    EXPECT_TRUE(ini.Lines().empty());
    EXPECT_EQ(ini.ReadString("Main", "Version", "1.8"), "1.8");
    ini.Close();
    // Close creates the file even with no lines, and no temporary file is left beside it.
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, UnreadableFileFailsAtCreateWithTheSystemsText)
{
    // A socket exists at the path but cannot be opened, even by root.
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    // Opening a Unix socket with open fails with ENXIO. The error text is "Cannot open file", the
    // path in quotes, and then the system's own message.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size, so a temporary path that is too long stops the test instead of
    // overflowing the buffer.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(ErrorOf([&] { TNewInifile ini(path); }), "Cannot open file \"" + path + "\". " + std::strerror(ENXIO));
    ::close(sock);
}

// The open succeeds, but reading from offset 0 fails with EIO. That read failure is still reported
// with the same "Cannot open file" text.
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
    WriteBytes(path + "/inside.txt", "untouched");
    TNewInifile ini(path);
    // A directory at the path loads as an empty store with no error; the failure only comes at
    // Close, with EISDIR.
    EXPECT_EQ(ini.ReadInteger("Main", "Profile", 0), 0);
    ini.WriteInteger("Main", "Profile", 1);
    // Neither the directory nor the file inside it may be touched by the failed Close.
    EXPECT_EQ(ErrorOf([&] { ini.Close(); }), "Cannot create file \"" + path + "\". " + std::strerror(EISDIR));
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
    // Close does not create missing parent directories; it fails with ENOENT, and "gone" still
    // does not exist afterwards.
    EXPECT_EQ(ErrorOf([&] { ini.Close(); }), "Cannot create file \"" + path + "\". " + std::strerror(ENOENT));
    EXPECT_FALSE(fs::exists(dir.File("gone")));
}

// Stands in for a full disk: the process may not write more than a few bytes to any file.
class FileSizeLimit {
public:
    // Only the soft limit is lowered, so the saved limit can be restored. SIGXFSZ is ignored so
    // that a write past the limit fails with EFBIG instead of killing the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // std::signal returns the previous handler, which the destructor puts back.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(TNewInifileFile, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, kOldContents);
    TNewInifile ini(path);
    // The 4096-byte value makes the new file far larger than the 16-byte limit, so writing it must
    // fail partway through.
    ini.WriteString("Main", "Output Path", std::string(4096, 'x'));
    std::string error;
    {
        // The limit covers only the Close, so the reads and directory listing that follow run
        // without it.
        FileSizeLimit limit(16);
        error = ErrorOf([&] { ini.Close(); });
    }
    // The failure is reported with EFBIG, while the old file keeps its exact bytes and the
    // temporary file has been removed.
    EXPECT_EQ(error, "Cannot create file \"" + path + "\". " + std::strerror(EFBIG));
    EXPECT_EQ(ReadBytes(path), kOldContents);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, ReplaceKeepsThePermissionBitsAndLeavesNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, kOldContents);
    // 0640 is a mode that a newly created file would not normally get, so finding it again after
    // Close shows that the mode was carried over.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    TNewInifile ini(path);
    ini.WriteInteger("Main", "Profile", 4);
    ini.Close();
    EXPECT_EQ(PermissionsOf(path), 0640u);
    // Profile is replaced in its own line, and the other lines keep their order.
    EXPECT_EQ(ReadBytes(path), "[Main]\r\nProfile=4\r\nOutput Path=/keep/me/\r\n");
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, NewFileGetsTheUsualPermissions)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    // A umask of 022 is set for a known result: a new file created with 0666 ends up as 0666 &
    // ~022 = 0644. The old mask is restored right after.
    const mode_t mask = ::umask(022);
    TNewInifile(path).Close();
    ::umask(mask);
    EXPECT_EQ(PermissionsOf(path), 0644u);
}

// The link itself survives, and the new contents land in the file it points to.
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
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), "[Main]\r\nProfile=5\r\nOutput Path=/keep/me/\r\n");
}

// The inode number is used to tell a write in place, which keeps it, from a replace by renaming,
// which would change it.
ino_t InodeOf(const std::string& path)
{
    struct stat info { };
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
}

TEST(TNewInifileFile, FileWithoutAnyWritePermissionIsReadAndLeftAsItIs)
{
    // LF line ends and a write: any rewrite at all would show in the bytes.
    const std::string contents = "[Main]\nProfile=3\nOutput Path=/keep/me/\n";
    // Each mode lacks every write bit; 0555 also has execute bits set. The test has no case for
    // root, so even a process that could write the file must leave it alone.
    for (const mode_t mode : {0444u, 0400u, 0440u, 0555u}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string path = dir.File("Preferences.ini");
        WriteBytes(path, contents);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        TNewInifile ini(path);
        EXPECT_EQ(ini.ReadInteger("Main", "Profile", 0), 3);
        ini.WriteInteger("Main", "Profile", 4);
        // Leaving the file alone is not an error: Close succeeds, the mode stays as it was, and no
        // temporary file appears.
        EXPECT_EQ(ErrorOf([&] { ini.Close(); }), "<no error>");
        EXPECT_EQ(ReadBytes(path), contents);
        EXPECT_EQ(PermissionsOf(path), mode);
        EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"Preferences.ini"});
    }
}

// The write permission that counts is that of the file behind the link.
TEST(TNewInifileFile, WriteProtectedFileBehindALinkIsLeftAsItIs)
{
    TempDir dir;
    const std::string real = dir.File("real.ini");
    const std::string link = dir.File("Preferences.ini");
    WriteBytes(real, kOldContents);
    ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
    fs::create_symlink(real, link);
    TNewInifile ini(link);
    ini.WriteInteger("Main", "Profile", 5);
    EXPECT_EQ(ErrorOf([&] { ini.Close(); }), "<no error>");
    EXPECT_EQ(ReadBytes(real), kOldContents);
}

// A writable file in a directory whose permissions let this user add no file: for root
// the check runs as another user, for everybody else in the directory itself.
TEST(TNewInifileFile, WritableFileInADirectoryThatTakesNoNewFileIsWrittenInPlace)
{
    TempDir dir;
    const std::string locked = dir.File("locked");
    const std::string path = locked + "/Preferences.ini";
    fs::create_directory(locked);
    WriteBytes(path, kOldContents);
    // The temporary directory is opened to 0755 so that, when running as root, the other user can
    // reach the locked directory inside it.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    const ino_t before = InodeOf(path);
    // The lambda returns 0 or 1 instead of throwing, so its result can also come back from
    // RunAsNobody.
    const auto writeOne = [&] {
        try {
            TNewInifile ini(path);
            ini.WriteInteger("Main", "Profile", 6);
            ini.Close();
        } catch (const AppError&) {
            return 1;
        }
        return 0;
    };
    if (::geteuid() == 0) {
        // Under root, locked stays owned by root with 0755, so nobody may write the 0666 file but
        // may not create a temporary file next to it.
        ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);  // root's; nobody may not add to it
        ASSERT_EQ(RunAsNobody(writeOne), 0);
    } else {
        // Without root, the owner's own write bit is removed from the directory, and it is
        // restored afterwards so TempDir can delete its contents.
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
        EXPECT_EQ(writeOne(), 0);
        ::chmod(locked.c_str(), 0755);
    }
    EXPECT_EQ(ReadBytes(path), "[Main]\r\nProfile=6\r\nOutput Path=/keep/me/\r\n");
    // The inode is unchanged and no other name appears in the directory, so the file was written
    // in place.
    EXPECT_EQ(InodeOf(path), before);
    EXPECT_EQ(PermissionsOf(path), 0666u);
    EXPECT_EQ(NamesIn(locked), std::vector<std::string>{"Preferences.ini"});
}

TEST(TNewInifileFile, WritableFileOnAReadOnlyMountFailsAtCloseAndStaysAsItWas)
{
    TempDir dir;
    const std::string path = dir.File("Preferences.ini");
    WriteBytes(path, kOldContents);
    ReadOnlyDirectory readOnly(dir.Path().string());
    // Without a real read-only mount, write permission on the file would not stop the write, so
    // the test cannot run.
    if (!readOnly.IsMount() || !readOnly.Works())
        GTEST_SKIP() << "a read-only mount needs root";
    TNewInifile ini(path);
    EXPECT_EQ(ini.ReadInteger("Main", "Profile", 0), 3);
    ini.WriteInteger("Main", "Profile", 7);
    // The file's mode allows writing, so the store tries to write and fails with EROFS, while the
    // old contents stay.
    EXPECT_EQ(ErrorOf([&] { ini.Close(); }), "Cannot create file \"" + path + "\". " + std::strerror(EROFS));
    EXPECT_EQ(ReadBytes(path), kOldContents);
}

}  // namespace
