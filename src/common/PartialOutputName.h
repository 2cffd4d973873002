#pragma once
// The name an output is written under while it is being encoded. The encoder renames it
// onto the output path only when the encode succeeded; whoever stops an encode removes
// it. A hidden name with a marker that the task list never forms, and the output's own
// extension last.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

inline std::string PartialOutputName(const std::string& outputPath)
{
    const auto slash = outputPath.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : outputPath.substr(0, slash + 1);
    const std::string fileName = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
    const auto dot = fileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? fileName.substr(0, dot) : fileName;
    const std::string extension = hasExtension ? fileName.substr(dot) : std::string();
    return directory + "." + stem + ".clipvane-part" + extension;
}

// Whether `name` is what a muxer that numbers its files makes of the file name `pattern`:
// each "%d" or "%05d" stands for a number, "%%" for "%", as ffmpeg's image writer reads
// a name. The encoder names a single-file muxer for every output, yet whatever was
// written under the partial name, in any numbering, goes with a failed encode.
inline bool IsNumberingOf(const std::string& pattern, const std::string& name)
{
    std::size_t p = 0, n = 0;
    while (p < pattern.size()) {
        if (pattern[p] == '%' && p + 1 < pattern.size()) {
            if (pattern[p + 1] == '%') {
                if (n >= name.size() || name[n] != '%')
                    return false;
                p += 2;
                ++n;
                continue;
            }
            std::size_t d = p + 1;
            while (d < pattern.size() && pattern[d] >= '0' && pattern[d] <= '9')
                ++d;
            if (d < pattern.size() && pattern[d] == 'd') {
                const std::size_t digits = n;
                while (n < name.size() && name[n] >= '0' && name[n] <= '9')
                    ++n;
                if (n == digits)
                    return false;
                p = d + 1;
                continue;
            }
        }
        if (n >= name.size() || name[n] != pattern[p])
            return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

// The files an unfinished encode of `outputPath` left: its partial file and, where the
// partial name holds a "%", the numbered files made of it. Only files and links, never a
// directory someone made there.
inline std::vector<std::filesystem::path> PartialOutputFiles(const std::string& outputPath)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> found;
    const fs::path partial(PartialOutputName(outputPath));
    auto keep = [&](const fs::path& path) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(path, error);
        if (!error && fs::exists(status) && !fs::is_directory(status))
            found.push_back(path);
    };
    keep(partial);
    const std::string pattern = partial.filename().string();
    if (pattern.find('%') == std::string::npos)
        return found;
    std::error_code error;
    const fs::path folder = partial.has_parent_path() ? partial.parent_path() : fs::path(".");
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name != pattern && IsNumberingOf(pattern, name))
            keep(partial.has_parent_path() ? folder / name : fs::path(name));
    }
    return found;
}

// Removes them; the number of files removed.
inline int RemovePartialOutputFiles(const std::string& outputPath)
{
    int removed = 0;
    for (const auto& path : PartialOutputFiles(outputPath)) {
        std::error_code error;
        if (std::filesystem::remove(path, error))
            ++removed;
    }
    return removed;
}
