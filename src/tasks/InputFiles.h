#pragma once
// Which input files the task list accepts, and the open dialog's filter built from
// them. Qt-free.
#include "common/DirectoryListing.h"  // SortNamesIgnoringCase

#include <string>
#include <vector>

// The supported extensions, lower case with their dots, in the order the filter shows:
// the eight classic types, then the containers people have today (Matroska, WebM,
// transport streams, Ogg, Flash video, 3GP).
std::vector<std::string> DefaultInputExts();

// "*" + extension + ";" for each extension: "*.avi;*.mpg;...;*.asf;"
std::string BuildInputMask(const std::vector<std::string>& exts);

// The open dialog's description|pattern pairs: all supported files, one pair per
// extension, and all files.
std::string BuildOpenDialogFilter(const std::vector<std::string>& exts, const std::string& mask);

// True when the extension of the path's file-name part, in lower case, is one of exts.
bool IsSupportedFileName(const std::string& path, const std::vector<std::string>& exts);

// True for a name whose file-name part begins with ".": such files are never taken
// from a folder, nor counted when left out.
bool IsHiddenName(const std::string& path);

// True when `path` is a file the user would miss: a regular file (or a link to one),
// not hidden, whose type is not supported. Folders, missing names and hidden files are
// not counted as skipped.
bool IsSkippedForItsType(const std::string& path, const std::vector<std::string>& exts);

// The names (without directory) of the files directly inside `directory` that
// IsSupportedFileName accepts: regular files and links to them, not hidden. In the
// order the file system lists them; an unreadable or missing directory gives none.
// `skipped` (when given) is increased by the files beside them left out for their type.
std::vector<std::string> ListInputFiles(const std::string& directory, const std::vector<std::string>& exts,
                                        int* skipped = nullptr);

