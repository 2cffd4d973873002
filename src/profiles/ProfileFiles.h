#pragma once
// Profile files on disk: the catalogue of the Profiles directory and the comma lists
// that profiles keep their captions and values in. Qt-free.
#include "common/DirectoryListing.h"  // FindFilesByExt

#include <string>
#include <vector>


// The items of a comma list: every text that a "," follows, taken exactly (blanks and
// empty items included). Text after the last comma is dropped; no comma, no items.
std::vector<std::string> SplitCommaList(const std::string& text);

// programDir + "Profiles" + separator (programDir ends in the separator).
std::string ProfilesDirectory(const std::string& programDir);

// The names shown in the profile list: each ".vcp" file of the directory without its
// extension, in the order of FindFilesByExt.
std::vector<std::string> ProfileCatalogue(const std::string& profilesDirectory);

// The file of the profile shown as `name` in the profiles directory `directory` (ending
// in the separator): directory + name + ".vcp". When no such file exists but one whose
// extension differs only in letter case does (X.VCP, listed as X), that one.
std::string ProfileFileIn(const std::string& directory, const std::string& name);

// ProfileFileIn of the program directory's Profiles folder.
std::string ProfileFilePath(const std::string& programDir, const std::string& name);
