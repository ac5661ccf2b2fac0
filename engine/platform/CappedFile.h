#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace vantage {

// Reads a whole regular file of at most `cap` bytes; false with `error` for a
// missing file, a folder, a device or pipe (never opened), or a larger file.
bool readCappedFile(const std::filesystem::path& path, size_t cap, std::string& text,
                    std::string& error);

}  // namespace vantage
