#pragma once
// Listing a directory the way the program shows lists of files: sorted by name ignoring
// ASCII letter case, as the Windows file system lists them, so that a stored position
// means the same file on every machine. Names are the file system's bytes. Qt-free.
#include <string>
#include <vector>

// Sorts names ascending without regard to ASCII letter case (names that differ only
// in case keep a fixed order among themselves).
void SortNamesIgnoringCase(std::vector<std::string>& names);

// The names (without directory) of the files in `directory` whose extension, from the
// last "." of the name on, equals `extension` (with its dot) ignoring letter case.
// Directories are skipped; the names are sorted as above. A missing or unreadable
// directory gives an empty list.
std::vector<std::string> FindFilesByExt(const std::string& directory, const std::string& extension);
