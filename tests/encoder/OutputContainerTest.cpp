// The output's container, from its type: the single-file containers by their muxer names,
// every other type refused by name.

#include <gtest/gtest.h>

#include "encoder/OutputContainer.h"

namespace vencore {
namespace {

// The type is the text after the last dot of the file name, compared without case. So .MP4 gives
// mp4, the dot in the directory x.y is ignored, and a %d pattern that ends in .mkv is still
// matroska.
TEST(EncoderOutputContainer, TypesOfTheProfilesAndInputsNameTheirMuxer)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/out/a.mkv", "matroska"}, {"/out/a.MP4", "mp4"},       {"a.mpg", "mpeg"},     {"/o/x.y/a.wmv", "asf"},
        {"/o/a.m4a", "ipod"},       {"/o/a.opus", "opus"},       {"/o/a.flac", "flac"}, {"/o/a.gif", "gif"},
        {"/o/a.m2ts", "mpegts"},    {"/o/a.%d.mkv", "matroska"},
    };
    for (const auto& [output, muxer] : cases)
        EXPECT_EQ(MuxerForType(OutputTypeOf(output)), std::optional<std::string>(muxer)) << output;
}

TEST(EncoderOutputContainer, TypesThatWriteOtherFilesAreRefusedByName)
{
    // /o.d/a has no dot in its file name and a. ends with the dot, so both give an empty type,
    // which maps to no muxer.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/out/a.m3u8", "m3u8"}, {"/out/a.mpd", "mpd"}, {"/out/a.%d.png", "png"},
        {"/out/a.ism", "ism"},   {"/o.d/a", ""},        {"/out/a.", ""},
    };
    for (const auto& [output, type] : cases) {
        EXPECT_EQ(OutputTypeOf(output), type) << output;
        EXPECT_EQ(MuxerForType(type), std::nullopt) << output;
    }
    EXPECT_EQ(OutputTypeNotAllowed("m3u8"), "Output type \"m3u8\" is not allowed in a profile.");
    // The first list of muxer names is refused and the second accepted, whatever the output's
    // type.
    for (const char* muxer : {"hls", "dash", "segment", "image2", "tee", "webm_chunk", "null"})
        EXPECT_FALSE(IsSingleFileMuxer(muxer)) << muxer;
    for (const char* muxer : {"dvd", "matroska", "mpegts", "adts"})
        EXPECT_TRUE(IsSingleFileMuxer(muxer)) << muxer;
}

}  // namespace
}  // namespace vencore
