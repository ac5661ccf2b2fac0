/*
 * Checks a file's type and size before opening it, then reads it whole into a string sized to
 * match.
 */
#include "engine/platform/CappedFile.h"

#include <fstream>

namespace vantage {

bool readCappedFile(const std::filesystem::path& path, size_t cap, std::string& text,
                    std::string& error) {
    std::error_code ec;
    // Follows links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        error = ec ? "cannot be read" : "not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > cap) {
        error = "larger than " + std::to_string(cap) + " bytes";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(size_t(size), '\0');
    // A file that has shrunk since it was measured fails here instead of passing as complete.
    if (!in.read(text.data(), std::streamsize(size))) {
        error = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace vantage
