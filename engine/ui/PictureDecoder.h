#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/LoadError.h"
#include "engine/ui/Picture.h"

namespace vantage {

// Turns downloaded bytes into a run-time picture. Only PNG and JPEG are
// taken; the size in the header is checked against the caps before anything
// is decoded, so a small file cannot ask for a huge picture.
struct PictureDecoder {
    static constexpr size_t kMaxBytes = size_t(2) << 20;
    static constexpr int kMaxSide = 2048;

    // Width and height from a PNG or JPEG header; false for anything else.
    static bool headerSize(std::string_view bytes, int& width, int& height);
    // An error (naming `source`) when the bytes are refused or do not decode.
    static LoadResult<std::shared_ptr<Picture>> decode(std::string_view bytes,
                                                       const std::string& source);
};

}  // namespace vantage
