#pragma once
// Profile files on disk: the catalogue of the Profiles directory and the comma lists
// that profiles keep their captions and values in. Qt-free.
#include <string>
#include <vector>

// The names (without directory) of the files in `directory` whose extension, from the
// last "." of the name on, equals `extension` (with its dot) ignoring letter case.
// Directories are skipped. The names are sorted by name ignoring ASCII letter case, as
// the Windows file system lists them, so a stored position means the same file on every
// machine. A missing or unreadable directory gives an empty list.
std::vector<std::string> FindFilesByExt(const std::string& directory, const std::string& extension);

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
