// clipvane-batch: Clipvane's conversions without a window, for scripts, servers and
// many machines. The same profiles, encoder, command lines and output rules as the
// window; Qt Core only.
#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "batch/BatchSetup.h"
#include "common/ChildSignal.h"
#include "store/StartFolders.h"
#include "tasks/InputFiles.h"
#include "tasks/ProbeServerProber.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int UsageError(const std::string& message)
{
    std::fprintf(stderr, "clipvane-batch: %s\nTry 'clipvane-batch --help' for more information.\n", message.c_str());
    return 2;
}

int SetupError(const std::string& message)
{
    std::fprintf(stderr, "clipvane-batch: %s\n", message.c_str());
    return 2;
}

BatchFolders FindFolders()
{
    BatchFolders folders;
    // The directory of the executable itself, links resolved: an installed copy
    // started through a link in bin/ finds its encoder and profiles all the same.
    folders.programDir = ExecutableDirectory();
    // Where the window keeps its files, read and never written.
    const ProgramFolders read = FoldersToRead(folders.programDir);
    folders.preferencesPath = read.preferencesFile;
    folders.profilesDir = read.profilesDir;
    folders.defaultOutputDir = read.defaultOutputDir;
    return folders;
}

}  // namespace

int main(int argc, char** argv)
{
    RestoreDefaultChildSignal();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const BatchOptionsResult parsed = ParseBatchOptions(arguments);
    if (!parsed.error.empty())
        return UsageError(parsed.error);
    const BatchOptions& options = parsed.options;
    if (options.help) {
        std::fputs(BatchHelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("clipvane-batch %s\n", CLIPVANE_VERSION);
        return 0;
    }

    QCoreApplication app(argc, argv);
    const BatchFolders folders = FindFolders();
    if (options.listProfiles) {
        for (const CatalogueEntry& entry : ReadCatalogue(folders.profilesDir))
            std::printf("%d\t%s\t%s\n", entry.index, entry.name.c_str(), entry.outputExt.c_str());
        return 0;
    }

    const BatchSetupResult settled = SettleBatch(options, folders, DefaultInputExts());
    if (!settled.error.empty()) {
        // Nothing left to convert: every name still says why it gave nothing.
        PrintSkipped(settled.setup.skipped, options.json);
        return settled.usageError ? UsageError(settled.error) : SetupError(settled.error);
    }

    const std::string encoderPath = settled.setup.encoderPath;
    BatchRun run(settled.setup, options, [encoderPath] { return std::make_unique<ProbeServerProber>(encoderPath); });
    return run.Exec();
}
