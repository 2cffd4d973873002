#pragma once
// The folders of this run, decided once at start (store/ProgramFolders.h gives the rule).
// Needs Qt Core only: the user's videos folder comes from QStandardPaths.
#include "common/ProgramValues.h"

#include <string>

// The directory of the running executable, ending in the separator, spelled in the file
// system's own bytes.
std::string ExecutableDirectory();

// Beside the program when `programDir` is a portable one (IsPortableProgramDir). Otherwise the user's folders,
// prepared with SeedUserFolders, and the user's videos folder for outputs (created when it
// does not exist yet; the home folder where there is none).
ProgramFolders ChooseProgramFolders(const std::string& programDir);

// The same choice for a program that only reads (the batch command): nothing is made or
// copied; where the user's folders do not hold the files yet, the program directory's are
// read.
ProgramFolders FoldersToRead(const std::string& programDir);
