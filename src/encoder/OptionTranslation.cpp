#include "encoder/OptionTranslation.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "encoder/FilterGraphNames.h"
#include "encoder/ProfileOptionGuard.h"
#include "encoder/TimeValue.h"

// What the profiles' option words become:
//   -b R             -b:v R     (a bare number below 1000 is kbit/s: -b 800 -> -b:v 800k)
//   -ab R            -b:a R     (likewise)
//   -vcodec C        -c:v C'    (C' = C, or today's name of an old one: xvid -> libxvid, ...)
//   -acodec C        -c:a C'
//   -qscale Q        -q:v Q
//   -vol N           volume=N/256 in the audio filter chain (256 = unchanged)
//   -deinterlace     yadif, first in the video filter chain
//   -bitexact        -fflags +bitexact -flags +bitexact
//   -vf F, -filter:v F / -af F, -filter:a F    joined into one -vf / one -af
//   -vf WxH          scale=W:H  (a bare frame size, as the custom size dialog writes it)
//   -vf palettegen,paletteuse    the frames mapped onto a palette made from them, as the
//                    last step of the video chain (see PaletteStepOf)
//   -ss T, -t T      taken out: seek before the input / length of the output
// A filter chain for a stream switched off with -vn or -an is left out. Only the options
// of the profile allow-list (ProfileOptionGuard) get this far, and what comes out is
// checked against it once more.

namespace vencore {

namespace {

// Encoder names that older profiles use and that ffmpeg no longer knows by that name.
const std::map<std::string, std::string> kRenamedCodecs = {
    {"xvid", "libxvid"}, {"x264", "libx264"},   {"vorbis", "libvorbis"},   {"theora", "libtheora"},
    {"libfaac", "aac"},  {"faac", "aac"},       {"mp3lame", "libmp3lame"}, {"lame", "libmp3lame"},
    {"vp8", "libvpx"},   {"vp9", "libvpx-vp9"},
};

bool IsPlainWholeNumber(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Early encoders took bit rates in kbit/s ("-b 800"); today a bare number means bit/s.
// A rate below 1000 bit/s is never meant, so such a number is read as kbit/s.
std::string BitRateValue(const std::string& value)
{
    if (IsPlainWholeNumber(value) && value.size() <= 3 && value != "0")
        return value + "k";
    return value;
}

std::string CodecValue(const std::string& value)
{
    auto renamed = kRenamedCodecs.find(value);
    return renamed == kRenamedCodecs.end() ? value : renamed->second;
}

std::string VolumeFilter(const std::string& value, std::string& error)
{
    if (!IsPlainWholeNumber(value) || value.size() > 6) {
        error = "Invalid value '" + value + "' for option 'vol': a whole number is expected (256 = unchanged).";
        return {};
    }
    // 256 is the unchanged volume of the classic option.
    return "volume=" + FormatSecondsArgument(std::stod(value) / 256.0);
}

std::string JoinFilters(const std::vector<std::string>& filters)
{
    std::string chain;
    for (const auto& filter : filters) {
        if (filter.empty())
            continue;
        if (!chain.empty())
            chain += ',';
        chain += filter;
    }
    return chain;
}

// A size row whose option is a video filter gets a custom size as "WxH", which no filter
// is named; it scales to that size, as -s would.
std::optional<std::string> ScaleToFrameSize(const std::string& value)
{
    const auto x = value.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::string width = value.substr(0, x);
    const std::string height = value.substr(x + 1);
    if (!IsPlainWholeNumber(width) || !IsPlainWholeNumber(height))
        return std::nullopt;
    return "scale=" + width + ":" + height;
}

// A GIF looks right only in colours chosen for its frames: palettegen makes a palette from
// all frames and paletteuse maps the frames onto it. The two need labels to be joined (the
// frames go to both), which a profile cannot write, since no profile text holds "[". So a
// video filter that is exactly "palettegen,paletteuse", each with options of its own or
// none, is taken as a palette step; it goes last in the chain, because the frames leave it
// in the palette's colours, and is joined up here.
struct PaletteStep {
    std::string generate;  // "palettegen" with its options, as written
    std::string use;       // "paletteuse" with its options, as written
};

std::optional<PaletteStep> PaletteStepOf(const std::string& value)
{
    // Without quotes, escapes or labels the one comma is the separator of the two filters.
    if (value.find_first_of("'\\[];") != std::string::npos)
        return std::nullopt;
    const auto filters = FiltersOf(value);
    if (!filters || filters->size() != 2 || (*filters)[0].name != "palettegen" || (*filters)[1].name != "paletteuse")
        return std::nullopt;
    const auto comma = value.find(',');
    return PaletteStep{value.substr(0, comma), value.substr(comma + 1)};
}

std::string JoinedPaletteStep(const PaletteStep& step)
{
    return "split[clipvane_frames][clipvane_colours];[clipvane_colours]" + step.generate +
        "[clipvane_palette];[clipvane_frames][clipvane_palette]" + step.use;
}

std::string OptionName(const std::string& word)
{
    return word.size() > 1 ? word.substr(1) : word;
}

}  // namespace

TranslatedOptions TranslateOptions(const std::vector<std::string>& options)
{
    TranslatedOptions result;
    std::vector<std::string> videoFilters;
    std::vector<std::string> audioFilters;
    std::optional<PaletteStep> palette;
    bool deinterlace = false;
    bool noVideo = false;
    bool noAudio = false;
    auto& out = result.outputArguments;

    for (std::size_t i = 0; i < options.size() && result.error.empty(); ++i) {
        const std::string& word = options[i];
        const auto kind = AllowedProfileOption(word);
        if (!kind) {
            result.error = NotAllowedInProfile(word);
            result.notAllowed = true;
            break;
        }
        const bool takesValue = *kind != ProfileValue::None;
        if (takesValue && i + 1 >= options.size()) {
            result.error = "Missing argument for option '" + OptionName(word) + "'.";
            break;
        }
        const std::string value = takesValue ? options[++i] : std::string();
        if (takesValue && !ProfileValueAllowed(*kind, value)) {
            result.error = NotAllowedInProfile(value);
            result.notAllowed = true;
            break;
        }

        if (word == "-b") {
            out.insert(out.end(), {"-b:v", BitRateValue(value)});
        } else if (word == "-ab") {
            out.insert(out.end(), {"-b:a", BitRateValue(value)});
        } else if (word == "-vcodec") {
            out.insert(out.end(), {"-c:v", CodecValue(value)});
        } else if (word == "-acodec") {
            out.insert(out.end(), {"-c:a", CodecValue(value)});
        } else if (word == "-qscale") {
            out.insert(out.end(), {"-q:v", value});
        } else if (word == "-vol") {
            audioFilters.push_back(VolumeFilter(value, result.error));
        } else if (word == "-vf" || word == "-filter:v") {
            if (const auto scale = ScaleToFrameSize(value))
                videoFilters.push_back(*scale);
            else if (const auto step = PaletteStepOf(value))
                palette = step;
            else
                videoFilters.push_back(value);
        } else if (word == "-af" || word == "-filter:a") {
            audioFilters.push_back(value);
        } else if (word == "-deinterlace") {
            deinterlace = true;
        } else if (word == "-bitexact") {
            out.insert(out.end(), {"-fflags", "+bitexact", "-flags", "+bitexact"});
        } else if (word == "-ss") {
            result.startSeconds = ParseTimeValue(value);
            if (!result.startSeconds)
                result.error = "Invalid start time '" + value + "' for option 'ss'.";
        } else if (word == "-t") {
            result.lengthSeconds = ParseTimeValue(value);
            if (!result.lengthSeconds)
                result.error = "Invalid duration '" + value + "' for option 't'.";
        } else {
            if (word == "-vn")
                noVideo = true;
            if (word == "-an")
                noAudio = true;
            out.push_back(word);
            if (takesValue)
                out.push_back(value);
        }
    }
    if (!result.error.empty()) {
        out.clear();
        return result;
    }

    // The deinterlacer runs first, on the frames as decoded; later filters see whole frames.
    if (deinterlace)
        videoFilters.insert(videoFilters.begin(), "yadif");
    if (palette)
        videoFilters.push_back(JoinedPaletteStep(*palette));
    const std::string videoChain = JoinFilters(videoFilters);
    const std::string audioChain = JoinFilters(audioFilters);
    // A filter for a stream that is switched off would only earn a warning or an error.
    if (!videoChain.empty() && !noVideo)
        out.insert(out.end(), {"-vf", videoChain});
    if (!audioChain.empty() && !noAudio)
        out.insert(out.end(), {"-af", audioChain});
    if (const auto refused = FirstRefusedWord(out)) {
        result.error = NotAllowedInProfile(*refused);
        result.notAllowed = true;
        out.clear();
    }
    return result;
}

}  // namespace vencore
