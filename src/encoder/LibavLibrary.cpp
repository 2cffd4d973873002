#include "encoder/LibavLibrary.h"

#include <dlfcn.h>

#include <string>

namespace vencore {

namespace {

// Bound lazily: libavcodec brings in every codec library there is, and resolving all their
// symbols at once costs more than everything a probe or a read-back does with them.
void* Open(const std::string& name, int major)
{
    return dlopen(("lib" + name + ".so." + std::to_string(major)).c_str(), RTLD_LAZY | RTLD_LOCAL);
}

// Looks up one function into its typed slot; false when it is missing.
template <typename Function> bool Find(void* library, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

LibavLibrary* Load()
{
    // The libraries stay loaded for the life of the process: their functions are in use
    // until it ends.
    void* util = Open("avutil", LIBAVUTIL_VERSION_MAJOR);
    void* codec = Open("avcodec", LIBAVCODEC_VERSION_MAJOR);
    void* format = Open("avformat", LIBAVFORMAT_VERSION_MAJOR);
    if (!util || !codec || !format)
        return nullptr;

    static LibavLibrary api;
    const bool complete = Find(format, "avformat_open_input", api.avformat_open_input) &&
        Find(format, "avformat_find_stream_info", api.avformat_find_stream_info) &&
        Find(format, "avformat_close_input", api.avformat_close_input) &&
        Find(format, "av_guess_sample_aspect_ratio", api.av_guess_sample_aspect_ratio) &&
        Find(format, "av_read_frame", api.av_read_frame) &&
        Find(codec, "avcodec_descriptor_get", api.avcodec_descriptor_get) &&
        Find(codec, "avcodec_profile_name", api.avcodec_profile_name) &&
        Find(codec, "avcodec_find_decoder", api.avcodec_find_decoder) &&
        Find(codec, "avcodec_alloc_context3", api.avcodec_alloc_context3) &&
        Find(codec, "avcodec_parameters_to_context", api.avcodec_parameters_to_context) &&
        Find(codec, "avcodec_open2", api.avcodec_open2) &&
        Find(codec, "avcodec_free_context", api.avcodec_free_context) &&
        Find(codec, "av_packet_alloc", api.av_packet_alloc) && Find(codec, "av_packet_free", api.av_packet_free) &&
        Find(codec, "av_packet_unref", api.av_packet_unref) &&
        Find(util, "av_get_media_type_string", api.av_get_media_type_string) &&
        Find(util, "av_get_pix_fmt_name", api.av_get_pix_fmt_name) &&
        Find(util, "av_get_sample_fmt_name", api.av_get_sample_fmt_name) &&
        Find(util, "av_channel_layout_describe", api.av_channel_layout_describe) &&
        Find(util, "av_reduce", api.av_reduce) && Find(util, "av_dict_set", api.av_dict_set) &&
        Find(util, "av_dict_free", api.av_dict_free) && Find(util, "av_log_set_level", api.av_log_set_level);
    return complete ? &api : nullptr;
}

}  // namespace

const LibavLibrary* Libav()
{
    static const LibavLibrary* const loaded = Load();
    return loaded;
}

}  // namespace vencore
