/*
 * Turns ffprobe's default key=value output into the classic one-input report that the main program
 * parses. ParseProbeSections splits the output into top-level [FORMAT] and [STREAM] blocks.
 * FormatProbeReport builds the header and duration lines from the first FORMAT block, and one line
 * per STREAM block through StreamLine, which picks the video, audio or generic layout. On stream
 * lines each field text passes through WithoutCommas, so the layout's own commas are the only
 * ones. Stream lines that do not fit under kProbeReportLimit are dropped whole, never shortened.
 */
#include "encoder/ProbeReport.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vencore {

namespace {

// Accepts only text that is wholly one finite number: "25" and "1e3" pass; "25 ", "" and "inf"
// give nothing.
std::optional<double> ReadNumber(const std::string& text)
{
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string Field(const ProbeSection& section, const std::string& key)
{
    auto found = section.fields.find(key);
    return found == section.fields.end() ? std::string() : found->second;
}

bool IsKnown(const std::string& value)
{
    return !value.empty() && value != "N/A" && value != "unknown";
}

// A comma inside a field would shift the fields that the main program counts.
std::string WithoutCommas(std::string text)
{
    for (char& c : text)
        if (c == ',' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// Codec "h264" with profile "High" gives "h264 (High)"; an unknown codec gives "none", still
// followed by a known profile.
std::string CodecText(const ProbeSection& stream)
{
    std::string codec = IsKnown(Field(stream, "codec_name")) ? Field(stream, "codec_name") : "none";
    const std::string profile = Field(stream, "profile");
    if (IsKnown(profile))
        codec += " (" + profile + ")";
    return WithoutCommas(codec);
}

// Truncates to whole kilobits, so "128999" gives "128 kb/s". Unreadable text gives empty text,
// which the format line prints as N/A and AppendField leaves out.
std::string BitRateText(const std::string& bitsPerSecond)
{
    const auto value = ReadNumber(bitsPerSecond);
    if (!value)
        return {};
    return std::to_string(static_cast<long long>(*value) / 1000) + " kb/s";
}

std::string FrameRateText(const ProbeSection& stream)
{
    // The average rate wins; the other rate is tried when the average is missing or malformed, or
    // has a zero numerator or denominator.
    for (const char* key : {"avg_frame_rate", "r_frame_rate"}) {
        const std::string rate = Field(stream, key);
        const auto slash = rate.find('/');
        if (slash == std::string::npos)
            continue;
        const auto numerator = ReadNumber(rate.substr(0, slash));
        const auto denominator = ReadNumber(rate.substr(slash + 1));
        if (!numerator || !denominator || *denominator == 0 || *numerator == 0)
            continue;
        const double fps = *numerator / *denominator;
        char text[32];
        // Rates within 0.005 of a whole number print without decimals: 25/1 gives "25 fps",
        // 30000/1001 gives "29.97 fps".
        if (std::fabs(fps - std::round(fps)) < 0.005)
            std::snprintf(text, sizeof text, "%.0f fps", fps);
        else
            std::snprintf(text, sizeof text, "%.2f fps", fps);
        return text;
    }
    return {};
}

void AppendField(std::string& line, const std::string& field)
{
    if (!field.empty())
        line += ", " + WithoutCommas(field);
}

std::string VideoDetails(const ProbeSection& stream)
{
    const std::string pixelFormat = IsKnown(Field(stream, "pix_fmt")) ? Field(stream, "pix_fmt") : "none";
    // A missing or unreadable width or height prints as 0, so the size always has the form WxH.
    const auto width = ReadNumber(Field(stream, "width"));
    const auto height = ReadNumber(Field(stream, "height"));
    std::string size = std::to_string(width ? static_cast<long long>(*width) : 0) + "x" +
        std::to_string(height ? static_cast<long long>(*height) : 0);
    const std::string sar = Field(stream, "sample_aspect_ratio");
    const std::string dar = Field(stream, "display_aspect_ratio");
    if (IsKnown(sar) && IsKnown(dar) && sar != "0:1")
        size += " [SAR " + sar + " DAR " + dar + "]";

    // The frame rate field is always there, so that a comma always ends the size field,
    // also on the last line of the report.
    const std::string frameRate = FrameRateText(stream);
    // Codec and pixel format are always written, "none" when missing, so the size stays the third
    // comma field after "Video: ".
    std::string details = CodecText(stream) + ", " + WithoutCommas(pixelFormat) + ", " + WithoutCommas(size) + ", " +
        (frameRate.empty() ? "N/A fps" : frameRate);
    AppendField(details, BitRateText(Field(stream, "bit_rate")));
    return details;
}

std::string AudioDetails(const ProbeSection& stream)
{
    std::string details = CodecText(stream);
    const std::string rate = Field(stream, "sample_rate");
    // The sample rate field is always written, "0 Hz" when missing. A known layout wins over the
    // channel count, e.g. "stereo" rather than "2 channels".
    AppendField(details, IsKnown(rate) ? rate + " Hz" : "0 Hz");
    const std::string layout = Field(stream, "channel_layout");
    const std::string channels = Field(stream, "channels");
    if (IsKnown(layout))
        AppendField(details, layout);
    else if (IsKnown(channels))
        AppendField(details, channels + " channels");
    if (IsKnown(Field(stream, "sample_fmt")))
        AppendField(details, Field(stream, "sample_fmt"));
    AppendField(details, BitRateText(Field(stream, "bit_rate")));
    return details;
}

// position is the stream's place among the STREAM blocks, printed when the block has no known
// index.
std::string StreamLine(const ProbeSection& stream, std::size_t position)
{
    const std::string type = Field(stream, "codec_type");
    std::string index = IsKnown(Field(stream, "index")) ? Field(stream, "index") : std::to_string(position);
    std::string line = "    Stream #0:" + WithoutCommas(index) + ": ";
    if (type == "video") {
        line += "Video: " + VideoDetails(stream);
    } else if (type == "audio") {
        line += "Audio: " + AudioDetails(stream);
    } else {
        std::string kind = IsKnown(type) ? type : "unknown";
        // kind is never empty here, since an unknown type becomes "unknown"; only its first letter
        // is raised, e.g. "Subtitle".
        kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
        line += WithoutCommas(kind) + ": " + CodecText(stream);
    }
    return line + "\n";
}

}  // namespace

// Asks only for the fields the report reads, prints errors only, and uses the default section
// layout that ParseProbeSections reads. The "file:" prefix keeps ffprobe from reading the name as
// another protocol.
std::vector<std::string> ProbeCommand(const std::string& input)
{
    return {"ffprobe",
            "-hide_banner",
            "-loglevel",
            "error",
            "-show_entries",
            "format=format_name,duration,start_time,bit_rate"
            ":stream=index,codec_type,codec_name,profile,pix_fmt,width,height,sample_aspect_ratio,"
            "display_aspect_ratio,avg_frame_rate,r_frame_rate,sample_rate,channels,channel_layout,"
            "sample_fmt,bit_rate",
            "-of",
            "default",
            "file:" + input};
}

// Opening tags at depth 0 start a section, and only key=value lines at depth 1 are kept. So in
// "[STREAM] index=0 [SIDE_DATA] x=1 [/SIDE_DATA] [/STREAM]" only index lands in the stream. A
// stray closing tag cannot take depth below 0. A repeated key keeps its last value, and a value
// may hold '='.
std::vector<ProbeSection> ParseProbeSections(const std::string& ffprobeOutput)
{
    std::vector<ProbeSection> sections;
    int depth = 0;
    std::size_t start = 0;
    while (start < ffprobeOutput.size()) {
        auto end = ffprobeOutput.find('\n', start);
        if (end == std::string::npos)
            end = ffprobeOutput.size();
        std::string line = ffprobeOutput.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();

        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            if (line[1] == '/') {
                depth = depth > 0 ? depth - 1 : 0;
            } else {
                // Nested blocks (side data, tags) belong to the block around them and are skipped.
                if (depth == 0)
                    sections.push_back({line.substr(1, line.size() - 2), {}});
                ++depth;
            }
            continue;
        }
        const auto equals = line.find('=');
        if (depth == 1 && equals != std::string::npos && !sections.empty())
            sections.back().fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return sections;
}

std::string FormatDuration(const std::string& secondsText)
{
    // Rounding happens before the split, so a carry reaches the minutes. 3725.456 gives 372546
    // hundredths and "01:02:05.46"; 59.999 gives "00:01:00.00". Negative or unreadable text gives
    // N/A.
    const auto seconds = ReadNumber(secondsText);
    if (!seconds || *seconds < 0)
        return "N/A";
    // Round to the nearest hundredth as a whole number of hundredths, then split.
    const long long hundredths = static_cast<long long>(std::floor(*seconds * 100.0 + 0.5));
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld", hundredths / 360000, hundredths / 6000 % 60,
                  hundredths / 100 % 60, hundredths % 100);
    return text;
}

std::string FormatProbeReport(const std::string& input, const std::vector<ProbeSection>& sections)
{
    // Only the first FORMAT block counts; without one, the local empty section makes every format
    // field read as missing.
    const ProbeSection* format = nullptr;
    std::vector<const ProbeSection*> streams;
    for (const auto& section : sections) {
        if (section.kind == "FORMAT" && !format)
            format = &section;
        if (section.kind == "STREAM")
            streams.push_back(&section);
    }
    const ProbeSection empty;
    if (!format)
        format = &empty;

    const std::string formatName = IsKnown(Field(*format, "format_name")) ? Field(*format, "format_name") : "unknown";
    const std::string start = IsKnown(Field(*format, "start_time")) ? Field(*format, "start_time") : "N/A";
    const std::string bitRate = BitRateText(Field(*format, "bit_rate"));
    std::string report = "Input #0, " + formatName + ", from '" + input + "':\n";
    report += "  Duration: " + FormatDuration(Field(*format, "duration")) + ", start: " + WithoutCommas(start) +
        ", bitrate: " + (bitRate.empty() ? "N/A" : bitRate) + "\n";

    std::vector<std::string> lines;
    // firstVideo stays equal to streams.size() until a video stream is seen, which means no video
    // line is reserved.
    std::size_t firstVideo = streams.size();
    for (std::size_t i = 0; i < streams.size(); ++i) {
        lines.push_back(StreamLine(*streams[i], i));
        if (firstVideo == streams.size() && Field(*streams[i], "codec_type") == "video")
            firstVideo = i;
    }

    // Room is kept for the first video line, since the frame size is read from it.
    std::size_t reserved = firstVideo < lines.size() ? lines[firstVideo].size() : 0;
    std::size_t used = report.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == firstVideo)
            reserved = 0;
        // Lines before the first video line must also leave room for it. With 3900 bytes used, a
        // 150-byte audio line ahead of a 100-byte video line is skipped (4150 > 4096), and the
        // video line is then added (4000). A line that fails does not stop shorter later lines.
        if (used + lines[i].size() + reserved > kProbeReportLimit)
            continue;
        report += lines[i];
        used += lines[i].size();
    }
    return report;
}

}  // namespace vencore
