// What a profile's option text may ask of ffmpeg: the options of the allow-list with
// their values, and nothing that writes, reads or sends anywhere but the one output.

#include <gtest/gtest.h>

#include "encoder/FilterGraphNames.h"
#include "encoder/OptionTranslation.h"
#include "encoder/ProfileOptionGuard.h"

namespace vencore {
namespace {

using Words = std::vector<std::string>;

// The cases check that FilterNamesOf reads a graph the way ffmpeg's parser does. Quotes and
// backslashes are taken out of a name, so "m'ov'ie" and "mov\\ie" both give "movie". An
// "@instance" suffix and "[label]" pads are dropped. Commas or semicolons inside a quoted or
// escaped argument do not split filters. A leading "sws_flags=" chain yields no name. Graphs that
// cannot be read give nullopt instead of a partial list.
TEST(EncoderFilterGraphNames, ReadsNamesAsFfmpegsGraphParserDoes)
{
    // Each pair maps a graph's text to the filter names expected from it; nullopt means the graph
    // cannot be read, as with a trailing comma, an unclosed or empty label, or empty text.
    const std::vector<std::pair<std::string, std::optional<Words>>> cases = {
        {"hflip", Words{"hflip"}},
        {"scale=320:240,hflip", Words{"scale", "hflip"}},
        {" yadif , volume=2 ", Words{"yadif", "volume"}},
        {"[0:v]scale=80:60[v];[0:a]volume=0.5[a]", Words{"scale", "volume"}},
        {"[in] hflip [mid]; [mid] vflip [out]", Words{"hflip", "vflip"}},
        {"'movie'=x.mp4", Words{"movie"}},
        {"mov\\ie=x.mp4", Words{"movie"}},
        {"m'ov'ie=x.mp4", Words{"movie"}},
        {"movie@logo=x.mp4", Words{"movie"}},
        {"drawtext=text='a,b;c[d]',hflip", Words{"drawtext", "hflip"}},
        {"drawtext=text=a\\,movie=x", Words{"drawtext"}},
        {"sws_flags=bicubic;scale=80:60", Words{"scale"}},
        {"hflip,", std::nullopt},
        {"[unclosed hflip", std::nullopt},
        {"[]hflip", std::nullopt},
        {"", std::nullopt},
        {"hflip vflip", Words{"hflip vflip"}},  // one name, which no filter has
    };
    // Streaming the graph text into the failure message shows which case failed.
    for (const auto& [graph, names] : cases)
        EXPECT_EQ(FilterNamesOf(graph), names) << graph;
}

// FiltersOf gives each filter's name with its argument text already unquoted and unescaped. For
// example, "paletteuse='debug_kdtree'=/tmp/t" gives the argument "debug_kdtree=/tmp/t", so a check
// of the option names sees the same keys the filter will. Spaces around "=", the "@p" suffix and
// the pads are dropped as well.
TEST(EncoderFilterGraphNames, ReadsTheArgumentsAsTheFilterGetsThem)
{
    using Filters = std::vector<GraphFilter>;
    const std::vector<std::pair<std::string, std::optional<Filters>>> cases = {
        {"scale=320:240,hflip", Filters{{"scale", "320:240"}, {"hflip", ""}}},
        {"[a]paletteuse@p = dither=bayer [b]", Filters{{"paletteuse", "dither=bayer"}}},
        {"paletteuse='debug_kdtree'=/tmp/t", Filters{{"paletteuse", "debug_kdtree=/tmp/t"}}},
        {"paletteuse=dither\\=bayer\\:debug_kdtree=x", Filters{{"paletteuse", "dither=bayer:debug_kdtree=x"}}},
        {"drawtext=text='a,b;c',hflip", Filters{{"drawtext", "text=a,b;c"}, {"hflip", ""}}},
        {"hflip,", std::nullopt},
    };
    for (const auto& [graph, filters] : cases)
        EXPECT_EQ(FiltersOf(graph), filters) << graph;
}

// One refused profile: the name used as the test's name, the profile's option words, and the exact
// word the error message must quote.
struct RefusedCase {
    const char* name;
    Words options;
    std::string refusedWord;
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameterised over RefusedCase so that each hostile profile runs, and is reported, as its own
// test.
class EncoderProfileOptionsRefused : public testing::TestWithParam<RefusedCase> { };

// Every refused case must give all three results. The error must quote the offending word,
// notAllowed must be set, and no output arguments may be produced. A profile that is partly
// allowed therefore passes nothing to ffmpeg.
TEST_P(EncoderProfileOptionsRefused, NameTheWordAndPassNothing)
{
    const auto result = TranslateOptions(GetParam().options);
    // The message text is compared exactly, so its wording and quoting are part of what callers
    // may rely on.
    EXPECT_EQ(result.error, "Option \"" + GetParam().refusedWord + "\" is not allowed in a profile.");
    EXPECT_TRUE(result.notAllowed);
    EXPECT_TRUE(result.outputArguments.empty());
}

// The word that is named depends on the case. It is the option itself for a forbidden option such
// as "-vstats_file", "-pass" or "-i". It is the value for a forbidden value such as a path, URL,
// muxer, map or flag list. It is the whole graph text for any filter graph, and the stray word
// itself for a positional word. The palette cases refuse the same option given by name, by
// position, quoted, escaped and inside a complex graph. The flag cases refuse unknown, empty or
// numeric flag words.
INSTANTIATE_TEST_SUITE_P(
    Hostile, EncoderProfileOptionsRefused,
    testing::Values(
        RefusedCase{"ExtraOutputName", {"-vcodec", "mpeg4", "/tmp/copy.avi"}, "/tmp/copy.avi"},
        RefusedCase{"ExtraOutputAsFileUrl", {"-an", "file:/tmp/copy.avi"}, "file:/tmp/copy.avi"},
        RefusedCase{"NetworkOutput", {"-f", "mpegts", "tcp://10.0.0.1:9000"}, "tcp://10.0.0.1:9000"},
        RefusedCase{"StatisticsFile", {"-vstats_file", "/tmp/stats"}, "-vstats_file"},
        RefusedCase{"StatisticsSwitch", {"-vstats"}, "-vstats"}, RefusedCase{"PassLogFile", {"-pass", "1"}, "-pass"},
        RefusedCase{"EncoderParametersThatWriteFiles", {"-x264-params", "dump-yuv=/tmp/y"}, "-x264-params"},
        RefusedCase{"ReportFile", {"-report"}, "-report"}, RefusedCase{"OverwriteFromTheProfile", {"-an", "-y"}, "-y"},
        RefusedCase{"SecondInput", {"-i", "/etc/passwd"}, "-i"},
        RefusedCase{"CodecAsFileUrl", {"-c:v", "file:/tmp/x"}, "file:/tmp/x"},
        RefusedCase{"CodecWithPath", {"-vcodec", "../x"}, "../x"},
        RefusedCase{"TextValueAsUrl", {"-metadata", "title=http://example.org/x"}, "title=http://example.org/x"},
        RefusedCase{"TeeMuxer", {"-f", "tee"}, "tee"}, RefusedCase{"SegmentMuxer", {"-f", "segment"}, "segment"},
        RefusedCase{"PlaylistMuxer", {"-f", "hls"}, "hls"}, RefusedCase{"SoundDevice", {"-f", "pulse"}, "pulse"},
        RefusedCase{"MovieFilter", {"-vf", "movie=/etc/passwd"}, "movie=/etc/passwd"},
        RefusedCase{"AmovieFilter", {"-af", "amovie=/tmp/a.wav"}, "amovie=/tmp/a.wav"},
        RefusedCase{"QuotedMovie", {"-vf", "hflip,'movie'=x.avi"}, "hflip,'movie'=x.avi"},
        RefusedCase{"EscapedMovie", {"-vf", "mov\\ie=x.avi"}, "mov\\ie=x.avi"},
        RefusedCase{"MovieWithInstanceName", {"-vf", "movie@a=x.avi"}, "movie@a=x.avi"},
        RefusedCase{"ComplexGraphWithMovie",
                    {"-filter_complex", "movie=x.avi[m];[0:v][m]overlay"},
                    "movie=x.avi[m];[0:v][m]overlay"},
        RefusedCase{"LavfiWithAmovie", {"-lavfi", "amovie=x.wav"}, "amovie=x.wav"},
        RefusedCase{"StreamFilterWritesMetadata",
                    {"-filter:a", "ametadata=mode=print:file=/tmp/m"},
                    "ametadata=mode=print:file=/tmp/m"},
        RefusedCase{"FilterWritesStatistics",
                    {"-vf", "split[a][b];[a][b]psnr=stats_file=/tmp/p"},
                    "split[a][b];[a][b]psnr=stats_file=/tmp/p"},
        RefusedCase{"FilterOpensASocket", {"-vf", "zmq"}, "zmq"},
        RefusedCase{"FilterLoadsAPlugin", {"-af", "ladspa=file=/tmp/evil.so"}, "ladspa=file=/tmp/evil.so"},
        RefusedCase{"FilterReadsFonts", {"-vf", "drawtext=textfile=/etc/shadow"}, "drawtext=textfile=/etc/shadow"},
        RefusedCase{"UnreadableGraph", {"-vf", "hflip,"}, "hflip,"},
        RefusedCase{"PaletteWritesItsSearchTree",
                    {"-vf", "palettegen,paletteuse=debug_kdtree=/tmp/t.dot"},
                    "palettegen,paletteuse=debug_kdtree=/tmp/t.dot"},
        RefusedCase{"PaletteOptionsGivenInOrder",
                    {"-vf", "palettegen,paletteuse=bayer:2:rectangle:0:128:0:/tmp/t"},
                    "palettegen,paletteuse=bayer:2:rectangle:0:128:0:/tmp/t"},
        RefusedCase{"PaletteOptionNameQuoted",
                    {"-vf", "paletteuse=dither=none:'debug_kdtree'=/tmp/t"},
                    "paletteuse=dither=none:'debug_kdtree'=/tmp/t"},
        RefusedCase{"PaletteOptionNameEscaped",
                    {"-vf", "paletteuse=dither=none:debug\\_kdtree=/tmp/t"},
                    "paletteuse=dither=none:debug\\_kdtree=/tmp/t"},
        RefusedCase{"PaletteTreeInAComplexGraph",
                    {"-filter_complex", "split[a][b];[a]palettegen[p];[b][p]paletteuse=debug_kdtree=/tmp/t"},
                    "split[a][b];[a]palettegen[p];[b][p]paletteuse=debug_kdtree=/tmp/t"},
        RefusedCase{"MapOfAnotherInput", {"-map", "1:v"}, "1:v"},
        RefusedCase{"MapOfAPath", {"-map", "/tmp/x"}, "/tmp/x"},
        RefusedCase{"SpecifierOnAnOptionWithout", {"-vn:x"}, "-vn:x"},
        RefusedCase{"BrokenSpecifier", {"-c:v:", "mpeg4"}, "-c:v:"},
        RefusedCase{"SpecifierWithPath", {"-b:../x", "1k"}, "-b:../x"},
        RefusedCase{"PositionalWordAfterAllowedOnes", {"-an", "-s", "320x240", "stray"}, "stray"},
        // Flags that write or read the two-pass files, numbers that could name them, and
        // words nobody checked.
        RefusedCase{"TwoPassLogWritten", {"-flags:v", "+pass1"}, "+pass1"},
        RefusedCase{"TwoPassLogRead", {"-flags", "pass2"}, "pass2"},
        RefusedCase{"PassAmongHarmlessFlags", {"-flags:v:0", "+cgop+ildct-pass1"}, "+cgop+ildct-pass1"},
        RefusedCase{"FlagsAsANumber", {"-flags", "512"}, "512"},
        RefusedCase{"EmptyFlagWord", {"-flags", "+cgop++ildct"}, "+cgop++ildct"},
        RefusedCase{"UnknownFlagWord", {"-flags:a", "+global_header+psnr"}, "+global_header+psnr"},
        RefusedCase{"UnknownFormatFlag", {"-fflags", "+bitexact+custom_io"}, "+bitexact+custom_io"},
        RefusedCase{"UnknownMovFlag", {"-movflags", "+faststart+hack"}, "+faststart+hack"},
        RefusedCase{"UnknownScalerFlag", {"-sws_flags", "lanczos+print_info"}, "lanczos+print_info"},
        // Muxers outside the single-file table.
        RefusedCase{"ImageSequenceMuxer", {"-f", "image2"}, "image2"},
        RefusedCase{"ManifestMuxer", {"-f", "dash"}, "dash"},
        RefusedCase{"UncheckedMuxer", {"-f", "mxf_opatom"}, "mxf_opatom"}),
    [](const auto& info) { return std::string(info.param.name); });

// One allowed profile: its option words and the exact arguments expected to reach ffmpeg, which
// may differ from the input.
struct AllowedCase {
    const char* name;
    Words options;
    Words expected;
};

void PrintTo(const AllowedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Parameterised over AllowedCase so that each harmless profile is its own named test.
class EncoderProfileOptionsAllowed : public testing::TestWithParam<AllowedCase> { };

// An allowed profile must give an empty error and exactly the expected arguments, in order.
TEST_P(EncoderProfileOptionsAllowed, ReachFfmpeg)
{
    const auto result = TranslateOptions(GetParam().options);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.outputArguments, GetParam().expected);
}

// Most cases pass through unchanged: stream specifiers, muxer and encoder settings, metadata text,
// colour-only palette options, harmless flags in every form, single-file muxers (including "MP4"
// in capitals) and newer codecs. StreamFiltersJoinTheirChains shows that "-filter:v" and "-vf"
// merge, in the order given, into one "-vf" chain ("hflip,scale=80:60"). "-filter:a" becomes
// "-af", and the video chain is emitted before the audio chain.
INSTANTIATE_TEST_SUITE_P(
    Harmless, EncoderProfileOptionsAllowed,
    testing::Values(
        AllowedCase{"StreamSpecifiers",
                    {"-c:v", "libx264", "-b:a", "128k", "-q:v", "3", "-c:a:0", "aac", "-codec:v", "mpeg4"},
                    {"-c:v", "libx264", "-b:a", "128k", "-q:v", "3", "-c:a:0", "aac", "-codec:v", "mpeg4"}},
        AllowedCase{"StreamFiltersJoinTheirChains",
                    {"-filter:a", "volume=2", "-filter:v", "hflip", "-vf", "scale=80:60"},
                    {"-vf", "hflip,scale=80:60", "-af", "volume=2"}},
        AllowedCase{"ComplexGraphAndItsLabel",
                    {"-filter_complex", "[0:v]scale=80:60[v]", "-map", "[v]", "-map", "0:a?"},
                    {"-filter_complex", "[0:v]scale=80:60[v]", "-map", "[v]", "-map", "0:a?"}},
        AllowedCase{"MuxerAndEncoderSettings",
                    {"-f",       "dvd",     "-g",      "15",   "-bf",  "2",  "-maxrate",  "9000k", "-bufsize",  "1835k",
                     "-pix_fmt", "yuv420p", "-preset", "fast", "-crf", "23", "-deadline", "good",  "-cpu-used", "4"},
                    {"-f",       "dvd",     "-g",      "15",   "-bf",  "2",  "-maxrate",  "9000k", "-bufsize",  "1835k",
                     "-pix_fmt", "yuv420p", "-preset", "fast", "-crf", "23", "-deadline", "good",  "-cpu-used", "4"}},
        AllowedCase{"MetadataText", {"-metadata", "title=Holiday 2024"}, {"-metadata", "title=Holiday 2024"}},
        AllowedCase{"PaletteWithTheOptionsThatOnlyChooseColours",
                    {"-filter_complex",
                     "split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=3:"
                     "diff_mode=rectangle:new=1:alpha_threshold=128:use_alpha=0:color_search=bruteforce"},
                    {"-filter_complex",
                     "split[a][b];[a]palettegen=stats_mode=diff[p];[b][p]paletteuse=dither=bayer:bayer_scale=3:"
                     "diff_mode=rectangle:new=1:alpha_threshold=128:use_alpha=0:color_search=bruteforce"}},
        AllowedCase{"HarmlessFlagsInEveryForm",
                    {"-flags:v", "+cgop+ildct", "-flags", "-bitexact", "-flags:a", "global_header", "-fflags",
                     "+genpts+bitexact", "-movflags", "+faststart", "-sws_flags", "lanczos+accurate_rnd"},
                    {"-flags:v", "+cgop+ildct", "-flags", "-bitexact", "-flags:a", "global_header", "-fflags",
                     "+genpts+bitexact", "-movflags", "+faststart", "-sws_flags", "lanczos+accurate_rnd"}},
        AllowedCase{"SingleFileMuxers",
                    {"-f", "matroska", "-f", "MP4", "-f", "svcd"},
                    {"-f", "matroska", "-f", "MP4", "-f", "svcd"}},
        AllowedCase{"CodecsOfTheModernProfiles",
                    {"-c:v", "libx265", "-tag:v", "hvc1", "-c:v", "libsvtav1", "-c:a", "flac", "-c:v", "gif"},
                    {"-c:v", "libx265", "-tag:v", "hvc1", "-c:v", "libsvtav1", "-c:a", "flac", "-c:v", "gif"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Classic option words are rewritten into other options. The rewritten list is then passed through
// FirstRefusedWord again, so that translation cannot emit an option the allow-list would refuse.
TEST(EncoderProfileOptionsGuard, WhatTheTranslationGivesIsAllowedItself)
{
    // The classic words become other options; those must pass the allow-list too.
    const auto result = TranslateOptions({"-b", "800", "-ab", "64", "-vcodec", "xvid", "-acodec", "lame", "-qscale",
                                          "3", "-vol", "512", "-deinterlace", "-bitexact"});
    // ASSERT stops the test here, because checking the output arguments means nothing if the
    // translation failed.
    ASSERT_EQ(result.error, "");
    // nullopt from FirstRefusedWord means every word of the list is allowed.
    EXPECT_EQ(FirstRefusedWord(result.outputArguments), std::nullopt);
    // "-s" at the end has no value, and FirstRefusedWord names it. This shows that an option
    // missing its value is refused rather than passed on.
    EXPECT_EQ(FirstRefusedWord({"-an", "-s"}), std::optional<std::string>("-s"));
}

}  // namespace
}  // namespace vencore
