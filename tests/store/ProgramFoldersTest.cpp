// Where the program keeps Preferences.ini and its profiles: beside the program when its
// directory may be written, in the user's folders otherwise, with the shipped profiles
// copied there on the first start and new ones added later.
#include "support/TempDir.h"
#include "store/ProgramFolders.h"
#include "support/AsAnotherUser.h"
#include "support/ReadOnlyDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both layouts build every path by joining a folder and a fixed name, and they add or keep exactly
// one trailing slash. For example, "/home/u/Videos" gains a slash, while "/home/u/.local/share/"
// does not get a second one before the program's own subfolder.
TEST(ProgramFolders, EachPlaceFollowsFromItsFolder)
{
    const ProgramFolders beside = FoldersInProgramDir("/opt/clipvane/");
    EXPECT_EQ(beside.preferencesFile, "/opt/clipvane/Preferences.ini");
    EXPECT_EQ(beside.profilesDir, "/opt/clipvane/Profiles/");
    EXPECT_EQ(beside.defaultOutputDir, "/opt/clipvane/");

    // The three folders are given in the order config, data, video; the first two each get the
    // program's own subfolder, the third is used as it stands.
    const ProgramFolders user = FoldersOfUser({"/home/u/.config", "/home/u/.local/share/", "/home/u/Videos"});
    EXPECT_EQ(user.preferencesFile, "/home/u/.config/clipvane/Preferences.ini");
    EXPECT_EQ(user.profilesDir, "/home/u/.local/share/clipvane/Profiles/");
    EXPECT_EQ(user.defaultOutputDir, "/home/u/Videos/");
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a std::string before setenv runs, because the pointer returned
    // by getenv need not stay valid once the environment changes. A null value unsets the
    // variable, so a case can test a variable that is missing altogether.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // The variable is unset again when it was absent before, so a test never leaves behind a
    // variable that it created.
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* name_;
    // Empty means the variable was not set at all, which is not the same as being set to an empty
    // string.
    std::optional<std::string> old_;
};

// The variable's value is used only when it is an absolute path; an empty, missing or relative
// value falls back to HOME plus the given folder. For example, "relative/conf" yields
// "/home/tester/.config".
TEST(ProgramFolders, XdgBaseDirectoriesTakeOnlyAnAbsoluteValue)
{
    struct Case {
        const char* value;  // nullptr: not set
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data/conf", "/data/conf"},
        {nullptr, "/home/tester/.config"},
        {"", "/home/tester/.config"},
        {"relative/conf", "/home/tester/.config"},
    };
    // HOME is fixed for the whole test so the fallback is predictable. The variable under test is
    // scoped inside the loop, so each case restores it before the next case sets it.
    ScopedEnv home("HOME", "/home/tester");
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        // Streaming a null char pointer is undefined behaviour, so a missing value is printed as
        // "unset".
        EXPECT_EQ(XdgBaseDirectory("XDG_CONFIG_HOME", ".config"), c.expected) << (c.value ? c.value : "unset");
    }
}

TEST(ProgramFolders, AWritableDirectoryIsWritableAndAReadOnlyMountIsNot)
{
    TempDir dir;
    EXPECT_TRUE(CanWriteDirectory(dir.Path().string()));
    // A path that does not exist counts as not writable.
    EXPECT_FALSE(CanWriteDirectory(dir.File("missing")));
    ReadOnlyDirectory readOnly(dir.Path().string());
    // When the helper cannot make the directory read-only in this environment, the test is skipped
    // rather than failed.
    if (!readOnly.Works())
        GTEST_SKIP() << "this process can make no directory read-only";
    EXPECT_FALSE(CanWriteDirectory(dir.Path().string()));
}

TEST(ProgramFolders, OnlyAWritableUnmarkedDirectoryIsPortable)
{
    TempDir dir;
    // The trailing slash matters because the marker's path is built by plain concatenation.
    const std::string program = dir.Path().string() + "/";
    EXPECT_TRUE(IsPortableProgramDir(program));
    EXPECT_FALSE(IsPortableProgramDir(program + "missing/"));
    // The marker file is left empty, so its presence alone is what turns portability off.
    WriteBytes(program + kInstalledMarker, "");
    EXPECT_FALSE(IsPortableProgramDir(program)) << "marked as installed, though this process may write it";
}

TEST(ProgramFolders, AnotherUsersFolderIsNotWritableForThisUser)
{
    TempDir dir;
    const std::string own = dir.File("own");
    const std::string others = dir.File("others");
    fs::create_directory(own);
    fs::create_directory(others);
    // The temporary directory is opened to 0755 so the other user can enter it, whatever mode it
    // was created with. "own" allows anyone to write, while "others" allows only its owner.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(own.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(others.c_str(), 0755), 0);
    // As an ordinary user: writable, then not. Exit codes say which check failed.
    const int result = RunAsNobody([&] {
        if (!CanWriteDirectory(own))
            return 1;
        if (CanWriteDirectory(others))
            return 2;
        return 0;
    });
    if (result == -1)
        GTEST_SKIP() << "only root can try this as another user";
    EXPECT_EQ(result, 0);
}

// A program directory with shipped profiles and the user's folders, all under one
// temporary directory.
class SeedUserFoldersTest : public ::testing::Test {
protected:
    // Only the program's Profiles folder is created here; the user's folders are left missing, so
    // SeedUserFolders must create them itself.
    void SetUp() override
    {
        fs::create_directories(programDir + "Profiles");
        folders = FoldersOfUser({base.File("config"), base.File("data"), base.File("Videos")});
    }

    // A mode can be given so that a read-only shipped file can be tested. The result of chmod is
    // not checked.
    void Ship(const std::string& name, const std::string& contents, mode_t mode = 0644)
    {
        const std::string path = programDir + "Profiles/" + name;
        WriteBytes(path, contents);
        ::chmod(path.c_str(), mode);
    }
    std::string UserProfile(const std::string& name) const { return folders.profilesDir + name; }
    // Only names that have an extension and do not begin with a dot are listed, and they are
    // sorted byte by byte. Any other entry in the folder is therefore left out of the comparison.
    std::vector<std::string> UserProfileNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folders.profilesDir))
            if (entry.path().extension() != "" && entry.path().filename().string()[0] != '.')
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Each call stands for one start of the program, so a test calls it more than once to act out
    // later starts.
    void Start() { SeedUserFolders(programDir, folders); }

    TempDir base;
    // This member is initialised from base, which works only because base is declared above it and
    // is therefore constructed first.
    const std::string programDir = base.File("program") + "/";
    ProgramFolders folders;
};

TEST_F(SeedUserFoldersTest, FirstStartCopiesTheShippedProfilesAndPreferencesWritableForTheUser)
{
    Ship("Alpha.vcp", "[Main]\r\nPara=0\r\n", 0444);
    Ship("Beta.VCP", "[Main]\r\nType=avi\r\n");
    Ship("notes.txt", "not a profile");
    // A directory whose name carries the profile extension must not be copied, just as notes.txt,
    // which lacks that extension, is not.
    fs::create_directory(programDir + "Profiles/Dir.vcp");
    WriteBytes(programDir + "Preferences.ini", "[Main]\r\nVersion=2.0\r\n[Default]\r\nOutput Path=/srv/\r\n");

    Start();

    // The extension is matched in any letter case: Beta.VCP is copied, and notes.txt and Dir.vcp
    // are not.
    EXPECT_EQ(UserProfileNames(), (std::vector<std::string>{"Alpha.vcp", "Beta.VCP"}));
    EXPECT_EQ(ReadBytes(UserProfile("Alpha.vcp")), "[Main]\r\nPara=0\r\n");
    struct stat info { };
    ASSERT_EQ(::stat(UserProfile("Alpha.vcp").c_str(), &info), 0);
    // The shipped Alpha.vcp has mode 0444, yet its copy must give the owner write permission.
    EXPECT_NE(info.st_mode & S_IWUSR, 0u) << "the user may edit the copy";
    EXPECT_EQ(ReadBytes(folders.preferencesFile), "[Main]\r\nVersion=2.0\r\n[Default]\r\nOutput Path=/srv/\r\n");
    // Seeding copies the shipped file and leaves the original in place.
    EXPECT_EQ(ReadBytes(programDir + "Profiles/Alpha.vcp"), "[Main]\r\nPara=0\r\n");
}

TEST_F(SeedUserFoldersTest, LaterStartsAddNewShippedProfilesAndNeverTouchTheUsersOwn)
{
    Ship("Alpha.vcp", "shipped alpha 1");
    Ship("Beta.vcp", "shipped beta 1");
    Ship("Gamma.vcp", "shipped gamma 1");
    Start();

    WriteBytes(UserProfile("Alpha.vcp"), "edited by the user");  // edited
    fs::remove(UserProfile("Beta.vcp"));                         // removed
    WriteBytes(UserProfile("mine.vcp"), "the user's own");       // made by "Save as"
    // After these steps, the user's edit to Alpha must survive, Beta must stay deleted even though
    // a newer version ships, and mine.vcp must stay as the user wrote it.
    Ship("Alpha.vcp", "shipped alpha 2");                        // a new version of the program
    Ship("Beta.vcp", "shipped beta 2");
    Ship("Delta.vcp", "shipped delta");  // new in this version
    // The shipped MINE.vcp differs from the user's mine.vcp only in letter case, so it must not be
    // added.
    Ship("MINE.vcp", "shipped mine");    // the user's name, other letter case
    Start();

    // Delta is the only new name, so only it is added; Gamma keeps its first copy.
    EXPECT_EQ(UserProfileNames(), (std::vector<std::string>{"Alpha.vcp", "Delta.vcp", "Gamma.vcp", "mine.vcp"}));
    EXPECT_EQ(ReadBytes(UserProfile("Alpha.vcp")), "edited by the user");
    EXPECT_EQ(ReadBytes(UserProfile("Delta.vcp")), "shipped delta");
    EXPECT_EQ(ReadBytes(UserProfile("Gamma.vcp")), "shipped gamma 1");
    EXPECT_EQ(ReadBytes(UserProfile("mine.vcp")), "the user's own");

    // The user's own MINE stays theirs even after they remove it.
    fs::remove(UserProfile("mine.vcp"));
    // Even though mine.vcp is gone, MINE.vcp is still not copied. Seeding therefore goes by names
    // it has already dealt with, and not only by the files that exist now.
    Start();
    EXPECT_EQ(UserProfileNames(), (std::vector<std::string>{"Alpha.vcp", "Delta.vcp", "Gamma.vcp"}));
}

TEST_F(SeedUserFoldersTest, TheUsersPreferencesAreNeverReplaced)
{
    WriteBytes(programDir + "Preferences.ini", "[Main]\r\nVersion=2.0\r\n");
    // The test creates the user's config folder itself, because no start has run yet to create it.
    fs::create_directories(fs::path(folders.preferencesFile).parent_path());
    WriteBytes(folders.preferencesFile, "[Main]\r\nProfile=2\r\n");
    Start();
    EXPECT_EQ(ReadBytes(folders.preferencesFile), "[Main]\r\nProfile=2\r\n");
}

// The config folder is created even though there is nothing to put in it, and an empty shipped
// Profiles folder gives the user no profiles.
TEST_F(SeedUserFoldersTest, WithoutShippedPreferencesTheUserStartsWithNone)
{
    Start();
    EXPECT_TRUE(fs::is_directory(fs::path(folders.preferencesFile).parent_path()));
    EXPECT_FALSE(fs::exists(folders.preferencesFile));
    EXPECT_TRUE(UserProfileNames().empty());
}

}  // namespace
