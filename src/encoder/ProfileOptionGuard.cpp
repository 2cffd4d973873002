#include "encoder/ProfileOptionGuard.h"

#include <algorithm>
#include <map>
#include <set>

#include "encoder/AsciiText.h"
#include "encoder/FilterGraphNames.h"
#include "encoder/OutputContainer.h"

namespace vencore {

namespace {

struct OptionRule {
    ProfileValue value;
    bool takesStreamSpecifier;  // "-b:a", "-c:v:0", "-filter:a", ...
};

// Every option a profile may use, with the value it takes (a switch takes none, every
// other option exactly one). The classic words that OptionTranslation rewrites are here
// too; so are the options they become.
const std::map<std::string, OptionRule> kAllowedOptions = {
    // stream switches and the classic switches
    {"-vn", {ProfileValue::None, false}},
    {"-an", {ProfileValue::None, false}},
    {"-sn", {ProfileValue::None, false}},
    {"-dn", {ProfileValue::None, false}},
    {"-bitexact", {ProfileValue::None, false}},
    {"-deinterlace", {ProfileValue::None, false}},
    // codecs
    {"-vcodec", {ProfileValue::Codec, false}},
    {"-acodec", {ProfileValue::Codec, false}},
    {"-c", {ProfileValue::Codec, true}},
    {"-codec", {ProfileValue::Codec, true}},
    // bit rates
    {"-b", {ProfileValue::Text, true}},
    {"-ab", {ProfileValue::Text, false}},
    {"-maxrate", {ProfileValue::Text, true}},
    {"-minrate", {ProfileValue::Text, true}},
    {"-bufsize", {ProfileValue::Text, true}},
    // sizes, rates, aspect, pixel format
    {"-s", {ProfileValue::Text, true}},
    {"-r", {ProfileValue::Text, true}},
    {"-aspect", {ProfileValue::Text, true}},
    {"-pix_fmt", {ProfileValue::Text, true}},
    {"-vsync", {ProfileValue::Text, false}},
    {"-sws_flags", {ProfileValue::ScalerFlags, false}},
    // audio: channels, sample rate, volume
    {"-ac", {ProfileValue::Text, true}},
    {"-ar", {ProfileValue::Text, true}},
    {"-vol", {ProfileValue::Text, false}},
    // quality and presets
    {"-qscale", {ProfileValue::Text, true}},
    {"-q", {ProfileValue::Text, true}},
    {"-qmin", {ProfileValue::Text, true}},
    {"-qmax", {ProfileValue::Text, true}},
    {"-crf", {ProfileValue::Text, true}},
    {"-aq", {ProfileValue::Text, false}},
    {"-preset", {ProfileValue::Text, true}},
    {"-tune", {ProfileValue::Text, true}},
    {"-profile", {ProfileValue::Text, true}},
    {"-level", {ProfileValue::Text, true}},
    {"-deadline", {ProfileValue::Text, true}},
    {"-cpu-used", {ProfileValue::Text, true}},
    {"-row-mt", {ProfileValue::Text, true}},
    {"-threads", {ProfileValue::Text, true}},
    {"-strict", {ProfileValue::Text, true}},
    // GOP and B-frames
    {"-g", {ProfileValue::Text, true}},
    {"-bf", {ProfileValue::Text, true}},
    // the container and what goes into it
    {"-f", {ProfileValue::Muxer, false}},
    {"-target", {ProfileValue::Text, false}},
    {"-map", {ProfileValue::StreamMap, false}},
    {"-vtag", {ProfileValue::Text, false}},
    {"-atag", {ProfileValue::Text, false}},
    {"-tag", {ProfileValue::Text, true}},
    {"-metadata", {ProfileValue::Text, true}},
    {"-movflags", {ProfileValue::MovFlags, false}},
    {"-fflags", {ProfileValue::FormatFlags, false}},
    {"-flags", {ProfileValue::CodecFlags, true}},
    // length limits; -ss and -t also carry a task's own start and length
    {"-ss", {ProfileValue::Text, false}},
    {"-t", {ProfileValue::Text, false}},
    {"-vframes", {ProfileValue::Text, false}},
    {"-aframes", {ProfileValue::Text, false}},
    {"-frames", {ProfileValue::Text, true}},
    {"-fs", {ProfileValue::Text, false}},
    // filters
    {"-vf", {ProfileValue::FilterGraph, false}},
    {"-af", {ProfileValue::FilterGraph, false}},
    {"-filter", {ProfileValue::FilterGraph, true}},
    {"-filter_complex", {ProfileValue::FilterGraph, false}},
    {"-lavfi", {ProfileValue::FilterGraph, false}},
};

// The flag words that only change how the one output is encoded or muxed. Words left
// out on purpose: pass1 and pass2 (-flags), which write and read the encoder's two-pass
// log and statistics files in the working folder; psnr, which only fills in statistics;
// and plain numbers, which could name any flag.
const std::set<std::string> kHarmlessCodecFlags = {
    "mv4",      "qpel", "loop", "gray", "ildct",     "low_delay",      "global_header",
    "bitexact", "aic",  "ilme", "cgop", "unaligned", "output_corrupt", "drop_changed",
    "res",  // the resampler's own -flags
};
const std::set<std::string> kHarmlessFormatFlags = {
    "flush_packets", "ignidx",   "genpts",   "nofillin", "noparse",  "igndts",  "discardcorrupt",
    "sortdts",       "fastseek", "nobuffer", "bitexact", "shortest", "autobsf",
};
// Each of these changes the layout inside the one file (faststart rewrites it in place).
const std::set<std::string> kHarmlessMovFlags = {
    "rtphint",
    "empty_moov",
    "frag_keyframe",
    "frag_every_frame",
    "separate_moof",
    "frag_custom",
    "isml",
    "faststart",
    "omit_tfhd_offset",
    "disable_chpl",
    "default_base_moof",
    "dash",
    "cmaf",
    "frag_discont",
    "delay_moov",
    "global_sidx",
    "skip_sidx",
    "write_colr",
    "prefer_icc",
    "write_gama",
    "use_metadata_tags",
    "skip_trailer",
    "negative_cts_offsets",
};
const std::set<std::string> kHarmlessScalerFlags = {
    "fast_bilinear",   "bilinear",        "bicubic",  "experimental",    "neighbor", "area",
    "bicublin",        "gauss",           "sinc",     "lanczos",         "spline",   "accurate_rnd",
    "full_chroma_int", "full_chroma_inp", "bitexact", "error_diffusion",
};

// Flags as ffmpeg reads them: words, each after an optional "+" (set) or "-" (clear),
// e.g. "+cgop+ildct", "-bitexact", "cgop". Every word must be a harmless one.
bool OnlyHarmlessFlags(const std::string& value, const std::set<std::string>& harmless)
{
    if (value.empty())
        return false;
    std::size_t at = 0;
    while (at < value.size()) {
        if (value[at] == '+' || value[at] == '-')
            ++at;
        const auto end = value.find_first_of("+-", at);
        const std::string word = value.substr(at, end == std::string::npos ? end : end - at);
        if (harmless.count(word) == 0)
            return false;
        if (end == std::string::npos)
            break;
        at = end;
    }
    return true;
}

// Filters that read or write files, load plug-ins or program code, or open sockets.
const std::set<std::string> kRefusedFilters = {
    "amovie",
    "movie",
    "ametadata",
    "metadata",
    "arnndn",
    "asendcmd",
    "sendcmd",
    "asr",
    "azmq",
    "zmq",
    "firequalizer",
    "ladspa",
    "lv2",
    "sofalizer",
    "flite",
    "ass",
    "subtitles",
    "cover_rect",
    "curves",
    "selectivecolor",
    "derain",
    "deshake",
    "dnn_classify",
    "dnn_detect",
    "dnn_processing",
    "sr",
    "drawtext",
    "fieldhint",
    "find_rect",
    "libplacebo",
    "lut1d",
    "lut3d",
    "nnedi",
    "program_opencl",
    "openclsrc",
    "xfade_opencl",
    "psnr",
    "ssim",
    "vmafmotion",
    "libvmaf",
    "removelogo",
    "signature",
    "vidstabdetect",
    "vidstabtransform",
    "cellauto",
    "life",
    "showcqt",
    "frei0r",
    "frei0r_src",
    "ocr",
    "lensfun",
    "coreimage",
    "coreimagesrc",
};

// Filters that are harmless with some of their options only: each may be given only the
// options named here, every one as key=value. paletteuse writes a file with its
// debug_kdtree option, and a bare value would fill its options in order, up to that one.
const std::map<std::string, std::set<std::string>> kFiltersWithSomeOptions = {
    {"paletteuse", {"dither", "bayer_scale", "diff_mode", "new", "alpha_threshold", "use_alpha", "color_search"}},
};

bool AllOf(const std::string& text, const std::string& extraCharacters)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](unsigned char c) {
        return std::isalnum(c) || extraCharacters.find(static_cast<char>(c)) != std::string::npos;
    });
}

// "v", "a:0", "0:1": letters and digits between single colons.
bool IsStreamSpecifier(const std::string& text)
{
    return AllOf(text, ":") && text.front() != ':' && text.back() != ':' && text.find("::") == std::string::npos;
}

bool NamesAPlace(const std::string& value)
{
    return value.find("://") != std::string::npos || AsciiLowered(value).rfind("file:", 0) == 0;
}

bool IsStreamMap(const std::string& value)
{
    if (value.size() > 2 && value.front() == '[' && value.back() == ']')
        return AllOf(value.substr(1, value.size() - 2), "_.-");
    // The one input is number 0: "0", "0:v", "-0:s", "0:a:1?", "0:m:language:eng".
    std::string stream = value;
    if (!stream.empty() && stream.front() == '-')
        stream.erase(0, 1);
    if (!stream.empty() && stream.back() == '?')
        stream.pop_back();
    if (stream == "0")
        return true;
    return stream.rfind("0:", 0) == 0 && AllOf(stream.substr(2), ":_.-");
}

// "key=value:key=value" with every key among `allowed`. Quotes and escapes, which the
// filter resolves once more while it reads its options, are refused outright, so that the
// keys read here are the keys the filter sees.
bool OnlyTheseOptions(const std::string& arguments, const std::set<std::string>& allowed)
{
    if (arguments.find_first_of("'\\") != std::string::npos)
        return false;
    if (arguments.empty())
        return true;
    for (std::size_t start = 0;;) {
        const auto colon = arguments.find(':', start);
        const std::string option = arguments.substr(start, colon == std::string::npos ? colon : colon - start);
        const auto equals = option.find('=');
        if (equals == std::string::npos || allowed.count(option.substr(0, equals)) == 0)
            return false;
        if (colon == std::string::npos)
            return true;
        start = colon + 1;
    }
}

bool IsHarmlessFilter(const GraphFilter& filter)
{
    const std::string name = AsciiLowered(filter.name);
    if (kRefusedFilters.count(name) > 0)
        return false;
    const auto limited = kFiltersWithSomeOptions.find(name);
    return limited == kFiltersWithSomeOptions.end() || OnlyTheseOptions(filter.arguments, limited->second);
}

bool IsHarmlessFilterGraph(const std::string& graph)
{
    const auto filters = FiltersOf(graph);
    return filters && std::all_of(filters->begin(), filters->end(), IsHarmlessFilter);
}

}  // namespace

std::optional<ProfileValue> AllowedProfileOption(const std::string& word)
{
    const auto colon = word.find(':');
    const std::string name = word.substr(0, colon);
    const auto rule = kAllowedOptions.find(name);
    if (rule == kAllowedOptions.end())
        return std::nullopt;
    if (colon != std::string::npos &&
        (!rule->second.takesStreamSpecifier || !IsStreamSpecifier(word.substr(colon + 1))))
        return std::nullopt;
    return rule->second.value;
}

bool ProfileValueAllowed(ProfileValue kind, const std::string& value)
{
    if (NamesAPlace(value))
        return false;
    switch (kind) {
    case ProfileValue::None: return false;
    case ProfileValue::Text: return true;
    case ProfileValue::Codec: return AllOf(value, "_-") && value.front() != '-';
    case ProfileValue::Muxer: return IsSingleFileMuxer(value);
    case ProfileValue::CodecFlags: return OnlyHarmlessFlags(value, kHarmlessCodecFlags);
    case ProfileValue::FormatFlags: return OnlyHarmlessFlags(value, kHarmlessFormatFlags);
    case ProfileValue::MovFlags: return OnlyHarmlessFlags(value, kHarmlessMovFlags);
    case ProfileValue::ScalerFlags: return OnlyHarmlessFlags(value, kHarmlessScalerFlags);
    case ProfileValue::StreamMap: return IsStreamMap(value);
    case ProfileValue::FilterGraph: return IsHarmlessFilterGraph(value);
    }
    return false;
}

std::optional<std::string> FirstRefusedWord(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const auto kind = AllowedProfileOption(arguments[i]);
        if (!kind)
            return arguments[i];
        if (*kind == ProfileValue::None)
            continue;
        if (i + 1 >= arguments.size())
            return arguments[i];
        if (!ProfileValueAllowed(*kind, arguments[++i]))
            return arguments[i];
    }
    return std::nullopt;
}

std::string NotAllowedInProfile(const std::string& word)
{
    return "Option \"" + word + "\" is not allowed in a profile.";
}

}  // namespace vencore
