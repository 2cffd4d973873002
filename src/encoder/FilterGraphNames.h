#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vencore {

// One filter of a graph: its name (an instance suffix such as "@small" dropped) and the
// arguments after its "=", with the graph's own quoting and escaping resolved, as the
// filter receives them to parse its options.
struct GraphFilter {
    std::string name;
    std::string arguments;

    bool operator==(const GraphFilter&) const = default;
};

// The filters that a graph text creates, in the order they are written; nothing when the
// text is not a graph (see FilterNamesOf).
std::optional<std::vector<GraphFilter>> FiltersOf(const std::string& graph);

// The names of the filters that a filter graph text (the value of -vf, -af or
// -filter_complex) creates, read with the quoting and escaping rules of ffmpeg's own graph
// parser, so that a name spelled 'mov'ie or mov\ie is read as movie. An instance suffix
// ("scale@small") is dropped. Nothing when the text is not a graph that the parser reads
// the same way (an unclosed label, a trailing separator): such a text is never passed on.
std::optional<std::vector<std::string>> FilterNamesOf(const std::string& graph);

}  // namespace vencore
