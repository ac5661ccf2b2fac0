#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace vantage {

// Parses a small JSON answer or settings file, refusing anything nested deeper
// than `maxDepth`; a discarded value for a syntax error or too deep a nesting.
inline nlohmann::json parseShallowJson(std::string_view text, int maxDepth) {
    bool tooDeep = false;
    nlohmann::json doc = nlohmann::json::parse(
        text,
        [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > maxDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    return tooDeep ? nlohmann::json(nlohmann::json::value_t::discarded) : doc;
}

}  // namespace vantage
