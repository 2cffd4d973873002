#pragma once
// How the filter graph talks to the components linked to it: filter providers own a
// filter that must stay in the graph; listeners hear the graph's notifications and
// its own actions (the control events, sent before the matching engine call).
#include "platform/media/VideoRenderer.h"

#include <QString>
#include <cstdint>

enum class GraphControlEvent : int {
    Play = 0,
    Pause = 1,
    Stop = 2,
    FileRendering = 3,
    FileRendered = 4,
    Activation = 7,  // parameter 1 when the graph is created, 0 when it is released
};

// Told to a provider around putting its filter into the graph and taking it out.
enum class FilterOperation : int { Adding = 0, Added = 1, Removing = 2, Removed = 3 };

class IGraphFilterProvider {
public:
    virtual ~IGraphFilterProvider() = default;
    // The provider's filter; null when it has none.
    virtual media::VideoRenderer* GetFilter() = 0;
    // The filter's name in the graph: the component's name.
    virtual QString GetFilterName() = 0;
    virtual void NotifyFilter(FilterOperation operation) = 0;
};

class IGraphListener {
public:
    virtual ~IGraphListener() = default;
    // Every notification of the engine (codes in platform/media/MediaTypes.h).
    virtual void HandleGraphEvent(long code, std::intptr_t param1, std::intptr_t param2) = 0;
    virtual void HandleControlEvent(GraphControlEvent event, int param) = 0;
};
