#include "encoder/WrittenMedia.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <sstream>
#include <system_error>

#include "encoder/ChildProcess.h"
#include "encoder/LibavLibrary.h"
#include "encoder/LibavProbe.h"

namespace vencore {

namespace {

constexpr const char* kNotAvailable = "N/A";

std::optional<double> ReadSeconds(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// The container's length as ffprobe prints it ("%f" of the same product, or N/A), so that
// both ways of reading round it alike.
std::string DurationText(const AVFormatContext& context)
{
    if (context.duration == AV_NOPTS_VALUE)
        return kNotAvailable;
    char text[128];
    std::snprintf(text, sizeof text, "%f", context.duration * av_q2d(AV_TIME_BASE_Q));
    return text;
}

struct PacketFreer {
    void operator()(AVPacket* packet) const { Libav()->av_packet_free(&packet); }
};

// Whether the demuxer gives a packet of a stream that was there when the file was opened;
// ffprobe leaves out streams that turn up later.
bool HoldsAPacket(AVFormatContext& context)
{
    const std::unique_ptr<AVPacket, PacketFreer> packet(Libav()->av_packet_alloc());
    if (!packet)
        return false;
    const unsigned streamsAtOpen = context.nb_streams;
    while (Libav()->av_read_frame(&context, packet.get()) >= 0) {
        const bool known = static_cast<unsigned>(packet->stream_index) < streamsAtOpen;
        Libav()->av_packet_unref(packet.get());
        if (known)
            return true;
    }
    return false;
}

}  // namespace

WrittenMedia InspectWrittenMedia(const std::string& path)
{
    if (auto media = InspectInProcess(path))
        return *media;
    return InspectWithFfprobe(path);
}

std::optional<WrittenMedia> InspectInProcess(const std::string& path)
{
    if (!Libav())
        return std::nullopt;
    // What the libraries might say about the file stays out of the caller's report.
    SilenceLibavMessages();
    WrittenMedia media;
    const LibavInput context = OpenAsFfprobeDoes(path);
    if (!context)
        return media;
    media.readable = true;
    // In ffprobe's order: the packet first, then the length.
    media.holdsAPacket = HoldsAPacket(*context);
    media.seconds = ReadSeconds(DurationText(*context));
    return media;
}

WrittenMedia InspectWithFfprobe(const std::string& path)
{
    WrittenMedia media;
    std::string error;
    auto probe = ChildProcess::Start({"ffprobe", "-v", "error", "-read_intervals", "%+#1", "-show_entries",
                                      "format=duration:packet=stream_index", "-of", "default=noprint_wrappers=1",
                                      "file:" + path},
                                     error);
    if (!probe)
        return media;
    std::string report;
    ChildProcess::Handlers handlers;
    handlers.onOutput = [&](const std::string& text) { report += text; };
    probe->Pump(handlers);
    if (!probe->Wait().succeeded())
        return media;

    media.readable = true;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("stream_index=", 0) == 0)
            media.holdsAPacket = true;
        if (line.rfind("duration=", 0) == 0)
            media.seconds = ReadSeconds(line.substr(9));
    }
    return media;
}

}  // namespace vencore
