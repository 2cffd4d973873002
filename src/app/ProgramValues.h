#pragma once
// Process-wide values set once while the main window is created.
#include <string>

struct ProgramValues {
    std::string title = "Clipvane";
    std::string programDir;   // directory of the executable, ending in the separator
    std::string encoderPath;  // programDir + "vencore.dll"
    std::string versionText = "1.8";
    std::string helpFile;     // the user guide beside the program

    // When set (tests), the main window takes this as the program directory instead of
    // the executable's directory, so each test gets its own Preferences.ini and Profiles.
    std::string programDirOverride;
};

// The values of this run of the program.
ProgramValues& programValues();
