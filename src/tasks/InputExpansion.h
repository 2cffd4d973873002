#pragma once
// Turning named inputs into the files to convert, as the window's command line and
// its folder add take them (and the batch command, in batch/BatchInputs): a folder's
// supported files directly inside it (not hidden, sorted by name ignoring letter case),
// and a list file (".tmp") with one name per line. Names are bytes, as the file system
// has them. Qt-free.
#include <string>
#include <vector>

// Whether a name is a list file's: it ends in ".tmp", in any letter case.
bool IsListFileName(const std::string& path);

// The non-empty lines of a list file; an unreadable file gives none.
std::vector<std::string> ReadListFile(const std::string& path);

// The supported files directly inside `directory`, each with the directory before it.
// `skipped` (when given) is increased by the files there left out for their type.
std::vector<std::string> SupportedFilesIn(const std::string& directory, const std::vector<std::string>& exts,
                                          int* skipped = nullptr);
