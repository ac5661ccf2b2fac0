#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LoadError.h"

namespace vantage {

using Json = nlohmann::json;

// Deeper nesting than any of our formats needs; it keeps every recursive walk
// of a document (ours and the library's) far from the stack's end.
inline constexpr int kMaxJsonDepth = 1000;

// A number that fits a float (no infinity, nothing past float's range);
// nullopt for anything else, so that data never smuggles in an inf or NaN.
std::optional<float> jsonFloat(const Json& v);

// Parses JSON text; a syntax error or nesting deeper than kMaxJsonDepth is a
// LoadError at "line N".
LoadResult<Json> parseJson(std::string_view text, const std::string& file);
// Reads a regular file of at most kMaxFileBytes and parses it.
LoadResult<Json> readJsonFile(const std::string& path);

}  // namespace vantage
