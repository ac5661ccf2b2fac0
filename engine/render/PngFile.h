#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantage {

// Writes RGBA pixels (top row first) as an opaque PNG; false and a log line
// when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace vantage
