#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vencore {

// The names of the filters that a filter graph text (the value of -vf, -af or
// -filter_complex) creates, read with the quoting and escaping rules of ffmpeg's own graph
// parser, so that a name spelled 'mov'ie or mov\ie is read as movie. An instance suffix
// ("scale@small") is dropped. Nothing when the text is not a graph that the parser reads
// the same way (an unclosed label, a trailing separator): such a text is never passed on.
std::optional<std::vector<std::string>> FilterNamesOf(const std::string& graph);

}  // namespace vencore
