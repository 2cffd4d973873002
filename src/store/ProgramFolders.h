#pragma once
// Where the program keeps Preferences.ini and its profiles, and where outputs go unless
// the user says otherwise. A portable copy (an unpacked folder, the build tree) keeps
// them in its program directory while that may be written. An installed program keeps
// them in the user's own folders, whoever runs it: root's start must not change every
// user's defaults, nor leave files the package does not know of. A program directory
// that cannot be written (a read-only mount, another user's folder) counts as installed.
// The user's folders get the shipped profiles copied in. Qt-free: the main window and
// the batch command decide alike (store/StartFolders.h adds the user's videos folder).
#include "common/ProgramValues.h"

#include <string>

// Preferences.ini and Profiles/ beside the program, which is also the default output folder.
ProgramFolders FoldersInProgramDir(const std::string& programDir);

// The folders of the user that stand in for a program directory that cannot be written.
struct UserFolders {
    std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config
    std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::string videosDir;   // the user's videos folder, else the home folder
};

// Preferences.ini in configHome/clipvane/, the profiles in dataHome/clipvane/Profiles/,
// outputs in videosDir.
ProgramFolders FoldersOfUser(const UserFolders& user);

// The file that the install step puts into the program directory (packaging/Install.cmake).
inline constexpr const char* kInstalledMarker = ".installed";

// True when the program directory belongs to this run: it may be written and it carries
// no install marker.
bool IsPortableProgramDir(const std::string& programDir);

// True when this process may add files to `dir`: its permissions for this user and a
// read-only mount both count (root may write where the bits say no).
bool CanWriteDirectory(const std::string& dir);

// The user's home folder: $HOME, else the account's entry.
std::string HomeDirectory();

// An XDG base directory: the variable's value when it is an absolute path, otherwise the
// home folder + "/" + belowHome (".config", ".local/share").
std::string XdgBaseDirectory(const char* variable, const std::string& belowHome);

// The name of the list, inside the user's profiles folder, of the shipped profiles
// already offered to the user.
inline constexpr const char* kOfferedProfilesList = ".shipped-profiles";

// Prepares the user's folders for a program directory that cannot be written:
//  1. creates the folders of Preferences.ini and of the profiles;
//  2. when the user has no Preferences.ini yet, copies the one of the program directory,
//     whose values ("Default" section included) are then the starting ones;
//  3. copies each shipped profile (programDir/Profiles/*.vcp) that was never offered
//     before, unless the user already has a profile of that name (ignoring letter case),
//     and notes it as offered. So the first start copies them all, a later start adds
//     the ones shipped since, and a profile the user edited or removed stays so.
// Copies are made writable for their owner. Nothing here fails loudly: a folder that
// cannot be made shows up later as the store's own error.
void SeedUserFolders(const std::string& programDir, const ProgramFolders& folders);
