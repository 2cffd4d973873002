#pragma once
// Turning named inputs into the files to convert, as the window's command line and
// its folder add take them: a file of a supported type, a folder's supported files
// directly inside it (not hidden, sorted by name ignoring letter case), and a list file
// (".tmp") with one name per line. Names are bytes, as the file system has them. Qt-free.
#include <string>
#include <vector>

// The non-empty lines of a list file; an unreadable file gives none.
std::vector<std::string> ReadListFile(const std::string& path);

// The supported files directly inside `directory`, each with the directory before it.
// `skipped` (when given) is increased by the files there left out for their type.
std::vector<std::string> SupportedFilesIn(const std::string& directory, const std::vector<std::string>& exts,
                                          int* skipped = nullptr);

// Every input expanded, in order: folders to their files, list files to their names
// (one level). Files of other types are left out; a name of a supported type stays even
// when no such file exists, so that its conversion fails with the encoder's reason.
// `skipped` (when given) counts the files left out for their type, named or found in a
// folder (hidden files are not counted; see IsSkippedForItsType).
std::vector<std::string> ExpandInputs(const std::vector<std::string>& inputs, const std::vector<std::string>& exts,
                                      int* skipped = nullptr);
