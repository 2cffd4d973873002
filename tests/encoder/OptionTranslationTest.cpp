// The option words of the profiles and how they reach ffmpeg, and how the command line is
// divided into input, options and output.

#include <gtest/gtest.h>

#include "encoder/Arguments.h"
#include "encoder/OptionTranslation.h"
#include "encoder/TimeValue.h"

namespace vencore {
namespace {

using Words = std::vector<std::string>;

// One row of the table: the profile's words and the exact ffmpeg arguments they must become.
struct TranslationCase {
    const char* name;
    Words options;
    Words expected;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const TranslationCase& c, std::ostream* os)
{
    *os << c.name;
}

class EncoderOptionTranslation : public testing::TestWithParam<TranslationCase> { };

// Every case must translate without an error message, and the output arguments must match word for
// word and in order.
TEST_P(EncoderOptionTranslation, GivesTodaysArguments)
{
    const auto result = TranslateOptions(GetParam().options);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.outputArguments, GetParam().expected);
}

// Some words are merged rather than mapped one to one. For example, -vol 512 becomes volume=2
// (512/256) and -vol 128 becomes 0.5, appended to an existing -af chain. -deinterlace becomes
// yadif, placed ahead of every other -vf filter. A palettegen,paletteuse pair is rebuilt last as a
// split graph. Filters of a stream switched off by -an or -vn are dropped.
INSTANTIATE_TEST_SUITE_P(
    ClassicWords, EncoderOptionTranslation,
    testing::Values(
        TranslationCase{"VideoBitRate", {"-b", "800k"}, {"-b:v", "800k"}},
        TranslationCase{"BitRateInKbitsOfOldProfiles", {"-b", "800", "-ab", "64"}, {"-b:v", "800k", "-b:a", "64k"}},
        TranslationCase{"BitRateInBitsKept", {"-b", "800000"}, {"-b:v", "800000"}},
        TranslationCase{"AudioBitRate", {"-ab", "128k"}, {"-b:a", "128k"}},
        TranslationCase{"VolumeDoubled", {"-vol", "512"}, {"-af", "volume=2"}},
        TranslationCase{"VolumeUnchanged", {"-vol", "256"}, {"-af", "volume=1"}},
        TranslationCase{"VolumeJoinsOtherAudioFilters",
                        {"-af", "aresample=22050", "-vol", "128"},
                        {"-af", "aresample=22050,volume=0.5"}},
        TranslationCase{"DeinterlaceRunsBeforeOtherVideoFilters",
                        {"-vf", "hflip", "-deinterlace", "-vf", "vflip"},
                        {"-vf", "yadif,hflip,vflip"}},
        TranslationCase{"BitExact", {"-bitexact"}, {"-fflags", "+bitexact", "-flags", "+bitexact"}},
        TranslationCase{
            "CodecWords", {"-vcodec", "xvid", "-acodec", "libmp3lame"}, {"-c:v", "libxvid", "-c:a", "libmp3lame"}},
        TranslationCase{"QualityScaleIsForVideo", {"-qscale", "3"}, {"-q:v", "3"}},
        TranslationCase{
            "FiltersOfSwitchedOffStreamsDropped", {"-an", "-vol", "300", "-vn", "-deinterlace"}, {"-an", "-vn"}},
        TranslationCase{"WordsStillKnownPassUnchanged",
                        {"-s", "640x480", "-r", "25", "-aspect", "4:3", "-ar", "44100", "-ac", "2", "-f", "avi", "-an",
                         "-target", "pal-dvd"},
                        {"-s", "640x480", "-r", "25", "-aspect", "4:3", "-ar", "44100", "-ac", "2", "-f", "avi", "-an",
                         "-target", "pal-dvd"}},
        TranslationCase{"ValueOfAKnownOptionIsNotTranslated", {"-metadata", "-b"}, {"-metadata", "-b"}},
        TranslationCase{"FrameSizeAsVideoFilterScalesToIt",
                        {"-deinterlace", "-vf", "1280x720", "-filter:v", "setsar=1"},
                        {"-vf", "yadif,scale=1280:720,setsar=1"}},
        TranslationCase{"WhatIsNoFrameSizeStaysAFilter", {"-vf", "0x-5", "-vf", "x480"}, {"-vf", "0x-5,x480"}},
        TranslationCase{"PaletteStepGoesLastAndIsJoinedUp",
                        {"-vf", "palettegen,paletteuse", "-vf", "scale=320:-2", "-deinterlace", "-vf", "fps=10"},
                        {"-vf",
                         "yadif,scale=320:-2,fps=10,split[clipvane_frames][clipvane_colours];[clipvane_colours]"
                         "palettegen[clipvane_palette];[clipvane_frames][clipvane_palette]paletteuse"}},
        TranslationCase{
            "PaletteStepKeepsTheOptionsOfBothFilters",
            {"-vf", "palettegen=stats_mode=diff,paletteuse=dither=bayer:bayer_scale=3"},
            {"-vf",
             "split[clipvane_frames][clipvane_colours];[clipvane_colours]palettegen=stats_mode=diff"
             "[clipvane_palette];[clipvane_frames][clipvane_palette]paletteuse=dither=bayer:bayer_scale=3"}},
        TranslationCase{"PaletteStepOfSwitchedOffVideoDropped", {"-vn", "-vf", "palettegen,paletteuse"}, {"-vn"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Start and length never reach outputArguments. They come back as seconds: 00:01:23.4 is 0*3600 +
// 1*60 + 23.4 = 83.4.
TEST(EncoderOptionTranslationTime, StartAndLengthAreTakenOutOfTheOptions)
{
    const auto result = TranslateOptions({"-an", "-ss", "00:01:23.4", "-t", "10"});
    EXPECT_EQ(result.outputArguments, Words({"-an"}));
    ASSERT_TRUE(result.startSeconds && result.lengthSeconds);
    EXPECT_DOUBLE_EQ(*result.startSeconds, 83.4);
    EXPECT_DOUBLE_EQ(*result.lengthSeconds, 10);
}

// On any error the whole argument list comes back empty, so a half-translated profile is never
// used.
TEST(EncoderOptionTranslationErrors, ReportTheOptionAndUseNothing)
{
    // A switch at the end with no word after it, such as -s or -b, is reported as a missing
    // argument. Bad values of -vol, -ss and -t are each named with their option.
    const std::vector<std::pair<Words, std::string>> cases = {
        {{"-an", "-s"}, "Missing argument for option 's'."},
        {{"-b"}, "Missing argument for option 'b'."},
        {{"-vol", "loud"}, "Invalid value 'loud' for option 'vol': a whole number is expected (256 = unchanged)."},
        {{"-ss", "01:02"}, "Invalid start time '01:02' for option 'ss'."},
        {{"-t", "ten"}, "Invalid duration 'ten' for option 't'."},
    };
    for (const auto& [options, message] : cases) {
        const auto result = TranslateOptions(options);
        EXPECT_EQ(result.error, message);
        EXPECT_TRUE(result.outputArguments.empty()) << message;
    }
}

// H:M:S takes unbounded fields: 1:2:3 is 3600 + 120 + 3 = 3723, 00:75:00 is 75*60 = 4500, and
// 100:00:00 is 360000. Only three fields or a plain decimal are read. Two or four fields, a sign,
// an exponent or empty text give nullopt.
TEST(EncoderTimeValue, ReadsTaskTimeTextsAndPlainSeconds)
{
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"00:01:23.4", 83.4},
        {"1:2:3", 3723},
        {"00:75:00", 4500},
        {"100:00:00", 360000},
        {"12.5", 12.5},
        {"10", 10},
        {"01:02", std::nullopt},
        {"-1:00:00", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1e3", std::nullopt},
    };
    // Comparing optionals makes a nullopt case fail as well if any number comes back.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseTimeValue(text), expected) << text;
}

// std::get throws if ParseArguments returns another alternative of its variant, and gtest reports
// that as a failure of this test.
TEST(EncoderArguments, ProbeConversionAndErrors)
{
    // A lone -i with a name is a probe, and the name's leading "-" is not read as an option.
    EXPECT_EQ(std::get<ProbeRequest>(ParseArguments({"-i", "-odd name.avi"})).input, "-odd name.avi");

    // A conversion is an optional -y, then -i and the input, then the option words, with the last
    // word as the output.
    const auto conversion = std::get<ConversionRequest>(
        ParseArguments({"-y", "-i", "-in.avi", "-b", "800k", "-an", "-bitexact", "-ss", "00:00:01", "-out.mp4"}));
    EXPECT_TRUE(conversion.overwrite);
    EXPECT_EQ(conversion.input, "-in.avi");
    EXPECT_EQ(conversion.output, "-out.mp4");
    // -ss stays among the options at this stage; only TranslateOptions takes it out.
    EXPECT_EQ(conversion.options, Words({"-b", "800k", "-an", "-bitexact", "-ss", "00:00:01"}));

    // Only the caller's "-y" before the input allows replacing the output; one among the
    // options stays there, where the allow-list refuses it.
    const auto late = std::get<ConversionRequest>(ParseArguments({"-i", "in.avi", "-an", "-y", "out.mp4"}));
    EXPECT_FALSE(late.overwrite);
    EXPECT_EQ(late.options, Words({"-an", "-y"}));
    EXPECT_EQ(TranslateOptions(late.options).error, "Option \"-y\" is not allowed in a profile.");

    // A switch whose value the profile left empty cannot take the output name as its value.
    const auto bare = std::get<ConversionRequest>(ParseArguments({"-y", "-i", "in.avi", "-s", "out.mp4"}));
    EXPECT_EQ(bare.output, "out.mp4");
    EXPECT_EQ(TranslateOptions(bare.options).error, "Missing argument for option 's'.");

    // Each of these has no valid shape: no words at all, -i without a name, or a second -i.
    EXPECT_TRUE(std::holds_alternative<ArgumentError>(ParseArguments({})));
    EXPECT_TRUE(std::holds_alternative<ArgumentError>(ParseArguments({"-y", "-i"})));
    EXPECT_TRUE(std::holds_alternative<ArgumentError>(ParseArguments({"-y", "-i", "a.avi", "-i", "b.avi", "c.mp4"})));
}

}  // namespace
}  // namespace vencore
