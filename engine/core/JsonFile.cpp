/*
 * Turns JSON text into a Json value or a LoadError that names the file and, where known, the line.
 * readJsonFile fetches the text and passes it to parseJson, which checks the nesting before the
 * library's parser runs and converts its exceptions into errors. jsonFloat is a separate check for
 * single numbers.
 */
#include "engine/core/JsonFile.h"

#include <cmath>
#include <limits>

#include "engine/core/ReadFile.h"

namespace vantage {
namespace {

std::string lineAt(std::string_view text, size_t offset) {
    size_t line = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i)
        line += text[i] == '\n';
    return "line " + std::to_string(line);
}

// Offset of the bracket that opens one level too many, or npos.
size_t tooDeep(std::string_view text, int maxDepth) {
    // Only limits depth; mismatched brackets are left for the parser to report.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth) return i;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<float> jsonFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Tested as a double before narrowing: 1e39 is finite here but past float's maximum of about
    // 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(d);
}

LoadResult<Json> parseJson(std::string_view text, const std::string& file) {
    if (const size_t at = tooDeep(text, kMaxJsonDepth); at != std::string_view::npos)
        return LoadError(file, lineAt(text, at),
                         "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1, so one is taken off to get an offset; 0 stays 0.
        return LoadError(file, lineAt(text, e.byte ? e.byte - 1 : 0),
                         std::string("not valid JSON: ") + e.what());
    } catch (const Json::exception& e) {
        // A number too large for a double ("1e400") is the library's other error.
        return LoadError(file, "", std::string("not valid JSON: ") + e.what());
    }
}

LoadResult<Json> readJsonFile(const std::string& path) {
    auto text = readRegularFile(path);
    if (!text) return text.error();
    return parseJson(*text, path);
}

}  // namespace vantage
