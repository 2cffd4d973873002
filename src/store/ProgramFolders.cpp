/*
 * Decides where preferences, profiles and outputs live, and fills the user's own folders from the
 * program directory. ChooseProgramFolders uses IsPortableProgramDir to pick FoldersInProgramDir or
 * FoldersOfUser. For the user's folders, SeedUserFolders creates them, then copies the shipped
 * Preferences.ini and the shipped *.vcp profiles. A plain list file records which shipped profile
 * names were already offered, so each shipped profile is offered only once. Failures while seeding
 * are not reported.
 */
#include "store/ProgramFolders.h"

#include "common/DirectoryListing.h"

#include "common/TextHelpers.h"
#include "store/Preferences.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <set>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramFolderName = "clipvane";
constexpr const char* kProfilesFolderName = "Profiles";
constexpr const char* kProfileExtension = ".vcp";

// A missing or unreadable list reads as empty, so every shipped profile counts as new; blank lines
// are skipped.
std::set<std::string> ReadOfferedNames(const std::string& listPath)
{
    std::set<std::string> names;
    std::ifstream in(listPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            names.insert(line);
    return names;
}

void WriteOfferedNames(const std::string& listPath, const std::set<std::string>& names)
{
    // Rewrites the whole list, one name per line, in the set's sorted order.
    std::ofstream out(listPath, std::ios::binary | std::ios::trunc);
    for (const std::string& name : names)
        out << name << '\n';
}

// A copy that its owner may change, whatever the bits of the shipped file were.
bool CopyForTheUser(const std::string& from, const std::string& to)
{
    std::error_code error;
    // With skip_existing, copy_file returns false without an error when the target exists, so an
    // existing file is never overwritten and the call reports failure.
    if (!fs::copy_file(fs::path(from), fs::path(to), fs::copy_options::skip_existing, error) || error)
        return false;
    // A failure to add the owner's bits is not checked; the copy still counts as made.
    fs::permissions(fs::path(to), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return true;
}

void SeedPreferences(const std::string& programDir, const std::string& preferencesFile)
{
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link at that path counts as a file
    // and blocks the copy.
    if (fs::exists(fs::symlink_status(fs::path(preferencesFile), error)))
        return;
    const std::string shipped = PreferencesPath(programDir);
    // Only a regular shipped file is copied. Without one the user gets no Preferences.ini, and the
    // store starts empty.
    if (fs::is_regular_file(fs::path(shipped), error))
        CopyForTheUser(shipped, preferencesFile);
}

void SeedProfiles(const std::string& programDir, const std::string& profilesDir)
{
    const std::string listPath = profilesDir + kOfferedProfilesList;
    std::set<std::string> offered = ReadOfferedNames(listPath);
    std::set<std::string> ownNames;
    // Names are lower-cased once, so the check below ignores ASCII letter case.
    for (const std::string& name : FindFilesByExt(profilesDir, kProfileExtension))
        ownNames.insert(AsciiLower(name));

    const std::string shippedDir = AddTrailingBackslash(programDir + kProfilesFolderName);
    bool changed = false;
    for (const std::string& name : FindFilesByExt(shippedDir, kProfileExtension)) {
        if (offered.count(name) != 0)
            continue;
        // A name that is the user's already (in any letter case) stays theirs; it counts
        // as offered, so that removing it later does not bring the shipped one back.
        if (ownNames.count(AsciiLower(name)) == 0 && !CopyForTheUser(shippedDir + name, profilesDir + name))
            continue;  // tried again at the next start
        offered.insert(name);
        changed = true;
    }
    if (changed)
        WriteOfferedNames(listPath, offered);
}

}  // namespace

ProgramFolders FoldersInProgramDir(const std::string& programDir)
{
    ProgramFolders folders;
    folders.preferencesFile = PreferencesPath(programDir);
    folders.profilesDir = AddTrailingBackslash(programDir + kProfilesFolderName);
    // programDir must end in the separator, since names are appended to it directly.
    folders.defaultOutputDir = programDir;
    return folders;
}

ProgramFolders FoldersOfUser(const UserFolders& user)
{
    ProgramFolders folders;
    folders.preferencesFile =
        PreferencesPath(AddTrailingBackslash(AddTrailingBackslash(user.configHome) + kProgramFolderName));
    folders.profilesDir = AddTrailingBackslash(
        AddTrailingBackslash(AddTrailingBackslash(user.dataHome) + kProgramFolderName) + kProfilesFolderName);
    folders.defaultOutputDir = AddTrailingBackslash(user.videosDir);
    return folders;
}

bool CanWriteDirectory(const std::string& dir)
{
    // The kernel's own answer for this user: bits, ACLs and read-only mounts alike.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool IsPortableProgramDir(const std::string& programDir)
{
    std::error_code error;
    // Tested with symlink_status, so the marker counts even when it is a dangling link.
    const bool marked =
        fs::exists(fs::symlink_status(fs::path(AddTrailingBackslash(programDir) + kInstalledMarker), error));
    return !marked && CanWriteDirectory(programDir);
}

std::string HomeDirectory()
{
    // An empty HOME is treated like an unset one.
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    // The root directory is the last resort when neither source gives a home.
    return "/";
}

std::string XdgBaseDirectory(const char* variable, const std::string& belowHome)
{
    // Only an absolute path counts; a relative one is to be ignored.
    if (const char* value = std::getenv(variable); value && value[0] == '/')
        return value;
    return AddTrailingBackslash(HomeDirectory()) + belowHome;
}

void SeedUserFolders(const std::string& programDir, const ProgramFolders& folders)
{
    std::error_code ignored;
    // The folders are made before seeding because the copies and the list of offered names are
    // written into them; errors here are ignored.
    fs::create_directories(fs::path(folders.preferencesFile).parent_path(), ignored);
    fs::create_directories(fs::path(folders.profilesDir), ignored);
    SeedPreferences(programDir, folders.preferencesFile);
    SeedProfiles(programDir, folders.profilesDir);
}
