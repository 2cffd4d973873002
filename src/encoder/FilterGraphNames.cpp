#include "encoder/FilterGraphNames.h"

#include <cstring>
#include <utility>

namespace vencore {

namespace {

constexpr const char* kWhitespace = " \n\t\r";

bool IsWhitespace(char c)
{
    return c != '\0' && std::strchr(kWhitespace, c) != nullptr;
}

// Reads one token the way ffmpeg's av_get_token does: leading blanks skipped, a backslash
// takes the next character literally, single quotes enclose literal text, and the token
// ends before any character of `terminators` outside quotes. Trailing blanks that were
// neither quoted nor escaped are dropped.
std::string ReadToken(const std::string& text, std::size_t& at, const char* terminators)
{
    while (at < text.size() && IsWhitespace(text[at]))
        ++at;
    std::string token;
    std::size_t literalEnd = 0;  // the token's length up to its last quoted or escaped character
    while (at < text.size() && std::strchr(terminators, text[at]) == nullptr) {
        const char c = text[at++];
        if (c == '\\' && at < text.size()) {
            token += text[at++];
            literalEnd = token.size();
        } else if (c == '\'') {
            while (at < text.size() && text[at] != '\'')
                token += text[at++];
            if (at < text.size()) {
                ++at;
                literalEnd = token.size();
            }
        } else {
            token += c;
        }
    }
    while (token.size() > literalEnd && IsWhitespace(token.back()))
        token.pop_back();
    return token;
}

void SkipWhitespace(const std::string& text, std::size_t& at)
{
    while (at < text.size() && IsWhitespace(text[at]))
        ++at;
}

// "[label]" pads before or after a filter; false when one is not closed or is empty.
bool SkipLabels(const std::string& text, std::size_t& at)
{
    SkipWhitespace(text, at);
    while (at < text.size() && text[at] == '[') {
        ++at;
        if (ReadToken(text, at, "]").empty() || at >= text.size())
            return false;
        ++at;
        SkipWhitespace(text, at);
    }
    return true;
}

}  // namespace

std::optional<std::vector<GraphFilter>> FiltersOf(const std::string& graph)
{
    std::size_t at = 0;
    SkipWhitespace(graph, at);
    // A graph may begin with the scaler's flags, ended by ";".
    if (graph.compare(at, 10, "sws_flags=") == 0) {
        const auto end = graph.find(';', at);
        if (end == std::string::npos)
            return std::nullopt;
        at = end + 1;
    }

    std::vector<GraphFilter> filters;
    for (;;) {
        if (!SkipLabels(graph, at))
            return std::nullopt;
        GraphFilter filter;
        filter.name = ReadToken(graph, at, "=,;[");
        if (const auto instance = filter.name.find('@'); instance != std::string::npos)
            filter.name.erase(instance);
        if (filter.name.empty())
            return std::nullopt;
        if (at < graph.size() && graph[at] == '=') {
            ++at;
            filter.arguments = ReadToken(graph, at, "[],;");
        }
        filters.push_back(std::move(filter));
        if (!SkipLabels(graph, at))
            return std::nullopt;
        if (at >= graph.size())
            return filters;
        const char separator = graph[at++];
        if (separator != ',' && separator != ';')
            return std::nullopt;
    }
}

std::optional<std::vector<std::string>> FilterNamesOf(const std::string& graph)
{
    const auto filters = FiltersOf(graph);
    if (!filters)
        return std::nullopt;
    std::vector<std::string> names;
    for (const GraphFilter& filter : *filters)
        names.push_back(filter.name);
    return names;
}

}  // namespace vencore
