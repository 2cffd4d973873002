#include "convert/PartialOutput.h"

#include "common/PartialOutputName.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool RemovePartialOutput(const std::string& outputPath)
{
    const fs::path partial(PartialOutputName(outputPath));
    std::error_code error;
    // Only a file (or a link) of that name: never a directory someone made there.
    const fs::file_status status = fs::symlink_status(partial, error);
    if (error || !fs::exists(status) || fs::is_directory(status))
        return false;
    return fs::remove(partial, error);
}
