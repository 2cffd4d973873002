#pragma once
// Everything clipvane-batch settles before the first conversion: the profile, its
// option text and output extension, the output folder and policy, the number of jobs
// and the files. Read from the command line, with Preferences.ini for the defaults
// (read, never written). Qt-free.
#include "batch/BatchInputs.h"
#include "batch/BatchOptions.h"

#include <string>
#include <vector>

struct BatchFolders {
    std::string programDir;  // ends in the separator
    std::string preferencesPath;
    std::string profilesDir;  // ends in the separator
    std::string defaultOutputDir;
};

struct CatalogueEntry {
    int index = 0;
    std::string name;
    std::string path;
    std::string outputExt;  // with its dot
};

struct BatchSetup {
    std::string encoderPath;
    CatalogueEntry profile;
    std::string options;  // the option text, as the window builds it
    std::string outputDir;
    bool overwrite = true;
    int jobs = 1;
    std::vector<std::string> inputs;
    std::vector<SkippedInput> skipped;  // the names that give nothing to convert
};

struct BatchSetupResult {
    BatchSetup setup;
    std::string error;        // a usage or setup error, one line; empty when all is well
    bool usageError = false;  // the command line asks for something that cannot be
};

// The profiles of the catalogue, in the window's order.
std::vector<CatalogueEntry> ReadCatalogue(const std::string& profilesDir);

BatchSetupResult SettleBatch(const BatchOptions& options, const BatchFolders& folders,
                             const std::vector<std::string>& inputExts);
