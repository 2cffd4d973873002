#pragma once
// Process-wide values set once while the main window is created.
#include <string>

// Where this run keeps its own files. Beside the program when its directory may be
// written (a portable copy, the build tree); otherwise in the user's folders (see
// store/ProgramFolders.h). Every path of the program's own files is asked of it.
struct ProgramFolders {
    std::string preferencesFile;   // full path of Preferences.ini
    std::string profilesDir;       // the folder of the .vcp files, ending in the separator
    std::string defaultOutputDir;  // "Output Path" when none is stored, ending in the separator
};

struct ProgramValues {
    std::string title = "Clipvane";
    std::string programDir;                      // directory of the executable, ending in the separator
    std::string encoderPath;                     // programDir + "vencore.dll"
    std::string versionText = CLIPVANE_VERSION;  // the build's own, unless Preferences.ini says otherwise
    std::string helpFile;                        // the user guide beside the program
    ProgramFolders folders;                      // Preferences.ini, the profiles, the default output folder
};

// The values of this run of the program.
ProgramValues& programValues();
