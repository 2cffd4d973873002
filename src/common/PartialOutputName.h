#pragma once
// The name an output is written under while it is being encoded. The encoder renames it
// onto the output path only when the encode succeeded; whoever stops an encode removes
// it. A hidden name with a marker that the task list never forms, and the output's own
// extension last, so that the muxer chosen from the extension stays the same.
#include <string>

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
