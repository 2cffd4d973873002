#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
#include <libavutil/samplefmt.h>
}

namespace vencore {

// The few functions of libavformat, libavcodec and libavutil that the in-process probe
// and the check of a written output call, looked up when one of them first needs them.
//
// vencore.dll is not linked with these libraries: loading them (and the hundred codec
// libraries behind them) costs every start of the program tens of milliseconds, which
// "-i" would pay for nothing. The probe server loads them once; a conversion loads them
// beside the running ffmpeg, ready for the check of what it wrote (see WrittenMedia.h).
// The headers come from the same ffmpeg as the libraries (the major version is part of
// the name that is loaded), so the types below are the libraries' own.
struct LibavLibrary {
    decltype(&::avformat_open_input) avformat_open_input;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info;
    decltype(&::avformat_close_input) avformat_close_input;
    decltype(&::av_guess_sample_aspect_ratio) av_guess_sample_aspect_ratio;
    decltype(&::av_read_frame) av_read_frame;
    decltype(&::avcodec_descriptor_get) avcodec_descriptor_get;
    decltype(&::avcodec_profile_name) avcodec_profile_name;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context;
    decltype(&::avcodec_open2) avcodec_open2;
    decltype(&::avcodec_free_context) avcodec_free_context;
    decltype(&::av_packet_alloc) av_packet_alloc;
    decltype(&::av_packet_free) av_packet_free;
    decltype(&::av_packet_unref) av_packet_unref;
    decltype(&::av_get_media_type_string) av_get_media_type_string;
    decltype(&::av_get_pix_fmt_name) av_get_pix_fmt_name;
    decltype(&::av_get_sample_fmt_name) av_get_sample_fmt_name;
    decltype(&::av_channel_layout_describe) av_channel_layout_describe;
    decltype(&::av_reduce) av_reduce;
    decltype(&::av_dict_set) av_dict_set;
    decltype(&::av_dict_free) av_dict_free;
    decltype(&::av_log_set_level) av_log_set_level;
};

// The libraries, loaded on the first call; nullptr when they (or one of the functions)
// cannot be found. Thread-safe.
const LibavLibrary* Libav();

}  // namespace vencore
