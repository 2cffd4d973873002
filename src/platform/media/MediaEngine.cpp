/*
 * Makes media engines through a factory that can be replaced, and makes the GStreamer engine when
 * none is installed. It also gives fixed texts for the four failure codes defined in MediaTypes.h.
 */
#include "platform/media/MediaEngine.h"

#include "platform/media/GstMediaEngine.h"

#include <utility>

namespace media {

namespace {

MediaEngineFactory& InstalledFactory()
{
    static MediaEngineFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<MediaEngine> CreateMediaEngine()
{
    // An empty factory converts to false, so the default engine is made until
    // SetMediaEngineFactory installs a non-empty one.
    if (const MediaEngineFactory& factory = InstalledFactory())
        return factory();
    return GstMediaEngine::Create();
}

void SetMediaEngineFactory(MediaEngineFactory factory)
{
    InstalledFactory() = std::move(factory);
}

std::string StandardErrorText(ResultCode code)
{
    switch (static_cast<std::uint32_t>(code)) {
    case 0x80004005u: return "Unspecified error";
    case 0x80004001u: return "Not implemented";
    case 0x80070057u: return "The parameter is incorrect.";
    case 0x8000FFFFu: return "Catastrophic failure";
    default: return "Unknown error";
    }
}

}  // namespace media
