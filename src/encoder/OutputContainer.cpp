#include "encoder/OutputContainer.h"

#include "encoder/AsciiText.h"

#include <algorithm>
#include <map>
#include <set>

namespace vencore {

namespace {

// The types of the shipped profiles, of the inputs the task list takes, and of the common
// audio files, each with the muxer ffmpeg itself guesses for it.
const std::map<std::string, std::string> kContainers = {
    // video
    {"avi", "avi"},
    {"mpg", "mpeg"},
    {"mpeg", "mpeg"},
    {"vob", "vob"},
    {"mp4", "mp4"},
    {"m4v", "ipod"},
    {"mov", "mov"},
    {"wmv", "asf"},
    {"asf", "asf"},
    {"mkv", "matroska"},
    {"webm", "webm"},
    {"ts", "mpegts"},
    {"mts", "mpegts"},
    {"m2ts", "mpegts"},
    {"ogv", "ogv"},
    {"flv", "flv"},
    {"3gp", "3gp"},
    {"3g2", "3g2"},
    {"gif", "gif"},
    // audio
    {"mp3", "mp3"},
    {"mp2", "mp2"},
    {"m4a", "ipod"},
    {"m4b", "ipod"},
    {"aac", "adts"},
    {"ac3", "ac3"},
    {"wav", "wav"},
    {"flac", "flac"},
    {"ogg", "ogg"},
    {"oga", "oga"},
    {"opus", "opus"},
    {"wma", "asf"},
    {"mka", "matroska"},
};

// Single-file muxers a profile may name besides those of the table.
const std::set<std::string> kOtherSingleFileMuxers = {"dvd", "svcd", "vcd", "dv"};

}  // namespace

std::string OutputTypeOf(const std::string& outputPath)
{
    const auto slash = outputPath.rfind('/');
    const std::string name = slash == std::string::npos ? outputPath : outputPath.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::optional<std::string> MuxerForType(const std::string& type)
{
    const auto entry = kContainers.find(AsciiLowered(type));
    if (entry == kContainers.end())
        return std::nullopt;
    return entry->second;
}

bool IsSingleFileMuxer(const std::string& muxer)
{
    const std::string name = AsciiLowered(muxer);
    return kOtherSingleFileMuxers.count(name) > 0 ||
        std::any_of(kContainers.begin(), kContainers.end(), [&](const auto& entry) { return entry.second == name; });
}

std::string OutputTypeNotAllowed(const std::string& type)
{
    return "Output type \"" + type + "\" is not allowed in a profile.";
}

}  // namespace vencore
