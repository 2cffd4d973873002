/*
 * Builds, inside this process, the STREAM and FORMAT sections that ffprobe prints for an input,
 * with each value spelled as ffprobe's default writer spells it. OpenAsFfprobeDoes opens the file
 * with the "file:" name and scan_all_pmts, looks up the stream info and tries every known decoder.
 * ReadProbeSections then makes one section per stream and appends the format section last. Every
 * library call goes through the Libav() table, which OpenAsFfprobeDoes checks before any helper
 * runs, and unique_ptr deleters free each context on every return path.
 */
#include "encoder/LibavProbe.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "encoder/LibavLibrary.h"

namespace vencore {

namespace {

// Texts as ffprobe's default writer prints them.
const char kNotAvailable[] = "N/A";
const char kUnknown[] = "unknown";

std::string IntegerText(long long value)
{
    return std::to_string(value);
}

// The fraction is printed as stored, without reducing it: {16,9} with ':' gives "16:9", and {0,0}
// gives "0/0".
std::string RationalText(AVRational value, char separator)
{
    return std::to_string(value.num) + separator + std::to_string(value.den);
}

// A time in seconds as "%f", or N/A for a time that is not known; the product is formed
// exactly as ffprobe forms it, so the last digit rounds the same way.
std::string TimeText(int64_t timestamp, AVRational timeBase)
{
    if (timestamp == AV_NOPTS_VALUE)
        return kNotAvailable;
    // For AV_TIME_BASE_Q the timestamp is in microseconds: 1500000 becomes 1.5 seconds, printed as
    // "1.500000".
    const double seconds = timestamp * av_q2d(timeBase);
    char text[128];
    std::snprintf(text, sizeof text, "%f", seconds);
    return text;
}

std::string BitRateText(int64_t bitsPerSecond)
{
    // Zero and negative rates both count as unknown, so a bit rate of 0 prints N/A.
    return bitsPerSecond > 0 ? IntegerText(bitsPerSecond) : std::string(kNotAvailable);
}

std::string OrUnknown(const char* text)
{
    return text ? std::string(text) : std::string(kUnknown);
}

// ffprobe multiplies frame size and aspect ratio in C's int; the same wrap is kept for
// the odd file whose product does not fit.
int32_t IntProduct(int a, int b)
{
    // The multiplication is done in uint32_t so that the wrap is defined, where a signed int
    // overflow would not be.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

std::string ProfileText(const AVCodecParameters& parameters)
{
    // A profile with a name gives that name, otherwise its number; only FF_PROFILE_UNKNOWN becomes
    // "unknown".
    if (const char* name = Libav()->avcodec_profile_name(parameters.codec_id, parameters.profile))
        return name;
    if (parameters.profile != FF_PROFILE_UNKNOWN)
        return IntegerText(parameters.profile);
    return kUnknown;
}

void AddVideoFields(AVFormatContext* context, AVStream* stream, ProbeSection& section)
{
    const AVCodecParameters& parameters = *stream->codecpar;
    auto& fields = section.fields;
    fields["width"] = IntegerText(parameters.width);
    fields["height"] = IntegerText(parameters.height);
    // Called without a frame, so only the stream's and the codec's values are weighed; a numerator
    // of 0 means the ratio is not known.
    const AVRational sampleAspect = Libav()->av_guess_sample_aspect_ratio(context, stream, nullptr);
    if (sampleAspect.num) {
        fields["sample_aspect_ratio"] = RationalText(sampleAspect, ':');
        AVRational displayAspect{0, 1};
        // The display ratio is width*sar.num : height*sar.den, reduced with terms up to 1024*1024.
        // For 720x576 with SAR 16:15 that is 11520:8640, which gives 4:3.
        Libav()->av_reduce(&displayAspect.num, &displayAspect.den, IntProduct(parameters.width, sampleAspect.num),
                           IntProduct(parameters.height, sampleAspect.den), 1024 * 1024);
        fields["display_aspect_ratio"] = RationalText(displayAspect, ':');
    } else {
        fields["sample_aspect_ratio"] = kNotAvailable;
        fields["display_aspect_ratio"] = kNotAvailable;
    }
    // The format field is a plain int; a value without a name comes back as null and prints
    // "unknown".
    fields["pix_fmt"] = OrUnknown(Libav()->av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters.format)));
}

void AddAudioFields(const AVCodecParameters& parameters, ProbeSection& section)
{
    auto& fields = section.fields;
    fields["sample_fmt"] = OrUnknown(Libav()->av_get_sample_fmt_name(static_cast<AVSampleFormat>(parameters.format)));
    fields["sample_rate"] = IntegerText(parameters.sample_rate);
    fields["channels"] = IntegerText(parameters.ch_layout.nb_channels);
    // A layout of unspecified order has a channel count but nothing to describe. The buffer starts
    // out as empty text, so the field is never left unterminated.
    if (parameters.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
        char layout[128] = "";
        Libav()->av_channel_layout_describe(&parameters.ch_layout, layout, sizeof layout);
        fields["channel_layout"] = layout;
    } else {
        fields["channel_layout"] = kUnknown;
    }
}

void AddSubtitleFields(const AVCodecParameters& parameters, ProbeSection& section)
{
    // A subtitle stream without a size prints N/A, whereas a video stream prints its width and
    // height even when they are 0.
    section.fields["width"] = parameters.width ? IntegerText(parameters.width) : std::string(kNotAvailable);
    section.fields["height"] = parameters.height ? IntegerText(parameters.height) : std::string(kNotAvailable);
}

ProbeSection StreamSection(AVFormatContext* context, AVStream* stream)
{
    const AVCodecParameters& parameters = *stream->codecpar;
    ProbeSection section{"STREAM", {}};
    auto& fields = section.fields;
    fields["index"] = IntegerText(stream->index);
    const AVCodecDescriptor* descriptor = Libav()->avcodec_descriptor_get(parameters.codec_id);
    // A codec id without a descriptor is printed as "unknown".
    fields["codec_name"] = descriptor ? std::string(descriptor->name) : std::string(kUnknown);
    fields["profile"] = ProfileText(parameters);
    fields["codec_type"] = OrUnknown(Libav()->av_get_media_type_string(parameters.codec_type));
    // Streams of any other type, such as data or attachments, get only the common fields.
    if (parameters.codec_type == AVMEDIA_TYPE_VIDEO)
        AddVideoFields(context, stream, section);
    else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO)
        AddAudioFields(parameters, section);
    else if (parameters.codec_type == AVMEDIA_TYPE_SUBTITLE)
        AddSubtitleFields(parameters, section);
    // Frame rates are printed raw for every stream type, audio included, for example 30000/1001.
    fields["r_frame_rate"] = RationalText(stream->r_frame_rate, '/');
    fields["avg_frame_rate"] = RationalText(stream->avg_frame_rate, '/');
    fields["bit_rate"] = BitRateText(parameters.bit_rate);
    return section;
}

ProbeSection FormatSection(AVFormatContext* context)
{
    ProbeSection section{"FORMAT", {}};
    section.fields["format_name"] = context->iformat->name;
    // start_time and duration are held in AV_TIME_BASE units, i.e. microseconds.
    section.fields["start_time"] = TimeText(context->start_time, AV_TIME_BASE_Q);
    section.fields["duration"] = TimeText(context->duration, AV_TIME_BASE_Q);
    section.fields["bit_rate"] = BitRateText(context->bit_rate);
    return section;
}

struct DecoderCloser {
    // avcodec_free_context takes a pointer to the pointer and clears only this local copy.
    void operator()(AVCodecContext* context) const { Libav()->avcodec_free_context(&context); }
};
using DecoderContext = std::unique_ptr<AVCodecContext, DecoderCloser>;

LibavInput OpenInput(const std::string& input)
{
    AVDictionary* options = nullptr;
    // All programs of a transport stream are scanned, as ffprobe scans them.
    Libav()->av_dict_set(&options, "scan_all_pmts", "1", AV_DICT_DONT_OVERWRITE);
    AVFormatContext* context = nullptr;
    // The "file:" prefix makes a name that contains a colon open as a local file rather than
    // through some other protocol.
    const int opened = Libav()->avformat_open_input(&context, ("file:" + input).c_str(), nullptr, &options);
    // Any option that opening did not use is still in the dictionary and is dropped here.
    Libav()->av_dict_free(&options);
    if (opened < 0)
        return nullptr;  // avformat_open_input frees the context on failure
    return LibavInput(context);
}

// ffprobe gives up on a file whose decoder exists but refuses to open; streams without a
// decoder, or whose codec could not be told, are only skipped.
bool DecodersOpen(AVFormatContext* context)
{
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        AVStream* stream = context->streams[i];
        // AV_CODEC_ID_PROBE means the demuxer has not yet told which codec the stream uses.
        if (stream->codecpar->codec_id == AV_CODEC_ID_PROBE)
            continue;
        const AVCodec* codec = Libav()->avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            continue;
        // A failed allocation counts as a refusal to open. Each decoder is freed at the end of its
        // own iteration, since only whether it opens is tested.
        DecoderContext decoder(Libav()->avcodec_alloc_context3(codec));
        if (!decoder || Libav()->avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0)
            return false;
        // The packet time base is set before avcodec_open2 so that the decoder opens with it.
        decoder->pkt_timebase = stream->time_base;
        if (Libav()->avcodec_open2(decoder.get(), codec, nullptr) < 0)
            return false;
    }
    return true;
}

}  // namespace

void LibavInputCloser::operator()(AVFormatContext* context) const
{
    // The pointer arrives by value; avformat_close_input frees the context and clears that copy.
    Libav()->avformat_close_input(&context);
}

LibavInput OpenAsFfprobeDoes(const std::string& input)
{
    // Without the libraries only ffprobe can tell; every helper above relies on this check.
    if (!Libav())
        return nullptr;
    LibavInput context = OpenInput(input);
    if (!context)
        return nullptr;
    // Finding the stream info may read packets to complete the codec parameters; a negative result
    // is where ffprobe stops.
    if (Libav()->avformat_find_stream_info(context.get(), nullptr) < 0)
        return nullptr;
    if (!DecodersOpen(context.get()))
        return nullptr;
    return context;
}

std::optional<std::vector<ProbeSection>> ReadProbeSections(const std::string& input)
{
    LibavInput context = OpenAsFfprobeDoes(input);
    if (!context)
        return std::nullopt;

    std::vector<ProbeSection> sections;
    // Sections follow the stream index order, and the format section is always last.
    for (unsigned i = 0; i < context->nb_streams; ++i)
        sections.push_back(StreamSection(context.get(), context->streams[i]));
    sections.push_back(FormatSection(context.get()));
    return sections;
}

void SilenceLibavMessages()
{
    // The level is process-wide, so it applies to every later libav call made here.
    if (Libav())
        Libav()->av_log_set_level(AV_LOG_QUIET);
}

}  // namespace vencore
