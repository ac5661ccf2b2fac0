#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vantage {

// A picture for raw-image elements: an image file of the game's data, or
// pixels made at run time (a downloaded image). The renderer uploads it and
// re-uploads when `version` changes.
struct Picture {
    std::string name;
    std::string file;  // full path of the image file; empty for run-time pixels
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes when made at run time
    uint64_t version = 1;

    // From assets/textures/<name>.png (or assets/sprites/<name>.png); null when absent.
    static std::shared_ptr<Picture> load(const std::string& name);
    // Width and height from a PNG file's header; false when it is not a PNG.
    static bool readPngSize(const std::string& path, int& width, int& height);
};

}  // namespace vantage
